// Depth-only p-y blocks: within an analysis point the evaluations that read
// a pile's block back give, bit for bit, what the generators compute without
// a block, for every criterion family, in layered soil, with the cap pass,
// soil movement, reduction factors along depth and group multipliers; a new
// point refills the blocks; a pile with user curves keeps none.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "curves/pycurve.h"
#include "io/files.h"
#include "model/pycache.h"
#include "tests/curves/casename.h"
#include "tests/curves/pycriteria.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::PileArrays;
using test::SoilLayer;

constexpr int N = 30;  // increments

struct CacheCase {
    std::string name;
    std::vector<SoilLayer> layers;
    int kstatc = 1;
    double cycles = 1.0;
    double gfree = 0.0;   // ground line below the head (negative: above it)
    bool cap = false;     // cap pass (KCAPPR = 1)
    bool moving = false;  // soil movement
    bool depth = false;   // reduction factors along depth
    int iunits = 1;
    double inc = 12.0, b = 24.0;  // increment and diameter
};

// Everything the evaluations write, as bits.
using Snapshot = std::vector<std::uint64_t>;

void add(Snapshot& s, double v) { s.push_back(std::bit_cast<std::uint64_t>(v)); }

void set_up(const CacheCase& t) {
    test::py_defaults();
    IUNITS = t.iunits;
    KSTATC = t.kstatc;
    CYCLES = t.cycles;
    test::set_profile(t.layers);
    for (int r = 1; r <= NPRF; ++r) SOILPRF(r, 2) = 3000.0;  // rock modulus
    test::set_property(1, N * t.inc, N, t.b);
    ASSERT_EQ(test::set_pile(1, 1, 2.0 * t.inc, t.gfree), 0);
    PMULTP(1) = 0.8;
    PMULTY(1) = 1.1;
    if (t.cap) {
        KCAPPR = 1;
        CAPWID = 2.5 * t.b;
        CAPTHK = t.b;
    }
    if (t.moving) NSMOV = 1;
    if (t.depth) {
        KPMULT = 1;
        PMTAB(1) = 1;
        PMNPT(1) = 3;
        const double dep[3] = {0.0, 150.0, 400.0}, fp[3] = {0.6, 0.9, 1.0}, fy[3] = {1.2, 1.0, 1.0};
        for (int k = 1; k <= 3; ++k) {
            PMDEP(1, k) = dep[k - 1];
            PMP(1, k) = fp[k - 1];
            PMY(1, k) = fy[k - 1];
        }
    }
}

// Deflections of evaluation j at node i: a decaying wave with exact zeros,
// tiny values and a deflection that crosses the soil movement.
double deflection(int j, int i) {
    if ((i + j) % 7 == 0) return 0.0;
    if ((i + j) % 11 == 0) return 1e-16;
    return (0.8 - 0.2 * j) * std::exp(-i / 9.0) * std::cos(0.7 * i + j);
}

// Four evaluations of pile 1 and what they wrote.
std::vector<Snapshot> evaluations(int& kerr) {
    std::vector<Snapshot> out;
    const int nodes = N + 1;
    XEQ.row(1).fill(0.0);
    PUSUM.row(1).fill(0.0);
    for (int j = 0; j < 4; ++j) {
        PileArrays a(nodes);
        for (int i = 1; i <= nodes; ++i) {
            a.y(i) = deflection(j, i);
            a.SMY[static_cast<std::size_t>(i - 1)] = 0.05 * std::sin(0.3 * i);
            a.SMZ[static_cast<std::size_t>(i - 1)] = -0.02;
        }
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        Snapshot s;
        for (int i = 1; i <= nodes; ++i) {
            add(s, a.es(i));
            add(s, a.p(i));
            add(s, a.fsm(i));
        }
        add(s, CAPRES(1));
        add(s, GGROUND(1));
        for (int L = 1; L <= NLAYER; ++L) {
            add(s, XEQ(1, L));
            add(s, PUSUM(1, L));
        }
        out.push_back(s);
    }
    return out;
}

class PyBlocks : public ::testing::TestWithParam<CacheCase> {};

TEST_P(PyBlocks, ReadBackGivesTheBitsOfTheGenerators) {
    const CacheCase& t = GetParam();
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    set_up(t);
    int kerr = 0;
    const std::vector<Snapshot> plain = evaluations(kerr);
    ASSERT_EQ(kerr, 0);
    {
        const PyPoint point;
        const std::vector<Snapshot> cached = evaluations(kerr);
        ASSERT_EQ(kerr, 0);
        // The evaluations after the first read the block back.
        EXPECT_EQ(PYBLK(1).point, PYPOINT);
        EXPECT_GT(PYBLK(1).n, 0);
        ASSERT_EQ(cached.size(), plain.size());
        for (std::size_t j = 0; j < plain.size(); ++j) EXPECT_EQ(cached[j], plain[j]) << t.name << " evaluation " << j;
    }
    EXPECT_EQ(PYPOINT, 0) << "the point ends with its scope";
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    io::close_unit(io::F_ECHO);
}

// Profiles: c, gamma, e50 in English units (psi, pci), friction angles in radians.
const double PHI35 = 35.0 * std::acos(-1.0) / 180.0;
const SoilLayer SOFT{1, 0.0, 1000.0, 0.0, 0.035, 4.0, 0.02, 0.5};

SoilLayer layer(int code, double top, double bottom) {
    switch (code) {
        case 2: case 3: case 10: return {code, top, bottom, 400.0, 0.04, 12.0, 0.006, 0.0};
        case 4: case 8: return {code, top, bottom, 0.0, 0.04, 0.0, 0.0, 0.0, PHI35};
        case 7: return {code, top, bottom, 0.0, 0.04, 2.0, 0.0, 0.0, PHI35};
        case 6: return {code, top, bottom, 0.0, 0.07, 300.0, 0.0, 0.0};
        case 9: return {code, top, bottom, 0.0, 0.07, 400.0, 0.0005, 40.0};
        case 11: return {code, top, bottom, 0.0, 0.03, 0.0, 0.0, 0.0};
        case 12: return {code, top, bottom, 60.0, 0.04, 30.0, 0.0, 0.0};
        case 13: case 14: return {code, top, bottom, 80.0, 0.035, 4.0, 0.0, 0.7};
        default: return {code, top, bottom, 0.0, 0.035, 4.0, 0.02, 0.5};
    }
}

std::vector<CacheCase> cases() {
    std::vector<CacheCase> v;
    for (int code : {1, 13, 14, 2, 3, 10, 4, 7, 8, 11, 9, 6, 12}) {
        for (int kstatc : {1, 0}) {
            CacheCase c;
            c.name = "code" + std::to_string(code) + (kstatc == 1 ? "_static" : "_cyclic");
            c.layers = {layer(code, 0.0, 1000.0)};
            c.kstatc = kstatc;
            c.cycles = 20.0;
            v.push_back(c);
        }
        CacheCase c;
        c.name = "code" + std::to_string(code) + "_cap_moving_depth_factors_head_below_ground";
        c.layers = {layer(code, 0.0, 1000.0)};
        c.gfree = -12.0;
        c.cap = c.moving = c.depth = true;
        v.push_back(c);
    }
    // Layered soil: equivalent depths of the lower layers.
    for (auto [upper, lower] : {std::pair{1, 4}, {4, 1}, {3, 8}, {8, 2}, {2, 7}, {14, 10}, {9, 12}}) {
        CacheCase c;
        c.name = "layers_" + std::to_string(upper) + "_over_" + std::to_string(lower);
        c.layers = {layer(upper, 0.0, 130.0), layer(lower, 130.0, 1000.0)};
        c.cap = c.moving = true;
        c.gfree = -6.0;
        v.push_back(c);
    }
    CacheCase si;
    si.name = "liquefied_sand_si";
    si.iunits = 2;
    si.layers = {SoilLayer{11, 0.0, 30.0, 0.0, 10.0, 0.0, 0.0, 0.0}};
    si.inc = 0.3;
    si.b = 0.6;
    si.cap = true;
    si.gfree = -0.3;
    v.push_back(si);
    return v;
}

INSTANTIATE_TEST_SUITE_P(PyCache, PyBlocks, ::testing::ValuesIn(cases()), test::CaseName());

// The group multipliers are read at every evaluation: a change within a
// point takes effect at once.  A new point with another loading type fills
// the block again.
TEST(PyCache, GroupFactorsWithinAPointAndANewLoadingType) {
    CacheCase t;
    t.layers = {SOFT};
    set_up(t);
    int kerr = 0;
    PileArrays a(N + 1, 0.3), b(N + 1, 0.3);
    {
        const PyPoint point;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        PMULTP(1) = 0.5;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        EXPECT_EQ(PYBLK(1).point, PYPOINT);
    }
    PYCURVE(1, kerr, 1, 1, b.Y, b.ES, b.SMY, b.SMZ, b.FSM, b.P);
    EXPECT_EQ(a.ES, b.ES);
    EXPECT_EQ(a.P, b.P);

    KSTATC = 0;
    {
        const PyPoint point;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    }
    PYCURVE(1, kerr, 1, 1, b.Y, b.ES, b.SMY, b.SMZ, b.FSM, b.P);
    EXPECT_EQ(a.ES, b.ES);
    EXPECT_EQ(a.P, b.P);
    ASSERT_EQ(kerr, 0);
}

// A layer of user curves is interpolated at every evaluation: its pile keeps
// no block.
TEST(PyCache, UserCurvesKeepNoBlock) {
    CacheCase t;
    t.layers = {SOFT, SoilLayer{5, 120.0, 1000.0}};
    t.layers[0].bottom = 120.0;
    set_up(t);
    IPYSET(1) = 1;
    test::set_linear_pyset(1, {0.0, 1000.0}, {200.0, 900.0});
    int kerr = 0;
    PileArrays a(N + 1, 0.2), b(N + 1, 0.2);
    {
        const PyPoint point;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        EXPECT_NE(PYBLK(1).point, PYPOINT);
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    }
    PYCURVE(1, kerr, 1, 1, b.Y, b.ES, b.SMY, b.SMZ, b.FSM, b.P);
    ASSERT_EQ(kerr, 0);
    EXPECT_EQ(a.ES, b.ES);
    EXPECT_EQ(a.P, b.P);
}

}  // namespace
}  // namespace kesta
