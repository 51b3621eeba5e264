#include "ReceiverPattern.h"
#include "converter/Console.h"
#include "converter/Oskra.h"
#include "converter/Picture.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "platform/text/Sjis.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using oskra::ExitCode;
using platform::sjis;
using platform::dosfs::MemoryFileSystem;

struct RunResult {
    ExitCode code;
    std::string shown; // Shift-JIS
};

RunResult run(MemoryFileSystem& fs, const std::string& answers)
{
    std::istringstream in(answers);
    std::ostringstream out;
    oskra::Console console(in, out, "CP932");
    const ExitCode code = oskra::runOskra(std::string("FORG.001"), console, fs);
    return {code, out.str()};
}

TEST(OskraRun, DefaultNamesWriteEveryOutputWithProgressInOrder)
{
    MemoryFileSystem fs;
    fs.addFile("FORG.001", oskra::test::patternReceiverFile());
    const RunResult result = run(fs, "Y\n\ny\n\nY\n\n");
    ASSERT_EQ(result.code, ExitCode::Done) << platform::sjisToUtf8(result.shown);
    const std::vector<std::string> expected{"FORG.001", "HIMA.B1",  "HIMA.E1",   "HIMA.G1",
                                            "HIMA.R1",  "HIMA.RGB", "HIMA4.bmp", "HIMA8.BMP"};
    EXPECT_EQ(fs.filePaths(), expected);
    EXPECT_EQ(fs.file("HIMA.G1")->size(), 32000u);
    const std::string progress[] = {"800x800 ＢＭＰファイル保存中",
                                    "べたファイル保存中",
                                    "  １プレーン終了",
                                    "  ２プレーン終了",
                                    "  ３プレーン終了",
                                    "ＢＭＰファイル保存中\n",
                                    "\r 399  ライン",
                                    "\r 0  ライン\n"};
    std::size_t at = 0;
    for (const std::string& line : progress) {
        const std::size_t found = result.shown.find(sjis(line), at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
}

TEST(OskraRun, UnreadableOrShortInputFailsAndWritesNothing)
{
    for (const bool present : {false, true}) {
        MemoryFileSystem fs;
        if (present)
            fs.addFile("FORG.001", std::string(oskra::ReceiverFile_bytes - 1, '\x55'));
        const RunResult result = run(fs, "y\n\ny\n\ny\n\n");
        EXPECT_EQ(result.code, ExitCode::Failed);
        EXPECT_NE(result.shown.find("FORG.001"), std::string::npos);
        EXPECT_EQ(fs.filePaths().size(), present ? 1u : 0u);
    }
}

TEST(OskraRun, AnOutputThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    MemoryFileSystem fs;
    fs.addFile("FORG.001", oskra::test::patternReceiverFile());
    fs.addFile("HIMA.E1", "old");
    fs.failSaveAt(MemoryFileSystem::SaveStep::Write, "HIMA.E1");
    const RunResult result = run(fs, "y\n\nn\nn\n");
    EXPECT_EQ(result.code, ExitCode::Failed);
    EXPECT_NE(result.shown.find(sjis("「HIMA.E1」")), std::string::npos);
    EXPECT_EQ(*fs.file("HIMA.E1"), "old");
    EXPECT_EQ(fs.file("HIMA.R1"), nullptr); // the run stopped at the first failure
}

} // namespace

namespace {

// The committed sample plane files are what the converter makes of the committed recording.
TEST(OskraRun, SamplePlaneFilesAreTheConversionOfTheSampleRecording)
{
    platform::dosfs::HostFileSystem fs;
    const std::string samples = std::string(NIMRO_SOURCE_DIR) + "/samples/";
    std::string receiver;
    ASSERT_TRUE(fs.readFile(samples + "FORG.001", receiver));
    ASSERT_EQ(receiver.size(), oskra::ReceiverFile_bytes);
    const oskra::Converted converted = oskra::convertPicture(receiver, false);
    const std::pair<const char*, int> planes[] = {{"B1", 3}, {"R1", 0}, {"G1", 1}, {"E1", 2}};
    for (const auto& [extension, bit] : planes) {
        std::string bytes;
        ASSERT_TRUE(fs.readFile(samples + "hima." + extension, bytes)) << extension;
        EXPECT_EQ(bytes, oskra::planeFile(*converted.canvas, bit)) << extension;
    }
    std::string palette;
    ASSERT_TRUE(fs.readFile(samples + "HIMA.RGB", palette));
    EXPECT_EQ(palette, oskra::greyPaletteFile());
}

} // namespace
