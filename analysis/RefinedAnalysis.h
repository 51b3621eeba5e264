#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace nimro10 {

// Which scheme the isobar command uses to turn the reports into the pressure grid.
enum class AnalysisMethod {
    Classic, // cell means, isobar lines, centre rings, gap filling, extrapolation, smoothing
    Refined, // centre profiles and successive corrections with quality control
};

// One report of the merged point list as the refined analysis reads it: a map pixel position
// and a pressure in hundredths of hPa.
struct AnalysisReport {
    enum class Kind : std::uint8_t { Plain, Isobar, High, Low, Typhoon };
    std::int32_t x_px = 0, y_px = 0;
    double pressure = 0;
    Kind kind = Kind::Plain;
};

// The refined analysis of the reports into the 26 x 26 grid of nodes (gx, gy), 0..25 each, at
// map pixel (16 gx, 16 gy). Every node gets a pressure in hundredths of hPa.
//
// The method, in four steps:
// 1. Centre profiles. As the classic rings do, every reported high, low and typhoon shapes the
//    field around it, but as a round Gaussian profile of limited reach instead of ring means
//    spread over up to eight nodes: its depth is the reported central pressure less the broad
//    field of the other reports there (a Gaussian-weighted mean, L = 100 pixels), its width
//    the one that fits the reports within 160 pixels of the centre best (the least sum of
//    absolute misfits over seven candidates from 20 to 150 pixels, refined between them by a
//    parabola), a default by kind where fewer than three lie there, and never more than a
//    third of the distance to the next centre, so that one system does not spill into another.
// 2. Quality control. Each plain report and isobar point is compared, after the profiles, with
//    a plane fitted by distance-weighted least squares to the reports within 80 pixels. Within
//    a tolerance T of 4 hPa plus three times the neighbours' scatter about the plane it counts
//    as it is; beyond T its difference from the plane shrinks, to nothing at 2 T, where it
//    counts as the plane's value; the profiles are then fitted again. A report with fewer than
//    five neighbours, or with no neighbours close by, is kept as it is: too little to judge it.
// 3. Successive corrections (Barnes). What the profiles leave at the reports is spread over
//    the grid in three passes of Gaussian weights exp(-r^2 / L^2), L = 80, 40 and 20 pixels
//    (a node step is 16 pixels, about 200 km). Each pass corrects the one before by what is
//    still left at the reports, taken between the nodes at each report (summed directly for a
//    report off the grid). The first pass covers the whole grid; the later ones divide by
//    their sum of weights plus 0.05, so that they fade out away from the reports and far out
//    at sea the field is the broad field and the centre profiles, not an extrapolation. A
//    node's total correction stays within a soft range of what is left at the reports that
//    weigh most there (a soft maximum and minimum with the second pass's weights and a
//    softness of 0.75 hPa), so that it makes no new extreme between the reports and a wrong
//    report moves no node much further than its own error.
// 4. The grid. Each node takes the sum at its own position (no cell to one side of it), every
//    node of rows and columns 0..25, brought into 801..1199 hPa. No smoothing follows: the
//    weights are smooth already.
class RefinedAnalysis {
  public:
    RefinedAnalysis();

    using Grid = std::array<std::array<std::int32_t, 26>, 26>; // [gx][gy], hundredths of hPa

    // Analyses the reports into grid. Reports without a pressure (0 or less) or without a
    // position are ignored.
    // With no usable report at all every node holds 1013 hPa.
    void analyse(const std::vector<AnalysisReport>& reports, Grid& grid) const;

    // Whether report i of the last call was replaced by its neighbours' value in the quality
    // control.
    const std::vector<bool>& rejected() const { return m_rejected; }

  private:
    static constexpr int Reach = 1200; // distances 0..1199 pixels along one axis
    using Table = std::array<float, Reach>;
    static constexpr int Passes = 3;
    static constexpr int Widths = 7;

    std::array<Table, Passes> m_pass{};  // exp(-d^2 / L^2) for each pass
    std::array<Table, Widths> m_width{}; // exp(-d^2 / (2 R^2)) for each candidate profile width
    Table m_broad{};                     // exp(-d^2 / L^2) of the broad field
    Table m_control{};                   // the quality control's weights
    mutable std::vector<bool> m_rejected;
};

} // namespace nimro10
