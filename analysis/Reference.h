#pragma once

#include "analysis/Analysis.h"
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

// One smoothing pass as Analysis::GridHeikatu makes it: each node's eight neighbours summed one
// by one, where the library sums 3 x 3 boxes column by column.
void GridHeikatu(ProgramState& s);

// The 31 sample nodes of a ring as ringSampleNodes gives them, worked out from the angle for
// every call, where the library looks them up in a table made once.
RingSamples ringSampleNodes(long cx, long cy, long R);

} // namespace nimro10::reference
