#include "platform/compose/Compose.h"
#include "platform/compose/Reference.h"
#include "platform/graphics/Painter.h"
#include "platform/text/Sjis.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// A page of lines in every colour and a circle.
std::unique_ptr<platform::GraphicsPlane> drawnPage()
{
    auto graphics = std::make_unique<platform::GraphicsPlane>();
    for (int i = 0; i < 200; ++i)
        platform::drawLine(*graphics, i * 3, 0, 639 - i * 2, 399,
                           static_cast<std::uint8_t>(i % 16));
    platform::drawCircle(*graphics, 200, 200, 150, 14);
    return graphics;
}

template <bool Plain = false>
void composeRepeatedly(benchmark::State& state, const platform::GraphicsPlane& graphics,
                       const platform::TextPlane& text)
{
    std::vector<std::uint32_t> frame(platform::FramePixels);
    for (auto _ : state) {
        if constexpr (Plain)
            platform::reference::composeFrame(graphics, text, frame);
        else
            platform::composeFrame(graphics, text, frame);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

// One frame with a drawn page and every text cell in use: half-width and full-width
// characters in all colours, every third row reversed.
void composeBusyFrame(benchmark::State& state)
{
    platform::TextPlane text;
    const std::string line =
        platform::sjis("ABCDEFGH 天気図 12345 ｱｲｳｴｵ 等圧線 abcdefgh 気象衛星 xyz");
    for (int row = 0; row < platform::TextRows; ++row) {
        std::string full;
        while (full.size() < platform::TextColumns)
            full += line;
        text.write(row, 0, full, static_cast<std::uint8_t>(row % 16), row % 3 == 0);
    }
    composeRepeatedly(state, *drawnPage(), text);
}
BENCHMARK(composeBusyFrame)->Unit(benchmark::kMicrosecond);

// The usual frame: a drawn page with only the menu bar's row of text over it.
void composeMapFrame(benchmark::State& state)
{
    platform::TextPlane text;
    text.write(0, 0, platform::sjis("ファイル データ入力 天気図 気象衛星画像 終了 説明する？"), 0,
               true);
    composeRepeatedly(state, *drawnPage(), text);
}
BENCHMARK(composeMapFrame)->Unit(benchmark::kMicrosecond);

// The same frame the plain way, pixel by pixel, for comparison.
void composeMapFramePlain(benchmark::State& state)
{
    platform::TextPlane text;
    text.write(0, 0, platform::sjis("ファイル データ入力 天気図 気象衛星画像 終了 説明する？"), 0,
               true);
    composeRepeatedly<true>(state, *drawnPage(), text);
}
BENCHMARK(composeMapFramePlain)->Unit(benchmark::kMicrosecond);

} // namespace
