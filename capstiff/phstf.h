// Pile-head stiffness of one pile entry from a chain of beam elements on the
// pile's equivalent linear node springs, condensed from the tip up, with the
// head connection applied last.  Result in the pile's axes at its head,
// column-major: 2-D 3 x 3 (axial, lateral, rotation); 3-D 6 x 6 (axial,
// lateral y, lateral z, torsion, rotation about y, rotation about z).
#pragma once

#include <span>

namespace kesta {

// flag 1 adds the axial-force terms of EQKTOP(i,3) to every element; the
// third argument is not used.  Safe to call for different piles at once.
void PHSTF2D(int i, int flag, int unused, std::span<double, 9> K);
void PHSTF3D(int i, int flag, int unused, std::span<double, 36> K);

}  // namespace kesta
