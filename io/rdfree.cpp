// Free-format reads and fixed text lines of the input data file.
//
// A read walks its lines with a small cursor: a value is scanned in place in
// the current line (no copy per value), a repeat count "r*" is remembered
// with its value until its copies are used, and the next line is fetched only
// when an item still needs a value.  A line end counts as a blank, so blanks,
// line ends and at most one comma between two values make one separator;
// a comma with nothing but blanks or line ends after the previous separator
// (or at the start of the read) is a null value.
//
// Writes only the items it is given; no state outlives a call.
#include "io/rdfree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "io/files.h"

namespace kesta::io {

bool UnitLines::next(std::string& line) { return read_line(unit_, line); }

int UnitLines::line_number() const { return io::line_number(unit_); }

bool UnitLines::overlong() const { return io::line_overlong(unit_); }

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Ends an undelimited value.
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The line without a trailing carriage return.
void strip_cr(std::string& line) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
}

enum class Got { Value, Null, Slash, Eof, Bad };

struct Cursor {
    explicit Cursor(LineSource& s) : src(s) {}

    LineSource& src;
    std::string line;
    std::size_t pos = 0;
    bool have_line = false;
    bool need_sep = false;       // a value was taken and its separator not yet passed
    int repeat_left = 0;         // copies of a repeated value still to hand out
    bool repeat_null = false;    // the repeated value is a null ("r*")
    std::string_view repeat_value;

    bool fetch_line() {
        if (!src.next(line)) return false;
        strip_cr(line);
        pos = 0;
        have_line = true;
        return true;
    }

    // Moves to the next character that is not a blank, crossing line ends;
    // false at the end of the input.
    bool skip_blanks() {
        if (!have_line && !fetch_line()) return false;
        for (;;) {
            while (pos < line.size() && is_blank(line[pos])) ++pos;
            if (pos < line.size()) return true;
            if (!fetch_line()) return false;
        }
    }

    // Ends a quoted value that opens at `start`; npos when the line ends first.
    std::size_t quoted_end(std::size_t start) const {
        const char q = line[start];
        std::size_t i = start + 1;
        while (i < line.size()) {
            if (line[i] == q) {
                if (i + 1 < line.size() && line[i + 1] == q) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return std::string_view::npos;
    }

    std::size_t undelimited_end(std::size_t start) const {
        std::size_t i = start;
        while (i < line.size() && !ends_value(line[i])) ++i;
        return i;
    }

    // The next value of the read: its characters in `v` (a quoted value keeps
    // its delimiters), a null, the slash that ends the read, the end of the
    // input, or a malformed value (its characters in `v`).
    Got next(std::string_view& v) {
        if (repeat_left > 0) {
            --repeat_left;
            v = repeat_value;
            return repeat_null ? Got::Null : Got::Value;
        }
        if (need_sep) {
            need_sep = false;
            if (!skip_blanks()) return Got::Eof;
            if (line[pos] == ',') ++pos;
        }
        if (!skip_blanks()) return Got::Eof;
        const std::string_view ln(line);
        const std::size_t start = pos;
        const char c = ln[start];
        if (c == '/') return Got::Slash;
        if (c == ',') {
            ++pos;
            v = {};
            return Got::Null;
        }

        // A repeat count: digits directly followed by an asterisk.
        std::size_t vstart = start;
        int count = 1;
        std::size_t d = start;
        while (d < ln.size() && is_digit(ln[d])) ++d;
        if (d > start && d < ln.size() && ln[d] == '*') {
            const auto r = std::from_chars(ln.data() + start, ln.data() + d, count);
            const std::size_t after = d + 1;
            if (r.ec != std::errc() || count <= 0) {
                const std::size_t e = after < ln.size() && (ln[after] == '\'' || ln[after] == '"')
                                          ? std::min(quoted_end(after), ln.size())
                                          : undelimited_end(after);
                v = ln.substr(start, e - start);
                pos = e;
                return Got::Bad;
            }
            vstart = after;
            if (vstart >= ln.size() || ends_value(ln[vstart])) {
                // r* : r null values.
                pos = vstart;
                need_sep = true;
                repeat_left = count - 1;
                repeat_null = true;
                v = {};
                return Got::Null;
            }
        }

        std::size_t end;
        if (ln[vstart] == '\'' || ln[vstart] == '"') {
            end = quoted_end(vstart);
            if (end == std::string_view::npos) {
                v = ln.substr(start);
                pos = ln.size();
                return Got::Bad;
            }
        } else {
            end = undelimited_end(vstart);
        }
        v = ln.substr(vstart, end - vstart);
        pos = end;
        need_sep = true;
        repeat_left = count - 1;
        repeat_null = false;
        repeat_value = v;
        return Got::Value;
    }
};

// Optional sign and digits.
bool parse_int(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
    int x = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), x);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = x;
    return true;
}

// Optional sign, digits with an optional decimal point (at least one digit),
// optional exponent E, e, D or d with an optional sign and digits.
bool parse_real(std::string_view s, double& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mant = i;
    std::size_t int_digits = 0, frac_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
    const std::size_t int_end = i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
    }
    if (int_digits + frac_digits == 0) return false;
    const std::size_t mant_end = i;
    // The exponent saturates far beyond any decimal order a line can reach,
    // so the order of the value below keeps its sign.
    constexpr long long EXP_CAP = 1000000000000000LL;
    long long exponent = 0;
    bool d_exponent = false;
    if (i < s.size()) {
        const char e = s[i];
        if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
        d_exponent = e == 'D' || e == 'd';
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        if (i >= s.size()) return false;
        while (i < s.size()) {
            if (!is_digit(s[i])) return false;
            if (exponent < EXP_CAP) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (eneg) exponent = -exponent;
    }

    // from_chars takes neither a leading plus nor a D exponent: convert the
    // value without its sign, in place when it has an E exponent or none.
    double x = 0.0;
    std::string_view body = s.substr(mant);
    std::errc ec;
    if (!d_exponent) {
        const auto r = std::from_chars(body.data(), body.data() + body.size(), x);
        ec = r.ec;
        if (ec == std::errc() && r.ptr != body.data() + body.size()) return false;
    } else {
        char local[96];
        std::string wide;
        char* buf = local;
        if (body.size() > sizeof local) {
            wide.resize(body.size());
            buf = wide.data();
        }
        std::copy(body.begin(), body.end(), buf);
        buf[mant_end - mant] = 'e';
        const auto r = std::from_chars(buf, buf + body.size(), x);
        ec = r.ec;
        if (ec == std::errc() && r.ptr != buf + body.size()) return false;
    }
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is a malformed value.  The
        // decimal order of the value tells which.
        long long order = exponent;
        std::size_t k = mant;
        while (k < int_end && s[k] == '0') ++k;
        if (k < int_end) {
            order += static_cast<long long>(int_end - k);
        } else {
            std::size_t f = int_end + 1;
            while (f < mant_end && s[f] == '0') ++f, --order;
        }
        if (order > 0) return false;
        x = 0.0;
    } else if (ec != std::errc()) {
        return false;
    }
    out = negative ? -x : x;
    return true;
}

// A text value into n characters, blank padded or cut.
void store_text(std::string_view v, char* dst, std::size_t n) {
    std::size_t k = 0;
    if (!v.empty() && (v.front() == '\'' || v.front() == '"')) {
        const char q = v.front();
        const std::string_view inner = v.substr(1, v.size() - 2);
        for (std::size_t i = 0; i < inner.size() && k < n; ++i) {
            dst[k++] = inner[i];
            if (inner[i] == q) ++i;  // a doubled delimiter stands for one
        }
    } else {
        k = std::min(v.size(), n);
        std::copy_n(v.data(), k, dst);
    }
    std::fill(dst + k, dst + n, ' ');
}

const char* expected_of(InItem::Kind k) {
    switch (k) {
        case InItem::Int:
        case InItem::IntSeq:
            return "integer";
        case InItem::Real:
        case InItem::RealSeq:
            return "real";
        case InItem::Str:
            return "text";
        case InItem::Skip:
            break;
    }
    return "value";
}

// Stores one value into element k of an item; false when it is malformed.
bool store_value(const InItem& it, std::size_t k, std::string_view v) {
    switch (it.kind) {
        case InItem::Int:
            return parse_int(v, *it.ip);
        case InItem::IntSeq:
            return parse_int(v, it.ip[k]);
        case InItem::Real:
            return parse_real(v, *it.rp);
        case InItem::RealSeq:
            return parse_real(v, it.rp[k]);
        case InItem::Str:
            store_text(v, it.sp, it.n);
            return true;
        case InItem::Skip:
            return true;
    }
    return false;
}

// The real just stored into element k of an item when it lies beyond the
// source's limit, else null.
const double* beyond(const LineSource& src, const InItem& it, std::size_t k) {
    if (src.limit() <= 0.0) return nullptr;
    if (it.kind != InItem::Real && it.kind != InItem::RealSeq) return nullptr;
    const double* x = it.kind == InItem::Real ? it.rp : it.rp + k;
    return std::fabs(*x) > src.limit() ? x : nullptr;
}

// A failed read at the source's last line: an end of the input (eof; at a
// line beyond the line limit when the source ended there) or a bad value.
void fail(ReadError& err, const LineSource& src, bool eof, int item, InItem::Kind kind, std::string_view found) {
    err.eof = eof;
    err.overlong = eof && src.overlong();
    err.line = src.line_number();
    err.item = item;
    err.expected = expected_of(kind);
    // A bad value is quoted by its first characters only.
    err.found_cut = found.size() > ReadError::QUOTED;
    err.found.assign(found.data(), std::min(found.size(), ReadError::QUOTED));
}

}  // namespace

bool read_items(LineSource& src, std::span<const InItem> items, ReadError& err) {
    err = ReadError{};
    Cursor cur(src);
    std::size_t values = 0;
    for (const InItem& it : items)
        values += (it.kind == InItem::IntSeq || it.kind == InItem::RealSeq) ? it.n : 1;
    if (values == 0) {
        // A read without items (or with empty lists only) still passes over one line.
        if (cur.fetch_line()) return true;
        fail(err, src, true, 0, InItem::Skip, {});
        return false;
    }
    int item_no = 0;
    for (const InItem& it : items) {
        const bool seq = it.kind == InItem::IntSeq || it.kind == InItem::RealSeq;
        const std::size_t count = seq ? it.n : 1;
        for (std::size_t k = 0; k < count; ++k) {
            ++item_no;
            std::string_view v;
            switch (cur.next(v)) {
                case Got::Slash:
                    return true;
                case Got::Null:
                    break;
                case Got::Eof:
                    fail(err, src, true, item_no, it.kind, {});
                    return false;
                case Got::Bad:
                    fail(err, src, false, item_no, it.kind, v);
                    return false;
                case Got::Value:
                    if (!store_value(it, k, v)) {
                        fail(err, src, false, item_no, it.kind, v);
                        return false;
                    }
                    if (const double* x = beyond(src, it, k)) {
                        fail(err, src, false, item_no, it.kind, real_digits(*x));
                        err.beyond = true;
                        return false;
                    }
                    break;
            }
        }
    }
    return true;
}

std::string real_digits(double x) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string t(buf, r.ptr);
    // d.ddde+XX, the exponent's sign and at least two digits as written, as
    // the engine prints exponents with E.
    const std::size_t e = t.find('e');
    if (e != std::string::npos) t[e] = 'E';
    return t;
}

bool read_text_line(LineSource& src, char* dst, std::size_t n, ReadError& err) {
    err = ReadError{};
    std::string line;
    if (!src.next(line)) {
        fail(err, src, true, 1, InItem::Str, {});
        return false;
    }
    strip_cr(line);
    const std::size_t k = std::min(line.size(), n);
    std::copy_n(line.data(), k, dst);
    std::fill(dst + k, dst + n, ' ');
    return true;
}

}  // namespace kesta::io
