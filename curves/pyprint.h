// Printed p-y curves: the requested curves of the input, classified and
// generated at their depths after the analysis (echo file and plot output
// file).
#pragma once

namespace kesta {

// Classifies every requested curve into PYSTAT, prints the report of each
// to the echo file and its count record (and points) to the plot output
// file.  KERR is the run's status word, handed to the p-y generators.
void PYPRINT(int& KERR);

// Moves node 1 of pile entry G to depth d (node 2 keeps its distance below
// it) and makes node 1 the only node of the first layer whose bottom lies
// below d; every other layer gets no node.  Returns that layer, or 0 when d
// lies at or below the bottom of every layer.
int single_depth_nodes(int G, double d);

}  // namespace kesta
