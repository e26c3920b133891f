// ECHOINP: the input echo and the preparation of the working tables, one
// section after another (prep/echo.h).  Returns at once when a section
// leaves an end code in the status word; the later sections are then
// neither printed nor prepared.  The values that the pile loops read as
// settled are set last, so that no pile loop ever writes a shared value.
#include <initializer_list>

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
        if (IERR != 0) return;
    }
    ECHOSET();
}

}  // namespace kesta
