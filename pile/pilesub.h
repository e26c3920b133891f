// Routines the lateral pile solvers share: nonlinear bending stiffness from
// the moment-curvature sets (EIMPH1, EIMPH2), distributed loads at the nodes
// (DLOADY, DLOADZ), secant moduli from the input p-y curves (PYSECM), and the
// equivalent lateral node stiffnesses of a pile entry (GETPNOD).
//
// Along-pile arrays are PileSlots tables.  Slot-indexed arrays hold node j of
// the pile in slot j+3 (head slot 4, tip slot NINCR+4); node-indexed arrays
// hold node j in element j.  Everything here runs inside the parallel pile
// loops and writes only its arguments and the pile's own table rows, apart
// from KSTAT and the results-file message of PYSECM.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

using PileSlots = Arr1<double, MXNODE>;

// Secant bending stiffness of slots 4..NINCR+4 about the first (EIMPH1) or
// the second (EIMPH2) bending axis from the curvature of the slot-indexed
// deflection y, at the head axial force P; slots in elastic sections keep EI.
void EIMPH1(int pile, double P, PileSlots& EI, const PileSlots& y);
void EIMPH2(int pile, double P, PileSlots& EI, const PileSlots& z);

// Distributed load of nodes 1..NINCR+1 in the first (DLOADY) or second
// (DLOADZ) lateral direction, node-indexed.  b is not used.
void DLOADY(int b, int pile, PileSlots& w);
void DLOADZ(int b, int pile, PileSlots& w);

// Secant moduli Es of slots 4..NINCR+4 from the input p-y curves at |rho|,
// rho the slot-indexed lateral deflection relative to the soil movement
// (signed in one bending plane, the magnitude of the relative displacement
// in two); my, mz node-indexed soil movement; fsm the slot-indexed
// modulus times the movement's magnitude.  The solvers form the spring
// force on the pile themselves, as Es times the relative deflection.
void PYSECM(int pile, const PileSlots& rho, PileSlots& Es, const PileSlots& my, const PileSlots& mz,
            PileSlots& fsm);

// v(j) = EQKNOD(pile, j), nodes 1..NINCR+1.
void GETPNOD(int pile, PileSlots& v);

}  // namespace kesta
