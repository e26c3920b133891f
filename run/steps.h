// The steps of a run, in the order the run driver performs them.  Each takes
// the status word by reference; a step that fails stores its end code.  The
// steps of the lower floors are declared by their own subsystems: RDNAMES
// and RDINPUT (run/rdinput.h), UNITCNV (run/units.h), ECHOINP (prep/echo.h).
#pragma once

#include "prep/echo.h"
#include "run/rdinput.h"
#include "run/units.h"

namespace kesta {

void RUNDRV(int& IERR);
void CLRRUN();
void ANALYS(int& KPYOPC, int& IERR);
void ENDRUN(int& IERR);

}  // namespace kesta
