#include "converter/Oskra.h"

#include "converter/Picture.h"
#include "platform/dosfs/PathText.h"
#include "platform/runtime/FieldReader.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace oskra {

namespace {

using platform::sjis;
using platform::dosfs::FileSystem;

// The three descriptions of the receiver's index file; the first is empty when the file is
// missing or holds fewer than three items.
std::array<std::string, 3> readIndex(FileSystem& fs, const std::string& prefix)
{
    std::array<std::string, 3> items;
    std::string bytes;
    if (!fs.readFile(prefix + "FPN.MSG", bytes))
        return items;
    platform::FieldReader reader(bytes);
    for (std::string& item : items) {
        std::optional<std::string> field = reader.next();
        if (!field)
            return {};
        item = std::move(*field);
    }
    return items;
}

// A number printed with a blank before and after it.
std::string numberWithBlanks(int n)
{
    return platform::numberText(static_cast<float>(n)) + " ";
}

// A text from the index file as it is shown: a control character (a terminal's escape
// sequences begin with one) is shown as "^" and its letter, ESC as "^[", so that the
// terminal shows the description and never obeys it. Bytes below 0x20 and 0x7F are never part
// of a two-byte Shift-JIS character.
std::string shownAsText(std::string_view sjisText)
{
    std::string shown;
    for (const char c : sjisText) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += '^';
            shown += static_cast<char>(byte ^ 0x40);
        } else {
            shown += c;
        }
    }
    return shown;
}

void showMenu(Console& console, const std::array<std::string, 3>& items)
{
    for (int i = 1; i <= 3; ++i)
        console.printLine(numberWithBlanks(i) + ":" +
                          shownAsText(items[static_cast<std::size_t>(i - 1)]));
    console.printLine(numberWithBlanks(4) + sjis(": その他"));
}

// Why an answer cannot be taken; empty when it can.
using Check = std::function<std::string(const std::string&)>;

// Asks until the answer is in Shift-JIS and passes the check; nullopt when the input ends.
// An answer holding a character that Shift-JIS cannot hold is never shortened into another
// name: it is refused and the question asked again.
std::optional<std::string> askText(Console& console, std::string_view utf8Question,
                                   const Check& check = {})
{
    for (;;) {
        const Console::Answer answer = console.ask(sjis(utf8Question));
        if (answer.ended)
            return std::nullopt;
        if (!answer.line) {
            console.print(sjis("「"));
            console.printTyped(answer.typed);
            console.print(sjis("」の「"));
            console.printTyped(std::string_view(answer.typed)
                                   .substr(answer.line.failedAt, answer.line.failedLength));
            console.printLine(
                sjis("」は使えない文字です（シフトＪＩＳにない文字）。もう一度入力して下さい。"));
            continue;
        }
        // A NUL byte would end the name early for the host, so the name would be another one.
        if (answer.line.text.find('\0') != std::string::npos) {
            std::string shown;
            for (const char c : answer.line.text)
                shown += c == '\0' ? std::string("^@") : std::string(1, c);
            console.printLine(sjis("「") + shown +
                              sjis("」の「^@」は使えない文字です。もう一度入力して下さい。"));
            continue;
        }
        const std::string refusal = check ? check(answer.line.text) : std::string();
        if (refusal.empty())
            return answer.line.text;
        console.printLine(refusal);
    }
}

// Asks the menu number until it is 1..4; nullopt when the input ends.
std::optional<int> askMenuNumber(Console& console)
{
    for (;;) {
        const std::optional<std::string> answer = askText(console, "１～４の番号を入力して下さい");
        if (!answer)
            return std::nullopt;
        const std::int64_t n = platform::roundHalfEven(platform::textToNumber(*answer));
        if (n >= 1 && n <= 4)
            return static_cast<int>(n);
    }
}

// The input file name chosen from the drive (path) prefix; nullopt when the input ends. An
// empty drive answer gives quit.
std::optional<std::string> askInputName(Console& console, FileSystem& fs, bool& quit)
{
    const std::optional<std::string> prefix = askText(console, "ドライブ（パス）名");
    if (!prefix)
        return std::nullopt;
    if (prefix->empty()) {
        quit = true;
        return std::string();
    }
    const std::array<std::string, 3> items = readIndex(fs, *prefix);
    if (items[0].empty())
        return askText(console, "ファイル名");
    showMenu(console, items);
    const std::optional<int> choice = askMenuNumber(console);
    if (!choice)
        return std::nullopt;
    if (*choice == 4) {
        const std::optional<std::string> name = askText(console, "ファイル名を入力して下さい");
        return name ? std::optional<std::string>(*prefix + *name) : std::nullopt;
    }
    return *prefix + "FORG.00" + std::to_string(*choice);
}

// True when the last character of a Shift-JIS text is "\" or "/" (not a trail byte 0x5C).
bool endsInSeparator(const std::string& text)
{
    if (text.empty())
        return false;
    const std::size_t last = platform::sjisPreviousChar(text, text.size());
    return last + 1 == text.size() && (text[last] == '\\' || text[last] == '/');
}

std::string refuseFolderName(const std::string& base)
{
    if (!endsInSeparator(base))
        return {};
    return sjis("「") + base +
           sjis("」はフォルダの名前です。ファイル名（拡張子なし）を入力して下さい。");
}

// Asks whether an output is wanted and, if so, its base name; an empty answer gives the
// default. nullopt when the input ends.
std::optional<Output> askOutput(Console& console, std::string_view utf8Question,
                                const char* defaultBase, const Check& check = {})
{
    const std::optional<std::string> answer = askText(console, utf8Question);
    if (!answer)
        return std::nullopt;
    if (*answer != "y" && *answer != "Y")
        return Output{};
    const std::optional<std::string> base =
        askText(console, "ファイル名（拡張子なし）", [&](const std::string& typed) {
            const std::string name = typed.empty() ? std::string(defaultBase) : typed;
            std::string refusal = refuseFolderName(name);
            return !refusal.empty() || !check ? refusal : check(name);
        });
    if (!base)
        return std::nullopt;
    return Output{true, base->empty() ? std::string(defaultBase) : *base};
}

// Refuses a base name under which an output would replace the recording being converted.
Check notTheInput(FileSystem& fs, const std::string& inputName,
                  std::initializer_list<const char*> extensionList)
{
    // Copied: the list's own array lives only as long as the call.
    std::vector<const char*> extensions(extensionList);
    return [&fs, &inputName, extensions](const std::string& base) {
        for (const char* extension : extensions)
            if (fs.sameFile(base + extension, inputName))
                return sjis("「") + base + extension +
                       sjis("」は読みこむファイルです。別の名前を入力して下さい。");
        return std::string();
    };
}

// Refuses a base name under which a BMP would be one of the plane files asked for (a link of
// either kind, a name spelt another way): one output would overwrite the other.
Check notAPlaneFile(FileSystem& fs, const Request& request, const char* extension, Check next)
{
    return [&fs, &request, extension, next = std::move(next)](const std::string& base) {
        if (request.planes.wanted)
            for (const char* plane : {".G1", ".E1", ".R1", ".B1", ".RGB"})
                if (fs.sameFile(base + extension, request.planes.base + plane))
                    return sjis("「") + base + extension +
                           sjis("」はベタファイルと同じファイルになります。別の名前を入力して下さい"
                                "。");
        return next(base);
    };
}

bool fail(Console& console, const std::string& message)
{
    console.printLine(message);
    return false;
}

// Reads the recording whole and checks that it holds a picture; false after a message.
bool readRecording(Console& console, FileSystem& fs, const std::string& name, std::string& bytes)
{
    if (const platform::dosfs::Status status = fs.readFile(name, bytes, ReceiverFileLimit_bytes);
        !status)
        return fail(console, status.message);
    if (bytes.size() < ReceiverFile_bytes)
        return fail(console, sjis("「") + name + sjis("」は短すぎます（") +
                                 std::to_string(ReceiverFile_bytes) + sjis(" バイト必要です）"));
    return true;
}

// The files of one run, saved together at its end.
class OutputSet {
  public:
    void add(std::string path, std::string bytes)
    {
        m_files.push_back({std::move(path), std::move(bytes)});
    }

    // Every file is written and on the disk before any old one is replaced, so a failure
    // leaves every old file whole; false after a message.
    bool save(Console& console, FileSystem& fs) const
    {
        std::vector<platform::dosfs::FileWrite> files;
        for (const auto& [path, bytes] : m_files)
            files.push_back({path, bytes});
        const platform::dosfs::Status status = fs.writeFiles(files);
        return status ? true : fail(console, status.message);
    }

  private:
    std::vector<std::pair<std::string, std::string>> m_files;
};

// The plane files in the order .G1, .E1, .R1, .B1 with their progress lines, then .RGB.
void addPlaneFiles(Console& console, OutputSet& outputs, const platform::GraphicsPlane& canvas,
                   const std::string& base)
{
    struct PlaneOutput {
        const char* extension;
        int bit;
        const char* doneLine; // UTF-8, empty for none
    };
    static constexpr PlaneOutput Planes[] = {
        {".G1", 1, "  １プレーン終了"},
        {".E1", 2, "  ２プレーン終了"},
        {".R1", 0, "  ３プレーン終了"},
        {".B1", 3, ""},
    };
    console.printLine(sjis("べたファイル保存中"));
    for (const PlaneOutput& plane : Planes) {
        outputs.add(base + plane.extension, planeFile(canvas, plane.bit));
        if (*plane.doneLine != '\0')
            console.printLine(sjis(plane.doneLine));
    }
    outputs.add(base + ".RGB", greyPaletteFile());
}

// The 400 x 400 BMP. The row counter is shown in place (each count returns to the start of
// its line) so that a terminal is not flooded with 400 lines.
void addBmp400(Console& console, OutputSet& outputs, const platform::GraphicsPlane& canvas,
               const std::string& base)
{
    console.printLine(sjis("ＢＭＰファイル保存中"));
    for (int y = 399; y >= 0; --y)
        console.print("\r" + numberWithBlanks(y) + sjis(" ライン"));
    console.printLine("");
    outputs.add(base + ".bmp", bmp400(canvas));
}

} // namespace

std::optional<Request> askRequest(Console& console, FileSystem& fs,
                                  const std::optional<std::string>& argument)
{
    Request request;
    if (argument) {
        request.inputName = *argument;
    } else {
        bool quit = false;
        std::optional<std::string> name = askInputName(console, fs, quit);
        if (!name)
            return std::nullopt;
        if (quit)
            return Request{};
        request.inputName = std::move(*name);
    }
    // Looked at before the questions, so that no answers are given for a file that cannot be
    // converted.
    if (!request.inputName.empty() &&
        !readRecording(console, fs, request.inputName, request.recording))
        return std::nullopt;
    std::optional<Output> planes =
        askOutput(console, "ベタファイルで保存しますか(y/n)", "HIMA",
                  notTheInput(fs, request.inputName, {".G1", ".E1", ".R1", ".B1", ".RGB"}));
    if (!planes)
        return std::nullopt;
    request.planes = std::move(*planes);
    std::optional<Output> small =
        askOutput(console, "ＢＭＰ(400x400)で保存しますか(y/n)", "HIMA4",
                  notAPlaneFile(fs, request, ".bmp", notTheInput(fs, request.inputName, {".bmp"})));
    if (!small)
        return std::nullopt;
    request.bmp400 = std::move(*small);
    // base + ".bmp" and base + ".BMP" are one file where names are case-blind.
    const Check notInput800 = notTheInput(fs, request.inputName, {".BMP"});
    const auto notTheSmallOne = [&request, &notInput800, &fs](const std::string& base) {
        if (!request.bmp400.wanted || !fs.sameFile(base + ".BMP", request.bmp400.base + ".bmp"))
            return notInput800(base);
        return sjis("「") + base +
               sjis("」はＢＭＰ(400x400)と同じファイルになります。別の名前を入力して下さい。");
    };
    std::optional<Output> large = askOutput(console, "ＢＭＰ(800x800)で保存しますか(y/n)", "HIMA8",
                                            notAPlaneFile(fs, request, ".BMP", notTheSmallOne));
    if (!large)
        return std::nullopt;
    request.bmp800 = std::move(*large);
    return request;
}

Converted convertPicture(std::string_view receiver, bool wantBmp800)
{
    Converted converted;
    converted.canvas = std::make_unique<platform::GraphicsPlane>();
    if (wantBmp800) {
        converted.bmp800 = bmpHeader(800);
        converted.bmp800.reserve(Bmp800_bytes);
    }
    drawPicture(receiver, *converted.canvas, wantBmp800 ? &converted.bmp800 : nullptr);
    return converted;
}

ExitCode carryOut(const Request& request, Console& console, FileSystem& fs)
{
    std::string read;
    if (request.recording.empty() && !readRecording(console, fs, request.inputName, read))
        return ExitCode::Failed;
    const std::string& receiver = request.recording.empty() ? read : request.recording;
    if (request.bmp800.wanted)
        console.printLine(sjis("800x800 ＢＭＰファイル保存中"));
    Converted converted = convertPicture(receiver, request.bmp800.wanted);
    // All outputs are one save: they are put on the disk together, and a failure replaces none.
    OutputSet outputs;
    if (request.bmp800.wanted)
        outputs.add(request.bmp800.base + ".BMP", std::move(converted.bmp800));
    if (request.planes.wanted)
        addPlaneFiles(console, outputs, *converted.canvas, request.planes.base);
    if (request.bmp400.wanted)
        addBmp400(console, outputs, *converted.canvas, request.bmp400.base);
    const bool ok = outputs.save(console, fs);
    return ok ? ExitCode::Done : ExitCode::Failed;
}

ExitCode runOskra(const std::optional<std::string>& terminalArgument, Console& console,
                  FileSystem& fs)
{
    std::optional<std::string> argument;
    if (terminalArgument) {
        const platform::Conversion converted = console.fromTerminal(*terminalArgument);
        if (!converted) {
            console.print(sjis("ファイル名「"));
            console.printTyped(*terminalArgument);
            console.printLine(sjis("」にはシフトＪＩＳにない文字があるので開けません。"));
            return ExitCode::Failed;
        }
        argument = converted.text;
    }
    const std::optional<Request> request = askRequest(console, fs, argument);
    if (!request)
        return ExitCode::Failed;
    if (request->inputName.empty())
        return ExitCode::Done;
    return carryOut(*request, console, fs);
}

} // namespace oskra
