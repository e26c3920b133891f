// Load assembly of a load case or a combination: load-type names, the
// resultant of the concentrated loads at the cap origin, the loads and
// displacements given at a point, and the distributed loads along the piles.
//
// Cap vectors are 6 slots in the cap order: force X (vertical), force Y,
// force Z, moment about X, about Y, about Z; 2-D analyses use slots 1, 2, 6.
#pragma once

#include "model/table.h"
#include "model/text.h"

namespace kesta {

using CapVec = Arr1<double, 6>;
using CapFlags = Arr1<int, 6>;

// Name of a load-type code, 32 characters.
void LDTYPE(int code, Text<32>& name);

// Resultant at the origin of case `lc`'s concentrated loads, times its scale
// factor; zero when the case gives its loads at a point.
void EQLOAD(int lc, CapVec& P);
void EQLOADB(int lc, CapVec& P);
// Sum over the cases of combination `kc` of factor x scale x resultant.
void EQLOADC(int kc, CapVec& P);

// Loads and displacements given at a point of case `lc`: the load vector at
// the origin, the given loads, the given displacements, the point's location
// and the flags (1 load given, 0 displacement given), all in the cap order.
void SPECDL(int lc, CapVec& P, CapVec& PLOAD, CapVec& PDISP, CapVec& PLOC, CapFlags& KFIX);

// Distributed loads on the piles.
void DLCASE(int lc);
void DLCOMB(int kc);
void DLAPPLY(int lc, double factor);
void DLCLEAR();
void DLAXRES(CapVec& P);

}  // namespace kesta
