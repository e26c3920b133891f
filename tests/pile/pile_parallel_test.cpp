// Pile-warning scratch file written from a parallel pile loop: every warning
// reaches the file as one whole block of three records and is counted once,
// giving the records and counts of a one-thread loop (in some pile order);
// the t-z march of many piles at once gives the one-thread results.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "io/files.h"
#include "pile/paxial.h"
#include "pile/ptorq.h"
#include "tests/support/fresh_state.h"
#include "tests/curves/axfixture.h"
#include "tests/pile/axfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr int NPILE = 2400;

struct Outcome {
    std::vector<std::string> blocks;  // each warning's three records, sorted
    int pull, bear, tors;
    std::vector<double> forces;
};

void piles() {
    test::fresh_run();
    test::head_curve_defaults();
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -50.0}, {0.0, 0.0}, {1.0, 80.0}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-0.01, -7.0}, {0.0, 0.0}, {0.01, 7.0}});
    for (int g = 1; g <= NPILE; ++g) {
        ILSCUR(g) = 1;
        ITRCUR(g) = 1;
    }
}

// Pile g's head displacements: most piles lie beyond an end of one or both
// curves.
double axial_of(int g) { return (g % 3 == 0 ? 1.0 : -1.0) * (0.5 + 0.001 * g); }
double twist_of(int g) { return (g % 4 == 0 ? -1.0 : 1.0) * 0.000009 * g; }

Outcome run(int threads, int kwmax, const test::TempDir& dir) {
    piles();
    KWMAX = kwmax;
    KINFVEC = 1;
    const std::string file =
        dir.file(std::string("w") + std::to_string(threads) + std::to_string(kwmax) + ".wrn");
    io::open_unit(io::F_WARNS, file);
    Outcome out;
    out.forces.assign(2 * NPILE, 0.0);
    std::vector<int> status(NPILE + 1, 0);
#pragma omp parallel for num_threads(threads) schedule(static)
    for (int g = 1; g <= NPILE; ++g) {
        PileSlots W, Q;
        double F = 0.0, T = 0.0;
        if (g % 2 == 0) PAXIAL(g, F, axial_of(g), W, Q, status[g]);
        else PAXIAL2D(g, F, axial_of(g), W, Q, status[g]);
        const double d[6] = {axial_of(g), 0.0, 0.0, twist_of(g), 0.0, 0.0};
        PTORQ(g, T, d);
        out.forces[2 * (g - 1)] = F;
        out.forces[2 * (g - 1) + 1] = T;
    }
    io::close_unit(io::F_WARNS);
    for (int s : status) EXPECT_EQ(s, 0);
    std::istringstream in(test::read_file(file));
    std::string a, b, c;
    while (std::getline(in, a) && std::getline(in, b) && std::getline(in, c)) {
        EXPECT_TRUE(a.empty());
        out.blocks.push_back(b + "\n" + c);
    }
    std::sort(out.blocks.begin(), out.blocks.end());
    out.pull = NWPULL;
    out.bear = NWBEAR;
    out.tors = NWTORS;
    return out;
}

TEST(PileWarnParallel, EightThreadsWriteTheRecordsAndCountsOfTheSerialRun) {
    test::TempDir dir;
    for (int kwmax = 0; kwmax <= 1; ++kwmax) {
        SCOPED_TRACE(kwmax);
        const Outcome serial = run(1, kwmax, dir);
        const Outcome parallel = run(8, kwmax, dir);
        EXPECT_GT(serial.blocks.size(), 2000u);
        EXPECT_EQ(static_cast<int>(serial.blocks.size()), serial.pull + serial.bear + serial.tors);
        EXPECT_GT(serial.pull, 0);
        EXPECT_GT(serial.bear, 0);
        EXPECT_GT(serial.tors, 0);
        EXPECT_EQ(parallel.blocks, serial.blocks);
        EXPECT_EQ(parallel.pull, serial.pull);
        EXPECT_EQ(parallel.bear, serial.bear);
        EXPECT_EQ(parallel.tors, serial.tors);
        EXPECT_EQ(parallel.forces, serial.forces);
    }
}

// Piles on one generated curve with the variation of axial load: the t-z
// march of every pile on eight threads gives the serial forces and loads.
TEST(PaxialParallel, MarchOnEightThreadsEqualsTheSerialMarch) {
    constexpr int N = 96;
    test::head_curve_defaults();
    test::set_axial_profile({test::AxLayer{1, 0.0, 300.0, 0.04, 3.0, 0.0, 0.01, 2.0, 0.0},
                             test::AxLayer{4, 300.0, 1500.0, 0.06, 0.0, 0.6, 0.0, 0.0, 400.0}});
    test::axial_property(1, 900.0, 45, 24.0, 452.0, 4.0e6);
    for (int g = 1; g <= N; ++g) {
        IPROP(g) = 1;
        GTOP(g) = GFREE(g) = 0.0;
        ILSCUR(g) = -1;
    }
    ASSERT_EQ(test::march_table(1, 1, 0.002), 0);
    NLSGPT(1) = 19;
    for (int k = 1; k <= 19; ++k) {
        LSGDSP(1, k) = LSTOPM(1, k);
        LSGLOD(1, k) = 1000.0 * LSTOPM(1, k);
    }
    KAXVAR = 1;
    auto run = [&](int threads, std::vector<double>& out) {
        out.assign(static_cast<std::size_t>(N) * (1 + 2 * MXNODE), 0.0);
        int ierr = 0;
#pragma omp parallel for num_threads(threads) schedule(static)
        for (int g = 1; g <= N; ++g) {
            PileSlots W, Q;
            double F = 0.0;
            PAXIAL(g, F, (g % 2 == 0 ? 1.0 : -1.0) * 0.002 * g, W, Q, ierr);
            double* row = out.data() + static_cast<std::size_t>(g - 1) * (1 + 2 * MXNODE);
            row[0] = F;
            for (int j = 1; j <= MXNODE; ++j) {
                row[j] = W(j);
                row[MXNODE + j] = Q(j);
            }
        }
        EXPECT_EQ(ierr, 0);
    };
    std::vector<double> serial, parallel;
    run(1, serial);
    run(8, parallel);
    EXPECT_EQ(parallel, serial);
    EXPECT_NE(serial[1 + 3], 0.0);  // the march ran: head movement of pile 1
}

}  // namespace
}  // namespace kesta
