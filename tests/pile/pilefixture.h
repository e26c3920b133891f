// Test fixture for the single-pile solvers: the quiet state they read
// (English units, no movement, no multipliers, no curves), piles
// with sections of given flexural rigidity, and input p-y sets of straight
// curves, which give a fixed secant modulus at every deflection.
#pragma once

#include <cstddef>
#include <vector>

#include "input/lookups.h"
#include "model/control.h"
#include "model/input.h"
#include "model/loads.h"
#include "model/pile_work.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/node.h"
#include "tests/curves/pyfixture.h"

namespace kesta::test {

// The quiet pile: English units, no movement, no multipliers, no curves,
// one pile per entry (on top of the fresh state every test starts from).
inline void pile_defaults() {
    py_defaults();
    DLTOL = 1.0e-5;
    TOLDEF = 1.0e-10;
    MAXITP = 100;
    PNUM.fill(1.0);
    PFAXL.fill(1.0);
}

// Section j of property p from top to bottom (distances below the head) with
// the flexural rigidities about both axes at its top and bottom.
struct Section {
    double top = 0.0, bottom = 0.0;
    double ei1t = 0.0, ei1b = 0.0, ei2t = 0.0, ei2b = 0.0;
    double dia = 12.0;
    int mp1 = 0, mp2 = 0;  // moment-curvature sets
    // The area and the inertia the stresses of the results divide by (of a
    // round 12-in section): a section without them, which the reader
    // refuses, prints an infinite stress, which the end of the run refuses.
    double area = 113.1, inertia = 1017.9;
};

inline void set_sections(int p, double plen, int n, const std::vector<Section>& secs) {
    PLEN(p) = plen;
    NINCR(p) = n;
    HINC(p) = plen / n;
    NSECT(p) = static_cast<int>(secs.size());
    for (int j = 1; j <= NSECT(p); ++j) {
        const Section& s = secs[static_cast<std::size_t>(j - 1)];
        SECTOP(p, j) = s.top;
        SECBOT(p, j) = s.bottom;
        SEI1T(p, j) = s.ei1t;
        SEI1B(p, j) = s.ei1b;
        SEI2T(p, j) = s.ei2t;
        SEI2B(p, j) = s.ei2b;
        SDIAT(p, j) = SDIAB(p, j) = s.dia;
        SAREAT(p, j) = SAREAB(p, j) = s.area;
        SI1T(p, j) = SI1B(p, j) = SI2T(p, j) = SI2B(p, j) = s.inertia;
        MPSET1(p, j) = s.mp1;
        MPSET2(p, j) = s.mp2;
    }
    SECSENT(p);
}

// Property p with one section of constant rigidity ei about both axes.
inline void set_uniform(int p, double plen, int n, double ei) {
    set_sections(p, plen, n, {Section{0.0, plen, ei, ei, ei, ei}});
}

// One curve of an input p-y set: depth and points (y, p).
struct PyCurve {
    double depth = 0.0;
    std::vector<double> y, p;
};

inline void set_pyset(int s, const std::vector<PyCurve>& curves) {
    NPYTAB(s) = static_cast<int>(curves.size());
    for (int c = 1; c <= NPYTAB(s); ++c) {
        const PyCurve& cv = curves[static_cast<std::size_t>(c - 1)];
        PYZTAB(s, c) = cv.depth;
        NPYP(s, c) = static_cast<int>(cv.y.size());
        for (int k = 1; k <= NPYP(s, c); ++k) {
            PYTABY(s, c, k) = cv.y[static_cast<std::size_t>(k - 1)];
            PYTABP(s, c, k) = cv.p[static_cast<std::size_t>(k - 1)];
        }
    }
}

// Straight curves p = k y up to a deflection of 10 at the given depths: a
// fixed secant modulus k(depth), linear in depth between them, for every
// deflection the tests use.  A point at EPSDEF gives the exact modulus at a
// vanishing deflection too.
inline void set_linear_pyset(int s, const std::vector<double>& depths, const std::vector<double>& k) {
    std::vector<PyCurve> cv;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        cv.push_back(PyCurve{depths[i], {0.0, 1.0e-14, 10.0}, {0.0, k[i] * 1.0e-14, k[i] * 10.0}});
    }
    set_pyset(s, cv);
}

// Pile entry G of property p, head at depth gtop, the ground at the head,
// input p-y set s (0: generated curves); nodes set up for the
// three-dimensional analysis.  Returns NODE's status.
inline int set_pile3d(int G, int p, double gtop, int s = 0) {
    IPROP(G) = p;
    PILEX(G) = gtop;
    GTOP(G) = gtop;
    GFREE(G) = 0.0;
    IPYSET(G) = s;
    if (s > 0) KPYIN = 1;
    int ierr = 0;
    NODE(G, ierr);
    return ierr;
}

}  // namespace kesta::test
