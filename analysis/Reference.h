#pragma once

#include "data/ProgramState.h"
#include "platform/Machine.h"

// Plain versions of the passes whose library versions are built for speed. Each follows its
// rule step by step, node by node and cell by cell, and must give exactly what the fast version
// gives: the pictures, the text plane, the grids and the shared scratch. Only tests and
// benchmarks use them.
namespace nimro10::reference {

// The isobars, the cleared text plane and the centre marks, as Analysis::TouatuSenByouga draws
// them: each level of each cell crossed side by side, each segment drawn with drawLine, the
// marks printed, captured as blocks, erased and put back twice.
void TouatuSenByouga(ProgramState& s, platform::Machine& m, SINGLE I, SINGLE H);

// One interpolation pass as Analysis::GridHokan makes it: every node searched in the eight
// directions in turn, the shortest line with both ends chosen, WorkGrid copied back at the end.
void GridHokan(ProgramState& s);

} // namespace nimro10::reference
