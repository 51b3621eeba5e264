// The whole road from an observation file to a weather map: the load, the grid computation
// and its isobars when the reports fit the merged point list, then every overlay and the
// 3-D pressure view, drawn on a machine without a back end.
#include "analysis/Analysis.h"
#include "data/observation_file.h"
#include "drawing/Fronts.h"
#include "drawing/MapDrawing.h"
#include "drawing/PressureView3D.h"
#include "drawing/WeatherSymbols.h"
#include "drawing/WindSymbols.h"
#include "platform/Machine.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nimro10;
    auto state = std::make_unique<ProgramState>();
    ProgramState& s = *state;
    fuzz::startUp(s);
    if (!loadObservationText(s, fuzz::bytesOf(data, size)))
        return 0;
    auto machine = std::make_unique<platform::Machine>();
    MapDrawing(s, *machine).TizuHyouzi();
    if (mergedListFits(s)) {
        Analysis analysis(s, *machine);
        if (analysis.computeGrid() == GridOutcome::Computed)
            analysis.TouatuSenByouga(s.TouatuKankaku, s.TouatuHosei);
    }
    WeatherSymbols(s, *machine).drawWeatherSymbols();
    WindSymbols(s, *machine).drawWindSymbols();
    Fronts(s, *machine).drawFronts();
    PressureView3D(s, *machine).RittaiHyouzi();
    return 0;
}
