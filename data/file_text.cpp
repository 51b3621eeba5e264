#include "data/file_text.h"

#include "platform/text/ShiftJisCodec.h"
#include "platform/text/Sjis.h"

namespace nimro10 {

namespace {

using platform::dosfs::Status;

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

// True for well-formed UTF-8 that holds at least one character beyond ASCII.
bool isUtf8BeyondAscii(std::string_view bytes)
{
    bool beyondAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = platform::utf8SequenceLength(bytes, i);
        if (length == 1)
            return false;
        beyondAscii = true;
        i += length;
    }
    return beyondAscii;
}

// The line (from 1) that byte offset `at` lies on; CR LF, LF and a lone CR end a line.
std::size_t lineAt(std::string_view bytes, std::size_t at)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < at && i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    return line;
}

Status fromUtf8(std::string_view utf8, std::string& text)
{
    platform::ShiftJisCodec codec;
    platform::Conversion converted = codec.toSjis(utf8);
    if (!converted) {
        const bool malformed = platform::utf8SequenceLength(utf8, converted.failedAt) == 1 &&
                               static_cast<unsigned char>(utf8[converted.failedAt]) >= 0x80;
        return Status::failure(
            platform::sjis("UTF-8のファイルの") + std::to_string(lineAt(utf8, converted.failedAt)) +
            platform::sjis(malformed ? "行目に、UTF-8でないバイトがあります。"
                                     : "行目に、シフトJISにない文字があります。"));
    }
    text = std::move(converted.text);
    return Status::success();
}

} // namespace

Status shiftJisText(std::string_view bytes, std::string& text)
{
    bytes = withoutEndOfFileMark(bytes);
    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF"))
        return Status::failure(
            platform::sjis("UTF-16のファイルは読めません（シフトJISかUTF-8で保存して下さい）。"));
    const bool marked = startsWith(bytes, Utf8Mark);
    if (marked)
        bytes.remove_prefix(Utf8Mark.size());
    if (marked || isUtf8BeyondAscii(bytes)) {
        if (Status st = fromUtf8(bytes, text); !st)
            return st;
    } else {
        text = std::string(bytes);
    }
    if (!looksLikeText(text))
        return Status::failure(platform::sjis("テキストファイルではありません。"));
    return Status::success();
}

std::string_view withoutEndOfFileMark(std::string_view bytes)
{
    while (!bytes.empty() && bytes.back() == '\x1A')
        bytes.remove_suffix(1);
    return bytes;
}

bool looksLikeText(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t')
            return false;
        if (c == 0x7F || c == 0x80 || c == 0xA0 || c >= 0xFD)
            return false;
        if (platform::isSjisLeadByte(c)) {
            if (i + 1 >= bytes.size())
                return false;
            const auto t = static_cast<unsigned char>(bytes[++i]);
            if (t < 0x40 || t == 0x7F || t > 0xFC)
                return false;
        }
    }
    return true;
}

} // namespace nimro10
