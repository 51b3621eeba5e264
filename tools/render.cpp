#include "tools/render.h"

#include "data/broadcast_check.h"
#include "data/broadcast_text.h"
#include "editing/isobar_interval.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/graphics/Png.h"
#include "platform/runtime/NumberText.h"
#include "platform/text/ShiftJisCodec.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "shell/Application.h"
#include "tools/ScreenshotFile.h"
#include "tools/ScriptedPrompts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace nimro10 {

namespace {

// One option: a menu command, or a step of the tool itself taking the option's argument.
using Run = std::function<void(Application&, ScriptedPrompts&, platform::HeadlessBackend&,
                               const std::string&)>;

using Command = void (Nimro10::*)();

Run menuCommand(Command command)
{
    return [command](Application& app, ScriptedPrompts&, platform::HeadlessBackend&,
                     const std::string&) { (app.mainWindow().*command)(); };
}

// The file name of an argument in Shift-JIS. A name with a character that Shift-JIS cannot
// hold is refused: without the character it would name another file.
std::string sjisFileName(const std::string& argument)
{
    platform::ShiftJisCodec codec;
    platform::Conversion name = codec.toSjis(argument);
    if (!name)
        throw std::invalid_argument("the file name holds \"" +
                                    argument.substr(name.failedAt, name.failedLength) +
                                    "\", which Shift-JIS cannot hold; no file was read or written");
    return std::move(name.text);
}

// Whether the command needs a name of its own after the folder: the saves and the picture
// commands end without a word when the name is empty or starts with "." (there is no name to
// put the extension on), which the tool must not report as done.
enum class NameNeed { Any, OwnName };

// A menu command whose file dialog answers with the option's argument.
Run fileCommand(Command command, NameNeed need = NameNeed::OwnName)
{
    return [command, need](Application& app, ScriptedPrompts& prompts, platform::HeadlessBackend&,
                           const std::string& argument) {
        const std::size_t slash = argument.rfind('/');
        const std::string name = argument.substr(slash == std::string::npos ? 0 : slash + 1);
        if (need == NameNeed::OwnName && (name.empty() || name.front() == '.'))
            throw std::invalid_argument("\"" + argument +
                                        "\" names no file (the name after the folder is empty "
                                        "or starts with \".\"); no file was read or written");
        prompts.queueFile(sjisFileName(argument));
        (app.mainWindow().*command)();
    };
}

std::optional<float> hectopascals(const std::string& text)
{
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// As the correction form's 間隔 dialog: the interval and the level offset (half the interval).
void setInterval(Application& app, ScriptedPrompts&, platform::HeadlessBackend&,
                 const std::string& argument)
{
    const auto hpa = hectopascals(argument);
    if (!hpa || !setIsobarInterval(app.state(), *hpa))
        throw std::invalid_argument("--interval needs a number of hPa from 0.5 to 10, not \"" +
                                    argument + "\"");
}

// As 天気図 > 等圧線の計算方法: the method of the grid computations from here on.
void setAnalysis(Application& app, ScriptedPrompts&, platform::HeadlessBackend&,
                 const std::string& argument)
{
    if (argument != "classic" && argument != "refined")
        throw std::invalid_argument("--analysis needs classic or refined, not \"" + argument +
                                    "\"");
    app.mainWindow().chooseAnalysis(argument == "refined" ? AnalysisMethod::Refined
                                                          : AnalysisMethod::Classic);
}

void writePng(Application& app, ScriptedPrompts&, platform::HeadlessBackend& backend,
              const std::string& path)
{
    app.loop().repaint();
    backend.present(app.machine().graphics, app.machine().text);
    if (const std::string error = saveScreenshotFile(backend, path); !error.empty())
        throw std::runtime_error(error);
}

// The screen as the picture a --png step would save, encoded into picture.bytes; false after
// a message.
bool encodePicture(Application& app, platform::HeadlessBackend& backend, PngFile& picture,
                   std::ostream& err)
{
    app.loop().repaint();
    backend.present(app.machine().graphics, app.machine().text);
    if (const std::string error = backend.encodeScreenshot(picture.bytes); !error.empty()) {
        err << "nimro-render: --png " << picture.path << ": " << error << '\n';
        return false;
    }
    return true;
}

// The bytes of a file named on the command line.
std::string fileBytes(const std::string& argument)
{
    platform::dosfs::HostFileSystem files;
    std::string bytes;
    if (const auto read = files.readFile(sjisFileName(argument), bytes); !read)
        throw std::runtime_error(platform::sjisToUtf8(read.message));
    return bytes;
}

// Prints a Shift-JIS text of CR LF lines as UTF-8 lines.
void printLines(ScriptedPrompts& prompts, const std::string& sjisText)
{
    std::string line;
    for (const char c : platform::sjisToUtf8(sjisText) + "\n") {
        if (c == '\n') {
            prompts.print(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
}

// As the observation load with a broadcast text, printing the report.
void loadBroadcast(Application& app, ScriptedPrompts& prompts, platform::HeadlessBackend&,
                   const std::string& argument)
{
    std::string report;
    if (const auto loaded = loadBroadcastText(app.state(), fileBytes(argument), report); !loaded)
        throw std::runtime_error(platform::sjisToUtf8(loaded.message));
    printLines(prompts, report);
}

// One line per entry that differs from the broadcast; any makes the exit status 1.
void checkBroadcast(Application& app, ScriptedPrompts& prompts, platform::HeadlessBackend&,
                    const std::string& argument)
{
    BroadcastCheck check;
    if (const auto read = checkBroadcastText(app.state(), fileBytes(argument), check); !read)
        throw std::runtime_error(platform::sjisToUtf8(read.message));
    for (const std::string& line : check.lines)
        prompts.print(line);
    if (!check.lines.empty())
        prompts.noteDifference();
}

struct Option {
    const char* name;
    const char* argument; // nullptr: the option takes none
    Run run;
    const char* menu; // the menu command it runs (UTF-8), or what the tool does itself
};

// Every option, in the order --help lists them.
const std::vector<Option>& options()
{
    using N = Nimro10;
    // clang-format off
    static const std::vector<Option> table = {
        {"--load-obs", "F", fileCommand(&N::cntLoad_Click, NameNeed::Any),
         "ファイル > 気象観測データ読みこみ"},
        {"--save-obs", "F", fileCommand(&N::cntSave_Click),
         "ファイル > 気象観測データ保存"},
        {"--load-broadcast", "F", loadBroadcast,
         "ファイル > 気象観測データ読みこみ of a broadcast text"},
        {"--check-broadcast", "F", checkBroadcast,
         "ファイル > 放送原稿と照合; exit status 1 on a difference"},
        {"--load-cnt", "F", fileCommand(&N::cntTLoad_Click, NameNeed::Any),
         "ファイル > 等圧線データ読みこみ"},
        {"--save-cnt", "F", fileCommand(&N::cntTSave_Click),
         "ファイル > 等圧線データ保存"},
        {"--erase", nullptr, menuCommand(&N::cntNew2_Click),
         "データ入力 > データを消す > 消えますよｏｋ？"},
        {"--cls", nullptr, menuCommand(&N::cntCls_Click),
         "天気図 > 画面をきれいに"},
        {"--map", nullptr, menuCommand(&N::cntTizu_Click),
         "天気図 > 地図を表示"},
        {"--isobars", nullptr, menuCommand(&N::cntTouatu2_Click),
         "天気図 > 等圧線の表示 (few reports: answered Yes)"},
        {"--analysis", "classic|refined", setAnalysis,
         "天気図 > 等圧線の計算方法 > 標準解析|精密解析"},
        {"--symbols", nullptr, menuCommand(&N::cntKigou_Click),
         "天気図 > 天気記号の表示"},
        {"--wind", nullptr, menuCommand(&N::cntHuuryoku_Click),
         "天気図 > 風力の表示"},
        {"--fronts", nullptr, menuCommand(&N::cntZensen_Click),
         "天気図 > 前線の表示"},
        {"--3d", nullptr, menuCommand(&N::cntRittai_Click),
         "天気図 > 気圧の立体表示"},
        {"--interval", "HPA", setInterval,
         "天気図 > 等圧線の修正、保存 > 間隔 (0.5 to 10 hPa)"},
        {"--mono", nullptr, menuCommand(&N::cntMono_Click),
         "気象衛星画像 > モノクロ表示"},
        {"--color", nullptr, menuCommand(&N::cntColor_Click),
         "気象衛星画像 > カラー表示"},
        {"--load-picture", "BASE", fileCommand(&N::cntHimawari_Click),
         "気象衛星画像 > 画像読みこみ"},
        {"--save-picture", "BASE", fileCommand(&N::cntGazou_Click),
         "気象衛星画像 > 画像の保存"},
        {"--png", "OUT.png", writePng,
         "the composite picture as the screen shows it"},
        {"--each", "DIR FILE...", nullptr,
         "(last) DIR/NAME.png of each file, in a fresh program"},
        {"--animate", "OUT.png FILE...", nullptr,
         "(last) 等圧線の連続表示 as one animated PNG"},
        {"--help", nullptr, nullptr,
         "this list"},
        {"--version", nullptr, nullptr,
         "the version (alone on the command line)"},
    };
    // clang-format on
    return table;
}

const Option* findOption(std::string_view name)
{
    for (const Option& option : options())
        if (name == option.name)
            return &option;
    return nullptr;
}

struct Step {
    const Option* option;
    std::string name;
    std::string argument;
};

// The files of --each or --animate, which take the rest of the command line.
struct FileList {
    std::string option; // "--each" or "--animate"
    std::string target; // the folder of --each, the picture of --animate
    std::vector<std::string> files;
};

// The steps of the command line, and the file list that ends it, or an error message.
std::optional<std::string> parseSteps(const std::vector<std::string>& args,
                                      std::vector<Step>& steps, std::optional<FileList>& list)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option* option = findOption(args[i]);
        if (!option)
            return "unknown option \"" + args[i] + "\"";
        if (args[i] == "--each" || args[i] == "--animate") {
            if (i + 2 >= args.size())
                return args[i] + " needs " + option->argument;
            list = FileList{
                args[i], args[i + 1], {args.begin() + static_cast<long>(i) + 2, args.end()}};
            return std::nullopt;
        }
        if (!option->run)
            return args[i] + " stands alone";
        Step step{option, args[i], {}};
        if (option->argument) {
            if (i + 1 >= args.size())
                return args[i] + " needs an argument";
            step.argument = args[++i];
        }
        steps.push_back(std::move(step));
    }
    return std::nullopt;
}

// The message boxes (not the questions) a command showed, as one UTF-8 text.
std::string messagesText(const ScriptedPrompts& prompts)
{
    std::string out;
    for (const auto& message : prompts.messages()) {
        if (message.buttons != platform::ui::Buttons::Ok || message.title == broadcastReportTitle())
            continue;
        if (!out.empty())
            out += "; ";
        // Lines are joined by one blank.
        for (const char c : platform::sjisToUtf8(message.text))
            if (c != '\r')
                out += c == '\n' ? ' ' : c;
    }
    return out;
}

} // namespace

std::string renderHelpText()
{
    std::string text =
        "usage: nimro-render OPTION... [--each DIR FILE... | --animate OUT.png FILE...]\n"
        "Runs Nimro10's menu commands without a window, one per option, in the\n"
        "order given.\n\n";
    for (const Option& option : options()) {
        std::string left = std::string("  ") + option.name;
        if (option.argument)
            left += std::string(" ") + option.argument;
        left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
        text += left + option.menu + "\n";
    }
    return text;
}

namespace {

// The headless back end of a run, telling when the sequence display holds a map.
class RenderBackend : public platform::HeadlessBackend {
  public:
    std::function<void()> onHold;

    std::optional<platform::Event> waitEventFor(std::chrono::milliseconds timeout) override
    {
        if (onHold)
            onHold();
        return HeadlessBackend::waitEventFor(timeout);
    }
};

// One program without a window over the host's files, its introduction box skipped. The back
// end keeps only the frame last presented, and a picture is taken only of a frame the program
// has just presented, so the programs of a list share one.
struct Session {
    explicit Session(RenderBackend& screen) : backend(screen) {}
    RenderBackend& backend;
    ScriptedPrompts prompts;
    std::optional<Application> app;
};

// Starts the program; false after a message.
bool start(Session& session, platform::dosfs::FileSystem& files, std::ostream& err)
{
    ApplicationSetup setup;
    setup.backend = &session.backend;
    setup.fileSystem = &files;
    setup.prompts = &session.prompts;
    setup.introduction = Introduction::Skip;
    try {
        session.app.emplace(std::move(setup));
        session.app->start();
    } catch (const std::exception& error) {
        err << "nimro-render: " << error.what() << '\n';
        return false;
    }
    return true;
}

// Runs the steps in order; false after a message naming the step that failed.
bool runSteps(Session& session, const std::vector<Step>& steps, std::ostream& out,
              std::ostream& err)
{
    for (const Step& step : steps) {
        session.prompts.clearMessages();
        try {
            step.option->run(*session.app, session.prompts, session.backend, step.argument);
            for (const std::string& line : session.prompts.takePrinted())
                out << line << '\n';
            if (const std::string failure = messagesText(session.prompts); !failure.empty())
                throw std::runtime_error(failure);
        } catch (const std::exception& error) {
            err << "nimro-render: " << step.name;
            if (!step.argument.empty())
                err << ' ' << step.argument;
            err << ": " << error.what() << '\n';
            return false;
        }
    }
    return true;
}

Step stepOf(const char* name, std::string argument)
{
    return Step{findOption(name), name, std::move(argument)};
}

// A file's name without its folder and its last extension ("noon/0101.DAT" gives "0101").
std::string stemOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

bool isIsobarFile(const std::string& path)
{
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return extension == ".CNT";
}

// The pictures of --each saved as one set: this many are held in memory at most.
constexpr std::size_t EachSet_pictures = 64;

// --each: every file in a fresh program, so that each picture is the one a run of its own
// gives: loaded, the options before --each run (the map and its isobars when none are given)
// and the picture written as DIR/NAME.png. Names that would meet in one picture (names that
// differ only in case, one file where the host ignores case) are refused before anything is
// drawn. The pictures are saved
// in sets of EachSet_pictures, each set at once (all on the disk together, or none replaced
// when one cannot be saved); a map that fails ends the run after the pictures drawn before it
// are saved.
int renderEach(const std::vector<Step>& given, const FileList& list,
               platform::dosfs::FileSystem& files, std::ostream& out, std::ostream& err)
{
    std::error_code error;
    if (!std::filesystem::is_directory(list.target, error)) {
        err << "nimro-render: --each " << list.target << ": no such folder\n";
        return 1;
    }
    std::map<std::string, std::string> pictureOf; // the folded picture name, the file
    for (const std::string& file : list.files) {
        std::string folded = stemOf(file);
        for (char& c : folded)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const auto [at, added] = pictureOf.emplace(folded, file);
        if (!added) {
            err << "nimro-render: --each: " << at->second << " and " << file
                << " would both be pictured as " << stemOf(file) << ".png\n";
            return 2;
        }
    }
    std::vector<Step> recipe = given;
    if (recipe.empty())
        recipe = {stepOf("--map", {}), stepOf("--isobars", {})};
    std::vector<PngFile> pictures;
    const auto saveSet = [&] {
        const std::string failed = savePngFiles(pictures);
        pictures.clear();
        if (!failed.empty())
            err << "nimro-render: --each " << list.target << ": " << failed << '\n';
        return failed.empty();
    };
    RenderBackend backend;
    for (const std::string& file : list.files) {
        Session session(backend);
        std::vector<Step> steps{stepOf(isIsobarFile(file) ? "--load-cnt" : "--load-obs", file)};
        steps.insert(steps.end(), recipe.begin(), recipe.end());
        PngFile picture{(std::filesystem::path(list.target) / (stemOf(file) + ".png")).string(),
                        {}};
        if (!start(session, files, err) || !runSteps(session, steps, out, err) ||
            !encodePicture(*session.app, backend, picture, err)) {
            saveSet();
            return 1;
        }
        pictures.push_back(std::move(picture));
        if (pictures.size() == EachSet_pictures && !saveSet())
            return 1;
    }
    return saveSet() ? 0 : 1;
}

// How long the animation shows each map: as long as the sequence display holds it.
constexpr int MapHold_ms = 1000;

// --animate: the sequence display (等圧線の連続表示) shows the isobar files, added one by one
// through 追加, after the options before --animate; every map it holds, and the last one it
// leaves, as the screen shows it while the display runs, becomes a picture of one animated
// PNG.
int renderAnimation(const std::vector<Step>& given, const FileList& list,
                    platform::dosfs::FileSystem& files, std::ostream& out, std::ostream& err)
{
    RenderBackend backend;
    Session session(backend);
    if (!start(session, files, err) || !runSteps(session, given, out, err))
        return 1;
    std::vector<std::uint32_t> palette;
    std::vector<std::vector<std::uint8_t>> frames;
    bool tooManyColours = false;
    // Each frame's indices into one palette for the whole animation.
    const auto keep = [&] {
        const platform::HeadlessBackend::IndexedFrame frame = session.backend.indexedFrame();
        std::array<std::int16_t, platform::FrameIndexCount> entry{};
        entry.fill(-1);
        std::vector<std::uint8_t> indices(frame.indices.size());
        for (std::size_t i = 0; i < indices.size(); ++i) {
            std::int16_t& e = entry[frame.indices[i]];
            if (e < 0) {
                const std::uint32_t colour = frame.colours[frame.indices[i]];
                const auto found = std::find(palette.begin(), palette.end(), colour);
                if (found == palette.end() && palette.size() == 256) {
                    tooManyColours = true;
                    return;
                }
                e = static_cast<std::int16_t>(found - palette.begin());
                if (found == palette.end())
                    palette.push_back(colour);
            }
            indices[i] = static_cast<std::uint8_t>(e);
        }
        frames.push_back(std::move(indices));
    };
    try {
        for (const std::string& file : list.files)
            session.prompts.queueFile(sjisFileName(file));
        Application& app = *session.app;
        app.mainWindow().cntRenzoku_Click();
        platform::ui::Form* form = app.loop().activeForm();
        if (form == nullptr || form->name() != "Cont")
            throw std::runtime_error("the sequence display did not open");
        session.prompts.clearMessages();
        form->button("cmdLoad").click();
        session.backend.onHold = keep;
        form->button("cmdHyouzi").click();
        session.backend.onHold = nullptr;
        if (const std::string failure = messagesText(session.prompts); !failure.empty())
            throw std::runtime_error(failure);
        // The last map, with the forms hidden as while the display ran.
        form->button("cmdEnd").click();
        app.loop().hideAll();
        app.loop().repaint();
        session.backend.present(app.machine().graphics, app.machine().text);
        keep();
        app.loop().showAll();
        if (tooManyColours)
            throw std::runtime_error("the maps show more than 256 colours");
        std::string png;
        if (std::string failed = platform::encodeAnimatedPalettePng(
                platform::PlaneWidth, platform::PlaneHeight, frames, palette, MapHold_ms, png);
            !failed.empty())
            throw std::runtime_error(failed);
        if (std::string failed = savePngFile(list.target, png); !failed.empty())
            throw std::runtime_error(failed);
    } catch (const std::exception& error) {
        err << "nimro-render: --animate " << list.target << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << renderHelpText();
        return 0;
    }
    std::vector<Step> steps;
    std::optional<FileList> list;
    if (const auto error = parseSteps(args, steps, list)) {
        err << "nimro-render: " << *error << '\n';
        return 2;
    }
    platform::dosfs::HostFileSystem files;
    if (list && list->option == "--each")
        return renderEach(steps, *list, files, out, err);
    if (list)
        return renderAnimation(steps, *list, files, out, err);
    RenderBackend backend;
    Session session(backend);
    if (!start(session, files, err) || !runSteps(session, steps, out, err))
        return 1;
    return session.prompts.differed() ? 1 : 0;
}

} // namespace nimro10
