// Free-format (list-directed) input of the input data file.
//
// One RDFREE call is one read: it starts at the beginning of the next unread
// line, takes its items in order from as many lines as it needs and skips the
// rest of its last line.  Values are separated by blanks, tabs, a comma (with
// or without blanks around it) or a line end; two commas in a row, or a comma
// before the first value, give a null value that leaves its item unchanged;
// a slash ends the read and leaves the remaining items unchanged; r*v stands
// for r copies of v and r* for r null values.  Integer items take an optional
// sign and digits; real items an integer, a fixed-point number or an exponent
// with E or D; text items a string in apostrophes or quotation marks (a
// doubled delimiter stands for one) or an undelimited run of characters up to
// the next blank, comma, slash or line end, padded with blanks or cut to the
// item's length.
//
// RDTEXT reads one fixed text line: its first N characters as they stand.
//
// A value that cannot be read as its item asks, or an end of file before the
// read is complete, is reported in ReadError and the call returns false; a
// line beyond the file table's line limit ends the file there and is
// reported as such (ReadError::overlong).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/text.h"

namespace kesta::io {

struct ReadError {
    bool eof = false;       // the file ended before the read was complete
    bool overlong = false;  // ... at a line beyond io::LINE_LIMIT, line `line`
    bool beyond = false;    // a real beyond the source's magnitude limit (`found` is its value)
    int line = 0;           // line of the failing value (or the last line read)
    int item = 0;           // 1-based position of the failing item in the read
    std::string expected;   // "integer", "real" or "text" ("value" for io::unused)
    std::string found;      // the offending value (its first QUOTED characters), empty at an end of file
    bool found_cut = false; // the offending value is longer than `found`
    static constexpr std::size_t QUOTED = 40;
};

// A value that is read and not used: any readable value, or a null.
struct Unused {};
inline constexpr Unused unused{};

// One input item of a read.
struct InItem {
    enum Kind : unsigned char { Int, Real, Str, IntSeq, RealSeq, Skip };
    Kind kind;
    int* ip = nullptr;
    double* rp = nullptr;
    char* sp = nullptr;   // text of fixed length n, blank padded
    std::size_t n = 0;    // text length, or sequence length
};

template <class T>
struct is_text : std::false_type {};
template <int N>
struct is_text<Text<N>> : std::true_type {};

// int&, double&, Text<N>&, io::unused, or n consecutive values as a
// std::span<int> / std::span<double> (or anything that converts to one).
template <class T>
InItem make_in_item(T& x) {
    using U = std::remove_cv_t<T>;
    InItem it{};
    if constexpr (std::is_same_v<U, Unused>) {
        it.kind = InItem::Skip;
    } else if constexpr (std::is_same_v<T, int>) {
        it.kind = InItem::Int;
        it.ip = &x;
    } else if constexpr (std::is_same_v<T, double>) {
        it.kind = InItem::Real;
        it.rp = &x;
    } else if constexpr (is_text<T>::value) {
        it.kind = InItem::Str;
        it.sp = x.c.data();
        it.n = x.c.size();
    } else if constexpr (std::is_convertible_v<T&, std::span<int>>) {
        const std::span<int> s = x;
        it.kind = InItem::IntSeq;
        it.ip = s.data();
        it.n = s.size();
    } else if constexpr (std::is_convertible_v<T&, std::span<double>>) {
        const std::span<double> s = x;
        it.kind = InItem::RealSeq;
        it.rp = s.data();
        it.n = s.size();
    } else {
        static_assert(!sizeof(T*), "RDFREE item: int&, double&, Text<N>&, io::unused or a span");
    }
    return it;
}

// The largest magnitude of a real of the input data file and of the plate
// deck.  The analysis multiplies input values together (a load factor times
// a load times a lever arm, ...): far beyond any physical value, but
// products of a few such values still stay finite, where a value near the
// largest double makes infinities and NaN in the results.
inline constexpr double RDREALMAX = 1e30;

// Where a read takes its lines from: a file number, or lines given by a test
// or by a reader that bounds them.
// A source may bound the magnitude of its reals: a real beyond the limit
// fails its read (ReadError::beyond).  The engine's own scratch files are
// read without a limit.
class LineSource {
public:
    explicit LineSource(double limit = 0.0) : limit_(limit) {}
    virtual ~LineSource() = default;
    virtual bool next(std::string& line) = 0;  // false at end of input
    virtual int line_number() const = 0;       // of the line last returned
    // The input ended at a line too long to be read (numbered by line_number).
    virtual bool overlong() const { return false; }
    double limit() const { return limit_; }    // 0: none

private:
    double limit_;
};

// Lines of an open file number, with the magnitude limit of its reals.
class UnitLines final : public LineSource {
public:
    explicit UnitLines(int unit, double limit = 0.0) : LineSource(limit), unit_(unit) {}
    bool next(std::string& line) override;
    int line_number() const override;
    bool overlong() const override;

private:
    int unit_;
};

bool read_items(LineSource& src, std::span<const InItem> items, ReadError& err);
// A real with the digits that tell it from its neighbours (the shortest text
// that reads back as the same value), e.g. 1.0000001E+30.
std::string real_digits(double x);
bool read_text_line(LineSource& src, char* dst, std::size_t n, ReadError& err);

// One free-format read from file number `unit`.
template <class... A>
bool RDFREE(int unit, ReadError& err, A&&... items) {
    UnitLines src(unit);
    const InItem list[] = {make_in_item(items)..., InItem{InItem::Skip}};
    return read_items(src, std::span<const InItem>(list, sizeof...(A)), err);
}
template <class... A>
bool RDFREE(LineSource& src, ReadError& err, A&&... items) {
    const InItem list[] = {make_in_item(items)..., InItem{InItem::Skip}};
    return read_items(src, std::span<const InItem>(list, sizeof...(A)), err);
}

// One fixed text line into a text item of N characters.
template <int N>
bool RDTEXT(int unit, ReadError& err, Text<N>& t) {
    UnitLines src(unit);
    return read_text_line(src, t.c.data(), N, err);
}
template <int N>
bool RDTEXT(LineSource& src, ReadError& err, Text<N>& t) {
    return read_text_line(src, t.c.data(), N, err);
}

}  // namespace kesta::io
