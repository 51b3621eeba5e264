#pragma once

#include "analysis/Analysis.h"
#include "data/ProgramState.h"
#include "data/file_commands.h"
#include "drawing/MapDrawing.h"
#include "editing/Cont.h"
#include "editing/Teisei.h"
#include "platform/Machine.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dialogs/Prompts.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "platform/ui/EventLoop.h"

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nimro10::test {

// Answers the program's questions from a script and records what was asked. Running out of
// answers throws, so a command that asks once too often fails instead of hanging.
class ScriptedPrompts : public platform::dialogs::Prompts {
  public:
    struct Asked {
        std::string text, title, extra; // extra: the input box's default, a dialog's pattern
        int foreground = -1, background = -1, flags = -1;
    };
    struct FileAnswer {
        std::string directory, fileName;
    };

    std::deque<std::string> inputs;
    std::deque<std::optional<FileAnswer>> files; // nullopt cancels
    std::vector<Asked> messages, inputBoxes, dialogs;

    platform::ui::Answer messageBox(std::string_view text, platform::ui::Buttons,
                                    std::string_view title) override
    {
        messages.push_back({std::string(text), std::string(title), {}});
        return platform::ui::Answer::Ok;
    }
    std::string inputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultAnswer) override
    {
        inputBoxes.push_back({std::string(prompt), std::string(title), std::string(defaultAnswer)});
        if (inputs.empty())
            throw std::logic_error("no scripted input box answer");
        std::string answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    void FileOpen(std::string& fileName, std::string& directory, std::string_view pattern,
                  std::string_view title, int foreground, int background, int flags,
                  std::int16_t& cancel) override
    {
        answerFile(fileName, directory, pattern, title, foreground, background, flags, cancel);
    }
    void FileSave(std::string& fileName, std::string& directory, std::string_view pattern,
                  std::string_view title, int foreground, int background, int flags,
                  std::int16_t& cancel) override
    {
        answerFile(fileName, directory, pattern, title, foreground, background, flags, cancel);
    }

  private:
    void answerFile(std::string& fileName, std::string& directory, std::string_view pattern,
                    std::string_view title, int foreground, int background, int flags,
                    std::int16_t& cancel)
    {
        dialogs.push_back(
            {{}, std::string(title), std::string(pattern), foreground, background, flags});
        if (files.empty())
            throw std::logic_error("no scripted file dialog answer");
        const auto answer = files.front();
        files.pop_front();
        cancel = answer ? 0 : -1;
        if (answer) {
            fileName = answer->fileName;
            directory = answer->directory;
        }
    }
};

// One program's worth of modules on the headless back end, with both editing forms.
struct EditingRig {
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    platform::HeadlessBackend backend;
    platform::Machine machine{&backend};
    platform::ui::EventLoop loop{machine};
    ScriptedPrompts prompts;
    platform::dosfs::MemoryFileSystem fs;
    Analysis analysis{*state, machine};
    MapDrawing map{*state, machine};
    FileCommands files{*state, fs, prompts};
    Teisei teisei{*state, machine, loop, prompts, analysis, map, files};
    Cont cont{*state, machine, loop, prompts, fs, analysis, map};

    ProgramState& s() { return *state; }

    // Sets every node 0..25 x 0..25 to value(gx, gy).
    template <class F> void fillGrid(F value)
    {
        for (LONG gy = 0; gy <= 25; ++gy)
            for (LONG gx = 0; gx <= 25; ++gx)
                state->KiatuGrid(gx, gy) = value(gx, gy);
    }
};

} // namespace nimro10::test
