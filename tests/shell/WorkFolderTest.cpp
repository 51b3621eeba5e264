#include "shell/work_folder.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nimro10::documentsFolder;
using nimro10::prepareWorkFolder;
using nimro10::UserEnvironment;

class WorkFolderTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_root = testing_support::makeTempFolder("workfolder");
        m_home = m_root / "home";
        fs::create_directories(m_home);
    }
    void TearDown() override { fs::remove_all(m_root); }

    static void put(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::string> names(const fs::path& folder)
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Two samples, one of them with bytes that a text copy would change.
    fs::path makeSamples()
    {
        fs::path samples = m_root / "share" / "samples";
        put(samples / "WINTER.DAT", "winter\r\n");
        put(samples / "HIMA.B1", std::string("\0\xff\x1a\n", 4));
        fs::create_directories(samples / "not-a-sample");
        return samples;
    }

    fs::path m_root, m_home;
};

// A user-dirs.dirs file that is ignored or misread sends the user's files to the wrong
// folder; the folder named there counts only when it exists.
TEST_F(WorkFolderTest, DocumentsFolderFollowsUserDirsThenDocumentsThenHome)
{
    struct Case {
        const char* what;
        std::optional<std::string> userDirs; // the content of ~/.config/user-dirs.dirs
        std::vector<std::string> folders;    // made under home
        std::string expected;                // relative to home ("" is home itself)
    };
    const Case cases[] = {
        {"named folder",
         "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         {"Dokumente", "Documents"},
         "Dokumente"},
        {"last assignment counts",
         "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n",
         {"A", "B"},
         "B"},
        {"escaped quote",
         "XDG_DOCUMENTS_DIR=\"$HOME/my \\\"docs\\\"\"\n",
         {"my \"docs\""},
         "my \"docs\""},
        {"indented, other keys",
         "  XDG_MUSIC_DIR=\"$HOME/M\"\n  XDG_DOCUMENTS_DIR=\"$HOME/D\"\n",
         {"M", "D"},
         "D"},
        {"named folder missing", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", {"Documents"}, "Documents"},
        {"relative value refused", "XDG_DOCUMENTS_DIR=\"Dokumente\"\n", {"Dokumente"}, ""},
        {"$HOME alone is home", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", {"Documents"}, ""},
        {"$HOMEX is no home", "XDG_DOCUMENTS_DIR=\"$HOMEX\"\n", {"Documents"}, "Documents"},
        {"no file, Documents", std::nullopt, {"Documents"}, "Documents"},
        {"no file, no Documents", std::nullopt, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_home);
        fs::create_directories(m_home);
        if (c.userDirs)
            put(m_home / ".config" / "user-dirs.dirs", *c.userDirs);
        for (const std::string& folder : c.folders)
            fs::create_directories(m_home / folder);
        const fs::path expected = c.expected.empty() ? m_home : m_home / c.expected;
        EXPECT_EQ(documentsFolder(UserEnvironment{m_home, {}}), expected);
    }
}

// XDG_CONFIG_HOME moves the file; an absolute folder in it is taken as it is.
TEST_F(WorkFolderTest, DocumentsFolderReadsTheConfigHomeAndAbsolutePaths)
{
    const fs::path elsewhere = m_root / "papers";
    fs::create_directories(elsewhere);
    fs::create_directories(m_home / "Documents");
    put(m_root / "config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + elsewhere.string() + "\"\n");
    EXPECT_EQ(documentsFolder(UserEnvironment{m_home, m_root / "config"}), elsewhere);
    EXPECT_EQ(documentsFolder(UserEnvironment{m_home, {}}), m_home / "Documents");
}

// The first start must give the user every sample, byte for byte, and nothing else.
TEST_F(WorkFolderTest, FirstStartMakesTheFolderWithACopyOfTheSamples)
{
    const fs::path samples = makeSamples();
    const fs::path folder = m_home / "Documents" / "Nimro10";
    const nimro10::WorkFolder prepared = prepareWorkFolder(folder, samples);
    EXPECT_TRUE(prepared.ready);
    EXPECT_TRUE(prepared.created);
    EXPECT_EQ(prepared.problem, "");
    EXPECT_EQ(prepared.copied, (std::vector<fs::path>{"HIMA.B1", "WINTER.DAT"}));
    EXPECT_EQ(names(folder), (std::vector<std::string>{"HIMA.B1", "WINTER.DAT"}));
    EXPECT_EQ(get(folder / "HIMA.B1"), get(samples / "HIMA.B1"));
    EXPECT_EQ(get(folder / "WINTER.DAT"), "winter\r\n");
}

// A later start must never replace the user's own file of a sample's name, nor bring back a
// sample the user deleted.
TEST_F(WorkFolderTest, AnExistingFolderIsUsedAsItIs)
{
    const fs::path samples = makeSamples();
    const fs::path folder = m_home / "Nimro10";
    put(folder / "WINTER.DAT", "the user's own report");
    const nimro10::WorkFolder prepared = prepareWorkFolder(folder, samples);
    EXPECT_TRUE(prepared.ready);
    EXPECT_FALSE(prepared.created);
    EXPECT_TRUE(prepared.copied.empty());
    EXPECT_EQ(names(folder), (std::vector<std::string>{"WINTER.DAT"}));
    EXPECT_EQ(get(folder / "WINTER.DAT"), "the user's own report");
}

// A file where the folder should be is reported and left alone; without samples the folder is
// still made.
TEST_F(WorkFolderTest, AFolderThatCannotBeMadeIsReported)
{
    put(m_home / "Nimro10", "a file");
    nimro10::WorkFolder prepared = prepareWorkFolder(m_home / "Nimro10", makeSamples());
    EXPECT_FALSE(prepared.ready);
    EXPECT_NE(prepared.problem, "");
    EXPECT_EQ(get(m_home / "Nimro10"), "a file");

    prepared = prepareWorkFolder(m_home / "Empty", m_root / "no-samples");
    EXPECT_TRUE(prepared.ready);
    EXPECT_TRUE(prepared.copied.empty());
    EXPECT_TRUE(fs::is_directory(m_home / "Empty"));
}

// HOME that cannot lead to the documents is said so instead of working somewhere else unseen.
TEST_F(WorkFolderTest, AHomeThatLeadsNowhereIsAProblem)
{
    put(m_root / "a-file", "x");
    const std::string file = (m_root / "a-file").string();
    const std::string home = m_home.string();
    struct Case {
        const char* home;
        bool problem;
    };
    const Case cases[] = {
        {nullptr, true},       {"", true}, {"home/relative", true}, {file.c_str(), true},
        {home.c_str(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nimro10::homeProblem(c.home).empty(), !c.problem) << (c.home ? c.home : "unset");
}

// The folder chosen at the first start stays the work folder: a documents folder made later, or
// a user-dirs.dirs naming another folder, does not move the user away from the files.
TEST_F(WorkFolderTest, TheFirstStartsFolderIsRememberedAndItsLossIsTold)
{
    const fs::path samples = makeSamples();
    const UserEnvironment environment{m_home, {}};
    nimro10::DesktopStart start = nimro10::startOnDesktop(environment, samples);
    EXPECT_EQ(start.folder, m_home / "Nimro10");
    EXPECT_TRUE(start.problems.empty());
    EXPECT_EQ(names(m_home / "Nimro10"), (std::vector<std::string>{"HIMA.B1", "WINTER.DAT"}));

    fs::create_directories(m_home / "Documents");
    put(m_home / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    start = nimro10::startOnDesktop(environment, samples);
    EXPECT_EQ(start.folder, m_home / "Nimro10");
    EXPECT_TRUE(start.problems.empty());
    EXPECT_FALSE(fs::exists(m_home / "Documents" / "Nimro10"));

    fs::remove_all(m_home / "Nimro10");
    start = nimro10::startOnDesktop(environment, samples);
    EXPECT_EQ(start.folder, m_home);
    ASSERT_EQ(start.problems.size(), 1u);
    EXPECT_NE(start.problems[0].find((m_home / "Nimro10").string()), std::string::npos);
    EXPECT_FALSE(fs::exists(m_home / "Nimro10"));
    EXPECT_FALSE(fs::exists(m_home / "Documents" / "Nimro10"));
}

// A first start that found no samples leaves them to the first start that finds them; that one
// copies them beside the user's files without replacing any, and none comes back once deleted.
TEST_F(WorkFolderTest, SamplesComeWithTheFirstStartThatFindsThemAndOnlyOnce)
{
    const UserEnvironment environment{m_home, {}};
    const fs::path folder = m_home / "Nimro10";
    nimro10::DesktopStart start = nimro10::startOnDesktop(environment, m_root / "no-samples");
    EXPECT_EQ(start.folder, folder);
    EXPECT_TRUE(names(folder).empty());

    put(folder / "WINTER.DAT", "the user's own report");
    const fs::path samples = makeSamples();
    start = nimro10::startOnDesktop(environment, samples);
    EXPECT_TRUE(start.problems.empty());
    EXPECT_EQ(names(folder), (std::vector<std::string>{"HIMA.B1", "WINTER.DAT"}));
    EXPECT_EQ(get(folder / "WINTER.DAT"), "the user's own report");

    fs::remove(folder / "HIMA.B1");
    start = nimro10::startOnDesktop(environment, samples);
    EXPECT_EQ(names(folder), (std::vector<std::string>{"WINTER.DAT"}));
}

// A work folder that is a file is told, in the window's words, and the program works at home.
TEST_F(WorkFolderTest, AWorkFolderThatIsAFileIsToldAndHomeIsUsed)
{
    put(m_home / "Nimro10", "a file");
    const nimro10::DesktopStart start =
        nimro10::startOnDesktop(UserEnvironment{m_home, {}}, makeSamples());
    EXPECT_EQ(start.folder, m_home);
    ASSERT_EQ(start.problems.size(), 1u);
    EXPECT_NE(start.problems[0].find("ホームフォルダ"), std::string::npos);
    EXPECT_EQ(get(m_home / "Nimro10"), "a file");
}

// One window at a time holds the state folder; the next may take it once the first is gone.
TEST_F(WorkFolderTest, TheStateFolderIsHeldByOneProgramAtATime)
{
    std::optional<nimro10::StateFolderLock> first(std::in_place, m_home);
    EXPECT_TRUE(first->held());
    EXPECT_FALSE(nimro10::StateFolderLock(m_home).held());
    first.reset();
    EXPECT_TRUE(nimro10::StateFolderLock(m_home).held());
    EXPECT_TRUE(nimro10::StateFolderLock(m_root / "missing").held());
}

} // namespace
