#pragma once

#include "data/ProgramState.h"
#include "drawing/MapDrawing.h"
#include "platform/Machine.h"
#include "platform/dosfs/FileSystem.h"

#include <optional>
#include <string>
#include <string_view>

namespace nimro10 {

// Plane image files: one satellite picture is four headerless files of 32000 bytes with a
// common base name and the extensions ".b1", ".r1", ".g1" and ".e1". Each holds one bit plane
// of the 640 x 400 graphics plane, 400 rows of 80 bytes from the top, the most significant bit
// of a byte being the leftmost pixel. ".b1" holds the bit of weight 1, ".r1" of weight 2,
// ".g1" of weight 4 and ".e1" of weight 8, so the pixel value is the picture's brightness.
class PlaneImages {
  public:
    PlaneImages(ProgramState& state, platform::Machine& machine,
                platform::dosfs::FileSystem& fileSystem, MapDrawing& mapDrawing)
        : s(state), m(machine), fs(fileSystem), map(mapDrawing)
    {
    }

    // Loads the picture of that base name into page 0: the grey palette comes into force
    // (MonoMode -1) and the top 19 pixel rows, under the menu bar, are blanked. All four files
    // are read before anything changes, so a missing or unreadable file leaves the screen as it
    // was; the message names the file. A file shorter than 32000 bytes gives zero bits for its
    // missing bytes.
    platform::dosfs::Status GazouYomikomi(std::string_view base);

    // The load command's work between hiding and showing the forms: GazouYomikomi, then, when
    // it succeeded, page 0 is copied to page 1, the hidden clean copy that the cross-sections
    // read from and restore. A failed load leaves both pages as they were.
    platform::dosfs::Status loadPicture(std::string_view base);

    // Reads one file into bit plane `plane` (0..3) of page 0.
    platform::dosfs::Status PlaneYomikomi(int plane, std::string_view file);

    // Writes bit plane `plane` (0..3) of page 0 to a file of exactly 32000 bytes, replacing any
    // old file safely.
    platform::dosfs::Status PlaneHozon(int plane, std::string_view file);

    // The save command's work: GazouName := base, then the four planes of page 0 are written
    // under that base name (".b1", ".r1", ".g1", ".e1") as one set: all four are written
    // before any old file is replaced, so a failure keeps the whole old picture and a save cut
    // off never leaves two pictures mixed. The message names the file that failed.
    platform::dosfs::Status savePicture(std::string_view base);

    // Deletes the four files of that base name in the order ".R1", ".G1", ".B1", ".E1". A
    // missing file does not stop the others; the message names the files not deleted.
    platform::dosfs::Status deletePicture(std::string_view base);

  private:
    platform::dosfs::Status readPlaneFile(std::string_view file, platform::BitPlane& out);

    ProgramState& s;
    platform::Machine& m;
    platform::dosfs::FileSystem& fs;
    MapDrawing& map;
};

enum class BaseNameUse { LoadOrSave, Delete };

// The base name of a picture chosen in a file dialog: the name up to its last "." (the whole
// name when it has none; "SAT.1221.B1" is the picture "SAT.1221"), after the directory with
// "\" appended unless it already ends in one. A name that starts with "." gives nullopt for
// load and save (the command then does nothing) and an empty base for delete.
std::optional<std::string> pictureBaseName(std::string_view directory, std::string_view name,
                                           BaseNameUse use);

} // namespace nimro10
