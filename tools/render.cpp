#include "tools/render.h"

#include "editing/isobar_interval.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/runtime/NumberText.h"
#include "platform/text/ShiftJisCodec.h"
#include "platform/text/Sjis.h"
#include "shell/Application.h"
#include "tools/ScreenshotFile.h"
#include "tools/ScriptedPrompts.h"

#include <algorithm>
#include <charconv>
#include <functional>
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
         "天気図 > 等圧線の計算方法 > 標準解析|精密解析 (classic until chosen)"},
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

// The steps of the command line, or an error message.
std::optional<std::string> parseSteps(const std::vector<std::string>& args,
                                      std::vector<Step>& steps)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option* option = findOption(args[i]);
        if (!option)
            return "unknown option \"" + args[i] + "\"";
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
        if (message.buttons != platform::ui::Buttons::Ok)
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
    std::string text = "usage: nimro-render OPTION...\n"
                       "Runs Nimro10's menu commands without a window, one per option, in the "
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

int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << renderHelpText();
        return 0;
    }
    std::vector<Step> steps;
    if (const auto error = parseSteps(args, steps)) {
        err << "nimro-render: " << *error << '\n';
        return 2;
    }
    platform::HeadlessBackend backend;
    platform::dosfs::HostFileSystem files;
    ScriptedPrompts prompts;
    ApplicationSetup setup;
    setup.backend = &backend;
    setup.fileSystem = &files;
    setup.prompts = &prompts;
    setup.introduction = Introduction::Skip;
    std::optional<Application> app;
    try {
        app.emplace(std::move(setup));
        app->start();
    } catch (const std::exception& error) {
        err << "nimro-render: " << error.what() << '\n';
        return 1;
    }
    for (const Step& step : steps) {
        prompts.clearMessages();
        try {
            step.option->run(*app, prompts, backend, step.argument);
            if (const std::string failure = messagesText(prompts); !failure.empty())
                throw std::runtime_error(failure);
        } catch (const std::exception& error) {
            err << "nimro-render: " << step.name;
            if (!step.argument.empty())
                err << ' ' << step.argument;
            err << ": " << error.what() << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace nimro10
