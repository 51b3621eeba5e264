#pragma once

#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <string_view>

namespace platform {

// Ends a program's run on its standard output: flushes it and looks whether everything written
// reached its file. Output that could not be written (a full disk, /dev/full) is a failure: a
// message goes to stderr and a status of 0 becomes 1, so that no caller takes a help text or a
// version that never arrived for success.
inline int finishOutput(std::ostream& out, std::string_view program, int status)
{
    errno = 0;
    out.flush();
    if (out)
        return status;
    std::cerr << program << ": cannot write the output";
    if (errno != 0)
        std::cerr << " (" << std::strerror(errno) << ")";
    std::cerr << '\n';
    return status == 0 ? 1 : status;
}

} // namespace platform
