// Dense matrix routines: MATINV (in-place inverse by Gauss-Jordan
// elimination with full pivoting, the one inverse of every caller) and the
// fixed-size products MATVEC6 and MATVEC3 (MATVEC6B, MATVEC3B).
// Matrices are flat column-major arrays; nothing is written but the
// caller's arrays.
#include "pile/matinv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kesta {

void MATINV(std::span<double> A, int n, int ld, int& flag) {
    flag = 0;
    if (n < 1) return;
    if (n > MXMINV || ld < n ||
        A.size() < static_cast<std::size_t>(ld) * static_cast<std::size_t>(n - 1) +
                       static_cast<std::size_t>(n)) {
        flag = 1;
        return;
    }
    auto a = [&](int i, int j) -> double& {
        return A[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * ld];
    };
    std::array<int, MXMINV + 1> ipiv{}, indxr{}, indxc{};

    for (int i = 1; i <= n; ++i) {
        // Pivot: the largest candidate, rows outside, columns inside, a tie
        // going to the candidate met last.
        double big = 0.0;
        int irow = 0, icol = 0;
        for (int j = 1; j <= n; ++j) {
            if (ipiv[j] == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (ipiv[k] == 0) {
                    if (std::abs(a(j, k)) >= big) {
                        big = std::abs(a(j, k));
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    flag = 1;
                    return;
                }
            }
        }
        // No candidate compares (every one is NaN): nothing to pivot on.
        if (icol == 0) {
            flag = 1;
            return;
        }
        ++ipiv[icol];
        if (irow != icol) {
            for (int l = 1; l <= n; ++l) std::swap(a(irow, l), a(icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (a(icol, icol) == 0.0) {
            flag = 1;
            return;
        }
        const double pivinv = 1.0 / a(icol, icol);
        a(icol, icol) = 1.0;
        for (int l = 1; l <= n; ++l) a(icol, l) *= pivinv;
        for (int ll = 1; ll <= n; ++ll) {
            if (ll == icol) continue;
            const double dum = a(ll, icol);
            a(ll, icol) = 0.0;
            for (int l = 1; l <= n; ++l) a(ll, l) -= a(icol, l) * dum;
        }
    }
    for (int l = n; l >= 1; --l) {
        if (indxr[l] == indxc[l]) continue;
        for (int k = 1; k <= n; ++k) std::swap(a(k, indxr[l]), a(k, indxc[l]));
    }
}

namespace {

// y(:,k) = A x(:,k) for the N x N matrix A, over the columns that all three
// arrays hold.
template <int N>
void matvec(std::span<double> y, std::span<const double> A, std::span<const double> x, int n) {
    if (n <= 0 || A.size() < static_cast<std::size_t>(N * N)) return;
    const auto cols = static_cast<std::size_t>(n);
    const std::size_t m = std::min({cols, y.size() / N, x.size() / N});
    for (std::size_t k = 0; k < m; ++k) {
        const double* xk = x.data() + k * N;
        double* yk = y.data() + k * N;
        for (int r = 0; r < N; ++r) {
            double s = A[static_cast<std::size_t>(r)] * xk[0];
            for (int c = 1; c < N; ++c) s += A[static_cast<std::size_t>(r + c * N)] * xk[c];
            yk[r] = s;
        }
    }
}

}  // namespace

void MATVEC6(std::span<double> y, std::span<const double> A, std::span<const double> x, int n) {
    matvec<6>(y, A, x, n);
}

void MATVEC3(std::span<double> y, std::span<const double> A, std::span<const double> x, int n) {
    matvec<3>(y, A, x, n);
}

}  // namespace kesta
