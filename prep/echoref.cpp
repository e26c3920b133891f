// ECHOREF: the cross-references that the echo resolves while it prints and
// prepares: the load case of every combination entry and the cross section
// of every pile section.  One that names no existing entry ends the run
// with end code 44 before anything is echoed.  Writes only the status word.
#include "model/input.h"
#include "prep/echo.h"
#include "run/endcodes.h"

namespace kesta {

void ECHOREF(int& IERR) {
    for (int k = 1; k <= NLCOMB; ++k) {
        for (int j = 1; j <= NCCASE(k); ++j) {
            if (CCASE(k, j) < 1 || CCASE(k, j) > NLCASE) IERR = IERR_REFERENCE;
        }
    }
    for (int p = 1; p <= NPROPI; ++p) {
        for (int s = 1; s <= PRNSEC(p); ++s) {
            if (PRSNUM(p, s) < 1 || PRSNUM(p, s) > NSECTI) IERR = IERR_REFERENCE;
        }
    }
}

}  // namespace kesta
