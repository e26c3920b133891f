// Nodal vectors of the plate solution (flexcap/slabvec.h).  Writes only
// the vectors handed in.
#include "flexcap/slabvec.h"

#include <cmath>

namespace kesta {

void DRNORM(const SlabNodal& V, double& TNORM, double& RNORM, int n) {
    double t = 0.0, r = 0.0;
    // The division drops a trailing partial node: n = 20 gives 3 nodes, so entries 19 and 20 enter
    // neither norm.
    for (int node = 0; node < n / 6; ++node) {
        for (int k = 1; k <= 3; ++k) t += V(node * 6 + k) * V(node * 6 + k);
        for (int k = 4; k <= 6; ++k) r += V(node * 6 + k) * V(node * 6 + k);
    }
    TNORM = std::sqrt(t);
    RNORM = std::sqrt(r);
}

void ASMVEC(const Sized2<double, MXSEVB>& EV, SlabNodal& V, const Sized2<int, MXSNOD>& ELN) {
    // Elements that share a node add into the same entries, hence the sum; with NDOFN = 6, freedom
    // 2 of node 3 is entry 14.
    for (int e = 1; e <= NELEM; ++e)
        for (int p = 1; p <= NNODE; ++p)
            for (int k = 1; k <= NDOFN; ++k) V((ELN(e, p) - 1) * NDOFN + k) += EV(e, (p - 1) * NDOFN + k);
}

void VECADD(SlabNodal& A, const SlabNodal& B, int n) {
    for (int i = 1; i <= n; ++i) A(i) += B(i);
}

void VECFILL(SlabNodal& A, int n, double v) {
    // Entries beyond n keep their values.
    for (int i = 1; i <= n; ++i) A(i) = v;
}

}  // namespace kesta
