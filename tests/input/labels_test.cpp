// Unit labels by unit system and the column headings in two and three
// dimensions, cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/units.h"
#include "model/labels.h"

namespace kesta {
namespace {

// One row of the table: the two arguments of UNITLBL, then the text each label must hold. The
// digit in a member's name is the label's width, and padding counts, so "  M" and " M" are
// different results. Rows are filled by position and the texts share one type, so a swapped pair
// still compiles.
struct LabelCase {
    int mode, kips;
    const char *len3, *frc4, *len2, *frc3, *str5, *lng3, *sht3, *lng2, *sht2, *cap4, *cap3;
};

class LabelsUnits : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelsUnits, ModeSetsEveryLabel) {
    const LabelCase& c = GetParam();
    // The kips argument changes just the two cap labels, and just in mode 1: " LBS" and "LBS"
    // become "KIPS" and "KIP", while ULFRC4 and ULFRC3 stay in pounds.
    UNITLBL(c.mode, c.kips);
    EXPECT_EQ(ULLEN3.view(), c.len3);
    EXPECT_EQ(ULFRC4.view(), c.frc4);
    EXPECT_EQ(ULLEN2.view(), c.len2);
    EXPECT_EQ(ULFRC3.view(), c.frc3);
    EXPECT_EQ(ULSTR5.view(), c.str5);
    EXPECT_EQ(ULLNG3.view(), c.lng3);
    EXPECT_EQ(ULSHT3.view(), c.sht3);
    EXPECT_EQ(ULLNG2.view(), c.lng2);
    EXPECT_EQ(ULSHT2.view(), c.sht2);
    EXPECT_EQ(ULCAP4.view(), c.cap4);
    EXPECT_EQ(ULCAP3.view(), c.cap3);
    // The fixed labels, in every mode.
    EXPECT_EQ(ULSLSH.view(), "/");
    EXPECT_EQ(ULDASH.view(), "-");
    EXPECT_EQ(ULPOW.view(), "**");
    EXPECT_EQ(ULTWO.view(), "2");
    // The two trailing blanks are part of the label; a bare "3" would fail.
    EXPECT_EQ(ULTHR.view(), "3  ");
    EXPECT_EQ(ULFOUR.view(), "4");
    EXPECT_EQ(ULRAD.view(), "RAD");
    EXPECT_EQ(ULDEG.view(), "DEG");
    EXPECT_EQ(ULCRT.view(), "^");
    EXPECT_EQ(ULBLNK.view(), " ");
    EXPECT_EQ(ULSTAR.view(), "*");
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelsUnits,
    ::testing::Values(
        LabelCase{-1, 0, "  M", "  KN", " M", " KN", " KPA ", "  M", " MM", " M", "MM", "  KN", " KN"},
        LabelCase{-1, 1, "  M", "  KN", " M", " KN", " KPA ", "  M", " MM", " M", "MM", "  KN", " KN"},
        LabelCase{1, 0, " IN", " LBS", "IN", "LBS", " PSI ", " FT", " IN", "FT", "IN", " LBS", "LBS"},
        LabelCase{1, 1, " IN", " LBS", "IN", "LBS", " PSI ", " FT", " IN", "FT", "IN", "KIPS", "KIP"},
        LabelCase{0, 0, "  L", "   F", " L", "F/L", "     ", "  L", "  L", "  ", "  ", "    ", "   "},
        LabelCase{0, 1, "  L", "   F", " L", "F/L", "     ", "  L", "  L", "  ", "  ", "    ", "   "}));

// The generic mode after an English run shows no stress or cap-force unit of
// the earlier run.
TEST(LabelsUnits, GenericModeAfterEnglishLeavesBlanks) {
    // Puts " PSI ", "KIPS" and "KIP" into the labels checked below, so they can be blank only if
    // the second call overwrites them.
    UNITLBL(1, 1);
    UNITLBL(0, 1);
    EXPECT_TRUE(ULSTR5.blank());
    EXPECT_TRUE(ULCAP4.blank());
    EXPECT_TRUE(ULCAP3.blank());
}

// Expected heading cells: rows 1..25, lines 1..3.
using Cells = std::vector<std::vector<std::string>>;

// The arguments are the ten-character unit cells: u1 length, u2 force, u3 moment, u4 force per
// length, u5 stress, u6 rigidity. A row's place in the list is its COLLBL row, so inserting one
// shifts all that follow.
Cells three_d_cells(const std::string& u1, const std::string& u2, const std::string& u3,
                    const std::string& u4, const std::string& u5, const std::string& u6) {
    return {
        {"  DISPL.  ", "   x-DIR  ", u1}, {"  DISPL.  ", "   y-DIR  ", u1},
        {"  DISPL.  ", "   z-DIR  ", u1}, {"  DISPL.  ", "  y-z-DIR ", u1},
        {"  DISPL.  ", "   X-DIR  ", u1}, {"  DISPL.  ", "   Y-DIR  ", u1},
        {"  DISPL.  ", "   Z-DIR  ", u1}, {"  DISPL.  ", "  Y-Z-DIR ", u1},
        {"  MOMENT  ", "   z-DIR  ", u3}, {"  MOMENT  ", "   y-DIR  ", u3},
        {"  MOMENT  ", "  y-z-DIR ", u3}, {"   SHEAR  ", "   y-DIR  ", u2},
        {"   SHEAR  ", "   z-DIR  ", u2}, {"   SHEAR  ", "  y-z-DIR ", u2},
        {"SOIL REACT", "   y-DIR  ", u4}, {"SOIL REACT", "   z-DIR  ", u4},
        {"SOIL REACT", "  y-z-DIR ", u4}, {" AXIAL F. ", "   x-DIR  ", u2},
        {"   TOTAL  ", "  STRESS  ", u5}, {"FLEX. RIG.", "   z-DIR  ", u6},
        {"FLEX. RIG.", "   y-DIR  ", u6}, {"DIST. LOAD", "   y-DIR  ", u4},
        {"DIST. LOAD", "   z-DIR  ", u4}, {" DEM./CAP.", "  MOMENT  ", "          "},
        {" DEM./CAP.", "   SHEAR  ", "          "},
    };
}

// Rows keep their three-dimensional positions, so shear stays at row 12 and axial force at row 18;
// the rows between them that have no counterpart are blank.
Cells two_d_cells(const std::string& u1, const std::string& u2, const std::string& u3,
                  const std::string& u4, const std::string& u5, const std::string& u6) {
    // An unused cell is ten blanks, not an empty string, because the full width is compared.
    const std::vector<std::string> b = {"          ", "          ", "          "};
    return {
        {"  DISPL.  ", "   x-DIR  ", u1}, {"  DISPL.  ", "   y-DIR  ", u1}, b, b,
        {"  DISPL.  ", "   X-DIR  ", u1}, {"  DISPL.  ", "   Y-DIR  ", u1}, b, b,
        {"  BENDING ", "  MOMENT  ", u3}, b, b,
        {"   SHEAR  ", "   FORCE  ", u2}, b, b,
        {"   SOIL   ", " REACTION ", u4}, b, b,
        {"   AXIAL  ", "   FORCE  ", u2},
        {"   TOTAL  ", "  STRESS  ", u5},
        {" FLEXURAL ", " RIGIDITY ", u6}, b,
        {"DISTRIBUT.", "   LOAD   ", u4}, b,
        {" DEM./CAP.", "  MOMENT  ", "          "},
        {" DEM./CAP.", "   SHEAR  ", "          "},
    };
}

void expect_cells(const Cells& want) {
    // COLLBL counts from 1 and the vectors from 0, so COLLBL(9, 1) is checked against want[8][0].
    // The list must hold 25 rows of three cells, or the indexing runs past its end.
    for (int q = 1; q <= 25; ++q)
        for (int l = 1; l <= 3; ++l)
            EXPECT_EQ(COLLBL(q, l).view(), want[q - 1][l - 1]) << "row " << q << " line " << l;
}

TEST(LabelsColumns, EnglishKipsThreeDimensions) {
    // COLHEAD receives just the dimension, so the units must be set first. The headings show KIP,
    // as ULCAP3 does, although ULFRC3 is still LBS.
    UNITLBL(1, 1);
    COLHEAD(3);
    expect_cells(three_d_cells("    IN    ", "    KIP   ", "  KIP-IN  ", "  KIP/IN  ",
                               " KIP/IN**2", " KIP-IN**2"));
}

TEST(LabelsColumns, EnglishPoundsTwoDimensions) {
    UNITLBL(1, 0);
    COLHEAD(2);
    expect_cells(two_d_cells("    IN    ", "    LBS   ", "  LBS-IN  ", "  LBS/IN  ",
                             " LBS/IN**2", " LBS-IN**2"));
}

TEST(LabelsColumns, SiThreeDimensions) {
    UNITLBL(-1, 0);
    COLHEAD(3);
    // The blank inside "KN- M" comes from the two-character length label " M"; "IN" fills its
    // width and gives "KIP-IN".
    expect_cells(three_d_cells("     M    ", "     KN   ", "   KN- M  ", "   KN/ M  ",
                               "  KN/ M**2", "  KN- M**2"));
}

TEST(LabelsColumns, SiTwoDimensionsAfterThreeLeavesUnusedRowsBlank) {
    UNITLBL(-1, 0);
    // Fills all 25 rows, so row 3, for example, holds a z displacement that the next call has to
    // clear.
    COLHEAD(3);
    COLHEAD(2);
    expect_cells(two_d_cells("     M    ", "     KN   ", "   KN- M  ", "   KN/ M  ",
                             "  KN/ M**2", "  KN- M**2"));
}

TEST(LabelsColumns, AnyOtherTypeTakesTheTwoDimensionalSet) {
    UNITLBL(1, 0);
    COLHEAD(0);
    // Row 9 tells the sets apart: the three-dimensional one has "  MOMENT  " here and a filled row
    // 3.
    EXPECT_EQ(COLLBL(9, 1).view(), "  BENDING ");
    EXPECT_TRUE(COLLBL(3, 1).blank());
}

TEST(LabelsColumns, LeadingCells) {
    UNITLBL(1, 1);
    COLHEAD(3);
    EXPECT_EQ(COLCEL10(1).view(), "     x    ");
    EXPECT_EQ(COLCEL10(2).view(), "          ");
    // The ten-character cell takes the long length unit, feet, while the six-character cell below
    // takes inches.
    EXPECT_EQ(COLCEL10(3).view(), "    FT    ");
    EXPECT_EQ(COLCEL10(4).view(), "**********");
    EXPECT_EQ(COLCEL6(1).view(), " PILE ");
    EXPECT_EQ(COLCEL6(2).view(), "      ");
    EXPECT_EQ(COLCEL6(3).view(), " x(IN)");
    EXPECT_EQ(COLCEL6(4).view(), "******");

    UNITLBL(-1, 0);
    COLHEAD(2);
    EXPECT_EQ(COLCEL10(3).view(), "     M    ");
    // The unit here is " M", as in ULLEN2, and not the "MM" of ULSHT2.
    EXPECT_EQ(COLCEL6(3).view(), " x( M)");
}

}  // namespace
}  // namespace kesta
