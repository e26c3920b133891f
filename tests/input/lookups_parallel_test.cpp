// Lookups called from a parallel loop over piles: the results equal those of
// a serial run, and every beyond-the-profile warning reaches the results
// file and the runtime log as one whole block.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "input/lookups.h"
#include "io/files.h"
#include "model/input.h"
#include "model/working.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

constexpr int NPILE = 2000;
constexpr int NVAL = 8;

void profile_and_sections() {
    SOILPRF.fill(0.0);
    XTOP.fill(0.0);
    NPRF = NPRFG = 6;
    EPSDEP = 1.0e-6;
    IUNITS = 1;
    const double dep[] = {0.0, 120.0, 120.0, 240.0, 240.0, 480.0};
    for (int i = 1; i <= 6; ++i) {
        SOILPRF(i, 4) = dep[i - 1];
        SOILPRF(i, 8) = dep[i - 1];
        SOILPRF(i, 1) = i <= 2 ? 0.0 : 100.0 * i;  // k: default in the top layer
        SOILPRF(i, 3) = 0.06 + 0.002 * i;
        SOILPRF(i, 5) = 5.0 + i;
        SOILPRF(i, 6) = 0.5 + 0.01 * i;
        SOILPRF(i, 7) = 0.01 * i;
        SOILPRF(i, 9) = 100.0 * i;
        SOILPRF(i, 11) = 2.0 * i;
    }
    NSECT.fill(0);
    SECTOP.fill(0.0);
    SECBOT.fill(0.0);
    SDIAT.fill(0.0);
    SDIAB.fill(0.0);
    PLEN(1) = 400.0;
    NSECT(1) = 2;
    SECBOT(1, 1) = 200.0;
    SECTOP(1, 2) = 200.0;
    SECBOT(1, 2) = 400.0;
    SDIAT(1, 1) = 24.0;
    SDIAB(1, 1) = 24.0;
    SDIAT(1, 2) = 24.0;
    SDIAB(1, 2) = 18.0;
    SECSENT(1);
    for (int g = 1; g <= NPILE; ++g) {
        GTOP(g) = 0.1 * (g % 7);
        GGROUND(g) = GTOP(g) + 2.0;
    }
}

// The depth pile g asks for: every fifth pile lies beyond the profile.
double depth_of(int g) { return g % 5 == 0 ? 480.0 + g : 4.8 * (g % 100) + 0.37; }

struct Result {
    double v[NVAL];
    int kerr;
};

Result lookups_of(int g) {
    Result r{};
    const double x = depth_of(g);
    int kerr = 0;
    r.v[0] = SPK(x);
    r.v[1] = SPC(x, kerr);
    r.v[2] = SPKDEF(x);
    r.v[3] = SPGAMAVG(x, kerr);
    r.v[4] = SPFMAX(x, kerr);
    r.v[5] = SPPHI(x, kerr);
    r.v[6] = ASFAC(g, 1, x);
    r.v[7] = SECDIA(g, 1, x) + SECEI1(g, 1, x) + HYPOT2(x, r.v[4]);
    r.kerr = kerr;
    return r;
}

// Parses a file of warning blocks: each block is an empty record, the
// heading, the depth record and the curve name, on the results file the
// side-friction block led by its free-format record.  Returns the blocks by
// curve name, or fails the test at the first malformed record.
std::map<std::string, int> parse_blocks(const std::string& text, bool results) {
    std::map<std::string, int> count;
    const auto l = test::lines_of(text);
    const std::string head = std::string(29, ' ') + "**** WARNING ****";
    const std::string lead = "     THE VALUE OF X =";
    const std::string tail = " IS BEYOND THE EXTENT OF";
    std::size_t i = 0;
    while (i < l.size()) {
        bool led = false;
        if (results && !l[i].empty()) {
            EXPECT_EQ(l[i][0], ' ') << "record " << i;
            led = true;
            ++i;
        }
        if (i + 4 > l.size()) {
            ADD_FAILURE() << "short block at record " << i;
            break;
        }
        EXPECT_EQ(l[i], "") << "record " << i;
        EXPECT_EQ(l[i + 1], head) << "record " << i + 1;
        EXPECT_EQ(l[i + 2].substr(0, lead.size()), lead) << "record " << i + 2;
        EXPECT_EQ(l[i + 2].size(), lead.size() + 9 + tail.size()) << "record " << i + 2;
        EXPECT_EQ(l[i + 2].substr(lead.size() + 9), tail) << "record " << i + 2;
        EXPECT_EQ(l[i + 3].substr(0, 5), "     ") << "record " << i + 3;
        const std::string name = l[i + 3].substr(5);
        if (led) {
            EXPECT_EQ(name, "THE INPUT MAX. LOAD TRANSFER") << "record " << i + 3;
        }
        ++count[name];
        if (::testing::Test::HasFailure()) break;
        i += 4;
    }
    return count;
}

TEST(LookupsParallel, WarningBlocksStayWholeAndResultsMatchSerial) {
    profile_and_sections();
    test::TempDir dir;

    std::vector<Result> serial(NPILE + 1), parallel(NPILE + 1);
    io::open_unit(io::F_RESLT, dir.file("serial16.txt"));
    io::open_unit(io::F_RUNTM, dir.file("serial10.txt"));
    for (int g = 1; g <= NPILE; ++g) serial[g] = lookups_of(g);
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);

    io::open_unit(io::F_RESLT, dir.file("results.txt"));
    io::open_unit(io::F_RUNTM, dir.file("runtime.txt"));
#pragma omp parallel for num_threads(8) schedule(dynamic, 7)
    for (int g = 1; g <= NPILE; ++g) parallel[g] = lookups_of(g);
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);

    int beyond = 0;
    for (int g = 1; g <= NPILE; ++g) {
        for (int k = 0; k < NVAL; ++k)
            EXPECT_EQ(parallel[g].v[k], serial[g].v[k]) << "pile " << g << " value " << k;
        EXPECT_EQ(parallel[g].kerr, serial[g].kerr) << "pile " << g;
        if (depth_of(g) > 480.0) {
            ++beyond;
            EXPECT_NE(parallel[g].kerr, 0) << "pile " << g;
        } else {
            EXPECT_EQ(parallel[g].kerr, 0) << "pile " << g;
        }
    }
    ASSERT_EQ(beyond, NPILE / 5);

    // Per beyond-profile pile: SPC, SPKDEF, SPGAMAVG, SPFMAX and SPPHI warn.
    const std::map<std::string, int> expected = {
        {"THE INPUT STRENGTH CURVE", 2 * beyond},
        {"THE INPUT CURVE FOR UNIT WEIGHT", beyond},
        {"THE INPUT MAX. LOAD TRANSFER", beyond},
        {"THE INPUT PHI CURVE", beyond},
    };
    const std::string res = test::read_file(dir.file("results.txt"));
    const std::string log = test::read_file(dir.file("runtime.txt"));
    EXPECT_EQ(parse_blocks(res, true), expected);
    EXPECT_EQ(parse_blocks(log, false), expected);
    // The same records as the serial run, in some order.
    EXPECT_EQ(res.size(), test::read_file(dir.file("serial16.txt")).size());
    EXPECT_EQ(log.size(), test::read_file(dir.file("serial10.txt")).size());
}

}  // namespace
}  // namespace kesta
