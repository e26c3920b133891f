// Record writers: fixed-width fields appended to the open record of a file
// (WRREAL ... WRTRIM), the record end WREOL, and the line-buffer writers
// BUFREAL and BUFBLNK.  The writers keep no state; the open record belongs
// to the file table.
#include "io/writers.h"

#include <array>
#include <cmath>
#include <cstring>

#include "io/edit.h"
#include "io/files.h"
#include "io/format.h"

namespace kesta {

namespace {

// A text argument of fixed length n: cut or padded with blanks.
void put_fixed_text(int file, std::string_view text, std::size_t n) {
    if (text.size() >= n) {
        io::put(file, text.substr(0, n));
    } else {
        io::put(file, text);
        io::put_blanks(file, static_cast<int>(n - text.size()));
    }
}

// 10**k rounded to single precision and widened, for k = -40..40: the
// magnitude bounds of the real fields.
const std::array<double, 81> POW10_SINGLE = [] {
    std::array<double, 81> t{};
    for (int k = -40; k <= 40; ++k)
        t[static_cast<std::size_t>(k + 40)] = static_cast<double>(static_cast<float>(std::pow(10.0, k)));
    return t;
}();

double pow10_single(int k) {
    if (k >= -40 && k <= 40) return POW10_SINGLE[static_cast<std::size_t>(k + 40)];
    return static_cast<double>(static_cast<float>(std::pow(10.0, k)));
}

// Form of a real by magnitude: 0 (and |v| < 1e-50) as +0 in Fw.d; between
// the bounds 10**(1-d) (10**(3-d) for the line buffer) and 10**d, both as
// single-precision values, the fixed form Fw.n with n = d - k decimals,
// k = the integer part of log10|v| (one less below 1), as long as
// n <= d + 2; every other value in 1PEw.d.  The w > 0 characters go to out.
void put_real_field(char* out, int w, int d, double v, bool buffer_form) {
    if (v == 0.0 || std::fabs(v) < 1e-50) return fmt::detail::put_fix(out, w, d, 0, 0.0);
    if (std::isnan(v)) return fmt::detail::put_exp(out, w, d, -1, 1, v);
    const double low = pow10_single(buffer_form ? 3 - d : 1 - d);
    const double high = pow10_single(d);
    const double a = std::fabs(v);
    if (a <= low || a >= high) return fmt::detail::put_exp(out, w, d, -1, 1, v);
    const double t = std::trunc(std::log10(a));
    const int k = t >= 0.0 ? static_cast<int>(t) : static_cast<int>(t) - 1;
    const int n = d - k;
    if (n <= d + 2) return fmt::detail::put_fix(out, w, n, 0, v);
    return fmt::detail::put_exp(out, w, d, -1, 1, v);
}

// A field of w > 0 characters: on the stack unless unusually wide.
class FieldChars {
public:
    explicit FieldChars(int w) : w_(static_cast<std::size_t>(w)) {
        if (w_ > sizeof small_) big_.assign(w_, ' ');
    }
    char* data() { return big_.empty() ? small_ : big_.data(); }
    std::string_view view() { return {data(), w_}; }

private:
    std::size_t w_;
    char small_[64];
    std::string big_;
};

}  // namespace

std::string real_field(int w, int d, double v, bool buffer_form) {
    if (w <= 0) return {};
    std::string s(static_cast<std::size_t>(w), ' ');
    put_real_field(s.data(), w, d, v, buffer_form);
    return s;
}

void WRREAL(int file, int w, int d, double v) {
    if (w <= 0) return;
    if (!std::isfinite(v)) io::note_nonfinite(file);
    FieldChars f(w);
    put_real_field(f.data(), w, d, v, false);
    io::put(file, f.view());
}

void WRINT(int file, int w, int v) { io::put(file, fmt::edit_int(v, w)); }

void WRBLNK(int file, int n) {
    if (n >= 1) io::put_blanks(file, n);
}

void WRA10(int file, std::string_view text10) {
    io::put(file, " ");
    put_fixed_text(file, text10, 10);
    io::put(file, " ");
}

void WRA6(int file, std::string_view text6) {
    io::put(file, " ");
    put_fixed_text(file, text6, 6);
    io::put(file, " ");
}

void WRA1(int file, char c) { io::put(file, std::string_view(&c, 1)); }

void WRA2(int file, std::string_view text2) { put_fixed_text(file, text2, 2); }

void WRA3(int file, std::string_view text3) { put_fixed_text(file, text3, 3); }

void WRTRIM(int file, std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    if (n > 0) io::put(file, text.substr(0, n));
}

void WREOL(int file) {
    io::put(file, " ");
    io::end_record(file);
}

// The w characters of the field go to the buffer after the counter.
// Characters that would fall outside the caller's buffer are not written;
// the counter still advances by w.
void BUFREAL(std::span<char> buf, int w, int d, double v, int& pos) {
    if (w > 0) {
        FieldChars f(w);
        put_real_field(f.data(), w, d, v, true);
        const char* field = f.data();
        for (int i = 0; i < w; ++i) {
            const long at = static_cast<long>(pos) + i;
            if (at >= 0 && static_cast<std::size_t>(at) < buf.size())
                buf[static_cast<std::size_t>(at)] = field[i];
        }
    }
    pos += w;
}

void BUFBLNK(std::span<char> buf, int n, int& pos) {
    for (int i = 0; i < n; ++i) {
        const long at = static_cast<long>(pos) + i;
        if (at >= 0 && static_cast<std::size_t>(at) < buf.size()) buf[static_cast<std::size_t>(at)] = ' ';
    }
    pos += n;
}

}  // namespace kesta
