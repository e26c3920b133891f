// The pile head in global axes.  PILTRAN: the transformation matrices of
// one pile entry from its angles (PALPHA azimuth, PBETA from the horizontal,
// PTHETA about its own axis) and its head coordinates.  PILEFRC: the head
// forces through the axial, torsional and lateral pile solutions
// (pile_force_on_springs: the lateral one on given springs).  PILESTF:
// the head stiffness by central differences of PILEFRC.  They write their
// arguments; the pile solutions write the pile's node tables, KSTAT, the
// status word and the pile-warning file.
#include "pile/piltran.h"

#include <cmath>

#include "input/endcodes.h"
#include "input/units.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/llp3d.h"
#include "pile/matinv.h"
#include "pile/node.h"
#include "pile/paxial.h"
#include "pile/ptorq.h"

namespace kesta {

void PILTRAN(int i, Mat6& ET, Mat6& E, Mat6& RT, Mat6& R) {
    const double sa = std::sin(PALPHA(i)), ca = std::cos(PALPHA(i));
    const double sb = std::sin(PBETA(i)), cb = std::cos(PBETA(i));
    const double st = std::sin(PTHETA(i)), ct = std::cos(PTHETA(i));
    // Rows of D: the pile axes in global components.
    const double D[3][3] = {{sb, cb * ca, cb * sa},
                            {-cb * ct, sb * ca * ct - sa * st, sb * sa * ct + ca * st},
                            {cb * st, -(sb * ca * st + sa * ct), -sb * sa * st + ca * ct}};
    const double X = PILEX(i), Y = PILEY(i), Z = PILEZ(i);
    const double O[3][3] = {{0.0, Z, -Y}, {-Z, 0.0, X}, {Y, -X, 0.0}};
    E.fill(0.0);
    R.fill(0.0);
    for (int r = 1; r <= 6; ++r) at6(E, r, r) = 1.0;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            at6(E, r, c + 3) = O[r - 1][c - 1];
            at6(R, r, c) = D[r - 1][c - 1];
            at6(R, r + 3, c + 3) = D[r - 1][c - 1];
        }
    }
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) {
            at6(ET, r, c) = at6(E, c, r);
            at6(RT, r, c) = at6(R, c, r);
        }
    }
}

Vec6 mul6(const Mat6& A, const Vec6& x) {
    Vec6 y{};
    MATVEC6(y, A, x, 1);
    return y;
}

namespace {

// The head forces of pile entry i for the head displacements u (global
// axes): the axial and torsional solutions, then lateral(d, RT, W, Q, P, T,
// V1, V2, M1, M2) for the pile-axis head displacements d, the matrix RT
// back to global axes, the axial movement W and force Q along the pile, the
// axial force P and the torque T.
template <class Lateral>
void head_force(int i, std::span<double, 6> F, std::span<const double, 6> u, int& IERR,
                const Lateral& lateral) {
    Mat6 ET, E, RT, R;
    PILTRAN(i, ET, E, RT, R);
    for (double& f : F) f = 0.0;
    Vec6 ug;
    for (std::size_t k = 0; k < 6; ++k) ug[k] = u[k];
    const Vec6 d = mul6(R, ug);

    double P = 0.0;
    PileSlots W, Q;
    PAXIAL(i, P, d[0], W, Q, IERR);
    P *= PFAXL(i);
    double T = 0.0;
    PTORQ(i, T, d);
    if (ICONN(i) == 1 || ICONNZ(i) == 1) T = 0.0;
    node_rows(i, IERR);
    double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
    lateral(d, RT, W, Q, P, T, V1, V2, M1, M2);
    if (StatusWord(IERR).get() != 0) return;

    const double n = PNUM(i);
    const Vec6 f{n * -P, n * -V1, n * -V2, n * -T, n * M2, n * -M1};
    const Vec6 g = mul6(RT, f);
    for (std::size_t k = 0; k < 6; ++k) F[k] = g[k];
}

}  // namespace

void PILEFRC(int i, std::span<double, 6> F, std::span<const double, 6> u, int& IERR,
             const PileAsk& ask, LlpSprings* kept, LlpReuse reuse) {
    head_force(i, F, u, IERR,
               [&](const Vec6& d, const Mat6& RT, const PileSlots& W, const PileSlots& Q, double P,
                   double T, double& V1, double& V2, double& M1, double& M2) {
                   LLP3D(i, d[1], -d[5], d[2], d[4], P, T, V1, V2, M1, M2, IERR, d, RT, W, Q, ask,
                         kept, reuse);
               });
}

void pile_force_on_springs(int i, std::span<double, 6> F, std::span<const double, 6> u, int& IERR,
                           const PileAsk& ask, const LlpSprings& springs) {
    head_force(i, F, u, IERR,
               [&](const Vec6& d, const Mat6&, const PileSlots& W, const PileSlots& Q, double P,
                   double, double& V1, double& V2, double& M1, double& M2) {
                   llp3d_on_springs(i, d[1], -d[5], d[2], d[4], P, V1, V2, M1, M2, W, Q, ask, springs);
               });
}

void tangent_steps(std::span<const double> u, std::span<const double> full, double whole,
                   std::span<double> steps) {
    double size = 0.0;
    for (std::size_t k = 0; k < u.size(); ++k) size = std::fmax(size, std::fabs(u[k]) / full[k]);
    const double least = std::fmax(STEP_LEAST, STEP_ROUND * size);
    for (std::size_t k = 0; k < u.size(); ++k) {
        const double share = std::fabs(u[k]) / full[k] / STEP_SPAN;
        const bool all = size == 0.0 || size >= whole || share >= 1.0;
        steps[k] = all ? full[k] : std::fmax(least, share) * full[k];
    }
}

void PILESTF(int i, std::span<double, 36> K, std::span<const double, 6> u, int& IERR,
             const PileAsk& ask, LlpReuse reuse) {
    const double h = IUNITS == 2 ? double(1e-7f) * INCH_M : double(1e-7f);
    const double hr = double(1e-7f) * double(1e-4f);
    const Vec6 full{h, h, h, hr, hr, hr};
    Vec6 step;
    tangent_steps(u, full, STEP_WHOLE_3D, step);
    Vec6 ub;
    for (std::size_t k = 0; k < 6; ++k) ub[k] = u[k];
    Vec6 F0;
    LlpSprings springs;
    const bool secant = ask.tangent == Tangent::Secant;
    // The forces at u itself are not used; its springs are, in a secant
    // tangent, and its warnings are written.  With the force vector's kept
    // solutions it is the force vector's solution at u, and so is every
    // difference whose lateral inputs are bitwise those at u (a twist that
    // turns no bending plane).
    PILEFRC(i, F0, ub, IERR, ask, secant ? &springs : nullptr, reuse);
    const LlpReuse again = reuse == LlpReuse::None ? LlpReuse::None : LlpReuse::Reuse;
    const auto force = [&](Vec6& F, const Vec6& v) {
        if (secant) {
            pile_force_on_springs(i, F, v, IERR, ask, springs);
        } else {
            PILEFRC(i, F, v, IERR, ask, nullptr, again);
        }
    };
    std::array<Vec6, 6> Fp, Fm;
    for (std::size_t j = 0; j < 6; ++j) {
        Vec6 v = ub;
        v[j] += step[j];
        force(Fp[j], v);
    }
    for (std::size_t j = 0; j < 6; ++j) {
        Vec6 v = ub;
        v[j] -= step[j];
        force(Fm[j], v);
    }
    for (std::size_t j = 0; j < 6; ++j)
        for (std::size_t r = 0; r < 6; ++r) K[r + 6 * j] = (Fp[j][r] - Fm[j][r]) / step[j] * 0.5;
}

}  // namespace kesta
