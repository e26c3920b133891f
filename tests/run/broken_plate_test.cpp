// A flexible-cap run that an exception breaks off: memory refused inside
// the pile loops of the plate analysis ends the run with the memory code
// and leaves no plate table behind, wherever the refusal falls; the next
// run in the process analyses the deck as a fresh run does.
#include <gtest/gtest.h>

#include <string>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "model/slab.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/alloc_hook.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

std::string example(const std::string& name) {
    return read_file(std::string(KESTA_SOURCE_DIR) + "/examples/" + name);
}

TEST(BrokenPlateRun, ReleasesThePlateTables) {
    if (!test::refusals()) GTEST_SKIP() << "a sanitizer's allocator cannot refuse an allocation here";
    test::TempDir dir;
    test::write_names(test::names_records());
    write_file("run.dat", example("generate/flexcap3x3.dat"));
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED) << read_file("run.log");
    write_file("run.dat", example("flexcap3x3.dat"));
    const auto analyse = [](long refuse_from) {
        test::fresh_run();
        test::refuse_in_regions(refuse_from);
        const int code = IKESTA(KESTA_RUN_REQUEST);
        const long made = test::stop_refusing();
        return std::make_pair(code, made);
    };
    ASSERT_EQ(analyse(0).first, IERR_COMPLETED) << read_file("run.log");
    const auto [code, allocations] = analyse(0);
    ASSERT_EQ(code, IERR_COMPLETED);
    const std::string fresh = read_file("run.out");
    ASSERT_GT(allocations, 8) << "the loops of the run allocate nothing";
    EXPECT_EQ(SLABBYTES(), 0u);
    for (long from : {1L, allocations / 4, allocations / 2, 3 * allocations / 4, allocations}) {
        EXPECT_EQ(analyse(from).first, IERR_MEMORY) << "refused from allocation " << from << " of " << allocations;
        EXPECT_EQ(SLABBYTES(), 0u) << "refused from allocation " << from << " of " << allocations;
        EXPECT_EQ(ASDIS.rows(), 0) << "refused from allocation " << from;
    }
    EXPECT_EQ(analyse(0).first, IERR_COMPLETED);
    EXPECT_EQ(test::normalised_report(read_file("run.out")), test::normalised_report(fresh));
}

}  // namespace
}  // namespace kesta
