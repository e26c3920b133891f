// Clearing of the input tables at the start of a run.
//
// Every count, flag, value and text of the input data file goes back to zero
// or blank, so that an absent section, a zero count or a shorter list of a
// later run in the same process leaves zeros and not an earlier run's data.
// The large tables are cleared by rows: for each family of rows, the rows
// the reader filled since the last clearing (RDUSED) and the rows the
// current counts cover, whichever reach further.  The tables start at zero
// in a fresh process, so nothing else can hold data.
// Writes: every table of model/input.h and RDUSED.
#include <algorithm>

#include "model/input.h"
#include "run/cleartables.h"
#include "run/rdinput.h"

namespace kesta {

namespace {

void clear_scalars() {
    PI = 0.0;
    ENDMARK.clear();
    DLTOL = EPSDEP = EPSDEF = 0.0;
    TITLE.clear();
    TITLE2.clear();

    IUNITS = KANTYP = KCAPPR = KFLEXC = KPYIN = KLSUSR = KTRUSR = KGRPF = NMPSET = KAXFAC = 0;
    KPYOP = KAVGDIA = KBATDEP = KGENLS = KWMAX = KKIPS = KPMULT = KSMOV = KPLOT = KPLOTBIN = 0;
    GRPDIR.fill(0.0);
    NPLQW = KSTIF = 0;

    CAPLEN = CAPWID = CAPWIDIN = CAPTHK = CAPDEQ = CAPRSV = 0.0;
    KCAPPM = KCAPMOD = CAPINC = 0;
    CAPK50 = CAPFULT = CAPYMAX = 0.0;
    FCXREF = FCYREF = 0.0;
    FCNX = FCNY = 0;
    FCEMOD = FCPOIS = 0.0;

    NLCASE = KENVLC = KENPLC = NENDLC = 0;
    IENCLC.fill(0);
    NLCOMB = KENVCB = KENPCB = NENDCB = 0;
    IENCCB.fill(0);

    NDLSET = NPIL2D = NPIL3D = NPROPI = NSECTI = NLAYERS = 0;
    NPYCUR = NPYSET = NPYSETS = NLSGI = NTRGI = NLSUCV = NTRUCV = 0;
    NUMPST = NSMPH = NPMSET = 0;

    NSMOV = 0;
    SMDEP.fill(0.0);
    SMOVY.fill(0.0);
    SMOVZ.fill(0.0);
    SMOVY0.fill(0.0);
    SMOVZ0.fill(0.0);

    NPLINC = KPLDPY = NPLDPY = NPLLST2 = 0;
    PYPLTY.fill(0.0);

    NPILES = 0;
}

}  // namespace

void CLRINPUT() {
    const InputExtents& u = RDUSED;

    // Load cases and combinations.
    const int nc = clear_extent(u.cases, NLCASE, MXCASE);
    clear1(nc, LCNTHUSR, LCKSTATC, LCCYCLES, LCMAXITF, LCMAXITP, LCTOLCAP, LCTOLDEF, LCFINC,
           LCFINCMIN, LCNAME, LCTYPE, LCKSTIF, KDLAXH, KPTDEF, LCKPRINT, LCNPREVY, LCKALTOL,
           LCKAXVAR, LCSKIP, LCKEIPRV, LCSCALE, LCTOLDSP2, LCTOLROT2, NCLOAD, NDLROW, NSTLEV);
    clear2(nc, LCSTOPT, LCQSEL, STLEV, KPTDOF, PTDATA);
    clear3(nc, CLOADS, DLROW, DLFAC);

    const int nb = clear_extent(u.combs, NLCOMB, MXCOMB);
    clear1(nb, CBNTHUSR, CBKSTATC, CBCYCLES, CBMAXITF, CBMAXITP, CBTOLCAP, CBTOLDEF, CBFINC,
           CBFINCMIN, CBNAME, CBRFBEND, CBRFSHEAR, NCCASE, CBKPRINT, CBNPREVY, CBKALTOL,
           CBKAXVAR, CBSKIP, CBKEIPRV, CBTOLDSP2, CBTOLROT2);
    clear2(nb, CBQSEL, CCASE, CFACT);

    // Distributed-load sets, pile arrangement, pile properties.
    const int nd = clear_extent(u.dlsets, NDLSET, MXDLS);
    clear1(nd, NDLSPT);
    clear2(nd, DLSDEP, DLSVAL);

    const int np = clear_extent(u.piles, std::max(NPIL2D, NPIL3D), MXPIL);
    clear2(np, GRP2DI, GRP2DIN, GRP3DI, GRP3DIN);

    const int nr = clear_extent(u.props, NPROPI, MXPRPI);
    clear1(nr, PRNSEC, PRNINC, PRTYPE, PRLEN);
    clear2(nr, PRSTOP, PRSBOT, PRSNUM);

    // Cross sections and soil layers.
    const int ns = clear_extent(u.sects, NSECTI, MXXSEC);
    clear1(ns, SECETY, SECNLF, SECTAP, SECAIS, SECDFL, SECNAM, SECANM, SECNNM);
    clear2(ns, SECVAL, SECNLI, SECNLV, SECLS3);
    clear3(ns, SECLP1, SECLP2);

    const int nl = clear_extent(u.layers, NLAYERS, MXLAYI);
    clear1(nl, LAYNOI, LSOILI, NLPNTI, NLPRPI, XTOPI, XBOTI);
    clear3(nl, SOILIN);

    // Curves.
    const int nv = clear_extent(u.pycurves, NPYCUR, MXPYC);
    clear1(nv, PYGROUP, NPYUSR);
    clear2(nv, PYDEPTH);

    const int ni = clear_extent(u.pysets, std::max(NPYSET, NPYSETS), MXPYS);
    clear1(ni, PYSETNO);
    clear2(ni, NPYINC);
    clear3(ni, PYINP, PYINY);

    clear1(clear_extent(u.lsgen, NLSGI, MXGCV), LSGPI);
    clear1(clear_extent(u.trgen, NTRGI, MXGCV), TRGPI);

    const int nls = clear_extent(u.lsuser, NLSUCV, MXUCV);
    clear1(nls, NLSUIN);
    clear2(nls, LSURAW, LSULRW);
    const int ntr = clear_extent(u.truser, NTRUCV, MXUCV);
    clear1(ntr, NTRUIN);
    clear2(ntr, TRURAW, TRUTRW);

    const int nm = clear_extent(u.mpsets, NUMPST, MXMPS);
    clear1(nm, NUMPCV);
    clear2(nm, NUMPNP);
    clear3(nm, UMPM, UMPC);

    const int ne = clear_extent(u.smpents, NSMPH, MXSMP);
    clear1(ne, NSMPC1, NSMPC2);
    clear2(ne, SMPAX1, SMPAX2, NSMPP1, NSMPP2);
    clear3(ne, SMPM1, SMPM2, SMPC1, SMPC2);

    const int nt = clear_extent(u.pmsets, NPMSET, MXPMS);
    clear1(nt, PMSETN, PMNPT);
    clear2(nt, PMDEP, PMP, PMY);

    clear_scalars();
    RDUSED = InputExtents{};
}

}  // namespace kesta
