// Formatted output: single edit descriptors against the gfortran case table
// and a table of gfortran answers, the layout machinery (literals, groups,
// reversion, items running out, $, scale factor), free-format records and
// the shared layout cache under threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "io/files.h"
#include "io/format.h"
#include "model/text.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// One descriptor applied to one value given as text: "..." is a text item,
// an I descriptor takes an integer, anything else a real.
std::string edit_one(const std::string& desc, const std::string& value) {
    const std::string layout = "(" + desc + ")";
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing quote. A value of two quotes gives an empty text item.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return fmt::format(layout, value.substr(1, value.size() - 2));
    const bool integer = desc.find_first_of("I") == 0;
    if (integer) return fmt::format(layout, static_cast<long long>(std::strtoll(value.c_str(), nullptr, 10)));
    return fmt::format(layout, std::strtod(value.c_str(), nullptr));
}

TEST(FormatFixture, EveryCaseOfTheGfortranTable) {
    std::ifstream in(std::string(KESTA_SOURCE_DIR) + "/tests/io/fixtures/fortran-format-cases.tsv");
    ASSERT_TRUE(in.good());
    std::string line;
    std::getline(in, line);  // heading
    int rows = 0, failed = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const auto t1 = line.find('\t');
        const auto t2 = line.find('\t', t1 + 1);
        // This one check covers a row with a single tab and a row with none. With none, t1 is
        // npos, t1 + 1 wraps to 0, and the second search fails as well.
        ASSERT_NE(t2, std::string::npos) << line;
        const std::string desc = line.substr(0, t1);
        const std::string value = line.substr(t1 + 1, t2 - t1 - 1);
        // The answer runs to the end of the line, so trailing blanks in the table count. The line
        // end is added because format returns a finished record.
        const std::string want = line.substr(t2 + 1) + "\n";
        const std::string got = edit_one(desc, value);
        ++rows;
        if (got != want) {
            ++failed;
            ADD_FAILURE() << desc << " of " << value << ": got [" << got.substr(0, got.size() - 1) << "] want ["
                          << want.substr(0, want.size() - 1) << "]";
        }
    }
    // A table cut short would otherwise pass, since the rows that are left could all agree.
    EXPECT_GE(rows, 200);
    EXPECT_EQ(failed, 0);
}

// Further single-field answers of gfortran 12 (narrow fields, non-finite
// values, scale factors other than 1, exponent digits, subnormals).
struct FieldCase {
    // The descriptor is held without its parentheses and the answer without its line end; the test
    // adds both.
    const char* desc;
    double value;
    const char* want;
};

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Several pairs sit on either side of a width limit. G9.4 of 1234.5 needs five characters for
// 1234. and four blanks in place of an exponent, so it just fits and G8.4 gives asterisks. E8.2 of
// 0.125 keeps its leading zero, which E7.2 must drop. The scale factor changes the printed value
// in an F field (1PF10.3 of 1.2345 gives 12.345), but in an E field the exponent makes up for it
// (2PE12.4 of 1234.5 gives 12.345E+02).
const FieldCase gfortran_fields[] = {
    {"E8.2", -123.456, "-.12E+03"},       {"E7.2", 0.125, ".12E+00"},
    {"E8.2", 0.125, "0.12E+00"},          {"G8.4", 1234.5, "********"},
    {"G9.4", 1234.5, "1234.    "},        {"F1.0", 0.4, "*"},
    {"F2.0", -0.4, "**"},                 {"F3.2", 0.5, ".50"},
    {"F4.2", -0.5, "-.50"},               {"F3.1", inf, "Inf"},
    {"F3.1", -inf, "***"},                {"F4.1", -inf, "-Inf"},
    {"F7.1", inf, "    Inf"},             {"F8.1", inf, "Infinity"},
    {"F9.1", -inf, "-Infinity"},          {"F2.1", nan, "**"},
    {"F3.1", nan, "NaN"},                 {"E12.4", -inf, "   -Infinity"},
    {"2PE12.4", 1234.5, "  12.345E+02"},  {"-1PE12.4", 1234.5, "  0.0123E+05"},
    {"2PE12.4", 0.0, "  00.000E+00"},     {"-1PE12.4", 0.0, "  0.0000E+00"},
    {"E12.4E3", 1234.5, " 0.1234E+004"},  {"E12.4E1", 1234.5, "   0.1234E+4"},
    {"E12.4E1", 1e12, "************"},    {"1PG12.4E3", 1234.5, "  1234.     "},
    {"1PG12.4E3", 1e-9, " 1.0000E-009"},  {"1PF10.3", 1.2345, "    12.345"},
    {"-1PF10.3", 1.2345, "     0.123"},   {"2PF10.3", 0.0012345, "     0.123"},
    {"G10.3", 0.0, "  0.00    "},         {"G10.3", -0.0, " -0.00    "},
    {"G5.3", 1.5, "*****"},               {"G4.3", 1.5, "****"},
    {"G10.1", 0.96, "    1.    "},        {"E10.3", 1e-310, " 0.100-309"},
    {"E9.3", -1e-310, "-.100-309"},       {"G25.17", 0.1, "  0.10000000000000001    "},
    {"F6.3", 1e300, "******"},            {"E30.20", 1.0 / 3.0, "    0.33333333333333331483E+00"},
    {"1PE30.20", 2.0 / 3.0, "    6.66666666666666629659E-01"},
    // A negative scale factor beyond the decimals: the value is rounded to
    // a multiple of 10**-(d+k), ties to the even multiple.
    {"-1PF6.0", 52.97, "    5."},             {"-1PF6.0", 55.0, "    6."},
    {"-1PF6.0", 45.0, "    4."},              {"-1PF6.0", -52.97, "   -5."},
    {"-1PF6.0", 5.0, "    0."},               {"-1PF6.0", -4.0, "   -0."},
    {"-1PF6.0", 0.0, "    0."},               {"-1PF6.0", 995.0, "  100."},
    {"-1PF6.0", 0.04, "    0."},              {"-1PF6.0", 14.999, "    1."},
    {"-2PF8.1", 1234.5, "    12.3"},          {"-2PF8.0", 1234.5, "     12."},
    {"-3PF8.1", 1234.5, "     1.2"},          {"-3PF8.1", 12.3, "     0.0"},
    {"-3PF8.1", 52.3, "     0.1"},            {"-3PF8.1", -52.3, "    -0.1"},
    {"-2PF6.0", 250.0, "    2."},             {"-2PF6.0", 249.99, "    2."},
    {"-2PF4.0", 99999.0, "****"},             {"-1PF2.0", 52.97, "5."},
    {"-1PF1.0", 52.97, "*"},                  {"-1PF6.0", 1e300, "******"},
};

TEST(FormatField, GfortranAnswers) {
    for (const auto& c : gfortran_fields) {
        EXPECT_EQ(fmt::format(std::string("(") + c.desc + ")", c.value), std::string(c.want) + "\n")
            << c.desc << " of " << c.value;
    }
}

TEST(FormatField, IntegerFields) {
    // With a minimum of zero digits, the value zero is written as blanks, while 5 still shows its
    // digit.
    EXPECT_EQ(fmt::format("(I3.0)", 0), "   \n");
    EXPECT_EQ(fmt::format("(I3.0)", 5), "  5\n");
    EXPECT_EQ(fmt::format("(I20.15)", -123), "    -000000000000123\n");
    // The smallest 64-bit integer has 19 digits and a sign, so it fills 20 columns exactly and
    // overflows 19. Its magnitude does not fit in a signed 64-bit integer, so simply negating it
    // would overflow.
    EXPECT_EQ(fmt::format("(I20)", std::numeric_limits<long long>::min()), "-9223372036854775808\n");
    EXPECT_EQ(fmt::format("(I19)", std::numeric_limits<long long>::min()), "*******************\n");
}

TEST(FormatField, WideFields) {
    // gfortran 12 answers for fields wider than the usual digit buffers.
    EXPECT_EQ(fmt::format("(E80.60)", 1.0 / 3.0),
              std::string(14, ' ') + "0.333333333333333314829616256247390992939472198486328125000000E+00\n");
    // In this range G writes without an exponent and the 1P has no effect, so the field starts
    // 0.66 and not 6.66. The zero, point and 50 digits take 52 columns and the blanks in place of
    // an exponent 4, leaving 14 of the 70 in front.
    EXPECT_EQ(fmt::format("(1PG70.50)", 2.0 / 3.0),
              std::string(14, ' ') + "0.66666666666666662965923251249478198587894439697266    \n");
    // 1e300 has 301 digits before the point; with the point and two decimals that is 304
    // characters, so 16 blanks lead the 320 columns. The line end makes the size 321.
    const std::string f = fmt::format("(F320.2)", 1e300);
    ASSERT_EQ(f.size(), 321u);
    EXPECT_EQ(f.substr(0, 40), std::string(16, ' ') + "100000000000000005250476");
    EXPECT_EQ(f.substr(f.size() - 12), "00540160.00\n");
    EXPECT_EQ(fmt::format("(I1100)", -42), std::string(1097, ' ') + "-42\n");
    const std::string title(2000, 'T');
    // A plain A takes the length of its item, here 2000, whereas A2000 sets the five letters at
    // the right after 1995 blanks.
    EXPECT_EQ(fmt::format("(1X,A,A2000,I2)", title, title.substr(0, 5), 7),
              " " + title + std::string(1995, ' ') + "TTTTT 7\n");
}

// These functions return the bare field, with no line end, and take the width and digits as
// arguments instead of a layout.
TEST(FormatField, SingleFieldFunctions) {
    EXPECT_EQ(fmt::edit_int(5, 3, 2), " 05");
    EXPECT_EQ(fmt::edit_int(-7, 4), "  -7");
    // 2.5 and 3.5 are exact in binary, so both are true ties: they go to the even neighbours 2 and
    // 4.
    EXPECT_EQ(fmt::edit_f(2.5, 10, 0), "        2.");
    EXPECT_EQ(fmt::edit_f(3.5, 10, 0), "        4.");
    EXPECT_EQ(fmt::edit_e(0.005, 12, 4, 1), "  5.0000E-03");
    EXPECT_EQ(fmt::edit_e(-123.456, 12, 4), " -0.1235E+03");
    EXPECT_EQ(fmt::edit_e(1234.5, 12, 4, 0, 3), " 0.1234E+004");
    EXPECT_EQ(fmt::edit_g(0.5, 16, 8, 1), "  0.50000000    ");
    EXPECT_EQ(fmt::edit_g(-1e-5, 16, 8, 1), " -1.00000000E-05");
    // A width of zero gives an empty text, not asterisks.
    EXPECT_EQ(fmt::edit_f(1.0, 0, 2), "");
}

// ---- layouts ---------------------------------------------------------------

struct LayoutCase {
    // The call is held in run and made by the test, so the format work happens inside the test and
    // a mismatch is reported under the case's name.
    const char* name;
    std::function<std::string()> run;
    std::string want;
};

const int one_to_twelve[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// This is a view of the first n numbers, not a copy, so n must lie between 0 and 12.
std::span<const int> ints(int n) { return std::span<const int>(one_to_twelve, static_cast<std::size_t>(n)); }
const double one_to_five[] = {1.0, 2.0, 3.0, 4.0, 5.0};

// Cases settled with gfortran; where this system prints nX at a record's
// end (gfortran drops such trailing blanks) the expected text keeps them.
std::vector<LayoutCase> layout_cases() {
    // Output stops at the first data descriptor that finds no item, and literals before that point
    // are still written. When the layout ends with items left, a new record starts at the last
    // outer group, with its count. In the nested case the first record takes 1 to 7 and reaches
    // the bar. The second restarts at 2(I2,1X,2(I1)) with 8 to 12: 10 and 12 overflow I1 and give
    // asterisks, and the next I1 has no item, so the bar is not reached.
    return {
        {"literals without items", [] { return fmt::format("(\" A\",I3,\" B\")"); }, " A\n"},
        {"heading with leading record end",
         [] { return fmt::format("(/,' ',5X,'NODE',5X,'X-DISP')"); }, "\n      NODE     X-DISP\n"},
        {"nX at the end of a record", [] { return fmt::format("(I3,3X)", 7); }, "  7   \n"},
        {"nX before $", [] { return fmt::format("(I3,2X,$)", 7); }, "  7  "},
        {"$ not reached when items run out", [] { return fmt::format("(A,I5,$)", "x"); }, "x\n"},
        {"record end after the last item", [] { return fmt::format("(I5,/)", 1); }, "    1\n\n"},
        {"lone slash", [] { return fmt::format("(/)"); }, "\n\n"},
        {"repeated slash", [] { return fmt::format("(2/,\"x\")"); }, "\n\nx\n"},
        {"empty layout", [] { return fmt::format("()"); }, "\n"},
        {"doubled quotes",
         [] { return fmt::format("(\"it\"\"s\",' ''q'' ')"); }, "it\"s 'q' \n"},
        {"repeated literal in a group", [] { return fmt::format("(73(\"-\"))"); }, std::string(73, '-') + "\n"},
        {"repeated literal", [] { return fmt::format("(73'-')"); }, std::string(73, '-') + "\n"},
        {"repeated literals mixed", [] { return fmt::format("(2('-'),3\"=\")"); }, "--===\n"},
        {"reversion to the last group",
         [] { return fmt::format("(I3,2(1X,I2,\"+\"))", fmt::each(ints(7))); }, "  1  2+  3+\n  4+  5+\n  6+  7+\n"},
        {"reversion with nested groups",
         [] { return fmt::format("(I2,2(I2,1X,2(I1)),\"|\")", fmt::each(ints(12))); }, " 1 2 34 5 67|\n 8 9*11 *\n"},
        {"reversion to a group with its count",
         [] { return fmt::format("(I1,2(I2))", fmt::each(ints(6))); }, "1 2 3\n 4 5\n 6\n"},
        {"reversion to the start", [] { return fmt::format("(I2,I3)", 1, 2, 3); }, " 1  2\n 3\n"},
        {"items run out in a group",
         [] { return fmt::format("(2(I2,1X),\"|\")", fmt::each(ints(5))); }, " 1  2 |\n 3  4 |\n 5 \n"},
        {"items run out in a repeat", [] { return fmt::format("(3I3)", 1, 2); }, "  1  2\n"},
        {"slash between fields", [] { return fmt::format("(2I3/I3)", fmt::each(ints(5))); }, "  1  2\n  3\n  4  5\n\n"},
        {"An fields", [] { return fmt::format("(3A2)", "ab", "c", "defg"); }, "ab cde\n"},
        {"A fields at their own length", [] { return fmt::format("(1X,A,A)", "ab", "cd"); }, " abcd\n"},
        {"fixed texts", [] { return fmt::format("(A4,A2)", Text<2>("KN"), Text<6>("ABCD")); }, "  KNAB\n"},
        {"a character item", [] { return fmt::format("(A,A)", 'X', std::string("yz")); }, "Xyz\n"},
        {"1P persists into groups and reversion",
         [] { return fmt::format("(1P,E10.2,2(F6.2))", fmt::each(std::span<const double>(one_to_five))); },
         "  1.00E+00 20.00 30.00\n 40.00 50.00\n"},
        {"0P ends the scale factor",
         [] { return fmt::format("(1P,E10.2,0P,F6.2)", 1.0, 2.0, 3.0, 4.0); }, "  1.00E+00  2.00\n  3.00E+00  4.00\n"},
        {"1P then G twice", [] { return fmt::format("(1PG12.4, G12.4)", 5.0, 0.001); }, "   5.000      1.0000E-03\n"},
        {"G of an integer", [] { return fmt::format("(G10.3)", 5); }, "         5\n"},
        {"integer in an F field", [] { return fmt::format("(F6.2)", 3); }, "  3.00\n"},
        {"real in an I field", [] { return fmt::format("(I4)", 2.5); }, "****\n"},
        {"text in a numeric field", [] { return fmt::format("(I4,F5.1)", "ab", "cd"); }, "*********\n"},
        {"number in an A field", [] { return fmt::format("(A3,A)", 5, 1.0); }, "***********\n"},
        {"blanks and lower case", [] { return fmt::format("( 1x , i 5 , f 8 . 2 )", 12, 1.5); }, "    12    1.50\n"},
        {"node row with each",
         [] {
             // -1e-100 is written as -0.100000E-99: the leading zero form raises the exponent by
             // one, so two exponent digits are enough and the E stays.
             const double r[] = {1.5, -2.25e-3, 6.02214076e23, -1e-100, 0.0, 123456.789};
             // The number 42 feeds the I10, and each hands over the six reals as separate items
             // for the repeated E14.6.
             return fmt::format("(I10,6E14.6)", 42, fmt::each(std::span<const double>(r)));
         },
         "        42  0.150000E+01 -0.225000E-02  0.602214E+24 -0.100000E-99  0.000000E+00  0.123457E+06\n"},
        {"curve point",
         [] { return fmt::format("(1P,I10,2(1X,G15.8))", 7, 0.5, -1234.5678e-9); },
         "         7  0.50000000     -1.23456780E-06\n"},
        {"six values after ten blanks",
         [] {
             // These are the node row's values again, but 1P puts a digit before the point.
             // -1e-100 then keeps the exponent -100, whose third digit takes the place of the E.
             // The values 1.5, 0.0 and 123456.789 are written without an exponent, where the scale
             // factor does not apply.
             const double r[] = {1.5, -2.25e-3, 6.02214076e23, -1e-100, 0.0, 123456.789};
             return fmt::format("(1P,10X,6(1X,G15.8))", fmt::each(std::span<const double>(r)));
         },
         "             1.5000000     -2.25000000E-03  6.02214076E+23 -1.00000000-100   0.0000000       "
         "123456.79    \n"},
        {"empty sequences are skipped",
         [] { return fmt::format("(3I3)", fmt::each(std::span<const int>()), 1, fmt::each(ints(0)), 2); }, "  1  2\n"},
        // Faulty layouts write what can be written.
        {"unknown descriptor", [] { return fmt::format("(I5,Q7,I5)", 1, 2); }, "    1\n"},
        {"unterminated literal", [] { return fmt::format("(I2,'abc", 1); }, " 1\n"},
        {"unclosed group", [] { return fmt::format("(2(I2)", 1, 2); }, " 1 2\n"},
        {"items without data descriptors", [] { return fmt::format("('x')", 1, 2); }, "x\n"},
        {"F without decimals", [] { return fmt::format("(I2,F8,I2)", 1, 2.0, 3); }, " 1\n"},
    };
}

TEST(FormatLayout, Table) {
    for (const auto& c : layout_cases()) EXPECT_EQ(c.run(), c.want) << c.name;
}

TEST(FormatLayout, DollarLeavesTheRecordOpenForTheNextWrite) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(40, "out.txt"));
    // The $ leaves the record open, so the three blanks before it stay in the record and the next
    // write continues behind them.
    fmt::write(40, "(' x',3X,$)");
    io::flush_unit(40);
    EXPECT_EQ(test::read_file("out.txt"), "");  // the record is open: nothing finished to hand over
    fmt::write(40, "(I3,$)", 5);
    // This write has no $, so its slash ends the record begun by the two writes before it, giving
    // " x     5end", and its own end finishes "next".
    fmt::write(40, "('end',/,'next')");
    // Three items meet two descriptors, so the layout starts again and 3 goes to a record of its
    // own, in the width of the I2.
    fmt::write(40, "(I2,I3)", 1, 2, 3);
    io::close_unit(40);
    EXPECT_EQ(test::read_file("out.txt"), " x     5end\nnext\n 1  2\n 3\n");
}

TEST(FormatLayout, WritesToAnUnopenedNumberAreDropped) {
    // The number is closed first in case an earlier test left it open.
    io::close_unit(41);
    fmt::write(41, "(I5)", 3);
    fmt::list(41, 1, 2);
    // The writes to -3 and 1000 have no expectation of their own; what counts is that they return.
    fmt::write(-3, "(I5)", 3);
    fmt::write(1000, "(I5)", 3);
    EXPECT_FALSE(io::is_open(41));
}

// ---- free format -----------------------------------------------------------

TEST(FormatList, Records) {
    // A number gets a blank in front unless a text comes just before it, and a text gets none
    // except at the start of the record. So ab joins both 2.5 and 3, while 0.1 stands apart from
    // the 3.
    EXPECT_EQ(fmt::list_string(1, 2.5, "ab", 3, 0.1), " 1 2.5ab3 0.10000000000000001");
    EXPECT_EQ(fmt::list_string("    ANALYSIS COMPLETED"), "     ANALYSIS COMPLETED");
    EXPECT_EQ(fmt::list_string(), "");
    // An empty text is still an item and brings the record's leading blank, unlike the call with
    // no items above.
    EXPECT_EQ(fmt::list_string(""), " ");
    EXPECT_EQ(fmt::list_string(9, 1, 9, 20, 12.5), " 9 1 9 20 12.5");
    EXPECT_EQ(fmt::list_string(1e-5, 1e20, -0.0, -7), " 1.0000000000000001E-05 1E+20 -0 -7");
    EXPECT_EQ(fmt::list_string(nan, inf, -inf), " NaN Infinity -Infinity");
    const int v[] = {3, -4};
    EXPECT_EQ(fmt::list_string("n=", fmt::each(std::span<const int>(v)), "|"), " n=3 -4|");
}

TEST(FormatList, RealsReadBackExactly) {
    // The fixed seed gives the same engine sequence in each run, so a failure can be repeated.
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> mant(-10.0, 10.0);
    std::uniform_int_distribution<int> expo(-300, 300);
    for (int k = 0; k < 2000; ++k) {
        // The factor runs from 2**-300 to 2**300, so the values reach about 2E+91 in size and the
        // exponents are covered widely in both directions.
        const double x = std::ldexp(mant(gen), expo(gen));
        const std::string s = fmt::list_string(x);
        ASSERT_EQ(s[0], ' ');
        // The comparison is exact: a double needs up to 17 significant digits to survive the trip
        // through text, and fewer would fail here for many values.
        EXPECT_EQ(std::strtod(s.c_str() + 1, nullptr), x) << s;
    }
}

TEST(FormatList, EmptyListWritesAnEmptyRecord) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(42, "list.txt"));
    fmt::list(42);
    // The item is itself one blank and follows the record's leading blank, so this line holds two.
    fmt::list(42, " ");
    fmt::list(42, 10, 2.0);
    io::close_unit(42);
    EXPECT_EQ(test::read_file("list.txt"), "\n  \n 10 2\n");
}

// ---- threads ---------------------------------------------------------------

TEST(FormatParallel, LayoutCacheFromManyThreads) {
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so no lock is needed, and the expectations are left
    // to the main thread.
    std::vector<int> bad(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &bad] {
            for (int k = 0; k < 200; ++k) {
                // The widths run from 5 to 24, so the threads share 20 layouts. Adding t makes
                // them ask for different ones at the same step, and 200 steps bring each layout
                // round ten times per thread, mixing first uses with repeats.
                const int w = 5 + (k + t) % 20;
                std::string layout = "(1X,I";
                layout += std::to_string(w);
                layout += ",F12.3)";
                const std::string got = fmt::format(layout, k, 0.5);
                const std::string digits = std::to_string(k);
                std::string want(static_cast<std::size_t>(w) + 1 - digits.size(), ' ');
                want += digits;
                want += "       0.500\n";
                if (got != want) ++bad[static_cast<std::size_t>(t)];
            }
        });
    }
    // The counts may be read only after the joins, when no thread can still be writing them.
    for (auto& th : threads) th.join();
    for (int b : bad) EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace kesta
