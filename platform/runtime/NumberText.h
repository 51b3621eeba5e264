#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The number-to-text rule: the decimal form with one leading blank for 0 and positive values
// and a leading "-" for negative ones; a whole value has no decimal point; no trailing blank.
// A value that is not whole is written as the shortest decimal that reads back as the same
// single-precision value, with a zero before the point: 1013 gives " 1013", -5 gives "-5",
// 0.5 gives " 0.5", 1013.25 gives " 1013.25".
std::string numberText(float value);

// The text-to-number rule: blanks are ignored; an optional sign, ASCII digits and one decimal
// point are read from the start; reading stops at the first other character; a text with no
// number gives 0.
double textToNumber(std::string_view text);

// Strict form used by file readers: the whole text (blanks aside) must be a number in the form
// the text-to-number rule reads, or be empty (which reads as 0). Anything else gives nullopt.
std::optional<double> parseNumberField(std::string_view text);

// Blanks up to n bytes, then the text (the text is never cut).
std::string rightAligned(std::string_view text, std::size_t n);
// The text, then blanks up to n bytes (the text is never cut).
std::string leftAligned(std::string_view text, std::size_t n);

} // namespace platform
