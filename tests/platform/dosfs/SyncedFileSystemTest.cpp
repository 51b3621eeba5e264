// Changes reach lasting storage before a save reports success, and only changes inside the
// stored folder are made.

#include "platform/dosfs/SyncedFileSystem.h"

#include "platform/dosfs/MemoryFileSystem.h"
#include "platform/dosfs/PathText.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::dosfs;

struct Synced : ::testing::Test {
    MemoryFileSystem memory;
    int flushes = 0;
    int refreshes = 0;
    bool flushWorks = true;
    SyncedFileSystem files{memory, "/nimro",
                           FolderStorage{[this] {
                                             ++flushes;
                                             return flushWorks;
                                         },
                                         [this] { ++refreshes; }}};

    void SetUp() override { memory.addDirectory("/nimro"); }
};

TEST_F(Synced, EverySaveAndRemovalIsFlushedAndEveryListingRefreshed)
{
    EXPECT_TRUE(files.writeFile("/nimro/A.DAT", "1"));
    EXPECT_TRUE(files.removeFile("/nimro/A.DAT"));
    std::string bytes;
    files.readFile("/nimro/B.DAT", bytes);
    files.exists("/nimro/A.DAT");
    EXPECT_EQ(flushes, 2);
    EXPECT_EQ(refreshes, 0);
    std::vector<DirectoryEntry> entries;
    EXPECT_TRUE(files.listDirectory("/nimro", entries));
    EXPECT_EQ(refreshes, 1);
}

TEST_F(Synced, ASaveThatCannotBeFlushedFailsAsOnAFullDisk)
{
    flushWorks = false;
    const Status status = files.writeFile("/nimro/A.DAT", "1");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message,
              fileFailure("/nimro/A.DAT", "に書き込めません（ディスクがいっぱいかもしれません）")
                  .message);
}

TEST_F(Synced, AFailedSaveKeepsTheInnerMessageAndIsFlushedToo)
{
    memory.setReadOnly(true);
    MemoryFileSystem readOnly;
    readOnly.addDirectory("/nimro");
    readOnly.setReadOnly(true);
    const std::string expected = readOnly.writeFile("/nimro/A.DAT", "1").message;
    const Status status = files.writeFile("/nimro/A.DAT", "1");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message, expected);
    EXPECT_EQ(flushes, 1);
}

TEST_F(Synced, OnlyPathsInsideTheFolderAreInside)
{
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"/nimro\\A.DAT", true},
        {"\\NIMRO\\a.dat", true},
        {"A.DAT", true}, // from the folder, where the program works
        {"/nimro/sub/X.CNT", true},
        {"/nimro/./sub/../A.DAT", true},
        {"/nimro", false},
        {"/nimro/", false},
        {"/tmp/A.DAT", false},
        {"/nimro/../A.DAT", false},
        {"../A.DAT", false},
        {"/nimro/../tmp/A.DAT", false},
        {"/nimroX/A.DAT", false},
        {"C:\\A.DAT", false},
        {"/A.DAT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.insideFolder(c.path), c.inside) << c.path;
}

TEST_F(Synced, ChangesOutsideTheFolderAreRefusedWithAMessage)
{
    memory.addFile("/tmp/OLD.DAT", "old");
    const FileWrite both[] = {
        {"/nimro/A.DAT", "1"},
        {"/tmp/B.DAT", "2"},
    };
    const Status refused[] = {files.writeFile("/tmp/A.DAT", "1"), files.writeFiles(both),
                              files.removeFile("/tmp/OLD.DAT")};
    for (const Status& status : refused) {
        EXPECT_FALSE(status);
        EXPECT_NE(status.message.find("/nimro"), std::string::npos);
    }
    EXPECT_FALSE(memory.exists("/tmp/A.DAT"));
    EXPECT_FALSE(memory.exists("/nimro/A.DAT"));
    EXPECT_TRUE(memory.exists("/tmp/OLD.DAT"));
    EXPECT_EQ(flushes, 0);
}

} // namespace
