// The parallel force vector and stiffness over the pile entries: the sums at
// the cap origin against the piles evaluated one by one, the same sums on 1
// and on 8 threads, repeats at a fixed thread count, the same bits as the
// piles added in order on any thread count (the secant stiffness too), the
// pile warnings in pile order, the stiffness against differences of the
// force vector, and a failing pile.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fvec.h"
#include "model/axial.h"
#include "model/control.h"
#include "model/run_state.h"
#include "io/files.h"
#include "pile/matinv.h"
#include "pile/pilewarn.h"
#include "pile/piltran.h"
#include "tests/foundation/pilegroup.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// npiles entries of the cap tests' group (test::pile_group) in rows of
// five, every fifth held by head springs, battered on straight input p-y
// curves too (soft false) and on soft clay (soft), without a thread count of
// its own (a test sets one).
void wide_group(int npiles, bool soft) {
    test::pile_group(npiles, !soft, test::GroupLayout{5, -72.0, -60.0, 5, true});
    TOLDEF = 1.0e-9;
    NTHUSR = 0;
    TPARAL = TPRINT = 0.0;
    NTHMAX = NTHMX2 = 1;
}

const Vec6 U{0.05, 0.3, -0.2, 0.0005, -0.001, 0.0008};

Vec6 fvec(int threads) {
    NTHUSR = threads;
    Vec6 F{};
    int ierr = 0;
    FVEC(F, U, ierr, PileAsk{});
    EXPECT_EQ(ierr, 0);
    return F;
}

Mat6 stiff(int threads, const Vec6& u, bool secant = false) {
    NTHUSR = threads;
    Mat6 K{};
    int ierr = 0;
    STIFF(K, u, ierr, PileAsk{.tangent = secant ? Tangent::Secant : Tangent::Plain});
    EXPECT_EQ(ierr, 0);
    return K;
}

template <class A>
double largest(const A& a) {
    double m = 0.0;
    for (double v : a) m = std::max(m, std::fabs(v));
    return m;
}

TEST(FvecParallel, SumOfThePilesMovedToTheOriginOnOneAndEightThreads) {
    const int saved = omp_get_max_threads();
    wide_group(40, true);
    // The piles one by one: head displacement E u, forces moved back by E^T.
    int failed = 0;
    const Vec6 want = test::group_force(U, NPILES, failed);
    ASSERT_EQ(failed, 0);
    ASSERT_EQ(KSTAT, KSTAT_NONE);
    const Vec6 one = fvec(1);
    const Vec6 eight = fvec(8);
    const Vec6 again = fvec(8);
    const double scale = largest(want);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(one[k], want[k], 1e-12 * scale) << k;
        EXPECT_NEAR(eight[k], one[k], 1e-12 * std::max(std::fabs(one[k]), 1e-3 * scale)) << k;
        EXPECT_EQ(again[k], eight[k]) << k;  // bit for bit at a fixed count
    }
    EXPECT_EQ(NTHMAX, std::min({8, omp_get_num_procs(), omp_get_thread_limit()}));
    EXPECT_GT(TPARAL, 0.0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    omp_set_num_threads(saved);
}

TEST(FvecParallel, StiffnessOnOneAndEightThreadsAndRepeated) {
    const int saved = omp_get_max_threads();
    wide_group(16, true);
    const Mat6 one = stiff(1, U);
    const Mat6 eight = stiff(8, U);
    const Mat6 again = stiff(8, U);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) {
            const double scale = std::sqrt(std::fabs(at6(one, r, r) * at6(one, c, c)));
            EXPECT_NEAR(at6(eight, r, c), at6(one, r, c), 1e-12 * scale) << r << "," << c;
            EXPECT_EQ(at6(again, r, c), at6(eight, r, c)) << r << "," << c;
        }
    EXPECT_GT(TPARAL, 0.0);
    EXPECT_EQ(TPRINT, 0.0);
    KFLAG = KFLAG_RESULTS;  // a final pass books its time as output time
    stiff(2, U);
    EXPECT_GT(TPRINT, 0.0);
    KFLAG = KFLAG_ITERATE;
    omp_set_num_threads(saved);
}

// The force vector books its loop as analysis time in the iterations and in
// the results pass alike; the stiffness books the results pass as output.
TEST(FvecParallel, ForceVectorBooksAnalysisTimeInEveryPhase) {
    const int saved = omp_get_max_threads();
    wide_group(16, true);
    for (int kflag : {KFLAG_ITERATE, KFLAG_RESULTS}) {
        KFLAG = kflag;
        TPARAL = TPRINT = 0.0;
        fvec(2);
        EXPECT_GT(TPARAL, 0.0) << kflag;
        EXPECT_EQ(TPRINT, 0.0) << kflag;
    }
    KFLAG = KFLAG_ITERATE;
    omp_set_num_threads(saved);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The piles one by one, in order, from zero: the force vector and the
// stiffness (the secant one with secant) at the origin.
void piles_in_order(const Vec6& u, Vec6& F, Mat6& K, bool secant) {
    F = {};
    K = {};
    for (int i = 1; i <= NPILES; ++i) {
        Mat6 ET, E, RT, R;
        PILTRAN(i, ET, E, RT, R);
        const Vec6 uh = mul6(E, u);
        Vec6 Fh{};
        Mat6 Kh{}, KhE{}, K0{};
        int ierr = 0;
        PILEFRC(i, Fh, uh, ierr, PileAsk{});
        PILESTF(i, Kh, uh, ierr, PileAsk{.tangent = secant ? Tangent::Secant : Tangent::Plain});
        ASSERT_EQ(ierr, 0);
        const Vec6 f0 = mul6(ET, Fh);
        MATVEC6(KhE, Kh, E, 6);
        MATVEC6(K0, ET, KhE, 6);
        for (std::size_t k = 0; k < 6; ++k) F[k] += f0[k];
        for (std::size_t k = 0; k < 36; ++k) K[k] += K0[k];
    }
}

TEST(FvecParallel, SameBitsAsThePilesInOrderOnAnyThreadCount) {
    const int saved = omp_get_max_threads();
    wide_group(37, true);
    for (bool secant : {false, true}) {
        SCOPED_TRACE(secant ? "secant stiffness" : "tangent stiffness");
        Vec6 wantF;
        Mat6 wantK;
        piles_in_order(U, wantF, wantK, secant);
        for (int t : {1, 2, 3, 8}) {
            const Vec6 F = fvec(t);
            const Mat6 K = stiff(t, U, secant);
            for (std::size_t k = 0; k < 6; ++k) EXPECT_TRUE(same_bits(F[k], wantF[k])) << t << ": " << k;
            for (std::size_t k = 0; k < 36; ++k) EXPECT_TRUE(same_bits(K[k], wantK[k])) << t << ": " << k;
        }
    }
    omp_set_num_threads(saved);
}

// Pile numbers of the warnings on the pile-warning scratch file.
std::vector<int> warned_piles(const std::string& text) {
    std::vector<int> piles;
    for (std::size_t at = text.find("PILE GROUP"); at != std::string::npos;
         at = text.find("PILE GROUP", at + 1))
        piles.push_back(std::stoi(text.substr(at + 10, 5)));
    return piles;
}

// A cap displacement that takes every pile beyond the ends of its axial and
// torsional curves: the warnings of a force evaluation come in pile order
// with the same counts and text on any thread count.
TEST(FvecParallel, PileWarningsInPileOrderOnAnyThreadCount) {
    const int saved = omp_get_max_threads();
    test::TempDir dir;
    wide_group(23, true);
    const Vec6 far{1.5, 0.3, -0.2, 2.0, -0.001, 0.0008};
    std::string first;
    for (int t : {1, 2, 3, 8}) {
        NWBEAR = NWPULL = NWTORS = 0;
        ASSERT_TRUE(io::open_unit(io::F_WARNS, dir.file("pile.wrn")));
        KINFVEC = KINFVEC_RECORD;
        NTHUSR = t;
        Vec6 F{};
        int ierr = 0;
        FVEC(F, far, ierr, PileAsk{});
        KINFVEC = KINFVEC_QUIET;
        io::close_unit(io::F_WARNS);
        ASSERT_EQ(ierr, 0);
        const std::string text = test::read_file(dir.file("pile.wrn"));
        const std::vector<int> piles = warned_piles(text);
        EXPECT_EQ(static_cast<int>(piles.size()), NWBEAR + NWPULL + NWTORS);
        EXPECT_GE(NWTORS, 1);
        EXPECT_GE(NWBEAR + NWPULL, 1);
        EXPECT_TRUE(std::is_sorted(piles.begin(), piles.end())) << t << " threads";
        if (t == 1) first = text;
        EXPECT_EQ(text, first) << t << " threads";
    }
    NWBEAR = NWPULL = NWTORS = 0;
    omp_set_num_threads(saved);
}

// Linear piles: the stiffness at the origin is the derivative of the force
// vector, so it matches central differences of FVEC with a moderate step.
TEST(FvecParallel, StiffnessIsTheDerivativeOfTheForceVector) {
    const int saved = omp_get_max_threads();
    wide_group(12, false);
    const Vec6 zero{};
    const Mat6 K = stiff(4, zero);
    for (int j = 1; j <= 6; ++j) {
        const double d = j <= 3 ? 1e-4 : 1e-6;
        Vec6 up{}, um{};
        up[static_cast<std::size_t>(j - 1)] = d;
        um[static_cast<std::size_t>(j - 1)] = -d;
        NTHUSR = 4;
        Vec6 Fp{}, Fm{};
        int ierr = 0;
        FVEC(Fp, up, ierr, PileAsk{});
        FVEC(Fm, um, ierr, PileAsk{});
        ASSERT_EQ(ierr, 0);
        for (int r = 1; r <= 6; ++r) {
            const double scale = std::sqrt(std::fabs(at6(K, r, r) * at6(K, j, j)));
            const double diff = (Fp[static_cast<std::size_t>(r - 1)] - Fm[static_cast<std::size_t>(r - 1)]) / (2.0 * d);
            EXPECT_NEAR(at6(K, r, j), diff, 1e-5 * scale) << r << "," << j;
        }
    }
    omp_set_num_threads(saved);
}

// A pile reaching below the soil profile stores its end code; the force
// vector adds nothing for it (nor for any pile evaluated after it).
TEST(FvecParallel, AFailingPileLeavesItsCodeAndAddsNothing) {
    const int saved = omp_get_max_threads();
    wide_group(6, true);
    int before = 0;
    const Vec6 want = test::group_force(U, 5, before);
    test::set_uniform(3, 4000.0, 20, 3.0e10);
    IPROP(6) = 3;
    NTHUSR = 1;
    Vec6 F{};
    int ierr = 0;
    FVEC(F, U, ierr, PileAsk{});
    EXPECT_EQ(ierr, 3);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(F[k], want[k], 1e-12 * largest(want)) << k;
    omp_set_num_threads(saved);
}

}  // namespace
}  // namespace kesta
