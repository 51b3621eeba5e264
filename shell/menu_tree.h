#pragma once

#include <vector>

namespace nimro10 {

// One row of the main menu: its level (1 the menu bar, 2 a drop-down entry, 3 a submenu
// entry), its caption (UTF-8; nullptr for a separator line) and the name of its control.
struct MenuRow {
    int level;
    const char* caption;
    const char* control;
};

// The main menu from left to right and top to bottom; each row belongs to the last row above
// it of one level less.
const std::vector<MenuRow>& mainMenuRows();

} // namespace nimro10
