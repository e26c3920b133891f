// Sizing of the plate tables from the deck's counts: every table gets the
// rows of its count and gives them back; counts beyond what the deck or an
// index can hold are refused before anything is allocated; the control
// check of the counts does not overflow.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

void counts(int npoin, int nelem) {
    test::clear_model();
    SLABFREE();
    NPOIN = npoin, NELEM = nelem, NMATS = 2, NNODE = 8, NVFIX = 3;
    NNLOD = 4, NNSTI = 5, NDLOD = 6, NDSTI = 7, NCLOD = 8, NCSTI = 9, NELOD = 10, NESTI = 11, NCTSTI = 12;
    SLABDIM();
}

TEST(SlabSize, EveryTableHasTheRowsOfItsCount) {
    test::PlateFiles files;
    counts(21, 4);
    int ierr = 0;
    SLABSIZE(UINTMAX_MAX, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(ELNODE.rows(), 4);
    EXPECT_EQ(ESTIF.rows(), 4);
    EXPECT_EQ(XYNODE.rows(), 21);
    EXPECT_EQ(ASDIS.rows(), 21 * 6);
    EXPECT_EQ(REACT.rows(), 21 * 6);
    EXPECT_EQ(CODF.rows(), 3);
    EXPECT_EQ(MATPRP.rows(), 2);
    EXPECT_EQ(PLNVAL.rows(), 4);
    EXPECT_EQ(PKNVAL.rows(), 5);
    EXPECT_EQ(PLDVAL.rows(), 6);
    EXPECT_EQ(PKDVAL.rows(), 7);
    EXPECT_EQ(KELPTL.rows(), 8);
    EXPECT_EQ(PKCXY.rows(), 9);
    EXPECT_EQ(PLEINT.rows(), 10);
    EXPECT_EQ(PKEVAL.rows(), 11);
    EXPECT_EQ(PTSXY.rows(), 12);
    EXPECT_EQ(ESTIF(4, MXSEVB, MXSEVB), 0.0);
    // The element matrices are the bulk: 54 x 54 doubles an element.
    EXPECT_GE(SLABBYTES(), std::size_t(4) * MXSEVB * MXSEVB * sizeof(double));
    SLABFREE();
    EXPECT_EQ(SLABBYTES(), 0u);
    EXPECT_EQ(ESTIF.rows(), 0);
    EXPECT_EQ(ASDIS.rows(), 0);
}

struct Beyond {
    const char* name;
    int npoin, nelem;
    std::uintmax_t deck_chars;
    const char* message;
};

class SlabSizeRefused : public ::testing::TestWithParam<Beyond> {};

TEST_P(SlabSizeRefused, BeforeAnythingIsAllocated) {
    test::PlateFiles files;
    counts(GetParam().npoin, GetParam().nelem);
    int ierr = 0;
    SLABSIZE(GetParam().deck_chars, ierr);
    EXPECT_EQ(ierr, IERR_PLATE);
    EXPECT_NE(files.log().find(std::string(" *** PLATE DECK REFUSED: ") + GetParam().message), std::string::npos)
        << files.log();
    EXPECT_EQ(SLABBYTES(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SlabSizeRefused,
    ::testing::Values(
        // 2,000,000,000 element records of 11 values take 42e9 characters at the least.
        Beyond{"ElementsBeyondTheDeck", 21, 2000000000, 41999999999u,
               "NELEM = 2000000000 RECORDS CANNOT STAND IN A DECK OF 41999999999 CHARACTERS"},
        // Each block fits alone, not all of them together.
        Beyond{"BlocksBeyondTheDeckTogether", 21, 4, 200u, "THE COUNT RECORD ASKS FOR MORE RECORDS THAN A DECK OF 200"},
        Beyond{"VariablesBeyondAnIndex", INT_MAX / 6 + 1, 4, UINTMAX_MAX,
               "NPOIN = 357913942 NODES HAVE MORE VARIABLES THAN AN INDEX HOLDS"},
        // The release of the tables before the check forms the count of
        // variables too: in 64 bits, without an overflow.
        Beyond{"TwoBillionNodes", 2000000000, 4, UINTMAX_MAX,
               "NPOIN = 2000000000 NODES HAVE MORE VARIABLES THAN AN INDEX HOLDS"}),
    [](const ::testing::TestParamInfo<Beyond>& i) { return std::string(i.param.name); });

// Error 2 compares NPOIN with NELEM x NNODE without overflowing the product.
TEST(SlabSize, ControlCheckOfTheCountsDoesNotOverflow) {
    test::PlateFiles files;
    test::open_deck("");
    io::open_stderr(F_PLERR);
    struct Case {
        int npoin, nelem;
        int error2;
    };
    for (const Case c : {Case{33, 2000000000, 0}, Case{INT_MAX, 2000000000, 0}, Case{INT_MAX, 1, 1}}) {
        counts(c.npoin, c.nelem);
        NMATS = 1, NGAUS = 2, NVFIX = 0;
        int ierr = 0;
        ::testing::internal::CaptureStderr();
        CHECK1(ierr);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(KERRCK(2), c.error2) << c.npoin << " " << c.nelem;
    }
}

}  // namespace
}  // namespace kesta
