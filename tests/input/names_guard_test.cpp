// Whole runs against the checks of "Names.dat" and the stop poll: no record
// may name the input data file again (it stays as it was), the curve data
// file is checked like every other record, and a named pipe without a
// writer as the stop-request file never holds a poll or a run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "input/progress.h"
#include "model/run_state.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fifos.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

const std::string REFUSED = "     CANNOT OPEN THE FILE OF RECORD ";

// The records' list with record r (5 to 27) naming `name`.
std::vector<std::string> names_with(int r, const std::string& name) {
    std::vector<std::string> records = test::names_records();
    records[static_cast<std::size_t>(r - 1)] = name;
    return records;
}

class NamesGuard : public ::testing::Test {
protected:
    test::TempDir dir;
};

// Every other record that names the input data file, by its own name or by
// another spelling, is refused before anything opens: the run ends with
// the open code, the runtime log names the record and the input data file
// keeps its bytes.
TEST_F(NamesGuard, NoOtherRecordMayNameTheInputDataFile) {
    namespace fs = std::filesystem;
    fs::create_directory("sub");
    for (int r = 6; r <= 27; ++r) {
        for (const std::string name : {"run.dat", "./sub/../run.dat"}) {
            for (const auto& e : fs::directory_iterator(dir.path()))
                if (e.is_regular_file()) fs::remove(e.path());
            write_file("run.dat", test::MINIMAL_INPUT);
            test::write_names(names_with(r, name));
            EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN) << "record " << r << " " << name;
            EXPECT_EQ(read_file("run.dat"), test::MINIMAL_INPUT) << "record " << r << " " << name;
            if (r == 10) continue;  // the runtime log itself
            const std::string log = read_file("run.log");
            EXPECT_NE(log.find(REFUSED + std::to_string(r) + " OF NAMES.DAT: '" + name +
                               "' IS ALSO THE FILE OF RECORD 5\n"),
                      std::string::npos)
                << "record " << r << "\n" << log;
        }
    }
}

// The input of a run that writes the curve data file (record 24).
std::string curve_file_input() {
    std::string input = test::MINIMAL_INPUT;
    const std::string control = "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    input.replace(input.find(control), control.size(), "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0");
    return input + "CURVE FILE\n10 0 0\n";
}

struct CurveFileCase {
    const char* what;
    void (*prepare)(std::vector<std::string>& records, test::FifoGuard& fifos);
    std::string logged;
};

class CurveDataFileRecord : public ::testing::TestWithParam<CurveFileCase> {};

// The curve data file, opened only when the input asks for it, is refused
// at the start like the files opened there: a named pipe, a device other
// than the null device, the file of another record.
TEST_P(CurveDataFileRecord, IsRefusedBeforeAnyOpen) {
    test::TempDir dir;
    test::FifoGuard fifos;
    std::vector<std::string> records = test::names_records();
    GetParam().prepare(records, fifos);
    test::write_names(records);
    write_file("run.dat", curve_file_input());
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN) << GetParam().what;
    const std::string log = read_file("run.log");
    EXPECT_NE(log.find(REFUSED + GetParam().logged + "\n"), std::string::npos) << GetParam().what << "\n" << log;
    EXPECT_EQ(log.find("CANNOT OPEN"), log.rfind("CANNOT OPEN")) << "one line\n" << log;
    EXPECT_EQ(read_file("run.prg"), "") << "nothing started";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveDataFileRecord,
    ::testing::Values(
        CurveFileCase{"a named pipe", [](auto&, test::FifoGuard& f) { f.make("run.crv"); },
                      "24 OF NAMES.DAT: 'run.crv' IS NOT A REGULAR FILE"},
        CurveFileCase{"an endless device",
                      [](auto&, test::FifoGuard&) { std::filesystem::create_symlink("/dev/zero", "run.crv"); },
                      "24 OF NAMES.DAT: 'run.crv' IS NOT A REGULAR FILE"},
        CurveFileCase{"the results file", [](auto& r, test::FifoGuard&) { r[23] = "run.out"; },
                      "24 OF NAMES.DAT: 'run.out' IS ALSO THE FILE OF RECORD 7"},
        CurveFileCase{"the summary scratch file named later", [](auto& r, test::FifoGuard&) { r[25] = "run.crv"; },
                      "26 OF NAMES.DAT: 'run.crv' IS ALSO THE FILE OF RECORD 24"}),
    [](const ::testing::TestParamInfo<CurveFileCase>& p) { return "Case" + std::to_string(p.index); });

// A named pipe without a writer as the stop-request file: every poll
// answers "no request" at once.  The pipe's other end is opened only after
// five seconds, so a poll that waits for a writer takes that long.
TEST_F(NamesGuard, APipeWithoutAWriterNeverHoldsTheStopPoll) {
    test::FifoGuard fifos;
    ASSERT_TRUE(fifos.make("stop pipe"));
    FSTOP.set("stop pipe");
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(POLLSTOP());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0) << "ten polls of a pipe without a writer";
    EXPECT_EQ(KSTOP, 0);
    FSTOP.clear();
}

// A whole run whose stop-request file is such a pipe: no request could
// ever be written there, so the record is refused (41) before any open,
// and nothing waits for a writer.
TEST_F(NamesGuard, APipeWithoutAWriterAsStopFileNeverHoldsARun) {
    test::FifoGuard fifos(std::chrono::seconds(20));
    test::prepare_run();
    ASSERT_TRUE(fifos.make("run.stp"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN) << read_file("run.log");
    EXPECT_NE(read_file("run.log").find("CANNOT OPEN THE FILE OF RECORD 18 OF NAMES.DAT: 'run.stp' IS NOT A REGULAR FILE"),
              std::string::npos)
        << read_file("run.log");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
    EXPECT_TRUE(std::filesystem::is_fifo("run.stp"));
}

}  // namespace
}  // namespace kesta
