// The pieces the two rigid-cap solutions build their parts of the stepping
// frame from (foundation/capparts.h): the progress layouts, the debug
// records of an iteration and the first iteration's treatment of the
// tangent.  Writes the iteration debug file.
#include "foundation/capparts.h"

#include <cmath>

#include "io/format.h"
#include "model/control.h"
#include "model/input.h"

namespace kesta {

std::string CAPLAYOUT(int kind, std::string layout) {
    if (kind == KIND_COMB) layout.replace(layout.find("LOAD CASE "), 10, "LOAD COMB ");
    return layout;
}

int CAPCOUNT(int kind) { return kind == KIND_COMB ? NLCOMB : NLCASE; }

bool CAPPLAIN() { return NPOINTS == 1 || IPOINT == NPOINTS; }

void CAPDEBUGHEAD(int iter) {
    fmt::list(io::F_DEBUG);
    fmt::list(io::F_DEBUG, iter);
}

void CAPDEBUGSET(const std::array<const char*, 6>& layouts,
                 const std::array<std::span<const double>, 6>& v) {
    for (std::size_t k = 0; k < 6; ++k) fmt::write(io::F_DEBUG, layouts[k], fmt::each(v[k]));
}

void CAPSYMM(std::span<double> K, int n) {
    const auto at = [&](int i, int j) -> double& {
        return K[static_cast<std::size_t>((i - 1) + (j - 1) * n)];
    };
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) at(i, j) = at(j, i) = 0.5 * (at(i, j) + at(j, i));
}

void CAPLIMIT(std::span<double> K, int n) {
    const auto at = [&](int i, int j) -> double& {
        return K[static_cast<std::size_t>((i - 1) + (j - 1) * n)];
    };
    for (int i = 1; i <= n; ++i) {
        const double lim = 0.5 * std::fabs(at(i, i));
        for (int j = 1; j <= n; ++j) {
            if (j == i) continue;
            if (std::fabs(at(i, j)) > lim) at(i, j) = std::copysign(lim, at(i, j));
            if (std::fabs(at(j, i)) > lim) at(j, i) = std::copysign(lim, at(j, i));
        }
    }
}

}  // namespace kesta
