// The plate model of the flexible cap: deck input and checks, shape
// functions and element stiffness, the frontal solver, the incremental
// solution coupled to the piles and the results of a step.
//
// Every routine works on the tables of model/slab.h.  A routine that meets
// a fatal condition of the plate model (a failed deck check, a refused deck
// value, a non-positive Jacobian, a zero pivot, a failed scratch transfer)
// writes its diagnosis, stores IERR_PLATE in its status word and returns;
// the caller tests the word after each such call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "flexcap/slabvec.h"
#include "io/rdfree.h"
#include "model/pileask.h"
#include "model/slab.h"

namespace kesta {

// File numbers of the plate model.  The deck (5), the printed plate results
// (6), the step results (7), the plate log (8) and the scratch files 2, 3
// and 4 are opened by the plate analysis.  0 is the plate program's
// standard error stream: never opened (its lines, each also written to the
// plate log, are dropped), so the engine writes nothing on its caller's
// standard streams.
// The scratch files' names are the io::PLATE_*_SCRATCH names (io/files.h).
enum PlateFile : int {
    F_PLERR = 0,    // standard error stream (never opened)
    F_PLEQN = 2,    // "fort2": eliminated equations
    F_PLREC = 3,    // "fort3": stress-recovery records
    F_PLAUX = 4,    // "fort4"
    F_PLDECK = 5,   // plate deck (read)
    F_PLPRT = 6,    // printed plate results
    F_PLSTEP = 7,   // plate step results, keyword form
    F_PLLOG = 8,    // plate log
    F_PLTRC = 9,    // trace
};

// ---- deck input and checks ----------------------------------------------------
// The most load steps a deck may ask for ((TEND - TINI) / DT); the stepping
// ends, as a step that does not converge does, after twice as many converged
// steps (halved increments would need more).
constexpr int PLSTEPMAX = 1000;
// A failed plate step is retried from the last converged state at this
// share of its increment.
constexpr double PLSTEPCUT = 0.5;
// The refusal text of a failed deck read of `record` (e.g. "NODE RECORD 3").
std::string DECKFAULT(const std::string& record, const io::ReadError& err);
// A deck refusal's message to the plate log, the printed results and the
// standard error stream.
void DECKREFUSE(const std::string& what);
// Reads deck records 4 to 16 from file 5 (positioned after the time-stepping
// record; the control values already set), echoes them to file 6, locates
// the three point lists, sets the Gauss rule and runs both checks.
// deck_chars bounds the counts (SLABSIZE), which size the tables.
void SLABIN(int& IERR, std::uintmax_t deck_chars = UINTMAX_MAX);
// Sizes the plate tables from the counts (all cleared), once the counts are
// known to fit them and a deck of deck_chars characters; IERR_PLATE when
// they do not or cannot be allocated.  SLABFREE releases them.
void SLABSIZE(std::uintmax_t deck_chars, int& IERR);
void SLABFREE();
// The bytes the sized plate tables hold.
std::size_t SLABBYTES();
// Control values; on failure the diagnosis and the rest of the deck.
void CHECK1(int& IERR);
// Mesh, restraints and front width; sets MAXFRONT.  ELNODE is left as read.
void CHECK2(int& IERR);
// GPOS and GWGT of the NGAUS-point rule.
void GAUSSPW();
// Locates points 1..n of a point list: KEL(k) the first element holding
// point k (0 when none) and POS(k, 1..2) its natural coordinates there.
void LOCPNT(int n, Sized2<double, 2>& POS, Sized1<int>& KEL);

// ---- shape functions and element matrices ---------------------------------------
// SHPVAL and SHPDRV of an n-node element (4, 8 or 9) at (s, t).
void SHAPEF(double s, double t, int n);
// From ELXY, SHPVAL and SHPDRV: the point into GPXY at Gauss point kgasp
// (not stored when kgasp is 0), the Jacobian determinant and SHPCAR.
void JACOB2(int ielem, double& djacb, int kgasp, int& IERR);
void DMEMB(int m);
void DPLATE(int m);
void BMEMB();
void BPLATE();
void DBMEMB();
void DBPLATE();

// A point on side `side` (1..4) of the element in ELXY at the side's natural
// coordinate s: the side's node positions (two, or three with the mid-side
// node when NNODE > 4), their shape values, and the length of the side per
// unit of s there.  Returns the number of side nodes.
int SIDEPT(int side, double s, std::array<int, 3>& pos, std::array<double, 3>& N, double& dlen);

// Calls f(dA) at every Gauss point (i, j) of element e, whose nodes are in
// ELXY, with SHPVAL set there and dA the point's area weight (GPXY is left
// alone).  False, with IERR set, at a non-positive Jacobian.
template <class F>
bool for_gauss_areas(int e, int& IERR, F f) {
    for (int i = 1; i <= NGAUS; ++i) {
        for (int j = 1; j <= NGAUS; ++j) {
            SHAPEF(GPOS(i), GPOS(j), NNODE);
            double det = 0.0;
            JACOB2(e, det, 0, IERR);
            if (IERR != 0) return false;
            f(det * GWGT(i) * GWGT(j));
        }
    }
    return true;
}

// The shares of an intensity along side `side` of the element in ELXY (q
// at the side's end nodes and at its mid-side node): f(p, share) for every
// side node position p at every Gauss abscissa, share = N_p x (sum of q_a
// N_a) x weight x the side's length element there.
template <class F>
void for_side_shares(int side, const std::array<double, 3>& q, F f) {
    for (int g = 1; g <= NGAUS; ++g) {
        std::array<int, 3> pos{};
        std::array<double, 3> N{};
        double dlen = 0.0;
        const std::size_t ns = static_cast<std::size_t>(SIDEPT(side, GPOS(g), pos, N, dlen));
        double intensity = 0.0;
        for (std::size_t a = 0; a < ns; ++a) intensity += q[a] * N[a];
        const double c = intensity * GWGT(g) * dlen;
        for (std::size_t a = 0; a < ns; ++a) f(pos[a], N[a] * c);
    }
}

// Element matrix and right-hand side of one element, as SLABSTIF holds them.
using SlabMatrix = Arr2<double, MXSEVB, MXSEVB>;
using SlabVector = Arr1<double, MXSEVB>;
// The pile terms of the total-stiffness points located in element e.
using SlabPileTerms = void (*)(int e, SlabMatrix& EK, SlabVector& ER, const PileAsk& ask, int& IERR);

// Element matrices (ESTIF) and right-hand sides (ELOAD, in/out: the internal
// forces at ASDIS + TSDIS are subtracted) of every element, with springs and
// point stiffnesses; `piles` adds the pile terms, its pile solutions at
// what `ask` asks of them.  Writes one stress-recovery
// record (SRREC) per element to file 3, which must be open as raw records.
void SLABSTIF(int& IERR, SlabPileTerms piles = nullptr, const PileAsk& ask = {});

// ---- frontal solver --------------------------------------------------------------
// A stop-request poll: true when the run is to stop.
using SlabPoll = bool (*)();
// Solves the assembled system of ESTIF and ELOAD with the restraints NODF,
// CODF, FIXVAL: DISP and REAC (out) over NPOIN x NDOFN variables, with the
// front size MAXFRONT (set by CHECK2).  File 2 must be open as raw records;
// files 2, 3 and 4 are rewound.  A zero or non-finite pivot ends the solve
// with its global variable in `singular` (0 after a complete solve); the
// stop request is polled with `poll` (POLLSTOP when null) at a bounded
// amount of work apart, and a stop ends the solve with IERR_STOPPED.
void FRSOLVE(SlabNodal& DISP, SlabNodal& REAC, int& IERR, int& singular, SlabPoll poll = nullptr);

// ---- incremental solution ----------------------------------------------------------
// The values the plate analysis fixes after the deck head: NDOFN, NDIME,
// NSTRE, NPROP, NTYPE, NCASE and NEVAB (from NNODE).
void SLABDIM();
// How the load stepping of a plate analysis ended.
struct PlateEnd {
    int step = 1;           // converged steps + 1
    int iter = 0;           // iterations of the last attempt
    double fraction = 0.0;  // share of the total load at the last converged step
    bool failed = false;    // the stepping stopped at a step that did not converge
    int singular = 0;       // the equation of a zero or non-finite pivot that ended it
    // The deck's loads at the full load, summed at the origin in the
    // foundation's axes and order (forces X, Y, Z, moments about X, Y, Z).
    std::array<double, 6> loads{};
    // For each of them the sum of the magnitudes of its terms.
    std::array<double, 6> load_terms{};
};
// The plate analysis on the deck that "kslab.dat" names: opens the plate
// files, reads and checks the deck, steps the load factor with Newton
// iterations coupled to the piles, and writes the plate results after
// every converged step; `end` tells how the stepping ended.  A pile
// solution that leaves KSTAT = 1 fails its iteration; one that leaves a
// non-zero status word ends the analysis with it.  The final pile pass is
// the caller's (PILEFIN), and so is the release of the tables (SLABFREE).
// The stop request is polled with `poll` (POLLSTOP when null).
void SLABFE(int& IERR, PlateEnd& end, SlabPoll poll = nullptr);
// Adds the loads at load factor tcur to the element right-hand sides.
void SLABLOAD(double tcur, int& IERR);
// The pile terms of the total-stiffness points located in element e
// (handed to SLABSTIF while KPILE > 0), the pile solutions at ask.
void SLABPILE(int e, SlabMatrix& EK, SlabVector& ER, const PileAsk& ask, int& IERR);
// The final pile pass at the accumulated displacements ASDIS; iter is the
// iteration count of the last attempt (trace only).  With KFLAG = 1 the
// pile solutions record their results rows; ask is what the pile solutions
// are asked for (the share of the load the plate reached).
void PILEFIN(int iter, const PileAsk& ask, int& IERR);
// The plate values u (UX .. ROTZ) as the pile-head displacement in global
// axes, and the pile-head forces F in global axes as plate loads.
void PLATE_TO_PILE(const std::array<double, 6>& u, std::array<double, 6>& y);
void PILE_TO_PLATE(const std::array<double, 6>& F, std::array<double, 6>& f);

// ---- results of a converged step -----------------------------------------------------
// Displacement and reaction tables of step `step` at load factor tcur.
void SLABDSP(int step, double tcur, const SlabNodal& DISP, const SlabNodal& REAC);
// Stresses from the records of file 3 (read from its current position),
// their extremes and nodal averages, and the step block of file 7.
void SLABSTR(int step, const SlabNodal& DISP, int& IERR);

}  // namespace kesta
