// The generator frame: passes, diameter, multipliers, soil movement,
// analysis mode and curve mode (print or store) for one layer of one pile
// entry, and the read-back of a pile's depth-only block.  Writes the
// caller's node arrays, CAPRES(G), in analysis mode the entries of the
// block being filled (its own pile entry's), and in curve mode the
// curve-store area, the node's curve kind and position KPYNOD, KPYBG and
// PYXBG, and the printed curves (main thread only).
#include "curves/pyframe.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <mutex>

#include "curves/pycurve.h"
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/table.h"
#include "model/working.h"

namespace kesta::py {

namespace {

constexpr int DEFAULT_POINTS = 17;

// Node depth within the cap, [GTOP - CAPTHK, GTOP].
bool within_cap(int G, double z) { return z >= GTOP(G) - CAPTHK && z <= GTOP(G); }


// Deflection of point k of a whole curve of n points.
double curve_deflection(const Criterion& c, int k) {
    if (NPYPTS <= 0) return c.default_deflection(k);
    return KPYSTORE == KPYSTORE_PRINT ? PYDEPTH(IPYCUR, k) : PYPLTY(k);
}

// One node in curve mode: the heading and the points, printed or stored.
void curve_node(const Criterion& c, const Node& n, const Multipliers& mu) {
    const double pm = mu.pm, ym = mu.ym;
    // At most the 25 points the curve tables hold.
    const int npts = NPYPTS > 0 ? std::min(NPYPTS, MXPYD) : DEFAULT_POINTS;
    // The cap pass gives unmultiplied pairs (for most criteria).
    const bool plain = n.pass == 1 && KCAPPR == 1 && c.plain_cap_pairs();
    if (KPYSTORE == KPYSTORE_PRINT) c.print_heading(n);
    for (int k = 1; k <= npts; ++k) {
        const double yk = curve_deflection(c, k);
        const double pk = reaction(c, yk);
        const double y = plain ? yk : ym * yk;
        const double p = plain ? pk : pm * pk;
        if (KPYSTORE == KPYSTORE_PRINT) {
            c.print_point(y, p);
            if (k >= 2 && yk < EPSDEF && c.warns_small_deflection()) {
                fmt::write(io::F_ECHO,
                           "(/,29X,'**** WARNING ****',/,5X,'DEFLECTION IS LESS THAN 1.0E-14.  "
                           "THE PROGRAM',/,5X,'USED A SOIL MODULUS OF ',E12.4)",
                           c.es0());
            }
        } else {
            PYSTY(k) = y;
            PYSTP(k) = p;
        }
        if (n.pass == 1) CAPRES(n.G) = pk;
    }
}

// The next entry of block b for node i of the pass, cleared (code 0: a node
// above the ground line); null when the block is full, which leaves the
// block unusable (n < 0).
PyEntry* next_entry(PyPile& b, int i, int pass) {
    if (b.n < 0) return nullptr;
    if (b.n >= MXPYE) {
        b.n = -1;
        return nullptr;
    }
    PyEntry& e = b.e[static_cast<std::size_t>(b.n++)];
    e = PyEntry{};
    e.i = static_cast<std::int16_t>(i);
    e.pass = static_cast<std::int8_t>(pass);
    return &e;
}

using Replay = void (*)(const PyEntry&, int, int, const NodeArrays&);

// The read-back of each family, in the order of py::Family.
struct ReplayRow {
    Family family;
    Replay replay;
};
constexpr ReplayRow REPLAY[] = {
    {F_SOFT_CLAY, replay_soft_clay},
    {F_STIFF_CLAY_WET, replay_stiff_clay_wet},
    {F_STIFF_CLAY, replay_stiff_clay},
    {F_SAND, replay_sand},
    {F_API_SAND, replay_api_sand},
    {F_LIQUEFIED_SAND, replay_liquefied_sand},
    {F_WEAK_ROCK, replay_weak_rock},
    {F_VUGGY_LIMESTONE, replay_vuggy_limestone},
    {F_ELASTIC, replay_elastic},
};

// Every family has its read-back, row f-1 that of family f.  (The rows are
// counted, not their functions compared with null: a function's address is
// no constant under every build.)
constexpr bool every_family_read_back() {
    if (std::size(REPLAY) != std::size_t{NFAMILY}) return false;
    for (std::size_t f = 1; f <= std::size(REPLAY); ++f)
        if (REPLAY[f - 1].family != static_cast<int>(f)) return false;
    return true;
}
static_assert(every_family_read_back(), "REPLAY: the read-back of every family of py::Family, in its order");

}  // namespace

void replay_block(const PyPile& b, int G, int k, const NodeArrays& a) {
    for (int j = 0; j < b.n; ++j) {
        const PyEntry& e = b.e[static_cast<std::size_t>(j)];
        if (e.code == 0) {
            at(a.ES, e.i) = 0.0;
        } else {
            REPLAY[static_cast<std::size_t>(e.code - 1)].replay(e, G, k, a);
        }
    }
}

void Criterion::print_point(double y, double p) const {
    WRBLNK(io::F_ECHO, 21);
    WRREAL(io::F_ECHO, 20, 5, y);
    WRREAL(io::F_ECHO, 20, 5, KIPDIV(p));
    WREOL(io::F_ECHO);
    fmt::write(io::F_PLOT, plot_point_layout(), y, p);
}

bool static_loading() { return KSTATC == 1; }

void warn_both(std::string_view layout) {
    std::lock_guard<std::mutex> lock(io::warning_lock());
    fmt::write(io::F_RUNTM, layout);
    fmt::write(io::F_ECHO, layout);
}

Multipliers multipliers(int G, int k, double z) {
    Multipliers m;
    m.pmg = m.pm = PMULTP(k);
    m.ymg = m.ym = PMULTY(k);
    if (KPMULT == 1 && PMTAB(G) > 0) {
        int t = 0;
        PYMULT(G, t, z, m.pf, m.yf);
        m.pm *= m.pf;
        m.ym *= m.yf;
    }
    return m;
}

double true_top_depth(int G, int L) { return XTOP(L) - GTOP(G) - GFREE(G); }

bool layer_top_pending(const Node& n) {
    return n.layered && n.L > 1 && n.i == n.first && XEQ(n.G, n.L) < BELOW_GROUND;
}

double equivalent_depth(int G, int L, double z, double x) {
    return L == 1 ? x : XEQ(G, L) + (z - XTOP(L));
}

void generate(Criterion& c, int p, int L, int& KERR, int G, int k, const NodeArrays& a) {
    const bool curves = KPYGEN != KPYGEN_ANALYSIS;
    const int first = LNODE1(G, L);
    const int last = LNODE2(G, L);
    const bool cap = c.cap_pass();
    const int curve_kind = soil::criterion(LSOIL(L)).curve_kind;
    for (int pass = cap && KCAPPR > 0 ? 1 : 2; pass <= 2; ++pass) {
        int i0 = first, i1 = last;
        if (pass == 1) {
            // The cap node: node 1 when it lies in the layer (and, for whole
            // curves, within the cap).
            if (first != 1 || (curves && !within_cap(G, ZNODE(G, 1)))) continue;
            i1 = 1;
        }
        Node n;
        n.p = p;
        n.L = L;
        n.G = G;
        n.k = k;
        n.first = i0;
        n.pass = pass;
        n.layered = KPYOP == KPYOP_ANALYSIS;
        n.i = i0;
        n.z = ZNODE(G, i0);
        c.begin_pass(n);
        for (int i = i0; i <= i1; ++i) {
            n.i = i;
            n.z = ZNODE(G, i);
            if (cap && curves && pass == 2 && KCAPPR == 1 && within_cap(G, n.z)) continue;
            n.x = n.z - GTOP(G) - GFREE(G);
            at(a.ES, i) = 0.0;
            if (curves && KPYSTORE == KPYSTORE_STORE) {
                KPYNOD = curve_kind;
                KPYBG = n.x >= BELOW_GROUND ? 1 : 0;
                PYXBG = n.x;
            }
            PyEntry* e = a.record != nullptr ? next_entry(*a.record, i, pass) : nullptr;
            if (n.x < BELOW_GROUND) continue;
            const bool cap_width = cap && (KCAPDIAM == KCAPDIAM_CAP || (pass == 1 && KCAPPR == 1));
            n.b = cap_width ? CAPWID : SECDIA(G, p, ZNODEP(G, i));
            if (!c.prepare(n, KERR)) return;
            const Multipliers mu = multipliers(G, k, n.z);
            if (curves) {
                curve_node(c, n, mu);
            } else {
                respond(c, G, i, pass == 1, a, mu);
                if (e != nullptr) {
                    c.store(*e);
                    e->pf = mu.pf;
                    e->yf = mu.yf;
                }
            }
        }
    }
}

}  // namespace kesta::py
