// ECHOINP: the input echo and the preparation of the working tables, one
// section after another (prep/echo.h).  Stops at once when a section
// leaves an end code in the status word; the later sections are then
// neither printed nor prepared.  The values that the pile loops read as
// settled are set last, so that no pile loop ever writes a shared value.
// The echo reaches the disk whole at the end, also after an end code.
#include <initializer_list>

#include "io/files.h"
#include "io/runfiles.h"
#include "prep/echo.h"

namespace kesta {

void ECHOINP(int& IERR) {
    ECHOA();
    ECHOB();
    ECHOC();
    ECHOD();
    ECHOE();
    ECHOXS();
    ECHOSP();
    for (void (*section)(int&) : {ECHOF, ECHOG, ECHOH, ECHOI, ECHOJ, ECHOK}) {
        section(IERR);
        if (IERR != 0) break;
    }
    if (IERR == 0) ECHOSET();
    // The echo file is buffered: the whole echo of the input is on the disk
    // before the analysis begins.
    io::flush_unit(io::F_ECHO);
}

}  // namespace kesta
