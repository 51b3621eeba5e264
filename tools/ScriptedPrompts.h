#pragma once

#include "platform/dialogs/Prompts.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace nimro10 {

// Prompts answered beforehand, for batch use: every message box is recorded and answered at
// once (Yes for a Yes/No question, OK otherwise), an input box answers its default, and each
// file dialog takes the next queued answer, or is cancelled when none is left.
class ScriptedPrompts : public platform::dialogs::Prompts {
  public:
    struct Message {
        std::string title; // Shift-JIS
        std::string text;  // Shift-JIS
        platform::ui::Buttons buttons;
    };

    // Queues the answer of the next file dialog: a host path (Shift-JIS), split into its
    // folder and its file name as a dialog returns them.
    void queueFile(std::string sjisPath);

    // The message boxes shown so far, oldest first.
    const std::vector<Message>& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }

    // What a step prints for the user (UTF-8 lines), taken by the tool after each step, and
    // whether a check found a difference (the tool's exit status then says so).
    void print(std::string utf8Line) { m_printed.push_back(std::move(utf8Line)); }
    std::vector<std::string> takePrinted() { return std::exchange(m_printed, {}); }
    void noteDifference() { m_differed = true; }
    bool differed() const { return m_differed; }

    platform::ui::Answer messageBox(std::string_view text, platform::ui::Buttons buttons,
                                    std::string_view title) override;
    std::string inputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultAnswer) override;
    void FileOpen(std::string& fileName, std::string& directory, std::string_view pattern,
                  std::string_view title, int foreground, int background, int flags,
                  std::int16_t& cancel) override;
    void FileSave(std::string& fileName, std::string& directory, std::string_view pattern,
                  std::string_view title, int foreground, int background, int flags,
                  std::int16_t& cancel) override;

  private:
    void answerFile(std::string& fileName, std::string& directory, std::int16_t& cancel);

    std::deque<std::string> m_files;
    std::vector<Message> m_messages;
    std::vector<std::string> m_printed;
    bool m_differed = false;
};

} // namespace nimro10
