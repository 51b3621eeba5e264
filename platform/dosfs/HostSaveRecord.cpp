#include "platform/dosfs/HostFileSystem.h"

#include "platform/dosfs/HostDetail.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dosfs::detail {

namespace {

constexpr std::string_view TemporaryMark = ".~nimro.";

// A save of that process is over: it is this process (nothing is saved between calls) or a
// process that is no longer there.
bool saveIsOver(long process)
{
    if (process == static_cast<long>(::getpid()))
        return true;
    return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

bool ownedRegularFile(const std::string& hostPath)
{
    struct stat info {};
    return ::lstat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

bool readWhole(const std::string& hostPath, std::string& out)
{
    FileDescriptor fd(::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return fd.get() >= 0 && readAll(fd.get(), out, TextFileLimit_bytes * 8) == ReadResult::Done;
}

std::optional<std::vector<RecordEntry>> parseRecord(const std::string& text)
{
    std::vector<RecordEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char how = text[pos++];
        if (how == 'E' && pos == text.size())
            return entries;
        if (how != 'R' && how != 'C')
            return std::nullopt;
        const std::size_t end1 = text.find('\0', pos);
        const std::size_t end2 = end1 == std::string::npos ? end1 : text.find('\0', end1 + 1);
        if (end2 == std::string::npos)
            return std::nullopt;
        entries.push_back(
            {how, text.substr(pos, end1 - pos), text.substr(end1 + 1, end2 - end1 - 1)});
        pos = end2 + 1;
    }
    return std::nullopt;
}

// Carries out the replacements of a record; the files are on the disk already.
bool carryOut(const std::vector<RecordEntry>& entries)
{
    bool ok = true;
    for (const RecordEntry& e : entries) {
        if (!ownedRegularFile(e.temporary))
            continue; // replaced already
        if (e.how == 'R') {
            ok = ::rename(e.temporary.c_str(), e.target.c_str()) == 0 && ok;
        } else {
            std::string bytes;
            const bool copied = readWhole(e.temporary, bytes) && writeInPlace(e.target, bytes);
            // A copy that cannot be made still must not lose the new bytes.
            ok = (copied ? ::unlink(e.temporary.c_str()) == 0
                         : ::rename(e.temporary.c_str(), e.target.c_str()) == 0) &&
                 ok;
        }
        syncDirectory(parentOf(e.target));
    }
    return ok;
}

} // namespace

std::string temporaryName(const std::string& directory, std::uint64_t number, std::string_view kind)
{
    return directory + "/" + std::string(TemporaryMark) + std::to_string(::getpid()) + "." +
           std::to_string(number) + std::string(kind);
}

std::optional<TemporaryName> parseTemporaryName(std::string_view name)
{
    if (!name.starts_with(TemporaryMark))
        return std::nullopt;
    name.remove_prefix(TemporaryMark.size());
    TemporaryName parsed;
    if (name.ends_with(".set"))
        parsed.record = true;
    else if (!name.ends_with(".tmp"))
        return std::nullopt;
    name.remove_suffix(4);
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size() || dot > 9)
        return std::nullopt;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (i != dot && (name[i] < '0' || name[i] > '9'))
            return std::nullopt;
    parsed.process = std::stol(std::string(name.substr(0, dot)));
    return parsed;
}

int createNamedTemporary(const std::string& directory, std::uint64_t& counter, std::string& name)
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = temporaryName(directory, ++counter, ".tmp");
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        name.clear();
    return fd;
}

bool writeInPlace(const std::string& target, std::string_view bytes)
{
    FileDescriptor fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    std::string old;
    if (readAll(fd.get(), old, TextFileLimit_bytes * 8) != ReadResult::Done)
        return false;
    const int claimed = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
    if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) {
        [[maybe_unused]] const int restored = ::ftruncate(fd.get(), static_cast<off_t>(old.size()));
        return false;
    }
    if (writeAll(fd.get(), bytes, 0) &&
        ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd.get()) == 0)
        return true;
    if (writeAll(fd.get(), old, 0) && ::ftruncate(fd.get(), static_cast<off_t>(old.size())) == 0)
        ::fsync(fd.get());
    return false;
}

// The record of a save of several files: for each file "R" (renamed over its target) or "C"
// (written into it), the temporary's path, NUL, the target's path, NUL; then "E" once the
// record is complete. Only a complete record is carried out.
std::string recordText(const std::vector<RecordEntry>& entries)
{
    std::string text;
    for (const RecordEntry& e : entries) {
        text += e.how;
        text += e.temporary;
        text += '\0';
        text += e.target;
        text += '\0';
    }
    return text + "E";
}

void settleInterruptedSaves(const std::string& directory)
{
    std::vector<std::string> records;
    std::vector<std::string> temporaries;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<TemporaryName> parsed = parseTemporaryName(entry->d_name);
        if (!parsed || !saveIsOver(parsed->process))
            continue;
        const std::string path = directory + "/" + entry->d_name;
        if (ownedRegularFile(path))
            (parsed->record ? records : temporaries).push_back(path);
    }
    ::closedir(dir);
    for (const std::string& record : records) {
        std::string text;
        if (readWhole(record, text)) {
            const std::optional<std::vector<RecordEntry>> entries = parseRecord(text);
            const long process = parseTemporaryName(leafOf(record))->process;
            bool own = entries.has_value();
            for (const RecordEntry& e : entries.value_or(std::vector<RecordEntry>{})) {
                const std::optional<TemporaryName> name = parseTemporaryName(leafOf(e.temporary));
                own = own && name && !name->record && name->process == process;
            }
            if (own)
                carryOut(*entries);
        }
        ::unlink(record.c_str());
    }
    for (const std::string& temporary : temporaries)
        if (ownedRegularFile(temporary))
            ::unlink(temporary.c_str());
    if (!records.empty() || !temporaries.empty())
        syncDirectory(directory);
}

} // namespace platform::dosfs::detail
