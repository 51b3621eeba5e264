#include "platform/runtime/NumberText.h"

#include "platform/runtime/ShortestFloat.h"

#include <charconv>
#include <cmath>

namespace platform {

std::string numberText(float value)
{
    if (std::isnan(value))
        return " 0";
    if (value == 0.0f)
        value = 0.0f; // -0 reads as 0
    const float magnitude = std::fabs(value);
    std::string digits = "inf";
    if (!std::isinf(value)) {
#if __cpp_lib_to_chars >= 201611L
        char buffer[64];
        auto result =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
        digits.assign(buffer, result.ptr);
#else
        digits = shortestFixed(magnitude);
#endif
    }
    return (value < 0.0f ? "-" : " ") + digits;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads sign, digits and one point from the start, skipping blanks anywhere. Returns the value
// and the position of the first byte not taken.
std::pair<double, std::size_t> readNumber(std::string_view text)
{
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string mantissa;
    bool seenPoint = false;
    for (;;) {
        skipBlanks();
        if (i >= text.size())
            break;
        const char c = text[i];
        if (isDigit(c)) {
            mantissa += c;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            mantissa += c;
        } else {
            break;
        }
        ++i;
    }
    double value = 0.0;
    if (mantissa.find_first_of("0123456789") != std::string::npos) {
        if (mantissa.front() == '.')
            mantissa.insert(mantissa.begin(), '0');
#if __cpp_lib_to_chars >= 201611L
        std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), value);
#else
        value = readDecimal(mantissa);
#endif
    }
    return {negative ? -value : value, i};
}

} // namespace

double textToNumber(std::string_view text)
{
    return readNumber(text).first;
}

std::optional<double> parseNumberField(std::string_view text)
{
    auto [value, end] = readNumber(text);
    if (end != text.size())
        return std::nullopt;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string rightAligned(std::string_view text, std::size_t n)
{
    std::string out;
    if (text.size() < n)
        out.assign(n - text.size(), ' ');
    out += text;
    return out;
}

std::string leftAligned(std::string_view text, std::size_t n)
{
    std::string out(text);
    if (out.size() < n)
        out.append(n - out.size(), ' ');
    return out;
}

} // namespace platform
