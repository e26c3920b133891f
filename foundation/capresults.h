// The results pass of the rigid-cap solutions (CAP3D, CAP2D), one pass of
// the stepping frame (CAPSOLUTION, foundation/capstep.h) that runs with each
// solution's own tables: at the last converged load
// factor, the reduction-factor table, table L (the load and the
// displacement at the origin, on the results, summary, summary scratch and
// graphics files, after the point tables of a point of definition), the
// iteration count, the cap record of the envelopes, the status line, the
// passive resistance of the cap, and the pile tables of the final
// evaluation (CAPPILES).  A solution supplies its layouts and blocks in a
// CapResultTables (Sol::RESULTS) and two parts of its working state (the
// contract CapResults below); the calls go from the pass to the parts.
// Writes TGTDSP, KFLAG and the results, summary, summary scratch,
// graphics, status and runtime log files (through the writers it calls);
// the share of load and soil movement its pile loops are asked for is the
// stepping state's (CapSteps load, the last converged factor).
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <type_traits>

#include "foundation/capdecide.h"
#include "foundation/capwrite.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/control.h"
#include "model/input.h"

namespace kesta {

// The passive resistance of the cap that the results pass prints: shown
// when the cap takes it (and its table applies), and the values of its
// graphics line, of the last iteration of the last converged step.
struct CapPassive {
    bool shown = false;
    std::array<double, 3> v{};
    std::size_t n = 0;
};

// The tables of one solution's results pass, Vec its vectors at the
// origin (the load F and the cap displacement u).
template <class Vec>
struct CapResultTables {
    // Table L's title on the summary scratch file as well.
    bool scratch_title;
    // The iteration count line on the results file.
    const char* iterations;
    // The column heads and rows of the load and of the displacement at the
    // origin on the results or the summary file, each under its title.
    void (*origin_loads)(int file, const Vec& F);
    void (*origin_displacements)(int file, const Vec& u);
    // The column heads of the load row and of the displacement row on the
    // summary scratch file.
    void (*scratch_loads)();
    void (*scratch_displacements)();
    // The results pass records the displacement of the target DOF (TGTDSP)
    // for the stiffness report of a level point; else TGTDSP stays as the
    // target block set it.
    bool target;
    // The cap record of the envelopes.
    void (*envelope)(const Vec& F, const Vec& u);
    // The column heads and the row of the passive-resistance table on the
    // results or the summary file, from the values of CapPassive.
    void (*passive)(int file, std::span<const double> v);
    // The dimensions of the analysis: of the reduction-factor heading
    // (CAPGRPHEAD) and of the pile tables (CAPPILES).
    int dims;
};

// What the results pass needs of a solution's working state: the stepping
// state, the loads P at factor 1 and Pcur, the cap displacement u (Vec,
// Sol::n values), the status word, its tables Sol::RESULTS, and the parts
//   cap_point(c)        with Pcur at the last converged factor: on the mixed
//                       route the point's own loads at that factor and its
//                       point tables (PTDEFN, PTOUT); the load at the
//                       origin that table L prints;
//   cap_passive(k)      the passive resistance the pass prints;
//   cap_evaluate(c)     the final evaluation of the piles at u.
template <class Sol>
concept CapResults = requires(Sol& c, const Sol& k) {
    { c.s } -> std::same_as<CapSteps&>;
    { Sol::n } -> std::convertible_to<int>;
    { c.ierr } -> std::same_as<int&>;
    { std::span<const double>(k.P) };
    { std::span<double>(c.Pcur) };
    { Sol::RESULTS } -> std::convertible_to<const CapResultTables<std::remove_cvref_t<decltype(c.u)>>&>;
    { cap_point(c) } -> std::same_as<std::remove_cvref_t<decltype(c.u)>>;
    { cap_passive(k) } -> std::same_as<CapPassive>;
    { cap_evaluate(c) } -> std::same_as<void>;
};

// The heading of the reduction-factor table of an analysis in dims
// dimensions: from a predefined movement (KGRPF 3), else estimated from the
// cap displacement.
const char* CAPGRPHEAD(int dims);
// A record of three values, each of width w with 5 significant digits, after
// lead blanks: the rows of the tables at the origin and at a point.
void CAPROW3(int file, int lead, int w, double a, double b, double c);
// The values of a row on the summary scratch file: forces (in the printed
// unit) or displacements.
void CAPSCRATCHROW(std::span<const double> v, bool forces);
// A row of values on the graphics file.
void CAPGRAPHROW(std::span<const double> v);

// The load and the displacement at the origin on the results or the
// summary file.
template <class Vec>
void CAPORIGIN(int file, const Vec& F, const Vec& u, const CapResultTables<Vec>& t) {
    fmt::write(file, "(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    t.origin_loads(file, F);
    fmt::write(file, "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
    t.origin_displacements(file, u);
}

// The results pass of the solution c with its tables t.
template <CapResults Sol, class Vec>
void CAPRESULTS(Sol& c, const CapResultTables<Vec>& t) {
    if (KGRPF > 0) CAPGRPTAB(CAPGRPHEAD(t.dims));
    c.s.load = c.s.tlast;
    for (std::size_t k = 0; k < static_cast<std::size_t>(Sol::n); ++k) c.Pcur[k] = c.P[k] * c.s.tlast;
    if (t.scratch_title) fmt::write(io::F_SUMSC, "(/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    fmt::write(io::F_RESLT, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    const Vec F = cap_point(c);
    const Vec& u = c.u;
    CAPORIGIN(io::F_RESLT, F, u, t);
    fmt::write(io::F_RESLT, t.iterations, c.s.iter);
    fmt::write(io::F_RUNTM, "(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)", c.s.iter);
    io::flush_unit(io::F_RUNTM);
    fmt::write(io::F_SUMSC, "(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    t.scratch_loads();
    CAPSCRATCHROW(F, true);
    fmt::write(io::F_SUMSC, "(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
    t.scratch_displacements();
    CAPSCRATCHROW(u, false);
    if (t.target && TGTDOF > 0 && TGTDOF <= Sol::n) TGTDSP = u[static_cast<std::size_t>(TGTDOF - 1)];
    fmt::write(io::F_SUMRY, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    CAPORIGIN(io::F_SUMRY, F, u, t);
    fmt::write(io::F_GRAPH, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    fmt::write(io::F_GRAPH, "('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    CAPGRAPHROW(F);
    fmt::write(io::F_GRAPH, "('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
    CAPGRAPHROW(u);
    t.envelope(F, u);
    CAPLOADSTATUS(c.s.tlast);
    const CapPassive pas = cap_passive(c);
    if (pas.shown) {
        const std::span<const double> v(pas.v.data(), pas.n);
        if (KPRINT >= 0) {
            for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
                fmt::write(f, "(/,/,5X,'* PASSIVE RESISTANCE IN PILE CAP *')");
                t.passive(f, v);
            }
        }
        fmt::write(io::F_GRAPH, "('* PASSIVE RESISTANCE IN PILE CAP *')");
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k > 0) WRBLNK(io::F_GRAPH, 5);
            WRREAL(io::F_GRAPH, 18, 8, v[k]);
        }
        WREOL(io::F_GRAPH);
    }
    CAPPILES([&] { cap_evaluate(c); }, c.ierr, t.dims);
}

}  // namespace kesta
