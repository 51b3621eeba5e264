#include "data/file_commands.h"

#include "data/broadcast_text.h"
#include "data/isobar_file.h"
#include "data/observation_file.h"
#include "platform/text/Sjis.h"

#include <optional>

namespace nimro10 {

namespace {

using platform::sjis;
using platform::dialogs::Prompts;

// What one file dialog asks: pattern, title and the two colours.
struct DialogText {
    const char* pattern;
    const char* title;
    int background;
};

enum class DialogKind { Open, Save };

// Shows the dialog, starting with an empty name and folder. False when the user cancelled.
bool ask(Prompts& prompts, DialogKind kind, const DialogText& d, std::string& name,
         std::string& directory)
{
    std::int16_t cancel = 0;
    const std::string title = sjis(d.title);
    if (kind == DialogKind::Open)
        prompts.FileOpen(name, directory, d.pattern, title, 0, d.background, 0, cancel);
    else
        prompts.FileSave(name, directory, d.pattern, title, 0, d.background, 0, cancel);
    return cancel != -1;
}

// The open dialog's choice as a full name; nullopt when cancelled.
std::optional<std::string> askOpenName(Prompts& prompts, const DialogText& d)
{
    std::string name;
    std::string directory;
    if (!ask(prompts, DialogKind::Open, d, name, directory))
        return std::nullopt;
    return platform::dosfs::joinPath(directory, name);
}

// The save dialog's choice with its extension forced; nullopt when cancelled or when the
// name starts with ".".
std::optional<std::string> askSaveName(Prompts& prompts, const DialogText& d, std::string_view ext)
{
    std::string name;
    std::string directory;
    if (!ask(prompts, DialogKind::Save, d, name, directory))
        return std::nullopt;
    const auto fixed = fixExtension(name, ext);
    if (!fixed)
        return std::nullopt;
    return platform::dosfs::joinPath(directory, *fixed);
}

bool reportFailure(Prompts& prompts, const Status& status)
{
    if (status)
        return false;
    prompts.messageBox(status.message, platform::ui::Buttons::Ok, sjis("注　意"));
    return true;
}

void deleteRepeatedly(Prompts& prompts, platform::dosfs::FileSystem& fs, const DialogText& d)
{
    while (const auto path = askOpenName(prompts, d))
        reportFailure(prompts, fs.removeFile(*path));
}

constexpr DialogText LoadObservationDialog{"*.Dat", "ファイル読み込み", 7};
constexpr DialogText SaveObservationDialog{"*.dat", "ファイル保存", 7};
constexpr DialogText DeleteObservationDialog{"*.Dat", "ファイルの削除", 6};
constexpr DialogText LoadIsobarDialog{"*.CNT", "等圧線データ読み込み", 7};
constexpr DialogText SaveIsobarDialog{"*.cnt", "等圧線ファイル保存", 7};
constexpr DialogText DeleteIsobarDialog{"*.CNT", "等圧線データの削除", 6};
constexpr DialogText CheckBroadcastDialog{"*.txt", "放送原稿との照合", 7};

// The lines a report box shows; the rest is summed up in its last line.
constexpr int BoxLines = 16;

} // namespace

FileCommands::FileCommands(ProgramState& state, platform::dosfs::FileSystem& fileSystem,
                           platform::dialogs::Prompts& prompter)
    : s(state), fs(fileSystem), prompts(prompter)
{
}

bool FileCommands::loadObservation()
{
    const auto path = askOpenName(prompts, LoadObservationDialog);
    if (!path)
        return false;
    std::string bytes;
    if (reportFailure(prompts, fs.readFile(*path, bytes)))
        return false;
    std::string report;
    const std::optional<Status> broadcast = loadIfBroadcast(s, bytes, report);
    if (reportFailure(prompts, broadcast ? *broadcast : loadObservationText(s, bytes)))
        return false;
    m_observationPath = *path;
    done(Kind::Observation);
    if (broadcast)
        prompts.messageBox(firstLines(report, BoxLines), platform::ui::Buttons::Ok,
                           broadcastReportTitle());
    return true;
}

std::optional<BroadcastCheck> FileCommands::checkBroadcast()
{
    const auto path = askOpenName(prompts, CheckBroadcastDialog);
    if (!path)
        return std::nullopt;
    std::string bytes;
    if (reportFailure(prompts, fs.readFile(*path, bytes)))
        return std::nullopt;
    BroadcastCheck check;
    if (reportFailure(prompts, checkBroadcastText(s, bytes, check)))
        return std::nullopt;
    return check;
}

bool FileCommands::saveObservation()
{
    const auto path = askSaveName(prompts, SaveObservationDialog, ".DAT");
    if (!path || reportFailure(prompts, saveObservationFile(s, fs, *path)))
        return false;
    m_observationPath = *path;
    done(Kind::Observation);
    return true;
}

void FileCommands::deleteObservation()
{
    deleteRepeatedly(prompts, fs, DeleteObservationDialog);
}

bool FileCommands::loadIsobars(const std::function<void()>& beforeReading,
                               const std::function<void()>& beforeFailure)
{
    const auto path = askOpenName(prompts, LoadIsobarDialog);
    if (!path)
        return false;
    if (beforeReading)
        beforeReading();
    const Status read = loadIsobarFile(s, fs, *path);
    if (!read && beforeFailure)
        beforeFailure();
    if (reportFailure(prompts, read))
        return false;
    done(Kind::Isobar);
    return true;
}

bool FileCommands::saveIsobars()
{
    const auto path = askSaveName(prompts, SaveIsobarDialog, ".CNT");
    if (!path || reportFailure(prompts, saveIsobarFile(s, fs, *path)))
        return false;
    done(Kind::Isobar);
    return true;
}

void FileCommands::done(Kind kind)
{
    if (onSavedOrLoaded)
        onSavedOrLoaded(kind);
}

void FileCommands::deleteIsobars()
{
    deleteRepeatedly(prompts, fs, DeleteIsobarDialog);
}

} // namespace nimro10
