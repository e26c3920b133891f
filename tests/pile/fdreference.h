// Reference for the lateral pile solvers: the finite-difference system of
// one bending plane assembled row by row from its equations and solved
// densely, independent of the solvers' recursion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace kesta::test {

// Dense Gaussian elimination with partial pivoting, A x = r (A row-major m x m).
inline std::vector<double> dense_solve(std::vector<double> A, std::vector<double> r) {
    const int m = static_cast<int>(r.size());
    auto a = [&](int i, int j) -> double& { return A[static_cast<std::size_t>(i * m + j)]; };
    for (int p = 0; p < m; ++p) {
        int best = p;
        for (int i = p + 1; i < m; ++i)
            if (std::fabs(a(i, p)) > std::fabs(a(best, p))) best = i;
        for (int j = 0; j < m; ++j) std::swap(a(p, j), a(best, j));
        std::swap(r[static_cast<std::size_t>(p)], r[static_cast<std::size_t>(best)]);
        for (int i = p + 1; i < m; ++i) {
            const double f = a(i, p) / a(p, p);
            for (int j = p; j < m; ++j) a(i, j) -= f * a(p, j);
            r[static_cast<std::size_t>(i)] -= f * r[static_cast<std::size_t>(p)];
        }
    }
    std::vector<double> x(static_cast<std::size_t>(m));
    for (int i = m - 1; i >= 0; --i) {
        double s = r[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < m; ++j) s -= a(i, j) * x[static_cast<std::size_t>(j)];
        x[static_cast<std::size_t>(i)] = s / a(i, i);
    }
    return x;
}

struct PlaneData {
    std::vector<double> EI, Es, w;  // by node 1..n+1 (index 0..n)
    int code;
    double yh, slope, Ks;
};

struct PlaneResult {
    double V, M;
    std::vector<double> y;  // deflections of nodes 1..n+1 (index 0..n)
};

// Unknowns: slots 3..t+2 (deflections of the imaginary head node, the n+1
// nodes and the two imaginary tip nodes).  Rows: the head deflection, the
// head condition, the beam-column equation at nodes 2..n+1, the two tip
// conditions (zero moment; zero shear EI y''' + P y' = 0).  Returns the
// deflections of slots 3..t+2 (index 0 is slot 3).
inline std::vector<double> dense_deflections(const PlaneData& d, int n, double h, double P) {
    const int m = n + 4;
    std::vector<double> A(static_cast<std::size_t>(m * m), 0.0), r(static_cast<std::size_t>(m), 0.0);
    auto col = [](int slot) { return slot - 3; };
    auto a = [&](int row, int slot) -> double& { return A[static_cast<std::size_t>(row * m + col(slot))]; };
    auto ei = [&](int slot) { return d.EI[static_cast<std::size_t>(std::min(slot - 4, n))]; };
    const int t = n + 4;
    int row = 0;
    a(row, 4) = 1.0;
    r[row++] = d.yh;
    if (d.code == 1) {
        a(row, 3) = 1.0; a(row, 4) = -2.0; a(row, 5) = 1.0;
    } else if (d.code == 2) {
        a(row, 5) = 1.0 / (2.0 * h); a(row, 3) = -1.0 / (2.0 * h);
        r[row] = d.slope;
    } else {
        const double e = ei(4) / (h * h);
        a(row, 3) = e + d.Ks / (2.0 * h); a(row, 4) = -2.0 * e; a(row, 5) = e - d.Ks / (2.0 * h);
        r[row] = -d.Ks * d.slope;
    }
    ++row;
    const double h2 = h * h, h4 = h2 * h2;
    for (int k = 5; k <= t; ++k, ++row) {
        // Second difference of M_j = EI_j (second difference of y at j), j = k-1, k, k+1.
        const double wgt[3] = {1.0, -2.0, 1.0};
        for (int q = 0; q < 3; ++q) {
            const int j = k - 1 + q;
            a(row, j - 1) += wgt[q] * ei(j);
            a(row, j) += -2.0 * wgt[q] * ei(j);
            a(row, j + 1) += wgt[q] * ei(j);
        }
        a(row, k - 1) += P * h2; a(row, k) += -2.0 * P * h2; a(row, k + 1) += P * h2;
        a(row, k) += d.Es[static_cast<std::size_t>(k - 4)] * h4;
        r[row] = d.w[static_cast<std::size_t>(k - 4)] * h4;
    }
    a(row, t - 1) = 1.0; a(row, t) = -2.0; a(row, t + 1) = 1.0;
    ++row;
    const double et = ei(t);
    a(row, t + 2) = et / (2.0 * h * h2); a(row, t + 1) = -2.0 * et / (2.0 * h * h2);
    a(row, t - 1) = 2.0 * et / (2.0 * h * h2); a(row, t - 2) = -et / (2.0 * h * h2);
    a(row, t + 1) += P / (2.0 * h); a(row, t - 1) += -P / (2.0 * h);
    return dense_solve(A, r);
}

// Head moment and head force of the dense solution.
inline PlaneResult dense_plane(const PlaneData& d, int n, double h, double P) {
    const std::vector<double> y = dense_deflections(d, n, h, P);
    auto ei = [&](int slot) { return d.EI[static_cast<std::size_t>(std::min(slot - 4, n))]; };
    const int t = n + 4;
    const double h2 = h * h;
    auto Y = [&](int slot) { return y[static_cast<std::size_t>(slot - 3)]; };
    PlaneResult res{};
    res.M = -ei(4) * (Y(3) - 2.0 * Y(4) + Y(5)) / h2;
    double p = 0.0, q = 0.0;
    for (int k = 4; k <= t; ++k) {
        const double wk = (k == 4 || k == t) ? 0.5 : 1.0;
        p += wk * d.Es[static_cast<std::size_t>(k - 4)] * Y(k);
        q += d.w[static_cast<std::size_t>(k - 4)];
    }
    res.V = h * p - h * q;
    for (int k = 4; k <= t; ++k) res.y.push_back(Y(k));
    return res;
}

}  // namespace kesta::test
