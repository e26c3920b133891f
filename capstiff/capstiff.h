// Foundation stiffness estimation seen from the analysis loop: the headings
// and read-back of the flexibility points, the headings and load-displacement
// tables of the level points, and the equivalent cap stiffness of a level
// point at the origin.
#pragma once

#include "foundation/ptdefn.h"

namespace kesta {

// Headings of flexibility DOF point j (mode 2); skip is 1 when the case
// applies no force in DOF j, and the point is then not analysed.
void DOFHDR(int mode, int j, int kantyp, int nlev, int ndof, const Vec6& P, int& skip);
// Flexibility and stiffness of the cap from the flexibility scratch file,
// read back from the levels in STIFPAR; closes the scratch file.
void FLXSTF(int opt1, int opt2, int nlev, int ndof, int ld);
// Headings of the level method: basis 0 levels of the total applied load,
// otherwise levels of a target deflection.
void STFHDR(int basis, int kantyp);
// Load-displacement tables of a point from the flexibility and stiffness
// scratch files; closes the stiffness scratch file and clears openflag.
void LDTABL(int kstest, int ipoint, int nlev, int kantyp, int n, int& openflag);
// Equivalent cap stiffness K at the origin of the level point just analysed,
// and its report; loadrec/disprec are the point's load and displacement.
void CAPTSTF(int& IERR, int axflag, int L, const Vec6& loadrec, const Vec6& disprec, Mat6& K);

}  // namespace kesta
