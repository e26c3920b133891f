// Placeholders of the stiffness-estimation entry points; the analysis loop
// refuses a case that asks for an estimation while these are in place.
#include "capstiff/capstiff.h"

namespace kesta {

void DOFHDR(int, int, int, int, int, const Vec6&, int& skip) { skip = 1; }
void FLXSTF(int, int, int, int, int) {}
void STFHDR(int, int) {}
void LDTABL(int, int, int, int, int, int& openflag) { openflag = 0; }
void CAPTSTF(int&, int, int, const Vec6&, const Vec6&, Mat6& K) { K.fill(0.0); }

}  // namespace kesta
