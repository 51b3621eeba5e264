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

namespace {

// The key of a host name for the Shift-JIS form comparison; none for a name of printable
// ASCII only, whose form is itself, so that its folded key already decides.
std::optional<std::string> formKey(std::string_view hostName)
{
    const bool plain = std::all_of(hostName.begin(), hostName.end(), [](char c) {
        return !needsStandIn(static_cast<unsigned char>(c));
    });
    if (plain)
        return std::nullopt;
    return foldSjis(dosSpelling(hostName, Spelling::Loose));
}

void addCandidate(std::vector<std::string>& candidates, const std::string& name)
{
    if (std::find(candidates.begin(), candidates.end(), name) == candidates.end())
        candidates.push_back(name);
}

NameMatch decided(std::vector<std::string> candidates)
{
    std::sort(candidates.begin(), candidates.end());
    NameMatch match;
    if (candidates.size() == 1)
        match.name = candidates.front();
    match.candidates = std::move(candidates);
    return match;
}

} // namespace

NameMatch matchHostName(std::string_view dosComponent, const std::vector<std::string>& hostNames)
{
    const std::string spelling = hostSpelling(dosComponent);
    if (std::find(hostNames.begin(), hostNames.end(), spelling) != hostNames.end())
        return NameMatch{spelling, {spelling}};
    const std::string folded = foldUtf8(spelling);
    const std::string form = foldSjis(dosComponent);
    std::vector<std::string> candidates;
    for (const std::string& name : hostNames) {
        // Folding keeps the length, so most names are passed over without a copy.
        if (name.size() == folded.size() && foldUtf8(name) == folded) {
            addCandidate(candidates, name);
            continue;
        }
        if (const std::optional<std::string> key = formKey(name); key && *key == form)
            addCandidate(candidates, name);
    }
    return decided(std::move(candidates));
}

HostNameIndex::HostNameIndex(std::vector<std::string> hostNames) : m_sorted(std::move(hostNames))
{
    std::sort(m_sorted.begin(), m_sorted.end());
    for (std::size_t i = 0; i < m_sorted.size(); ++i) {
        m_byFolded[foldUtf8(m_sorted[i])].push_back(i);
        if (std::optional<std::string> key = formKey(m_sorted[i]))
            m_byForm[std::move(*key)].push_back(i);
    }
}

NameMatch HostNameIndex::match(std::string_view dosComponent) const
{
    const std::string spelling = hostSpelling(dosComponent);
    if (std::binary_search(m_sorted.begin(), m_sorted.end(), spelling))
        return NameMatch{spelling, {spelling}};
    std::vector<std::string> candidates;
    for (const auto* table : {&m_byFolded, &m_byForm}) {
        const auto found =
            table->find(table == &m_byFolded ? foldUtf8(spelling) : foldSjis(dosComponent));
        if (found != table->end())
            for (const std::size_t i : found->second)
                addCandidate(candidates, m_sorted[i]);
    }
    return decided(std::move(candidates));
}

std::string listedName(const std::string& hostName, const HostNameIndex& index)
{
    std::string loose = dosSpelling(hostName, Spelling::Loose);
    if (index.match(loose).name == hostName)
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
