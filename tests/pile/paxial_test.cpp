// Axial pile-head force on the load-settlement curve: interpolation, the
// rules beyond both ends of the curve with and without the maximum-load
// form, the warnings of the cap iteration (byte for byte) and their counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "io/files.h"
#include "pile/paxial.h"
#include "pile/pilewarn.h"
#include "pile/ptorq.h"
#include "tests/curves/axfixture.h"
#include "tests/pile/axfixture.h"
#include "tests/support/fresh_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// Pile 7 on user curve 2, pile 12 on generated curve 3: the same points.
void two_piles() {
    // The defaults come first; the curves and curve numbers set below are laid on top of them.
    test::head_curve_defaults();
    const std::initializer_list<std::pair<double, double>> pts = {
        {-1.5, -1234.5}, {-0.5, -600.0}, {0.0, 0.0}, {0.5, 50000.0}, {1.25, 98765.4321}};
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 2, pts);
    test::set_curve(LSGDSP, LSGLOD, NLSGPT, 3, pts);
    // The sign picks the kind of curve and the magnitude its row: 2 is row 2 of the user tables,
    // -3 is row 3 of the generated ones.
    ILSCUR(7) = 2;
    ILSCUR(12) = -3;
}

struct ForceCase {
    const char* name;
    double d;
    int kwmax;
    double force;
    int bearing, pullout;  // warnings counted while recording
};

class PaxialForce : public ::testing::TestWithParam<ForceCase> {};

TEST_P(PaxialForce, ForceAndCountsOnUserAndGeneratedCurvesInBothAnalyses) {
    const ForceCase& c = GetParam();
    test::TempDir dir;
    // Each case runs eight times: two piles, two analyses, recording off and on. The force must be
    // the same in all of them; only the warnings and counts depend on recording.
    for (int pile : {7, 12}) {
        for (int two_d = 0; two_d <= 1; ++two_d) {
            for (int record = 0; record <= 1; ++record) {
                // The counts below are compared as absolute numbers, so each combination needs a
                // fresh run before its piles are set up.
                test::fresh_run();
                two_piles();
                KWMAX = c.kwmax;
                KINFVEC = record;
                const std::string file =
                    dir.file("pile" + std::to_string(pile) + std::to_string(two_d) + std::to_string(record) + ".wrn");
                io::open_unit(io::F_WARNS, file);
                PileSlots W, Q;
                // Nonzero fill, so the zeros checked at the end show that the call clears both
                // arrays rather than leaving them alone.
                W.fill(9.0);
                Q.fill(9.0);
                double F = -1.0;
                int ierr = 0;
                if (two_d) PAXIAL2D(pile, F, c.d, W, Q, ierr);
                else PAXIAL(pile, F, c.d, W, Q, ierr);
                io::close_unit(io::F_WARNS);
                SCOPED_TRACE(testing::Message() << "pile " << pile << " 2d " << two_d << " record " << record);
                // Exact equality, also for interpolated forces: the table writes them as
                // expressions instead of rounded numbers. A displacement of 0.2 gives 20000 and
                // -0.25 gives -300.
                EXPECT_EQ(F, c.force);
                EXPECT_EQ(ierr, 0);
                EXPECT_EQ(NWBEAR, record * c.bearing);
                EXPECT_EQ(NWPULL, record * c.pullout);
                EXPECT_EQ(NWTORS, 0);
                const std::string text = test::read_file(file);
                // A warning takes three lines. With recording off the factor is 0, so the file
                // must stay empty although the force is still cut off or held at the end value.
                const int records = record * 3 * (c.bearing + c.pullout);
                EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), records);
                for (double v : W.all()) EXPECT_EQ(v, 0.0);
                for (double v : Q.all()) EXPECT_EQ(v, 0.0);
            }
        }
    }
}

// Interpolated values: 50000 * 0.2 / 0.5 and -600 + (0 + 600) * 0.25 / 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaxialForce,
    ::testing::Values(ForceCase{"Zero", 0.0, 1, 0.0, 0, 0},
                      ForceCase{"Interior", 0.2, 0, 50000.0 * 0.2 / 0.5, 0, 0},
                      ForceCase{"InteriorUplift", -0.25, 0, -600.0 + 600.0 * 0.25 / 0.5, 0, 0},
                      ForceCase{"CurvePoint", 0.5, 0, 50000.0, 0, 0},
                      ForceCase{"LastPoint", 1.25, 0, 98765.4321, 0, 0},
                      ForceCase{"FirstPoint", -1.5, 0, -1234.5, 0, 0},
                      ForceCase{"BeyondCompression", 2.5, 0, 0.0, 1, 0},
                      ForceCase{"BeyondCompressionMaxLoad", 2.5, 1, 98765.4321, 1, 0},
                      ForceCase{"BeyondUplift", -3.0, 0, 0.0, 0, 1},
                      ForceCase{"BeyondUpliftMaxLoad", -3.0, 1, -1234.5, 0, 1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Paxial, CurveWithoutPointsCountsAsBeyondTheCompressionEnd) {
    test::TempDir dir;
    two_piles();
    ILSCUR(5) = 4;  // user curve 4 has no point
    ILSCUR(6) = 0;  // no curve at all
    KINFVEC = 1;
    io::open_unit(io::F_WARNS, dir.file("pile.wrn"));
    PileSlots W, Q;
    double F = -1.0;
    int ierr = 0;
    // With no points there is no range to lie in, so 0.1 already counts as a bearing failure and
    // the force is 0.
    PAXIAL(5, F, 0.1, W, Q, ierr);
    EXPECT_EQ(F, 0.0);
    KWMAX = 1;
    // The movement is upward here, yet the warning is still one of bearing. The maximum-load form
    // has no end point to hold, so the force stays 0.
    PAXIAL(6, F, -0.1, W, Q, ierr);
    EXPECT_EQ(F, 0.0);
    io::close_unit(io::F_WARNS);
    EXPECT_EQ(NWBEAR, 2);
    const std::string text = test::read_file(dir.file("pile.wrn"));
    // The limit printed after the sign is 0, as the empty curve has no last displacement to show.
    EXPECT_NE(text.find("APPARENT FAILURE IN BEARING    ,  PILE GROUP    5\n"
                        "                    AX. DISP.=  0.1000E+00 >   0.0000E+00"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    6"), std::string::npos);
}

TEST(Paxial, UserCurveNeverMarchesAndTheForceIsNotScaled) {
    two_piles();
    // Axial load variation is switched on and given a factor of 3, so a scaled force would show as
    // 60000 instead of 20000.
    KAXVAR = 1;
    PFAXL(7) = 3.0;
    PileSlots W, Q;
    double F = 0.0;
    int ierr = 0;
    PAXIAL(7, F, 0.2, W, Q, ierr);
    EXPECT_EQ(F, 50000.0 * 0.2 / 0.5);
    for (double v : Q.all()) EXPECT_EQ(v, 0.0);
    for (double v : W.all()) EXPECT_EQ(v, 0.0);
}

TEST(PileWarnings, RecordsOfEveryFormByteForByte) {
    test::TempDir dir;
    two_piles();
    // Torque-rotation curves: pile 2500 user curve 1, pile 3 generated curve 1.
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-0.01, -5.0e5}, {0.0, 0.0}, {0.01, 5.0e5}});
    test::set_curve(TRROT, TRTORQ, NTRPT, 1, {{-0.01, -5.0e5}, {0.0, 0.0}, {0.01, 5.0e5}});
    // Pile 2500 takes a user curve and pile 3 a generated one, so both kinds of torque curve write
    // a record; the high pile number also exercises a four-digit field.
    ITRCUR(2500) = 1;
    ITRCUR(3) = -1;
    KINFVEC = 1;
    io::open_unit(io::F_WARNS, dir.file("pile.wrn"));
    PileSlots W, Q;
    double F = 0.0;
    int ierr = 0;
    // KWMAX is switched between calls to get both forms of each warning. The order of the calls
    // fixes the order of the records, which has to match the fixture file.
    KWMAX = 0;
    PAXIAL(7, F, 2.5, W, Q, ierr);
    KWMAX = 1;
    PAXIAL(7, F, -3.0, W, Q, ierr);
    PAXIAL2D(12, F, 2.5, W, Q, ierr);
    KWMAX = 0;
    PAXIAL2D(12, F, -3.0, W, Q, ierr);
    KWMAX = 1;
    double T = 0.0;
    // The twist is the fourth component. 0.0125 lies beyond the last curve point at 0.01, so the
    // maximum-load form holds the end torque of 5.0e5.
    const double twist[6] = {0.0, 0.0, 0.0, 0.0125, 0.0, 0.0};
    PTORQ(2500, T, twist);
    EXPECT_EQ(T, 5.0e5);
    KWMAX = 0;
    // The same overshoot on the negative side without the maximum-load form: the torque drops to
    // 0.
    const double back[6] = {0.0, 0.0, 0.0, -0.0125, 0.0, 0.0};
    PTORQ(3, T, back);
    EXPECT_EQ(T, 0.0);
    io::close_unit(io::F_WARNS);
    EXPECT_EQ(NWBEAR, 2);
    EXPECT_EQ(NWPULL, 2);
    EXPECT_EQ(NWTORS, 2);
    const std::string expected =
        test::read_file(std::string(KESTA_SOURCE_DIR) + "/tests/pile/fixtures/pile_warnings.txt");
    // Stops here if the fixture gave no text, since an empty expectation would make the comparison
    // below meaningless.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(test::read_file(dir.file("pile.wrn")), expected);
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// Pile 4 on generated curve 1 in one clay layer with input side and tip
// maxima, the variation of axial load on.
void marching_pile() {
    // Has to come first: it applies the head-curve defaults, and the settings of pile 4 follow on
    // top.
    two_piles();
    test::set_axial_profile({test::AxLayer{1, 0.0, 900.0, 0.04, 6.0, 0.0, 0.01, 2.0, 300.0}});
    test::axial_property(1, 600.0, 30, 24.0, 450.0, 4.0e6);
    IPROP(4) = 1;
    GTOP(4) = 0.0;
    GFREE(4) = 0.0;
    ILSCUR(4) = -1;
    test::set_curve(LSGDSP, LSGLOD, NLSGPT, 1, {{-2.0, -3.0e5}, {0.0, 0.0}, {2.0, 5.0e5}});
    KAXVAR = 1;
    // A factor other than 1 makes scaled and unscaled loads distinguishable in the checks.
    PFAXL(4) = 1.5;
}

// ASSERT_EQ needs a function returning void. A failure is recorded but leaves only this helper;
// the calling test goes on. Call it after marching_pile, whose layer and property settings it
// builds on.
void load_settlement_table() { ASSERT_EQ(test::march_table(4, 1, 0.001), 0); }

TEST(Paxial, MarchGivesTheHeadLoadAndScalesTheLoadsAlongThePile) {
    // Both directions run on state rebuilt from scratch, so the second pass does not depend on the
    // first.
    for (double d : {0.08, -0.08}) {
        SCOPED_TRACE(d);
        marching_pile();
        load_settlement_table();
        PileSlots W, Q;
        double F = 0.0;
        int ierr = 0;
        PAXIAL(4, F, d, W, Q, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(KSTAT, KSTAT_NONE);
        // Slot 4 holds the head node, and node j sits in slot j + 3. The march meets the imposed
        // head movement only within a tolerance, hence the relative 1e-4.
        EXPECT_NEAR(W(4), d, 1e-4 * std::abs(d));
        // F comes back without the factor while the loads along the pile carry it, so the head
        // slot is 1.5 times F.
        EXPECT_EQ(Q(4), 1.5 * F);
        // Side transfer adds load from the tip up; uplift turns every sign.
        for (int j = 1; j <= 31; ++j) {
            // Multiplying by d makes one check serve both directions: every node has to move the
            // same way as the head.
            EXPECT_GT(d * W(j + 3), 0.0) << j;
            if (j > 1) {
                // For j = 2 this compares slots 4 and 5, the head and the node below it; the last
                // pass compares slots 33 and 34, down to the tip.
                EXPECT_GT(std::abs(Q(j + 2)), std::abs(Q(j + 3))) << j;
            }
        }
        EXPECT_GT(d * Q(34), 0.0);
        // The 31 nodes fill slots 4 to 34. The slots next to them on either side, 3 and 35, stay
        // 0.
        EXPECT_EQ(Q(35), 0.0);
        EXPECT_EQ(W(3), 0.0);
    }
    // No movement, no march.
    PileSlots W, Q;
    // The pile still has its generated curve and load variation from the last pass, so the zeros
    // below come from the zero movement alone and replace the ones filled in here.
    W.fill(1.0);
    Q.fill(1.0);
    double F = 1.0;
    int ierr = 0;
    PAXIAL(4, F, 0.0, W, Q, ierr);
    EXPECT_EQ(F, 0.0);
    for (double v : W.all()) EXPECT_EQ(v, 0.0);
    for (double v : Q.all()) EXPECT_EQ(v, 0.0);
}

TEST(Paxial, FailingLookupOfTheCurvesReachesTheStatusWord) {
    test::TempDir dir;
    io::open_unit(io::F_RESLT, dir.file("r.out"));
    io::open_unit(io::F_RUNTM, dir.file("r.log"));
    marching_pile();
    load_settlement_table();
    // Cut only after the load-settlement table is built, because building it needs the whole
    // profile; the failure then arises inside PAXIAL2D.
    NPRF = 1;  // the profile ends at the top: every lookup below it fails
    PileSlots W, Q;
    double F = 0.0;
    int ierr = 0;
    PAXIAL2D(4, F, 0.08, W, Q, ierr);
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    EXPECT_NE(ierr, 0);
    // The status must be one of the lookup codes 22 to 27, whichever lookup fails first.
    EXPECT_GE(ierr, 22);
    EXPECT_LE(ierr, 27);
}

// A curve index names a user curve within 1..MXUCV, a generated one within
// -MXGCV..-1, and nothing otherwise; its points are that curve's rows.
TEST(CurveIndexTable, UserGeneratedOrNone) {
    struct Row {
        int c;
        bool user, generated;
        int row;
    };
    // The rows sit on both sides of each limit: MXUCV is the last user curve and MXUCV + 1 names
    // none, likewise -MXGCV and -MXGCV - 1. For a generated curve the row is the index without its
    // sign, and for no curve it is 0.
    const Row rows[] = {{0, false, false, 0},          {1, true, false, 1},
                        {MXUCV, true, false, MXUCV},   {MXUCV + 1, false, false, 0},
                        {-1, false, true, 1},          {-MXGCV, false, true, MXGCV},
                        {-MXGCV - 1, false, false, 0}};
    for (const Row& r : rows) {
        const CurveIndex c = curve_index(r.c);
        EXPECT_EQ(c.user, r.user) << r.c;
        EXPECT_EQ(c.generated, r.generated) << r.c;
        EXPECT_EQ(c.row, r.row) << r.c;
    }
    // The points are the named curve's rows of the tables of its kind.
    NLSUPT(3) = 5;
    NLSGPT(2) = 7;
    NTRUPT(4) = 6;
    NTRPT(1) = 8;
    struct Named {
        const char* curve;
        CurvePoints got;
        const Arr1<double, MXUPT> *x, *y;  // the rows the points must be
        int n;
    };
    const Named named[] = {
        {"user load-settlement 3", load_settlement_points(3), &LSUDSP.row(3), &LSULOD.row(3), 5},
        {"generated load-settlement 2", load_settlement_points(-2), &LSGDSP.row(2), &LSGLOD.row(2), 7},
        {"user torque-rotation 4", torque_rotation_points(4), &TRUROT.row(4), &TRUTRQ.row(4), 6},
        {"generated torque-rotation 1", torque_rotation_points(-1), &TRROT.row(1), &TRTORQ.row(1), 8},
    };
    for (const Named& c : named) {
        // Addresses are compared, not values: the result has to refer to the table rows
        // themselves, and a copy with equal contents would fail.
        EXPECT_EQ(&c.got.x, c.x) << c.curve;
        EXPECT_EQ(&c.got.y, c.y) << c.curve;
        EXPECT_EQ(c.got.n, c.n) << c.curve;
    }
    // An index that names no curve yields zero points, the same condition as a curve without
    // points.
    EXPECT_EQ(load_settlement_points(0).n, 0);
    EXPECT_EQ(torque_rotation_points(MXUCV + 1).n, 0);
}

}  // namespace
}  // namespace kesta
