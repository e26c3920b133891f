// The three-dimensional rigid-cap solution (CAP3D) and its norms (VNORM6,
// VMAX6).  One call analyses one analysis point: the loads are applied in
// steps; every step is solved by Newton iteration on the pile force vector
// and tangent (FVEC, STIFF), plus the passive cap resistance; then the point
// ends in its flexibility records, its target block or its results pass.
// Writes the cap results, the status line, the scratch records, SMFACT,
// SMOVY/SMOVZ, the group factors, KSTAT, KFLAG, KFIRST and the level words.
#include "foundation/cap3d.h"

#include <cmath>
#include <string>

#include "foundation/cappas.h"
#include "foundation/envewr.h"
#include "foundation/fvec.h"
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
#include "prep/grpf.h"
#include "pile/pilewarn.h"
#include "run/endcodes.h"
#include "run/progress.h"
#include "run/units.h"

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

const double TINY12 = double(1e-12f);
const double TINY8 = double(1e-8f);
const double TLOAD = double(1e-14f);

enum class Iter { Next, Decide, Failed, Return };

// Working state of one call.
struct Cap {
    int kind = 0;
    bool mixed = false;
    int& ierr;
    Vec6& P;
    Vec6& B;  // displacements given at the point, times the current factor
    const Vec6& L;
    const Vec3& xyz;
    const Flags6& flags;
    Vec6 Pbase{}, Bbase{}, Lcur{};
    Vec6 u{}, u0{}, ustep{}, du{}, F{}, R{}, Fc{};
    Vec12 u12{}, u012{}, ustep12{}, du12{}, r12{}, v12{};
    Mat6 K{}, Kc{}, Kcopy{};
    Mat12 A{};
    double tcur = 0.0, dtcur = 0.0, tlast = 0.0;
    int step = 0, iter = 0;
    bool failed = false;  // outcome of the last step
    double Hy = 0.0, Hz = 0.0, pos = 0.0;

    Cap(int k, int& e, Vec6& p, Vec6& b, const Vec6& l, const Vec3& x, const Flags6& f)
        : kind(k), ierr(e), P(p), B(b), L(l), xyz(x), flags(f) {}
};

double& m6(Mat6& A, int i, int j) { return A[static_cast<std::size_t>(CM(i, j, 6))]; }

// ---- progress lines -----------------------------------------------------------

// The layout for a combination reads "LOAD COMB " where a case reads "LOAD CASE ".
std::string for_kind(int kind, std::string layout) {
    if (kind == 1) layout.replace(layout.find("LOAD CASE "), 10, "LOAD COMB ");
    return layout;
}

int case_count(int kind) { return kind == 1 ? NLCOMB : NLCASE; }
bool plain_form() { return NPOINTS == 1 || IPOINT == NPOINTS; }

void progress_iteration(const Cap& c) {
    if (plain_form())
        WRPROGF(for_kind(c.kind, "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
                                 "' STEP:',I5,' TCUR:',F10.4,' ITERATION:',I5,/)"),
                ILOAD, case_count(c.kind), NTHMAX, NPROC, c.step, c.tcur, c.iter);
    else
        WRPROGF(for_kind(c.kind, "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
                                 "' DOF:',I3,'/',I3,' STEP:',I5,' TCUR:',F9.3,' ITERATION:',I5,/)"),
                ILOAD, case_count(c.kind), NTHMAX, NPROC, IPOINT, ILOOP, c.step, c.tcur, c.iter);
}

void progress_step(const Cap& c) {
    if (plain_form())
        WRPROGF(for_kind(c.kind, "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
                                 "' STEP:',I5,' TCUR:',F10.4,' COMPLETED',/)"),
                ILOAD, case_count(c.kind), NTHMAX, NPROC, c.step, c.tlast);
    else
        WRPROGF(for_kind(c.kind, "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
                                 "' DOF:',I3,'/',I3,' STEP:',I5,' TCUR:',F9.3,' COMPLETED',/)"),
                ILOAD, case_count(c.kind), NTHMAX, NPROC, IPOINT, ILOOP, c.step, c.tlast);
}

void progress_done(const Cap& c) {
    if (plain_form())
        WRPROGF(for_kind(c.kind, "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
                                 "' STEP:',I5,' COMPLETED',/)"),
                ILOAD, case_count(c.kind), NTHMAX, NPROC, c.step);
    else
        WRPROGF(for_kind(c.kind, "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,"
                                 "' DOF:',I3,'/',I3,' STEP:',I5,' COMPLETED',/)"),
                ILOAD, case_count(c.kind), NTHMAX, NPROC, IPOINT, ILOOP, c.step);
}

// ---- group factors ---------------------------------------------------------------

void group_factors(const Cap& c) {
    if (KGRPF == 1) {
        GRPFY(c.u[1] < 0.0 ? -1.0 : 1.0);
        GRPFZ(c.u[2] < 0.0 ? -1.0 : 1.0);
        for (int i = 1; i <= NPILES; ++i) {
            PMULTPY(i) = PMULTP(i);
            PMULTYY(i) = PMULTY(i);
        }
    }
    double cy = std::fabs(c.u[1]), cz = std::fabs(c.u[2]);
    if (cy == 0.0 && cz == 0.0) {
        cy = std::fabs(c.P[1]);
        cz = std::fabs(c.P[2]);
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
    const double n = std::sqrt(cy * cy + cz * cz);
    cy /= n;
    cz /= n;
    for (int i = 1; i <= NPILES; ++i) {
        PMULTY(i) = std::sqrt(std::pow(cy * PMULTYY(i), 2) + std::pow(cz * PMULTYZ(i), 2));
        PMULTP(i) = std::sqrt(std::pow(cy * PMULTPY(i), 2) + std::pow(cz * PMULTPZ(i), 2));
    }
}

// ---- debug records --------------------------------------------------------------

void debug_matrix(const Mat6& K, int iter) {
    fmt::list(io::F_DEBUG);
    fmt::list(io::F_DEBUG, iter);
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

template <std::size_t N>
void debug_vector(const char* layout, const std::array<double, N>& v) {
    fmt::write(io::F_DEBUG, layout, fmt::each(std::span<const double>(v)));
}

void debug_vectors(const Cap& c) {
    if (!c.mixed) {
        debug_vector("('DDV  ',7E13.5)", c.du);
        debug_vector("('DFV  ',7E13.5)", c.R);
        debug_vector("('UDV  ',7E13.5)", c.ustep);
        debug_vector("('DV   ',7E13.5)", c.u);
        debug_vector("('FV   ',7E13.5)", c.P);
        debug_vector("('RV   ',7E13.5)", c.F);
        return;
    }
    Vec12 ff{};
    for (std::size_t k = 0; k < 12; ++k) ff[k] = -(c.r12[k] + c.v12[k]);
    debug_vector("('DDUV ',12E13.5)", c.du12);
    debug_vector("('DFUV ',12E13.5)", c.r12);
    debug_vector("('UDUV ',12E13.5)", c.ustep12);
    debug_vector("('DUV  ',12E13.5)", c.u12);
    debug_vector("('FFUV ',12E13.5)", ff);
    debug_vector("('RUV  ',12E13.5)", c.v12);
}

// ---- one iteration ----------------------------------------------------------------

void passive(Cap& c) {
    if (KCAPPR < 1) return;
    if (KCAPPM == 0) {
        CAPPAS(c.Fc, c.u, c.ierr);
        c.Hy = std::fabs(c.Fc[1]);
        c.Hz = std::fabs(c.Fc[2]);
        c.pos = c.Hy > 0.0 ? c.Fc[5] / c.Fc[1] : c.Hz > 0.0 ? -c.Fc[4] / c.Fc[2] : PILEX(NPILES);
        CAPPASK(c.Kc, c.u, c.ierr);
    } else {
        return;
    }
    for (std::size_t k = 0; k < 36; ++k) c.K[k] += c.Kc[k];
    for (std::size_t k = 0; k < 6; ++k) c.F[k] += c.Fc[k];
}

// Every off-diagonal entry at most half of either diagonal entry, sign kept.
void limit_offdiagonal(Mat6& K) {
    for (int i = 1; i <= 6; ++i) {
        const double lim = 0.5 * std::fabs(m6(K, i, i));
        for (int j = 1; j <= 6; ++j) {
            if (j == i) continue;
            if (std::fabs(m6(K, i, j)) > lim) m6(K, i, j) = std::copysign(lim, m6(K, i, j));
            if (std::fabs(m6(K, j, i)) > lim) m6(K, j, i) = std::copysign(lim, m6(K, j, i));
        }
    }
}

void singular_warning() {
    fmt::write(io::F_RESLT, "(5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO')");
    fmt::write(io::F_RUNTM, "(/,/,5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO')");
    io::flush_unit(io::F_RUNTM);
    KSTAT = 2;
}

// du from the tangent; false when the matrix is singular.
bool solve(Cap& c) {
    int flag = 0;
    if (!c.mixed) {
        Mat6 Kinv = c.K;
        MATINV(Kinv, 6, 6, flag);
        if (flag != 0) return false;
        MATVEC6(c.du, Kinv, c.R, 1);
        return true;
    }
    if (c.iter == 1) limit_offdiagonal(c.K);
    KMIX12(c.A, c.K, c.xyz, c.flags);
    debug_mixed_matrix(c.A);
    MATINV(c.A, 12, 12, flag);
    if (flag != 0) return false;
    RMIX12(c.r12, c.v12, c.R, c.F, c.B, c.u, c.xyz, c.flags);
    MATVEC12(c.du12.data(), c.A, c.r12.data(), 1);
    for (std::size_t k = 0; k < 6; ++k) c.du[k] = c.du12[k];
    return true;
}

bool converged(const Cap& c) {
    double incD, incR, totD, totR, maxD, maxR;
    VNORM6(c.du, incD, incR);
    VNORM6(c.ustep, totD, totR);
    VMAX6(c.du, maxD, maxR);
    const double errD = totD == 0.0 ? incD : incD / totD;
    const double errR = totR == 0.0 ? incR : incR / totR;
    fmt::write(io::F_RUNTM, "(5X,'ITERATION ',I4)", c.iter);
    io::flush_unit(io::F_RUNTM);
    fmt::write(io::F_RUNTM,
               "(5X,'          ',4X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)", errD,
               incD, totD);
    fmt::write(io::F_RUNTM,
               "(5X,'          ',4X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)", errR,
               incR, totR);
    if (KALTOL == 1)
        fmt::write(io::F_RUNTM, "(5X,'          ',4X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)", maxD,
                   maxR);
    const bool late = c.iter > 40;
    const bool okD = TOLCAP >= errD || incD <= TINY12 || totD <= TINY12 ||
                     (late && (incD <= TINY8 || totD <= TINY8)) || (KALTOL == 1 && TOLDSP2 >= maxD);
    const bool okR = TOLCAP >= errR || incR <= TINY12 || totR <= TINY12 ||
                     (late && (incR <= TINY8 || totR <= TINY8)) || (KALTOL == 1 && TOLROT2 >= maxR);
    return okD && okR;
}

Iter iterate(Cap& c) {
    ++c.iter;
    KSTAT = 0;
    NWBEAR = NWPULL = NWTORS = 0;
    progress_iteration(c);
    if (POLLSTOP()) {
        c.ierr = 4;
        return Iter::Return;
    }
    if (KGRPF > 0) group_factors(c);
    io::open_unit(io::F_WARNS, FWARNS.trimmed());
    KINFVEC = 1;
    FVEC(c.F, c.u, c.ierr);
    io::close_unit(io::F_WARNS);
    KINFVEC = 0;
    if (c.ierr != 0) return Iter::Return;
    KFIRST = 0;
    if (KSTAT == 1) return Iter::Failed;
    for (std::size_t k = 0; k < 6; ++k) {
        c.P[k] = c.Pbase[k] * c.tcur;
        if (c.mixed) {
            c.Lcur[k] = c.L[k] * c.tcur;
            c.B[k] = c.Bbase[k] * c.tcur;
        }
    }
    // The movements stay the input movements; SMFACT carries the load factor.
    for (int k = 1; k <= NSMOV; ++k) {
        SMOVY(k) = SMOVY0(k);
        SMOVZ(k) = SMOVZ0(k);
    }
    STIFF(c.K, c.u, c.ierr);
    passive(c);
    KCAPDIAM = 0;
    if (c.ierr != 0) return Iter::Return;
    for (std::size_t k = 0; k < 6; ++k) c.R[k] = -(c.P[k] + c.F[k]);
    if (KSTAT == 1) return Iter::Failed;
    debug_matrix(c.K, c.iter);
    c.Kcopy = c.K;
    if (c.iter == 1)
        for (int i = 1; i <= 6; ++i)
            for (int j = i + 1; j <= 6; ++j) m6(c.K, i, j) = m6(c.K, j, i) =
                0.5 * (m6(c.K, i, j) + m6(c.K, j, i));
    if (!solve(c)) {
        singular_warning();
        return Iter::Failed;
    }
    for (std::size_t k = 0; k < 6; ++k) {
        c.u[k] += c.du[k];
        c.ustep[k] += c.du[k];
    }
    if (c.mixed)
        for (std::size_t k = 0; k < 12; ++k) {
            c.u12[k] += c.du12[k];
            c.ustep12[k] += c.du12[k];
        }
    debug_vectors(c);
    const bool ok = converged(c);
    if (c.iter == 1) return Iter::Next;
    return ok ? Iter::Decide : Iter::Next;
}

// One load step; false when the call must return at once.
bool load_step(Cap& c) {
    ++c.step;
    SMFACT = c.tcur;
    fmt::write(io::F_RUNTM, "(5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)", c.step, c.tcur,
               c.dtcur);
    io::flush_unit(io::F_RUNTM);
    c.du = {};
    c.ustep = {};
    c.du12 = {};
    c.ustep12 = {};
    c.iter = 0;
    for (;;) {
        const Iter r = iterate(c);
        if (r == Iter::Return) return false;
        if (r == Iter::Next && c.iter == 1) continue;  // iteration 1 is never tested
        if (r == Iter::Failed) c.iter = MAXITF + 1;
        if (r == Iter::Decide) {
            for (std::size_t k = 0; k < 6; ++k) c.u0[k] += c.ustep[k];
            for (std::size_t k = 0; k < 12; ++k) c.u012[k] += c.ustep12[k];
            c.tlast = c.tcur;
            c.tcur += c.dtcur;
            if (c.tcur > 1.0 && c.tlast < 1.0 - EPSDEF) c.tcur = 1.0;
            c.failed = false;
            break;
        }
        if (c.iter <= MAXITF) continue;
        c.u = c.u0;
        c.u12 = c.u012;
        c.dtcur /= 2.0;
        if (FINCMIN > c.dtcur) {
            if (KSTAT != 2) {
                const char* w = "(/,/,5X,'** WARNING **  ','PILE CAP DISPL DOES NOT CONVERGE AFTER,'"
                                ",I5,2X,'ITERATIONS')";
                fmt::write(io::F_RESLT, w, MAXITF);
                fmt::write(io::F_RUNTM, w, MAXITF);
                io::flush_unit(io::F_RUNTM);
            }
            c.tcur = double(1.1f);
        } else {
            --c.step;
            c.tcur -= c.dtcur;
        }
        c.failed = true;
        break;
    }
    progress_step(c);
    return true;
}

// ---- after the stepping --------------------------------------------------------

void capacity_warnings() {
    struct W {
        int n;
        const char* results;
        const char* log;
        const char* logmax;
    };
    const W ws[3] = {
        {NWBEAR,
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN BEARING!',/,5X,15X,'AXIAL DISPLACEMENT "
         "ESTIMATED IS LARGER THAN',/,5X,15X,'MAXIMUM DISPLACEMENT DEFINED',' IN AXIAL "
         "LOAD-DISPLACEMENT CURVE')",
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN BEARING!')",
         "(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM',' IN BEARING!')"},
        {NWPULL,
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN PULL OUT!',/,5X,15X,'AXIAL DISPLACEMENT "
         "ESTIMATED IS SMALLER THAN',/,5X,15X,'MINIMUM DISPLACEMENT DEFINED',' IN AXIAL "
         "LOAD-DISPLACEMENT CURVE')",
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN PULL OUT!')",
         "(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM',' IN PULL OUT!')"},
        {NWTORS,
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN TORSION!',/,5X,15X,'TORSIONAL ROTATION "
         "ESTIMATED IS LARGER/SMALLER',/,5X,15X,'THAN MAXIMUM/MINIMUM ROTATION DEFINED',' IN "
         "TORQUE-ROTATION CURVE')",
         "(/,5X,'** WARNING **  ','SOME PILES MAY FAIL IN TORSION!')",
         "(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM',' IN TORSION!')"},
    };
    bool any = false;
    for (const W& w : ws) {
        if (w.n <= 0) continue;
        fmt::write(io::F_RESLT, w.results);
        fmt::write(io::F_RUNTM, KWMAX == 1 ? w.logmax : w.log);
        KSTAT = 3;
        any = true;
    }
    if (!any) return;
    const int records = 3 * (NWBEAR + NWPULL + NWTORS);
    if (io::open_unit(io::F_WARNS, FWARNS.trimmed())) {
        std::string line;
        for (int k = 0; k < records && io::read_line(io::F_WARNS, line); ++k) {
            line.resize(256, ' ');
            fmt::write(io::F_RESLT, "(A256)", line);
            fmt::write(io::F_RUNTM, "(A256)", line);
        }
        io::close_unit(io::F_WARNS);
    }
    if (KTGT == 1) TGTSTATE = -1;
}

void status(const char* layout) { fmt::write(io::F_STATUS, layout); }

const char* const SCRATCH = "(5X,I5,2X,1P,7(G18.8,3X))";

void flexibility_failure() {
    if (KSTEST != 2) return;
    const Vec6 zero{};
    const Vec6 unit = [] {
        Vec6 e{};
        e[static_cast<std::size_t>(IPOINT - 1)] = 1.0;
        return e;
    }();
    fmt::write(io::F_STFSC, "(5X,I5,1P,2X,7(G18.8,3X))", -ILOOP, 0.0, fmt::each(std::span<const double>(zero)));
    fmt::write(io::F_STFSC, "(5X,I5,1P,2X,7(G18.8,3X))", -ILOOP, fmt::each(std::span<const double>(zero)));
    fmt::write(io::F_FLXSC, SCRATCH, ILOOP, fmt::each(std::span<const double>(unit)));
}

void flexibility_records(const Cap& c) {
    const double pj = c.P[static_cast<std::size_t>(IPOINT - 1)];
    Vec6 col = c.u;
    if (std::fabs(pj) >= TLOAD)
        for (double& x : col) x /= pj;
    fmt::write(io::F_STFSC, SCRATCH, ILOOP, pj, fmt::each(std::span<const double>(c.u)));
    fmt::write(io::F_STFSC, SCRATCH, ILOOP, fmt::each(std::span<const double>(col)));
    fmt::write(io::F_FLXSC, SCRATCH, ILOOP, fmt::each(std::span<const double>(col)));
}

// The target block and the equivalent-stiffness pass of a level point; false
// when the search goes on (nothing further for this analysis).
bool target_block(Cap& c) {
    // A level case without its options (NLEV of 12 or less) has no target DOF.
    TGTDSP = TGTDOF >= 1 && TGTDOF <= 6 ? c.u[static_cast<std::size_t>(TGTDOF - 1)] : 0.0;
    const double err = std::fabs((TGTDSP - TGTVAL) / TGTVAL);
    if (TGTSTATE == 1) {
        fmt::write(io::F_RUNTM,
                   "(/,5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',"
                   "F11.4,' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)",
                   TGTDSP, TGTVAL, 100.0 * err);
    } else if (TGTSTATE == 2) {
        fmt::write(io::F_RUNTM,
                   "(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',"
                   "F11.4,' ERROR(%): ',F11.4)",
                   TGTDSP, TGTVAL, 100.0 * err);
        if (err > TGTTOL / 100.0) {
            status("('    10 ANALYSIS COMPLETED')");
            return false;
        }
        TGTSTATE = 0;
    } else if (TGTSTATE == 3) {
        TGTSTATE = 0;
    }
    fmt::write(io::F_EQSTF, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
    for (int k = 1; k <= 6; ++k) {
        WRBLNK(io::F_EQSTF, 5);
        for (int j = 1; j <= 6; ++j) WRREAL(io::F_EQSTF, 19, 5, m6(c.Kcopy, k, j));
        WREOL(io::F_EQSTF);
    }
    KFLAG = 2;
    io::open_unit(io::F_ENVSC, FENVSC.trimmed());
    FVEC(c.F, c.u, c.ierr);
    io::close_unit(io::F_ENVSC);
    KENPCUR = KPRINT;
    NENDCUR = NPREVY;
    EQSTFWR();
    KFLAG = 0;
    status("('    1 ANALYSIS COMPLETED')");
    return false;
}

// ---- results pass ----------------------------------------------------------------

void values3(int file, int w, double a, double b, double c) {
    WRBLNK(file, 5);
    WRREAL(file, w, 5, a);
    WRREAL(file, w, 5, b);
    WRREAL(file, w, 5, c);
    WREOL(file);
}

void values6(int file, const Vec6& v, bool force) {
    WRBLNK(file, 7);
    for (double x : v) WRREAL(file, 15, 5, force ? KIPDIV(x) : x);
    WREOL(file);
}

void graphics6(const Vec6& v) {
    for (double x : v) {
        WRREAL(io::F_GRAPH, 18, 8, x);
        WRBLNK(io::F_GRAPH, 5);
    }
    WREOL(io::F_GRAPH);
}

void group_factor_table() {
    const char* head =
        KGRPF == 3
            ? "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z "
              "DIRECTIONS',/,7X,'USING A PREDEFINED MOVEMENT',7X,'                                 "
              "',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)"
            : "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z "
              "DIRECTIONS',/,7X,'ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF PILE CAP "
              "DISPLACEMENTS',/,7X,'                                 ',/,7X,'     GROUP NO     "
              "P-FACTOR     Y-FACTOR        ',/)";
    fmt::write(io::F_RESLT, head);
    fmt::write(io::F_SUMRY, head);
    fmt::write(io::F_GRAPH, "(7X,'*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*')");
    for (int i = 1; i <= NPILES; ++i) {
        for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
            WRBLNK(f, 12);
            WRINT(f, 5, i);
            WRBLNK(f, 5);
            WRREAL(f, 12, 4, PMULTP(i));
            WRBLNK(f, 1);
            WRREAL(f, 12, 4, PMULTY(i));
            WREOL(f);
        }
        WRINT(io::F_GRAPH, 10, i);
        WRBLNK(io::F_GRAPH, 4);
        WRREAL(io::F_GRAPH, 18, 8, PMULTP(i));
        WRBLNK(io::F_GRAPH, 4);
        WRREAL(io::F_GRAPH, 18, 8, PMULTY(i));
        WREOL(io::F_GRAPH);
    }
}

// Load and displacement blocks of the results and of the summary file.
void cap_blocks(int f, const Vec6& P, const Vec6& u) {
    fmt::write(f, "(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    fmt::write(f, "(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)", ULCAP4,
               ULCAP4, ULCAP4);
    values3(f, 19, KIPDIV(P[0]), KIPDIV(P[1]), KIPDIV(P[2]));
    fmt::write(f,
               "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)",
               ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2);
    values3(f, 19, KIPDIV(P[3]), KIPDIV(P[4]), KIPDIV(P[5]));
    fmt::write(f, "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
    fmt::write(f, "(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)",
               ULLEN2, ULLEN2, ULLEN2);
    values3(f, 19, u[0], u[1], u[2]);
    fmt::write(f, "(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)", ULRAD,
               ULRAD, ULRAD);
    values3(f, 19, u[3], u[4], u[5]);
}

void results_pass(Cap& c) {
    if (KGRPF > 0) group_factor_table();
    SMFACT = c.tlast;
    for (std::size_t k = 0; k < 6; ++k) {
        c.P[k] = c.Pbase[k] * c.tlast;
        if (c.mixed) {
            c.Lcur[k] = c.L[k] * c.tlast;
            c.B[k] = c.Bbase[k] * c.tlast;
        }
    }
    fmt::write(io::F_SUMSC, "(/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    fmt::write(io::F_RESLT, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    if (c.mixed) {
        VNEG6(c.F, c.P);
        Vec6 d{}, q{};
        int moved = 0;
        PTDEFN(c.u, c.P, c.xyz, d, q, c.Lcur, c.flags, moved);
        Marks6 lm, dm;
        GUFLAG(c.flags, lm, dm);
        if (moved != 0) PTOUT(c.xyz, d, q, lm, dm);
    }
    cap_blocks(io::F_RESLT, c.P, c.u);
    fmt::write(io::F_RESLT, "(/,/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)", c.iter);
    fmt::write(io::F_RUNTM, "(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)", c.iter);
    io::flush_unit(io::F_RUNTM);
    fmt::write(io::F_SUMSC, "(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    fmt::write(io::F_SUMSC,
               "(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,3X,'LOAD Z,',A3,2X,1X,' MOM X,',A3,A1,"
               "A2,1X,1X,' MOM Y,',A3,A1,A2,1X,1X,' MOM Z,',A3,A1,A2)",
               ULCAP3, ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULCAP3,
               ULDASH, ULLEN2);
    values6(io::F_SUMSC, c.P, true);
    fmt::write(io::F_SUMSC, "(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
    fmt::write(io::F_SUMSC,
               "(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,4X,'DISP Z,',A2,2X,3X,' ROT X,',A3,2X,"
               "3X,' ROT Y,',A3,2X,3X,' ROT Z,',A3)",
               ULLEN2, ULLEN2, ULLEN2, ULRAD, ULRAD, ULRAD);
    values6(io::F_SUMSC, c.u, false);
    if (TGTDOF > 0) TGTDSP = c.u[static_cast<std::size_t>(TGTDOF - 1)];
    fmt::write(io::F_SUMRY, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    cap_blocks(io::F_SUMRY, c.P, c.u);
    fmt::write(io::F_GRAPH, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    fmt::write(io::F_GRAPH, "('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    graphics6(c.P);
    fmt::write(io::F_GRAPH, "('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
    graphics6(c.u);
    CAPENV(c.P, c.u);
    if (c.tlast < 1.0 - EPSDEF) {
        const char* w = "(/,5X,'** WARNING **  ','  KESTA COULD NOT GET SOLUTION FOR 100% OF THE "
                        "LOAD',/,5X,'               ','  RESULTS ARE FOR ',F8.2,'% OF THE TOTAL "
                        "LOAD',/)";
        fmt::write(io::F_RESLT, w, 100.0 * c.tlast);
        fmt::write(io::F_SUMRY, w, 100.0 * c.tlast);
        fmt::write(io::F_STATUS, "('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')",
                   100.0 * c.tlast);
    } else {
        status("('    1 ANALYSIS COMPLETED')");
    }
    KFLAG = 1;
    if (KCAPPR > 0 && KCAPPM == 0) {
        if (KPRINT >= 0) {
            for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
                fmt::write(f, "(/,/,5X,'* PASSIVE RESISTANCE IN PILE CAP *')");
                fmt::write(f,
                           "(/,5X,8X,'HOR. LOAD Y,',A3,4X,'HOR. LOAD Z,',A3,6X,'POSITION,',A3,6X,"
                           "'EQ. DIAM,',A3)",
                           ULCAP3, ULCAP3, ULLNG3, ULLNG3);
                WRBLNK(f, 5);
                WRREAL(f, 19, 5, KIPDIV(c.Hy));
                WRREAL(f, 19, 5, KIPDIV(c.Hz));
                WRREAL(f, 19, 5, ENGDIV12(c.pos));
                WRREAL(f, 19, 5, ENGDIV12(CAPWID));
                WREOL(f);
            }
        }
        fmt::write(io::F_GRAPH, "('* PASSIVE RESISTANCE IN PILE CAP *')");
        WRREAL(io::F_GRAPH, 18, 8, c.Hy);
        WRBLNK(io::F_GRAPH, 5);
        WRREAL(io::F_GRAPH, 18, 8, c.Hz);
        WRBLNK(io::F_GRAPH, 5);
        WRREAL(io::F_GRAPH, 18, 8, c.pos);
        WREOL(io::F_GRAPH);
    }
    if (KPRINT > 0) {
        fmt::write(io::F_RESLT, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
        fmt::write(io::F_SUMRY, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
        fmt::write(io::F_SUMSC, "(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    }
    io::open_unit(io::F_ENVSC, FENVSC.trimmed());
    Vec6 Fr{};
    FVEC(Fr, c.u, c.ierr);
    io::close_unit(io::F_ENVSC);
    KENPCUR = KPRINT;
    NENDCUR = NPREVY;
    ENVEWR(0, 0);
    if (KSTEST == 0) NCASEDONE += 1;
}

void outcome(Cap& c, Vec6& loadrec, Vec6& disprec) {
    const bool first_failed = c.failed && c.step == 1;
    if (KSTAT == 1 || KSTAT == 2) {
        status(KSTAT == 1 ? "('    6 NO CONVERGENCE ON PILES   ')"
                          : "('    7 SINGULAR STIFFNESS MATRIX ')");
        // A flexibility point keeps one column per level on the scratch
        // files, whichever way its analysis ended.
        flexibility_failure();
        if (KTGT == 1) TGTSTATE = -1;
        return;
    }
    if (first_failed) {
        flexibility_failure();
        status("('    3 NO CONVERGENCE ON PILE CAP')");
        if (KTGT == 1) TGTSTATE = -1;
        return;
    }
    if (KSTEST == 2) {
        flexibility_records(c);
        status("('    1 ANALYSIS COMPLETED')");
        return;
    }
    if (KTGT == 1) {
        loadrec = c.P;
        disprec = c.u;
        if (TGTSTATE > 0) {
            target_block(c);
            return;
        }
    }
    results_pass(c);
}

}  // namespace

void CAP3D(int kind, int /*print*/, int& IERR, Vec6& loadrec, Vec6& disprec, Vec6& P,
           const Vec6& ptload, Vec6& ptdisp, const Vec3& ptxyz, const Flags6& ptflags) {
    NWBEAR = NWPULL = NWTORS = 0;
    KINFVEC = 0;
    KCAPDIAM = 0;
    // Neither the plate model of the flexible cap nor the spring method of the
    // passive resistance is part of this version.
    const char* missing = KFLEXC > 0                   ? "THE FLEXIBLE PILE CAP"
                          : KCAPPR >= 1 && KCAPPM == 1 ? "THE LATERAL-SPRING CAP RESISTANCE"
                                                       : nullptr;
    if (missing) {
        fmt::write(io::F_RUNTM, "(/,5X,'**** FATAL ERROR ****',/,5X,A,' IS NOT AVAILABLE',' IN THIS VERSION')",
                   missing);
        io::flush_unit(io::F_RUNTM);
        IERR = IERR_NOTAVAIL;
        KFLAG = 0;
        return;
    }
    Cap c(kind, IERR, P, ptdisp, ptload, ptxyz, ptflags);
    c.mixed = kind == 0 && KPTDEF(ILOAD) > 0;
    c.Pbase = P;
    c.Bbase = ptdisp;
    c.tcur = FINC;
    c.dtcur = FINC;
    KSTAT = 0;
    KPYGEN = 0;
    KFIRST = 1;
    fmt::write(io::F_RUNTM, "(/,'     GLOBAL ITERATIONS')");
    io::flush_unit(io::F_RUNTM);
    if (FINC > 1.0) {
        SMFACT = 1.0;
    } else {
        while (c.tcur <= 1.0) {
            if (!load_step(c)) {
                KFIRST = 0;
                KFLAG = 0;
                return;
            }
        }
    }
    progress_done(c);
    capacity_warnings();
    outcome(c, loadrec, disprec);
    KFIRST = 0;
    KFLAG = 0;
}

}  // namespace kesta
