// The steps of a run, in the order the run driver performs them.  Each takes
// the status word by reference; a step that fails stores its end code.  The
// steps of the lower floors are declared by their own subsystems: RDNAMES
// and RDINPUT (input/rdinput.h), UNITCNV (input/units.h), ECHOINP (prep/echo.h).
//
// The floor run (run/): the entry IKESTA, the run driver, the analysis loop
// ANALYS, the clearing of the working tables and the end of run; it may use
// every floor below.
#pragma once

#include "input/rdinput.h"
#include "input/units.h"
#include "prep/echo.h"

namespace kesta {

void RUNDRV(int& IERR);
void CLRRUN();
void PILEPAGES();
void ANALYS(int& KPYOPC, int& IERR);
void ENDRUN(int& IERR);

}  // namespace kesta
