// Pile-section lookups: a property of the section table at a depth along a
// pile, SECDIAHD, the diameter at the head of every pile of a property set
// (the one diameter of its axial and torsional curves and of the group
// factors), and SECSENT, which closes a property set's table once it is
// filled.
//
// Writes: SECSENT writes SECTOP(b,NSECT+1), SEI1T(b,NSECT+1) and
// SEI2T(b,NSECT+1) of its property set.  The lookups write nothing, so they
// may run on several threads at once.
//
// Three rules serve every column:
//  - interpolated: above section 1 its top value, below the last section its
//    bottom value, else linear between the top and bottom values of the first
//    section whose bottom lies at or below the position (a boundary position
//    takes the bottom value of the upper section; a section of zero length
//    gives its top value);
//  - bottom search: the value of the section found the same way;
//  - top search: the value of the first section whose successor's top lies
//    below the position (a boundary position belongs to the lower section);
//    positions at or beyond the sentinel 1.2*PLEN take the last section.
// A property set with no sections answers with the values of section 1.
#include <algorithm>

#include "input/lookups.h"
#include "model/working.h"

namespace kesta {

namespace {

// Number of sections a search runs over (at least one).
int section_count(int b) { return std::max(NSECT(b), 1); }

// The first section from 1 up whose bottom lies at or below s (the last one
// when there is none).
int bottom_search(int b, int n, double s) {
    for (int j = 1; j <= n; ++j) {
        if (SECBOT(b, j) >= s) return j;
    }
    return n;
}

// The interpolated rule at position s below the pile head.
template <class TopCol, class BotCol>
double interpolated_at(const TopCol& T, const BotCol& B, int b, double s) {
    const int n = section_count(b);
    if (s < SECTOP(b, 1)) return T(b, 1);
    if (s > SECBOT(b, n)) return B(b, n);
    const int j = bottom_search(b, n, s);
    const double len = SECBOT(b, j) - SECTOP(b, j);
    if (len == 0.0) return T(b, j);
    return T(b, j) + (s - SECTOP(b, j)) * ((B(b, j) - T(b, j)) / len);
}

template <class TopCol, class BotCol>
double interpolated(const TopCol& T, const BotCol& B, int i, int b, double z) {
    return interpolated_at(T, B, b, z - GTOP(i));
}

// The diameter at position s: a diameter left zero (below 1e-5) takes the
// top diameter of the last section.
double diameter_at(int b, double s) {
    const double d = interpolated_at(SDIAT, SDIAB, b, s);
    if (d < double(1e-5f)) return SDIAT(b, section_count(b));
    return d;
}

template <class Col>
auto bottom_step(const Col& C, int i, int b, double z) {
    const int n = section_count(b);
    const double s = z - GTOP(i);
    if (s < SECTOP(b, 1)) return C(b, 1);
    if (s > SECBOT(b, n)) return C(b, n);
    return C(b, bottom_search(b, n, s));
}

template <class Col>
auto top_step(const Col& C, int i, int b, double z) {
    const int n = NSECT(b);
    if (n <= 0) return C(b, 1);
    const double s = z - GTOP(i);
    for (int j = 1; j <= n; ++j) {
        if (SECTOP(b, j + 1) > s) return C(b, j);
    }
    return C(b, n);
}

}  // namespace

void SECSENT(int b) {
    const int n = NSECT(b);
    SECTOP(b, n + 1) = double(1.2f) * PLEN(b);
    if (n >= 1) {
        SEI1T(b, n + 1) = SEI1T(b, n);
        SEI2T(b, n + 1) = SEI2T(b, n);
    }
}

double SECDIA(int i, int b, double z) { return diameter_at(b, z - GTOP(i)); }
double SECDIAHD(int b) { return diameter_at(b, 0.0); }

double SECIY(int i, int b, double z) { return interpolated(SI1T, SI1B, i, b, z); }
double SECIZ(int i, int b, double z) { return interpolated(SI2T, SI2B, i, b, z); }
double SECAREA(int i, int b, double z) { return interpolated(SAREAT, SAREAB, i, b, z); }
double SECGJ(int i, int b, double z) { return interpolated(SGJT, SGJB, i, b, z); }
double SECMCAP(int i, int b, double z) { return interpolated(SMNT, SMNB, i, b, z); }
double SECCAP2(int i, int b, double z) { return interpolated(SVNT, SVNB, i, b, z); }
double SECEI1(int i, int b, double z) { return interpolated(SEI1T, SEI1B, i, b, z); }
double SECEI2(int i, int b, double z) { return interpolated(SEI2T, SEI2B, i, b, z); }

double SECDEPY(int i, int b, double z) { return bottom_step(SDEP1, i, b, z); }
double SECDEPZ(int i, int b, double z) { return bottom_step(SDEP2, i, b, z); }
int SECTYPE(int i, int b, double z) { return bottom_step(ISTYP, i, b, z); }

double SECRVAL(int i, int b, double z) { return top_step(SEMODT, i, b, z); }
int SECMPHY(int i, int b, double z) { return top_step(MPSET1, i, b, z); }
int SECMPHZ(int i, int b, double z) { return top_step(MPSET2, i, b, z); }

}  // namespace kesta
