// Printed headings of the stiff clay, elastic subgrade and rock criteria on
// the echo file.  The expected text was printed by gfortran with the same
// layouts and values; the blanks of an nX at a record's end are kept, which
// gfortran drops.
#include <gtest/gtest.h>

#include <string>

#include "curves/pycurve.h"
#include "io/files.h"
#include "io/format.h"
#include "model/labels.h"
#include "tests/curves/casename.h"
#include "tests/curves/pycriteria.h"
#include "tests/support/labels.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// Prints the curve of node 11 (120 in below the ground line) of a one-layer
// pile with one deflection y and returns the echo file.
std::string printed(const test::SoilLayer& s, double er, double y) {
    test::TempDir dir;
    io::open_unit(io::F_ECHO, dir.file("echo.txt"));
    // The curve's points also go to the plot unit, so it is opened although only the echo text is
    // returned.
    io::open_unit(io::F_PLOT, dir.file("plot.txt"));
    test::py_defaults();
    test::english_labels();
    test::one_pile({s}, 50, 12.0, 24.0);
    // Rows 1 and 2 are the top and bottom of layer 1; set_profile leaves column 2 unwritten, so it
    // is filled here.
    SOILPRF(1, 2) = SOILPRF(2, 2) = er;
    // Layer 1 is narrowed to node 11 so that a single curve is printed; its depth is 10 increments
    // * 12 in = 120 in, the 10.00 FT of the headings.
    LNODE1(1, 1) = LNODE2(1, 1) = 11;
    KPYGEN = 1;
    KPYSTORE = 0;
    KPYOP = 1;
    // One user deflection takes the place of the default points. It sits in column 1 of the row
    // IPYCUR selects, since column 0 holds a request's depth.
    NPYPTS = 1;
    IPYCUR = 1;
    PYDEPTH(1, 1) = y;
    test::PileArrays a(51);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    io::close_unit(io::F_ECHO);
    io::close_unit(io::F_PLOT);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the echo is still
    // returned after a failure.
    EXPECT_EQ(kerr, 0);
    return test::read_file(dir.file("echo.txt"));
}

struct HeadingCase {
    std::string name;
    test::SoilLayer layer;
    double er;
    std::string heading;
};

class PyHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(PyHeading, AsGfortranPrintsIt) {
    const HeadingCase& t = GetParam();
    const std::string echo = printed(t.layer, t.er, 0.01);
    // Only the leading text is compared, not the point rows after it; an echo shorter than the
    // heading fails without an exception.
    EXPECT_EQ(echo.substr(0, t.heading.size()), t.heading);
}

// Layers are given in pounds and inches, and some columns are converted: c = 10 prints as 10 * 144
// = 1440 (0.14E+04) and gamma = 0.04 as 0.04 * 1728 = 69.12 (0.69E+02). The rock cases print half
// the given strength under C: 400 gives 0.2E+03 and 1000 gives 0.50E+03.
INSTANTIATE_TEST_SUITE_P(
    Curves, PyHeading,
    ::testing::Values(
        HeadingCase{"stiff_clay", test::SoilLayer{3, 0.0, 720.0, 0.0, 0.04, 10.0, 0.006}, 0.0,
                    "\n          DEPTH BELOW GS     DIAM        C       CAVG      GAMMA       E50\n"
                    "                FT            IN     LBS/FT**2 LBS/FT**2 LBS/FT**3 \n"
                    "               10.00         24.000  0.14E+04  0.14E+04  0.69E+02  0.6000E-02\n"
                    "             EQ. DEPTH =   10.00 FT\n\n"
                    "                                      Y                   P\n"
                    "                                      IN               LBS/IN\n"},
        HeadingCase{"stiff_clay_free_water",
                    test::SoilLayer{2, 0.0, 720.0, 1000.0, 0.04, 10.0, 0.005}, 0.0,
                    "\n         DEPTH BELOW GS      DIAM        C         CAVG      GAMMA        E50\n"
                    "               FT             IN     LBS/FT**2  LBS/FT**2  LBS/FT**3\n"
                    "              10.00         24.000   0.14E+04   0.14E+04   0.69E+02  0.5000E-02\n"
                    "         AS = 0.60,    AC = 0.30,    EQ. DEPTH =   10.00 FT\n\n"
                    "                                     Y,IN             P,LBS/IN\n"},
        HeadingCase{"elastic_subgrade", test::SoilLayer{12, 0.0, 720.0, 200.0, 0.04, 30.0, 0.0}, 0.0,
                    "\n          DEPTH BELOW GS     DIAM        ST           ES\n"
                    "                FT            IN      LBS/IN**2     LBS/IN**3 \n"
                    "               10.00         24.000   0.30E+02      0.20E+03\n\n"
                    "                                      Y                   P\n"
                    "                                      IN               LBS/IN\n"},
        HeadingCase{"vuggy_limestone", test::SoilLayer{6, 0.0, 720.0, 0.0, 0.04, 400.0, 0.0}, 0.0,
                    "\n          DEPTH BELOW GS     DIAM        C       \n"
                    "                FT            IN     LBS/IN**2 \n"
                    "               10.00         24.000   0.2E+03\n"
                    "                                      Y                   P\n"
                    "                                      IN               LBS/IN\n"},
        HeadingCase{"weak_rock", test::SoilLayer{9, 0.0, 720.0, 0.0, 0.08, 1000.0, 0.0005, 0.0}, 2.0e4,
                    "\n\n              DEPTH     DIAM       C         PU    GAMMA AVG      KRM\n"
                    "                FT       IN    LBS/IN**2 LBS/IN**3 LBS/FT**3 \n"
                    "               10.00    24.000  0.50E+03  0.12E+06  0.14E+03   0.500E-03\n"
                    "                                     Y                   P\n"
                    "                                     IN                LBS/IN\n"}),
    test::CaseName());

// Weak rock prints its points in its own layout (21X,2E20.3).
TEST(PyHeadingRows, WeakRockPointRow) {
    const std::string echo =
        printed(test::SoilLayer{9, 0.0, 720.0, 0.0, 0.08, 1000.0, 0.0005, 0.0}, 2.0e4, 0.01);
    // Kir = 500*Er, yrm = krm*b, pur = 10.4 (s)*q*b: y = 0.01 lies on the
    // quarter-power curve below pur.
    const double pur = test::f32(10.4f) * 500.0 * 24.0, yrm = 0.0005 * 24.0;
    // With yrm = 0.012 and pur = 124800, p is 62400 * (0.01 / 0.012)^0.25, about 59620, printed as
    // 0.596E+05.
    const double p = 0.5 * pur * std::pow(0.01 / yrm, 0.25);
    const std::string row = fmt::format("(21X,2E20.3)", 0.01, p);
    EXPECT_NE(echo.find(row), std::string::npos) << echo;
    // The row searched for above is itself built by fmt::format, so the layout is also checked
    // against literal text: 21 blanks, then two right-aligned fields of 20 columns with three
    // digits.
    EXPECT_EQ(fmt::format("(21X,2E20.3)", 0.01, 1234.5),
              "                                0.100E-01           0.123E+04\n");
}

}  // namespace
}  // namespace kesta
