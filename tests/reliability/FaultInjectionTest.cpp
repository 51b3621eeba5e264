// Failing disks under the real menu commands: every failure is told in a message box, any old
// file keeps its bytes, and the program's data stay as they were before the command (the
// four-file picture commands say which files they handled).
#include "data/isobar_file.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "tests/reliability/ReliabilityRig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace reliability {
namespace {

using platform::sjis;
using platform::dosfs::MemoryFileSystem;
using Step = MemoryFileSystem::SaveStep;

constexpr std::size_t PlaneBytes = 32000;

// An isobar file whose grid holds one pressure everywhere, with one low per entry.
std::string flatIsobarFile(long pressure_hpa100, int entries)
{
    std::string text;
    const std::string value = " " + std::to_string(pressure_hpa100) + " ";
    for (int gy = 0; gy < 26; ++gy) {
        for (int gx = 0; gx < 26; ++gx)
            text += value + (gx < 25 ? "," : "\r\n");
    }
    text += " " + std::to_string(entries) + " \r\n";
    for (int i = 0; i < entries; ++i)
        text += sjis("低気圧") + ", " + std::to_string(100 + 10 * i) + " , 131 \r\n";
    return text;
}

// The failures a save can meet on its way: the temporary file cannot be made, written or put
// in place, the disk has no room, or the folder refuses every change.
enum class SaveFault { Create, Write, Rename, DiskFull, ReadOnly };

struct SaveFaultCase {
    const char* what;
    SaveFault fault;
};

const SaveFaultCase SaveFaults[] = {
    {"create fails", SaveFault::Create},       {"write fails", SaveFault::Write},
    {"rename fails", SaveFault::Rename},       {"disk full after 100 bytes", SaveFault::DiskFull},
    {"read-only folder", SaveFault::ReadOnly},
};

void inject(MemoryFileSystem& disk, SaveFault fault, std::size_t freeBytes = 100,
            std::string_view onlyPath = {})
{
    switch (fault) {
    case SaveFault::Create:
        return disk.failSaveAt(Step::Create, onlyPath);
    case SaveFault::Write:
        return disk.failSaveAt(Step::Write, onlyPath);
    case SaveFault::Rename:
        return disk.failSaveAt(Step::Rename, onlyPath);
    case SaveFault::DiskFull:
        return disk.setFreeSpace(freeBytes);
    case SaveFault::ReadOnly:
        return disk.setReadOnly(true);
    }
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Observation rows, ship rows and the entries of an isobar file, so that the counts a save
// takes from the lists differ from the counts in memory.
void loadMixedState(Rig& r)
{
    r.loadObservation("WINTER.DAT");
    r.disk.addFile("DATA/LOW.CNT", flatIsobarFile(100800, 2));
    r.answer("DATA/LOW.CNT");
    r.main().cntTLoad_Click();
}

// Saves over an old file and under a new name while the fault holds; neither may leave a
// trace, each must be told, and the data in memory must not move.
void expectSaveFailsCleanly(Rig& r, const std::function<void()>& save, const std::string& ext)
{
    const std::string old = "old bytes\r\n";
    r.disk.addFile("DATA/OLD" + ext, old);
    const nimro10::ProgramState before = r.state();
    for (const std::string name : {"OLD", "NEW"}) {
        SCOPED_TRACE(name);
        const int shown = r.messageCount();
        r.answer("DATA/" + name + ext);
        save();
        ASSERT_EQ(r.messageCount(), shown + 1);
        EXPECT_EQ(r.prompts.messages().back().title, sjis("注　意"));
        EXPECT_TRUE(contains(r.lastMessage(), name + ext));
    }
    ASSERT_NE(r.disk.file("DATA/OLD" + ext), nullptr);
    EXPECT_EQ(*r.disk.file("DATA/OLD" + ext), old);
    EXPECT_EQ(r.disk.file("DATA/NEW" + ext), nullptr);
    EXPECT_TRUE(nimro10::sameData(before, r.state()));
}

TEST(FailedSave, ObservationSaveKeepsOldFileAndRows)
{
    for (const SaveFaultCase& c : SaveFaults) {
        SCOPED_TRACE(c.what);
        Rig r;
        loadMixedState(r);
        inject(r.disk, c.fault);
        expectSaveFailsCleanly(
            r, [&r] { r.main().cntSave_Click(); }, ".DAT");
    }
}

// The menu's isobar save and the correction form's save button write the same file; both
// must fail without harm.
TEST(FailedSave, IsobarSaveFromMenuAndCorrectionFormKeepsOldFile)
{
    enum class From { Menu, CorrectionForm };
    for (const From from : {From::Menu, From::CorrectionForm}) {
        for (const SaveFaultCase& c : SaveFaults) {
            SCOPED_TRACE(testing::Message()
                         << c.what << (from == From::Menu ? ", menu" : ", correction form"));
            Rig r;
            loadMixedState(r);
            std::function<void()> save = [&r] { r.main().cntTSave_Click(); };
            if (from == From::CorrectionForm) {
                r.main().cntSyusei_Click();
                platform::ui::Form* form = r.app->loop().activeForm();
                ASSERT_NE(form, nullptr);
                save = [form] { form->button("cmdSave").click(); };
            }
            inject(r.disk, c.fault);
            expectSaveFailsCleanly(r, save, ".CNT");
        }
    }
}

// The file the dialog listed is gone (or was never there) when the command opens it.
TEST(FailedLoad, FileGoneBetweenDialogAndOpenChangesNothing)
{
    enum class Command { Observation, Isobars };
    struct Case {
        const char* what;
        Command command;
        const char* path;
        bool vanishes;
    };
    const Case cases[] = {
        {"observation file vanishes", Command::Observation, "DATA/SPRING.DAT", true},
        {"observation file missing", Command::Observation, "DATA/NONE.DAT", false},
        {"isobar file vanishes", Command::Isobars, "DATA/HIGH.CNT", true},
        {"isobar file missing", Command::Isobars, "DATA/NONE.CNT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        loadMixedState(r);
        r.addSample("SPRING.DAT");
        r.disk.addFile("DATA/HIGH.CNT", flatIsobarFile(102000, 1));
        if (c.vanishes)
            r.disk.vanishOnNextRead(c.path);
        const nimro10::ProgramState before = r.state();
        const int shown = r.messageCount();
        r.answer(c.path);
        if (c.command == Command::Observation)
            r.main().cntLoad_Click();
        else
            r.main().cntTLoad_Click();
        ASSERT_EQ(r.messageCount(), shown + 1);
        const std::string path(c.path);
        EXPECT_TRUE(contains(r.lastMessage(), path.substr(path.find('/') + 1)));
        EXPECT_TRUE(nimro10::sameData(before, r.state()));
        EXPECT_FALSE(r.app->loop().allHidden());
    }
}

// A deletion that fails is told, the file stays, and the dialog comes back for the next one.
TEST(FailedDelete, ObservationAndIsobarDeleteTellAndGoOn)
{
    enum class Fault { ReadOnly, FileHeld, AlreadyGone };
    struct Case {
        const char* what;
        bool isobars;
        Fault fault;
    };
    const Case cases[] = {
        {"observation, read-only", false, Fault::ReadOnly},
        {"observation, file held", false, Fault::FileHeld},
        {"observation, already gone", false, Fault::AlreadyGone},
        {"isobars, read-only", true, Fault::ReadOnly},
        {"isobars, file held", true, Fault::FileHeld},
        {"isobars, already gone", true, Fault::AlreadyGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        const std::string ext = c.isobars ? ".CNT" : ".DAT";
        r.disk.addFile("DATA/KEEP" + ext, "keep\r\n");
        r.disk.addFile("DATA/NEXT" + ext, "next\r\n");
        const std::string target = c.fault == Fault::AlreadyGone ? "GONE" : "KEEP";
        if (c.fault == Fault::ReadOnly)
            r.disk.setReadOnly(true);
        if (c.fault == Fault::FileHeld)
            r.disk.failRemoveOf("DATA/KEEP" + ext);
        r.answer("DATA/" + target + ext);
        r.answer("DATA/NEXT" + ext);
        if (c.isobars)
            r.main().cntTDel_Click();
        else
            r.main().cntDel_Click();
        ASSERT_GE(r.messageCount(), 1);
        EXPECT_TRUE(contains(r.prompts.messages().front().text, target + ext));
        ASSERT_NE(r.disk.file("DATA/KEEP" + ext), nullptr);
        EXPECT_EQ(*r.disk.file("DATA/KEEP" + ext), "keep\r\n");
        // The dialog came back: the next file is deleted unless the disk refuses every change.
        EXPECT_EQ(r.disk.file("DATA/NEXT" + ext) == nullptr, c.fault != Fault::ReadOnly);
    }
}

// The four plane files of a picture, each filled with its own byte so that a file written
// anew shows.
void addOldPicture(MemoryFileSystem& disk, const std::string& base)
{
    const std::array<const char*, 4> ext = {".b1", ".r1", ".g1", ".e1"};
    for (std::size_t p = 0; p < 4; ++p)
        disk.addFile(base + ext[p], std::string(PlaneBytes, static_cast<char>('1' + p)));
}

// A fault at the third plane keeps the whole old picture (or leaves no file at all): the four
// planes are replaced together or not at all, and the message names the failing file.
TEST(FailedPictureSave, AFaultAtOnePlaneKeepsTheWholeOldPicture)
{
    struct Case {
        const char* what;
        SaveFault fault;
        bool oldFiles;
    };
    const Case cases[] = {
        {"create fails at .g1", SaveFault::Create, true},
        {"write fails at .g1", SaveFault::Write, true},
        {"rename fails at .g1", SaveFault::Rename, true},
        {"disk full after two planes", SaveFault::DiskFull, false},
        {"read-only folder", SaveFault::ReadOnly, true},
    };
    const std::array<const char*, 4> ext = {".b1", ".r1", ".g1", ".e1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.main().cntTizu_Click(); // a map on page 0, so that written planes differ from old ones
        if (c.oldFiles)
            addOldPicture(r.disk, "DATA/PIC");
        inject(r.disk, c.fault, 2 * PlaneBytes + 10, "DATA/PIC.g1");
        r.answer("DATA/PIC.B1");
        r.main().cntGazou_Click();
        ASSERT_EQ(r.messageCount(), 1);
        const std::string message = r.lastMessage();
        EXPECT_TRUE(contains(message, c.fault == SaveFault::ReadOnly ? "PIC.b1" : "PIC.g1"));
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(ext[std::size_t(p)]);
            const std::string* file = r.disk.file("DATA/PIC" + std::string(ext[std::size_t(p)]));
            if (c.oldFiles) {
                ASSERT_NE(file, nullptr);
                EXPECT_EQ(*file, std::string(PlaneBytes, static_cast<char>('1' + p)));
            } else {
                EXPECT_EQ(file, nullptr);
            }
        }
    }
}

// A plane file missing in the middle of a load leaves the screen, both pages, the palette and
// the data as they were.
TEST(FailedPictureLoad, MissingPlaneLeavesScreenAndDataAsTheyWere)
{
    struct Case {
        const char* what;
        const char* missing;
        bool vanishes;
    };
    const Case cases[] = {
        {".r1 vanishes after the dialog", "HIMA.R1", true},
        {".g1 missing", "HIMA.G1", false},
        {".e1 missing", "HIMA.E1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.loadObservation("WINTER.DAT");
        r.main().cntTizu_Click();
        for (const char* name : {"HIMA.B1", "HIMA.R1", "HIMA.G1", "HIMA.E1"})
            if (c.vanishes || std::string(name) != c.missing)
                r.addSample(name);
        if (c.vanishes)
            r.disk.vanishOnNextRead(std::string("DATA/") + c.missing);
        const nimro10::ProgramState before = r.state();
        const platform::GraphicsPlane pagesBefore = r.app->machine().graphics;
        r.answer("DATA/HIMA.B1");
        r.main().cntHimawari_Click();
        ASSERT_EQ(r.messageCount(), 1);
        // The load asks for the lower-case names; the message names the file it asked for.
        EXPECT_TRUE(contains(r.lastMessage(), lowerCase(c.missing).replace(0, 4, "HIMA")));
        EXPECT_TRUE(nimro10::sameData(before, r.state()));
        const platform::GraphicsPlane& g = r.app->machine().graphics;
        for (int page = 0; page < 2; ++page)
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(g.bitPlane(page, p), pagesBefore.bitPlane(page, p))
                    << "page " << page << " plane " << p;
        EXPECT_EQ(g.palette(), pagesBefore.palette());
        EXPECT_FALSE(r.app->loop().allHidden());
    }
}

// A picture delete goes on past a plane file it cannot delete and names that file.
TEST(FailedPictureDelete, GoesOnPastAFileItCannotDeleteAndNamesIt)
{
    struct Case {
        const char* what;
        std::vector<std::string> kept; // extensions the delete cannot remove
        bool missingG1;
        bool readOnly;
    };
    const Case cases[] = {
        {".G1 missing", {}, true, false},
        {".B1 held", {".b1"}, false, false},
        {"read-only folder", {".b1", ".r1", ".g1", ".e1"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        addOldPicture(r.disk, "DATA/PIC");
        if (c.missingG1)
            r.disk.removeFile("DATA/PIC.g1");
        for (const std::string& ext : c.kept)
            r.disk.failRemoveOf("DATA/PIC" + ext);
        r.disk.setReadOnly(c.readOnly);
        r.answer("DATA/PIC.B1");
        r.main().cntGDel_Click();
        ASSERT_EQ(r.messageCount(), 1);
        const std::string message = r.lastMessage();
        if (c.missingG1) {
            EXPECT_TRUE(contains(message, "PIC.G1"));
        }
        for (const std::string& ext : c.kept)
            EXPECT_TRUE(contains(message, "PIC" + upperCase(ext))) << ext;
        int left = 0;
        for (const char* ext : {".b1", ".r1", ".g1", ".e1"})
            left += r.disk.file(std::string("DATA/PIC") + ext) != nullptr;
        EXPECT_EQ(left, static_cast<int>(c.kept.size()));
    }
}

// Shows the files through the sequence form, as the user adds them and presses 表示.
void displaySequence(Rig& r, const std::vector<std::string>& paths)
{
    r.main().cntRenzoku_Click();
    platform::ui::Form* form = r.app->loop().activeForm();
    ASSERT_NE(form, nullptr);
    for (const std::string& path : paths)
        r.answer(path);
    form->button("cmdLoad").click();
    form->button("cmdHyouzi").click();
}

void addSequenceFiles(Rig& r)
{
    r.disk.addFile("DATA/A.CNT", flatIsobarFile(100400, 1));
    r.disk.addFile("DATA/B.CNT", flatIsobarFile(101600, 3));
    r.disk.addFile("DATA/TEXT.CNT", "not an isobar file\r\n");
}

// A listed file that cannot be read is named and left out: the display ends with the data of
// the last readable file, exactly as if the bad one had never been listed.
TEST(FailedSequenceDisplay, UnreadableFileIsNamedAndSkipped)
{
    struct Case {
        const char* what;
        std::vector<std::string> listed;
        std::vector<std::string> readable;
        const char* bad;
        bool vanishes;
    };
    const Case cases[] = {
        {"missing in the middle",
         {"DATA/A.CNT", "DATA/NONE.CNT", "DATA/B.CNT"},
         {"DATA/A.CNT", "DATA/B.CNT"},
         "NONE.CNT",
         false},
        {"vanishes last", {"DATA/A.CNT", "DATA/B.CNT"}, {"DATA/A.CNT"}, "B.CNT", true},
        {"not an isobar file", {"DATA/TEXT.CNT", "DATA/A.CNT"}, {"DATA/A.CNT"}, "TEXT.CNT", false},
        {"the only file missing", {"DATA/NONE.CNT"}, {}, "NONE.CNT", false},
        {"missing deep in folders",
         {"DATA/" + std::string(300, 'D') + "/NONE.CNT"},
         {},
         "NONE.CNT",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        Rig expected;
        addSequenceFiles(r);
        addSequenceFiles(expected);
        if (c.vanishes)
            r.disk.vanishOnNextRead(std::string("DATA/") + c.bad);
        displaySequence(r, c.listed);
        if (c.readable.empty())
            expected.main().cntCls_Click(); // the display cleared the screen, and nothing more
        else
            displaySequence(expected, c.readable);
        ASSERT_EQ(r.messageCount(), 1);
        EXPECT_TRUE(contains(r.lastMessage(), c.bad));
        // Each line of the caution fits a row of its box, so the reason stays in sight.
        const std::string& message = r.lastMessage();
        for (std::size_t at = 0, end = 0; at < message.size(); at = end + 2) {
            end = std::min(message.find("\r\n", at), message.size());
            EXPECT_LE(end - at, 76u) << message.substr(at, end - at);
        }
        EXPECT_TRUE(nimro10::sameData(expected.state(), r.state()));
        EXPECT_FALSE(r.app->loop().allHidden());
    }
}

} // namespace
} // namespace reliability
