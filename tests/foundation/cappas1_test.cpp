// Passive cap resistance, lateral-spring method: the rigid pseudo-pile on
// elastic-subgrade springs against the spring reactions summed by hand, the
// uniform limiting pressure on the face against its closed form, the split
// of a diagonal movement, the tangent against the closed-form face
// stiffness, the pseudo-pile below the profile and the status word.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/cappas.h"
#include "foundation/cappas1.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/piles.h"
#include "model/working.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr double B = 60.0;    // cap width
constexpr double T = 24.0;    // cap thickness
constexpr double TOP = -16.0; // depth of the cap top (head of the pseudo-pile)
constexpr double SPLIT = 0.0; // depth of the layer boundary, between nodes

// The cap pseudo-pile (entry 2 behind one pile) in elastic-subgrade soil
// from depth -30 (above the cap): subgrade modulus k1 down to depth 10, k2
// below, limiting stress st (0: none).
class CapSpring : public ::testing::Test {
protected:
    void SetUp() override {
        test::pile_defaults();
        UNITLBL(1, 1);
        ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("run.out")));
        ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.log")));
        NPILES = 1;
        const int ic = 2;
        PILEX(ic) = GTOP(ic) = TOP;
        PBETA(ic) = std::acos(-1.0) / 2.0;
        PNUM(ic) = 1.0;
        GFREE(ic) = -30.0 - TOP;
        CAPTHK = CAPTK2 = T;
        CAPWID = B;
        CAPINC = 4;
        KCAPPR = 2;
        KCAPPM = 1;
    }
    // One layer when k1 = k2.  (A lower layer that holds the last node
    // alone is left to the upper one's springs by the generator, which gives
    // that node none.)
    void soil(double k1, double k2, double st, double bottom = 3000.0) {
        if (k1 == k2)
            test::set_profile({test::SoilLayer{12, -30.0, bottom, k1, 0.04, st}});
        else
            test::set_profile({test::SoilLayer{12, -30.0, SPLIT, k1, 0.04, st},
                               test::SoilLayer{12, SPLIT, bottom, k2, 0.04, st}});
    }
    std::string results() {
        io::flush_unit(io::F_RESLT);
        return test::read_file(dir.file("run.out"));
    }
    test::TempDir dir;
};

// The spring reactions of the rigid profile summed by hand over the nodes:
// tributary lengths h/2 at the ends and h between, levers h/4, (k-1)h and
// (n-1.25)h; moduli b k of the node's layer.
struct Sums {
    double Qy, Qz, Mz, My;
};
Sums hand_sums(double y0, double thz, double z0, double thy, double k1, double k2) {
    const int n = CAPINC + 1;
    const double h = T / CAPINC;
    Sums s{0, 0, 0, 0};
    for (int k = 1; k <= n; ++k) {
        const double x = (k - 1) * h;
        const double es = B * (TOP + x < SPLIT ? k1 : k2);
        const double y = y0 + thz * x, z = z0 - thy * x;
        const double w = (k == 1 || k == n) ? h / 2 : h;
        const double c = k == 1 ? h / 4 : k == n ? (n - 1.25) * h : (k - 1) * h;
        s.Qy -= es * y * w;
        s.Qz -= es * z * w;
        s.Mz -= es * y * w * c;
        s.My += es * z * w * c;
    }
    return s;
}

struct ProfileCase {
    const char* name;
    int capinc;
    double y0, thz, z0, thy;
    double k2;  // subgrade modulus below SPLIT (50 above)
};

class CapSpringProfile : public CapSpring, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(CapSpringProfile, TrapezoidSumsOfTheSpringReactions) {
    const ProfileCase& c = GetParam();
    CAPINC = c.capinc;
    soil(50.0, c.k2, 0.0);
    int ierr = 0;
    CAPNODE(ierr);
    ASSERT_EQ(ierr, 0);
    double Qy = 0, Qz = 0, Mz = 0, My = 0;
    PQUICK3D(c.y0, c.thz, c.z0, c.thy, Qy, Qz, Mz, My, ierr);
    ASSERT_EQ(ierr, 0);
    const Sums s = hand_sums(c.y0, c.thz, c.z0, c.thy, 50.0, c.k2);
    EXPECT_NEAR(Qy, s.Qy, 1e-12 * std::fabs(s.Qy) + 1e-12);
    EXPECT_NEAR(Qz, s.Qz, 1e-12 * std::fabs(s.Qz) + 1e-12);
    EXPECT_NEAR(Mz, s.Mz, 1e-12 * std::fabs(s.Mz) + 1e-12);
    EXPECT_NEAR(My, s.My, 1e-12 * std::fabs(s.My) + 1e-12);
    EXPECT_EQ(KCAPDIAM, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, CapSpringProfile,
    ::testing::Values(ProfileCase{"TranslationY", 4, 0.3, 0.0, 0.0, 0.0, 80.0},
                      ProfileCase{"TranslationAndRotation", 4, 0.2, 0.01, -0.1, 0.02, 80.0},
                      ProfileCase{"OneIncrement", 1, 0.2, 0.01, -0.1, 0.02, 50.0},
                      ProfileCase{"EightIncrements", 8, -0.1, 0.004, 0.3, -0.01, 80.0}),
    [](const auto& c) { return std::string(c.param.name); });

// A rigid translation against uniform springs: the face reaction b k y T
// and its moment about the cap top at mid-thickness.
TEST_F(CapSpring, UniformSpringsGiveTheFaceReaction) {
    soil(50.0, 50.0, 0.0);
    const double y = 0.25;
    Vec6 F{};
    int ierr = 0;
    CAPPAS1(F, Vec6{0.0, y, 0.0, 0.0, 0.0, 0.0}, ierr);
    ASSERT_EQ(ierr, 0);
    const double Q = -B * 50.0 * y * T;
    EXPECT_NEAR(F[1], Q, 1e-12 * std::fabs(Q));
    // Moment about the origin of the resultant at the face centre, depth TOP + T/2.
    EXPECT_NEAR(F[5], (TOP + T / 2) * Q, 1e-12 * std::fabs(Q) * T);
    for (std::size_t k : {0u, 2u, 3u, 4u}) EXPECT_NEAR(F[k], 0.0, 1e-12 * std::fabs(Q) * T) << k;
}

// Every node beyond the limit: the uniform passive pressure b st over the
// whole face, split along a diagonal movement by the direction cosines.
TEST_F(CapSpring, LimitingPressureOverTheFaceAlongTheMovement) {
    const double st = 2.0;
    soil(50.0, 50.0, st);
    const double d = 0.5;  // far beyond st / k
    Vec6 F{};
    int ierr = 0;
    CAPPAS1(F, Vec6{0.0, d, d, 0.0, 0.0, 0.0}, ierr);
    ASSERT_EQ(ierr, 0);
    const double Q = -B * st * T / std::sqrt(2.0);
    const double xc = TOP + T / 2;
    EXPECT_NEAR(F[1], Q, 1e-12 * std::fabs(Q));
    EXPECT_NEAR(F[2], Q, 1e-12 * std::fabs(Q));
    EXPECT_NEAR(F[5], xc * Q, 1e-12 * std::fabs(Q) * T);   // about Z: X F_Y
    EXPECT_NEAR(F[4], -xc * Q, 1e-12 * std::fabs(Q) * T);  // about Y: -X F_Z
}

// Linear springs of one modulus: the central differences give the face
// stiffness b k T, its coupling with the rotations through the face centre.
// (At rest: the rotation steps are so small that a large force would leave
// rounding in the rotation columns.)
TEST_F(CapSpring, TangentOfUniformSprings) {
    const double k = 50.0;
    soil(k, k, 0.0);
    Mat6 K{};
    int ierr = 0;
    CAPPASK1(K, Vec6{}, ierr);
    ASSERT_EQ(ierr, 0);
    const double kf = B * k * T, xc = TOP + T / 2;
    auto at = [&](int i, int j) { return K[static_cast<std::size_t>((i - 1) + 6 * (j - 1))]; };
    EXPECT_NEAR(at(2, 2), -kf, 1e-6 * kf);
    EXPECT_NEAR(at(3, 3), -kf, 1e-6 * kf);
    EXPECT_NEAR(at(6, 2), -kf * xc, 1e-6 * kf * T);
    EXPECT_NEAR(at(2, 6), -kf * xc, 1e-6 * kf * T);
    EXPECT_NEAR(at(5, 3), kf * xc, 1e-6 * kf * T);
    EXPECT_NEAR(at(3, 5), kf * xc, 1e-6 * kf * T);
    for (int j = 1; j <= 6; ++j) {
        EXPECT_NEAR(at(1, j), 0.0, 1e-9 * kf * T) << j;
        EXPECT_NEAR(at(4, j), 0.0, 1e-9 * kf * T) << j;
    }
}

// The trace of one evaluation: the nodes in order with their moduli, the
// profile, the reactions and the sums before each node, then the totals.
TEST_F(CapSpring, TraceOfOneEvaluation) {
    CAPINC = 1;
    soil(50.0, 50.0, 0.0);
    int ierr = 0;
    CAPNODE(ierr);
    double Qy, Qz, Mz, My;
    PQUICK3D(0.2, 0.01, -0.1, 0.02, Qy, Qz, Mz, My, ierr);
    ASSERT_EQ(ierr, 0);
    const double h = T, e1 = B * 50.0, e2 = e1;
    const double y2 = 0.2 + 0.01 * h, z2 = -0.1 - 0.02 * h;
    const double fy1 = e1 * 0.2 * h / 2, fz1 = e1 * -0.1 * h / 2;
    const double my1 = fy1 * h / 4, mz1 = -fz1 * h / 4;
    const double fy = fy1 + e2 * y2 * h / 2, fz = fz1 + e2 * z2 * h / 2;
    const double my = my1 + (e2 * y2) * (h / 2) * (0.75 * h);
    const double mz = mz1 - (e2 * z2) * (h / 2) * (0.75 * h);
    std::string want = "\n";
    for (const std::string& line :
         {fmt::list_string("REACTIONS CAP"), fmt::list_string(4, e1, h), fmt::list_string("DISP  ", 0.2, -0.1),
          fmt::list_string("RES   ", e1 * 0.2, e1 * -0.1), fmt::list_string("FORCE ", 0.0, 0.0),
          fmt::list_string("MOMENT", 0.0, 0.0), fmt::list_string(5, e2, h), fmt::list_string("DISP  ", y2, z2),
          fmt::list_string("RES   ", e2 * y2, e2 * z2), fmt::list_string("FORCE ", fy1, fz1),
          fmt::list_string("MOMENT", my1, mz1), fmt::list_string("FORCE ", fy, fz),
          fmt::list_string("MOMENT", my, mz)})
        want += line + "\n";
    EXPECT_EQ(results(), want);
    EXPECT_DOUBLE_EQ(Qy, -fy);
    EXPECT_DOUBLE_EQ(My, -mz);
}

// The pseudo-pile reaching below the deepest layer: end code 3, the fatal
// message with the cap thickness, and no force.
TEST_F(CapSpring, BelowTheProfileEndsWithThree) {
    soil(50.0, 50.0, 0.0, 7.0);  // the profile ends above the cap bottom (8)
    Vec6 F{1, 1, 1, 1, 1, 1};
    int ierr = 0;
    CAPPAS1(F, Vec6{0.0, 0.1, 0.0, 0.0, 0.0, 0.0}, ierr);
    EXPECT_EQ(ierr, 3);
    for (double x : F) EXPECT_EQ(x, 0.0);
    const std::string msg = "     **** FATAL ERROR ****\n     THE PILE LENGTH,   0.24E+02(";
    EXPECT_NE(results().find(msg), std::string::npos) << results();
    io::flush_unit(io::F_RUNTM);
    EXPECT_NE(test::read_file(dir.file("run.log")).find(msg), std::string::npos);
}

// A status word already set: nothing is evaluated and the code is kept; the
// tangent stops at the first failing evaluation.
TEST_F(CapSpring, ANonZeroStatusWordIsKept) {
    soil(50.0, 50.0, 0.0);
    Vec6 F{1, 1, 1, 1, 1, 1};
    int ierr = 27;
    CAPPAS1(F, Vec6{0.0, 0.1, 0.0, 0.0, 0.0, 0.0}, ierr);
    EXPECT_EQ(ierr, 27);
    for (double x : F) EXPECT_EQ(x, 0.0);
    EXPECT_EQ(results(), "");
    soil(50.0, 50.0, 0.0, 7.0);
    Mat6 K{};
    K.fill(1.0);
    ierr = 0;
    CAPPASK1(K, Vec6{}, ierr);
    EXPECT_EQ(ierr, 3);
    for (double x : K) EXPECT_EQ(x, 0.0);
    // One fatal message: the first evaluation ended the tangent.
    const std::string out = results();
    EXPECT_EQ(out.find("FATAL ERROR"), out.rfind("FATAL ERROR"));
}

}  // namespace
}  // namespace kesta
