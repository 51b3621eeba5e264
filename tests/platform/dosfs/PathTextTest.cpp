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
        {"C:\\DATA", "X.DAT", "C:\\DATA\\X.DAT"},
        {"C:\\DATA\\", "X.DAT", "C:\\DATA\\X.DAT"},
        {"/tmp/", "X.DAT", "/tmp/X.DAT"},
        {"", "X.DAT", "X.DAT"},
        // 表 ends in the byte 0x5C, which is no separator there.
        {sjis("表"), "X.DAT", sjis("表") + "\\X.DAT"},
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

// A long path in a message is cut in its middle at whole characters, so that the reason after
// it stays on the box's line of 76 bytes; the end of the path (the file's name) stays longest.
TEST(FileFailure, ALongPathIsCutInTheMiddleAndTheReasonStays)
{
    std::string path = "C:\\";
    for (int i = 0; i < 30; ++i)
        path += sjis("表") + "\\";
    path += "LONGNAME.DAT";
    const auto status = platform::dosfs::fileFailure(path, "が見つかりません");
    EXPECT_LE(status.message.size(), 76u);
    EXPECT_TRUE(status.message.ends_with(sjis("LONGNAME.DAT」が見つかりません")));
    EXPECT_TRUE(status.message.starts_with(sjis("「C:\\")));
    EXPECT_NE(status.message.find(sjis("…")), std::string::npos);
    // Never a half character: the message converts back whole.
    EXPECT_EQ(platform::utf8ToSjisLossy(platform::sjisToUtf8(status.message)), status.message);
    EXPECT_EQ(platform::dosfs::fileFailure("A.DAT", "が見つかりません").message,
              sjis("「A.DAT」が見つかりません"));
}

} // namespace
