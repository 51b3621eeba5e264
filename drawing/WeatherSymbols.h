#pragma once

#include "data/ProgramState.h"
#include "platform/Machine.h"

#include <cstdint>

namespace nimro10 {

// Weather symbols in the Japanese station-model style: a circle of radius 5 around the point
// whose inside shows the weather code (0 clear .. 10 unknown). Drawn in brown, or white under
// the grey palette. Fills stop at pixels of the symbol's own colour.
class WeatherSymbols {
  public:
    WeatherSymbols(ProgramState& state, platform::Machine& machine) : s(state), m(machine) {}

    // Draws one symbol centred on (x, y). A code outside 0..10 gives the bare circle.
    void TenkiKigou(SINGLE x, SINGLE y, INTEGER code);

    // The weather-symbol command: one symbol at each station and ship point of the overlay
    // order, with the stored weather code rounded to the nearest integer. It does not hide the
    // forms.
    void drawWeatherSymbols();

  private:
    void line(double x1, double y1, double x2, double y2);
    void fill(double x, double y);
    void triangle(double x, double y);

    ProgramState& s;
    platform::Machine& m;
    std::uint8_t c = 6;
};

} // namespace nimro10
