#include "platform/dialogs/EnginePrompts.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "platform/dosfs/PathText.h"
#include "tests/platform/ui/UiScript.h"

#include <gtest/gtest.h>

using namespace uitest;
using platform::sjis;
using platform::dialogs::DialogFolders;
using platform::dialogs::EnginePrompts;

namespace {

// The dialog lies at row 2, column 4; inside its frame the lists' rows start at screen row 9:
// files at columns 6..33, folders at 36..55, places at 58..73; OK at row 20, columns 41..56.
constexpr int FirstListRow = 9;
constexpr int FolderColumn = 40;
constexpr int FileColumn = 10;
constexpr int PlaceColumn = 60;

struct DialogRig : Rig {
    platform::dosfs::MemoryFileSystem fs;
    DialogFolders folders{"/home/u/nimro", "/home/u", ""};
    EnginePrompts prompts{loop, fs, folders};
    std::string name;
    std::string directory;
    std::int16_t cancel = 99;

    DialogRig()
    {
        fs.addFile("/home/u/nimro/b.DAT", "b");
        fs.addFile("/home/u/nimro/a.dat", "a");
        fs.addFile("/home/u/nimro/notes.txt", "n");
        fs.addFile("/home/u/nimro/old/x.Dat", "x");
        fs.addFile("/home/u/top.dat", "t");
    }
    void open(const char* pattern = "*.Dat")
    {
        prompts.FileOpen(name, directory, pattern, sjis("ファイル読み込み"), 0, 7, 0, cancel);
    }
    void save()
    {
        prompts.FileSave(name, directory, "*.dat", sjis("ファイル保存"), 0, 7, 0, cancel);
    }
};

TEST(FileDialog, ListsMatchingFilesAndFoldersSortedCaseBlind)
{
    DialogRig rig;
    rig.script({key(Key::Escape)});
    rig.open();
    const auto& shown = rig.backend.presented.front();
    const std::string listRow = "    ││a.dat                       ││..  ";
    EXPECT_EQ(rowText(shown, FirstListRow).substr(0, listRow.size()), listRow);
    EXPECT_NE(rowText(shown, FirstListRow + 1).find("b.DAT"), std::string::npos);
    EXPECT_NE(rowText(shown, FirstListRow + 1).find("old"), std::string::npos);
    EXPECT_EQ(rowText(shown, FirstListRow + 2).find("notes"), std::string::npos);
    EXPECT_NE(rowText(shown, 3).find("/home/u/nimro"), std::string::npos);
}

TEST(FileDialog, EnteringAFolderGoingUpAndChoosingAFile)
{
    DialogRig rig;
    // "old" is the second folder row (after ".."); inside it ".." leads back; then the file
    // a.dat is pressed and OK chosen.
    rig.script({click(FirstListRow + 1, FolderColumn), click(FirstListRow, FolderColumn),
                click(FirstListRow, FileColumn), click(20, 45)});
    rig.open();
    EXPECT_EQ(rig.cancel, 0);
    EXPECT_EQ(rig.name, "a.dat");
    EXPECT_EQ(rig.directory, "/home/u/nimro");
}

TEST(FileDialog, ChoosingInASubFolderIsRememberedForTheNextDialog)
{
    DialogRig rig;
    rig.script({click(FirstListRow + 1, FolderColumn),
                click(FirstListRow, FileColumn),
                {key(Key::Return)}});
    rig.open();
    ASSERT_EQ(rig.cancel, 0);
    EXPECT_EQ(rig.name, "x.Dat");
    EXPECT_EQ(rig.directory, "/home/u/nimro/old");
    rig.name.clear();
    rig.directory.clear();
    rig.script({typed("x.dat"), key(Key::Return)});
    rig.open();
    EXPECT_EQ(rig.directory, "/home/u/nimro/old");
    EXPECT_EQ(rig.name, "x.dat");
}

TEST(FileDialog, TypingANameAndReturnSavesThereAndTypedFoldersAreEntered)
{
    DialogRig rig;
    rig.script({typed(".."), key(Key::Return), typed("nimro"), key(Key::Return), typed("new.dat"),
                key(Key::Return)});
    rig.save();
    EXPECT_EQ(rig.cancel, 0);
    EXPECT_EQ(rig.name, "new.dat");
    EXPECT_EQ(rig.directory, "/home/u/nimro");
}

TEST(FileDialog, PlacesLeadToHomeAndRoot)
{
    DialogRig rig;
    rig.script({click(FirstListRow + 1, PlaceColumn), {typed("top.dat"), key(Key::Return)}});
    rig.open();
    EXPECT_EQ(rig.directory, "/home/u");
    EXPECT_EQ(rig.name, "top.dat");
}

TEST(FileDialog, CancellingLeavesNameAndDirectoryAndReturnsMinusOne)
{
    struct Case {
        const char* how;
        std::vector<Event> script;
    };
    const std::vector<Case> cases = {
        {"Esc", {typed("a.dat"), key(Key::Escape)}},
        {"Cancel button", seq({{typed("a.dat")}, click(20, 65)})},
    };
    for (const auto& c : cases) {
        DialogRig rig;
        rig.name = "keep";
        rig.script(c.script);
        rig.open();
        EXPECT_EQ(rig.cancel, -1) << c.how;
        EXPECT_EQ(rig.name, "keep") << c.how;
        EXPECT_EQ(rig.directory, "") << c.how;
    }
}

TEST(FileDialog, OpeningAMissingNameWarnsAndStaysOpen)
{
    DialogRig rig;
    // Return on the missing name brings a box; Return closes it; Esc cancels the dialog.
    rig.script({typed("none.dat"), key(Key::Return), key(Key::Return), key(Key::Escape)});
    rig.open();
    EXPECT_EQ(rig.cancel, -1);
}

TEST(FileDialog, ScriptRunningOutInsideTheDialogNamesIt)
{
    DialogRig rig;
    try {
        rig.open();
        FAIL() << "the dialog returned without an answer";
    } catch (const platform::ui::ScriptExhausted& e) {
        EXPECT_NE(std::string(e.what()).find("file dialog \"ファイル読み込み\""),
                  std::string::npos);
    }
}

} // namespace

namespace {

// Lists every folder but one, which cannot be read.
class OneUnreadableFolder : public platform::dosfs::FileSystem {
  public:
    explicit OneUnreadableFolder(platform::dosfs::FileSystem& inner) : m_inner(inner) {}
    using Status = platform::dosfs::Status;
    using platform::dosfs::FileSystem::readFile;
    Status readFile(std::string_view p, std::string& out, std::size_t maxBytes) override
    {
        return m_inner.readFile(p, out, maxBytes);
    }
    Status writeFile(std::string_view p, std::string_view b) override
    {
        return m_inner.writeFile(p, b);
    }
    Status writeFiles(std::span<const platform::dosfs::FileWrite> files) override
    {
        return m_inner.writeFiles(files);
    }
    Status removeFile(std::string_view p) override { return m_inner.removeFile(p); }
    bool exists(std::string_view p) override { return m_inner.exists(p); }
    Status listDirectory(std::string_view p,
                         std::vector<platform::dosfs::DirectoryEntry>& out) override
    {
        if (p.find("old") != std::string_view::npos)
            return platform::dosfs::fileFailure(p, "を開けません（読む権限がありません）");
        return m_inner.listDirectory(p, out);
    }

  private:
    platform::dosfs::FileSystem& m_inner;
};

// A folder that cannot be read says so; the dialog stays where it was instead of showing an
// empty folder.
TEST(FileDialog, AnUnreadableFolderIsNamedAndNotShownEmpty)
{
    DialogRig rig;
    OneUnreadableFolder unreadable(rig.fs);
    EnginePrompts prompts{rig.loop, unreadable, rig.folders};
    rig.script({click(FirstListRow + 1, FolderColumn),
                {key(Key::Return)},
                click(FirstListRow, FileColumn),
                click(20, 45)});
    prompts.FileOpen(rig.name, rig.directory, "*.Dat", sjis("ファイル読み込み"), 0, 7, 0,
                     rig.cancel);
    bool told = false;
    for (const auto& plane : rig.backend.presented)
        for (int r = 0; r < platform::TextRows; ++r)
            told = told || rowText(plane, r).find("old」を開けません") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(rig.cancel, 0);
    EXPECT_EQ(rig.name, "a.dat");
    EXPECT_EQ(rig.directory, "/home/u/nimro");
}

} // namespace
