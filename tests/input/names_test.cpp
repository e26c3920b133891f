// The run's files by their records of "Names.dat": the record of each file
// number, and the per-use open that notes a file it cannot open as a fault
// of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input/names.h"
#include "io/files.h"
#include "model/run_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

TEST(Names, RecordOfEachFileNumber) {
    const struct {
        int unit, record;
    } rows[] = {{io::F_INPUT, 5},  {io::F_RUNTM, 10}, {io::F_PROGR, 13}, {io::F_FLXSC, 15},
                {io::F_STFSC, 16}, {io::F_ENVSC, 17}, {io::F_STOP, 18},  {io::F_EQSTF, 19},
                {io::F_STFMX, 20}, {io::F_WARNS, 21}, {io::F_SUMSC, 26}, {io::F_MPHI, 27},
                {io::F_NAMES, 0},  {0, 0},            {99, 0}};
    for (const auto& row : rows) EXPECT_EQ(NAMEREC(row.unit), row.record) << row.unit;
}

// Opened by the record's name; a directory, a missing folder or no name at
// all is a fault of the run by the record's file number and
// name, and the number stays closed.
TEST(Names, PerUseFileThatCannotBeOpenedIsAFaultOfTheRun) {
    test::TempDir dir;
    std::filesystem::create_directory("folder");
    io::clear_write_faults();
    FWARNS.set("run.wrn");
    EXPECT_TRUE(OPENUSE(io::F_WARNS));
    EXPECT_TRUE(io::is_open(io::F_WARNS));
    io::close_unit(io::F_WARNS);
    EXPECT_FALSE(io::any_write_fault());
    for (const std::string name : {"folder", "missing/run.wrn", ""}) {
        io::clear_write_faults();
        FWARNS.set(name);
        EXPECT_FALSE(OPENUSE(io::F_WARNS)) << name;
        EXPECT_FALSE(io::is_open(io::F_WARNS)) << name;
        const std::vector<io::WriteFault> faults = io::write_faults();
        ASSERT_EQ(faults.size(), 1u) << name;
        EXPECT_EQ(faults[0].unit, io::F_WARNS);
        EXPECT_EQ(faults[0].path, name);
        EXPECT_TRUE(faults[0].unopened);
    }
    FWARNS.clear();
    io::clear_write_faults();
}

}  // namespace
}  // namespace kesta
