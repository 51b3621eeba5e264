#include "platform/dosfs/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace {

using platform::dosfs::MemoryFileSystem;
using SaveStep = MemoryFileSystem::SaveStep;

TEST(MemoryFileSystem, AFailedSaveAtAnyStepKeepsTheOldFileAndAddsNoFile)
{
    for (const SaveStep step : {SaveStep::Create, SaveStep::Write, SaveStep::Rename}) {
        MemoryFileSystem fs;
        fs.addFile("\\DATA\\OLD.DAT", "old");
        fs.failSaveAt(step);
        EXPECT_FALSE(fs.writeFile("\\data\\old.dat", "new")) << static_cast<int>(step);
        EXPECT_EQ(*fs.file("\\DATA\\OLD.DAT"), "old") << static_cast<int>(step);
        EXPECT_EQ(fs.filePaths(), std::vector<std::string>{"/DATA/OLD.DAT"});
    }
}

TEST(MemoryFileSystem, ASaveFaultOnOneFileLetsTheOthersThrough)
{
    MemoryFileSystem fs;
    fs.failSaveAt(SaveStep::Write, "PIC.G1");
    EXPECT_TRUE(fs.writeFile("PIC.B1", "b"));
    EXPECT_FALSE(fs.writeFile("pic.g1", "g"));
    EXPECT_EQ(fs.filePaths(), std::vector<std::string>{"PIC.B1"});
}

TEST(MemoryFileSystem, TheDiskFillsAfterItsFreeBytesAndAReplacementFreesTheOldBytes)
{
    MemoryFileSystem fs;
    fs.setFreeSpace(10);
    EXPECT_TRUE(fs.writeFile("A", "123456"));
    EXPECT_FALSE(fs.writeFile("B", "12345")); // 4 bytes are left
    EXPECT_TRUE(fs.writeFile("A", "1234"));   // room for the new copy beside the old one
    EXPECT_EQ(fs.freeSpace(), 6u);
    EXPECT_EQ(fs.file("B"), nullptr);
}

TEST(MemoryFileSystem, ReadOnlyDiskRefusesSavesAndRemovalsButReads)
{
    MemoryFileSystem fs;
    fs.addFile("A.DAT", "a");
    fs.setReadOnly(true);
    std::string bytes;
    EXPECT_TRUE(fs.readFile("a.dat", bytes));
    EXPECT_FALSE(fs.writeFile("A.DAT", "b"));
    EXPECT_FALSE(fs.removeFile("A.DAT"));
    EXPECT_EQ(*fs.file("A.DAT"), "a");
}

TEST(MemoryFileSystem, AVanishingFileIsListedButGoneWhenOpened)
{
    MemoryFileSystem fs;
    fs.addFile("DIR/X.B1", "x");
    fs.vanishOnNextRead("dir\\x.b1");
    EXPECT_TRUE(fs.exists("DIR/X.B1"));
    std::string bytes = "before";
    EXPECT_FALSE(fs.readFile("DIR/X.B1", bytes));
    EXPECT_EQ(bytes, "before");
    EXPECT_FALSE(fs.exists("DIR/X.B1"));
}

TEST(MemoryFileSystem, NamesResolveCaseBlindWithTheExactNameFirst)
{
    MemoryFileSystem fs;
    fs.addFile("abc.dat", "lower");
    fs.addFile("ABC.dat", "mixed");
    std::string bytes;
    ASSERT_TRUE(fs.readFile("abc.dat", bytes));
    EXPECT_EQ(bytes, "lower");
    ASSERT_TRUE(fs.readFile("Abc.DAT", bytes));
    EXPECT_EQ(bytes, "mixed");
    ASSERT_TRUE(fs.writeFile("./ABC.DAT", "new"));
    EXPECT_EQ(*fs.file("ABC.dat"), "new");
    EXPECT_EQ(fs.filePaths().size(), 2u);
}

// The host's refusals: a read-only file is read but neither saved over nor deleted, a device
// is refused for all three, a file larger than the read allows is not read; a set save with
// one refused file replaces none.
TEST(MemoryFileSystem, ReadOnlyFilesDevicesAndOversizedFilesAreRefused)
{
    MemoryFileSystem fs;
    fs.addFile("RO.DAT", "old");
    fs.setReadOnlyFile("ro.dat");
    fs.addDevice("CON.DAT");
    fs.addFile("A.B1", "a");
    std::string bytes;
    EXPECT_TRUE(fs.readFile("RO.DAT", bytes));
    EXPECT_FALSE(fs.writeFile("RO.DAT", "new"));
    EXPECT_FALSE(fs.removeFile("RO.DAT"));
    EXPECT_FALSE(fs.readFile("CON.DAT", bytes));
    EXPECT_FALSE(fs.writeFile("CON.DAT", "x"));
    EXPECT_FALSE(fs.removeFile("CON.DAT"));
    EXPECT_FALSE(fs.readFile("RO.DAT", bytes, 2));
    const platform::dosfs::FileWrite set[] = {{"A.B1", "new"}, {"RO.DAT", "new"}};
    EXPECT_FALSE(fs.writeFiles(set));
    EXPECT_EQ(*fs.file("A.B1"), "a");
    EXPECT_EQ(*fs.file("RO.DAT"), "old");
}

} // namespace
