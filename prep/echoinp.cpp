// Input echo and preparation of the working tables.  The echo tables are not
// written yet: the step leaves the status word as it is.
#include "run/steps.h"

namespace kesta {

void ECHOINP(int& IERR) {}

}  // namespace kesta
