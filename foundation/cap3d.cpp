// The three-dimensional rigid-cap solution (CAP3D) and its norms (VNORM6,
// VMAX6).  One call analyses one analysis point: the loads are applied in
// steps; every step is solved by Newton iteration on the pile force vector
// and tangent (FVEC, STIFF), plus the passive cap resistance; then the point
// ends in its flexibility records, its target block or its results pass.
// The stepping, the end of every iteration, the outcome and the target
// block are the frame of foundation/capstep.h (CAPSOLUTION), which calls
// the cap_ functions of this file (the contract CapSolution there).  Leaves
// the caller's loads and point displacements as they were.  Writes the cap results, the status line, the scratch records (all
// through the frame and the table writers), the group factors,
// KSTAT, KFLAG, KCAPDIAM, KPYGEN, KINFVEC, the pile-warning counters and the
// level words.
#include "foundation/cap3d.h"

#include <cmath>
#include <string>

#include "curves/pycurve.h"
#include "foundation/cappas.h"
#include "foundation/cappas1.h"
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
#include "pile/pilewarn.h"
#include "prep/grpf.h"

namespace kesta {

void VNORM6(const Vec6& v, double& tnorm, double& rnorm) {
    tnorm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    rnorm = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
}

void VMAX6(const Vec6& v, double& tmax, double& rmax) {
    tmax = std::fmax(std::fabs(v[0]), std::fmax(std::fabs(v[1]), std::fabs(v[2])));
    rmax = std::fmax(std::fabs(v[3]), std::fmax(std::fabs(v[4]), std::fabs(v[5])));
}

namespace {

// Working state of one call.
struct Cap {
    static constexpr int n = 6;  // cap freedoms
    // A converged step keeps the displacement the iterations reached.
    static constexpr bool ACCEPT_AT_SUM = false;
    bool mixed = false;
    int& ierr;
    const Vec6& P;  // the cap loads at factor 1
    const Vec6& B;  // displacements given at the point, at factor 1
    const Vec6& L;
    const Vec3& xyz;
    const Flags6& flags;
    Vec6 Pcur{}, Bcur{}, Lcur{};  // P, B and L at the current factor
    Vec6 u{}, u0{}, ustep{}, du{}, F{}, R{}, Fc{};
    Vec12 umix{}, umix0{}, ustepmix{}, dumix{}, r12{}, v12{};
    Mat6 K{}, Kc{}, Kcopy{}, Kinv{};
    Mat6 Cpt{};  // mixed route: column k, the origin's values of a unit value k at the point
    Mat12 A{};
    CapSteps s;
    CapLevel level;  // of the piles at the iteration's base evaluation
    double Hy = 0.0, Hz = 0.0, pos = 0.0;
    // The force vector and passive values of the last iteration of the last
    // converged step: what the results pass prints with its displacement.
    Vec6 Fkept{};
    double Hykept = 0.0, Hzkept = 0.0, poskept = 0.0;
    static const CapResultTables<Vec6> RESULTS;  // of the results pass

    Cap(int k, int& e, const Vec6& p, const Vec6& b, const Vec6& l, const Vec3& x, const Flags6& f)
        : ierr(e), P(p), B(b), L(l), xyz(x), flags(f), Pcur(p), Bcur(b) {
        s.kind = k;
        s.tiny = TINY12;
        s.late = TINY8;
    }
};

// ---- progress lines -----------------------------------------------------------

const CapProgress PROGRESS = {
    {"('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' STEP:',I5,' TCUR:',F10.4,' ITERATION:',I5,/)",
     nullptr,
     "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' DOF:',I3,'/',I3,' STEP:',I5,' TCUR:',F9.3,' ITERATION:',I5,/)"},
    {"('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' STEP:',I5,' TCUR:',F10.4,' COMPLETED',/)",
     nullptr,
     "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' DOF:',I3,'/',I3,' STEP:',I5,' TCUR:',F9.3,' COMPLETED',/)"},
    {"('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' STEP:',I5,' COMPLETED',/)",
     nullptr,
     "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
     "' DOF:',I3,'/',I3,' STEP:',I5,' COMPLETED',/)"},
};

void cap_progress(const Cap& c) { CAPPROGRESS(c.s, CapLine::Iteration, PROGRESS); }

// ---- group factors ---------------------------------------------------------------

void group_factors(const Cap& c) {
    if (KGRPF == 1) {
        GRPFY(c.u[1] < 0.0 ? -1.0 : 1.0);
        GRPFZ(c.u[2] < 0.0 ? -1.0 : 1.0);
    }
    double cy = std::fabs(c.u[1]), cz = std::fabs(c.u[2]);
    if (cy == 0.0 && cz == 0.0) {
        cy = std::fabs(c.Pcur[1]);
        cz = std::fabs(c.Pcur[2]);
        if (cy == 0.0 && cz == 0.0) {
            cy = 1.0;
            cz = 0.0;
        }
    }
    if (KGRPF == 3) {
        cy = std::fabs(GRPDIR(1));
        cz = std::fabs(GRPDIR(2));
        if (cy == 0.0 && cz == 0.0) cy = cz = 1.0;
    }
    // With KGRPF = 1 the Y factors just computed become the Y direction table.
    if (KGRPF == 1) {
        GRPCOMB(cy, cz);
    } else {
        GRPMIX(cy, cz);
    }
}

// ---- debug records --------------------------------------------------------------

void debug_matrix(const Mat6& K, int iter) {
    CAPDEBUGHEAD(iter);
    for (int i = 1; i <= 6; ++i) {
        double row[6];
        for (int j = 1; j <= 6; ++j) row[j - 1] = K[static_cast<std::size_t>(CM(i, j, 6))];
        fmt::write(io::F_DEBUG, "('SS  ',I1,7E13.5)", i, fmt::each(std::span<const double>(row)));
    }
}

void debug_mixed_matrix(const Mat12& A) {
    for (int i = 1; i <= 12; ++i) {
        double row[12];
        for (int j = 1; j <= 12; ++j) row[j - 1] = A[static_cast<std::size_t>(CM(i, j, 12))];
        fmt::write(io::F_DEBUG, "('SE ',I2,12E13.5)", i, fmt::each(std::span<const double>(row)));
    }
}

constexpr std::array<const char*, 6> DEBUG_PLAIN = {
    "('DDV  ',7E13.5)", "('DFV  ',7E13.5)", "('UDV  ',7E13.5)",
    "('DV   ',7E13.5)", "('FV   ',7E13.5)", "('RV   ',7E13.5)"};
constexpr std::array<const char*, 6> DEBUG_MIXED = {
    "('DDUV ',12E13.5)", "('DFUV ',12E13.5)", "('UDUV ',12E13.5)",
    "('DUV  ',12E13.5)", "('FFUV ',12E13.5)", "('RUV  ',12E13.5)"};

void cap_debug(const Cap& c) {
    if (!c.mixed) {
        CAPDEBUGSET(DEBUG_PLAIN, {c.du, c.R, c.ustep, c.u, c.Pcur, c.F});
        return;
    }
    Vec12 ff{};
    for (std::size_t k = 0; k < 12; ++k) ff[k] = -(c.r12[k] + c.v12[k]);
    CAPDEBUGSET(DEBUG_MIXED, {c.dumix, c.r12, c.ustepmix, c.umix, ff, c.v12});
}

// ---- one iteration ----------------------------------------------------------------

// The passive force of the cap at u, added to the pile forces, and its
// tangent, added to the piles' (both nothing without passive resistance).
void passive_force(Cap& c) {
    if (KCAPPR < 1) return;
    if (KCAPPM == 0) {
        CAPPAS(c.Fc, c.u, CAPASK(c.s), c.ierr);
        c.Hy = std::fabs(c.Fc[1]);
        c.Hz = std::fabs(c.Fc[2]);
        c.pos = c.Hy > 0.0 ? c.Fc[5] / c.Fc[1] : c.Hz > 0.0 ? -c.Fc[4] / c.Fc[2] : PILEX(NPILES);
    } else if (KCAPPM == 1) {
        CAPPAS1(c.Fc, c.u, c.ierr);
    } else {
        return;
    }
    for (std::size_t k = 0; k < 6; ++k) c.F[k] += c.Fc[k];
}

void passive_tangent(Cap& c) {
    if (KCAPPR < 1) return;
    if (KCAPPM == 0) {
        CAPPASK(c.Kc, c.u, CAPASK(c.s), c.ierr);
    } else if (KCAPPM == 1) {
        CAPPASK1(c.Kc, c.u, c.ierr);
    } else {
        return;
    }
    for (std::size_t k = 0; k < 36; ++k) c.K[k] += c.Kc[k];
}

// du from the tangent; false when the matrix is singular.
bool cap_solve(Cap& c) {
    int flag = 0;
    if (!c.mixed) {
        c.Kinv = c.K;
        MATINV(c.Kinv, 6, 6, flag);
        if (flag != 0) return false;
        MATVEC6(c.du, c.Kinv, c.R, 1);
        return true;
    }
    KMIX12(c.A, c.K, c.xyz, c.flags);
    debug_mixed_matrix(c.A);
    MATINV(c.A, 12, 12, flag);
    if (flag != 0) return false;
    RMIX12(c.r12, c.v12, c.R, c.F, c.Bcur, c.u, c.xyz, c.flags);
    MATVEC12(c.dumix.data(), c.A, c.r12.data(), 1);
    for (std::size_t k = 0; k < 6; ++k) c.du[k] = c.dumix[k];
    return true;
}

// The simplified correction of a trial state: du (dumix) from the inverse
// cap_solve kept (Kinv, or A on the mixed route) and the trial's R.
void cap_correct(Cap& c) {
    if (!c.mixed) {
        MATVEC6(c.du, c.Kinv, c.R, 1);
        return;
    }
    RMIX12(c.r12, c.v12, c.R, c.F, c.Bcur, c.u, c.xyz, c.flags);
    MATVEC12(c.dumix.data(), c.A, c.r12.data(), 1);
    for (std::size_t k = 0; k < 6; ++k) c.du[k] = c.dumix[k];
}

// The out-of-balance of the iteration at the origin (R, with the reactions
// of the displacements given at the point taken off) and its scales.
CapBalance cap_balance(const Cap& c) {
    Vec6 r = c.R;
    if (c.mixed) CAPREACT(r, c.Cpt, c.flags, 3);
    return CAPBALANCE(r, c.Pcur, c.F, c.level, c.Kcopy, 3, c.s.tiny);
}

// The point's transfer matrix Cpt of the mixed route, which depends on the
// point alone.
void point_transfer(Cap& c) {
    for (int k = 1; k <= 6; ++k)
        for (int j = 1; j <= 6; ++j) {
            Vec6 e{};
            e[static_cast<std::size_t>(j - 1)] = 1.0;
            c.Cpt[static_cast<std::size_t>(CM(j, k, 6))] = PTDISP(k, e, c.xyz);
        }
}

CapMeasures cap_measures(const Cap& c) {
    double incD, incR, totD, totR, maxD, maxR;
    VNORM6(c.du, incD, incR);
    VNORM6(c.ustep, totD, totR);
    VMAX6(c.du, maxD, maxR);
    return CAPMEASURE(incD, incR, totD, totR, maxD, maxR);
}

// The forces at u up to the out-of-balance R = -(Pcur + F): the cap loads
// act against the force the piles exert on the cap.
CapIter cap_forces(Cap& c) {
    KSTAT = KSTAT_NONE;
    NWBEAR = NWPULL = NWTORS = 0;
    if (POLLSTOP()) {
        c.ierr = IERR_STOPPED;
        return CapIter::Return;
    }
    if (KGRPF > 0) group_factors(c);
    CAPWARNEVAL([&] { FVEC(c.F, c.u, c.ierr, CAPASK(c.s)); });
    if (c.ierr != 0) return CapIter::Return;
    c.level = CAPLEVEL(6, 3);
    if (KSTATFAIL()) return CapIter::Failed;
    for (std::size_t k = 0; k < 6; ++k) {
        c.Pcur[k] = c.P[k] * c.s.tcur;
        if (c.mixed) {
            c.Lcur[k] = c.L[k] * c.s.tcur;
            c.Bcur[k] = c.B[k] * c.s.tcur;
        }
    }
    passive_force(c);
    if (c.ierr != 0) return CapIter::Return;
    for (std::size_t k = 0; k < 6; ++k) c.R[k] = -(c.Pcur[k] + c.F[k]);
    if (KSTATFAIL()) return CapIter::Failed;
    // A force that is not finite fails the iteration.
    if (!CAPFINITE(c.F)) return CapIter::Failed;
    return CapIter::Next;
}

// The tangent at u, whose forces cap_forces evaluated last.
CapIter cap_tangent(Cap& c) {
    STIFF(c.K, c.u, c.ierr, CAPASK(c.s));
    passive_tangent(c);
    KCAPDIAM = KCAPDIAM_SECTION;
    if (c.ierr != 0) return CapIter::Return;
    if (KSTATFAIL()) return CapIter::Failed;
    // A tangent that is not finite fails the iteration.
    if (!CAPFINITE(c.K)) return CapIter::Failed;
    debug_matrix(c.K, c.s.iter);
    c.Kcopy = c.K;
    return CapIter::Next;
}

// ---- the parts of the stepping frame ---------------------------------------------

// The trace of the bordered system moves with the step and restarts with
// a failed attempt, whose group factors are those of the state restored.
void cap_accept(Cap& c) {
    for (std::size_t k = 0; k < 12; ++k) c.umix0[k] += c.ustepmix[k];
    c.Fkept = c.F;
    c.Hykept = c.Hy;
    c.Hzkept = c.Hz;
    c.poskept = c.pos;
}

// The group factors follow the state restored, so that a result for part
// of the load prints its pile reactions at the factors of its own state.
void cap_restore(Cap& c) {
    c.umix = c.umix0;
    if (KGRPF > 0) group_factors(c);
}

void cap_stepped(const Cap& c) { CAPPROGRESS(c.s, CapLine::Step, PROGRESS); }
void cap_ended(const Cap& c) { CAPPROGRESS(c.s, CapLine::Done, PROGRESS); }

// ---- after the stepping --------------------------------------------------------

void cap_warnings(const Cap&) {
    const bool mx = KWMAX == 1;
    const CapWarning ws[3] = {
        {NWBEAR,
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN BEARING!',/,5X,15X,'AXIAL DISPLACEMENT "
         "ESTIMATED IS LARGER THAN',/,5X,15X,'MAXIMUM DISPLACEMENT DEFINED',' IN AXIAL "
         "LOAD-DISPLACEMENT CURVE')",
         mx ? "(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM',' IN BEARING!')"
            : "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN BEARING!')"},
        {NWPULL,
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN PULL OUT!',/,5X,15X,'AXIAL DISPLACEMENT "
         "ESTIMATED IS SMALLER THAN',/,5X,15X,'MINIMUM DISPLACEMENT DEFINED',' IN AXIAL "
         "LOAD-DISPLACEMENT CURVE')",
         mx ? "(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM',' IN PULL OUT!')"
            : "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN PULL OUT!')"},
        {NWTORS,
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN TORSION!',/,5X,15X,'TORSIONAL ROTATION "
         "ESTIMATED IS LARGER/SMALLER',/,5X,15X,'THAN MAXIMUM/MINIMUM ROTATION DEFINED',' IN "
         "TORQUE-ROTATION CURVE')",
         mx ? "(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM',' IN TORSION!')"
            : "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN TORSION!')"},
    };
    CAPWARNINGS(ws);
}

// The final evaluation of the piles at the cap displacement, and the
// equivalent stiffnesses of a level point.
void cap_evaluate(Cap& c) { FVEC(c.F, c.u, c.ierr, CAPASK(c.s)); }
void cap_eqstf(const Cap&) { EQSTFWR(); }

// ---- results pass ----------------------------------------------------------------

// The load and displacement blocks at the origin of the results and the
// summary file.
void origin_loads(int f, const Vec6& P) {
    fmt::write(f, "(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)", ULCAP4,
               ULCAP4, ULCAP4);
    CAPROW3(f, 5, 19, KIPDIV(P[0]), KIPDIV(P[1]), KIPDIV(P[2]));
    fmt::write(f,
               "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)",
               ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2);
    CAPROW3(f, 5, 19, KIPDIV(P[3]), KIPDIV(P[4]), KIPDIV(P[5]));
}

void origin_displacements(int f, const Vec6& u) {
    fmt::write(f, "(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)",
               ULLEN2, ULLEN2, ULLEN2);
    CAPROW3(f, 5, 19, u[0], u[1], u[2]);
    fmt::write(f, "(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)", ULRAD,
               ULRAD, ULRAD);
    CAPROW3(f, 5, 19, u[3], u[4], u[5]);
}

void scratch_loads() {
    fmt::write(io::F_SUMSC,
               "(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,3X,'LOAD Z,',A3,2X,1X,' MOM X,',A3,A1,"
               "A2,1X,1X,' MOM Y,',A3,A1,A2,1X,1X,' MOM Z,',A3,A1,A2)",
               ULCAP3, ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULCAP3,
               ULDASH, ULLEN2);
}

void scratch_displacements() {
    fmt::write(io::F_SUMSC,
               "(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,4X,'DISP Z,',A2,2X,3X,' ROT X,',A3,2X,"
               "3X,' ROT Y,',A3,2X,3X,' ROT Z,',A3)",
               ULLEN2, ULLEN2, ULLEN2, ULRAD, ULRAD, ULRAD);
}

// v: the two lateral loads and the position of the passive force.
void passive_rows(int f, std::span<const double> v) {
    fmt::write(f,
               "(/,5X,8X,'HOR. LOAD Y,',A3,4X,'HOR. LOAD Z,',A3,6X,'POSITION,',A3,6X,"
               "'EQ. DIAM,',A3)",
               ULCAP3, ULCAP3, ULLNG3, ULLNG3);
    WRBLNK(f, 5);
    WRREAL(f, 19, 5, KIPDIV(v[0]));
    WRREAL(f, 19, 5, KIPDIV(v[1]));
    WRREAL(f, 19, 5, ENGDIV12(v[2]));
    WRREAL(f, 19, 5, ENGDIV12(CAPWID));
    WREOL(f);
}

// The mixed route prints the load the piles balance, net of the passive
// force, with the point's own loads.
Vec6 cap_point(Cap& c) {
    if (!c.mixed) return c.Pcur;
    for (std::size_t k = 0; k < 6; ++k) {
        c.Lcur[k] = c.L[k] * c.s.tlast;
        c.Bcur[k] = c.B[k] * c.s.tlast;
    }
    VNEG6(c.Fkept, c.Pcur);
    Vec6 d{}, q{};
    int moved = 0;
    PTDEFN(c.u, c.Pcur, c.xyz, d, q, c.Lcur, c.flags, moved);
    Marks6 lm, dm;
    GUFLAG(c.flags, lm, dm);
    if (moved != 0) PTOUT(c.xyz, d, q, lm, dm);
    return c.Pcur;
}

CapPassive cap_passive(const Cap& c) {
    if (KCAPPR < 1 || KCAPPM != 0) return {};
    return {true, {c.Hykept, c.Hzkept, c.poskept}, 3};
}

const CapResultTables<Vec6> Cap::RESULTS = {
    .scratch_title = true, .iterations = "(/,/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)",
    .origin_loads = origin_loads, .origin_displacements = origin_displacements,
    .scratch_loads = scratch_loads, .scratch_displacements = scratch_displacements,
    .target = true, .envelope = CAPENV, .passive = passive_rows, .dims = 3};

static_assert(CapSolution<Cap>);

}  // namespace

void CAP3D(int kind, const CapControls& ctl, int& IERR, Vec6& loadrec, Vec6& disprec,
           const Vec6& P, const Vec6& ptload, const Vec6& ptdisp, const Vec3& ptxyz,
           const Flags6& ptflags, PlateAnalysis plate) {
    // The node inputs of the piles are set for this point: each pile fills
    // its depth-only p-y block at its first evaluation.
    const PyPoint point;
    NWBEAR = NWPULL = NWTORS = 0;
    KINFVEC = KINFVEC_QUIET;
    KCAPDIAM = KCAPDIAM_SECTION;
    // The flexible cap takes the whole point.
    if (KFLEXC > 0) {
        if (plate != nullptr)
            plate(P, IERR);
        else
            IERR = IERR_NOTAVAIL;
        KFLAG = KFLAG_ITERATE;
        return;
    }
    Cap c(kind, IERR, P, ptdisp, ptload, ptxyz, ptflags);
    c.mixed = kind == KIND_CASE && KPTDEF(ILOAD) > 0;
    if (c.mixed) point_transfer(c);
    CAPSOLUTION(c, ctl, loadrec, disprec);
    // Both routes of the entry end in the iteration phase (the flexible
    // cap's final pass sets KFLAG as a results pass does).
    KFLAG = KFLAG_ITERATE;
}

}  // namespace kesta
