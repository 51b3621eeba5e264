#include "tools/replay.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "shell/Application.h"
#include "tools/ScreenshotFile.h"

#include <filesystem>
#include <stdexcept>

namespace nimro10 {

namespace {

// A screenshot the script asked for could not be written: the run ends at once, also from
// inside a modal box (where any other error would be shown in a message box).
class ScreenshotFailed : public platform::ui::LoopEnded {
  public:
    using platform::ui::LoopEnded::LoopEnded;
};

// The headless back end handing out the script's items one by one: screenshot items are
// carried out when they are reached, between the events around them.
class ReplayBackend : public platform::Backend {
  public:
    explicit ReplayBackend(std::vector<ScriptItem> items) : m_items(std::move(items)) {}

    void present(const platform::GraphicsPlane& graphics, const platform::TextPlane& text) override
    {
        m_screen.present(graphics, text);
    }

    // A wait item where nothing waits for time lets nothing happen.
    std::optional<platform::Event> waitEvent() override { return next(Waiting::ForEvent); }

    // A wait item ends the wait as a timeout would.
    std::optional<platform::Event> waitEventFor(std::chrono::milliseconds) override
    {
        return next(Waiting::ForEventOrTime);
    }

    // The line of the item read last (0 before the first).
    int line() const { return m_line; }

  private:
    enum class Waiting { ForEvent, ForEventOrTime };

    std::optional<platform::Event> next(Waiting waiting)
    {
        while (m_next < m_items.size()) {
            const ScriptItem& item = m_items[m_next++];
            m_line = item.line;
            if (const auto* event = std::get_if<platform::Event>(&item.what))
                return *event;
            if (std::holds_alternative<WaitItem>(item.what)) {
                if (waiting == Waiting::ForEventOrTime)
                    return std::nullopt;
                continue;
            }
            const auto& shot = std::get<ScreenshotItem>(item.what);
            if (const std::string error = saveScreenshotFile(m_screen, shot.path); !error.empty())
                throw ScreenshotFailed(error);
        }
        return std::nullopt;
    }

    std::vector<ScriptItem> m_items;
    std::size_t m_next = 0;
    int m_line = 0;
    platform::HeadlessBackend m_screen;
};

platform::dialogs::DialogFolders currentFolders()
{
    platform::dialogs::DialogFolders folders;
    std::error_code error;
    folders.startFolder =
        platform::dosfs::dosPathOfHost(std::filesystem::current_path(error).string());
    folders.homeFolder = folders.startFolder;
    return folders;
}

} // namespace

int runReplay(std::string_view scriptText, const std::string& scriptName, std::ostream& err)
{
    ScriptParse parse = parseReplayScript(scriptText);
    if (!parse.error.empty()) {
        err << "nimro-replay: " << scriptName << ": " << parse.error << '\n';
        return 1;
    }
    ReplayBackend backend(std::move(parse.items));
    platform::dosfs::HostFileSystem files;
    ApplicationSetup setup;
    setup.backend = &backend;
    setup.fileSystem = &files;
    setup.folders = currentFolders();
    try {
        Application app(std::move(setup));
        app.run();
    } catch (const platform::ui::ScriptExhausted& exhausted) {
        err << "nimro-replay: " << scriptName << ": line " << backend.line() << ": "
            << exhausted.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        err << "nimro-replay: " << scriptName << ": line " << backend.line() << ": " << error.what()
            << '\n';
        return 1;
    }
    return 0;
}

} // namespace nimro10
