// The control block of a case or a combination: every field of its row
// reaches its own word of the current control block, none another's, and
// the fields the cap solutions read reach their own field of the controls
// ANALYS hands them (CAPCONTROLS).
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "foundation/capdecide.h"
#include "model/control.h"
#include "model/input.h"
#include "model/working.h"
#include "prep/ctlblock.h"

namespace kesta {
namespace {

// The fields of one row in the order of ControlBlock.
struct RowFields {
    std::array<double*, 6> reals;
    std::array<int*, 10> counts;
};

RowFields case_row(int i) {
    return {{&LCTOLCAP(i), &LCTOLDEF(i), &LCFINC(i), &LCFINCMIN(i), &LCTOLDSP2(i), &LCTOLROT2(i)},
            {&LCMAXITF(i), &LCMAXITP(i), &LCKPRINT(i), &LCNPREVY(i), &LCKALTOL(i), &LCKAXVAR(i),
             &LCKEIPRV(i), &LCKSTATC(i), &LCCYCLES(i), &LCNTHUSR(i)}};
}

RowFields comb_row(int k) {
    return {{&CBTOLCAP(k), &CBTOLDEF(k), &CBFINC(k), &CBFINCMIN(k), &CBTOLDSP2(k), &CBTOLROT2(k)},
            {&CBMAXITF(k), &CBMAXITP(k), &CBKPRINT(k), &CBNPREVY(k), &CBKALTOL(k), &CBKAXVAR(k),
             &CBKEIPRV(k), &CBKSTATC(k), &CBCYCLES(k), &CBNTHUSR(k)}};
}

struct BlockCase {
    const char* name;
    bool comb;
    int row;
};

class ControlBlockRow : public ::testing::TestWithParam<BlockCase> {};

// Distinct values in the fields of the row of c, one a field: the real
// field j holds base + 0.01 (j + 1), the count field j base + 11 + j.
// Returns base.
int fill_row(const BlockCase& c) {
    const RowFields f = c.comb ? comb_row(c.row) : case_row(c.row);
    const int base = c.comb ? 200 : 100;
    for (std::size_t j = 0; j < f.reals.size(); ++j) *f.reals[j] = base + 0.01 * double(j + 1);
    for (std::size_t j = 0; j < f.counts.size(); ++j) *f.counts[j] = base + 11 + int(j);
    return base;
}

// A field read from or written to another's slot shows as the wrong number.
TEST_P(ControlBlockRow, BecomesTheCurrentBlockFieldByField) {
    const BlockCase& c = GetParam();
    const int base = fill_row(c);
    CONTROLSET(c.comb ? COMBCONTROL(c.row) : CASECONTROL(c.row));
    const std::array<double, 6> reals{TOLCAP, TOLDEF, FINC, FINCMIN, TOLDSP2, TOLROT2};
    for (std::size_t j = 0; j < reals.size(); ++j)
        EXPECT_EQ(reals[j], base + 0.01 * double(j + 1)) << j;
    const std::array<int, 9> counts{MAXITF, MAXITP, KPRINT, NPREVY, KALTOL,
                                    KAXVAR, KEIPRV, KSTATC, NTHUSR};
    const std::array<int, 9> want{base + 11, base + 12, base + 13, base + 14, base + 15,
                                  base + 16, base + 17, base + 18, base + 20};
    EXPECT_EQ(counts, want);
    EXPECT_EQ(CYCLES, static_cast<double>(base + 19));
}

// The cap's controls come from the block alone: the current control block
// holds other values, so a field read from the tables instead shows.
TEST_P(ControlBlockRow, ReachesTheCapControlsFieldByField) {
    const BlockCase& c = GetParam();
    const int base = fill_row(c);
    TOLCAP = TOLDEF = FINC = FINCMIN = TOLDSP2 = TOLROT2 = -1.0;
    MAXITF = KALTOL = -1;
    EPSDEF = 3.0e-14;
    const CapControls ctl = CAPCONTROLS(c.comb ? COMBCONTROL(c.row) : CASECONTROL(c.row));
    const std::array<double, 7> reals{ctl.tolcap, ctl.toldef, ctl.finc,  ctl.fincmin,
                                      ctl.toldsp2, ctl.tolrot2, ctl.epsdef};
    const std::array<double, 7> want{base + 0.01, base + 0.02, base + 0.03, base + 0.04,
                                     base + 0.05, base + 0.06, 3.0e-14};
    EXPECT_EQ(reals, want);
    EXPECT_EQ(ctl.maxitf, base + 11);
    EXPECT_EQ(ctl.kaltol, base + 15);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlBlockRow,
                         ::testing::Values(BlockCase{"Case", false, 2},
                                           BlockCase{"Combination", true, 3}),
                         [](const ::testing::TestParamInfo<BlockCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace kesta
