// Unit labels and column headings of the reports.
//
// UNITLBL sets the unit-label fields for the run's unit system; COLHEAD
// builds the three heading lines of the 25 along-pile quantities (COLLBL)
// and the leading cells (COLCEL10, COLCEL6) from the labels current at the
// call.  Both run once per run, right after the control record is read.
// Writes: the UL* labels, COLLBL, COLCEL10, COLCEL6.
#include <string>

#include "input/units.h"
#include "model/labels.h"

namespace kesta {

void UNITLBL(int mode, int kips) {
    // Fixed labels, the same in every mode.
    ULSLSH.set("/");
    ULDASH.set("-");
    ULPOW.set("**");
    ULTWO.set("2");
    ULTHR.set("3  ");
    ULFOUR.set("4");
    ULRAD.set("RAD");
    ULDEG.set("DEG");
    ULCRT.set("^");
    ULBLNK.set(" ");
    ULSTAR.set("*");

    if (mode == -1) {  // SI
        ULLEN3.set("  M");
        ULFRC4.set("  KN");
        ULLEN2.set(" M");
        ULFRC3.set(" KN");
        ULSTR5.set(" KPA ");
        ULLNG3.set("  M");
        ULSHT3.set(" MM");
        ULLNG2.set(" M");
        ULSHT2.set("MM");
        ULCAP4.set("  KN");
        ULCAP3.set(" KN");
    } else if (mode == 1) {  // English
        ULLEN3.set(" IN");
        ULFRC4.set(" LBS");
        ULLEN2.set("IN");
        ULFRC3.set("LBS");
        ULSTR5.set(" PSI ");
        ULLNG3.set(" FT");
        ULSHT3.set(" IN");
        ULLNG2.set("FT");
        ULSHT2.set("IN");
        ULCAP4.set(kips == 1 ? "KIPS" : " LBS");
        ULCAP3.set(kips == 1 ? "KIP" : "LBS");
    } else {  // generic
        ULLEN3.set("  L");
        ULFRC4.set("   F");
        ULLEN2.set(" L");
        ULFRC3.set("F/L");
        ULLNG3.set("  L");
        ULSHT3.set("  L");
        ULLNG2.set("  ");
        ULSHT2.set("  ");
        // The generic system has no stress or cap-force unit: blanks, so that
        // a run never shows the labels of an earlier run.
        ULSTR5.clear();
        ULCAP4.clear();
        ULCAP3.clear();
    }
}

namespace {

// One along-pile quantity: its two heading lines in three and in two
// dimensions (nullptr: blank in two dimensions) and its unit line.
struct ColumnHeading {
    const char* line1_3d;
    const char* line2_3d;
    const char* line1_2d;
    const char* line2_2d;
    int unit;  // 0 none, 1..6 the unit lines built in COLHEAD
};

constexpr ColumnHeading kColumns[25] = {
    {"  DISPL.  ", "   x-DIR  ", "  DISPL.  ", "   x-DIR  ", 1},
    {"  DISPL.  ", "   y-DIR  ", "  DISPL.  ", "   y-DIR  ", 1},
    {"  DISPL.  ", "   z-DIR  ", nullptr, nullptr, 1},
    {"  DISPL.  ", "  y-z-DIR ", nullptr, nullptr, 1},
    {"  DISPL.  ", "   X-DIR  ", "  DISPL.  ", "   X-DIR  ", 1},
    {"  DISPL.  ", "   Y-DIR  ", "  DISPL.  ", "   Y-DIR  ", 1},
    {"  DISPL.  ", "   Z-DIR  ", nullptr, nullptr, 1},
    {"  DISPL.  ", "  Y-Z-DIR ", nullptr, nullptr, 1},
    {"  MOMENT  ", "   z-DIR  ", "  BENDING ", "  MOMENT  ", 3},
    {"  MOMENT  ", "   y-DIR  ", nullptr, nullptr, 3},
    {"  MOMENT  ", "  y-z-DIR ", nullptr, nullptr, 3},
    {"   SHEAR  ", "   y-DIR  ", "   SHEAR  ", "   FORCE  ", 2},
    {"   SHEAR  ", "   z-DIR  ", nullptr, nullptr, 2},
    {"   SHEAR  ", "  y-z-DIR ", nullptr, nullptr, 2},
    {"SOIL REACT", "   y-DIR  ", "   SOIL   ", " REACTION ", 4},
    {"SOIL REACT", "   z-DIR  ", nullptr, nullptr, 4},
    {"SOIL REACT", "  y-z-DIR ", nullptr, nullptr, 4},
    {" AXIAL F. ", "   x-DIR  ", "   AXIAL  ", "   FORCE  ", 2},
    {"   TOTAL  ", "  STRESS  ", "   TOTAL  ", "  STRESS  ", 5},
    {"FLEX. RIG.", "   z-DIR  ", " FLEXURAL ", " RIGIDITY ", 6},
    {"FLEX. RIG.", "   y-DIR  ", nullptr, nullptr, 6},
    {"DIST. LOAD", "   y-DIR  ", "DISTRIBUT.", "   LOAD   ", 4},
    {"DIST. LOAD", "   z-DIR  ", nullptr, nullptr, 4},
    {" DEM./CAP.", "  MOMENT  ", " DEM./CAP.", "  MOMENT  ", 0},
    {" DEM./CAP.", "   SHEAR  ", " DEM./CAP.", "   SHEAR  ", 0},
};

}  // namespace

void COLHEAD(int kantyp) {
    // 1. Every cell blank.
    COLLBL.fill(Text<10>());

    // 2. Leading cells: lines 1 to 3 and the separator.
    COLCEL10(1).set("     x    ");
    COLCEL10(2).set("");
    COLCEL10(3).set("    " + ULLNG2.str() + "    ");
    COLCEL10(4).set("**********");
    COLCEL6(1).set(" PILE ");
    COLCEL6(2).set("");
    COLCEL6(3).set(" x(" + ULLEN2.str() + ")");
    COLCEL6(4).set("******");

    // 3. The quantities of the selected set, units from the current labels.
    const std::string len = ULLEN2.str();
    const std::string frc = ULCAP3.str();
    const std::string units[7] = {
        "",
        "    " + len,
        "    " + frc,
        "  " + frc + "-" + len,
        "  " + frc + "/" + len,
        " " + frc + "/" + len + "**2",
        " " + frc + "-" + len + "**2",
    };
    const bool three_d = kantyp == 3;
    for (int q = 1; q <= 25; ++q) {
        const ColumnHeading& c = kColumns[q - 1];
        const char* l1 = three_d ? c.line1_3d : c.line1_2d;
        const char* l2 = three_d ? c.line2_3d : c.line2_2d;
        if (l1 == nullptr) continue;
        COLLBL(q, 1).set(l1);
        COLLBL(q, 2).set(l2);
        COLLBL(q, 3).set(units[c.unit]);
    }
}

}  // namespace kesta
