// The p-y dispatcher and the generator frame in analysis mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "curves/pycurve.h"
#include "io/files.h"
#include "tests/curves/pyfixture.h"
#include "tests/support/no_row.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::PileArrays;
using test::SoftClayRef;

// A 600 in pile in N increments puts node i at depth 12*(i - 1), which is how the tests below
// compute x.
constexpr double B = 24.0;
constexpr int N = 50;
// Reference values for the layer set up in one_layer. The two must stay equal, but the orders
// differ: strength comes before unit weight here and after it in SoilLayer.
const SoftClayRef REF{3.0, 0.03, 0.01, B, 0.5};

// One soft clay layer, pile head at the ground line, nodes every 12 in.
void one_layer(int code = 1) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{code, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, N, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
}

void run(PileArrays& a, int& kerr) {
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
}

// At zero deflection p/y is undefined, so the modulus is es0 and neither multiplier touches it;
// applying both would give 0.7/2.5 = 0.28 of es0.
TEST(PyCurve, ZeroDeflectionGivesUnmultipliedInitialModulusAndPositiveZero) {
    one_layer();
    PMULTP(1) = 0.7;
    PMULTY(1) = 2.5;
    PileArrays a(N + 1, 0.0);
    int kerr = 0;
    run(a, kerr);
    // Node 1 lies on the ground line, where the modulus is zero, so the loop starts at node 2.
    for (int i = 2; i <= N + 1; ++i) {
        const double x = 12.0 * (i - 1);
        EXPECT_NEAR(a.es(i), REF.es0(x, x), 1e-12 * REF.es0(x, x));
        EXPECT_EQ(a.p(i), 0.0);
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is tested separately. A reaction
        // formed by negating p would otherwise bring in a negative zero.
        EXPECT_FALSE(std::signbit(a.p(i))) << i;
    }
    EXPECT_EQ(GGROUND(1), 0.0);
}

// The solvers hand over the deflection relative to the soil: the spring is
// taken at its magnitude whatever the movement, the reaction acts against
// it, and FSM is the modulus times the movement's magnitude.
TEST(PyCurve, SpringAtTheRelativeDeflectionAndReactionAgainstIt) {
    one_layer();
    NSMOV = 1;
    PileArrays a(N + 1, 0.0);
    const int i = 20;
    const double x = 12.0 * (i - 1);
    struct C {
        double y, smy, smz;  // relative deflection, movement
    };
    // The pairs (0.3, 0.4) and (-0.3, 0.4) both have magnitude 0.5. The third case has movement
    // without relative deflection: no reaction, but FSM is es0*0.5.
    for (const C& c : {C{0.5, 0.0, 0.0}, C{-0.5, 0.0, 0.0}, C{0.0, 0.5, 0.0}, C{-0.2, 0.3, 0.4},
                       C{0.7, -0.3, 0.4}}) {
        a.y(i) = c.y;
        a.SMY[i - 1] = c.smy;
        a.SMZ[i - 1] = c.smz;
        int kerr = 0;
        run(a, kerr);
        const double m = std::sqrt(c.smy * c.smy + c.smz * c.smz);
        const double y = std::fabs(c.y);
        const double p = y < 1e-14 ? 0.0 : REF.p(x, x, y);
        // Below 1e-14 the secant p/y gives way to the initial modulus, the same limit the printed
        // curves warn about.
        const double es = y < 1e-14 ? REF.es0(x, x) : p / y;
        EXPECT_NEAR(a.es(i), es, 1e-12 * es);
        EXPECT_NEAR(a.fsm(i), es * m, 1e-12 * es * m + 1e-300);
        if (c.y > 0.0) {
            EXPECT_NEAR(a.p(i), -p, 1e-12 * p);
        } else {
            EXPECT_NEAR(a.p(i), p, 1e-12 * p + 1e-300);
            EXPECT_FALSE(std::signbit(a.p(i)));
        }
    }
}

TEST(PyCurve, MovementIgnoredOutsideTheAnalysis) {
    one_layer();
    NSMOV = 1;
    KPYOP = -1;  // not the analysis: no movement, FSM untouched
    // With KPYOP = -1 the ground line is read from GGROUND, so it has to be set before the call.
    GGROUND(1) = 0.0;
    PileArrays a(N + 1, 0.5);
    for (double& s : a.SMY) s = 0.5;
    int kerr = 0;
    run(a, kerr);
    const double x = 12.0 * 9;
    EXPECT_NEAR(-a.p(10), REF.p(x, x, 0.5), 1e-12 * REF.p(x, x, 0.5));
    // PileArrays starts FSM at -7.0, so finding that value shows that the call did not write
    // there.
    EXPECT_EQ(a.fsm(10), -7.0);
}

TEST(PyCurve, PAndYMultipliersScaleAsStated) {
    one_layer();
    PMULTP(1) = 0.6;
    PMULTY(1) = 1.8;
    PileArrays a(N + 1, 0.9);
    int kerr = 0;
    run(a, kerr);
    for (int i = 2; i <= N + 1; ++i) {
        const double x = 12.0 * (i - 1);
        // The curve is read at 0.9, not at 0.9/1.8. The y multiplier only divides the modulus,
        // which becomes 0.6/1.8 = 1/3 of the plain p/y, so P is not ES times y when PMULTY differs
        // from 1.
        const double p = 0.6 * REF.p(x, x, 0.9);
        EXPECT_NEAR(a.p(i), -p, 1e-12 * p);
        EXPECT_NEAR(a.es(i), p / (0.9 * 1.8), 1e-12 * p);
    }
}

// A zero y multiplier would put a zero in the divisor of the modulus. The second run restores the
// p multiplier alone and shows the fallback: the modulus is es0 while the reaction keeps its full
// value.
TEST(PyCurve, ZeroMultipliersGiveFiniteSprings) {
    one_layer();
    PMULTP(1) = 0.0;
    PMULTY(1) = 0.0;
    PileArrays a(N + 1, 0.9);
    int kerr = 0;
    run(a, kerr);
    for (int i = 2; i <= N + 1; ++i) {
        EXPECT_EQ(a.p(i), 0.0);
        EXPECT_TRUE(std::isfinite(a.es(i)));
    }
    PMULTP(1) = 1.0;
    run(a, kerr);
    const double x = 12.0 * 9;
    EXPECT_NEAR(a.es(10), REF.es0(x, x), 1e-12 * REF.es0(x, x));
    EXPECT_NEAR(a.p(10), -REF.p(x, x, 0.9), 1e-12 * REF.p(x, x, 0.9));
}

TEST(PyCurve, DepthFactorsMultiplyTheGroupMultipliers) {
    one_layer();
    KPMULT = 1;
    // Pile 1 points to set 2, so the table is filled in row 2; the pile number and the set number
    // are independent.
    PMTAB(1) = 2;
    PMNPT(2) = 3;
    const double dep[3] = {60.0, 120.0, 300.0}, fp[3] = {0.5, 0.8, 1.0}, fy[3] = {2.0, 1.5, 1.0};
    for (int k = 1; k <= 3; ++k) {
        PMDEP(2, k) = dep[k - 1];
        PMP(2, k) = fp[k - 1];
        PMY(2, k) = fy[k - 1];
    }
    PMULTP(1) = 0.9;
    PMULTY(1) = 1.1;
    PileArrays a(N + 1, 0.9);
    int kerr = 0;
    run(a, kerr);
    for (int i = 2; i <= N + 1; ++i) {
        const double z = 12.0 * (i - 1);
        // Outside the rows the factors are 1 and not those of the nearest row. At z = 84 in, 24/60
        // of the way along the first segment, pf = 0.5 + 0.4*0.3 = 0.62 and yf = 2.0 - 0.4*0.5 =
        // 1.8.
        double pf = 1.0, yf = 1.0;
        if (z >= 60.0 && z <= 120.0) {
            pf = 0.5 + (z - 60.0) / 60.0 * 0.3;
            yf = 2.0 - (z - 60.0) / 60.0 * 0.5;
        } else if (z > 120.0 && z <= 300.0) {
            pf = 0.8 + (z - 120.0) / 180.0 * 0.2;
            yf = 1.5 - (z - 120.0) / 180.0 * 0.5;
        }
        // The 0.9 in front is the group multiplier; the 0.9 in the modulus check below is the
        // deflection.
        const double p = 0.9 * pf * REF.p(z, z, 0.9);
        EXPECT_NEAR(a.p(i), -p, 1e-12 * p) << z;
        EXPECT_NEAR(a.es(i), p / (0.9 * 1.1 * yf), 1e-12 * p) << z;
    }
}

TEST(PyCurve, NodesAboveTheGroundLineGetNoModulus) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, N, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 60.0), 0);  // ground line 60 in below the head
    PileArrays a(N + 1, 0.0);
    int kerr = 0;
    run(a, kerr);
    // Node 6 is at 12*5 = 60 in. The modulus there and above must be written as zero, since ES
    // would otherwise keep its starting value.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(a.es(i), 0.0) << i;  // node 6 on the ground line
    for (int i = 7; i <= N + 1; ++i) {
        const double x = 12.0 * (i - 1) - 60.0;
        EXPECT_NEAR(a.es(i), REF.es0(x, x), 1e-12 * REF.es0(x, x)) << i;
    }
    EXPECT_EQ(GGROUND(1), 60.0);
}

TEST(PyCurve, GroundLineFromNodeOne) {
    one_layer();
    GTOP(1) = 36.0;
    GFREE(1) = 24.0;
    PILEX(1) = 36.0;
    int ierr = 0;
    // The node set-up runs again because the head has moved; node 1 now lies at 36 in and the
    // ground line at 36 + 24 = 60 in.
    NODE2D(1, ierr);
    PileArrays a(N + 1, 0.1);
    int kerr = 0;
    run(a, kerr);
    EXPECT_EQ(GGROUND(1), 24.0);
    // Outside the analysis with KPYOP = -1 the value in GGROUND is the ground.
    KPYOP = -1;
    KPYGEN = 0;
    GGROUND(1) = 100.0;
    run(a, kerr);
    // GGROUND goes in as a depth and comes back measured from node 1, 100 - 36 = 64, so it must be
    // set anew before another such call.
    EXPECT_EQ(GGROUND(1), 100.0 - 36.0);
}

// A second layer whose top is the tip: only the tip node lies in it.
void tip_layer() {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 600.0, 0.0, 0.03, 3.0, 0.01, 0.5},
                       test::SoilLayer{14, 600.0, 720.0, 0.05, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, N, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    // The second layer begins and ends at the tip node, which layer 1 holds as well; the next two
    // tests depend on this overlap.
    ASSERT_EQ(LNODE1(1, 2), N + 1);
    ASSERT_EQ(LNODE2(1, 2), N + 1);
}

TEST(PyCurve, TipOnlyLayerSkippedInTheAnalysis) {
    tip_layer();
    PileArrays a(N + 1, 0.4);
    int kerr = 0;
    run(a, kerr);
    // The tip takes the soft clay reaction of layer 1, and the zero XEQ shows that no equivalent
    // depth was found for the skipped layer.
    EXPECT_NEAR(-a.p(N + 1), REF.p(600.0, 600.0, 0.4), 1e-12 * REF.p(600.0, 600.0, 0.4));
    EXPECT_EQ(XEQ(1, 2), 0.0);
}

TEST(PyCurve, TipOnlyLayerUsedForWholeCurves) {
    tip_layer();
    KPYGEN = 1;
    KPYSTORE = 1;
    KPYOP = 1;
    NPYPTS = 2;
    PYPLTY(1) = 0.0;
    PYPLTY(2) = 0.4;
    LNODE1(1, 1) = 0;  // only the tip layer
    // Whole curves read the equivalent depth and do not derive it again, so the value set here
    // goes straight into the expected reaction.
    XEQ(1, 2) = 30.0;  // as the analysis left it
    PileArrays a(N + 1, 0.0);
    int kerr = 0;
    run(a, kerr);
    ASSERT_EQ(kerr, 0);
    SoftClayRef low{3.0, 0.03, 0.01, B, 0.5};
    low.k = 0.05;
    // KPYNOD is 1 although the tip is node 51, so it is not the node's number along the pile.
    EXPECT_EQ(KPYNOD, 1);
    EXPECT_EQ(KPYBG, 1);
    EXPECT_EQ(PYXBG, 600.0);
    EXPECT_EQ(PYSTY(1), 0.0);
    EXPECT_EQ(PYSTP(1), 0.0);
    EXPECT_EQ(PYSTY(2), 0.4);
    // The tip layer's criterion (code 14, k*xe*y governs) at xe = 30 + (600 - 600).
    EXPECT_NEAR(PYSTP(2), low.p(600.0, 30.0, 0.4), 1e-12 * low.p(600.0, 30.0, 0.4));
    // The product 0.05*30*0.4 = 0.6 is checked without SoftClayRef, which confirms that the k line
    // governs and not the soft clay curve.
    EXPECT_NEAR(PYSTP(2), 0.05 * 30.0 * 0.4, 1e-12);
}

TEST(PyCurve, CodesWithoutGeneratorFallToSoftClay) {
    EXPECT_EQ(py_generator(1), &PYSCLAY);
    EXPECT_EQ(py_generator(13), &PYSCLJ);
    EXPECT_EQ(py_generator(14), &PYSCLK);
    // Zero, a code without a row, a negative code and one past the table must all resolve to a
    // callable generator.
    for (int code : {0, test::NO_ROW_CODE, -3, 99}) EXPECT_EQ(py_generator(code), &PYSCLAY) << code;
    for (int code : {0, test::NO_ROW_CODE}) {
        one_layer(code);
        PileArrays a(N + 1, 0.9);
        int kerr = 0;
        run(a, kerr);
        for (int i = 2; i <= N + 1; ++i) {
            const double x = 12.0 * (i - 1);
            EXPECT_NEAR(-a.p(i), REF.p(x, x, 0.9), 1e-12 * REF.p(x, x, 0.9));
        }
    }
}

TEST(PyCurve, CapPassStoresUnmultipliedReactionAtNodeOne) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, N, B);
    ASSERT_EQ(test::set_pile(1, 1, 12.0, -12.0), 0);  // head 12 in below the ground line
    KCAPPR = 1;
    CAPWID = 120.0;
    PMULTP(1) = 0.5;
    PileArrays a(N + 1, 0.3);
    int kerr = 0;
    run(a, kerr);
    SoftClayRef cap{3.0, 0.03, 0.01, 120.0, 0.5};
    // The cap pass uses CAPWID as the diameter and leaves out the 0.5. Its result lives on in
    // CAPRES because the node pass then overwrites node 1.
    EXPECT_NEAR(CAPRES(1), cap.p(12.0, 12.0, 0.3), 1e-12 * cap.p(12.0, 12.0, 0.3));
    // The node pass replaces node 1 with the section diameter and multiplier.
    EXPECT_NEAR(-a.p(1), 0.5 * REF.p(12.0, 12.0, 0.3), 1e-12 * REF.p(12.0, 12.0, 0.3));
}

TEST(PyCurve, LookupBeyondTheProfileStoresItsCodeAndLaterLayersRun) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 240.0, 0.0, 0.03, 3.0, 0.01, 0.5},
                       test::SoilLayer{13, 240.0, 480.0, 0.0, 0.03, 3.0, 0.01, 0.5},
                       test::SoilLayer{1, 480.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    NPRF = NPRFG = 2;  // the profile ends at the bottom of layer 1
    test::set_property(1, 600.0, N, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    PileArrays a(N + 1, 0.2);
    int kerr = 0;
    // An impossible starting value, so the zero checked at the end must come from the call.
    GGROUND(1) = -5.0;
    run(a, kerr);
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    EXPECT_GE(kerr, 22);
    EXPECT_LE(kerr, 27);
    EXPECT_EQ(kerr, 23);  // the strength curve is read first
    // Layer 1 computed; layer 2 computed its first node (at the last profile
    // depth) and stopped at the next; layer 3 was still called.
    EXPECT_GT(a.es(10), 0.0);
    // With 12 in spacing, layer 2 starts at node 21 (240 in). Node 22 (252 in) fails its lookup
    // and gets zero, and node 23 keeps the starting -7.0 because the layer stopped there.
    EXPECT_GT(a.es(LNODE1(1, 2)), 0.0);
    EXPECT_EQ(a.es(LNODE1(1, 2) + 1), 0.0);
    EXPECT_EQ(a.es(LNODE1(1, 2) + 2), -7.0);
    const std::string res = test::read_file(dir.file("res.txt"));
    std::size_t count = 0;
    for (std::size_t at = res.find("THE INPUT STRENGTH CURVE"); at != std::string::npos;
         at = res.find("THE INPUT STRENGTH CURVE", at + 1))
        ++count;
    // One message comes from layer 2 and one from layer 3, which lies wholly below the shortened
    // profile.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(GGROUND(1), 0.0);  // ground set at the start, not measured from node 1
}

TEST(PyCurve, EarlierStatusIsKeptAndNotCleared) {
    one_layer();
    PileArrays a(N + 1, 0.2);
    // A successful call leaves a nonzero status as it was, so a caller who wants a fresh result
    // must clear kerr first.
    int kerr = 3;
    run(a, kerr);
    EXPECT_EQ(kerr, 3);
}

TEST(PyCurve, DepthTableFactorsBelowAboveAtAndBetweenRows) {
    test::py_defaults();
    PMTAB(4) = 1;
    PMNPT(1) = 3;
    PMDEP(1, 1) = 10.0;
    PMDEP(1, 2) = 20.0;
    PMDEP(1, 3) = 40.0;
    PMP(1, 1) = 0.2;
    PMP(1, 2) = 0.6;
    PMP(1, 3) = 1.0;
    PMY(1, 1) = 3.0;
    PMY(1, 2) = 2.0;
    PMY(1, 3) = 1.5;
    struct C {
        double z, pf, yf;
    };
    // The end rows belong to the table: 10 and 40 return their own factors, while 5 and 41 return
    // 1. Halfway between rows, 15 gives 0.2 + 0.5*0.4 = 0.4 and 3.0 - 0.5*1.0 = 2.5.
    for (const C& c : {C{5.0, 1.0, 1.0}, C{41.0, 1.0, 1.0}, C{10.0, 0.2, 3.0},
                       C{40.0, 1.0, 1.5}, C{20.0, 0.6, 2.0}, C{15.0, 0.4, 2.5},
                       C{30.0, 0.8, 1.75}}) {
        int t = 0;
        double pf = 0, yf = 0;
        PYMULT(4, t, c.z, pf, yf);
        EXPECT_EQ(t, 1);
        EXPECT_NEAR(pf, c.pf, 1e-15) << c.z;
        EXPECT_NEAR(yf, c.yf, 1e-15) << c.z;
    }
    // Starts at 9 so that the zero reported for a pile without a set must be written by PYMULT.
    int t = 9;
    double pf = 0, yf = 0;
    PYMULT(5, t, 15.0, pf, yf);  // no set
    EXPECT_EQ(t, 0);
    EXPECT_EQ(pf, 1.0);
    EXPECT_EQ(yf, 1.0);
    PMTAB(6) = 2;  // a set without points
    PYMULT(6, t, 15.0, pf, yf);
    EXPECT_EQ(pf, 1.0);
    EXPECT_EQ(yf, 1.0);
}

}  // namespace
}  // namespace kesta
