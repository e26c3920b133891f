// Unit conversion factors between internal and printed (or input) units.
// Each reads IUNITS and KKIPS at the call and forms its product or quotient
// by successive operations with 12 or 1000, in the order written.  English
// factors act whenever IUNITS is not 2; SI factors only when it is 2.
#include "input/units.h"
#include "model/input.h"

namespace kesta {

namespace {
bool si() { return IUNITS == 2; }
bool kips() { return IUNITS == 1 && KKIPS == 1; }
}  // namespace

double KIPDIV(double x) { return kips() ? x / 1000.0 : x; }
double KIPMUL(double x) { return kips() ? x * 1000.0 : x; }

double ENGMUL12(double x) { return si() ? x : x * 12.0; }
double ENGMUL144(double x) { return si() ? x : x * 12.0 * 12.0; }
double ENGMUL1728(double x) { return si() ? x : x * 12.0 * 12.0 * 12.0; }
double ENGDIV12(double x) { return si() ? x : x / 12.0; }
double ENGDIV144(double x) { return si() ? x : x / 12.0 / 12.0; }
double ENGDIV1728(double x) { return si() ? x : x / 12.0 / 12.0 / 12.0; }

double SIMUL1E3(double x) { return si() ? x * 1000.0 : x; }
double SIMUL1E6(double x) { return si() ? x * 1000.0 * 1000.0 : x; }
double SIMUL1E12(double x) { return si() ? x * 1000.0 * 1000.0 * 1000.0 * 1000.0 : x; }
double SIDIV1E3(double x) { return si() ? x / 1000.0 : x; }
double SIDIV1E6(double x) { return si() ? x / 1000.0 / 1000.0 : x; }
double SIDIV1E12(double x) { return si() ? x / 1000.0 / 1000.0 / 1000.0 / 1000.0 : x; }

}  // namespace kesta
