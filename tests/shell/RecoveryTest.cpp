#include "shell/recovery.h"

#include "data/builtin_tables.h"
#include "data/isobar_file.h"
#include "data/observation_file.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dosfs/HostFileSystem.h"
#include "platform/dosfs/HostNames.h"
#include "platform/text/Sjis.h"
#include "shell/Application.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/replay_script.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::sjis;

// 石垣島 typed in the station form: 北 3 晴れ 1012 hPa 24 degrees, entered with データ入力.
constexpr const char* TypedRow = R"(key Return
key GRPH
key Right
key Down
key Return
key Up
key Up
key Up
key Up
key Up
key Up
key Up
key Tab
text 3
key Tab
key Down
key Tab
text 12
key Tab
text 24
key Tab
key Return
)";

// The lines of a script that open 天気図 and choose its row `row` (from 1) with the keyboard.
std::string chartMenuRow(int row)
{
    std::string lines = "key GRPH\nkey Right\nkey Right\n";
    for (int i = 0; i < row; ++i)
        lines += "key Down\n";
    return lines + "key Return\n";
}

// WINTER.DAT loaded, its isobars drawn (等圧線の表示) and corrected by mouse (等圧線の修正、保存:
// 気圧　＋, then a right click that raises node (10, 11) by 2 hPa).
std::string correctedGrid()
{
    return "key Return\nkey GRPH\nkey Down\nkey Return\ntext WINTER.DAT\nkey Return\n" +
           chartMenuRow(3) + chartMenuRow(8) + "click 62 7\nclick 20 10 right\n";
}

std::vector<platform::Event> events(std::string_view script)
{
    std::vector<platform::Event> out;
    for (const nimro10::ScriptItem& item : nimro10::parseReplayScript(script).items)
        if (const auto* event = std::get_if<platform::Event>(&item.what))
            out.push_back(*event);
    return out;
}

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The pressure of 石垣島's row; -1 when the station is not listed.
float ishigakiPressure(const nimro10::ProgramState& state)
{
    for (int i = 0; i < state.TenkiSuu; ++i)
        if (state.TitenName(i) == sjis("石垣島"))
            return state.TenkiData(i, 4);
    return -1;
}

class RecoveryTest : public ::testing::Test {
  protected:
    testing_support::TempFolder m_root{"recovery"};
    fs::path m_state = m_root.path() / "state";
    fs::path m_work = m_root.path() / "work";
    fs::path copyPath() const { return m_state / "recovery.DAT"; }
    fs::path isobarCopyPath() const { return m_state / "recovery.CNT"; }

    void SetUp() override
    {
        fs::create_directories(m_state);
        fs::create_directories(m_work);
        fs::copy_file(fs::path(NIMRO_SOURCE_DIR) / "samples" / "WINTER.DAT", m_work / "WINTER.DAT");
    }

    // The program in a process of its own, fed the events on the engine's own boxes; the
    // process is killed once it has handled them all, or ends after a closed window.
    void runAndEnd(const std::vector<platform::Event>& input, bool kill)
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Nothing of the test may go on in the child, whatever happens in it.
            try {
                ::close(ready[0]);
                platform::HeadlessBackend backend(input);
                platform::dosfs::HostFileSystem files;
                nimro10::ApplicationSetup setup;
                setup.backend = &backend;
                setup.fileSystem = &files;
                setup.folders.startFolder = platform::dosfs::dosPathOfHost(m_work.string());
                setup.stateFolder = platform::dosfs::dosPathOfHost(m_state.string());
                nimro10::Application application(std::move(setup));
                application.run();
                if (kill) {
                    if (::write(ready[1], "r", 1) != 1)
                        ::_exit(2);
                    for (;;)
                        ::pause();
                }
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        if (kill) {
            char done = 0;
            ASSERT_EQ(::read(ready[0], &done, 1), 1);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        if (kill)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // A new start over the state folder, on the host's disk, answering the question with
    // `answer`.
    struct Start {
        platform::HeadlessBackend backend;
        platform::dosfs::HostFileSystem files;
        shell_test::AnsweringPrompts prompts;
        std::unique_ptr<nimro10::Application> app;
        nimro10::ProgramState& state() { return app->state(); }
        nimro10::Nimro10& main() { return app->mainWindow(); }
    };
    std::unique_ptr<Start> restart(platform::ui::Answer answer)
    {
        auto start = std::make_unique<Start>();
        start->prompts.answers.push_back(answer);
        nimro10::ApplicationSetup setup;
        setup.backend = &start->backend;
        setup.fileSystem = &start->files;
        setup.prompts = &start->prompts;
        setup.introduction = nimro10::Introduction::Skip;
        setup.stateFolder = platform::dosfs::dosPathOfHost(m_state.string());
        start->app = std::make_unique<nimro10::Application>(std::move(setup));
        start->app->start();
        return start;
    }
    std::string inWork(const std::string& name) const
    {
        return platform::dosfs::dosPathOfHost((m_work / name).string());
    }
};

// What was typed since the last save comes back after the process was killed and after the
// window was closed with 終了ｏｋ？ answered はい; declining the offer removes the copy.
TEST_F(RecoveryTest, ATypedRowComesBackAfterAKillOrAClosedWindow)
{
    struct Case {
        const char* what;
        bool kill;
        platform::ui::Answer answer;
    };
    const Case cases[] = {
        {"killed, brought back", true, platform::ui::Answer::Yes},
        {"window closed, brought back", false, platform::ui::Answer::Yes},
        {"killed, declined", true, platform::ui::Answer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(copyPath());
        std::vector<platform::Event> input = events(TypedRow);
        if (!c.kill) {
            input.emplace_back(platform::QuitEvent{true});
            input.emplace_back(platform::KeyEvent{platform::Key::Return, 0, platform::ModNone});
        }
        runAndEnd(input, c.kill);
        ASSERT_TRUE(fs::exists(copyPath()));
        nimro10::ProgramState check;
        nimro10::initialiseState(check);
        ASSERT_TRUE(nimro10::loadObservationText(check, read(copyPath())));
        EXPECT_EQ(ishigakiPressure(check), 1012.0f);

        const auto app = restart(c.answer);
        ASSERT_EQ(app->prompts.shown.size(), 1u);
        EXPECT_EQ(app->prompts.shown[0].text, nimro10::recoveryQuestion());
        if (c.answer == platform::ui::Answer::Yes) {
            EXPECT_EQ(ishigakiPressure(app->state()), 1012.0f);
            EXPECT_TRUE(fs::exists(copyPath())); // until the data are saved
        } else {
            EXPECT_EQ(ishigakiPressure(app->state()), 0.0f);
            EXPECT_FALSE(fs::exists(copyPath()));
        }
    }
}

// The copy follows the data event by event: a change writes it, a save or a load that makes the
// data what is on the disk removes it, a motion of the mouse writes nothing; a start without a
// copy asks nothing.
TEST_F(RecoveryTest, TheCopyIsKeptOnlyWhileTheDataDifferFromTheLastSaveOrLoad)
{
    const auto app = restart(platform::ui::Answer::Yes);
    EXPECT_TRUE(app->prompts.shown.empty());
    platform::ui::EventLoop& loop = app->app->loop();
    const platform::Event key = platform::KeyEvent{platform::Key::Escape, 0, platform::ModNone};
    const platform::Event motion = platform::MouseEvent{platform::MouseEvent::Kind::Motion};

    app->prompts.files.push_back(inWork("WINTER.DAT"));
    app->main().cntLoad_Click();
    ASSERT_GT(ishigakiPressure(app->state()), 0.0f);
    loop.dispatch(key);
    EXPECT_FALSE(fs::exists(copyPath())) << "just loaded";
    app->main().cntTouatu2_Click();
    loop.dispatch(key);
    EXPECT_FALSE(fs::exists(copyPath())) << "a computed grid holds nothing to keep";

    app->main().cntNew2_Click();
    loop.dispatch(motion);
    EXPECT_FALSE(fs::exists(copyPath())) << "a motion writes nothing";
    loop.dispatch(key);
    ASSERT_TRUE(fs::exists(copyPath())) << "erased";
    nimro10::ProgramState erased = app->state();
    ASSERT_TRUE(nimro10::prepareObservationSave(erased));
    EXPECT_EQ(read(copyPath()), nimro10::observationFileText(erased));

    app->prompts.files.push_back(inWork("SAVED.DAT"));
    app->main().cntSave_Click();
    EXPECT_FALSE(fs::exists(copyPath())) << "saved";
    EXPECT_TRUE(fs::exists(m_work / "SAVED.DAT"));
    loop.dispatch(key);
    EXPECT_FALSE(fs::exists(copyPath())) << "unchanged since the save";
}

// Corrections by mouse are kept too, as the isobar file a save would write, beside the
// observation file; bringing the copy back puts the corrected grid back.
TEST_F(RecoveryTest, ACorrectedGridComesBackAfterAKill)
{
    const nimro10::LONG computed = [this] {
        const auto plain = restart(platform::ui::Answer::Yes);
        plain->prompts.files.push_back(inWork("WINTER.DAT"));
        plain->main().cntLoad_Click();
        plain->main().cntTouatu2_Click();
        return plain->state().KiatuGrid(10, 11);
    }();
    ASSERT_FALSE(fs::exists(copyPath()));

    runAndEnd(events(correctedGrid()), true);
    ASSERT_TRUE(fs::exists(copyPath()));
    ASSERT_TRUE(fs::exists(isobarCopyPath()));
    nimro10::ProgramState left;
    nimro10::initialiseState(left);
    ASSERT_TRUE(nimro10::loadIsobarText(left, read(isobarCopyPath())));
    EXPECT_EQ(left.KiatuGrid(10, 11), computed + 2 * left.KiatuScale);

    const auto app = restart(platform::ui::Answer::Yes);
    ASSERT_EQ(app->prompts.shown.size(), 1u);
    EXPECT_EQ(app->state().KiatuGrid(10, 11), computed + 2 * left.KiatuScale);
    EXPECT_GT(ishigakiPressure(app->state()), 0.0f) << "WINTER.DAT's rows come back with it";

    // The grid computed afresh (an entry form opened drops it) holds no correction to keep.
    app->main().cntTenki_Click();
    app->main().cntTouatu2_Click();
    app->app->loop().dispatch(platform::KeyEvent{platform::Key::Escape, 0, platform::ModNone});
    EXPECT_FALSE(fs::exists(isobarCopyPath()));
}

} // namespace
