// Tables F to K of the input echo: soil data, input curves, moment-curvature
// sets, reduction factors and p-multipliers.  Not written yet: each section
// leaves the echo file, the working tables and the status word as they are.
#include "prep/echo.h"

namespace kesta {

void ECHOF(int& IERR) { (void)IERR; }
void ECHOG(int& IERR) { (void)IERR; }
void ECHOH(int& IERR) { (void)IERR; }
void ECHOI(int& IERR) { (void)IERR; }
void ECHOJ(int& IERR) { (void)IERR; }
void ECHOK(int& IERR) { (void)IERR; }

}  // namespace kesta
