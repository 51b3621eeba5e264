#include "EditingRig.h"
#include "data/isobar_file.h"
#include "editing/sequence_list.h"
#include "platform/graphics/Painter.h"
#include "platform/text/Sjis.h"
#include "platform/text/TextDump.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"

#include <gtest/gtest.h>

namespace nimro10::test {
namespace {

using platform::sjis;

std::vector<std::string> itemsOf(const platform::ItemList& list)
{
    return list.items();
}

platform::ItemList listOf(const std::vector<std::string>& items, int selected)
{
    platform::ItemList list;
    for (const std::string& item : items)
        list.add(item);
    list.select(selected);
    return list;
}

// A list before a command and the list it must leave.
struct ListCase {
    std::vector<std::string> items;
    int selected;
    std::vector<std::string> expected;
    int expectedSelected;
};

TEST(SequenceList, AddReplacesBeforeTheLastEntryElseAppendsAndSelectsTheNext)
{
    const ListCase cases[] = {
        {{}, -1, {"p"}, 0},
        {{"a", "b", "c"}, 2, {"a", "b", "c", "p"}, 3},
        {{"a", "b", "c"}, 0, {"p", "b", "c"}, 1},
        {{"a", "b", "c"}, 1, {"a", "p", "c"}, 2},
        {{"a", "b"}, -1, {"a", "b", "p"}, 2}, // entries but no selection: append
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items.size() << " entries, selected " << c.selected);
        platform::ItemList list = listOf(c.items, c.selected);
        addSequenceEntry(list, "p");
        EXPECT_EQ(itemsOf(list), c.expected);
        EXPECT_EQ(list.selected(), c.expectedSelected);
    }
}

TEST(SequenceList, DeleteRemovesTheSelectedEntryAndSelectsTheOneBefore)
{
    const ListCase cases[] = {
        {{"a"}, 0, {}, -1},
        {{"a", "b", "c"}, 1, {"a", "c"}, 0},
        {{"a", "b", "c"}, 0, {"b", "c"}, -1},
        {{"a", "b"}, -1, {"a", "b"}, -1},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items.size() << " entries, selected " << c.selected);
        platform::ItemList list = listOf(c.items, c.selected);
        removeSequenceEntry(list);
        EXPECT_EQ(itemsOf(list), c.expected);
        EXPECT_EQ(list.selected(), c.expectedSelected);
    }
}

TEST(ContAdd, AsksAgainUntilCancelledAndListsFullNames)
{
    EditingRig rig;
    rig.prompts.files = {ScriptedPrompts::FileAnswer{"C:\\MAPS", "A.CNT"},
                         ScriptedPrompts::FileAnswer{"C:\\", "B.CNT"}, std::nullopt};

    rig.cont.form().button("cmdLoad").click();

    const auto& list = rig.cont.form().listBox("lstFiles").list();
    EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"C:\\MAPS\\A.CNT", "C:\\B.CNT"}));
    ASSERT_EQ(rig.prompts.dialogs.size(), 3u);
    for (const auto& asked : rig.prompts.dialogs) {
        EXPECT_EQ(asked.extra, "*.cnt");
        EXPECT_EQ(asked.title, sjis("等圧線ファイル読み込み"));
        EXPECT_EQ(asked.foreground, 0);
        EXPECT_EQ(asked.background, 7);
        EXPECT_EQ(asked.flags, 0);
    }
}

// Paths wider than the list show their ends, so that entries of one folder can be told apart;
// the entries keep the whole paths.
TEST(ContAdd, LongPathsShowTheirFileNames)
{
    EditingRig rig;
    const std::vector<std::string> paths = {"C:\\NIMRO\\ARCHIVE\\1995\\WINTER_MAP.CNT",
                                            "C:\\NIMRO\\ARCHIVE\\1995\\SUMMER_MAP.CNT"};
    auto& list = rig.cont.form().listBox("lstFiles").list();
    for (const std::string& path : paths)
        list.add(path);
    rig.cont.form().show();
    rig.loop.repaint();

    const std::string screen = platform::dumpText(rig.machine.text);
    EXPECT_NE(screen.find("<95"), std::string::npos) << screen;
    EXPECT_NE(screen.find("WINTER_MAP.CNT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("SUMMER_MAP.CNT"), std::string::npos) << screen;
    EXPECT_EQ(itemsOf(list), paths);
}

// An isobar file whose map is told apart by the position of its one high (the even grid draws
// no isobar that could be mistaken for a mark).
std::string isobarFileWithHigh(LONG x, LONG y)
{
    ProgramState source;
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx)
            source.KiatuGrid(gx, gy) = 101300;
    source.TitenName(54) = sjis("高気圧");
    source.TitenIti(54, 0) = x;
    source.TitenIti(54, 1) = y;
    source.TitenLast = 54;
    return isobarFileText(source);
}

// Whether the block where a centre mark at (x, y) is stamped holds any colour.
bool markAt(const platform::GraphicsPlane& plane, int x, int y)
{
    for (int py = y - 7; py < y + 10; ++py)
        for (int px = x - 7; px < x + 10; ++px)
            if (plane.pixel(px, py) == 7)
                return true;
    return false;
}

// Keeps the picture on screen each time the display holds a map.
class RecordingBackend : public platform::HeadlessBackend {
  public:
    std::vector<platform::GraphicsPlane> held;
    platform::GraphicsPlane lastShown;
    void present(const platform::GraphicsPlane& graphics, const platform::TextPlane& text) override
    {
        lastShown = graphics;
        HeadlessBackend::present(graphics, text);
    }
    std::optional<platform::Event> waitEventFor(std::chrono::milliseconds timeout) override
    {
        held.push_back(lastShown);
        return HeadlessBackend::waitEventFor(timeout);
    }
};

struct Marks {
    LONG x, y;
};
constexpr Marks Highs[] = {
    {100, 100},
    {200, 200},
    {300, 300},
};

void listFiles(EditingRig& rig, const std::vector<std::string>& paths)
{
    auto& list = rig.cont.form().listBox("lstFiles").list();
    for (const std::string& path : paths)
        list.add(path);
}

// Lists n files C:\M0.CNT.., map k with the high Highs[k % 3].
void listMaps(EditingRig& rig, int n)
{
    std::vector<std::string> paths;
    for (int k = 0; k < n; ++k) {
        paths.push_back("C:\\M" + std::to_string(k) + ".CNT");
        const Marks& high = Highs[k % 3];
        rig.fs.addFile(paths.back(), isobarFileWithHigh(high.x, high.y));
    }
    listFiles(rig, paths);
}

TEST(ContDisplay, DrawsEachFileInListOrderAndShowsTheFormsAgain)
{
    EditingRig rig;
    RecordingBackend recorder;
    rig.machine.setBackend(&recorder);
    listMaps(rig, 3);
    rig.s().SenpakuSuu = 7;
    rig.s().TenkiSuu = 20;
    rig.cont.form().show();
    // A key moves on from each held map; none may be left over.
    recorder.push(platform::KeyEvent{platform::Key::Space});
    recorder.push(platform::KeyEvent{platform::Key::Space});

    rig.cont.form().button("cmdHyouzi").click();

    ASSERT_EQ(recorder.held.size(), 2u);
    std::vector<platform::GraphicsPlane> maps = recorder.held;
    maps.push_back(rig.machine.graphics);
    for (std::size_t k = 0; k < maps.size(); ++k)
        for (std::size_t h = 0; h < 3; ++h)
            EXPECT_EQ(markAt(maps[k], Highs[h].x, Highs[h].y), h == k)
                << "map " << k << ", high of file " << h;
    EXPECT_EQ(recorder.pendingEvents(), 0u);
    EXPECT_FALSE(rig.loop.allHidden());
    EXPECT_TRUE(rig.cont.form().visible());
    EXPECT_EQ(rig.s().TenkiSuu, 54);
    EXPECT_EQ(rig.s().SenpakuSuu, 0);
    EXPECT_EQ(rig.s().GyogyouSuu, 1);
    EXPECT_TRUE(rig.prompts.messages.empty());
}

// One user action ends one hold: the space bar's key with its text, a press with its release.
TEST(ContDisplay, AKeyWithItsTextOrAPressWithItsReleaseEndsOneHold)
{
    EditingRig rig;
    RecordingBackend recorder;
    rig.machine.setBackend(&recorder);
    listMaps(rig, 4);
    using platform::MouseEvent;
    recorder.push(platform::KeyEvent{platform::Key::Space});
    recorder.push(platform::TextEvent{" "});
    recorder.push(MouseEvent{MouseEvent::Kind::Press, platform::MouseButton::Left, 10, 10});
    recorder.push(MouseEvent{MouseEvent::Kind::Release, platform::MouseButton::Left, 10, 10});
    recorder.push(platform::KeyEvent{platform::Key::Space});
    recorder.push(platform::TextEvent{" "});

    rig.cont.form().button("cmdHyouzi").click();

    // Three holds took three actions; the last key's text is left for the form.
    EXPECT_EQ(recorder.pendingEvents(), 1u);
    EXPECT_TRUE(markAt(rig.machine.graphics, Highs[0].x, Highs[0].y)) << "the fourth map";
}

TEST(ContDisplay, SkipsAnUnreadableFileWithAMessageNamingItAndGoesOn)
{
    EditingRig rig;
    rig.fs.addFile("C:\\M0.CNT", isobarFileWithHigh(Highs[0].x, Highs[0].y));
    rig.fs.addFile("C:\\BAD.CNT", "not an isobar file\r\n");
    rig.fs.addFile("C:\\M2.CNT", isobarFileWithHigh(Highs[2].x, Highs[2].y));
    listFiles(rig, {"C:\\M0.CNT", "C:\\GONE.CNT", "C:\\BAD.CNT", "C:\\M2.CNT"});

    rig.cont.form().button("cmdHyouzi").click();

    ASSERT_EQ(rig.prompts.messages.size(), 2u);
    EXPECT_NE(rig.prompts.messages[0].text.find("C:\\GONE.CNT"), std::string::npos);
    EXPECT_NE(rig.prompts.messages[1].text.find("C:\\BAD.CNT"), std::string::npos);
    EXPECT_EQ(rig.prompts.messages[0].title, sjis("注　意"));
    EXPECT_TRUE(markAt(rig.machine.graphics, Highs[2].x, Highs[2].y));
    EXPECT_EQ(rig.s().KiatuGrid(0, 0), 101300);
    EXPECT_FALSE(rig.loop.allHidden());
}

TEST(ContDisplay, ClosingTheWindowDuringAHoldEndsTheDisplayWithTheFormsRestored)
{
    EditingRig rig;
    rig.fs.addFile("C:\\M0.CNT", isobarFileWithHigh(Highs[0].x, Highs[0].y));
    rig.fs.addFile("C:\\M1.CNT", isobarFileWithHigh(Highs[1].x, Highs[1].y));
    listFiles(rig, {"C:\\M0.CNT", "C:\\M1.CNT"});
    rig.backend.push(platform::QuitEvent{});

    EXPECT_THROW(rig.cont.form().button("cmdHyouzi").click(), platform::ui::QuitRequested);

    EXPECT_TRUE(markAt(rig.machine.graphics, Highs[0].x, Highs[0].y));
    EXPECT_FALSE(markAt(rig.machine.graphics, Highs[1].x, Highs[1].y));
    EXPECT_FALSE(rig.loop.allHidden());
}

// Closing the window while a map is held asks whether to end the program, as everywhere:
// yes ends the display, no goes on to the next map; the system ending the program asks not.
TEST(ContDisplay, ClosingTheWindowDuringAHoldAsksFirst)
{
    struct Case {
        bool byUser;
        bool answer;
        int expectedQuestions;
        bool ends;
    };
    const Case cases[] = {
        {true, true, 1, true},
        {true, false, 1, false},
        {false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "by user " << c.byUser << ", answer " << c.answer);
        EditingRig rig;
        rig.fs.addFile("C:\\M0.CNT", isobarFileWithHigh(Highs[0].x, Highs[0].y));
        rig.fs.addFile("C:\\M1.CNT", isobarFileWithHigh(Highs[1].x, Highs[1].y));
        listFiles(rig, {"C:\\M0.CNT", "C:\\M1.CNT"});
        int questions = 0;
        rig.loop.onCloseRequest = [&] {
            ++questions;
            return c.answer;
        };
        rig.backend.push(platform::QuitEvent{c.byUser});

        if (c.ends)
            EXPECT_THROW(rig.cont.form().button("cmdHyouzi").click(), platform::ui::QuitRequested);
        else
            EXPECT_NO_THROW(rig.cont.form().button("cmdHyouzi").click());

        EXPECT_EQ(questions, c.expectedQuestions);
        EXPECT_EQ(markAt(rig.machine.graphics, Highs[0].x, Highs[0].y), c.ends);
        EXPECT_EQ(markAt(rig.machine.graphics, Highs[1].x, Highs[1].y), !c.ends);
        EXPECT_FALSE(rig.loop.allHidden());
        rig.loop.onCloseRequest = nullptr;
    }
}

// A map read after one with more centres shows its own centres only.
TEST(ContDisplay, AMapAfterOneWithMoreCentresShowsOnlyItsOwn)
{
    EditingRig rig;
    ProgramState two;
    for (LONG gy = 0; gy <= 25; ++gy)
        for (LONG gx = 0; gx <= 25; ++gx)
            two.KiatuGrid(gx, gy) = 101300;
    for (LONG k = 0; k < 2; ++k) {
        two.TitenName(54 + k) = sjis("高気圧");
        two.TitenIti(54 + k, 0) = Highs[k].x;
        two.TitenIti(54 + k, 1) = Highs[k].y;
    }
    two.TitenLast = 55;
    rig.fs.addFile("C:\\TWO.CNT", isobarFileText(two));
    rig.fs.addFile("C:\\ONE.CNT", isobarFileWithHigh(Highs[2].x, Highs[2].y));
    listFiles(rig, {"C:\\TWO.CNT", "C:\\ONE.CNT"});

    rig.cont.form().button("cmdHyouzi").click();

    EXPECT_TRUE(markAt(rig.machine.graphics, Highs[2].x, Highs[2].y));
    EXPECT_FALSE(markAt(rig.machine.graphics, Highs[1].x, Highs[1].y));
    EXPECT_EQ(isobarFileText(rig.s()), isobarFileWithHigh(Highs[2].x, Highs[2].y));
}

TEST(ContDisplay, EmptyListDoesNothingAndLeavesTheFormsShown)
{
    EditingRig rig;
    platform::fillBox(rig.machine.graphics, 0, 0, 10, 10, 4);
    rig.cont.form().show();

    rig.cont.form().button("cmdHyouzi").click();

    EXPECT_EQ(rig.machine.graphics.pixel(5, 5), 4);
    EXPECT_FALSE(rig.loop.allHidden());
}

} // namespace
} // namespace nimro10::test
