#pragma once

#include "platform/ui/MessageBox.h"

#include <string>
#include <vector>

namespace nimro10 {

// The introduction box shown once at start-up: its text (every line followed by CR LF) and
// title, Shift-JIS.
std::string introductionText();
std::string introductionTitle();

// One page of the help command: a message box with its title, its text (every line followed
// by CR LF) and its buttons. Pages with Yes/No end on the question whether to go on.
struct HelpPage {
    std::string title;
    std::string text;
    platform::ui::Buttons buttons;
};

// The four help pages in the order they are shown.
const std::vector<HelpPage>& helpPages();

} // namespace nimro10
