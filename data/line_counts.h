#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimro10 {

// When a data file cannot be read, a count that does not match the lines that follow it is the
// likeliest reason, and the one the user can put right: these say so (Shift-JIS), or give
// nullopt when the counts agree with the lines or the file is not laid out in lines as the
// program writes it.

// An observation file: each section's count against its data lines (the lines after the
// column heading, up to the next empty line or the end).
std::optional<std::string> observationCountMismatch(std::string_view bytes);

// An isobar file: the entry count (the line after the 26 grid lines) against the lines after it.
std::optional<std::string> isobarCountMismatch(std::string_view bytes);

} // namespace nimro10
