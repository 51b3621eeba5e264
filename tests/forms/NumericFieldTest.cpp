#include "forms/numeric_field.h"

#include <gtest/gtest.h>

namespace {

using nimro10::FieldAfterLeaving;
using nimro10::NumericFieldRule;

struct LeaveCase {
    const char* name;
    const NumericFieldRule* rule;
    const char* typed;
    const char* saved;
    int scrollBefore;
    const char* text;
    int scrollAfter;
};

// The shorthand and the clamp decide what a user typing at speaking pace ends up with; a wrong
// branch turns "81" into 1081 or loses a typed value when the field is left empty.
TEST(NumericField, LeavingCompletesClampsAndKeepsTheScrollBarInStep)
{
    const LeaveCase cases[] = {
        {"empty keeps old text", &nimro10::PressureField, "", "1013", 1013, "1013", 1013},
        {"one digit", &nimro10::PressureField, "7", "1013", 1013, " 1007", 1007},
        {"two digits above 80", &nimro10::PressureField, "81", "1013", 1013, " 981", 981},
        {"two digits up to 80", &nimro10::PressureField, "13", "1013", 1000, " 1013", 1013},
        {"80 goes to 1080", &nimro10::PressureField, "80", "1013", 1013, " 1080", 1070},
        {"below the clamp", &nimro10::PressureField, "850", "1013", 1013, " 900", 900},
        {"three digits as typed", &nimro10::PressureField, "999", "1013", 1013, " 999", 999},
        {"above the clamp", &nimro10::PressureField, "1200", "1013", 1013, " 1100", 1070},
        {"same value keeps typed text", &nimro10::PressureField, "1013", "", 1013, "1013", 1013},
        {"clamped equal to bar", &nimro10::PressureField, "1200", "", 1100, "1100", 1100},
        {"wind force", &nimro10::WindForceField, "15", "0", 0, " 12", 12},
        {"temperature", &nimro10::TemperatureField, "-55", "20", 20, "-40", -40},
        {"latitude high", &nimro10::LatitudeField, "70", "34", 34, " 60", 60},
        {"latitude low", &nimro10::LatitudeField, "10", "34", 34, " 15", 15},
        {"longitude high", &nimro10::LongitudeField, "170", "135", 135, " 160", 160},
        {"longitude low", &nimro10::LongitudeField, "90", "135", 135, " 100", 100},
        {"halves to even", &nimro10::TemperatureField, "12.5", "20", 20, " 12", 12},
    };
    for (const auto& c : cases) {
        const FieldAfterLeaving r =
            nimro10::leaveNumericField(*c.rule, c.typed, c.saved, c.scrollBefore);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.scrollValue, c.scrollAfter) << c.name;
    }
}

// Letters and blanks must never reach a numeric field; "-" only reaches the temperature.
TEST(NumericField, KeyFilterFollowsTheFieldsRange)
{
    for (const char key : {'a', ' ', 'Z', '+'}) {
        const auto code = static_cast<unsigned char>(key);
        EXPECT_FALSE(nimro10::numericFieldAccepts(nimro10::PressureField, code)) << code;
        EXPECT_FALSE(nimro10::numericFieldAccepts(nimro10::TemperatureField, code)) << code;
    }
    EXPECT_FALSE(nimro10::numericFieldAccepts(nimro10::PressureField, '-'));
    for (const char key : {'-', '.', '/', '0', '9'})
        EXPECT_TRUE(nimro10::numericFieldAccepts(nimro10::TemperatureField,
                                                 static_cast<unsigned char>(key)))
            << key;
    for (const unsigned char code : {std::uint8_t{8}, std::uint8_t{9}, std::uint8_t{13}})
        EXPECT_TRUE(nimro10::numericFieldAccepts(nimro10::WindForceField, code)) << int{code};
}

} // namespace
