#include "platform/dialogs/FileNames.h"

#include "platform/text/Sjis.h"

#include <gtest/gtest.h>

using namespace platform::dialogs;
using platform::sjis;

namespace {

TEST(FileNames, PatternsMatchWithoutRegardToCaseAndByWholeCharacters)
{
    struct Case {
        std::string name;
        std::string pattern;
        bool matches;
    };
    const Case cases[] = {
        {"x.DAT", "*.Dat", true},
        {"X.dat", "*.DAT", true},
        {"x.dat.bak", "*.dat", false},
        {"ab.cnt", "*.dat;*.cnt", true},
        {"a.b1", "?.B1", true},
        {sjis("表.b1"), "?.b1", true}, // one character of two bytes, the second 0x5C
        {sjis("表.b1"), "??.b1", false},
        {"anything", "", true},
        {"a", "b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FileNames, ParentDirectoryStopsAtTheRootAndSkipsTrailBytes)
{
    struct Case {
        std::string directory;
        std::string parent;
    };
    const Case cases[] = {
        {"/home/user/data", "/home/user"},
        {"/home/user/data/", "/home/user"},
        {"/home", "/"},
        {"/", "/"},
        {"C:\\DATA", "C:\\"},
        {sjis("/天気/表"), sjis("/天気")}, // 表 ends in the byte 0x5C
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parentDirectory(c.directory), c.parent) << c.directory;
}

TEST(FileNames, ListingsSplitAndSortAsUsersExpect)
{
    const std::vector<platform::dosfs::DirectoryEntry> entries = {
        {"b.DAT", false}, {"A.dat", false}, {"c.txt", false},
        {"sub", true},    {"Data", true},   {"..", true},
    };
    const auto split = splitListing(entries, "*.Dat");
    EXPECT_EQ(split.files, (std::vector<std::string>{"A.dat", "b.DAT"}));
    EXPECT_EQ(split.directories, (std::vector<std::string>{"Data", "sub"}));
}

} // namespace
