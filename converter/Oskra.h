#pragma once

#include "converter/Console.h"
#include "platform/dosfs/FileSystem.h"
#include "platform/graphics/GraphicsPlane.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace oskra {

// One output the user asked for, with its base name (path and name without extension).
struct Output {
    bool wanted = false;
    std::string base; // Shift-JIS
};

// The answers of one run.
struct Request {
    std::string inputName; // Shift-JIS; empty means nothing is to be done
    Output planes;         // base + ".G1", ".E1", ".R1", ".B1", ".RGB"
    Output bmp400;         // base + ".bmp"
    Output bmp800;         // base + ".BMP"
    std::string recording; // the input's bytes, once the dialogue has read them
};

// Asks the questions. With an argument (Shift-JIS), it is the input file name and the drive,
// menu and file questions are skipped. Otherwise the drive (path) prefix P is asked (an empty
// answer ends the run: nullopt); the index P + "FPN.MSG" is read for three descriptions, shown
// with control characters as "^" and a letter, and, when the first is not empty, the menu is
// shown and a number 1..4 asked until one is given; without a menu the file name is asked and
// used without P. Then the three outputs are asked for, each with its base name (empty answers
// give "HIMA", "HIMA4", "HIMA8").
// An empty drive answer ends the dialogue at once with an empty input name. Once the input file
// name is known (and not empty) the recording is read and checked before the output questions:
// one that cannot be read, is no regular file, or is too short or too large ends the run with a
// message (nullopt). Only an empty line is an empty answer: when the input ends at any
// question, the run ends (nullopt) and nothing is written. An answer with a character that
// Shift-JIS cannot hold is refused with a message and the question asked again, and so are a base
// name that ends in
// "\" or "/", a base under which an output would be the input file itself (the recording
// would be lost), and an 800 x 800 base that names the 400 x 400 BMP's file (".bmp" and ".BMP"
// differ only in case).
std::optional<Request> askRequest(Console& console, platform::dosfs::FileSystem& fs,
                                  const std::optional<std::string>& argument);

// The bytes of every file the request wants, built from the receiver file in memory.
struct Converted {
    std::unique_ptr<platform::GraphicsPlane> canvas; // the drawn picture, page 0
    std::string bmp800;                              // empty unless wanted
};

// Draws the picture (every line when the 800 x 800 BMP is wanted). Pre: receiver holds at
// least ReceiverFile_bytes bytes.
Converted convertPicture(std::string_view receiver, bool wantBmp800);

// Exit codes of a run.
enum class ExitCode { Done = 0, Failed = 1 };

// Carries out a request: reads the input (unless the dialogue has read it), draws the picture
// and writes the outputs, printing the progress lines. An input that cannot be read or is too
// short, or an output that cannot be written, prints a message and gives Failed. The outputs
// are saved as one set at the end: every new file is on the disk before any old one is
// replaced, so a failure leaves all old files as they were and none half written.
ExitCode carryOut(const Request& request, Console& console, platform::dosfs::FileSystem& fs);

// The whole program: the dialogue, then the conversion. The argument is in the terminal's
// encoding; one that Shift-JIS cannot hold is refused with a message (Failed, nothing written).
// A dialogue that ends without answers (the input ended, the recording cannot be used) gives
// Failed; an empty drive answer or an empty input name gives Done with nothing written.
ExitCode runOskra(const std::optional<std::string>& terminalArgument, Console& console,
                  platform::dosfs::FileSystem& fs);

} // namespace oskra
