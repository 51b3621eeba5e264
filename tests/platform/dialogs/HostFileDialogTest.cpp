#include "platform/dialogs/EnginePrompts.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/text/ByteStandIns.h"
#include "platform/text/Font.h"
#include "tests/platform/ui/UiScript.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

using namespace uitest;
using platform::sjis;
using platform::sjisToUtf8;
using platform::dialogs::DialogFolders;
using platform::dialogs::EnginePrompts;

namespace {

namespace fs = std::filesystem;

// Inside the dialog's frame the lists' rows start at screen row 9: files at columns 6..33,
// folders at 36..55 (".." first), places at 58..73 (start folder, home, root); OK lies at
// row 20. Focus starts in the name field; Tab leads to the files, the folders, the places.
constexpr int FirstListRow = 9;
constexpr int FileColumn = 6;
constexpr int FolderColumn = 36;
constexpr int PlaceColumn = 58;
constexpr int OkRow = 20;
constexpr int OkColumn = 45;
constexpr int CancelColumn = 65;
constexpr int NameRow = 5;
constexpr int NameColumn = 30;

std::vector<Event> press(int row, int column)
{
    return click(row, column + 4);
}

// Two presses on one cell, the second one a double click.
std::vector<Event> doubleClick(int row, int column)
{
    std::vector<Event> events = click(row, column);
    for (Event e : click(row, column)) {
        std::get<platform::MouseEvent>(e).clicks = 2;
        events.push_back(e);
    }
    return events;
}

std::vector<Event> name(const std::string& utf8)
{
    return {typed(utf8), key(Key::Return)};
}

// From the name field: Tab to the list `tabs` steps on, Down to its row (0 first), Return.
std::vector<Event> keysTo(int tabs, int row)
{
    std::vector<Event> keys(static_cast<std::size_t>(tabs), key(Key::Tab));
    keys.insert(keys.end(), static_cast<std::size_t>(row + 1), key(Key::Down));
    keys.push_back(key(Key::Return));
    return keys;
}
constexpr int FileList = 1;
constexpr int FolderList = 2;

// A real temporary folder holding
//   start/  x.DAT  y.dat  z.txt  sub/inner.dat  天気表/表.dat
//   home/   other/
// with the dialogs over the host file system, started in start/ with home/ as home.
class HostFileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_root = testing_support::makeTempFolder("dlg");
        for (const char* file : {"start/x.DAT", "start/y.dat", "start/z.txt", "start/sub/inner.dat",
                                 "start/天気表/表.dat"})
            put(file, std::string("bytes of ") + file);
        fs::create_directory(m_root / "home");
        fs::create_directory(m_root / "other");
        folders = {at("start"), at("home"), ""};
    }
    void TearDown() override { fs::remove_all(m_root); }

    void put(const std::string& utf8Name, const std::string& bytes)
    {
        fs::create_directories((m_root / utf8Name).parent_path());
        std::ofstream(m_root / utf8Name, std::ios::binary) << bytes;
    }
    // The Shift-JIS host directory of a folder inside the temporary one.
    std::string at(const std::string& utf8Name) const
    {
        return sjis(utf8Name.empty() ? m_root.string() : (m_root / utf8Name).string());
    }

    // Each call starts with an empty name and directory, as the program's commands do.
    void open(const std::vector<Event>& events, const char* pattern = "*.Dat")
    {
        fileName.clear();
        directory.clear();
        rig.backend.presented.clear();
        rig.script(events);
        prompts.FileOpen(fileName, directory, pattern, sjis("ファイル読み込み"), 0, 7, 0, cancel);
    }
    void save(const std::vector<Event>& events)
    {
        fileName.clear();
        directory.clear();
        rig.backend.presented.clear();
        rig.script(events);
        prompts.FileSave(fileName, directory, "*.dat", sjis("ファイル保存"), 0, 7, 0, cancel);
    }
    // The full name as the program forms it: the directory, "\", the name.
    std::string joined() const { return directory + "\\" + fileName; }
    std::string readJoined()
    {
        std::string bytes;
        const auto status = host.readFile(joined(), bytes);
        EXPECT_TRUE(status.ok) << sjisToUtf8(status.message);
        return bytes;
    }

    // Whether a text (UTF-8) was on any screen shown since the last script began.
    bool shown(const std::string& utf8) const
    {
        for (const auto& plane : rig.backend.presented)
            for (int r = 0; r < platform::TextRows; ++r)
                if (rowText(plane, r).find(utf8) != std::string::npos)
                    return true;
        return false;
    }

    // The non-empty rows of a list (UTF-8) on the dialog as first shown.
    std::vector<std::string> listed(int column, int width) const
    {
        const auto& plane = rig.backend.presented.front();
        std::vector<std::string> rows;
        for (int r = FirstListRow; r < FirstListRow + 9; ++r) {
            std::string bytes;
            for (int c = column; c < column + width; ++c)
                bytes += static_cast<char>(plane.cell(r, c).byte);
            bytes.erase(bytes.find_last_not_of(' ') + 1);
            if (!bytes.empty())
                rows.push_back(sjisToUtf8(bytes));
        }
        return rows;
    }

    fs::path m_root;
    Rig rig;
    platform::dosfs::HostFileSystem host;
    DialogFolders folders;
    EnginePrompts prompts{rig.loop, host, folders};
    std::string fileName;
    std::string directory;
    std::int16_t cancel = 99;
};

TEST_F(HostFileDialogTest, PatternIsCaseBlindAndFoldersAreListedWithAWayUp)
{
    open({key(Key::Escape)});
    EXPECT_EQ(listed(FileColumn, 28), (std::vector<std::string>{"x.DAT", "y.dat"}));
    EXPECT_EQ(listed(FolderColumn, 20), (std::vector<std::string>{"..", "sub", "天気表"}));
}

// Every host name is offered, also one that Shift-JIS cannot hold (shown with stand-ins), and
// choosing it opens exactly that file.
TEST_F(HostFileDialogTest, EveryHostNameIsOfferedAndOpensExactlyItself)
{
    const std::vector<std::string> hostNames = {
        "\u8868.dat",      // 表: its second byte is 0x5C
        "\uff5e.dat",      // the full-width tilde
        "\u301c.dat",      // the wave dash: 0x8160 too
        "\u2460.dat",      // ①
        "\ud55c.dat",      // no Shift-JIS character
        "\u00a5.dat",      // the yen sign would come back as "\"
        "a\\b.dat",        // a "\" would split the path
        "\xff\xfe.dat",    // no UTF-8 at all
        "F\U0001F600.dat", // an emoji
        "esc\x1b[2J.dat",  // a control character
        "F.dat",
    };
    for (const std::string& name : hostNames)
        put("names/" + name, "bytes of " + name);
    fs::create_directories(m_root / "names/\ud55c\uad6d");
    std::set<std::string> opened;
    for (std::size_t row = 0; row < hostNames.size(); ++row) {
        folders.lastFolder = at("names");
        open(keysTo(FileList, static_cast<int>(row)));
        ASSERT_EQ(cancel, 0) << row;
        opened.insert(readJoined().substr(9));
    }
    EXPECT_EQ(opened, std::set<std::string>(hostNames.begin(), hostNames.end()));
    // The folder is offered and entered too.
    folders.lastFolder = at("names");
    save(seq({press(FirstListRow + 1, FolderColumn), name("in.dat")}));
    ASSERT_EQ(cancel, 0);
    EXPECT_EQ(host.hostPath(joined()), (m_root / "names/\ud55c\uad6d/in.dat").string());
}

// A stand-in is drawn as a box with the byte's two hexadecimal digits, so that the user sees
// that the name holds something the screen cannot show.
TEST_F(HostFileDialogTest, StandInsAreShownAsBoxesWithTheByte)
{
    put("one/F\U0001F600.dat", "e");
    folders.lastFolder = at("one");
    open({key(Key::Escape)});
    const auto& plane = rig.backend.presented.front();
    EXPECT_EQ(plane.cell(FirstListRow, FileColumn).byte, 'F');
    const std::uint8_t emoji[] = {0xF0, 0x9F, 0x98, 0x80};
    for (int i = 0; i < 4; ++i) {
        const auto standIn = platform::byteStandIn(emoji[i]);
        EXPECT_EQ(plane.cell(FirstListRow, FileColumn + 1 + 2 * i).byte,
                  static_cast<std::uint8_t>(standIn[0]));
        EXPECT_EQ(plane.cell(FirstListRow, FileColumn + 2 + 2 * i).byte,
                  static_cast<std::uint8_t>(standIn[1]));
    }
    EXPECT_NE(platform::fullWidthGlyph(static_cast<std::uint8_t>(platform::byteStandIn(0xF0)[0]),
                                       static_cast<std::uint8_t>(platform::byteStandIn(0xF0)[1])),
              nullptr);
}

// A name from the list is chosen as listed, whichever way it is chosen; a typed name follows
// the DOS rules (surrounding blanks dropped).
TEST_F(HostFileDialogTest, ANameFromTheListIsUsedAsListed)
{
    // Listed with the pattern "*", sorted: " WINTER.DAT", "a*.dat", "WINTER.DAT", "WINTER.DAT ".
    for (const char* n : {"WINTER.DAT", " WINTER.DAT", "WINTER.DAT ", "a*.dat"})
        put(std::string("w/") + n, std::string("bytes of ") + n);
    struct Case {
        const char* how;
        std::vector<Event> script;
        const char* hostFile;
    };
    const auto row = [](int r) { return FirstListRow + r; };
    const std::vector<Case> cases = {
        {"press, OK", seq({press(row(0), FileColumn), click(OkRow, OkColumn)}), " WINTER.DAT"},
        {"press, Return", seq({press(row(3), FileColumn), {key(Key::Return)}}), "WINTER.DAT "},
        {"double click", doubleClick(row(0), FileColumn + 4), " WINTER.DAT"},
        {"keys, Return", keysTo(FileList, 0), " WINTER.DAT"},
        {"a name with * from the list", seq({press(row(1), FileColumn), click(OkRow, OkColumn)}),
         "a*.dat"},
        {"typed with blanks", name(" WINTER.DAT "), "WINTER.DAT"},
        {"listed, then edited",
         seq({press(row(0), FileColumn),
              click(NameRow, NameColumn),
              {key(Key::End), typed(" "), key(Key::Return)}}),
         "WINTER.DAT"},
    };
    for (const auto& c : cases) {
        folders.lastFolder = at("w");
        open(c.script, "*");
        ASSERT_EQ(cancel, 0) << c.how;
        EXPECT_EQ(readJoined(), std::string("bytes of ") + c.hostFile) << c.how;
    }
}

// Deleting through the open dialog removes exactly the file chosen from the list.
TEST_F(HostFileDialogTest, DeletingTheListedNameRemovesExactlyThatFile)
{
    put("d/WINTER.DAT", "w");
    put("d/ WINTER.DAT", "b");
    folders.lastFolder = at("d");
    open(seq({press(FirstListRow, FileColumn), click(OkRow, OkColumn)}));
    ASSERT_EQ(cancel, 0);
    ASSERT_TRUE(host.removeFile(joined()).ok);
    EXPECT_TRUE(fs::exists(m_root / "d/WINTER.DAT"));
    EXPECT_FALSE(fs::exists(m_root / "d/ WINTER.DAT"));
}

// A double click on a file chooses it, a single click only selects it; Return in the file list
// chooses the selected file even after the name field was changed.
TEST_F(HostFileDialogTest, DoubleClickAndReturnInTheListChooseTheFile)
{
    struct Case {
        const char* how;
        std::vector<Event> script;
        std::int16_t cancel;
        const char* chosen;
    };
    const std::vector<Case> cases = {
        {"double click", doubleClick(FirstListRow + 1, FileColumn + 4), 0, "y.dat"},
        {"double click below the files",
         seq({press(FirstListRow + 1, FileColumn),
              doubleClick(FirstListRow + 6, FileColumn + 4),
              {key(Key::Escape)}}),
         -1, ""},
        {"two single clicks",
         seq({press(FirstListRow + 1, FileColumn),
              press(FirstListRow + 1, FileColumn),
              {key(Key::Escape)}}),
         -1, ""},
        {"Return in the list after typing",
         seq({press(FirstListRow, FileColumn),
              click(NameRow, NameColumn),
              {typed("zz")},
              {key(Key::Tab), key(Key::Return)}}),
         0, "x.DAT"},
    };
    for (const auto& c : cases) {
        folders.lastFolder.clear();
        open(c.script);
        EXPECT_EQ(cancel, c.cancel) << c.how;
        EXPECT_EQ(fileName, c.chosen) << c.how;
    }
}

// A folder that cannot be listed is named in a message: the dialog neither opens elsewhere
// without a word nor shows it as empty.
TEST_F(HostFileDialogTest, AFolderThatIsGoneIsNamed)
{
    fs::create_directory(m_root / "gone");
    folders.lastFolder = at("gone");
    fs::remove(m_root / "gone");
    open(seq({{key(Key::Return)}, keysTo(FileList, 1)}));
    EXPECT_TRUE(shown("gone」というフォルダはありません"));
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(directory, at("start")); // the start folder, after the message
    fs::remove_all(m_root / "start");
    folders.lastFolder.clear();
    open({key(Key::Return), key(Key::Escape)});
    EXPECT_TRUE(shown("start」というフォルダはありません"));
}

TEST_F(HostFileDialogTest, FoldersAreEnteredAndLeftByMouseKeysAndTypedNames)
{
    struct Case {
        const char* how;
        std::vector<Event> script;
        const char* reached;
    };
    const auto typedSubUpSub = seq({name("sub"), name(".."), name("sub")});
    const auto typedKanjiUp = seq({name("天気表"), name("..")}); // 表 ends in the byte 0x5C
    const std::vector<Case> cases = {
        {"press sub", press(FirstListRow + 1, FolderColumn), "start/sub"},
        {"press ..", press(FirstListRow, FolderColumn), ""},
        {"keys sub", keysTo(FolderList, 1), "start/sub"},
        {"keys ..", keysTo(FolderList, 0), ""},
        {"typed sub, ..", typedSubUpSub, "start/sub"},
        {"typed 天気表", name("天気表"), "start/天気表"},
        {"typed 天気表, ..", typedKanjiUp, "start"},
    };
    for (const auto& c : cases) {
        folders.lastFolder.clear();
        save(seq({c.script, name("new.dat")}));
        EXPECT_EQ(cancel, 0) << c.how;
        EXPECT_EQ(directory, at(c.reached)) << c.how;
        EXPECT_EQ(fileName, "new.dat") << c.how;
    }
}

TEST_F(HostFileDialogTest, ChosenFileOpensThroughTheJoinedName)
{
    struct Case {
        const char* how;
        std::vector<Event> script;
        const char* chosen;
        const char* hostFile;
    };
    const auto pressAndOk = seq({press(FirstListRow + 1, FileColumn), click(OkRow, OkColumn)});
    const std::vector<Case> cases = {
        {"press, OK", pressAndOk, "y.dat", "start/y.dat"},
        {"keys, Return", keysTo(FileList, 1), "y.dat", "start/y.dat"},
        {"typed other case", name("Y.DAT"), "Y.DAT", "start/y.dat"},
        {"typed with a folder", name("sub/inner.dat"), "inner.dat", "start/sub/inner.dat"},
    };
    for (const auto& c : cases) {
        open(c.script);
        ASSERT_EQ(cancel, 0) << c.how;
        EXPECT_EQ(fileName, c.chosen) << c.how;
        EXPECT_EQ(readJoined(), std::string("bytes of ") + c.hostFile) << c.how;
        folders.lastFolder.clear();
    }
}

TEST_F(HostFileDialogTest, KanjiFolderAndFileAreShownAndReturnedInShiftJis)
{
    // 天気表 is the third folder row; 表.dat the only file in it.
    open(seq({press(FirstListRow + 2, FolderColumn), press(FirstListRow, FileColumn),
              click(OkRow, OkColumn)}));
    ASSERT_EQ(cancel, 0);
    EXPECT_EQ(fileName, sjis("表.dat"));
    EXPECT_EQ(directory, at("start/天気表"));
    EXPECT_EQ(readJoined(), "bytes of start/天気表/表.dat");
}

TEST_F(HostFileDialogTest, PlacesLeadToTheStartFolderHomeAndRoot)
{
    struct Case {
        int row;
        std::string directory;
        std::string hostFile;
    };
    const Case cases[] = {
        {0, at("start"), (m_root / "start/n.dat").string()},
        {1, at("home"), (m_root / "home/n.dat").string()},
        {2, "/", "/n.dat"}, // joined as "/\n.dat"
    };
    for (const auto& c : cases) {
        folders.lastFolder = at("other");
        save(seq({press(FirstListRow + c.row, PlaceColumn), name("n.dat")}));
        ASSERT_EQ(cancel, 0) << c.row;
        EXPECT_EQ(directory, c.directory) << c.row;
        EXPECT_EQ(host.hostPath(joined()), c.hostFile) << c.row;
    }
}

TEST_F(HostFileDialogTest, CancellingGivesMinusOneAndKeepsNameAndDirectory)
{
    struct Case {
        const char* how;
        std::vector<Event> script;
    };
    const std::vector<Case> cases = {
        {"Esc", {typed("x.dat"), key(Key::Escape)}},
        {"Cancel button", seq({keysTo(FolderList, 1), click(OkRow, CancelColumn)})},
    };
    for (const auto& c : cases) {
        fileName = "keep";
        directory = "";
        rig.script(c.script);
        prompts.FileOpen(fileName, directory, "*.Dat", sjis("ファイル読み込み"), 0, 7, 0, cancel);
        EXPECT_EQ(cancel, -1) << c.how;
        EXPECT_EQ(fileName, "keep") << c.how;
        EXPECT_EQ(directory, "") << c.how;
        EXPECT_EQ(folders.lastFolder, "") << c.how;
    }
}

TEST_F(HostFileDialogTest, NextDialogStartsInTheFolderOfTheLastSuccessfulChoice)
{
    open(seq({name("sub"), name("inner.dat")}));
    ASSERT_EQ(cancel, 0);
    save(seq({name(".."), name("天気表"), {key(Key::Escape)}}));
    ASSERT_EQ(cancel, -1);
    save(name("again.dat"));
    EXPECT_EQ(directory, at("start/sub"));
}

} // namespace
