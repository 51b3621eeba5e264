// Changes reach lasting storage before a save reports success.

#include "platform/dosfs/SyncedFileSystem.h"

#include "platform/dosfs/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::dosfs;

struct Synced : ::testing::Test {
    MemoryFileSystem memory;
    int flushes = 0;
    bool flushWorks = true;
    SyncedFileSystem files{memory, [this] {
                               ++flushes;
                               return flushWorks;
                           }};
};

TEST_F(Synced, EverySaveAndRemovalIsFlushed)
{
    EXPECT_TRUE(files.writeFile("A.DAT", "1"));
    EXPECT_TRUE(files.removeFile("A.DAT"));
    std::string bytes;
    files.readFile("B.DAT", bytes);
    files.exists("A.DAT");
    EXPECT_EQ(flushes, 2);
}

TEST_F(Synced, ASaveThatCannotBeFlushedFails)
{
    flushWorks = false;
    const Status status = files.writeFile("A.DAT", "1");
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.message.empty());
}

TEST_F(Synced, AFailedSaveKeepsTheInnerMessageAndIsFlushedToo)
{
    memory.setReadOnly(true);
    MemoryFileSystem readOnly;
    readOnly.setReadOnly(true);
    const std::string expected = readOnly.writeFile("A.DAT", "1").message;
    const Status status = files.writeFile("A.DAT", "1");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message, expected);
    EXPECT_EQ(flushes, 1);
}

} // namespace
