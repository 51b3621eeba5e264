#include "platform/dosfs/HostFileSystem.h"

#include "platform/text/ByteStandIns.h"
#include "platform/text/Sjis.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::sjis;
using platform::dosfs::DirectoryEntry;
using platform::dosfs::HostFileSystem;

// A fresh folder per test, removed afterwards.
class HostFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "dosfs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        fs::remove_all(m_root);
    }

    void put(const std::string& utf8Name, const std::string& bytes)
    {
        std::ofstream(m_root / utf8Name, std::ios::binary) << bytes;
    }
    std::string get(const std::string& utf8Name)
    {
        std::ifstream in(m_root / utf8Name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The DOS-style path of a name in the folder (temporary folders have ASCII names).
    std::string dos(const std::string& sjisName) { return m_root.string() + "\\" + sjisName; }
    std::vector<std::string> hostNames()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_root;
    HostFileSystem m_fs;
};

TEST_F(HostFileSystemTest, NamesResolveExactFirstThenCaseFoldedFirstInSortedOrder)
{
    put("abc.dat", "lower");
    put("ABC.dat", "mixed");
    put("X.B1", "plane");
    fs::create_directory(m_root / "Data");
    put("Data/f.txt", "inner");
    struct Case {
        std::string path, expected;
    };
    const Case cases[] = {
        {    "abc.dat", "lower"}, // exact match wins over the folded one
        {    "ABC.dat", "mixed"}, // exact match
        {    "Abc.DAT", "mixed"}, // two folded matches: "ABC.dat" sorts before "abc.dat"
        {       "X.b1", "plane"}, // written in upper case, asked for in lower case
        { "DATA/F.TXT", "inner"}, // every component, with "/" as separator
        {"data\\f.txt", "inner"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        ASSERT_TRUE(m_fs.readFile(dos(c.path), bytes)) << c.path;
        EXPECT_EQ(bytes, c.expected) << c.path;
    }
}

TEST_F(HostFileSystemTest, WritingReplacesTheFileThatDiffersOnlyInCaseAndLeavesNoTemporary)
{
    put("abc.dat", "old");
    ASSERT_TRUE(m_fs.writeFile(dos("ABC.DAT"), "new"));
    EXPECT_EQ(hostNames(), std::vector<std::string>{"abc.dat"});
    EXPECT_EQ(get("abc.dat"), "new");
    ASSERT_TRUE(m_fs.writeFile(dos(sjis("天気.DAT")), "kanji"));
    EXPECT_EQ(get("天気.DAT"), "kanji");
}

// A file-size limit makes the write of the temporary file fail as a full disk would, even for
// the superuser.
TEST_F(HostFileSystemTest, AWriteThatRunsOutOfRoomKeepsTheOldFileAndLeavesNoTemporary)
{
    put("keep.dat", "old");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto status = m_fs.writeFile(dos("KEEP.DAT"), "much longer than four bytes");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(status);
    EXPECT_EQ(get("keep.dat"), "old");
    EXPECT_EQ(hostNames(), std::vector<std::string>{"keep.dat"});
}

TEST_F(HostFileSystemTest, ErrorsComeBackAsMessagesNamingTheFile)
{
    std::string bytes = "unchanged";
    const auto missing = m_fs.readFile(dos("NONE.DAT"), bytes);
    EXPECT_FALSE(missing);
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_EQ(missing.message, sjis("「") + dos("NONE.DAT") + sjis("」が見つかりません"));
    EXPECT_FALSE(m_fs.removeFile(dos("NONE.DAT")));
    EXPECT_FALSE(m_fs.writeFile(dos("NOFOLDER\\X.DAT"), "x"));
    EXPECT_FALSE(m_fs.readFile(m_root.string(), bytes));
}

TEST_F(HostFileSystemTest, ListingIsSortedAndShowsNamesShiftJisCannotHoldWithStandIns)
{
    put("b.dat", "");
    put("A.DAT", "");
    put("\u00e9x.dat", ""); // é has no Shift-JIS form
    put("雲.B1", "");
    fs::create_directory(m_root / "sub");
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(m_fs.listDirectory(m_root.string(), entries));
    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& e : entries)
        seen.emplace_back(e.name, e.isDirectory);
    const auto standIns = [](std::initializer_list<std::uint8_t> bytes) {
        std::string s;
        for (const std::uint8_t b : bytes)
            s.append(platform::byteStandIn(b).data(), 2);
        return s;
    };
    const std::vector<std::pair<std::string, bool>> expected{
        {                        "A.DAT", false},
        {                        "b.dat", false},
        {                          "sub",  true},
        {standIns({0xC3, 0xA9}) + "x.dat", false},
        {                 sjis("雲.B1"), false}
    };
    EXPECT_EQ(seen, expected);
}

// Every listed name leads back to exactly its own host file, also where Shift-JIS cannot hold
// the host's name, where two host names have one Shift-JIS form, or where names differ only
// in blanks or case.
TEST_F(HostFileSystemTest, EveryListedNameOpensExactlyItsOwnFile)
{
    const std::vector<std::vector<std::string>> folders = {
        {"WINTER.DAT", " WINTER.DAT", "WINTER.DAT ", "winter.dat"},
        {"F\U0001F600.001", "F.001", "F\U0001F603.001"},
        {"\u301c.DAT"},                  // the wave dash alone: listed as 0x8160
        {"\u301c.DAT", "\uff5e.DAT"}, // both spellings of 0x8160
        {"\u00a5.dat", "\\.dat", "a\\b.dat", "\xff\xfe.dat", "\ud55c.dat", "esc\x1b[31m.dat",
         "\u203e.dat", "~.dat", "\u8868.dat", "\u2212.dat", "\uff77\uff71\uff82.dat"},
    };
    int n = 0;
    for (const auto& names : folders) {
        const fs::path folder = m_root / ("f" + std::to_string(n++));
        fs::create_directory(folder);
        for (const std::string& name : names)
            std::ofstream(folder / name, std::ios::binary) << "bytes of " << name;
        std::vector<DirectoryEntry> entries;
        ASSERT_TRUE(m_fs.listDirectory(folder.string(), entries));
        ASSERT_EQ(entries.size(), names.size());
        std::set<std::string> read;
        for (const DirectoryEntry& e : entries) {
            std::string bytes;
            const auto status = m_fs.readFile(folder.string() + "\\" + e.name, bytes);
            ASSERT_TRUE(status.ok) << platform::sjisToUtf8(status.message);
            read.insert(bytes.substr(9));
        }
        EXPECT_EQ(read, std::set<std::string>(names.begin(), names.end()));
    }
    // Alone, the wave dash is listed as 0x8160 and found through it.
    std::vector<DirectoryEntry> alone;
    ASSERT_TRUE(m_fs.listDirectory((m_root / "f2").string(), alone));
    EXPECT_EQ(alone[0].name, "\x81\x60.DAT");
    // Typed, "~" never reaches "‾" (code page 932 writes both as 0x7E).
    fs::create_directory(m_root / "f4b");
    put("f4b/\u203e.dat", "overline");
    std::string bytes;
    EXPECT_FALSE(m_fs.readFile((m_root / "f4b").string() + "\\~.dat", bytes).ok);
    // Half-width katakana are listed as themselves.
    std::vector<DirectoryEntry> kana;
    ASSERT_TRUE(m_fs.listDirectory((m_root / "f4").string(), kana));
    EXPECT_EQ(std::count_if(kana.begin(), kana.end(),
                            [](const DirectoryEntry& e) { return e.name == sjis("ｷｱﾂ.dat"); }),
              1);
}

TEST_F(HostFileSystemTest, AFolderThatCannotBeListedIsAFailure)
{
    std::vector<DirectoryEntry> entries{{"stale", false}};
    const auto missing = m_fs.listDirectory((m_root / "gone").string(), entries);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(platform::sjisToUtf8(missing.message).find("gone"), std::string::npos);
    put("plain", "");
    EXPECT_FALSE(m_fs.listDirectory((m_root / "plain").string(), entries).ok);
    EXPECT_EQ(entries.size(), 1u);
}

TEST_F(HostFileSystemTest, RemoveDeletesTheCaseFoldedMatch)
{
    put("x.e1", "e");
    ASSERT_TRUE(m_fs.exists(dos("X.E1")));
    ASSERT_TRUE(m_fs.removeFile(dos("X.E1")));
    EXPECT_TRUE(hostNames().empty());
    EXPECT_FALSE(m_fs.exists(dos("X.E1")));
}

} // namespace
