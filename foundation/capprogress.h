// The progress lines of the rigid-cap solutions (CAP3D, CAP2D): the line of
// every iteration, of every step and of the end of the stepping, each in
// the forms a solution's table gives it, with the items of the stepping
// state.  Writes the progress file.
#pragma once

#include "foundation/capdecide.h"

namespace kesta {

// The progress lines of a stepping.
enum class CapLine { Iteration, Step, Done };

// The layouts of one line: its plain form (a single point or the last
// point of a series), the form of the other points of a level search, and
// that of the other points of a series (the flexibility DOF).  A level form
// nullptr takes the point form; a line whose form is nullptr is not
// written.
struct CapLineForms {
    const char* plain = nullptr;
    const char* level = nullptr;
    const char* point = nullptr;
};

// The progress layouts of one solution.
struct CapProgress {
    CapLineForms iteration, step, done;
};

// The progress line of the stepping s in the solution's forms: the load
// case or combination (ILOAD of NLCASE or NLCOMB) and the threads (NTHMAX,
// NPROC); outside the plain form the point (IPOINT of ILOOP); then the step
// number and, for an iteration, TCUR and the iteration number, for a step
// the last converged factor.  A combination's line reads "LOAD COMB ".
void CAPPROGRESS(const CapSteps& s, CapLine line, const CapProgress& forms);

}  // namespace kesta
