// The average strength of a layer down to a node, shared by the stiff-clay
// and weak-rock criteria: in layer 1 the mean from the top of the profile
// (SPCAVG); in a lower layer a running trapezoidal mean over the nodes of
// the layer treated so far in the pass (analysis mode), or the mean of the
// strengths at the layer top and at the node (curve mode).  Also the
// strength parameters of a stiff-clay node and the stiff clays' rule at a
// lower layer's top.  Writes XEQ(G,L) of the node's own pile entry
// (clay_layer_top, directly or through EQDEPTH) and nothing else.
#pragma once

#include "curves/claydef.h"
#include "curves/pycurve.h"
#include "curves/pyframe.h"
#include "input/lookups.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta::py {

class LayerStrength {
public:
    // Average at node n whose strength is c; false when a lookup stored an
    // end code in KERR.
    bool mean(const Node& n, double c, double& avg, int& KERR) {
        if (n.L == 1) {
            avg = SPCAVG(n.z, KERR);
            return KERR == 0;
        }
        if (KPYGEN != KPYGEN_ANALYSIS) {
            const double top = SPC(XTOP(n.L), KERR);
            if (KERR != 0) return false;
            avg = (top + c) / 2.0;
            return true;
        }
        if (n.i == n.first) {
            integral_ = 0.0;
            zfirst_ = n.z;
            avg = c;
        } else {
            integral_ += (cprev_ + c) / 2.0 * (n.z - zprev_);
            avg = integral_ / (n.z - zfirst_);
        }
        cprev_ = c;
        zprev_ = n.z;
        return true;
    }

private:
    double integral_ = 0.0, cprev_ = 0.0, zprev_ = 0.0, zfirst_ = 0.0;
};

// Strength parameters of the stiff clays at node n: the cohesion c, its
// layer average ca, the mean unit weight gamma and e50 (the stiff-clay
// default where the profile gives none); false when a lookup stored an end
// code in KERR.
inline bool stiff_clay_strength(const Node& n, LayerStrength& average, double& c, double& ca,
                                double& gamma, double& e50, int& KERR) {
    c = SPC(n.z, KERR);
    if (KERR != 0) return false;
    if (!average.mean(n, c, ca, KERR)) return false;
    gamma = SPGAMAVG(n.z, KERR);
    if (KERR != 0) return false;
    e50 = SPE50(n.z);
    if (e50 <= 0.0) E50STIFF(c, e50, IUNITS);
    return true;
}

// Layered soil of the stiff clays at node n: when the equivalent depth of
// the layer top is still to be found, the true depth if the layer above has
// the same soil code or the deep resistance already governs (deep), else
// EQDEPTH with the diameter b, strength c, average strength ca and unit
// weight gamma.
inline void clay_layer_top(const Node& n, bool deep, double b, double c, double ca, double gamma) {
    if (!layer_top_pending(n)) return;
    if (LSOIL(n.L - 1) == LSOIL(n.L) || deep) {
        XEQ(n.G, n.L) = true_top_depth(n.G, n.L);
        return;
    }
    EqDepthArgs args;
    args.b = b;
    args.c = c;
    args.cavg = ca;
    args.gamma = gamma;
    EQDEPTH(n.G, n.L, n.p, args);
}

}  // namespace kesta::py
