// Whole curves printed to the echo file and the plot output file.
#include <gtest/gtest.h>

#include <string>

#include "curves/pycurve.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "run/units.h"
#include "tests/curves/pyfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::PileArrays;
using test::SoftClayRef;

void english_labels() {
    ULLNG2 = Text<2>("FT");
    ULSHT2 = Text<2>("IN");
    ULCAP3 = Text<3>("LBS");
    ULSLSH = Text<1>("/");
    ULPOW = Text<2>("**");
    ULTWO = Text<1>("2");
    ULTHR = Text<3>("3");
    ULLEN2 = Text<2>("IN");
}

// A requested curve at depth d: node 1 moved there, the only node of layer 1.
void single_depth(int G, double d) {
    ZNODE(G, 2) = ZNODE(G, 2) - ZNODE(G, 1) + d;
    ZNODE(G, 1) = d;
    ZNODEP(G, 1) = d;
    LNODE1.row(G).fill(0);
    LNODE1(G, 1) = 1;
    LNODE2(G, 1) = 1;
}

TEST(PyCurvePrint, HeadingPointsAndSmallDeflectionWarning) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    ASSERT_TRUE(io::open_unit(io::F_PLOT, dir.file("plot.txt")));
    test::clear_py_state();
    english_labels();
    test::set_profile({test::SoilLayer{13, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.25}});
    test::set_property(1, 600.0, 50, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    single_depth(1, 120.0);
    PMULTP(1) = 2.0;
    PMULTY(1) = 1.5;
    KPYGEN = 1;
    KPYSTORE = 0;
    KPYOP = 1;
    IPYCUR = 2;
    NPYPTS = 3;
    PYDEPTH(2, 1) = 0.5;
    PYDEPTH(2, 2) = 0.0;
    PYDEPTH(2, 3) = 1e-15;
    PileArrays a(51);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    io::close_unit(io::F_ECHO);
    io::close_unit(io::F_PLOT);
    ASSERT_EQ(kerr, 0);

    const SoftClayRef ref{3.0, 0.03, 0.01, 24.0, 0.25};
    const double x = 120.0, es0 = ref.es0(x, x);
    std::string echo =
        "\n"
        "         DEPTH BELOW GS      DIAM         C         GAMMA         E50           J\n"
        "               FT             IN       LBS/FT**2    LBS/FT**3\n";
    echo += fmt::format("(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4,E12.4)", ENGDIV12(x),
                        SIMUL1E3(24.0), KIPDIV(ENGMUL144(3.0)), KIPDIV(ENGMUL1728(0.03)), 0.01,
                        0.25);
    echo += "             EQ. DEPTH =" + fmt::edit_f(ENGDIV12(x), 8, 2) + " FT\n";
    echo += "\n                                     Y,IN             P,LBS/IN\n";
    std::string plot = fmt::list_string(120.0) + "\n";
    const double ys[3] = {0.5, 0.0, 1e-15};
    for (int k = 0; k < 3; ++k) {
        const double pk = ys[k] < 1e-14 ? es0 * ys[k] : ref.p(x, x, ys[k]);
        const double y = 1.5 * ys[k], p = 2.0 * pk;
        echo += std::string(21, ' ') + real_field(20, 5, y) + real_field(20, 5, KIPDIV(p)) + " \n";
        plot += fmt::format("(1P,2(1X,G15.8))", y, p);
        if (k >= 1) {
            echo += "\n" + std::string(29, ' ') +
                    "**** WARNING ****\n"
                    "     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM\n"
                    "     USED A SOIL MODULUS OF " +
                    fmt::edit_e(es0, 12, 4) + "\n";
        }
    }
    EXPECT_EQ(test::read_file(dir.file("echo.txt")), echo);
    EXPECT_EQ(test::read_file(dir.file("plot.txt")), plot);
}

TEST(PyCurvePrint, DefaultPointsStoredForTheCurveFile) {
    test::clear_py_state();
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
    const float f[17] = {0.0f, 0.00025f, 0.0025f, 0.0075f, 0.02f, 0.04f, 0.06f, 0.1f, 0.15f,
                         0.225f, 0.3f, 0.4f, 0.5f, 0.65f, 0.8f, 1.0f, 1.2f};
    for (int k = 1; k <= 17; ++k) {
        const double yk = double(f[k - 1]) * 8.0 * ref.y50();
        EXPECT_DOUBLE_EQ(PYSTY(k), 2.0 * yk) << k;
        const double pk = k == 1 ? 0.0 : ref.p(60.0, 60.0, yk);
        EXPECT_NEAR(PYSTP(k), pk, 1e-12 * pk) << k;
    }
    EXPECT_EQ(KPYNOD, 1);
    EXPECT_EQ(KPYBG, 1);
    EXPECT_EQ(PYXBG, 60.0);
}

TEST(PyCurvePrint, NodeOnTheGroundLineStoresNothing) {
    test::clear_py_state();
    test::set_profile({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, 50, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    single_depth(1, 0.0);
    KPYGEN = 1;
    KPYSTORE = 1;
    KPYOP = 1;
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
    test::clear_py_state();
    test::set_profile({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, 50, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 36.0, -36.0), 0);  // head 36 in below the ground line
    single_depth(1, 30.0);                             // within the cap, 12 in thick
    KCAPPR = 1;
    CAPWID = 100.0;
    CAPTHK = 12.0;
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
    EXPECT_EQ(CAPRES(1), PYSTP(2));
}

}  // namespace
}  // namespace kesta
