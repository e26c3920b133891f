// Entry of the flexible pile cap (FLEXCAP): one analysis point handed over
// by the three-dimensional cap solution, either written as the plate model
// (generation) or analysed on the plate deck that "kslab.dat" names.  After
// a plate analysis the point ends as a rigid-cap point does: its status
// line, and when the plate carried some of the load the final pile pass
// with the pile tables and their envelopes, at the soil movement of the
// load share it reached (PileAsk share).  Writes KSTAT, KFLAG and the
// current pile results; the plot output, results and summary files get
// their headings, the plate model its own files.
//
// A point of the foundation stiffness estimation (flexibility or levels) is
// refused: the flexible cap writes none of the records the estimation
// reads back.
//
// The plate analysis analyses the deck's loads, not the point's: a point
// whose own loads differ from them is warned about (load_check).
#include "flexcap/flexcap.h"

#include <array>
#include <cmath>
#include <span>

#include "curves/soilmov.h"
#include "flexcap/plate.h"
#include "foundation/capwrite.h"
#include "input/endcodes.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/input.h"
#include "model/run_state.h"
#include "model/soilmov.h"

namespace kesta {

namespace {

void not_provided(const char* what, int& IERR) {
    fmt::write(io::F_RUNTM, "(/,5X,'**** FATAL ERROR ****',/,5X,A,' IS NOT PROVIDED FOR')", what);
    io::flush_unit(io::F_RUNTM);
    IERR = IERR_NOTAVAIL;
}

// The end of a plate analysis: the warnings, the status line and, with a
// converged step, the pile tables of the final pile pass.  A singular plate
// stiffness ends the point as a singular cap matrix does.
void plate_outcome(const PlateEnd& end, int& IERR) {
    if (end.singular != 0) {
        CAPSINGULAR();
        for (int unit : {int(io::F_RESLT), int(io::F_RUNTM)})
            fmt::write(unit, "(5X,'** WARNING **  ','ZERO OR NON-FINITE PIVOT OF THE PLATE AT EQUATION',I10)",
                       end.singular);
    } else if (end.failed) {
        CAPNOCONV(MAXITER);
        // A pile that did not converge failed its plate iteration, which cut
        // the step; after converged steps the outcome is the part of the
        // load they carried, not the pile's failure.
        if (end.step > 1 && KSTAT == KSTAT_PILE_OPEN) KSTAT = KSTAT_NONE;
    }
    fmt::write(io::F_RUNTM,
               "(/,5X,'PLATE ANALYSIS OF THE PILE CAP: ',I5,' LOAD STEPS CONVERGED, ',F8.2,"
               "' % OF THE TOTAL LOAD')",
               end.step - 1, 100.0 * end.fraction);
    io::flush_unit(io::F_RUNTM);
    // No converged step: the point has no solution.
    if (CAPFAILSTATUS(end.step == 1)) return;
    CAPLOADSTATUS(end.fraction);
    // The piles of the final pass see the soil movement of that load.
    CAPPILES([&] { PILEFIN(end.iter, PileAsk{.share = end.fraction}, IERR); }, IERR);
}

}  // namespace

bool LOADSDIFFER(const std::array<double, 6>& P, const std::array<double, 6>& D, const std::array<double, 6>& A) {
    // The relative rounding of five significant digits, of one printed
    // value (a force) and of a product of two (a force times its arm).
    constexpr double FORCE_DIGITS = 5e-5, MOMENT_DIGITS = 1e-4;
    double sf = 0.0, sm = 0.0;
    for (std::size_t k = 0; k < 6; ++k) {
        double& s = k < 3 ? sf : sm;
        s = std::fmax(s, std::fmax(std::fabs(P[k]), std::fabs(D[k])));
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const double rho = k < 3 ? FORCE_DIGITS : MOMENT_DIGITS;
        double rounding = rho * std::fmax(A[k], std::fabs(D[k]));
        if (P[k] == 0.0 || D[k] == 0.0) rounding = std::fmax(rounding, rho * (k < 3 ? sf : sm));
        if (!(std::fabs(P[k] - D[k]) <= rounding)) return true;
    }
    return false;
}

namespace {

// The deck's loads D against the point's own P: a warning under the point's
// heading and in the runtime log when they differ by more than the deck's
// printed digits can explain (LOADSDIFFER; A the scales of D's rounding).
void load_check(const Text<256>& deck, const std::array<double, 6>& P, const std::array<double, 6>& D,
                const std::array<double, 6>& A) {
    // A torque too small for the generated deck to hold counts as the 0 it holds.
    std::array<double, 6> held = P;
    if (std::fabs(held[3]) <= DECK_TORQUE_MIN) held[3] = 0.0;
    if (!LOADSDIFFER(held, D, A)) return;
    std::array<double, 6> dp{}, pp{};
    for (std::size_t k = 0; k < 6; ++k) dp[k] = KIPDIV(D[k]), pp[k] = KIPDIV(P[k]);
    for (int unit : {int(io::F_RESLT), int(io::F_RUNTM)}) {
        fmt::write(unit,
                   "(/,5X,'** WARNING **  ','THE PLATE DECK ',A,' HOLDS OTHER LOADS THAN THIS POINT:',/,5X,15X,"
                   "'THE DECK''S LOADS ARE ANALYSED',/,5X,15X,'DECK  LOADS',6E12.4,/,5X,15X,'POINT LOADS',6E12.4)",
                   deck.trimmed(), fmt::each(std::span<const double>(dp)), fmt::each(std::span<const double>(pp)));
    }
    io::flush_unit(io::F_RUNTM);
}

}  // namespace

void FLEXCAP(const std::array<double, 6>& P, int& IERR) {
    if (KSTEST == KSTEST_FLEXIBILITY) {
        not_provided("A FLEXIBILITY ESTIMATION WITH THE FLEXIBLE PILE CAP", IERR);
        return;
    }
    if (KTGT == KTGT_LEVEL) {
        not_provided("A STIFFNESS ESTIMATION BY LEVELS WITH THE FLEXIBLE PILE CAP", IERR);
        return;
    }
    if (KFLEXC == 2) {
        SLABDECK(P, IERR);
        return;
    }
    fmt::list(io::F_PLOT, KSTIF);
    fmt::list(io::F_PLOT, NPILES, 1, IUNITS);
    for (int unit : {int(io::F_RESLT), int(io::F_SUMRY)}) {
        fmt::write(unit, "(/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
        fmt::write(unit, "(/,/,/,5X,'* TABLE I *   COMPUTATION ON INDIVIDUAL PILE')");
    }
    Text<256> deck, keyword;
    SLABNAMES(deck, keyword, IERR);
    if (IERR != 0) return;
    KSTAT = KSTAT_NONE;
    PlateEnd end;
    SLABFE(IERR, end);
    if (IERR == 0) {
        load_check(deck, P, end.loads, end.load_terms);
        plate_outcome(end, IERR);
    }
    // The plate tables served the final pile pass too.
    SLABFREE();
}

}  // namespace kesta
