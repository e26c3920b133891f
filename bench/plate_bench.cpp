// Plate model of the flexible cap: one element pass (SLABSTIF) and one
// frontal solution (FRSOLVE) of a 12 x 12 mesh of eight-node elements with
// its outline restrained, the scratch files in the temporary directory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "flexcap/plate.h"
#include "io/files.h"

namespace {

using namespace kesta;

std::string bench_path(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// nx x nx elements on the unit lattice, nodes row by row.
void plate_mesh(int nx) {
    const int ny = nx;
    int n = 0;
    // Node numbers by lattice point, half an element apart and counted from 1. The size is fixed
    // for 12 elements a side, so a larger nx would run past it.
    Arr2<int, 2 * 12 + 1, 2 * 12 + 1> id;
    for (int b = 0; b <= 2 * ny; ++b)
        for (int a = 0; a <= 2 * nx; ++a) {
            // Points odd in both directions are element centres, where an eight-node element has
            // no node. For nx = 12 this leaves 625 - 144 = 481 nodes.
            if (a % 2 == 1 && b % 2 == 1) continue;
            ++n;
            id(a + 1, b + 1) = n;
            XYNODE(n, 1) = 0.5 * a;
            XYNODE(n, 2) = 0.5 * b;
            // The outline is held.
            if (a == 0 || b == 0 || a == 2 * nx || b == 2 * ny) {
                // Adds to the count rather than setting it, so set_up must zero NVFIX before the
                // mesh is built. A corner passes here once; 12 elements a side give 96 held nodes.
                ++NVFIX;
                NODF(NVFIX) = n;
                for (int k = 1; k <= 6; ++k) CODF(NVFIX, k) = 1;
            }
        }
    NPOIN = n;
    NELEM = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int e = ++NELEM, a = 2 * i, b = 2 * j;
            // Corners come first, going round from (a, b), then the midsides in the same sense
            // from the side between the first two corners. For nx = 12 the first element gets
            // nodes 1, 3, 41, 39, 2, 27, 40, 26.
            const int lat[8][2] = {{a, b},     {a + 2, b},     {a + 2, b + 2}, {a, b + 2},
                                   {a + 1, b}, {a + 2, b + 1}, {a + 1, b + 2}, {a, b + 1}};
            for (int p = 0; p < 8; ++p) ELNODE(e, p + 1) = id(lat[p][0] + 1, lat[p][1] + 1);
            ELPROP(e) = 1;
        }
}

void set_up() {
    NVFIX = 0;
    NNODE = 8;
    NGAUS = 2;
    NDOFN = 6;
    // Eight nodes times six freedoms; it must change with NNODE or NDOFN.
    NEVAB = 48;
    NMATS = 1;
    MATPRP(1, 1) = 3.0e6;
    MATPRP(1, 2) = 0.2;
    MATPRP(1, 3) = 1.5;
    plate_mesh(12);
    GAUSSPW();
    io::open_unit(F_PLPRT, bench_path("kesta_bench_plate.out"));
    KERRCK.fill(0);
    int ierr = 0;
    // Runs after the mesh and the restraints are complete, with the print unit open and the error
    // counts cleared.
    CHECK2(ierr);  // MAXFRONT
    io::open_unit(F_PLEQN, bench_path("kesta_bench_fort2"), io::Records::Raw);
    io::open_unit(F_PLREC, bench_path("kesta_bench_fort3"), io::Records::Raw);
}

void tear_down() {
    for (int u : {int(F_PLPRT), int(F_PLEQN), int(F_PLREC)}) io::close_unit(u);
}

void BM_slabstif_12x12(benchmark::State& state) {
    set_up();
    int ierr = 0;
    for (auto _ : state) {
        // Each pass starts on a newly opened record file, as the first does; the closing and
        // opening are part of the measured time.
        io::close_unit(F_PLREC);
        io::open_unit(F_PLREC, bench_path("kesta_bench_fort3"), io::Records::Raw);
        // Sets the loads again so that every pass begins with the same values.
        for (int e = 1; e <= NELEM; ++e) ELOAD.row(e).fill(1.0);
        SLABSTIF(ierr);
    }
    if (ierr != 0) state.SkipWithError("element pass refused");
    tear_down();
}
BENCHMARK(BM_slabstif_12x12)->Unit(benchmark::kMillisecond);

void BM_frsolve_12x12(benchmark::State& state) {
    set_up();
    int ierr = 0, singular = 0;
    for (int e = 1; e <= NELEM; ++e) ELOAD.row(e).fill(1.0);
    // One untimed element pass comes before the solutions, which are then repeated without
    // another.
    SLABSTIF(ierr);
    for (auto _ : state) FRSOLVE(DSDIS, REACT, ierr, singular);
    if (ierr != 0) state.SkipWithError("solution refused");
    tear_down();
}
BENCHMARK(BM_frsolve_12x12)->Unit(benchmark::kMillisecond);

}  // namespace
