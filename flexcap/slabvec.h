// Nodal vectors of the plate solution: norms for the convergence test,
// assembly of element vectors, sums and fills.  Freedom k of node n is
// entry (n - 1) x 6 + k (UX, UY, UZ, ROTX, ROTY, ROTZ).
#pragma once

#include "model/slab.h"

namespace kesta {

using SlabNodal = Sized1<double>;

// Translational (values 1 to 3 of every node) and rotational (values 4 to
// 6) Euclidean norms of entries 1..n, taken as n / 6 whole nodes.
void DRNORM(const SlabNodal& V, double& TNORM, double& RNORM, int n);
// Adds every element's vector (EV(e, (p - 1) x NDOFN + k)) to the NDOFN
// values of its node ELN(e, p), elements 1..NELEM, positions 1..NNODE.
// V is not cleared.
void ASMVEC(const Sized2<double, MXSEVB>& EV, SlabNodal& V, const Sized2<int, MXSNOD>& ELN);
// A(i) += B(i), i = 1..n.
void VECADD(SlabNodal& A, const SlabNodal& B, int n);
// A(i) = v, i = 1..n.
void VECFILL(SlabNodal& A, int n, double v);

}  // namespace kesta
