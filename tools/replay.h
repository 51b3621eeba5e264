#pragma once

#include "tools/replay_script.h"

#include <ostream>
#include <string>
#include <string_view>

namespace nimro10 {

// nimro-replay: runs the real Nimro10 application on the headless back end, fed with the
// script's events in order (modal boxes read the same events). A screenshot item saves the
// composite picture as it is when the item is reached. The run ends at the end of the script
// or when the program exits, returning 0. On a script error, a failed screenshot or a script
// that runs out inside a modal box it writes a message naming the line (and the box) to err
// and returns 1. Files are those of the current folder.
int runReplay(std::string_view scriptText, const std::string& scriptName, std::ostream& err);

} // namespace nimro10
