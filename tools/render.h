#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace nimro10 {

// nimro-render: runs menu commands of Nimro10 without a window, one per option, in the order
// given (arguments without the program name, UTF-8). The options and the menu commands they
// run are one table in render.cpp, which --help prints: observation and isobar files, the
// erase-data command, the drawing commands, the isobar interval as the correction form's
// dialog sets it, the palettes, the satellite plane files and the composite picture.
//
// --each DIR FILE... and --animate OUT.png FILE... end the command line: the first runs each
// file in a fresh program (loaded as an isobar file when it ends in .CNT, else as an
// observation file, then the options before, --map --isobars when there are none) and writes
// DIR/NAME.png; the second adds the isobar files to the sequence display after the options
// before and writes every map it holds as one picture of an animated PNG.
//
// A file dialog's answer is the option's argument; the question before computing isobars from
// few reports is answered Yes; the introduction box is skipped. --help writes the list of
// options to out and runs nothing. Returns 0 when every command succeeded; otherwise writes a
// message to err (a command's message box becomes the message) and returns 1 (2 for a bad
// command line).
int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The text --help writes: a usage line and one line per option with the menu command it runs.
std::string renderHelpText();

} // namespace nimro10
