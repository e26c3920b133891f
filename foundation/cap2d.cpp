// Placeholder of the two-dimensional cap solution: refuses the analysis.
#include "foundation/cap2d.h"

#include "io/files.h"
#include "io/format.h"
#include "run/endcodes.h"

namespace kesta {

void CAP2D(int, int, int& IERR, Vec6&, Vec6&, Vec6&, const Vec6&, Vec6&, const Vec3&, const Flags6&) {
    fmt::write(io::F_RUNTM, "(/,5X,'**** FATAL ERROR ****',/,5X,A,' IS NOT AVAILABLE',' IN THIS VERSION')",
               "THE TWO-DIMENSIONAL CAP SOLUTION");
    IERR = IERR_NOTAVAIL;
}

}  // namespace kesta
