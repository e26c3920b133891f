// The axial and torsion curve report and the t-z detail tables of one small
// pile property, byte for byte against layouts printed by gfortran.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "curves/axcurves.h"
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "model/input.h"
#include "model/working.h"
#include "tests/curves/axfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

const std::string kFixtures = std::string(KESTA_SOURCE_DIR) + "/tests/curves/fixtures/";

// A driven pile 20 ft long in two increments, 12 in wide, in one soft clay
// layer whose side and tip values are estimated; English units.
void small_property() {
    test::set_axial_profile({test::AxLayer{1, 0.0, 480.0, 0.035, 2.5, 0.0, 0.01, 0.0, 0.0}});
    UNITLBL(1, 0);
    KBATDEP = 0;
    PLEN(1) = 240.0;
    NINCR(1) = 2;
    NSECT(1) = 1;
    KPTYPE(1) = 1;
    SECTOP(1, 1) = 0.0;
    SECBOT(1, 1) = 240.0;
    SDIAT(1, 1) = SDIAB(1, 1) = 12.0;
    SAREAT(1, 1) = SAREAB(1, 1) = 113.1;
    SEMODT(1, 1) = SEMODB(1, 1) = 4.0e6;
    SGJT(1, 1) = SGJB(1, 1) = 2.0e10;
    SECSENT(1);
    GTOP(1) = PILEX(1) = 0.0;
    GFREE(1) = 0.0;
    GBATR(1) = 0.0;
    IPROP(1) = 1;
}

TEST(AxReports, SmallPropertyMatchesTheFixtures) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_AXCRV, dir.file("axc.txt")));
    ASSERT_TRUE(io::open_unit(io::F_TZDET, dir.file("tzd.txt")));
    small_property();
    std::array<double, 9> a{}, b{};
    int ierr = 0, n = 0;
    for (int direction : {1, 2}) LSCURV(1, direction, 1, 1, ierr, n, a, b);
    ASSERT_EQ(ierr, 0);
    for (int direction : {1, 2}) TRCURV(1, direction, 1, 1, ierr, n, a, b);
    ASSERT_EQ(ierr, 0);
    io::close_all_units();
    EXPECT_EQ(test::read_file(dir.file("axc.txt")), test::read_file(kFixtures + "small_axc.txt"));
    EXPECT_EQ(test::read_file(dir.file("tzd.txt")), test::read_file(kFixtures + "small_tzd.txt"));
}

}  // namespace
}  // namespace kesta
