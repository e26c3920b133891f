// Beam-element stiffness (BEAMKG planar, BEAMK12 space frame) and static
// condensation (CONDNS).  Write only their output matrices.
#include "capstiff/beamk.h"

#include <algorithm>
#include <cstddef>

namespace kesta {

namespace {

// Term (r,c) and its mirror (c,r) of an n x n column-major matrix.
void put_sym(std::span<double> K, int n, int r, int c, double v) {
    K[static_cast<std::size_t>((r - 1) + (c - 1) * n)] = v;
    K[static_cast<std::size_t>((c - 1) + (r - 1) * n)] = v;
}

void add_sym(std::span<double> K, int n, int r, int c, double v) {
    K[static_cast<std::size_t>((r - 1) + (c - 1) * n)] += v;
    if (r != c) K[static_cast<std::size_t>((c - 1) + (r - 1) * n)] += v;
}

// One bending plane: lateral t1, t2 and rotations r1, r2 of the lower and the
// upper node; s is +1 when the rotation follows the lateral direction as in
// the planar element (plane y / rotation z), -1 for the other plane.
void bending_plane(std::span<double> K, int n, int t1, int r1, int t2, int r2, double EI,
                   double L, double Q, int flag, double s) {
    const double a = 12.0 * EI / (L * L * L);
    const double b = 6.0 * EI / (L * L);
    const double c = 4.0 * EI / L;
    const double d = 2.0 * EI / L;
    put_sym(K, n, t1, t1, a);
    put_sym(K, n, t2, t2, a);
    put_sym(K, n, t1, t2, -a);
    put_sym(K, n, t1, r1, -s * b);
    put_sym(K, n, t1, r2, -s * b);
    put_sym(K, n, r1, t2, s * b);
    put_sym(K, n, t2, r2, s * b);
    put_sym(K, n, r1, r1, c);
    put_sym(K, n, r2, r2, c);
    put_sym(K, n, r1, r2, d);
    if (flag != 1) return;
    add_sym(K, n, t1, t1, -Q / L);
    add_sym(K, n, t2, t2, -Q / L);
    add_sym(K, n, t1, t2, Q / L);
    add_sym(K, n, t1, r1, s * Q / 10.0);
    add_sym(K, n, t1, r2, s * Q / 10.0);
    add_sym(K, n, r1, t2, -s * Q / 10.0);
    add_sym(K, n, t2, r2, -s * Q / 10.0);
    add_sym(K, n, r1, r1, -2.0 * Q * L / 15.0);
    add_sym(K, n, r2, r2, -2.0 * Q * L / 15.0);
    add_sym(K, n, r1, r2, Q * L / 30.0);
}

// Axial (or torsional) bar terms between degrees of freedom i and j.
void bar(std::span<double> K, int n, int i, int j, double k) {
    put_sym(K, n, i, i, k);
    put_sym(K, n, j, j, k);
    put_sym(K, n, i, j, -k);
}

}  // namespace

void BEAMKG(double EI, double EA, double L, double Q, int flag, std::span<double, 36> K) {
    std::fill(K.begin(), K.end(), 0.0);
    bar(K, 6, 1, 4, EA / L);
    bending_plane(K, 6, 2, 3, 5, 6, EI, L, Q, flag, 1.0);
}

void BEAMK12(double EI1, double EI2, double EA, double GJ, double L, double Q, int flag,
             std::span<double, 144> K) {
    std::fill(K.begin(), K.end(), 0.0);
    bar(K, 12, 1, 7, EA / L);
    bar(K, 12, 4, 10, GJ / L);
    bending_plane(K, 12, 2, 6, 8, 12, EI1, L, Q, flag, 1.0);
    bending_plane(K, 12, 3, 5, 9, 11, EI2, L, Q, flag, -1.0);
}

void CONDNS(std::span<double> A, std::span<double> C, int n, int m, int& ierr) {
    auto a = [&](int r, int c) -> double& { return A[static_cast<std::size_t>((r - 1) + (c - 1) * n)]; };
    ierr = 0;
    std::fill(C.begin(), C.begin() + static_cast<std::ptrdiff_t>(m) * m, 0.0);
    for (int i = 1; i <= n - m; ++i) {
        if (a(i, i) == 0.0) {
            ierr = 1;
            return;
        }
        for (int r = i + 1; r <= n; ++r) {
            const double g = a(r, i) / (-a(i, i));
            for (int c = i; c <= n; ++c) a(r, c) += g * a(i, c);
        }
    }
    for (int c = 1; c <= m; ++c)
        for (int r = 1; r <= m; ++r)
            C[static_cast<std::size_t>((r - 1) + (c - 1) * m)] = a(n - m + r, n - m + c);
}

}  // namespace kesta
