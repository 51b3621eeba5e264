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
};

// Asks the questions. With an argument, it is the input file name and the drive, menu and file
// questions are skipped. Otherwise the drive (path) prefix P is asked (an empty answer ends the
// run: nullopt); the index P + "FPN.MSG" is read for three descriptions and, when the first is
// not empty, the menu is shown and a number 1..4 asked until one is given; without a menu the
// file name is asked and used without P. Then the three outputs are asked for, each with its
// base name (empty answers give "HIMA", "HIMA4", "HIMA8"). An input that ends before the
// number question is answered also ends the run (nullopt); elsewhere it reads as an empty
// answer.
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

// Carries out a request: reads the input, draws the picture and writes the outputs, printing
// the progress lines. An input that cannot be read or is too short, or an output that cannot be
// written, prints a message and gives Failed. Every output goes through a temporary file that is
// renamed over the old one, so no file is left half written.
ExitCode carryOut(const Request& request, Console& console, platform::dosfs::FileSystem& fs);

// The whole program: the dialogue, then the conversion.
ExitCode runOskra(const std::optional<std::string>& argument, Console& console,
                  platform::dosfs::FileSystem& fs);

} // namespace oskra
