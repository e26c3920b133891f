// Node set-up of a pile entry: NODE (three-dimensional analysis) and NODE2D
// (two-dimensional analysis).  Writes ZNODE, ZNODEP, LNODE1, LNODE2 of the
// pile entry, HINC of its property set and the layer-top slot NLAYER+1.
// Runs inside the parallel pile loops: the two shared values it stores are
// the same for every pile (HINC of a shared property set, the bottom of the
// deepest layer), so each is stored atomically and only when it differs.
// node_rows and node_rows_2d write NODEBLK of the pile entry too.
#include "pile/node.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "input/endcodes.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/pycache.h"
#include "model/working.h"

namespace kesta {

namespace {

void store_shared(double& slot, double value) {
    std::atomic_ref<double> ref(slot);
    if (ref.load(std::memory_order_relaxed) != value) ref.store(value, std::memory_order_relaxed);
}

void below_profile(int p, int& IERR, int code) {
    constexpr const char* layout =
        "(/,/,/,5X,'**** FATAL ERROR ****',/,5X,'THE PILE LENGTH, ',E10.2,'(',A3,')',"
        "', EXTENDS BELOW THE',/,5X,'BOTTOM OF THE DEEPEST LAYER.')";
    {
        std::lock_guard<std::mutex> lock(io::warning_lock());
        fmt::write(io::F_RESLT, layout, PLEN(p), ULLEN3);
        fmt::write(io::F_RUNTM, layout, PLEN(p), ULLEN3);
    }
    StatusWord(IERR).set(code);
}

void set_up(int i, double head, int code, int& IERR) {
    const int p = IPROP(i);
    const int n = NINCR(p);
    LNODE1.row(i).fill(0);
    LNODE2.row(i).fill(0);
    const double h = PLEN(p) / n;
    store_shared(HINC(p), h);
    const double dv = KBATDEP == 1 ? h * std::cos(GBATR(i)) : h;
    ZNODE(i, 1) = head;
    ZNODEP(i, 1) = head;

    if (KPYIN == 1 && IPYSET(i) > 0) {
        for (int j = 2; j <= n + 1; ++j) {
            ZNODE(i, j) = ZNODE(i, j - 1) + dv;
            ZNODEP(i, j) = ZNODEP(i, j - 1) + h;
        }
        return;
    }

    // Without a soil layer every pile reaches below the profile.
    if (NLAYER < 1) {
        below_profile(p, IERR, code);
        return;
    }
    const double bottom = XBOT(NLAYER);
    store_shared(XTOP(NLAYER + 1), bottom);
    int L = 1;
    for (int j = 1; j <= n + 1; ++j) {
        if (L <= NLAYER && XTOP(L) <= ZNODE(i, j)) {
            LNODE1(i, L) = j;
            ++L;
        }
        if (j > n) break;
        ZNODE(i, j + 1) = ZNODE(i, j) + dv;
        ZNODEP(i, j + 1) = ZNODEP(i, j) + h;
        if (ZNODE(i, j + 1) > bottom) {
            below_profile(p, IERR, code);
            return;
        }
    }
    const int tip = n + 1;
    if (L <= NLAYER) LNODE1(i, L) = tip;
    for (int l = 1; l < NLAYER; ++l) {
        LNODE2(i, l) = XBOT(l) >= ZNODE(i, tip) ? tip : LNODE1(i, l + 1) - 1;
    }
    LNODE2(i, NLAYER) = tip;
}

}  // namespace

void NODE(int i, int& IERR) { set_up(i, PILEX(i), IERR_BELOW, IERR); }

void NODE2D(int i, int& IERR) { set_up(i, GTOP(i), IERR_BELOW2D, IERR); }

namespace {

// The node set-up `build` of pile entry i (kind 3 or 2) once per analysis point.
template <class Build>
void once_per_point(int i, int kind, int& IERR, const Build& build) {
    if (PYPOINT == 0) {
        build(i, IERR);
        return;
    }
    NodePile& block = NODEBLK(i);
    if (block.point == PYPOINT && block.kind == kind) return;
    block.point = 0;
    int code = 0;
    build(i, code);
    if (code != 0) {
        StatusWord(IERR).set(code);
        return;
    }
    block.point = PYPOINT;
    block.kind = kind;
}

}  // namespace

void node_rows(int i, int& IERR) { once_per_point(i, 3, IERR, NODE); }

void node_rows_2d(int i, int& IERR) { once_per_point(i, 2, IERR, NODE2D); }

}  // namespace kesta
