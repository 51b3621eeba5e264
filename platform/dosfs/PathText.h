#pragma once

#include "platform/dosfs/FileSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::dosfs {

// A DOS-style path split into its components: "\" and "/" both separate (a trail byte of a
// Shift-JIS character is never taken for a separator); empty components are dropped.
struct SplitPath {
    bool absolute = false; // the path starts with a separator
    std::vector<std::string> components;
};

SplitPath splitPath(std::string_view path);

// True at a separator byte that starts a character (not the trail byte of a two-byte one).
bool isSeparator(char c);

// Folds the ASCII letters of a Shift-JIS text to upper case, leaving both bytes of every
// two-byte character alone (their trail bytes may look like ASCII letters).
std::string foldSjis(std::string_view text);

// Folds the ASCII letters of a UTF-8 text to upper case (UTF-8 never uses ASCII bytes inside
// a multi-byte character, so no care is needed).
std::string foldUtf8(std::string_view text);

// The path itself when it has at most maxBytes bytes; else its start and its end, cut at whole
// characters, joined by "…", in at most maxBytes bytes.
std::string shortenedPath(std::string_view path, std::size_t maxBytes);

// A failure naming the file in brackets, followed by the rest of the message (UTF-8 source
// text, converted to Shift-JIS): fileFailure(path, "が見つかりません"). A path too long for
// one line of a message box is shortened in its middle so that the reason stays in sight.
Status fileFailure(std::string_view path, std::string_view utf8Tail);

} // namespace platform::dosfs
