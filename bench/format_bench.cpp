// Record output speed: one (I10,6E14.6) record per iteration through the
// layout interpreter to a buffered file, against the same seven fields
// written with snprintf to a fully buffered stdio file; and the rows of the
// graphics results file, (6X,1P,26G16.8), over values of many magnitudes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/format.h"

namespace {

std::string bench_path(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Both record benchmarks call this inside their timed loops, so its cost falls on each alike and
// they print the same numbers for the same i.
void fill_row(long i, double* r) {
    const double x = static_cast<double>(i);
    r[0] = x * 1.2345e-3;
    r[1] = -x * 9.87e4;
    // The added 1 here, and the 3 in the last value, keep the first record (i = 0) from dividing
    // by zero; it gets 1.0 and about 2.0e23.
    r[2] = 1.0 / (x + 1.0);
    r[3] = x * x * 3.3e-9;
    r[4] = -0.5 + x * 1e-7;
    r[5] = 6.02214076e23 / (x + 3.0);
}

void BM_format_I10_6E14_6(benchmark::State& state) {
    constexpr int unit = kesta::io::F_GRAPH;
    const std::string path = bench_path("kesta-bench-format.txt");
    if (!kesta::io::open_unit(unit, path, kesta::io::Records::Text, true)) {
        state.SkipWithError("cannot open the output file");
        return;
    }
    double r[6];
    long i = 0;
    for (auto _ : state) {
        fill_row(i, r);
        // The span supplies the six E fields after the integer. The cast to int holds because the
        // fixed iteration count keeps i below 1,000,000.
        kesta::fmt::write(unit, "(I10,6E14.6)", static_cast<int>(i), kesta::fmt::each(std::span<const double>(r)));
        ++i;
    }
    kesta::io::close_unit(unit);
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations());
}
// The count is fixed, and equal to the baseline's, so that both write the same million records and
// their items per second compare directly.
BENCHMARK(BM_format_I10_6E14_6)->Iterations(1000000)->Unit(benchmark::kMillisecond);

void BM_snprintf_baseline(benchmark::State& state) {
    const std::string path = bench_path("kesta-bench-snprintf.txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        state.SkipWithError("cannot open the output file");
        return;
    }
    // The buffer must be set before the first write to the stream.
    std::setvbuf(f, nullptr, _IOFBF, 64 * 1024);
    double r[6];
    char line[128];
    long i = 0;
    for (auto _ : state) {
        fill_row(i, r);
        // A line takes 10 + 6 x 14 + 1 = 95 characters and the terminating null, which fits the
        // 128 of the buffer; more fields need a larger one.
        const int n = std::snprintf(line, sizeof(line), "%10d%14.6E%14.6E%14.6E%14.6E%14.6E%14.6E\n",
                                    static_cast<int>(i), r[0], r[1], r[2], r[3], r[4], r[5]);
        std::fwrite(line, 1, static_cast<std::size_t>(n), f);
        ++i;
    }
    std::fclose(f);
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_snprintf_baseline)->Iterations(1000000)->Unit(benchmark::kMillisecond);

void BM_format_1P_26G16_8(benchmark::State& state) {
    constexpr int unit = kesta::io::F_GRAPH;
    const std::string path = bench_path("kesta-bench-format-g.txt");
    if (!kesta::io::open_unit(unit, path, kesta::io::Records::Text, true)) {
        state.SkipWithError("cannot open the output file");
        return;
    }
    // 1000 rows of values from 1e-9 to 1e9 in both signs, and zeros.
    std::vector<double> rows(26 * 1000);
    // The exponent runs from -9 to 9: i = 18 gives 10^9, i = 19 gives 10^-9. As 26 is twice 13,
    // the zeros fall in the first and fourteenth value of each row. Filling the table beforehand
    // keeps cos and pow out of the timing.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = i % 13 == 0 ? 0.0 : std::cos(0.37 * i) * std::pow(10.0, static_cast<int>(i % 19) - 9);
    std::size_t r = 0;
    for (auto _ : state) {
        const std::span<const double> row(rows.data() + 26 * r, 26);
        kesta::fmt::write(unit, "(6X,1P,26G16.8)", kesta::fmt::each(row));
        // Wraps to the first row after the last, so 200,000 iterations read the table 200 times.
        r = (r + 1) % 1000;
    }
    kesta::io::close_unit(unit);
    std::filesystem::remove(path);
    // Items here are single values, 26 to a row, not records as in the two benchmarks above.
    state.SetItemsProcessed(state.iterations() * 26);
}
BENCHMARK(BM_format_1P_26G16_8)->Iterations(200000)->Unit(benchmark::kMillisecond);

}  // namespace
