// Table C of the input echo: load cases with their loads, foundation
// stiffness data and control parameters, the case envelopes, the load
// combinations, their envelopes and the sets of distributed load (ECHOC).
//
// Writes: the default stiffness levels of a case that asks for foundation
// stiffness and gives none (NSTLEV, STLEV), KSTIF and NLEV of the last case,
// and the current control block (model/control.h, KSTATC, CYCLES, NTHMAX)
// of the last block printed.  A stiffness record of exactly 11 values has no
// slot for its basis: the basis reads as 0 (total applied load).
#include <cmath>

#include "input/intpart.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/control.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run_state.h"
#include "model/working.h"
#include "prep/ctlblock.h"
#include "prep/echo.h"
#include "prep/loads.h"

namespace kesta {

namespace {

// Prints load cases, combinations and load sets, converting stored forces and coordinates to the
// labelled units on the way out. ECHOC walks the cases, then the combinations, and each passes its
// control block to control_block, which loads it into shared globals and prints from those.
// Printing therefore changes state: the block handled last stays current, and an envelope block
// then overwrites KPRINT and NPREVY. Layouts ending in $ leave the line open, and the WR... calls
// add to it until WREOL ends it.
constexpr int E = io::F_ECHO;

// The print-level line of the current KPRINT, and the node interval for
// level 2 in `interval` (its text differs between cases and combinations).
void print_level(const char* interval) {
    if (KPRINT == 0) {
        fmt::write(E, "(9X,'PRINT RESULTS ONLY AT PILE CAP')");
    } else if (KPRINT == 1) {
        fmt::write(E, "(9X,'PRINT RESULTS AT PILE CAP AND PILE HEADS')");
    } else {
        fmt::write(E, "(9X,'PRINT RESULTS AT PILE CAP, PILE HEADS AND',' ALONG PILES')");
    }
    // The interval line needs exactly 2, while the text above is chosen for every value other than
    // 0 and 1.
    if (KPRINT == 2) fmt::write(E, interval, NPREVY);
}

constexpr const char* INTERVAL = "(9X,'PRINT RESULTS EVERY ',I5,' NODE(S)')";
constexpr const char* INTERVAL_COMB = "(9X,'PRINT RESULTS EVERY ',I5,'NODE(S)')";

// Copies a block into the current control block and prints it.
void control_block(const ControlBlock& c, const char* interval) {
    // Must come first: the tests and prints below read the globals, not c.
    CONTROLSET(c);
    // Set after CONTROLSET so that 1 stands whatever the copied block brought in.
    NTHMAX = 1;

    // A value other than 0 or 1 prints neither line.
    if (KSTATC == 0) {
        fmt::write(E, "(//,5X,'* THE LOADING IS CYCLIC *',//,5X,'NO. OF CYCLES =',F10.0)", CYCLES);
    } else if (KSTATC == 1) {
        fmt::write(E, "(//,5X,'* THE LOADING IS STATIC *')");
    }
    // The two layouts differ by the lines for TOLDSP2 and TOLROT2. Arguments are matched to fields
    // by position, so a line added to a layout needs its value, and its unit label if it has an
    // A3, at the same place in the list.
    if (KALTOL != 0) {
        fmt::write(E,
                   "(//,5X,1P,'* CONTROL PARAMETERS *',/,"
                   "9X,'TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   ',4X,' = ',G12.5,/,"
                   "9X,'ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION',4X,' = ',G12.5,A3,/,"
                   "9X,'ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION  ',4X,' = ',G12.5,/,"
                   "9X,'TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  ',4X,' = ',G12.5,A3,/,"
                   "9X,'MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =',I9,/,"
                   "9X,'MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =',I9,/,"
                   "9X,'FACTOR TO APPLY THE LOAD IN INCREMENTS',14X,' = ',G12.5,/,"
                   "9X,'MINIMUM FACTOR FOR LOAD INCREMENTS    ',14X,' = ',G12.5)",
                   TOLCAP, TOLDSP2, ULLEN3, TOLROT2, TOLDEF, ULLEN3, MAXITF, MAXITP, FINC, FINCMIN);
    } else {
        fmt::write(E,
                   "(//,5X,1P,'* CONTROL PARAMETERS *',/,"
                   "9X,'TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   ',4X,' = ',G12.5,/,"
                   "9X,'TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  ',4X,' = ',G12.5,A3,/,"
                   "9X,'MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =',I9,/,"
                   "9X,'MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =',I9,/,"
                   "9X,'FACTOR TO APPLY THE LOAD IN INCREMENTS',14X,' = ',G12.5,/,"
                   "9X,'MINIMUM FACTOR FOR LOAD INCREMENTS    ',14X,' = ',G12.5)",
                   TOLCAP, TOLDEF, ULLEN3, MAXITF, MAXITP, FINC, FINCMIN);
    }
    if (KAXVAR >= 1) {
        fmt::write(E, "(9X,'INCLUDE VARIATION OF AXIAL LOAD AT PILES')");
        fmt::write(E, "(9X,'* NOT FOR USER DEFINED LOAD SETTL. CURVE')");
    }
    if (KEIPRV >= 1) fmt::write(E, "(9X,'USE EI FROM PREVIOUS ITERATION          ')");
    print_level(interval);
}

// Prints one row per load of case i, then the single load at the origin that EQLOAD returns in R.
// In a CLOADS row, slots 1 to 6 are load components and 7 to 9 coordinates; the first go through
// KIPDIV, the others through ENGDIV12.
void concentrated_loads(int i) {
    fmt::write(E, "(/,5X,'* CONCENTRATED LOADS *',/)");
    CapVec R;
    if (KANTYP == 2) {
        fmt::write(E, "(5X,'  NL     VERT.LOAD     HOR.LOAD      ','MOMENT      COORD X      COORD Y')");
        fmt::write(E,
                   "(6X,'          ',1X,A3,'       ',3X,A3,7X,2X,A3,A1,A2,'    ','    ',2X,A2,10X,A2)",
                   ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULLNG2, ULLNG2);
        for (int l = 1; l <= NCLOAD(i); ++l) {
            WRBLNK(E, 5);
            WRINT(E, 4, l);
            WRBLNK(E, 1);
            // In 2-D slot 3 is the moment, and slots 4 to 6 are not printed.
            for (int k : {1, 2, 3}) WRREAL(E, 13, 5, KIPDIV(CLOADS(i, l, k)));
            for (int k : {7, 8}) WRREAL(E, 13, 5, ENGDIV12(CLOADS(i, l, k)));
            WREOL(E);
        }
        EQLOAD(i, R);
        fmt::write(E, "(//,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
        fmt::write(E, "(/,13X,' VER.LOAD X,',A3,3X,' HOR.LOAD Y,',A3,3X,' MOMENT,',A3,A1,A2)", ULCAP3,
                   ULCAP3, ULCAP3, ULDASH, ULLEN2);
        WRBLNK(E, 8);
        // R is ordered differently from a CLOADS row: forces are in 1 to 3 and moments in 4 to 6,
        // so the 2-D moment is R(6) and not R(3). The line is left open here and ended by the
        // WREOL after the branches.
        for (int k : {1, 2, 6}) WRREAL(E, 18, 5, KIPDIV(R(k)));
    } else {
        fmt::write(E,
                   "(4X,'NL ',' VERT.LOAD HR.LOAD Y HR.LOAD Z','  MOMENT X  MOMENT Y  MOMENT Z',"
                   "'   COORD X   COORD Y   COORD Z')");
        fmt::write(E,
                   "(4X,3X,4X,A3,3X,4X,A3,3X,4X,A3,3X,3X,A3,A1,A2,1X,3X,A3,A1,A2,1X,3X,A3,A1,A2,1X,"
                   "3(5X,A2,3X))",
                   ULCAP3, ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULCAP3,
                   ULDASH, ULLEN2, ULLNG2, ULLNG2, ULLNG2);
        for (int l = 1; l <= NCLOAD(i); ++l) {
            WRBLNK(E, 2);
            WRINT(E, 4, l);
            WRBLNK(E, 1);
            // The slots are taken out of order to match the heading: vertical, horizontal Y,
            // horizontal Z, then moments X, Y and Z. Slots 1 to 3 keep their 2-D meaning, which is
            // why horizontal Z is slot 4 and moment Z is slot 3.
            for (int k : {1, 2, 4, 6, 5, 3}) WRREAL(E, 10, 2, KIPDIV(CLOADS(i, l, k)));
            for (int k : {7, 8, 9}) WRREAL(E, 10, 2, ENGDIV12(CLOADS(i, l, k)));
            WREOL(E);
        }
        EQLOAD(i, R);
        fmt::write(E, "(//,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
        fmt::write(E, "(/,11X,' VER.LOAD X,',A3,5X,'HOR.LOAD Y,',A3,5X,'HOR.LOAD Z,',A3)", ULCAP3,
                   ULCAP3, ULCAP3);
        WRBLNK(E, 8);
        for (int k : {1, 2, 3}) WRREAL(E, 18, 5, KIPDIV(R(k)));
        WREOL(E);
        fmt::write(E,
                   "(/,11X,' MOMENT X,',A3,A1,A2,3X,' MOMENT Y,',A3,A1,A2,3X,' MOMENT Z,',A3,A1,A2)",
                   ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2);
        WRBLNK(E, 8);
        // R already holds the moments in X, Y, Z order, so no reordering is needed as it was for
        // the rows above.
        for (int k : {4, 5, 6}) WRREAL(E, 18, 5, KIPDIV(R(k)));
    }
    WREOL(E);
}

// One printed degree of freedom of a point: its internal number, the layout
// of its load line and of its displacement line, and whether it is a
// rotation (a moment label, two blanks after the load label, no unit after
// the displacement label).
struct PointDof {
    // Indexes KPTDOF and also locates the pair in PTDATA: the displacement is at 2 * dof - 1 and
    // the load at 2 * dof. Internal number 4 thus uses slots 7 and 8.
    int dof;
    const char* load;
    const char* disp;
    bool rotation;
};

constexpr PointDof POINT2D[] = {
    {1, "(5X,'VERT. LOAD,',A3,5X,$)", "(5X,'VERT. DISP,',A3,5X,$)", false},
    {2, "(5X,'HOR. LOAD ,',A3,5X,$)", "(5X,'HOR. DISP.,',A3,5X,$)", false},
    {3, "(5X,' MOMENT Z, ',A3,A1,A2,2X,$)", "(5X,' ROTATION, RAD',5X,$)", true},
};
// Rows stand in print order, and the internal numbers follow the same 1, 2, 4, 6, 5, 3 sequence as
// the 3-D load rows. Reordering the rows changes which printed number a component gets.
constexpr PointDof POINT3D[] = {
    {1, "(5X,'VERT. LOAD,',A3,5X,$)", "(5X,'VERT. DISP,',A3,5X,$)", false},
    {2, "(5X,'HOR.LOAD Y,',A3,5X,$)", "(5X,'HOR.DISP Y,',A3,5X,$)", false},
    {4, "(5X,'HOR.LOAD Z,',A3,5X,$)", "(5X,'HOR.DISP Z,',A3,5X,$)", false},
    {6, "(5X,'  MOMENT X,',A3,A1,A2,2X,$)", "(5X,'ROTATION X,RAD',5X,$)", true},
    {5, "(5X,'  MOMENT Y,',A3,A1,A2,2X,$)", "(5X,'ROTATION Y,RAD',5X,$)", true},
    {3, "(5X,'  MOMENT Z,',A3,A1,A2,2X,$)", "(5X,'ROTATION Z,RAD',5X,$)", true},
};
// Chosen by print position, not by internal number: in 3-D the line marked DOF 3 shows internal
// number 4, the horizontal Z component.
constexpr const char* DOF_LEAD[] = {"(5X,'- DOF 1 , ',$)", "(5X,'- DOF 2 , ',$)",
                                    "(5X,'- DOF 3 , ',$)", "(5X,'- DOF 4 , ',$)",
                                    "(5X,'- DOF 5 , ',$)", "(5X,'- DOF 6 , ',$)"};

// Prints one line per degree of freedom, showing either its load or its displacement, and then the
// location of the point.
void point_data(int i) {
    fmt::write(E, "(/,5X,'* SPECIFIED DISPLACEMENTS/LOADS *',/)");
    const bool two_d = KANTYP == 2;
    const int n = two_d ? 3 : 6;
    for (int k = 0; k < n; ++k) {
        const PointDof& p = two_d ? POINT2D[k] : POINT3D[k];
        fmt::write(E, DOF_LEAD[k]);
        // A nonzero flag means that the load is the given quantity; zero means the displacement,
        // and a rotation counts as one.
        if (KPTDOF(i, p.dof) != 0) {
            if (p.rotation) fmt::write(E, p.load, ULCAP3, ULDASH, ULLEN2);
            else fmt::write(E, p.load, ULCAP3);
            WRBLNK(E, p.rotation ? 2 : 5);
            WRREAL(E, 13, 5, KIPDIV(PTDATA(i, 2 * p.dof)));
        } else {
            if (p.rotation) fmt::write(E, p.disp);
            else fmt::write(E, p.disp, ULLEN2);
            WRBLNK(E, 5);
            // Printed as stored, without conversion, because the label is ULLEN2 or radians.
            WRREAL(E, 13, 5, PTDATA(i, 2 * p.dof - 1));
        }
        WREOL(E);
    }
    constexpr const char* COORD[] = {"(5X,'  COORD. X,',A3,5X,$)", "(5X,'  COORD. Y,',A3,5X,$)",
                                     "(5X,'  COORD. Z,',A3,5X,$)"};
    fmt::write(E, "(5X,'- LOCATION',$)");
    for (int c = 0; c < (two_d ? 2 : 3); ++c) {
        fmt::write(E, COORD[c], ULLNG2);
        WRBLNK(E, 5);
        // Coordinates follow the six displacement and load pairs, which fill slots 1 to 12. So c =
        // 0 reads slot 13, and slot 15 is read in 3-D only.
        WRREAL(E, 13, 5, ENGDIV12(PTDATA(i, 13 + c)));
        WREOL(E);
    }
}

// Prints the load rows of case i. Columns 1 to 4 of DLROW are the axis code and the first, last
// and step pile numbers; column 5 is the Y set and, in 3-D, column 6 the Z set. The factors come
// from DLFAC.
void distributed_loads(int i) {
    fmt::write(E, "(/,5X,'* DISTRIBUTED LOADS *',/)");
    const bool two_d = KANTYP == 2;
    if (two_d)
        fmt::write(E, "(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ','   FACTOR_Y')");
    else
        fmt::write(E,
                   "(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ',"
                   "'   FACTOR_Y     SET_Z    FACTOR_Z')");
    bool global = false;
    for (int r = 1; r <= NDLROW(i); ++r) {
        // Any code other than 1 is printed as LOCAL.
        const bool g = DLROW(i, r, 1) == 1;
        // Remembers whether at least one row was global, since the note after the table concerns
        // global loading alone.
        global = global || g;
        fmt::write(E, "(5X,I4,3X,A6,3(I8,2X),4X,$)", r, g ? "GLOBAL" : "LOCAL ", DLROW(i, r, 2),
                   DLROW(i, r, 3), DLROW(i, r, 4));
        WRBLNK(E, 2);
        WRINT(E, 8, DLROW(i, r, 5));
        WRREAL(E, 14, 4, DLFAC(i, r, 1));
        if (!two_d) {
            WRINT(E, 8, DLROW(i, r, 6));
            WRREAL(E, 14, 4, DLFAC(i, r, 2));
        }
        WREOL(E);
    }
    if (global && KDLAXH(i) == 1)
        fmt::write(E,
                   "(/,5X,'NOTE: FOR GLOBAL LOADING, AXIAL ','COMPONENT IS CONSIDERED AS ',"
                   "'CONCENTRATED LOAD AT PILE HEAD')");
}

// Prints nothing when n is zero or negative, which level_options relies on for records of 11 or 12
// values.
void level_rows(int i, int n) {
    for (int k = 1; k <= n; ++k) {
        fmt::write(E, "(5X,I4,4X,$)", k);
        WRREAL(E, 13, 5, STLEV(i, k));
        WREOL(E);
    }
}

// Levels with target and options: n - 12 levels, then basis, target
// component, six targets, tolerance, iterations and the axial-load flag.
void level_options(int i, int n) {
    // The guard is for n = 11, where the basis index n - 11 is 0. The lowest index among the other
    // slots is n - 10, which is then 1.
    auto slot = [&](int k) { return k >= 1 ? STLEV(i, k) : 0.0; };
    // With n = 15 the levels are slots 1 to 3, the basis 4, the target component 5, the six
    // targets 6 to 11, the tolerance 12, the iterations 13 and the axial-load flag 14.
    const double basis = slot(n - 11);
    fmt::write(E, "(/,5X,'* DATA FOR FOUNDATION STIFFNESS *')");
    if (slot(n - 1) == 1.0) fmt::write(E, "(/,5X,'- CONSIDER AXIAL LOADS IN PILES')");
    if (basis != 0.0) {
        fmt::write(E, "(/,5X,'- BASED ON TARGET DEFLECTION   ')");
        // The component is stored as a real among the levels. A code outside 1 to 6 matches none
        // of the tests below, so no target line appears.
        const int t = INTPART(slot(n - 10));
        auto target = [&](const char* layout, int k, bool unit) {
            fmt::write(E, layout);
            WRREAL(E, 13, 5, slot(k));
            if (unit) fmt::write(E, "(' ',A2,$)", ULLEN2);
        };
        if (t == 1) target("(/,5X,'  DISPLACEMENT X = ',$)", n - 9, true);
        if (t == 2) target("(/,5X,'  DISPLACEMENT Y = ',$)", n - 8, true);
        // Code 3 depends on the analysis type: rotation Z in 2-D, displacement Z in 3-D. Rotation
        // Z is read from slot n - 4 either way, the slot that code 6 uses as well.
        if (t == 3 && KANTYP == 2) target("(/,5X,'  ROTATION Z     = ',$)", n - 4, false);
        if (t == 3 && KANTYP != 2) target("(/,5X,'  DISPLACEMENT Z = ',$)", n - 7, true);
        if (t == 4) target("(/,5X,'  ROTATION X     = ',$)", n - 6, false);
        if (t == 5) target("(/,5X,'  ROTATION Y     = ',$)", n - 5, false);
        if (t == 6) target("(/,5X,'  ROTATION Z     = ',$)", n - 4, false);
        WREOL(E);
        fmt::write(E, "(5X,'  TOLERANCE (%)  = ',$)");
        WRREAL(E, 12, 4, slot(n - 3));
        WREOL(E);
        fmt::write(E, "(5X,'  ITERATIONS     = ',$)");
        WRINT(E, 5, INTPART(slot(n - 2)));
        WREOL(E);
        fmt::write(E, "(/,5X,'* FOUNDATION STIFFNESS DISPLACEMENT LEVELS *',/)");
        fmt::write(E, "(5X,'  NL       DISP. LEVEL')");
    } else {
        fmt::write(E, "(/,5X,'- BASED ON TOTAL APPLIED LOAD  ')");
        fmt::write(E, "(/,5X,'* FOUNDATION STIFFNESS LOAD LEVELS *',/)");
        fmt::write(E, "(5X,'  NL       LOAD LEVEL')");
    }
    level_rows(i, n - 12);
}

// Sorts case i by its level count: 11 or more is a record with options, 1 to 10 a plain list of
// levels, and 0 asks for the default list. KSTIF and NLEV are set on every path, even when nothing
// is printed.
void stiffness_data(int i) {
    KSTIF = LCKSTIF(i);
    const int n = NSTLEV(i);
    if (LCKSTIF(i) < 1) {
        NLEV = n;
        return;
    }
    if (n >= 11) {
        // NLEV takes the full count here, option slots included, and not the n - 12 levels that
        // are printed.
        NLEV = n;
        level_options(i, n);
        return;
    }
    if (n == 0) {
        // The defaults go into the model itself, so code that runs later finds ten levels for this
        // case as if they had been read.
        NSTLEV(i) = 10;
        // The first level is set by hand because log10(1) would give 0. The others run from
        // log10(2), about 0.301, up to log10(10) = 1.
        STLEV(i, 1) = double(0.1f);
        for (int k = 2; k <= 10; ++k) STLEV(i, k) = std::log10(static_cast<double>(k));
    }
    // Read again from the table, since n is still 0 when the defaults were just filled in.
    NLEV = NSTLEV(i);
    fmt::write(E,
               "(/,5X,'* DATA FOR FOUNDATION STIFFNESS *',/,5X,'COMPUTED FOR EQUIVALENT ',5X,"
               "'CONCENTRATED LOAD AT ORIGIN',/)");
    fmt::write(E, "(/,5X,'* FOUNDATION STIFFNESS LOAD LEVELS *',/)");
    fmt::write(E, "(5X,'  NL       LOAD LEVEL')");
    level_rows(i, NLEV);
}

// Prints one case from its heading to its control block, with each load table present only when
// the case has such data.
void load_case(int i) {
    Text<32> type;
    LDTYPE(LCTYPE(i), type);
    fmt::write(E, "(//,5X,'LOAD CASE    : ',I5,/,5X,'CASE NAME    : ',A80)", i, LCNAME(i));
    fmt::write(E, "(5X,'LOAD TYPE    : ',A32)", type);
    fmt::write(E, "(5X,'SCALE FACTOR : ',$)");
    WRREAL(E, 12, 4, LCSCALE(i));
    WREOL(E);
    // Only a note: a case that will not be analyzed is still echoed in full, and still sets the
    // stiffness and control globals.
    if (LCSKIP(i) == 1) fmt::write(E, "(5X,'NOTE: LOAD CASE WILL NOT BE ANALYZED')");
    if (NCLOAD(i) >= 1) concentrated_loads(i);
    if (KPTDEF(i) == 1) point_data(i);
    if (NDLROW(i) >= 1) distributed_loads(i);
    stiffness_data(i);
    control_block(CASECONTROL(i), INTERVAL);
}

void load_combination(int k) {
    fmt::write(E, "(/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)", k, CBNAME(k));
    if (CBSKIP(k) == 1) fmt::write(E, "(5X,'NOTE: LOAD COMB. WILL NOT BE ANALYZED')");
    fmt::write(E, "(5X,'BENDING RF : ',1P,G12.5,/,5X,'SHEAR RF   : ',1P,G12.5,/)", CBRFBEND(k),
               CBRFSHEAR(k));
    if (NCCASE(k) >= 1) {
        fmt::write(E, "(5X,'  NL     LOAD NUMBER         LOAD NAME','                  LOAD FACTOR')");
        for (int j = 1; j <= NCCASE(k); ++j) {
            // A combination stores case numbers, so the name printed is looked up in the load case
            // table.
            const int c = CCASE(k, j);
            // Cuts the name to the 26 characters of its column.
            fmt::write(E, "(5X,I4,I10,10X,A26,5X,$)", j, c, LCNAME(c).view().substr(0, 26));
            WRREAL(E, 12, 5, CFACT(k, j));
            WREOL(E);
        }
    }
    control_block(COMBCONTROL(k), INTERVAL_COMB);
}

// print_level reads the globals, so the envelope's own print level and interval are put there
// first. They stay set after the call.
void envelope_block(const char* heading, int kenp, int nend) {
    fmt::write(E, heading);
    KPRINT = kenp;
    NPREVY = nend;
    print_level(INTERVAL);
}

void load_sets() {
    fmt::write(E, "(///,5X,'** SETS OF DISTRIBUTED LOAD **',/)");
    fmt::write(E, "(/,5X,'NUMBER OF SETS :',I5)", NDLSET);
    for (int s = 1; s <= NDLSET; ++s) {
        fmt::write(E, "(/,5X,'DIST. LOAD SET : ',I5)", s);
        // A set without points keeps its heading line and gets no table.
        if (NDLSPT(s) < 1) continue;
        fmt::write(E, "(5X,'  NL           DEPTH         LOAD ')");
        fmt::write(E, "(5X,15X,'(',A2,')',10X,'(',A3,')')", ULLNG2, ULCAP3);
        for (int p = 1; p <= NDLSPT(s); ++p) {
            WRBLNK(E, 5);
            WRINT(E, 4, p);
            WRBLNK(E, 4);
            WRREAL(E, 12, 4, ENGDIV12(DLSDEP(s, p)));
            WRBLNK(E, 2);
            WRREAL(E, 12, 4, KIPDIV(DLSVAL(s, p)));
            WREOL(E);
        }
    }
}

}  // namespace

// The order matters beyond the layout: every case and combination replaces the current control
// block, so the last one in this sequence decides what is left there.
void ECHOC() {
    fmt::write(E, "(///,5X,'* TABLE C *  LOAD AND CONTROL PARAMETERS')");
    if (NLCASE >= 1) {
        fmt::write(E, "(//,5X,'** LOAD CASES **',/)");
        fmt::write(E, "(/,5X,'NUMBER OF LOAD CASES :',I5)", NLCASE);
    }
    // Needs no guard of its own, as a count of 0 runs no pass.
    for (int i = 1; i <= NLCASE; ++i) load_case(i);
    if (KENVLC >= 1) envelope_block("(//,5X,'** LOAD CASES ENVELOPES **',/)", KENPLC, NENDLC);
    if (NLCOMB >= 1) {
        fmt::write(E, "(///,5X,'** LOAD COMBINATIONS **',/)");
        fmt::write(E, "(/,5X,'NUMBER OF LOAD COMB. :',I5)", NLCOMB);
    }
    for (int k = 1; k <= NLCOMB; ++k) load_combination(k);
    if (KENVCB >= 1) envelope_block("(//,5X,'** LOAD COMBINATION ENVELOPES **',/)", KENPCB, NENDCB);
    if (NDLSET >= 1) load_sets();
}

}  // namespace kesta
