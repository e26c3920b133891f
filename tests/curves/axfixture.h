// Test fixture for the axial curves: soil layers with uniform properties,
// including the input maximum side resistance and unit tip resistance, and
// independent reference formulas of the t-z and q-w rules.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "curves/axcurves.h"
#include "io/files.h"
#include "tests/curves/pyfixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta::test {

struct AxLayer {
    int code = 1;
    double top = 0.0, bottom = 0.0;
    double gamma = 0.0, c = 0.0, phi = 0.0, e50 = 0.0;  // phi in radians
    double fmax = 0.0, qtip = 0.0;                      // input side and tip values
    double fmaxb = -1.0;  // side value at the bottom (< 0: fmax, uniform)
};

// Clears the soil state and fills the layers, two profile points each.
inline void set_axial_profile(const std::vector<AxLayer>& layers, int units = 1) {
    py_defaults();
    IUNITS = units;
    std::vector<SoilLayer> s;
    for (const AxLayer& a : layers) {
        SoilLayer l;
        l.code = a.code;
        l.top = a.top;
        l.bottom = a.bottom;
        l.gamma = a.gamma;
        l.c = a.c;
        l.phi = a.phi;
        l.e50 = a.e50;
        s.push_back(l);
    }
    set_profile(s);
    for (std::size_t L = 0; L < layers.size(); ++L) {
        const int r = 2 * static_cast<int>(L) + 1;
        SOILPRF(r, 9) = SOILPRF(r + 1, 9) = layers[L].qtip;
        SOILPRF(r, 11) = layers[L].fmax;
        SOILPRF(r + 1, 11) = layers[L].fmaxb < 0.0 ? layers[L].fmax : layers[L].fmaxb;
    }
}

// e50, cohesion and input tip resistance of layer L (both profile points).
inline void set_layer_tip(int L, double e50, double c, double qtip) {
    for (int r = 2 * L - 1; r <= 2 * L; ++r) {
        SOILPRF(r, 7) = e50;
        SOILPRF(r, 5) = c;
        SOILPRF(r, 9) = qtip;
    }
}

inline double sgl(double v) { return static_cast<double>(static_cast<float>(v)); }

// Bearing factor by friction angle in degrees: straight lines between the
// published points (20, 8), (25, 12), (30, 20), (35, 40), (40, 50).
inline double ref_nq(double phid) {
    const double a[5] = {20.0, 25.0, 30.0, 35.0, 40.0};
    const double v[5] = {8.0, 12.0, 20.0, 40.0, 50.0};
    if (phid <= a[0]) return v[0];
    for (int i = 1; i < 5; ++i) {
        if (phid <= a[i]) return v[i - 1] + (v[i] - v[i - 1]) * (phid - a[i - 1]) / 5.0;
    }
    return v[4];
}

// Linear interpolation in a ten-point curve, the last value held beyond it.
inline double ref_curve(const double* z, const double* t, double v) {
    if (v <= z[0]) return t[0];
    for (int i = 1; i < 10; ++i) {
        if (v <= z[i]) return t[i - 1] + (t[i] - t[i - 1]) / (z[i] - z[i - 1]) * (v - z[i - 1]);
    }
    return t[9];
}

// LSCURV with its report (file 20) written to a scratch file; returns the
// tip loads of the curve's points (the last column of the report's rows, as
// printed: eight digits), sign included.
inline std::vector<double> lscurv_tip_loads(int p, int direction, int& ierr, int& n,
                                            std::array<double, NGENPT>& HL,
                                            std::array<double, NGENPT>& HM) {
    TempDir dir;
    const std::string path = dir.file("axc.txt");
    if (!io::open_unit(io::F_AXCRV, path)) return {};
    LSCURV(p, direction, 1, 1, ierr, n, HL, HM);
    io::close_unit(io::F_AXCRV);
    std::vector<double> tip;
    for (const std::string& line : lines_of(read_file(path))) {
        // The rows: four E15.7 fields after five blanks, nothing else.
        if (line.size() != 65 || line.compare(0, 5, "     ") != 0) continue;
        std::istringstream row(line);
        double v[4];
        std::string rest;
        if (row >> v[0] >> v[1] >> v[2] >> v[3] && !(row >> rest)) tip.push_back(v[3]);
    }
    return tip;
}

}  // namespace kesta::test
