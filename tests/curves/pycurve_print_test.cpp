// Whole curves printed to the echo file and the plot output file.
#include <gtest/gtest.h>

#include <string>

#include "curves/pycurve.h"
#include "io/files.h"
#include "tests/curves/pyfixture.h"
#include "tests/support/labels.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::PileArrays;
using test::SoftClayRef;

// A requested curve at depth d: node 1 moved there, the only node of layer 1.
void single_depth(int G, double d) {
    // Node 2 moves by the same amount as node 1, which keeps their spacing. This must run before
    // the next line overwrites the old depth of node 1: nodes at 0 and 12 in with d = 120 become
    // 120 and 132 in.
    ZNODE(G, 2) = ZNODE(G, 2) - ZNODE(G, 1) + d;
    ZNODE(G, 1) = d;
    ZNODEP(G, 1) = d;
    // A zero in LNODE1 marks a layer without nodes, so clearing the row drops the other layers.
    // Layer 1 then runs from node 1 to node 1, and the request yields a single curve.
    LNODE1.row(G).fill(0);
    LNODE1(G, 1) = 1;
    LNODE2(G, 1) = 1;
}

TEST(PyCurvePrint, HeadingPointsAndSmallDeflectionWarning) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    ASSERT_TRUE(io::open_unit(io::F_PLOT, dir.file("plot.txt")));
    test::py_defaults();
    test::english_labels();
    test::set_profile({test::SoilLayer{13, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.25}});
    test::set_property(1, 600.0, 50, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    single_depth(1, 120.0);
    PMULTP(1) = 2.0;
    PMULTY(1) = 1.5;
    KPYGEN = 1;
    KPYSTORE = 0;
    KPYOP = 1;
    // With IPYCUR = 2, row 2 of PYDEPTH supplies deflections, not depths. PMULTY stretches them on
    // output, so 0.5, 0 and 1e-15 appear as 0.75, 0 and 1.5e-15.
    IPYCUR = 2;
    NPYPTS = 3;
    PYDEPTH(2, 1) = 0.5;
    PYDEPTH(2, 2) = 0.0;
    PYDEPTH(2, 3) = 1e-15;
    PileArrays a(51);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    // The units are closed before the comparison so that buffered output is in the files when they
    // are read back.
    io::close_unit(io::F_ECHO);
    io::close_unit(io::F_PLOT);
    ASSERT_EQ(kerr, 0);

    // Settled with gfortran from the published curve at x = 120 in (pu =
    // (3 + 0.03*120/3 + 0.25*120/24)*3*24, y50 = 2.5*0.01*24): the points
    // y = 1.5*(0.5, 0, 1e-15) with p = 2*p(y) (p = es0*y below 1e-14,
    // es0 = 0.5*pu*(y50/1e-14)**(2/3)/y50 = 5.0117e11).
    const std::string b21(21, ' ');
    // Expected after the second and third points, whose deflections 0 and 1e-15 lie below 1e-14.
    // The modulus shown is es0 itself, without the p multiplier of 2.
    const std::string warning =
        "\n"
        "                             **** WARNING ****\n"
        "     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM\n"
        "     USED A SOIL MODULUS OF   0.5012E+12\n";
    // The heading converts from inches to feet: a depth of 120 in gives 10.00 ft, a strength of 3
    // gives 3*144 = 432, and a unit weight of 0.03 gives 0.03*1728 = 51.84.
    const std::string echo =
        "\n"
        "         DEPTH BELOW GS      DIAM         C         GAMMA         E50           J\n"
        "               FT             IN       LBS/FT**2    LBS/FT**3\n"
        "             10.00          24.000    0.4320E+03   0.5184E+02   0.1000E-01  0.2500E+00\n"
        "             EQ. DEPTH =   10.00 FT\n"
        "\n"
        "                                     Y,IN             P,LBS/IN\n" +
        b21 + "             0.75000             369.263 \n" +
        b21 + "             0.00000             0.00000 \n" + warning +
        b21 + "         1.50000E-15         1.00233E-03 \n" + warning;
    // The depth record is free format (the engine's own number form).
    const std::string plot =
        " 120\n"
        "  0.75000000       369.26254    \n"
        "   0.0000000       0.0000000    \n"
        "  1.50000000E-15  1.00233337E-03\n";
    EXPECT_EQ(test::read_file(dir.file("echo.txt")), echo);
    EXPECT_EQ(test::read_file(dir.file("plot.txt")), plot);
}

// NPYPTS = 0 selects the 17 built-in points, spaced as fractions of 8*y50. With y50 = 2.5*0.01*24
// = 0.6 in, the last one is 1.2*4.8 = 5.76 in, stored as 11.52 in after the y multiplier of 2.
TEST(PyCurvePrint, DefaultPointsStoredForTheCurveFile) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, 50, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    single_depth(1, 60.0);
    KPYGEN = 1;
    KPYSTORE = 1;
    KPYOP = 1;
    NPYPTS = 0;
    PMULTY(1) = 2.0;
    PileArrays a(51);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    const SoftClayRef ref{3.0, 0.03, 0.01, 24.0, 0.5};
    // The fractions are single precision and widened later, because 0.1f and 0.1 differ by far
    // more than EXPECT_DOUBLE_EQ accepts.
    const float f[17] = {0.0f, 0.00025f, 0.0025f, 0.0075f, 0.02f, 0.04f, 0.06f, 0.1f, 0.15f,
                         0.225f, 0.3f, 0.4f, 0.5f, 0.65f, 0.8f, 1.0f, 1.2f};
    for (int k = 1; k <= 17; ++k) {
        const double yk = double(f[k - 1]) * 8.0 * ref.y50();
        EXPECT_DOUBLE_EQ(PYSTY(k), 2.0 * yk) << k;
        // The reaction belongs to the deflection before stretching. At the first point both the
        // expected value and the tolerance are zero, so PYSTP(1) has to be exactly zero.
        const double pk = k == 1 ? 0.0 : ref.p(60.0, 60.0, yk);
        EXPECT_NEAR(PYSTP(k), pk, 1e-12 * pk) << k;
    }
    EXPECT_EQ(KPYNOD, 1);
    EXPECT_EQ(KPYBG, 1);
    EXPECT_EQ(PYXBG, 60.0);
}

TEST(PyCurvePrint, NodeOnTheGroundLineStoresNothing) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, 50, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    single_depth(1, 0.0);
    KPYGEN = 1;
    KPYSTORE = 1;
    KPYOP = 1;
    // KPYNOD and KPYBG start at the opposite of what is expected, and PYSTY at -1, so the checks
    // tell a value written by the call from one left over.
    KPYNOD = 0;
    KPYBG = 1;
    PYSTY.fill(-1.0);
    PileArrays a(51);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    EXPECT_EQ(KPYNOD, 1);
    EXPECT_EQ(KPYBG, 0);
    EXPECT_EQ(PYXBG, 0.0);
    EXPECT_EQ(PYSTY(2), -1.0);
}


TEST(PyCurvePrint, CapLevelCurveTakesTheCapWidthWithoutMultipliers) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, 50, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 36.0, -36.0), 0);  // head 36 in below the ground line
    single_depth(1, 30.0);                             // within the cap, 12 in thick
    KCAPPR = 1;
    CAPWID = 100.0;
    CAPTHK = 12.0;
    // Multipliers far from 1 expose any use of them: the stored deflections would turn from 0.1
    // and 0.4 into 0.3 and 1.2, and the reactions would halve.
    PMULTP(1) = 0.5;
    PMULTY(1) = 3.0;
    KPYGEN = 1;
    KPYSTORE = 1;
    KPYOP = 1;
    NPYPTS = 2;
    PYPLTY(1) = 0.1;
    PYPLTY(2) = 0.4;
    PYSTY.fill(-1.0);
    PileArrays a(51);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    ASSERT_EQ(kerr, 0);
    // Ground line at 0: the node lies 30 in below it; the node pass skips it.
    const SoftClayRef cap{3.0, 0.03, 0.01, 100.0, 0.5};
    EXPECT_EQ(PYSTY(1), 0.1);
    EXPECT_EQ(PYSTY(2), 0.4);
    EXPECT_NEAR(PYSTP(1), cap.p(30.0, 30.0, 0.1), 1e-12 * cap.p(30.0, 30.0, 0.1));
    EXPECT_NEAR(PYSTP(2), cap.p(30.0, 30.0, 0.4), 1e-12 * cap.p(30.0, 30.0, 0.4));
    // CAPRES keeps the reaction of the last point of the curve, here the one at 0.4.
    EXPECT_EQ(CAPRES(1), PYSTP(2));
}

}  // namespace
}  // namespace kesta
