// The cap stiffness at the origin from the pile-head beam models: the sum of
// the rows of a two-dimensional run (PNUM times the head matrix moved to the
// origin) against the transformation written here, a vertical pile at the
// origin, the 3 x 3 print of a two-dimensional run, the kip division of the
// results and summary files, the parallel sum against one thread, and the
// same bits with the diagnostic blocks in pile order on any thread count.
#include <gtest/gtest.h>

#include <omp.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "capstiff/capstiff.h"
#include "capstiff/phstf.h"
#include "input/lookups.h"
#include "io/files.h"
#include "model/control.h"
#include "model/input.h"
#include "model/pile_work.h"
#include "model/piles.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/piltran.h"
#include "tests/input/unitfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr int P = 1;
constexpr int N = 20;
constexpr double H = 6.0;

// Pile entry i of property P on springs k(1 + i/10) per node.
void pile(int i) {
    IPROP(i) = P;
    for (int n = 1; n <= N + 1; ++n) {
        ZNODE(i, n) = ZNODEP(i, n) = (n - 1) * H;
        EQKNOD(i, n) = 2.0e3 * H * (1.0 + 0.1 * i) * (n == 1 || n == N + 1 ? 0.5 : 1.0);
    }
    EQKTOP(i, 1) = 4.0e5 + 1.0e4 * i;
    EQKTOP(i, 2) = 3.0e7;
    EQKTOP(i, 3) = 0.0;
    ICONN(i) = ICONNZ(i) = i % 2 == 0 ? 2 : 3;
    PSPRING(i) = PSPRY(i) = 5.0e9;
}

void property() {
    NSECT(P) = 1;
    PLEN(P) = N * H;
    NINCR(P) = N;
    HINC(P) = H;
    SECTOP(P, 1) = 0.0;
    SECBOT(P, 1) = N * H;
    SEI1T(P, 1) = SEI1B(P, 1) = 2.0e10;
    SEI2T(P, 1) = SEI2B(P, 1) = 1.0e10;
    SECSENT(P);
}

class Captstf : public ::testing::Test {
protected:
    void SetUp() override {
        property();
        test::units(1, 1);
        for (auto [unit, name] : {std::pair{io::F_RESLT, "run.out"}, {io::F_GRAPH, "run.gph"},
                                  {io::F_SUMRY, "run.sum"}, {io::F_STFMX, "run.smx"},
                                  {io::F_DIAG, "run.dia"}})
            ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
    }
    std::string out(const char* name) {
        for (int u : {io::F_RESLT, io::F_GRAPH, io::F_SUMRY, io::F_STFMX, io::F_DIAG}) io::flush_unit(u);
        return test::read_file(dir.file(name));
    }
    // n piles of a three-dimensional run, battered and turned differently.
    void battered_group(int n) {
        KANTYP = 3;
        NPILES = n;
        for (int i = 1; i <= NPILES; ++i) {
            pile(i);
            PILEX(i) = 10.0 + i;
            PILEY(i) = 15.0 * (i % 5) - 30.0;
            PILEZ(i) = 12.0 * (i / 5) - 24.0;
            PALPHA(i) = 0.4 * i;
            PBETA(i) = 1.2 + 0.01 * i;
            PTHETA(i) = 0.05 * i;
        }
    }
    Mat6 run() {
        Mat6 K;
        K.fill(7.0);
        int ierr = 0;
        const Vec6 load{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, disp{};
        CAPTSTF(ierr, 0, 1, 1, 1.0, load, disp, K);
        EXPECT_EQ(ierr, 0);
        return K;
    }
    test::TempDir dir;
};

double m3(const Mat3& A, int r, int c) { return A[static_cast<std::size_t>((r - 1) + 3 * (c - 1))]; }

TEST_F(Captstf, RowsOfATwoDimensionalRunWithTheirPileCount) {
    KANTYP = 2;
    NPILES = 3;
    const double batter[3] = {0.0, 0.2, -0.3}, top[3] = {10.0, 12.0, 8.0}, yc[3] = {-40.0, 0.0, 55.0};
    for (int i = 1; i <= 3; ++i) {
        pile(i);
        GBATR(i) = batter[i - 1];
        GTOP(i) = top[i - 1];
        PILEYC(i) = yc[i - 1];
        PNUM(i) = i == 2 ? 4.0 : 1.0;
    }
    const Mat6 K = run();
    // T: pile-axis head displacements of the origin displacements (vertical,
    // horizontal, rotation): the offset (X down, Y across), then the batter.
    double want[3][3] = {};
    for (int i = 1; i <= 3; ++i) {
        const double c = std::cos(GBATR(i)), s = std::sin(GBATR(i)), X = GTOP(i), Y = PILEYC(i);
        const double T[3][3] = {{c, s, X * s - Y * c}, {-s, c, X * c + Y * s}, {0.0, 0.0, 1.0}};
        Mat3 Kp;
        PHSTF2D(i, 0, 0, Kp);
        for (int r = 0; r < 3; ++r)
            for (int q = 0; q < 3; ++q)
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b) want[r][q] += PNUM(i) * T[a][r] * m3(Kp, a + 1, b + 1) * T[b][q];
    }
    for (int r = 1; r <= 6; ++r)
        for (int q = 1; q <= 6; ++q) {
            const double k = K[static_cast<std::size_t>(CM(r, q, 6))];
            if (r <= 3 && q <= 3) {
                const double w = want[r - 1][q - 1];
                EXPECT_NEAR(k, w, 1e-12 * std::sqrt(std::fabs(want[r - 1][r - 1] * want[q - 1][q - 1])))
                    << r << " " << q;
            } else {
                EXPECT_EQ(k, 7.0) << r << " " << q;  // outside the 3 x 3 as the caller gave it
            }
        }
    // A row standing for four piles counts four times its single pile.
    NPILES = 1;
    PNUM(1) = 1.0;
    const Mat6 single = run();
    PNUM(1) = 4.0;
    const Mat6 four = run();
    for (int r = 1; r <= 3; ++r)
        for (int q = 1; q <= 3; ++q)
            EXPECT_EQ(four[static_cast<std::size_t>(CM(r, q, 6))], 4.0 * single[static_cast<std::size_t>(CM(r, q, 6))]);
    // The printed matrices are 3 x 3.
    const std::string res = out("run.out");
    EXPECT_NE(res.find("    DOF          1              2              3    \n"), std::string::npos) << res;
}

TEST_F(Captstf, VerticalPileAtTheOriginKeepsItsHeadStiffness) {
    KANTYP = 3;
    NPILES = 1;
    pile(1);
    PILEX(1) = PILEY(1) = PILEZ(1) = 0.0;
    PALPHA(1) = 0.0;
    PBETA(1) = std::acos(-1.0) / 2.0;
    PTHETA(1) = 0.0;
    const Mat6 K = run();
    std::array<double, 36> Kp;
    PHSTF3D(1, 0, 0, Kp);
    Mat6 ET, E, RT, R;
    PILTRAN(1, ET, E, RT, R);
    EXPECT_EQ(K[0], EQKTOP(1, 1));  // axial on the X row and column
    for (int r = 1; r <= 6; ++r)
        for (int q = 1; q <= 6; ++q) {
            double w = 0.0;
            for (int a = 1; a <= 6; ++a)
                for (int b = 1; b <= 6; ++b) w += at6(R, a, r) * Kp[static_cast<std::size_t>(CM(a, b, 6))] * at6(R, b, q);
            EXPECT_NEAR(K[static_cast<std::size_t>(CM(r, q, 6))], w, 1e-9 * (std::fabs(w) + 1.0)) << r << " " << q;
        }
}

// Row i of the results file's matrix and of the stiffness-matrix log.
std::array<double, 6> row(const std::string& text, const std::string& after, int i, int skip) {
    std::istringstream in(text.substr(text.find(after)));
    std::string line;
    for (int k = 0; k <= skip + i; ++k) std::getline(in, line);
    std::istringstream r(line);
    std::array<double, 6> v{};
    if (skip == 1) {
        int n = 0;
        r >> n;
    }
    for (double& x : v) r >> x;
    return v;
}

TEST_F(Captstf, KipsOnTheResultsAndSummaryFilesOnly) {
    KANTYP = 3;
    NPILES = 2;
    for (int i = 1; i <= 2; ++i) {
        pile(i);
        PILEX(i) = 10.0;
        PILEY(i) = 30.0 * i;
        PILEZ(i) = -20.0;
        PALPHA(i) = 0.3;
        PBETA(i) = 1.3;
        PTHETA(i) = 0.1;
    }
    const Mat6 K = run();
    const std::string res = out("run.out"), sum = out("run.sum"), smx = out("run.smx");
    for (int i = 1; i <= 6; ++i) {
        const auto r16 = row(res, "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *", i, 1);
        const auto r18 = row(sum, "* EQV. STIFFNESS MATRIX AT ORIGIN *", i, 1);
        const auto r24 = row(smx, "* EQV. STIFFNESS MATRIX AT ORIGIN *", i, 0);
        for (int j = 1; j <= 6; ++j) {
            const double k = K[static_cast<std::size_t>(CM(i, j, 6))];
            const double tol = 1e-4 * std::sqrt(std::fabs(K[static_cast<std::size_t>(CM(i, i, 6))] *
                                                          K[static_cast<std::size_t>(CM(j, j, 6))]));
            EXPECT_NEAR(r16[static_cast<std::size_t>(j - 1)], k / 1000.0, tol / 1000.0);
            EXPECT_NEAR(r18[static_cast<std::size_t>(j - 1)], k / 1000.0, tol / 1000.0);
            EXPECT_NEAR(r24[static_cast<std::size_t>(j - 1)], k, tol);
        }
    }
    // One line per pile entry count, then a block per pile on the diagnostic list.
    EXPECT_EQ(out("run.dia").rfind("     NPILES=    2\n", 0), 0u);
}

TEST_F(Captstf, ParallelSumAgreesWithOneThread) {
    battered_group(24);
    omp_set_num_threads(1);
    const Mat6 one = run();
    omp_set_num_threads(4);
    const Mat6 four = run();
    const Mat6 again = run();
    for (std::size_t k = 0; k < 36; ++k) {
        EXPECT_NEAR(four[k], one[k], 1e-11 * (std::fabs(one[k]) + 1.0));
        EXPECT_EQ(again[k], four[k]);  // a fixed thread count repeats its bits
    }
    // Each pile's block stays whole on the diagnostic list: a heading, the
    // head record and N + 1 node records.
    const std::string dia = out("run.dia");
    std::istringstream in(dia);
    std::string line;
    int blocks = 0;
    while (std::getline(in, line)) {
        if (line.rfind("     PILE=", 0) != 0) continue;
        ++blocks;
        for (int k = 0; k < N + 2; ++k) {
            ASSERT_TRUE(std::getline(in, line));
            EXPECT_EQ(line.find("PILE="), std::string::npos);
        }
    }
    EXPECT_EQ(blocks, 3 * NPILES);
}

// The parallel sum is that of one thread bit for bit on any thread count,
// and the diagnostic list holds the piles' blocks in pile order.
TEST_F(Captstf, ParallelSumSameBitsOnAnyThreadCountBlocksInPileOrder) {
    const int saved = omp_get_max_threads();
    battered_group(19);
    const int runs[] = {1, 2, 3, 8};
    Mat6 one{};
    for (int t : runs) {
        omp_set_num_threads(t);
        const Mat6 K = run();
        if (t == 1) one = K;
        for (std::size_t k = 0; k < 36; ++k)
            EXPECT_EQ(std::memcmp(&K[k], &one[k], sizeof(double)), 0) << t << ": " << k;
    }
    omp_set_num_threads(saved);
    std::istringstream in(out("run.dia"));
    std::vector<int> piles;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("     PILE=", 0) == 0) piles.push_back(std::stoi(line.substr(10, 5)));
    ASSERT_EQ(piles.size(), std::size(runs) * static_cast<std::size_t>(NPILES));
    for (std::size_t k = 0; k < piles.size(); ++k)
        EXPECT_EQ(piles[k], static_cast<int>(k % static_cast<std::size_t>(NPILES)) + 1) << k;
}

}  // namespace
}  // namespace kesta
