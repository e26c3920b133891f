// The plate analysis of the flexible cap (SLABFE): the plate files named
// by "kslab.dat", the deck head, the incremental load stepping with
// halving, the Newton iterations with the frontal solver, the pile terms
// of the element routine (SLABPILE) and the final pile pass (PILEFIN).
// Writes the control values, every plate table of model/slab.h and KSTAT.
//
// Plate and pile axes.  The plate's x axis is global Z, its y axis global
// Y and its z axis points against X.  The plate freedoms ROTX and ROTY are
// the slopes of the plate normal in the x-z and y-z planes (ROTX = dUZ/dx
// without shear), so a rotation about global Y tilts the plate as
// ROTX = -(rotation about Y), and a rotation about global Z as ROTY; the
// drilling freedom ROTZ turns about the plate's z axis, -(rotation about
// X).  The pile-head displacement in global axes is therefore
//   y = (-UZ, UY, UX, -ROTZ, -ROTX, ROTY)
// and the pile-head forces F (global X, Y, Z, moments about X, Y, Z) act
// on the plate freedoms as the work-conjugate loads
//   f = (F3, F2, -F1, -F5, F6, -F4).
//
// A pile point may lie anywhere in its element: the pile's tangent Kp
// couples every pair of the element's node positions p, q as N_p N_q Kp,
// the consistent tangent of the forces N_p f it adds.
//
// Convergence.  Besides the relative tests, a correction counts as
// converged when it is negligible against the step's displacement scale
// S = max(U, RU x L), L the plate's extent: translations when D <= PLTOL S,
// rotations when R L <= PLTOL S.  A stiff plate under a centred load keeps
// its rotations at rounding level, where their relative test never passes.
//
// The stepping polls the stop-request file at every iteration, as the cap
// solutions do, and the frontal solve polls it within: a stop request ends
// the analysis with IERR_STOPPED, the converged steps' results written.
//
// No non-finite value converges.  An iteration whose right-hand side,
// correction or step displacement has a norm that is not finite (a NaN, an
// infinity, or a sum of squares beyond the largest double) fails, as one
// with a pile that did not converge does: the attempt is retried at half
// the increment.  A converged state whose displacements or reactions are
// not finite is not accepted either.  A zero or non-finite pivot ends the
// stepping at once: the plate stiffness is singular, and halving the load
// does not change that.
//
// Soil movement.  Every pile evaluation of an attempt sees the movement at
// the attempt's share of the total load (PileAsk share, handed down to the
// pile solutions as the rigid cap hands its load factor), so the movement
// grows with the loads and is full at the last step; the final pile pass
// (PILEFIN) runs at the share of the last converged step, which its caller
// hands in.
//
// The trace (file 9) is written only when that number is open; the plate
// analysis itself never opens it.  Pile point k is pile entry k: a deck
// with more pile points than the run has pile entries is refused.
#include <array>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>

#include "curves/soilmov.h"
#include "flexcap/flexcap.h"
#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "input/progress.h"
#include "input/rdinput.h"
#include "io/files.h"
#include "io/format.h"
#include "io/rdfree.h"
#include "io/records.h"
#include "model/control.h"
#include "model/input.h"
#include "model/soilmov.h"
#include "pile/pilestat.h"
#include "pile/piltran.h"

namespace kesta {

namespace {

constexpr double SMALL = double(1.0e-30f);
constexpr double TINY = double(1.0e-10f);

// The plate freedoms by name.
constexpr std::array<const char*, 6> FREEDOM = {"UX", "UY", "UZ", "ROTX", "ROTY", "ROTZ"};

// Plate freedom i is global freedom MAPC[i] with sign MAPS[i].
constexpr std::array<int, 6> MAPC = {2, 1, 0, 4, 5, 3};
constexpr std::array<double, 6> MAPS = {1.0, 1.0, -1.0, -1.0, 1.0, -1.0};

double signed_value(double s, double v) { return s < 0.0 ? 0.0 - v : v; }

bool tracing() { return io::is_open(F_PLTRC); }

void trace_vector(const char* layout, std::span<const double> v) {
    if (tracing()) fmt::write(F_PLTRC, layout, fmt::each(v));
}

void trace_nodal(const char* label, const SlabNodal& A, const SlabNodal* B) {
    if (!tracing()) return;
    fmt::list(F_PLTRC, label);
    for (int n = 1; n <= NPOIN; ++n) {
        std::array<double, 6> v{};
        for (int k = 1; k <= 6; ++k) {
            const int i = (n - 1) * NDOFN + k;
            v[static_cast<std::size_t>(k - 1)] = B ? A(i) + (*B)(i) : A(i);
        }
        fmt::write(F_PLTRC, "(I5,7E13.5)", n, fmt::each(std::span<const double>(v)));
    }
}

// The shape values of an element at a point.
using PointShape = Arr1<double, MXSNOD>;

// The plate's six values at total-stiffness point k, from element KELPTP(k)
// and the displacements A (plus B when given); N the shape values there.
std::array<double, 6> point_values(int k, const SlabNodal& A, const SlabNodal* B, PointShape& N) {
    const int e = KELPTP(k);
    SHAPEF(PTSXY(k, 1), PTSXY(k, 2), NNODE);
    std::array<double, 6> u{};
    for (int p = 1; p <= NNODE; ++p) {
        N(p) = SHPVAL(p);
        const int base = (ELNODE(e, p) - 1) * NDOFN;
        for (int i = 1; i <= 6; ++i)
            u[static_cast<std::size_t>(i - 1)] += N(p) * (B ? A(base + i) + (*B)(base + i) : A(base + i));
    }
    return u;
}

// The plate's extent: the diagonal of its nodes' bounding box.
double plate_extent() {
    double x0 = XYNODE(1, 1), x1 = x0, y0 = XYNODE(1, 2), y1 = y0;
    for (int n = 2; n <= NPOIN; ++n) {
        x0 = std::fmin(x0, XYNODE(n, 1));
        x1 = std::fmax(x1, XYNODE(n, 1));
        y0 = std::fmin(y0, XYNODE(n, 2));
        y1 = std::fmax(y1, XYNODE(n, 2));
    }
    return std::hypot(x1 - x0, y1 - y0);
}

// A refusal of the plate files or the deck head, to the runtime log and to
// those plate files that are open.  Not to the standard error stream: the
// runtime log's line is the one the front end shows with the end message,
// so the console shows the refusal once.
void refuse(const std::string& what, int& IERR) {
    fmt::write(io::F_RUNTM, "(/,' *** PLATE ANALYSIS REFUSED: ',A)", what);
    for (int unit : {int(F_PLLOG), int(F_PLPRT)})
        fmt::write(unit, "(/,' *** PLATE ANALYSIS REFUSED: ',A)", what);
    IERR = IERR_PLATE;
}

// "kslab.dat" and the plate files; false (IERR set) when one cannot be used.
// deck_chars: the size of the deck.
bool open_files(std::uintmax_t& deck_chars, int& IERR) {
    std::array<std::string, 5> names;
    if (!std::filesystem::exists(io::SLAB_LIST) || !io::open_unit(F_PLAUX, io::SLAB_LIST)) {
        refuse(std::string("THE FILE LIST ") + io::SLAB_LIST + " CANNOT BE READ", IERR);
        return false;
    }
    for (std::string& name : names) {
        std::string line;
        if (!io::read_line(F_PLAUX, line)) {
            io::close_unit(F_PLAUX);
            refuse(std::string("THE FILE LIST ") + io::SLAB_LIST + " HOLDS FEWER THAN 5 NAMES", IERR);
            return false;
        }
        name = Text<128>(line).trimmed();
    }
    io::close_unit(F_PLAUX);

    // File 0 is left closed: the engine writes nothing on its caller's
    // standard streams, and every line of file 0 goes to the plate log too.
    if (!std::filesystem::is_regular_file(names[1]) || !io::open_unit(F_PLDECK, names[1])) {
        refuse("THE PLATE DECK " + names[1] + " DOES NOT EXIST OR CANNOT BE READ", IERR);
        return false;
    }
    std::error_code ec;
    deck_chars = std::filesystem::file_size(names[1], ec);
    if (ec) deck_chars = 0;
    const struct {
        int unit;
        int slot;
    } outputs[] = {{F_PLPRT, 2}, {F_PLSTEP, 3}, {F_PLLOG, 4}};
    for (const auto& o : outputs) {
        if (!io::open_output(o.unit, names[static_cast<std::size_t>(o.slot)])) {
            refuse("THE PLATE FILE " + names[static_cast<std::size_t>(o.slot)] + " CANNOT BE WRITTEN", IERR);
            return false;
        }
    }
    const struct {
        int unit;
        const char* name;
    } scratch[] = {{F_PLREC, io::PLATE_REC_SCRATCH}, {F_PLAUX, io::PLATE_AUX_SCRATCH}, {F_PLEQN, io::PLATE_EQN_SCRATCH}};
    for (const auto& s : scratch) {
        if (!io::open_output(s.unit, s.name, io::Records::Raw) || !io::rewind_records(s.unit)) {
            refuse(std::string("THE PLATE SCRATCH FILE ") + s.name + " CANNOT BE WRITTEN", IERR);
            return false;
        }
    }
    return true;
}

void close_files() {
    for (int unit : {int(F_PLDECK), int(F_PLPRT), int(F_PLSTEP), int(F_PLLOG), int(F_PLEQN), int(F_PLREC),
                     int(F_PLAUX), int(F_PLERR)})
        io::close_unit(unit);
}

// The counts of the count record (ending on `line`) that the reader cannot
// check against the records themselves: no record count below 0 (a block of
// -1 records reads nothing, and every later block would take the records
// meant for it), and with the pile coupling on, one pile point per pile
// entry (pile point k is pile entry k; a pile without its point would carry
// nothing).  The nodes per element are the width of an element record and
// of the element tables: from 0 to MXSNOD here, before anything is computed
// from them (SLABDIM); which of those an element may have is CHECK1's and
// SLABIN's.  The counts of nodes, elements, materials and restraints are
// CHECK1's.
bool count_record(int line, int& IERR) {
    const struct {
        int field;
        const char* name;
        int value;
    } counts[] = {{7, "NNLOD", NNLOD},  {8, "NNSTI", NNSTI},  {9, "NDLOD", NDLOD},
                  {10, "NDSTI", NDSTI}, {11, "NCLOD", NCLOD}, {12, "NCSTI", NCSTI},
                  {13, "NELOD", NELOD}, {14, "NESTI", NESTI}, {15, "NCTSTI", NCTSTI}};
    bool ok = true;
    const std::string at = ", AT LINE " + std::to_string(line);
    if (NNODE < 0 || NNODE > MXSNOD) {
        refuse("COUNT RECORD: FIELD 4, NNODE = " + std::to_string(NNODE) +
                   (NNODE < 0 ? std::string(" IS BELOW 0")
                              : " EXCEEDS THE " + std::to_string(MXSNOD) + " NODES AN ELEMENT HOLDS") +
                   at,
               IERR);
        ok = false;
    }
    for (const auto& c : counts) {
        if (c.value >= 0) continue;
        refuse("COUNT RECORD: FIELD " + std::to_string(c.field) + ", " + c.name + " = " + std::to_string(c.value) +
                   " IS BELOW 0" + at,
               IERR);
        ok = false;
    }
    if (ok && KPILE > 0 && NCTSTI != NPILES) {
        refuse("COUNT RECORD: FIELD 15, NCTSTI = " + std::to_string(NCTSTI) + " PILE POINTS FOR " +
                   std::to_string(NPILES) + " PILE ENTRIES" + at,
               IERR);
        ok = false;
    }
    return ok;
}

// The iteration limit of the time-stepping record (ending on `line`),
// bounded as the input's limits are: from 1 to MXITER.
bool iteration_limit(int line, int& IERR) {
    const std::string field = "TIME-STEPPING RECORD: FIELD 5, MAXITER = " + std::to_string(MAXITER);
    const std::string at = ", AT LINE " + std::to_string(line);
    if (MAXITER < 1) {
        refuse(field + " IS BELOW 1" + at, IERR);
        return false;
    }
    if (MAXITER > MXITER) {
        refuse(field + " EXCEEDS " + std::to_string(MXITER) + " ITERATIONS" + at, IERR);
        return false;
    }
    return true;
}

// Title, count record and time-stepping record of the deck; the values the
// plate analysis fixes.
bool read_head(int& IERR) {
    std::string title;
    if (!io::read_line(F_PLDECK, title)) {
        refuse(io::line_overlong(F_PLDECK) ? "LINE TOO LONG IN ITS HEAD AT LINE 1" : "THE PLATE DECK IS EMPTY", IERR);
        return false;
    }
    title.resize(72, ' ');
    std::array<Text<6>, 12> fields;
    std::array<fmt::Item, 12> items;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].set(title.substr(6 * i, 6));
        items[i] = fmt::make_item(fields[i]);
    }
    fmt::write_items(F_PLPRT, "(12A6)", items);

    io::ReadError err;
    io::UnitLines src(F_PLDECK, io::RDREALMAX);
    if (!io::RDFREE(src, err, NPOIN, NELEM, NMATS, NNODE, NGAUS, NVFIX, NNLOD, NNSTI, NDLOD, NDSTI, NCLOD, NCSTI,
                    NELOD, NESTI, NCTSTI, KPILE)) {
        refuse(DECKFAULT("COUNT RECORD", err), IERR);
        return false;
    }
    const int line = src.line_number();
    if (!count_record(line, IERR)) return false;
    if (!io::RDFREE(src, err, DT, TINI, TEND, DTMIN, MAXITER, PLTOL)) {
        refuse(DECKFAULT("TIME-STEPPING RECORD", err), IERR);
        return false;
    }
    if (!iteration_limit(src.line_number(), IERR)) return false;
    SLABDIM();
    return true;
}

// Convergence measures of one iteration.
struct Measures {
    double rhs = 0.0, rrhs = 0.0, d = 0.0, r = 0.0, u = 0.0, ru = 0.0, err1 = 0.0, err2 = 0.0;
    bool finite() const {
        for (double v : {rhs, rrhs, d, r, u, ru})
            if (!std::isfinite(v)) return false;
        return true;
    }
    // tol the tolerance, L the plate's extent.
    bool converged(double tol, double L) const {
        const double scale = std::fmax(u, ru * L);
        const bool trans = err1 <= tol || d <= TINY || u <= TINY || rhs <= TINY || d <= tol * scale;
        const bool rot = err2 <= tol || r <= TINY || ru <= TINY || rrhs <= TINY || r * L <= tol * scale;
        return trans && rot;
    }
};

// How an iteration ended: measured, failed (a pile that did not converge, a
// value that is not finite), singular (a zero or non-finite pivot), or
// return at once (the status word is set).
enum class PlateIter { Measured, Failed, Singular, Return };

// An iteration that failed, with its reason, to the error stream, the plate
// log and the trace.
PlateIter failed_iteration(int iter, const char* why) {
    for (int unit : {int(F_PLERR), int(F_PLLOG), int(F_PLTRC)})
        fmt::write(unit, "('ITER =',I5,1X,A)", iter, why);
    return PlateIter::Failed;
}

// The share of the total load at load factor t.
double load_share(double t) { return TEND - TINI == 0.0 ? 1.0 : (t - TINI) / (TEND - TINI); }

// One equilibrium iteration at load factor tcur; iter counts it.  A
// singular stiffness leaves its variable in `singular`.
PlateIter iterate(double tcur, int step, int& iter, Measures& m, int& singular, SlabPoll poll, int& IERR) {
    const int nvar = NPOIN * NDOFN;
    if (poll()) {
        IERR = IERR_STOPPED;
        return PlateIter::Return;
    }
    ELOAD.fill_rows(0.0, 1, NELEM);
    VECFILL(DSDIS, nvar, 0.0);
    KSTAT = KSTAT_NONE;
    SLABSTIF(IERR, KPILE > 0 && NCTSTI > 0 ? SLABPILE : nullptr,
             PileAsk{.share = load_share(tcur)});
    if (IERR != 0) return PlateIter::Return;
    if (KSTATFAIL()) {
        // The element records of the pass are discarded with it.
        io::rewind_records(F_PLREC);
        return failed_iteration(++iter, "A PILE SOLUTION DID NOT CONVERGE");
    }
    if (tracing()) fmt::list(F_PLTRC, "ITER = ", iter, step);
    SLABLOAD(tcur, IERR);
    if (IERR != 0) return PlateIter::Return;
    VECFILL(REACT, nvar, 0.0);
    ASMVEC(ELOAD, REACT, ELNODE);
    DRNORM(REACT, m.rhs, m.rrhs, nvar);
    VECFILL(REACT, nvar, 0.0);
    FRSOLVE(DSDIS, REACT, IERR, singular, poll);
    if (IERR != 0) return PlateIter::Return;
    if (singular != 0) return PlateIter::Singular;
    DRNORM(DSDIS, m.d, m.r, nvar);
    VECADD(TSDIS, DSDIS, nvar);
    DRNORM(TSDIS, m.u, m.ru, nvar);
    ++iter;
    if (!m.finite()) return failed_iteration(iter, "A RESIDUAL OR A CORRECTION IS NOT FINITE");
    trace_nodal("DSDIS", DSDIS, nullptr);
    trace_nodal("TSDIS", TSDIS, nullptr);
    trace_nodal("ASDIS + TSDIS", ASDIS, &TSDIS);
    m.err1 = m.u != 0.0 ? m.d / m.u : m.d;
    m.err2 = m.ru != 0.0 ? m.r / m.ru : m.r;
    fmt::write(F_PLERR, "('ITER =',I5,' ERR1 =',E11.4,' ERR2 = ',E11.4)", iter, m.err1, m.err2);
    const char* const line =
        "('ITER =',I5,' ERR1 =',E11.4,' D = ',E11.4,' U =',E11.4,' RHS = ',E11.4,/,'      ',5X,' ERR2 =',E11.4,"
        "' R = ',E11.4,' RU=',E11.4,' RRHS= ',E11.4)";
    for (int unit : {int(F_PLLOG), int(F_PLTRC)})
        fmt::write(unit, line, iter, m.err1, m.d, m.u, m.rhs, m.err2, m.r, m.ru, m.rrhs);
    return PlateIter::Measured;
}

// The state a converged attempt would accept: ASDIS + TSDIS and the
// reactions, all finite.
bool acceptable() {
    const int nvar = NPOIN * NDOFN;
    for (int i = 1; i <= nvar; ++i)
        if (!std::isfinite(ASDIS(i) + TSDIS(i)) || !std::isfinite(REACT(i))) return false;
    return true;
}

// The singular stiffness at global variable v, named by its equation, node
// and freedom, to the plate log, the printed results and the error stream.
void singular_stiffness(int v) {
    const int n = (v - 1) / NDOFN + 1;
    const std::size_t k = static_cast<std::size_t>((v - 1) % NDOFN);
    for (int unit : {int(F_PLLOG), int(F_PLPRT), int(F_PLERR)})
        fmt::write(unit,
                   "(/,' *** SINGULAR PLATE STIFFNESS: ZERO OR NON-FINITE PIVOT OF EQUATION',I10,', FREEDOM ',A,"
                   "' OF NODE',I10,' (PRINTED NUMBER',I10,')')",
                   v, FREEDOM[k], n, NDNUM(n));
}

// The load stepping, L the plate's extent; end tells how it ended.
void load_stepping(double L, PlateEnd& end, SlabPoll poll, int& IERR) {
    const int nvar = NPOIN * NDOFN;
    double tcur = TINI + DT;
    double dtcur = DT;
    int step = 1;
    int& iter = end.iter;
    iter = 0;
    end.step = 1;
    end.failed = false;
    end.fraction = 0.0;
    // The movements stay as read; the pile solutions are asked for the load
    // share (iterate).
    while (tcur <= TEND) {
        iter = 0;
        for (int unit : {int(F_PLERR), int(F_PLLOG), int(F_PLTRC)})
            fmt::write(unit, "(/,'STEP ',I5,'   TCUR   =',F10.4,'  DT = ',F10.4)", step, tcur, dtcur);
        VECFILL(TSDIS, nvar, 0.0);
        bool converged = false;
        for (;;) {
            Measures m;
            const PlateIter r = iterate(tcur, step, iter, m, end.singular, poll, IERR);
            if (r == PlateIter::Return) return;
            if (r == PlateIter::Singular) {
                singular_stiffness(end.singular);
                end.failed = true;
                return;
            }
            if (r == PlateIter::Failed) break;
            if (iter == 1) continue;
            converged = m.converged(PLTOL, L);
            if (converged && !acceptable()) {
                failed_iteration(iter, "THE DISPLACEMENTS OR REACTIONS ARE NOT FINITE");
                converged = false;
                break;
            }
            if (converged || iter > MAXITER) break;
        }
        if (converged) {
            VECADD(ASDIS, TSDIS, nvar);
            SLABDSP(step, tcur, ASDIS, REACT);
            SLABSTR(step, ASDIS, IERR);
            if (IERR != 0) return;
            end.fraction = load_share(tcur);
            tcur += dtcur;
            if (tcur > TEND && tcur - dtcur < TEND) tcur = TEND;
            end.step = ++step;
            if (step > 2 * PLSTEPMAX && tcur <= TEND) {
                for (int unit : {int(F_PLERR), int(F_PLLOG)})
                    fmt::write(unit, "('error, MORE THAN',I6,' LOAD STEPS REQUIRED')", 2 * PLSTEPMAX);
                end.failed = true;
                return;
            }
            continue;
        }
        dtcur *= PLSTEPCUT;
        if (dtcur < DTMIN) {
            for (int unit : {int(F_PLERR), int(F_PLLOG)})
                fmt::write(unit, "('error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED')");
            end.failed = true;
            return;
        }
        tcur -= dtcur;
    }
}

// The deck's loads at the full load factor (nodal, distributed,
// concentrated and edge loads as SLABLOAD applies them), summed at the
// origin in the foundation's axes (T): a node at plate (x, y) is at global
// (0, y, x).  A holds for each total the sum of the magnitudes of its
// terms, the scale of its rounding.
void deck_loads(std::array<double, 6>& T, std::array<double, 6>& A, int& IERR) {
    T.fill(0.0);
    A.fill(0.0);
    ELOAD.fill_rows(0.0, 1, NELEM);
    SLABLOAD(TEND, IERR);
    if (IERR != 0) return;
    const int nvar = NPOIN * NDOFN;
    VECFILL(REACT, nvar, 0.0);
    ASMVEC(ELOAD, REACT, ELNODE);
    for (int n = 1; n <= NPOIN; ++n) {
        std::array<double, 6> u{}, F{};
        for (std::size_t k = 0; k < 6; ++k) u[k] = REACT((n - 1) * NDOFN + static_cast<int>(k) + 1);
        PLATE_TO_PILE(u, F);
        const double Y = XYNODE(n, 2), Z = XYNODE(n, 1);
        const std::array<std::array<double, 3>, 6> terms = {{{F[0], 0.0, 0.0},
                                                             {F[1], 0.0, 0.0},
                                                             {F[2], 0.0, 0.0},
                                                             {F[3], Y * F[2], -(Z * F[1])},
                                                             {F[4], Z * F[0], 0.0},
                                                             {F[5], -(Y * F[0]), 0.0}}};
        for (std::size_t k = 0; k < 6; ++k) {
            T[k] += terms[k][0] + (terms[k][1] + terms[k][2]);
            A[k] += std::fabs(terms[k][0]) + std::fabs(terms[k][1]) + std::fabs(terms[k][2]);
        }
    }
    VECFILL(REACT, nvar, 0.0);
    ELOAD.fill_rows(0.0, 1, NELEM);
}

}  // namespace

void SLABDIM() {
    NDOFN = 6;
    NDIME = 2;
    NSTRE = 8;
    NPROP = 3;
    NTYPE = 0;
    NCASE = 1;
    NEVAB = NDOFN * NNODE;
}

void PLATE_TO_PILE(const std::array<double, 6>& u, std::array<double, 6>& y) {
    for (std::size_t i = 0; i < 6; ++i) y[static_cast<std::size_t>(MAPC[i])] = signed_value(MAPS[i], u[i]);
}

void PILE_TO_PLATE(const std::array<double, 6>& F, std::array<double, 6>& f) {
    for (std::size_t i = 0; i < 6; ++i) f[i] = signed_value(MAPS[i], F[static_cast<std::size_t>(MAPC[i])]);
}

void SLABPILE(int e, SlabMatrix& EK, SlabVector& ER, const PileAsk& ask, int& IERR) {
    for (int k = 1; k <= NCTSTI; ++k) {
        if (KELPTP(k) != e) continue;
        PointShape N;
        const std::array<double, 6> u = point_values(k, ASDIS, &TSDIS, N);
        std::array<double, 6> y{};
        PLATE_TO_PILE(u, y);
        trace_vector("('DDD  ',7E13.5)", u);
        trace_vector("('DD2  ',7E13.5)", y);

        // A fatal end code of a pile solution ends the plate analysis with
        // it; a pile that does not converge leaves KSTAT = 1 for the
        // iteration.
        Mat6 K{};
        PILESTF(k, K, y, IERR, ask);
        if (IERR != 0) return;
        // Kp = T K T-transposed: entry (i, j) is sign_i sign_j K(c_i, c_j).
        Arr2<double, 6, 6> TK, Kp;
        for (int i = 1; i <= 6; ++i) {
            const std::size_t a = static_cast<std::size_t>(i - 1);
            for (int j = 1; j <= 6; ++j) {
                const std::size_t b = static_cast<std::size_t>(j - 1);
                TK(i, j) = signed_value(MAPS[a], at6(K, MAPC[a] + 1, j));
                Kp(i, j) = signed_value(MAPS[a] * MAPS[b], at6(K, MAPC[a] + 1, MAPC[b] + 1));
            }
        }
        if (tracing()) {
            for (int i = 1; i <= 6; ++i) fmt::write(F_PLTRC, "('SS2  ',I5,7E13.5)", i, fmt::each(TK.row(i).all()));
            for (int i = 1; i <= 6; ++i) fmt::write(F_PLTRC, "('SS   ',I5,7E13.5)", i, fmt::each(Kp.row(i).all()));
        }
        for (int p = 1; p <= NNODE; ++p) {
            const int bp = (p - 1) * NDOFN;
            for (int q = 1; q <= NNODE; ++q) {
                const int bq = (q - 1) * NDOFN;
                const double w = N(p) * N(q);
                for (int j = 1; j <= 6; ++j)
                    for (int i = 1; i <= 6; ++i)
                        if (std::fabs(Kp(i, j)) >= SMALL) EK(bp + i, bq + j) -= w * Kp(i, j);
            }
        }
        std::array<double, 6> F{}, f{};
        PILEFRC(k, F, y, IERR, ask);
        if (IERR != 0) return;
        PILE_TO_PLATE(F, f);
        for (int p = 1; p <= NNODE; ++p)
            for (int i = 1; i <= 6; ++i)
                if (std::fabs(f[static_cast<std::size_t>(i - 1)]) >= SMALL)
                    ER((p - 1) * NDOFN + i) += N(p) * f[static_cast<std::size_t>(i - 1)];
    }
}

void PILEFIN(int iter, const PileAsk& ask, int& IERR) {
    if (KPILE <= 0 || NCTSTI <= 0) return;
    if (tracing()) fmt::list(F_PLTRC, "ITER = ", iter);
    for (int k = 1; k <= NCTSTI; ++k) {
        PointShape N;
        const std::array<double, 6> u = point_values(k, ASDIS, nullptr, N);
        if (tracing()) fmt::list(F_PLTRC, k);
        trace_vector("('DDD  ',7E13.5)", u);
        std::array<double, 6> y{}, F{};
        PLATE_TO_PILE(u, y);
        trace_vector("('DD2  ',7E13.5)", y);
        PILEFRC(k, F, y, IERR, ask);
        if (IERR != 0) return;
    }
}

void SLABFE(int& IERR, PlateEnd& end, SlabPoll poll) {
    end = PlateEnd{};
    std::uintmax_t deck_chars = 0;
    if (!open_files(deck_chars, IERR) || !read_head(IERR)) {
        close_files();
        return;
    }
    SLABIN(IERR, deck_chars);
    io::close_unit(F_PLDECK);
    if (IERR != 0) {
        SLABFREE();
        close_files();
        return;
    }
    PLTOL = double(1.0e-4f);
    deck_loads(end.loads, end.load_terms, IERR);
    if (IERR != 0) {
        close_files();
        return;
    }

    load_stepping(plate_extent(), end, poll ? poll : POLLSTOP, IERR);
    fmt::write(F_PLSTEP, "('END_STEP_DATA')");
    close_files();
}

}  // namespace kesta
