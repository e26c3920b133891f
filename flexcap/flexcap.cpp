// Entry of the flexible pile cap (FLEXCAP): one analysis point handed over
// by the three-dimensional cap solution, either written as the plate model
// (generation) or analysed on the plate deck that "kslab.dat" names.
// Writes no tables of the run; the plot output, results and summary files
// get their headings, the plate model its own files.
//
// A flexibility point of the foundation stiffness estimation is refused:
// the flexible cap writes none of the records the estimation reads back.
#include "flexcap/flexcap.h"

#include "flexcap/plate.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/input.h"
#include "run/endcodes.h"

namespace kesta {

void FLEXCAP(const std::array<double, 6>& P, int& IERR) {
    if (KSTEST == 2) {
        fmt::write(io::F_RUNTM, "(/,5X,'**** FATAL ERROR ****',/,5X,A,' IS NOT PROVIDED FOR')",
                   "A FLEXIBILITY ESTIMATION WITH THE FLEXIBLE PILE CAP");
        io::flush_unit(io::F_RUNTM);
        IERR = IERR_NOTAVAIL;
        return;
    }
    if (KFLEXC == 2) {
        SLABDECK(P, IERR);
        return;
    }
    fmt::list(io::F_PLOT, KSTIF);
    fmt::list(io::F_PLOT, NPILES, 1, IUNITS);
    for (int unit : {int(io::F_RESLT), int(io::F_SUMRY)}) {
        fmt::write(unit, "(/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
        fmt::write(unit, "(/,/,/,5X,'* TABLE I *   COMPUTATION ON INDIVIDUAL PILE')");
    }
    Text<256> deck, keyword;
    SLABNAMES(deck, keyword, IERR);
    if (IERR != 0) return;
    SLABFE(IERR);
}

}  // namespace kesta
