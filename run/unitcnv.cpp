// Unit conversion of the stored input (placeholder until the conversion lands).
#include "run/steps.h"

namespace kesta {

void UNITCNV(int& IERR) {}

}  // namespace kesta
