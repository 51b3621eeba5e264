#pragma once

#include "analysis/Analysis.h"
#include "data/ProgramState.h"
#include "data/file_commands.h"
#include "drawing/Fronts.h"
#include "drawing/MapDrawing.h"
#include "drawing/PressureView3D.h"
#include "drawing/WeatherSymbols.h"
#include "drawing/WindSymbols.h"
#include "editing/Cont.h"
#include "editing/Teisei.h"
#include "forms/Gyogyou.h"
#include "forms/Kaiyou1.h"
#include "forms/Tenki_Nyuuryoku.h"
#include "platform/Machine.h"
#include "platform/backend/Backend.h"
#include "platform/dialogs/EnginePrompts.h"
#include "platform/dialogs/Prompts.h"
#include "platform/dosfs/FileSystem.h"
#include "platform/ui/EventLoop.h"
#include "satellite/Danmen.h"
#include "satellite/cloud_section.h"
#include "satellite/plane_files.h"
#include "shell/Nimro10.h"
#include "shell/recovery.h"

#include <memory>
#include <string>
#include <vector>

namespace nimro10 {

// How the application is put together from outside: the back end that shows the planes and
// delivers input (SDL, headless, or none), the file system the commands use, and optionally the
// prompts the commands ask through (none: the modal boxes and file dialogs of the forms
// engine).
struct ApplicationSetup {
    platform::Backend* backend = nullptr;
    platform::dosfs::FileSystem* fileSystem = nullptr; // required
    platform::dialogs::Prompts* prompts = nullptr;
    Introduction introduction = Introduction::Show;
    // Where the file dialogs start and where "home" leads (Shift-JIS host folders).
    platform::dialogs::DialogFolders folders;
    // The state folder that keeps the session's recovery copy (a Shift-JIS host folder that
    // exists); empty: no copy is kept.
    std::string stateFolder;
    // Told in the window at start-up, after the introduction (Shift-JIS): what went wrong
    // with the work folder or the state folder.
    std::vector<std::string> notices;
};

// The whole program: one program state, the machine, the forms engine's event loop, the prompts
// and one object per module, each holding references to what it uses. Nothing is global, so a
// test or a tool may make as many applications as it likes.
class Application {
  public:
    explicit Application(ApplicationSetup setup);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Loads the main form (its load event runs once) and shows it; then tells the start-up
    // notices and offers to bring back a session's recovery copy.
    void start();
    // Starts if needed, then handles events until the program ends, the window is closed or
    // the events run out.
    void run();

    ProgramState& state() { return m_state; }
    platform::Machine& machine() { return m_machine; }
    platform::ui::EventLoop& loop() { return m_loop; }
    platform::dialogs::Prompts& prompts() { return *m_prompts; }
    Nimro10& mainWindow() { return *m_main; }
    SessionRecovery* recovery() { return m_recovery.get(); }
    platform::ui::Form& stationForm() { return m_station.form(); }
    platform::ui::Form& shipForm() { return m_ship.form(); }
    platform::ui::Form& fisheryForm() { return m_fishery.form(); }

  private:
    ProgramState m_state;
    platform::Machine m_machine;
    platform::ui::EventLoop m_loop;
    platform::dosfs::FileSystem& m_fs;
    platform::dialogs::DialogFolders m_folders;
    std::unique_ptr<platform::dialogs::EnginePrompts> m_enginePrompts;
    platform::dialogs::Prompts* m_prompts;

    MapDrawing m_map;
    Analysis m_analysis;
    WeatherSymbols m_symbols;
    WindSymbols m_wind;
    Fronts m_fronts;
    PressureView3D m_view3d;
    PlaneImages m_pictures;
    CloudSection m_section;
    FileCommands m_files;

    Tenki_Nyuuryoku m_station;
    Kaiyou1 m_ship;
    Gyogyou m_fishery;
    Teisei m_correction;
    Cont m_sequence;
    Danmen m_cloudSection;
    std::unique_ptr<SessionRecovery> m_recovery;
    std::vector<std::string> m_notices;
    std::unique_ptr<Nimro10> m_main;
    bool m_started = false;
};

} // namespace nimro10
