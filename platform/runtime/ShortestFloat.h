#pragma once

#include <string>

namespace platform {

// The shortest decimal text in fixed notation (no exponent, no sign) that reads back as the
// same float, as std::to_chars(first, last, value, std::chars_format::fixed) writes it; for
// C++ libraries without the floating-point std::to_chars. Pre: value is finite and >= 0.
std::string shortestFixed(float value);

// The double a text of digits with at most one point reads as (correctly rounded), as
// std::from_chars reads it. Pre: text holds digits and at most one point, with a digit first.
double readDecimal(const std::string& text);

} // namespace platform
