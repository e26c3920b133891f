// The local t-z curve table shared by the axial and torsional marches:
// TZDELTA, TZADD, TZLAYERS, TZSHAPES, TZDEPTH, the tip layer lookup TIPCODE
// and the zero checks of a clay tip (TIPZERO).  Reads the soil layers;
// writes the caller's table, and the tip warnings.
#include "curves/axtable.h"

#include <cmath>
#include <mutex>
#include <string>

#include "io/files.h"
#include "io/format.h"

#include "model/input.h"
#include "model/working.h"

namespace kesta {

// The float constants are widened to double, so 0.1 keeps its single-precision rounding in the
// depths built from it.
double TZDELTA() { return IUNITS == 2 ? double(0.00254f) : double(0.1f); }

void TZADD(TZTable& tab, double x, int code) {
    // tab.n is both the curve count and the next free index, so it must be below MXTZC on entry.
    const auto k = static_cast<std::size_t>(tab.n);
    tab.d[k] = x;
    tab.code[k] = code;
    tab.tmax[k] = 0.0;
    tab.phi[k] = 0.0;
    tab.t[k].fill(0.0);
    tab.z[k].fill(0.0);
    ++tab.n;
}

void TZLAYERS(TZTable& tab, double G) {
    const double delta = TZDELTA();
    for (int L = 1; L <= NLAYER; ++L) {
        // The offset leaves neighbouring layers' curves two deltas apart, so TZDEPTH passes from
        // one soil to the next over that short gap. With G = 0, delta = 0.1 and a bottom at 10,
        // the depths are 0.1, 5.05 and 9.9.
        const double top = (L == 1 ? G : XTOP(L)) + delta;
        TZADD(tab, top, LSOIL(L));
        TZADD(tab, (top + XBOT(L)) / 2.0, LSOIL(L));
        TZADD(tab, XBOT(L) - delta, LSOIL(L));
    }
}

// Call it once tmax and phi are set; TZADD leaves both at zero.
void TZSHAPES(TZTable& tab, int kptype, double D) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(tab.n); ++k) {
        const TZShape shape = TZCHOOSE(kptype, tab.code[k], tab.phi[k]);
        TZSHAPE(shape, D, tab.tmax[k], tab.phi[k], tab.t[k], tab.z[k]);
    }
}

bool TIPZERO(double e50, double q, int e50code, int qcode, std::string_view curve, int& ierr) {
    const double zero = double(1e-14f);
    std::string what;
    // When both values are zero, only the E50 code and warning come out; ierr is untouched when
    // both pass.
    if (std::fabs(e50) < zero) {
        ierr = e50code;
        what = "E50";
    } else if (std::fabs(q) < zero) {
        ierr = qcode;
        what = "COHESION";
    } else {
        return true;
    }
    const std::string text =
        "THE VALUE OF " + what + " AT TIP OF PILE IS EQUAL TO ZERO, " + std::string(curve) + " CURVE";
    std::lock_guard<std::mutex> lk(io::warning_lock());
    fmt::write(io::F_RESLT, R"L((/,29X,"**** WARNING ****",/,5X,A))L", text);
    fmt::write(io::F_RUNTM, R"L((/,29X,"**** WARNING ****",/,5X,A))L", text);
    return false;
}

double TZDEPTH(const TZTable& tab, double y, double v) {
    const auto n = static_cast<std::size_t>(tab.n);
    for (std::size_t k = 0; k < n; ++k) {
        if (y < tab.d[k]) {
            if (k == 0) return 0.0;
            const double tp = TZVALUE(tab.t[k - 1], tab.z[k - 1], v);
            const double tk = TZVALUE(tab.t[k], tab.z[k], v);
            // Earlier passes returned for y at d[k - 1] or shallower, so the divisor is positive.
            // Values 10 at depth 2 and 20 at depth 4 give 15 at depth 3.
            return tp + (tk - tp) * (y - tab.d[k - 1]) / (tab.d[k] - tab.d[k - 1]);
        }
        if (y == tab.d[k] || k + 1 == n) return TZVALUE(tab.t[k], tab.z[k], v);
    }
    // Reached only when the table is empty.
    return 0.0;
}

int TIPCODE(double x) {
    for (int L = 1; L <= NLAYER; ++L) {
        // A depth exactly on a boundary takes the code of the layer underneath.
        if (x < XBOT(L)) return LSOIL(L);
    }
    return NLAYER >= 1 ? LSOIL(NLAYER) : 0;
}

}  // namespace kesta
