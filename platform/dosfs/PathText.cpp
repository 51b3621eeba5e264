#include "platform/dosfs/PathText.h"

#include "platform/text/Sjis.h"

namespace platform::dosfs {

std::string shortenedPath(std::string_view path, std::size_t maxBytes)
{
    if (path.size() <= maxBytes)
        return std::string(path);
    const std::string mark = sjis("…");
    const std::size_t room = maxBytes > mark.size() ? maxBytes - mark.size() : 0;
    // The start (the drive and first folder) gets a third, the end (the file's own name) the
    // rest; both are cut at whole characters.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < path.size(); i += sjisCharLength(path, i))
        starts.push_back(i);
    std::size_t head = 0;
    for (const std::size_t start : starts)
        if (start <= room / 3)
            head = start;
    std::size_t tail = path.size();
    for (auto it = starts.rbegin(); it != starts.rend() && *it >= head; ++it)
        if (path.size() - *it <= room - head)
            tail = *it;
    return std::string(path.substr(0, head)) + mark + std::string(path.substr(tail));
}

Status fileFailure(std::string_view path, std::string_view utf8Tail)
{
    // A message box line holds 76 bytes: a long path is cut in its middle so that the reason
    // after it stays in sight.
    constexpr std::size_t LineBytes = 76;
    constexpr std::size_t LeastPathBytes = 24;
    const std::string tail = sjis(utf8Tail);
    const std::string quotes = sjis("「」");
    const std::size_t fixed = tail.size() + quotes.size();
    const std::size_t room =
        fixed + LeastPathBytes < LineBytes ? LineBytes - fixed : LeastPathBytes;
    return Status::failure(sjis("「") + shortenedPath(path, room) + sjis("」") + tail);
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

SplitPath splitPath(std::string_view path)
{
    SplitPath split;
    split.absolute = !path.empty() && isSeparator(path.front());
    std::string current;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t len = sjisCharLength(path, i);
        if (len == 1 && isSeparator(path[i])) {
            if (!current.empty())
                split.components.push_back(std::move(current));
            current.clear();
        } else {
            current.append(path.substr(i, len));
        }
        i += len;
    }
    if (!current.empty())
        split.components.push_back(std::move(current));
    return split;
}

std::string foldSjis(std::string_view text)
{
    std::string folded(text);
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t len = sjisCharLength(folded, i);
        if (len == 1 && folded[i] >= 'a' && folded[i] <= 'z')
            folded[i] = static_cast<char>(folded[i] - 'a' + 'A');
        i += len;
    }
    return folded;
}

std::string foldUtf8(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

bool FileSystem::sameFile(std::string_view a, std::string_view b)
{
    return foldSjis(a) == foldSjis(b);
}

std::string joinPath(std::string_view directory, std::string_view name)
{
    std::string joined(directory);
    if (!joined.empty()) {
        // The last character, not the last byte: a trail byte 0x5C is no separator.
        const std::size_t last = sjisPreviousChar(joined, joined.size());
        if (!(joined.size() - last == 1 && isSeparator(joined[last])))
            joined += '\\';
    }
    joined += name;
    return joined;
}

} // namespace platform::dosfs
