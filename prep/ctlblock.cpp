// The control block of a case or a combination as one value
// (prep/ctlblock.h).  Writes the current control block (CONTROLSET only).
#include "prep/ctlblock.h"

#include "model/control.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta {

// Gathers a row of the case or combination table into one value without touching the current
// settings, which change when CONTROLSET copies that value over them.
ControlBlock CASECONTROL(int i) {
    return {LCTOLCAP(i),  LCTOLDEF(i), LCFINC(i),   LCFINCMIN(i), LCTOLDSP2(i), LCTOLROT2(i),
            LCMAXITF(i),  LCMAXITP(i), LCKPRINT(i), LCNPREVY(i),  LCKALTOL(i),  LCKAXVAR(i),
            LCKEIPRV(i),  LCKSTATC(i), LCCYCLES(i), LCNTHUSR(i)};
}

// The braces fill ControlBlock by position, so this order must match its fields; two swapped
// entries of one type would still compile.
ControlBlock COMBCONTROL(int k) {
    return {CBTOLCAP(k),  CBTOLDEF(k), CBFINC(k),   CBFINCMIN(k), CBTOLDSP2(k), CBTOLROT2(k),
            CBMAXITF(k),  CBMAXITP(k), CBKPRINT(k), CBNPREVY(k),  CBKALTOL(k),  CBKAXVAR(k),
            CBKEIPRV(k),  CBKSTATC(k), CBCYCLES(k), CBNTHUSR(k)};
}

// Overwrites all sixteen words, so no setting of the previous case lingers.
void CONTROLSET(const ControlBlock& c) {
    TOLCAP = c.tolcap;
    TOLDEF = c.toldef;
    FINC = c.finc;
    FINCMIN = c.fincmin;
    TOLDSP2 = c.toldsp2;
    TOLROT2 = c.tolrot2;
    MAXITF = c.maxitf;
    MAXITP = c.maxitp;
    KPRINT = c.kprint;
    NPREVY = c.nprevy;
    KALTOL = c.kaltol;
    KAXVAR = c.kaxvar;
    KEIPRV = c.keiprv;
    KSTATC = c.kstatc;
    CYCLES = static_cast<double>(c.cycles);
    NTHUSR = c.nthusr;
}

}  // namespace kesta
