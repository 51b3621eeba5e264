#include "tools/render.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/runtime/NumberText.h"
#include "platform/text/ShiftJisCodec.h"
#include "platform/text/Sjis.h"
#include "shell/Application.h"
#include "tools/ScriptedPrompts.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>

namespace nimro10 {

namespace {

// One option: a menu command, or a step of the tool itself taking the option's argument.
struct Option {
    bool takesArgument;
    std::function<void(Application&, ScriptedPrompts&, platform::HeadlessBackend&,
                       const std::string&)>
        run;
};

using Command = void (Nimro10::*)();

Option menuCommand(Command command)
{
    return {false, [command](Application& app, ScriptedPrompts&, platform::HeadlessBackend&,
                             const std::string&) { (app.mainWindow().*command)(); }};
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

// A menu command whose file dialog answers with the option's argument.
Option fileCommand(Command command)
{
    return {true, [command](Application& app, ScriptedPrompts& prompts, platform::HeadlessBackend&,
                            const std::string& argument) {
                prompts.queueFile(sjisFileName(argument));
                (app.mainWindow().*command)();
            }};
}

std::optional<float> hectopascals(const std::string& text)
{
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0) || value > 100)
        return std::nullopt;
    return value;
}

void setInterval(Application& app, ScriptedPrompts&, platform::HeadlessBackend&,
                 const std::string& argument)
{
    const auto hpa = hectopascals(argument);
    if (!hpa)
        throw std::invalid_argument("--interval needs a number of hPa above 0, not \"" + argument +
                                    "\"");
    ProgramState& s = app.state();
    s.TouatuKankaku = *hpa * static_cast<SINGLE>(s.KiatuScale);
}

void writePng(Application& app, ScriptedPrompts&, platform::HeadlessBackend& backend,
              const std::string& path)
{
    app.loop().repaint();
    backend.present(app.machine().graphics, app.machine().text);
    if (const std::string error = backend.saveScreenshot(path); !error.empty())
        throw std::runtime_error(error);
}

const std::map<std::string, Option, std::less<>>& options()
{
    static const std::map<std::string, Option, std::less<>> table = {
        {    "--load-obs",     fileCommand(&Nimro10::cntLoad_Click)},
        {    "--save-obs",     fileCommand(&Nimro10::cntSave_Click)},
        {    "--load-cnt",    fileCommand(&Nimro10::cntTLoad_Click)},
        {    "--save-cnt",    fileCommand(&Nimro10::cntTSave_Click)},
        {         "--cls",      menuCommand(&Nimro10::cntCls_Click)},
        {         "--map",     menuCommand(&Nimro10::cntTizu_Click)},
        {     "--isobars",  menuCommand(&Nimro10::cntTouatu2_Click)},
        {    "--interval",                      {true, setInterval}},
        {        "--mono",     menuCommand(&Nimro10::cntMono_Click)},
        {       "--color",    menuCommand(&Nimro10::cntColor_Click)},
        {     "--symbols",    menuCommand(&Nimro10::cntKigou_Click)},
        {        "--wind", menuCommand(&Nimro10::cntHuuryoku_Click)},
        {      "--fronts",   menuCommand(&Nimro10::cntZensen_Click)},
        {          "--3d",   menuCommand(&Nimro10::cntRittai_Click)},
        {"--load-picture", fileCommand(&Nimro10::cntHimawari_Click)},
        {"--save-picture",    fileCommand(&Nimro10::cntGazou_Click)},
        {         "--png",                         {true, writePng}},
    };
    return table;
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
        const auto it = options().find(args[i]);
        if (it == options().end())
            return "unknown option \"" + args[i] + "\"";
        Step step{&it->second, args[i], {}};
        if (it->second.takesArgument) {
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

int runRender(const std::vector<std::string>& args, std::ostream& err)
{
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
