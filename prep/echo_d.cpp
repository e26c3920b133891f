// Table D of the input echo: the pile arrangement (ECHOD).
//
// Writes NPILES and, for every pile entry 1..NPILES and the cap entry
// NPILES+1, the per-pile tables ICONN, ICONNZ, IPROP, IPYSET, ILSCUR,
// ITRCUR, PMTAB, ILSGEN, ITRGEN, PNUM, PSPRING, PSPRY, ROWSP, PFAXL, PILEX,
// PILEY, PILEZ, PILEYC, PALPHA, PBETA, PTHETA, PANG4, GBATR, GTOP, GFREE
// (angles in radians), the multipliers of the pile records (PMULTP, PMULTY
// and in 3-D PMULTPY, PMULTYY, PMULTPZ, PMULTYZ), CAPBOT, CAPTK2 and PI.
// Every entry is cleared before it is filled, so nothing of an earlier run
// in the same process remains.
#include <algorithm>
#include <cmath>
#include <limits>

#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/piles.h"
#include "model/working.h"
#include "prep/echo.h"

namespace kesta {

namespace {

// Copies the pile records into the per-pile tables, adds one more entry for the cap and prints the
// result. ECHOD picks rows_2d or rows_3d, and both work in the same order: set NPILES, fill the
// piles, place the cap from the highest pile head, then print. Angles arrive in degrees and are
// turned into radians in place, so each place that prints or uses them depends on which side of
// that step it stands.
constexpr int E = io::F_ECHO;
constexpr double PI_D = 3.141592653589793;
constexpr double HALF_PI = 1.5707963267948966;

// An unknown code gives three blanks, which keeps the A3 column filled.
const char* connection(int code) {
    return code == 1 ? "PIN" : code == 2 ? "FIX" : code == 3 ? "RES" : "   ";
}

// Resets entry g so that fields the records do not supply read as zero. The multipliers are not in
// these lists; the fill loops assign them.
void clear_entry(int g) {
    // Integer and real tables need separate loops because a braced list must have one element
    // type.
    for (auto* t : {&ICONN, &ICONNZ, &IPROP, &IPYSET, &ILSCUR, &ITRCUR, &PMTAB, &ILSGEN, &ITRGEN})
        (*t)(g) = 0;
    for (auto* t : {&PNUM, &PSPRING, &PSPRY, &ROWSP, &PFAXL, &PILEX, &PILEY, &PILEZ, &PILEYC,
                    &PALPHA, &PBETA, &PTHETA, &PANG4, &GBATR, &GTOP, &GFREE})
        (*t)(g) = 0.0;
}

// The cap entry NPILES+1 sits CAPTHK above the highest pile head.
void place_cap(double top) {
    const int c = NPILES + 1;
    clear_entry(c);
    // Depth grows downward, so going up means subtracting: a highest head at 24 and a thickness of
    // 36 give -12.
    CAPBOT = top - CAPTHK;
    PILEX(c) = CAPBOT;
    GTOP(c) = CAPBOT;
    CAPTK2 = CAPTHK;
    PNUM(c) = 1.0;
    // Measured from CAPBOT down to XTOPI(1): with XTOPI(1) at 0 and CAPBOT at -12 it is 12.
    GFREE(c) = XTOPI(1) - CAPBOT;
    // Stored in radians straight away, because the conversion loop in rows_3d stops at NPILES and
    // never reaches this entry.
    if (KANTYP != 2) PBETA(c) = HALF_PI;
}

// Smallest head depth of the pile entries (0 without entries).
double highest_head() {
    // Without this test the infinite starting value would be returned and end up in CAPBOT.
    if (NPILES < 1) return 0.0;
    double top = std::numeric_limits<double>::infinity();
    for (int g = 1; g <= NPILES; ++g) top = std::min(top, PILEX(g));
    return top;
}

// Fills the tables from the 2-D records and prints two tables: connections and curve numbers
// first, then geometry.
void rows_2d() {
    if (KAXFAC != 0)
        fmt::write(E,
                   "(/,7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ','   P-Y CURVE    L-S CURVE  "
                   "  R-F-L SET   ','FACT. AXIAL LOAD')");
    else
        fmt::write(E,
                   "(/,7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ','   P-Y CURVE    L-S CURVE  "
                   "  R-F-L SET')");
    // Set before anything else, since the loops, highest_head and place_cap all take the count
    // from NPILES.
    NPILES = NPIL2D;
    for (int g = 1; g <= NPILES; ++g) {
        clear_entry(g);
        ICONN(g) = GRP2DI(g, 1);
        PNUM(g) = GRP2DI(g, 2);
        IPROP(g) = GRP2DI(g, 3);
        IPYSET(g) = GRP2DI(g, 4);
        ILSCUR(g) = GRP2DI(g, 5);
        PMTAB(g) = GRP2DI(g, 6);
        ILSGEN(g) = GRP2DI(g, 7);
        PSPRING(g) = GRP2DIN(g, 1);
        ROWSP(g) = GRP2DIN(g, 2);
        PMULTP(g) = GRP2DIN(g, 3);
        PMULTY(g) = GRP2DIN(g, 4);
        PFAXL(g) = GRP2DIN(g, 5);
        PILEX(g) = GRP2DIN(g, 6);
        PILEY(g) = GRP2DIN(g, 7);
        PALPHA(g) = GRP2DIN(g, 8);
        GFREE(g) = GRP2DIN(g, 9);
    }
    // Must follow the fill loop, because the highest head is the minimum over all PILEX values.
    place_cap(highest_head());

    for (int g = 1; g <= NPILES; ++g) {
        // A nonzero user curve number takes precedence and is marked U; otherwise the generated
        // number is shown with G. ILSCUR 0 with ILSGEN 4 prints as 4 G.
        const bool user = ILSCUR(g) != 0;
        const int curve = user ? ILSCUR(g) : ILSGEN(g);
        const char mark = user ? 'U' : 'G';
        const int piles = static_cast<int>(PNUM(g));
        if (KAXFAC != 0)
            fmt::write(E, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,7X,I5,1X,A1,7X,I5,6X,F10.4)", g,
                       connection(ICONN(g)), piles, IPROP(g), IPYSET(g), curve, mark, PMTAB(g),
                       PFAXL(g));
        else
            fmt::write(E, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,7X,I5,1X,A1,7X,I5)", g,
                       connection(ICONN(g)), piles, IPROP(g), IPYSET(g), curve, mark, PMTAB(g));
    }

    fmt::write(E,
               "(/,7X,'GROUP',5X,'VERT,',A2,7X,'HOR,',A2,4X,'SLOPE,',A2,A1,A2,3X,'GROUND,',A2,2X,"
               "'SPRING,',A3,A1,A2,2X,'SPACING,',A2)",
               ULLNG2, ULLNG2, ULLEN2, ULSLSH, ULLEN2, ULLNG2, ULCAP3, ULDASH, ULLEN2, ULLNG2);
    for (int g = 1; g <= NPILES; ++g) {
        GTOP(g) = PILEX(g);
        PILEYC(g) = PILEY(g);
        GBATR(g) = PALPHA(g);
    }
    for (int g = 1; g <= NPILES; ++g) {
        PI = PI_D;
        // Degrees to radians, kept in both GBATR and PALPHA. The slope is printed as the tangent:
        // 45 degrees becomes 0.7854 and prints as 1.
        const double r = PALPHA(g) * PI_D / 180.0;
        GBATR(g) = r;
        PALPHA(g) = r;
        WRBLNK(E, 5);
        WRINT(E, 5, g);
        WRBLNK(E, 3);
        for (double v : {ENGDIV12(GTOP(g)), ENGDIV12(PILEYC(g)), std::tan(r), ENGDIV12(GFREE(g)),
                         KIPDIV(PSPRING(g)), ENGDIV12(ROWSP(g))})
            WRREAL(E, 13, 5, v);
        WREOL(E);
    }
}

// Does the same for the 3-D records, with separate connections, springs and multipliers for two
// directions and a torsional curve number beside the axial one.
void rows_3d() {
    if (KAXFAC != 0)
        fmt::write(E,
                   "(/,3X,'  GROUP  CONNECTY   CONNECTZ   PILE PROP ',' P-Y CURVE  L-S CURVE  "
                   "T-R CURVE  R-F-L SET ',' FACT.AX.LD')");
    else
        fmt::write(E,
                   "(/,3X,'  GROUP  CONNECTY   CONNECTZ   PILE PROP ',' P-Y CURVE  L-S CURVE  "
                   "T-R CURVE  R-F-L SET ')");
    NPILES = NPIL3D;
    for (int g = 1; g <= NPILES; ++g) {
        clear_entry(g);
        ICONN(g) = GRP3DI(g, 1);
        ICONNZ(g) = GRP3DI(g, 2);
        IPROP(g) = GRP3DI(g, 3);
        IPYSET(g) = GRP3DI(g, 4);
        ILSCUR(g) = GRP3DI(g, 5);
        ITRCUR(g) = GRP3DI(g, 6);
        PMTAB(g) = GRP3DI(g, 7);
        ILSGEN(g) = GRP3DI(g, 9);
        ITRGEN(g) = GRP3DI(g, 10);
        PSPRING(g) = GRP3DIN(g, 1);
        PSPRY(g) = GRP3DIN(g, 2);
        PMULTP(g) = GRP3DIN(g, 3);
        // Record value 3 serves both PMULTP and PMULTPY, and value 4 likewise PMULTY and PMULTYY,
        // so the general multipliers equal those for Y.
        PMULTPY(g) = GRP3DIN(g, 3);
        PMULTY(g) = GRP3DIN(g, 4);
        PMULTYY(g) = GRP3DIN(g, 4);
        PMULTPZ(g) = GRP3DIN(g, 5);
        PMULTYZ(g) = GRP3DIN(g, 6);
        PFAXL(g) = GRP3DIN(g, 7);
        PILEX(g) = GRP3DIN(g, 8);
        PILEY(g) = GRP3DIN(g, 9);
        PILEZ(g) = GRP3DIN(g, 10);
        PALPHA(g) = GRP3DIN(g, 11);
        PBETA(g) = GRP3DIN(g, 12);
        PTHETA(g) = GRP3DIN(g, 13);
        GFREE(g) = GRP3DIN(g, 14);
        // A 3-D entry stands for a single pile, whereas a 2-D entry takes its pile count from the
        // record.
        PNUM(g) = 1.0;
        GTOP(g) = PILEX(g);
    }
    PI = PI_D;
    place_cap(highest_head());

    for (int g = 1; g <= NPILES; ++g) {
        const bool ls_user = ILSCUR(g) != 0, tr_user = ITRCUR(g) != 0;
        const int ls = ls_user ? ILSCUR(g) : ILSGEN(g);
        const int tr = tr_user ? ITRCUR(g) : ITRGEN(g);
        const char ls_mark = ls_user ? 'U' : 'G', tr_mark = tr_user ? 'U' : 'G';
        if (KAXFAC != 0)
            fmt::write(E,
                       "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,6X,I5,1X,A1,4X,I5,1X,A1,3X,1X,I5,"
                       "5X,1X,F10.4)",
                       g, connection(ICONN(g)), connection(ICONNZ(g)), IPROP(g), IPYSET(g), ls,
                       ls_mark, tr, tr_mark, PMTAB(g), PFAXL(g));
        else
            fmt::write(E,
                       "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,6X,I5,1X,A1,4X,I5,1X,A1,3X,1X,I5)",
                       g, connection(ICONN(g)), connection(ICONNZ(g)), IPROP(g), IPYSET(g), ls,
                       ls_mark, tr, tr_mark, PMTAB(g));
    }

    fmt::write(E,
               "(/,5X,'GROUP',1X,2X,'CorX,',A2,4X,'CorY,',A2,4X,'CorZ,',A2,1X,' ALPHA,',A3,1X,"
               "'  BETA,',A3,1X,' THETA,',A3,2X,'GROUND,',A2,1X,'SPz,',A3,A1,A2,1X,'SPy,',A3,A1,A2)",
               ULLNG2, ULLNG2, ULLNG2, ULDEG, ULDEG, ULDEG, ULLNG2, ULCAP3, ULDASH, ULLEN2, ULCAP3,
               ULDASH, ULLEN2);
    for (int g = 1; g <= NPILES; ++g) {
        WRBLNK(E, 4);
        WRINT(E, 4, g);
        WRBLNK(E, 1);
        // The angles are still in degrees here, as the heading says, so this loop has to run
        // before the conversion below.
        for (double v : {ENGDIV12(PILEX(g)), ENGDIV12(PILEY(g)), ENGDIV12(PILEZ(g)), PALPHA(g),
                         PBETA(g), PTHETA(g), ENGDIV12(GFREE(g)), KIPDIV(PSPRING(g)),
                         KIPDIV(PSPRY(g))}) {
            WRBLNK(E, 1);
            WRREAL(E, 10, 3, v);
        }
        WREOL(E);
    }

    for (int g = 1; g <= NPILES; ++g) {
        PALPHA(g) = PI_D * PALPHA(g) / 180.0;
        PBETA(g) = PI_D * PBETA(g) / 180.0;
        // Uses PBETA after its conversion on the line above. A beta of 90 degrees gives 0, and 80
        // degrees gives 10 degrees, about 0.1745.
        GBATR(g) = HALF_PI - PBETA(g);
        PTHETA(g) = PI_D * PTHETA(g) / 180.0;
        PANG4(g) = 0.0;
    }
    PI = PI_D;
}

}  // namespace

// Any analysis type other than 2 is handled as 3-D, the same split that place_cap makes.
void ECHOD() {
    fmt::write(E, "(///,5X,'* TABLE D *   ARRANGEMENT OF PILE GROUPS')");
    if (KANTYP == 2) rows_2d();
    else rows_3d();
}

}  // namespace kesta
