// The two-dimensional rigid-cap solution (CAP2D) and its small vector
// routines (VNORM3, VMAX3, VCOPY3, CAPSOLVE3).  One call analyses one
// analysis point: the loads are applied in steps; every step is solved by
// Newton iteration on the row force vector (FVEC2D) with a tangent from six
// more evaluations (STIFF2D; the rows' secant tangent once a Newton
// direction stalled), less the passive cap resistance, directly or through the
// bordered six-row system of a point of definition; then the point ends in
// its flexibility records, its target block or its results pass.  The
// stepping, the end of every iteration, the outcome and the target block
// are the frame of foundation/capstep.h (CAPSOLUTION), which calls the cap_
// functions of this file (the contract CapSolution there).  Writes the cap results, the status line, the scratch records
// (all through the frame and the table writers), KPYOP, KSTAT,
// KFLAG, KPYGEN, KINFVEC, the pile-warning counters and the level words.
#include "foundation/cap2d.h"

#include <cmath>
#include <span>

#include "curves/pycurve.h"
#include "foundation/cappas.h"
#include "foundation/capparts.h"
#include "foundation/capprogress.h"
#include "foundation/capresults.h"
#include "foundation/capstep.h"
#include "foundation/envewr.h"
#include "foundation/fvec.h"
#include "input/endcodes.h"
#include "input/progress.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/soilmov.h"
#include "model/working.h"
#include "pile/matinv.h"
#include "pile/pilestat.h"

namespace kesta {

void VNORM3(const Vec3& v, double& t, double& r) {
    t = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    r = std::fabs(v[2]);
}

void VMAX3(const Vec3& v, double& t, double& r) {
    t = std::fabs(v[1]) > std::fabs(v[0]) ? std::fabs(v[1]) : std::fabs(v[0]);
    r = std::fabs(v[2]);
}

void VCOPY3(const Vec3& a, Vec3& b) { b = a; }

bool CAPSOLVE3(const Mat3& K, const Vec3& R, Vec3& du) {
    const auto k = [&](int i, int j) { return K[static_cast<std::size_t>(CM(i, j, 3))]; };
    const double det = k(1, 1) * (k(2, 2) * k(3, 3) - k(2, 3) * k(3, 2)) +
                       k(1, 2) * (k(2, 3) * k(3, 1) - k(2, 1) * k(3, 3)) +
                       k(1, 3) * (k(2, 1) * k(3, 2) - k(2, 2) * k(3, 1));
    if (std::fabs(det) <= DET_SINGULAR) return false;
    Mat3 inv{};
    const auto set = [&](int i, int j, double v) { inv[static_cast<std::size_t>(CM(i, j, 3))] = v / det; };
    set(1, 1, k(2, 2) * k(3, 3) - k(2, 3) * k(3, 2));
    set(1, 2, k(1, 3) * k(3, 2) - k(1, 2) * k(3, 3));
    set(1, 3, k(1, 2) * k(2, 3) - k(1, 3) * k(2, 2));
    set(2, 1, k(2, 3) * k(3, 1) - k(2, 1) * k(3, 3));
    set(2, 2, k(1, 1) * k(3, 3) - k(1, 3) * k(3, 1));
    set(2, 3, k(1, 3) * k(2, 1) - k(1, 1) * k(2, 3));
    set(3, 1, k(2, 1) * k(3, 2) - k(2, 2) * k(3, 1));
    set(3, 2, k(1, 2) * k(3, 1) - k(1, 1) * k(3, 2));
    set(3, 3, k(1, 1) * k(2, 2) - k(1, 2) * k(2, 1));
    MATVEC3(du, inv, R, 1);
    return true;
}

namespace {

// Working state of one call.
struct Cap2 {
    static constexpr int n = 3;  // cap freedoms
    // A converged step leaves the displacement at its start plus the step.
    static constexpr bool ACCEPT_AT_SUM = true;
    bool mixed = false;
    int& ierr;
    const Vec6& P;  // cap loads at factor 1 (components 1-3)
    Vec3 L{}, D{};  // given point loads and displacements
    Point2 xy{};
    Flags3 flags{};
    Vec3 Pcur{};  // the cap loads at the current factor
    Vec3 u{}, u0{}, ustep{}, du{}, Fg{}, R{};
    Vec6 umix{}, ustepmix{}, dumix{}, r6{}, q6{};
    Mat3 K{}, Kcopy{}, Kpas{};
    Mat6 S{};
    CapSteps s;
    CapLevel level;                      // of the rows at the iteration's base evaluation
    double hload = 0.0, position = 0.0;  // of the last passive evaluation
    // The group force of the bordered system and the passive values of the
    // last iteration of the last converged step: what the results pass
    // prints with its displacement.
    Vec6 q6kept{};
    double hloadkept = 0.0, positionkept = 0.0;
    static const CapResultTables<Vec3> RESULTS;  // of the results pass

    Cap2(int kind, int& e, const Vec6& p) : ierr(e), P(p) {
        s.kind = kind;
        s.tiny = TINY10;
        s.late = 0.0;
    }
};

double& m3(Mat3& A, int i, int j) { return A[static_cast<std::size_t>(CM(i, j, 3))]; }

// The one progress line of the two-dimensional solution, of every iteration.
const CapProgress PROGRESS = {
    {"('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' STEP:',I5,' TCUR:',F10.4,' ITERATION:',I5,/)",
     "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' POINT:',I3,'/',I3,' STEP:',I5,' TCUR:',F9.3,' ITERATION:',I5,/)",
     "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' DOF:',I3,'/',I3,' STEP:',I5,' TCUR:',F10.4,' ITERATION:',I5,/)"},
    {},
    {},
};

void cap_progress(const Cap2& c) { CAPPROGRESS(c.s, CapLine::Iteration, PROGRESS); }

constexpr std::array<const char*, 6> DEBUG_PLAIN = {
    "('DDV  ',7E18.10)", "('DFV  ',7E18.10)", "('UDV  ',7E18.10)",
    "('DV   ',7E18.10)", "('FV   ',7E18.10)", "('RV   ',7E18.10)"};
constexpr std::array<const char*, 6> DEBUG_MIXED = {
    "('DDUV ',7E18.10)", "('DFUV ',7E18.10)", "('UDUV ',7E18.10)",
    "('DUV  ',7E18.10)", "('FFUV ',7E18.10)", "('RUV  ',7E18.10)"};

void cap_debug(const Cap2& c) {
    if (!c.mixed) {
        CAPDEBUGSET(DEBUG_PLAIN, {c.du, c.R, c.ustep, c.u, c.Pcur, c.Fg});
        return;
    }
    Vec6 ff{};
    for (std::size_t k = 0; k < 6; ++k) ff[k] = c.r6[k] + c.q6[k];
    CAPDEBUGSET(DEBUG_MIXED, {c.dumix, c.r6, c.ustepmix, c.umix, ff, c.q6});
}

// The translation and rotation steps of the tangent.
double step_of(std::size_t j) {
    if (j == 2) return double(1e-5f) * double(1e-3f);
    return IUNITS == 2 ? double(1e-5f) * INCH_M : double(1e-5f);
}

// The passive cap force at u, taken off the row force vector, and its
// tangent over the perturbations of the row tangent with the resultant held.
void passive(Cap2& c) {
    c.Kpas = {};
    if (KCAPPR != 1) return;
    Vec3 Fpas{};
    double P = 0.0, M = 0.0;
    CAPPAS2D(c.u[1], Fpas, c.hload, c.position, P, M);
    for (std::size_t k = 0; k < 3; ++k) c.Fg[k] -= Fpas[k];
    for (std::size_t j = 0; j < 3; ++j) {
        const double h = step_of(j);
        Vec3 um = c.u, up = c.u;
        um[j] -= h;
        up[j] += h;
        const Vec3 Fm = CAPPAS2DF(um[1], P, M), Fp = CAPPAS2DF(up[1], P, M);
        for (std::size_t i = 0; i < 3; ++i) c.Kpas[i + 3 * j] = 0.5 * (Fp[i] - Fm[i]) / h;
    }
}

// The rows' tangent over the steps of step_of (no pile warnings
// recorded); from a stall of the Newton direction on with the rows on
// their secant springs.
void tangent(Cap2& c) {
    STIFF2D(c.K, c.u, Vec3{step_of(0), step_of(1), step_of(2)}, c.ierr, CAPASK(c.s));
    for (std::size_t k = 0; k < 9; ++k) c.K[k] -= c.Kpas[k];
    c.Kcopy = c.K;
    for (int i = 1; i <= 3; ++i)
        fmt::write(io::F_DEBUG, "('SS  ',I1,7E18.10)", i, m3(c.K, i, 1), m3(c.K, i, 2),
                   m3(c.K, i, 3));
}

// du from the tangent; false when the matrix is singular.
bool cap_solve(Cap2& c) {
    if (!c.mixed) return CAPSOLVE3(c.K, c.R, c.du);
    KMIX6(c.S, c.K, c.xy, c.flags);
    for (int i = 1; i <= 6; ++i) {
        double row[6];
        for (int j = 1; j <= 6; ++j) row[j - 1] = c.S[static_cast<std::size_t>(CM(i, j, 6))];
        fmt::write(io::F_DEBUG, "('SE  ',I1,7E18.10)", i, fmt::each(std::span<const double>(row)));
    }
    int flag = 0;
    MATINV(c.S, 6, 6, flag);
    if (flag != 0) return false;
    RMIX6(c.r6, c.q6, c.R, c.Fg, c.D, c.u, c.xy, c.flags);
    MATVEC6B(c.dumix, c.S, c.r6, 1);
    for (std::size_t k = 0; k < 3; ++k) c.du[k] = c.dumix[k];
    return true;
}

// The simplified correction of a trial state: du (dumix) from the tangent
// cap_solve took (K, or the inverse S on the mixed route) and the trial's R.
void cap_correct(Cap2& c) {
    if (!c.mixed) {
        // K was not singular when cap_solve solved with it.
        static_cast<void>(CAPSOLVE3(c.K, c.R, c.du));
        return;
    }
    RMIX6(c.r6, c.q6, c.R, c.Fg, c.D, c.u, c.xy, c.flags);
    MATVEC6B(c.dumix, c.S, c.r6, 1);
    for (std::size_t k = 0; k < 3; ++k) c.du[k] = c.dumix[k];
}

// The out-of-balance of the iteration at the origin (R, with the reactions
// of the displacements given at the point taken off) and its scales.
CapBalance cap_balance(const Cap2& c) {
    Vec3 r = c.R;
    if (c.mixed) {
        // Column k: the loads of a unit reaction in DOF k at the point.
        const Mat3 C{1.0, 0.0, -c.xy[1], 0.0, 1.0, c.xy[0], 0.0, 0.0, 1.0};
        CAPREACT(r, C, c.flags, 2);
    }
    return CAPBALANCE(r, c.Pcur, c.Fg, c.level, c.Kcopy, 2, c.s.tiny);
}

CapMeasures cap_measures(const Cap2& c) {
    double incD, incR, totD, totR, maxD, maxR;
    VNORM3(c.du, incD, incR);
    VNORM3(c.ustep, totD, totR);
    VMAX3(c.du, maxD, maxR);
    return CAPMEASURE(incD, incR, totD, totR, maxD, maxR);
}

// The forces at u up to the out-of-balance R = Pcur - Fg: the rows' force
// Fg is the load they carry.
CapIter cap_forces(Cap2& c) {
    NWBEAR = NWPULL = 0;
    KSTAT = KSTAT_NONE;
    if (POLLSTOP()) {
        c.ierr = IERR_STOPPED;
        return CapIter::Return;
    }
    CAPWARNEVAL([&] { FVEC2D(c.Fg, c.u, c.ierr, CAPASK(c.s)); });
    if (c.ierr != 0) return CapIter::Return;
    c.level = CAPLEVEL(3, 2);
    if (KSTATFAIL()) return CapIter::Failed;
    for (std::size_t k = 0; k < 3; ++k) c.Pcur[k] = c.P[k] * c.s.tcur;
    passive(c);
    for (std::size_t k = 0; k < 3; ++k) c.R[k] = c.Pcur[k] - c.Fg[k];
    // A force that is not finite fails the iteration.
    if (!CAPFINITE(c.Fg)) return CapIter::Failed;
    return CapIter::Next;
}

// The rows' tangent at u, whose forces cap_forces evaluated last.
CapIter cap_tangent(Cap2& c) {
    CAPDEBUGHEAD(c.s.iter);
    tangent(c);
    if (c.ierr != 0) return CapIter::Return;
    if (KSTATFAIL()) return CapIter::Failed;
    // A tangent that is not finite fails the iteration.
    if (!CAPFINITE(c.K)) return CapIter::Failed;
    return CapIter::Next;
}

// ---- the parts of the stepping frame ---------------------------------------------

void cap_accept(Cap2& c) {
    c.q6kept = c.q6;
    c.hloadkept = c.hload;
    c.positionkept = c.position;
}

// The trace of the bordered system runs over every attempt.
void cap_restore(Cap2&) {}
void cap_stepped(const Cap2& c) { CAPPROGRESS(c.s, CapLine::Step, PROGRESS); }
void cap_ended(const Cap2& c) { CAPPROGRESS(c.s, CapLine::Done, PROGRESS); }

// ---- after the stepping --------------------------------------------------------

void cap_warnings(const Cap2&) {
    const CapWarning ws[2] = {
        {NWBEAR,
         "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN BEARING!',/,5X,15X,'AXIAL "
         "DISPLACEMENT ESTIMATED IS LARGER THAN',/,5X,15X,'MAXIMUM DISPLACEMENT DEFINED',' IN "
         "LOAD-SETTLEMENT CURVE')",
         "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN BEARING!')"},
        {NWPULL,
         "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN PULL OUT!',/,5X,15X,'AXIAL "
         "DISPLACEMENT ESTIMATED IS SMALLER THAN',/,5X,15X,'MINIMUM DISPLACEMENT DEFINED',' IN "
         "LOAD-SETTLEMENT CURVE')",
         "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN PULL OUT!')"},
    };
    CAPWARNINGS(ws);
}

// The final evaluation of the rows at the cap displacement, and the
// equivalent stiffnesses of a level point.
void cap_evaluate(Cap2& c) { FVEC2D(c.Fg, c.u, c.ierr, CAPASK(c.s)); }
void cap_eqstf(const Cap2&) { EQSTFWR2D(); }

// ---- results pass ----------------------------------------------------------------

// The load and displacement tables at the origin of the results and the
// summary file.
void origin_loads(int f, const Vec3& F) {
    fmt::write(f, "(/,13X,'VERT. LOAD,',A4,4X,'HORI. LOAD,',A4,4X,'MOMENT,',A3,A1,A2)", ULCAP4,
               ULCAP4, ULCAP3, ULDASH, ULLEN2);
    CAPROW3(f, 10, 18, KIPDIV(F[0]), KIPDIV(F[1]), KIPDIV(F[2]));
}

void origin_displacements(int f, const Vec3& u) {
    fmt::write(f, "(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,5X,'ROTATION,',A3)", ULLEN2, ULLEN2,
               ULRAD);
    CAPROW3(f, 10, 18, u[0], u[1], u[2]);
}

void scratch_loads() {
    fmt::write(io::F_SUMSC, "(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,1X,' MOM Z,',A3,A1,A2)",
               ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2);
}

void scratch_displacements() {
    fmt::write(io::F_SUMSC, "(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,3X,' ROT Z,',A3)", ULLEN2,
               ULLEN2, ULRAD);
}

// v: the lateral load and the position of the passive force.
void passive_rows(int f, std::span<const double> v) {
    fmt::write(f, "(/,5X,9X,'HORI. LOAD,',A3,6X,'POSITION,',A3,6X,'EQ. DIAM,',A3)", ULCAP3,
               ULLNG3, ULLNG2);
    CAPROW3(f, 10, 18, KIPDIV(v[0]), ENGDIV12(v[1]), ENGDIV12(CAPWID));
}

// The mixed route prints the load the rows balance, net of the passive
// force, given point loads put back.
Vec3 cap_point(Cap2& c) {
    if (!c.mixed) return c.Pcur;
    Vec3 Lcur{};
    for (std::size_t k = 0; k < 3; ++k) Lcur[k] = c.L[k] * c.s.tlast;
    Vec3 F{};
    VCOPY3(Vec3{c.q6kept[0], c.q6kept[1], c.q6kept[2]}, F);
    Vec3 d{}, q{};
    int moved = 0;
    PTDEFN2D(c.u, F, c.xy, d, q, Lcur, c.flags, moved);
    Marks3 lm, dm;
    GUFLAG2D(c.flags, lm, dm);
    if (moved == 1) PTOUT2D(c.xy, d, q, lm, dm);
    return F;
}

CapPassive cap_passive(const Cap2& c) {
    if (KCAPPR != 1) return {};
    return {true, {c.hloadkept, c.positionkept, 0.0}, 2};
}

const CapResultTables<Vec3> Cap2::RESULTS = {
    .scratch_title = false, .iterations = "(/,/,10X,'NUMBER OF ITERATIONS = ',I3)",
    .origin_loads = origin_loads, .origin_displacements = origin_displacements,
    .scratch_loads = scratch_loads, .scratch_displacements = scratch_displacements,
    .target = false, .envelope = CAPENV2D, .passive = passive_rows, .dims = 2};

static_assert(CapSolution<Cap2>);

}  // namespace

void CAP2D(int kind, const CapControls& ctl, int& IERR, Vec6& loadrec, Vec6& disprec,
           const Vec6& P, const Vec6& ptload, const Vec6& ptdisp, const Vec3& ptxyz,
           const Flags6& ptflags) {
    // The node inputs of the piles are set for this point: each pile fills
    // its depth-only p-y block at its first evaluation.
    const PyPoint point;
    // The caller keeps its print flag and restores KPYOP after the analyses.
    KPYOP = KPYOP_ANALYSIS;
    NWBEAR = NWPULL = NWTORS = 0;
    KINFVEC = KINFVEC_QUIET;
    Cap2 c(kind, IERR, P);
    c.mixed = kind == KIND_CASE && KPTDEF(ILOAD) > 0;
    for (std::size_t k = 0; k < 3; ++k) {
        c.L[k] = ptload[k];
        c.D[k] = ptdisp[k];
        c.flags[k] = ptflags[k];
        c.Pcur[k] = P[k];  // the loads of a point that makes no step
    }
    c.xy = {ptxyz[0], ptxyz[1]};
    CAPSOLUTION(c, ctl, loadrec, disprec);
}

}  // namespace kesta
