// The fast passes against their plain versions over seeded random inputs that reach every path
// of the fast ones: holes, corners exactly on a level, implausible corners, intervals that are
// not whole, the mono mode, other grid steps and sizes, centre marks near the margins, and
// either page drawn on.

#include "analysis/Reference.h"

#include "AnalysisFixture.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace nimro10::test {
namespace {

// Draws from a seeded generator in the same way on every standard library.
class Draws {
  public:
    explicit Draws(std::uint32_t seed) : m_gen(seed) {}
    // A whole number in lo..hi.
    long in(long lo, long hi)
    {
        return lo + static_cast<long>(m_gen() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    // True with a chance of percent in a hundred.
    bool chance(long percent) { return in(0, 99) < percent; }
    template <typename T, std::size_t N> T pick(const T (&choices)[N])
    {
        return choices[static_cast<std::size_t>(in(0, static_cast<long>(N) - 1))];
    }

  private:
    std::mt19937 m_gen;
};

// Both rigs receive the same inputs.
struct RigPair {
    AnalysisRig fast, plain;
    template <typename F> void both(F&& f)
    {
        f(fast);
        f(plain);
    }
};

// A smooth field with a ridge and a trough, then holes, corners on the levels and absurd
// corners sprinkled in; nodes 26..30 too, for grids larger than 26 x 26.
void randomGrid(Draws& r, ProgramState& s, LONG interval)
{
    const long base = r.in(99000, 103000), slopeX = r.in(-600, 600), slopeY = r.in(-600, 600);
    const long wave = r.in(0, 3000);
    const long holes = r.pick({0, 0, 2, 10}), onLevel = r.pick({0, 5, 30}),
               absurd = r.pick({0, 0, 1, 8});
    for (long gx = 0; gx <= 30; ++gx)
        for (long gy = 0; gy <= 30; ++gy) {
            long v = base + (slopeX * gx + slopeY * gy) / 4 + r.in(-400, 400) +
                     ((gx * gy) % 7 - 3) * wave / 3;
            if (r.chance(onLevel) && interval > 0)
                v = v / interval * interval;
            if (r.chance(holes))
                v = 0;
            if (r.chance(absurd))
                v = r.pick({79000L, 80000L, 120000L, 119999L, 80001L, -101200L, 2000000000L});
            s.KiatuGrid(gx, gy) = static_cast<LONG>(v);
        }
}

// Centre entries of every kind, some at the margins of the marks' range, over some noise in
// both pages so that the ORed and XORed marks show what lay beneath.
void randomScene(Draws& r, RigPair& rigs)
{
    const char* kinds[] = {"高気圧", "低気圧", "台風", "等圧線", "前線"};
    const long margins[] = {7, 8, 9, 100, 391, 392, 200, 3};
    const long first = r.in(0, 80), last = first + r.in(-1, 20);
    const bool noise = r.chance(50);
    const int drawPage = static_cast<int>(r.in(0, 1)), readPage = static_cast<int>(r.in(0, 1));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(2 * platform::BitPlaneCount) * 32000);
    for (int i = 0; noise && i < 4000; ++i)
        bytes[static_cast<std::size_t>(r.in(0, static_cast<long>(bytes.size()) - 1))] =
            static_cast<std::uint8_t>(r.in(0, 255));
    std::vector<std::pair<std::string, std::pair<long, long>>> entries;
    for (long k = 0; k <= 100; ++k) {
        const std::string name = platform::sjis(r.pick(kinds));
        const long x = r.chance(30) ? r.pick(margins) : r.in(0, 399);
        const long y = r.chance(30) ? r.pick(margins) : r.in(0, 399);
        entries.push_back({name, {x, y}});
    }
    rigs.both([&](AnalysisRig& rig) {
        ProgramState& s = rig.s();
        s.TenkiSuu = static_cast<INTEGER>(first / 2);
        s.SenpakuSuu = static_cast<INTEGER>(first - first / 2);
        s.TitenLast = static_cast<LONG>(last);
        for (long k = 0; k <= 100; ++k) {
            s.TitenName(k) = entries[static_cast<std::size_t>(k)].first;
            s.TitenIti(k, 0) = static_cast<LONG>(entries[static_cast<std::size_t>(k)].second.first);
            s.TitenIti(k, 1) =
                static_cast<LONG>(entries[static_cast<std::size_t>(k)].second.second);
        }
        auto& g = rig.machine->graphics;
        auto from = bytes.begin();
        for (int page = 0; page < 2; ++page)
            for (int bit = 0; bit < platform::BitPlaneCount; ++bit) {
                auto& plane = g.bitPlane(page, bit);
                std::copy(from, from + static_cast<long>(plane.size()), plane.begin());
                from += static_cast<long>(plane.size());
            }
        g.setDrawPage(drawPage);
        g.setReadPage(readPage);
        rig.machine->text.write(3, 4, platform::sjis("ｔ◆"), 4, false);
    });
}

// A node of a grid filled at random: empty, a pressure, or now and then a value no report gives.
LONG sparseNode(Draws& r, long filledPercent)
{
    if (!r.chance(filledPercent))
        return 0;
    return static_cast<LONG>(r.chance(3) ? r.pick({-5L, 2147483647L, -2147483647L})
                                         : r.in(95000, 105000));
}

void expectSamePlanes(const AnalysisRig& fast, const AnalysisRig& plain, const std::string& what)
{
    const auto& f = fast.machine->graphics;
    const auto& p = plain.machine->graphics;
    for (int page = 0; page < 2; ++page)
        for (int bit = 0; bit < platform::BitPlaneCount; ++bit)
            ASSERT_TRUE(f.bitPlane(page, bit) == p.bitPlane(page, bit))
                << what << ": page " << page << " bit plane " << bit;
    ASSERT_TRUE(f.palette() == p.palette()) << what;
    for (int row = 0; row < platform::TextRows; ++row)
        for (int column = 0; column < platform::TextColumns; ++column)
            ASSERT_TRUE(fast.machine->text.cell(row, column) ==
                        plain.machine->text.cell(row, column))
                << what << ": text row " << row << " column " << column;
    ASSERT_EQ(fast.machine->text.colour(), plain.machine->text.colour()) << what;
    for (long i = 0; i <= 4; ++i) {
        ASSERT_EQ(fast.state->KoutenX(i), plain.state->KoutenX(i)) << what << ": KoutenX " << i;
        ASSERT_EQ(fast.state->KoutenY(i), plain.state->KoutenY(i)) << what << ": KoutenY " << i;
    }
}

TEST(FastPassesAgainstPlainOnes, IsobarPicturesTextPlaneAndCrossingsAreTheSame)
{
    const float intervals[] = {200, 200, 50, 100, 1000, 150.5f, 133, 37.25f, 0.4f, 250};
    const long steps[] = {16, 16, 16, 16, 8, 15, 17, 20};
    const long sizes[] = {25, 25, 25, 25, 6, 3, 2, 31, 24};
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        Draws r(seed);
        RigPair rigs;
        const float I = r.pick(intervals);
        const float H = r.chance(20) ? static_cast<float>(r.in(-300, 1200)) : I / 2;
        const LONG step = platform::nearestLong(I);
        const LONG stepX = static_cast<LONG>(r.chance(85) ? 16 : r.pick(steps));
        const LONG stepY = static_cast<LONG>(r.chance(85) ? stepX : r.pick(steps));
        const LONG maxX = static_cast<LONG>(r.chance(85) ? 25 : r.pick(sizes));
        const LONG maxY = static_cast<LONG>(r.chance(85) ? maxX : r.pick(sizes));
        const INTEGER mono = r.chance(25) ? INTEGER{-1} : INTEGER{1};
        const LONG scale = r.chance(90) ? 100 : 99;
        ProgramState grid;
        randomGrid(r, grid, step);
        randomScene(r, rigs);
        rigs.both([&](AnalysisRig& rig) {
            ProgramState& s = rig.s();
            s.KiatuGrid = grid.KiatuGrid;
            s.GridStepX = stepX;
            s.GridStepY = stepY;
            s.GridMaxX = maxX;
            s.GridMaxY = maxY;
            s.MonoMode = mono;
            s.KiatuScale = scale;
            for (long i = 0; i <= 4; ++i)
                s.KoutenX(i) = s.KoutenY(i) = static_cast<LONG>(-7 - i);
        });
        rigs.fast.analysis.TouatuSenByouga(I, H);
        reference::TouatuSenByouga(rigs.plain.s(), *rigs.plain.machine, I, H);
        expectSamePlanes(rigs.fast, rigs.plain,
                         "seed " + std::to_string(seed) + ", I " + std::to_string(I) + ", H " +
                             std::to_string(H) + ", steps " + std::to_string(stepX) + " x " +
                             std::to_string(stepY) + ", size " + std::to_string(maxX) + " x " +
                             std::to_string(maxY));
    }
}

TEST(FastPassesAgainstPlainOnes, InterpolationGridsAndScratchAreTheSame)
{
    for (std::uint32_t seed = 1; seed <= 4000; ++seed) {
        Draws r(seed);
        const long filled = r.pick({3, 10, 25, 50, 80, 97});
        const long staleWork = r.pick({0, 0, 5, 50});
        auto fast = std::make_unique<ProgramState>();
        for (long gx = 0; gx <= 30; ++gx)
            for (long gy = 0; gy <= 30; ++gy) {
                fast->KiatuGrid(gx, gy) = sparseNode(r, filled);
                fast->WorkGrid(gx, gy) =
                    r.chance(staleWork) ? static_cast<LONG>(r.in(1, 120000)) : 0;
            }
        for (long i = 0; i <= 9; ++i)
            fast->HoukouKyori(i) = static_cast<LONG>(r.in(-3, 9));
        for (long i = 0; i <= 4; ++i)
            fast->KoutenX(i) = static_cast<LONG>(r.in(-3, 9));
        auto plain = std::make_unique<ProgramState>(*fast);
        platform::Machine machine;
        Analysis(*fast, machine).GridHokan();
        reference::GridHokan(*plain);
        const std::string what = "seed " + std::to_string(seed);
        ASSERT_TRUE(fast->KiatuGrid == plain->KiatuGrid) << what;
        ASSERT_TRUE(fast->WorkGrid == plain->WorkGrid) << what;
        for (long i = 0; i <= 9; ++i)
            ASSERT_EQ(fast->HoukouKyori(i), plain->HoukouKyori(i)) << what << ": HoukouKyori " << i;
        for (long i = 0; i <= 4; ++i)
            ASSERT_EQ(fast->KoutenX(i), plain->KoutenX(i)) << what << ": KoutenX " << i;
    }
}

TEST(FastPassesAgainstPlainOnes, SmoothingGridsAreTheSame)
{
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        Draws r(seed);
        const long filled = r.pick({3, 10, 25, 50, 80, 100});
        const long centres = r.pick({0, 0, 2, 10});
        auto fast = std::make_unique<ProgramState>();
        for (long gx = 0; gx <= 30; ++gx)
            for (long gy = 0; gy <= 30; ++gy) {
                fast->KiatuGrid(gx, gy) = sparseNode(r, filled);
                fast->WorkGrid(gx, gy) = static_cast<LONG>(r.in(0, 120000));
                fast->CenterMark(gx, gy) = r.chance(centres) ? -1.0f : 0.0f;
            }
        auto plain = std::make_unique<ProgramState>(*fast);
        platform::Machine machine;
        Analysis(*fast, machine).GridHeikatu();
        reference::GridHeikatu(*plain);
        ASSERT_TRUE(fast->KiatuGrid == plain->KiatuGrid) << "seed " << seed;
        ASSERT_TRUE(fast->WorkGrid == plain->WorkGrid) << "seed " << seed;
    }
}

// Every ring the passes can draw, and some around nodes beyond the arrays, which the table
// does not hold.
TEST(FastPassesAgainstPlainOnes, RingSamplesAreTheSame)
{
    for (long cx = -3; cx <= 33; ++cx)
        for (long cy = -3; cy <= 33; ++cy)
            for (long R = 0; R <= 10; ++R)
                ASSERT_EQ(ringSampleNodes(cx, cy, R), reference::ringSampleNodes(cx, cy, R))
                    << "centre (" << cx << ", " << cy << ") radius " << R;
}

} // namespace
} // namespace nimro10::test
