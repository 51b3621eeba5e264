#include "platform/dosfs/HostNames.h"

#include "platform/dosfs/PathText.h"
#include "platform/text/ByteStandIns.h"
#include "platform/text/ShiftJisCodec.h"
#include "platform/text/Sjis.h"

#include <algorithm>

namespace platform::dosfs {

namespace {

enum class Spelling {
    Loose, // every character Shift-JIS holds as itself
    Exact, // only those that come back as themselves ("〜" comes back as "～")
};

void appendStandIns(std::string& out, std::string_view bytes)
{
    for (const char c : bytes) {
        const auto standIn = byteStandIn(static_cast<std::uint8_t>(c));
        out.append(standIn.data(), standIn.size());
    }
}

bool needsStandIn(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F || byte == '\\' || byte >= 0x80;
}

std::string dosSpelling(std::string_view hostName, Spelling spelling)
{
    std::string out;
    for (std::size_t i = 0; i < hostName.size();) {
        const std::size_t length = utf8SequenceLength(hostName, i);
        const std::string_view character = hostName.substr(i, length);
        i += length;
        if (length == 1) {
            if (needsStandIn(static_cast<unsigned char>(character[0])))
                appendStandIns(out, character);
            else
                out += character;
            continue;
        }
        std::string converted;
        // A character that code page 932 writes as one ASCII byte ("¥" as "\", "‾" as "~")
        // would be taken for that byte, and a typed "~" would lead to it; half-width katakana
        // are one byte 0xA1..0xDF of their own.
        const bool held =
            utf8ToSjisExact(character, converted) &&
            (converted.size() == 2 || static_cast<unsigned char>(converted[0]) >= 0xA1);
        if (held && (spelling == Spelling::Loose || sjisToUtf8(converted) == character))
            out += converted;
        else
            appendStandIns(out, character);
    }
    return out;
}

} // namespace

std::string hostSpelling(std::string_view dosComponent)
{
    std::string host;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < dosComponent.size();) {
        const std::size_t length = sjisCharLength(dosComponent, i);
        const std::optional<std::uint8_t> byte =
            length == 2 ? byteOfStandIn(static_cast<std::uint8_t>(dosComponent[i]),
                                        static_cast<std::uint8_t>(dosComponent[i + 1]))
                        : std::nullopt;
        if (byte) {
            host += sjisToUtf8(dosComponent.substr(runStart, i - runStart));
            host += static_cast<char>(*byte);
            runStart = i + length;
        }
        i += length;
    }
    host += sjisToUtf8(dosComponent.substr(runStart));
    return host;
}

std::optional<std::string> matchHostName(std::string_view dosComponent,
                                         const std::vector<std::string>& sortedHostNames)
{
    const std::string spelling = hostSpelling(dosComponent);
    if (std::binary_search(sortedHostNames.begin(), sortedHostNames.end(), spelling))
        return spelling;
    const std::string folded = foldUtf8(spelling);
    for (const std::string& name : sortedHostNames)
        if (foldUtf8(name) == folded)
            return name;
    const std::string dosFolded = foldSjis(dosComponent);
    for (const std::string& name : sortedHostNames)
        if (foldSjis(dosSpelling(name, Spelling::Loose)) == dosFolded)
            return name;
    return std::nullopt;
}

std::string listedName(const std::string& hostName, const std::vector<std::string>& sortedHostNames)
{
    std::string loose = dosSpelling(hostName, Spelling::Loose);
    if (matchHostName(loose, sortedHostNames) == hostName)
        return loose;
    return dosSpelling(hostName, Spelling::Exact);
}

std::string dosPathOfHost(std::string_view hostPath)
{
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = hostPath.find('/', start);
        out += dosSpelling(hostPath.substr(start, slash - start), Spelling::Exact);
        if (slash == std::string_view::npos)
            return out;
        out += '/';
        start = slash + 1;
    }
}

} // namespace platform::dosfs
