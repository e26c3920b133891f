// Axial pile-head response: the axial head force of a pile from its head
// displacement along the pile axis, through the pile's load-settlement curve
// and, when the variation of axial load is included, the t-z march along the
// pile (AXSOLV) on the load-transfer curves of TZNODE and QWTIP.
#pragma once

#include "model/limits.h"
#include "model/table.h"
#include "pile/tznode.h"

namespace kesta {

// Along-pile values of one pile: node j (1 = head, NINCR+1 = tip) is slot j+3.
using PileSlots = Arr1<double, MXNODE>;

// Axial head force F of pile entry i (positive in compression, not multiplied
// by PFAXL) for the axial head displacement d (positive in compression); W
// and Q receive the along-pile movement and load of the t-z march (Q times
// PFAXL), or zeros.  Only the curve builders can store an end code in IERR.
// PAXIAL serves the three-dimensional analysis, PAXIAL2D the two-dimensional
// one; they differ only in the texts of their warnings.
void PAXIAL(int i, double& F, double d, PileSlots& W, PileSlots& Q, int& IERR);
void PAXIAL2D(int i, double& F, double d, PileSlots& W, PileSlots& Q, int& IERR);

// t-z march of pile entry i (property p) for head displacement d on the side
// curves (TZDEP, TZNPT, TZZ, TZT), the tip curve (QWW, QWQ) and the
// axial-stiffness table (EADEP below the pile head, EAVAL): movement W and
// load Q along the pile, not scaled.  E*A is taken at the distance along the
// pile from its head, the measure of the table.  A march that does not
// converge (the tip movement within 25 corrections, or an increment within
// its pass bound) writes its warning to the results file and the runtime log
// and reports 4 into KSTAT; the values of its last march stand.
void AXSOLV(int i, int p, double d, int& IERR, PileSlots& W, PileSlots& Q, const TzPoints& TZT,
            const TzPoints& TZZ, const TzInts& TZNPT, const TzReals& TZDEP, const AxPoints& QWW,
            const AxPoints& QWQ, const AxPoints& EADEP, const AxPoints& EAVAL);

}  // namespace kesta
