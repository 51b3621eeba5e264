#include "data/observation_file.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/text/Sjis.h"
#include "shell/Application.h"
#include "tests/support/TempFolder.h"
#include "tools/ScriptedPrompts.h"
#include "tools/render.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::TempFolder;

const std::string Broadcasts = std::string(NIMRO_TEST_DIR) + "/data/fixtures/broadcast/";

struct RenderRun {
    int status;
    std::string out;
    std::string err;
};

RenderRun render(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = nimro10::runRender(args, out, err);
    return {status, out.str(), err.str()};
}

void replaceInFile(const fs::path& path, const std::string& from, const std::string& to)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << bytes;
}

// Import the manuscript, save it as .DAT, check the file against the same manuscript: no
// difference and exit status 0; one typed value changed: one line and exit status 1.
TEST(Render, BroadcastImportedSavedAndCheckedAgrees)
{
    const TempFolder folder("nimro_tools_broadcast");
    const std::string dat = (folder.path() / "TODAY.DAT").string();
    const RenderRun load = render({"--load-broadcast", Broadcasts + "day0_12.txt", "--map",
                                   "--isobars", "--fronts", "--save-obs", dat});
    ASSERT_EQ(load.status, 0) << load.err;
    EXPECT_NE(load.out.find("各地の天気: 15 地点\n"), std::string::npos) << load.out;
    EXPECT_NE(load.out.find("地点表にない地点: 広島"), std::string::npos) << load.out;

    const RenderRun agree =
        render({"--load-obs", dat, "--check-broadcast", Broadcasts + "day0_12.txt"});
    EXPECT_EQ(agree.status, 0) << agree.err;
    EXPECT_EQ(agree.out, "");

    replaceInFile(dat, " 1015 ,  22", " 1016 ,  22");
    const RenderRun typo =
        render({"--load-obs", dat, "--check-broadcast", Broadcasts + "day0_12.txt"});
    EXPECT_EQ(typo.status, 1) << typo.err;
    EXPECT_EQ(typo.out, "那覇: 気圧 放送 1015 / 入力 1016\n");

    const RenderRun refused = render({"--load-broadcast", Broadcasts + "not_a_broadcast.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("読めるところがありません"), std::string::npos) << refused.err;
}

// In the window: the observation load takes the manuscript and shows the report in a box; the
// check lists the difference and rings the differing station on the map.
TEST(Window, BroadcastLoadShowsTheReportAndTheCheckRingsTheStation)
{
    platform::HeadlessBackend backend;
    platform::dosfs::HostFileSystem files;
    nimro10::ScriptedPrompts prompts;
    nimro10::ApplicationSetup setup;
    setup.backend = &backend;
    setup.fileSystem = &files;
    setup.prompts = &prompts;
    setup.introduction = nimro10::Introduction::Skip;
    nimro10::Application app(std::move(setup));
    app.start();
    prompts.queueFile(Broadcasts + "day0_12.txt");
    app.mainWindow().cntLoad_Click();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(platform::sjisToUtf8(prompts.messages()[0].title), "放送原稿の読みこみ");
    EXPECT_EQ(app.state().GyogyouSuu, 13);

    prompts.clearMessages();
    app.state().TenkiData(1, 4) = 1016;
    app.mainWindow().cntTizu_Click();
    prompts.queueFile(Broadcasts + "day0_12.txt");
    app.mainWindow().cntCheck_Click();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(platform::sjisToUtf8(prompts.messages()[0].text), "那覇: 気圧 放送 1015 / 入力 1016");
    // 那覇 lies at (207, 260); the ring passes 7 pixels to its right.
    EXPECT_EQ(app.machine().graphics.pixel(214, 260), 12);
    EXPECT_NE(app.machine().graphics.pixel(173 + 7, 270), 12);
}

} // namespace
