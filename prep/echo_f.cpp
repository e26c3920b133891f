// Table F of the input echo: the working soil profile and the soil data
// (ECHOF).
//
// Writes PI, the layer table NLAYER, LSOIL, XTOP, XBOT and the soil profile
// SOILPRF with NPRF and NPRFG (columns a soil code does not use are zero).
// Prints each layer with the estimates that replace its zero inputs, marked
// by a letter (display only: nothing of them is stored), the notes on the
// marks printed and the list of generated p-y curves to print.  A layer
// whose soil code is outside the table of criteria gets a warning in the
// echo and the runtime log.  A lookup failure of AXUNIT ends the section
// with its end code.
#include <array>
#include <string>

#include "curves/axshape.h"
#include "curves/soildef.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/criteria.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"
#include "prep/echo.h"

namespace kesta {

namespace {

constexpr int E = io::F_ECHO;

void build_profile() {
    NLAYER = NLAYERS;
    for (int l = 1; l <= NLAYER; ++l) {
        LSOIL(l) = LSOILI(l);
        XTOP(l) = XTOPI(l);
        XBOT(l) = XBOTI(l);
    }
    NPRF = NPRFG = 2 * NLAYER;
    for (int l = 1; l <= NLAYER; ++l) {
        const soil::Criterion& crit = soil::criterion(LSOIL(l));
        auto keep = [&crit](unsigned column) { return (crit.kept & column) != 0; };
        for (int p = 1; p <= 2; ++p) {
            const int i = 2 * l - 2 + p;
            auto in = [l, p](int q) { return SOILIN(l, p, q); };
            SOILPRF(i, SP_DEP) = SOILPRF(i, SP_DEPG) = p == 1 ? XTOP(l) : XBOT(l);
            SOILPRF(i, SP_GAM) = in(1);
            SOILPRF(i, SP_TIP) = in(9);
            SOILPRF(i, SP_SIDE) = in(8);
            SOILPRF(i, SP_C) = keep(soil::COL_C) ? in(2) : 0.0;
            SOILPRF(i, SP_E50) = keep(soil::COL_E50) ? in(6) : 0.0;
            if (crit.fixed_e50 > 0.0) SOILPRF(i, SP_E50) = crit.fixed_e50;
            SOILPRF(i, SP_J) = keep(soil::COL_J) ? in(7) : 0.0;
            SOILPRF(i, SP_K) = keep(soil::COL_K) ? in(4) : 0.0;
            SOILPRF(i, SP_ER) = keep(soil::COL_ER) ? in(5) : 0.0;
            SOILPRF(i, SP_PHI) = keep(soil::COL_PHI) ? in(3) * PI / 180.0 : 0.0;
        }
    }
}

// The marks printed so far, in the order of the notes.
constexpr std::array<char, 7> MARKS{'E', 'K', 'C', 'P', 'S', 'R', 'T'};
using MarkSet = std::array<bool, 7>;

void use_mark(MarkSet& used, char m) {
    for (int i = 0; i < 7; ++i)
        if (MARKS[i] == m) used[i] = true;
}

void write_mark(char m, MarkSet& used) {
    const char text[] = {' ', '(', m, ')'};
    fmt::write(E, "(A,$)", std::string(text, 4));
    use_mark(used, m);
}

// One value of a line: the number and its mark, or 4 blanks in place of the
// mark after the top value (nothing after the bottom value).
struct Shown {
    double v;
    char mark;  // 0: an input value
};

void value_record(Shown top, Shown bot, MarkSet& used) {
    WRREAL(E, 14, 5, top.v);
    if (top.mark != 0) write_mark(top.mark, used);
    else WRBLNK(E, 4);
    WRREAL(E, 14, 5, bot.v);
    if (bot.mark != 0) write_mark(bot.mark, used);
    WREOL(E);
}

// The record below a line that carries the second estimate of each marked
// end under its column.
void second_record(bool top, Shown t, bool bot, Shown b, MarkSet& used) {
    WRBLNK(E, 51);
    if (top) {
        WRREAL(E, 14, 5, t.v);
        write_mark(t.mark, used);
    } else {
        WRBLNK(E, 14 + 4);
    }
    if (bot) {
        WRREAL(E, 14, 5, b.v);
        write_mark(b.mark, used);
    }
    WREOL(E);
}

enum class Unit { Length, PerVol, PerArea, PerInch2, PerInch3 };

void label(const char* text, Unit u) {
    fmt::write(E, "(8X,A,$)", text);
    switch (u) {
        case Unit::Length: fmt::write(E, "(7X,'(',A2,') ',$)", ULLNG2); return;
        case Unit::PerVol:
            fmt::write(E, "('(',A3,A1,A2,A2,A1,') ',$)", ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTHR);
            return;
        case Unit::PerArea:
            fmt::write(E, "('(',A3,A1,A2,A2,A1,') ',$)", ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTWO);
            return;
        case Unit::PerInch2:
            fmt::write(E, "('(',A3,A1,A2,A2,A1,') ',$)", ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO);
            return;
        case Unit::PerInch3:
            fmt::write(E, "('(',A3,A1,A2,A2,A1,') ',$)", ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTHR);
            return;
    }
}

void plain_label(const char* text, const char* unit) {
    fmt::write(E, "(8X,A,$)", text);
    fmt::write(E, "(A,$)", unit);
}

// A line of input values at the top and bottom of layer l.
template <class F>
void input_line(int l, F value, MarkSet& used) {
    value_record({value(2 * l - 1), 0}, {value(2 * l), 0}, used);
}

// The pile types of the run.
struct PileTypes {
    bool driven = false, drilled = false;
};

PileTypes pile_types() {
    PileTypes t;
    for (int j = 1; j <= NPILES; ++j) {
        t.driven = t.driven || KPTYPE(IPROP(j)) == 1;
        t.drilled = t.drilled || KPTYPE(IPROP(j)) == 2;
    }
    return t;
}

bool holds_tip(int l) {
    for (int j = 1; j <= NPILES; ++j) {
        const double tip = PILEX(j) + PLEN(IPROP(j));
        if (XTOP(l) <= tip && tip <= XBOT(l)) return true;
    }
    return false;
}

bool some_pile_without_axial_curve() {
    for (int j = 1; j <= NPILES; ++j)
        if (ILSCUR(j) == 0) return true;
    return false;
}

void subgrade_line(int l, MarkSet& used) {
    const int code = LSOIL(l);
    std::array<double, 2> ks{}, kc{};
    std::array<int, 2> df{}, cf{};
    for (int p = 0; p < 2; ++p) {
        const int i = 2 * l - 1 + p;
        KLAYR(SOILPRF(i, SP_C), SOILPRF(i, SP_PHI), SOILPRF(i, SP_GAM), SOILPRF(i, SP_K), ks[p],
              kc[p], IUNITS, code, df[p], cf[p]);
    }
    label(" P-Y SUBGRADE MODULUS          ", Unit::PerInch3);
    value_record({KIPDIV(ks[0]), df[0] == 1 ? 'K' : '\0'}, {KIPDIV(ks[1]), df[1] == 1 ? 'K' : '\0'},
                 used);
    // The cyclic values below the estimates, where the default gave them.
    if (cf[0] != 1 && cf[1] != 1) return;
    second_record(df[0] == 1, {KIPDIV(kc[0]), 'C'}, df[1] == 1, {KIPDIV(kc[1]), 'C'}, used);
}

void e50_line(int l, MarkSet& used) {
    std::array<double, 2> e{};
    std::array<int, 2> f{};
    for (int p = 0; p < 2; ++p) {
        const int i = 2 * l - 1 + p;
        E50LAYR(SOILPRF(i, SP_C), SOILPRF(i, SP_E50), e[p], IUNITS, LSOIL(l), f[p]);
    }
    plain_label(" STRAIN AT 50% STRESS          ", "            ");
    value_record({e[0], f[0] == 1 ? 'E' : '\0'}, {e[1], f[1] == 1 ? 'E' : '\0'}, used);
}

// Estimates at one end of a layer: flag, driven-pile and drilled-shaft values.
struct Estimate {
    int flag = 0;
    double driven = 0.0, drilled = 0.0;
};

// A side-friction or tip-resistance line: input values, or the estimates
// where the flags say so, the driven-pile ones first when both pile types
// are present (marks dm and sm).
void estimate_line(int l, int col, const Estimate& t, const Estimate& b, char dm, char sm,
                   PileTypes types, MarkSet& used) {
    auto conv = [](double v) { return KIPDIV(ENGMUL144(v)); };
    const double it = conv(SOILPRF(2 * l - 1, col)), ib = conv(SOILPRF(2 * l, col));
    label(col == SP_SIDE ? " ULTIMATE UNIT SIDE FRICTION   " : " ULTIMATE UNIT TIP RESISTANCE  ",
          Unit::PerArea);
    const bool d = types.driven;
    auto first = [&](const Estimate& e, double input) -> Shown {
        if (e.flag != 1) return {input, 0};
        return d ? Shown{conv(e.driven), dm} : Shown{conv(e.drilled), sm};
    };
    value_record(first(t, it), first(b, ib), used);
    if (!(d && types.drilled) || (t.flag != 1 && b.flag != 1)) return;
    second_record(t.flag == 1, {conv(t.drilled), sm}, b.flag == 1, {conv(b.drilled), sm}, used);
}

// Prints layer l; false when AXUNIT failed.
bool print_layer(int l, PileTypes types, bool estimate, MarkSet& used, int& IERR) {
    const int code = LSOIL(l);
    const soil::Criterion& crit = soil::criterion(code);
    auto line = [&crit](unsigned bit) { return (crit.lines & bit) != 0; };
    const int top = 2 * l - 1, bot = 2 * l;
    const bool stress = SOILPRF(top, SP_C) > 0.0 || SOILPRF(bot, SP_C) > 0.0;
    fmt::write(E, "(/,9X,'LAYER',I3)", l);
    // A code outside the table is refused by the reader: every layer has a row.
    if (!crit.label.empty())
        fmt::write(E, "(9X,A)",
                   stress && !crit.label_with_strength.empty() ? crit.label_with_strength : crit.label);
    fmt::write(E, "(9X,'                              ',15X,' TOP OF LAYER    BOTTOM OF LAYER ')");

    label(" X COORDINATE                  ", Unit::Length);
    value_record({ENGDIV12(XTOP(l)), 0}, {ENGDIV12(XBOT(l)), 0}, used);
    label(" EFFECTIVE UNIT WEIGHT         ", Unit::PerVol);
    input_line(l, [](int i) { return KIPDIV(ENGMUL1728(SOILPRF(i, SP_GAM))); }, used);
    if (line(soil::LINE_COHESION)) {
        label(" UNDRAINED COHESION, C         ", Unit::PerArea);
        input_line(l, [](int i) { return KIPDIV(ENGMUL144(SOILPRF(i, SP_C))); }, used);
    }
    if (line(soil::LINE_ROCK_STRENGTH)) {
        label(" UNIAXIAL COMPRESSIVE STRENGTH ", Unit::PerInch2);
        input_line(l, [](int i) { return KIPDIV(SOILPRF(i, SP_C)); }, used);
    }
    if (line(soil::LINE_FRICTION)) {
        plain_label(" FRICTION ANGLE                ", "  (DEGREES) ");
        input_line(l, [](int i) { return SOILPRF(i, SP_PHI) * 180.0 / PI; }, used);
    }
    if (line(soil::LINE_SUBGRADE)) subgrade_line(l, used);
    if (line(soil::LINE_E50)) e50_line(l, used);
    if (line(soil::LINE_ROCK)) {
        label(" YOUNG MODULUS,ER              ", Unit::PerInch2);
        input_line(l, [](int i) { return KIPDIV(SOILPRF(i, SP_ER)); }, used);
        plain_label(" KRM                           ", "            ");
        input_line(l, [](int i) { return SOILPRF(i, SP_E50); }, used);
        plain_label(" RQD                           ", "        (%) ");
        input_line(l, [](int i) { return SOILPRF(i, SP_J); }, used);
    }
    if (line(soil::LINE_ELASTIC)) {
        if (stress) {
            label(" MAXIMUM STRESS TRANSFER       ", Unit::PerArea);
            input_line(l, [](int i) { return KIPDIV(ENGMUL144(SOILPRF(i, SP_C))); }, used);
        }
        label(" ELASTIC SUBGRADE MODULUS      ", Unit::PerInch3);
        input_line(l, [](int i) { return KIPDIV(SOILPRF(i, SP_K)); }, used);
    }
    if (line(soil::LINE_J)) {
        plain_label(" J FACTOR                      ", "            ");
        input_line(l, [](int i) { return SOILPRF(i, SP_J); }, used);
    }

    std::array<Estimate, 2> side{}, tip{};
    if (estimate) {
        for (int p = 0; p < 2; ++p) {
            AXUNIT(code, p == 0 ? XTOP(l) : XBOT(l), side[p].flag, side[p].driven,
                   side[p].drilled, tip[p].flag, tip[p].driven, tip[p].drilled, IERR);
            if (IERR != 0) return false;
        }
    }
    estimate_line(l, SP_SIDE, side[0], side[1], 'P', 'S', types, used);
    if (!holds_tip(l)) tip = {};
    estimate_line(l, SP_TIP, tip[0], tip[1], 'R', 'T', types, used);
    return true;
}

void print_notes(const MarkSet& used) {
    bool any = false;
    for (bool u : used) any = any || u;
    if (!any) return;
    fmt::write(E,
               "(/,5X,'  Notes :  Program estimated values for listed parameters',/,5X,"
               "'           if zero input values were entered:')");
    const std::array<const char*, 7> notes{
        "(5X,'           (E) STRAIN AT 50% STRESS')",
        "(5X,'           (K) P-Y SUBGRADE MODULUS for Static Loading')",
        "(5X,'           (C) P-Y SUBGRADE MODULUS for Cyclic Loading')",
        "(5X,'           (P) ULTIMATE UNIT SIDE FRICTION for ','Driven Piles')",
        "(5X,'           (S) ULTIMATE UNIT SIDE FRICTION for ','Drilled Shafts')",
        "(5X,'           (R) ULTIMATE UNIT TIP RESISTANCE for ','Driven Piles')",
        "(5X,'           (T) ULTIMATE UNIT TIP RESISTANCE for ','Drilled Shafts')"};
    for (int i = 0; i < 7; ++i)
        if (used[i]) fmt::write(E, notes[i]);
}

void print_requests() {
    if (KPYOP != KPYOP_LISTED) return;
    fmt::write(E, "(/,/,5X,'* DATA TO PRINT GENERATED P-Y CURVES *')");
    if (NPYCUR < 1) return;
    fmt::write(E, "(/,5X,' NUMBER OF CURVES TO PRINT : ',I5)", NPYCUR);
    fmt::write(E, "(/,5X,'  CURVE NUMBER  ','   PILE GROUP   ','      DEPTH (',A2,')   ')",
               ULLNG2);
    for (int c = 1; c <= NPYCUR; ++c) {
        WRBLNK(E, 5);
        WRINT(E, 8, c);
        WRBLNK(E, 8);
        WRINT(E, 8, PYGROUP(c));
        WRBLNK(E, 10);
        WRREAL(E, 14, 5, ENGDIV12(PYDEPTH(c, 0)));
        WREOL(E);
    }
}

}  // namespace

void ECHOF(int& IERR) {
    PI = 3.141592653589793;
    build_profile();
    fmt::write(E, "(/,/,/,5X,'* TABLE F *   SOIL DATA')");
    if (NLAYER == 0) {
        fmt::write(E, "(/,5X,'  NO SOIL LAYERS DEFINED')");
    } else {
        fmt::write(E, "(/,/,5X,'SOILS INFORMATION')");
        fmt::write(E, "(/,8X,' GROUND SURFACE          =',$)");
        WRREAL(E, 13, 5, ENGDIV12(XTOP(1)));
        fmt::write(E, "(' ',A3)", ULLNG3);
        fmt::write(E, "(/,9X,I1,' LAYER(S) OF SOIL')", NLAYER);
        const PileTypes types = pile_types();
        const bool estimate = some_pile_without_axial_curve();
        MarkSet used{};
        for (int l = 1; l <= NLAYER; ++l)
            if (!print_layer(l, types, estimate, used, IERR)) return;
        print_notes(used);
    }
    print_requests();
}

}  // namespace kesta
