// The file table: the opening rule (old content kept until the first
// record), failures to open, records to unopened numbers, line input with
// LF and CRLF ends, raw records, buffered and unbuffered hand-over, refused
// writes kept as faults, and files used from several threads.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/files.h"
#include "io/format.h"
#include "io/records.h"
#include "tests/support/fifos.h"
#include "tests/support/size_limit.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

TEST(FilesOpen, OpenedAndNeverWrittenKeepsOldContent) {
    test::TempDir dir;
    write_file("old.txt", "old line 1\nold line 2\n");
    ASSERT_TRUE(io::open_unit(50, "old.txt"));
    EXPECT_TRUE(io::is_open(50));
    io::close_unit(50);
    EXPECT_FALSE(io::is_open(50));
    EXPECT_EQ(read_file("old.txt"), "old line 1\nold line 2\n");
}

TEST(FilesOpen, FirstRecordReplacesTheWholeOldContent) {
    test::TempDir dir;
    write_file("old.txt", std::string(5000, 'x') + "\n");
    ASSERT_TRUE(io::open_unit(50, "old.txt"));
    io::put(50, "new");
    io::end_record(50);
    EXPECT_EQ(read_file("old.txt"), "new\n");  // unbuffered: at the OS at once
    io::put(50, "second");
    io::end_record(50);
    io::close_unit(50);
    EXPECT_EQ(read_file("old.txt"), "new\nsecond\n");
}

TEST(FilesOpen, MissingFileIsCreatedEmpty) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(50, "new.txt"));
    EXPECT_TRUE(std::filesystem::exists("new.txt"));
    EXPECT_EQ(read_file("new.txt"), "");
    std::string line;
    EXPECT_FALSE(io::read_line(50, line));
    io::close_unit(50);
    EXPECT_EQ(std::filesystem::file_size("new.txt"), 0u);
}

TEST(FilesOpen, FailureLeavesTheNumberClosed) {
    test::TempDir dir;
    std::filesystem::create_directory("sub");
    EXPECT_FALSE(io::open_unit(51, "no-such-dir/file.txt"));
    EXPECT_FALSE(io::is_open(51));
    EXPECT_FALSE(io::open_unit(51, "sub"));  // a directory is not a file
    EXPECT_FALSE(io::is_open(51));
    EXPECT_FALSE(io::open_unit(-1, "x.txt"));
    EXPECT_FALSE(io::open_unit(io::MAX_FILE_NO + 1, "x.txt"));
    EXPECT_FALSE(std::filesystem::exists("x.txt"));
}

TEST(FilesOpen, ReopeningANumberClosesTheFirstFile) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(50, "a.txt", io::Records::Text, true));
    io::put(50, "pending");
    ASSERT_TRUE(io::open_unit(50, "b.txt"));
    io::put(50, "b");
    io::end_record(50);
    io::close_unit(50);
    EXPECT_EQ(read_file("a.txt"), "pending\n");
    EXPECT_EQ(read_file("b.txt"), "b\n");
}

TEST(FilesOpen, UnopenedNumbers) {
    io::close_unit(52);
    io::close_unit(52);  // twice: nothing happens
    io::close_unit(-5);
    io::close_unit(1000);
    io::put(52, "dropped");
    io::put_blanks(52, 3);
    io::end_record(52);
    io::write_raw_record(52, "abc", 3);
    io::flush_unit(52);
    std::string line = "x";
    EXPECT_FALSE(io::read_line(52, line));
    EXPECT_EQ(line, "");
    EXPECT_EQ(io::line_number(52), 0);
    EXPECT_FALSE(io::is_open(52));
    // Nothing of the dropped output waits for the number: opened now, it
    // holds only what is written after.
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(52, "u.txt"));
    fmt::write(52, "('kept')");
    io::close_unit(52);
    EXPECT_EQ(read_file("u.txt"), "kept\n");
}

// No open waits, and only a regular file or the null device opens: a named
// pipe (without a writer, or with one), a directory or another device under
// the name is a file that cannot be opened, for every kind of open.  A
// file swapped for a pipe after the open loses its output at the first
// record, as a fault of its file, without waiting either.  The whole test
// runs within a bound far above what it needs: an open that waited for the
// other end would hold it for ever (the guard then opens the pipes, and
// the test fails on its time).
TEST(FilesOpen, OpensNeverWaitAndTakeOnlyRegularFilesAndTheNullDevice) {
    test::TempDir dir;
    const auto start = std::chrono::steady_clock::now();
    test::FifoGuard pipes(std::chrono::seconds(30));
    ASSERT_TRUE(pipes.make("pipe"));
    ASSERT_TRUE(pipes.make("fed"));
    const int writer = open("fed", O_RDWR | O_NONBLOCK);  // a pipe that has a writer
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "X\n", 2), 2);
    std::filesystem::create_directory("folder");
    write_file("plain", "OLD\n");
    std::vector<std::string> refused = {"pipe", "fed", "folder"};
    if (std::filesystem::exists("/dev/zero")) refused.push_back("/dev/zero");
    for (const std::string& name : refused) {
        EXPECT_FALSE(io::open_unit(55, name)) << name;
        EXPECT_FALSE(io::open_output(55, name)) << name;
        EXPECT_FALSE(io::open_input(55, name)) << name;
        EXPECT_FALSE(io::open_unit(55, name, io::Records::Raw)) << name;
        EXPECT_FALSE(io::is_open(55)) << name;
    }
    for (const char* name : {"plain", "/dev/null"}) {
        EXPECT_TRUE(io::open_output(55, name)) << name;
        EXPECT_TRUE(io::open_input(55, name)) << name;
    }
    EXPECT_FALSE(io::open_input(55, "missing"));  // only read: never created
    EXPECT_FALSE(std::filesystem::exists("missing"));
    io::close_unit(55);
    EXPECT_EQ(read_file("plain"), "OLD\n");

    // Swapped after the open: the reopen at the first record is refused.
    ASSERT_TRUE(io::open_output(56, "swapped"));
    std::filesystem::remove("swapped");
    ASSERT_TRUE(pipes.make("swapped"));
    io::put(56, "RECORD");
    io::end_record(56);
    EXPECT_FALSE(io::is_open(56));
    const std::vector<io::WriteFault> faults = io::write_faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].unit, 56);
    EXPECT_FALSE(faults[0].unopened);
    close(writer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(25));
    io::clear_write_faults();
}

// A file noted as not opened when it was needed is a fault of the run, once
// per file; the progress file's never are.
TEST(FilesOpen, FileNotOpenedWhenNeededIsAFaultOfTheRun) {
    io::clear_write_faults();
    io::note_unopened(io::F_WARNS, "run.wrn");
    io::note_unopened(io::F_WARNS, "run.wrn");
    io::note_unopened(io::F_PROGR, "run.prg");
    ASSERT_TRUE(io::any_write_fault());
    const std::vector<io::WriteFault> faults = io::write_faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].unit, io::F_WARNS);
    EXPECT_EQ(faults[0].path, "run.wrn");
    EXPECT_TRUE(faults[0].unopened);
    io::clear_write_faults();
}

// Every open for writing makes a link in the file's place anew, by each way
// the table writes (open_output, the first record of a file opened under
// the opening rule, the raw records' switch to reading and writing): the
// target of a symbolic link and the other name of a hard link keep their
// bytes, a dangling link's target is not created, and the name is then a
// regular file of one name holding what the run wrote.  The null device
// reached through a link is written as it is, and a file of one name is
// written in place (its inode kept).
enum class Writer { OUTPUT, FIRST_RECORD, RAW };
enum class Place { SYMBOLIC, HARD, DANGLING, NULL_LINK, SINGLE };

struct MadeAnewCase {
    Writer writer;
    Place place;
};

class FilesMadeAnew : public ::testing::TestWithParam<MadeAnewCase> {};

TEST_P(FilesMadeAnew, NeverWritesThroughALink) {
    const auto [writer, place] = GetParam();
    namespace fs = std::filesystem;
    test::TempDir dir;
    fs::create_directory("outside");
    write_file("outside/target", "OUTSIDE\n");
    switch (place) {
        case Place::SYMBOLIC: fs::create_symlink("outside/target", "f"); break;
        case Place::HARD: fs::create_hard_link("outside/target", "f"); break;
        case Place::DANGLING: fs::create_symlink("outside/new", "f"); break;
        case Place::NULL_LINK: fs::create_symlink("/dev/null", "f"); break;
        case Place::SINGLE: write_file("f", "OLD\n"); break;
    }
    struct stat old {};
    ASSERT_EQ(stat("f", &old), place == Place::DANGLING ? -1 : 0);
    const io::Records records = writer == Writer::RAW ? io::Records::Raw : io::Records::Text;
    ASSERT_TRUE(writer == Writer::OUTPUT ? io::open_output(50, "f", records) : io::open_unit(50, "f", records));
    if (writer == Writer::RAW) {
        ASSERT_TRUE(io::rewind_records(50));
        ASSERT_TRUE(io::write_record(50, "NEW", 3));
    } else {
        io::put(50, "NEW");
        io::end_record(50);
    }
    EXPECT_TRUE(io::close_unit(50));
    EXPECT_EQ(read_file("outside/target"), "OUTSIDE\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status("outside/new")));
    struct stat now {};
    ASSERT_EQ(lstat("f", &now), 0);
    if (place == Place::NULL_LINK) {
        EXPECT_TRUE(S_ISLNK(now.st_mode)) << "the null device written as it is";
        return;
    }
    EXPECT_TRUE(S_ISREG(now.st_mode));
    EXPECT_EQ(now.st_nlink, 1u);
    const std::string wrote = writer == Writer::RAW ? std::string("\x03\0\0\0NEW\x03\0\0\0", 11) : "NEW\n";
    EXPECT_EQ(read_file("f"), wrote);
    if (place == Place::SINGLE) {
        EXPECT_EQ(now.st_ino, old.st_ino) << "written in place";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilesMadeAnew,
    ::testing::ValuesIn([] {
        std::vector<MadeAnewCase> all;
        for (const Writer w : {Writer::OUTPUT, Writer::FIRST_RECORD, Writer::RAW})
            for (const Place p : {Place::SYMBOLIC, Place::HARD, Place::DANGLING, Place::NULL_LINK, Place::SINGLE})
                // Raw records are cut at their position: never on the null
                // device (the plate scratch files have fixed names).
                if (w != Writer::RAW || p != Place::NULL_LINK) all.push_back({w, p});
        return all;
    }()),
    [](const ::testing::TestParamInfo<MadeAnewCase>& p) { return "Case" + std::to_string(p.index); });

// A link put in the file's place between the open and the first record is
// made anew too: the first record's open follows no link.
TEST(FilesMadeAnewLate, ALinkPutInPlaceAfterTheOpen) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    write_file("target", "OUTSIDE\n");
    ASSERT_TRUE(io::open_output(50, "f"));
    fs::remove("f");
    fs::create_symlink("target", "f");
    io::put(50, "NEW");
    io::end_record(50);
    io::close_unit(50);
    EXPECT_EQ(read_file("target"), "OUTSIDE\n");
    EXPECT_FALSE(fs::is_symlink("f"));
    EXPECT_EQ(read_file("f"), "NEW\n");
}

TEST(FilesRecords, CloseEndsTheOpenRecord) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(50, "r.txt"));
    io::put(50, "abc");
    io::put_blanks(50, 2);
    io::flush_unit(50);
    EXPECT_EQ(read_file("r.txt"), "");  // an open record is not handed over
    io::close_unit(50);
    EXPECT_EQ(read_file("r.txt"), "abc  \n");
}

TEST(FilesRecords, BufferedOutputReachesTheFileAtFlushAndClose) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(53, "buf.txt", io::Records::Text, true));
    io::put(53, "one");
    io::end_record(53);
    EXPECT_EQ(read_file("buf.txt"), "");
    io::flush_unit(53);
    EXPECT_EQ(read_file("buf.txt"), "one\n");
    // Many records: some pass on when the buffer fills, all after close.
    std::string want = "one\n";
    for (int i = 0; i < 20000; ++i) {
        fmt::write(53, "(I10,F12.3)", i, i * 0.5);
        want += fmt::format("(I10,F12.3)", i, i * 0.5);
    }
    const auto before_close = read_file("buf.txt").size();
    EXPECT_GT(before_close, 4u);
    EXPECT_LT(before_close, want.size());
    io::close_unit(53);
    EXPECT_EQ(read_file("buf.txt"), want);
}

TEST(FilesRecords, RawRecordLayout) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(54, "raw.bin", io::Records::Raw));
    const std::int32_t ints[2] = {1, -2};
    const double x = 1.5;
    io::write_raw_record(54, ints, sizeof(ints));
    io::write_raw_record(54, &x, sizeof(x));
    io::write_raw_record(54, nullptr, 0);
    io::put(54, "text is not written to a raw file");
    io::end_record(54);
    io::close_unit(54);
    const std::string b = read_file("raw.bin");
    std::string want;
    auto marker = [&](std::uint32_t n) {
        for (int i = 0; i < 4; ++i) want.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    };
    marker(8);
    want.append(reinterpret_cast<const char*>(ints), 8);
    marker(8);
    marker(8);
    want.append(reinterpret_cast<const char*>(&x), 8);
    marker(8);
    marker(0);
    marker(0);
    EXPECT_EQ(b, want);
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 8u);  // little-endian length first
}

TEST(FilesRecords, RawRecordsAreNotWrittenToATextFile) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(54, "t.txt"));
    io::write_raw_record(54, "abcd", 4);
    io::close_unit(54);
    EXPECT_EQ(read_file("t.txt"), "");
}

TEST(FilesInput, LinesWithLfAndCrlfEnds) {
    test::TempDir dir;
    write_file("in.dat", "first\r\nsecond\n\r\n\nlast without end");
    ASSERT_TRUE(io::open_unit(55, "in.dat"));
    EXPECT_EQ(io::line_number(55), 0);
    std::vector<std::string> lines;
    std::string line;
    while (io::read_line(55, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "", "last without end"}));
    EXPECT_EQ(io::line_number(55), 5);
    EXPECT_FALSE(io::read_line(55, line));
    EXPECT_EQ(io::line_number(55), 5);
    io::close_unit(55);
    EXPECT_EQ(read_file("in.dat"), "first\r\nsecond\n\r\n\nlast without end");
}

TEST(FilesInput, LongLinesAcrossReadChunks) {
    test::TempDir dir;
    const std::string a(70000, 'a'), b(100, 'b');
    write_file("long.dat", a + "\r\n" + b + "\n");
    ASSERT_TRUE(io::open_unit(55, "long.dat"));
    std::string line;
    ASSERT_TRUE(io::read_line(55, line));
    EXPECT_EQ(line, a);
    ASSERT_TRUE(io::read_line(55, line));
    EXPECT_EQ(line, b);
    EXPECT_FALSE(io::read_line(55, line));
    io::close_unit(55);
}

TEST(FilesInput, LineBeyondTheLimitEndsTheReading) {
    test::TempDir dir;
    const std::string longest(io::LINE_LIMIT, 'x');
    const struct {
        std::string text;
        std::vector<std::string> lines;  // returned before the reading ends
        bool overlong;
    } cases[] = {
        {"a\n" + longest + "\nb\n", {"a", longest, "b"}, false},
        {"a\n" + longest + "\r\nb", {"a", longest, "b"}, false},
        {"a\n" + longest + "y\nb\n", {"a"}, true},
        {"a\n" + longest + "y", {"a"}, true},
        {"a\n" + longest + "\r\r\nb\n", {"a"}, true},
    };
    for (const auto& c : cases) {
        write_file("in.dat", c.text);
        ASSERT_TRUE(io::open_unit(55, "in.dat"));
        std::vector<std::string> lines;
        for (std::string line; io::read_line(55, line);) lines.push_back(line);
        EXPECT_TRUE(lines == c.lines) << lines.size() << " lines of case " << c.text.size();
        EXPECT_EQ(io::line_overlong(55), c.overlong) << c.text.size();
        // The over-long line is counted, and nothing after it is read.
        EXPECT_EQ(io::line_number(55), c.overlong ? 2 : 3) << c.text.size();
        std::string line;
        EXPECT_FALSE(io::read_line(55, line));
        io::close_unit(55);
        EXPECT_FALSE(io::line_overlong(55));
    }
    // Two gigabytes without a line end: refused after the limit, not read.
    ASSERT_TRUE(test::write_sparse("endless.dat", test::TWO_GB));
    ASSERT_TRUE(io::open_unit(55, "endless.dat"));
    std::string line;
    EXPECT_FALSE(io::read_line(55, line));
    EXPECT_TRUE(io::line_overlong(55));
    EXPECT_EQ(io::line_number(55), 1);
    EXPECT_LE(line.capacity(), 2 * io::LINE_LIMIT + 128 * 1024);
    io::close_unit(55);
}

TEST(FilesOutput, RefusedWritesAreKeptAsFaultsOfTheirFiles) {
    test::TempDir dir;
    EXPECT_FALSE(io::any_write_fault());
    // Records beyond the file-size limit stand for a full disk.
    // Unbuffered: the first record is refused; buffered: the close is.
    const test::FileSizeLimit limit(test::SMALL_LIMIT);
    const std::string big(test::SMALL_LIMIT + 1, 'R');
    ASSERT_TRUE(io::open_output(io::F_STATUS, "status"));
    ASSERT_TRUE(io::open_output(io::F_RESLT, "results", io::Records::Text, true));
    ASSERT_TRUE(io::open_output(io::F_SUMRY, "summary"));
    ASSERT_TRUE(io::open_output(io::F_PROGR, "progress"));
    for (int unit : {io::F_STATUS, io::F_RESLT, io::F_SUMRY, io::F_PROGR}) {
        io::put(unit, unit == io::F_SUMRY ? std::string("RECORD") : big);
        io::end_record(unit);
    }
    ASSERT_EQ(io::write_faults().size(), 1u);
    EXPECT_EQ(io::write_faults()[0].unit, io::F_STATUS);
    io::put(io::F_STATUS, "AGAIN");  // dropped: one fault per file
    io::end_record(io::F_STATUS);
    io::close_all_units();
    const std::vector<io::WriteFault> faults = io::write_faults();
    ASSERT_EQ(faults.size(), 2u);  // never the progress file's
    EXPECT_EQ(faults[0].unit, io::F_STATUS);
    EXPECT_EQ(faults[0].path, (std::filesystem::current_path() / "status").string());
    EXPECT_FALSE(faults[0].unopened);
    EXPECT_EQ(faults[1].unit, io::F_RESLT);
    EXPECT_EQ(read_file("summary"), "RECORD\n");
    EXPECT_TRUE(io::any_write_fault());
    io::clear_write_faults();
    EXPECT_FALSE(io::any_write_fault());
    EXPECT_TRUE(io::write_faults().empty());
}

// A positioned raw-record file writes through the C library's stream.  A
// record longer than the stream's buffer is refused at the write, and the
// close then returns 0: the stream's error state keeps the fault.  A short
// record waits in the buffer, and only the close finds it refused.  Either
// is a fault of its file (the end of run's end code 47).  The files are
// positioned on regular files, which can be cut, and then moved onto the
// null device that is always full.
TEST(FilesOutput, RefusedRawRecordsAreKeptAsFaultsOfTheirFiles) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    test::TempDir dir;
    constexpr int LONG = 61, SHORT = 62;
    const char first[8] = "RECORD1";
    for (const int unit : {LONG, SHORT}) {
        ASSERT_TRUE(io::open_output(unit, "raw" + std::to_string(unit), io::Records::Raw));
        ASSERT_TRUE(io::write_record(unit, first, sizeof first));
        std::FILE* stream = io::raw_stream(unit).f;
        ASSERT_EQ(std::fflush(stream), 0);
        const int full = open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        ASSERT_GE(dup2(full, fileno(stream)), 0);
        close(full);
    }
    const std::vector<char> record(64 * 1024, 'R');
    EXPECT_FALSE(io::write_record(LONG, record.data(), record.size()));
    EXPECT_TRUE(io::write_record(SHORT, record.data(), 8));
    EXPECT_FALSE(io::any_write_fault());
    io::close_unit(LONG);
    io::close_unit(SHORT);
    const std::vector<io::WriteFault> faults = io::write_faults();
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].unit, LONG);
    EXPECT_EQ(faults[1].unit, SHORT);
    io::clear_write_faults();
}

TEST(FilesInput, ScratchWrittenThenReopenedAndRead) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_SUMSC, "sum.tmp"));
    fmt::write(io::F_SUMSC, "(I5)", 1);
    fmt::write(io::F_SUMSC, "(A)", "two");
    io::close_unit(io::F_SUMSC);
    ASSERT_TRUE(io::open_unit(io::F_SUMSC, "sum.tmp"));
    std::string line;
    ASSERT_TRUE(io::read_line(io::F_SUMSC, line));
    EXPECT_EQ(line, "    1");
    ASSERT_TRUE(io::read_line(io::F_SUMSC, line));
    EXPECT_EQ(line, "two");
    EXPECT_EQ(io::line_number(io::F_SUMSC), 2);
    io::close_unit(io::F_SUMSC);
    EXPECT_EQ(read_file("sum.tmp"), "    1\ntwo\n");
}

TEST(FilesClose, CloseAllUnits) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(56, "a.txt"));
    ASSERT_TRUE(io::open_unit(57, "b.txt", io::Records::Text, true));
    io::put(56, "a");
    fmt::write(57, "('b')");
    io::close_all_units();
    EXPECT_FALSE(io::is_open(56));
    EXPECT_FALSE(io::is_open(57));
    EXPECT_EQ(read_file("a.txt"), "a\n");
    EXPECT_EQ(read_file("b.txt"), "b\n");
}

std::string thread_file(int t) {
    std::string name = "t";
    name += std::to_string(t);
    name += ".txt";
    return name;
}

TEST(FilesParallel, DistinctFilesAndLockedBlocksFromThreads) {
    test::TempDir dir;
    constexpr int T = 4, N = 300;
    for (int t = 0; t < T; ++t) ASSERT_TRUE(io::open_unit(60 + t, thread_file(t)));
    ASSERT_TRUE(io::open_unit(59, "shared.txt", io::Records::Text, true));
    EXPECT_EQ(&io::warning_lock(), &io::warning_lock());
    std::vector<std::thread> threads;
    for (int t = 0; t < T; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < N; ++i) {
                fmt::write(60 + t, "(I3,I6)", t, i);
                std::lock_guard<std::mutex> lock(io::warning_lock());
                fmt::write(59, "(' **** WARNING ****',/,I3,I6)", t, i);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < T; ++t) io::close_unit(60 + t);
    io::close_unit(59);
    for (int t = 0; t < T; ++t) {
        std::string want;
        for (int i = 0; i < N; ++i) want += fmt::format("(I3,I6)", t, i);
        EXPECT_EQ(read_file(thread_file(t)), want);
    }
    // Every warning block is whole: a heading line, then its value line.
    const std::string shared = read_file("shared.txt");
    std::size_t pos = 0;
    int blocks = 0;
    while (pos < shared.size()) {
        const auto e1 = shared.find('\n', pos);
        ASSERT_EQ(shared.substr(pos, e1 - pos), " **** WARNING ****");
        const auto e2 = shared.find('\n', e1 + 1);
        ASSERT_EQ(e2 - e1 - 1, 9u);
        pos = e2 + 1;
        ++blocks;
    }
    EXPECT_EQ(blocks, T * N);
}

}  // namespace
}  // namespace kesta
