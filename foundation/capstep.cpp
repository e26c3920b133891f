// The convergence unit and the shared frame of the rigid-cap solutions: the
// rules of an iteration's verdict and of the step decision, their log lines,
// the convergence measures and the balance with the force level of the
// piles, the damping of the safeguarded stepping, the capacity warnings,
// the outcome codes with the flexibility scratch records, the target block
// of a level point and the common results tables.
// Writes KSTAT, SMFACT, TGTDSP, TGTSTATE, and the runtime log, results,
// summary, graphics results, status, flexibility scratch, stiffness scratch
// and equivalent-stiffness files; reads back the pile-warning scratch file
// and the slots of the pile loop (PILESUM).
#include "foundation/capstep.h"

#include <array>
#include <cmath>

#include "input/names.h"
#include "io/format.h"
#include "io/pileloop.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/pilewarn.h"

namespace kesta {

std::string CAPLAYOUT(int kind, std::string layout) {
    if (kind == KIND_COMB) layout.replace(layout.find("LOAD CASE "), 10, "LOAD COMB ");
    return layout;
}

int CAPCOUNT(int kind) { return kind == KIND_COMB ? NLCOMB : NLCASE; }

bool CAPPLAIN() { return NPOINTS == 1 || IPOINT == NPOINTS; }

void CAPSTEPLOG(const CapSteps& s) {
    fmt::write(io::F_RUNTM, "(5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)", s.step, s.tcur,
               s.dtcur);
    io::flush_unit(io::F_RUNTM);
}

void CAPSTEPBEGIN(CapSteps& s) {
    ++s.step;
    SMFACT = s.tcur;
    CAPSTEPLOG(s);
    s.iter = 0;
    s.damp = DAMP_FULL;
    s.resid = HUGE_VAL;
}

CapStep CAPSTEPDECISION(const CapSteps& s, CapIter r, int kstat) {
    if (r == CapIter::Converged) return CapStep::Accept;
    if (r == CapIter::Next && (!CAPTESTED(s.iter) || s.iter <= MAXITF)) return CapStep::Go;
    if (FINCMIN <= s.dtcur / STEP_CUT) return CapStep::Halve;
    const bool piles_failed = kstat == KSTAT_PILE_OPEN || kstat == KSTAT_SINGULAR;
    return !s.safe && !piles_failed ? CapStep::Safeguard : CapStep::End;
}

void CAPSTEPAPPLY(CapSteps& s, CapStep d, CapIter r) {
    if (d == CapStep::Go) return;
    if (d == CapStep::Accept) {
        s.tlast = s.tcur;
        s.tcur += s.dtcur;
        if (s.tcur > 1.0 && s.tlast < 1.0 - EPSDEF) s.tcur = 1.0;
        s.failed = false;
        return;
    }
    if (r == CapIter::Failed) s.iter = MAXITF + 1;
    s.dtcur /= STEP_CUT;
    s.failed = true;
    if (d == CapStep::Halve) {
        --s.step;
        s.tcur -= s.dtcur;
    } else if (d == CapStep::Safeguard) {
        // From the last converged state with the load that is left, and
        // never beyond the full load.
        s.safe = true;
        s.dtcur = std::fmin(FINC, 1.0 - s.tlast);
        --s.step;
        s.tcur = std::fmin(1.0, s.tlast + s.dtcur);
    } else {
        s.tcur = TCUR_END;
    }
}

void CAPSTEPNOTE(const CapSteps& s, CapStep d, int kstat) {
    if (d == CapStep::End && kstat != KSTAT_SINGULAR) CAPNOCONV(MAXITF);
    if (d == CapStep::Safeguard) {
        fmt::write(io::F_RUNTM, "(5X,'SAFEGUARDED STEPPING FROM TCUR ',F10.4,', DTCUR ',F10.4)",
                   s.tlast, s.dtcur);
        io::flush_unit(io::F_RUNTM);
    }
}

void CAPNOCONV(int maxit) {
    const char* w = "(/,/,5X,'** WARNING **  ','PILE CAP DISPL DOES NOT CONVERGE AFTER,'"
                    ",I5,2X,'ITERATIONS')";
    fmt::write(io::F_RESLT, w, maxit);
    fmt::write(io::F_RUNTM, w, maxit);
    io::flush_unit(io::F_RUNTM);
}

void CAPDEBUGHEAD(int iter) {
    fmt::list(io::F_DEBUG);
    fmt::list(io::F_DEBUG, iter);
}

void CAPDEBUGSET(const std::array<const char*, 6>& layouts,
                 const std::array<std::span<const double>, 6>& v) {
    for (std::size_t k = 0; k < 6; ++k) fmt::write(io::F_DEBUG, layouts[k], fmt::each(v[k]));
}

void CAPSYMM(std::span<double> K, int n) {
    const auto at = [&](int i, int j) -> double& {
        return K[static_cast<std::size_t>((i - 1) + (j - 1) * n)];
    };
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) at(i, j) = at(j, i) = 0.5 * (at(i, j) + at(j, i));
}

void CAPLIMIT(std::span<double> K, int n) {
    const auto at = [&](int i, int j) -> double& {
        return K[static_cast<std::size_t>((i - 1) + (j - 1) * n)];
    };
    for (int i = 1; i <= n; ++i) {
        const double lim = 0.5 * std::fabs(at(i, i));
        for (int j = 1; j <= n; ++j) {
            if (j == i) continue;
            if (std::fabs(at(i, j)) > lim) at(i, j) = std::copysign(lim, at(i, j));
            if (std::fabs(at(j, i)) > lim) at(j, i) = std::copysign(lim, at(j, i));
        }
    }
}

void CAPSINGULAR() {
    fmt::write(io::F_RESLT, "(5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO')");
    fmt::write(io::F_RUNTM, "(/,/,5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO')");
    io::flush_unit(io::F_RUNTM);
    KSTAT = KSTAT_SINGULAR;
}

CapMeasures CAPMEASURE(double incD, double incR, double totD, double totR, double maxD,
                       double maxR) {
    CapMeasures m;
    m.incD = incD;
    m.incR = incR;
    m.totD = totD;
    m.totR = totR;
    m.maxD = maxD;
    m.maxR = maxR;
    m.errD = totD == 0.0 ? incD : incD / totD;
    m.errR = totR == 0.0 ? incR : incR / totR;
    return m;
}

void CAPLOGMEASURES(int iter, const CapMeasures& m, const CapBalance& b) {
    if (!CAPALLFINITE(m, b)) return;
    fmt::write(io::F_RUNTM, "(5X,'ITERATION ',I4)", iter);
    io::flush_unit(io::F_RUNTM);
    fmt::write(io::F_RUNTM,
               "(5X,'          ',4X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)", m.errD,
               m.incD, m.totD);
    fmt::write(io::F_RUNTM,
               "(5X,'          ',4X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)", m.errR,
               m.incR, m.totR);
    if (KALTOL == 1)
        fmt::write(io::F_RUNTM, "(5X,'          ',4X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)", m.maxD,
                   m.maxR);
    io::flush_unit(io::F_RUNTM);
}

bool CAPALLFINITE(const CapMeasures& m, const CapBalance& b) {
    const double all[] = {m.errD, m.incD, m.totD, m.maxD, m.errR, m.incR, m.totR,
                          m.maxR, b.rF,   b.sF,   b.rM,   b.sM,   b.fF,   b.fM};
    return CAPFINITE(all);
}

bool CAPTESTED(int iter) { return iter >= FIRST_TESTED; }

bool CAPRUNAWAY(const CapMeasures& m, double range) {
    return range > 0.0 && m.totD > RUNAWAY * range;
}

bool CAPINCREMENTS(int iter, const CapMeasures& m, double tiny, double late) {
    const bool lt = late > 0.0 && iter > LATE_ITER;
    const bool okD = TOLCAP >= m.errD || m.incD <= tiny || m.totD <= tiny ||
                     (lt && (m.incD <= late || m.totD <= late)) ||
                     (KALTOL == 1 && TOLDSP2 >= m.maxD);
    const bool okR = TOLCAP >= m.errR || m.incR <= tiny || m.totR <= tiny ||
                     (lt && (m.incR <= late || m.totR <= late)) ||
                     (KALTOL == 1 && TOLROT2 >= m.maxR);
    return okD && okR;
}

bool CAPFINITE(std::span<const double> v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

void CAPREACT(std::span<double> r, std::span<const double> C, std::span<const int> flags, int nt) {
    const std::size_t n = r.size();
    const auto take = [&](std::size_t k) {
        const double lambda = r[k];
        for (std::size_t j = 0; j < n; ++j) r[j] -= lambda * C[j + k * n];
        r[k] = 0.0;
    };
    for (std::size_t k = 0; k < n; ++k)
        if (static_cast<int>(k) < nt && flags[k] == 0) take(k);
    for (std::size_t k = 0; k < n; ++k)
        if (static_cast<int>(k) >= nt && flags[k] == 0) take(k);
}

namespace {

// The Euclidean norm of v(a) .. v(b - 1).
double part_norm(std::span<const double> v, std::size_t a, std::size_t b) {
    double s = 0.0;
    for (std::size_t k = a; k < b; ++k) s += v[k] * v[k];
    return std::sqrt(s);
}

}  // namespace

CapLevel CAPLEVEL(int n, int nt) {
    const std::size_t m = static_cast<std::size_t>(n), t = static_cast<std::size_t>(nt);
    CapLevel l;
    for (int i = 1; i <= NPILES; ++i) {
        const std::span<const double> v(PILESUM(i).v.data(), m);
        l.F += part_norm(v, 0, t);
        l.M += part_norm(v, t, m);
    }
    return l;
}

CapBalance CAPBALANCE(std::span<const double> r, std::span<const double> P,
                      std::span<const double> F, const CapLevel& level, std::span<const double> K,
                      int nt, double tiny) {
    const std::size_t n = r.size(), t = static_cast<std::size_t>(nt);
    CapBalance b;
    b.rF = part_norm(r, 0, t);
    b.rM = part_norm(r, t, n);
    const double sF = std::fmax(std::fmax(part_norm(P, 0, t), part_norm(F, 0, t)), level.F);
    const double sM = std::fmax(std::fmax(part_norm(P, t, n), part_norm(F, t, n)), level.M);
    double kt = 0.0, kr = 0.0;
    for (std::size_t k = 0; k < n; ++k) (k < t ? kt : kr) += std::fabs(K[k + k * n]);
    b.sF = sF;
    b.sM = sM;
    if (kt > 0.0 && kr > 0.0) {
        const double len = std::sqrt(kr / kt);
        b.sF = std::fmax(sF, sM / len);
        b.sM = std::fmax(sM, sF * len);
    }
    // The floor holds only while no load is applied: then an out-of-balance
    // below what the tangent turns into an increment the measures call
    // nothing is rounding of forces that are rounding themselves; against a
    // load applied only the share TOLEQ of the scale counts.
    if (part_norm(P, 0, n) == 0.0) {
        b.fF = kt * tiny;
        b.fM = kr * tiny;
    }
    return b;
}

bool CAPBALANCED(const CapBalance& b) {
    return b.rF <= std::fmax(TOLEQ * b.sF, b.fF) && b.rM <= std::fmax(TOLEQ * b.sM, b.fM);
}

double CAPRANGE() {
    double w = 0.0;
    for (int i = 1; i <= NPILES; ++i) {
        const CurvePoints curve = load_settlement_points(ILSCUR(i));
        for (int k = 1; k <= curve.n && k <= MXUPT; ++k) w = std::fmax(w, std::fabs(curve.x(k)));
    }
    return w;
}

CapIter CAPVERDICT(int iter, const CapMeasures& m, const CapBalance& b, double range, double tiny,
                   double late) {
    if (!CAPALLFINITE(m, b)) return CapIter::Failed;
    if (!CAPTESTED(iter)) return CapIter::Next;
    if (CAPRUNAWAY(m, range)) return CapIter::Failed;
    if (!CAPINCREMENTS(iter, m, tiny, late)) return CapIter::Next;
    if (!CAPBALANCED(b)) return CapIter::Next;
    return CapIter::Converged;
}

CapIter CAPJUDGE(const CapSteps& s, const CapMeasures& m, const CapBalance& b) {
    CAPLOGMEASURES(s.iter, m, b);
    return CAPVERDICT(s.iter, m, b, s.range, s.tiny, s.late);
}

void CAPDAMP(CapSteps& s, const CapBalance& b, std::span<double> du, std::span<double> dumix) {
    const double rho = std::hypot(b.sF > 0.0 ? b.rF / b.sF : b.rF, b.sM > 0.0 ? b.rM / b.sM : b.rM);
    // The first iteration of a step has no out-of-balance before it (resid
    // is HUGE_VAL) and keeps the full share.
    s.damp = rho > s.resid ? std::fmax(DAMP_LEAST, DAMP_CUT * s.damp)
                           : std::fmin(DAMP_FULL, DAMP_RISE * s.damp);
    s.resid = rho;
    for (double& x : du) x *= s.damp;
    for (double& x : dumix) x *= s.damp;
}

void CAPWARNINGS(std::span<const CapWarning> warnings) {
    int records = 0;
    for (const CapWarning& w : warnings) {
        if (w.n <= 0) continue;
        fmt::write(io::F_RESLT, w.results);
        fmt::write(io::F_RUNTM, w.log);
        KSTAT = KSTAT_CAPACITY;
        records += 3 * w.n;
    }
    if (records == 0) return;
    if (OPENUSE(io::F_WARNS)) {
        std::string line;
        for (int k = 0; k < records && io::read_line(io::F_WARNS, line); ++k) {
            line.resize(256, ' ');
            fmt::write(io::F_RESLT, "(A256)", line);
            fmt::write(io::F_RUNTM, "(A256)", line);
        }
        io::close_unit(io::F_WARNS);
    }
    if (KTGT == KTGT_LEVEL) TGTSTATE = TGTSTATE_FAILED;
}

void CAPSTATUS(const char* layout) { fmt::write(io::F_STATUS, layout); }

namespace {

const char* const SCRATCH = "(5X,I5,2X,1P,7(G18.8,3X))";

// The records of a flexibility point without a solution.
void flexibility_failure(int n) {
    if (KSTEST != KSTEST_FLEXIBILITY) return;
    const std::array<double, 6> zero{};
    std::array<double, 6> unit{};
    unit[static_cast<std::size_t>(IPOINT - 1)] = 1.0;
    const std::size_t m = static_cast<std::size_t>(n);
    const std::span<const double> z(zero.data(), m);
    fmt::write(io::F_STFSC, "(5X,I5,1P,2X,7(G18.8,3X))", -ILOOP, 0.0, fmt::each(z));
    fmt::write(io::F_STFSC, "(5X,I5,1P,2X,7(G18.8,3X))", -ILOOP, fmt::each(z));
    fmt::write(io::F_FLXSC, SCRATCH, ILOOP, fmt::each(std::span<const double>(unit.data(), m)));
}

// The records of a flexibility point with a solution.
void flexibility_records(std::span<const double> u, double ptest, double pj) {
    std::array<double, 6> col{};
    for (std::size_t k = 0; k < u.size(); ++k)
        col[k] = std::fabs(ptest) >= double(1e-14f) ? u[k] / pj : u[k];
    const std::span<const double> c(col.data(), u.size());
    fmt::write(io::F_STFSC, SCRATCH, ILOOP, pj, fmt::each(u));
    fmt::write(io::F_STFSC, SCRATCH, ILOOP, fmt::each(c));
    fmt::write(io::F_FLXSC, SCRATCH, ILOOP, fmt::each(c));
}

}  // namespace

CapEnd CAPOUTCOME(const CapSteps& s, std::span<const double> u, double ptest, double pj) {
    const int n = static_cast<int>(u.size());
    const bool first_failed = s.failed && s.step == 1;
    if (KSTAT == KSTAT_PILE_OPEN || KSTAT == KSTAT_SINGULAR) {
        CAPSTATUS(KSTAT == KSTAT_PILE_OPEN ? "('    6 NO CONVERGENCE ON PILES   ')"
                                           : "('    7 SINGULAR STIFFNESS MATRIX ')");
        // A flexibility point keeps one column per level on the scratch
        // files, whichever way its analysis ended.
        flexibility_failure(n);
        if (KTGT == KTGT_LEVEL) TGTSTATE = TGTSTATE_FAILED;
        return CapEnd::Done;
    }
    if (first_failed) {
        flexibility_failure(n);
        CAPSTATUS("('    3 NO CONVERGENCE ON PILE CAP')");
        if (KTGT == KTGT_LEVEL) TGTSTATE = TGTSTATE_FAILED;
        return CapEnd::Done;
    }
    if (KSTEST == KSTEST_FLEXIBILITY) {
        flexibility_records(u, ptest, pj);
        CAPSTATUS("('    1 ANALYSIS COMPLETED')");
        return CapEnd::Done;
    }
    return KTGT == KTGT_LEVEL ? CapEnd::Level : CapEnd::Results;
}

bool CAPTARGET(std::span<const double> u) {
    const bool named = TGTDOF >= 1 && TGTDOF <= static_cast<int>(u.size());
    TGTDSP = named ? u[static_cast<std::size_t>(TGTDOF - 1)] : 0.0;
    const double err = std::fabs((TGTDSP - TGTVAL) / TGTVAL);
    if (TGTSTATE == TGTSTATE_LAST) {
        fmt::write(io::F_RUNTM,
                   "(/,5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',"
                   "F11.4,' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)",
                   TGTDSP, TGTVAL, 100.0 * err);
    } else if (TGTSTATE == TGTSTATE_SEARCH) {
        fmt::write(io::F_RUNTM,
                   "(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',"
                   "F11.4,' ERROR(%): ',F11.4)",
                   TGTDSP, TGTVAL, 100.0 * err);
        if (err > TGTTOL / 100.0) {
            CAPSTATUS("('    10 ANALYSIS COMPLETED')");
            return false;
        }
        TGTSTATE = TGTSTATE_DONE;
    } else if (TGTSTATE == TGTSTATE_SINGLE) {
        TGTSTATE = TGTSTATE_DONE;
    }
    return true;
}

void CAPEQVMAT(std::span<const double> K, int n) {
    fmt::write(io::F_EQSTF, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
    for (int i = 1; i <= n; ++i) {
        WRBLNK(io::F_EQSTF, 5);
        for (int j = 1; j <= n; ++j)
            WRREAL(io::F_EQSTF, 19, 5, K[static_cast<std::size_t>((i - 1) + (j - 1) * n)]);
        WREOL(io::F_EQSTF);
    }
}

void CAPGRPTAB(const char* heading) {
    fmt::write(io::F_RESLT, heading);
    fmt::write(io::F_SUMRY, heading);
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

void CAPLOADSTATUS(double tlast) {
    if (tlast < 1.0 - EPSDEF) {
        const char* w = "(/,5X,'** WARNING **  ','  KESTA COULD NOT GET SOLUTION FOR 100% OF THE "
                        "LOAD',/,5X,'               ','  RESULTS ARE FOR ',F8.2,'% OF THE TOTAL "
                        "LOAD',/)";
        fmt::write(io::F_RESLT, w, 100.0 * tlast);
        fmt::write(io::F_SUMRY, w, 100.0 * tlast);
        fmt::write(io::F_STATUS, "('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')",
                   100.0 * tlast);
    } else {
        CAPSTATUS("('    1 ANALYSIS COMPLETED')");
    }
}

}  // namespace kesta
