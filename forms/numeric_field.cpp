#include "forms/numeric_field.h"

#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>

namespace nimro10 {

bool numericFieldAccepts(const NumericFieldRule& rule, unsigned char code)
{
    if (code < 32)
        return true;
    return code >= static_cast<unsigned char>(rule.firstKey) &&
           code <= static_cast<unsigned char>(rule.lastKey);
}

FieldAfterLeaving leaveNumericField(const NumericFieldRule& rule, std::string_view text,
                                    std::string_view savedText, int scrollValue)
{
    std::string t(text.empty() ? savedText : text);
    if (rule.pressureShorthand) {
        if (t.size() == 1)
            t = "100" + t;
        else if (t.size() == 2)
            t = (platform::textToNumber(t) > 80 ? "9" : "10") + t;
    }
    const std::int64_t rounded = platform::roundHalfEven(platform::textToNumber(t));
    int v = static_cast<int>(std::clamp<std::int64_t>(rounded, INT32_MIN / 2, INT32_MAX / 2));
    if (v > rule.clampMax) {
        v = rule.clampMax;
        t = std::to_string(v);
    } else if (v < rule.clampMin) {
        v = rule.clampMin;
        t = std::to_string(v);
    }
    if (scrollValue == v)
        return {t, scrollValue, false};
    const int bar = std::clamp(v, rule.scrollMin, rule.scrollMax);
    return {platform::numberText(static_cast<float>(v)), bar, bar != scrollValue};
}

} // namespace nimro10
