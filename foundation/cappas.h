// Passive resistance of an embedded pile cap: the lateral-load resultant from
// the mean cap-level soil resistance of the piles (CAPPAS, CAPPASK and the
// two-dimensional evaluation).  Writes CAPGAV, CAPDAV and CAPHDS; everything
// runs on the calling thread between parallel loops.
#pragma once

#include <cstddef>

#include "foundation/ptdefn.h"
#include "model/pileask.h"

namespace kesta {

// Lateral-load resultant P over the embedded cap face and its moment M about
// the origin, for head depth xr of the reference pile entry.
void CAPRESULT(double xr, double& P, double& M);

// The passive force and its tangent at the cap displacement u, the group's
// pile forces at what the frame asks of its pile loops.
void CAPPAS(Vec6& F, const Vec6& u, const PileAsk& ask, int& IERR);
void CAPPASK(Mat6& K, const Vec6& u, const PileAsk& ask, int& IERR);

// K(i,j) = (F(u + h e_j)(i) - F(u - h e_j)(i)) / 2h, h = ht for the
// translations and hr for the rotations; the six forward evaluations first,
// then the six backward ones, on a copy of u; force(F, u, IERR) a passive
// cap force at the cap displacement u.  With stop the frame ends at
// the first evaluation that leaves IERR non-zero, K then 0.
template <class Force>
void CAPTANG(Mat6& K, const Vec6& u, double ht, double hr, const Force& force, bool stop,
             int& IERR) {
    K = {};
    Vec6 Fp[6], Fm[6];
    Vec6 w = u;
    for (int side = 0; side < 2; ++side) {
        const double sgn = side == 0 ? 1.0 : -1.0;
        for (std::size_t j = 0; j < 6; ++j) {
            w[j] = u[j] + sgn * (j < 3 ? ht : hr);
            force(side == 0 ? Fp[j] : Fm[j], w, IERR);
            w[j] = u[j];
            if (stop && IERR != 0) return;
        }
    }
    for (std::size_t j = 0; j < 6; ++j) {
        const double h = j < 3 ? ht : hr;
        for (std::size_t i = 0; i < 6; ++i) K[i + 6 * j] = 0.5 * (Fp[j][i] - Fm[j][i]) / h;
    }
}

// The two-dimensional passive vector (vertical, horizontal, rotation) at the
// horizontal displacement u2 with CAPGAV and CAPDAV as they stand.
using Vec3P = std::array<double, 3>;
Vec3P CAPPAS2DF(double u2, double P, double M);
// The two-dimensional evaluation after the group evaluation at u2: the
// passive vector, the printed horizontal load and position.
// P and M are the resultant and moment the tangent holds fixed.
void CAPPAS2D(double u2, Vec3P& Fpas, double& hload, double& position, double& P, double& M);

}  // namespace kesta
