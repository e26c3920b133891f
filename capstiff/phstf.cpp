// PHSTF2D and PHSTF3D: the pile-head stiffness of a pile entry by beam
// elements.  Reads IPROP, NINCR, HINC, ZNODE / ZNODEP, the section table
// (SECEI1, SECEI2), EQKTOP, EQKNOD and the head connections; writes only
// the output matrix and one block per pile to the diagnostic list.
#include "capstiff/phstf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>

#include "capstiff/beamk.h"
#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/limits.h"
#include "model/pile_work.h"
#include "model/working.h"

namespace kesta {

namespace {

// Column-major n x n term (r,c).
inline double& at(std::span<double> M, int n, int r, int c) {
    return M[static_cast<std::size_t>((r - 1) + (c - 1) * n)];
}

// The pile's block on the diagnostic list, written whole.
void diagnostic_block(int i, int nnodes, bool three_d) {
    const std::lock_guard<std::mutex> hold(io::warning_lock());
    fmt::write(io::F_DIAG, "(5X,'PILE=',I5,5X,'NNODES=',I5)", i, nnodes);
    if (three_d) {
        fmt::list(io::F_DIAG, EQKTOP(i, 1), EQKTOP(i, 2));
    } else {
        fmt::list(io::F_DIAG, EQKTOP(i, 1));
    }
    for (int n = 1; n <= nnodes; ++n) fmt::list(io::F_DIAG, EQKNOD(i, n));
}

// Head connection of one bending plane (lateral t, rotation r) of the
// carried matrix S (order nd): 1 pinned, 3 rotational spring ks (pinned
// when ks is zero), any other code rigid.
void head_release(std::span<double> S, int nd, int t, int r, int code, double ks) {
    if (code == 1 || (code == 3 && ks == 0.0)) {
        // A head without rotational stiffness has nothing to release.
        if (at(S, nd, r, r) != 0.0)
            at(S, nd, t, t) -= at(S, nd, t, r) * at(S, nd, r, t) / at(S, nd, r, r);
        for (int k = 1; k <= nd; ++k) {
            at(S, nd, r, k) = 0.0;
            at(S, nd, k, r) = 0.0;
        }
    } else if (code == 3) {
        const double f = 1.0 + at(S, nd, r, r) / ks;
        at(S, nd, t, t) -= at(S, nd, t, r) * at(S, nd, r, t) / (f * ks);
        at(S, nd, t, r) /= f;
        at(S, nd, r, t) /= f;
        at(S, nd, r, r) /= f;
    }
}

// The element chain of pile entry i, condensed from the tip up into S
// (order nd = 3 or 6), before the head connection.
template <int ND>
void condensed_chain(int i, int flag, std::span<double, ND * ND> S) {
    constexpr bool three_d = ND == 6;
    constexpr int NE = 2 * ND;
    const int p = IPROP(i);
    const int N = NINCR(p);
    const double L = HINC(p);
    const double Q = EQKTOP(i, 3);

    std::array<double, MXNODE> ei1{}, ei2{};
    for (int n = 1; n <= N + 1; ++n) {
        const int above = std::max(1, n - 1);
        const double z = three_d ? ZNODEP(i, above) : ZNODE(i, above);
        ei1[static_cast<std::size_t>(n)] = SECEI1(i, p, z);
        if (three_d) ei2[static_cast<std::size_t>(n)] = SECEI2(i, p, z);
    }

    std::fill(S.begin(), S.end(), 0.0);
    std::array<double, NE * NE> E{};
    for (int k = N; k >= 1; --k) {
        const auto up = static_cast<std::size_t>(k), low = static_cast<std::size_t>(k + 1);
        const double EI1 = 0.5 * (ei1[up] + ei1[low]);
        if constexpr (three_d) {
            const double EI2 = 0.5 * (ei2[up] + ei2[low]);
            BEAMK12(EI1, EI2, 1.0, 1.0, L, Q, flag, std::span<double, 144>(E));
        } else {
            BEAMKG(EI1, 1.0, L, Q, flag, std::span<double, 36>(E));
        }
        for (int c = 1; c <= ND; ++c)
            for (int r = 1; r <= ND; ++r) at(E, NE, r, c) += at(S, ND, r, c);
        if (k == N) {
            at(E, NE, 2, 2) += EQKNOD(i, N + 1);
            if (three_d) at(E, NE, 3, 3) += EQKNOD(i, N + 1);
        }
        at(E, NE, ND + 2, ND + 2) += EQKNOD(i, k);
        if (three_d) at(E, NE, ND + 3, ND + 3) += EQKNOD(i, k);
        int ierr = 0;
        CONDNS(E, S, NE, ND, ierr);  // a zero pivot leaves this level zero
    }
}

}  // namespace

void PHSTF2D(int i, int flag, int /*unused*/, std::span<double, 9> K) {
    std::fill(K.begin(), K.end(), 0.0);
    diagnostic_block(i, NPNODE(i), false);
    condensed_chain<3>(i, flag, K);
    head_release(K, 3, 2, 3, ICONN(i), PSPRING(i));
    at(K, 3, 1, 1) = EQKTOP(i, 1);
}

void PHSTF3D(int i, int flag, int /*unused*/, std::span<double, 36> K) {
    std::fill(K.begin(), K.end(), 0.0);
    diagnostic_block(i, NPNODE(i), true);
    condensed_chain<6>(i, flag, K);
    head_release(K, 6, 2, 6, ICONN(i), PSPRING(i));
    head_release(K, 6, 3, 5, ICONNZ(i), PSPRY(i));
    at(K, 6, 1, 1) = EQKTOP(i, 1);
    at(K, 6, 4, 4) = EQKTOP(i, 2);
}

}  // namespace kesta
