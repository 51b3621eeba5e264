#include "platform/dosfs/PathText.h"

#include "platform/text/Sjis.h"

namespace platform::dosfs {

Status fileFailure(std::string_view path, std::string_view utf8Tail)
{
    return Status::failure(sjis("「") + std::string(path) + sjis("」") + sjis(utf8Tail));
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
