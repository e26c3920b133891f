// PYMULT: the reduction factors along depth (TABLE J1) of a pile entry.
// Reads PMTAB, PMNPT, PMDEP, PMP, PMY; writes only its arguments.
#include "curves/pycurve.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta {

void PYMULT(int G, int& t, double z, double& pf, double& yf) {
    t = PMTAB(G);
    pf = 1.0;
    yf = 1.0;
    if (t < 1) return;
    const int n = PMNPT(t);
    // A set without points has no factors (its depth range is empty).
    if (n < 1) return;
    if (z < PMDEP(t, 1) || z > PMDEP(t, n)) return;
    if (z == PMDEP(t, 1)) {
        pf = PMP(t, 1);
        yf = PMY(t, 1);
        return;
    }
    if (z == PMDEP(t, n)) {
        pf = PMP(t, n);
        yf = PMY(t, n);
        return;
    }
    int k = 2;
    while (k < n && PMDEP(t, k) < z) ++k;
    const double d0 = PMDEP(t, k - 1);
    const double span = PMDEP(t, k) - d0;
    pf = PMP(t, k - 1) + (PMP(t, k) - PMP(t, k - 1)) / span * (z - d0);
    yf = PMY(t, k - 1) + (PMY(t, k) - PMY(t, k - 1)) / span * (z - d0);
}

}  // namespace kesta
