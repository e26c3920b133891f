// Frontal solver of the plate model: assembles the element matrices and
// right-hand sides element by element into a packed symmetric front,
// eliminates each variable after the last element of its node, moves the
// eliminated equations to scratch file 2 and solves them back in reverse
// order, with prescribed values and reactions.  Writes the displacement
// and reaction vectors it is given; ELNODE is marked during the call and
// restored.  Its working storage, sized by MAXFRONT, lives for one call.
//
// A zero or non-finite pivot ends the solve: the variable is returned as
// singular (the caller ends the analysis with the singular-matrix outcome).
// The solve polls the stop request after every POLLWORK multiply-adds of
// elimination and back-substitution (some tens of milliseconds), so that a
// stop does not wait for the whole solve of a fine mesh; a stop ends it
// with IERR_STOPPED.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "input/progress.h"
#include "io/format.h"
#include "io/records.h"

namespace kesta {

namespace {

constexpr double SMALL = double(1.0e-30f);
// Multiply-adds between two stop polls.
constexpr long long POLLWORK = 1LL << 26;

// Working storage of one call.
struct Front {
    int maxf = 0;
    std::vector<double> gstif;   // packed upper triangle: (i, j), i <= j, at j(j-1)/2 + i
    std::vector<double> gload;   // front right-hand side
    std::vector<double> eqrow;   // pivot row
    std::vector<double> vals;    // current values during the back-substitution
    std::vector<int> nacva;      // global variable at each front position (0 free)
    std::vector<int> code;       // per global variable
    std::vector<unsigned char> record;  // one equation record
    SlabPoll poll = nullptr;
    long long work = 0;                 // multiply-adds since the last poll

    explicit Front(int mf, int nvar, SlabPoll p)
        : maxf(mf), gstif(static_cast<std::size_t>(mf) * (mf + 1) / 2 + 1, 0.0),
          gload(static_cast<std::size_t>(mf) + 1, 0.0), eqrow(static_cast<std::size_t>(mf) + 1, 0.0),
          vals(static_cast<std::size_t>(mf) + 1, 0.0), nacva(static_cast<std::size_t>(mf) + 1, 0),
          code(static_cast<std::size_t>(nvar) + 1, 0),
          record(static_cast<std::size_t>(mf) * sizeof(double) + sizeof(double) + 2 * sizeof(int)), poll(p) {}

    double& at(int i, int j) {
        if (i > j) std::swap(i, j);
        return gstif[static_cast<std::size_t>(j) * (j - 1) / 2 + static_cast<std::size_t>(i)];
    }
    std::size_t uz(int i) const { return static_cast<std::size_t>(i); }

    // Counts w multiply-adds; true when a poll that is due finds a stop
    // request (IERR set).
    bool stopped(long long w, int& IERR) {
        work += w;
        if (work < POLLWORK) return false;
        work = 0;
        if (!poll()) return false;
        IERR = IERR_STOPPED;
        return true;
    }

    // The equation record: pivot row (positions 1..maxf), RHS, position, variable.
    void pack(double rhs, int c, int v) {
        unsigned char* p = record.data();
        std::memcpy(p, eqrow.data() + 1, static_cast<std::size_t>(maxf) * sizeof(double));
        p += static_cast<std::size_t>(maxf) * sizeof(double);
        std::memcpy(p, &rhs, sizeof rhs);
        std::memcpy(p + sizeof rhs, &c, sizeof c);
        std::memcpy(p + sizeof rhs + sizeof c, &v, sizeof v);
    }
    void unpack(double& rhs, int& c, int& v) {
        const unsigned char* p = record.data();
        std::memcpy(eqrow.data() + 1, p, static_cast<std::size_t>(maxf) * sizeof(double));
        p += static_cast<std::size_t>(maxf) * sizeof(double);
        std::memcpy(&rhs, p, sizeof rhs);
        std::memcpy(&c, p + sizeof rhs, sizeof c);
        std::memcpy(&v, p + sizeof rhs + sizeof c, sizeof v);
    }
};

void scratch_failure(int& IERR) {
    fmt::write(F_PLPRT, "(/,' *** PLATE SCRATCH FILE',I3,' CANNOT BE WRITTEN OR READ')", int(F_PLEQN));
    IERR = IERR_PLATE;
}

// The node numbers at the last occurrence of every node become negative.
void mark_last_occurrences() {
    std::vector<unsigned char> seen(static_cast<std::size_t>(NPOIN) + 1, 0);
    for (int e = NELEM; e >= 1; --e) {
        for (int p = NNODE; p >= 1; --p) {
            const int n = ELNODE(e, p);
            if (n <= 0 || n > NPOIN || seen[static_cast<std::size_t>(n)]) continue;
            seen[static_cast<std::size_t>(n)] = 1;
            ELNODE(e, p) = -n;
        }
    }
}

void restore_elnode() {
    for (int e = 1; e <= NELEM; ++e)
        for (int p = 1; p <= NNODE; ++p) ELNODE(e, p) = std::abs(ELNODE(e, p));
}

// Assembly of element e and elimination of its marked variables; false
// after a failure (IERR set).
bool assemble_and_eliminate(Front& F, int e, int& nfron, int& nelim, SlabNodal& REAC,
                            int& singular, int& IERR) {
    const int nevab = NEVAB;
    int dest[MXSEVB + 1];
    int glob[MXSEVB + 1];
    bool elim[MXSEVB + 1];
    for (int p = 1; p <= NNODE; ++p) {
        const int m = ELNODE(e, p);
        for (int k = 1; k <= NDOFN; ++k) {
            const int iv = (p - 1) * NDOFN + k;
            glob[iv] = (std::abs(m) - 1) * NDOFN + k;
            elim[iv] = m < 0;
        }
    }
    // Front positions: the position already held, else the lowest free one.
    for (int iv = 1; iv <= nevab; ++iv) {
        const int v = glob[iv];
        int pos = 0;
        for (int j = 1; j <= nfron; ++j)
            if (F.nacva[F.uz(j)] == v) {
                pos = j;
                break;
            }
        if (pos == 0) {
            for (int j = 1; j <= F.maxf; ++j)
                if (F.nacva[F.uz(j)] == 0) {
                    pos = j;
                    break;
                }
            if (pos == 0) {
                fmt::write(F_PLPRT, "(/,' *** FRONT WIDER THAN MAXFRONT =',I5,' IN ELEMENT',I5)", F.maxf, e);
                IERR = IERR_PLATE;
                return false;
            }
            F.nacva[F.uz(pos)] = v;
            if (pos > nfron) nfron = pos;
        }
        dest[iv] = pos;
    }
    // Assembly of the upper triangle of the element matrix.
    for (int j = 1; j <= nevab; ++j) {
        F.gload[F.uz(dest[j])] += ELOAD(e, j);
        for (int i = 1; i <= j; ++i) F.at(dest[i], dest[j]) += ESTIF(e, i, j);
    }
    // Elimination of the variables whose node ends here.
    for (int iv = 1; iv <= nevab; ++iv) {
        if (!elim[iv]) continue;
        const int v = glob[iv], c = dest[iv];
        for (int j = 1; j <= F.maxf; ++j) {
            double& g = F.at(c, j);
            F.eqrow[F.uz(j)] = g;
            g = 0.0;
        }
        const double rhs = F.gload[F.uz(c)];
        F.gload[F.uz(c)] = 0.0;
        ++nelim;
        F.pack(rhs, c, v);
        if (!io::write_record(F_PLEQN, F.record.data(), F.record.size())) {
            scratch_failure(IERR);
            return false;
        }
        const double pivot = F.eqrow[F.uz(c)];
        if (pivot == 0.0 || !std::isfinite(pivot)) {
            if (pivot == 0.0)
                fmt::write(F_PLPRT,
                           "(' ',3X,'NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ',I4,' OF VALUE ',E17.6)", v,
                           pivot);
            else
                fmt::write(F_PLPRT, "(' ',3X,'PIVOT THAT IS NOT A FINITE NUMBER FOR VARIABLE NO. ',I4)", v);
            singular = v;
            return false;
        }
        F.eqrow[F.uz(c)] = 0.0;
        if (F.code[F.uz(v)] == 1) {
            const double w = REAC(v);
            for (int j = 1; j <= nfron; ++j) F.gload[F.uz(j)] -= F.eqrow[F.uz(j)] * w;
        } else {
            for (int j = 1; j <= nfron; ++j) {
                const double cj = F.eqrow[F.uz(j)];
                F.gload[F.uz(j)] -= (rhs * cj) / pivot;
                if (std::fabs(cj) < SMALL) continue;
                double* col = F.gstif.data() + static_cast<std::size_t>(j) * (j - 1) / 2;
                const double* eq = F.eqrow.data();
                for (int i = 1; i <= j; ++i) col[i] -= (eq[i] * cj) / pivot;
            }
        }
        F.nacva[F.uz(c)] = 0;
        while (nfron > 0 && F.nacva[F.uz(nfron)] == 0) --nfron;
        if (F.stopped(static_cast<long long>(nfron) * (nfron + 1) / 2 + 1, IERR)) return false;
    }
    return true;
}

// Back-substitution over the equations of file 2, last to first.
bool back_substitute(Front& F, int nelim, SlabNodal& DISP, SlabNodal& REAC,
                     int& IERR) {
    for (int q = nelim; q >= 1; --q) {
        if (!io::backspace_record(F_PLEQN) || !io::read_record(F_PLEQN, F.record.data(), F.record.size()) ||
            !io::backspace_record(F_PLEQN)) {
            scratch_failure(IERR);
            return false;
        }
        double rhs = 0.0;
        int c = 0, v = 0;
        F.unpack(rhs, c, v);
        const double pivot = F.eqrow[F.uz(c)];
        if (F.code[F.uz(v)] == 1) {
            const double w = REAC(v);
            F.vals[F.uz(c)] = w;
            double s = 0.0;
            for (int j = 1; j <= F.maxf; ++j) s += F.eqrow[F.uz(j)] * F.vals[F.uz(j)];
            REAC(v) = -(rhs - s);
            DISP(v) = w;
        } else {
            F.eqrow[F.uz(c)] = 0.0;
            double s = 0.0;
            for (int j = 1; j <= F.maxf; ++j) s += F.eqrow[F.uz(j)] * F.vals[F.uz(j)];
            const double value = (rhs - s) / pivot;
            F.vals[F.uz(c)] = value;
            DISP(v) = value;
            if (F.code[F.uz(v)] == 2) REAC(v) = value * REAC(v);
        }
        if (F.stopped(F.maxf, IERR)) return false;
    }
    return true;
}

}  // namespace

void FRSOLVE(SlabNodal& DISP, SlabNodal& REAC, int& IERR, int& singular, SlabPoll poll) {
    const int nvar = NPOIN * NDOFN;
    singular = 0;
    Front F(MAXFRONT, nvar, poll ? poll : POLLSTOP);
    // The reactions hold the restraint values until the back-substitution.
    REAC.fill(0.0, 1, nvar);
    DISP.fill(0.0, 1, nvar);
    for (int j = 1; j <= NVFIX; ++j) {
        for (int k = 1; k <= NDOFN; ++k) {
            const int v = (NODF(j) - 1) * NDOFN + k;
            F.code[F.uz(v)] = CODF(j, k);
            REAC(v) = FIXVAL(j, k);
        }
    }
    mark_last_occurrences();
    int nfron = 0, nelim = 0;
    io::rewind_records(F_PLEQN);
    io::rewind_records(F_PLREC);
    io::rewind_records(F_PLAUX);
    bool ok = true;
    for (int e = 1; e <= NELEM && ok; ++e) ok = assemble_and_eliminate(F, e, nfron, nelim, REAC, singular, IERR);
    if (ok) back_substitute(F, nelim, DISP, REAC, IERR);
    restore_elnode();
}

}  // namespace kesta
