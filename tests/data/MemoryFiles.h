#pragma once

#include "platform/dosfs/FileSystem.h"

#include <map>
#include <string>

namespace nimro10::test {

// A few files held in memory, with faults on request: a write that fails before it touches
// the old file, and a read that fails as an unreadable disk would.
class MemoryFiles : public platform::dosfs::FileSystem {
  public:
    std::map<std::string, std::string> files;
    bool failWrites = false;
    bool failReads = false;

    using platform::dosfs::FileSystem::readFile;
    platform::dosfs::Status readFile(std::string_view path, std::string& out, std::size_t) override
    {
        auto it = files.find(std::string(path));
        if (failReads || it == files.end())
            return platform::dosfs::Status::failure("cannot read");
        out = it->second;
        return {};
    }
    platform::dosfs::Status writeFile(std::string_view path, std::string_view bytes) override
    {
        if (failWrites)
            return platform::dosfs::Status::failure("disk full");
        files[std::string(path)] = std::string(bytes);
        return {};
    }
    platform::dosfs::Status writeFiles(std::span<const platform::dosfs::FileWrite> set) override
    {
        if (failWrites)
            return platform::dosfs::Status::failure("disk full");
        for (const platform::dosfs::FileWrite& file : set)
            files[std::string(file.path)] = std::string(file.bytes);
        return {};
    }
    platform::dosfs::Status removeFile(std::string_view path) override
    {
        return files.erase(std::string(path)) ? platform::dosfs::Status{}
                                              : platform::dosfs::Status::failure("no file");
    }
    platform::dosfs::Status listDirectory(std::string_view,
                                          std::vector<platform::dosfs::DirectoryEntry>&) override
    {
        return {};
    }
    bool exists(std::string_view path) override { return files.count(std::string(path)) != 0; }
};

} // namespace nimro10::test
