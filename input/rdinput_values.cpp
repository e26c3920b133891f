// The section values of the input data file that the analysis divides by,
// checked once the whole file is read and its references are sound.
//
// For every section of every pile property, the cross section it uses must
// give an area and a Young's modulus above 0 at its top and at its bottom:
// the stress along the pile divides by the area, the pile solvers by E x I
// and the axial march by E x A; none may lie below RDPOSMIN, where powers
// and products of it underflow.  Its diameter must be so where the analysis
// takes it as it stands: at the top and the bottom of its last section (the
// tip, and the diameter that replaces one left zero) and wherever an
// inertia is left to its default from the diameter (below 1e-10).
// Elsewhere a diameter left zero takes that of the last section, at the
// pile head too.  Its moments of inertia (the second one in three
// dimensions) must not be below 0, and one above 0 not below RDPOSMIN.
// The first value refused ends the run with IERR_READ and a runtime-log
// line naming the cross-section record's line and item, the cross section
// and the property section that uses it.
// Writes: the status word and the runtime log only.
#include <string>

#include "input/rdinput.h"
#include "input/units.h"
#include "model/input.h"
#include "model/input_lines.h"

namespace kesta {

namespace {

// Where a top value of SECVAL lies in the cross-section records: the slot
// of LNSECVAL of its read and its item in that read; the bottom value of a
// tapered elastic section lies in the slot two on, at the same item.
struct ValueAt {
    int slot, item;
};

// Column k (top) of cross section n.
ValueAt value_at(int n, int k) {
    if (SECNLF(n) != 0) {
        // N1: diameter, area, the inertias, GJ, Mn, Vn, modulus.
        const int item = k == 1 ? 1 : (k <= 12 ? k - 8 : k - 9);
        return {1, item};
    }
    return k <= 8 ? ValueAt{1, k} : ValueAt{2, k - 8};
}

// The default inertia replaces a given one below 1e-10 (internal units).
bool inertia_defaults(double inertia) { return SIDIV1E12(inertia) < double(1e-10f); }

// Refuses column col (top or bottom) of cross section n, used by section t
// of pile property p, with "rule" after its name and value.
bool refuse(int n, int col, bool bottom, const char* name, const std::string& rule, int p, int t,
            int& IERR) {
    const double v = SECVAL(n, bottom ? col + 18 : col);
    const ValueAt at = value_at(n, col);
    const int slot = bottom ? at.slot + 2 : at.slot;
    return REFUSEAT("S9 (CROSS SECTIONS)", LNSECVAL(n, slot), at.item,
                    std::string(name) + (bottom ? " AT THE BOTTOM" : "") + " = " + REALTEXT(v) +
                        " OF CROSS SECTION " + std::to_string(n) + ", USED BY SECTION " +
                        std::to_string(t) + " OF PILE PROPERTY " + std::to_string(p) + ", " + rule,
                    IERR);
}

// A value the analysis divides by: above 0 and not below RDPOSMIN.
bool positive(int n, int col, bool bottom, const char* name, int p, int t, int& IERR) {
    const double v = SECVAL(n, bottom ? col + 18 : col);
    if (v >= RDPOSMIN) return true;
    return refuse(n, col, bottom, name,
                  v > 0.0 ? "MUST NOT BE BELOW " + REALTEXT(RDPOSMIN) : "MUST BE ABOVE 0", p, t,
                  IERR);
}

// An inertia: a negative one has no meaning, 0 asks for the default of the
// diameter (so does one below 1e-10 in internal units), and one given above
// 0 must not lie below RDPOSMIN, like every section value the analysis
// divides by.
bool inertia_ok(int n, int col, bool bottom, const char* name, int p, int t, int& IERR) {
    const double v = SECVAL(n, bottom ? col + 18 : col);
    if (v < 0.0) return refuse(n, col, bottom, name, "MUST NOT BE BELOW 0", p, t, IERR);
    if (v > 0.0 && v < RDPOSMIN)
        return refuse(n, col, bottom, name, "MUST NOT BE BELOW " + REALTEXT(RDPOSMIN), p, t, IERR);
    return true;
}

bool check_section(int p, int t, int& IERR) {
    const int n = PRSNUM(p, t);
    const bool last = t == PRNSEC(p);
    // A section that is not tapered has its bottom values in its top columns.
    const bool ends[2] = {false, true};
    for (const bool bottom : ends) {
        if (bottom && (SECNLF(n) != 0 || SECTAP(n) < 1)) break;
        const int b = bottom ? 18 : 0;
        const bool inertia = inertia_defaults(SECVAL(n, 11 + b)) ||
                             (KANTYP == 3 && inertia_defaults(SECVAL(n, 12 + b)));
        const bool diameter = last || inertia;
        if (!positive(n, 10, bottom, "AREA", p, t, IERR) ||
            !positive(n, 17, bottom, "YOUNG'S MODULUS", p, t, IERR) ||
            !inertia_ok(n, 11, bottom, "MOMENT OF INERTIA", p, t, IERR) ||
            (KANTYP == 3 && !inertia_ok(n, 12, bottom, "SECOND MOMENT OF INERTIA", p, t, IERR)) ||
            (diameter && !positive(n, 1, bottom, "DIAMETER", p, t, IERR)))
            return false;
    }
    return true;
}

}  // namespace

void RDVALS(int& IERR) {
    for (int p = 1; p <= NPROPI; ++p)
        for (int t = 1; t <= PRNSEC(p); ++t)
            if (!check_section(p, t, IERR)) return;
}

}  // namespace kesta
