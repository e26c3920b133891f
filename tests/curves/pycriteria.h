// Helpers of the criterion tests: one pile in one or more layers evaluated
// by PYCURVE with a deflection per node, and the coefficient tables the
// criteria look up, written out from their published values.
#pragma once

#include <functional>
#include <vector>

#include "curves/pycurve.h"
#include "tests/curves/pyfixture.h"

namespace kesta::test {

// Pile entry 1 of property 1: head at the ground line at depth 0, n
// increments of `inc`, diameter b (English units unless the test sets
// IUNITS).  Returns the number of nodes.
inline int one_pile(const std::vector<SoilLayer>& layers, int n, double inc, double b) {
    set_profile(layers);
    set_property(1, n * inc, n, b);
    set_pile(1, 1, 0.0, 0.0);
    return n + 1;
}

// PYCURVE for pile entry 1 with deflection y(i) at node i.
inline PileArrays evaluate(int nodes, const std::function<double(int)>& y, int& kerr) {
    PileArrays a(nodes);
    for (int i = 1; i <= nodes; ++i) a.y(i) = y(i);
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    return a;
}

// Linear interpolation at r in a table of abscissae and values; the first
// and last segments extend beyond the table.
inline double interpolate(const std::vector<double>& r, const std::vector<double>& v, double x) {
    std::size_t k = 1;
    while (k + 1 < r.size() && r[k] <= x) ++k;
    return v[k - 1] + (x - r[k - 1]) * (v[k] - v[k - 1]) / (r[k] - r[k - 1]);
}

inline double f32(float v) { return static_cast<double>(v); }

}  // namespace kesta::test
