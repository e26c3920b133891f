// The generator frame: passes, diameter, multipliers, soil movement,
// analysis mode and curve mode (print or store) for one layer of one pile
// entry.  Writes the caller's node arrays, CAPRES(G), and in curve mode the
// curve-store area and the printed curves (main thread only).
#include "curves/pyframe.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>

#include "curves/pycurve.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/table.h"
#include "model/working.h"
#include "run/lookups.h"
#include "run/units.h"

namespace kesta::py {

namespace {

constexpr int DEFAULT_POINTS = 17;

// Node depth within the cap, [GTOP - CAPTHK, GTOP].
bool within_cap(int G, double z) { return z >= GTOP(G) - CAPTHK && z <= GTOP(G); }


// The criterion's reaction at deflection y (unmultiplied): the curve, or the
// modulus es0 below EPSDEF.
double reaction(const Criterion& c, double y) { return y < EPSDEF ? c.es0() * y : c.curve(y); }

// One node in analysis mode.
void analysis_node(const Criterion& c, const Node& n, const NodeArrays& a, const Multipliers& mu) {
    const double pm = mu.pm, ym = mu.ym;
    const bool moving = KPYOP == 0 && NSMOV > 0;
    double m = 0.0;
    if (moving) {
        const double sy = at(a.SMY, n.i), sz = at(a.SMZ, n.i);
        m = std::sqrt(sy * sy + sz * sz);
    }
    const double Yi = at(a.Y, n.i);
    const double y = c.analysis_deflection(std::fabs(Yi - m));
    double p;
    double es;
    if (y < c.small_deflection()) {
        es = c.small_modulus(mu.pmg, mu.ymg, mu.pf, mu.yf);
        p = pm * c.es0() * y;
    } else {
        p = pm * c.curve(y);
        const double den = y * ym;
        // A zero y-multiplier leaves no secant: the node takes the initial modulus.
        es = den != 0.0 ? p / den : c.es0();
    }
    at(a.ES, n.i) = es;
    if (moving) at(a.FSM, n.i) = es * m;
    at(a.P, n.i) = Yi > m ? -p : p;
    if (n.pass == 1) CAPRES(n.G) = reaction(c, y);
}

// Deflection of point k of a whole curve of n points.
double curve_deflection(const Criterion& c, int k) {
    if (NPYPTS <= 0) return c.default_deflection(k);
    return KPYSTORE == 0 ? PYDEPTH(IPYCUR, k) : PYPLTY(k);
}

// One node in curve mode: the heading and the points, printed or stored.
void curve_node(const Criterion& c, const Node& n, const Multipliers& mu) {
    const double pm = mu.pm, ym = mu.ym;
    // At most the 25 points the curve tables hold.
    const int npts = NPYPTS > 0 ? std::min(NPYPTS, MXPYD) : DEFAULT_POINTS;
    // The cap pass gives unmultiplied pairs (for most criteria).
    const bool plain = n.pass == 1 && KCAPPR == 1 && c.plain_cap_pairs();
    if (KPYSTORE == 0) c.print_heading(n);
    for (int k = 1; k <= npts; ++k) {
        const double yk = curve_deflection(c, k);
        const double pk = reaction(c, yk);
        const double y = plain ? yk : ym * yk;
        const double p = plain ? pk : pm * pk;
        if (KPYSTORE == 0) {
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

}  // namespace

void Criterion::print_point(double y, double p) const {
    WRBLNK(io::F_ECHO, 21);
    WRREAL(io::F_ECHO, 20, 5, y);
    WRREAL(io::F_ECHO, 20, 5, KIPDIV(p));
    WREOL(io::F_ECHO);
    fmt::write(io::F_PLOT, plot_point_layout(), y, p);
}

double Criterion::small_deflection() const { return EPSDEF; }

double Criterion::small_modulus(double, double, double, double) const { return es0(); }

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
    const bool curves = KPYGEN != 0;
    const int first = LNODE1(G, L);
    const int last = LNODE2(G, L);
    const bool cap = c.cap_pass();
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
        n.layered = KPYOP == 0;
        n.i = i0;
        n.z = ZNODE(G, i0);
        c.begin_pass(n);
        for (int i = i0; i <= i1; ++i) {
            n.i = i;
            n.z = ZNODE(G, i);
            if (cap && curves && pass == 2 && KCAPPR == 1 && within_cap(G, n.z)) continue;
            n.x = n.z - GTOP(G) - GFREE(G);
            at(a.ES, i) = 0.0;
            if (curves && KPYSTORE == 1) {
                KPYNOD = c.curve_kind();
                KPYBG = n.x >= BELOW_GROUND ? 1 : 0;
                PYXBG = n.x;
            }
            if (n.x < BELOW_GROUND) continue;
            const bool cap_width = cap && (KCAPDIAM == 1 || (pass == 1 && KCAPPR == 1));
            n.b = cap_width ? CAPWID : SECDIA(G, p, ZNODEP(G, i));
            if (!c.prepare(n, KERR)) return;
            const Multipliers mu = multipliers(G, k, n.z);
            if (curves) {
                curve_node(c, n, mu);
            } else {
                analysis_node(c, n, a, mu);
            }
        }
    }
}

}  // namespace kesta::py
