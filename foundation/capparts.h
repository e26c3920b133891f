// The pieces the two rigid-cap solutions build their parts of the stepping
// frame (foundation/capstep.h) from: the progress layouts, the base force
// evaluation of an iteration that records the pile warnings, the debug
// records of an iteration and the first iteration's treatment of the
// tangent.  Writes KINFVEC and the iteration debug file.
#pragma once

#include <array>
#include <span>
#include <string>

#include "input/names.h"
#include "io/files.h"
#include "model/working.h"
#include "pile/pilewarn.h"

namespace kesta {

// ---- progress lines ------------------------------------------------------------
// The layout of a combination reads "LOAD COMB " where a case reads "LOAD CASE ".
std::string CAPLAYOUT(int kind, std::string layout);
// NLCASE for a case, NLCOMB for a combination.
int CAPCOUNT(int kind);
// True when the plain progress form applies (single point or the last point).
bool CAPPLAIN();

// ---- the base evaluation ---------------------------------------------------------
// The base force evaluation of an iteration, the one that records pile
// warnings: the warning scratch file is open and KINFVEC is 1 around it.
template <class Eval>
void CAPWARNEVAL(Eval eval) {
    OPENUSE(io::F_WARNS);
    KINFVEC = KINFVEC_RECORD;
    eval();
    io::close_unit(io::F_WARNS);
    KINFVEC = KINFVEC_QUIET;
}

// ---- debug records and the tangent -------------------------------------------------
// Head of an iteration's records on the iteration debug file.
void CAPDEBUGHEAD(int iter);
// The six vector records of an iteration on the iteration debug file, each
// under its layout: the increment, the out-of-balance, the step's
// displacement, the displacement, the load and the pile forces.
void CAPDEBUGSET(const std::array<const char*, 6>& layouts,
                 const std::array<std::span<const double>, 6>& v);
// K := (K + K transposed) / 2 for an n x n column-major matrix.
void CAPSYMM(std::span<double> K, int n);
// Every off-diagonal entry of K limited to half of either diagonal entry of
// its row and column, sign kept (rows taken in order).
void CAPLIMIT(std::span<double> K, int n);

}  // namespace kesta
