// Unit conversion factors, the input conversion and the unit labels.
// Each factor routine reads IUNITS (and KKIPS) at the call and forms its
// product or quotient by successive operations with 12 or 1000.
#pragma once

namespace kesta {

// One inch in metres, the factor of the SI forms of the movements and steps
// that are given in inches (single precision, widened).
inline constexpr double INCH_M = double(0.0254f);

double KIPDIV(double x);
double KIPMUL(double x);
double ENGMUL12(double x);
double ENGMUL144(double x);
double ENGMUL1728(double x);
double ENGDIV12(double x);
double ENGDIV144(double x);
double ENGDIV1728(double x);
double SIMUL1E3(double x);
double SIMUL1E6(double x);
double SIMUL1E12(double x);
double SIDIV1E3(double x);
double SIDIV1E6(double x);
double SIDIV1E12(double x);

void UNITLBL(int mode, int kips);
void COLHEAD(int kantyp);

// Step of the run (run/steps.h): the stored input to internal units.
void UNITCNV(int& IERR);

}  // namespace kesta
