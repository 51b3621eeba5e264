#pragma once

#include "analysis/Analysis.h"
#include "analysis/RefinedAnalysis.h"
#include "data/ProgramState.h"

#include <string>
#include <vector>

// Synthetic weather situations with a known pressure field, sampled as a broadcast gives them,
// and the measures of how close an analysis of the samples comes to the field.
namespace nimro10::synthetic {

// One pressure system of a situation. Position in degrees; depth in hPa (negative for lows and
// troughs); radius in map pixels.
struct System {
    enum class Shape { Gaussian, Vortex, Trough };
    enum class Report { None, High, Low, Typhoon };
    Shape shape = Shape::Gaussian;
    Report report = Report::None; // how the fishery report names its centre, if it does
    double lon = 0, lat = 0;
    double depth_hpa = 0;
    double radius_px = 0;
    double angle_deg = 0;    // troughs: direction of the axis
    double elongation = 1.0; // troughs: length over width
};

struct Situation {
    std::string name;
    double base_hpa = 1012;
    double east_hpa_per_100px = 0, south_hpa_per_100px = 0; // the broad trend
    std::vector<System> systems;
    std::vector<int> silentStations;        // station rows without a pressure
    std::vector<std::pair<int, int>> ships; // whole degrees east, north
    std::vector<double> isobarLevels_hpa;   // chains of isobar points in the fishery report
    bool fisheryCentres = false;            // whether any system is reported as a centre
};

// The projected map pixel of a position (the program's projection, without rounding).
struct Pixel {
    double x, y;
};
Pixel project(const Analysis& projection, double lon, double lat);

// The true pressure at a map pixel, hPa.
double truth(const Situation& situation, const Analysis& projection, double x, double y);

// The fixed set of situations the report measures.
std::vector<Situation> situations();

// Puts the situation's reports into the state as the entry forms would: station pressures in
// whole hPa at the station table's positions, ships and the fishery report's centres and
// isobar points at whole degrees. Returns false when they do not fit into the merged list.
bool loadReports(const Situation& situation, const Analysis& projection, ProgramState& state);

// How one analysis of one situation compares with the truth (hPa, km).
struct Measures {
    double insideRms = 0;  // nodes with three or more station or ship reports within 48 pixels
    double allRms = 0;     // every drawn node, 1..24 x 1..24
    double farSeaRms = -1; // nodes 80 pixels or more from every station and ship (with centres)
    std::vector<double> centreDistances_km; // per true centre on the map; 9999 when not found
    bool everyNodeFilled = false;
    double worstChange_hpa = 0; // largest node change when one station report is 10 hPa off
};

Measures measure(const Situation& situation, AnalysisMethod method);

} // namespace nimro10::synthetic
