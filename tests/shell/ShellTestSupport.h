#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dialogs/Prompts.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "shell/Application.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell_test {

// Prompts with answers given beforehand: Yes/No boxes take the queued answers (No when none
// is left), file dialogs the queued names (cancelled when none is left). Every box is kept.
class AnsweringPrompts : public platform::dialogs::Prompts {
  public:
    struct Shown {
        std::string title;
        std::string text;
        platform::ui::Buttons buttons;
    };
    std::deque<platform::ui::Answer> answers;
    std::deque<std::string> files;
    std::vector<Shown> shown;
    // Called as each box or dialog is shown, before it is answered.
    std::function<void()> whenAsked;

    platform::ui::Answer messageBox(std::string_view text, platform::ui::Buttons buttons,
                                    std::string_view title) override;
    std::string inputBox(std::string_view, std::string_view, std::string_view d) override
    {
        return std::string(d);
    }
    void FileOpen(std::string& name, std::string& dir, std::string_view, std::string_view, int, int,
                  int, std::int16_t& cancel) override
    {
        answerFile(name, dir, cancel);
    }
    void FileSave(std::string& name, std::string& dir, std::string_view, std::string_view, int, int,
                  int, std::int16_t& cancel) override
    {
        answerFile(name, dir, cancel);
    }

  private:
    void answerFile(std::string& name, std::string& dir, std::int16_t& cancel);
};

// A started application on a headless back end and an in-memory disk, with answering prompts.
struct TestApp {
    TestApp();
    platform::HeadlessBackend backend;
    platform::dosfs::MemoryFileSystem disk;
    AnsweringPrompts prompts;
    std::unique_ptr<nimro10::Application> app;

    nimro10::ProgramState& state() { return app->state(); }
    nimro10::Nimro10& main() { return app->mainWindow(); }
    // Copies a file of samples/ onto the disk and loads it through the load command.
    void loadSample(const std::string& name);
};

} // namespace shell_test
