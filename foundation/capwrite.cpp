// The result and status writers of a cap analysis, which the rigid-cap
// solutions and the flexible cap share: the status lines (of a point
// without a solution, of a solution for all or part of the load), the
// warnings of a singular matrix, of no convergence and of the piles'
// capacities, the reduction-factor table, the equivalent-stiffness matrix
// and the pile tables of a final pass.
// Writes KSTAT, TGTSTATE, KFLAG, KENPCUR, NENDCUR, NCASEDONE and the
// runtime log, results, summary, graphics results, status and
// equivalent-stiffness files; reads back the pile-warning scratch file.
#include "foundation/capwrite.h"

#include <string>

#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta {

void CAPSTATUS(const char* layout) { fmt::write(io::F_STATUS, layout); }

bool CAPFAILSTATUS(bool none_converged) {
    if (KSTAT == KSTAT_PILE_OPEN || KSTAT == KSTAT_SINGULAR) {
        CAPSTATUS(KSTAT == KSTAT_PILE_OPEN ? "('    6 NO CONVERGENCE ON PILES   ')"
                                           : "('    7 SINGULAR STIFFNESS MATRIX ')");
        return true;
    }
    if (!none_converged) return false;
    CAPSTATUS("('    3 NO CONVERGENCE ON PILE CAP')");
    return true;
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

void CAPSINGULAR() {
    fmt::write(io::F_RESLT, "(5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO')");
    fmt::write(io::F_RUNTM, "(/,/,5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO')");
    io::flush_unit(io::F_RUNTM);
    KSTAT = KSTAT_SINGULAR;
}

void CAPNOCONV(int maxit) {
    const char* w = "(/,/,5X,'** WARNING **  ','PILE CAP DISPL DOES NOT CONVERGE AFTER,'"
                    ",I5,2X,'ITERATIONS')";
    fmt::write(io::F_RESLT, w, maxit);
    fmt::write(io::F_RUNTM, w, maxit);
    io::flush_unit(io::F_RUNTM);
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

void CAPEQVMAT(std::span<const double> K, int n) {
    fmt::write(io::F_EQSTF, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
    for (int i = 1; i <= n; ++i) {
        WRBLNK(io::F_EQSTF, 5);
        for (int j = 1; j <= n; ++j)
            WRREAL(io::F_EQSTF, 19, 5, K[static_cast<std::size_t>((i - 1) + (j - 1) * n)]);
        WREOL(io::F_EQSTF);
    }
}

}  // namespace kesta
