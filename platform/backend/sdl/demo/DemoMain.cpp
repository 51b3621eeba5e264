// A demonstration screen for the window back end: lines, circles, fills, the sixteen colours
// and Japanese text in the text plane over the graphics. It runs until the window is closed or
// Esc is pressed; a click marks the spot and shows its position.

#include "platform/Machine.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/graphics/Painter.h"
#include "platform/text/Sjis.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <numbers>

namespace {

using platform::Machine;
using platform::sjis;

void drawLines(platform::GraphicsPlane& g)
{
    for (int x = 0; x < platform::PlaneWidth; x += 32)
        platform::drawLine(g, x, 48, x, 303, 8);
    for (int y = 48; y < 304; y += 32)
        platform::drawLine(g, 0, y, 639, y, 8);
    for (int i = 0; i < 16; ++i) {
        const double angle = i * std::numbers::pi / 8;
        platform::drawLine(g, 176, 176, 176 + 120 * std::cos(angle), 176 - 120 * std::sin(angle),
                           static_cast<std::uint8_t>(9 + i % 7));
    }
}

void drawCircles(platform::GraphicsPlane& g)
{
    for (int r = 20; r <= 110; r += 18)
        platform::drawCircle(g, 440, 176, r, static_cast<std::uint8_t>(r / 18 + 8));
    platform::drawArc(g, 440, 176, 120, 0, std::numbers::pi, 15);
    platform::drawCircle(g, 590, 110, 30, 14);
    platform::floodFill(g, 590, 110, 4, 14);
    platform::fillBox(g, 560, 200, 620, 280, 2);
    platform::drawBox(g, 556, 196, 624, 284, 10);
}

// The sixteen colours as boxes along the bottom, each with its number in the text plane.
void drawColourBoxes(Machine& m)
{
    for (int c = 0; c < 16; ++c) {
        const int x = c * 40;
        platform::fillBox(m.graphics, x + 2, 322, x + 37, 366, static_cast<std::uint8_t>(c));
        platform::drawBox(m.graphics, x + 1, 321, x + 38, 367, 7);
        char number[4];
        std::snprintf(number, sizeof number, "%2d", c);
        m.text.write(23, c * 5 + 1, number, 15, false);
    }
}

void writeTexts(Machine& m)
{
    m.text.write(0, 0, sjis(" Nimro10  表示装置の試験画面 "), 15, true);
    m.text.write(1, 2, sjis("等圧線描画  天気図  気圧　－  １～４の番号を入力して下さい"), 14,
                 false);
    m.text.write(2, 2, sjis("ﾃﾝｷｽﾞ ｷｱﾂ ｶｲｾｷ  半角カナと全角文字"), 11, false);
    m.text.write(10, 18, sjis("高"), 12, false);
    m.text.write(14, 52, sjis("低"), 9, false);
    m.text.write(24, 0, sjis(" Esc 終了  F12 画面保存  Alt+Return 全画面  クリックで印 "), 7, true);
}

void showClick(Machine& m, const platform::MouseEvent& mouse)
{
    platform::drawCircle(m.graphics, mouse.x_px, mouse.y_px, 6, 15);
    char where[80];
    std::snprintf(where, sizeof where, "x=%3d y=%3d  row %2d column %2d", mouse.x_px, mouse.y_px,
                  mouse.row(), mouse.column());
    m.text.write(19, 2, where, 15, false);
}

// True when the program should end.
bool handle(Machine& m, const platform::Event& event)
{
    if (std::holds_alternative<platform::QuitEvent>(event))
        return true;
    if (const auto* key = std::get_if<platform::KeyEvent>(&event))
        return key->key == platform::Key::Escape;
    if (const auto* mouse = std::get_if<platform::MouseEvent>(&event)) {
        if (mouse->kind == platform::MouseEvent::Kind::Press)
            showClick(m, *mouse);
    }
    return false;
}

} // namespace

int main()
{
    try {
        platform::SdlBackend backend("Nimro10");
        Machine machine(&backend);
        drawLines(machine.graphics);
        drawCircles(machine.graphics);
        drawColourBoxes(machine);
        writeTexts(machine);
        machine.present();
        while (auto event = backend.waitEvent()) {
            if (handle(machine, *event))
                break;
            machine.present();
        }
    } catch (const std::exception& e) {
        std::cerr << "Nimro10: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
