// Field editing of integers and reals (I, F, E, G), the digit work behind
// every formatted record.  Digits are rounded correctly (an exact tie goes
// to the even digit), so a field is exact and independent of the locale.
//
// Forms, as the records of this system print them:
//   F   [-][0].ddd; the leading zero only when the field has room for it
//       (and always when there are no decimals); a negative value that
//       rounds to zero keeps its sign.  With a scale factor k < -d the
//       value is rounded to a multiple of 10**-(d+k) before it is scaled.
//   E   [-][0].ddddE+xx without scale factor, [-]d.ddddE+xx after 1P; an
//       exponent of three digits drops the letter (0.1000+100); Ee fixes
//       the number of exponent digits.
//   G   the F form (scale factor ignored) with 4 trailing blanks when the
//       value is zero or, rounded to d digits, lies in 0.1 <= |v| < 10**d,
//       else the E form (scale factor applied); the range boundaries are
//       computed in double arithmetic as gfortran computes them.
// Non-finite values print as NaN, Inf or Infinity right-aligned.
//
// Two digit paths give the same characters.  The short one, taken by
// nearly every field of the result files, rounds v * 10**k (|k| <= 27, at
// most 18 digits kept) to an integer in exact integer arithmetic: the
// double's 53-bit mantissa times 5**k, or divided by 5**-k, then shifted by
// its binary exponent, the remainder deciding the rounding.  The field is
// assembled right to left in a blank local line and copied out once.  The
// exact path takes its digits from to_chars, for every other value and
// descriptor.
#include "io/edit.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kesta::fmt::detail {

namespace {

// Scratch characters for one conversion: on the stack unless the field asks
// for an unusually long digit string.
class Scratch {
public:
    explicit Scratch(std::size_t n) {
        if (n > sizeof(small_)) {
            big_.resize(n);
            p_ = big_.data();
            n_ = n;
        } else {
            p_ = small_;
            n_ = sizeof(small_);
        }
    }
    char* data() { return p_; }
    char* end() { return p_ + n_; }

private:
    char small_[400];
    std::string big_;
    char* p_;
    std::size_t n_;
};

// Right-aligns the `len` characters at `s` in a field of w.
void right_align(char* out, int w, const char* s, int len) {
    const int pad = w - len;
    std::memset(out, ' ', static_cast<std::size_t>(pad));
    std::memcpy(out + pad, s, static_cast<std::size_t>(len));
}

void put_infnan(char* out, int w, double v) {
    if (std::isnan(v)) {
        if (w < 3) return put_stars(out, w);
        return right_align(out, w, "NaN", 3);
    }
    const bool neg = std::signbit(v);
    if (w < 3 || (neg && w == 3)) return put_stars(out, w);
    if (neg) {
        if (w >= 9) return right_align(out, w, "-Infinity", 9);
        return right_align(out, w, "-Inf", 4);
    }
    if (w >= 8) return right_align(out, w, "Infinity", 8);
    return right_align(out, w, "Inf", 3);
}

// 10**k by repeated multiplication (exact up to 10**22).
constexpr double EXACT_POW10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
double power_of_ten(int k) {
    if (k >= 0 && k <= 22) return EXACT_POW10[k];
    double r = 1.0;
    for (int i = 0; i < k; ++i) r *= 10.0;
    return r;
}

// 1 - 0.5 / 10**d for d = 0..22, as computed at run time.
constexpr std::array<double, 23> make_rounded_below_one() {
    std::array<double, 23> r{};
    for (int d = 0; d <= 22; ++d) r[static_cast<std::size_t>(d)] = 1.0 - 0.5 / EXACT_POW10[d];
    return r;
}
constexpr std::array<double, 23> ROUNDED_BELOW_ONE = make_rounded_below_one();

// |v| rounded to a multiple of 10**u, u >= 1 (ties to the even multiple),
// as the decimal digits of the integer |v| / 10**u.  A double has at most
// 767 significant decimal digits, so the 767 digits of to_chars are exact.
std::string rounded_multiple(double v, int u) {
    const double a = std::fabs(v);
    if (a == 0.0) return "0";
    Scratch tmp(800);
    const auto r = std::to_chars(tmp.data(), tmp.end(), a, std::chars_format::scientific, 766);
    std::string digits;
    const char* s = tmp.data();
    for (; s < r.ptr && *s != 'e'; ++s)
        if (*s != '.') digits.push_back(*s);
    int x10 = 0;
    std::from_chars(s + 1 + (s[1] == '+' ? 1 : 0), r.ptr, x10);
    // a = 0.d1d2... * 10**(x10 + 1): the digits above 10**u are the first n.
    const int n = x10 + 1 - u;
    if (n < 0) return "0";
    std::string kept = digits.substr(0, static_cast<std::size_t>(n));
    const char next = digits[static_cast<std::size_t>(n)];
    bool up = next > '5';
    if (next == '5') {
        const bool exact_half = digits.find_first_not_of('0', static_cast<std::size_t>(n) + 1) ==
                                std::string::npos;
        up = !exact_half || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    }
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    return kept.empty() ? "0" : kept;
}

// ---- short digits ---------------------------------------------------------

using u128 = unsigned __int128;

// 5**k for k = 0..27 (5**27 < 2**63).
constexpr int POW5_MAX = 27;
constexpr std::array<std::uint64_t, POW5_MAX + 1> make_pow5() {
    std::array<std::uint64_t, POW5_MAX + 1> p{};
    std::uint64_t x = 1;
    for (int k = 0; k <= POW5_MAX; ++k, x *= 5) p[static_cast<std::size_t>(k)] = x;
    return p;
}
constexpr std::array<std::uint64_t, POW5_MAX + 1> POW5 = make_pow5();

// q rounded by the remainder r of the divisor den (ties to the even q).
u128 round_quotient(u128 q, u128 r, u128 den) {
    const u128 twice = r << 1;  // r < den < 2**127
    return q + ((twice > den || (twice == den && (q & 1))) ? 1 : 0);
}

// a * 10**k rounded to the nearest integer, ties to even, in exact integer
// arithmetic: a = m * 2**e2, 10**k = 5**k * 2**k.  False when |k| > 27 or
// the result does not fit 64 bits.  a >= 0 and finite.
[[gnu::always_inline]] inline bool round_scaled(double a, int k, std::uint64_t& n) {
    if (k > POW5_MAX || k < -POW5_MAX) return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int be = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = be == 0 ? frac : frac | (std::uint64_t{1} << 52);
    const int e2 = (be == 0 ? 1 : be) - 1075;
    if (m == 0) {
        n = 0;
        return true;
    }
    u128 q = 0;
    if (k >= 0) {
        const u128 prod = static_cast<u128>(m) * POW5[static_cast<std::size_t>(k)];  // < 2**117
        const int s = e2 + k;
        if (s >= 0) {
            if (s >= 64 || (prod >> (64 - s)) != 0) return false;
            n = static_cast<std::uint64_t>(prod << s);
            return true;
        }
        const int t = -s;
        if (t >= 120) {
            n = 0;  // below a half
            return true;
        }
        // prod / 2**t in 64-bit halves: quotient, remainder (rh, rl) and
        // the half (hh, hl) of the divisor.
        const auto hi = static_cast<std::uint64_t>(prod >> 64);
        const auto lo = static_cast<std::uint64_t>(prod);
        std::uint64_t quot = 0, rh = 0, rl = 0, hh = 0, hl = 0;
        if (t < 64) {
            if ((hi >> t) != 0) return false;
            quot = (hi << (64 - t)) | (lo >> t);
            rl = lo & ((std::uint64_t{1} << t) - 1);
            hl = std::uint64_t{1} << (t - 1);
        } else {
            const int u = t - 64;
            quot = hi >> u;
            rh = u == 0 ? 0 : hi & ((std::uint64_t{1} << u) - 1);
            rl = lo;
            if (u == 0) {
                hl = std::uint64_t{1} << 63;
            } else {
                hh = std::uint64_t{1} << (u - 1);
            }
        }
        const bool above = rh > hh || (rh == hh && rl > hl);
        const bool tie = rh == hh && rl == hl;
        if (above || (tie && (quot & 1))) {
            if (quot == ~std::uint64_t{0}) return false;
            ++quot;
        }
        n = quot;
        return true;
    } else {
        // a * 10**k = m * 2**s / 5**j with j = -k, s = e2 - j.
        const std::uint64_t p5 = POW5[static_cast<std::size_t>(-k)];
        const int s = e2 + k;
        if (s >= 0) {
            if (s > 74) return false;
            const u128 num = static_cast<u128>(m) << s;
            q = round_quotient(num / p5, num % p5, p5);
        } else {
            const int t = -s;
            if (t > 64) {
                n = 0;  // the divisor exceeds 2**65 > 2 * m: below a half
                return true;
            }
            const u128 den = static_cast<u128>(p5) << t;
            if ((den >> 64) == 0) {
                const auto d64 = static_cast<std::uint64_t>(den);
                q = round_quotient(m / d64, m % d64, den);
            } else {
                q = round_quotient(0, m, den);
            }
        }
    }
    if ((q >> 64) != 0) return false;
    n = static_cast<std::uint64_t>(q);
    return true;
}

constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the last `count` decimal digits of n before b (right to left) and
// drops them from n; returns the new start.
[[gnu::always_inline]] inline char* digits_before(char* b, std::uint64_t& n, int count) {
    for (; count > 0 && n > 0xFFFFFFFFu; --count) {
        *--b = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (count <= 0) return b;
    auto m = static_cast<std::uint32_t>(n);  // 32-bit arithmetic for the rest
    for (; count >= 2; count -= 2) {
        b -= 2;
        std::memcpy(b, DIGIT_PAIRS + 2 * (m % 100), 2);
        m /= 100;
    }
    if (count == 1) {
        *--b = static_cast<char>('0' + m % 10);
        m /= 10;
    }
    n = m;
    return b;
}

// Writes all digits of n before b (none for 0); returns the new start.
char* all_digits_before(char* b, std::uint64_t n) {
    while (n > 0xFFFFFFFFu) {
        *--b = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    auto m = static_cast<std::uint32_t>(n);
    for (; m >= 100; m /= 100) {
        b -= 2;
        std::memcpy(b, DIGIT_PAIRS + 2 * (m % 100), 2);
    }
    if (m >= 10) {
        b -= 2;
        std::memcpy(b, DIGIT_PAIRS + 2 * m, 2);
    } else if (m > 0) {
        *--b = static_cast<char>('0' + m);
    }
    return b;
}

// floor(log10 a) or one less, for a normal positive double.
int log10_estimate(double a) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;  // floor(log2 a)
    return (e * 1262611) >> 22;  // floor(e * log10 2) for |e| <= 1100
}

// a rounded to p significant digits (sig_digits_short).
[[gnu::always_inline]] inline bool sig_short(double a, int p, std::uint64_t& n, int& x10) {
    if (p < 1 || p > 18 || !(a >= DBL_MIN) || !(a <= DBL_MAX)) return false;
    int e10 = log10_estimate(a);
    const std::uint64_t low = POW5[static_cast<std::size_t>(p - 1)] << (p - 1);  // 10**(p-1)
    const std::uint64_t high = low * 10;
    for (int tries = 0; tries < 3; ++tries) {
        if (!round_scaled(a, p - 1 - e10, n)) return false;
        if (n > high) {
            ++e10;  // 10**(e10+1) <= a
            continue;
        }
        if (n < low) {
            --e10;  // 10**e10 > a
            continue;
        }
        x10 = e10 + 1;
        if (n == high) {
            // Rounded up to the next decade, or 10**(e10+1) <= a that rounds
            // to it: either way 0.100...0 * 10**(e10+2).
            n = low;
            ++x10;
        }
        return true;
    }
    return false;
}

}  // namespace

bool sig_digits_short(double a, int p, std::uint64_t& n, int& x10) { return sig_short(a, p, n, x10); }

int sig_digits_exact(double a, int p, char* digits) {
    Scratch tmp(static_cast<std::size_t>(p) + 16);
    auto r = std::to_chars(tmp.data(), tmp.end(), a, std::chars_format::scientific, p - 1);
    const char* s = tmp.data();
    int n = 0;
    while (s < r.ptr && *s != 'e') {
        if (*s != '.') digits[n++] = *s;
        ++s;
    }
    // s points at 'e'
    int x10 = 0;
    std::from_chars(s + 1 + (s[1] == '+' ? 1 : 0), r.ptr, x10);
    return x10 + 1;
}

void put_stars(char* out, int w) {
    if (w > 0) std::memset(out, '*', static_cast<std::size_t>(w));
}

void put_blanks(char* out, int w) {
    if (w > 0) std::memset(out, ' ', static_cast<std::size_t>(w));
}

void put_int(char* out, int w, int m, std::int64_t v) {
    if (w <= 0) return;
    if (m == 0 && v == 0) return put_blanks(out, w);
    const bool neg = v < 0;
    std::uint64_t u = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char digits[24];
    int nd = 0;
    do {
        digits[nd++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    const int shown = m > nd ? m : nd;
    const int len = shown + (neg ? 1 : 0);
    if (len > w) return put_stars(out, w);
    char* p = out;
    for (int i = 0; i < w - len; ++i) *p++ = ' ';
    if (neg) *p++ = '-';
    for (int i = nd; i < shown; ++i) *p++ = '0';
    while (nd > 0) *p++ = digits[--nd];
}

namespace {

// ---- fields by the exact path ----------------------------------------------

void fix_exact(char* out, int w, int d, int scale, double v) {
    if (w <= 0) return;
    if (!std::isfinite(v)) return put_infnan(out, w, v);
    const int q = d + scale;  // decimals of the unscaled value (negative: a multiple of 10**-q)
    if (d < 0) return put_stars(out, w);
    const double a = std::fabs(v);
    // A value whose integer part surely has more than w digits is not
    // converted at all.
    if (a >= 1.0) {
        const int e2 = std::ilogb(a);
        if (static_cast<long>(e2) * 30103 / 100000 + 1 + scale > w) return put_stars(out, w);
    }
    // Digits of v * 10**scale: integer part and d decimals.
    std::string ints, fracs;
    const bool neg = std::signbit(v);
    if (q < 0) {
        // The value rounds to a multiple of 10**-q, whose last d digits are
        // the decimals once it is scaled.
        const std::string n = rounded_multiple(v, -q);
        const std::size_t dd = static_cast<std::size_t>(d);
        if (n.size() > dd) {
            ints.assign(n, 0, n.size() - dd);
            fracs.assign(n, n.size() - dd, dd);
        } else {
            fracs.assign(dd - n.size(), '0');
            fracs.append(n);
        }
    } else {
        Scratch tmp(static_cast<std::size_t>(w) + static_cast<std::size_t>(std::abs(scale)) +
                    static_cast<std::size_t>(d) + 16);
        auto r = std::to_chars(tmp.data(), tmp.end(), v, std::chars_format::fixed, q);
        if (r.ec != std::errc()) return put_stars(out, w);
        const char* s = tmp.data();
        if (*s == '-') ++s;
        const char* point =
            static_cast<const char*>(std::memchr(s, '.', static_cast<std::size_t>(r.ptr - s)));
        const char* int_end = point ? point : r.ptr;
        // All digits in one run: integer digits then q decimals.
        std::string_view ip(s, static_cast<std::size_t>(int_end - s));
        std::string_view fp = point ? std::string_view(point + 1,
                                                       static_cast<std::size_t>(r.ptr - point - 1))
                                    : std::string_view();
        if (scale == 0) {
            ints.assign(ip);
            fracs.assign(fp);
        } else if (scale > 0) {
            ints.assign(ip);
            ints.append(fp.substr(0, static_cast<std::size_t>(scale)));
            fracs.assign(fp.substr(static_cast<std::size_t>(scale)));
        } else {
            const std::size_t k = static_cast<std::size_t>(-scale);
            std::string padded(ip);
            if (padded.size() < k) padded.insert(0, k - padded.size(), '0');
            ints.assign(padded, 0, padded.size() - k);
            fracs.assign(padded, padded.size() - k, k);
            fracs.append(fp);
        }
    }
    std::size_t lead = 0;
    while (lead < ints.size() && ints[lead] == '0') ++lead;
    std::string_view iv(ints.data() + lead, ints.size() - lead);

    int need = (neg ? 1 : 0) + static_cast<int>(iv.size()) + 1 + d;
    bool zero = false;
    if (iv.empty()) {
        if (d == 0) {
            zero = true;  // at least one digit
            ++need;
        } else if (need < w) {
            zero = true;
            ++need;
        }
    }
    if (need > w) return put_stars(out, w);
    char* p = out;
    for (int i = 0; i < w - need; ++i) *p++ = ' ';
    if (neg) *p++ = '-';
    if (zero) *p++ = '0';
    std::memcpy(p, iv.data(), iv.size());
    p += iv.size();
    *p++ = '.';
    std::memcpy(p, fracs.data(), static_cast<std::size_t>(d));
}

void exp_exact(char* out, int w, int d, int e, int scale, double v) {
    if (w <= 0) return;
    if (!std::isfinite(v)) return put_infnan(out, w, v);
    // Significant digits shown: d + k with k <= 0, d + 1 with k > 0.
    if (d < 0 || scale <= -d || scale >= d + 2) return put_stars(out, w);
    const int p = scale > 0 ? d + 1 : d + scale;
    if (p < 1) return put_stars(out, w);
    Scratch tmp(static_cast<std::size_t>(p) + 8);
    char* digits = tmp.data();
    int ex = 0;
    if (v == 0.0) {
        std::memset(digits, '0', static_cast<std::size_t>(p));
    } else {
        ex = sig_digits_exact(std::fabs(v), p, digits) - scale;
    }
    const bool neg = std::signbit(v);

    // Exponent part.
    char exs[16];
    int exn = 0;
    const int aex = std::abs(ex);
    if (e > 0) {
        if (e > 12) return put_stars(out, w);
        if (e < 4) {
            const int lim = e == 1 ? 10 : e == 2 ? 100 : 1000;
            if (aex >= lim) return put_stars(out, w);
        }
        exs[exn++] = 'E';
        exs[exn++] = ex < 0 ? '-' : '+';
        for (int i = e - 1, t = aex; i >= 0; --i) {
            exs[exn + i] = static_cast<char>('0' + t % 10);
            t /= 10;
        }
        exn += e;
    } else if (aex <= 99) {
        exs[exn++] = 'E';
        exs[exn++] = ex < 0 ? '-' : '+';
        exs[exn++] = static_cast<char>('0' + aex / 10);
        exs[exn++] = static_cast<char>('0' + aex % 10);
    } else if (aex <= 999) {
        exs[exn++] = ex < 0 ? '-' : '+';
        exs[exn++] = static_cast<char>('0' + aex / 100);
        exs[exn++] = static_cast<char>('0' + aex / 10 % 10);
        exs[exn++] = static_cast<char>('0' + aex % 10);
    } else {
        return put_stars(out, w);
    }

    // Mantissa: k <= 0: [0].{-k zeros}{p digits}; k > 0: {k digits}.{rest}.
    const int mant = scale > 0 ? p + 1 : 1 + (-scale) + p;
    int need = (neg ? 1 : 0) + mant + exn;
    bool zero = false;
    if (scale <= 0 && need < w) {
        zero = true;
        ++need;
    }
    if (need > w) return put_stars(out, w);
    char* o = out;
    for (int i = 0; i < w - need; ++i) *o++ = ' ';
    if (neg) *o++ = '-';
    if (scale > 0) {
        std::memcpy(o, digits, static_cast<std::size_t>(scale));
        o += scale;
        *o++ = '.';
        std::memcpy(o, digits + scale, static_cast<std::size_t>(p - scale));
        o += p - scale;
    } else {
        if (zero) *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -scale; ++i) *o++ = '0';
        std::memcpy(o, digits, static_cast<std::size_t>(p));
        o += p;
    }
    std::memcpy(o, exs, static_cast<std::size_t>(exn));
}

// ---- fields by the short path ----------------------------------------------

// The fields of at most 64 characters are built here, right-aligned.
constexpr int LINE = 72;

// The last w characters of the line to out, for the usual widths in two
// overlapping moves of fixed size.
[[gnu::always_inline]] inline void copy_field(char* out, const char* line_end, int w) {
    const char* src = line_end - w;
    const auto n = static_cast<std::size_t>(w);
    if (n >= 16 && n <= 32) {
        std::memcpy(out, src, 16);
        std::memcpy(out + n - 16, src + n - 16, 16);
    } else if (n >= 8 && n < 16) {
        std::memcpy(out, src, 8);
        std::memcpy(out + n - 8, src + n - 8, 8);
    } else {
        std::memcpy(out, src, n);
    }
}

// A zero before the point: never, when the field has room for it, always.
enum class Lead { Never, WhenRoom, Always };

// The line from b to end with the leading zero and the sign, right-aligned
// in the w characters at out, or asterisks when it does not fit.
[[gnu::always_inline]] inline void finish_field(char* out, int w, char* b, char* end, bool neg,
                                                Lead lead) {
    int need = static_cast<int>(end - b) + (neg ? 1 : 0);
    if (lead == Lead::Always || (lead == Lead::WhenRoom && need < w)) {
        *--b = '0';
        ++need;
    }
    if (need > w) return put_stars(out, w);
    if (neg) *--b = '-';
    copy_field(out, end, w);
}

// Fw.d with d <= 24 and d + k >= 0 (at most 47 characters reach the line);
// false leaves the field to the exact path.
bool fix_short(char* out, int w, int d, int scale, double v) {
    const int q = d + scale;
    if (w > 64 || d < 0 || d > 24 || q < 0 || !std::isfinite(v)) return false;
    std::uint64_t n = 0;
    if (!round_scaled(std::fabs(v), q, n)) return false;
    // n / 10**d: d decimals, the point, the integer digits.
    char line[LINE];
    std::memset(line, ' ', sizeof line);
    char* const end = line + LINE;
    char* b = digits_before(end, n, d);
    *--b = '.';
    const bool has_int = n != 0;
    b = all_digits_before(b, n);
    const Lead lead = has_int ? Lead::Never : d == 0 ? Lead::Always : Lead::WhenRoom;
    finish_field(out, w, b, end, std::signbit(v), lead);
    return true;
}

// [kP]Ew.d[Ee] with at most 18 significant digits; false leaves the field
// to the exact path.
bool exp_short(char* out, int w, int d, int e, int scale, double v) {
    // At most 14 exponent and d + 3 other characters reach the line.
    if (w > 64 || d < 0 || d > 40 || scale <= -d || scale >= d + 2 || e > 12 || !std::isfinite(v))
        return false;
    const int p = scale > 0 ? d + 1 : d + scale;
    if (p > 18) return false;
    std::uint64_t n = 0;
    int ex = 0;
    if (v != 0.0) {
        int x10 = 0;
        if (!sig_short(std::fabs(v), p, n, x10)) return false;
        ex = x10 - scale;
    }
    char line[LINE];
    std::memset(line, ' ', sizeof line);
    char* const end = line + LINE;
    char* b = end;
    // Exponent part.
    std::uint64_t aex = static_cast<std::uint64_t>(std::abs(ex));
    const char sign = ex < 0 ? '-' : '+';
    if (e > 0) {
        if (e < 4 && aex >= (e == 1 ? 10u : e == 2 ? 100u : 1000u)) {
            put_stars(out, w);
            return true;
        }
        b = digits_before(b, aex, e);
        *--b = sign;
        *--b = 'E';
    } else if (aex <= 99) {
        b = digits_before(b, aex, 2);
        *--b = sign;
        *--b = 'E';
    } else if (aex <= 999) {
        b = digits_before(b, aex, 3);
        *--b = sign;
    } else {
        put_stars(out, w);
        return true;
    }
    // Mantissa: k <= 0: [0].{-k zeros}{p digits}; k > 0: {k digits}.{rest}.
    if (scale > 0) {
        b = digits_before(b, n, p - scale);
        *--b = '.';
        b = digits_before(b, n, scale);
    } else {
        b = digits_before(b, n, p);
        for (int i = 0; i < -scale; ++i) *--b = '0';
        *--b = '.';
    }
    finish_field(out, w, b, end, std::signbit(v), scale <= 0 ? Lead::WhenRoom : Lead::Never);
    return true;
}

void gen(char* out, int w, int d, int e, int scale, double v, bool exact) {
    if (w <= 0) return;
    if (!std::isfinite(v)) return put_infnan(out, w, v);
    const auto exp_form = [&] {
        if (exact || !exp_short(out, w, d, e, scale, v)) exp_exact(out, w, d, e, scale, v);
    };
    if (d <= 0) return exp_form();
    const int n = e > 0 ? e + 2 : 4;
    const double m = std::fabs(v);
    int decimals = d - 1;
    if (m != 0.0) {
        // The ranges 10**(s-1) - 0.5*10**(s-1-d) <= |v| < 10**s - 0.5*10**(s-d)
        // are tested in double arithmetic, as gfortran does: a value that
        // lies a rounding error below a range boundary counts as above it.
        const double exp_d = power_of_ten(d);
        const double r_sc = d <= 22 ? ROUNDED_BELOW_ONE[static_cast<std::size_t>(d)] : 1.0 - 0.5 / exp_d;
        if (m < 0.1 * r_sc || 0.5 >= exp_d - m) return exp_form();
        // s is the first of 0..d with m < 10**s * r_sc; the search starts
        // near it, at floor(log10 m) + 1 or one less.
        int s = std::max(0, std::min(d, log10_estimate(m) + 1));
        while (s > 0 && m < power_of_ten(s - 1) * r_sc) --s;
        while (s <= d && !(m < power_of_ten(s) * r_sc)) ++s;
        if (s > d) return exp_form();
        decimals = d - s;
    }
    const int f = w - n;  // the F field, then n blanks
    if (f < 1) return put_stars(out, w);
    if (exact || !fix_short(out, f, decimals, 0, v)) fix_exact(out, f, decimals, 0, v);
    if (out[0] == '*') return put_stars(out, w);
    if (n == 4) {
        std::memcpy(out + f, "    ", 4);
    } else {
        put_blanks(out + f, n);
    }
}

}  // namespace

void put_fix(char* out, int w, int d, int scale, double v) {
    if (w > 0 && !fix_short(out, w, d, scale, v)) fix_exact(out, w, d, scale, v);
}

void put_exp(char* out, int w, int d, int e, int scale, double v) {
    if (w > 0 && !exp_short(out, w, d, e, scale, v)) exp_exact(out, w, d, e, scale, v);
}

void put_gen(char* out, int w, int d, int e, int scale, double v) { gen(out, w, d, e, scale, v, false); }

void put_fix_exact(char* out, int w, int d, int scale, double v) { fix_exact(out, w, d, scale, v); }

void put_exp_exact(char* out, int w, int d, int e, int scale, double v) {
    exp_exact(out, w, d, e, scale, v);
}

void put_gen_exact(char* out, int w, int d, int e, int scale, double v) { gen(out, w, d, e, scale, v, true); }

}  // namespace kesta::fmt::detail
