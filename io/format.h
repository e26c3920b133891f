// FORMAT-driven record output.  A layout is written exactly as the engine's
// report layouts are given, e.g.
//
//     fmt::write(F_RESLT, "(/,' ',5X,'NODE',5X,'X-DISP')");
//     fmt::write(F_GRAPH, "(I10,6E14.6)", node, fmt::each(row));
//
// Edit descriptors: In, Iw.m, Fw.d, Ew.d, Gw.d, kP (1P persists to the later
// fields of the same write), An and A, nX, 'text' and "text" literals,
// k(...) groups, k"..." repeated literals, / and a trailing $ that leaves the
// record open (the next write to the file continues it).  When items remain
// at the end of the layout, output reverts to the last top-level group (or
// the whole layout) and starts a new record; when the items run out, output
// stops at the first data descriptor without an item.  Each layout is parsed
// once and kept.
//
// Items and fields: an integer item in an F or E field is written as its
// real value, in a G field as Iw; a real in an I field, a number in an A
// field or a text in a numeric field gives asterisks of the field width.
// A char item is a text of one character.
//
// Free-format output (fmt::list) writes one record: a blank, then the items;
// integers at their minimal width, reals with 17 significant digits (so they
// read back exactly), texts as they stand; adjacent numbers are separated by
// one blank, texts are not separated from their neighbours.  An empty list
// writes an empty record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/text.h"

namespace kesta::fmt {

// One output item.
struct Item {
    enum Kind : unsigned char { Int, Real, Str, IntSeq, RealSeq };
    Kind kind = Int;
    std::int64_t i = 0;
    double r = 0.0;
    std::string_view s{};
    const int* ip = nullptr;
    const double* rp = nullptr;
    std::size_t n = 0;
};

// Sequences of items: fmt::each(span) writes every element in order.
struct IntSeq {
    std::span<const int> v;
};
struct RealSeq {
    std::span<const double> v;
};
inline IntSeq each(std::span<const int> v) { return {v}; }
inline RealSeq each(std::span<const double> v) { return {v}; }
inline IntSeq each(std::span<int> v) { return {std::span<const int>(v)}; }
inline RealSeq each(std::span<double> v) { return {std::span<const double>(v)}; }

template <class T>
Item make_item(const T& x) {
    using U = std::decay_t<T>;
    Item it{};
    if constexpr (std::is_same_v<U, bool>) {
        static_assert(!std::is_same_v<U, bool>, "no logical items");
    } else if constexpr (std::is_same_v<U, char>) {
        // One character is a text of length 1.
        it.kind = Item::Str;
        it.s = std::string_view(&x, 1);
    } else if constexpr (std::is_integral_v<U>) {
        it.kind = Item::Int;
        it.i = static_cast<std::int64_t>(x);
    } else if constexpr (std::is_floating_point_v<U>) {
        it.kind = Item::Real;
        it.r = static_cast<double>(x);
    } else if constexpr (std::is_same_v<U, IntSeq>) {
        it.kind = Item::IntSeq;
        it.ip = x.v.data();
        it.n = x.v.size();
    } else if constexpr (std::is_same_v<U, RealSeq>) {
        it.kind = Item::RealSeq;
        it.rp = x.v.data();
        it.n = x.v.size();
    } else if constexpr (requires { x.view(); }) {
        it.kind = Item::Str;
        it.s = x.view();
    } else {
        it.kind = Item::Str;
        it.s = std::string_view(x);
    }
    return it;
}

// Where formatted records go.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void put(std::string_view chars) = 0;
    virtual void end_record() = 0;
    // A real that is not finite was formatted (a file's sink notes it,
    // io::note_nonfinite).
    virtual void nonfinite() {}
};

// Formats `layout` with `items` into `sink`.  When `keep_open` comes back
// true the layout ended in $ and the last record was left open.
void write_items(Sink& sink, std::string_view layout, std::span<const Item> items,
                 bool* keep_open = nullptr);
void write_items(int unit, std::string_view layout, std::span<const Item> items);
void list_items(Sink& sink, std::span<const Item> items);
void list_items(int unit, std::span<const Item> items);

// Writes one formatted write statement to file number `unit`.
template <class... A>
void write(int unit, std::string_view layout, const A&... items) {
    const Item list[] = {make_item(items)..., Item{}};
    write_items(unit, layout, std::span<const Item>(list, sizeof...(A)));
}

// The records of one write as text: records joined by '\n', a '\n' after
// every ended record, none after a record left open by $.
template <class... A>
std::string format(std::string_view layout, const A&... items) {
    const Item list[] = {make_item(items)..., Item{}};
    struct StringSink final : Sink {
        std::string out;
        void put(std::string_view c) override { out.append(c); }
        void end_record() override { out.push_back('\n'); }
    } sink;
    write_items(sink, layout, std::span<const Item>(list, sizeof...(A)));
    return sink.out;
}

// One free-format record to file number `unit`.
template <class... A>
void list(int unit, const A&... items) {
    const Item l[] = {make_item(items)..., Item{}};
    list_items(unit, std::span<const Item>(l, sizeof...(A)));
}

// The free-format record as text (without its line end).
template <class... A>
std::string list_string(const A&... items) {
    const Item l[] = {make_item(items)..., Item{}};
    struct StringSink final : Sink {
        std::string out;
        void put(std::string_view c) override { out.append(c); }
        void end_record() override {}
    } sink;
    list_items(sink, std::span<const Item>(l, sizeof...(A)));
    return sink.out;
}

// A text between apostrophes, as the runtime log's lines name a path.
std::string quoted(std::string_view text);

// Single fields, used by the record writers: the characters one edit
// descriptor produces for one value.
std::string edit_int(std::int64_t v, int w, int m = -1);                  // Iw / Iw.m
std::string edit_f(double v, int w, int d);                               // Fw.d
std::string edit_e(double v, int w, int d, int scale = 0, int e = -1);   // [kP]Ew.d[Ee]
std::string edit_g(double v, int w, int d, int scale = 0, int e = -1);   // [kP]Gw.d[Ee]

}  // namespace kesta::fmt
