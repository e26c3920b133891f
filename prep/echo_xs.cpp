// Table E of the input echo: every cross section with its name, kind, type
// and the dimensions and material values its type uses (ECHOXS).  Prints
// only; writes no table.
#include <utility>

#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "prep/echo.h"

namespace kesta {

namespace {

// All output of this file goes to this one unit, so the order of the calls below is the order of
// the lines in the echo.
constexpr int E = io::F_ECHO;

// Labels of the value lines, 23 characters each.
constexpr const char* EQ_DIAMETER = " EQUIVALENT DIAMETER : ";
// The padding puts the colon at position 22 and a blank at 23; a new label has to keep that
// length, or its number leaves the column of the others.
constexpr const char* EXT_DIAMETER = " EXTERNAL DIAMETER   : ";
constexpr const char* CONC_DIAMETER = " CONCRETE DIAMETER   : ";
constexpr const char* INT_DIAMETER = " INTERNAL DIAMETER   : ";
constexpr const char* EXT_WIDTH = " EXTERNAL WIDTH      : ";
constexpr const char* EXT_DEPTH = " EXTERNAL DEPTH      : ";
constexpr const char* INT_WIDTH = " INTERNAL WIDTH      : ";
constexpr const char* INT_DEPTH = " INTERNAL DEPTH      : ";
constexpr const char* VOID_DIAMETER = " VOID DIAMETER       : ";
constexpr const char* CHAMFER = " CORNER CHAMFER      : ";
constexpr const char* FLANGE = " FLANGE THICKNESS    : ";
constexpr const char* WEB = " WEB THICKNESS       : ";
constexpr const char* THICKNESS = " THICKNESS           : ";
constexpr const char* DIA_STEEL = " DIAMETER STEEL      : ";
constexpr const char* THK_STEEL = " THICKNESS STEEL     : ";
constexpr const char* DIA_CASING = " DIAMETER CASING     : ";
constexpr const char* THK_CASING = " THICKNESS CASING    : ";
constexpr const char* CONC_FC = " CONCRETE FC         : ";
constexpr const char* ES_CASING = " ES CASING           : ";
constexpr const char* FY_CASING = " FY CASING           : ";
constexpr const char* ES_STEEL = " ES STEEL            : ";
constexpr const char* FY_STEEL = " FY STEEL            : ";
constexpr const char* N_REBARS = " NUMBER REBARS       : ";
constexpr const char* DIA_REINF = " DIAMETER REINF.     : ";
constexpr const char* AREA_REINF = " AREA REINFORCEMENT  : ";
constexpr const char* ES_REINF = " ES REINFORCEMENT    : ";
constexpr const char* FY_REINF = " FY REINFORCEMENT    : ";
constexpr const char* N_STRANDS = " NUMBER STRANDS      : ";
constexpr const char* DIA_STRAND = " DIAMETER STRAND     : ";
constexpr const char* AREA_STRAND = " AREA STRAND         : ";
constexpr const char* FU_STRAND = " FU STRAND           : ";
constexpr const char* PRESS_FORCE = " INITIAL PRESS. FORCE: ";
constexpr const char* EQ_YOUNG = " EQ. YOUNG MODULUS   : ";
constexpr const char* YOUNG = " YOUNG MODULUS       : ";
constexpr const char* SHEAR = " SHEAR MODULUS       : ";

// Leaves the line open: the $ in the format holds back the line end, so the number follows the
// label, and the caller has to close the line by writing the unit.
void value_line(const char* label, double v) {
    fmt::write(E, "(5X,A,$)", label);
    WRREAL(E, 13, 5, v);
}
// The conversion applies to the printed copy only; the stored section value stays as it is.
void length(const char* label, double v) {
    value_line(label, SIMUL1E3(v));
    fmt::write(E, "(' ',A2)", ULSHT2);
}
// Takes the 1E6 conversion where a length takes 1E3, because the factor of an area is the square
// of the length factor.
void area(const char* label, double v) {
    value_line(label, SIMUL1E6(v));
    fmt::write(E, "(' ',A2,A2,A1)", ULSHT2, ULPOW, ULTWO);
}
// Converts with KIPDIV alone. A value that also needs the 1E3 conversion has to come through
// steel(), which applies it first and then calls this.
void stress(const char* label, double v) {
    value_line(label, KIPDIV(v));
    fmt::write(E, "(' ',A3,A1,A2,A2,A1)", ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO);
}
// Only the force label is passed to the format, so a force shows no length unit behind it.
void force(const char* label, double v) {
    value_line(label, KIPDIV(v));
    fmt::write(E, "(' ',A3,A1,A2,A2,A1)", ULCAP3);
}
// Steel moduli and strengths are given per square millimetre in SI.
void steel(const char* label, double v) { stress(label, SIMUL1E3(v)); }
// A count has no unit to close its line, so WREOL does it. The width of 13 is that of the real
// values, which keeps the right edges in line.
void count(const char* label, int n) {
    fmt::write(E, "(5X,A,$)", label);
    WRINT(E, 13, n);
    WREOL(E);
}

// The label is 22 characters long and each text brings its own leading blank as the 23rd, so the
// type starts in the column of the values.
void type_line(const char* text) { fmt::write(E, "(5X,' CROSS SECTION TYPE  :',A)", text); }

// The name can hold 40 characters, but only the first 32 are shown, to fit the A32 field; a
// shorter name is passed whole.
void aisc_name(const Text<40>& name) {
    fmt::write(E, "(/,5X,' AISC SECTION NAME   : ',A32)", name.view().substr(0, 32));
}

// ---- nonlinear sections -----------------------------------------------------

double V(int n, int k) { return SECNLV(n, k); }

// Integer slot 9 is both the number of bars and the switch of the block: with 0 bars none of the
// five lines appears.
void rebar_block(int n) {
    if (SECNLI(n, 9) < 1) return;
    count(N_REBARS, SECNLI(n, 9));
    // The slots do not follow the printing order: the diameter is in 18 and the area in 17.
    length(DIA_REINF, V(n, 18));
    area(AREA_REINF, V(n, 17));
    stress(ES_REINF, V(n, 20));
    stress(FY_REINF, V(n, 21));
}

// Works like rebar_block, with integer slot 21 as the number of strands and the switch.
void strand_block(int n) {
    if (SECNLI(n, 21) < 1) return;
    count(N_STRANDS, SECNLI(n, 21));
    length(DIA_STRAND, V(n, 26));
    area(AREA_STRAND, V(n, 27));
    stress(FU_STRAND, V(n, 29));
    force(PRESS_FORCE, V(n, 30));
}

// Flange comes before web in print, but their slots are 7 and 6; swapping them would put each
// thickness under the wrong label.
void plates(int n) {
    length(EXT_WIDTH, V(n, 1));
    length(EXT_DEPTH, V(n, 2));
    length(FLANGE, V(n, 7));
    length(WEB, V(n, 6));
}

// Integer slot 3 chooses the dimensions: 12 and above is described by diameter and thickness, 11
// and below by width, depth, flange and web. elastic_plain splits SECAIS at the same limit.
void shape_block(int n) {
    if (SECNLI(n, 3) >= 12) {
        length(DIA_STEEL, V(n, 10));
        length(THK_STEEL, V(n, 11));
    } else {
        plates(n);
    }
}

// Goes through steel() and not stress(), so both values get the 1E3 conversion before KIPDIV.
void steel_moduli(int n) {
    steel(ES_STEEL, V(n, 13));
    steel(FY_STEEL, V(n, 14));
}

void steel_pipe(int n) {
    length(DIA_STEEL, V(n, 10));
    length(THK_STEEL, V(n, 11));
    steel_moduli(n);
}

// The casing and the inner steel section are decided separately, so a shaft can show both, one of
// them or neither.
void casing_and_steel(int n) {
    // Both the diameter and the thickness must be positive; a casing with only one of them given
    // is left out.
    if (V(n, 8) > 0.0 && V(n, 9) > 0.0) {
        length(DIA_CASING, V(n, 8));
        length(THK_CASING, V(n, 9));
        stress(ES_CASING, V(n, 13));
        stress(FY_CASING, V(n, 14));
    }
    // Option 1 shows a pipe, 2 a plate section, 3 a named AISC shape, and 4 or more just the
    // moduli. With 0 no steel line is printed.
    const int option = SECNLI(n, 1);
    if (option == 1) {
        steel_pipe(n);
    } else if (option == 2) {
        plates(n);
        steel_moduli(n);
    } else if (option == 3) {
        aisc_name(SECNNM(n));
        shape_block(n);
        steel_moduli(n);
    } else if (option >= 4) {
        steel_moduli(n);
    }
}

// Integer slot 0 selects the type. Dimensions and strengths come from SECNLV through V, while the
// equivalent diameter and the modulus come from SECVAL, columns 1 and 17.
void nonlinear(int n) {
    fmt::write(E, "(/,5X,' TYPE                : ',' NONLINEAR')");
    const double d = SECVAL(n, 1), e = SECVAL(n, 17);
    switch (SECNLI(n, 0)) {
        case 1:
            type_line(" RECTANGULAR CONCRETE PILE  ");
            length(EQ_DIAMETER, d);
            length(EXT_WIDTH, V(n, 1));
            length(EXT_DEPTH, V(n, 2));
            stress(CONC_FC, V(n, 12));
            rebar_block(n);
            stress(EQ_YOUNG, e);
            break;
        case 2:
            type_line(" ROUND CONCRETE SHAFT       ");
            length(EXT_DIAMETER, V(n, 3));
            stress(CONC_FC, V(n, 12));
            rebar_block(n);
            stress(EQ_YOUNG, e);
            break;
        case 3:
            // The lines run from the concrete to the casing, the inner steel and last the bars;
            // each of these three blocks drops out by itself when its data are not given.
            type_line(" ROUND CONC. SHAFT, CASING (AND STEEL SECTION)");
            length(CONC_DIAMETER, V(n, 3));
            stress(CONC_FC, V(n, 12));
            casing_and_steel(n);
            rebar_block(n);
            stress(EQ_YOUNG, e);
            break;
        case 4:
            type_line(" ROUND PRESTRESSED PILE     ");
            length(EXT_DIAMETER, V(n, 3));
            length(VOID_DIAMETER, V(n, 4));
            stress(CONC_FC, V(n, 12));
            strand_block(n);
            stress(EQ_YOUNG, e);
            break;
        case 5:
            type_line(" SQUARE PRESTRESSED PILE    ");
            length(EQ_DIAMETER, d);
            length(EXT_WIDTH, V(n, 1));
            length(CHAMFER, V(n, 5));
            length(VOID_DIAMETER, V(n, 4));
            stress(CONC_FC, V(n, 12));
            strand_block(n);
            stress(EQ_YOUNG, e);
            break;
        case 6:
            type_line(" OCTOGONAL PRESTRESSED PILE ");
            length(EQ_DIAMETER, d);
            length(EXT_WIDTH, V(n, 1));
            length(VOID_DIAMETER, V(n, 4));
            stress(CONC_FC, V(n, 12));
            strand_block(n);
            stress(EQ_YOUNG, e);
            break;
        case 7:
            type_line(" STEEL PIPE PILE            ");
            steel_pipe(n);
            break;
        case 8:
            type_line(SECNLI(n, 2) != 0 ? " STEEL H SECTION PILE       " : " STEEL I SECTION PILE       ");
            length(EQ_DIAMETER, d);
            plates(n);
            steel_moduli(n);
            break;
        case 9:
            type_line(" STEEL AISC SECTION PILE    ");
            aisc_name(SECNNM(n));
            // The equivalent diameter appears only while integer slot 29 is zero; the shape
            // dimensions follow in either case.
            if (SECNLI(n, 29) == 0) length(EQ_DIAMETER, d);
            shape_block(n);
            steel_moduli(n);
            break;
        case 10:
            type_line(" USER DEFINED EI            ");
            length(EQ_DIAMETER, d);
            // The modulus matters only for an axis without an EI set of its own. With slot 27 = 1
            // and slot 28 = 0, a 3-D run prints it for the second axis, but a 2-D run does not,
            // since it looks at slot 27 alone.
            if (SECNLI(n, 27) == 0 || (KANTYP == 3 && SECNLI(n, 28) == 0)) stress(YOUNG, e);
            break;
        default:  // no type of its own: nothing more is shown
            break;
    }
}

// ---- elastic sections --------------------------------------------------------

const char* elastic_type(int n) {
    // The texts are literals, so the returned pointer stays valid. An unknown type gives null,
    // which the caller must test before printing.
    switch (SECETY(n)) {
        case 0: return " GENERAL SECTION  ";
        case 1: return " CIRCULAR PIPE    ";
        case 2: return " RECTANGULAR PIPE ";
        case 3: return " I SECTION        ";
        case 4: return " H SECTION        ";
        case 5:
            switch (SECAIS(n)) {
                case 0: return " AISC SECTION (W) ";
                case 1: return " AISC SECTION (M) ";
                case 2: return " AISC SECTION (S) ";
                case 3: return " AISC SECTION (HP)";
                case 11: return " AISC SECTION (HSS) ";
                case 12: return " AISC SECTION (PIPE)";
                default: return " AISC SECTION       ";
            }
        default: return nullptr;
    }
}

// Columns 1 to 18 hold the top values of a section, and the bottom value of a column lies 18
// further on; an untapered section reads the top ones.
double S(int n, int k) { return SECVAL(n, k); }

void elastic_plain(int n) {
    const int type = SECETY(n);
    const char* text = elastic_type(n);
    // An unknown type loses only its type line and its dimensions; the Young modulus below is
    // still printed.
    if (text) type_line(text);
    switch (type) {
        case 0: length(EQ_DIAMETER, S(n, 1)); break;
        case 1:
            length(EXT_DIAMETER, S(n, 1));
            length(INT_DIAMETER, S(n, 2));
            break;
        case 2:
            length(EQ_DIAMETER, S(n, 1));
            // The first element names the pair type and the bare braces after it take that type,
            // so the first one has to keep it.
            for (auto [label, k] : {std::pair{EXT_WIDTH, 3}, {EXT_DEPTH, 4}, {INT_WIDTH, 5}, {INT_DEPTH, 6}})
                length(label, S(n, k));
            break;
        case 3:
        case 4:
            length(EQ_DIAMETER, S(n, 1));
            for (auto [label, k] : {std::pair{EXT_WIDTH, 3}, {EXT_DEPTH, 4}, {FLANGE, 7}, {WEB, 8}})
                length(label, S(n, k));
            break;
        case 5:
            aisc_name(SECANM(n));
            // The value is column 1 either way; SECDFL only decides whether it is called external
            // or equivalent.
            length(SECDFL(n) != 0 ? EXT_DIAMETER : EQ_DIAMETER, S(n, 1));
            if (SECAIS(n) >= 12) {
                length(INT_DIAMETER, S(n, 2));
                // Column 37 lies past the top and bottom blocks, which end at 18 + 18 = 36, so
                // this thickness has no bottom partner.
                length(THICKNESS, S(n, 37));
            } else {
                for (auto [label, k] : {std::pair{EXT_WIDTH, 3}, {EXT_DEPTH, 4}, {FLANGE, 7}, {WEB, 8}})
                    length(label, S(n, k));
            }
            break;
        default: break;
    }
    stress(YOUNG, S(n, 17));
    // The shear modulus is shown only in 3-D, and not for a general section (type 0).
    if (KANTYP == 3 && type != 0) stress(SHEAR, S(n, 9));
}

// A tapered line: top value at column k, bottom value at column k + 18.
void tapered_length(int n, const char* label, int k) {
    fmt::write(E, "(5X,A,$)", label);
    WRREAL(E, 13, 5, SIMUL1E3(S(n, k)));
    WRBLNK(E, 1);
    WRA2(E, ULSHT2.view());
    // One blank, two unit characters and these seven blanks make ten, the same as the blank and
    // the longer unit in tapered_modulus, so the bottom values of both stand in one column.
    WRBLNK(E, 7);
    WRREAL(E, 13, 5, SIMUL1E3(S(n, k + 18)));
    fmt::write(E, "(' ',A2)", ULSHT2);
}

// For the Young modulus, k = 17 takes the top value from column 17 and the bottom one from column
// 35.
void tapered_modulus(int n, const char* label, int k) {
    fmt::write(E, "(5X,A,$)", label);
    WRREAL(E, 13, 5, KIPDIV(S(n, k)));
    WRBLNK(E, 1);
    WRA3(E, ULCAP3.view());
    WRA1(E, ULSLSH[0]);
    WRA2(E, ULLEN2.view());
    WRA2(E, ULPOW.view());
    WRA1(E, ULTWO[0]);
    WRREAL(E, 13, 5, KIPDIV(S(n, k + 18)));
    fmt::write(E, "(' ',A3,A1,A2,A2,A1)", ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO);
}

void elastic_tapered(int n) {
    const int type = SECETY(n);
    // Only types 0 to 3 ask elastic_type for their text; any other gets the H text, so type_line
    // never receives a null.
    type_line(type >= 0 && type <= 3 ? elastic_type(n) : " H SECTION        ");
    fmt::write(E, "(5X,' TAPERED SECTION       ','         TOP                  BOTTOM')");
    switch (type) {
        case 0: tapered_length(n, EQ_DIAMETER, 1); break;
        case 1:
            tapered_length(n, EXT_DIAMETER, 1);
            tapered_length(n, INT_DIAMETER, 2);
            break;
        case 2:
            tapered_length(n, EQ_DIAMETER, 1);
            for (auto [label, k] : {std::pair{EXT_WIDTH, 3}, {EXT_DEPTH, 4}, {INT_WIDTH, 5}, {INT_DEPTH, 6}})
                tapered_length(n, label, k);
            break;
        default:
            tapered_length(n, EQ_DIAMETER, 1);
            for (auto [label, k] : {std::pair{EXT_WIDTH, 3}, {EXT_DEPTH, 4}, {FLANGE, 7}, {WEB, 8}})
                tapered_length(n, label, k);
            break;
    }
    tapered_modulus(n, YOUNG, 17);
    if (KANTYP == 3 && type != 0) tapered_modulus(n, SHEAR, 9);
}

}  // namespace

// Each section gets its number and name first, then one of three layouts: nonlinear, elastic with
// one value per line, or elastic with top and bottom. With no sections only the title is printed.
void ECHOXS() {
    fmt::write(E, "(/,5X,'* PILE CROSS SECTIONS *')");
    for (int n = 1; n <= NSECTI; ++n) {
        fmt::write(E, "(/,5X,' CROSS SECTION       : ',I5,/,5X,' SECTION NAME        : ',A32)", n,
                   SECNAM(n).view().substr(0, 32));
        // This test comes first, so SECTAP is not looked at for a nonlinear section, which prints
        // no bottom values.
        if (SECNLF(n) != 0) {
            nonlinear(n);
            continue;
        }
        fmt::write(E, "(/,5X,' TYPE                : ',' ELASTIC')");
        if (SECTAP(n) == 0) elastic_plain(n);
        else elastic_tapered(n);
    }
}

}  // namespace kesta
