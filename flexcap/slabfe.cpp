// The plate analysis of the flexible cap (SLABFE): the plate files named
// by "kslab.dat", the deck head, the incremental load stepping with
// halving, the Newton iterations with the frontal solver, the pile terms
// of the element routine (SLABPILE) and the final pile pass (PILEFIN).
// Writes the control values and every plate table of model/slab.h.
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
// The trace (file 9) is written only when that number is open; the plate
// analysis itself never opens it.  Pile point k is pile entry k: a deck
// with more pile points than the run has pile entries is refused.
#include <array>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>

#include "flexcap/flexcap.h"
#include "flexcap/plate.h"
#include "io/files.h"
#include "io/format.h"
#include "io/rdfree.h"
#include "io/records.h"
#include "model/input.h"
#include "pile/piltran.h"
#include "run/endcodes.h"

namespace kesta {

namespace {

constexpr double SMALL = double(1.0e-30f);
constexpr double TINY = double(1.0e-10f);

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

// The plate's six values at total-stiffness point k, from element KELPTP(k)
// and the displacements A (plus B when given).
std::array<double, 6> point_values(int k, const SlabNodal& A, const SlabNodal* B) {
    const int e = KELPTP(k);
    SHAPEF(PTSXY(k, 1), PTSXY(k, 2), NNODE);
    std::array<double, 6> u{};
    for (int p = 1; p <= NNODE; ++p) {
        const int base = (ELNODE(e, p) - 1) * NDOFN;
        for (int i = 1; i <= 6; ++i)
            u[static_cast<std::size_t>(i - 1)] += SHPVAL(p) * (B ? A(base + i) + (*B)(base + i) : A(base + i));
    }
    return u;
}

// A refusal of the plate files or the deck head, to the runtime log and to
// those plate files that are open.
void refuse(const std::string& what, int& IERR) {
    fmt::write(io::F_RUNTM, "(/,' *** PLATE ANALYSIS REFUSED: ',A)", what);
    for (int unit : {int(F_PLLOG), int(F_PLPRT), int(F_PLERR)})
        fmt::write(unit, "(/,' *** PLATE ANALYSIS REFUSED: ',A)", what);
    IERR = IERR_PLATE;
}

// "kslab.dat" and the plate files; false (IERR set) when one cannot be used.
bool open_files(int& IERR) {
    std::array<std::string, 5> names;
    if (!std::filesystem::exists(SLAB_LIST) || !io::open_unit(F_PLAUX, SLAB_LIST)) {
        refuse(std::string("THE FILE LIST ") + SLAB_LIST + " CANNOT BE READ", IERR);
        return false;
    }
    for (std::string& name : names) {
        std::string line;
        if (!io::read_line(F_PLAUX, line)) {
            io::close_unit(F_PLAUX);
            refuse(std::string("THE FILE LIST ") + SLAB_LIST + " HOLDS FEWER THAN 5 NAMES", IERR);
            return false;
        }
        name = Text<128>(line).trimmed();
    }
    io::close_unit(F_PLAUX);

    io::open_stderr(F_PLERR);
    if (!std::filesystem::is_regular_file(names[1]) || !io::open_unit(F_PLDECK, names[1])) {
        refuse("THE PLATE DECK " + names[1] + " DOES NOT EXIST OR CANNOT BE READ", IERR);
        return false;
    }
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
    } scratch[] = {{F_PLREC, "fort3"}, {F_PLAUX, "fort4"}, {F_PLEQN, "fort2"}};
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

// Title, count record and time-stepping record of the deck; the values the
// plate analysis fixes.
bool read_head(int& IERR) {
    std::string title;
    if (!io::read_line(F_PLDECK, title)) {
        refuse("THE PLATE DECK IS EMPTY", IERR);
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
    if (!io::RDFREE(F_PLDECK, err, NPOIN, NELEM, NMATS, NNODE, NGAUS, NVFIX, NNLOD, NNSTI, NDLOD, NDSTI, NCLOD,
                    NCSTI, NELOD, NESTI, NCTSTI, KPILE) ||
        !io::RDFREE(F_PLDECK, err, DT, TINI, TEND, DTMIN, MAXITER, PLTOL)) {
        refuse(std::string(err.eof ? "THE DECK ENDS" : "UNREADABLE VALUE") + " IN ITS HEAD AT LINE " +
                   std::to_string(err.line),
               IERR);
        return false;
    }
    SLABDIM();
    // Pile point k is pile entry k.
    if (KPILE > 0 && NCTSTI > NPILES) {
        refuse("NCTSTI = " + std::to_string(NCTSTI) + " PILE POINTS FOR " + std::to_string(NPILES) +
                   " PILE ENTRIES",
               IERR);
        return false;
    }
    return true;
}

// Convergence measures of one iteration.
struct Measures {
    double rhs = 0.0, rrhs = 0.0, d = 0.0, r = 0.0, u = 0.0, ru = 0.0, err1 = 0.0, err2 = 0.0;
    bool converged(double tol) const {
        const bool trans = err1 <= tol || d <= TINY || u <= TINY || rhs <= TINY;
        const bool rot = err2 <= tol || r <= TINY || ru <= TINY || rrhs <= TINY;
        return trans && rot;
    }
};

// One equilibrium iteration at load factor tcur; iter counts it.
bool iterate(double tcur, int step, int& iter, Measures& m, int& IERR) {
    const int nvar = NPOIN * NDOFN;
    ELOAD.fill_rows(0.0, 1, NELEM);
    VECFILL(DSDIS, nvar, 0.0);
    SLABSTIF(IERR, KPILE > 0 && NCTSTI > 0 ? SLABPILE : nullptr);
    if (IERR != 0) return false;
    if (tracing()) fmt::list(F_PLTRC, "ITER = ", iter, step);
    SLABLOAD(tcur, IERR);
    if (IERR != 0) return false;
    VECFILL(REACT, nvar, 0.0);
    ASMVEC(ELOAD, REACT, ELNODE);
    DRNORM(REACT, m.rhs, m.rrhs, nvar);
    VECFILL(REACT, nvar, 0.0);
    FRSOLVE(DSDIS, REACT, IERR);
    if (IERR != 0) return false;
    trace_nodal("DSDIS", DSDIS, nullptr);
    VECADD(TSDIS, DSDIS, nvar);
    trace_nodal("TSDIS", TSDIS, nullptr);
    trace_nodal("ASDIS + TSDIS", ASDIS, &TSDIS);
    DRNORM(DSDIS, m.d, m.r, nvar);
    DRNORM(TSDIS, m.u, m.ru, nvar);
    ++iter;
    m.err1 = m.u != 0.0 ? m.d / m.u : m.d;
    m.err2 = m.ru != 0.0 ? m.r / m.ru : m.r;
    fmt::write(F_PLERR, "('ITER =',I5,' ERR1 =',E11.4,' ERR2 = ',E11.4)", iter, m.err1, m.err2);
    const char* const line =
        "('ITER =',I5,' ERR1 =',E11.4,' D = ',E11.4,' U =',E11.4,' RHS = ',E11.4,/,'      ',5X,' ERR2 =',E11.4,"
        "' R = ',E11.4,' RU=',E11.4,' RRHS= ',E11.4)";
    for (int unit : {int(F_PLLOG), int(F_PLTRC)})
        fmt::write(unit, line, iter, m.err1, m.d, m.u, m.rhs, m.err2, m.r, m.ru, m.rrhs);
    return true;
}

// The load stepping; returns the number of the next step (1 when none
// converged) and, in iter, the iterations of the last attempt.
int load_stepping(int& iter, int& IERR) {
    const int nvar = NPOIN * NDOFN;
    double tcur = TINI + DT;
    double dtcur = DT;
    int step = 1;
    iter = 0;
    while (tcur <= TEND) {
        iter = 0;
        for (int unit : {int(F_PLERR), int(F_PLLOG), int(F_PLTRC)})
            fmt::write(unit, "(/,'STEP ',I5,'   TCUR   =',F10.4,'  DT = ',F10.4)", step, tcur, dtcur);
        VECFILL(TSDIS, nvar, 0.0);
        bool converged = false;
        for (;;) {
            Measures m;
            if (!iterate(tcur, step, iter, m, IERR)) return step;
            if (iter == 1) continue;
            converged = m.converged(PLTOL);
            if (converged || iter > MAXITER) break;
        }
        if (converged) {
            VECADD(ASDIS, TSDIS, nvar);
            SLABDSP(step, tcur, ASDIS, REACT);
            SLABSTR(step, ASDIS, IERR);
            if (IERR != 0) return step;
            tcur += dtcur;
            if (tcur > TEND && tcur - dtcur < TEND) tcur = TEND;
            ++step;
            continue;
        }
        dtcur *= 0.5;
        if (dtcur < DTMIN) {
            for (int unit : {int(F_PLERR), int(F_PLLOG)})
                fmt::write(unit, "('error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED')");
            break;
        }
        tcur -= dtcur;
    }
    return step;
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

void SLABPILE(int e, SlabMatrix& EK, SlabVector& ER, int& /*IERR*/) {
    for (int k = 1; k <= NCTSTI; ++k) {
        if (KELPTP(k) != e) continue;
        const std::array<double, 6> u = point_values(k, ASDIS, &TSDIS);
        std::array<double, 6> y{};
        PLATE_TO_PILE(u, y);
        trace_vector("('DDD  ',7E13.5)", u);
        trace_vector("('DD2  ',7E13.5)", y);

        // The pile's status word is its own: a failed pile solution gives
        // zero forces, and the plate goes on.
        int status = 0;
        Mat6 K{};
        PILESTF(k, K, y, status);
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
        // SHPVAL still holds the shape values at the point.
        for (int p = 1; p <= NNODE; ++p) {
            const int base = (p - 1) * NDOFN;
            for (int i = 1; i <= 6; ++i)
                for (int j = 1; j <= 6; ++j)
                    if (std::fabs(Kp(i, j)) >= SMALL) EK(base + i, base + j) -= SHPVAL(p) * Kp(i, j);
        }
        std::array<double, 6> F{}, f{};
        status = 0;
        PILEFRC(k, F, y, status);
        PILE_TO_PLATE(F, f);
        for (int p = 1; p <= NNODE; ++p)
            for (int i = 1; i <= 6; ++i)
                if (std::fabs(f[static_cast<std::size_t>(i - 1)]) >= SMALL)
                    ER((p - 1) * NDOFN + i) += SHPVAL(p) * f[static_cast<std::size_t>(i - 1)];
    }
}

void PILEFIN(int iter) {
    if (KPILE <= 0 || NCTSTI <= 0) return;
    if (tracing()) fmt::list(F_PLTRC, "ITER = ", iter);
    for (int k = 1; k <= NCTSTI; ++k) {
        const std::array<double, 6> u = point_values(k, ASDIS, nullptr);
        if (tracing()) fmt::list(F_PLTRC, k);
        trace_vector("('DDD  ',7E13.5)", u);
        std::array<double, 6> y{}, F{};
        PLATE_TO_PILE(u, y);
        trace_vector("('DD2  ',7E13.5)", y);
        int status = 0;
        PILEFRC(k, F, y, status);
    }
}

void SLABFE(int& IERR) {
    if (!open_files(IERR) || !read_head(IERR)) {
        close_files();
        return;
    }
    SLABIN(IERR);
    io::close_unit(F_PLDECK);
    if (IERR != 0) {
        close_files();
        return;
    }
    PLTOL = double(1.0e-4f);
    const int nvar = NPOIN * NDOFN;
    VECFILL(DSDIS, nvar, 0.0);
    VECFILL(ASDIS, nvar, 0.0);
    VECFILL(TSDIS, nvar, 0.0);

    int iter = 0;
    const int step = load_stepping(iter, IERR);
    if (IERR == 0 && step > 1) PILEFIN(iter);
    fmt::write(F_PLSTEP, "('END_STEP_DATA')");
    close_files();
}

}  // namespace kesta
