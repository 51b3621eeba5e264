#include "forms/form_pieces.h"

#include "data/report_rows.h"
#include "platform/runtime/NumberText.h"
#include "platform/text/Sjis.h"

#include <algorithm>

namespace nimro10 {

using platform::ui::KeyPress;
using platform::ui::Rect;
using platform::ui::TextBox;
using platform::ui::VScrollBar;

namespace {

void wire(TextBox& box, VScrollBar& bar, const NumericFieldRule& rule, std::string& workText)
{
    bar.onChange = [&box, &bar] {
        box.setText(platform::numberText(static_cast<float>(bar.value())));
    };
    box.onGotFocus = [&box, &workText] {
        workText = box.text();
        box.setText("");
    };
    box.onKeyPress = [&rule](KeyPress& key) {
        // A two-byte character has a code above 255 and lies outside every range.
        if (key.code > 255 || !numericFieldAccepts(rule, static_cast<unsigned char>(key.code)))
            key.cancel = true;
    };
    box.onLostFocus = [&box, &bar, &rule, &workText] {
        const FieldAfterLeaving after = leaveNumericField(rule, box.text(), workText, bar.value());
        // The bar's change handler writes its own value; the text decided here wins, so a
        // pressure beyond the bar's range keeps its digits while the bar stays at its end.
        bar.setValue(after.scrollValue);
        box.setText(after.text);
    };
}

} // namespace

NumericField addNumericField(platform::ui::Form& form, std::string boxName, Rect boxBounds,
                             int boxTab, Rect barBounds, int barTab, const NumericFieldRule& rule,
                             std::string& workText)
{
    std::string barName = boxName + "VS";
    auto& box = form.add<TextBox>(std::move(boxName), boxBounds, std::string(), boxTab);
    auto& bar =
        form.add<VScrollBar>(std::move(barName), barBounds, barTab, rule.scrollMin, rule.scrollMax);
    bar.setSmallChange(1);
    bar.setLargeChange(1);
    wire(box, bar, rule, workText);
    return NumericField{box, bar, rule};
}

void showDefault(const NumericField& field, int value)
{
    field.bar.setValue(value);
    field.box.setText(std::to_string(value));
}

void bindRowList(platform::ui::ComboBox& rowList, platform::ItemList& rows)
{
    rowList.bind(rows);
    rowList.setTyping(platform::ui::ComboTyping::KeepsSelection);
}

void refillRowList(platform::ui::ComboBox& rowList, const ProgramState& state, INTEGER count,
                   std::string (*lineOf)(const ProgramState&, int))
{
    platform::ItemList& list = rowList.list();
    list.clear();
    const int rows = std::clamp<int>(count, 0, MaxRows);
    for (int i = 0; i < rows; ++i)
        list.add(lineOf(state, i));
    rowList.setSelectedIndex(list.count() - 1);
}

void fillCombo(platform::ui::ComboBox& combo, const std::vector<std::string>& names, int selected)
{
    combo.clear();
    for (const std::string& name : names)
        combo.addItem(name);
    combo.setSelectedIndex(selected);
}

std::string entryHelpText(std::initializer_list<std::string_view> fieldLines,
                          std::initializer_list<std::string_view> closingLines)
{
    std::string text;
    const auto append = [&text](std::initializer_list<std::string_view> lines) {
        for (std::string_view line : lines)
            text += platform::sjis(line) + "\r\n";
    };
    append({
        "マウスを使うとき",
        "　　矢印をクリックするか、ドラッグ（ボタンをおして移動する）すると",
        "　　数値が変わります。",
        "　　「データの入力」をクリックすると入力されます。",
        "",
        "キーボードから入力するとき",
        "　　［ＴＡＢ］キーを押すと次の項目に移ります(SHIFT+TABで前の項目)。",
    });
    append(fieldLines);
    append({
        "　　「データの入力」のところで「リターン」キーを押すと入力。",
        "　　なれるとキーボードからのほうが速いです。",
        "",
    });
    append(closingLines);
    return text;
}

void cautionOnRefusal(platform::dialogs::Prompts& prompts, RowEntry entry)
{
    if (entry == RowEntry::Refused)
        prompts.messageBox(rowLimitMessage(), platform::ui::Buttons::Ok, platform::sjis("注　意"));
}

} // namespace nimro10
