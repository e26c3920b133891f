// Table K of the input echo: the group p-multipliers (ECHOK).
//
// By KGRPF: computes the multipliers for the direction of the resultant of
// load case 1 (1) or for the defined direction GRPDIR (3) with GRPFY and
// GRPFZ, prints them and, in 3-D, combines the two directions into PMULTP
// and PMULTY (GRPCOMB); user multipliers (2) are printed as they are.
// Writes PMULTP, PMULTY, PMULTPY, PMULTYY, PMULTPZ, PMULTYZ, PILEYC.
#include <cmath>
#include <string>

#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"
#include "prep/echo.h"
#include "prep/grpf.h"
#include "prep/loads.h"

namespace kesta {

namespace {

constexpr int E = io::F_ECHO;

double sign_of(double v) { return v < 0.0 ? -1.0 : 1.0; }
const char* sign_text(double v) { return v < 0.0 ? "(-)" : "(+)"; }

void heading() { fmt::write(E, "(///,5X,'* TABLE K *   REDUCTION FACTORS        ')"); }

void diameter_line() {
    fmt::write(E, "(/,7X,'PILE DIAMETER = ',F10.3,1X,A3)", SIMUL1E3(SECDIAHD(IPROP(1))), ULSHT3);
}

void average_line() { fmt::write(E, "(/,7X,'AVERAGE DIAMETER IS USED TO GET RATIO S/B')"); }

// A table of multipliers p and y: along = "" in 2-D, estimate = "" when the
// multipliers were given by the user.
void table(const char* along, const std::string& estimate, const Arr1<double, MXPIL1>& p,
           const Arr1<double, MXPIL1>& y) {
    if (*along == '\0') fmt::write(E, "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS')");
    else fmt::write(E, "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',1X,A)", along);
    if (!estimate.empty()) fmt::write(E, "(7X,A)", estimate);
    fmt::write(E, "(7X,33X)");
    fmt::write(E, "(7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
    for (int k = 1; k <= NPILES; ++k) {
        WRBLNK(E, 12);
        WRINT(E, 5, k);
        WRBLNK(E, 5);
        WRREAL(E, 12, 4, p(k));
        WRBLNK(E, 1);
        WRREAL(E, 12, 4, y(k));
        WREOL(E);
    }
}

void two_d() {
    if (KGRPF == 0) return;
    if (KGRPF == 1) {
        CapVec R;
        EQLOADB(1, R);
        GRPFY(sign_of(R(2)));
    } else if (KGRPF == 3) {
        GRPFY(sign_of(GRPDIR(1)));
    }
    heading();
    if (KGRPF == 1 && KAVGDIA == 0) diameter_line();
    table("", "", PMULTP, PMULTY);
}

void three_d() {
    if (KGRPF == 2) {
        heading();
        table("ALONG Y-DIRECTION", "", PMULTPY, PMULTYY);
        table("ALONG Z-DIRECTION", "", PMULTPZ, PMULTYZ);
        return;
    }
    if (KGRPF != 1 && KGRPF != 3) return;
    double y = 0.0, z = 0.0, cy = 0.0, cz = 0.0;
    CapVec R;
    std::string est, ydir, zdir;
    if (KGRPF == 1) {
        EQLOADB(1, R);
        y = R(2);
        z = R(3);
        est = "ESTIMATED ASSUMING MOVEMENT IN ";
        ydir = "THE DIRECTION OF Y-FORCE ";
        zdir = "THE DIRECTION OF Z-FORCE ";
    } else {
        y = GRPDIR(1);
        z = GRPDIR(2);
        est = "ESTIMATED BASED ON DEFINED MOVEMENT IN ";
        ydir = "THE Y-DIRECTION OF ";
        zdir = "THE Z-DIRECTION OF ";
    }
    GRPFY(sign_of(y));
    GRPFZ(sign_of(z));
    heading();
    if (KAVGDIA == 0) diameter_line();
    else if (KGRPF == 1) average_line();
    table("ALONG Y-DIRECTION", est + ydir + sign_text(y), PMULTP, PMULTY);
    table("ALONG Z-DIRECTION", est + zdir + sign_text(z), PMULTPZ, PMULTYZ);
    cy = std::abs(y);
    cz = std::abs(z);
    if (cy == 0.0 && cz == 0.0 && KGRPF == 1) {
        cy = std::abs(R(6));
        cz = std::abs(R(5));
    }
    if (cy == 0.0 && cz == 0.0) cy = cz = 1.0;
    GRPCOMB(cy, cz);
}

}  // namespace

void ECHOK(int& IERR) {
    (void)IERR;
    if (KANTYP == 2) two_d();
    else three_d();
}

}  // namespace kesta
