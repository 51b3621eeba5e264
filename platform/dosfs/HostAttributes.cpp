#include "platform/dosfs/HostDetail.h"

#include <algorithm>
#include <sys/xattr.h>

namespace platform::dosfs::detail {

namespace {

// The names of a file's extended attributes (its access list among them); empty when it has
// none or the host keeps none.
std::vector<std::string> attributeNames(const std::string& file, int fd)
{
    const auto list = [&](char* into, std::size_t size) {
        return fd >= 0 ? ::flistxattr(fd, into, size) : ::llistxattr(file.c_str(), into, size);
    };
    std::vector<std::string> names;
    const ssize_t size = list(nullptr, 0);
    if (size <= 0)
        return names;
    std::string all(static_cast<std::size_t>(size), '\0');
    const ssize_t got = list(all.data(), all.size());
    for (std::size_t pos = 0; got > 0 && pos < static_cast<std::size_t>(got);) {
        names.emplace_back(all.c_str() + pos);
        pos += names.back().size() + 1;
    }
    return names;
}

} // namespace

void copyAttributes(int fd, const std::string& old)
{
    const std::vector<std::string> wanted = attributeNames(old, -1);
    for (const std::string& name : attributeNames(std::string(), fd))
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end())
            ::fremovexattr(fd, name.c_str());
    for (const std::string& name : wanted) {
        const ssize_t size = ::lgetxattr(old.c_str(), name.c_str(), nullptr, 0);
        std::string value(static_cast<std::size_t>(std::max<ssize_t>(size, 0)), '\0');
        if (size >= 0 && ::lgetxattr(old.c_str(), name.c_str(), value.data(), value.size()) == size)
            ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0);
    }
}

} // namespace platform::dosfs::detail
