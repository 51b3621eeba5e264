#pragma once

#include <string>
#include <string_view>

namespace nimro10 {

// A numeric field of the entry forms: a text box paired with a vertical scroll bar. The box
// clamps what was typed when it loses the focus; the scroll bar has its own range, which for
// some fields differs from the clamp.
struct NumericFieldRule {
    int clampMin;
    int clampMax;
    int scrollMin;
    int scrollMax;
    char firstKey; // the typed characters admitted, in character-code order
    char lastKey;
    bool pressureShorthand;
};

constexpr NumericFieldRule WindForceField{0, 12, 0, 12, '0', '9', false};
constexpr NumericFieldRule PressureField{900, 1100, 900, 1070, '0', '9', true};
constexpr NumericFieldRule TemperatureField{-40, 40, -40, 40, '-', '9', false};
constexpr NumericFieldRule LatitudeField{15, 60, 14, 60, '0', '9', false};
constexpr NumericFieldRule LongitudeField{100, 160, 100, 168, '0', '9', false};

// A key typed into the box passes when its code is below 32 (Backspace, Tab, Return) or lies
// in the field's range; the temperature's range "-" to "9" admits "-", ".", "/" and digits.
bool numericFieldAccepts(const NumericFieldRule& rule, unsigned char code);

// What the field shows after it lost the focus.
struct FieldAfterLeaving {
    std::string text;   // the box's text
    int scrollValue;    // the scroll bar's value (kept within its own range)
    bool scrollChanged; // the scroll bar took a new value
};

// The rule on leaving: an empty box takes back the text it held when it got the focus; a
// pressure of one or two characters is completed ("5" gives "1005", "95" gives "995", "13"
// gives "1013"); the value, rounded to the nearest integer, is pulled into the clamp (the upper
// test first), the text becoming the limit's digits; when the scroll bar does not already hold
// the value it takes it and the text becomes the value by the number-to-text rule (" 1007").
// A value beyond the scroll bar's range (a pressure of 1071 to 1100) leaves the bar at its end
// while the text keeps the value.
FieldAfterLeaving leaveNumericField(const NumericFieldRule& rule, std::string_view text,
                                    std::string_view savedText, int scrollValue);

} // namespace nimro10
