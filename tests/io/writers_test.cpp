// Record writers: the magnitude-driven choice of form of WRREAL and BUFREAL
// (with the single-precision bounds), the text and blank writers, record
// ends, and the line-buffer writers' position counter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// The table below fills these by position, so the order of the members matters. want holds the
// whole field, blanks included, and is therefore w characters long.
struct RealCase {
    int w, d;
    double v;
    const char* want;
    const char* why;
};

// Bounds as single-precision values: float(0.1) = 0.10000000149011612
// (above 0.1), float(1e11) = 99999997952 (below 1e11).
const double f01 = static_cast<double>(0.1f);
// Widening a float to double is exact, so the table can place values precisely on the bound and
// one step beside it.
const double f1e11 = static_cast<double>(1e11f);

// The fixed form applies strictly between 10**(1-d) and 10**d, both rounded to float, and only
// with at most d + 2 decimals. For d = 4, 500.5 has log10 2.69, so 4 - 2 = 2 decimals; 0.05 has
// -1.30, which counts as -2 and gives 6; 0.005 counts as -3, and 7 decimals are too many. The form
// is chosen before rounding, so 9999.99 stays fixed although it prints as 10000.0.
const RealCase wrreal_cases[] = {
    {12, 4, 0.0, "      0.0000", "zero"},
    {12, 4, 1e-60, "      0.0000", "below 1e-50"},
    {12, 4, -1e-60, "      0.0000", "below 1e-50, written as +0"},
    {12, 4, -0.0, "      0.0000", "negative zero written as +0"},
    {12, 4, 500.5, "      500.50", "F12.2"},
    {12, 4, 5.0, "      5.0000", "F12.4"},
    {12, 4, 0.5, "      0.5000", "F12.4 below 1"},
    {12, 4, 0.05, "    0.050000", "F12.6"},
    {12, 4, -0.05, "   -0.050000", "F12.6 negative"},
    {12, 4, 0.1, "    0.100000", "log10 of 0.1 is -1: two more decimals"},
    {12, 4, 0.005, "  5.0000E-03", "n = d + 3: exponent"},
    {12, 4, 12345.0, "  1.2345E+04", "at or above 10**d: exponent"},
    {12, 4, 10000.0, "  1.0000E+04", "exactly 10**d: exponent"},
    {12, 4, 9999.99, "     10000.0", "below 10**d: F12.1, rounded up"},
    {12, 4, -9999.4, "     -9999.4", "negative below 10**d"},
    {10, 1, 5.0, "       5.0", "d = 1: F10.1"},
    {10, 1, 0.5, "   5.0E-01", "d = 1: below 1 takes the exponent"},
    {10, 1, 10.0, "   1.0E+01", "d = 1: 10 takes the exponent"},
    {10, 1, 1.0, "   1.0E+00", "d = 1: 1 is the lower bound itself"},
    {10, 1, std::nextafter(1.0, 2.0), "       1.0", "d = 1: just above the lower bound"},
    {10, 2, 0.1, "  1.00E-01", "d = 2: 0.1 lies below float(0.1)"},
    {10, 2, f01, "  1.00E-01", "d = 2: float(0.1) itself"},
    {10, 2, std::nextafter(f01, 1.0), "      0.10", "d = 2: just above float(0.1)"},
    {20, 11, 99999990000.0, "       99999990000.0", "d = 11: below float(1e11)"},
    {20, 11, f1e11, "   9.99999979520E+10", "d = 11: float(1e11) itself"},
    {20, 11, 99999999000.0, "   9.99999990000E+10", "d = 11: above float(1e11), below 1e11"},
    {20, 5, -123.456789, "            -123.457", "p-y row width: F20.3"},
    {8, 4, -12345.0, "********", "too narrow for the exponent form"},
    {12, 4, std::numeric_limits<double>::infinity(), "    Infinity", "infinite"},
    {12, 4, std::numeric_limits<double>::quiet_NaN(), "         NaN", "not a number"},
};

TEST(WritersReal, FormChoiceTable) {
    for (const auto& c : wrreal_cases)
        EXPECT_EQ(real_field(c.w, c.d, c.v), c.want) << c.why << " (" << c.w << "," << c.d << ") " << c.v;
}

TEST(WritersReal, FixedFormAgreesWithTheDecimalCount) {
    // Between the bounds the decimals are d - floor-like k of log10|v|,
    // as long as they are at most d + 2; check against the F editing of
    // that count computed here.
    const double values[] = {1.25, 19.5, 123.4567, 0.75, 0.0123, 0.099, 4321.0, 0.0101};
    for (double v : values) {
        const int t = static_cast<int>(std::trunc(std::log10(v)));
        // This differs from floor between 0.1 and 1: 0.75 has log10 -0.12, truncated to 0, and
        // keeps 4 decimals like 1.25. For 0.0123, -1.91 truncates to -1, k is -2 and n is 6.
        const int k = t >= 0 ? t : t - 1;
        const int n = 4 - k;
        // Guards the value list: 0.005, say, would give n = 7 and take the exponent form, which
        // edit_f can't match.
        ASSERT_LE(n, 6);
        EXPECT_EQ(real_field(14, 4, v), fmt::edit_f(v, 14, n)) << v;
    }
}

TEST(WritersBuffer, BufrealLowerBound) {
    // The line buffer uses 10**(3-d) as its lower bound: with d = 4 only
    // values above 0.1 (as float) take the fixed form.
    EXPECT_EQ(real_field(12, 4, 0.05, true), "  5.0000E-02");
    // Without the flag the lower bound for d = 4 is 10**(1-4) = 0.001, so the same value stays
    // fixed.
    EXPECT_EQ(real_field(12, 4, 0.05, false), "    0.050000");
    // The double 0.1 is slightly below float(0.1) and so falls on the exponent side.
    EXPECT_EQ(real_field(12, 4, 0.1, true), "  1.0000E-01");
    EXPECT_EQ(real_field(12, 4, 0.5, true), "      0.5000");
    EXPECT_EQ(real_field(12, 4, 12.5, true), "      12.500");
    // Zero is below the bound too, but it is written in fixed form with d decimals.
    EXPECT_EQ(real_field(12, 4, 0.0, true), "      0.0000");
}

TEST(WritersBuffer, RowAndCounter) {
    // The filler makes untouched bytes visible: 1 + 12 + 12 characters end at index 24, and the
    // 26th must still be '#'.
    std::vector<char> buf(500, '#');
    int pos = 0;
    BUFBLNK(buf, 1, pos);
    BUFREAL(buf, 12, 4, 0.05, pos);
    BUFREAL(buf, 12, 4, -2.5, pos);
    EXPECT_EQ(pos, 25);
    EXPECT_EQ(std::string(buf.data(), 26), "   5.0000E-02     -2.5000#");
    BUFBLNK(buf, 0, pos);
    EXPECT_EQ(pos, 25);
    // A negative count writes nothing yet still moves the position back, 25 - 2 = 23.
    BUFBLNK(buf, -2, pos);
    EXPECT_EQ(pos, 23);
    EXPECT_EQ(buf[22], '0');  // nothing written for n < 1
}

// The position advances by the full width even where characters fall outside the buffer: 12 after
// the real, 15 after the blanks. From -2, three blanks end at 1, and only index 0 lies inside.
TEST(WritersBuffer, NothingWrittenOutsideTheBuffer) {
    std::vector<char> buf(5, '#');
    int pos = 0;
    BUFREAL(std::span<char>(buf), 12, 4, 1.0, pos);
    EXPECT_EQ(pos, 12);
    EXPECT_EQ(std::string(buf.data(), 5), "     ");
    BUFBLNK(std::span<char>(buf), 3, pos);
    EXPECT_EQ(pos, 15);
    int neg = -2;
    BUFBLNK(std::span<char>(buf), 3, neg);
    EXPECT_EQ(neg, 1);
}

// dir is a member, so it is constructed before SetUp opens the unit and outlives the test body.
class WritersFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(io::open_unit(U, "w.txt")); }
    // Closes the unit before reading, so that pending output is in the file. Call it last: later
    // writes to U would find it closed.
    std::string content() {
        io::close_unit(U);
        return test::read_file("w.txt");
    }
    static constexpr int U = 45;
    test::TempDir dir;
};

// WREOL adds a blank of its own before the line end, hence the one after X.
TEST_F(WritersFile, BlanksCharacterAndEndOfLine) {
    WRBLNK(U, 3);
    WRA1(U, 'X');
    WREOL(U);
    EXPECT_EQ(content(), "   X \n");
}

// A record with nothing in it still gets the blank of WREOL. Counts of zero and below add nothing,
// so both lines are alike.
TEST_F(WritersFile, EndOfLineWithNothingPending) {
    WREOL(U);
    WRBLNK(U, 0);
    WRBLNK(U, -4);
    WREOL(U);
    EXPECT_EQ(content(), " \n \n");
}

// Trailing blanks go and inner ones stay, as in "my run". Text of blanks alone writes nothing, so
// the first line holds only the blank of WREOL.
TEST_F(WritersFile, TrimmedText) {
    WRTRIM(U, std::string(256, ' '));
    WREOL(U);
    std::string name(256, ' ');
    name.replace(0, 13, "C:\\my run.dat");
    WRTRIM(U, name);
    WREOL(U);
    EXPECT_EQ(content(), " \nC:\\my run.dat \n");
}

// Text too long for its field loses its right end (ABCD becomes AB), and short text is filled with
// blanks (K takes two). AB directly after FT shows that WRA2 adds no blank in front.
TEST_F(WritersFile, TextFields) {
    WRA10(U, "ABC");
    WRA6(U, "LOCAL1");
    WRA2(U, "IN");
    WRA3(U, " FT");
    WRA2(U, "ABCD");
    WRA3(U, "K");
    WREOL(U);
    EXPECT_EQ(content(), " ABC         LOCAL1 IN FTABK   \n");
}

// 123 doesn't fit two columns and becomes stars. The 1.50000 takes 7 of 20 columns, which gives
// the 13 blanks added to the 21 of WRBLNK.
TEST_F(WritersFile, IntegersAndReals) {
    WRINT(U, 5, -42);
    WRINT(U, 2, 123);
    WRREAL(U, 12, 4, 0.05);
    WRBLNK(U, 21);
    WRREAL(U, 20, 5, 1.5);
    WREOL(U);
    EXPECT_EQ(content(), "  -42**    0.050000" + std::string(21 + 13, ' ') + "1.50000 \n");
}

// The $ leaves the record open, so the real continues it. In the other direction, the layout
// continues the record begun by WRINT and ends it itself, without the blank of WREOL.
TEST_F(WritersFile, SharedOpenRecordWithLayouts) {
    fmt::write(U, "(' X=',$)");
    WRREAL(U, 12, 4, 5.0);
    WREOL(U);
    WRINT(U, 3, 7);
    fmt::write(U, "(' end',/,' next')");
    EXPECT_EQ(content(), " X=      5.0000 \n  7 end\n next\n");
}

TEST(WritersUnopened, WritesAreDropped) {
    // Makes sure the number is closed, whatever ran before in this process.
    io::close_unit(46);
    WRREAL(46, 12, 4, 1.0);
    WRINT(46, 5, 1);
    WRA10(46, "ABCDEFGHIJ");
    WRTRIM(46, "abc");
    WREOL(46);
    EXPECT_FALSE(io::is_open(46));
    // Nothing of the dropped writes waits for the number: opened now, it
    // holds only the record written after.
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(46, "u.txt"));
    WRINT(46, 3, 7);
    WREOL(46);
    io::close_unit(46);
    EXPECT_EQ(test::read_file("u.txt"), "  7 \n");  // WREOL ends with its blank
}

}  // namespace
}  // namespace kesta
