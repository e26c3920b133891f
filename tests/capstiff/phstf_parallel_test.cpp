// Pile-head stiffness from several threads at once: the same matrices as
// one thread computes, and the diagnostic-list blocks kept whole.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "capstiff/phstf.h"
#include "input/lookups.h"
#include "io/files.h"
#include "model/pile_work.h"
#include "model/working.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// Runs PHSTF3D for 16 piles in one thread and again in four, then compares the matrices and the
// text both passes wrote to one diagnostic unit. The input lives in global arrays filled before
// either pass, so the threads share it and write only their own pile's matrix.
TEST(PhstfParallel, ThreadsAgreeWithOneThread) {
    test::TempDir dir;
    constexpr int piles = 16;
    NSECT(1) = 1;
    PLEN(1) = 10.0;
    SECTOP(1, 1) = 0.0;
    SECBOT(1, 1) = 10.0;
    SEI1T(1, 1) = SEI1B(1, 1) = 3.0e4;
    SEI2T(1, 1) = SEI2B(1, 1) = 1.0e4;
    SECSENT(1);
    // 50 increments of 0.2 span the pile length of 10 and give the 51 nodes filled below.
    NINCR(1) = 50;
    HINC(1) = 0.2;
    for (int i = 1; i <= piles; ++i) {
        IPROP(i) = 1;
        GTOP(i) = 0.0;
        // Codes cycle 2, 3, 1 over piles 1, 2, 3, while the other plane keeps code 3, so
        // neighbouring piles take different head connections.
        ICONN(i) = 1 + i % 3;
        ICONNZ(i) = 3;
        PSPRING(i) = 1.0e3 * i;
        PSPRY(i) = 2.0e3;
        EQKTOP(i, 1) = 100.0 * i;
        EQKTOP(i, 2) = 10.0 * i;
        EQKTOP(i, 3) = 5.0 * i;
        for (int n = 1; n <= 51; ++n) {
            ZNODEP(i, n) = ZNODE(i, n) = (n - 1) * 0.2;
            // Adding i makes the springs differ from pile to pile, so a matrix built from another
            // pile's data would show up in the comparison.
            EQKNOD(i, n) = 1.0e3 * (1 + n % 7) + i;
        }
    }
    ASSERT_TRUE(io::open_output(io::F_DIAG, dir.file("diag.txt")));
    // One spare element lets the 1-based pile number index directly.
    std::vector<std::array<double, 36>> one(piles + 1), many(piles + 1);
    for (int i = 1; i <= piles; ++i) PHSTF3D(i, 1, 0, one[static_cast<std::size_t>(i)]);
#pragma omp parallel for num_threads(4) schedule(static, 1)
    for (int i = 1; i <= piles; ++i) PHSTF3D(i, 1, 0, many[static_cast<std::size_t>(i)]);
    io::close_unit(io::F_DIAG);
    // Exact equality is intended, because a pile's arithmetic does not depend on which thread runs
    // it.
    for (int i = 1; i <= piles; ++i)
        for (std::size_t t = 0; t < 36; ++t)
            EXPECT_EQ(many[static_cast<std::size_t>(i)][t], one[static_cast<std::size_t>(i)][t]);
    // Every block: its heading, then the head record and the 51 node records.
    const std::string text = test::read_file(dir.file("diag.txt"));
    std::vector<std::string> lines;
    for (std::size_t a = 0, b; (b = text.find('\n', a)) != std::string::npos; a = b + 1)
        lines.push_back(text.substr(a, b - a));
    // Two passes of 16 piles at 53 lines each give 1696 lines.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * piles * 53));
    // Blocks may come in any pile order; a heading is required at every 53rd line and nowhere
    // between, which fails if two blocks interleave.
    for (std::size_t k = 0; k < lines.size(); k += 53) {
        EXPECT_EQ(lines[k].rfind("     PILE=", 0), 0u) << k;
        for (std::size_t j = 1; j < 53; ++j) EXPECT_EQ(lines[k + j].find("PILE"), std::string::npos);
    }
    // The arrays are global, so the values set above are cleared for later tests in the same
    // program.
    NSECT(1) = 0;
    PLEN(1) = 0.0;
    NINCR(1) = 0;
    HINC(1) = 0.0;
    for (int j = 1; j <= 2; ++j) {
        SECTOP(1, j) = SECBOT(1, j) = 0.0;
        SEI1T(1, j) = SEI1B(1, j) = SEI2T(1, j) = SEI2B(1, j) = 0.0;
    }
    for (int i = 1; i <= piles; ++i) {
        IPROP(i) = 0;
        ICONN(i) = ICONNZ(i) = 0;
        PSPRING(i) = PSPRY(i) = 0.0;
        ZNODE.row(i).fill(0.0);
        ZNODEP.row(i).fill(0.0);
        EQKTOP.row(i).fill(0.0);
        EQKNOD.row(i).fill(0.0);
    }
}

}  // namespace
}  // namespace kesta
