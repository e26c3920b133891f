// The local t-z curve table shared by the axial and torsional marches:
// TZDELTA, TZADD, TZDEPTH and the tip layer lookup TIPCODE.  Reads the soil
// layers; writes only the caller's table.
#include "curves/axtable.h"

#include "model/input.h"
#include "model/working.h"

namespace kesta {

double TZDELTA() { return IUNITS == 2 ? double(0.00254f) : double(0.1f); }

void TZADD(TZTable& tab, double x, int code) {
    const auto k = static_cast<std::size_t>(tab.n);
    tab.d[k] = x;
    tab.code[k] = code;
    tab.tmax[k] = 0.0;
    tab.phi[k] = 0.0;
    tab.t[k].fill(0.0);
    tab.z[k].fill(0.0);
    ++tab.n;
}

double TZDEPTH(const TZTable& tab, double y, double v) {
    const auto n = static_cast<std::size_t>(tab.n);
    for (std::size_t k = 0; k < n; ++k) {
        if (y < tab.d[k]) {
            if (k == 0) return 0.0;
            const double tp = TZVALUE(tab.t[k - 1], tab.z[k - 1], v);
            const double tk = TZVALUE(tab.t[k], tab.z[k], v);
            return tp + (tk - tp) * (y - tab.d[k - 1]) / (tab.d[k] - tab.d[k - 1]);
        }
        if (y == tab.d[k] || k + 1 == n) return TZVALUE(tab.t[k], tab.z[k], v);
    }
    return 0.0;
}

int TIPCODE(double x) {
    for (int L = 1; L <= NLAYER; ++L) {
        if (x < XBOT(L)) return LSOIL(L);
    }
    return NLAYER >= 1 ? LSOIL(NLAYER) : 0;
}

}  // namespace kesta
