// Shared routines of the lateral solvers: secant bending stiffness from
// moment-curvature sets, distributed loads at the nodes, secant moduli from
// input p-y curves, equivalent node stiffnesses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/files.h"
#include "model/control.h"
#include "model/loads.h"
#include "model/pile_work.h"
#include "pile/pilesub.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// ---- EIMPH1 / EIMPH2 -------------------------------------------------------

// Set 1: levels at axial loads 100 and 300.
//   level 1: (phi, M) = (0, 0), (0.001, 1000), (0.003, 1500)
//   level 2: (0, 0), (0.001, 2000), (0.003, 2600)
void mphi_set() {
    NMPSET = 1;
    NMPLEV(1) = 2;
    MPHAXL(1, 1) = 100.0;
    MPHAXL(1, 2) = 300.0;
    const double phi[3] = {0.0, 0.001, 0.003};
    const double m1[3] = {0.0, 1000.0, 1500.0}, m2[3] = {0.0, 2000.0, 2600.0};
    for (int l = 1; l <= 2; ++l) {
        NMPPT(1, l) = 3;
        for (int k = 1; k <= 3; ++k) {
            MPHPHI2(1, l, k) = phi[k - 1];
            MPHM(1, l, k) = l == 1 ? m1[k - 1] : m2[k - 1];
        }
    }
}

// Pile 2 of property 1: 100 long, 10 increments; the upper half uses set 1
// on the axis under test, the lower half is elastic (rigidity 7e5).
void mphi_pile(int axis) {
    test::pile_defaults();
    mphi_set();
    test::Section upper{0.0, 50.0, 7.0e5, 7.0e5, 7.0e5, 7.0e5};
    test::Section lower{50.0, 100.0, 7.0e5, 7.0e5, 7.0e5, 7.0e5};
    (axis == 1 ? upper.mp1 : upper.mp2) = 1;
    test::set_sections(1, 100.0, 10, {upper, lower});
    IPROP(2) = 1;
    for (int j = 1; j <= 11; ++j) ZNODEP(2, j) = 10.0 * (j - 1);
    GTOP(2) = 0.0;
}

struct MphiCase {
    double P, curvature, ei;  // expected secant rigidity, computed by hand
};

class Eimph : public ::testing::TestWithParam<MphiCase> {};

TEST_P(Eimph, SecantRigidityOfTheUpperSectionOnBothAxes) {
    const MphiCase c = GetParam();
    for (int axis = 1; axis <= 2; ++axis) {
        mphi_pile(axis);
        // A parabola of the given curvature over every slot.
        PileSlots y, EI;
        for (int k = 1; k <= 107; ++k) y(k) = 0.5 * c.curvature * (10.0 * k) * (10.0 * k);
        EI.fill(-1.0);
        if (axis == 1) EIMPH1(2, c.P, EI, y); else EIMPH2(2, c.P, EI, y);
        // Slots 4..8 are nodes 1..5 (0..40, set 1); slot 9 (50) starts the
        // elastic section, whose slots keep their contents.
        for (int k = 4; k <= 8; ++k) EXPECT_NEAR(EI(k), c.ei, 1e-9 * c.ei) << "axis " << axis << " slot " << k;
        for (int k = 9; k <= 14; ++k) EXPECT_EQ(EI(k), -1.0) << "slot " << k;
        EXPECT_EQ(EI(3), -1.0);
        EXPECT_EQ(EI(15), -1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Eimph,
    ::testing::Values(
        MphiCase{100.0, 0.0, 1000.0 / 0.001},                 // zero curvature: M2/phi2
        MphiCase{50.0, 0.0005, 500.0 / 0.0005},               // below the first level, first segment
        MphiCase{100.0, 0.002, 1250.0 / 0.002},               // between points 2 and 3
        MphiCase{100.0, 0.005, 1500.0 / 0.005},               // beyond the last point: M/phi
        MphiCase{400.0, 0.002, 2300.0 / 0.002},               // above the last level
        MphiCase{300.0, 0.002, 2300.0 / 0.002},               // exactly at the last level
        MphiCase{200.0, 0.002, 1150000.0 - 0.5 * (1150000.0 - 625000.0)}));  // between levels

TEST(Eimph, ALevelWithoutPointsKeepsTheOtherLevelsRigidity) {
    mphi_pile(1);
    NMPPT(1, 2) = 0;
    PileSlots y, EI;
    for (int k = 1; k <= 107; ++k) y(k) = 0.5 * 0.002 * (10.0 * k) * (10.0 * k);
    EIMPH1(2, 200.0, EI, y);
    EXPECT_NEAR(EI(5), 625000.0, 1e-6);
}

// ---- DLOADY / DLOADZ ---------------------------------------------------------

// Pile 3: 4 increments of 10 with its head 7 below the origin; the table's
// distances are measured below the head.
TEST(Dload, NodeLoadsFromTheTableByDistanceBelowTheHead) {
    test::pile_defaults();
    test::set_uniform(1, 40.0, 4, 1.0e6);
    ASSERT_EQ(test::set_pile3d(3, 1, 7.0, 1), 0);
    NDLNOD(3) = 4;
    const double dep[4] = {5.0, 9.9999995, 10.0, 35.0};
    const double qy[4] = {1.0, 2.0, 4.0, 9.0};
    for (int k = 1; k <= 4; ++k) {
        DLDEP(3, k) = dep[k - 1];
        DLY(3, k) = qy[k - 1];
        DLZ(3, k) = -10.0 * qy[k - 1];
    }
    PileSlots w, wz;
    w.fill(-1.0);
    wz.fill(-1.0);
    DLOADY(1, 3, w);
    DLOADZ(1, 3, wz);
    // distance 0: above the first point; 10: two points closer than DLTOL,
    // the mean; 20 and 30: interpolated between 10 and 35; 40: below the last.
    const double expected[5] = {0.0, 3.0, 4.0 + 5.0 * 10.0 / 25.0, 4.0 + 5.0 * 20.0 / 25.0, 0.0};
    for (int j = 1; j <= 5; ++j) {
        EXPECT_DOUBLE_EQ(w(j), expected[j - 1]) << "node " << j;
        EXPECT_DOUBLE_EQ(wz(j), -10.0 * expected[j - 1]) << "node " << j;
    }
    EXPECT_EQ(w(6), -1.0);
}

TEST(Dload, AFullTableReachesHeadAndTip) {
    test::pile_defaults();
    test::set_uniform(1, 30.0, 3, 1.0e6);
    ASSERT_EQ(test::set_pile3d(2, 1, 12.5, 1), 0);
    NDLNOD(2) = 4;
    for (int k = 1; k <= 4; ++k) {
        DLDEP(2, k) = 10.0 * (k - 1);
        DLY(2, k) = 100.0 + k;
    }
    PileSlots w;
    DLOADY(1, 2, w);
    for (int j = 1; j <= 4; ++j) EXPECT_DOUBLE_EQ(w(j), 100.0 + j);
}

// ---- PYSECM --------------------------------------------------------------------

// Set 1: curves at depths 10, 30, 50 below the origin.
void pysecm_set(bool deep) {
    std::vector<test::PyCurve> c{{10.0, {0.0, 1.0, 3.0}, {0.0, 100.0, 200.0}},
                                 {30.0, {0.0, 1.0, 3.0}, {0.0, 300.0, 500.0}}};
    if (deep) c.push_back({50.0, {0.0, 2.0}, {0.0, 400.0}});
    test::set_pyset(1, c);
}

TEST(Pysecm, SecantModuliInterpolatedAlongTheCurvesAndInDepth) {
    test::pile_defaults();
    test::set_uniform(1, 40.0, 4, 1.0e6);
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
    pysecm_set(true);
    PMULTP(2) = 2.0;
    PMULTY(2) = 4.0;
    GFREE(2) = 3.0;
    PileSlots rho, Es, my, mz, fsm;
    Es.fill(-7.0);
    fsm.fill(-7.0);
    rho(4) = 2.0;    // z = 0, above the first curve: curves 1 and 2 extrapolated
    rho(5) = -1.0;   // z = 10: at a curve point, negative deflection
    rho(6) = 5.0;    // z = 20: beyond the last point of both curves
    rho(7) = 0.25;   // z = 30: exactly at curve 2, which alone is used
    rho(8) = 1.0;    // z = 40: between curves 2 and 3
    PYSECM(2, rho, Es, my, mz, fsm);
    // Curve moduli p/y before the factor PMULTP/PMULTY = 0.5.
    const double es[5] = {200.0 - (200.0 - 75.0) * 30.0 / 20.0,  // 400/2, 150/2
                          300.0 - (300.0 - 100.0) * 20.0 / 20.0, // 300/1, 100/1
                          100.0 - (100.0 - 40.0) * 10.0 / 20.0,  // 500/5, 200/5
                          300.0,                                 // 75/0.25
                          200.0 - (200.0 - 300.0) * 10.0 / 20.0};// 200/1, 300/1
    for (int k = 4; k <= 8; ++k) EXPECT_NEAR(Es(k), 0.5 * es[k - 4], 1e-12) << "slot " << k;
    EXPECT_EQ(Es(9), -7.0);
    EXPECT_EQ(fsm(4), -7.0);  // written only with soil movement
    EXPECT_EQ(GGROUND(2), 3.0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
}

// With a soil movement the solvers hand over the deflection relative to the
// soil: the curves are taken at |rho| whatever the movement, and fsm is the
// modulus times the movement's magnitude.
TEST(Pysecm, MovementLeavesTheSpringAtTheRelativeDeflection) {
    test::pile_defaults();
    test::set_uniform(1, 40.0, 4, 1.0e6);
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
    pysecm_set(true);
    NSMOV = 2;
    PileSlots rho, Es, my, mz, fsm;
    rho(6) = -1.0;  // z = 20, between curves 1 and 2
    rho(7) = 1.0;   // z = 30, curve 2 alone
    my(3) = 0.3;
    mz(3) = -0.4;
    my(4) = 2.0;
    PYSECM(2, rho, Es, my, mz, fsm);
    EXPECT_NEAR(Es(6), 200.0, 1e-12);  // (100 + 300)/2
    EXPECT_NEAR(fsm(6), 200.0 * 0.5, 1e-12);
    EXPECT_NEAR(Es(7), 300.0, 1e-12);
    EXPECT_NEAR(fsm(7), 300.0 * 2.0, 1e-12);
}

TEST(Pysecm, ReductionFactorsAlongDepthAreTakenBelowTheOrigin) {
    test::pile_defaults();
    test::set_uniform(1, 20.0, 2, 1.0e6);
    ASSERT_EQ(test::set_pile3d(2, 1, 10.0, 1), 0);
    pysecm_set(true);
    // Factors from depth 15 to 35 below the origin (head at 10): the node at
    // 10 has none, the node at 20 (distance 10 below the head) is inside.
    KPMULT = 1;
    PMTAB(2) = 1;
    PMNPT(1) = 2;
    PMDEP(1, 1) = 15.0;
    PMDEP(1, 2) = 35.0;
    PMP(1, 1) = 0.5;
    PMP(1, 2) = 1.0;
    PMY(1, 1) = 2.0;
    PMY(1, 2) = 2.0;
    PileSlots rho, Es, my, mz, fsm;
    rho(4) = rho(5) = rho(6) = 1.0;
    PYSECM(2, rho, Es, my, mz, fsm);
    EXPECT_DOUBLE_EQ(Es(4), 100.0);  // z = 10, the depth of curve 1: the pair gives curve 1
    const double fp = 0.5 + 0.5 * 5.0 / 20.0;
    EXPECT_NEAR(Es(5), 200.0 * fp / 2.0, 1e-12);  // z = 20: (100 + 300)/2 on the pair
}

TEST(Pysecm, ANodeBelowTheDeepestCurveStopsWithTheMessage) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    test::pile_defaults();
    test::set_uniform(1, 40.0, 4, 1.0e6);
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
    pysecm_set(false);  // deepest curve at 30: the tip at 40 lies below it
    PileSlots rho, Es, my, mz, fsm;
    Es.fill(-7.0);
    for (int k = 4; k <= 8; ++k) rho(k) = 1.0;
    PYSECM(2, rho, Es, my, mz, fsm);
    io::close_unit(io::F_RESLT);
    EXPECT_EQ(KSTAT, KSTAT_PILE_OPEN);
    EXPECT_NEAR(Es(7), 300.0, 1e-12);
    EXPECT_EQ(Es(8), -7.0);
    EXPECT_EQ(test::read_file(dir.file("res.txt")),
              "\n\n  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE\n");
}

TEST(Pysecm, CapPassUsesTheCapMovementAtTheLevelAboveTheHead) {
    test::pile_defaults();
    test::set_uniform(1, 20.0, 2, 1.0e6);
    ASSERT_EQ(test::set_pile3d(2, 1, 20.0, 1), 0);
    pysecm_set(true);
    KCAPPR = 1;
    CAPHDS = 2.0;
    PileSlots rho, Es, my, mz, fsm;
    rho(4) = rho(5) = rho(6) = 1.0;
    PYSECM(2, rho, Es, my, mz, fsm);
    // Cap level 0.99*20 between curves 1 and 2, deflection 2: p1 = 150, p2 = 400.
    const double z = double(0.99f) * 20.0;
    EXPECT_NEAR(CAPRES(2), 400.0 - (30.0 - z) * (400.0 - 150.0) / 20.0, 1e-12);
    // The node pass still gives the moduli at the nodes' own depths.
    EXPECT_NEAR(Es(4), 300.0 - 200.0 * 10.0 / 20.0, 1e-12);
    EXPECT_NEAR(Es(5), 300.0, 1e-12);
}

// ---- GETPNOD -------------------------------------------------------------------

TEST(Getpnod, CopiesTheNodesOfThePile) {
    test::pile_defaults();
    test::set_uniform(4, 30.0, 3, 1.0e6);
    IPROP(9) = 4;
    for (int j = 1; j <= 5; ++j) EQKNOD(9, j) = 11.0 * j;
    PileSlots v;
    v.fill(-1.0);
    GETPNOD(9, v);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(v(j), 11.0 * j);
    EXPECT_EQ(v(5), -1.0);
}

}  // namespace
}  // namespace kesta
