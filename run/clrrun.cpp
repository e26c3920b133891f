// Clearing of the working tables at the start of a run (CLRRUN), so that a
// run depends only on its own input: a second run in the same process finds
// every table of the analysis as a freshly loaded library has it.
//
// Tables that a run reads before it writes them, or writes only in part,
// carried the previous run's values into the next one: the equivalent
// depths XEQ of the lower layers (computed once per layer and then kept)
// moved a layered group's cap, and a plate analysis after another run took
// hundreds of iterations instead of a dozen.  Rather than trust every table
// to be written in full before it is read, the reset clears all of them:
// everything of model/ but the input tables (the reader clears those
// itself, CLRINPUT), the file names of "Names.dat" and the timers and
// thread counts, which the run driver and RDNAMES set first.
//
// The large tables are cleared only as far as the previous run can have
// filled them: the pile-entry tables by the entries 1..NPILES+1 (the counts
// it left, which still stand when this runs, before the reader clears the
// input), the plate tables released (a plate analysis sizes them), the
// load-settlement rows by the property sets and the moment-curvature points
// by the sets that hold levels.  The tables start at zero in a fresh
// process, so nothing beyond those extents can hold data; writing the zeros
// of the rest would only commit tens of megabytes of untouched pages at the
// start of every run.
//
// Writes: the working tables of model/ (all but input.h, input_lines.h and
// the names, timers and thread counts of run_state.h) and the pile-warning
// counters.
#include <algorithm>

#include "model/axial.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/curvefile.h"
#include "model/gencurves.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/loads.h"
#include "model/pile_work.h"
#include "model/piles.h"
#include "model/pytables.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/slab.h"
#include "model/soilmov.h"
#include "model/working.h"
#include "pile/pilewarn.h"
#include "run/cleartables.h"
#include "run/steps.h"

namespace kesta {

namespace {

void clear_control() {
    TOLCAP = TOLDEF = FINC = FINCMIN = TOLDSP2 = TOLROT2 = 0.0;
    RFBEND = RFSHEAR = 1.0;
    MAXITF = MAXITP = KPRINT = NPREVY = KALTOL = KAXVAR = KEIPRV = NTHUSR = NLEV = 0;
    NPOINTS = 1;
    ICOMB = ILOAD = IPOINT = ILOOP = KSTEST = KENPCUR = NENDCUR = KSTAT = 0;
    KTGT = TGTSTATE = TGTDOF = NHIST = 0;
    TGTVAL = TGTDSP = TGTTOL = TGTFAC = PRVDSP = PRVFAC = 0.0;
    clear_all(STIFPAR, HISTD, HISTF);

    KFIRST = 0;
    CAPGAV = CAPDAV = 0.0;
    METHOD = KBATTR = KFLAG = KSTOP = 0;
    KINFVEC = NWPULL = NWBEAR = NWTORS = 0;
}

// n: the pile entries to clear (the load-settlement rows are by property
// set, of which there are at most MXPROP).
void clear_curves(int n) {
    NLSPT = 0;
    clear2(std::max(n, MXPROP), LSTOPM, LSTOPL, LSTIPM, LSTIPL);
    clear_all(NLSUPT, LSUDSP, LSULOD, NLSGPT, LSGDSP, LSGLOD);
    clear_all(NTRUPT, TRUROT, TRUTRQ, NTRPT, TRROT, TRTORQ);
    NLSENT = NTRENT = 0;
    clear_all(LSGPIL, TRGPIL);
    clear_all(NPYTAB, NPYP, PYZTAB, PYTABY, PYTABP);
    // The moment-curvature points by the sets that hold levels.
    int sets = 0;
    for (int s = 1; s <= MXMPS; ++s)
        if (NMPLEV(s) != 0) sets = s;
    clear3(sets, MPHPHI2, MPHM);
    clear_all(NMPLEV, MPHAXL, NMPPT);

    clear_all(PYSTAT, PYNODY, PYNODP, PYHLFY, PYHLFP, PYWRKY, PYWRKP);
    NPLPT = KPYBG0 = 0;
    PLSEG = 0.0;

    KPYGEN = KPYSTORE = NPYPTS = IPYCUR = KCAPDIAM = KPYBG = KPYNOD = 0;
    PYXBG = 0.0;
    clear_all(PYSTY, PYSTP);
}

void clear_labels() {
    for (Text<3>* t : {&ULLEN3, &ULFRC3, &ULTHR, &ULRAD, &ULDEG, &ULLNG3, &ULSHT3, &ULCAP3})
        t->clear();
    for (Text<4>* t : {&ULFRC4, &ULCAP4}) t->clear();
    for (Text<2>* t : {&ULLEN2, &ULPOW, &ULLNG2, &ULSHT2}) t->clear();
    for (Text<1>* t : {&ULSLSH, &ULDASH, &ULTWO, &ULFOUR, &ULCRT, &ULBLNK, &ULSTAR}) t->clear();
    ULSTR5.clear();
    clear_all(COLLBL, COLCEL10, COLCEL6);
}

// Tables of the pile entries, the property sets, the soil and the results;
// the along-pile tables by the entries 1..n.
void clear_piles(int n) {
    clear_all(IPROP, ICONN, ICONNZ, ILSCUR, ITRCUR, IPYSET, PMTAB);
    clear_all(PILEX, PILEY, PILEZ, PALPHA, PBETA, PTHETA, GBATR);
    clear_all(PNUM, PFAXL, GTOP, GFREE, GGROUND, PSPRING, PSPRY, CAPRES);
    clear_all(PMULTP, PMULTY, PMULTPY, PMULTYY, PMULTPZ, PMULTYZ);
    clear2(n, LNODE1, LNODE2, XEQ, PUSUM);
    clear2(n, ZNODE, ZNODEP);

    clear_all(PLEN, HINC, NINCR, NSECT, KPTYPE);
    clear_all(SECTOP, SECBOT, SDIAT, SDIAB, SAREAT, SAREAB, SI1T, SI1B, SI2T, SI2B);
    clear_all(SGJT, SGJB, SMNT, SMNB, SVNT, SVNB, SEMODT, SEMODB);
    clear_all(SEI1T, SEI2T, SEI1B, SEI2B, MPSET1, MPSET2, ISTYP, SDEP1, SDEP2);

    NLAYER = NPRF = NPRFG = 0;
    clear_all(LSOIL, XTOP, XBOT, SOILPRF);
    KSTATC = 0;
    CYCLES = 0.0;

    CAPBOT = CAPTK2 = 0.0;
    clear_all(PILEYC, ROWSP, PANG4, ILSGEN, ITRGEN, ISECNO, ISECK);

    clear_all(NDLNOD, DLAXH);
    clear2(n, DLDEP, DLY, DLZ);
    KDLAX = 0;
    clear2(n, EQKNOD);
    clear_all(EQKTOP);
    CAPHDS = 0.0;
    SMFACT = 0.0;
    clear2(n, SMVDEP, SMVY, SMVZ);

    clear_all(CAPENVMN, CAPENVMX);
    clear2(n, PHDCUR, PHDMIN, PHDMAX, EQSTOP);
    PALCUR.clear_entries(1, n);
    PALMIN.clear_entries(1, n);
    PALMAX.clear_entries(1, n);
    clear2(n, EQSPOS, EQSLAT, EQSLAZ);
    NCASEDONE = 0;
}

// The plate model: the tables its deck sized are released.
template <class... T>
void release_all(T&... t) {
    (t.release(), ...);
}

void clear_plate() {
    NPOIN = NELEM = NMATS = NNODE = NGAUS = NVFIX = 0;
    NNLOD = NNSTI = NDLOD = NDSTI = NCLOD = NCSTI = NELOD = NESTI = NCTSTI = KPILE = 0;
    DT = TINI = TEND = DTMIN = PLTOL = 0.0;
    MAXITER = NDOFN = NDIME = NSTRE = NPROP = NTYPE = NCASE = NEVAB = MAXFRONT = 0;
    release_all(ELNODE, ELPROP, ELNUM, XYNODE, NDNUM, NODF, CODF, FIXVAL, MATPRP);
    release_all(PLNNOD, PKNNOD, PLNVAL, PKNVAL, PLDELM, PKDELM, PLDVAL, PKDVAL);
    release_all(PLCXY, PKCXY, PTSXY, PLCVAL, PKCVAL, KELPTL, KELPTK, KELPTP);
    release_all(PLEINT, PKEINT, PLEVAL, PKEVAL, ESTIF, ELOAD, ASDIS, TSDIS, DSDIS, REACT, STRSUM, STRWGT, STRFIX);
    clear_all(GPOS, GWGT, KERRCK);
    clear_all(ELXY, SHPVAL, SHPDRV, SHPCAR, GPXY, DMEM, DPLT, BMEM, DBMEM, BPLT, DBPLT);
    clear_all(SRREC.DBP, SRREC.DBM, SRREC.GXY);
}

}  // namespace

void CLRRUN() {
    const int piles = std::clamp(NPILES + 1, 1, MXPIL1);
    clear_control();
    clear_curves(piles);
    clear_labels();
    clear_piles(piles);
    clear_plate();
}

}  // namespace kesta
