// Input tables: everything the input reader stores, in input units until
// the unit conversion converts it once.  The reader clears what a run uses
// at its start (see CLRINPUT), so a second run in the same process starts
// from zeros and blanks.
#pragma once

#include "model/limits.h"
#include "model/table.h"
#include "model/text.h"

namespace kesta {

// ---- values stored before the first section ------------------------------
inline double PI = 0.0;
inline Text<4> ENDMARK;
inline double DLTOL = 0.0;
inline double EPSDEP = 0.0;
inline double EPSDEF = 0.0;

// ---- S1 title -------------------------------------------------------------
inline Text<80> TITLE;
inline Text<80> TITLE2;

// ---- S2 control record ----------------------------------------------------
inline int IUNITS = 0;    // 1 English, 2 SI
inline int KANTYP = 0;    // 2 two-dimensional, 3 three-dimensional
inline int KCAPPR = 0;    // pile cap passive resistance option
inline int KFLEXC = 0;    // flexible pile cap option
inline int KPYIN = 0;     // 1: input p-y curves
inline int KLSUSR = 0;    // 1: user axial load-displacement curves
inline int KTRUSR = 0;    // 1: user torque-rotation curves
inline int KGRPF = 0;     // group reduction factors option
inline int NMPSET = 0;    // user moment-curvature sets
inline int KAXFAC = 0;    // echo shows the axial load factor column
inline int KPYOP = 0;     // p-y curve print option
inline int KAVGDIA = 0;   // 1: average diameter of a pile pair
inline int KBATDEP = 0;   // 1: adjust depths for batter piles
inline int KGENLS = 0;    // 1: generated curves from the soil profile
inline int KWMAX = 0;     // 1: "REACHED MAXIMUM" warnings
inline int KKIPS = 0;     // 1: forces in kips (English units)
inline int KPMULT = 0;    // 1: reduction factors along depth
inline int KSMOV = 0;     // 1: soil movement
inline int KPLOT = 0;     // 1: curve data file
inline int KPLOTBIN = 0;  // curve data file in raw records when not 0
inline Arr1<double, 2> GRPDIR;  // Y and Z of the group-factor direction
inline int NPLQW = 0;     // points per axial and torsion curve (curve file)
inline int KSTIF = 0;

// ---- S3 pile cap ----------------------------------------------------------
inline double CAPLEN = 0.0, CAPWID = 0.0, CAPTHK = 0.0, CAPDEQ = 0.0, CAPRSV = 0.0;
// The cap width as read and converted, before the preparation widens CAPWID
// for the cap node's p-y curves and the passive resistance: the extent of
// the flexible cap's plate along y.
inline double CAPWIDIN = 0.0;
inline int KCAPPM = 0, KCAPMOD = 0, CAPINC = 0;
inline double CAPK50 = 0.0, CAPFULT = 0.0, CAPYMAX = 0.0;
inline double FCXREF = 0.0, FCYREF = 0.0;
inline int FCNX = 0, FCNY = 0;
inline double FCEMOD = 0.0, FCPOIS = 0.0;

// ---- S4 load cases ----------------------------------------------------------
inline int NLCASE = 0, KENVLC = 0, KENPLC = 0, NENDLC = 0;
inline Arr1<int, MXFLG> IENCLC;
inline Arr1<int, MXCASE> LCNTHUSR, LCKSTATC, LCCYCLES, LCMAXITF, LCMAXITP;
inline Arr1<double, MXCASE> LCTOLCAP, LCTOLDEF, LCFINC, LCFINCMIN;
inline Arr1<Text<80>, MXCASE> LCNAME;
inline Arr1<int, MXCASE> LCTYPE, LCKSTIF, KDLAXH, KPTDEF;
inline Arr2<int, MXCASE, 2> LCSTOPT;
inline Arr1<int, MXCASE> LCKPRINT, LCNPREVY, LCKALTOL, LCKAXVAR, LCSKIP, LCKEIPRV;
inline Arr1<double, MXCASE> LCSCALE, LCTOLDSP2, LCTOLROT2;
inline Arr2<int, MXCASE, MXFLG> LCQSEL;
inline Arr1<int, MXCASE> NCLOAD;
inline Arr3<double, MXCASE, MXCLD, 9> CLOADS;
inline Arr1<int, MXCASE> NDLROW;
inline Arr3<int, MXCASE, MXDLR, 6> DLROW;
inline Arr3<double, MXCASE, MXDLR, 2> DLFAC;
inline Arr1<int, MXCASE> NSTLEV;
inline Arr2<double, MXCASE, MXSTL> STLEV;
inline Arr2<int, MXCASE, 6> KPTDOF;
inline Arr2<double, MXCASE, 15> PTDATA;

// ---- S5 load combinations -------------------------------------------------
inline int NLCOMB = 0, KENVCB = 0, KENPCB = 0, NENDCB = 0;
inline Arr1<int, MXFLG> IENCCB;
inline Arr1<int, MXCOMB> CBNTHUSR, CBKSTATC, CBCYCLES, CBMAXITF, CBMAXITP;
inline Arr1<double, MXCOMB> CBTOLCAP, CBTOLDEF, CBFINC, CBFINCMIN;
inline Arr1<Text<80>, MXCOMB> CBNAME;
inline Arr1<double, MXCOMB> CBRFBEND, CBRFSHEAR;
inline Arr1<int, MXCOMB> NCCASE;
inline Arr1<int, MXCOMB> CBKPRINT, CBNPREVY, CBKALTOL, CBKAXVAR, CBSKIP, CBKEIPRV;
inline Arr1<double, MXCOMB> CBTOLDSP2, CBTOLROT2;
inline Arr2<int, MXCOMB, MXFLG> CBQSEL;
inline Arr2<int, MXCOMB, MXCCB> CCASE;
inline Arr2<double, MXCOMB, MXCCB> CFACT;

// ---- S6 sets of distributed load ------------------------------------------
inline int NDLSET = 0;
inline Arr1<int, MXDLS> NDLSPT;
inline Arr2<double, MXDLS, MXDLP> DLSDEP, DLSVAL;

// ---- S7 pile arrangement --------------------------------------------------
inline int NPIL2D = 0, NPIL3D = 0;
inline Arr2<int, MXPIL, 7> GRP2DI;
inline Arr2<double, MXPIL, 9> GRP2DIN;
inline Arr2<int, MXPIL, 10> GRP3DI;
inline Arr2<double, MXPIL, 14> GRP3DIN;

// ---- S8 pile properties ---------------------------------------------------
inline int NPROPI = 0;
inline Arr1<int, MXPRPI> PRNSEC, PRNINC, PRTYPE;
inline Arr1<double, MXPRPI> PRLEN;
inline Arr2<double, MXPRPI, MXSEC> PRSTOP, PRSBOT;
inline Arr2<int, MXPRPI, MXSEC> PRSNUM;

// ---- S9 cross sections ----------------------------------------------------
inline int NSECTI = 0;
inline Arr1<int, MXXSEC> SECETY, SECNLF, SECTAP, SECAIS, SECDFL;
inline Arr1<Text<40>, MXXSEC> SECNAM, SECANM, SECNNM;
inline Arr2<double, MXXSEC, 37> SECVAL;
inline Table<int, Dim<1, MXXSEC>, Dim<0, 32>> SECNLI;
inline Arr2<double, MXXSEC, 35> SECNLV;
inline Arr3<double, MXXSEC, MXBAR, 2> SECLP1, SECLP2;  // bar and strand positions
inline Arr2<double, MXXSEC, MXBAR> SECLS3;

// ---- S10 soil layers ------------------------------------------------------
inline int NLAYERS = 0;
inline Arr1<int, MXLAYI> LAYNOI, LSOILI, NLPNTI, NLPRPI;
inline Arr1<double, MXLAYI> XTOPI, XBOTI;
inline Arr3<double, MXLAYI, MXLREC, MXLVAL> SOILIN;

// ---- S11 p-y curves to print ----------------------------------------------
inline int NPYCUR = 0;
inline Arr1<int, MXPYC> PYGROUP, NPYUSR;
inline Table<double, Dim<1, MXPYC>, Dim<0, MXPYD>> PYDEPTH;  // (cv,0) depth, then deflections

// ---- S12 input p-y curves -------------------------------------------------
inline int NPYSET = 0;
inline int NPYSETS = 0;  // set by the unit conversion
inline Arr1<int, MXPYS> PYSETNO;
inline Table<int, Dim<1, MXPYS>, Dim<0, MXPYCV>> NPYINC;  // (i,0) curves, (i,j) points
inline Table<double, Dim<1, MXPYS>, Dim<1, MXPYCV>, Dim<0, MXPYPT>> PYINP;  // (i,j,0) depth, then p
inline Arr3<double, MXPYS, MXPYCV, MXPYPT> PYINY;

// ---- S13 curve-set lists --------------------------------------------------
inline int NLSGI = 0, NTRGI = 0;
inline Arr1<int, MXGCV> LSGPI, TRGPI;

// ---- S14 user axial load-displacement curves ------------------------------
inline int NLSUCV = 0;
inline Arr1<int, MXUCV> NLSUIN;
inline Arr2<double, MXUCV, MXUPT> LSURAW, LSULRW;

// ---- S15 user torque-rotation curves --------------------------------------
inline int NTRUCV = 0;
inline Arr1<int, MXUCV> NTRUIN;
inline Arr2<double, MXUCV, MXUPT> TRURAW, TRUTRW;

// ---- S16 user moment-curvature sets ---------------------------------------
inline int NUMPST = 0;
inline Arr1<int, MXMPS> NUMPCV;
inline Table<double, Dim<1, MXMPS>, Dim<1, MXMPC>, Dim<0, MXMPP>> UMPM;  // (m,cv,0) axial load
inline Arr3<double, MXMPS, MXMPC, MXMPP> UMPC;
inline Arr2<int, MXMPS, MXMPC> NUMPNP;

// ---- S17 section moment-curvature data ------------------------------------
inline int NSMPH = 0;
inline Arr1<int, MXSMP> NSMPC1, NSMPC2;
inline Arr2<double, MXSMP, MXMPC> SMPAX1, SMPAX2;
inline Table<double, Dim<1, MXSMP>, Dim<1, MXMPC>, Dim<0, MXMPP>> SMPM1, SMPM2;
inline Arr3<double, MXSMP, MXMPC, MXMPP> SMPC1, SMPC2;
inline Arr2<int, MXSMP, MXMPC> NSMPP1, NSMPP2;

// ---- S18 reduction factors along depth ------------------------------------
inline int NPMSET = 0;
inline Arr1<int, MXPMS> PMSETN, PMNPT;
inline Arr2<double, MXPMS, MXPMP> PMDEP, PMP, PMY;

// ---- S19 soil movement ----------------------------------------------------
inline int NSMOV = 0;
inline Arr1<double, MXSMV> SMDEP, SMOVY, SMOVZ, SMOVY0, SMOVZ0;

// ---- S20 curve data file options ------------------------------------------
inline int NPLINC = 0, KPLDPY = 0, NPLDPY = 0, NPLLST2 = 0;
inline Arr1<double, MXPLD> PYPLTY;

// ---- set by the unit conversion -------------------------------------------
inline int NPILES = 0;

// ---- rows the reader filled -----------------------------------------------
// For each family of rows, the highest first index that a count of the input
// data file let the reader fill since the tables were last cleared.  CLRINPUT
// clears these rows (and the rows the current counts cover) at the start of
// the next run, instead of sweeping every table.
struct InputExtents {
    int cases = 0;     // load-case rows (S4 tables)
    int combs = 0;     // combination rows (S5 tables)
    int dlsets = 0;    // distributed-load sets
    int piles = 0;     // pile-arrangement rows, two or three dimensions
    int props = 0;     // input pile properties
    int sects = 0;     // cross sections
    int layers = 0;    // input soil layers
    int pycurves = 0;  // printed p-y curves
    int pysets = 0;    // input p-y sets
    int lsgen = 0;     // generated load-settlement list
    int trgen = 0;     // generated torque-rotation list
    int lsuser = 0;    // user load-settlement curves
    int truser = 0;    // user torque-rotation curves
    int mpsets = 0;    // user moment-curvature sets
    int smpents = 0;   // section moment-curvature entries
    int pmsets = 0;    // reduction-factor sets along depth
};
inline InputExtents RDUSED;

}  // namespace kesta
