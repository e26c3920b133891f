// The p-y dispatcher and the routines every p-y generator shares.
//
//  PYCURVE  walks the soil layers of one pile entry and calls the generator
//           of each layer's soil code for the nodes of the pile in it.
//  PYMULT   reduction factors along depth (p- and y-factor) of a pile entry.
//  EQDEPTH  equivalent depth of the top of a lower layer in layered soil.
//
// Node arrays: element i-1 of each span belongs to node i; they hold at
// least NINCR(IPROP(G))+1 elements.  Everything here is reentrant: it is
// called from the parallel pile loops, one pile entry per thread.  The
// file of each routine names the tables it writes (PYCURVE and PYBLOCKS:
// curves/pycurve.cpp; each generator: its criterion's file; EQDEPTH: XEQ);
// the scope PyPoint, defined here, writes PYPOINT back as it found it.
//
// The floor curves (curves/): the soil response curves (p-y, axial load
// transfer, load-settlement, torque-rotation) and the curve files; it may use
// model, io and input.
#pragma once

#include <array>
#include <span>
#include <type_traits>

#include "curves/pyframe.h"
#include "model/criteria.h"
#include "model/pycache.h"

namespace kesta {

// p: property set for the section lookups; KERR: status word; G: pile entry
// evaluated; k: pile entry of the group multipliers.  Y: the lateral
// deflection of each node relative to the free-field soil movement (signed
// in one bending plane, the magnitude of the relative displacement in two);
// in analysis mode every spring is evaluated at |Y|, and P is the reaction
// against Y.  SMY, SMZ: the movement of each node, which FSM multiplies by
// its modulus.
void PYCURVE(int p, int& KERR, int G, int k, std::span<const double> Y, std::span<double> ES,
             std::span<const double> SMY, std::span<const double> SMZ, std::span<double> FSM,
             std::span<double> P);

// A p-y generator: (p, L, KERR, G, k, node arrays).  p and L are copies.
using PyGenerator = void (*)(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);

// Soft clay criteria.
void PYSCLAY(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);  // code 1
void PYSCLJ(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);   // code 13
void PYSCLK(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);   // code 14

// Stiff clay criteria.
void PYSTCFW(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);  // code 2
void PYSTCL(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);   // code 3
void PYSTCLK(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);  // code 10

// Sand and silt criteria.
void PYSAND(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);   // code 4
void PYSILT(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);   // code 7
void PYAPISD(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);  // code 8
void PYLIQS(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);   // code 11

// Rock criteria.
void PYVUGLS(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);  // code 6
void PYWROCK(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);  // code 9

// Elastic subgrade (code 12) and user-defined p-y curves (code 5; no status).
void PYELAS(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a);
void PYUSER(int p, int L, int G, int k, const py::NodeArrays& a);

// Depth-only blocks: on = 1 starts an analysis point (the node inputs of
// every pile entry are set afresh, so each pile's block is filled again at
// its first evaluation and read back at every later one); on = 0 ends it
// (every evaluation computes its parameters).  Main thread only.
void PYBLOCKS(int on);

// The depth-only blocks of one analysis point for the length of a scope;
// the point in use before it is in use again after it.
class PyPoint {
public:
    PyPoint() : outer_(PYPOINT) { PYBLOCKS(1); }
    ~PyPoint() { PYPOINT = outer_; }
    PyPoint(const PyPoint&) = delete;
    PyPoint& operator=(const PyPoint&) = delete;

private:
    long long outer_;
};

// The p-y generator of a row of the table of criteria (model/criteria.h),
// by its code.
struct GeneratorRow {
    int code = 0;
    PyGenerator generate = nullptr;
};

// The generator table (curves/pycurve.cpp), row for row with soil::CRITERIA.
std::span<const GeneratorRow> generator_rows();

// Generators a test binds to the rows it adds (ADDED_CRITERIA, model/criteria.h);
// empty in every run.  Written only by tests/support/added_criterion.h,
// outside runs.
inline std::span<const GeneratorRow> ADDED_GENERATORS{};

// Every row of `rows` has exactly one generator in `generators`, and every
// generator a row.  (A generator is checked for null only outside constant
// evaluation, where a function's address can be compared under every build.)
constexpr bool bound(std::span<const GeneratorRow> generators, std::span<const soil::Criterion> rows) {
    for (const soil::Criterion& c : rows) {
        int found = 0;
        for (const GeneratorRow& g : generators) {
            if (g.code != c.code) continue;
            if (!std::is_constant_evaluated() && g.generate == nullptr) return false;
            ++found;
        }
        if (found != 1) return false;
    }
    for (const GeneratorRow& g : generators) {
        bool row = false;
        for (const soil::Criterion& c : rows) row = row || c.code == g.code;
        if (!row) return false;
    }
    return true;
}

// The generator of soil code `code` (soft clay for a code that is no row).
PyGenerator py_generator(int code);

// Reduction factors along depth of pile entry G at depth z below the origin:
// t receives the set position, pf and yf the p- and y-factor.
void PYMULT(int G, int& t, double z, double& pf, double& yf);

// The criterion parameters that a generator hands to EQDEPTH at the node
// where it is called; each criterion fills what its own rule reads.
struct EqDepthArgs {
    double b = 0.0;      // pile diameter
    double c = 0.0;      // strength (cohesion)
    double cavg = 0.0;   // average strength from the ground line to the node
    double gamma = 0.0;  // effective unit weight
    double phi = 0.0;    // friction angle (radians)
    double alpha = 0.0;  // phi/2
    double beta = 0.0;   // pi/4 + phi/2
    double k0 = 0.0;     // at-rest coefficient
    double ka = 0.0;     // active coefficient
    double t2 = 0.0;     // tan(beta)^2
    double xr = 0.0;     // depth of the node below the ground line
    double J = 0.0;      // soft clay J (codes 13 and 14)
    std::array<double, 10> zb{};  // z/b abscissae of the sand coefficient curves
};

// Stores in XEQ(G,L) the depth at which layer L's own criterion, integrated
// from the ground line, has gathered the resistance PUSUM(G,1..L-1) of the
// layers above.  Parameters that leave the rule without a finite answer give
// the true depth of the layer top below the ground line.
void EQDEPTH(int G, int L, int p, const EqDepthArgs& a);

}  // namespace kesta
