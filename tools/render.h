#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace nimro10 {

// nimro-render: runs menu commands of Nimro10 without a window, one per option, in the order
// given (arguments without the program name, UTF-8):
//
//   --load-obs F   --save-obs F   --load-cnt F   --save-cnt F     observation and isobar files
//   --cls  --map  --isobars  --symbols  --wind  --fronts  --3d    drawing commands
//   --interval HPA                                                the isobar interval in hPa
//   --mono  --color                                               grey or colour palette
//   --load-picture BASE  --save-picture BASE                      satellite plane files
//   --png OUT.png                                                 the composite picture
//
// A file dialog's answer is the option's argument; the question before computing isobars from
// few reports is answered Yes; the introduction box is skipped. Returns 0 when every command
// succeeded; otherwise writes a message to err (a command's message box becomes the message)
// and returns 1 (2 for a bad command line).
int runRender(const std::vector<std::string>& args, std::ostream& err);

} // namespace nimro10
