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
    return CAPCONTROLS(ControlBlock{.tolcap = TOLCAP, .toldef = TOLDEF, .finc = FINC,
                                    .fincmin = FINCMIN, .toldsp2 = TOLDSP2, .tolrot2 = TOLROT2,
                                    .maxitf = MAXITF, .kaltol = KALTOL});
}

}  // namespace kesta::test
