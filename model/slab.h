// Tables of the plate model of the flexible cap: the control values of the
// plate deck, the mesh, restraints, materials, loads, springs and points
// that the deck reader fills, the Gauss rule, the diagnosis words, the
// shared work area of the element routines, the element matrices and
// right-hand sides, and the nodal vectors of the plate solution.
//
// Plate vectors hold the six freedoms of a node together: freedom k of node
// n is entry (n - 1) x 6 + k (UX, UY, UZ, ROTX, ROTY, ROTZ).  The tables of
// the deck and of the solution are sized from the deck's counts (SLABSIZE).
#pragma once

#include <climits>
#include <type_traits>

#include "model/table.h"

namespace kesta {

// ---- limits of the plate model -------------------------------------------
// The counts of the deck size the tables below (Sized: rows 1..count),
// when a plate analysis starts; it releases them at its end.  What stays
// fixed is the element: its nodes, freedoms and Gauss points.
constexpr int MXSNOD = 9;               // nodes per element
constexpr int MXSDOF = 6;               // freedoms per node
constexpr int MXSEVB = MXSNOD * MXSDOF; // variables per element
constexpr int MXSGP = 9;                // Gauss points of an element

// ---- the generated plate mesh --------------------------------------------------
// The plate model generated from the input (SLABDECK) is a mesh of nx x ny
// eight-node elements with PLATENODES(nx, ny) nodes.  The deck and the
// keyword file write the node count, the element count and every node
// number in eight-character fields (I8), which the free-format reading of
// the deck takes apart only while each number leaves a blank before it:
// at most seven digits.  The reader refuses a mesh of more nodes than
// MXPLNOD (S3 record 4), and so each of its counts beyond MXPLDIV, the
// most that leaves a node count within MXPLNOD with the other count at 1.
constexpr int MXPLNOD = 9'999'999;
constexpr long long PLATENODES(long long nx, long long ny) { return (2 * nx + 1) * (ny + 1) + ny * (nx + 1); }
constexpr int MXPLDIV = (MXPLNOD - 3) / 5;
static_assert(PLATENODES(MXPLDIV, 1) <= MXPLNOD && PLATENODES(MXPLDIV + 1, 1) > MXPLNOD);
static_assert(PLATENODES(1, MXPLDIV) <= MXPLNOD && PLATENODES(1, MXPLDIV + 1) > MXPLNOD);
// The plate's freedoms are indexed by an int: every mesh within the bound has them.
static_assert(static_cast<long long>(MXPLNOD) * MXSDOF <= INT_MAX);

// ---- control values ---------------------------------------------------------
inline int NPOIN = 0, NELEM = 0, NMATS = 0, NNODE = 0, NGAUS = 0, NVFIX = 0;
inline int NNLOD = 0, NNSTI = 0, NDLOD = 0, NDSTI = 0, NCLOD = 0, NCSTI = 0;
inline int NELOD = 0, NESTI = 0, NCTSTI = 0, KPILE = 0;
inline double DT = 0.0, TINI = 0.0, TEND = 0.0, DTMIN = 0.0, PLTOL = 0.0;
inline int MAXITER = 0;
// Fixed by the plate analysis after the deck head.
inline int NDOFN = 0, NDIME = 0, NSTRE = 0, NPROP = 0, NTYPE = 0, NCASE = 0, NEVAB = 0;

// ---- mesh ---------------------------------------------------------------------
inline Sized2<int, MXSNOD> ELNODE;  // (element, node position)
inline Sized1<int> ELPROP, ELNUM;    // property number, printed number
inline Sized2<double, 2> XYNODE;     // (node, x / y)
inline Sized1<int> NDNUM;            // printed node number

// ---- restraints (per record) ----------------------------------------------------
inline Sized1<int> NODF;
inline Sized2<int, MXSDOF> CODF;
inline Sized2<double, MXSDOF> FIXVAL;

// ---- materials: modulus, Poisson's ratio, thickness (NPROP values) -----------------
inline Sized2<double, 5> MATPRP;

// ---- loads and springs (per record or point) --------------------------------------
inline Sized1<int> PLNNOD, PKNNOD;  // nodal loads / stiffnesses: node
inline Sized2<double, MXSDOF> PLNVAL, PKNVAL;
inline Sized1<int> PLDELM, PKDELM;  // distributed: element
inline Sized2<double, MXSDOF> PLDVAL, PKDVAL;
// Concentrated loads and stiffnesses, total-stiffness (pile) points: the
// position (x, y), replaced by the natural coordinates (s, t) once located,
// and the element holding the point (0: none).
inline Sized2<double, 2> PLCXY, PKCXY, PTSXY;
inline Sized2<double, MXSDOF> PLCVAL, PKCVAL;
inline Sized1<int> KELPTL, KELPTK, KELPTP;
// Edge loads and stiffnesses: (element, side, freedom) and three values.
inline Sized2<int, 3> PLEINT, PKEINT;
inline Sized2<double, 3> PLEVAL, PKEVAL;

// ---- Gauss rule, diagnoses, front size ------------------------------------------
inline Arr1<double, 3> GPOS, GWGT;
inline Arr1<int, 24> KERRCK;
inline int MAXFRONT = 0;

// ---- work area of the element routines (one evaluation at a time) ----------------
inline Arr2<double, 2, MXSNOD> ELXY;     // (x / y, node position)
inline Arr1<double, MXSNOD> SHPVAL;
inline Arr2<double, 2, MXSNOD> SHPDRV;   // (d/ds / d/dt, node position)
inline Arr2<double, 2, MXSNOD> SHPCAR;   // (d/dx / d/dy, node position)
inline Arr2<double, 2, MXSGP> GPXY;      // (x / y, Gauss point)
inline Arr2<double, 3, 3> DMEM;          // membrane elasticity
inline Arr2<double, 5, 5> DPLT;          // bending and transverse shear
inline Arr2<double, 3, 18> BMEM, DBMEM;  // membrane B and D x B
inline Arr2<double, 5, 27> BPLT, DBPLT;  // plate B and D x B

// The stress-recovery record of one element (scratch file 3), first index
// fastest: plate D x B (resultant, plate freedom, Gauss point), membrane
// D x B (stress, membrane freedom, Gauss point), Gauss point (x, y).
struct SlabRecord {
    Arr3<double, MXSGP, 27, 5> DBP;   // (Gauss point, plate freedom, resultant)
    Arr3<double, MXSGP, 18, 3> DBM;   // (Gauss point, membrane freedom, stress)
    Arr2<double, MXSGP, 2> GXY;       // (Gauss point, x / y)
};
static_assert(std::is_trivially_copyable_v<SlabRecord>);
static_assert(sizeof(SlabRecord) == sizeof(double) * (5 * 27 * 9 + 3 * 18 * 9 + 2 * 9));
inline SlabRecord SRREC;

// ---- element matrices and right-hand sides ------------------------------------------
// ESTIF(e, i, j): entry (i, j) of element e's matrix; ELOAD(e, i): entry i of
// its right-hand side.  Element variable (p - 1) x NDOFN + k is freedom k
// of node position p.
inline Sized3<double, MXSEVB, MXSEVB> ESTIF;
inline Sized2<double, MXSEVB> ELOAD;

// ---- nodal vectors of the plate solution ----------------------------------------------
inline Sized1<double> ASDIS, TSDIS, DSDIS, REACT;

// ---- nodal averages of the stresses of a step ------------------------------------------
// STRSUM(n, i): weighted sum of stress i at node n; STRWGT(n): the sum of
// the weights; STRFIX(n): 1 when a Gauss point coincides with node n.
inline Sized2<double, 8> STRSUM;
inline Sized1<double> STRWGT;
inline Sized1<int> STRFIX;

}  // namespace kesta
