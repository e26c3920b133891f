// The rules of the rigid cap's convergence (foundation/capdecide.h): the
// case's controls, the measures and the balance of an iteration with the
// force level of the piles, the verdict of an iteration, the line search
// and the accuracy of the pile responses, the decision of a step and how it
// is carried out.  Writes no file and no table; reads the load-settlement
// curves and the slots of the pile loop (PILESUM), and the controls from
// the control block handed in (CAPCONTROLS).
#include "foundation/capdecide.h"

#include <cmath>

#include "io/pileloop.h"
#include "model/control.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/pilewarn.h"

namespace kesta {

// The values are copied out of the block, so a later change to the block or to EPSDEF does not
// reach controls already built.
CapControls CAPCONTROLS(const ControlBlock& b) {
    return CapControls{.tolcap = b.tolcap, .toldef = b.toldef, .toldsp2 = b.toldsp2,
                       .tolrot2 = b.tolrot2, .kaltol = b.kaltol, .maxitf = b.maxitf,
                       .finc = b.finc, .fincmin = b.fincmin, .epsdef = EPSDEF};
}

bool CAPFINITE(std::span<const double> v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// Column k of C starts at k * n and holds 1 in row k, so subtracting lambda times that column
// cancels r[k] and moves the reaction's moments into the rotations.
void CAPREACT(std::span<double> r, std::span<const double> C, std::span<const int> flags, int nt) {
    const std::size_t n = r.size();
    const auto take = [&](std::size_t k) {
        // Copied first, because the loop below changes r[k] itself when j reaches k.
        const double lambda = r[k];
        for (std::size_t j = 0; j < n; ++j) r[j] -= lambda * C[j + k * n];
        r[k] = 0.0;
    };
    for (std::size_t k = 0; k < n; ++k)
        if (static_cast<int>(k) < nt && flags[k] == 0) take(k);
    // Rotations come second because each translation reaction still changes the moments through
    // its arms; taken earlier, their zeros would be spoiled.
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
        // The norm is taken per pile before summing: two piles carrying 100 and -100 in one
        // direction give a level of 200, where their net force is 0.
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
    const double pF = part_norm(P, 0, t), pM = part_norm(P, t, n);
    const double sF = std::fmax(std::fmax(pF, part_norm(F, 0, t)), level.F);
    const double sM = std::fmax(std::fmax(pM, part_norm(F, t, n)), level.M);
    double kt = 0.0, kr = 0.0;
    // Absolute values keep diagonal terms of opposite sign from cancelling; k + k * n is the
    // diagonal in column-major storage.
    for (std::size_t k = 0; k < n; ++k) (k < t ? kt : kr) += std::fabs(K[k + k * n]);
    b.sF = sF;
    b.sM = sM;
    // Both diagonals must be positive, or the length would be zero or a division by zero. With kt
    // = 100 and kr = 400 the length is 2, so sF = 50 and sM = 0 give b.sM = 100. The local sF and
    // sM feed both lines, so neither raised scale feeds back into the other.
    if (kt > 0.0 && kr > 0.0) {
        const double len = std::sqrt(kr / kt);
        b.sF = std::fmax(sF, sM / len);
        b.sM = std::fmax(sM, sF * len);
    }
    // While no load is applied a state whose forces the tangent turns into
    // an increment the measures call nothing carries rounding alone;
    // against a load applied only the share TOLEQ of the scale counts.
    if (pF == 0.0 && pM == 0.0) {
        b.fF = kt * tiny;
        b.fM = kr * tiny;
    }
    return b;
}

// Without any curve the result is 0, which switches the runaway test off in CAPRUNAWAY.
double CAPRANGE() {
    double w = 0.0;
    for (int i = 1; i <= NPILES; ++i) {
        const CurvePoints curve = load_settlement_points(ILSCUR(i));
        for (int k = 1; k <= curve.n && k <= MXUPT; ++k) w = std::fmax(w, std::fabs(curve.x(k)));
    }
    return w;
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
    // A zero total falls back to the plain increment; 0 / 0 would give a NaN, which CAPALLFINITE
    // turns into a failed iteration.
    m.errD = totD == 0.0 ? incD : incD / totD;
    m.errR = totR == 0.0 ? incR : incR / totR;
    return m;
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

bool CAPINCREMENTS(int iter, const CapMeasures& m, double tiny, double late,
                   const CapControls& ctl) {
    const bool lt = late > 0.0 && iter > LATE_ITER;
    // One passing clause is enough for the translations, but the noise clause needs both the
    // increment and the total within the noise. The rotations are judged separately below, and
    // both parts must pass.
    const bool okD = ctl.tolcap >= m.errD || m.incD <= tiny || m.totD <= tiny ||
                     (lt && (m.incD <= late || m.totD <= late)) ||
                     (ctl.kaltol == 1 && ctl.toldsp2 >= m.maxD) ||
                     (m.incD <= m.noiseD && m.totD <= m.noiseD);
    const bool okR = ctl.tolcap >= m.errR || m.incR <= tiny || m.totR <= tiny ||
                     (lt && (m.incR <= late || m.totR <= late)) ||
                     (ctl.kaltol == 1 && ctl.tolrot2 >= m.maxR) ||
                     (m.incR <= m.noiseR && m.totR <= m.noiseR);
    return okD && okR;
}

bool CAPBALANCED(const CapBalance& b) {
    // Comparing products instead of ratios lets a zero out-of-balance pass against a zero scale
    // without dividing.
    return (b.rF <= TOLEQ * b.sF || b.sF <= b.fF) && (b.rM <= TOLEQ * b.sM || b.sM <= b.fM);
}

double CAPRHO(const CapBalance& b) {
    // A part whose scale is 0 enters unscaled. Ratios of 0.03 for forces and 0.04 for moments
    // combine to 0.05.
    return std::hypot(b.sF > 0.0 ? b.rF / b.sF : b.rF, b.sM > 0.0 ? b.rM / b.sM : b.rM);
}

bool CAPATLIMIT(const CapSteps& s) {
    // A share of 0 means the closure was never raised, so it must be excluded before the
    // comparison with ACCURACY_LEAST, which it would pass.
    return s.share > 0.0 && s.share <= ACCURACY_LEAST && s.stalled;
}

CapIter CAPVERDICT(int iter, const CapMeasures& m, const CapBalance& b, double range, double tiny,
                   double late, const CapControls& ctl, bool atlimit) {
    // This has to come first: comparisons with a NaN are false, so the runaway test would let one
    // through.
    if (!CAPALLFINITE(m, b)) return CapIter::Failed;
    if (!CAPTESTED(iter)) return CapIter::Next;
    if (CAPRUNAWAY(m, range)) return CapIter::Failed;
    // The accuracy limit excuses only the increments; the balance test below still has to pass.
    if (!CAPINCREMENTS(iter, m, tiny, late, ctl) && !atlimit) return CapIter::Next;
    if (!CAPBALANCED(b)) return CapIter::Next;
    return CapIter::Converged;
}

double CAPSIZE(std::span<const double> v, int nt, double len) {
    const std::size_t t = static_cast<std::size_t>(nt);
    // A len of 0, which CAPLENGTH returns when it has no usable diagonal, leaves the rotations out
    // of the size.
    return std::hypot(part_norm(v, 0, t), len * part_norm(v, t, v.size()));
}

double CAPLENGTH(std::span<const double> K, int n, int nt) {
    const std::size_t m = static_cast<std::size_t>(n);
    double kt = 0.0, kr = 0.0;
    for (std::size_t k = 0; k < m; ++k) (static_cast<int>(k) < nt ? kt : kr) += std::fabs(K[k + k * m]);
    return kt > 0.0 && kr > 0.0 ? std::sqrt(kr / kt) : 0.0;
}

double CAPNOISE(double share, double u, const CapControls& ctl) {
    // Never below what double precision lets the solutions reach.
    return std::fmax(ACCURACY_LEAST * u, share <= 0.0 ? ctl.toldef : std::fmin(ctl.toldef, share * u));
}

CapMeasures CAPNOISY(CapMeasures m, double share, double u, double len, const CapControls& ctl) {
    // Unlike CAPNOISE, an unraised share counts here as ACCURACY_LEAST rather than as TOLDEF,
    // which keeps the noise clause of CAPINCREMENTS narrow.
    const double e = share > 0.0 ? share : ACCURACY_LEAST;
    m.noiseD = std::fmin(ctl.toldef, e * u);
    m.noiseR = len > 0.0 ? m.noiseD / len : m.noiseD;
    return m;
}

double CAPREMEMBER(CapSteps& s, double rho) {
    // The array is a ring: once MEMORY states are stored, the newest overwrites the oldest. The
    // loop below stops at taken, so slots not yet filled since taken was last 0 are not read.
    s.rho[static_cast<std::size_t>(s.taken % MEMORY)] = rho;
    ++s.taken;
    // With HUGE_VAL as the reference, CAPTRIAL takes any trial state whose out-of-balance is
    // finite.
    if (s.taken < 2) return HUGE_VAL;
    double most = 0.0;
    for (int k = 0; k < s.taken && k < MEMORY; ++k) most = std::fmax(most, s.rho[static_cast<std::size_t>(k)]);
    return most;
}

CapSearch CAPTRIAL(double dn, double dbar, double lambda, double noise, double rho,
                   double before) {
    // The required fall shrinks with the share: at lambda = 0.5 only half of MONOTONE is asked,
    // since a shortened step can remove only part of the correction.
    if (dn <= noise || dbar <= (1.0 - MONOTONE * lambda) * dn || rho < before || rho == 0.0)
        return CapSearch::Take;
    // The test is on the share the next trial would use, so no trial is sent below LINE_LEAST.
    return lambda * LINE_CUT >= LINE_LEAST ? CapSearch::Shorten : CapSearch::Stall;
}

CapStall CAPSTALL(int iter, double dn, double dbar, CapSearch g, double noise, double u) {
    if (g == CapSearch::Shorten || !CAPTESTED(iter)) return CapStall::None;
    // Written as a negated comparison so that a dbar that is NaN counts as slow.
    const bool slow = g == CapSearch::Stall || !(dbar <= STALL_FALL * dn);
    // Noise is decided before Direction, so a search that failed within the response error is not
    // blamed on the tangent.
    if ((slow && dn <= NOISE_SPAN * noise) || u <= SIZE_SHARE * noise) return CapStall::Noise;
    return g == CapSearch::Stall ? CapStall::Direction : CapStall::None;
}

bool CAPSECANT(CapSteps& s, CapStall stall, double dn, double dbar, double lambda, bool turned) {
    const bool direction = stall == CapStall::Direction;
    // The three assignments depend on their order: turn reads the old spent and the old secant,
    // spent reads the old secant, and secant is overwritten last. For example, Newton with dbar
    // above dn sets secant; if that secant iteration does not pay and no rotations turned, spent
    // becomes true and secant false; the next Newton iteration then ignores dbar above dn and
    // turns only on Direction.
    const bool turn = !s.secant && (direction || (dbar > dn && !s.spent));
    s.spent = s.secant && (direction || dbar > (1.0 - MONOTONE * lambda) * dn);
    s.secant = turn || turned;
    return s.secant;
}

double CAPFORCING(double dn, double u) {
    // The negated test also catches a u that is NaN, and avoids dividing by 0.
    if (!(u > 0.0)) return ACCURACY_FIRST;
    const double q = dn / u;
    // A correction of 1 percent of u asks for a share of 0.0001, before the two limits are
    // applied.
    return std::fmin(ACCURACY_FIRST, std::fmax(ACCURACY_LEAST, q * q));
}

bool CAPPLAIN(CapSteps& s, double dn, double u) {
    // One slot more than STALL_RUN keeps the correction from STALL_RUN iterations back until it
    // has been compared.
    constexpr int ring = STALL_RUN + 1;
    const auto at = [&](int k) -> double& { return s.dns[static_cast<std::size_t>(k % ring)]; };
    at(s.corrections) = dn;
    ++s.corrections;
    // The correction is recorded before this return, so the history is complete even when no plain
    // steps are left. The count check also keeps the indices below from going negative.
    if (s.plainleft <= 0 || s.corrections <= STALL_RUN) return false;
    const double before = at(s.corrections - 1 - STALL_RUN), last = at(s.corrections - 2);
    return dn > before && dn > STALL_FALL * last && dn <= PLAIN_NEAR * u;
}

bool CAPLASTITER(const CapSteps& s, const CapControls& ctl) {
    return CAPTESTED(s.iter) && s.iter > ctl.maxitf;
}

CapStep CAPSTEPDECISION(const CapSteps& s, CapIter r, const CapControls& ctl) {
    if (r == CapIter::Converged) return CapStep::Accept;
    if (r == CapIter::Next && (!CAPTESTED(s.iter) || s.iter <= ctl.maxitf)) return CapStep::Go;
    // Every verdict other than Converged or Next within the budget arrives here, Return included.
    // With an increment of 0.1, STEP_CUT 2 and FINCMIN 0.03 the first failure halves to 0.05; a
    // second would need 0.025 and ends the stepping.
    return ctl.fincmin <= s.dtcur / STEP_CUT ? CapStep::Halve : CapStep::End;
}

void CAPSTEPAPPLY(CapSteps& s, CapStep d, CapIter r, const CapControls& ctl) {
    if (d == CapStep::Go) return;
    if (d == CapStep::Accept) {
        s.kept = s.share;
        s.tlast = s.tcur;
        s.tcur += s.dtcur;
        // With increments of 0.3 the factors run 0.3, 0.6, 0.9, then 1.2 is cut to 1. After
        // convergence at 1 the test on tlast fails, so the factor stays above 1.
        if (s.tcur > 1.0 && s.tlast < 1.0 - ctl.epsdef) s.tcur = 1.0;
        s.failed = false;
        return;
    }
    if (r == CapIter::Failed) s.iter = ctl.maxitf + 1;
    s.dtcur /= STEP_CUT;
    s.failed = true;
    if (d == CapStep::Halve) {
        --s.step;
        s.tcur -= s.dtcur;
    } else {
        s.tcur = TCUR_END;
    }
}

}  // namespace kesta
