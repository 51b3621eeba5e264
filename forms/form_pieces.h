#pragma once

#include "forms/entry_rows.h"
#include "forms/numeric_field.h"
#include "platform/dialogs/Prompts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace nimro10 {

// Pieces the three entry forms build alike.

// Every entry form covers the 80-column screen, 24 rows from under the menu bar to the bottom
// row, so its caption and the menu bar stay visible.
constexpr platform::ui::Rect EntryFormBounds{1, 0, 24, 80};

// A text box with its scroll bar, behaving as a numeric field: the bar's changes write its
// value into the box by the number-to-text rule; the box, when it gains the focus, keeps its
// text in `workText` and empties itself; typed characters outside the rule's keys are
// discarded; on leaving, the box is completed and clamped and the bar follows it.
struct NumericField {
    platform::ui::TextBox& box;
    platform::ui::VScrollBar& bar;
    const NumericFieldRule& rule;
};

// Adds the pair to the form, the bar with the rule's range and changes of 1, and wires it.
NumericField addNumericField(platform::ui::Form& form, std::string boxName,
                             platform::ui::Rect boxBounds, int boxTab, platform::ui::Rect barBounds,
                             int barTab, const NumericFieldRule& rule, std::string& workText);

// Shows a default value: the bar takes `value` and the box shows its plain digits ("1013").
void showDefault(const NumericField& field, int value);

// Shows the form's rows in its row list. Typing into the list's edit line leaves the selection
// alone: the selection says which row the next entry writes, and a stray key must not move it.
void bindRowList(platform::ui::ComboBox& rowList, platform::ItemList& rows);

// The load routine's refill of a ship or fishery list: one line per table row 0..count-1
// (within the row bound), built by lineOf, and the last row selected (none when empty).
void refillRowList(platform::ui::ComboBox& rowList, const ProgramState& state, INTEGER count,
                   std::string (*lineOf)(const ProgramState&, int));

// Fills a combo box's list with the names and selects entry `selected`.
void fillCombo(platform::ui::ComboBox& combo, const std::vector<std::string>& names, int selected);

// The help box text of an entry form: the lines on the mouse and the Tab key that every form
// shares, the form's two lines on its fields (`fieldLines`), the lines on the enter button and
// on the keyboard, an empty line and the form's own closing lines. Each line (UTF-8 source)
// is written in Shift-JIS followed by CR LF.
std::string entryHelpText(std::initializer_list<std::string_view> fieldLines,
                          std::initializer_list<std::string_view> closingLines);

// Tells the user, in the caution box, that a row was refused because the tables are full.
void cautionOnRefusal(platform::dialogs::Prompts& prompts, RowEntry entry);

} // namespace nimro10
