// The stepping frame of the rigid-cap solutions (foundation/capstep.h): the
// start of a step and its log line, the log lines of a step decision and of
// an iteration's measures, the outcome with the flexibility scratch records
// and the target block of a level point.
// Writes TGTDSP, TGTSTATE and the runtime log, status, flexibility
// scratch and stiffness scratch files.
#include "foundation/capstep.h"

#include <array>
#include <cmath>

#include "io/format.h"
#include "model/input.h"

namespace kesta {

// Keeps the books of a load stepping for the templates of capstep.h: it resets and logs each
// attempt, passes iterations to CAPVERDICT, and after the stepping writes the scratch records a
// flexibility point needs and chooses what follows. CAPSTEPBEGIN must run before the iterations of
// an attempt, CAPOUTCOME after the last one, and CAPTARGET only for a level point with a solution.
// State travels in CapSteps and in the globals TGTSTATE and TGTDSP.
void CAPSTEPLOG(const CapSteps& s) {
    fmt::write(io::F_RUNTM, "(5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)", s.step, s.tcur,
               s.dtcur);
    io::flush_unit(io::F_RUNTM);
}

// Runs for every attempt, so a retry at a smaller increment gets a new step number too. The
// accuracy asked of the pile responses (share, closer) is not reset here; it carries over from
// step to step, and CAPSOLUTION sets it once a call.
void CAPSTEPBEGIN(CapSteps& s) {
    ++s.step;
    s.load = s.tcur;
    CAPSTEPLOG(s);
    // CAPSTEPPING raises the count before it iterates, so the first iteration is number 1, the one
    // whose tangent CAPFIRSTTANGENT treats.
    s.iter = 0;
    s.taken = 0;
    s.stalled = false;
    // The load factor has changed since any earlier force evaluation, so the first iteration must
    // call cap_forces itself.
    s.evaluated = false;
    s.secant = false;
    s.spent = false;
    s.corrections = 0;
    s.plain = false;
    // CAPITERATION lowers this after each plain iteration and leaves the plain steps when it
    // reaches 0: from 12, twelve iterations take the full step.
    s.plainleft = PLAIN_RUN;
}

void CAPLOGSHARE(double share) {
    fmt::write(io::F_RUNTM, "(5X,'          ',4X,'- PILE SOLUTIONS CLOSE WITHIN ',1P,E10.3)", share);
    io::flush_unit(io::F_RUNTM);
}

void CAPLOGPLAIN() {
    fmt::write(io::F_RUNTM, "(5X,'          ',4X,'- PLAIN NEWTON STEPS')");
    io::flush_unit(io::F_RUNTM);
}

void CAPLOGSECANT() {
    fmt::write(io::F_RUNTM, "(5X,'          ',4X,'- TANGENT ON THE SECANT SPRINGS')");
    io::flush_unit(io::F_RUNTM);
}

// Applies the same rules as CAPJUDGE but leaves the measures off the log, which gets a line only
// when the trial state converges.
CapIter CAPTRIALVERDICT(const CapSteps& s, const CapMeasures& m, const CapBalance& b) {
    const CapIter v = CAPVERDICT(s.iter, m, b, s.range, s.tiny, s.late, s.ctl, CAPATLIMIT(s));
    if (v == CapIter::Converged) {
        fmt::write(io::F_RUNTM, "(5X,'          ',4X,'- CONVERGED AT THE TRIAL STATE')");
        io::flush_unit(io::F_RUNTM);
    }
    return v;
}

void CAPSTEPNOTE(const CapSteps& s, CapStep d, int kstat) {
    // A singular matrix also ends in a failed iteration, but the iteration limit is not its cause,
    // so the warning is held back.
    if (d == CapStep::End && kstat != KSTAT_SINGULAR) CAPNOCONV(s.ctl.maxitf);
}

void CAPLOGMEASURES(int iter, const CapMeasures& m, const CapBalance& b, const CapControls& ctl) {
    if (!CAPALLFINITE(m, b)) return;
    fmt::write(io::F_RUNTM, "(5X,'ITERATION ',I4)", iter);
    io::flush_unit(io::F_RUNTM);
    fmt::write(io::F_RUNTM,
               "(5X,'          ',4X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)", m.errD,
               m.incD, m.totD);
    fmt::write(io::F_RUNTM,
               "(5X,'          ',4X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)", m.errR,
               m.incR, m.totR);
    if (ctl.kaltol == 1)
        fmt::write(io::F_RUNTM, "(5X,'          ',4X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)", m.maxD,
                   m.maxR);
    io::flush_unit(io::F_RUNTM);
}

// The measures are logged before the verdict, so the log also shows those of the iteration that
// converges or fails.
CapIter CAPJUDGE(const CapSteps& s, const CapMeasures& m, const CapBalance& b) {
    CAPLOGMEASURES(s.iter, m, b, s.ctl);
    return CAPVERDICT(s.iter, m, b, s.range, s.tiny, s.late, s.ctl, CAPATLIMIT(s));
}

namespace {

const char* const SCRATCH = "(5X,I5,2X,1P,7(G18.8,3X))";

// The records of a flexibility point without a solution.
void flexibility_failure(int n) {
    if (KSTEST != KSTEST_FLEXIBILITY) return;
    const std::array<double, 6> zero{};
    std::array<double, 6> unit{};
    // The failed point leaves a unit column in place of a computed one: IPOINT 2 of three
    // components gives 0, 1, 0. IPOINT counts from 1 and must lie within the components.
    unit[static_cast<std::size_t>(IPOINT - 1)] = 1.0;
    const std::size_t m = static_cast<std::size_t>(n);
    const std::span<const double> z(zero.data(), m);
    // Both stiffness records carry ILOOP negated, unlike those of a solved point; the first holds
    // a zero load before the zero displacements, matching the record pair of a solution.
    fmt::write(io::F_STFSC, "(5X,I5,1P,2X,7(G18.8,3X))", -ILOOP, 0.0, fmt::each(z));
    fmt::write(io::F_STFSC, "(5X,I5,1P,2X,7(G18.8,3X))", -ILOOP, fmt::each(z));
    fmt::write(io::F_FLXSC, SCRATCH, ILOOP, fmt::each(std::span<const double>(unit.data(), m)));
}

// The records of a flexibility point with a solution.
void flexibility_records(std::span<const double> u, double ptest, double pj) {
    std::array<double, 6> col{};
    // Displacement per unit load: 0.02 under a load of 50 gives 0.0004. A ptest below 1e-14 in
    // magnitude leaves the displacement undivided.
    for (std::size_t k = 0; k < u.size(); ++k)
        col[k] = std::fabs(ptest) >= double(1e-14f) ? u[k] / pj : u[k];
    const std::span<const double> c(col.data(), u.size());
    fmt::write(io::F_STFSC, SCRATCH, ILOOP, pj, fmt::each(u));
    fmt::write(io::F_STFSC, SCRATCH, ILOOP, fmt::each(c));
    fmt::write(io::F_FLXSC, SCRATCH, ILOOP, fmt::each(c));
}

}  // namespace

CapEnd CAPOUTCOME(const CapSteps& s, std::span<const double> u, double ptest, double pj) {
    if (CAPFAILSTATUS(s.failed && s.step == 1)) {
        // A flexibility point keeps one column per level on the scratch
        // files, whichever way its analysis ended.
        flexibility_failure(static_cast<int>(u.size()));
        if (KTGT == KTGT_LEVEL) TGTSTATE = TGTSTATE_FAILED;
        return CapEnd::Done;
    }
    // CAPSOLUTION returns at once on Done, so the completion status of a flexibility point has to
    // be written here.
    if (KSTEST == KSTEST_FLEXIBILITY) {
        flexibility_records(u, ptest, pj);
        CAPSTATUS("('    1 ANALYSIS COMPLETED')");
        return CapEnd::Done;
    }
    return KTGT == KTGT_LEVEL ? CapEnd::Level : CapEnd::Results;
}

// A search that misses its tolerance keeps its state and returns false; one that meets it, or a
// single run, moves to TGTSTATE_DONE. The last allowed run returns true whatever its error and
// keeps TGTSTATE_LAST.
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
        // TGTTOL is in percent and err a fraction: a target of 0.50 and a result of 0.51 give
        // 0.02, which goes on searching at a tolerance of 1 and ends at 3.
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

}  // namespace kesta
