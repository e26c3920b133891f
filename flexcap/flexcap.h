// The driver side of the flexible cap: the entry of an analysis point, the
// plate model's file list and the generation of the plate model from the
// run's input.
//
// The floor flexcap (flexcap/): the flexible cap, its plate model and the
// plate analysis coupled to the piles; it may use the floors model to
// capstiff.
#pragma once

#include <array>

#include "model/text.h"

namespace kesta {

// One analysis point of the three-dimensional cap solution on the flexible
// cap, under the point's loads P (six values at the cap origin, load factor
// 1): with KFLEXC = 2 the plate model is written, otherwise the plate deck
// is analysed and the point ends with the status line of the cap solution
// ("1 ANALYSIS COMPLETED", "2 SOLUTION AT ... % OF THE TOTAL LOAD", "3 NO
// CONVERGENCE ON PILE CAP", "6 NO CONVERGENCE ON PILES") and, after a
// converged step, the pile tables of the final pile pass.  A flexibility
// or level point of the stiffness estimation is refused with
// IERR_NOTAVAIL; a refused plate model ends with IERR_PLATE.
void FLEXCAP(const std::array<double, 6>& P, int& IERR);

// Whether the point's loads P differ from the deck's loads D (both at the
// origin, forces X, Y, Z and moments about X, Y, Z) by more than the
// deck's printed digits can explain: each component against the rounding
// of five digits of the terms it sums (A, the sum of their magnitudes; a
// moment term is a force times its arm, two printed values), and a
// component that is 0 on one side against the rounding of the largest
// force, or the largest moment, of either side.
bool LOADSDIFFER(const std::array<double, 6>& P, const std::array<double, 6>& D, const std::array<double, 6>& A);

// The generated deck holds a torque (the moment about X) as couple points
// only when its magnitude is above this; a smaller one it holds as 0, and
// the check of the deck's loads takes the point's torque so too.
inline constexpr double DECK_TORQUE_MIN = double(1e-10f);

// Writes "kslab.dat" (io::SLAB_LIST, in the current directory): the five
// plate file names (keyword model, deck, printed plate results, step
// results, plate log), each the results file's name with its extension
// replaced by one of its own.  Returns the deck
// name and the keyword-model name.  A name longer than 75 characters, a
// name of a file that the run already uses (a file of "Names.dat", a fixed
// file, another plate file: by the file itself, io::same_file) and a list
// that cannot be written are refused with IERR_PLATE (a line in the runtime
// log) before any plate file is written.
void SLABNAMES(Text<256>& deck, Text<256>& keyword, int& IERR);

// Generates the plate model of the cap for the loads P (six values at the
// cap origin, load factor 1, in the cap's order) and writes it as the
// numeric plate deck and as the keyword model file.  The stop request is
// polled with `poll` (POLLSTOP when null) after every 65,536 element and
// node records of each file; a stop closes both files as they stand and
// ends the generation with IERR_STOPPED.  A write of the run that the
// system refused ends it so at the next record, or at the close, with
// IERR_WRITE.  A mesh (FCNX x FCNY) outside the reader's bound (model/
// slab.h) is refused with IERR_PLATE before any file is written.
void SLABDECK(const std::array<double, 6>& P, int& IERR, bool (*poll)() = nullptr);

}  // namespace kesta
