// Test fixture for the pile-head responses: clears the curve tables, the
// warning words and the case words they read, and stores head curves.
#pragma once

#include <initializer_list>
#include <utility>

#include "model/axial.h"
#include "model/control.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/pilewarn.h"

namespace kesta::test {

inline void clear_head_curves() {
    NLSUPT.fill(0);
    LSUDSP.fill(0.0);
    LSULOD.fill(0.0);
    NLSGPT.fill(0);
    LSGDSP.fill(0.0);
    LSGLOD.fill(0.0);
    NTRUPT.fill(0);
    TRUROT.fill(0.0);
    TRUTRQ.fill(0.0);
    NTRPT.fill(0);
    TRROT.fill(0.0);
    TRTORQ.fill(0.0);
    ILSCUR.fill(0);
    ITRCUR.fill(0);
    PFAXL.fill(1.0);
    KWMAX = 0;
    KINFVEC = 0;
    NWPULL = NWBEAR = NWTORS = 0;
    KAXVAR = 0;
    KSTAT = 0;
}

// Points (x, y) of row `row` of a curve table pair, with the count.
template <class X, class Y, class N>
void set_curve(X& xs, Y& ys, N& count, int row, std::initializer_list<std::pair<double, double>> pts) {
    int k = 0;
    for (const auto& [x, y] : pts) {
        ++k;
        xs(row, k) = x;
        ys(row, k) = y;
    }
    count(row) = k;
}

}  // namespace kesta::test
