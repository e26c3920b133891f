// The sections of the input echo, in the order ECHOINP calls them.  Each
// writes its tables to the echo file and prepares the working tables its
// head comment names; a section that can fail takes the status word.
//
// The floor prep (prep/): the input echo, the working tables it prepares and
// the load preparation; it may use the floors model to curves.
#pragma once

namespace kesta {

// Step of the run (run/steps.h): the input echo and the working tables.
void ECHOINP(int& IERR);

void ECHOA();   // opening: run options
void ECHOB();   // table B: pile cap options, the cap width in use
void ECHOC();   // table C: load cases, combinations, control parameters
void ECHOD();   // table D: pile arrangement, per-pile tables, cap entry
void ECHOE();   // table E: pile properties, sections, moment-curvature sets
void ECHOXS();  // table E: cross sections
void ECHOSP();  // table E: cross-section properties and the section table

void ECHOF(int& IERR);   // table F: soil data
void ECHOG(int& IERR);   // table G: input p-y curves
void ECHOH(int& IERR);   // table H: axial load-displacement curves
void ECHOI(int& IERR);   // table I: torque-rotation curves
void ECHOJ(int& IERR);   // tables J, J1, J2
void ECHOK(int& IERR);   // table K: p-multipliers

// The settled values every pile loop reads: HINC, the section sentinels,
// XTOP(NLAYER+1) and PI.
void ECHOSET();

}  // namespace kesta
