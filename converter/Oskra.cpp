#include "converter/Oskra.h"

#include "converter/Picture.h"
#include "platform/runtime/FieldReader.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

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

void showMenu(Console& console, const std::array<std::string, 3>& items)
{
    for (int i = 1; i <= 3; ++i)
        console.printLine(numberWithBlanks(i) + ":" + items[static_cast<std::size_t>(i - 1)]);
    console.printLine(numberWithBlanks(4) + sjis(": その他"));
}

// Asks the menu number until it is 1..4; nullopt when the input ends.
std::optional<int> askMenuNumber(Console& console)
{
    for (;;) {
        const std::optional<std::string> answer = console.ask(sjis("１～４の番号を入力して下さい"));
        if (!answer)
            return std::nullopt;
        const std::int64_t n = platform::roundHalfEven(platform::textToNumber(*answer));
        if (n >= 1 && n <= 4)
            return static_cast<int>(n);
    }
}

// The input file name chosen from the drive (path) prefix; nullopt ends the run.
std::optional<std::string> askInputName(Console& console, FileSystem& fs)
{
    const std::string prefix = console.ask(sjis("ドライブ（パス）名")).value_or("");
    if (prefix.empty())
        return std::nullopt;
    const std::array<std::string, 3> items = readIndex(fs, prefix);
    if (items[0].empty())
        return console.ask(sjis("ファイル名")).value_or("");
    showMenu(console, items);
    const std::optional<int> choice = askMenuNumber(console);
    if (!choice)
        return std::nullopt;
    if (*choice == 4)
        return prefix + console.ask(sjis("ファイル名を入力して下さい")).value_or("");
    return prefix + "FORG.00" + std::to_string(*choice);
}

Output askOutput(Console& console, std::string_view utf8Question, const char* defaultBase)
{
    const std::string answer = console.ask(sjis(utf8Question)).value_or("");
    if (answer != "y" && answer != "Y")
        return {};
    const std::string base = console.ask(sjis("ファイル名（拡張子なし）")).value_or("");
    return {true, base.empty() ? std::string(defaultBase) : base};
}

bool fail(Console& console, const std::string& message)
{
    console.printLine(message);
    return false;
}

bool writeOutput(Console& console, FileSystem& fs, const std::string& path, std::string_view bytes)
{
    const platform::dosfs::Status status = fs.writeFile(path, bytes);
    return status ? true : fail(console, status.message);
}

// The plane files in the order .G1, .E1, .R1, .B1 with their progress lines, then .RGB. The
// five files are saved as one set: no old file is replaced before all new ones are written,
// so a failure leaves the old set whole.
bool writePlaneFiles(Console& console, FileSystem& fs, const platform::GraphicsPlane& canvas,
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
        {".B1", 3,                        ""},
    };
    console.printLine(sjis("べたファイル保存中"));
    std::vector<std::string> names;
    std::vector<std::string> contents;
    for (const PlaneOutput& plane : Planes) {
        names.push_back(base + plane.extension);
        contents.push_back(planeFile(canvas, plane.bit));
    }
    names.push_back(base + ".RGB");
    contents.push_back(greyPaletteFile());
    std::vector<platform::dosfs::FileWrite> files;
    for (std::size_t i = 0; i < names.size(); ++i)
        files.push_back({names[i], contents[i]});
    if (const platform::dosfs::Status status = fs.writeFiles(files); !status)
        return fail(console, status.message);
    for (const PlaneOutput& plane : Planes)
        if (*plane.doneLine != '\0')
            console.printLine(sjis(plane.doneLine));
    return true;
}

// The 400 x 400 BMP. The row counter is shown in place (each count returns to the start of
// its line) so that a terminal is not flooded with 400 lines.
bool writeBmp400(Console& console, FileSystem& fs, const platform::GraphicsPlane& canvas,
                 const std::string& base)
{
    console.printLine(sjis("ＢＭＰファイル保存中"));
    for (int y = 399; y >= 0; --y)
        console.print("\r" + numberWithBlanks(y) + sjis(" ライン"));
    console.printLine("");
    return writeOutput(console, fs, base + ".bmp", bmp400(canvas));
}

} // namespace

std::optional<Request> askRequest(Console& console, FileSystem& fs,
                                  const std::optional<std::string>& argument)
{
    Request request;
    if (argument) {
        request.inputName = *argument;
    } else {
        std::optional<std::string> name = askInputName(console, fs);
        if (!name)
            return std::nullopt;
        request.inputName = std::move(*name);
    }
    request.planes = askOutput(console, "ベタファイルで保存しますか(y/n)", "HIMA");
    request.bmp400 = askOutput(console, "ＢＭＰ(400x400)で保存しますか(y/n)", "HIMA4");
    request.bmp800 = askOutput(console, "ＢＭＰ(800x800)で保存しますか(y/n)", "HIMA8");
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
    std::string receiver;
    if (const platform::dosfs::Status status =
            fs.readFile(request.inputName, receiver, ReceiverFileLimit_bytes);
        !status) {
        fail(console, status.message);
        return ExitCode::Failed;
    }
    if (receiver.size() < ReceiverFile_bytes) {
        fail(console, sjis("「") + request.inputName + sjis("」は短すぎます（") +
                          std::to_string(ReceiverFile_bytes) + sjis(" バイト必要です）"));
        return ExitCode::Failed;
    }
    if (request.bmp800.wanted)
        console.printLine(sjis("800x800 ＢＭＰファイル保存中"));
    const Converted converted = convertPicture(receiver, request.bmp800.wanted);
    const bool ok = (!request.bmp800.wanted ||
                     writeOutput(console, fs, request.bmp800.base + ".BMP", converted.bmp800)) &&
                    (!request.planes.wanted ||
                     writePlaneFiles(console, fs, *converted.canvas, request.planes.base)) &&
                    (!request.bmp400.wanted ||
                     writeBmp400(console, fs, *converted.canvas, request.bmp400.base));
    return ok ? ExitCode::Done : ExitCode::Failed;
}

ExitCode runOskra(const std::optional<std::string>& argument, Console& console, FileSystem& fs)
{
    const std::optional<Request> request = askRequest(console, fs, argument);
    if (!request || request->inputName.empty())
        return ExitCode::Done;
    return carryOut(*request, console, fs);
}

} // namespace oskra
