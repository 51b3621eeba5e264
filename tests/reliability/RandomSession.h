#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dialogs/EnginePrompts.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "shell/Application.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace reliability {

// What a random session found wrong; empty texts when all went well.
struct SessionReport {
    std::string fault; // the first fault seen, with the events that led to it
    int events = 0;    // events handed to the program, dialog answers included
    int restarts = 0;
    int diskFaults = 0; // faults switched on in the disk during the session  // the program ended
                        // (exit command or closed window) and was started again
    std::map<std::string, int> commands; // menu commands run, by control name
};

// The user's input, made up from a seed: keys (Tab, Shift+Tab, Return, Esc, the cursor keys,
// GRPH, the function keys, Backspace ...), typed digits, letters, kanji and file names, presses
// and drags anywhere with both buttons, clicks on the controls of the active form, and menu
// commands chosen through the menu by keyboard.
// While a file dialog drawn by the forms engine waits, typed file names, Return and Esc come
// more often, so that dialogs are answered both ways.
class RandomInput {
  public:
    // A point of the screen in plane pixels.
    struct Point {
        int x_px;
        int y_px;
    };

    explicit RandomInput(std::uint32_t seed);
    // The next event; `controls` are the centres of the active form's controls, which are
    // clicked more often than chance would hit them.
    platform::Event next(bool inFileDialog, const std::vector<Point>& controls);
    std::mt19937& random() { return m_random; }

  private:
    void queueMenuCommand();
    void queueDrag();
    void queueTyping(bool fileName);
    void queueClick(Point at, platform::MouseButton button);
    platform::Event single();

    std::mt19937 m_random;
    std::deque<platform::Event> m_queued;
    std::vector<std::vector<platform::KeyEvent>> m_menuCommands;
};

// A text that says what an event was, for the failure message.
std::string describe(const platform::Event& event);

// Runs the headless program on random input over an in-memory disk holding the sample files.
// After every event the data tables are checked against their bounds, and a message box
// reporting an error that escaped a command counts as a fault. The program is started again
// whenever it ends (the exit command or a closed window) until all events are used.
class RandomSession : private platform::Backend, private platform::dialogs::Prompts {
  public:
    RandomSession(std::uint32_t seed, int events);
    ~RandomSession() override;

    SessionReport run();
    // Events handed out so far; a watchdog reads it from another thread.
    const std::atomic<int>& progress() const { return m_progress; }
    std::string recentEvents() const;

  private:
    // Backend
    void present(const platform::GraphicsPlane& graphics, const platform::TextPlane& text) override;
    std::optional<platform::Event> waitEvent() override;
    std::optional<platform::Event> waitEventFor(std::chrono::milliseconds timeout) override;

    // Prompts: boxes drawn by the forms engine; file dialogs drawn, or answered at once.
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

    void startProgram();
    std::vector<RandomInput::Point> controlCentres() const;
    void countCommands();
    bool answerAtOnce(std::string_view pattern, std::string& fileName, std::string& directory,
                      std::int16_t& cancel);
    void changeDiskFaults();
    void noteFault(const std::string& what);
    std::string boundsFault() const;

    std::uint32_t m_seed;
    int m_budget;
    RandomInput m_input;
    platform::dosfs::MemoryFileSystem m_disk;
    platform::dialogs::DialogFolders m_folders;
    platform::HeadlessBackend m_pixels;
    std::unique_ptr<nimro10::Application> m_app;
    std::unique_ptr<platform::dialogs::EnginePrompts> m_engine;
    int m_fileDialogs = 0; // file dialogs of the forms engine now open
    int m_presents = 0;
    std::atomic<int> m_progress{0};
    mutable std::mutex m_recentMutex; // the watchdog reads the recent events
    std::deque<std::string> m_recent;
    SessionReport m_report;
};

} // namespace reliability
