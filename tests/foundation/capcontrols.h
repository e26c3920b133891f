// The controls a cap-solution test hands CAP3D, CAP2D or CAPSOLUTION: those
// of the current control block as the test set it, built as ANALYS builds
// those of a case (CAPCONTROLS of the block).
#pragma once

#include "foundation/capdecide.h"
#include "model/control.h"
#include "model/working.h"
#include "prep/ctlblock.h"

namespace kesta::test {

inline CapControls current_controls() {
    ControlBlock b;
    b.tolcap = TOLCAP;
    b.toldef = TOLDEF;
    b.finc = FINC;
    b.fincmin = FINCMIN;
    b.toldsp2 = TOLDSP2;
    b.tolrot2 = TOLROT2;
    b.maxitf = MAXITF;
    b.kaltol = KALTOL;
    return CAPCONTROLS(b);
}

}  // namespace kesta::test
