// A plate deck built in a test: a rectangular lattice of eight-node
// elements with restraints, loads and pile points, written with the file
// list "kslab.dat" so that the plate analysis runs on it.
#pragma once

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "flexcap/flexcap.h"
#include "io/files.h"
#include "io/format.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

struct SlabDeck {
    int nx = 1, ny = 1;            // elements along x and y
    double x0 = 0.0, y0 = 0.0, lx = 1.0, ly = 1.0;
    double E = 1.0, nu = 0.0, h = 1.0;
    double dt = 1.0, tini = 0.0, tend = 1.0, dtmin = 0.1, tol = 1e-4;
    int maxiter = 10, ngaus = 2, kpile = 0;
    std::vector<int> elnum;        // printed element numbers (default: the index)
    // Restraint codes and values of a node at lattice point (a, b); none
    // when the function is empty or returns all codes 0.
    std::function<bool(int a, int b, std::array<int, 6>& code, std::array<double, 6>& val)> restraint;
    std::vector<std::array<double, 7>> dload;    // element, six values per unit area
    std::vector<std::array<double, 8>> cload;    // x, y, six values
    std::vector<std::array<double, 6>> eload;    // element, side, freedom, q1, q2, q3
    std::vector<std::array<double, 2>> piles;    // x, y

    int node(int a, int b) const { return id[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)]; }
    double x(int a) const { return x0 + lx * a / (2.0 * nx); }
    double y(int b) const { return y0 + ly * b / (2.0 * ny); }

    // Writes the deck as "deck.dat" and the file list naming it.
    void write() {
        id.assign(static_cast<std::size_t>(2 * nx + 1), std::vector<int>(static_cast<std::size_t>(2 * ny + 1), 0));
        std::ostringstream nodes, fixes;
        int n = 0, nfix = 0;
        for (int b = 0; b <= 2 * ny; ++b) {
            for (int a = 0; a <= 2 * nx; ++a) {
                if (a % 2 == 1 && b % 2 == 1) continue;
                id[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = ++n;
                nodes << n << ' ' << n << ' ' << fmt::list_string(x(a), y(b)) << '\n';
                std::array<int, 6> code{};
                std::array<double, 6> val{};
                if (restraint && restraint(a, b, code, val)) {
                    ++nfix;
                    fixes << n;
                    for (int c : code) fixes << ' ' << c;
                    for (double v : val) fixes << ' ' << fmt::list_string(v);
                    fixes << '\n';
                }
            }
        }
        std::ostringstream d;
        d << "PLATE DECK OF A TEST\n";
        d << n << ' ' << nx * ny << " 1 8 " << ngaus << ' ' << nfix << " 0 0 " << dload.size() << " 0 "
          << cload.size() << " 0 " << eload.size() << " 0 " << piles.size() << ' ' << kpile << '\n';
        d << fmt::list_string(dt, tini, tend, dtmin) << ' ' << maxiter << ' ' << fmt::list_string(tol) << '\n';
        int e = 0;
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                ++e;
                const int a = 2 * i, b = 2 * j;
                const int num = elnum.empty() ? e : elnum[static_cast<std::size_t>(e - 1)];
                d << e << ' ' << num << " 1 " << node(a, b) << ' ' << node(a + 2, b) << ' ' << node(a + 2, b + 2)
                  << ' ' << node(a, b + 2) << ' ' << node(a + 1, b) << ' ' << node(a + 2, b + 1) << ' '
                  << node(a + 1, b + 2) << ' ' << node(a, b + 1) << '\n';
            }
        }
        d << nodes.str() << fixes.str();
        d << "1 " << fmt::list_string(E, nu, h) << '\n';
        const auto row = [&d](const auto& v, std::size_t ints) {
            for (std::size_t k = 0; k < v.size(); ++k) {
                if (k < ints) d << static_cast<int>(v[k]) << ' ';
                else d << fmt::list_string(v[k]);
            }
            d << '\n';
        };
        for (const auto& r : dload) row(r, 1);
        for (const auto& r : cload) row(r, 0);
        for (const auto& r : eload) row(r, 3);
        for (const auto& r : piles) row(r, 0);
        write_file("deck.dat", d.str());
        std::string list;
        for (const char* name : {"model.kw", "deck.dat", "plate.out", "plate.stp", "plate.log"}) {
            std::string rec = name;
            rec.resize(75, ' ');
            list += rec + "\n";
        }
        write_file(io::SLAB_LIST, list);
    }

    std::vector<std::vector<int>> id;
};

}  // namespace kesta::test
