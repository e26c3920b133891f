// Routines of the analysis loop used by the stiffness-estimation points:
// the target-deflection search step and the reader of the
// equivalent-stiffness file.
#pragma once

namespace kesta {

// Next load factor of a target-deflection search into TGTFAC, from the
// history (NHIST, HISTD, HISTF) and the target TGTVAL.
void FACNXT();
// Adds the pair (displacement d, factor f) to the history, dropping the
// oldest pair once the history holds MXHIST pairs.
void TGTHIST(double d, double f);
// Reads the equivalent-stiffness file of the latest point into EQKTOP and
// EQKNOD (node springs weighted by their tributary length).
void RDSTAT();

}  // namespace kesta
