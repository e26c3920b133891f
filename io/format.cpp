// The layout interpreter behind fmt::write / fmt::format, and free-format
// (list) output.
//
// A layout text is parsed once into a list of operations and kept in a
// cache shared by all threads (read lock to look up, write lock to add);
// each thread remembers the layouts it ran, so that it seldom takes the
// lock.
// Running a layout walks the operations with a stack of open groups,
// taking items in order; field characters collect in a small local buffer
// and reach the sink once per record piece.
//
// Rules of the run:
//   - the scale factor starts at 0 for every write and holds until the next
//     kP, across groups and reversion;
//   - when the layout is exhausted and items remain, the record ends and
//     output resumes at the last top-level group (with its repeat count),
//     or at the start when there is none;
//   - when the items run out, output stops at the next data descriptor;
//     literals, blanks and record ends before it are still written;
//   - nX always writes n blanks;
//   - a $ (or \) reached in the last record leaves that record open.
// A layout that cannot be parsed to its end is a programming fault: the
// operations parsed before the fault are run once (no reversion), and
// nothing fails.
#include "io/format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/edit.h"
#include "io/files.h"

namespace kesta::fmt {

namespace {

// ---- parsed layouts ------------------------------------------------------

struct Op {
    enum Code : unsigned char { Lit, Blank, Int, Fix, Exp, Gen, Alpha, Scale, Slash, Dollar, Open, Close };
    Code code;
    int rep = 1;      // repeat count (data, literal, record end, group)
    int w = -1;       // field width (A without width: -1); Blank: count; Scale: k
    int d = -1;       // decimals, or minimum digits of Iw.m
    int e = -1;       // exponent digits of Ew.dEe / Gw.dEe
    int jump = 0;     // Open: its Close; Close: its Open
    std::uint32_t off = 0, len = 0;  // Lit: text in Layout::text
};

struct Layout {
    std::vector<Op> ops;
    std::string text;
    std::size_t revert = 0;  // where reversion resumes
    bool has_data = false;
    bool faulty = false;     // parsing stopped at a fault: no reversion
};

bool is_data(Op::Code c) { return c >= Op::Int && c <= Op::Alpha; }

class Parser {
public:
    explicit Parser(std::string_view src) {
        // Blanks outside literals carry no meaning.
        char quote = 0;
        for (char c : src) {
            if (quote) {
                s_.push_back(c);
                if (c == quote) quote = 0;  // a doubled quote reopens at once
            } else if (c == '\'' || c == '"') {
                quote = c;
                s_.push_back(c);
            } else if (c != ' ' && c != '\t') {
                s_.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            }
        }
    }

    std::unique_ptr<Layout> run() {
        auto L = std::make_unique<Layout>();
        L_ = L.get();
        std::vector<std::size_t> open;
        bool outer = false;
        if (!s_.empty() && s_[0] == '(') {
            outer = true;
            ++i_;
        }
        bool top_group = false;
        bool ended = false;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == ',') {
                ++i_;
                continue;
            }
            if (c == ')') {
                ++i_;
                if (open.empty()) {
                    ended = true;  // end of the layout; anything after it is ignored
                    break;
                }
                close_group(open);
                continue;
            }
            // Optional repeat count (signed only before P).
            bool has_count = false;
            int count = 0;
            bool neg = false;
            if (c == '-' || c == '+') {
                neg = c == '-';
                ++i_;
                if (!digit()) return fault(open, L);
            }
            if (digit()) {
                has_count = true;
                count = number();
                if (neg) count = -count;
            }
            if (i_ >= s_.size()) return fault(open, L);
            const char k = s_[i_];
            if (k == 'P') {
                if (!has_count) return fault(open, L);
                ++i_;
                push(Op{Op::Scale, 1, count});
                continue;
            }
            if (neg || (has_count && count <= 0)) return fault(open, L);
            const int rep = has_count ? count : 1;
            if (k == '(') {
                ++i_;
                if (open.empty()) {
                    L_->revert = L_->ops.size();
                    top_group = true;
                }
                open.push_back(L_->ops.size());
                push(Op{Op::Open, rep});
            } else if (k == '\'' || k == '"') {
                if (!literal(k, rep)) return fault(open, L);
            } else if (k == '/') {
                ++i_;
                push(Op{Op::Slash, rep});
            } else if (k == '$' || k == '\\') {
                ++i_;
                push(Op{Op::Dollar});
            } else if (k == 'X') {
                ++i_;
                push(Op{Op::Blank, 1, rep});
            } else if (k == 'I' || k == 'F' || k == 'E' || k == 'G' || k == 'A') {
                ++i_;
                if (!data(k, rep)) return fault(open, L);
            } else {
                return fault(open, L);  // unknown descriptor
            }
        }
        if (outer && !ended) L_->faulty = true;  // no closing parenthesis
        return finish(open, L, top_group);
    }

private:
    std::unique_ptr<Layout> finish(std::vector<std::size_t>& open, std::unique_ptr<Layout>& L, bool top_group) {
        if (!open.empty()) L_->faulty = true;
        while (!open.empty()) close_group(open);
        if (!top_group) L_->revert = 0;
        return std::move(L);
    }
    std::unique_ptr<Layout> fault(std::vector<std::size_t>& open, std::unique_ptr<Layout>& L) {
        L_->faulty = true;
        return finish(open, L, false);
    }
    bool digit() const { return i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; }
    int number() {
        long v = 0;
        while (digit()) {
            v = v * 10 + (s_[i_] - '0');
            if (v > 1000000) v = 1000000;
            ++i_;
        }
        return static_cast<int>(v);
    }
    void push(const Op& op) {
        if (is_data(op.code)) L_->has_data = true;
        L_->ops.push_back(op);
    }
    void close_group(std::vector<std::size_t>& open) {
        const std::size_t o = open.back();
        open.pop_back();
        Op c{Op::Close};
        c.jump = static_cast<int>(o);
        L_->ops[o].jump = static_cast<int>(L_->ops.size());
        push(c);
    }
    bool literal(char q, int rep) {
        ++i_;
        Op op{Op::Lit, rep};
        op.off = static_cast<std::uint32_t>(L_->text.size());
        for (;;) {
            if (i_ >= s_.size()) return false;  // unterminated
            const char c = s_[i_++];
            if (c == q) {
                if (i_ < s_.size() && s_[i_] == q) {
                    L_->text.push_back(q);
                    ++i_;
                    continue;
                }
                break;
            }
            L_->text.push_back(c);
        }
        op.len = static_cast<std::uint32_t>(L_->text.size() - op.off);
        push(op);
        return true;
    }
    bool data(char k, int rep) {
        Op op{Op::Int, rep};
        switch (k) {
            case 'I': op.code = Op::Int; break;
            case 'F': op.code = Op::Fix; break;
            case 'E': op.code = Op::Exp; break;
            case 'G': op.code = Op::Gen; break;
            default: op.code = Op::Alpha; break;
        }
        if (op.code == Op::Alpha) {
            if (digit()) op.w = number();
            push(op);
            return true;
        }
        if (!digit()) return false;
        op.w = number();
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            if (!digit()) return false;
            op.d = number();
        } else if (op.code != Op::Int) {
            return false;
        }
        if ((op.code == Op::Exp || op.code == Op::Gen) && i_ + 1 < s_.size() && s_[i_] == 'E' &&
            s_[i_ + 1] >= '0' && s_[i_ + 1] <= '9') {
            ++i_;
            op.e = number();
        }
        push(op);
        return true;
    }

    std::string s_;
    std::size_t i_ = 0;
    Layout* L_ = nullptr;
};

// ---- the layout cache ----------------------------------------------------

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct LayoutCache {
    std::shared_mutex lock;
    std::unordered_map<std::string, std::unique_ptr<const Layout>, TextHash, std::equal_to<>> map;
};

LayoutCache g_layouts;

// Each thread's own memory of the layouts it ran, so that the writers of
// the pile loops look their layouts up without the shared lock: a few
// slots chosen by the text's address, each holding the cache's key and
// layout.  A slot serves only a text equal to its key, so a layout built
// at run time in a buffer that later holds another is found again only
// while it is the same text.
struct Remembered {
    const std::string* key = nullptr;
    const Layout* layout = nullptr;
};
constexpr std::size_t REMEMBERED = 256;
thread_local std::array<Remembered, REMEMBERED> t_layouts{};

const Layout& shared_layout(std::string_view text, const std::string*& key) {
    {
        std::shared_lock<std::shared_mutex> read(g_layouts.lock);
        auto it = g_layouts.map.find(text);
        if (it != g_layouts.map.end()) {
            key = &it->first;
            return *it->second;
        }
    }
    std::unique_ptr<const Layout> parsed = Parser(text).run();
    std::unique_lock<std::shared_mutex> write(g_layouts.lock);
    auto [it, added] = g_layouts.map.try_emplace(std::string(text), std::move(parsed));
    key = &it->first;
    return *it->second;
}

const Layout& layout_for(std::string_view text) {
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    Remembered& slot = t_layouts[((at >> 3) ^ (at >> 12) ^ text.size()) % REMEMBERED];
    if (slot.key != nullptr && std::string_view(*slot.key) == text) return *slot.layout;
    const Layout& layout = shared_layout(text, slot.key);
    slot.layout = &layout;
    return layout;
}

// ---- output collection ---------------------------------------------------

// Collects the characters of a record piece and passes them on in one put.
class Out {
public:
    explicit Out(Sink& s) : s_(s) {}
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;

    // Space for a field of w (> 0) characters; commit() takes it.
    char* field(int w) {
        const auto n = static_cast<std::size_t>(w);
        if (n > sizeof(buf_)) {
            big_.assign(n, ' ');
            return big_.data();
        }
        if (n_ + n > sizeof(buf_)) flush();
        pending_ = n;
        return buf_ + n_;
    }
    void commit() {
        if (!big_.empty()) {
            flush();
            s_.put(big_);
            big_.clear();
        } else {
            n_ += pending_;
        }
        pending_ = 0;
    }
    void text(std::string_view t) {
        if (t.size() > sizeof(buf_)) {
            flush();
            s_.put(t);
            return;
        }
        if (t.empty()) return;  // an empty view may hold no storage at all
        if (n_ + t.size() > sizeof(buf_)) flush();
        std::memcpy(buf_ + n_, t.data(), t.size());
        n_ += t.size();
    }
    void blanks(int n) {
        while (n > 0) {
            if (n_ == sizeof(buf_)) flush();
            const std::size_t k = std::min(static_cast<std::size_t>(n), sizeof(buf_) - n_);
            std::memset(buf_ + n_, ' ', k);
            n_ += k;
            n -= static_cast<int>(k);
        }
    }
    void end_record() {
        flush();
        s_.end_record();
    }
    void flush() {
        if (n_) s_.put(std::string_view(buf_, n_));
        n_ = 0;
    }
    void nonfinite() { s_.nonfinite(); }

private:
    Sink& s_;
    char buf_[1024];
    std::size_t n_ = 0;
    std::size_t pending_ = 0;
    std::string big_;
};

// ---- items ---------------------------------------------------------------

struct Value {
    Item::Kind kind = Item::Int;  // Int, Real or Str
    std::int64_t i = 0;
    double r = 0.0;
    std::string_view s{};
};

class Cursor {
public:
    explicit Cursor(std::span<const Item> items) : it_(items) {}
    bool more() {
        settle();
        return i_ < it_.size();
    }
    Value next() {
        settle();
        const Item& x = it_[i_];
        Value v;
        v.kind = x.kind;
        switch (x.kind) {
            case Item::Int: v.i = x.i; ++i_; break;
            case Item::Real: v.r = x.r; ++i_; break;
            case Item::Str: v.s = x.s; ++i_; break;
            case Item::IntSeq: v.kind = Item::Int; v.i = x.ip[j_++]; break;
            case Item::RealSeq: v.kind = Item::Real; v.r = x.rp[j_++]; break;
        }
        return v;
    }

    // Reals straight from a sequence: up to `most` of them when the next
    // item is a sequence of reals (none otherwise).
    std::size_t take_reals(std::size_t most, const double*& first) {
        settle();
        if (i_ >= it_.size() || it_[i_].kind != Item::RealSeq) return 0;
        const std::size_t k = std::min(most, it_[i_].n - j_);
        first = it_[i_].rp + j_;
        j_ += k;
        return k;
    }

private:
    void settle() {
        while (i_ < it_.size() && (it_[i_].kind == Item::IntSeq || it_[i_].kind == Item::RealSeq) &&
               j_ >= it_[i_].n) {
            ++i_;
            j_ = 0;
        }
    }
    std::span<const Item> it_;
    std::size_t i_ = 0, j_ = 0;
};

// A real in an F, E or G field of width w > 0; one that is not finite is
// noted to the sink (the one test every real of a layout passes).
void edit_real(Out& out, char* f, const Op& op, int scale, double x) {
    using namespace detail;
    if (!std::isfinite(x)) out.nonfinite();
    switch (op.code) {
        case Op::Fix: put_fix(f, op.w, op.d, scale, x); break;
        case Op::Exp: put_exp(f, op.w, op.d, op.e, scale, x); break;
        default: put_gen(f, op.w, op.d, op.e, scale, x); break;
    }
}

// One data descriptor applied to one value.
void edit(Out& out, const Op& op, int scale, const Value& v) {
    using namespace detail;
    if (op.code == Op::Alpha) {
        if (v.kind != Item::Str) {
            // A number in a text field: asterisks of the field (of the
            // number's storage length for A without width).
            const int w = op.w >= 0 ? op.w : (v.kind == Item::Int ? 4 : 8);
            if (w > 0) {
                put_stars(out.field(w), w);
                out.commit();
            }
            return;
        }
        if (op.w < 0) return out.text(v.s);
        const auto w = static_cast<std::size_t>(op.w);
        if (v.s.size() >= w) return out.text(v.s.substr(0, w));
        out.blanks(static_cast<int>(w - v.s.size()));
        return out.text(v.s);
    }
    const int w = op.w;
    if (w <= 0) return;
    char* f = out.field(w);
    if (v.kind == Item::Str) {
        put_stars(f, w);  // a text in a numeric field
    } else if (op.code == Op::Int) {
        if (v.kind == Item::Int) put_int(f, w, op.d, v.i);
        else put_stars(f, w);  // a real in an integer field
    } else if (op.code == Op::Gen && v.kind == Item::Int) {
        put_int(f, w, -1, v.i);  // G edits an integer as Iw
    } else {
        edit_real(out, f, op, scale, v.kind == Item::Int ? static_cast<double>(v.i) : v.r);
    }
    out.commit();
}

void run(const Layout& L, std::span<const Item> items, Sink& sink, bool* keep_open) {
    Out out(sink);
    Cursor cur(items);
    struct Frame {
        std::size_t open;
        int left;
    };
    Frame stack[64];
    int depth = 0;
    int scale = 0;
    bool dollar = false;
    bool took = false;  // an item was taken since the start or the last reversion
    const std::size_t n = L.ops.size();
    std::size_t pc = 0;
    for (;;) {
        if (pc >= n) {
            if (L.faulty || !L.has_data || !took || !cur.more()) break;
            out.end_record();
            dollar = false;
            took = false;
            depth = 0;
            pc = L.revert;
            continue;
        }
        const Op& op = L.ops[pc];
        switch (op.code) {
            case Op::Lit:
                for (int r = 0; r < op.rep; ++r) out.text(std::string_view(L.text.data() + op.off, op.len));
                ++pc;
                break;
            case Op::Blank:
                out.blanks(op.w);
                ++pc;
                break;
            case Op::Slash:
                for (int r = 0; r < op.rep; ++r) out.end_record();
                dollar = false;
                ++pc;
                break;
            case Op::Dollar:
                dollar = true;
                ++pc;
                break;
            case Op::Scale:
                scale = op.w;
                ++pc;
                break;
            case Op::Open:
                if (depth < 64) {
                    stack[depth++] = Frame{pc, op.rep};
                    ++pc;
                } else {
                    pc = static_cast<std::size_t>(op.jump) + 1;  // nested too deep: skipped
                }
                break;
            case Op::Close:
                if (depth > 0 && stack[depth - 1].open == static_cast<std::size_t>(op.jump)) {
                    if (--stack[depth - 1].left > 0) {
                        pc = stack[depth - 1].open + 1;
                    } else {
                        --depth;
                        ++pc;
                    }
                } else {
                    ++pc;
                }
                break;
            default:  // data descriptors
                for (int r = 0; r < op.rep;) {
                    if (!cur.more()) goto done;
                    took = true;
                    const double* x = nullptr;
                    const std::size_t k = op.code >= Op::Fix && op.code <= Op::Gen && op.w > 0
                                              ? cur.take_reals(static_cast<std::size_t>(op.rep - r), x)
                                              : 0;
                    if (k == 0) {
                        edit(out, op, scale, cur.next());
                        ++r;
                        continue;
                    }
                    // A run of reals of one sequence in fields of one descriptor.
                    for (std::size_t i = 0; i < k; ++i) {
                        edit_real(out, out.field(op.w), op, scale, x[i]);
                        out.commit();
                    }
                    r += static_cast<int>(k);
                }
                ++pc;
                break;
        }
    }
done:
    if (dollar) {
        out.flush();
    } else {
        out.end_record();
    }
    if (keep_open) *keep_open = dollar;
}

// ---- sinks ---------------------------------------------------------------

class UnitSink final : public Sink {
public:
    explicit UnitSink(int unit) : unit_(unit) {}
    void put(std::string_view chars) override { io::put(unit_, chars); }
    void end_record() override { io::end_record(unit_); }
    void nonfinite() override { io::note_nonfinite(unit_); }

private:
    int unit_;
};

// ---- free format ---------------------------------------------------------

void list_real(Out& out, double r) {
    if (!std::isfinite(r)) out.nonfinite();
    if (std::isnan(r)) return out.text("NaN");
    if (std::isinf(r)) return out.text(r < 0 ? "-Infinity" : "Infinity");
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof(buf), r, std::chars_format::general, 17);
    for (char* p = buf; p < res.ptr; ++p)
        if (*p == 'e') *p = 'E';
    out.text(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

void list_int(Out& out, std::int64_t i) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof(buf), i);
    out.text(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

}  // namespace

void write_items(Sink& sink, std::string_view layout, std::span<const Item> items, bool* keep_open) {
    run(layout_for(layout), items, sink, keep_open);
}

void write_items(int unit, std::string_view layout, std::span<const Item> items) {
    if (!io::is_open(unit)) return;
    UnitSink sink(unit);
    run(layout_for(layout), items, sink, nullptr);
}

void list_items(Sink& sink, std::span<const Item> items) {
    Out out(sink);
    Cursor cur(items);
    bool first = true;
    bool prev_number = false;
    while (cur.more()) {
        const Value v = cur.next();
        if (first) out.text(" ");
        first = false;
        const bool number = v.kind != Item::Str;
        if (number && prev_number) out.text(" ");
        if (v.kind == Item::Int) list_int(out, v.i);
        else if (v.kind == Item::Real) list_real(out, v.r);
        else out.text(v.s);
        prev_number = number;
    }
    out.end_record();
}

void list_items(int unit, std::span<const Item> items) {
    if (!io::is_open(unit)) return;
    UnitSink sink(unit);
    list_items(sink, items);
}

std::string quoted(std::string_view text) {
    // Built by appending to a fresh string: "'" + std::string(text) inserts
    // the quote at the front of the temporary, and GCC 12 at -O3 cannot
    // bound the length it moves and warns of an overlapping copy.
    return std::string(1, '\'').append(text).append(1, '\'');
}

std::string edit_int(std::int64_t v, int w, int m) {
    if (w <= 0) return {};
    std::string s(static_cast<std::size_t>(w), ' ');
    detail::put_int(s.data(), w, m, v);
    return s;
}

std::string edit_f(double v, int w, int d) {
    if (w <= 0) return {};
    std::string s(static_cast<std::size_t>(w), ' ');
    detail::put_fix(s.data(), w, d, 0, v);
    return s;
}

std::string edit_e(double v, int w, int d, int scale, int e) {
    if (w <= 0) return {};
    std::string s(static_cast<std::size_t>(w), ' ');
    detail::put_exp(s.data(), w, d, e, scale, v);
    return s;
}

std::string edit_g(double v, int w, int d, int scale, int e) {
    if (w <= 0) return {};
    std::string s(static_cast<std::size_t>(w), ' ');
    detail::put_gen(s.data(), w, d, e, scale, v);
    return s;
}

}  // namespace kesta::fmt
