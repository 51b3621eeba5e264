#include "platform/dosfs/PathText.h"

#include "platform/dosfs/FileSystem.h"
#include "platform/text/Sjis.h"

#include <gtest/gtest.h>

namespace {

using platform::sjis;
using platform::dosfs::joinPath;
using platform::dosfs::splitPath;

TEST(JoinPath, AppendsOneBackslashOnlyWhenTheDirectoryLacksASeparator)
{
    struct Case {
        std::string directory, name, expected;
    };
    const Case cases[] = {
        {  "C:\\DATA", "X.DAT",       "C:\\DATA\\X.DAT"},
        {"C:\\DATA\\", "X.DAT",       "C:\\DATA\\X.DAT"},
        {     "/tmp/", "X.DAT",            "/tmp/X.DAT"},
        {          "", "X.DAT",                 "X.DAT"},
 // 表 ends in the byte 0x5C, which is no separator there.
        { sjis("表"), "X.DAT", sjis("表") + "\\X.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinPath(c.directory, c.name), c.expected) << "directory: " << c.directory;
}

TEST(SplitPath, BothSeparatorsSplitButATrailByteDoesNot)
{
    const auto split = splitPath("\\DATA/" + sjis("表") + "\\\\X.DAT");
    EXPECT_TRUE(split.absolute);
    const std::vector<std::string> expected{"DATA", sjis("表"), "X.DAT"};
    EXPECT_EQ(split.components, expected);
}

} // namespace
