// What a cap's frame asks of one pile loop, as one value handed down the
// force-vector and tangent routines to every pile's solutions: the share of
// the load and of the soil movements the nodes see (the load factor of the
// cap's current step or of its final pass), the accuracy the lateral
// solutions close to (the share of their largest deflection within which
// every node moved; 0: the closure TOLDEF alone), and how a tangent is
// formed.  Nothing here is a table: the caller builds the value between
// its pile loops and the loops only read it.
#pragma once

namespace kesta {

// How a tangent of the pile heads is formed: by central differences of the
// pile solutions (Plain), or with every lateral solution of the differences
// held on the springs of the pile's solution at u (Secant: the head
// stiffness of the pile on its secant springs, with the axial and torsional
// tangents).
enum class Tangent { Plain, Secant };

struct PileAsk {
    double share = 0.0;    // factor on the node movements (the load share)
    double closure = 0.0;  // accuracy of the lateral solutions (0: TOLDEF alone)
    Tangent tangent = Tangent::Plain;
};

}  // namespace kesta
