// Input reader (placeholder until the reader lands).
#include "run/steps.h"

namespace kesta {

void RDINPUT(int& IERR) { IERR = 0; }

}  // namespace kesta
