// Reader of the equivalent-stiffness file against a file written by the
// equivalent-stiffness writers: head values, the larger lateral value per
// node in three dimensions, and the tributary-length weights.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/envewr.h"
#include "foundation/facnxt.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/pile_work.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/working.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

class Rdstat : public ::testing::TestWithParam<int> {};

TEST_P(Rdstat, ReadsTheWritersRecords) {
    test::TempDir dir;
    KANTYP = GetParam();
    const bool three_d = KANTYP == 3;
    const int ndof = three_d ? 6 : 3;
    NPILES = 2;
    IPROP(1) = 2;
    IPROP(2) = 1;
    NINCR(2) = 3;  // pile 1: 4 nodes
    NINCR(1) = 1;  // pile 2: 2 nodes
    const double h[3] = {0.0, 0.75, 2.5};
    for (int i = 1; i <= 2; ++i) {
        EQSTOP(i, 1) = -450.25 * i;           // axial force
        EQSTOP(i, 2) = 1.25e6 * i;            // axial stiffness
        EQSTOP(i, three_d ? 4 : 3) = h[i];    // node spacing
        if (three_d) EQSTOP(i, 3) = 3.5e4 * i;  // torsional stiffness
        for (int n = 4; n <= NINCR(IPROP(i)) + 4; ++n) {
            EQSPOS(i, n) = (n - 4) * h[i];
            EQSLAT(i, n) = 100.0 * n + i;
            EQSLAZ(i, n) = n % 2 == 0 ? 50.0 * n : 200.0 * n + 0.5;
        }
        EQKTOP(i, 2) = 7.0;  // stays in two dimensions
    }
    FEQSTF.set(dir.file("run.eqk"));
    ASSERT_TRUE(io::open_unit(io::F_EQSTF, FEQSTF.trimmed()));
    fmt::write(io::F_EQSTF, "('LOAD CASE : ',I5)", 4);
    fmt::write(io::F_EQSTF, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
    for (int r = 1; r <= ndof; ++r) {
        WRBLNK(io::F_EQSTF, 5);
        for (int c = 1; c <= ndof; ++c) WRREAL(io::F_EQSTF, 19, 5, 1.0e5 * r + c);
        WREOL(io::F_EQSTF);
    }
    if (three_d) {
        EQSTFWR();
    } else {
        EQSTFWR2D();
    }
    io::close_unit(io::F_EQSTF);

    RDSTAT();
    EXPECT_FALSE(io::is_open(io::F_EQSTF));
    for (int i = 1; i <= 2; ++i) {
        const int m = NINCR(IPROP(i));
        EXPECT_DOUBLE_EQ(EQKTOP(i, 3), -450.25 * i);
        EXPECT_DOUBLE_EQ(EQKTOP(i, 1), 1.25e6 * i);
        EXPECT_DOUBLE_EQ(EQKTOP(i, 2), three_d ? 3.5e4 * i : 7.0);
        for (int j = 1; j <= m + 1; ++j) {
            const int n = j + 3;
            const double lateral =
                three_d ? std::max(EQSLAT(i, n), EQSLAZ(i, n)) : EQSLAT(i, n);
            const double share = (j == 1 || j == m + 1) ? h[i] / 2 : h[i];
            EXPECT_DOUBLE_EQ(EQKNOD(i, j), lateral * share) << "pile " << i << " node " << j;
        }
    }
    // Both lateral values take part in three dimensions.
    if (three_d) {
        EXPECT_DOUBLE_EQ(EQKNOD(1, 2), 1000.5 * 0.75);  // node slot 5: EQSLAZ 1000.5
        EXPECT_DOUBLE_EQ(EQKNOD(1, 1), 401.0 * 0.375);  // node slot 4: EQSLAT 401
    }
}

INSTANTIATE_TEST_SUITE_P(AnalysisTypes, Rdstat, ::testing::Values(2, 3));

}  // namespace
}  // namespace kesta
