// Raw record files read backwards: forward and reverse reading, a rewind
// followed by fewer records, a write after a read, records of the wrong
// size, and the standard error stream on a file number.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "io/files.h"
#include "io/format.h"
#include "io/records.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using Rec = std::array<double, 5>;

Rec rec(int k) { return {double(k), k * 0.5, -k * 1.0, 1e300 / k, double(k * k)}; }

TEST(Records, ReadForwardThenBackwards) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(60, "scratch", io::Records::Raw));
    ASSERT_TRUE(io::rewind_records(60));
    for (int k = 1; k <= 7; ++k) ASSERT_TRUE(io::write_record(60, rec(k).data(), sizeof(Rec)));
    // Each record is its data between two 4-byte lengths.
    io::flush_unit(60);
    ASSERT_TRUE(io::rewind_records(60));
    EXPECT_EQ(std::filesystem::file_size("scratch"), 7 * (sizeof(Rec) + 8));
    Rec r{};
    for (int k = 1; k <= 7; ++k) {
        ASSERT_TRUE(io::read_record(60, r.data(), sizeof(Rec)));
        EXPECT_EQ(r, rec(k));
    }
    EXPECT_FALSE(io::read_record(60, r.data(), sizeof(Rec)));  // at the end
    // Step back, read, step back: last record first.
    for (int k = 7; k >= 1; --k) {
        ASSERT_TRUE(io::backspace_record(60));
        ASSERT_TRUE(io::read_record(60, r.data(), sizeof(Rec)));
        ASSERT_TRUE(io::backspace_record(60));
        EXPECT_EQ(r, rec(k));
    }
    EXPECT_FALSE(io::backspace_record(60));  // at the beginning
    io::close_unit(60);
}

TEST(Records, WritingAfterARewindOrAReadCutsTheRest) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(60, "scratch", io::Records::Raw));
    for (int k = 1; k <= 5; ++k) ASSERT_TRUE(io::write_record(60, rec(k).data(), sizeof(Rec)));
    ASSERT_TRUE(io::rewind_records(60));
    for (int k = 11; k <= 12; ++k) ASSERT_TRUE(io::write_record(60, rec(k).data(), sizeof(Rec)));
    ASSERT_TRUE(io::rewind_records(60));
    Rec r{};
    ASSERT_TRUE(io::read_record(60, r.data(), sizeof(Rec)));
    EXPECT_EQ(r, rec(11));
    // Write after reading one: record 2 is replaced, nothing follows.
    ASSERT_TRUE(io::write_record(60, rec(21).data(), sizeof(Rec)));
    ASSERT_TRUE(io::rewind_records(60));
    ASSERT_TRUE(io::read_record(60, r.data(), sizeof(Rec)));
    EXPECT_EQ(r, rec(11));
    ASSERT_TRUE(io::read_record(60, r.data(), sizeof(Rec)));
    EXPECT_EQ(r, rec(21));
    EXPECT_FALSE(io::read_record(60, r.data(), sizeof(Rec)));
    io::close_unit(60);
    EXPECT_EQ(std::filesystem::file_size("scratch"), 2 * (sizeof(Rec) + 8));
}

TEST(Records, OldContentIsKeptUntilTheFirstWrite) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(60, "scratch", io::Records::Raw));
    for (int k = 1; k <= 3; ++k) ASSERT_TRUE(io::write_record(60, rec(k).data(), sizeof(Rec)));
    io::close_unit(60);
    ASSERT_TRUE(io::open_unit(60, "scratch", io::Records::Raw));
    Rec r{};
    ASSERT_TRUE(io::read_record(60, r.data(), sizeof(Rec)));
    EXPECT_EQ(r, rec(1));
    // A record of another size is not taken, and the position stays.
    std::array<double, 4> small{};
    EXPECT_FALSE(io::read_record(60, small.data(), sizeof(small)));
    ASSERT_TRUE(io::read_record(60, r.data(), sizeof(Rec)));
    EXPECT_EQ(r, rec(2));
    io::close_unit(60);
}

TEST(Records, TextFilesAndUnopenedNumbersRefuseRecords) {
    test::TempDir dir;
    Rec r = rec(1);
    EXPECT_FALSE(io::write_record(61, r.data(), sizeof(Rec)));
    ASSERT_TRUE(io::open_unit(61, "text.txt"));
    EXPECT_FALSE(io::write_record(61, r.data(), sizeof(Rec)));
    EXPECT_FALSE(io::rewind_records(61));
    io::close_unit(61);
}

TEST(Records, StandardErrorOnAFileNumber) {
    io::open_stderr(0);
    EXPECT_TRUE(io::is_open(0));
    ::testing::internal::CaptureStderr();
    fmt::write(0, "(' ERROR',I3)", 5);
    io::close_unit(0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), " ERROR  5\n");
    EXPECT_FALSE(io::is_open(0));
    // The stream itself stays usable.
    EXPECT_GE(std::fputs("", stderr), 0);
}

}  // namespace
}  // namespace kesta
