// The first write of large tables before the pile loops: the pieces that
// pieces_shared hands out cover every byte of the ranges once and never
// put one page (one PAGE_PIECE block) into two pieces; committing keeps
// the contents and leaves the pages resident.
#include <gtest/gtest.h>

#include <omp.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "io/region.h"
#include "model/pages.h"
#include "tests/support/resident.h"

namespace kesta {
namespace {

std::uintptr_t address(const std::byte* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Anonymous memory of `bytes`, not yet committed, released at the end.
class Fresh {
public:
    explicit Fresh(std::size_t bytes) : bytes_(bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        p_ = p == MAP_FAILED ? nullptr : static_cast<std::byte*>(p);
    }
    ~Fresh() {
        if (p_) munmap(p_, bytes_);
    }
    Fresh(const Fresh&) = delete;
    Fresh& operator=(const Fresh&) = delete;
    std::byte* data() const { return p_; }

private:
    std::byte* p_ = nullptr;
    std::size_t bytes_;
};

TEST(PiecesParallel, EveryByteOnceAndNoBlockInTwoPieces) {
    std::vector<std::byte> store(5 * PAGE_PIECE + 3 * 4096);
    std::byte* const p = store.data();
    // Ranges that start and end inside blocks, one empty, two that meet
    // inside one page, one inside a single block.
    const std::span<std::byte> ranges[] = {
        {p + 17, 2 * PAGE_PIECE + 5}, {}, {p + 2 * PAGE_PIECE + 100, 3000},
        {p + 2 * PAGE_PIECE + 3100, PAGE_PIECE + 9}, {p + 4 * PAGE_PIECE + 1, 10}};
    for (int threads : {1, 3, 8}) {
        omp_set_num_threads(threads);
        std::mutex lock;
        std::vector<std::pair<std::byte*, std::byte*>> pieces;
        pieces_shared(ranges, PARALLEL_MIN_PILES, [&](std::byte* a, std::byte* b) {
            const std::lock_guard<std::mutex> hold(lock);
            pieces.emplace_back(a, b);
        });
        std::vector<int> hits(store.size(), 0);
        for (auto [a, b] : pieces) {
            ASSERT_LT(a, b) << threads << " threads";
            EXPECT_EQ(address(a) / PAGE_PIECE, (address(b) - 1) / PAGE_PIECE) << threads << " threads";
            for (std::byte* q = a; q < b; ++q) ++hits[static_cast<std::size_t>(q - p)];
        }
        std::vector<int> want(store.size(), 0);
        for (const std::span<std::byte>& r : ranges)
            for (std::byte& b : r) ++want[static_cast<std::size_t>(&b - p)];
        EXPECT_EQ(hits, want) << threads << " threads";
        // The bytes of one range in one block are one piece.
        std::vector<std::pair<std::size_t, std::uintptr_t>> blocks;
        for (auto [a, b] : pieces) {
            std::size_t r = 0;
            while (r < std::size(ranges) && !(a >= ranges[r].data() && a < ranges[r].data() + ranges[r].size())) ++r;
            blocks.emplace_back(r, address(a) / PAGE_PIECE);
        }
        std::sort(blocks.begin(), blocks.end());
        EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end()) << threads << " threads";
    }
}

TEST(PiecesParallel, CommittedPagesAreResidentAndKeepTheirContents) {
    constexpr std::size_t BYTES = 4 * PAGE_PIECE;
    Fresh fresh(BYTES);
    ASSERT_NE(fresh.data(), nullptr);
    std::byte* const p = fresh.data();
    // A few pages written before: their bytes stay.
    p[5] = std::byte{0x5A};
    p[2 * PAGE_PIECE + 77] = std::byte{0xC3};
    ASSERT_LT(test::resident_pages({p, BYTES}).resident, static_cast<long>(BYTES / 4096));
    omp_set_num_threads(4);
    const std::span<std::byte> ranges[] = {{p, BYTES}};
    commit_pages_shared(ranges, PARALLEL_MIN_PILES);
    EXPECT_EQ(test::resident_pages({p, BYTES}).resident, static_cast<long>(BYTES / 4096));
    for (std::size_t k = 0; k < BYTES; ++k) {
        const std::byte want = k == 5 ? std::byte{0x5A} : k == 2 * PAGE_PIECE + 77 ? std::byte{0xC3} : std::byte{0};
        ASSERT_EQ(p[k], want) << "byte " << k;
    }
}

TEST(PiecesParallel, CommittingKeepsEveryValueOfATable) {
    std::vector<double> values(3 * PAGE_PIECE / sizeof(double));
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = 1.0 / static_cast<double>(k + 1) - 0.25;
    const std::vector<double> before = values;
    omp_set_num_threads(3);
    const std::span<std::byte> ranges[] = {std::as_writable_bytes(std::span(values)).subspan(3)};
    commit_pages_shared(ranges, PARALLEL_MIN_PILES);
    EXPECT_EQ(values, before);
}

}  // namespace
}  // namespace kesta
