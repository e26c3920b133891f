// The generator frame shared by every p-y criterion.
//
// A p-y generator treats the nodes of one soil layer of one pile entry.  What
// all criteria share lives here: the cap pass and the node pass, the ground
// line test, the diameter (section or cap width), the group and depth
// multipliers, the soil movement, analysis mode (one point per node at its
// current deflection) and curve mode (whole curves, printed or stored), the
// rule below EPSDEF and the small-deflection warning of printed curves.
//
// A criterion is a small class derived from py::Criterion: its parameters at
// a node (with its layered-soil and resistance-integral rules), its curve
// p_c(y), its modulus es0 below EPSDEF, its default deflections, its printed
// block and its curve-kind code.  A generator builds its criterion on its own
// stack and hands it to py::generate, so generators keep no state between
// calls and run on many threads at once (one pile entry per thread).
//
// Node arrays: element i-1 of each span belongs to node i.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "model/table.h"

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
    std::span<const double> Y;    // lateral deflection
    std::span<double> ES;         // secant soil modulus (out)
    std::span<const double> SMY;  // soil movement, first lateral component
    std::span<const double> SMZ;  // soil movement, second lateral component
    std::span<double> FSM;        // ES times the movement magnitude (out)
    std::span<double> P;          // soil reaction (out)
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
    // Curve-kind code stored with the node for the curve data file.
    virtual int curve_kind() const = 0;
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
    // effective deflection y (a criterion without an initial modulus moves a
    // zero deflection to a point of its curve).
    virtual double analysis_deflection(double y) const { return y; }
    // Analysis mode: deflections below this take the modulus below EPSDEF.
    virtual double small_deflection() const;
    // Analysis mode: the modulus stored for a deflection below
    // small_deflection(), given the group multipliers (pmg, ymg) and the
    // factors along depth (pf, yf).
    virtual double small_modulus(double pmg, double ymg, double pf, double yf) const;

protected:
    ~Criterion() = default;
};

// Runs criterion c over the nodes LNODE1(G,L)..LNODE2(G,L) of layer L:
// the passes, analysis or curve mode, as the mode words say.  KERR is the
// status word of this call (PYCURVE's own copy).
void generate(Criterion& c, int p, int L, int& KERR, int G, int k, const NodeArrays& a);

// Multipliers of a node: the group multipliers of entry k (pmg, ymg), the
// reduction factors along depth of pile entry G (pf, yf), and their
// products pm and ym.
struct Multipliers {
    double pmg = 1.0, ymg = 1.0, pf = 1.0, yf = 1.0, pm = 1.0, ym = 1.0;
};
Multipliers multipliers(int G, int k, double z);

// Depth of the top of layer L below the ground line of pile entry G.
double true_top_depth(int G, int L);

// Whether node n is where the equivalent depth of its layer's top is still
// to be found: analysis mode, the first node of a lower layer, XEQ(G,L) not
// yet set.
bool layer_top_pending(const Node& n);

// Equivalent depth below the ground line of a node at depth z in layer L of
// pile entry G: its own depth x in layer 1, XEQ(G,L) + (z - XTOP(L)) below.
double equivalent_depth(int G, int L, double z, double x);

// Loading type of the current case as the curves use it: static exactly when
// KSTATC = 1, every other value cyclic.
bool static_loading();

// Writes a criterion's message block (a layout without items) on the runtime
// log and the echo file, as one whole block per file under the warning lock.
void warn_both(std::string_view layout);

}  // namespace py
}  // namespace kesta
