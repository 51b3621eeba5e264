#include "satellite/Danmen.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/Painter.h"
#include "platform/text/Sjis.h"
#include "platform/ui/TextBox.h"

#include <gtest/gtest.h>

namespace nimro10 {
namespace {

// A press at the middle of a text cell.
platform::MouseEvent pressAt(int row, int column)
{
    platform::MouseEvent e;
    e.x_px = column * 8 + 4;
    e.y_px = row * 16 + 8;
    return e;
}

// The buttons' cells, from the window's layout.
constexpr int DYokoRow = 13, DTateRow = 16, DclsRow = 19, EndRow = 22, ButtonColumn = 70;

// Page 1 holds a clean picture whose column x = 160 has brightness 10 everywhere; page 0 shows
// the picture with a grey overlay (colour 8) drawn on it.
struct Rig {
    ProgramState s;
    platform::HeadlessBackend backend;
    platform::Machine m{&backend};
    platform::ui::EventLoop loop{m};
    MapDrawing map{s, m};
    CloudSection section{s, m, map};
    Danmen danmen{s, loop, section};

    Rig()
    {
        m.graphics.setDrawPage(1);
        platform::fillBox(m.graphics, 0, 0, 639, 399, 10);
        m.graphics.setDrawPage(0);
        platform::fillBox(m.graphics, 0, 0, 639, 399, 8);
        danmen.show();
    }
    void run(std::initializer_list<platform::Event> events)
    {
        for (const platform::Event& e : events)
            backend.push(e);
        loop.run();
    }
    int pixel(int x, int y) const { return m.graphics.pixelOf(0, x, y); }
};

TEST(Danmen, NorthSouthButtonArmsTheModeAndAPressDrawsTheProfile)
{
    Rig r;
    r.run({pressAt(DTateRow, ButtonColumn), pressAt(10, 20)}); // gx = 10: column x = 160
    EXPECT_EQ(r.s.WorkText, "+");
    EXPECT_EQ(r.danmen.form().textBox("Text1").text(), platform::sjis("地図の上をクリック"));
    EXPECT_EQ(r.pixel(154, 100), 15); // bar of 2 x 10 pixels from x = 154 to 134
    EXPECT_EQ(r.pixel(134, 100), 15);
    EXPECT_EQ(r.pixel(133, 100), 0);
    EXPECT_EQ(r.pixel(200, 100), 8); // the overlay beside the frame stays
    EXPECT_FALSE(r.loop.allHidden());
}

TEST(Danmen, EastWestModeDrawsAboveTheRowAndIgnoresPressesRightOfTheMap)
{
    Rig r;
    r.run({pressAt(DYokoRow, ButtonColumn), pressAt(10, 55)});
    EXPECT_EQ(r.s.WorkText, "-");
    EXPECT_EQ(r.pixel(100, 150), 8) << "a press right of column 50 drew a profile";
    r.run({pressAt(11, 7)}); // gy = 12: row y = 192, bars up from y = 185
    EXPECT_EQ(r.pixel(100, 185), 15);
    EXPECT_EQ(r.pixel(100, 165), 15);
    EXPECT_EQ(r.pixel(100, 164), 0);
}

TEST(Danmen, PressWithoutAnArmedModeDrawsNothing)
{
    Rig r;
    r.s.WorkText = "x";
    r.run({pressAt(10, 20)});
    EXPECT_EQ(r.pixel(154, 100), 8);
}

TEST(Danmen, RestorePutsPage1BackAndBackAlsoHidesTheWindow)
{
    Rig r;
    r.run({pressAt(DTateRow, ButtonColumn), pressAt(10, 20), pressAt(DclsRow, ButtonColumn)});
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(r.m.graphics.bitPlane(0, p), r.m.graphics.bitPlane(1, p)) << "bit plane " << p;
    EXPECT_TRUE(r.danmen.form().visible());

    r.run({pressAt(10, 20), pressAt(EndRow, ButtonColumn)});
    EXPECT_EQ(r.pixel(154, 100), 10);
    EXPECT_FALSE(r.danmen.form().visible());
    EXPECT_EQ(r.s.WorkText, "+"); // the mode stays for the next opening
}

TEST(Danmen, TabGoesThroughTheControlsInTheirOrder)
{
    Rig r;
    std::vector<std::string> names;
    for (const platform::ui::Control* c : r.danmen.form().tabOrder())
        names.push_back(c->name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"cmdDTate", "cmdDYoko", "cmdEnd", "Text1", "cmdDcls"}));
}

} // namespace
} // namespace nimro10
