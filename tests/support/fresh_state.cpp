// The test-state helper (see fresh_state.h): a record of every table of
// model/ as the process had it before the first test, restored before every
// test.  Tables that start at zero and are large are given back to the
// system page by page (the next touch maps zero pages), so that a test that
// used a few rows of a big table pays for those rows only.
#include "tests/support/fresh_state.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "curves/pycurve.h"
#include "io/files.h"
#include "io/pileloop.h"
#include "model/axial.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/criteria.h"
#include "model/curvefile.h"
#include "model/gencurves.h"
#include "model/input.h"
#include "model/input_lines.h"
#include "model/labels.h"
#include "model/loads.h"
#include "model/pile_work.h"
#include "model/piles.h"
#include "model/pycache.h"
#include "model/pytables.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/slab.h"
#include "model/soilmov.h"
#include "model/warnings.h"
#include "model/working.h"

namespace kesta::test {

namespace {

struct Table {
    const char* name;
    const char* header;                // the header of model/ that declares it
    bool kept;                         // left as it is by the run-start clearing
    unsigned char* bytes;
    std::size_t size;
    bool zero = false;                 // all zero at the start: cleared, not copied
    std::vector<unsigned char> start;  // the bytes at the start otherwise
    void (*reset)() = nullptr;         // a table of objects: assigned a fresh one instead
};

struct FreshState {
    std::vector<Table> tables;
    int threads = 1;
    bool recorded = false;
};
FreshState fresh;

// Whether n bytes at b are all zero (a word at a time: the tables of model/
// are some 300 MB).
bool all_zero(const unsigned char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, b + i, 8);
        if (w != 0) return false;
    }
    for (; i < n; ++i)
        if (b[i] != 0) return false;
    return true;
}

// A table of the lists of model/ or of the plate model's list.
#define MODEL_TABLE_OF(t, header, kept)                                                                \
    if constexpr (std::is_trivially_copyable_v<decltype(t)>)                                          \
        fresh.tables.push_back({#t, header, kept, reinterpret_cast<unsigned char*>(&t), sizeof(t), false, {}}); \
    else                                                                                               \
        fresh.tables.push_back({#t, header, kept, nullptr, 0, false, {}, [] { t = decltype(t){}; }});

void record() {
    fresh.tables.clear();
    const char* header = "";
#define VALUE(extent, type, name, value) MODEL_TABLE_OF(name, header, std::string_view(#extent) == "kept")
#define TABLE(extent, name, ...) MODEL_TABLE_OF(name, header, std::string_view(#extent) == "kept")
#define MODEL_LIST(name) header = name;
#define MODEL_LISTS_INPUT
#include "io/lists.inc"
#undef MODEL_LISTS_INPUT
#undef VALUE
#undef TABLE
#undef MODEL_LIST
#define MODEL_TABLE(t) MODEL_TABLE_OF(t, "model/slab.h", false)
#include "tests/support/model_tables.inc"
#undef MODEL_TABLE
    for (Table& t : fresh.tables) {
        if (t.reset) continue;
        t.zero = all_zero(t.bytes, t.size);
        if (!t.zero) t.start.assign(t.bytes, t.bytes + t.size);
    }
    fresh.threads = omp_get_max_threads();
    fresh.recorded = true;
}

// Zeros a table; whole pages inside it are dropped instead of written.
void clear(Table& t) {
    constexpr std::size_t LARGE = 256 * 1024;
    if (t.size < LARGE) {
        std::memset(t.bytes, 0, t.size);
        return;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto lo = reinterpret_cast<std::uintptr_t>(t.bytes);
    const auto hi = lo + t.size;
    const std::uintptr_t first = (lo + page - 1) / page * page, last = hi / page * page;
    std::memset(t.bytes, 0, first - lo);
    std::memset(reinterpret_cast<unsigned char*>(last), 0, hi - last);
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0)
        std::memset(reinterpret_cast<unsigned char*>(first), 0, last - first);
}

class FreshStateListener : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override { record(); }
    void OnTestStart(const ::testing::TestInfo&) override { fresh_run(); }
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateListener);
    return true;
}();

}  // namespace

void fresh_run() {
    if (!fresh.recorded) record();
    io::close_all_units();
    io::clear_write_faults();
    for (Table& t : fresh.tables) {
        if (t.reset)
            t.reset();
        else if (t.zero)
            clear(t);
        else
            std::memcpy(t.bytes, t.start.data(), t.size);
    }
    // The engine's run-start clearing (CLRRUN) would leave this state as it
    // is (a test checks it), so it is not run here.
    omp_set_num_threads(fresh.threads);
    // The generators a test binds to the criteria it adds (curves/pycurve.h;
    // the rows themselves are a table of model/, restored above).
    ADDED_GENERATORS = {};
}

std::vector<ModelTable> restored_tables() {
    if (!fresh.recorded) record();
    std::vector<ModelTable> tables;
    for (const Table& t : fresh.tables) tables.push_back({t.name, t.header, t.kept});
    return tables;
}

bool mark_table(const std::string& name) {
    if (!fresh.recorded) record();
    for (Table& t : fresh.tables)
        if (name == t.name && !t.reset && t.size > 0) {
            t.bytes[0] ^= 0x80;
            return true;
        }
    return false;
}

std::vector<std::string> changed_tables() {
    if (!fresh.recorded) record();
    std::vector<std::string> names;
    for (const Table& t : fresh.tables) {
        if (t.reset) continue;
        const bool same = t.zero ? all_zero(t.bytes, t.size) : std::memcmp(t.bytes, t.start.data(), t.size) == 0;
        if (!same) names.emplace_back(t.name);
    }
    return names;
}

}  // namespace kesta::test
