// The programs on the host's own disk, run as processes: save records planted in a folder,
// names that differ only in case or have several dots, two outputs of one save that are one
// file, the file-size limit, access lists and extended attributes, a FAT volume through FUSE
// and a small tmpfs that fills.
#include "platform/dosfs/HostFileSystem.h"
#include "tests/reliability/ReliabilityRig.h"
#include "tests/support/SetRecord.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace reliability {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void put(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Everything a folder holds, for "nothing changed": each name with its bytes, its link
// target, or its kind.
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            seen[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            seen[name] = bytesOf(entry.path());
        else
            seen[name] = entry.is_fifo() ? "fifo" : "folder";
    }
    return seen;
}

// Runs its action when it goes: a volume mounted by a test is unmounted however the test ends.
struct AtEnd {
    std::function<void()> action;
    ~AtEnd() { action(); }
};

// A process id no process has any more.
pid_t goneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class HostDisk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_root = testing_support::makeTempFolder("hostdisk");
        for (const char* sample : {"WINTER.DAT", "SUMMER.DAT", "SPRING.DAT", "FORG.001", "FPN.MSG",
                                   "HIMA.B1", "HIMA.R1", "HIMA.G1", "HIMA.E1"})
            fs::copy_file(std::string(NIMRO_SOURCE_DIR) + "/samples/" + sample, m_root / sample);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Runs a shell command in `folder` (the test's folder when empty), with at most
    // `fileSizeLimit` bytes per file written when it is not 0; its wait status and its output.
    int run(const std::string& command, std::string& output, const std::string& input = "",
            rlim_t fileSizeLimit = 0, const fs::path& folder = {})
    {
        const fs::path where = folder.empty() ? m_root : folder;
        put(m_root / "input.txt", input);
        const std::string line = "cd '" + where.string() + "' && LC_ALL=C.UTF-8 " + command +
                                 " < '" + (m_root / "input.txt").string() + "' > '" +
                                 (m_root / "output.txt").string() + "' 2>&1";
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (fileSizeLimit != 0 && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(99);
            ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(98);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        output = bytesOf(m_root / "output.txt");
        fs::remove(m_root / "output.txt");
        fs::remove(m_root / "input.txt");
        return status;
    }

    std::string render() const { return NIMRO_RENDER; }

    fs::path m_root;
};

// A record of a cut-off save planted in a folder is carried out only as far as it moves the
// program's own temporaries of that folder over regular files of that folder. Opening the
// folder (nimro-render loading a file there, the file dialog listing it) must not touch a file
// elsewhere, create one, follow a link, open a named pipe or move the user's own files.
TEST_F(HostDisk, APlantedSaveRecordNeverActsOutsideItsFolder)
{
    const std::string gone = ".~nimro." + std::to_string(goneProcess());
    const std::string temporary = gone + ".1.tmp";
    const auto entry = [](char how, const std::string& from, const std::string& to) {
        return how + from + '\0' + to + '\0';
    };
    using testing_support::checkedEntry;
    const std::string& checked = testing_support::CheckedRecordMark;
    const fs::path outside = m_root / "outside";
    const fs::path in = m_root / "in";
    const std::string out = outside.string();
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    // clang-format off
    const Case cases[] = {
        {"absolute paths to a file elsewhere", [&] {
            put(outside / temporary, "evil");
            put(in / ".~nimro.set", entry('R', out + "/" + temporary, out + "/VICTIM.DAT") + "E");
        }},
        {"a path up and out of the folder", [&] {
            put(in / temporary, "evil");
            put(in / ".~nimro.set", entry('R', temporary, "../outside/VICTIM.DAT") + "E");
        }},
        {"a new file elsewhere", [&] {
            put(in / temporary, "evil");
            put(in / ".~nimro.set", entry('R', temporary, out + "/NEW.DAT") + "E");
        }},
        {"a named pipe as the temporary, written into a file", [&] {
            ::mkfifo((in / temporary).c_str(), 0600);
            put(in / ".~nimro.set", entry('C', temporary, "A.DAT") + "E");
        }},
        {"a named pipe as the file replaced", [&] {
            put(in / temporary, "evil");
            put(in / ".~nimro.set", entry('C', temporary, "PIPE") + "E");
        }},
        {"a link to a file elsewhere as the file replaced", [&] {
            put(in / temporary, "evil");
            fs::create_symlink("../outside/VICTIM.DAT", in / "LINK.DAT");
            put(in / ".~nimro.set",
                entry('C', temporary, "LINK.DAT") + entry('R', temporary, "LINK.DAT") + "E");
        }},
        {"the record a link to a record elsewhere", [&] {
            put(in / temporary, "evil");
            put(outside / "record", entry('R', temporary, "A.DAT") + "E");
            fs::create_symlink("../outside/record", in / ".~nimro.set");
        }},
        {"the record a named pipe", [&] { ::mkfifo((in / ".~nimro.set").c_str(), 0600); }},
        {"a temporary that is another name of a file elsewhere", [&] {
            fs::create_hard_link(outside / "VICTIM.DAT", in / temporary);
            put(in / ".~nimro.set", entry('R', temporary, "B.DAT") + "E");
        }},
        {"the user's own files, no temporaries", [&] {
            put(in / ".~nimro.set", entry('R', "A.DAT", "B.DAT") + "E");
        }},
        {"a record with sums naming files elsewhere by absolute paths", [&] {
            put(outside / temporary, "evil");
            put(in / ".~nimro.set", checked + checkedEntry('R', out + "/" + temporary,
                                                           out + "/VICTIM.DAT", "evil") + "E");
        }},
        {"a record with sums: a named pipe as the file replaced", [&] {
            put(in / temporary, "evil");
            put(in / ".~nimro.set", checked + checkedEntry('R', temporary, "PIPE", "evil") + "E");
        }},
        {"a record with sums: a named pipe as the file replaced already", [&] {
            put(in / ".~nimro.set", checked + checkedEntry('C', temporary, "PIPE", "") + "E");
        }},
        {"a record with sums: a temporary that links to a file elsewhere", [&] {
            fs::create_symlink("../outside/VICTIM.DAT", in / temporary);
            put(in / ".~nimro.set", checked + checkedEntry('R', temporary, "B.DAT", "victim") + "E");
        }},
        {"a record with sums naming the user's own files", [&] {
            put(in / ".~nimro.set", checked + checkedEntry('R', "A.DAT", "B.DAT", "b") + "E");
        }},
        {"a record of the older pattern", [&] {
            put(outside / temporary, "evil");
            put(in / (gone + ".3.set"),
                entry('R', out + "/" + temporary, out + "/VICTIM.DAT") + "E");
        }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(in);
        fs::remove_all(outside);
        fs::create_directories(in);
        fs::create_directories(outside);
        fs::copy_file(m_root / "WINTER.DAT", in / "A.DAT");
        put(in / "B.DAT", "b");
        ::mkfifo((in / "PIPE").c_str(), 0600);
        put(outside / "VICTIM.DAT", "victim");
        c.plant();
        const auto elsewhere = snapshot(outside);
        std::string output;
        EXPECT_EQ(run(render() + " --load-obs A.DAT --save-obs B.DAT", output, "", 0, in), 0)
            << output;
        platform::dosfs::HostFileSystem disk;
        std::vector<platform::dosfs::DirectoryEntry> entries;
        EXPECT_TRUE(disk.listDirectory(in.string(), entries));
        EXPECT_EQ(snapshot(outside), elsewhere);
        EXPECT_EQ(bytesOf(in / "A.DAT"), bytesOf(m_root / "WINTER.DAT"));
        EXPECT_EQ(bytesOf(in / "B.DAT"), bytesOf(m_root / "WINTER.DAT"));
        EXPECT_TRUE(fs::is_fifo(in / "PIPE"));
        // Whatever was planted, a picture saves there.
        EXPECT_EQ(run(render() + " --load-picture ../HIMA --save-picture P", output, "", 0, in), 0)
            << output;
        EXPECT_EQ(snapshot(outside), elsewhere);
    }
}

// With WINTER.DAT and winter.dat side by side, each name is its own file; a third spelling
// matches both and is refused naming them. A name with several dots keeps all but its last
// extension.
TEST_F(HostDisk, TheFileNamedIsTheFileActedOn)
{
    const std::string winter = bytesOf(m_root / "WINTER.DAT");
    const std::string summer = bytesOf(m_root / "SUMMER.DAT");
    const std::string spring = bytesOf(m_root / "SPRING.DAT");
    const auto sample = [&](const char* name) {
        const std::string bytes = bytesOf(m_root / name);
        return bytes == winter   ? "winter"
               : bytes == summer ? "summer"
               : bytes == spring ? "spring"
                                 : "other";
    };
    struct Case {
        const char* args;
        bool done;
        const char *upper, *lower, *dotted; // WINTER.DAT, winter.dat, WINTER.2024.DAT after
    };
    const Case cases[] = {
        {"--load-obs SUMMER.DAT --save-obs winter.dat", true, "winter", "summer", "spring"},
        {"--load-obs SUMMER.DAT --save-obs WINTER.DAT", true, "summer", "spring", "spring"},
        {"--load-obs SUMMER.DAT --save-obs WINTER", true, "summer", "spring", "spring"},
        {"--load-obs SUMMER.DAT --save-obs Winter.dat", false, "winter", "spring", "spring"},
        {"--load-obs SUMMER.DAT --save-obs winter", false, "winter", "spring", "spring"},
        {"--load-obs Winter.dat", false, "winter", "spring", "spring"},
        {"--load-obs SUMMER.DAT --save-obs WINTER.2024.DAT", true, "winter", "spring", "summer"},
        {"--load-obs SUMMER.DAT --save-obs WINTER.2024.TXT", true, "winter", "spring", "summer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        put(m_root / "WINTER.DAT", winter);
        put(m_root / "winter.dat", spring);
        put(m_root / "WINTER.2024.DAT", spring);
        std::string output;
        const int status = run(render() + " " + c.args, output);
        EXPECT_EQ(status == 0, c.done) << output;
        if (!c.done) {
            EXPECT_TRUE(contains(output, "決められません（WINTER.DAT、winter.dat）")) << output;
        }
        EXPECT_STREQ(sample("WINTER.DAT"), c.upper);
        EXPECT_STREQ(sample("winter.dat"), c.lower);
        EXPECT_STREQ(sample("WINTER.2024.DAT"), c.dotted);
    }
    // Oskra's picture HIMA (HIMA.B1 ...) beside a picture hima (hima.b1 ...): each loads as
    // itself, though the extensions the load asks for are the program's own.
    for (const char* plane : {"hima.b1", "hima.r1", "hima.g1", "hima.e1"})
        put(m_root / plane, std::string(32000, 'h'));
    for (const char* base : {"HIMA", "hima"}) {
        SCOPED_TRACE(base);
        std::string output;
        ASSERT_EQ(run(render() + " --load-picture " + base + " --save-picture COPY", output), 0)
            << output;
        // The load blanks the rows under the menu bar (19 rows of 80 bytes).
        const std::string plane =
            bytesOf(m_root / (std::string(base) + (base[0] == 'H' ? ".B1" : ".b1")));
        EXPECT_TRUE(bytesOf(m_root / "COPY.b1").substr(19 * 80) == plane.substr(19 * 80));
    }
    // A picture named with dots: its planes keep the dots, the picture SAT stays.
    std::string output;
    put(m_root / "SAT.b1", "old");
    ASSERT_EQ(run(render() + " --load-picture HIMA --save-picture SAT.1221.B1", output), 0)
        << output;
    EXPECT_EQ(bytesOf(m_root / "SAT.1221.b1").size(), 32000u);
    EXPECT_EQ(bytesOf(m_root / "SAT.b1"), "old");
}

// One output of a save that is another output of the same save (a link of either kind, one
// that leads nowhere yet, a name that differs only in case): refused before anything is
// written.
TEST_F(HostDisk, TwoOutputsOfOneSaveThatAreOneFileAreRefused)
{
    const char* planes[] = {"PIC.b1", "PIC.r1", "PIC.g1", "PIC.e1"};
    struct Case {
        const char* what;
        std::function<void()> link;
    };
    // clang-format off
    const Case cases[] = {
        {"a symbolic link", [&] {
            fs::remove(m_root / "PIC.r1");
            fs::create_symlink("PIC.b1", m_root / "PIC.r1");
        }},
        {"a hard link", [&] {
            fs::remove(m_root / "PIC.g1");
            fs::create_hard_link(m_root / "PIC.b1", m_root / "PIC.g1");
        }},
        {"a dangling link to another output", [&] {
            fs::remove(m_root / "PIC.b1");
            fs::remove(m_root / "PIC.e1");
            fs::create_symlink("PIC.b1", m_root / "PIC.e1");
        }},
        {"a dangling link to another output in other case", [&] {
            fs::remove(m_root / "PIC.b1");
            fs::remove(m_root / "PIC.e1");
            fs::create_symlink("pic.B1", m_root / "PIC.e1");
        }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* plane : planes) {
            fs::remove(m_root / plane);
            put(m_root / plane, std::string("old ") + plane);
        }
        c.link();
        const auto before = snapshot(m_root);
        std::string output;
        EXPECT_NE(run(render() + " --load-picture HIMA --save-picture PIC", output), 0);
        EXPECT_TRUE(contains(output, "と同じファイルです")) << output;
        EXPECT_EQ(snapshot(m_root), before);
    }
    // Oskra: a plane file that is a link to another, a 400 x 400 BMP that leads to the 800 x 800
    // one or to a plane file (neither there yet): refused, nothing written.
    fs::create_symlink("OUT.G1", m_root / "OUT.R1");
    fs::create_symlink("S8.BMP", m_root / "S4.bmp");
    fs::create_symlink("P.G1", m_root / "P4.bmp");
    const auto before = snapshot(m_root);
    std::string output;
    EXPECT_NE(run(std::string(OSKRA) + " FORG.001", output, "y\nOUT\nn\nn\n"), 0);
    EXPECT_TRUE(contains(output, "と同じファイルです")) << output;
    run(std::string(OSKRA) + " FORG.001", output, "n\ny\nS4\ny\nS8\n");
    EXPECT_TRUE(contains(output, "同じファイルになります")) << output;
    run(std::string(OSKRA) + " FORG.001", output, "y\nP\ny\nP4\n");
    EXPECT_TRUE(contains(output, "ベタファイルと同じファイルになります")) << output;
    EXPECT_EQ(snapshot(m_root), before);
}

// A file-size limit (ulimit -f) makes a save fail as a full disk does: a message, the old
// file as it was, and the program ends by itself, not by the signal.
TEST_F(HostDisk, ASaveBeyondTheFileSizeLimitFailsLikeAFullDisk)
{
    const std::string replay = NIMRO_REPLAY;
    put(m_root / "save.txt", "key Return\nkey GRPH\nkey Down\nkey Return\ntext WINTER.DAT\n"
                             "key Return\nkey GRPH\nkey Down\nkey Down\nkey Return\n"
                             "text OLD.DAT\nkey Return\n");
    struct Case {
        std::string command, input, reason;
    };
    const Case cases[] = {
        {render() + " --load-obs WINTER.DAT --save-obs OLD.DAT", "", "ディスクがいっぱい"},
        {render() + " --load-picture HIMA --save-picture OLD", "", "ディスクがいっぱい"},
        {std::string(OSKRA) + " FORG.001", "y\nOLD\nn\nn\n", "ディスクがいっぱい"},
        {replay + " save.txt", "", "message box \"注　意\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        fs::copy_file(m_root / "SPRING.DAT", m_root / "OLD.DAT",
                      fs::copy_options::overwrite_existing);
        for (const char* plane : {"OLD.b1", "OLD.r1", "OLD.g1", "OLD.e1", "OLD.G1"})
            put(m_root / plane, "old");
        const auto before = snapshot(m_root);
        std::string output;
        const int status = run(c.command, output, c.input, 1024);
        EXPECT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
        EXPECT_TRUE(contains(output, c.reason)) << output;
        auto after = snapshot(m_root);
        EXPECT_EQ(after, before);
    }
}

// A save keeps the old file's access list and extended attributes, as editors do.
TEST_F(HostDisk, ASaveKeepsAccessListsAndExtendedAttributes)
{
    const fs::path file = m_root / "F.DAT";
    fs::copy_file(m_root / "SPRING.DAT", file);
    ::chmod(file.c_str(), 0640);
    std::string output;
    if (run("setfacl -m u:nobody:rw- F.DAT", output) != 0 ||
        ::setxattr(file.c_str(), "user.origin", "radio", 5, 0) != 0)
        GTEST_SKIP() << "no access lists or attributes here: " << output;
    std::string acl;
    ASSERT_EQ(run("getfacl -c F.DAT", acl), 0);
    struct stat before {};
    ::stat(file.c_str(), &before);
    ASSERT_EQ(run(render() + " --load-obs SUMMER.DAT --save-obs F.DAT", output), 0) << output;
    EXPECT_EQ(bytesOf(file), bytesOf(m_root / "SUMMER.DAT"));
    std::string aclAfter;
    ASSERT_EQ(run("getfacl -c F.DAT", aclAfter), 0);
    EXPECT_EQ(aclAfter, acl);
    EXPECT_TRUE(contains(aclAfter, "user:nobody:rw-")) << aclAfter;
    char value[16] = {};
    EXPECT_EQ(::getxattr(file.c_str(), "user.origin", value, sizeof value), 5);
    EXPECT_EQ(std::string(value), "radio");
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

// A FAT volume through FUSE keeps no modes or owners: saves over its files go on.
TEST_F(HostDisk, SavesGoOnWhereTheHostCannotSetModes)
{
    const fs::path volume = m_root / "fat";
    fs::create_directory(volume);
    std::string output;
    if (::access("/dev/fuse", R_OK | W_OK) != 0 ||
        run("mkfs.vfat -C fat.img 4096 && fusefat -o rw+ fat.img fat", output) != 0)
        GTEST_SKIP() << "no FUSE FAT volume here: " << output;
    const AtEnd unmount{[&] {
        std::string ignored;
        run("fusermount -u fat", ignored);
    }};
    struct Case {
        const char* args;
        const char* file;
        std::size_t size;
    };
    const Case cases[] = {
        {"--load-obs ../WINTER.DAT --save-obs NEW.DAT", "NEW.DAT", 0},
        {"--load-obs ../SUMMER.DAT --save-obs NEW.DAT", "NEW.DAT", 0},
        {"--load-picture ../HIMA --save-picture PIC", "PIC.b1", 32000},
        {"--load-picture ../HIMA --cls --save-picture PIC", "PIC.b1", 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(render() + " " + c.args, output, "", 0, volume), 0) << output;
        if (c.size != 0) {
            EXPECT_EQ(bytesOf(volume / c.file).size(), c.size);
        }
    }
    EXPECT_EQ(bytesOf(volume / "NEW.DAT"), bytesOf(m_root / "SUMMER.DAT"));
}

// A small tmpfs that a picture does not fit on: the save fails with a message and the old
// picture stays whole; a save that fits still works.
TEST_F(HostDisk, ASmallTmpfsThatFillsKeepsTheOldPicture)
{
    const fs::path volume = m_root / "small";
    fs::create_directory(volume);
    if (::mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=96k") != 0)
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const AtEnd unmount{[&] { ::umount(volume.c_str()); }};
    for (const char* plane : {"PIC.b1", "PIC.r1", "PIC.g1", "PIC.e1"})
        put(volume / plane, std::string(16000, 'o'));
    const auto before = snapshot(volume);
    std::string output;
    EXPECT_NE(run(render() + " --load-picture ../HIMA --save-picture PIC", output, "", 0, volume),
              0);
    EXPECT_TRUE(contains(output, "ディスクがいっぱい")) << output;
    EXPECT_EQ(snapshot(volume), before);
    EXPECT_EQ(run(render() + " --load-obs ../WINTER.DAT --save-obs W.DAT", output, "", 0, volume),
              0)
        << output;
}

} // namespace
} // namespace reliability
