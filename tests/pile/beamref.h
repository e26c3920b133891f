// Reference for the lateral pile solvers: the closed-form beam on an
// elastic foundation with a free tip, its deflection and derivatives
// anywhere along the beam.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <utility>

namespace kesta::test {

// Beam EI y'''' + k y = 0 on 0..L with a free tip (y'' = y''' = 0) and the
// head y(0) = yh plus one head condition: pinned y''(0) = 0, fixed
// y'(0) = s, spring EI y''(0) = Ks (y'(0) - s).  y is a combination of
// Re and Im of exp((+-1 + i) beta x), beta = (k / 4 EI)^(1/4).
struct BeamOnFoundation {
    double EI, k, L;
    int code;
    double yh, s, Ks;
    std::array<double, 4> c{};
    double beta = 0.0;

    // d^n/dx^n of the four basis functions at x.
    std::array<double, 4> basis(double x, int n) const {
        std::array<double, 4> g{};
        for (int a = 0; a < 2; ++a) {
            const std::complex<double> r(a == 0 ? 1.0 : -1.0, 1.0);
            const std::complex<double> v = std::pow(beta * r, n) * std::exp(r * beta * x);
            g[2 * a] = v.real();
            g[2 * a + 1] = v.imag();
        }
        return g;
    }
    double d(double x, int n) const {
        const auto g = basis(x, n);
        return c[0] * g[0] + c[1] * g[1] + c[2] * g[2] + c[3] * g[3];
    }
    void solve() {
        beta = std::pow(k / (4.0 * EI), 0.25);
        double A[4][5] = {};
        auto row = [&](int r, std::array<double, 4> g, double rhs) {
            for (int j = 0; j < 4; ++j) A[r][j] = g[j];
            A[r][4] = rhs;
        };
        row(0, basis(0.0, 0), yh);
        if (code == 1) {
            row(1, basis(0.0, 2), 0.0);
        } else if (code == 2) {
            row(1, basis(0.0, 1), s);
        } else {
            const auto g2 = basis(0.0, 2), g1 = basis(0.0, 1);
            std::array<double, 4> g{};
            for (int j = 0; j < 4; ++j) g[j] = EI * g2[j] - Ks * g1[j];
            row(1, g, -Ks * s);
        }
        row(2, basis(L, 2), 0.0);
        row(3, basis(L, 3), 0.0);
        for (int p = 0; p < 4; ++p) {
            int m = p;
            for (int r = p + 1; r < 4; ++r)
                if (std::fabs(A[r][p]) > std::fabs(A[m][p])) m = r;
            for (int j = 0; j < 5; ++j) std::swap(A[p][j], A[m][j]);
            for (int r = 0; r < 4; ++r) {
                if (r == p) continue;
                const double f = A[r][p] / A[p][p];
                for (int j = 0; j < 5; ++j) A[r][j] -= f * A[p][j];
            }
        }
        for (int j = 0; j < 4; ++j) c[j] = A[j][4] / A[j][j];
    }
    double moment() const { return -EI * d(0.0, 2); }
    // Lateral equilibrium: the soil reaction k y over the pile is EI y'''(0).
    double force() const { return EI * d(0.0, 3); }
};

}  // namespace kesta::test
