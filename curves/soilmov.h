// Soil movement at the nodes of one pile entry.
//
//  SOILMOV  rebuilds row G of SMVDEP, SMVY, SMVZ: the movement profile with
//           its movements in the pile's lateral axes.
//  SMNODY   movement along the first lateral axis at every node of G, times
//           share, the share of the movements that the nodes see.
//  SMNODZ   the same along the second lateral axis.
//  CLRNODE  clears a node array of G.
//
// Node arrays: element i-1 belongs to node i; they hold at least
// NINCR(IPROP(G))+1 elements.  Called from the parallel pile loops: each
// call writes only row G or the caller's array.
#pragma once

#include <span>

namespace kesta {

void SOILMOV(int G);
void SMNODY(int G, std::span<double> M, double share);
void SMNODZ(int G, std::span<double> M, double share);
void CLRNODE(int G, std::span<double> A);

}  // namespace kesta
