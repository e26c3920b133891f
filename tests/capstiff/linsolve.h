// Reference linear algebra of the stiffness tests: the Schur complement
// A22 - A21 inv(A11) A12 of a column-major matrix by Gauss-Jordan
// elimination with partial pivoting (a route independent of the condensation
// under test).
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace kesta::test {

inline std::vector<double> schur(const std::vector<double>& A, int n, int m) {
    const int k = n - m;
    auto a = [&](int r, int c) { return A[static_cast<std::size_t>(r + c * n)]; };
    // X = inv(A11) A12 by solving with partial pivoting (0-based).
    std::vector<std::vector<double>> M(static_cast<std::size_t>(k),
                                       std::vector<double>(static_cast<std::size_t>(k + m)));
    for (int r = 0; r < k; ++r)
        for (int c = 0; c < k + m; ++c) M[r][c] = a(r, c);
    for (int c = 0; c < k; ++c) {
        int piv = c;
        for (int r = c + 1; r < k; ++r)
            if (std::fabs(M[r][c]) > std::fabs(M[piv][c])) piv = r;
        std::swap(M[c], M[piv]);
        for (int r = 0; r < k; ++r) {
            if (r == c) continue;
            const double g = M[r][c] / M[c][c];
            for (int j = 0; j < k + m; ++j) M[r][j] -= g * M[c][j];
        }
    }
    std::vector<double> C(static_cast<std::size_t>(m * m));
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double s = a(k + i, k + j);
            for (int l = 0; l < k; ++l) s -= a(k + i, l) * M[l][k + j] / M[l][l];
            C[static_cast<std::size_t>(i + j * m)] = s;
        }
    return C;
}

}  // namespace kesta::test
