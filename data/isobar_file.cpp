#include "data/isobar_file.h"

#include "data/file_fields.h"
#include "data/file_text.h"
#include "data/line_counts.h"
#include "data/observation_file.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cstdint>

namespace nimro10 {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// A whole number as the file writes it: a blank (or "-"), the digits, a blank.
std::string writtenNumber(std::int64_t v)
{
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
}

struct Entry {
    std::string name;
    LONG x = 0;
    LONG y = 0;
};

// The entries read into a copy first, so that a bad file leaves the state as it was.
struct IsobarContents {
    platform::Array2<LONG, 0, 30, 0, 30> grid;
    std::vector<Entry> entries;
};

// Grid values are hundredths of hPa in a LONG: corrections by hand have no limit.
constexpr FieldRange GridValue{"気圧", -2147483648.0, 2147483647.0};
constexpr FieldRange EntryX{"位置", LowestEntryX, HighestEntryX};
constexpr FieldRange EntryY{"位置", LowestEntryY, HighestEntryY};

IsobarContents readContents(std::string_view bytes, const ProgramState& s)
{
    FileFields in(bytes);
    IsobarContents c{s.KiatuGrid, {}};
    for (int gy = 0; gy <= s.GridMaxY; ++gy)
        for (int gx = 0; gx <= s.GridMaxX; ++gx)
            c.grid(gx, gy) = platform::nearestLong(in.number(GridValue));
    // Entries go from index TenkiSuu on; TitenLast = TenkiSuu + k must stay an index.
    const int k = in.count(MergedListSize - 1 - s.TenkiSuu);
    for (int i = 0; i < k; ++i) {
        Entry e;
        e.name = in.text();
        e.x = platform::nearestLong(in.number(EntryX));
        e.y = platform::nearestLong(in.number(EntryY));
        c.entries.push_back(std::move(e));
    }
    return c;
}

} // namespace

bool isIsobarFileEntry(std::string_view name)
{
    using platform::sjis;
    if (name == sjis("高気圧") || name == sjis("低気圧") || name == sjis("台風"))
        return true;
    return name.size() >= 4 && name.substr(name.size() - 4) == sjis("前線");
}

std::string isobarFileText(const ProgramState& s)
{
    std::string out;
    for (int gy = 0; gy <= s.GridMaxY; ++gy) {
        for (int gx = 0; gx <= s.GridMaxX; ++gx) {
            out += writtenNumber(s.KiatuGrid(gx, gy));
            out += gx < s.GridMaxX ? "," : LineEnd;
        }
    }
    const LONG first = std::max<LONG>(0, s.TenkiSuu + s.SenpakuSuu);
    const LONG last = std::min<LONG>(s.TitenLast, MergedListSize - 1);
    std::string entries;
    int k = 0;
    for (LONG i = first; i <= last; ++i) {
        if (!isIsobarFileEntry(s.TitenName(i)))
            continue;
        ++k;
        entries += s.TitenName(i) + "," + writtenNumber(s.TitenIti(i, Col::X)) + "," +
                   writtenNumber(s.TitenIti(i, Col::Y)) + std::string(LineEnd);
    }
    out += writtenNumber(k) + std::string(LineEnd);
    return out + entries;
}

Status saveIsobarFile(const ProgramState& state, FileSystem& fs, std::string_view fullName)
{
    return fs.writeFile(fullName, isobarFileText(state));
}

Status loadIsobarText(ProgramState& s, std::string_view fileBytes)
{
    std::string bytes;
    if (Status st = shiftJisText(fileBytes, bytes); !st)
        return st;
    IsobarContents c;
    try {
        c = readContents(bytes, s);
    } catch (const LoadError& e) {
        return Status::failure(isobarCountMismatch(bytes).value_or(e.message));
    }
    s.SenpakuSuu = 0;
    s.KiatuGrid = c.grid;
    s.GyogyouSuu = static_cast<INTEGER>(c.entries.size());
    s.TitenLast = s.TenkiSuu + s.SenpakuSuu + s.GyogyouSuu;
    LONG i = s.TenkiSuu + s.SenpakuSuu;
    for (const Entry& e : c.entries) {
        s.TitenName(i) = e.name;
        s.TitenIti(i, Col::X) = e.x;
        s.TitenIti(i, Col::Y) = e.y;
        ++i;
    }
    // The centre-mark scan and the save read up to TitenLast inclusive: no name of an earlier
    // map or a longer file may stand there or beyond, or it would be drawn and saved again.
    for (LONG k = s.TitenLast; k < MergedListSize; ++k)
        s.TitenName(k).clear();
    return Status::success();
}

Status loadIsobarFile(ProgramState& state, FileSystem& fs, std::string_view fullName)
{
    std::string bytes;
    if (Status read = fs.readFile(fullName, bytes); !read)
        return read;
    return loadIsobarText(state, bytes);
}

} // namespace nimro10
