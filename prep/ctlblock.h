// The control block of a load case or of a combination as one value: read
// once from its row of the load-case or combination table (CASECONTROL,
// COMBCONTROL) and made the current control block in one place
// (CONTROLSET), for the input echo and for the analysis of every case and
// combination alike.
#pragma once

namespace kesta {

// The values of one control block as the input stores them.
struct ControlBlock {
    double tolcap = 0, toldef = 0, finc = 0, fincmin = 0, toldsp2 = 0, tolrot2 = 0;
    int maxitf = 0, maxitp = 0, kprint = 0, nprevy = 0, kaltol = 0, kaxvar = 0, keiprv = 0,
        kstatc = 0, cycles = 0, nthusr = 0;
};

// The control block of load case i (the LC table) or combination k (CB).
ControlBlock CASECONTROL(int i);
ControlBlock COMBCONTROL(int k);

// The current control block (model/control.h, KSTATC, CYCLES and NTHUSR)
// := c.  Writes only those words.
void CONTROLSET(const ControlBlock& c);

}  // namespace kesta
