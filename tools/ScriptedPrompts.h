#pragma once

#include "platform/dialogs/Prompts.h"

#include <deque>
#include <string>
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
};

} // namespace nimro10
