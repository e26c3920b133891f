// Passive resistance of an embedded pile cap, lateral-spring method: the cap
// displacement is carried to the head of the cap pseudo-pile, the pseudo-pile
// moves as a rigid body against the p-y springs at its CAPINC + 1 nodes, and
// the spring reactions summed over the tributary lengths are carried back to
// the origin.  Writes property slot KPCAP, IPROP, PMULTP and PMULTY of the
// pseudo-pile, its node tables (through the node set-up), CAPBOT, KCAPDIAM
// (1 only around the generator call) and the trace on the results file.
#include "foundation/cappas1.h"

#include <array>
#include <cmath>
#include <span>

#include "curves/pycurve.h"
#include "foundation/cappas.h"
#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"
#include "pile/matinv.h"
#include "pile/node.h"
#include "pile/piltran.h"

namespace kesta {

void CAPNODE(int& IERR) {
    const int ic = NPILES + 1;
    const int p = KPCAP;
    IPROP(ic) = p;
    PLEN(p) = CAPTK2;
    NINCR(p) = CAPINC;
    KPTYPE(p) = 0;
    NSECT(p) = 1;
    SECTOP(p, 1) = 0.0;
    SECBOT(p, 1) = CAPTK2;
    SDIAT(p, 1) = SDIAB(p, 1) = CAPWID;
    SECSENT(p);
    // The cap is one body: no reduction for closely spaced piles.
    PMULTP(ic) = PMULTY(ic) = 1.0;
    CAPBOT = PILEX(ic);
    NODE(ic, IERR);
}

void PQUICK3D(double y0, double thz, double z0, double thy, double& Qy, double& Qz, double& Mz,
              double& My, int& IERR) {
    const int ic = NPILES + 1;
    const int n = CAPINC + 1;
    const double h = CAPTK2 / CAPINC;
    // Slot arrays: node k in slot k + 3 (element k + 2).
    std::array<double, MXNODE> Y{}, Z{}, R{}, ES{}, SM{}, FSM{}, PR{};
    for (int k = 1; k <= n; ++k) {
        const std::size_t s = static_cast<std::size_t>(k + 2);
        const double x = (k - 1) * h;
        Y[s] = y0 + thz * x;
        Z[s] = z0 - thy * x;
        R[s] = std::sqrt(Y[s] * Y[s] + Z[s] * Z[s]);
    }
    const std::size_t nodes = static_cast<std::size_t>(n);
    const auto node_span = [nodes](std::array<double, MXNODE>& a) {
        return std::span<double>(a).subspan(3, nodes);
    };
    KCAPDIAM = KCAPDIAM_CAP;
    PYCURVE(IPROP(ic), IERR, ic, ic, node_span(R), node_span(ES), node_span(SM), node_span(SM),
            node_span(FSM), node_span(PR));
    KCAPDIAM = KCAPDIAM_SECTION;
    if (IERR != 0) return;

    fmt::list(io::F_RESLT);
    fmt::list(io::F_RESLT, "REACTIONS CAP");
    double FY = 0.0, FZ = 0.0, MY = 0.0, MZ = 0.0;
    for (int k = 1; k <= n; ++k) {
        const std::size_t s = static_cast<std::size_t>(k + 2);
        const double pY = ES[s] * Y[s];
        const double pZ = ES[s] * Z[s];
        const bool end = k == 1 || k == n;
        const double w = end ? h / 2.0 : h;
        const double c = k == 1 ? h / 4.0 : k == n ? (n - 1.25) * h : (k - 1) * h;
        fmt::list(io::F_RESLT, k + 3, ES[s], h);
        fmt::list(io::F_RESLT, "DISP  ", Y[s], Z[s]);
        fmt::list(io::F_RESLT, "RES   ", pY, pZ);
        fmt::list(io::F_RESLT, "FORCE ", FY, FZ);
        fmt::list(io::F_RESLT, "MOMENT", MY, MZ);
        FY += pY * w;
        FZ += pZ * w;
        MY += pY * w * c;
        MZ -= pZ * w * c;
    }
    fmt::list(io::F_RESLT, "FORCE ", FY, FZ);
    fmt::list(io::F_RESLT, "MOMENT", MY, MZ);
    Qy = -FY;
    Qz = -FZ;
    Mz = -MY;
    My = -MZ;
}

void PHEAD3D(Vec6& Fh, const Vec6& uh, int& IERR) {
    Fh = {};
    if (IERR != 0) return;
    const int ic = NPILES + 1;
    Mat6 ET, E, RT, R;
    PILTRAN(ic, ET, E, RT, R);
    Vec6 ul{};
    MATVEC6B(ul, R, uh, 1);
    CAPNODE(IERR);
    if (IERR != 0) return;
    double Qy = 0.0, Qz = 0.0, Mz = 0.0, My = 0.0;
    PQUICK3D(ul[1], ul[5], ul[2], ul[4], Qy, Qz, Mz, My, IERR);
    if (IERR != 0) return;
    const double m = PNUM(ic);
    const Vec6 fl{0.0, m * Qy, m * Qz, 0.0, m * My, m * Mz};
    MATVEC6B(Fh, RT, fl, 1);
}

void CAPPAS1(Vec6& F, const Vec6& u, int& IERR) {
    F = {};
    if (IERR != 0) return;
    Mat6 ET, E, RT, R;
    PILTRAN(NPILES + 1, ET, E, RT, R);
    Vec6 uh{}, Fh{};
    MATVEC6B(uh, E, u, 1);
    PHEAD3D(Fh, uh, IERR);
    if (IERR != 0) return;
    MATVEC6B(F, ET, Fh, 1);
}

void CAPPASK1(Mat6& K, const Vec6& u, int& IERR) {
    const double ht = double(1e-7f);
    const double hr = double(1e-7f) * double(1e-6f);
    CAPTANG(K, u, ht, hr, CAPPAS1, true, IERR);
}

}  // namespace kesta
