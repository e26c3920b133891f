// The steps of a run, in the order the run driver performs them.  Each takes
// the status word by reference; a step that fails stores its end code.
#pragma once

namespace kesta {

void RUNDRV(int& IERR);
void CLRRUN();
void RDNAMES(int& IERR);
void RDINPUT(int& IERR);
void UNITCNV(int& IERR);
void ECHOINP(int& IERR);
void ANALYS(int& KPYOPC, int& IERR);
void ENDRUN(int& IERR);

}  // namespace kesta
