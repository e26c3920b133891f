// The generator frame shared by every p-y criterion.
//
// A p-y generator treats the nodes of one soil layer of one pile entry.  What
// all criteria share lives here: the cap pass and the node pass, the ground
// line test, the diameter (section or cap width), the group and depth
// multipliers, the soil movement, analysis mode (one point per node at its
// current deflection) and curve mode (whole curves, printed or stored), the
// rule below EPSDEF and the small-deflection warning of printed curves.
//
// A criterion is a small class derived from py::CriterionOf<Curve>: its
// parameters at a node (with its layered-soil and resistance-integral
// rules), its printed block and default deflections (its curve kind in the
// curve data file is a column of its row, model/criteria.h); the
// Curve, a plain struct, holds the node's curve constants and gives p_c(y),
// the modulus es0 below EPSDEF and the small-deflection rules.  A generator
// builds its criterion on its own stack and hands it to py::generate, so
// generators keep no state between calls and run on many threads at once
// (one pile entry per thread).
//
// In analysis mode the frame can record what it treated into the pile's
// depth-only block (model/pycache.h): per node the Curve and the reduction
// factors along depth.  Reading the block back (py::replay_block) writes the
// node arrays with the same arithmetic, evaluating only the deflection-
// dependent part of each curve.
//
// The routines defined here write the caller's node arrays, CAPRES(G) of
// the cap node (respond) and PUSUM(G,L) of the node's layer
// (add_resistance), always of the pile entry being evaluated.
//
// Node arrays: element i-1 of each span belongs to node i.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "model/input.h"
#include "model/pycache.h"
#include "model/table.h"
#include "model/working.h"

namespace kesta {

// Sand coefficient curves (static and cyclic A), ten values each against the
// ten z/b abscissae that the sand generators supply.
inline constexpr std::array<double, 10> ASANDC{
    double(0.75f), double(0.93f), double(1.07f), double(1.11f), double(1.03f),
    double(0.98f), double(0.94f), double(0.90f), double(0.88f), double(0.88f)};
inline constexpr std::array<double, 10> ASANDS{
    double(2.83f), double(2.48f), double(2.11f), double(1.76f), double(1.48f),
    double(1.23f), double(1.06f), double(0.90f), double(0.88f), double(0.88f)};

namespace py {

// Depth below the ground line from which a node counts as below it
// (single-precision 1e-6).
inline constexpr double BELOW_GROUND = double(1e-6f);

// The caller's node arrays (element i-1 belongs to node i).
struct NodeArrays {
    std::span<const double> Y;    // lateral deflection relative to the soil movement
    std::span<double> ES;         // secant soil modulus (out)
    std::span<const double> SMY;  // soil movement, first lateral component
    std::span<const double> SMZ;  // soil movement, second lateral component
    std::span<double> FSM;        // ES times the movement magnitude (out)
    std::span<double> P;          // soil reaction (out)
    // Analysis mode: the pile's depth-only block being filled (null: none).
    PyPile* record = nullptr;
};

// Element of node i in a node array.
template <class T>
T& at(std::span<T> a, int i) {
#ifdef KESTA_BOUNDS_CHECK
    if (i < 1 || static_cast<std::size_t>(i) > a.size())
        table_index_fault(i, 1, static_cast<int>(a.size()));
#endif
    return a[static_cast<std::size_t>(i - 1)];
}

// Magnitude of the soil movement of node i.
inline double movement_magnitude(const NodeArrays& a, int i) {
    const double sy = at(a.SMY, i), sz = at(a.SMZ, i);
    return std::sqrt(sy * sy + sz * sz);
}

// One node as the frame hands it to a criterion.
struct Node {
    int p = 0;        // property set used by the section lookups
    int L = 0;        // soil layer
    int G = 0;        // pile entry
    int k = 0;        // pile entry of the group multipliers
    int i = 0;        // node
    int first = 0;    // first node of the layer in this pass
    int pass = 2;     // 1 cap pass, 2 node pass
    double z = 0.0;   // depth below the origin, ZNODE(G,i)
    double x = 0.0;   // depth below the ground line
    double b = 0.0;   // diameter (section, or cap width)
    bool layered = false;  // KPYOP = 0: equivalent depths of lower layers are active
};

class Criterion {
public:
    // Start of a pass over nodes first..last of the layer (called only when
    // the pass treats at least one node): resets the criterion's running
    // resistance integral.
    virtual void begin_pass(const Node& first) = 0;
    // Parameters, ultimate resistance and resistance integral at node n (a
    // node below the ground line).  Returns false when a lookup stored an end
    // code in KERR: the generator then stops at once.
    virtual bool prepare(const Node& n, int& KERR) = 0;
    // The curve p_c(y) at the prepared node, y >= EPSDEF.
    virtual double curve(double y) const = 0;
    // Secant modulus used below EPSDEF (not multiplied).
    virtual double es0() const = 0;
    // Deflection k (1..17) of a whole curve with the default points.
    virtual double default_deflection(int k) const = 0;
    // Heading and parameter block of a printed curve (echo file and the
    // depth record of the plot output file).
    virtual void print_heading(const Node& n) const = 0;
    // Whether a printed point below EPSDEF (k >= 2) gets the warning.
    virtual bool warns_small_deflection() const { return false; }
    // Layout of a point record on the plot output file.
    virtual std::string_view plot_point_layout() const { return "(1P,2(1X,G15.8))"; }
    // One printed point (y, p in internal units): the echo-file row (21
    // blanks, y and p in width 20 with 5 digits) and the plot-file record.
    virtual void print_point(double y, double p) const;
    // Whether the criterion makes the cap pass and consults the cap options
    // (KCAPPR, KCAPDIAM); without them every node uses its section diameter.
    virtual bool cap_pass() const { return true; }
    // Whether the cap pass of a whole curve gives the unmultiplied pairs.
    virtual bool plain_cap_pairs() const { return true; }
    // Analysis mode: the deflection at which the curve is evaluated for the
    // magnitude y of the relative deflection (a criterion without an initial modulus moves a
    // zero deflection to a point of its curve).
    virtual double analysis_deflection(double y) const = 0;
    // Analysis mode: deflections below this take the modulus below EPSDEF.
    virtual double small_deflection() const = 0;
    // Analysis mode: the modulus stored for a deflection below
    // small_deflection(), given the group multipliers (pmg, ymg) and the
    // factors along depth (pf, yf).
    virtual double small_modulus(double pmg, double ymg, double pf, double yf) const = 0;
    // Copies the curve constants of the prepared node into entry e.
    virtual void store(PyEntry& e) const = 0;

protected:
    ~Criterion() = default;
};

// The families of curve constants a depth-only block holds (PyEntry::code);
// each has its row in the read-back table REPLAY (curves/pyframe.cpp).
enum Family : int {
    F_SOFT_CLAY = 1,
    F_STIFF_CLAY_WET = 2,
    F_STIFF_CLAY = 3,
    F_SAND = 4,
    F_API_SAND = 5,
    F_LIQUEFIED_SAND = 6,
    F_WEAK_ROCK = 7,
    F_VUGGY_LIMESTONE = 8,
    F_ELASTIC = 9,
    NFAMILY = 9,
};

// The small-deflection rules most curves share (a Curve derives from
// CurveRules<Curve> and hides what it does otherwise).
template <class Curve>
struct CurveRules {
    double analysis_deflection(double y) const { return y; }
    double small_deflection() const { return EPSDEF; }
    double small_modulus(double, double, double, double) const {
        return static_cast<const Curve&>(*this).es0();
    }
};

// A criterion whose node constants are the plain struct Curve (member cv_).
template <class Curve>
class CriterionOf : public Criterion {
    static_assert(std::is_trivially_copyable_v<Curve>);
    static_assert(sizeof(Curve) <= sizeof(PyEntry::w));
    static_assert(Curve::FAMILY >= 1 && Curve::FAMILY <= NFAMILY, "a Curve's family is one of py::Family");

public:
    double curve(double y) const override { return cv_.curve(y); }
    double es0() const override { return cv_.es0(); }
    double analysis_deflection(double y) const override { return cv_.analysis_deflection(y); }
    double small_deflection() const override { return cv_.small_deflection(); }
    double small_modulus(double pmg, double ymg, double pf, double yf) const override {
        return cv_.small_modulus(pmg, ymg, pf, yf);
    }
    void store(PyEntry& e) const override {
        e.code = static_cast<std::int8_t>(Curve::FAMILY);
        std::memcpy(e.w.data(), &cv_, sizeof(Curve));
    }

protected:
    ~CriterionOf() = default;
    Curve cv_{};
};

// Multipliers of a node: the group multipliers of entry k (pmg, ymg), the
// reduction factors along depth of pile entry G (pf, yf), and their
// products pm and ym.
struct Multipliers {
    double pmg = 1.0, ymg = 1.0, pf = 1.0, yf = 1.0, pm = 1.0, ym = 1.0;
};
Multipliers multipliers(int G, int k, double z);

// The multipliers of a recorded node: the group multipliers of entry k as
// they stand, the factors along depth as recorded.
inline Multipliers recorded_multipliers(const PyEntry& e, int G, int k) {
    Multipliers m;
    m.pmg = m.pm = PMULTP(k);
    m.ymg = m.ym = PMULTY(k);
    if (KPMULT == 1 && PMTAB(G) > 0) {
        m.pf = e.pf;
        m.yf = e.yf;
        m.pm *= m.pf;
        m.ym *= m.yf;
    }
    return m;
}

// The unmultiplied reaction of curve c at deflection y: the curve, or the
// modulus es0 below EPSDEF.
template <class C>
double reaction(const C& c, double y) {
    return y < EPSDEF ? c.es0() * y : c.curve(y);
}

// Analysis mode, node i of pile entry G with the multipliers mu: the secant
// modulus, the modulus times the soil movement and the reaction at the
// node's displacement relative to the soil, Y(i) (the caller forms it); at
// the cap node also CAPRES(G).  C is a criterion or its Curve.
template <class C>
void respond(const C& c, int G, int i, bool cap_node, const NodeArrays& a, const Multipliers& mu) {
    const double pm = mu.pm, ym = mu.ym;
    const bool moving = KPYOP == KPYOP_ANALYSIS && NSMOV > 0;
    const double Yi = at(a.Y, i);
    const double y = c.analysis_deflection(std::fabs(Yi));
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
    at(a.ES, i) = es;
    if (moving) at(a.FSM, i) = es * movement_magnitude(a, i);
    at(a.P, i) = Yi > 0.0 ? -p : p;
    if (cap_node) CAPRES(G) = reaction(c, y);
}

// One recorded node of a Curve read back from its block.
template <class Curve>
void replay(const PyEntry& e, int G, int k, const NodeArrays& a) {
    Curve c;
    std::memcpy(static_cast<void*>(&c), e.w.data(), sizeof(Curve));
    respond(c, G, e.i, e.pass == 1, a, recorded_multipliers(e, G, k));
}

// The read-back of each family (one per criterion file).
void replay_soft_clay(const PyEntry& e, int G, int k, const NodeArrays& a);
void replay_stiff_clay_wet(const PyEntry& e, int G, int k, const NodeArrays& a);
void replay_stiff_clay(const PyEntry& e, int G, int k, const NodeArrays& a);
void replay_sand(const PyEntry& e, int G, int k, const NodeArrays& a);
void replay_api_sand(const PyEntry& e, int G, int k, const NodeArrays& a);
void replay_liquefied_sand(const PyEntry& e, int G, int k, const NodeArrays& a);
void replay_weak_rock(const PyEntry& e, int G, int k, const NodeArrays& a);
void replay_vuggy_limestone(const PyEntry& e, int G, int k, const NodeArrays& a);
void replay_elastic(const PyEntry& e, int G, int k, const NodeArrays& a);

// Writes the node arrays of pile entry G from its filled block, entry by
// entry in the order recorded; k is the pile entry of the group multipliers.
void replay_block(const PyPile& b, int G, int k, const NodeArrays& a);

// Runs criterion c over the nodes LNODE1(G,L)..LNODE2(G,L) of layer L:
// the passes, analysis or curve mode, as the mode words say.  KERR is the
// status word of this call (PYCURVE's own copy).
void generate(Criterion& c, int p, int L, int& KERR, int G, int k, const NodeArrays& a);

// Depth of the top of layer L below the ground line of pile entry G.
double true_top_depth(int G, int L);

// Whether node n is where the equivalent depth of its layer's top is still
// to be found: analysis mode, the first node of a lower layer, XEQ(G,L) not
// yet set.
bool layer_top_pending(const Node& n);

// Equivalent depth below the ground line of a node at depth z in layer L of
// pile entry G: its own depth x in layer 1, XEQ(G,L) + (z - XTOP(L)) below.
double equivalent_depth(int G, int L, double z, double x);

// The secant at EPSDEF of the clay curve 0.5 pu (y/y50)^(1-e), the modulus
// used below EPSDEF (0 without a reference deflection).
inline double secant_at_epsdef(double pu, double y50, double e) {
    if (!(y50 > 0.0)) return 0.0;
    return 0.5 * pu * std::pow(y50 / EPSDEF, e) / y50;
}

// Spacing of the nodes of pile entry G below node i (above it at the tip).
inline double spacing_below(int G, int i) {
    const int tip = NPNODE(G);
    const int j = i < tip ? i : i - 1;
    return ZNODE(G, j + 1) - ZNODE(G, j);
}

// The running resistance integral s of node n's layer, for the equivalent
// depths of the layers below: s grows by `step`, and at the layer's last
// node by the rest of the layer below it at the resistance pu; PUSUM(G,L)
// then holds s.
inline void add_resistance(const Node& n, double& s, double step, double pu) {
    s += step;
    if (n.i == LNODE2(n.G, n.L)) s += (XBOT(n.L) - n.z) * pu;
    PUSUM(n.G, n.L) = s;
}

// Loading type of the current case as the curves use it: static exactly when
// KSTATC = 1, every other value cyclic.
bool static_loading();

// Writes a criterion's message block (a layout without items) on the runtime
// log and the echo file, as one whole block per file under the warning lock.
void warn_both(std::string_view layout);

}  // namespace py
}  // namespace kesta
