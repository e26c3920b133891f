// The unit conversion of the two example inputs, read through the input
// reader: chosen cells against the conversion worked out from the values in
// the files (feet to inches, per cubic and square foot to per cubic and square
// inch, millimetres to metres), bit for bit.
#include <gtest/gtest.h>

#include <string>

#include "io/files.h"
#include "model/input.h"
#include "model/run_state.h"
#include "run/steps.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

const std::string kExamples = std::string(KESTA_SOURCE_DIR) + "/examples/";

// Reads an example with the input reader, then converts it.
void read_and_convert(const std::string& name) {
    io::close_all_units();
    FINPUT.set(kExamples + name);
    FCURVE.set("run.crv");
    ASSERT_TRUE(io::open_unit(io::F_INPUT, kExamples + name));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, "run.log"));
    int ierr = -1;
    RDINPUT(ierr);
    ASSERT_EQ(ierr, 0);
    UNITCNV(ierr);
    ASSERT_EQ(ierr, 0);
    io::close_all_units();
}

TEST(UnitCnvExample, EnglishGroupInInchesAndPounds) {
    test::TempDir dir;
    read_and_convert("group3d.dat");
    ASSERT_EQ(IUNITS, 1);
    ASSERT_EQ(KANTYP, 3);
    EXPECT_EQ(NPILES, NPIL3D);
    // Soil layers: depths in feet, unit weight per cubic foot, c, side
    // friction per square foot (layer 1, top record: 48 pcf, 400 psf, 300 psf).
    EXPECT_EQ(XTOPI(2), 15.0 * 12.0);
    EXPECT_EQ(XBOTI(2), 35.0 * 12.0);
    EXPECT_EQ(SOILIN(1, 1, 1), 48.0 / 12.0 / 12.0 / 12.0);
    EXPECT_EQ(SOILIN(1, 1, 2), 400.0 / 12.0 / 12.0);
    EXPECT_EQ(SOILIN(1, 2, 2), 700.0 / 12.0 / 12.0);
    EXPECT_EQ(SOILIN(1, 1, 8), 300.0 / 12.0 / 12.0);
    // Sand layer 2: friction angle and k stay as read, tip resistance per
    // square foot is converted.
    EXPECT_EQ(SOILIN(2, 1, 3), 32.0);
    EXPECT_EQ(SOILIN(2, 1, 4), 60.0);
    EXPECT_EQ(SOILIN(2, 1, 9), 40000.0 / 12.0 / 12.0);
}

TEST(UnitCnvExample, SiRowInMetres) {
    test::TempDir dir;
    read_and_convert("row2d.dat");
    ASSERT_EQ(IUNITS, 2);
    ASSERT_EQ(KANTYP, 2);
    EXPECT_EQ(NPILES, NPIL2D);
    // The pipe section: millimetres, mm^2 and mm^4 to metres.
    EXPECT_EQ(SECVAL(1, 1), 610.0 / 1000.0);
    EXPECT_EQ(SECVAL(1, 2), 584.6 / 1000.0);
    EXPECT_EQ(SECVAL(1, 10), 23831.0 / 1000.0 / 1000.0);
    EXPECT_EQ(SECVAL(1, 11), 1.0632E9 / 1000.0 / 1000.0 / 1000.0 / 1000.0);
    EXPECT_EQ(SECVAL(1, 19), 610.0 / 1000.0);  // bottom of a section that is not tapered
    // The second inertia is converted in three-dimensional runs only.
    EXPECT_EQ(SECVAL(1, 12), 1.0632E9);
    // Cap, depths and soil values are already in metres and kilonewtons.
    EXPECT_EQ(CAPLEN, 3.0);
    EXPECT_EQ(XTOPI(2), 6.0);
    EXPECT_EQ(SOILIN(2, 1, 2), 100.0);
    EXPECT_EQ(SOILIN(2, 1, 1), 9.0);
}

}  // namespace
}  // namespace kesta
