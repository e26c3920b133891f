// Pile-warning scratch file written from a parallel pile loop: every warning
// reaches the file as one whole block of three records and is counted once,
// giving the records and counts of a one-thread loop (in some pile order).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "io/files.h"
#include "pile/paxial.h"
#include "pile/ptorq.h"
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
    test::clear_head_curves();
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
    const std::string file = dir.file("w" + std::to_string(threads) + std::to_string(kwmax) + ".wrn");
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

}  // namespace
}  // namespace kesta
