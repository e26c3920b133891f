// TRPLOTNODE: the torque-rotation curve of the soil at one plot node of a
// pile entry, for the torsion block of the curve data file.  Each segment
// between two nodes contributes two half-segment curves (rotation z / r,
// torque of half the segment's shaft); an interior node carries the sum of
// the halves that meet there, the tip node the lower half above it.
// Writes PI and the caller's state and node.
#include "curves/axcurves.h"
#include "model/input.h"
#include "model/working.h"
#include "run/lookups.h"

namespace kesta {

namespace {

constexpr double PI_SINGLE = 3.1415927410125732;

// Soil code of the first layer whose bottom lies below m, layer 1 when none.
int segment_code(double m) {
    for (int L = 1; L <= NLAYER; ++L) {
        if (m < XBOT(L)) return LSOIL(L);
    }
    return NLAYER >= 1 ? LSOIL(1) : 0;
}

// Half-segment curve of the segment of length sp whose mid-point lies at m.
bool half_segment(int i, int p, double m, double sp, std::array<double, NTZPT>& rot,
                  std::array<double, NTZPT>& trq, int& ierr) {
    const int code = segment_code(m);
    const double D = SECDIA(i, p, m);
    const double zp = m - GFREE(i) - GTOP(i);
    double tmax = 0.0, phi = 0.0;
    if (!TZSIDE(KPTYPE(p), code, m, zp, zp, tmax, phi, ierr)) return false;
    std::array<double, NTZPT> t{}, z{};
    TZSHAPE(TZCHOOSE(KPTYPE(p), code, phi), D, tmax, phi, t, z);
    PI = PI_SINGLE;
    const double r = D / 2.0;
    for (std::size_t k = 0; k < NTZPT; ++k) {
        rot[k] = z[k] / r;
        trq[k] = t[k] * PI_SINGLE * D * sp * r / 2.0;
    }
    return true;
}

}  // namespace

bool TRPLOTNODE(int i, int v, TRPlotState& st, TRPlotNode& out, int& ierr) {
    const int p = IPROP(i);
    const double sp = PLEN(p) / NPLINC;
    const int above = st.KPYBG;
    st.KPYBG = 0;
    out.depth = PILEX(i) + (v - 1) * sp;
    const double m = out.depth + sp / 2.0;
    out.flag = m - GFREE(i) - GTOP(i) >= double(1e-6f) ? 1 : 0;
    out.npts = out.flag == 1 ? NPLQW : 0;
    out.rot.fill(0.0);
    out.trq.fill(0.0);
    if (out.flag == 0) return true;
    if (v == NPLINC + 1) {
        // The tip: the lower half of the segment above, when it was built.
        if (above == 1) {
            out.rot = st.rot;
            out.trq = st.trq;
        }
        return true;
    }
    std::array<double, NTZPT> rot{}, trq{};
    if (!half_segment(i, p, m, sp, rot, trq, ierr)) return false;
    if (above == 1) {
        CURVESUM(rot, trq, st.rot, st.trq, out.rot, out.trq);
    } else {
        out.rot = rot;
        out.trq = trq;
    }
    st.KPYBG = 1;
    st.rot = rot;
    st.trq = trq;
    return true;
}

}  // namespace kesta
