// The thread-count rule (SETTHR) and the parallel force-vector and stiffness
// loops (FVEC, STIFF; FVEC2D and the tangent of the rows, STIFF2D).
// Writes NTHMAX, NTHMX2, TPARAL, TPRINT, LLPSTAMP, NLLPST and the results;
// the pile solutions write the pile's own table rows, KSTAT and the status
// word.
#include "foundation/fvec.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "foundation/pilesum.h"
#include "input/endcodes.h"
#include "io/region.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/pycache.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/llp2d.h"
#include "pile/matinv.h"
#include "pile/node.h"
#include "pile/paxial.h"
#include "pile/piltran.h"

namespace kesta {

namespace {

// The parallel pile loop: sets the thread count, lets body(i, part) add pile
// i into its own part and adds the parts into total (which starts at 0) in
// pile order.  Returns the wall-clock time of the loop.
template <std::size_t M, class Body>
double pile_sum(std::array<double, M>& total, const Body& body) {
    SETTHR(NTHUSR, NPROC, NTHMAX, NTHMX2, NPILES, 0);
    const double start = omp_get_wtime();
    pile_loop_sum(total, NPILES, body);
    return omp_get_wtime() - start;
}

// The wall-clock time of a loop booked as analysis time, or as output time
// in a final pass (KFLAG above 0).
void book(double elapsed) {
    if (KFLAG == KFLAG_ITERATE) {
        TPARAL += elapsed;
    } else {
        TPRINT += elapsed;
    }
}

}  // namespace

int THREADCOUNT(int p, int nthusr, int npiles, int flag) {
    int t;
    if (nthusr == 0) {
        t = p > 3 ? p - 2 : (p >= 2 ? p - 1 : p);
    } else {
        t = std::min(nthusr, p);
    }
    t = std::min(t, npiles);
    if (flag == 1) t = std::min(t, 2);
    return t;
}

int TEAMSIZE(int nthusr, int npiles, int flag) {
    // The runtime never runs a team larger than its thread limit (a run
    // started with --threads N, or OMP_THREAD_LIMIT), and a group too small
    // for its work to pay for a team runs on the calling thread, so the
    // count asked for is the one that runs.
    const int t = std::min(THREADCOUNT(omp_get_num_procs(), nthusr, npiles, flag), omp_get_thread_limit());
    return team_size(npiles, t);
}

void SETTHR(int nthusr, int nproc, int& nthmax, int& nthmx2, int npiles, int flag) {
    (void)nproc;
    const int t = TEAMSIZE(nthusr, npiles, flag);
    nthmax = std::max(nthmax, t);
    nthmx2 = std::max(nthmx2, t);
    // The runtime takes a positive count only: without piles (or processors)
    // the regions run on the calling thread.
    omp_set_num_threads(std::max(t, 1));
}

// The force vector's loop is booked as analysis time in every phase, the
// results pass too; the other loops of this file book theirs by KFLAG.
void FVEC(std::span<double, 6> F, std::span<const double, 6> u, int& IERR, const PileAsk& ask) {
    Vec6 uc;
    std::copy(u.begin(), u.end(), uc.begin());
    Vec6 total{};
    // The lateral solutions of this force vector are kept for its tangent.
    LLPSTAMP = ++NLLPST;
    TPARAL += pile_sum(total, [&](int i, std::span<double, 6> part) {
        Mat6 ET, E, RT, R;
        PILTRAN(i, ET, E, RT, R);
        const Vec6 uh = mul6(E, uc);
        Vec6 Fh{};
        PILEFRC(i, Fh, uh, IERR, ask, nullptr, LlpReuse::Keep);
        // After a failure no pile adds anything more.
        if (StatusWord(IERR).get() != 0) return;
        const Vec6 f0 = mul6(ET, Fh);
        for (std::size_t k = 0; k < 6; ++k) part[k] += f0[k];
    });
    std::copy(total.begin(), total.end(), F.begin());
}

void STIFF(std::span<double, 36> K, std::span<const double, 6> u, int& IERR, const PileAsk& ask) {
    Vec6 uc;
    std::copy(u.begin(), u.end(), uc.begin());
    Mat6 total{};
    const double elapsed = pile_sum(total, [&](int i, std::span<double, 36> part) {
        Mat6 ET, E, RT, R;
        PILTRAN(i, ET, E, RT, R);
        const Vec6 uh = mul6(E, uc);
        Mat6 Kh{}, KhE{}, K0{};
        PILESTF(i, Kh, uh, IERR, ask, LlpReuse::Keep);
        MATVEC6(KhE, Kh, E, 6);
        MATVEC6(K0, ET, KhE, 6);
        for (std::size_t k = 0; k < 36; ++k) part[k] += K0[k];
    });
    std::copy(total.begin(), total.end(), K.begin());
    book(elapsed);
}

namespace {

// The force of pile row i at the origin for the cap displacement u (TT
// times PNUM (P, V, M)): the axial solution, then lateral(y, TT, W, Q, P, V,
// M) for the pile-axis head displacements y.  False after a failure.
template <class Lateral>
bool row_frame(int i, const std::array<double, 3>& u, int& IERR, std::array<double, 3>& f0,
               const Lateral& lateral) {
    // T = rotation by the batter times the offset of the row's head;
    // TT (its transpose) turns pile-axis forces into forces at the origin.
    const double c = std::cos(GBATR(i)), s = std::sin(GBATR(i));
    const double X = GTOP(i), Y = PILEYC(i);
    const std::array<double, 9> T{c, -s, 0.0, s, c, 0.0, X * s - Y * c, X * c + Y * s, 1.0};
    const std::array<double, 9> TT{T[0], T[3], T[6], T[1], T[4], T[7], T[2], T[5], T[8]};
    std::array<double, 3> y{};
    MATVEC3(y, T, u, 1);
    double P = 0.0;
    PileSlots W, Q;
    PAXIAL2D(i, P, y[0], W, Q, IERR);
    P *= PFAXL(i);
    node_rows_2d(i, IERR);
    double V = 0.0, M = 0.0;
    lateral(y, TT, W, Q, P, V, M);
    if (StatusWord(IERR).get() != 0) return false;
    const double n = PNUM(i);
    const std::array<double, 3> f{n * P, n * V, n * M};
    MATVEC3(f0, TT, f, 1);
    return true;
}

// The row force by LLP2D; kept, when given, receives the row's springs.
bool row_force(int i, const std::array<double, 3>& u, int& IERR, std::array<double, 3>& f0,
               const PileAsk& ask, LlpSprings* kept = nullptr) {
    return row_frame(i, u, IERR, f0,
                     [&](const std::array<double, 3>& y, const std::array<double, 9>& TT,
                         const PileSlots& W, const PileSlots& Q, double P, double& V, double& M) {
                         LLP2D(i, y[1], y[2], P, V, M, IERR, y, TT, W, Q, ask, kept);
                     });
}

// The row force with the lateral solution on given springs (llp2d_on_springs).
bool row_force_on_springs(int i, const std::array<double, 3>& u, int& IERR,
                          std::array<double, 3>& f0, const PileAsk& ask,
                          const LlpSprings& springs) {
    return row_frame(i, u, IERR, f0,
                     [&](const std::array<double, 3>& y, const std::array<double, 9>&,
                         const PileSlots& W, const PileSlots& Q, double P, double& V, double& M) {
                         llp2d_on_springs(i, y[1], y[2], P, V, M, W, Q, ask, springs);
                     });
}

// The plain tangent of the rows: central differences of the whole force
// vector, evaluations at u1 - h1, u2 - h2, u3 - h3, then at u1 + h1, u2 +
// h2, u3 + h3.
void plain_tangent(std::span<double, 9> K, const std::array<double, 3>& u,
                   std::span<const double, 3> h, int& IERR, const PileAsk& ask) {
    std::array<double, 3> Fm[3], Fp[3];
    std::array<double, 3> w = u;
    for (int side = 0; side < 2; ++side) {
        for (std::size_t j = 0; j < 3; ++j) {
            w[j] = u[j] + (side == 0 ? -h[j] : h[j]);
            FVEC2D(side == 0 ? Fm[j] : Fp[j], w, IERR, ask);
            w[j] = u[j];
        }
    }
    for (std::size_t j = 0; j < 3; ++j)
        for (std::size_t i = 0; i < 3; ++i) K[i + 3 * j] = 0.5 * (Fp[j][i] - Fm[j][i]) / h[j];
}

// The secant tangent of the rows: row by row, the central differences of
// the row force on the springs of the row's solution at u.
void secant_tangent(std::span<double, 9> K, const std::array<double, 3>& u,
                    std::span<const double, 3> h, int& IERR, const PileAsk& ask) {
    std::array<double, 9> total{};
    const double elapsed = pile_sum(total, [&](int i, std::span<double, 9> part) {
        LlpSprings springs;
        std::array<double, 3> f0{}, fm{}, fp{};
        if (!row_force(i, u, IERR, f0, ask, &springs)) return;
        for (std::size_t j = 0; j < 3; ++j) {
            std::array<double, 3> w = u;
            w[j] = u[j] - h[j];
            if (!row_force_on_springs(i, w, IERR, fm, ask, springs)) return;
            w[j] = u[j] + h[j];
            if (!row_force_on_springs(i, w, IERR, fp, ask, springs)) return;
            for (std::size_t r = 0; r < 3; ++r) part[r + 3 * j] += 0.5 * (fp[r] - fm[r]) / h[j];
        }
    });
    std::copy(total.begin(), total.end(), K.begin());
    book(elapsed);
}

}  // namespace

void FVEC2D(std::span<double, 3> F, std::span<const double, 3> u, int& IERR, const PileAsk& ask) {
    const std::array<double, 3> uc{u[0], u[1], u[2]};
    std::array<double, 3> total{};
    const double elapsed = pile_sum(total, [&](int i, std::span<double, 3> part) {
        std::array<double, 3> f0{};
        // After a failure no pile adds anything more.
        if (!row_force(i, uc, IERR, f0, ask)) return;
        for (std::size_t k = 0; k < 3; ++k) part[k] += f0[k];
    });
    std::copy(total.begin(), total.end(), F.begin());
    book(elapsed);
}

void STIFF2D(std::span<double, 9> K, std::span<const double, 3> u, std::span<const double, 3> h,
             int& IERR, const PileAsk& ask) {
    const std::array<double, 3> uc{u[0], u[1], u[2]};
    // The steps follow the cap's state as those of a pile head do (PILESTF).
    std::array<double, 3> hs{};
    tangent_steps(uc, h, STEP_WHOLE_2D, hs);
    if (ask.tangent == Tangent::Secant) {
        secant_tangent(K, uc, hs, IERR, ask);
    } else {
        plain_tangent(K, uc, hs, IERR, ask);
    }
}

}  // namespace kesta
