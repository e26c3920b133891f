// Soil movement at the nodes of one pile entry.
//
//  SOILMOV  rebuilds row G of SMVDEP, SMVY, SMVZ: the movement profile with
//           its movements in the pile's lateral axes.
//  SMNODY   movement along the first lateral axis at every node of G.
//  SMNODZ   the same along the second lateral axis.
//  CLRNODE  clears a node array of G.
//  SMFACTSET  sets SMFACT, the share of the movements that the nodes see.
//
// Node arrays: element i-1 belongs to node i; they hold at least
// NINCR(IPROP(G))+1 elements.  Called from the parallel pile loops: each
// call writes only row G or the caller's array.
#pragma once

#include <span>

namespace kesta {

void SOILMOV(int G);
void SMNODY(int G, std::span<double> M);
void SMNODZ(int G, std::span<double> M);
void CLRNODE(int G, std::span<double> A);

// SMFACT := share: the factor on the node movements of the pile evaluations
// that follow, the load factor of the cap's current step or of its final
// pass.  The one writer of SMFACT; called between the pile loops, never
// from one (the loops read SMFACT as it stands).
void SMFACTSET(double share);

}  // namespace kesta
