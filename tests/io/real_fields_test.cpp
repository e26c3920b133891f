// Real fields (E, F, G editing) by the short digit path against gfortran
// and against the exact (to_chars) path.
//
// real-fields.txt was written by real-fields.f90 (gfortran 12): per value
// its bit pattern and the value edited by every descriptor of `LAYOUT`.
// The random tables compare the short path with the exact path over many
// magnitudes, digit counts and scale factors, tie cases included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "io/edit.h"
#include "io/format.h"

namespace kesta {
namespace {

// The layout of the Fortran program, without its bit-pattern field.
constexpr const char* LAYOUT =
    "(1P,1X,G16.8,1X,G12.5,1X,G15.8,1X,E15.8,1X,E12.4,1X,E19.5,"
    "1X,E18.8,1X,2PE14.6,0P,1X,G16.8,1X,G12.5,1X,E11.4,1X,E12.5,1X,E14.6,1X,E13.4E3,"
    "1X,F11.4,1X,F12.4,1X,F16.8,1X,F20.2,1X,F8.0,1X,F13.5,1X,1PF14.4,1X,-2PF14.6,1X,-1PE12.4)";
// Has to equal the number of value-taking descriptors in `LAYOUT`: 14 of G and E, then 8 of F and
// the closing -1PE12.4. The 1X and P items take no value, so adding one of those leaves the count
// alone.
constexpr int FIELDS = 23;

// The hex text is parsed as an integer and its bytes are copied, so no decimal conversion can
// change the value: 3FF0000000000000 becomes exactly 1.0, and the sign of zero survives. Text that
// doesn't start as a hex number makes stoull throw.
double from_bits(const std::string& hex) {
    const std::uint64_t bits = std::stoull(hex, nullptr, 16);
    double v = 0.0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(RealFields, EveryRecordOfTheGfortranTable) {
    std::ifstream in(std::string(KESTA_SOURCE_DIR) + "/tests/io/fixtures/real-fields.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int rows = 0, failed = 0;
    while (std::getline(in, line)) {
        // Sixteen hex digits come first, so a shorter line would make the substr(16) below throw
        // or leave nothing to compare.
        ASSERT_GT(line.size(), 16u);
        const double v = from_bits(line.substr(0, 16));
        const std::vector<double> items(FIELDS, v);
        const std::string got = fmt::format(LAYOUT, fmt::each(std::span<const double>(items)));
        // getline strips the line end that the formatted record carries, so it is put back. The
        // text from column 17 on begins with the blank of the first 1X.
        const std::string want = line.substr(16) + "\n";
        ++rows;
        // The && counts a row only when it differs, and goes on counting after the twentieth while
        // the messages stop.
        if (got != want && ++failed <= 20)
            ADD_FAILURE() << line.substr(0, 16) << " (" << v << ")\n got  [" << got << "]\n want [" << want
                          << "]";
    }
    // Without a minimum row count, a truncated or empty table would pass with no failures.
    EXPECT_GE(rows, 2900);
    EXPECT_EQ(failed, 0);
}

// Random doubles: decimal mantissas over 10**-40..10**40, raw bit patterns,
// dyadic fractions (exact decimal ties) and values a hair away from ties.
std::vector<double> random_values(std::size_t n) {
    // The fixed seed makes a failing value come back on the next run with the same library.
    std::mt19937_64 gen(20261216);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> dec(-40, 40), kind(0, 3), shift(0, 45), small(-8, 8);
    std::vector<double> v;
    v.reserve(n);
    while (v.size() < n) {
        double x = 0.0;
        switch (kind(gen)) {
            case 0: x = mant(gen) * std::pow(10.0, dec(gen)); break;
            case 1: {
                const std::uint64_t bits = gen();
                std::memcpy(&x, &bits, sizeof x);
                // Infinities and NaNs have no digits to compare. The continue goes to the while
                // loop and skips the push_back, which is why the loop tests the size instead of
                // counting passes.
                if (!std::isfinite(x)) continue;
                break;
            }
            case 2:
                // A 24-bit integer over a power of two is exact in binary and ends in a decimal 5:
                // 5 / 2**3 = 0.625 is a tie at two digits. The integer may be 0, so zeros occur in
                // the result.
                x = std::ldexp(static_cast<double>(gen() % (1u << 24)), -shift(gen)) * std::pow(10.0, small(gen));
                break;
            default: {
                // The added half makes a tie, which the next step leaves by one unit in the last
                // place. From 2.5, the neighbour below must round to 2 and the one above to 3 at
                // one digit.
                x = std::ldexp(static_cast<double>(gen() % (1u << 24)) + 0.5, -shift(gen));
                x = std::nextafter(x, (gen() & 1) ? 0.0 : 1e300);
                break;
            }
        }
        v.push_back((gen() & 1) ? -x : x);
    }
    return v;
}

TEST(RealFields, ShortDigitsEqualTheExactDigits) {
    for (double v : random_values(400000)) {
        const double a = std::fabs(v);
        // Zero has no leading significant digit, so it has no decimal exponent to compare.
        if (a == 0.0) continue;
        for (int p : {1, 4, 5, 8, 9, 12, 17, 18}) {
            std::uint64_t n = 0;
            int x10 = 0;
            // The short path may decline a value by returning false. That isn't a failure here;
            // only the digits it does deliver are held against the exact ones.
            if (!fmt::detail::sig_digits_short(a, p, n, x10)) continue;
            char want[32];
            const int wx = fmt::detail::sig_digits_exact(a, p, want);
            char got[32];
            // n holds the p digits as one integer and is taken apart from the right: p = 4 and n =
            // 1235 fill got[3] = '5' down to got[0] = '1'.
            for (int i = p - 1; i >= 0; --i, n /= 10) got[i] = static_cast<char>('0' + n % 10);
            const auto np = static_cast<std::size_t>(p);
            ASSERT_EQ(std::string(got, np), std::string(want, np))
                << v << " to " << p << " digits";
            // Digits alone would miss a wrong carry: 9.9996 to 4 digits rounds up to 1000, the
            // same digits as for 1.000, and only the exponent tells them apart.
            ASSERT_EQ(x10, wx) << v << " to " << p << " digits";
        }
    }
}

struct Desc {
    char code;  // 'F', 'E', 'G'
    int w, d, e, scale;
};

TEST(RealFields, ShortFieldsEqualTheExactFields) {
    // Widths must stay within the 80 bytes of got and want. Large negative scales leave few
    // significant digits: E64.40 with -30P keeps 40 - 30 = 10 of them, the rest being leading
    // zeros.
    const Desc descs[] = {
        {'G', 16, 8, 0, 1},  {'G', 12, 5, 0, 1},  {'G', 15, 8, 0, 0},  {'G', 10, 3, 0, 0},
        {'G', 14, 5, 3, 1},  {'G', 25, 17, 0, 1}, {'G', 9, 1, 0, 0},   {'G', 30, 18, 0, 1},
        {'E', 11, 4, 0, 0},  {'E', 12, 5, 0, 0},  {'E', 14, 6, 0, 0},  {'E', 15, 8, 0, 1},
        {'E', 12, 4, 0, 1},  {'E', 19, 5, 0, 1},  {'E', 14, 6, 0, 2},  {'E', 12, 4, 0, -1},
        {'E', 13, 4, 3, 0},  {'E', 10, 4, 1, 1},  {'E', 8, 2, 0, 0},   {'E', 7, 2, 0, 0},
        {'E', 26, 17, 0, 1}, {'E', 25, 18, 0, 0}, {'E', 64, 40, 0, -30}, {'E', 60, 41, 3, -35},
        {'F', 11, 4, 0, 0},  {'F', 12, 4, 0, 0},
        {'F', 16, 8, 0, 0},  {'F', 20, 2, 0, 0},  {'F', 8, 0, 0, 0},   {'F', 13, 5, 0, 0},
        {'F', 14, 4, 0, 1},  {'F', 14, 6, 0, -2}, {'F', 5, 2, 0, 0},   {'F', 4, 2, 0, 0},
        {'F', 40, 24, 0, 0}, {'F', 30, 20, 0, 3}, {'F', 64, 10, 0, 0}, {'F', 3, 0, 0, 0},
    };
    const std::vector<double> values = random_values(60000);
    char got[80], want[80];
    for (const Desc& c : descs) {
        for (double v : values) {
            switch (c.code) {
                case 'F':
                    fmt::detail::put_fix(got, c.w, c.d, c.scale, v);
                    fmt::detail::put_fix_exact(want, c.w, c.d, c.scale, v);
                    break;
                case 'E':
                    fmt::detail::put_exp(got, c.w, c.d, c.e, c.scale, v);
                    fmt::detail::put_exp_exact(want, c.w, c.d, c.e, c.scale, v);
                    break;
                default:
                    fmt::detail::put_gen(got, c.w, c.d, c.e, c.scale, v);
                    fmt::detail::put_gen_exact(want, c.w, c.d, c.e, c.scale, v);
                    break;
            }
            const std::size_t w = static_cast<std::size_t>(c.w);
            // Exactly w characters are compared, so neither buffer needs a terminator.
            ASSERT_EQ(std::string(got, w), std::string(want, w))
                << c.scale << "P" << c.code << c.w << "." << c.d << "E" << c.e << " of " << v;
        }
    }
}

}  // namespace
}  // namespace kesta
