#include "shell/Application.h"

#include "platform/text/Sjis.h"

#include <stdexcept>
#include <variant>

namespace nimro10 {

namespace {

platform::dosfs::FileSystem& requireFileSystem(platform::dosfs::FileSystem* fs)
{
    if (!fs)
        throw std::invalid_argument("the application needs a file system");
    return *fs;
}

} // namespace

Application::Application(ApplicationSetup setup)
    : m_machine(setup.backend), m_loop(m_machine), m_fs(requireFileSystem(setup.fileSystem)),
      m_folders(std::move(setup.folders)),
      m_enginePrompts(setup.prompts ? nullptr
                                    : std::make_unique<platform::dialogs::EnginePrompts>(
                                          m_loop, m_fs, m_folders)),
      m_prompts(setup.prompts ? setup.prompts : m_enginePrompts.get()), m_map(m_state, m_machine),
      m_analysis(m_state, m_machine), m_symbols(m_state, m_machine), m_wind(m_state, m_machine),
      m_fronts(m_state, m_machine), m_view3d(m_state, m_machine),
      m_pictures(m_state, m_machine, m_fs, m_map), m_section(m_state, m_machine, m_map),
      m_files(m_state, m_fs, *m_prompts), m_station(m_state, m_loop, *m_prompts),
      m_ship(m_state, m_loop, *m_prompts), m_fishery(m_state, m_loop, *m_prompts),
      m_correction(m_state, m_machine, m_loop, *m_prompts, m_analysis, m_map, m_files),
      m_sequence(m_state, m_machine, m_loop, *m_prompts, m_fs, m_analysis, m_map),
      m_cloudSection(m_state, m_loop, m_section),
      m_recovery(setup.stateFolder.empty()
                     ? nullptr
                     : std::make_unique<SessionRecovery>(m_state, m_fs, setup.stateFolder)),
      m_notices(std::move(setup.notices))
{
    MainWindowServices services{m_state,
                                m_machine,
                                m_loop,
                                *m_prompts,
                                m_map,
                                m_analysis,
                                m_symbols,
                                m_wind,
                                m_fronts,
                                m_view3d,
                                m_pictures,
                                m_files,
                                m_station.form(),
                                m_ship.form(),
                                m_fishery.form(),
                                &m_correction.form(),
                                &m_sequence.form(),
                                &m_cloudSection.form(),
                                m_recovery.get()};
    m_main = std::make_unique<Nimro10>(services, setup.introduction);
    if (m_recovery) {
        m_files.onSavedOrLoaded = [this](FileCommands::Kind kind) {
            m_recovery->savedOrLoaded(kind);
        };
        m_correction.setOnCorrected([this] { m_recovery->gridCorrected(); });
    }
}

Application::~Application()
{
    m_loop.afterEvent = nullptr;
}

void Application::start()
{
    if (m_started)
        return;
    m_started = true;
    m_main->form().show();
    for (const std::string& notice : m_notices)
        m_prompts->messageBox(notice, platform::ui::Buttons::Ok, platform::sjis("注　意"));
    if (!m_recovery)
        return;
    m_recovery->offer(*m_prompts);
    // Motions change nothing a save would write; every other event may.
    m_loop.afterEvent = [this](const platform::Event& event) {
        const auto* mouse = std::get_if<platform::MouseEvent>(&event);
        if (!mouse || mouse->kind != platform::MouseEvent::Kind::Motion)
            m_recovery->update();
    };
}

void Application::run()
{
    // Closing the window while the introduction box waits ends the program as quietly as
    // closing it later does.
    try {
        start();
    } catch (const platform::ui::QuitRequested&) {
        return;
    }
    m_loop.run();
}

} // namespace nimro10
