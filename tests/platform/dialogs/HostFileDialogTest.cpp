#include "platform/dialogs/EnginePrompts.h"
#include "platform/dosfs/HostFileSystem.h"
#include "tests/platform/ui/UiScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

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

std::vector<Event> press(int row, int column)
{
    return click(row, column + 4);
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
        std::string pattern = (fs::temp_directory_path() / "dlg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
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
        rig.script(events);
        prompts.FileOpen(fileName, directory, pattern, sjis("ファイル読み込み"), 0, 7, 0, cancel);
    }
    void save(const std::vector<Event>& events)
    {
        fileName.clear();
        directory.clear();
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

TEST_F(HostFileDialogTest, NamesShiftJisCannotLeadBackToAreNotOffered)
{
    struct Case {
        const char* hostName;
        bool offered;
    };
    const Case cases[] = {
        {     "表.dat",  true}, // the second byte of 表 is 0x5C
        {     "～.dat",  true}, // the full-width tilde comes back as itself
        {     "①.dat",  true},
        {     "한.dat", false}, // no Shift-JIS character
        {     "〜.dat", false}, // the wave dash comes back as the full-width tilde
        {      "¥.dat", false}, // the yen sign comes back as "\"
        {    "a\\b.dat", false}, // a "\" in a host name would split it
        {"\xff\xfe.dat", false}, // no UTF-8 at all
        {     "한국/", false},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("names/") + c.hostName;
        if (path.back() == '/')
            fs::create_directories(m_root / path);
        else
            put(path, "n");
    }
    folders.lastFolder = at("names");
    open({key(Key::Escape)});
    auto offered = listed(FileColumn, 28);
    for (const auto& folder : listed(FolderColumn, 20))
        offered.push_back(folder + "/");
    for (const auto& c : cases)
        EXPECT_EQ(std::count(offered.begin(), offered.end(), c.hostName), c.offered ? 1 : 0)
            << c.hostName;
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
        {          "press sub", press(FirstListRow + 1,     FolderColumn), "start/sub"},
        {           "press ..",     press(FirstListRow,     FolderColumn),          ""},
        {           "keys sub",      keysTo(FolderList,                1), "start/sub"},
        {            "keys ..",      keysTo(FolderList,                0),          ""},
        {      "typed sub, ..",          typedSubUpSub,       "start/sub"            },
        {    "typed 天気表",      name("天気表"), "start/天気表"            },
        {"typed 天気表, ..",           typedKanjiUp,           "start"            },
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
        {          "press, OK",            pressAndOk,     "y.dat",         "start/y.dat"},
        {       "keys, Return",       keysTo(FileList,          1),               "y.dat","start/y.dat"},
        {   "typed other case",         name("Y.DAT"),     "Y.DAT",         "start/y.dat"                     },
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
        {1,  at("home"),  (m_root / "home/n.dat").string()},
        {2,         "/",                          "/n.dat"}, // joined as "/\n.dat"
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
        {          "Esc",                       {typed("x.dat"), key(Key::Escape)}},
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
