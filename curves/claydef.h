// Default stiffness parameters of clay from its strength c (internal units):
// e50 of soft clay and of stiff clay, subgrade modulus k of stiff clay.  One
// copy of each table, used by every criterion, the axial curves and the
// echo's estimates.
#pragma once

namespace kesta {

// Default e50 of soft clay; writes e50 for every unit system (0.001 outside
// English and SI).
void E50SOFT(double c, double& e50, int units);
// The same routine under the name the axial curves use.
void E50SOFTB(double c, double& e50, int units);
// Default e50 of stiff clay; writes e50 only for units 1 (English) or 2 (SI).
void E50STIFF(double c, double& e50, int units);
// Default k of stiff clay; loading 1 static, 0 cyclic.  Writes k only for
// units 1 or 2 and loading 0 or 1.
void KSTCLAY(double c, double& k, int units, int loading);

}  // namespace kesta
