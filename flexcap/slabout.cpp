// Results of a converged plate step: the displacement and reaction tables
// (SLABDSP), and the stresses at the Gauss points from the stress-recovery
// records of file 3 with their extremes, their averages at the nodes and
// the step block of the keyword step-results file (SLABSTR).  Writes
// STRSUM, STRWGT, STRFIX and SRREC.
//
// The nodal averages weight every Gauss point of the elements around a node
// by the inverse squared distance.  A Gauss point that coincides with a node
// (possible only for the centre node of a nine-node element) is the limit of
// that weighting: the node takes the values of that point alone.
#include <array>
#include <span>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/format.h"
#include "io/records.h"

namespace kesta {

namespace {

constexpr int NS = 8;  // stress components
using Stress = std::array<double, NS>;

const char* const STRESS_HEAD =
    "'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',3X,'X-MOMENT',4X,'Y-MOMENT',3X,'XY-MOMENT',2X,'XZ-S,FORCE',2X,"
    "'YZ-S,FORCE')";

// Stresses at Gauss point g of element e from its record and the nodal
// displacements D.
Stress gauss_stress(int e, int g, const SlabNodal& D) {
    Stress s{};
    for (int p = 1; p <= NNODE; ++p) {
        const int base = (ELNODE(e, p) - 1) * NDOFN;
        for (int d = 1; d <= 2; ++d) {
            const double u = D(base + d);
            for (int i = 1; i <= 3; ++i) s[static_cast<std::size_t>(i - 1)] += SRREC.DBM(g, (p - 1) * 2 + d, i) * u;
        }
        for (int d = 1; d <= 3; ++d) {
            const double u = D(base + 2 + d);
            for (int i = 1; i <= 5; ++i) s[static_cast<std::size_t>(2 + i)] += SRREC.DBP(g, (p - 1) * 3 + d, i) * u;
        }
    }
    return s;
}

struct Extremes {
    Stress vmax{}, vmin{};
    std::array<int, NS> emax{}, emin{}, gmax{}, gmin{};
    bool first = true;

    void take(const Stress& s, int elnum, int g) {
        for (std::size_t i = 0; i < NS; ++i) {
            if (first || s[i] > vmax[i]) {
                vmax[i] = s[i];
                emax[i] = elnum;
                gmax[i] = g;
            }
            if (first || s[i] < vmin[i]) {
                vmin[i] = s[i];
                emin[i] = elnum;
                gmin[i] = g;
            }
        }
        first = false;
    }
};

void print_extreme(const char* title, const Stress& v, const std::array<int, NS>& el, const std::array<int, NS>& gp) {
    fmt::write(F_PLPRT, title);
    fmt::write(F_PLPRT, std::string("(' ','    ',2X,'        ',2X,'        ',3X,") + STRESS_HEAD);
    fmt::write(F_PLPRT, "(10X,A6,9X,8E13.5)", Text<6>("STRESS"), fmt::each(std::span<const double>(v)));
    fmt::write(F_PLPRT, "(10X,A6,9X,I6,7I12)", Text<6>("ELEM. "), fmt::each(std::span<const int>(el)));
    fmt::write(F_PLPRT, "(10X,A6,9X,I6,7I12)", Text<6>("IP    "), fmt::each(std::span<const int>(gp)));
}

// Adds the stresses s at Gauss point (xg, yg) of element e to its nodes.
void average_to_nodes(int e, double xg, double yg, const Stress& s) {
    for (int p = 1; p <= NNODE; ++p) {
        const int n = ELNODE(e, p);
        if (STRFIX(n) != 0) continue;
        const double dx = XYNODE(n, 1) - xg, dy = XYNODE(n, 2) - yg;
        const double d2 = dx * dx + dy * dy;
        if (d2 == 0.0) {
            for (int i = 1; i <= NS; ++i) STRSUM(n, i) = s[static_cast<std::size_t>(i - 1)];
            STRWGT(n) = 1.0;
            STRFIX(n) = 1;
            continue;
        }
        const double w = 1.0 / d2;
        for (int i = 1; i <= NS; ++i) STRSUM(n, i) += w * s[static_cast<std::size_t>(i - 1)];
        STRWGT(n) += w;
    }
}

}  // namespace

void SLABDSP(int step, double tcur, const SlabNodal& DISP, const SlabNodal& REAC) {
    fmt::write(F_PLPRT, "('   STEP =',I5,'   TIME =',F10.4)", step, tcur);
    const auto table = [](const SlabNodal& V) {
        for (int n = 1; n <= NPOIN; ++n)
            fmt::write(F_PLPRT, "(I10,6E14.6)", n, fmt::each(V.slice((n - 1) * NDOFN + 1, NDOFN)));
    };
    fmt::write(F_PLPRT, "(/,' ',5X,'DISPLACEMENTS')");
    fmt::write(F_PLPRT,
               "(/,' ',5X,'NODE',5X,'X-DISP',8X,'Y-DISP',7X,'Z-DISP',8X,'XZ-ROT.',7X,'YZ-ROT.',7X,'Z-ROT')");
    table(DISP);
    fmt::write(F_PLPRT, "(/,' ',5X,'REACTIONS')");
    fmt::write(F_PLPRT,
               "(/,' ',5X,'NODE',4X,'X-FORCE',7X,'Y-FORCE',7X,'Z-FORCE',6X,'XZ-MOMENT',6X,'YZ-MOMENT',5X,"
               "'Z-MOMENT')");
    table(REAC);
}

void SLABSTR(int step, const SlabNodal& DISP, int& IERR) {
    fmt::write(F_PLPRT, "(/,10X,'STRESSES',/)");
    fmt::write(F_PLPRT, std::string("(/,' ','G,P.',2X,'X-COORD.',2X,'Y-COORD.',3X,") + STRESS_HEAD);
    STRSUM.fill_rows(0.0, 1, NPOIN);
    STRWGT.fill(0.0, 1, NPOIN);
    STRFIX.fill(0, 1, NPOIN);
    Extremes ex;
    for (int e = 1; e <= NELEM; ++e) {
        if (!io::read_record(F_PLREC, &SRREC, sizeof(SRREC))) {
            fmt::write(F_PLPRT, "(/,' *** PLATE SCRATCH FILE',I3,' CANNOT BE WRITTEN OR READ')", int(F_PLREC));
            IERR = IERR_PLATE;
            return;
        }
        fmt::write(F_PLPRT, "(/,5X,'ELEMENT NO.=',I5)", ELNUM(e));
        for (int g = 1; g <= NGAUS * NGAUS; ++g) {
            const Stress s = gauss_stress(e, g, DISP);
            const double xg = SRREC.GXY(g, 1), yg = SRREC.GXY(g, 2);
            fmt::write(F_PLPRT, "(I5,2F10.4,8E13.5)", g, xg, yg, fmt::each(std::span<const double>(s)));
            ex.take(s, ELNUM(e), g);
            average_to_nodes(e, xg, yg, s);
        }
    }
    print_extreme("(/,10X,'MAXIMUM STRESSES',/)", ex.vmax, ex.emax, ex.gmax);
    print_extreme("(/,10X,'MINIMUM STRESSES',/)", ex.vmin, ex.emin, ex.gmin);

    if (step == 1) {
        fmt::write(F_PLSTEP, "('STEP_DATA',/,'14')");
        fmt::write(F_PLSTEP, "('UX UY UZ ROTX ROTY ROTZ ','SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ')");
    }
    fmt::write(F_PLSTEP, "('STEP',I8)", step);
    for (int n = 1; n <= NPOIN; ++n) {
        Stress avg{};
        for (int i = 1; i <= NS; ++i)
            avg[static_cast<std::size_t>(i - 1)] = STRWGT(n) > 0.0 ? STRSUM(n, i) / STRWGT(n) : 0.0;
        fmt::write(F_PLSTEP, "(I5,15E12.4)", NDNUM(n), fmt::each(DISP.slice((n - 1) * NDOFN + 1, NDOFN)),
                   fmt::each(std::span<const double>(avg)));
    }
}

}  // namespace kesta
