// Test fixture of the rigid-cap solutions: the control block and the files
// of one analysis point, rows of vertical piles for the two-dimensional
// analysis and the same piles one by one in three dimensions, and a small
// dense solver for the stiffness the tests build themselves.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/ptdefn.h"
#include "io/files.h"
#include "model/axial.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/results.h"
#include "model/run_state.h"
#include "tests/pile/axfixture.h"
#include "tests/input/unitfixture.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

// Entries 1..rows: vertical pile rows standing for `per_row` piles each, in
// two dimensions (two_d) or the same piles one by one in three dimensions,
// the piles of a row spaced zspace apart out of the plane, symmetric about it.
inline void rows_of_piles(int rows, int per_row, bool two_d, double zspace = 0.0) {
    pile_defaults();
    head_curve_defaults();
    set_uniform(1, 500.0, 25, 2.0e10);
    set_linear_pyset(1, {0.0, 3000.0}, {600.0, 900.0});
    set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -3.0e5}, {0.0, 0.0}, {0.1, 5.0e4}, {1.0, 3.0e5}});
    NPILES = two_d ? rows : rows * per_row;
    for (int i = 1; i <= NPILES; ++i) {
        const int row = two_d ? i : (i - 1) / per_row + 1;
        const double gtop = 10.0 + 4.0 * row, y = 40.0 * row - 60.0;
        set_pile3d(i, 1, gtop, 1);
        PILEY(i) = PILEYC(i) = y;
        PILEZ(i) = two_d ? 0.0 : zspace * ((i - 1) % per_row - 0.5 * (per_row - 1));
        PBETA(i) = std::acos(-1.0) / 2.0;
        GBATR(i) = 0.0;
        PNUM(i) = two_d ? per_row : 1.0;
        ICONN(i) = ICONNZ(i) = row == 2 ? 3 : 2;
        PSPRING(i) = PSPRY(i) = 3.0e9;
        ILSCUR(i) = 1;
    }
    TOLDEF = 1.0e-11;
    MAXITP = 200;
    NTHMAX = NTHMX2 = 1;
}

// Solves A x = b (n x n, by columns) by Gaussian elimination with pivoting.
template <std::size_t N>
std::array<double, N> solve_dense(std::array<double, N * N> A, std::array<double, N> b) {
    const auto a = [&](std::size_t r, std::size_t c) -> double& { return A[r + N * c]; };
    for (std::size_t c = 0; c < N; ++c) {
        std::size_t piv = c;
        for (std::size_t r = c + 1; r < N; ++r)
            if (std::fabs(a(r, c)) > std::fabs(a(piv, c))) piv = r;
        for (std::size_t k = 0; k < N; ++k) std::swap(a(c, k), a(piv, k));
        std::swap(b[c], b[piv]);
        for (std::size_t r = c + 1; r < N; ++r) {
            const double f = a(r, c) / a(c, c);
            for (std::size_t k = c; k < N; ++k) a(r, k) -= f * a(c, k);
            b[r] -= f * b[c];
        }
    }
    std::array<double, N> x{};
    for (std::size_t r = N; r-- > 0;) {
        double s = b[r];
        for (std::size_t k = r + 1; k < N; ++k) s -= a(r, k) * x[k];
        x[r] = s / a(r, r);
    }
    return x;
}

// The control block, the point bookkeeping and the files of one analysis
// point of load case 1 (English units).
class CapTest : public ::testing::Test {
protected:
    void SetUp() override {
        units(1, 1, 3);
        EPSDEF = 1.0e-14;
        FINC = 1.0;
        FINCMIN = 0.1;
        MAXITF = 50;
        TOLCAP = 1.0e-10;
        KALTOL = 0;
        KGRPF = 0;
        KCAPPR = 0;
        KCAPPM = 0;
        KFLEXC = 0;
        NSMOV = 0;
        NPOINTS = IPOINT = ILOOP = 1;
        ILOAD = 1;
        NLCASE = 3;
        NLCOMB = 0;
        KPTDEF(1) = 0;
        KSTEST = KSTEST_LOAD;
        KTGT = 1;  // a level point with a single analysis: the records are returned
        TGTSTATE = TGTSTATE_DONE;
        TGTDOF = 0;
        KPRINT = 0;
        NCASEDONE = 1;
        NTHMAX = 2;
        NPROC = 8;
        FPROGR.set(dir.file("run.prg"));
        FSTOP.set(dir.file("run.stp"));
        FWARNS.set(dir.file("run.wrn"));
        FENVSC.set(dir.file("run.esc"));
        for (auto [unit, name] :
             {std::pair{io::F_RESLT, "run.out"}, {io::F_GRAPH, "run.gph"}, {io::F_SUMRY, "run.sum"},
              {io::F_SUMSC, "run.sms"}, {io::F_STATUS, "run.sta"}, {io::F_RUNTM, "run.log"},
              {io::F_DEBUG, "run.dbg"}})
            ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
    }
    std::string out(const char* name) {
        for (int unit : {io::F_RUNTM, io::F_STATUS, io::F_RESLT, io::F_SUMRY, io::F_SUMSC,
                         io::F_GRAPH, io::F_DEBUG})
            io::flush_unit(unit);
        return read_file(dir.file(name));
    }
    Vec6 loadrec{}, disprec{};
    TempDir dir;
};

}  // namespace kesta::test
