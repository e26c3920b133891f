// The plate model set up for a test in its scratch directory: the plate
// files open on their numbers (printed results and log as text, the three
// scratch files as raw records), the fixed control values, and small
// meshes of eight-node (and four-node) elements.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "flexcap/plate.h"
#include "io/files.h"
#include "io/rdfree.h"
#include "io/records.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

struct Pt {
    double x, y;
};

// Scratch directory, plate files and a clean plate model.
class PlateFiles {
public:
    PlateFiles() {
        io::open_unit(F_PLPRT, "plate.out");
        io::open_unit(F_PLLOG, "plate.log");
        io::open_unit(F_PLEQN, io::PLATE_EQN_SCRATCH, io::Records::Raw);
        io::open_unit(F_PLREC, io::PLATE_REC_SCRATCH, io::Records::Raw);
        io::open_unit(F_PLAUX, io::PLATE_AUX_SCRATCH, io::Records::Raw);
        fixed_values();
    }
    ~PlateFiles() {
        for (int u : {0, 2, 3, 4, 5, 6, 7, 8, 9}) io::close_unit(u);
    }
    PlateFiles(const PlateFiles&) = delete;
    PlateFiles& operator=(const PlateFiles&) = delete;

    // The printed plate results so far (the file is closed and reopened for
    // appending is not needed: unbuffered records are at the OS at once).
    std::string printed() const { return read_file(dir.file("plate.out")); }
    std::string log() const { return read_file(dir.file("plate.log")); }

    // The values the plate analysis fixes after the deck head.
    static void fixed_values() { SLABDIM(); }

    TempDir dir;
};

// Room for the models a test builds by hand: rows of every sized plate table.
constexpr int TEST_ROWS = 400;

// Sizes the plate tables for a test that fills them by hand (TEST_ROWS rows
// each, all cleared) and clears the counts.
inline void clear_model() {
    const int fixed[] = {NDOFN, NDIME, NSTRE, NPROP, NTYPE, NCASE, NEVAB};
    NPOIN = NELEM = NMATS = NVFIX = TEST_ROWS;
    NNLOD = NNSTI = NDLOD = NDSTI = NCLOD = NCSTI = NELOD = NESTI = NCTSTI = TEST_ROWS;
    NNODE = MXSNOD;
    SLABDIM();
    int ierr = 0;
    SLABSIZE(UINTMAX_MAX, ierr);
    NPOIN = NELEM = NMATS = NNODE = NGAUS = NVFIX = 0;
    NNLOD = NNSTI = NDLOD = NDSTI = NCLOD = NCSTI = NELOD = NESTI = NCTSTI = KPILE = 0;
    NDOFN = fixed[0], NDIME = fixed[1], NSTRE = fixed[2], NPROP = fixed[3];
    NTYPE = fixed[4], NCASE = fixed[5], NEVAB = fixed[6];
    KERRCK.fill(0);
}

// A mesh of nx x ny eight-node elements on the node lattice (a, b),
// a = 0..2nx, b = 0..2ny, without the lattice points where both are odd;
// nodes numbered row by row, elements along x first.  `place` gives the
// position of every lattice point.
template <class F>
void lattice_mesh8(int nx, int ny, F place) {
    std::vector<std::vector<int>> id(static_cast<std::size_t>(2 * nx + 1),
                                     std::vector<int>(static_cast<std::size_t>(2 * ny + 1), 0));
    int n = 0;
    for (int b = 0; b <= 2 * ny; ++b) {
        for (int a = 0; a <= 2 * nx; ++a) {
            if (a % 2 == 1 && b % 2 == 1) continue;
            ++n;
            id[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = n;
            const Pt p = place(a, b);
            XYNODE(n, 1) = p.x;
            XYNODE(n, 2) = p.y;
            NDNUM(n) = n;
        }
    }
    NPOIN = n;
    NNODE = 8;
    NELEM = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const int e = ++NELEM;
            const int a = 2 * i, b = 2 * j;
            const int lat[8][2] = {{a, b},     {a + 2, b},     {a + 2, b + 2}, {a, b + 2},
                                   {a + 1, b}, {a + 2, b + 1}, {a + 1, b + 2}, {a, b + 1}};
            for (int p = 0; p < 8; ++p)
                ELNODE(e, p + 1) = id[static_cast<std::size_t>(lat[p][0])][static_cast<std::size_t>(lat[p][1])];
            ELPROP(e) = 1;
            ELNUM(e) = e;
        }
    }
    NEVAB = 6 * NNODE;
}

// A grid of nx x ny four-node elements at unit spacing, nodes row by row,
// elements along x first.
inline void four_node_grid(int nx, int ny) {
    clear_model();
    NNODE = 4;
    NPOIN = (nx + 1) * (ny + 1);
    NELEM = nx * ny;
    NMATS = 1;
    for (int n = 1; n <= NPOIN; ++n) {
        XYNODE(n, 1) = (n - 1) % (nx + 1);
        XYNODE(n, 2) = (n - 1) / (nx + 1);
    }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int e = j * nx + i + 1, c = j * (nx + 1) + i + 1;
            ELNODE(e, 1) = c;
            ELNODE(e, 2) = c + 1;
            ELNODE(e, 3) = c + nx + 2;
            ELNODE(e, 4) = c + nx + 1;
            ELPROP(e) = 1;
        }
    PlateFiles::fixed_values();
}

// Lattice point on a corner grid: corners c(i, j) given, mid-side points at
// the middle of their side, those of interior sides shifted by `bow` across
// it (curved sides inside, straight outline).
struct CornerGrid {
    std::vector<std::vector<Pt>> c;  // c[i][j]
    double bow = 0.0;
    Pt operator()(int a, int b) const {
        if (a % 2 == 0 && b % 2 == 0) return c[static_cast<std::size_t>(a / 2)][static_cast<std::size_t>(b / 2)];
        const Pt p = a % 2 == 1 ? (*this)(a - 1, b) : (*this)(a, b - 1);
        const Pt q = a % 2 == 1 ? (*this)(a + 1, b) : (*this)(a, b + 1);
        // Normal to the side, scaled by its length.
        const double dx = q.x - p.x, dy = q.y - p.y;
        const int amax = 2 * static_cast<int>(c.size() - 1), bmax = 2 * static_cast<int>(c[0].size() - 1);
        const double k = (a == 0 || a == amax || b == 0 || b == bmax) ? 0.0 : bow;
        return {(p.x + q.x) * 0.5 - k * dy, (p.y + q.y) * 0.5 + k * dx};
    }
};

// The distorted 2 x 2 corner grid: an interior corner moved off the centre
// and a boundary that is no rectangle.
inline CornerGrid distorted_grid(double bow) {
    CornerGrid g;
    g.c = {{{0.1, 0.0}, {-0.05, 0.9}, {0.1, 2.0}},
           {{1.1, 0.05}, {1.25, 1.15}, {0.95, 2.1}},
           {{2.0, 0.1}, {2.1, 1.0}, {2.05, 1.95}}};
    g.bow = bow;
    return g;
}

// A 2 x 2 grid of skewed parallelograms of unequal sizes.
inline CornerGrid skewed_grid() {
    const double X[3] = {0.0, 0.8, 2.0}, Y[3] = {0.0, 1.3, 2.1}, k = 0.3;
    CornerGrid g;
    g.c.resize(3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) g.c[static_cast<std::size_t>(i)].push_back({X[i] + k * Y[j], Y[j]});
    return g;
}

// One material: modulus, Poisson's ratio, thickness.
inline void one_material(double E, double nu, double h) {
    NMATS = 1;
    MATPRP(1, 1) = E;
    MATPRP(1, 2) = nu;
    MATPRP(1, 3) = h;
}

}  // namespace kesta::test

namespace kesta::test {

// Writes `text` as the plate deck and opens it on file 5.
inline void open_deck(const std::string& text) {
    write_file("deck.dat", text);
    io::open_unit(F_PLDECK, "deck.dat");
}

// The deck-dump copy of one card: five blanks and the card in 80 columns.
inline std::string card(const std::string& line) {
    std::string c = line.substr(0, 80);
    c.resize(80, ' ');
    return "     " + c + "\n";
}

}  // namespace kesta::test

namespace kesta::test {

// What the plate analysis does before the deck reader: the title, the count
// record and the time-stepping record of the deck on file 5, then the fixed
// values.
inline bool read_deck_head() {
    std::string title;
    if (!io::read_line(F_PLDECK, title)) return false;
    io::ReadError err;
    if (!io::RDFREE(F_PLDECK, err, NPOIN, NELEM, NMATS, NNODE, NGAUS, NVFIX, NNLOD, NNSTI, NDLOD, NDSTI, NCLOD,
                    NCSTI, NELOD, NESTI, NCTSTI, KPILE))
        return false;
    if (!io::RDFREE(F_PLDECK, err, DT, TINI, TEND, DTMIN, MAXITER, PLTOL)) return false;
    PlateFiles::fixed_values();
    return true;
}

}  // namespace kesta::test
