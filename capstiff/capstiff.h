// Foundation stiffness estimation seen from the analysis loop: the headings
// and read-back of the flexibility points, the headings and load-displacement
// tables of the level points, and the equivalent cap stiffness of a level
// point at the origin with its report.
//
// The floor capstiff (capstiff/): foundation stiffness estimation; it may use
// the floors model to foundation.
#pragma once

#include <array>

#include "pile/matinv.h"

namespace kesta {

using Mat3 = std::array<double, 9>;  // 3 x 3, stored by columns

// ---- flexibility method (capstiff/flxstf.cpp) ------------------------------
// Headings of flexibility DOF point j (mode 2); skip is 1 when the case
// applies no force in DOF j (P, cap DOF order), and the point is then not
// analysed: its status lines, unit flexibility columns and graphics rows are
// written here instead.
void DOFHDR(int mode, int j, int kantyp, int nlev, int ndof, const Vec6& P, int& skip);
// Flexibility and stiffness of the cap from the flexibility scratch file at
// every level (factors in STIFPAR); opt1 1 prints them (any other value
// writes nothing), opt2 1 uses the diagonal flexibility terms only.  Closes
// the scratch file and reads it back itself; ld is the leading dimension of
// the matrices (6).
void FLXSTF(int opt1, int opt2, int nlev, int ndof, int ld);

// ---- report lines of a level point (capstiff/stfrep.cpp) -------------------
// Point n at load factor `factor`: the target line (STIFPAR(L+1) not 0), the
// equivalent concentrated load and the cap displacement at the origin.
void STFREP(int L, int kantyp, int n, double factor, double tgtdsp, double tgtval,
            const Vec6& load, const Vec6& disp);
// The target-deflection line on file `unit` (nothing when STIFPAR(L+1) is 0).
void TGTREP(int unit, int L, int kantyp, double tgtdsp, double tgtval);

// ---- level method reports (capstiff/ldtabl.cpp) ------------------------------
// Headings of the level method: basis 0 levels of the total applied load,
// otherwise levels of a target deflection.
void STFHDR(int basis, int kantyp);
// Load-displacement and flexibility tables of a flexibility point (kstest
// KSTEST_FLEXIBILITY) from the stiffness scratch file; nothing otherwise.
// Leaves the scratch file closed and openflag 0.
void LDTABL(int kstest, int ipoint, int nlev, int kantyp, int n, int& openflag);

// ---- cap stiffness at the origin (capstiff/captstf.cpp) ---------------------
// Equivalent cap stiffness K at the origin of the level point just analysed
// (the pile-head beam models summed over the piles in parallel) and its
// report: L, point n, its load factor and its load and displacement records
// go to STFREP.  axflag 1 adds the axial-force terms to the beam models.
// Only the leading 3 x 3 (2-D) or the whole 6 x 6 of K is written.
void CAPTSTF(int& IERR, int axflag, int L, int n, double factor, const Vec6& loadrec,
             const Vec6& disprec, Mat6& K);
// Two-dimensional transfer matrices of pile row i (by columns): forces to the
// origin, rotation pile to cap axes, displacements from the origin, rotation
// cap to pile axes.
void PTRANS2D(int i, Mat3& force_to_origin, Mat3& pile_to_cap, Mat3& disp_from_origin,
              Mat3& cap_to_pile);

}  // namespace kesta
