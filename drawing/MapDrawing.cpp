#include "drawing/MapDrawing.h"

#include "platform/graphics/Painter.h"

namespace nimro10 {

void MapDrawing::GamenCls()
{
    s.MonoMode = 1;
    m.graphics.clearPage(0);
    m.text.clear();
}

void MapDrawing::MonoPalette()
{
    m.graphics.setPalette(platform::GreyPalette);
}

void MapDrawing::ColorPalette()
{
    m.graphics.setPalette(platform::DefaultPalette);
}

void MapDrawing::TizuHyouzi()
{
    ColorPalette();
    s.MonoMode = 1;
    for (int i = 0; i <= 331; ++i) {
        const SINGLE x1 = s.TizuTen(i, Col::X), y1 = s.TizuTen(i, Col::Y);
        const SINGLE x2 = s.TizuTen(i + 1, Col::X), y2 = s.TizuTen(i + 1, Col::Y);
        // A segment is drawn only between two points with all four coordinates above 0.
        if (x1 > 0 && y1 > 0 && x2 > 0 && y2 > 0)
            platform::drawLine(m.graphics, x1, y1, x2, y2, 2);
    }
}

} // namespace nimro10
