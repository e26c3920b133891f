// The pile terms of the element routine: at a pile point anywhere in its
// element, the matrix terms are the tangent of the forces the terms add
// (checked by central differences of the forces in the plate's nodal
// values), and at a node they stay on that node's own block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flexcap/plate.h"
#include "model/input.h"
#include "tests/flexcap/pile_grid.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

class SlabPileTerms : public ::testing::Test {
protected:
    void SetUp() override {
        test::clear_model();
        test::pile_grid(1, 100.0);
        test::lattice_mesh8(1, 1, [](int a, int b) { return test::Pt{30.0 * a, 20.0 * b}; });
        NCTSTI = 1;
        KPILE = 1;
        KELPTP(1) = 1;
        // A displacement state with every freedom moved.
        for (int n = 1; n <= NPOIN; ++n)
            for (int k = 1; k <= 6; ++k)
                TSDIS((n - 1) * 6 + k) = (k <= 3 ? 2.0e-3 : 4.0e-5) * std::sin(1.7 * n + 0.9 * k);
    }
    // The element terms of the pile at the natural coordinates (s, t).
    void terms(SlabMatrix& EK, SlabVector& ER) {
        EK.fill(0.0);
        ER.fill(0.0);
        int ierr = 0;
        SLABPILE(1, EK, ER, PileAsk{}, ierr);
        ASSERT_EQ(ierr, 0);
    }
    test::PlateFiles files;
};

TEST_F(SlabPileTerms, MatrixIsTheTangentOfTheForcesAnywhereInTheElement) {
    for (auto [s, t] : {std::pair{0.3, -0.6}, {-1.0, -1.0}, {0.0, 1.0}, {0.85, 0.2}}) {
        PTSXY(1, 1) = s;
        PTSXY(1, 2) = t;
        SlabMatrix EK, Ep, Em;
        SlabVector ER, Rp, Rm;
        terms(EK, ER);
        double kmax = 0.0;
        for (int i = 1; i <= NEVAB; ++i)
            for (int j = 1; j <= NEVAB; ++j) kmax = std::max(kmax, std::fabs(EK(i, j)));
        ASSERT_GT(kmax, 0.0);
        for (int q = 1; q <= NNODE; ++q) {
            for (int j = 1; j <= 6; ++j) {
                const int v = (ELNODE(1, q) - 1) * 6 + j;
                const double h = j <= 3 ? 1.0e-4 : 1.0e-6;
                const double keep = TSDIS(v);
                TSDIS(v) = keep + h;
                terms(Ep, Rp);
                TSDIS(v) = keep - h;
                terms(Em, Rm);
                TSDIS(v) = keep;
                const int c = (q - 1) * 6 + j;
                // The element matrix holds the pile's resistance: -dER/du.
                for (int i = 1; i <= NEVAB; ++i) {
                    const double fd = -(Rp(i) - Rm(i)) / (2.0 * h);
                    EXPECT_NEAR(EK(i, c), fd, 1e-5 * kmax) << s << " " << t << " row " << i << " column " << c;
                }
            }
        }
        // At a corner node the pile acts on that node's block alone.
        if (s == -1.0 && t == -1.0) {
            for (int i = 1; i <= NEVAB; ++i)
                for (int j = 1; j <= NEVAB; ++j)
                    if (i > 6 || j > 6) {
                        EXPECT_EQ(EK(i, j), 0.0) << i << " " << j;
                    }
        }
    }
}

}  // namespace
}  // namespace kesta
