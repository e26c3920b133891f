// The table of soil criteria (model/criteria.h) and its generators
// (curves/pycurve.cpp): every row has every part and its generator, a row
// that misses a part or a generator is refused, and the shared-curve column
// says what the generators record in the depth-only blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "curves/pycurve.h"
#include "io/files.h"
#include "model/criteria.h"
#include "model/pycache.h"
#include "tests/curves/pycriteria.h"
#include "tests/support/no_row.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using soil::Criterion;

TEST(Criteria, EveryRowHasEveryPartAndItsGenerator) {
    std::set<int> codes;
    for (const Criterion& c : soil::CRITERIA) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(soil::missing_part(c), "");
        EXPECT_TRUE(codes.insert(c.code).second);
        EXPECT_EQ(&soil::criterion(c.code), &c);
        EXPECT_TRUE(soil::is_row(c.code));
        int generators = 0;
        for (const GeneratorRow& g : generator_rows()) generators += g.code == c.code ? 1 : 0;
        EXPECT_EQ(generators, 1);
    }
    EXPECT_EQ(generator_rows().size(), codes.size());
    EXPECT_TRUE(soil::sound(soil::CRITERIA));
    EXPECT_TRUE(bound(generator_rows(), soil::CRITERIA));
}

TEST(Criteria, ACodeThatIsNoRowTakesTheRulesOfOtherCodes) {
    for (int code : {0, -3, test::NO_ROW_CODE, 99}) {
        SCOPED_TRACE(code);
        const Criterion& c = soil::criterion(code);
        EXPECT_FALSE(soil::is_row(code));
        EXPECT_EQ(c.kind, soil::Kind::OTHER);
        EXPECT_TRUE(c.label.empty()) << "the echo warns of the code";
        EXPECT_EQ(py_generator(code), &PYSCLAY);
        EXPECT_EQ(c.axial.qw, code >= 1 ? soil::QwCurve::SAND : soil::QwCurve::NONE);
    }
}

// A row with one part taken away.
struct Missing {
    std::string_view part;
    void (*take)(Criterion&);
};

TEST(Criteria, ARowMissingAPartIsRefused) {
    const std::vector<Missing> cases = {
        {"code", [](Criterion& c) { c.code = 0; }},
        {"kind", [](Criterion& c) { c.kind = soil::Kind::UNSET; }},
        // Only the user curves print no name.
        {"curve_name",
         [](Criterion& c) { c.curve_name = c.kind == soil::Kind::USER_CURVES ? "X" : std::string_view{}; }},
        {"label", [](Criterion& c) { c.label = {}; }},
        {"shares_curve_of", [](Criterion& c) { c.shares_curve_of = -1; }},
        // Only the user curves store no curve kind.
        {"curve_kind", [](Criterion& c) { c.curve_kind = c.kind == soil::Kind::USER_CURVES ? 1 : 0; }},
        {"curve_kind", [](Criterion& c) { c.curve_kind = -1; }},
        {"variant", [](Criterion& c) { c.variant = soil::Variant::UNSET; }},
        {"strength", [](Criterion& c) { c.strength = soil::Strength::UNSET; }},
        {"kept", [](Criterion& c) { c.kept = soil::UNSET_MASK; }},
        {"lines", [](Criterion& c) { c.lines = soil::UNSET_MASK; }},
        {"eqdepth", [](Criterion& c) { c.eqdepth = soil::EqDepth::UNSET; }},
        {"k", [](Criterion& c) { c.k = soil::KDefault::UNSET; }},
        {"e50", [](Criterion& c) { c.e50 = soil::E50Default::UNSET; }},
        {"axial.side", [](Criterion& c) { c.axial.side = soil::Side::UNSET; }},
        {"axial.tip", [](Criterion& c) { c.axial.tip = soil::Tip::UNSET; }},
        {"axial.qw", [](Criterion& c) { c.axial.qw = soil::QwCurve::UNSET; }},
        {"axial.tz", [](Criterion& c) { c.axial.tz = soil::TzCurve::UNSET; }},
        {"axial.march", [](Criterion& c) { c.axial.march = soil::March::UNSET; }},
        {"axial.torque", [](Criterion& c) { c.axial.torque = soil::Torque::UNSET; }},
    };
    for (const Criterion& row : soil::CRITERIA) {
        for (const Missing& m : cases) {
            SCOPED_TRACE(std::to_string(row.code) + " " + std::string(m.part));
            Criterion c = row;
            c.code = 90;
            m.take(c);
            EXPECT_EQ(soil::missing_part(c), m.part);
            const std::vector<Criterion> added{c};
            EXPECT_FALSE(soil::sound(added, soil::CRITERIA));
        }
    }
    // A row given in full with designated parts left out misses the first.
    EXPECT_EQ(soil::missing_part(Criterion{.code = 90, .kind = soil::Kind::SAND, .curve_name = "X", .label = "Y"}),
              "shares_curve_of");
}

TEST(Criteria, ATableWithACodeTwiceOrASharedCurveWithoutItsOwnerIsRefused) {
    Criterion twice = soil::CRITERIA[0];
    EXPECT_FALSE(soil::sound(std::vector<Criterion>{twice}, soil::CRITERIA));
    Criterion orphan = soil::CRITERIA[0];
    orphan.code = 90;
    orphan.shares_curve_of = 91;
    EXPECT_FALSE(soil::sound(std::vector<Criterion>{orphan}, soil::CRITERIA));
    orphan.shares_curve_of = 13;  // a row that shares a curve itself
    EXPECT_FALSE(soil::sound(std::vector<Criterion>{orphan}, soil::CRITERIA));
    orphan.shares_curve_of = 1;
    EXPECT_TRUE(soil::sound(std::vector<Criterion>{orphan}, soil::CRITERIA));
}

TEST(Criteria, ARowWithoutItsGeneratorOrAGeneratorWithoutItsRowIsRefused) {
    std::vector<GeneratorRow> generators(generator_rows().begin(), generator_rows().end());
    EXPECT_TRUE(bound(generators, soil::CRITERIA));
    std::vector<GeneratorRow> without = generators;
    without.pop_back();
    EXPECT_FALSE(bound(without, soil::CRITERIA));
    std::vector<GeneratorRow> unbound = generators;
    unbound.front().generate = nullptr;
    EXPECT_FALSE(bound(unbound, soil::CRITERIA));
    std::vector<GeneratorRow> extra = generators;
    extra.push_back({90, PYSCLAY});
    EXPECT_FALSE(bound(extra, soil::CRITERIA));
    std::vector<GeneratorRow> twice = generators;
    twice.push_back(generators.front());
    EXPECT_FALSE(bound(twice, soil::CRITERIA));
}

// The soil of a layer of code `code` that its criterion evaluates without
// an end code (English units, static loading).
test::SoilLayer layer_of(int code) {
    const double phi = 35.0 * std::acos(-1.0) / 180.0;
    switch (soil::criterion(code).kind) {
        case soil::Kind::SAND: return {code, 0.0, 1000.0, 0.0, 0.04, 0.0, 0.0, 0.0, phi};
        case soil::Kind::SILT: return {code, 0.0, 1000.0, 0.0, 0.04, 2.0, 0.0, 0.0, phi};
        case soil::Kind::ROCK: return {code, 0.0, 1000.0, 0.0, 0.07, 400.0, 0.0005, 40.0};
        case soil::Kind::ELASTIC: return {code, 0.0, 1000.0, 60.0, 0.04, 30.0, 0.0, 0.0};
        default: return {code, 0.0, 1000.0, 400.0, 0.04, 12.0, 0.006, 0.7};
    }
}

// The families the generator of `code` records in a pile's depth-only block
// (none for a criterion that keeps no block).
std::set<int> families_of(int code) {
    test::py_defaults();
    KSTATC = 1;
    const int nodes = test::one_pile({layer_of(code)}, 30, 12.0, 24.0);
    for (int r = 1; r <= NPRF; ++r) SOILPRF(r, 2) = 3000.0;  // rock modulus
    int kerr = 0;
    const PyPoint point;
    test::evaluate(nodes, [](int i) { return 0.1 * std::exp(-i / 9.0); }, kerr);
    EXPECT_EQ(kerr, 0) << code;
    std::set<int> families;
    if (PYBLK(1).point != PYPOINT) return families;
    for (int e = 0; e < PYBLK(1).n; ++e)
        if (PYBLK(1).e[static_cast<std::size_t>(e)].code != 0)
            families.insert(PYBLK(1).e[static_cast<std::size_t>(e)].code);
    return families;
}

// A row that shares a p-y curve records the family of the row it shares
// it with; rows with their own curve record families of their own.
TEST(Criteria, TheSharedCurveColumnIsWhatTheGeneratorsRecord) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    std::map<int, int> family;
    for (const Criterion& c : soil::CRITERIA) {
        const std::set<int> f = families_of(c.code);
        if (c.kind == soil::Kind::USER_CURVES) {
            EXPECT_TRUE(f.empty()) << "user curves keep no block";
            continue;
        }
        ASSERT_EQ(f.size(), 1u) << c.code;
        family[c.code] = *f.begin();
    }
    std::set<int> own;
    for (const Criterion& c : soil::CRITERIA) {
        if (c.kind == soil::Kind::USER_CURVES) continue;
        SCOPED_TRACE(c.code);
        if (c.shares_curve_of == 0) {
            EXPECT_TRUE(own.insert(family[c.code]).second) << "a curve of its own";
        } else {
            EXPECT_EQ(family[c.code], family[c.shares_curve_of]);
        }
    }
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    io::close_unit(io::F_ECHO);
}

// The curve kind the nodes of each criterion carry in the curve data file,
// as the file's readers know them (13 and 14 read as soft clay, the elastic
// subgrade as 6): the frame stores the row's.
TEST(Criteria, TheCurveKindOfTheCurveDataFileIsTheRows) {
    const std::map<int, int> kinds = {{1, 1}, {2, 2}, {3, 3},   {4, 4},   {6, 6},  {7, 7}, {8, 8},
                                      {9, 9}, {10, 10}, {11, 11}, {12, 6}, {13, 1}, {14, 1}};
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    for (const auto& [code, kind] : kinds) {
        SCOPED_TRACE(code);
        test::py_defaults();
        KSTATC = 1;
        KPYGEN = KPYGEN_CURVES;
        KPYSTORE = KPYSTORE_STORE;
        KPYOP = KPYOP_LISTED;
        const int nodes = test::one_pile({layer_of(code)}, 30, 12.0, 24.0);
        for (int r = 1; r <= NPRF; ++r) SOILPRF(r, 2) = 3000.0;  // rock modulus
        LNODE1(1, 1) = LNODE2(1, 1) = 11;                        // 120 in deep
        KPYNOD = 0;
        test::PileArrays a(nodes);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        EXPECT_EQ(kerr, 0);
        EXPECT_EQ(KPYNOD, kind);
    }
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    io::close_unit(io::F_ECHO);
}

}  // namespace
}  // namespace kesta
