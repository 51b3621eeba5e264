#include "data/line_counts.h"

#include "platform/runtime/FieldReader.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <array>
#include <cstdint>
#include <vector>

namespace nimro10 {

namespace {

using platform::sjis;

// The lines of a text (CR LF, LF or a lone CR end a line), without the empty lines at its end.
std::vector<std::string_view> linesOf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    while (!lines.empty() && platform::trimTrailingBlanks(lines.back()).empty())
        lines.pop_back();
    return lines;
}

// The fields of one line.
std::vector<std::string> fieldsOf(std::string_view line)
{
    std::vector<std::string> fields;
    platform::FieldReader reader(line);
    while (std::optional<std::string> field = reader.next())
        fields.push_back(std::move(*field));
    return fields;
}

std::string firstField(std::string_view line)
{
    const std::vector<std::string> fields = fieldsOf(line);
    return fields.empty() ? std::string() : fields.front();
}

std::optional<std::int64_t> countOf(const std::string& field)
{
    const std::optional<double> value = platform::parseNumberField(field);
    if (!value || field.empty())
        return std::nullopt;
    return platform::roundHalfEven(*value);
}

// The count is shown as the file writes it: a value too large for any count is not shown as
// another number.
std::string mismatch(const std::string& what, const std::string& countText, std::size_t lines)
{
    return what + sjis("の件数（") + countText + sjis("）と行の数（") + std::to_string(lines) +
           sjis("）が合いません。");
}

} // namespace

std::optional<std::string> observationCountMismatch(std::string_view bytes)
{
    static const std::array<std::string, 3> Titles = {sjis("各地の天気"), sjis("船舶の報告"),
                                                      sjis("漁業気象")};
    const std::vector<std::string_view> lines = linesOf(bytes);
    std::vector<std::size_t> starts;
    std::vector<std::int64_t> counts;
    std::vector<std::string> countTexts;
    std::size_t from = 0;
    for (const std::string& title : Titles) {
        std::size_t at = from;
        while (at < lines.size() && firstField(lines[at]) != title)
            ++at;
        if (at == lines.size())
            return std::nullopt;
        const std::vector<std::string> fields = fieldsOf(lines[at]);
        const std::optional<std::int64_t> count =
            fields.size() >= 2 ? countOf(fields[1]) : std::nullopt;
        if (!count)
            return std::nullopt;
        starts.push_back(at);
        counts.push_back(*count);
        countTexts.push_back(fields[1]);
        from = at + 1;
    }
    for (std::size_t t = 0; t < Titles.size(); ++t) {
        const std::size_t first = starts[t] + 2;
        std::size_t end = first;
        while (end < lines.size() && (t + 1 == Titles.size() || end < starts[t + 1]) &&
               !platform::trimTrailingBlanks(lines[end]).empty())
            ++end;
        const std::size_t found = end > first ? end - first : 0;
        if (static_cast<std::int64_t>(found) != counts[t])
            return mismatch(sjis("「") + Titles[t] + sjis("」"), countTexts[t], found);
    }
    return std::nullopt;
}

std::optional<std::string> isobarCountMismatch(std::string_view bytes)
{
    constexpr std::size_t GridLines = 26;
    const std::vector<std::string_view> lines = linesOf(bytes);
    if (lines.size() <= GridLines)
        return std::nullopt;
    for (std::size_t gy = 0; gy < GridLines; ++gy)
        if (fieldsOf(lines[gy]).size() != GridLines)
            return std::nullopt;
    const std::vector<std::string> countLine = fieldsOf(lines[GridLines]);
    const std::optional<std::int64_t> count =
        countLine.size() == 1 ? countOf(countLine[0]) : std::nullopt;
    if (!count)
        return std::nullopt;
    const std::size_t found = lines.size() - GridLines - 1;
    if (static_cast<std::int64_t>(found) == *count)
        return std::nullopt;
    return mismatch(sjis("等圧線データ"), countLine[0], found);
}

} // namespace nimro10
