// The work a cap iteration no longer repeats: the tangent of a pile that
// takes the force vector's kept lateral solution (at the state, and at
// every difference whose lateral inputs are bitwise those at the state),
// the node rows and the initial subgrade moduli built once per pile entry
// and analysis point.  Each gives the bits and the warnings of the work it
// replaces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "curves/pycurve.h"
#include "io/files.h"
#include "model/axial.h"
#include "model/control.h"
#include "model/pycache.h"
#include "model/run_state.h"
#include "pile/llp3d.h"
#include "pile/node.h"
#include "pile/piltran.h"
#include "tests/curves/pyfixture.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/fresh_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr int PILE = 4;

// Pile entry PILE: vertical, fixed heads, 1200 in in 100 increments, in soft
// clay (generated curves, initial moduli from the subgrade modulus), with
// straight axial and torsional head curves; at most maxitp iterations.
void soft_clay_pile(int maxitp) {
    test::py_defaults();
    test::pile_defaults();
    test::head_curve_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 5000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    test::set_uniform(1, 1200.0, 100, 3.0e10);
    test::set_linear_pyset(1, {0.0, 5000.0}, {500.0, 1500.0});
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -2.0e5}, {0.0, 0.0}, {0.2, 9.0e4}, {1.0, 2.5e5}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {0.0, 0.0}, {0.01, 4.0e6}, {1.0, 5.0e7}});
    NPILES = PILE;
    test::set_pile3d(PILE, 1, 12.0, 0);
    PBETA(PILE) = std::acos(-1.0) / 2.0;
    ICONN(PILE) = ICONNZ(PILE) = 2;
    ILSCUR(PILE) = ITRCUR(PILE) = 1;
    TOLDEF = 1.0e-5;
    MAXITP = maxitp;
}

// Head displacements with no twist: a twist step then turns no bending
// plane of the vertical pile, bit for bit.
constexpr std::array<double, 6> HEAD{0.05, 0.3, -0.2, 0.0, -2.0e-4, 1.5e-4};

bool same_bits(const double* a, const double* b, std::size_t n) {
    return std::memcmp(a, b, n * sizeof(double)) == 0;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One cap iteration's work of the pile within an analysis point: its force
// (FVEC's PILEFRC) and its tangent (STIFF's PILESTF), with the force
// vector's kept solution or without; the forces, the tangent, KSTAT and
// what the results file received.
struct Iteration {
    Vec6 F{};
    Mat6 K{};
    int kstat = 0, ierr = 0;
    std::string results;
};

Iteration iterate(int maxitp, Tangent tangent, bool reuse) {
    test::fresh_run();
    test::TempDir dir;
    EXPECT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    soft_clay_pile(maxitp);
    const PyPoint point;
    LLPSTAMP = ++NLLPST;
    Iteration r;
    const LlpReuse use = reuse ? LlpReuse::Keep : LlpReuse::None;
    PILEFRC(PILE, r.F, HEAD, r.ierr, PileAsk{}, nullptr, use);
    PILESTF(PILE, r.K, HEAD, r.ierr, PileAsk{.tangent = tangent}, use);
    io::close_unit(io::F_RESLT);
    r.kstat = KSTAT;
    r.results = test::read_file(dir.file("res.txt"));
    return r;
}

struct ReuseCase {
    const char* name;
    int maxitp;
    Tangent tangent;
    std::size_t warnings;  // non-closure warnings of the iteration
};

class KeptSolution : public ::testing::TestWithParam<ReuseCase> {};

// Reuse changes no bit of the force and the tangent, and a pile that does
// not close writes a warning for every one of its fourteen solutions, as
// the solutions themselves do (the secant tangent's twelve differences on
// the springs write none).
TEST_P(KeptSolution, GivesTheBitsAndTheWarningsOfTheSolutions) {
    const ReuseCase& c = GetParam();
    const Iteration plain = iterate(c.maxitp, c.tangent, false);
    const Iteration kept = iterate(c.maxitp, c.tangent, true);
    ASSERT_EQ(plain.ierr, 0);
    ASSERT_EQ(kept.ierr, 0);
    EXPECT_TRUE(same_bits(kept.F.data(), plain.F.data(), 6));
    EXPECT_TRUE(same_bits(kept.K.data(), plain.K.data(), 36));
    EXPECT_NE(plain.K[0], 0.0);
    EXPECT_EQ(kept.kstat, plain.kstat);
    EXPECT_EQ(kept.results, plain.results);
    EXPECT_EQ(count_of(plain.results, "NO CLOSURE OF A LLP"), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptSolution,
    ::testing::Values(ReuseCase{"PlainClosed", 100, Tangent::Plain, 0},
                      ReuseCase{"PlainOpen", 2, Tangent::Plain, 14},
                      ReuseCase{"SecantClosed", 100, Tangent::Secant, 0},
                      ReuseCase{"SecantOpen", 2, Tangent::Secant, 2}),
    [](const ::testing::TestParamInfo<ReuseCase>& i) { return std::string(i.param.name); });

// Where the kept solution stands in: marked as not closed (which the pile's
// own solutions are not), it writes its warning at the tangent's solution
// at the state and at both twist differences, and only for the force
// vector, the analysis point, the cap-pass diameter and the closure
// accuracy it was kept for.
struct StandCase {
    const char* name;
    int change;  // 0 none, 1 a new force vector, 2 another cap-pass diameter, 3 another point,
                 // 4 another closure accuracy
    std::size_t warnings;
};

class KeptSolutionStands : public ::testing::TestWithParam<StandCase> {};

TEST_P(KeptSolutionStands, AtTheStateAndTheTwistsOfItsOwnForceVector) {
    const StandCase& c = GetParam();
    test::TempDir dir;
    soft_clay_pile(100);
    PyPoint point;
    LLPSTAMP = ++NLLPST;
    Vec6 F{};
    Mat6 K{};
    int ierr = 0;
    PILEFRC(PILE, F, HEAD, ierr, PileAsk{}, nullptr, LlpReuse::Keep);
    ASSERT_EQ(KSTAT, KSTAT_NONE);
    ASSERT_EQ(LLPBLK(PILE).stamp, LLPSTAMP);
    LLPBLK(PILE).open = true;
    if (c.change == 1) LLPSTAMP = ++NLLPST;
    if (c.change == 2) KCAPDIAM = KCAPDIAM + 1;
    if (c.change == 3) PYBLOCKS(1);
    const PileAsk ask{.closure = c.change == 4 ? 1e-7 : 0.0};
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    PILESTF(PILE, K, HEAD, ierr, ask, LlpReuse::Keep);
    io::close_unit(io::F_RESLT);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(count_of(test::read_file(dir.file("res.txt")), "NO CLOSURE OF A LLP"), c.warnings);
    EXPECT_EQ(KSTAT, c.warnings > 0 ? KSTAT_PILE_OPEN : KSTAT_NONE);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptSolutionStands,
                         ::testing::Values(StandCase{"SameForceVector", 0, 3},
                                           StandCase{"NewForceVector", 1, 0},
                                           StandCase{"OtherCapPass", 2, 0},
                                           StandCase{"OtherPoint", 3, 0},
                                           StandCase{"OtherAccuracy", 4, 0}),
                         [](const ::testing::TestParamInfo<StandCase>& i) {
                             return std::string(i.param.name);
                         });

// Within an analysis point the node rows are built by the first set-up and
// found in their tables by every later one; a new point or no point builds
// them again.
TEST(NodeRows, BuiltOncePerPileAndPoint) {
    soft_clay_pile(100);
    int ierr = 0;
    node_rows(PILE, ierr);
    const double z3 = ZNODE(PILE, 3);
    ASSERT_EQ(ierr, 0);
    ASSERT_NE(z3, 0.0);
    ZNODE(PILE, 3) = -1.0;  // not a row NODE builds
    node_rows(PILE, ierr);
    EXPECT_EQ(ZNODE(PILE, 3), z3) << "outside a point every set-up builds the rows";
    {
        const PyPoint point;
        node_rows(PILE, ierr);
        ZNODE(PILE, 3) = -1.0;
        node_rows(PILE, ierr);
        EXPECT_EQ(ZNODE(PILE, 3), -1.0) << "a later set-up of the point builds nothing";
        node_rows_2d(PILE, ierr);  // the two-dimensional rows are another set-up
        ZNODE(PILE, 3) = -1.0;
        node_rows(PILE, ierr);
        EXPECT_EQ(ZNODE(PILE, 3), z3) << "after another set-up the rows are built again";
        PYBLOCKS(1);
        ZNODE(PILE, 3) = -1.0;
        node_rows(PILE, ierr);
        EXPECT_EQ(ZNODE(PILE, 3), z3) << "a new point builds the rows again";
    }
    EXPECT_EQ(ierr, 0);
}

// A set-up that fails is not kept: every later one fails again with its
// message and end code, as NODE does.
TEST(NodeRows, AFailedSetUpFailsAgain) {
    test::TempDir dir;
    soft_clay_pile(100);
    XBOT(1) = 600.0;  // the pile reaches below the deepest layer
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    const PyPoint point;
    for (int k = 0; k < 2; ++k) {
        int ierr = 0;
        node_rows(PILE, ierr);
        EXPECT_EQ(ierr, 3);
    }
    io::close_unit(io::F_RESLT);
    EXPECT_EQ(count_of(test::read_file(dir.file("res.txt")), "FATAL ERROR"), 2u);
}

// The initial subgrade moduli kept in a point give the bits of those built
// for every solution, at the first solution of the point and at later ones.
TEST(SubgradeModuli, KeptInAPointGiveTheSameSolution) {
    soft_clay_pile(100);
    const auto solve = [] {
        int ierr = 0;
        node_rows(PILE, ierr);
        std::array<double, 4> f{};
        const std::array<double, 6> dloc{};
        const std::array<double, 36> tmat{};
        PileSlots axd, axf;
        LLP3D(PILE, 0.3, 1.0e-4, -0.2, -2.0e-4, 5.0e4, 0.0, f[0], f[1], f[2], f[3], ierr, dloc, tmat,
              axd, axf, PileAsk{});
        EXPECT_EQ(ierr, 0);
        return f;
    };
    const std::array<double, 4> alone = solve();
    const PyPoint point;
    const std::array<double, 4> first = solve();
    EXPECT_EQ(NODEBLK(PILE).epoint, PYPOINT);
    const std::array<double, 4> later = solve();
    EXPECT_TRUE(same_bits(first.data(), alone.data(), 4));
    EXPECT_TRUE(same_bits(later.data(), alone.data(), 4));
    EXPECT_NE(alone[0], 0.0);
}

}  // namespace
}  // namespace kesta
