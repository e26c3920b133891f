// Torsional pile-head response: the torque at a pile head from its twist,
// through the pile's torque-rotation curve.
#pragma once

#include <span>

namespace kesta {

// Torque T of pile entry i for the pile-axis head displacements d (axial,
// two lateral, twist, two bending rotations; the twist is d[3]), in the sign
// convention of the curve; 0 without twist.  Cannot fail.
void PTORQ(int i, double& T, std::span<const double, 6> d);

}  // namespace kesta
