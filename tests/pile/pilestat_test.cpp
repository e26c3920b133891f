// The status the pile solutions report into KSTAT: a lateral non-closure (1)
// fails the cap iteration whatever an axial march failure (4) reports before
// or after it, on the same pile or another, on one thread or on eight.
#include <gtest/gtest.h>

#include <omp.h>

#include <array>
#include <string>
#include <vector>

#include "io/files.h"
#include "model/control.h"
#include "pile/llp3d.h"
#include "pile/paxial.h"
#include "pile/pilestat.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

TEST(Kstatset, OneIsNeverReplacedAndFourOnlyFillsAnEmptyStatus) {
    struct Row {
        std::vector<int> codes;
        int expected;
    };
    const Row rows[] = {{{1}, 1},       {{4}, 4},       {{1, 4}, 1},    {{4, 1}, 1},
                        {{4, 4}, 4},    {{1, 1}, 1},    {{4, 1, 4}, 1}, {{}, 0}};
    for (const Row& r : rows) {
        KSTAT = KSTAT_NONE;
        for (int c : r.codes) KSTATSET(c);
        EXPECT_EQ(KSTAT, r.expected);
        EXPECT_EQ(KSTATFAIL(), r.expected == 1);
    }
    KSTAT = KSTAT_NONE;
}

// Real pile solutions that fail: a lateral solution that cannot close within
// MAXITP = 1 (straight input curves, pile entries 1..8 of property 1) and a
// t-z march whose increments never settle (pile entry 9 of property 2, see
// the march fixture below).
enum Pile { Lateral, Axial, Both, Good };

void run_march(const test::MarchCurves& c) {
    PileSlots W, Q;
    int ierr = 0;
    AXSOLV(9, 2, 1.0, ierr, W, Q, c.TZT, c.TZZ, c.TZNPT, c.TZDEP, c.QWW, c.QWQ, c.EADEP, c.EAVAL);
}

void run_lateral(int entry) {
    double V1, V2, M1, M2;
    int ierr = 0;
    const std::array<double, 6> dloc{};
    const std::array<double, 36> tmat{};
    PileSlots axd, axf;
    LLP3D(entry, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, V1, V2, M1, M2, ierr, dloc, tmat, axd, axf, PileAsk{});
}

TEST(Kstatset, LateralFailureFailsTheIterationInEveryOrderAndThreadCount) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    test::pile_defaults();
    test::head_curve_defaults();
    test::set_uniform(1, 190.0, 20, 1.0e10);
    test::set_linear_pyset(1, {0.0, 1000.0}, {1000.0, 1000.0});
    for (int e = 1; e <= 8; ++e) test::set_pile3d(e, 1, 0.0, 1);
    test::march_property();
    MAXITP = 1;  // no lateral solution closes
    const test::MarchCurves bad = test::march_curves(1.0e-3);
    const test::MarchCurves good = test::march_curves(1.0e12);

    const std::vector<std::vector<Pile>> groups = {
        {Lateral},       {Lateral, Axial}, {Axial, Lateral},          {Both},
        {Axial, Both},   {Good, Lateral},  {Axial, Good, Lateral, Axial},
        {Axial},         {Good, Axial},    {Good}};
    const int saved = omp_get_max_threads();
    for (const auto& g : groups) {
        const bool lateral = [&] {
            for (Pile p : g)
                if (p == Lateral || p == Both) return true;
            return false;
        }();
        const bool axial = [&] {
            for (Pile p : g)
                if (p == Axial || p == Both) return true;
            return false;
        }();
        for (bool reversed : {false, true}) {
            for (int threads : {1, 8}) {
                SCOPED_TRACE(std::to_string(g.size()) + " piles, reversed " +
                             std::to_string(reversed) + ", threads " + std::to_string(threads));
                KSTAT = KSTAT_NONE;
                const int n = static_cast<int>(g.size());
                omp_set_num_threads(threads);
#pragma omp parallel for schedule(static, 1)
                for (int i = 0; i < n; ++i) {
                    const Pile p = g[static_cast<std::size_t>(reversed ? n - 1 - i : i)];
                    if (p == Axial || p == Both || p == Good) run_march(p == Good ? good : bad);
                    if (p == Lateral || p == Both) run_lateral(i + 1);
                }
                EXPECT_EQ(KSTATFAIL(), lateral);
                EXPECT_EQ(KSTAT, lateral ? 1 : axial ? 4 : 0);
            }
        }
    }
    omp_set_num_threads(saved);
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
}

}  // namespace
}  // namespace kesta
