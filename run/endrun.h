// Time lines of the run and of one load case or combination, written to the
// runtime log (file 10), and the end message.  ENDRUN itself is a step of the run (run/steps.h).
#pragma once

namespace kesta {

// The run's time line (TTOTAL) and processor line (NTHMX2 of NPROC).
void TIMETOT();

// With selector 0: the time line of the case just finished (TCASE), its
// processor line (NTHMAX of NPROC) and the serial, parallel and printing
// times (TSERIAL := TCASE - TPARAL - TPRINT).  With any other selector: the
// run's time line and processor line.
void TIMECASE(int& KSEL);

// The last part of the end of run, once every other file of the run is
// closed: the runtime log's line for each file that could not be written,
// the end message of the status word (an end code of 0 becomes IERR_WRITE
// when a file could not be written, the runtime log included), the run's
// time lines, and the close of the runtime log.
void ENDMSG(int& IERR);

}  // namespace kesta
