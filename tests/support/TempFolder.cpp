#include "tests/support/TempFolder.h"

#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace testing_support {

std::filesystem::path makeTempFolder(std::string_view label)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(label) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    return pattern;
}

} // namespace testing_support
