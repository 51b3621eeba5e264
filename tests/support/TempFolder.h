#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

// Makes a new, empty folder "<label>-XXXXXX" under the system's temporary directory, unique
// even when several test runs share the machine. Throws std::runtime_error when it cannot.
std::filesystem::path makeTempFolder(std::string_view label);

// A folder made by makeTempFolder and removed, with everything in it, when the object goes.
class TempFolder {
  public:
    explicit TempFolder(std::string_view label) : m_path(makeTempFolder(label)) {}
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

} // namespace testing_support
