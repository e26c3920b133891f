// Field editing of integers and reals (I, F, E, G), the digit work behind
// every formatted record.  Digits come from std::to_chars, which rounds
// correctly (an exact tie goes to the even digit), so a field is exact and
// independent of the locale.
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
#include "io/edit.h"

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

// Decimal digits of the value rounded to `p` significant digits, and the
// exponent x of the form 0.d1d2...dp * 10**x.  v is finite and non-zero.
int sig_digits(double v, int p, char* digits) {
    Scratch tmp(static_cast<std::size_t>(p) + 16);
    auto r = std::to_chars(tmp.data(), tmp.end(), std::fabs(v), std::chars_format::scientific, p - 1);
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

// 10**k by repeated multiplication (exact up to 10**22).
double power_of_ten(int k) {
    double r = 1.0;
    for (int i = 0; i < k; ++i) r *= 10.0;
    return r;
}

}  // namespace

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

void put_fix(char* out, int w, int d, int scale, double v) {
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

void put_exp(char* out, int w, int d, int e, int scale, double v) {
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
        ex = sig_digits(v, p, digits) - scale;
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

void put_gen(char* out, int w, int d, int e, int scale, double v) {
    if (w <= 0) return;
    if (!std::isfinite(v)) return put_infnan(out, w, v);
    if (d <= 0) return put_exp(out, w, d, e, scale, v);
    const int n = e > 0 ? e + 2 : 4;
    const double m = std::fabs(v);
    int decimals = d - 1;
    if (m != 0.0) {
        // The ranges 10**(s-1) - 0.5*10**(s-1-d) <= |v| < 10**s - 0.5*10**(s-d)
        // are tested in double arithmetic, as gfortran does: a value that
        // lies a rounding error below a range boundary counts as above it.
        const double exp_d = power_of_ten(d);
        const double r_sc = 1.0 - 0.5 / exp_d;
        if (m < 0.1 * r_sc || 0.5 >= exp_d - m) return put_exp(out, w, d, e, scale, v);
        int s = 0;
        while (s <= d && !(m < power_of_ten(s) * r_sc)) ++s;
        if (s > d) return put_exp(out, w, d, e, scale, v);
        decimals = d - s;
    }
    if (w - n < 1) return put_stars(out, w);
    put_fix(out, w - n, decimals, 0, v);
    if (out[0] == '*') return put_stars(out, w);
    put_blanks(out + (w - n), n);
}

}  // namespace kesta::fmt::detail
