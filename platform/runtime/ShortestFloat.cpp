#include "platform/runtime/ShortestFloat.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

// The correctly rounded scientific forms from one digit up: the first that reads back as the
// value has the fewest digits, and of those the one nearest the value. Its digits are then
// written out in fixed notation.
std::string shortestFixed(float value)
{
    char buffer[64];
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value)
            break;
    }
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    const int exponent = std::atoi(p + 1);
    // digits is d.ddd times ten to the exponent.
    const int point = exponent + 1; // digits before the point
    if (point <= 0)
        return "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    const auto before = static_cast<std::size_t>(point);
    if (digits.size() <= before) {
        // No fraction: the value is a whole number, and its exact digits are as short as the
        // shortest digits followed by zeros, and nearer.
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    return digits.substr(0, before) + "." + digits.substr(before);
}

double readDecimal(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

} // namespace platform
