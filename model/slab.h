// Tables of the plate model of the flexible cap: the control values of the
// plate deck, the mesh, restraints, materials, loads, springs and points
// that the deck reader fills, the Gauss rule, the diagnosis words, the
// shared work area of the element routines, the element matrices and
// right-hand sides, and the nodal vectors of the plate solution.
//
// Plate vectors hold the six freedoms of a node together: freedom k of node
// n is entry (n - 1) x 6 + k (UX, UY, UZ, ROTX, ROTY, ROTZ).  Everything is
// sized by the limits below; the deck reader refuses a deck beyond them.
#pragma once

#include <type_traits>

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// ---- limits of the plate model -------------------------------------------
constexpr int MXSPOI = 3500;            // nodes
constexpr int MXSELM = 1000;            // elements
constexpr int MXSNOD = 9;               // nodes per element
constexpr int MXSDOF = 6;               // freedoms per node
constexpr int MXSEVB = MXSNOD * MXSDOF; // variables per element
constexpr int MXSVAR = MXSPOI * MXSDOF; // variables of the model
constexpr int MXSMAT = 100;             // materials
constexpr int MXSPNT = MXPIL;           // points of a point list (pile points: one per pile entry)
constexpr int MXSEDG = 4 * MXSELM;      // edge-load and edge-stiffness records
constexpr int MXSGP = 9;                // Gauss points of an element

// ---- control values ---------------------------------------------------------
inline int NPOIN = 0, NELEM = 0, NMATS = 0, NNODE = 0, NGAUS = 0, NVFIX = 0;
inline int NNLOD = 0, NNSTI = 0, NDLOD = 0, NDSTI = 0, NCLOD = 0, NCSTI = 0;
inline int NELOD = 0, NESTI = 0, NCTSTI = 0, KPILE = 0;
inline double DT = 0.0, TINI = 0.0, TEND = 0.0, DTMIN = 0.0, PLTOL = 0.0;
inline int MAXITER = 0;
// Fixed by the plate analysis after the deck head.
inline int NDOFN = 0, NDIME = 0, NSTRE = 0, NPROP = 0, NTYPE = 0, NCASE = 0, NEVAB = 0;

// ---- mesh ---------------------------------------------------------------------
inline Arr2<int, MXSELM, MXSNOD> ELNODE;   // (element, node position)
inline Arr1<int, MXSELM> ELPROP, ELNUM;    // property number, printed number
inline Arr2<double, MXSPOI, 2> XYNODE;     // (node, x / y)
inline Arr1<int, MXSPOI> NDNUM;            // printed node number

// ---- restraints (per record) ----------------------------------------------------
inline Arr1<int, MXSPOI> NODF;
inline Arr2<int, MXSPOI, MXSDOF> CODF;
inline Arr2<double, MXSPOI, MXSDOF> FIXVAL;

// ---- materials: modulus, Poisson's ratio, thickness (NPROP values) -----------------
inline Arr2<double, MXSMAT, 5> MATPRP;

// ---- loads and springs (per record or point) --------------------------------------
inline Arr1<int, MXSPOI> PLNNOD, PKNNOD;                // nodal loads / stiffnesses: node
inline Arr2<double, MXSPOI, MXSDOF> PLNVAL, PKNVAL;
inline Arr1<int, MXSELM> PLDELM, PKDELM;                // distributed: element
inline Arr2<double, MXSELM, MXSDOF> PLDVAL, PKDVAL;
// Concentrated loads and stiffnesses, total-stiffness (pile) points: the
// position (x, y), replaced by the natural coordinates (s, t) once located,
// and the element holding the point (0: none).
inline Arr2<double, MXSPNT, 2> PLCXY, PKCXY, PTSXY;
inline Arr2<double, MXSPNT, MXSDOF> PLCVAL, PKCVAL;
inline Arr1<int, MXSPNT> KELPTL, KELPTK, KELPTP;
// Edge loads and stiffnesses: (element, side, freedom) and three values.
inline Arr2<int, MXSEDG, 3> PLEINT, PKEINT;
inline Arr2<double, MXSEDG, 3> PLEVAL, PKEVAL;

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
inline Arr3<double, MXSELM, MXSEVB, MXSEVB> ESTIF;
inline Arr2<double, MXSELM, MXSEVB> ELOAD;

// ---- nodal vectors of the plate solution ----------------------------------------------
inline Arr1<double, MXSVAR> ASDIS, TSDIS, DSDIS, REACT;

// ---- nodal averages of the stresses of a step ------------------------------------------
// STRSUM(n, i): weighted sum of stress i at node n; STRWGT(n): the sum of
// the weights; STRFIX(n): 1 when a Gauss point coincides with node n.
inline Arr2<double, MXSPOI, 8> STRSUM;
inline Arr1<double, MXSPOI> STRWGT;
inline Arr1<int, MXSPOI> STRFIX;

}  // namespace kesta
