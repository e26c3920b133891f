// The curve data file: blocks 0 and 1 in text form against fixtures, and the
// raw form read back record by record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "curves/curvefile.h"
#include "io/files.h"
#include "io/format.h"
#include "model/curvefile.h"
#include "model/input.h"
#include "model/working.h"
#include "tests/curves/pyfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

const std::string kFixtures = std::string(KESTA_SOURCE_DIR) + "/tests/curves/fixtures/";

// Property 2: length 240, section 1 over 0..120 uniform, section 2 over
// 120..240 tapering.
void two_section_property() {
    const int p = 2;
    PLEN(p) = 240.0;
    NINCR(p) = 20;
    NSECT(p) = 2;
    SECTOP(p, 1) = 0.0;
    SECBOT(p, 1) = 120.0;
    SECTOP(p, 2) = 120.0;
    SECBOT(p, 2) = 240.0;
    struct Col {
        Arr2<double, MXPROP, MXSEC>&top, &bot;
        double t1, b1, t2, b2;
    };
    for (const Col& c : {Col{SDIAT, SDIAB, 30.0, 30.0, 30.0, 20.0},
                         Col{SAREAT, SAREAB, 700.0, 700.0, 700.0, 300.0},
                         Col{SI1T, SI1B, 1e5, 1e5, 1e5, 4e4},
                         Col{SI2T, SI2B, 2e5, 2e5, 2e5, 8e4},
                         Col{SEMODT, SEMODB, 4e6, 4e6, 3e6, 3e6},
                         Col{SGJT, SGJB, 3e9, 3e9, 3e9, 1e9}}) {
        c.top(p, 1) = c.t1;
        c.bot(p, 1) = c.b1;
        c.top(p, 2) = c.t2;
        c.bot(p, 2) = c.b2;
    }
    SECSENT(p);
}

struct Files {
    test::TempDir dir;
    std::string path = dir.file("curves.crv");
};

void open_curve_file(Files& f, bool raw) {
    KPLOTBIN = raw ? 1 : 0;
    ASSERT_TRUE(io::open_unit(io::F_CURVE, f.path, raw ? io::Records::Raw : io::Records::Text));
}

std::string close_curve_file(Files& f) {
    io::close_unit(io::F_CURVE);
    return test::read_file(f.path);
}

void block0_scenario() {
    two_section_property();
    NPLINC = 4;
    PI = double(3.14159f);
    IPROP(1) = IPROP(2) = 2;
    GTOP(1) = PILEX(1) = 10.0;
    PILEY(1) = 36.0;
    GBATR(1) = 0.2;
    GTOP(2) = PILEX(2) = 10.0;
    PILEY(2) = -48.0;
    PILEZ(2) = 96.0;
    PALPHA(2) = 0.5;
    PBETA(2) = 1.3;
}

void write_block0(bool raw, Files& f) {
    block0_scenario();
    open_curve_file(f, raw);
    int ierr = 0;
    KANTYP = 2;
    PILEPLOT(1, ierr);
    KANTYP = 3;
    PILEPLOT(2, ierr);
    EXPECT_EQ(ierr, 0);
}

// Block 1 scenario: pile entry 1 of property 1 (length 360, diameter 24),
// head at the origin, ground line 70 below it, three plot segments; two
// soft clay layers meeting at 200.
void block1_scenario() {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 200.0, 0.0, 0.03, 3.0, 0.01, 0.5},
                       test::SoilLayer{1, 200.0, 720.0, 0.0, 0.035, 5.0, 0.02, 0.5}});
    NLAYERS = NLAYER;
    test::set_property(1, 360.0, 30, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 70.0), 0);
    XEQ(1, 2) = 200.0 - 70.0;  // the true depth of the lower layer's top
    NPLINC = 3;
    KPLDPY = 0;
    NPLDPY = 0;
    KPYSTORE = 1;
    KPYOP = 1;
}

void write_block1(bool raw, Files& f) {
    block1_scenario();
    open_curve_file(f, raw);
    int ierr = 0;
    PYPLOT(1, ierr);
    EXPECT_EQ(ierr, 0);
}

TEST(CurveFile, GeometryBlocksMatchTheFixture) {
    Files f;
    write_block0(false, f);
    EXPECT_EQ(close_curve_file(f), test::read_file(kFixtures + "curvefile_block0.txt"));
}

TEST(CurveFile, PyBlockMatchesTheFixture) {
    Files f;
    write_block1(false, f);
    EXPECT_EQ(close_curve_file(f), test::read_file(kFixtures + "curvefile_block1.txt"));
    EXPECT_EQ(KPYGEN, 1);
    EXPECT_DOUBLE_EQ(PLSEG, 120.0);
}

// ---- raw records ----------------------------------------------------------

struct RawRecord {
    std::vector<unsigned char> data;
    std::int32_t i(std::size_t at) const {
        std::uint32_t v = 0;
        for (int b = 3; b >= 0; --b) v = (v << 8) | data[at + static_cast<std::size_t>(b)];
        return static_cast<std::int32_t>(v);
    }
    double r(std::size_t at) const {
        std::uint64_t v = 0;
        for (int b = 7; b >= 0; --b) v = (v << 8) | data[at + static_cast<std::size_t>(b)];
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
};

std::uint32_t marker(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(b)]);
    return v;
}

// Splits a raw file into records; each leading marker must equal the
// trailing one and the data between them.
std::vector<RawRecord> read_raw(const std::string& s) {
    std::vector<RawRecord> out;
    std::size_t at = 0;
    while (at < s.size()) {
        EXPECT_LE(at + 8, s.size());
        if (at + 8 > s.size()) break;
        const std::uint32_t n = marker(s, at);
        EXPECT_LE(at + 8 + n, s.size());
        if (at + 8 + n > s.size()) break;
        EXPECT_EQ(marker(s, at + 4 + n), n) << "record at byte " << at;
        RawRecord r;
        r.data.assign(s.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      s.begin() + static_cast<std::ptrdiff_t>(at + 4 + n));
        out.push_back(std::move(r));
        at += 8 + n;
    }
    return out;
}

// A raw record written out with the layout of its text twin, chosen by its
// shape: 12 bytes after a block or curve header is three integers, and so
// on.  `kind` names the record's place in the block grammar.
enum class Kind { H3, H2, Node, Val, Pt };

std::string as_text(const RawRecord& r, Kind k) {
    switch (k) {
        case Kind::H3:
            EXPECT_EQ(r.data.size(), 12u);
            return fmt::format("(3I10)", r.i(0), r.i(4), r.i(8));
        case Kind::H2:
            EXPECT_EQ(r.data.size(), 8u);
            return fmt::format("(3I10)", r.i(0), r.i(4));
        case Kind::Node:
            EXPECT_EQ(r.data.size(), 12u);
            return fmt::format("(I10,F10.4)", r.i(0), r.r(4));
        case Kind::Pt:
            EXPECT_EQ(r.data.size(), 20u);
            return fmt::format("(1P,I10,2(1X,G15.8))", r.i(0), r.r(4), r.r(12));
        case Kind::Val: {
            EXPECT_EQ(r.data.size() % 8, 0u);
            std::vector<double> v;
            for (std::size_t at = 0; at + 8 <= r.data.size(); at += 8) v.push_back(r.r(at));
            return fmt::format("(1P,10X,6(1X,G15.8))", fmt::each(std::span<const double>(v)));
        }
    }
    return {};
}

// Reads blocks of the curve data file from raw records by the block
// grammar and returns their text twin.  `dims` gives the analysis type of
// each geometry block in turn.
std::string blocks_as_text(const std::vector<RawRecord>& recs, std::vector<int> dims) {
    std::string out;
    std::size_t at = 0, dim = 0;
    auto take = [&](Kind k) {
        if (at >= recs.size()) {
            ADD_FAILURE() << "records end early";
            return RawRecord{};
        }
        out += as_text(recs[at], k);
        return recs[at++];
    };
    while (at < recs.size()) {
        const RawRecord head = take(Kind::H3);
        const int count = head.i(4), code = head.i(8);
        if (code == 0) {
            const int kantyp = dims[dim++];
            for (int r = 0; r < (kantyp == 2 ? 4 : 5); ++r) take(Kind::Val);
            for (int i = 0; i < count; ++i) {
                take(Kind::Node);
                take(Kind::Val);
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            take(Kind::Node);
            const RawRecord c = take(code == 1 ? Kind::H3 : Kind::H2);
            for (int j = 0; j < c.i(4); ++j) take(Kind::Pt);
        }
    }
    return out;
}

TEST(CurveFile, RawRecordsCarryTheItemsOfTheTextRecords) {
    Files text, raw;
    write_block0(false, text);
    const std::string t0 = close_curve_file(text);
    write_block0(true, raw);
    const std::string r0 = close_curve_file(raw);
    EXPECT_EQ(blocks_as_text(read_raw(r0), {2, 3}), t0);

    Files text1, raw1;
    write_block1(false, text1);
    const std::string t1 = close_curve_file(text1);
    write_block1(true, raw1);
    const std::string r1 = close_curve_file(raw1);
    const auto recs = read_raw(r1);
    EXPECT_EQ(blocks_as_text(recs, {}), t1);
    // The values themselves, not only their printed digits: the last point
    // of node 2 is the stored curve's last point times half a segment.
    ASSERT_GT(recs.size(), 38u);
    const RawRecord& last = recs[37];  // header, node 1 (2 records), node 2 (2 + 33)
    EXPECT_EQ(last.i(0), 33);
    const test::SoftClayRef ref{3.0, 0.03, 0.01, 24.0, 0.5};
    const double x = 180.0 - 70.0;
    EXPECT_NEAR(last.r(4), double(1.2f) * 8.0 * ref.y50(), 1e-12);
    EXPECT_NEAR(last.r(12), ref.pu(x, x) * 60.0, 1e-9 * ref.pu(x, x));
}

// A plot deflection list of five values gives nine points per curve; a half
// segment that no generator stores (its midpoint below the deepest layer, or
// in a layer of user-defined curves) adds nothing, and a node whose only
// half is such a segment writes flag 1, the previous curve kind and zero
// points.
TEST(CurveFile, DeflectionListAndHalfSegmentsWithoutStoredCurve) {
    for (bool user_layer : {false, true}) {
        SCOPED_TRACE(user_layer ? "user-curve layer" : "no layer");
        test::py_defaults();
        if (user_layer) {
            test::set_profile({test::SoilLayer{1, 0.0, 150.0, 0.0, 0.03, 3.0, 0.01, 0.5},
                               test::SoilLayer{5, 150.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
        } else {
            test::set_profile({test::SoilLayer{1, 0.0, 150.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
        }
        NLAYERS = NLAYER;
        test::set_property(1, 240.0, 20, 24.0);
        IPROP(1) = 1;
        GTOP(1) = PILEX(1) = 0.0;
        GFREE(1) = 0.0;
        for (int i = 1; i <= 21; ++i) ZNODE(1, i) = ZNODEP(1, i) = 12.0 * (i - 1);
        NPLINC = 2;
        KPLDPY = 1;
        NPLDPY = 5;
        const double ys[5] = {0.0, 0.1, 0.5, 1.0, 2.0};
        for (int k = 1; k <= 5; ++k) PYPLTY(k) = ys[k - 1];
        KPYSTORE = 1;
        KPYOP = 1;
        KPLOTBIN = 1;
        Files f;
        open_curve_file(f, true);
        int ierr = 0;
        PYPLOT(1, ierr);
        const auto recs = read_raw(close_curve_file(f));
        ASSERT_EQ(recs.size(), 1u + 3u * (2u + 9u));
        EXPECT_EQ(recs[0].i(0), 1);
        EXPECT_EQ(recs[0].i(4), 3);
        EXPECT_EQ(recs[0].i(8), 1);
        const test::SoftClayRef ref{3.0, 0.03, 0.01, 24.0, 0.5};
        for (int node = 1; node <= 3; ++node) {
            const std::size_t at = 1 + static_cast<std::size_t>(node - 1) * 11;
            EXPECT_EQ(recs[at].i(0), node);
            EXPECT_EQ(recs[at].r(4), 120.0 * (node - 1));
            EXPECT_EQ(recs[at + 1].i(0), 1) << node;
            EXPECT_EQ(recs[at + 1].i(4), 9) << node;
            EXPECT_EQ(recs[at + 1].i(8), 1) << node;
            for (int j = 1; j <= 9; ++j) {
                const RawRecord& r = recs[at + 1 + static_cast<std::size_t>(j)];
                EXPECT_EQ(r.i(0), j);
                const int k = j <= 4 ? 6 - j : j - 4;  // point of the half curve
                const double sign = j <= 4 ? -1.0 : 1.0;
                const double y = node == 1 ? ys[k - 1] : 0.0;
                const double p = node == 1 && y > 0.0 ? ref.p(60.0, 60.0, y) * 60.0 : 0.0;
                EXPECT_EQ(r.r(4), sign * y) << node << " " << j;
                EXPECT_NEAR(r.r(12), sign * p, 1e-9 * (p + 1.0)) << node << " " << j;
            }
        }
    }
}

// ---- axial and torsion blocks ----------------------------------------------

// Driven pile entry 1 of property 1 (length 360, diameter 24, tip area 450),
// head at the origin, ground line gfree below it, three plot segments; two
// clay layers meeting at 200 with input side resistances 2.0 and 3.5.
void axial_scenario(double gfree) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 200.0, 0.0, 0.03, 3.0, 0.01, 0.5},
                       test::SoilLayer{1, 200.0, 720.0, 0.0, 0.035, 5.0, 0.02, 0.5}});
    for (int r = 1; r <= NPRF; ++r) {
        SOILPRF(r, 11) = r <= 2 ? 2.0 : 3.5;
        SOILPRF(r, 9) = 0.0;
    }
    NLAYERS = NLAYER;
    test::set_property(1, 360.0, 30, 24.0);
    KPTYPE(1) = 1;
    SAREAB(1, 1) = SAREAT(1, 1) = 450.0;
    IPROP(1) = 1;
    GTOP(1) = PILEX(1) = 0.0;
    GFREE(1) = gfree;
    NPLINC = 3;
    PI = 0.0;
}

// The q-w curve of a driven pile in clay: qmax = 9 c A, k = qmax/2 /
// sqrt(2 Dt e50), W = 8 Dt e50 (0, 1/8, .., 1, 10), Q = k sqrt(W) up to
// 7/8, qmax from there.
void clay_tip(double c, double A, double Dt, double e50, double (&W)[10], double (&Q)[10]) {
    const double qmax = 9.0 * c * A;
    const double k = 0.5 * qmax / std::sqrt(2.0 * Dt * e50);
    const double wmax = 8.0 * Dt * e50;
    const double f[10] = {0.0, 1.0 / 8, 2.0 / 8, 3.0 / 8, 4.0 / 8, 5.0 / 8, 6.0 / 8, 7.0 / 8, 1.0, 10.0};
    for (int i = 0; i < 10; ++i) {
        W[i] = wmax * f[i];
        Q[i] = i == 0 ? 0.0 : (i < 8 ? k * std::sqrt(W[i]) : qmax);
    }
}

TEST(CurveFile, AxialAndTorsionBlocksMatchTheFixture) {
    axial_scenario(70.0);
    Files f;
    open_curve_file(f, false);
    int ierr = 0;
    LSPLOT(1, ierr);
    EXPECT_EQ(PI, 3.1415927410125732);
    PI = 0.0;
    TRPLOT(1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(close_curve_file(f), test::read_file(kFixtures + "curvefile_block23.txt"));
    EXPECT_EQ(PI, 3.1415927410125732);
}

// The ground line between the last segment's midpoint and the point below
// the tip: only the tip node is flagged.  The axial block writes the tip
// curve alone (its negative half at the origin), the torsion block a zero
// curve of the 19 points it announces.
TEST(CurveFile, TipFlaggedAloneGetsTheTipCurveOrZeros) {
    axial_scenario(350.0);
    Files f;
    open_curve_file(f, true);
    int ierr = 0;
    LSPLOT(1, ierr);
    TRPLOT(1, ierr);
    EXPECT_EQ(ierr, 0);
    const auto recs = read_raw(close_curve_file(f));
    ASSERT_EQ(recs.size(), 2u * (1u + 4u * 2u + 19u));
    double W[10], Q[10];
    clay_tip(5.0, 450.0, 24.0, 0.02, W, Q);
    for (int block = 0; block < 2; ++block) {
        const std::size_t b = static_cast<std::size_t>(block) * 28;
        EXPECT_EQ(recs[b].i(8), 2 + block);
        for (int node = 1; node <= 4; ++node) {
            const RawRecord& flag = recs[b + 2 * static_cast<std::size_t>(node)];
            ASSERT_EQ(flag.data.size(), 8u);
            EXPECT_EQ(flag.i(0), node == 4 ? 1 : 0);
            EXPECT_EQ(flag.i(4), node == 4 ? 19 : 0);
        }
        for (int j = 1; j <= 19; ++j) {
            const RawRecord& r = recs[b + 8 + static_cast<std::size_t>(j)];
            EXPECT_EQ(r.i(0), j);
            const bool qw = block == 0 && j >= 10;
            EXPECT_NEAR(r.r(4), qw ? W[j - 10] : 0.0, 1e-12) << block << " " << j;
            EXPECT_NEAR(r.r(12), qw ? Q[j - 10] : 0.0, 1e-9 * Q[9]) << block << " " << j;
        }
    }
}

// NPLINC = 1: node 1 carries the half of the one segment, the tip the
// other half plus the tip curve; every curve has 19 points with the origin
// at point 10.
TEST(CurveFile, OneSegmentAxialBlock) {
    axial_scenario(0.0);
    NPLINC = 1;
    Files f;
    open_curve_file(f, true);
    int ierr = 0;
    LSPLOT(1, ierr);
    EXPECT_EQ(ierr, 0);
    const auto recs = read_raw(close_curve_file(f));
    ASSERT_EQ(recs.size(), 1u + 2u * (2u + 19u));
    // Independent half curve at the midpoint 180: TMAX 2.0 (layer 1), the
    // driven-clay shape, force = t pi D L / 2 with L = 360.
    const double z[10] = {0.0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};
    const double t[10] = {0.0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93};
    double W[10], Q[10];
    clay_tip(5.0, 450.0, 24.0, 0.02, W, Q);
    const double pi = 3.14159265358979;
    for (int node = 1; node <= 2; ++node) {
        const std::size_t b = 1 + static_cast<std::size_t>(node - 1) * 21;
        EXPECT_EQ(recs[b + 1].i(4), 19);
        for (int j = 1; j <= 19; ++j) {
            const RawRecord& r = recs[b + 1 + static_cast<std::size_t>(j)];
            const int k = j <= 9 ? 11 - j : j - 9;  // point 1..10 of the half curve
            const double sign = j <= 9 ? -1.0 : 1.0;
            double force = 2.0 * t[k - 1] * pi * 24.0 * 360.0 / 2.0;
            if (node == 2 && j >= 10) {
                // The tip curve at the movement of the half curve's point.
                int m = 1;
                while (m < 9 && W[m] < z[k - 1]) ++m;
                force += Q[m - 1] + (Q[m] - Q[m - 1]) * (z[k - 1] - W[m - 1]) / (W[m] - W[m - 1]);
            }
            EXPECT_NEAR(r.r(4), sign * z[k - 1], 1e-7 * z[k - 1] + 1e-15) << node << " " << j;
            EXPECT_NEAR(r.r(12), sign * force, 1e-6 * (std::fabs(force) + 1.0)) << node << " " << j;
        }
        EXPECT_EQ(recs[b + 11].r(4), 0.0);
        EXPECT_EQ(recs[b + 11].r(12), 0.0);
    }
}

// A lookup beyond the profile ends the block where it stands, with the
// lookup's code in the status word.
TEST(CurveFile, LookupFailureLeavesTheBlockIncomplete) {
    axial_scenario(70.0);
    for (int r = 3; r <= NPRF; ++r) SOILPRF(r, 4) = SOILPRF(r, 8) = r == 3 ? 200.0 : 250.0;
    Files f;
    open_curve_file(f, true);
    int ierr = 0;
    LSPLOT(1, ierr);
    const auto recs = read_raw(close_curve_file(f));
    EXPECT_EQ(ierr, 25);  // the side-resistance lookup
    // Header, node 1 (2), node 2 (2 + 19), node 3 up to its flag record.
    EXPECT_EQ(recs.size(), 1u + 2u + 21u + 2u);
}

// The blocks of a whole file as the analysis loop writes them: the header,
// then per pile entry blocks 0, 1, 2 and, in three dimensions, 3; block 0
// has NPLINC segment entries, the others NPLINC+1 nodes.
TEST(CurveFile, BlocksPerPileInTwoAndThreeDimensions) {
    for (int kantyp : {2, 3}) {
        axial_scenario(70.0);
        IPROP(2) = 1;
        GTOP(2) = PILEX(2) = 0.0;
        GFREE(2) = 30.0;
        KANTYP = kantyp;
        NPILES = 2;
        NPLINC = 4;
        IUNITS = 1;
        KPYSTORE = 1;
        KPYOP = 1;
        Files f;
        open_curve_file(f, true);
        int ierr = 0;
        cf::h3(NPILES, KANTYP, IUNITS);
        for (int G = 1; G <= NPILES; ++G) {
            PILEPLOT(G, ierr);
            PYPLOT(G, ierr);
            LSPLOT(G, ierr);
            if (KANTYP == 3) TRPLOT(G, ierr);
        }
        EXPECT_EQ(ierr, 0);
        const auto recs = read_raw(close_curve_file(f));
        ASSERT_FALSE(recs.empty());
        EXPECT_EQ(recs[0].i(0), 2);
        EXPECT_EQ(recs[0].i(4), kantyp);
        std::vector<RawRecord> rest(recs.begin() + 1, recs.end());
        // Walk the blocks by their headers.
        std::vector<int> codes, counts;
        std::size_t at = 0;
        while (at < rest.size()) {
            const RawRecord& h = rest[at++];
            codes.push_back(h.i(8));
            counts.push_back(h.i(4));
            if (h.i(8) == 0) {
                at += (kantyp == 2 ? 4 : 5) + 2 * static_cast<std::size_t>(h.i(4));
                continue;
            }
            for (int i = 0; i < h.i(4); ++i) {
                ++at;  // node record
                at += 1 + static_cast<std::size_t>(rest[at].i(4));
            }
        }
        EXPECT_EQ(at, rest.size());
        const std::vector<int> want_codes =
            kantyp == 2 ? std::vector<int>{0, 1, 2, 0, 1, 2} : std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3};
        EXPECT_EQ(codes, want_codes);
        for (std::size_t b = 0; b < codes.size(); ++b)
            EXPECT_EQ(counts[b], codes[b] == 0 ? 4 : 5) << kantyp << " block " << b;
    }
}

}  // namespace
}  // namespace kesta
