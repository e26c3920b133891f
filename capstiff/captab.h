// Tables shared by the stiffness-estimation reports: the unit table of a
// three-dimensional stiffness matrix, a stiffness matrix on the results and
// summary files, and a stiffness matrix on the graphics results file.
#pragma once

#include "pile/matinv.h"

namespace kesta {

// The DOF heading and one row per DOF giving the unit of every K(i,j) of a
// 6 x 6 cap stiffness, on file f.
void STFUNITS3(int f);
// The DOF heading (1 .. n) on the results file, then on the summary file;
// then each row i of the leading n x n of K, first on the results file and
// then on the summary file: 2 blanks, i (I5), K(i,1..n) in the output force
// unit at width 15 with 5 digits.
void STFTAB(const Mat6& K, int n);
// The graphics-file form of the leading n x n of K, in internal units: the
// diagonal record, then one record per row.
void STFGRAPH(const Mat6& K, int n);

}  // namespace kesta
