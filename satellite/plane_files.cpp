#include "satellite/plane_files.h"

#include "platform/graphics/Painter.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <array>

namespace nimro10 {

namespace {

using platform::dosfs::Status;

constexpr std::array<const char*, 4> LoadExtensions = {".b1", ".r1", ".g1", ".e1"};

std::string withExtension(std::string_view base, const char* extension)
{
    return std::string(base) + extension;
}

// A plane file's name: the extension is the program's, so of "hima.b1" and "hima.B1" the one
// there is meant (the base stays exactly as named), and "HIMA" finds Oskra's "HIMA.B1" beside
// a "hima.b1".
std::string planeName(platform::dosfs::FileSystem& fs, std::string_view base, const char* extension)
{
    std::string name = withExtension(base, extension);
    if (fs.existsExactly(name))
        return name;
    std::string other = withExtension(base, extension);
    for (std::size_t i = base.size(); i < other.size(); ++i) {
        const char c = other[i];
        if (c >= 'a' && c <= 'z')
            other[i] = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            other[i] = static_cast<char>(c - 'A' + 'a');
    }
    return fs.existsExactly(other) ? other : name;
}

} // namespace

Status PlaneImages::readPlaneFile(std::string_view file, platform::BitPlane& out)
{
    std::string bytes;
    // A plane file holds 32000 bytes; anything larger is no plane file.
    if (Status st = fs.readFile(file, bytes, out.size()); !st)
        return st;
    out.fill(0);
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), out.size()), out.begin());
    return Status::success();
}

Status PlaneImages::PlaneYomikomi(int plane, std::string_view file)
{
    platform::BitPlane rows{};
    if (Status st = readPlaneFile(file, rows); !st)
        return st;
    m.graphics.bitPlane(0, plane) = rows;
    m.graphics.touch();
    return Status::success();
}

Status PlaneImages::PlaneHozon(int plane, std::string_view file)
{
    const platform::BitPlane& rows = m.graphics.bitPlane(0, plane);
    return fs.writeFile(file,
                        std::string_view(reinterpret_cast<const char*>(rows.data()), rows.size()));
}

Status PlaneImages::GazouYomikomi(std::string_view base)
{
    std::array<platform::BitPlane, 4> planes{};
    for (std::size_t p = 0; p < 4; ++p) {
        if (Status st = readPlaneFile(planeName(fs, base, LoadExtensions[p]), planes[p]); !st)
            return st;
    }
    s.MonoMode = -1;
    map.MonoPalette();
    for (int p = 0; p < 4; ++p)
        m.graphics.bitPlane(0, p) = planes[static_cast<std::size_t>(p)];
    const int drawPage = m.graphics.drawPage();
    m.graphics.setDrawPage(0);
    platform::fillBox(m.graphics, 0, 0, 639, 18, 0);
    m.graphics.setDrawPage(drawPage);
    m.graphics.touch();
    return Status::success();
}

Status PlaneImages::loadPicture(std::string_view base)
{
    Status st = GazouYomikomi(base);
    if (st)
        m.graphics.copyPage(0, 1);
    return st;
}

Status PlaneImages::savePicture(std::string_view base)
{
    s.GazouName = std::string(base);
    std::array<std::string, 4> names;
    std::array<platform::dosfs::FileWrite, 4> files;
    for (std::size_t p = 0; p < 4; ++p) {
        names[p] = planeName(fs, base, LoadExtensions[p]);
        const platform::BitPlane& rows = m.graphics.bitPlane(0, static_cast<int>(p));
        files[p] = {names[p],
                    std::string_view(reinterpret_cast<const char*>(rows.data()), rows.size())};
    }
    Status st = fs.writeFiles(files);
    if (!st)
        st.message += platform::sjis("\r\n画像のファイルはどれも書き換えていません。");
    return st;
}

Status PlaneImages::deletePicture(std::string_view base)
{
    static constexpr std::array<const char*, 4> DeleteExtensions = {".R1", ".G1", ".B1", ".E1"};
    std::string notDeleted;
    for (const char* extension : DeleteExtensions) {
        const std::string file = planeName(fs, base, extension);
        if (Status st = fs.removeFile(file); !st)
            notDeleted += "\r\n" + st.message;
    }
    if (notDeleted.empty())
        return Status::success();
    return Status::failure(platform::sjis("削除できなかったファイルがあります。") + notDeleted);
}

std::optional<std::string> pictureBaseName(std::string_view directory, std::string_view name,
                                           BaseNameUse use)
{
    // Only the last extension goes: "SAT.1221.B1" is the picture "SAT.1221".
    const std::size_t dot = name.starts_with('.') ? 0 : name.rfind('.');
    std::string base;
    if (dot == 0) {
        if (use == BaseNameUse::LoadOrSave)
            return std::nullopt;
    } else {
        base = std::string(name.substr(0, dot));
    }
    return platform::dosfs::joinPath(directory, base);
}

} // namespace nimro10
