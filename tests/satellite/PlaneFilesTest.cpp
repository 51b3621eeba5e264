#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "platform/graphics/Painter.h"
#include "platform/text/Sjis.h"
#include "satellite/plane_files.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace nimro10 {
namespace {

using platform::BitPlaneSize_bytes;
using platform::PlaneBytesPerRow;
using platform::dosfs::MemoryFileSystem;

constexpr std::array<const char*, 4> UpperExtensions = {".B1", ".R1", ".G1", ".E1"};
constexpr std::array<const char*, 4> LowerExtensions = {".b1", ".r1", ".g1", ".e1"};
constexpr int BlankRows = 19;

// Bytes that differ from plane to plane and from row to row, so that a swapped plane, a
// shifted row or a lost byte shows.
std::string planeBytes(int plane)
{
    std::string bytes(BitPlaneSize_bytes, '\0');
    for (int i = 0; i < BitPlaneSize_bytes; ++i)
        bytes[static_cast<std::size_t>(i)] =
            static_cast<char>((i * 7 + i / 80 + plane * 61) & 0xFF);
    return bytes;
}

std::string planeAsBytes(const platform::BitPlane& plane)
{
    return std::string(reinterpret_cast<const char*>(plane.data()), plane.size());
}

// The file's bytes as the load leaves them on the plane: the rows under the menu bar zero.
std::string withTopRowsBlank(std::string bytes)
{
    std::fill_n(bytes.begin(), BlankRows * PlaneBytesPerRow, '\0');
    return bytes;
}

struct Rig {
    ProgramState s;
    platform::Machine m;
    MemoryFileSystem fs;
    MapDrawing map{s, m};
    PlaneImages images{s, m, fs, map};

    void addPicture(const std::string& base, const std::array<const char*, 4>& extensions)
    {
        for (int p = 0; p < 4; ++p)
            fs.addFile(base + extensions[static_cast<std::size_t>(p)], planeBytes(p));
    }
};

TEST(PlaneFiles, LoadFindsUpperCaseFilesThroughLowerCaseNamesAndFillsEachBitPlane)
{
    Rig r;
    r.addPicture("PIC\\X", UpperExtensions);
    ASSERT_TRUE(r.images.GazouYomikomi("pic\\x").ok);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(planeAsBytes(r.m.graphics.bitPlane(0, p)), withTopRowsBlank(planeBytes(p)))
            << "bit plane " << p;
}

TEST(PlaneFiles, SaveAfterLoadWritesExactly32000BytesEqualButForTheBlankTopRows)
{
    Rig r;
    r.addPicture("X", UpperExtensions);
    r.fs.addFile("Y.R1", std::string(40000, 'o')); // an older, longer file to be replaced
    ASSERT_TRUE(r.images.GazouYomikomi("X").ok);
    ASSERT_TRUE(r.images.savePicture("Y").ok);
    EXPECT_EQ(r.s.GazouName, "Y");
    for (int p = 0; p < 4; ++p) {
        const char* extension = LowerExtensions[static_cast<std::size_t>(p)];
        const std::string* saved = r.fs.file(std::string("Y") + extension);
        ASSERT_NE(saved, nullptr) << extension;
        EXPECT_EQ(saved->size(), 32000u) << extension;
        EXPECT_EQ(*saved, withTopRowsBlank(planeBytes(p))) << extension;
    }

    Rig again;
    again.fs.addFile("Y.b1", *r.fs.file("Y.b1"));
    again.fs.addFile("Y.r1", *r.fs.file("Y.r1"));
    again.fs.addFile("Y.g1", *r.fs.file("Y.g1"));
    again.fs.addFile("Y.e1", *r.fs.file("Y.e1"));
    ASSERT_TRUE(again.images.GazouYomikomi("Y").ok);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(again.m.graphics.bitPlane(0, p), r.m.graphics.bitPlane(0, p)) << p;
}

TEST(PlaneFiles, LoadCommandLeavesACopyOnPage1InGreyWithMonoModeMinusOne)
{
    Rig r;
    r.addPicture("X", UpperExtensions);
    r.s.MonoMode = 0;
    r.m.graphics.setPalette(platform::DefaultPalette);
    ASSERT_TRUE(r.images.loadPicture("X").ok);
    EXPECT_EQ(r.s.MonoMode, -1);
    EXPECT_EQ(r.m.graphics.palette(), platform::GreyPalette);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(r.m.graphics.bitPlane(1, p), r.m.graphics.bitPlane(0, p)) << "bit plane " << p;
    EXPECT_NE(r.m.graphics.pixelOf(1, 100, 200), 0); // the copy is the picture, not a blank page
}

TEST(PlaneFiles, MissingFileInTheMiddleOfALoadChangesNothingAndIsNamed)
{
    Rig r;
    r.addPicture("X", UpperExtensions);
    ASSERT_TRUE(r.fs.removeFile("X.G1").ok);
    platform::fillBox(r.m.graphics, 0, 0, 639, 399, 5);
    r.m.graphics.copyPage(0, 1);
    r.m.graphics.setPalette(platform::DefaultPalette);
    r.s.MonoMode = 1;

    const platform::dosfs::Status st = r.images.loadPicture("X");
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find("X.g1"), std::string::npos);
    EXPECT_EQ(r.s.MonoMode, 1);
    EXPECT_EQ(r.m.graphics.palette(), platform::DefaultPalette);
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(r.m.graphics.pixelOf(page, 0, 0), 5) << "page " << page;
}

TEST(PlaneFiles, ShortFileGivesZeroBitsForItsMissingBytes)
{
    Rig r;
    r.addPicture("X", UpperExtensions);
    const std::string full = planeBytes(2);
    const std::size_t kept = 100 * PlaneBytesPerRow + 5; // ends inside row 100
    r.fs.addFile("X.G1", full.substr(0, kept));
    platform::fillBox(r.m.graphics, 0, 0, 639, 399, 15); // old bits that must not survive
    ASSERT_TRUE(r.images.GazouYomikomi("X").ok);
    std::string expected = withTopRowsBlank(full);
    std::fill(expected.begin() + static_cast<std::ptrdiff_t>(kept), expected.end(), '\0');
    EXPECT_EQ(planeAsBytes(r.m.graphics.bitPlane(0, 2)), expected);
}

TEST(PlaneFiles, FailedWriteOfOnePlaneKeepsTheWholeOldPictureAndNamesThatFile)
{
    Rig r;
    for (const char* extension : LowerExtensions)
        r.fs.addFile(std::string("OLD") + extension, "old");
    platform::fillBox(r.m.graphics, 0, 0, 639, 399, 15);
    r.fs.failSaveAt(MemoryFileSystem::SaveStep::Write, "OLD.g1");

    const platform::dosfs::Status st = r.images.savePicture("OLD");
    EXPECT_FALSE(st.ok);
    for (const char* extension : LowerExtensions)
        EXPECT_EQ(*r.fs.file(std::string("OLD") + extension), "old") << extension;
    EXPECT_NE(st.message.find("OLD.g1"), std::string::npos);
}

TEST(PlaneFiles, DeleteGoesOnPastAMissingFileAndNamesIt)
{
    Rig r;
    r.addPicture("X", UpperExtensions);
    r.fs.addFile("OTHER.B1", "keep");
    ASSERT_TRUE(r.fs.removeFile("X.G1").ok);

    const platform::dosfs::Status st = r.images.deletePicture("X");
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find("X.G1"), std::string::npos);
    EXPECT_EQ(r.fs.filePaths(), std::vector<std::string>{"OTHER.B1"});
}

TEST(PlaneFiles, DeleteRemovesAllFourFilesWhateverTheirCase)
{
    Rig r;
    r.addPicture("X", LowerExtensions);
    EXPECT_TRUE(r.images.deletePicture("X").ok);
    EXPECT_TRUE(r.fs.filePaths().empty());
}

TEST(PictureBaseName, NameUpToTheLastDotAfterTheDirectoryWithOneBackslash)
{
    struct Case {
        const char* directory;
        const char* name;
        BaseNameUse use;
        std::optional<std::string> expected;
    };
    const std::string hyou = platform::sjis("C:\\表"); // trail byte 0x5C
    const Case cases[] = {
        {"C:\\", "X.B1", BaseNameUse::LoadOrSave, "C:\\X"},
        {"C:\\DATA", "X.B1", BaseNameUse::LoadOrSave, "C:\\DATA\\X"},
        {"C:\\DATA\\", "X.B1", BaseNameUse::LoadOrSave, "C:\\DATA\\X"},
        {"C:\\DATA", "A.B.B1", BaseNameUse::LoadOrSave, "C:\\DATA\\A.B"},
        {"C:\\DATA", "SAT.1221.B1", BaseNameUse::Delete, "C:\\DATA\\SAT.1221"},
        {"C:\\DATA", "X", BaseNameUse::LoadOrSave, "C:\\DATA\\X"},
        {"C:\\DATA", "X", BaseNameUse::Delete, "C:\\DATA\\X"},
        {"C:\\DATA", ".B1", BaseNameUse::LoadOrSave, std::nullopt},
        {"C:\\DATA", ".B1", BaseNameUse::Delete, "C:\\DATA\\"},
        {hyou.c_str(), "X.B1", BaseNameUse::LoadOrSave, hyou + "\\X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureBaseName(c.directory, c.name, c.use), c.expected)
            << platform::sjisToUtf8(c.directory) << " + " << c.name
            << (c.use == BaseNameUse::Delete ? " (delete)" : " (load/save)");
}

TEST(PlaneFiles, CommittedSamplePictureLoadsFromDiskThroughLowerCaseNames)
{
    ProgramState s;
    platform::Machine m;
    platform::dosfs::HostFileSystem fs;
    MapDrawing map{s, m};
    PlaneImages images{s, m, fs, map};
    ASSERT_TRUE(images.GazouYomikomi(std::string(NIMRO_SOURCE_DIR) + "/samples/hima").ok);
    int bright = 0;
    for (int y = BlankRows; y < platform::PlaneHeight; y += 7)
        for (int x = 0; x < 400; x += 7)
            bright += m.graphics.pixelOf(0, x, y) > 8 ? 1 : 0;
    EXPECT_GT(bright, 0) << "the sample shows no clouds over the map area";
}

} // namespace
} // namespace nimro10
