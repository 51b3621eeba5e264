#include "platform/dosfs/HostFileSystem.h"

#include "platform/dosfs/HostDetail.h"
#include "platform/text/ByteStandIns.h"
#include "platform/text/Sjis.h"
#include "tests/support/SetRecord.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::sjis;
using platform::dosfs::DirectoryEntry;
using platform::dosfs::FileWrite;
using platform::dosfs::HostFileSystem;

// The number of a process that has ended (as that of a program killed while it saved).
pid_t goneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A fresh folder per test, removed afterwards.
class HostFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { m_root = testing_support::makeTempFolder("dosfs"); }
    void TearDown() override { fs::remove_all(m_root); }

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

    unsigned modeOf(const std::string& utf8Name)
    {
        struct stat info {};
        ::stat((m_root / utf8Name).c_str(), &info);
        return info.st_mode & 07777u;
    }
    bool refusedSaying(const platform::dosfs::Status& status, const char* utf8Reason)
    {
        return !status && status.message.find(sjis(utf8Reason)) != std::string::npos;
    }

    fs::path m_root;
    HostFileSystem m_fs;
};

TEST_F(HostFileSystemTest, NamesResolveExactFirstThenTheOneCaseFoldedMatch)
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
        {"abc.dat", "lower"},    // exact match wins over the folded one
        {"ABC.dat", "mixed"},    // exact match
        {"X.b1", "plane"},       // written in upper case, asked for in lower case
        {"DATA/F.TXT", "inner"}, // every component, with "/" as separator
        {"data\\f.txt", "inner"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        ASSERT_TRUE(m_fs.readFile(dos(c.path), bytes)) << c.path;
        EXPECT_EQ(bytes, c.expected) << c.path;
    }
    // Two folded matches and no exact one, of a file or of a folder on the way: which one is
    // meant cannot be told.
    fs::create_directory(m_root / "DATA");
    put("DATA/f.txt", "other");
    const struct {
        const char* path;
        const char* names;
    } refusals[] = {
        {"Abc.DAT", "決められません（ABC.dat、abc.dat）"},
        {"data/f.txt", "決められません（DATA、Data）"},
    };
    for (const auto& r : refusals) {
        std::string bytes;
        const platform::dosfs::Status refused = m_fs.readFile(dos(r.path), bytes);
        EXPECT_TRUE(refusedSaying(refused, r.names)) << platform::sjisToUtf8(refused.message);
        EXPECT_TRUE(m_fs.exists(dos(r.path))) << r.path; // something is there
        EXPECT_FALSE(m_fs.existsExactly(dos(r.path))) << r.path;
    }
    EXPECT_TRUE(m_fs.existsExactly(dos("Data/f.txt")));
    EXPECT_FALSE(m_fs.existsExactly(dos("Data/F.txt")));
    EXPECT_TRUE(m_fs.exists(dos("Data/F.txt")));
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
        {"A.DAT", false},
        {"b.dat", false},
        {"sub", true},
        {standIns({0xC3, 0xA9}) + "x.dat", false},
        {sjis("雲.B1"), false}};
    EXPECT_EQ(seen, expected);
}

// Every listed name leads back to exactly its own host file, also where Shift-JIS cannot hold
// the host's name, where two host names have one Shift-JIS form, or where names differ only
// in blanks or case.
TEST_F(HostFileSystemTest, EveryListedNameOpensExactlyItsOwnFile)
{
    // clang-format off
    const std::vector<std::vector<std::string>> folders = {
        {"WINTER.DAT", " WINTER.DAT", "WINTER.DAT ", "winter.dat"},
        {"F\U0001F600.001", "F.001", "F\U0001F603.001"},
        {"\u301c.DAT"},                  // the wave dash alone: listed as 0x8160
        {"\u301c.DAT", "\uff5e.DAT"}, // both spellings of 0x8160
        {"\u00a5.dat", "\\.dat", "a\\b.dat", "\xff\xfe.dat", "\ud55c.dat", "esc\x1b[31m.dat",
         "\u203e.dat", "~.dat", "\u8868.dat", "\u2212.dat", "\uff77\uff71\uff82.dat"},
    };
    // clang-format on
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

// What is no regular file, or larger than any file of its kind, is refused before a byte is
// read: a named pipe does not wait for a writer, a device or a huge sparse file does not fill
// the memory.
TEST_F(HostFileSystemTest, OnlyRegularFilesOfAFittingSizeAreRead)
{
    ASSERT_EQ(::mkfifo((m_root / "PIPE.DAT").c_str(), 0666), 0);
    fs::create_directory(m_root / "DIR.DAT");
    put("BIG.DAT", "");
    fs::resize_file(m_root / "BIG.DAT", std::uintmax_t{2} << 30); // 2 GB, sparse
    put("SMALL.B1", std::string(32001, 'x'));
    struct Case {
        std::string path;
        std::size_t limit;
        const char* reason;
    };
    constexpr std::size_t TextLimit = platform::dosfs::TextFileLimit_bytes;
    // clang-format off
    const Case cases[] = {
        {dos("PIPE.DAT"), TextLimit, "は通常のファイルではありません"},
        {"/dev/zero",     TextLimit, "は通常のファイルではありません"},
        {dos("DIR.DAT"),  TextLimit, "はフォルダです"},
        {dos("BIG.DAT"),  TextLimit, "は大きすぎます（16777216 バイトまでです）"},
        {dos("SMALL.B1"), 32000,     "は大きすぎます（32000 バイトまでです）"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "unchanged";
        EXPECT_TRUE(refusedSaying(m_fs.readFile(c.path, bytes, c.limit), c.reason));
        EXPECT_EQ(bytes, "unchanged");
    }
    std::string bytes;
    EXPECT_TRUE(m_fs.readFile(dos("SMALL.B1"), bytes, 32001));
    EXPECT_TRUE(
        refusedSaying(m_fs.writeFile(dos("PIPE.DAT"), "x"), "は通常のファイルではありません"));
    EXPECT_TRUE(refusedSaying(m_fs.removeFile(dos("PIPE.DAT")), "は通常のファイルではありません"));
}

// A file nobody may write is read-only, as on a DOS disk, even for the administrator who
// could replace it: neither saved over nor deleted. Its folder is writable.
TEST_F(HostFileSystemTest, AReadOnlyFileIsNeitherReplacedNorDeleted)
{
    put("RO.DAT", "old");
    ::chmod((m_root / "RO.DAT").c_str(), 0444);
    EXPECT_TRUE(refusedSaying(m_fs.writeFile(dos("RO.DAT"), "new"),
                              "は読み出し専用です（上書きできません）"));
    EXPECT_TRUE(
        refusedSaying(m_fs.removeFile(dos("RO.DAT")), "は読み出し専用です（削除できません）"));
    EXPECT_TRUE(refusedSaying(
        m_fs.writeFiles(std::array<FileWrite, 2>{{{dos("NEW.DAT"), "n"}, {dos("RO.DAT"), "new"}}}),
        "は読み出し専用です"));
    EXPECT_EQ(get("RO.DAT"), "old");
    EXPECT_EQ(hostNames(), std::vector<std::string>{"RO.DAT"});
}

// A replaced file stays what it was: a link keeps leading to it, its permission bits stay,
// all names of a hard-linked file see the new bytes.
TEST_F(HostFileSystemTest, ASaveKeepsLinksPermissionsAndHardLinks)
{
    put("TARGET.DAT", "old");
    fs::create_symlink("TARGET.DAT", m_root / "LINK.DAT");
    ASSERT_TRUE(m_fs.writeFile(dos("LINK.DAT"), "via link"));
    EXPECT_TRUE(fs::is_symlink(m_root / "LINK.DAT"));
    EXPECT_EQ(get("TARGET.DAT"), "via link");

    put("PRIVATE.DAT", "old");
    ::chmod((m_root / "PRIVATE.DAT").c_str(), 0600);
    ASSERT_TRUE(m_fs.writeFile(dos("PRIVATE.DAT"), "new"));
    EXPECT_EQ(modeOf("PRIVATE.DAT"), 0600u);

    put("ONE.DAT", "old bytes, longer than the new");
    fs::create_hard_link(m_root / "ONE.DAT", m_root / "TWO.DAT");
    ASSERT_TRUE(m_fs.writeFile(dos("ONE.DAT"), "new"));
    EXPECT_EQ(get("TWO.DAT"), "new");
    EXPECT_EQ(fs::hard_link_count(m_root / "ONE.DAT"), 2u);

    EXPECT_EQ(hostNames(), (std::vector<std::string>{"LINK.DAT", "ONE.DAT", "PRIVATE.DAT",
                                                     "TARGET.DAT", "TWO.DAT"}));
}

// A save at a host path (a picture named on a command line) takes the path as given: a name
// that differs only in case is another file, and the folder is not searched for one. Otherwise
// it saves as every save does: a link keeps leading to its file, permission bits and hard
// links stay, a read-only file is refused, and a set with one refused file changes none.
TEST_F(HostFileSystemTest, ASaveAtAHostPathTakesItAsGivenAndSavesLikeAnyOther)
{
    const auto host = [&](const char* name) { return (m_root / name).string(); };
    put("ABC.PNG", "other case");
    ASSERT_TRUE(m_fs.writeHostFile(host("abc.png"), "new"));
    EXPECT_EQ(get("ABC.PNG"), "other case");
    EXPECT_EQ(get("abc.png"), "new");

    put("TARGET.PNG", "old");
    fs::create_symlink("TARGET.PNG", m_root / "LINK.PNG");
    put("PRIVATE.PNG", "old");
    ::chmod((m_root / "PRIVATE.PNG").c_str(), 0600);
    put("ONE.PNG", "old bytes, longer than the new");
    fs::create_hard_link(m_root / "ONE.PNG", m_root / "TWO.PNG");
    const std::string link = host("LINK.PNG"), mode = host("PRIVATE.PNG"), one = host("ONE.PNG");
    ASSERT_TRUE(m_fs.writeHostFiles(std::array<HostFileSystem::HostFileWrite, 3>{
        {{link, "via link"}, {mode, "private"}, {one, "new"}}}));
    EXPECT_TRUE(fs::is_symlink(m_root / "LINK.PNG"));
    EXPECT_EQ(get("TARGET.PNG"), "via link");
    EXPECT_EQ(modeOf("PRIVATE.PNG"), 0600u);
    EXPECT_EQ(get("PRIVATE.PNG"), "private");
    EXPECT_EQ(get("TWO.PNG"), "new");

    put("RO.PNG", "old");
    ::chmod((m_root / "RO.PNG").c_str(), 0444);
    const std::string readOnly = host("RO.PNG"), fresh = host("NEW.PNG");
    EXPECT_TRUE(refusedSaying(m_fs.writeHostFile(readOnly, "new"),
                              "は読み出し専用です（上書きできません）"));
    EXPECT_TRUE(refusedSaying(m_fs.writeHostFiles(std::array<HostFileSystem::HostFileWrite, 3>{
                                  {{link, "x"}, {fresh, "n"}, {readOnly, "new"}}}),
                              "は読み出し専用です"));
    fs::create_directory(m_root / "DIR.PNG");
    EXPECT_TRUE(refusedSaying(m_fs.writeHostFile(host("DIR.PNG"), "x"), "はフォルダです"));
    EXPECT_EQ(get("RO.PNG"), "old");
    EXPECT_EQ(get("TARGET.PNG"), "via link");
    EXPECT_EQ(hostNames(),
              (std::vector<std::string>{"ABC.PNG", "DIR.PNG", "LINK.PNG", "ONE.PNG", "PRIVATE.PNG",
                                        "RO.PNG", "TARGET.PNG", "TWO.PNG", "abc.png"}));
}

// The temporary file's name does not grow with the file's: a name of 250 bytes saves, and so
// does one of 80 kanji (244 bytes on the host with ".DAT", 164 in Shift-JIS). Named
// temporaries, as on a host without nameless ones, are as short.
TEST_F(HostFileSystemTest, LongNamesSave)
{
    HostFileSystem named(HostFileSystem::Temporaries::Named);
    std::string kanji;
    for (int i = 0; i < 80; ++i)
        kanji += "雲";
    const std::string names[] = {std::string(246, 'A') + ".DAT", kanji + ".DAT"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        ASSERT_TRUE(m_fs.writeFile(dos(platform::utf8ToSjisLossy(name)), "x"));
        EXPECT_EQ(get(name), "x");
        ASSERT_TRUE(named.writeFile(dos(platform::utf8ToSjisLossy(name)), "again"));
        EXPECT_EQ(get(name), "again");
    }
    EXPECT_EQ(hostNames().size(), 2u);
}

// Leftovers of a save cut off in another program, that program gone: temporaries are removed,
// a complete record of a set is carried out, an incomplete one dropped with its temporaries.
// The record of a save that went through, whose removal did not reach the disk before a crash,
// names temporaries that are gone: it changes nothing. Names that only look alike are left
// alone.
TEST_F(HostFileSystemTest, LeftoversOfAnInterruptedSaveAreSettledByTheNextUse)
{
    const std::string mark = ".~nimro." + std::to_string(goneProcess());
    // Records of the version before: names only, written once the temporaries were on the disk.
    const auto entry = [](const std::string& temporary, const std::string& target) {
        return "R" + temporary + '\0' + target + '\0';
    };
    struct Case {
        const char* what;
        std::string record;
        bool temporaries;   // still there
        std::string b1, r1; // afterwards
    };
    const Case cases[] = {
        {"complete", entry(mark + ".1.tmp", "A.b1") + entry(mark + ".2.tmp", "A.r1") + "E", true,
         "new a", "new r"},
        {"cut off before its end mark", entry(mark + ".1.tmp", "A.b1") + "R" + mark + ".2.tmp",
         true, "old a", "old r"},
        {"complete, its temporaries gone",
         entry(mark + ".1.tmp", "A.b1") + entry(mark + ".2.tmp", "A.r1") + "E", false, "old a",
         "old r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("A.b1", "old a");
        put("A.r1", "old r");
        if (c.temporaries) {
            put(mark + ".1.tmp", "new a");
            put(mark + ".2.tmp", "new r");
        }
        put(".~nimro.set", c.record);
        put(mark + ".4.tmp", "stray");
        put(".~nimro.x.tmp", "not ours");
        std::vector<DirectoryEntry> entries;
        ASSERT_TRUE(m_fs.listDirectory(m_root.string(), entries));
        EXPECT_EQ(get("A.b1"), c.b1);
        EXPECT_EQ(get("A.r1"), c.r1);
        EXPECT_EQ(hostNames(), (std::vector<std::string>{".~nimro.x.tmp", "A.b1", "A.r1"}));
    }
}

// The record a save of several files writes is the one the folder's next use reads (the tests
// below plant it by hand): the mark, then per file its way, names, size in decimal and CRC-32
// in eight hexadecimal digits.
TEST(SetRecordText, IsTheMarkThenEachFilesNamesSizeAndSum)
{
    using platform::dosfs::detail::RecordEntry;
    const std::vector<RecordEntry> entries = {
        {'R', ".~nimro.7.1.tmp", "A.b1", 9, platform::crc32c(0, "123456789")},
        {'C', ".~nimro.7.2.tmp", "A.r1", 0, 0},
    };
    const std::string nul(1, '\0');
    const std::string expected = "V2" + nul + "R.~nimro.7.1.tmp" + nul + "A.b1" + nul + "9" + nul +
                                 "e3069283" + nul + "C.~nimro.7.2.tmp" + nul + "A.r1" + nul + "0" +
                                 nul + "00000000" + nul + "E";
    EXPECT_EQ(platform::dosfs::detail::recordText(entries), expected);
    EXPECT_EQ(expected,
              testing_support::CheckedRecordMark +
                  testing_support::checkedEntry('R', ".~nimro.7.1.tmp", "A.b1", "123456789") +
                  testing_support::checkedEntry('C', ".~nimro.7.2.tmp", "A.r1", "") + "E");
}

// A record with sizes and sums is written before its files are on the disk, so after a crash it
// may name temporaries the disk lost or cut. It is carried out only when each file of its set is
// there whole, in its temporary or already in its target's place (a crash during the renames);
// otherwise no file is replaced and its temporaries go. A file written into (hard-linked) is
// checked the same way.
TEST_F(HostFileSystemTest, ACheckedRecordIsCarriedOutOnlyWhenItsWholeSetIsThere)
{
    using testing_support::checkedEntry;
    const std::string mark = ".~nimro." + std::to_string(goneProcess());
    const std::array<std::string, 3> targets = {"A.b1", "A.r1", "A.g1"};
    const auto fresh = [](std::size_t i) { return "new plane " + std::to_string(i); };
    // What the crash left of each file: its temporary whole beside the old target; renamed
    // over the target; its temporary short, or with a byte changed; its temporary's name lost.
    enum class Left { Waiting, Renamed, Short, Changed, Lost };
    using W = std::array<Left, 3>;
    struct Case {
        const char* what;
        W left;
        bool complete;
        bool inPlace;      // the third file is hard-linked: written into
        const char* after; // each target afterwards: 'n' new, 'o' old
    };
    // clang-format off
    const Case cases[] = {
        {"every temporary whole", {Left::Waiting, Left::Waiting, Left::Waiting}, true, false, "nnn"},
        {"one temporary short", {Left::Waiting, Left::Short, Left::Waiting}, true, false, "ooo"},
        {"one temporary with a byte changed", {Left::Waiting, Left::Waiting, Left::Changed}, true, false, "ooo"},
        {"one temporary's name lost", {Left::Waiting, Left::Lost, Left::Waiting}, true, false, "ooo"},
        {"cut during the renames", {Left::Renamed, Left::Waiting, Left::Waiting}, true, false, "nnn"},
        {"all renamed, the record's removal lost", {Left::Renamed, Left::Renamed, Left::Renamed}, true, false, "nnn"},
        {"cut off before its end mark", {Left::Waiting, Left::Waiting, Left::Waiting}, false, false, "ooo"},
        {"a file written into, whole", {Left::Waiting, Left::Waiting, Left::Waiting}, true, true, "nnn"},
        {"a file written into, its temporary short", {Left::Waiting, Left::Waiting, Left::Short}, true, true, "ooo"},
        {"a file written into already", {Left::Renamed, Left::Waiting, Left::Renamed}, true, true, "nnn"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        std::string record = testing_support::CheckedRecordMark;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const std::string temporary = mark + "." + std::to_string(i + 1) + ".tmp";
            const bool renamed = c.left[i] == Left::Renamed;
            put(targets[i], renamed ? fresh(i) : "old");
            std::string bytes = fresh(i);
            if (c.left[i] == Left::Short)
                bytes.pop_back();
            if (c.left[i] == Left::Changed)
                bytes[4] = 'N';
            if (!renamed && c.left[i] != Left::Lost)
                put(temporary, bytes);
            const bool inPlace = c.inPlace && i == 2;
            record += checkedEntry(inPlace ? 'C' : 'R', temporary, targets[i], fresh(i));
        }
        if (c.inPlace)
            fs::create_hard_link(m_root / targets[2], m_root / "LINK.g1");
        put(".~nimro.set", c.complete ? record + "E" : record);
        std::vector<DirectoryEntry> entries;
        ASSERT_TRUE(m_fs.listDirectory(m_root.string(), entries));
        for (std::size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(get(targets[i]), c.after[i] == 'n' ? fresh(i) : "old") << targets[i];
        std::vector<std::string> left = {"A.b1", "A.g1", "A.r1"};
        if (c.inPlace) {
            left.push_back("LINK.g1");
            EXPECT_EQ(get("LINK.g1"), get("A.g1"));
        }
        EXPECT_EQ(hostNames(), left);
    }
}

// Deleting follows the same rule as every lookup: the exact name first, else the one file
// that matches it case-blind; of several matches none is deleted.
TEST_F(HostFileSystemTest, DeletesTheFileNamedAndRefusesAGuess)
{
    struct Case {
        const char* name;
        bool deleted;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"hima.R1", true, {"HIMA.R1", "X.R1"}},
        {"HIMA.R1", true, {"X.R1", "hima.R1"}},
        {"Hima.r1", false, {"HIMA.R1", "X.R1", "hima.R1"}},
        {"x.r1", true, {"HIMA.R1", "hima.R1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"HIMA.R1", "hima.R1", "X.R1"})
            put(name, name);
        const platform::dosfs::Status status = m_fs.removeFile(dos(c.name));
        EXPECT_EQ(status.ok, c.deleted) << platform::sjisToUtf8(status.message);
        if (!c.deleted) {
            EXPECT_TRUE(refusedSaying(status, "決められません（HIMA.R1、hima.R1）"));
        }
        EXPECT_EQ(hostNames(), c.left);
    }
}

// Two programs saving at once, again and again: one file through two of its names (a hard
// link, written into), and one picture set of four planes. Saves follow one another, so the
// file afterwards is one whole save and the picture one whole picture.
TEST_F(HostFileSystemTest, SavesOfTwoProgramsAtOnceFollowOneAnother)
{
    put("ONE.DAT", "old");
    fs::create_hard_link(m_root / "ONE.DAT", m_root / "TWO.DAT");
    const std::array<const char*, 4> ext = {".b1", ".r1", ".g1", ".e1"};
    const auto savePicture = [&](HostFileSystem& disk, char c) {
        const std::string bytes(20000, c);
        std::array<std::string, 4> names;
        std::array<FileWrite, 4> set;
        for (std::size_t p = 0; p < 4; ++p) {
            names[p] = dos(std::string("PIC") + ext[p]);
            set[p] = {names[p], bytes};
        }
        return disk.writeFiles(set).ok;
    };
    const auto saver = [&](const char* name, char c, std::size_t size) {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        HostFileSystem disk;
        bool ok = true;
        for (int i = 0; i < 30; ++i) {
            ok = disk.writeFile(dos(name), std::string(size, c)).ok && ok;
            ok = savePicture(disk, c) && ok;
        }
        ::_exit(ok ? 0 : 1);
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const pid_t first = saver("ONE.DAT", 'a', 3000);
        const pid_t second = saver("TWO.DAT", 'b', 5000);
        for (const pid_t child : {first, second}) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string file = get("TWO.DAT");
        EXPECT_TRUE(file == std::string(3000, 'a') || file == std::string(5000, 'b'))
            << file.size() << " bytes, first " << file.front() << ", last " << file.back();
        EXPECT_EQ(get("ONE.DAT"), file);
        const std::string plane = get("PIC.b1");
        for (const char* e : ext)
            EXPECT_EQ(get(std::string("PIC") + e), plane) << e;
    }
    EXPECT_EQ(fs::hard_link_count(m_root / "ONE.DAT"), 2u);
}

// A save killed at any moment leaves, once the folder is used again, one whole picture and
// nothing else: the four planes all old or all new, no temporary. Right after the kill every
// plane file is already whole (old or new bytes).
TEST_F(HostFileSystemTest, ASetSaveKilledAtAnyMomentLeavesOneWholePictureAndNoDebris)
{
    const std::array<const char*, 4> ext = {".b1", ".r1", ".g1", ".e1"};
    const auto planes = [](char c) { return std::string(32000, c); };
    for (const char* e : ext)
        put(std::string("PIC") + e, planes('0'));
    for (int round = 0; round < 48; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            // Every other round as on a host without nameless temporaries.
            HostFileSystem disk(round % 2 == 0 ? HostFileSystem::Temporaries::Nameless
                                               : HostFileSystem::Temporaries::Named);
            for (int save = 1;; ++save) {
                const std::string bytes = planes(static_cast<char>('0' + save % 10));
                std::array<FileWrite, 4> set;
                std::array<std::string, 4> names;
                for (std::size_t p = 0; p < 4; ++p) {
                    names[p] = dos(std::string("PIC") + ext[p]);
                    set[p] = {names[p], bytes};
                }
                if (!disk.writeFiles(set))
                    ::_exit(1);
                if (::write(pipeFds[1], "s", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        char done = 0;
        for (int k = 0; k <= round % 3; ++k)
            ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
        // A little more work before the kill each round, so that kills fall at every stage of
        // the save.
        volatile int spin = 0;
        while (spin < (round % 8) * 20000)
            spin = spin + 1;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(pipeFds[0]);
        for (const char* e : ext) {
            const std::string bytes = get(std::string("PIC") + e);
            ASSERT_EQ(bytes.size(), 32000u);
            EXPECT_EQ(bytes, std::string(32000, bytes.front()));
        }
        std::vector<DirectoryEntry> entries;
        ASSERT_TRUE(m_fs.listDirectory(m_root.string(), entries));
        EXPECT_EQ(hostNames(), (std::vector<std::string>{"PIC.b1", "PIC.e1", "PIC.g1", "PIC.r1"}));
        const std::string first = get("PIC.b1");
        for (const char* e : ext)
            EXPECT_EQ(get(std::string("PIC") + e), first) << e;
    }
}

} // namespace
