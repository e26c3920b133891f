// The reference check of the input data file, once the whole file is read.
//
// Every value that names an entry of another input table must name one
// that exists: a pile's property, input p-y set, user curves and
// reduction-factor set, a property's cross sections, a user-defined
// section's moment-curvature sets, the pile entry of a printed p-y curve and
// of a generated-curve list, a combination's load cases, and a
// distributed-load row's piles and sets.  The first bad value ends the run
// with IERR_REFERENCE and a runtime-log line naming its section, line and
// item, the value and the range it must lie in.  The moment-curvature sets
// that the nonlinear cross sections add to the user's must fit their table
// (IERR_LIMIT).  Generated curve numbers are checked where the echo
// resolves them.
// Writes: the status word and the runtime log only.
#include <cstdlib>
#include <string>

#include "input/endcodes.h"
#include "input/rdinput.h"
#include "io/format.h"
#include "model/criteria.h"
#include "model/input.h"
#include "model/input_lines.h"

namespace kesta {

namespace {

// Pile entries of the arrangement: one per row in two dimensions, per pile
// in three.
int pile_entries() { return KANTYP == 2 ? NPIL2D : (KANTYP == 3 ? NPIL3D : 0); }

bool has_user_curve_layer() {
    for (int l = 1; l <= NLAYERS; ++l)
        if (soil::criterion(LSOILI(l)).kind == soil::Kind::USER_CURVES) return true;
    return false;
}

// Columns of the integer pile record that name entries (0: none).
struct PileColumns {
    int prop, pyset, lscur, trcur, pmtab;
};

bool check_piles(int& IERR) {
    const char* sec = "S7 (PILE ARRANGEMENT)";
    const int n = pile_entries();
    const bool two_d = KANTYP == 2;
    const PileColumns col = two_d ? PileColumns{3, 4, 5, 0, 6} : PileColumns{3, 4, 5, 6, 7};
    auto value = [two_d](int m, int k) { return two_d ? GRP2DI(m, k) : GRP3DI(m, k); };
    // A soil layer of user curves takes its curves from the set of every pile.
    const int least_set = has_user_curve_layer() ? 1 : 0;
    for (int m = 1; m <= n; ++m) {
        const int line = LNPILE(m);
        if (!REFOK(sec, line, col.prop, "PILE PROPERTY", value(m, col.prop), 1, NPROPI, IERR) ||
            !REFOK(sec, line, col.pyset, "P-Y CURVE SET", value(m, col.pyset), least_set, NPYSET,
                   IERR, true) ||
            !REFOK(sec, line, col.lscur, "LOAD-SETTLEMENT CURVE", value(m, col.lscur), 0, NLSUCV,
                   IERR))
            return false;
        if (col.trcur > 0 && !REFOK(sec, line, col.trcur, "TORQUE-ROTATION CURVE",
                                    value(m, col.trcur), 0, NTRUCV, IERR))
            return false;
        if (KPMULT == 1 && !REFOK(sec, line, col.pmtab, "REDUCTION-FACTOR SET",
                                  value(m, col.pmtab), REF_ANY, NPMSET, IERR))
            return false;
    }
    return true;
}

bool check_properties(int& IERR) {
    for (int p = 1; p <= NPROPI; ++p)
        for (int t = 1; t <= PRNSEC(p); ++t)
            if (!REFOK("S8 (PILE PROPERTIES)", LNPRSEC(p, t), 3, "CROSS SECTION", PRSNUM(p, t), 1,
                       NSECTI, IERR))
                return false;
    return true;
}

// A nonlinear cross section keeps the moment-curvature set numbers it was
// given unless the echo numbers its generated sets (types 1 to 9 with the
// nonlinear flag 1): those name user sets, 0 for none.
bool check_sections(int& IERR) {
    for (int n = 1; n <= NSECTI; ++n) {
        if (SECNLF(n) == 0 || (SECNLF(n) == 1 && SECNLI(n, 0) != 10)) continue;
        const char* sec = "S9 (CROSS SECTIONS)";
        if (!REFOK(sec, LNSECN12(n), 3, "MOMENT-CURVATURE SET", SECNLI(n, 27), 0, NUMPST, IERR))
            return false;
        if (KANTYP == 3 &&
            !REFOK(sec, LNSECN12(n), 4, "MOMENT-CURVATURE SET", SECNLI(n, 28), 0, NUMPST, IERR))
            return false;
    }
    return true;
}

// The sets the echo appends to the user's: one per nonlinear section entry
// (two in three dimensions), numbered into items 3 and 4 of the section's
// last record (N12).  The first set beyond their table is refused there.
bool check_generated_sets(int& IERR) {
    int sets = NUMPST;
    for (int t = 1; t <= NSMPH && t <= NSECTI; ++t) {
        if (SECNLF(t) != 1 || SECNLI(t, 0) == 10) continue;
        for (int axis = 1; axis <= (KANTYP == 3 ? 2 : 1); ++axis) {
            if (++sets <= MXMPS) continue;
            fmt::write(io::F_RUNTM, "(5X,A)",
                       "INPUT ERROR IN SECTION S9 (CROSS SECTIONS), LINE " + std::to_string(LNSECN12(t)) +
                           ", ITEM " + std::to_string(2 + axis) + ": THE MOMENT-CURVATURE SET OF AXIS " +
                           std::to_string(axis) + " OF CROSS SECTION " + std::to_string(t) +
                           " (FROM ITS ENTRY IN S17) WOULD BE SET " + std::to_string(sets) +
                           ", BEYOND THEIR TABLE LIMIT OF " + std::to_string(MXMPS));
            io::flush_unit(io::F_RUNTM);
            IERR = IERR_LIMIT;
            return false;
        }
    }
    return true;
}

bool check_lists(int& IERR) {
    const int n = pile_entries();
    for (int cv = 1; cv <= NPYCUR; ++cv)
        if (!REFOK("S11 (P-Y CURVES TO PRINT)", LNPYCUR(cv), 1, "PILE ENTRY", PYGROUP(cv), 1, n,
                   IERR))
            return false;
    for (int k = 1; k <= NLSGI; ++k)
        if (!REFOK("S13 (CURVE-SET LISTS)", LNLSGPI(k), 1, "PILE ENTRY", LSGPI(k), 1, n, IERR))
            return false;
    for (int k = 1; k <= NTRGI; ++k)
        if (!REFOK("S13 (CURVE-SET LISTS)", LNTRGPI(k), 1, "PILE ENTRY", TRGPI(k), 1, n, IERR))
            return false;
    return true;
}

bool check_loads(int& IERR) {
    const int n = pile_entries();
    for (int lc = 1; lc <= NLCASE; ++lc) {
        for (int r = 1; r <= NDLROW(lc); ++r) {
            const char* sec = "S4 (LOAD CASES)";
            const int line = LNDLROW(lc, r);
            // A pile number of 0 or less ends the row; a set below 1 loads nothing.
            if (!REFOK(sec, line, 3, "INI_PILE", DLROW(lc, r, 2), REF_ANY, n, IERR) ||
                !REFOK(sec, line, 4, "END_PILE", DLROW(lc, r, 3), REF_ANY, n, IERR) ||
                !REFOK(sec, line, 6, "SET_Y", DLROW(lc, r, 5), REF_ANY, NDLSET, IERR))
                return false;
            if (KANTYP == 3 && !REFOK(sec, line, 8, "SET_Z", DLROW(lc, r, 6), REF_ANY, NDLSET, IERR))
                return false;
        }
    }
    for (int k = 1; k <= NLCOMB; ++k)
        for (int j = 1; j <= NCCASE(k); ++j)
            if (!REFOK("S5 (LOAD COMBINATIONS)", LNCCASE(k, j), 1, "LOAD CASE", CCASE(k, j), 1,
                       NLCASE, IERR))
                return false;
    return true;
}

}  // namespace

void RDREFS(int& IERR) {
    if (check_loads(IERR) && check_piles(IERR) && check_properties(IERR) &&
        check_sections(IERR) && check_lists(IERR))
        check_generated_sets(IERR);
}

}  // namespace kesta
