// Free-format reads and fixed text lines of the input data file.
#include "io/rdfree.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "io/files.h"
#include "model/text.h"
#include "tests/support/tempdir.h"

namespace kesta::io {
namespace {

// Lines given by the test.
class Lines final : public LineSource {
public:
    // The default limit of zero stands for no limit: RdFreeLimit reads 1E+300 through such a
    // source, while the same line fails when RDREALMAX is passed here.
    explicit Lines(std::vector<std::string> v, double limit = 0.0) : LineSource(limit), v_(std::move(v)) {}
    bool next(std::string& line) override {
        if (i_ >= v_.size()) return false;
        line = v_[i_++];
        return true;
    }
    // Since i_ moves on before a line is examined, this is the 1-based number of the line being
    // read, and 0 before the first.
    int line_number() const override { return static_cast<int>(i_); }
    int used() const { return static_cast<int>(i_); }

private:
    std::vector<std::string> v_;
    // Index of the next line to hand out, which is also the count of lines handed out so far.
    std::size_t i_ = 0;
};

// Values that no case reads. An item still holding its mark after a read was left alone by a null
// value or a slash, which a plain zero could not show. Both marks are exact in their types, so
// they can be compared with ==.
constexpr int kIntMark = -777;
constexpr double kRealMark = -7.75;

// A read described at run time: "i" integer, "r" real, "tN" text of N
// characters, "IN"/"RN" N consecutive integers/reals, "u" unused.
struct Slots {
    struct Slot {
        InItem::Kind kind;
        // Number of elements for a sequence, but number of characters for a text.
        std::size_t n;
        std::vector<int> ints;
        std::vector<double> reals;
        std::string text;
    };
    std::vector<Slot> slots;

    // Builds one slot for each blank-separated token: "i R3 t4" gives an integer, three reals and
    // a text of four characters. An empty pattern gives no slots, which is how a read without
    // items is described.
    explicit Slots(const std::string& pattern) {
        std::istringstream in(pattern);
        std::string tok;
        while (in >> tok) {
            Slot s{};
            // The digits after the letter give the count, and a lone letter counts as 1. "I0" is
            // allowed and makes a sequence with no elements.
            const std::size_t n = tok.size() > 1 ? std::stoul(tok.substr(1)) : 1;
            switch (tok[0]) {
                case 'i': s.kind = InItem::Int; s.n = 1; break;
                case 'r': s.kind = InItem::Real; s.n = 1; break;
                case 't': s.kind = InItem::Str; s.n = n; break;
                case 'I': s.kind = InItem::IntSeq; s.n = n; break;
                case 'R': s.kind = InItem::RealSeq; s.n = n; break;
                default: s.kind = InItem::Skip; s.n = 1; break;
            }
            // All three buffers get n entries whatever the kind, so read() can set every pointer
            // without a switch. Only the buffer that belongs to the kind is checked afterwards.
            s.ints.assign(s.n, kIntMark);
            s.reals.assign(s.n, kRealMark);
            s.text.assign(s.n, '#');
            slots.push_back(std::move(s));
        }
    }

    // Hands read_items pointers into the slots' own buffers, so the values land there and
    // expect_values can inspect them. The slots must not be added to or resized while the items
    // are in use.
    bool read(LineSource& src, ReadError& err) {
        std::vector<InItem> items;
        // The reference matters: with a copy of each slot, the pointers would lead to buffers that
        // are gone by the time read_items runs.
        for (Slot& s : slots) {
            InItem it{s.kind};
            it.n = s.n;
            it.ip = s.ints.data();
            it.rp = s.reals.data();
            it.sp = s.text.data();
            items.push_back(it);
        }
        return read_items(src, items, err);
    }
};

// Expected values: integers as digits, reals as any literal strtod reads
// (compared exactly), texts with their full blank padding, "=" unchanged.
void expect_values(const Slots& s, const std::vector<std::string>& want, const std::string& name) {
    // Position in `want`, carried across all slots, because the expected values form one flat list
    // whatever the grouping of the pattern.
    std::size_t w = 0;
    for (const auto& slot : s.slots) {
        // An unused item has no entry in `want`: the pattern "i u u u i" is checked against two
        // values only.
        if (slot.kind == InItem::Skip) continue;
        // A text is one expected value however many characters it has, a sequence is n values, and
        // an empty sequence is none.
        const std::size_t count = slot.kind == InItem::Str ? 1 : slot.n;
        for (std::size_t k = 0; k < count; ++k, ++w) {
            // A fatal failure here leaves this function only, so the calling test goes on with its
            // next case.
            ASSERT_LT(w, want.size()) << name;
            const std::string& e = want[w];
            switch (slot.kind) {
                case InItem::Int:
                case InItem::IntSeq:
                    // "=" asks for the mark put in before the read, which proves that a null did
                    // not store anything, not even a zero.
                    if (e == "=") EXPECT_EQ(slot.ints[k], kIntMark) << name << " value " << w + 1;
                    else EXPECT_EQ(slot.ints[k], std::stoi(e)) << name << " value " << w + 1;
                    break;
                case InItem::Real:
                case InItem::RealSeq:
                    if (e == "=") EXPECT_EQ(slot.reals[k], kRealMark) << name << " value " << w + 1;
                    else EXPECT_EQ(slot.reals[k], std::strtod(e.c_str(), nullptr)) << name << " value " << w + 1;
                    break;
                case InItem::Str:
                    if (e == "=") EXPECT_EQ(slot.text, std::string(slot.n, '#')) << name;
                    else EXPECT_EQ(slot.text, e) << name;
                    break;
                case InItem::Skip:
                    break;
            }
        }
    }
    // Catches expected values left over when the pattern has fewer items than `want` has entries.
    EXPECT_EQ(w, want.size()) << name;
}

struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    const char* pattern;
    std::vector<std::string> want;
    // Lines taken by the single read, including blank lines passed over and a last line used only
    // in part.
    int lines_used;
};

TEST(RdFreeRules, TableOfReads) {
    // A line end separates values like a blank, so commas keep their meaning across it. In "1"
    // then ",2" the comma merely closes the 1, and the second item is 2. In "1," then ",3" the
    // second comma has nothing before it, so the second item is a null and the third is 3. A slash
    // ends the read and leaves all remaining items unchanged.
    const std::vector<ReadCase> cases = {
        {"spans three lines", {"1 2", "3", "4.5 5.5", "99"}, "i i i r r", {"1", "2", "3", "4.5", "5.5"}, 3},
        {"extra values on the line are lost", {"7 8 9", "10"}, "i", {"7"}, 1},
        {"read ends inside a repeat", {"3*4", "9"}, "i", {"4"}, 1},
        {"r*v copies", {"3*2.5 1"}, "R4", {"2.5", "2.5", "2.5", "1"}, 1},
        {"r*v across item kinds", {"2*7 'q'"}, "i r t4", {"7", "7", "q   "}, 1},
        {"r* nulls then a value", {"2* 5"}, "i i i", {"=", "=", "5"}, 1},
        {"r* nulls before a comma", {"2*,5"}, "i i i", {"=", "=", "5"}, 1},
        {"two commas give a null", {"1,,3"}, "i i i", {"1", "=", "3"}, 1},
        {"blanks around the commas", {"1 , , 3"}, "i i i", {"1", "=", "3"}, 1},
        {"two leading commas", {",, 3"}, "i i i", {"=", "=", "3"}, 1},
        {"leading comma gives a null", {",2,3"}, "i i i", {"=", "2", "3"}, 1},
        {"leading comma after blank lines", {"", "  ,2"}, "i i", {"=", "2"}, 2},
        {"comma opening a continuation line", {"1", ",2"}, "i i", {"1", "2"}, 2},
        {"comma ending a line, comma opening the next", {"1,", ",3"}, "i i i", {"1", "=", "3"}, 2},
        {"comma ending a line", {"1,", "2"}, "i i", {"1", "2"}, 2},
        {"slash mid-read", {"1 2 / 9", "8"}, "i i i i", {"1", "2", "=", "="}, 1},
        {"slash on its own line", {"1", "/", "8"}, "i i i", {"1", "=", "="}, 2},
        {"slash against a value", {"5/6"}, "i i", {"5", "="}, 1},
        {"r* nulls then a slash", {"1 2*/ 7"}, "i i i i", {"1", "=", "=", "="}, 1},
        {"blank lines inside a read", {"1", "", "   \t", "2"}, "i i", {"1", "2"}, 4},
        {"quoted text with a doubled apostrophe", {"'it''s' 3"}, "t8 i", {"it's    ", "3"}, 1},
        {"double quotes with doubled quotes", {"\"a \"\"b\"\"\" 'x\"y'"}, "t8 t4", {"a \"b\"   ", "x\"y "}, 1},
        {"quoted text holding blanks, commas, slash", {"'A, B / C' 4"}, "t10 i", {"A, B / C  ", "4"}, 1},
        {"undelimited text ends at a blank", {"abc def"}, "t6 t6", {"abc   ", "def   "}, 1},
        {"undelimited text ends at a comma", {"abc,def"}, "t6 t6", {"abc   ", "def   "}, 1},
        {"undelimited text ends at a slash", {"abc/def"}, "t6 t6", {"abc   ", "="}, 1},
        {"undelimited text keeps an asterisk", {"ab*c 5"}, "t6 i", {"ab*c  ", "5"}, 1},
        {"text cut to its length", {"'ABCDEFGHIJ' KLMNOP"}, "t4 t3", {"ABCD", "KLM"}, 1},
        {"text padded to its length", {"AB"}, "t5", {"AB   "}, 1},
        {"empty quoted text", {"'' 1"}, "t3 i", {"   ", "1"}, 1},
        {"null leaves a text item", {",'b'"}, "t4 t4", {"=", "b   "}, 1},
        {"repeated quoted text", {"2*'a b'"}, "t4 t4", {"a b ", "a b "}, 1},
        {"real forms", {"1.5D-3 2E5 -.5 3. +4 1.0d2 -2e-1 7"}, "R8",
         {"1.5e-3", "2e5", "-0.5", "3", "4", "100", "-0.2", "7"}, 1},
        {"real underflow is zero", {"1e-400 -0.0001D-399"}, "r r", {"0", "-0"}, 1},
        {"signed integers", {"-12 +7 0"}, "i i i", {"-12", "7", "0"}, 1},
        {"tabs separate", {"1\t2\t\t3\t,\t4"}, "i i i i", {"1", "2", "3", "4"}, 1},
        {"tab and comma make one separator", {"1", "\t,\t2,3"}, "i i i", {"1", "2", "3"}, 2},
        {"CRLF line ends", {"1 2\r", "'ab'\r", "5\r"}, "i i t3 i", {"1", "2", "ab ", "5"}, 3},
        {"CR after a real", {"2.5\r"}, "r", {"2.5"}, 1},
        {"unused items take any value", {"1 'x y' 3.5,, 4"}, "i u u u i", {"1", "4"}, 1},
        {"sequences then a single item", {"1 2 3"}, "I2 i", {"1", "2", "3"}, 1},
        {"empty sequence takes nothing", {"5"}, "I0 i", {"5"}, 1},
        {"a read without items passes over one line", {"1 2", "3"}, "", {}, 1},
    };
    for (const ReadCase& c : cases) {
        Lines src(c.lines);
        Slots s(c.pattern);
        ReadError err;
        // Not fatal, so one failing case does not hide the results of the cases after it.
        EXPECT_TRUE(s.read(src, err)) << c.name << ": line " << err.line << " item " << err.item
                                      << " found " << err.found;
        expect_values(s, c.want, c.name);
        // Values alone would not show a read that stops too late: blank lines must be counted, and
        // a satisfied read must not fetch another line.
        EXPECT_EQ(src.used(), c.lines_used) << c.name;
    }
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> lines;
    const char* pattern;
    bool eof;
    // The line of the bad value or, at the end of the input, the last line handed out, even a
    // blank one; 0 if there was none.
    int line;
    // Counted from 1 by element, not by pattern token. With "i R3 i" and the input "1 2 3 4 x",
    // the integer takes item 1 and the sequence items 2 to 4, so x fails as item 5.
    int item;
    const char* expected;
    // The offending value as written, with its repeat count or quotes where the value itself is
    // refused ("0*5", "'7'"), but without the count when a copy fails: 3*x gives "x". Empty at the
    // end of the input.
    const char* found;
};

TEST(RdFreeErrors, TableOfFailures) {
    // In "2*1 3*x" read by "I3 t1 i", the repeat 2*1 fills items 1 and 2, and the first copy of x
    // then fails as item 3, still inside the integer sequence. A real too small for a double
    // becomes zero in the table of reads, while one too large is an error here.
    const std::vector<ErrorCase> cases = {
        {"text for an integer", {"abc"}, "i", false, 1, 1, "integer", "abc"},
        {"fraction for an integer", {"1 2", "2.5 7"}, "i i i", false, 2, 3, "integer", "2.5"},
        {"exponent for an integer", {"1E3"}, "i", false, 1, 1, "integer", "1E3"},
        {"integer overflow", {"99999999999"}, "i", false, 1, 1, "integer", "99999999999"},
        {"quoted text for an integer", {"'7'"}, "i", false, 1, 1, "integer", "'7'"},
        {"quoted text for a real", {"1.0 'x'"}, "r r", false, 1, 2, "real", "'x'"},
        {"two decimal points", {"1.2.3"}, "r", false, 1, 1, "real", "1.2.3"},
        {"exponent without digits", {"1E"}, "r", false, 1, 1, "real", "1E"},
        {"exponent without mantissa", {"E5"}, "r", false, 1, 1, "real", "E5"},
        {"lone point", {"."}, "r", false, 1, 1, "real", "."},
        {"sign without digits", {"-"}, "i", false, 1, 1, "integer", "-"},
        {"double sign", {"+-3"}, "i", false, 1, 1, "integer", "+-3"},
        {"infinity is no number", {"inf"}, "r", false, 1, 1, "real", "inf"},
        {"real overflow", {"1e400"}, "r", false, 1, 1, "real", "1e400"},
        {"zero repeat count", {"0*5"}, "i", false, 1, 1, "integer", "0*5"},
        {"unterminated quote", {"1 'abc"}, "i t8", false, 1, 2, "text", "'abc"},
        {"sequence elements count one by one", {"1 2 3 4 x"}, "i R3 i", false, 1, 5, "integer", "x"},
        {"repeat copies count one by one", {"2*1 3*x"}, "I3 t1 i", false, 1, 3, "integer", "x"},
        {"early end in a multi-line read", {"1 2", "3"}, "i i i i r", true, 2, 4, "integer", ""},
        {"end of file inside a real sequence", {"1.0", "2.0", ""}, "R3", true, 3, 3, "real", ""},
        {"empty input", {}, "i", true, 0, 1, "integer", ""},
        {"end of file for a text", {"  "}, "t4", true, 1, 1, "text", ""},
    };
    for (const ErrorCase& c : cases) {
        Lines src(c.lines);
        Slots s(c.pattern);
        ReadError err;
        EXPECT_FALSE(s.read(src, err)) << c.name;
        EXPECT_EQ(err.eof, c.eof) << c.name;
        EXPECT_EQ(err.line, c.line) << c.name;
        EXPECT_EQ(err.item, c.item) << c.name;
        EXPECT_EQ(err.expected, c.expected) << c.name;
        EXPECT_EQ(err.found, c.found) << c.name;
    }
}

// Reals far longer than any double's digits: the value follows the whole
// mantissa and the whole exponent, whatever their lengths.
TEST(RdFreeReads, LongMantissasAndExponents) {
    const std::string z(200000, '0');
    // Neither part may be judged alone. A 1 with 200000 zeros is far beyond a double, yet E-200000
    // brings it back to 1. In "0." + z + "25E200001" the first digit stands at place 200001, so
    // the exponent gives 2.5. The last two cases have exponents too long for any integer type,
    // which must still end as overflow or as zero.
    const struct {
        std::string text;
        bool ok;
        double want;
    } cases[] = {
        {"1" + z + "E-200000", true, 1.0},
        {"1" + z + "D-199990", true, 1e10},
        {"0." + z + "25E200001", true, 2.5},
        {"0." + z + "1", true, 0.0},            // below the smallest double: zero
        {"1" + z, false, 0.0},                  // beyond the largest double
        {"0." + z + "1E300000", false, 0.0},    // 1E99999: beyond, though the exponent is long
        {"1" + z + "E-300000", true, 0.0},      // 1E-99999: below
        {"1E" + z + "2", true, 100.0},
        {"1E1" + z, false, 0.0},
        {"1E-1" + z, true, 0.0},
    };
    for (const auto& c : cases) {
        Lines src({c.text});
        // Starts away from every expected value, so a result of 0.0 must have been stored by the
        // read.
        double x = -7.0;
        ReadError err;
        // The message shows only the start and the length of the text, which runs to some 200000
        // characters.
        EXPECT_EQ(RDFREE(src, err, x), c.ok) << c.text.substr(0, 12) << " of " << c.text.size();
        if (c.ok) {
            EXPECT_EQ(x, c.want) << c.text.substr(0, 12) << " of " << c.text.size();
        }
    }
}

// A bad value is quoted by its first 40 characters.
TEST(RdFreeErrors, LongBadValueIsQuotedShort) {
    const std::string bad = "X" + std::string(1000000, '9');
    Lines src({bad});
    double x = 0.0;
    ReadError err;
    EXPECT_FALSE(RDFREE(src, err, x));
    EXPECT_EQ(err.found, bad.substr(0, 40));
    EXPECT_TRUE(err.found_cut);

    // A value of exactly 40 characters is quoted whole and not marked as cut. Because err still
    // holds the previous failure, this also shows that found_cut is set anew by each one.
    Lines exact({bad.substr(0, 40)});
    EXPECT_FALSE(RDFREE(exact, err, x));
    EXPECT_EQ(err.found, bad.substr(0, 40));
    EXPECT_FALSE(err.found_cut);
}

// Items are stored one by one as they are read, so a caller that gets false may find its earlier
// variables already changed. Only the failing item and those after it keep their old values.
TEST(RdFreeErrors, ValuesBeforeTheFailureAreKept) {
    Lines src({"4 5.5 x"});
    int a = 0, c = 0;
    double b = 0.0;
    ReadError err;
    EXPECT_FALSE(RDFREE(src, err, a, b, c));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5.5);
    EXPECT_EQ(c, 0);
}

TEST(RdFreeErrors, SuccessClearsAnEarlierError) {
    Lines src({"x", "3"});
    int a = 0;
    ReadError err;
    EXPECT_FALSE(RDFREE(src, err, a));
    // The failed read has used up the line "x", so this one starts on "3" without any step to
    // recover.
    EXPECT_TRUE(RDFREE(src, err, a));
    EXPECT_EQ(a, 3);
    EXPECT_FALSE(err.eof);
    EXPECT_EQ(err.item, 0);
    EXPECT_TRUE(err.found.empty());
}

TEST(RdFreeReads, EachReadStartsOnTheNextLine) {
    Lines src({"1 2 3", "4, 5 / 6", "7", "8.5 'NAME' 9"});
    int a = 0, b = 0, c = 0;
    double x = 0.0;
    Text<6> name;
    ReadError err;
    ASSERT_TRUE(RDFREE(src, err, a));             // loses 2 and 3
    // Here `unused` is an item like any other, and the slash ends the read before it gets a value,
    // without an error.
    ASSERT_TRUE(RDFREE(src, err, b, c, unused));  // slash after 4, 5
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 5);
    ASSERT_TRUE(RDFREE(src, err, a));
    EXPECT_EQ(a, 7);
    ASSERT_TRUE(RDFREE(src, err, x, name));
    EXPECT_EQ(x, 8.5);
    EXPECT_EQ(name, "NAME");
    EXPECT_FALSE(RDFREE(src, err, a));
    EXPECT_TRUE(err.eof);
    EXPECT_EQ(err.line, 4);
}

TEST(RdFreeReads, TypedItemsAndSpans) {
    Lines src({"2 3*1.5", "-4 5 6 'abc'", "9"});
    int n = 0;
    std::array<double, 3> r{};
    std::vector<int> k(3, 0);
    Text<2> t;
    ReadError err;
    // Each span takes as many values as it has elements. The first line fills n and, through
    // 3*1.5, all of r; the read then goes on to the second line for k and t, where 'abc' is cut to
    // two characters.
    ASSERT_TRUE(RDFREE(src, err, n, std::span<double>(r), std::span<int>(k), t));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r, (std::array<double, 3>{1.5, 1.5, 1.5}));
    EXPECT_EQ(k, (std::vector<int>{-4, 5, 6}));
    EXPECT_EQ(t, "ab");
    ASSERT_TRUE(RDFREE(src, err, n));
    EXPECT_EQ(n, 9);
}

TEST(RdFreeReads, ReadOfEmptyListsPassesOverOneLine) {
    // A read whose lists are all empty (a count of zero) uses up its line,
    // like a read without items: the next read starts on the line after.
    Lines src({"1 2 3", "4"});
    std::vector<double> none;
    int a = 0;
    ReadError err;
    ASSERT_TRUE(RDFREE(src, err, std::span<double>(none)));
    ASSERT_TRUE(RDFREE(src, err, a));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(src.used(), 2);
}

TEST(RdFreeReads, ReadAfterSlashOnLastItemLineStartsOnNextLine) {
    Lines src({"1 /", "2"});
    int a = 0, b = 0, c = 0;
    ReadError err;
    // The slash completes the read although b has no value yet: b keeps its 0, and the 2 on the
    // next line is left for the following read.
    ASSERT_TRUE(RDFREE(src, err, a, b));
    ASSERT_TRUE(RDFREE(src, err, c));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 2);
}

// RDTEXT takes one whole line as it stands: quotes, commas and slashes are plain characters, and
// leading blanks are kept. The five lines are an exact fit, a short one, one too long, one with a
// carriage return and an empty one.
TEST(RdFreeText, FixedTextLines) {
    const std::string eighty =
        "TITLE, WITH 'QUOTES' AND \"MORE\", / AND A SLASH   x"
        "123456789012345678901234567890";
    // The text is typed out by hand and the comparisons below rely on its filling the field
    // exactly, so its length is checked first.
    ASSERT_EQ(eighty.size(), 80u);
    Lines src({eighty, "  short, 'line'", eighty + "CUT OFF", "crlf\r", ""});
    Text<80> t;
    ReadError err;
    ASSERT_TRUE(RDTEXT(src, err, t));
    EXPECT_EQ(t.view(), eighty);
    ASSERT_TRUE(RDTEXT(src, err, t));
    // The short line has 15 characters, and 65 blanks fill it to 80.
    EXPECT_EQ(t.view(), "  short, 'line'" + std::string(65, ' '));
    ASSERT_TRUE(RDTEXT(src, err, t));
    // The characters past the 80th are dropped with their line; the next call starts on "crlf" and
    // not on "CUT OFF".
    EXPECT_EQ(t.view(), eighty);
    ASSERT_TRUE(RDTEXT(src, err, t));
    EXPECT_EQ(t.view(), "crlf" + std::string(76, ' '));
    ASSERT_TRUE(RDTEXT(src, err, t));
    // An empty line is a valid blank text. Only the call after it, with no line left, reports the
    // end of the input.
    EXPECT_TRUE(t.blank());
    EXPECT_FALSE(RDTEXT(src, err, t));
    EXPECT_TRUE(err.eof);
    EXPECT_EQ(err.line, 5);
    EXPECT_EQ(err.item, 1);
    EXPECT_EQ(err.expected, "text");
}

// Both kinds of read move by whole lines, so they can be mixed freely: the 4 and 5 left over by
// the first read do not turn up in the text that follows.
TEST(RdFreeText, TextLinesBetweenFreeReads) {
    Lines src({"3 4 5", "SECTION 2, 'PILES'", "6"});
    int a = 0;
    Text<80> t;
    ReadError err;
    ASSERT_TRUE(RDFREE(src, err, a));
    ASSERT_TRUE(RDTEXT(src, err, t));
    EXPECT_EQ(t.trimmed(), "SECTION 2, 'PILES'");
    ASSERT_TRUE(RDFREE(src, err, a));
    EXPECT_EQ(a, 6);
}

TEST(RdFreeFile, ReadsAnOpenFileNumber) {
    test::TempDir dir;
    test::write_file(dir.file("input.dat"),
                     "FIRST TITLE, 'A'\r\n"
                     "1 2 3\r\n"
                     "2*0.5D1\r\n"
                     "x\r\n");
    // The reads below name the file by its number only, so it has to be opened under that number
    // first.
    ASSERT_TRUE(open_unit(F_INPUT, dir.file("input.dat")));
    Text<80> title;
    int a = 0;
    double x = 0.0, y = 0.0;
    ReadError err;
    ASSERT_TRUE(RDTEXT(F_INPUT, err, title));
    EXPECT_EQ(title.trimmed(), "FIRST TITLE, 'A'");
    ASSERT_TRUE(RDFREE(F_INPUT, err, a));
    EXPECT_EQ(a, 1);
    ASSERT_TRUE(RDFREE(F_INPUT, err, x, y));
    // 2*0.5D1 is two copies of 0.5 times ten, one for x and one for y.
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 5.0);
    EXPECT_FALSE(RDFREE(F_INPUT, err, a));
    EXPECT_FALSE(err.eof);
    EXPECT_EQ(err.line, 4);
    EXPECT_EQ(err.found, "x");
    EXPECT_FALSE(RDTEXT(F_INPUT, err, title));
    EXPECT_TRUE(err.eof);
    EXPECT_EQ(err.line, 4);
    close_unit(F_INPUT);
}

TEST(RdFreeFile, ManyLinesReadQuickly) {
    std::vector<std::string> lines;
    // Every line holds three values more than the read asks for, so each read also has to drop the
    // rest of its line.
    for (int i = 0; i < 50000; ++i) lines.push_back(std::to_string(i) + ", 1.25D0 , 'P" + std::to_string(i) + "' 7 8 9");
    Lines src(std::move(lines));
    int n = 0;
    double x = 0.0;
    Text<8> t;
    ReadError err;
    long sum = 0;
    for (int i = 0; i < 50000; ++i) {
        ASSERT_TRUE(RDFREE(src, err, n, x, t));
        sum += n;
    }
    // The numbers 0 to 49999 add up to 1249975000; a line skipped or read twice would change the
    // sum, which the last values of x and t alone might not show.
    EXPECT_EQ(sum, 50000L * 49999L / 2);
    EXPECT_EQ(x, 1.25);
    EXPECT_EQ(t, "P49999");
}

// A source with a magnitude limit refuses the first real beyond it, with
// its line, its item and the digits that show why; integers, reals at the
// limit and a source without a limit read as before.
TEST(RdFreeLimit, ARealBeyondTheSourcesLimitFailsItsRead) {
    struct Case {
        std::vector<std::string> lines;
        const char* pattern;
        bool ok;
        int line, item;
        const char* found;
    };
    // The first case passes with 1E+30 of either sign, so the limit itself is allowed, and
    // 1.0000001E+30 is already refused. The integer 2000000000 is not tested against it. In the
    // third case the copies of 2.0 are items 1 to 3, so the refused value is item 4; it is written
    // as -1.5D31 but quoted as -1.5E+31, from the value and not from the input.
    const Case cases[] = {
        {{"1 1E+30 -1E+30"}, "i r r", true, 0, 0, ""},
        {{"1 2.5", "1.0000001E+30 7"}, "i r R2", false, 2, 3, "1.0000001E+30"},
        {{"3*2.0 -1.5D31"}, "R4", false, 1, 4, "-1.5E+31"},
        {{"2000000000 1E-300"}, "i r", true, 0, 0, ""},
        {{"1E+300"}, "r", false, 1, 1, "1E+300"},
    };
    for (const Case& c : cases) {
        Lines bounded(c.lines, RDREALMAX);
        Slots s(c.pattern);
        ReadError err;
        EXPECT_EQ(s.read(bounded, err), c.ok) << c.pattern;
        // `beyond` is what tells a refusal by the limit from a value that is no number at all.
        EXPECT_EQ(err.beyond, !c.ok) << c.pattern;
        if (!c.ok) {
            EXPECT_EQ(err.line, c.line) << c.pattern;
            EXPECT_EQ(err.item, c.item) << c.pattern;
            EXPECT_EQ(err.found, c.found) << c.pattern;
        }
        // The same lines through a source without a limit must all be read, which shows that the
        // refusals above come from the limit and not from the form of the numbers.
        Lines free(c.lines);
        Slots t(c.pattern);
        EXPECT_TRUE(t.read(free, err)) << c.pattern;
    }
}

// The shortest digits that read back as the value, with the exponent as
// the engine prints it.
TEST(RdFreeLimit, RealDigitsShowTheValue) {
    // A single digit is printed without a decimal point, and the exponent has a sign and at least
    // two digits: 0.1 gives 1E-01. 1.0000001e30 needs all eight of its digits, since fewer would
    // read back as another value.
    const std::pair<double, const char*> cases[] = {
        {1e30, "1E+30"}, {1.0000001e30, "1.0000001E+30"}, {-1.5e31, "-1.5E+31"}, {2e200, "2E+200"},
        {1e-300, "1E-300"}, {0.1, "1E-01"}, {123.25, "1.2325E+02"}};
    for (const auto& [x, text] : cases) {
        EXPECT_EQ(real_digits(x), text) << text;
        // Exact equality is the point: a message that quotes a value just past the limit must not
        // round it back to the limit.
        EXPECT_EQ(std::strtod(real_digits(x).c_str(), nullptr), x) << text;
    }
}

}  // namespace
}  // namespace kesta::io
