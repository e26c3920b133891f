// Passive resistance of an embedded pile cap, lateral-load method: the
// pressure grows linearly from the ground line to the mean cap-level soil
// resistance of the piles at the pile-head level, and the embedded part of
// the cap face takes the resultant.  Writes CAPGAV, CAPDAV and CAPHDS.
#include "foundation/cappas.h"

#include <cmath>

#include "foundation/fvec.h"
#include "input/units.h"
#include "model/capsol.h"
#include "model/input.h"
#include "model/pile_work.h"
#include "model/working.h"

namespace kesta {

// Averages over the piles go to CAPGAV and CAPDAV even when the result is zero, since CAPPAS2D
// reads them after this call.
void CAPRESULT(double xr, double& P, double& M) {
    double sg = 0.0, sd = 0.0;
    for (int i = 1; i <= NPILES; ++i) {
        sg += GGROUND(i);
        sd += CAPRES(i);
    }
    CAPGAV = sg / NPILES;
    CAPDAV = sd / NPILES;
    P = M = 0.0;
    // A mean ground line not above the head level by more than the tolerance gives no resistance;
    // the negated test also catches a NaN mean.
    if (!(CAPGAV < double(-1e-6f))) return;
    const double g = std::fabs(CAPGAV);
    double e = g, f = 0.0;
    // With the cap top below ground the pressure block is a trapezoid, f at the top: g = 2, CAPTHK
    // = 1.5, CAPDAV = 100 give f = 25 and P = 93.75.
    if (g > CAPTHK) {
        e = CAPTHK;
        f = (g - CAPTHK) * CAPDAV / g;
    }
    P = 0.5 * (CAPDAV + f) * e;
    M = e * ((e / 2.0 - xr) * f + 0.5 * (CAPDAV - f) * (e / 3.0 - xr));
}

void CAPPAS(Vec6& F, const Vec6& u, const PileAsk& ask, int& IERR) {
    Vec6 group{};
    FVEC(group, u, IERR, ask);
    double P = 0.0, M = 0.0;
    CAPRESULT(PILEX(NPILES), P, M);
    F = {};
    const double uy = u[1], uz = u[2];
    CAPHDS = std::sqrt(uy * uy + uz * uz);
    // Shares follow absolute components, so they sum to P: uy = 3, uz = -1 give F[1] = -0.75 P and
    // F[2] = 0.25 P. Near zero displacement F stays 0, avoiding 0/0.
    const double s = std::fabs(uy) + std::fabs(uz);
    if (s > double(1e-14f)) {
        const double r = std::fabs(uy) / s;
        const double sy = uy >= 0.0 ? -1.0 : 1.0;
        const double sz = uz >= 0.0 ? -1.0 : 1.0;
        F[1] = sy * r * P;
        F[5] = -sy * r * M;
        F[2] = sz * (1.0 - r) * P;
        F[4] = sz * (1.0 - r) * M;
    }
}

void CAPPASK(Mat6& K, const Vec6& u, const PileAsk& ask, int& IERR) {
    const double ht = IUNITS == 2 ? double(1e-7f) * INCH_M : double(1e-7f);
    const double hr = double(1e-7f) * double(1e-4f);
    // Without stop all twelve evaluations run; CAPGAV, CAPDAV and CAPHDS are left from the last
    // perturbed displacement, not from u.
    CAPTANG(K, u, ht, hr, [&](Vec6& F, const Vec6& w, int& e) { CAPPAS(F, w, ask, e); }, false,
            IERR);
}

// Zero u2 counts as positive, so the full P still acts.
Vec3P CAPPAS2DF(double u2, double P, double M) {
    const double s = u2 >= 0.0 ? 1.0 : -1.0;
    return {0.0, -s * P, s * M};
}

void CAPPAS2D(double u2, Vec3P& Fpas, double& hload, double& position, double& P, double& M) {
    const double xr = GTOP(NPILES);
    CAPRESULT(xr, P, M);
    Fpas = CAPPAS2DF(u2, P, M);
    const double s = u2 >= 0.0 ? 1.0 : -1.0;
    hload = s * P;
    position = xr;
    if (CAPGAV < double(-1e-6f) && std::fabs(hload) > 0.0) {
        const double g = std::fabs(CAPGAV);
        const double e = g > CAPTHK ? CAPTHK : g;
        const double f = g > CAPTHK ? (g - CAPTHK) * CAPDAV / g : 0.0;
        // Subtracts the centroid height of the pressure block, 0.6 in the example of CAPRESULT.
        position = xr - 0.5 * e * (f * e + (CAPDAV - f) * e / 3.0) / std::fabs(hload);
    }
}

}  // namespace kesta
