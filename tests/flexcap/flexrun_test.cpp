// Whole runs of the flexible cap through the exported entry: an input data
// file with the flexible-cap option is run in generation mode and then, on
// the deck it wrote, in analysis mode.  Groups of 2 x 2 and 3 x 3 vertical
// pipe piles in sand under a stiff or a concrete plate, under a vertical
// load, a lateral load with moments, or a torque: the status line, the pile
// tables against the rigid cap and against statics, the share of a
// flexible cap, a pile point moved off its node, a soil movement (also
// under a result for part of the load), and the refusal of a level point
// of the stiffness estimation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <utility>

#include "frontend/status.h"
#include "input/endcodes.h"
#include "model/control.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/frontend_run.h"
#include "tests/support/reports.h"
#include "tests/support/pipe_group.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

// One flexible-cap run: side x side piles at `spacing` ft under a square
// cap of side x spacing ft (half a spacing beyond the outer piles), meshed
// with mesh x mesh elements; a mesh of 2 x side elements puts every pile on
// a node.
struct Plate {
    int side = 3;
    double spacing = 6.0;  // ft
    int mesh = 6;
    double E = 3.6e6;      // psi
    double thick = 2.0;    // ft
    int kflexc = 1;
    const char* load = "600000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    int kstif = 0;         // 11: a level case
    const char* finc = "0.5";
    const char* poisson = "0.2";
    const char* load2 = nullptr;  // a second load case
};

double cap_side(const Plate& p) { return p.side * p.spacing; }

// Head coordinates (Y, Z) in ft of pile i, numbered along Y first.
std::array<double, 2> head(const Plate& p, int i) {
    const double c = 0.5 * (p.side - 1);
    return {p.spacing * ((i - 1) % p.side - c), p.spacing * ((i - 1) / p.side - c)};
}

std::string input(const Plate& p) {
    std::ostringstream s;
    s << "PILE GROUP UNDER A FLEXIBLE CAP\n"
         "WHOLE-RUN TEST\n"
         "CONTROL\n"
         "1 3 0 "
      << p.kflexc
      << " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "PILE CAP\n"
      << cap_side(p) << " " << cap_side(p) << " " << p.thick << " 0.0 0.0 0\n";
    if (p.kflexc > 0) s << "0.0 0.0 " << p.mesh << " " << p.mesh << " " << p.E << " " << p.poisson << "\n";
    s << "LOAD CASES\n" << (p.load2 ? 2 : 1) << " 0 0 1 0\n";
    for (const char* load : {p.load, p.load2}) {
        if (!load) continue;
        s << "0 0 1 1 0 100 100\n"
             "1.0E-8 1.0E-5 "
          << p.finc
          << " 0.001\n"
          << (load == p.load ? "THE LOAD" : "THE SECOND LOAD") << "\n0 " << p.kstif
          << " 0 0 0 0 0 0\n"
             "1 1 1.0 0 0.0 0.0 0 0 0\n"
             "0\n"
             "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
             "1\n"
          << load << "\n"
          << "0\n";
        if (p.kstif > 10)
            s << "13\n1.0\n0\n2\n0.0\n0.01\n0.0\n0.0\n0.0\n0.0\n1.0\n5\n0\n0\n";
        else
            s << "0\n";
    }
    s << "LOAD COMBINATIONS\n0 0 0 1 0\n"
         "SETS OF DISTRIBUTED LOAD\n0\n"
         "PILE ARRANGEMENT\n"
      << p.side * p.side << "\n";
    for (int i = 1; i <= p.side * p.side; ++i) {
        const auto yz = head(p, i);
        s << "2 2 1 0 0 0 1 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " << yz[0] << " " << yz[1]
          << " 0.0 90.0 0.0 0.0\n";
    }
    s << test::PIPE_GROUP_SECTIONS;
    return s.str();
}

std::vector<double> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The global head displacements (0..5) and reactions (6..11) of every pile
// in the graphics results file, in pile order.
std::vector<std::vector<double>> pile_heads(const std::string& gph) {
    const auto lines = test::lines_of(read_file(gph));
    std::vector<std::vector<double>> heads;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k].find("* PILE TOP DISP. AND REACT. GLOBAL") != std::string::npos)
            heads.push_back(numbers(lines[k + 1]));
    return heads;
}

// The torque the plate deck applies: the moment about the vertical of its
// eight couple points (plate x = Z, y = Y, values UX = FZ, UY = FY), which
// lie just before the npiles pile points at the deck's end.
double deck_torque(std::size_t npiles) {
    const auto lines = test::lines_of(read_file("run.fcd"));
    double T = 0.0;
    for (std::size_t k = lines.size() - npiles - 8; k < lines.size() - npiles; ++k) {
        const auto d = numbers(lines[k]);
        T += d[1] * d[2] - d[0] * d[3];
    }
    return T;
}

class FlexRun : public ::testing::Test {
protected:
    int run(const Plate& p) {
        write_file("run.dat", input(p));
        test::write_names(test::names_records());
        const int code = IKESTA(KESTA_RUN_REQUEST);
        // A run that ends inside a level point leaves its level word set.
        KTGT = 0;
        return code;
    }
    // Generation, then analysis of the generated deck; with `edit` the deck
    // is changed in between.
    template <class Edit>
    int generate_and_analyse(Plate p, Edit edit) {
        p.kflexc = 2;
        const int code = run(p);
        if (code != 0) return 100 + code;
        edit();
        p.kflexc = 1;
        return run(p);
    }
    int generate_and_analyse(const Plate& p) {
        return generate_and_analyse(p, [] {});
    }
    test::TempDir dir;
};

// The status lines of the run's analysis, after the case heading.
std::string status_of(const std::string& sta) {
    const std::string text = read_file(sta);
    const std::size_t at = text.find("THE LOAD");
    return at == std::string::npos ? text : text.substr(at);
}

const char* const VERTICAL = "600000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
const char* const LATERAL = "600000.0 30000.0 1.2E6 20000.0 -8.0E5 0.0 0.0 0.0 0.0";
const char* const TORQUE = "600000.0 0.0 0.0 0.0 0.0 2.0E6 0.0 0.0 0.0";

struct RunCase {
    int side, mesh;
    double E;
    const char* load;
};

class FlexRunCases : public FlexRun, public ::testing::WithParamInterface<RunCase> {};

// Every group, plate and load completes, and the pile tables of the final
// pile pass balance the load: sum of the reactions and of their moments
// about the origin (heads at the cap level, moments in lb-in).
TEST_P(FlexRunCases, CompletesAndThePileTablesBalanceTheLoad) {
    Plate p;
    p.side = GetParam().side;
    p.mesh = GetParam().mesh;
    p.E = GetParam().E;
    p.load = GetParam().load;
    ASSERT_EQ(generate_and_analyse(p), 0) << read_file("run.log");
    EXPECT_NE(status_of("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos) << read_file("run.sta");
    const auto heads = pile_heads("run.gph");
    ASSERT_EQ(int(heads.size()), p.side * p.side);
    // The load at the origin: columns (X, Y, MZ, Z, MY, MX) of the record.
    const auto c = numbers(p.load);
    // The torque as the deck holds it (five digits of its couple forces).
    const std::array<double, 6> P = {c[0], c[1], c[3], c[5] != 0.0 ? deck_torque(std::size_t(p.side * p.side)) : 0.0, c[4], c[2]};
    std::array<double, 6> sum{}, scale{};
    for (int i = 1; i <= p.side * p.side; ++i) {
        const auto& h = heads[std::size_t(i - 1)];
        ASSERT_GE(h.size(), 12u);
        const double Y = 12.0 * head(p, i)[0], Z = 12.0 * head(p, i)[1];
        const double* F = h.data() + 6;
        const double m[3] = {Y * F[2] - Z * F[1], Z * F[0], -Y * F[0]};
        for (int j = 0; j < 3; ++j) {
            sum[std::size_t(j)] += F[j];
            scale[std::size_t(j)] += std::fabs(F[j]);
            sum[std::size_t(j + 3)] += F[j + 3] + m[j];
            scale[std::size_t(j + 3)] += std::fabs(F[j + 3]) + std::fabs(m[j]);
        }
    }
    for (std::size_t j = 0; j < 6; ++j)
        EXPECT_LE(std::fabs(sum[j] - P[j]), 1e-6 * std::max(scale[j], std::fabs(P[j])) + 1e-3)
            << j << " " << sum[j] << " " << P[j];
}

INSTANTIATE_TEST_SUITE_P(
    Groups, FlexRunCases,
    ::testing::Values(RunCase{2, 4, 1.0e12, VERTICAL}, RunCase{2, 4, 1.0e12, LATERAL}, RunCase{2, 4, 1.0e12, TORQUE},
                      RunCase{2, 4, 3.6e6, VERTICAL}, RunCase{2, 4, 3.6e6, LATERAL}, RunCase{2, 4, 3.6e6, TORQUE},
                      RunCase{3, 6, 1.0e12, VERTICAL}, RunCase{3, 6, 1.0e12, LATERAL}, RunCase{3, 6, 1.0e12, TORQUE},
                      RunCase{3, 6, 3.6e6, VERTICAL}, RunCase{3, 6, 3.6e6, LATERAL}, RunCase{3, 6, 3.6e6, TORQUE}));

// A stiff plate carries the piles as the rigid cap does: the same pile-head
// forces and moments within 1e-3 of the largest head force (and moment) of
// the group; a group without head moments on the rigid cap takes the
// largest force times an inch as the moments' scale.
TEST_F(FlexRun, StiffPlateGivesTheRigidCapPileForces) {
    for (int side : {2, 3}) {
        for (const char* load : {VERTICAL, LATERAL}) {
            Plate p;
            p.side = side;
            p.mesh = 2 * side;
            p.E = 1.0e12;
            p.load = load;
            p.kflexc = 0;
            ASSERT_EQ(run(p), 0);
            const auto rigid = pile_heads("run.gph");
            ASSERT_EQ(generate_and_analyse(p), 0);
            const auto flex = pile_heads("run.gph");
            ASSERT_EQ(rigid.size(), flex.size());
            double fmax = 0.0, mmax = 0.0;
            for (const auto& r : rigid) {
                for (int c = 6; c < 9; ++c) fmax = std::max(fmax, std::fabs(r[std::size_t(c)]));
                for (int c = 9; c < 12; ++c) mmax = std::max(mmax, std::fabs(r[std::size_t(c)]));
            }
            mmax = std::max(mmax, fmax * 1.0);
            for (std::size_t i = 0; i < rigid.size(); ++i)
                for (int c = 6; c < 12; ++c)
                    EXPECT_LE(std::fabs(flex[i][std::size_t(c)] - rigid[i][std::size_t(c)]), 1e-3 * (c < 9 ? fmax : mmax))
                        << side << " " << load << " pile " << i + 1 << " column " << c << ": "
                        << flex[i][std::size_t(c)] << " " << rigid[i][std::size_t(c)];
        }
    }
}

// The moment about the vertical of the pile shears and pile torques
// balances the applied torque on the rigid cap, the stiff plate and the
// concrete plate; the torques' share is printed for the record.  The plate
// carries the torque as its deck holds it: five significant digits of the
// couple's forces (E13.5), within 5e-5 of the case's torque.
TEST_F(FlexRun, TorqueIsBalancedByPileShearsAndTorques) {
    const double T = 2.0e6;
    for (int mode : {0, 1, 2}) {
        Plate p;
        p.load = TORQUE;
        p.E = mode == 2 ? 3.6e6 : 1.0e12;
        double applied = T;
        if (mode == 0) {
            p.kflexc = 0;
            ASSERT_EQ(run(p), 0);
        } else {
            ASSERT_EQ(generate_and_analyse(p), 0);
            applied = deck_torque(9);
            EXPECT_NEAR(applied, T, 5e-5 * T);
        }
        const auto heads = pile_heads("run.gph");
        ASSERT_EQ(heads.size(), 9u);
        double shears = 0.0, torques = 0.0;
        for (int i = 1; i <= 9; ++i) {
            const auto& h = heads[std::size_t(i - 1)];
            const double Y = 12.0 * head(p, i)[0], Z = 12.0 * head(p, i)[1];
            shears += Y * h[8] - Z * h[7];
            torques += h[9];
        }
        EXPECT_NEAR(shears + torques, applied, 1e-6 * T) << mode << " " << shears << " " << torques;
        std::printf("[ share    ] %s: pile torques carry %.4f of the torque\n",
                    mode == 0 ? "rigid cap" : mode == 1 ? "stiff plate" : "concrete plate", torques / applied);
    }
}

// A concrete plate on 3 x 3 piles under a centred load: the centre pile
// carries more than the edge piles, and they more than the corners; the
// vertical reactions sum to the load.
TEST_F(FlexRun, ConcretePlateLoadsTheCentrePileMost) {
    Plate p;
    ASSERT_EQ(generate_and_analyse(p), 0);
    const auto heads = pile_heads("run.gph");
    ASSERT_EQ(heads.size(), 9u);
    const auto V = [&](int i) { return heads[std::size_t(i - 1)][6]; };
    double sum = 0.0;
    for (int i = 1; i <= 9; ++i) sum += V(i);
    EXPECT_NEAR(sum, 600000.0, 1e-6 * 600000.0);
    const double corner = std::max({V(1), V(3), V(7), V(9)});
    const double edge_lo = std::min({V(2), V(4), V(6), V(8)});
    const double edge_hi = std::max({V(2), V(4), V(6), V(8)});
    EXPECT_GT(V(5), edge_hi);
    EXPECT_GT(edge_lo, corner);
}

// The pile points and the load point of the deck moved together a quarter
// of a node spacing, so that the piles sit off their nodes: the analysis
// converges, and the vertical reactions stay within the discretisation of
// the node case (their spread between this mesh and one twice as fine).
TEST_F(FlexRun, PilePointOffItsNodeConverges) {
    Plate p;
    ASSERT_EQ(generate_and_analyse(p), 0);
    const auto node = pile_heads("run.gph");
    Plate fine = p;
    fine.mesh = 2 * p.mesh;
    ASSERT_EQ(generate_and_analyse(fine), 0);
    const auto finer = pile_heads("run.gph");
    // Node spacing 1.5 ft: the points move by 4.5 in along both plate axes.
    const auto move = [] {
        auto lines = test::lines_of(read_file("run.fcd"));
        const std::size_t n = lines.size();
        for (std::size_t k = n - 10; k < n; ++k) {
            auto v = numbers(lines[k]);
            v[0] += 4.5;
            v[1] += 4.5;
            char rec[256];
            std::string out;
            for (double x : v) {
                std::snprintf(rec, sizeof rec, "%13.5E", x);
                out += rec;
            }
            lines[k] = out;
        }
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        write_file("run.fcd", text);
    };
    ASSERT_EQ(generate_and_analyse(p, move), 0) << read_file("run.fcl");
    EXPECT_NE(status_of("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    const auto off = pile_heads("run.gph");
    ASSERT_EQ(off.size(), 9u);
    double sum = 0.0, spread = 0.0;
    for (std::size_t i = 0; i < 9; ++i) {
        sum += off[i][6];
        spread = std::max(spread, std::fabs(node[i][6] - finer[i][6]));
    }
    EXPECT_NEAR(sum, 600000.0, 1e-6 * 600000.0);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_LE(std::fabs(off[i][6] - node[i][6]), std::max(4.0 * spread, 0.005 * node[i][6]))
            << i + 1 << " " << off[i][6] << " " << node[i][6] << " " << finer[i][6];
}

// A level point of the stiffness estimation is not provided for on the
// flexible cap, in either mode.
TEST_F(FlexRun, LevelPointIsRefused) {
    Plate p;
    p.kstif = 11;
    for (int mode : {2, 1}) {
        p.kflexc = mode;
        EXPECT_EQ(run(p), IERR_NOTAVAIL) << mode << read_file("run.log");
        EXPECT_NE(read_file("run.log").find("A STIFFNESS ESTIMATION BY LEVELS WITH THE FLEXIBLE PILE CAP IS NOT "
                                            "PROVIDED FOR"),
                  std::string::npos);
    }
}

// The plate's Poisson ratio and modulus of the input: a ratio of magnitude
// 1 or more and a modulus not above 0 are refused with their section, line
// and item; a ratio of 0.5 is analysed.
TEST_F(FlexRun, PlateMaterialOfTheInputIsChecked) {
    struct Case {
        const char* poisson;
        double E;
        const char* message;
    };
    const Case cases[] = {
        {"1.0", 3.6e6,
         "INPUT ERROR IN SECTION S3 (PILE CAP), LINE 7, ITEM 6: FCPOIS = 1: THE POISSON RATIO OF THE CAP PLATE "
         "MUST BE BELOW 1 IN MAGNITUDE"},
        {"-1.0", 3.6e6, "LINE 7, ITEM 6: FCPOIS = -1: THE POISSON RATIO OF THE CAP PLATE MUST BE BELOW 1 IN MAGNITUDE"},
        {"0.2", -3.6e6, "LINE 7, ITEM 5: FCEMOD = -3.6E+06: THE MODULUS OF THE CAP PLATE MUST BE ABOVE 0"}};
    for (const Case& c : cases) {
        Plate p;
        p.poisson = c.poisson;
        p.E = c.E;
        for (int mode : {2, 1}) {
            p.kflexc = mode;
            EXPECT_EQ(run(p), IERR_READ) << c.poisson;
            EXPECT_NE(read_file("run.log").find(c.message), std::string::npos) << read_file("run.log");
        }
    }
    Plate p;
    p.poisson = "0.5";
    ASSERT_EQ(generate_and_analyse(p), 0) << read_file("run.log");
    EXPECT_NE(status_of("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
}

// The example of the flexible cap on a mesh of nx x ny elements, generated
// and analysed: completed, and its vertical reactions sum to the column
// load.
void expect_example_on_mesh(int nx, int ny) {
    std::string text = read_file(std::string(KESTA_SOURCE_DIR) + "/examples/flexcap3x3.dat");
    const std::string control = "\n1 3 0 1 0", mesh = "\n0.0 0.0 6 6 3.6E6 0.2\n";
    ASSERT_NE(text.find(control), std::string::npos);
    ASSERT_NE(text.find(mesh), std::string::npos);
    text.replace(text.find(mesh), mesh.size(),
                 "\n0.0 0.0 " + std::to_string(nx) + " " + std::to_string(ny) + " 3.6E6 0.2\n");
    test::write_names(test::names_records());
    for (const char* mode : {"\n1 3 0 2 0", "\n1 3 0 1 0"}) {
        std::string t = text;
        t.replace(t.find(control), control.size(), mode);
        write_file("run.dat", t);
        ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), 0) << nx << " x " << ny << read_file("run.log");
    }
    EXPECT_NE(status_of("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    const auto heads = pile_heads("run.gph");
    ASSERT_EQ(heads.size(), 9u);
    double sum = 0.0, scale = 0.0;
    for (const auto& h : heads) sum += h[6], scale += std::fabs(h[6]);
    EXPECT_NEAR(sum, 900000.0, 1e-6 * scale) << nx << " x " << ny;
}

// The example's input: with `movement` (the lines of a soil-movement
// section) the control record switches it on (item 19) and the section
// follows the last one; mode 2 generates, mode 1 analyses.
std::string example_input(int mode, const std::string& movement) {
    std::string text = read_file(std::string(KESTA_SOURCE_DIR) + "/examples/flexcap3x3.dat");
    const std::string control = "\n1 3 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    const std::size_t at = text.find(control);
    if (at == std::string::npos) return "";
    std::string record = control;
    record[7] = char('0' + mode);
    if (!movement.empty()) record[37] = '1';
    text.replace(at, control.size(), record);
    return movement.empty() ? text : text + "SOIL MOVEMENT\n" + movement;
}

// The displacement table of every converged step of the printed plate
// results: per step its time and the six values of every node.
struct PlateStep {
    double time = 0.0;
    std::vector<std::vector<double>> nodes;
};

std::vector<PlateStep> plate_steps(const std::string& fcr) {
    std::vector<PlateStep> steps;
    bool in_table = false;
    for (const std::string& line : test::lines_of(read_file(fcr))) {
        if (line.find("   STEP =") == 0) {
            steps.push_back(PlateStep{numbers(line.substr(line.find("TIME =") + 6)).at(0), {}});
        } else if (line.find("DISPLACEMENTS") != std::string::npos) {
            in_table = true;
        } else if (line.find("REACTIONS") != std::string::npos) {
            in_table = false;
        } else if (in_table && !steps.empty()) {
            const auto v = numbers(line);
            if (v.size() == 7) steps.back().nodes.emplace_back(v.begin() + 1, v.end());
        }
    }
    return steps;
}

// The example cap with a uniform soil movement of (3, -1) in along (Y, Z)
// from the ground to below the tips: the plate, and with it every pile
// head, moves by the movement scaled by the load share of each step (full
// at the last) on top of the displacements without movement, and every
// pile head carries the forces of the run without movement.  Tolerances:
// the piles' closure TOLDEF (1e-5 in) plus the rounding of the printed
// digits for the moved translations, the plate's PLTOL (1e-4) of the
// largest value for the other columns and for the head forces.  A movement
// that fades out with depth (from (3, -1) at the ground to 0 at 20 ft)
// bends the piles and changes the plate's results.
TEST_F(FlexRun, TheSoilMovementMovesThePlateAndItsPiles) {
    test::write_names(test::names_records());
    write_file("run.dat", example_input(2, ""));
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), 0) << read_file("run.log");
    const auto analyse = [](const std::string& movement) {
        write_file("run.dat", example_input(1, movement));
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), 0) << read_file("run.log");
        EXPECT_NE(status_of("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
        return std::make_pair(pile_heads("run.gph"), plate_steps("run.fcr"));
    };
    const auto [heads0, steps0] = analyse("");
    const auto [heads1, steps1] = analyse("2\n0.0 3.0 -1.0\n70.0 3.0 -1.0\n");
    const double my = 3.0, mz = -1.0, toldef = 1e-5, pltol = 1e-4;

    ASSERT_EQ(heads0.size(), 9u);
    ASSERT_EQ(heads1.size(), 9u);
    double fmax = 0.0, mmax = 0.0;
    for (const auto& h : heads0) {
        for (int c = 6; c < 9; ++c) fmax = std::max(fmax, std::fabs(h[std::size_t(c)]));
        for (int c = 9; c < 12; ++c) mmax = std::max(mmax, std::fabs(h[std::size_t(c)]));
    }
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(heads1[i][1] - heads0[i][1], my, toldef) << "pile " << i + 1;
        EXPECT_NEAR(heads1[i][2] - heads0[i][2], mz, toldef) << "pile " << i + 1;
        for (int c : {0, 3, 4, 5}) EXPECT_NEAR(heads1[i][std::size_t(c)], heads0[i][std::size_t(c)], toldef);
        for (int c = 6; c < 12; ++c)
            EXPECT_NEAR(heads1[i][std::size_t(c)], heads0[i][std::size_t(c)], pltol * (c < 9 ? fmax : mmax))
                << "pile " << i + 1 << " column " << c;
    }

    // Step by step: plate x is global Z, plate y global Y.
    ASSERT_EQ(steps1.size(), steps0.size());
    ASSERT_GE(steps0.size(), 2u);
    EXPECT_EQ(steps0.back().time, 1.0);
    for (std::size_t s = 0; s < steps0.size(); ++s) {
        const double h = steps0[s].time;
        ASSERT_EQ(steps1[s].time, h);
        const auto& n0 = steps0[s].nodes;
        const auto& n1 = steps1[s].nodes;
        ASSERT_EQ(n1.size(), n0.size());
        ASSERT_FALSE(n0.empty());
        // The vertical displacement against its largest value, a rotation
        // against the largest rotation (the drilling one stays at rounding).
        double vertical = 0.0, rotation = 0.0;
        for (const auto& v : n0) {
            vertical = std::max(vertical, std::fabs(v[2]));
            for (std::size_t k = 3; k < 6; ++k) rotation = std::max(rotation, std::fabs(v[k]));
        }
        // Printed with six digits: half a unit of the last of two values.
        const double rounding = 1e-5;
        for (std::size_t n = 0; n < n0.size(); ++n) {
            EXPECT_NEAR(n1[n][0] - n0[n][0], h * mz, toldef + rounding) << "step " << s + 1 << " node " << n + 1;
            EXPECT_NEAR(n1[n][1] - n0[n][1], h * my, toldef + rounding) << "step " << s + 1 << " node " << n + 1;
            for (std::size_t k = 2; k < 6; ++k)
                EXPECT_NEAR(n1[n][k], n0[n][k], pltol * (k == 2 ? vertical : rotation))
                    << "step " << s + 1 << " node " << n + 1;
        }
    }

    const auto [heads2, steps2] = analyse("2\n0.0 3.0 -1.0\n20.0 0.0 0.0\n");
    ASSERT_EQ(heads2.size(), 9u);
    ASSERT_EQ(steps2.size(), steps0.size());
    double moment_change = 0.0, plate_change = 0.0;
    for (std::size_t i = 0; i < 9; ++i)
        for (int c = 9; c < 12; ++c)
            moment_change = std::max(moment_change, std::fabs(heads2[i][std::size_t(c)] - heads0[i][std::size_t(c)]));
    const auto& last0 = steps0.back().nodes;
    const auto& last2 = steps2.back().nodes;
    for (std::size_t n = 0; n < last0.size(); ++n)
        plate_change = std::max(plate_change, std::fabs(last2[n][3] - last0[n][3]));
    double rot = 0.0;
    for (const auto& v : last0) rot = std::max(rot, std::fabs(v[3]));
    // The head moments change by more than the largest of the run without
    // movement, the plate's rotations by more than a tenth of theirs.
    EXPECT_GT(moment_change, mmax);
    EXPECT_GT(plate_change, 0.1 * rot);
}

// A deck beyond the plate tables of old (1,000 elements, 3,500 nodes) in
// both counts at the cost of a unit test: a strip of 3 x 334 elements
// (1,002 elements, 3,681 nodes; the piles on the middle nodes of the
// short side) costs about a third of a 32 x 32 mesh.
TEST_F(FlexRun, TheExampleIsAnalysedOnALargeDeck) {
    expect_example_on_mesh(3, 334);
}

// The example at 48 x 48 elements (7,105 nodes), about a minute: not one of
// the unit tests, but the ctest label "fine" (scripts/test.sh fine), which
// CI runs once.
TEST_F(FlexRun, DISABLED_FineMeshOfTheExample) {
    expect_example_on_mesh(48, 48);
}

// Two cases with different loads on a deck generated for a third: each
// case is analysed with the deck's loads and says so with both load totals
// (printed forces, lb here), and the front end's summary lists both; a run of the one case
// the deck was generated for prints no warning.
TEST_F(FlexRun, CasesWithOtherLoadsThanTheDeckAreWarnedAbout) {
    Plate p;
    p.load = VERTICAL;
    ASSERT_EQ(generate_and_analyse(p), 0);
    EXPECT_EQ(read_file("run.out").find("HOLDS OTHER LOADS"), std::string::npos);
    EXPECT_EQ(read_file("run.log").find("HOLDS OTHER LOADS"), std::string::npos);
    EXPECT_TRUE(front::plate_notes(read_file("run.log")).other_loads.empty());

    p.load = "450000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    p.load2 = "630000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    p.kflexc = 1;
    ASSERT_EQ(run(p), 0);
    const std::string out = read_file("run.out"), log = read_file("run.log");
    for (const std::string& text : {out, log}) {
        std::size_t n = 0;
        for (std::size_t at = text.find("HOLDS OTHER LOADS"); at != std::string::npos;
             at = text.find("HOLDS OTHER LOADS", at + 1))
            ++n;
        EXPECT_EQ(n, 2u) << text;
        EXPECT_NE(text.find("DECK  LOADS  0.6000E+06"), std::string::npos);
        EXPECT_NE(text.find("POINT LOADS  0.4500E+06"), std::string::npos);
        EXPECT_NE(text.find("POINT LOADS  0.6300E+06"), std::string::npos);
    }
    const front::PlateNotes notes = front::plate_notes(log);
    ASSERT_EQ(notes.other_loads.size(), 2u);
    EXPECT_EQ(notes.other_loads[0].substr(0, 22), "LOAD CASE 1 (THE LOAD)");
    EXPECT_EQ(notes.other_loads[1].substr(0, 29), "LOAD CASE 2 (THE SECOND LOAD)");
    EXPECT_NE(notes.other_loads[1].find("POINT LOADS  0.6300E+06"), std::string::npos);
}

// A generation run names the plate model files it wrote, once in the
// runtime log however many points it wrote them for; the front end's
// summary says so instead of "Every analysis completed".
TEST_F(FlexRun, AGenerationRunNamesThePlateModel) {
    Plate p;
    p.kflexc = 2;
    p.load2 = LATERAL;
    ASSERT_EQ(run(p), 0);
    const std::string log = read_file("run.log");
    for (const char* line : {"PLATE MODEL WRITTEN: DECK run.fcd\n", "PLATE MODEL WRITTEN: KEYWORD MODEL FILE run.fck\n"}) {
        const std::size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
    }
    const front::StatusSummary s = front::summarize_status(read_file("run.sta"), read_file("run.log"), true);
    const std::string text = front::format_summary(s, "run.sta", "run.out");
    EXPECT_NE(text.find(" Wrote the plate model: DECK run.fcd\n Wrote the plate model: KEYWORD MODEL FILE run.fck\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Every analysis completed"), std::string::npos);
}

// The example cap under four times its column load in one step of the
// whole load (no smaller step to try), with many iterations a step
// allowed: the plate iteration runs away until its values overflow.
// A value that is not finite fails its iteration, so the analysis ends
// with a part of the load or none (status 2 or 3), the front end exits with
// 80, and no file of the run prints an infinity or a NaN.
TEST_F(FlexRun, AnOverflowingPlateIterationIsAFailedStep) {
    std::string text = read_file(std::string(KESTA_SOURCE_DIR) + "/examples/flexcap3x3.dat");
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("\n0 0 0 1 0 100 100\n", "\n0 0 0 1 0 200 100\n");
    replace("\n1.0E-5 1.0E-5 0.5 0.001\n", "\n1.0E-5 1.0E-5 1.0 1.0\n");
    replace("\n900000.0 20000.0 ", "\n4000000.0 80000.0 ");
    std::filesystem::create_directory("out");
    for (const char* mode : {"\n1 3 0 2 0", "\n1 3 0 1 0"}) {
        std::string t = text;
        t.replace(t.find("\n1 3 0 1 0"), 10, mode);
        write_file("cap.dat", t);
        const int code = test::run_frontend({"cap.dat", "--dir", "out"}).status;
        EXPECT_EQ(code, mode[7] == '2' ? 0 : EXIT_INCOMPLETE) << mode << read_file("out/cap.log");
    }
    const std::string sta = read_file("out/cap.sta");
    EXPECT_TRUE(sta.find("    2 SOLUTION AT") != std::string::npos ||
                sta.find("    3 NO CONVERGENCE ON PILE CAP") != std::string::npos)
        << sta;
    EXPECT_NE(read_file("out/cap.fcl").find("IS NOT FINITE"), std::string::npos);
    // The plate solver's scratch files are unformatted: bytes, not text.
    std::vector<std::string> scratch;
    for (const io::FixedFile& fixed : io::FIXED_FILES)
        if (fixed.scratch) scratch.push_back(fixed.name);
    EXPECT_EQ(test::files_with_non_finite("out", scratch), std::vector<std::string>{});
}

// A result for part of the load under a soil movement: the example cap
// with a movement of (24, -8) in along (Y, Z) at the ground fading to none
// at 20 ft, its deck stepping in two halves without halving (DTMIN 0.5)
// and 8 iterations a step, converges its first half and fails the second.
// The piles of the final pass see the movement of the half that converged,
// so the head reactions that the graphics file prints balance half the
// column load and half the side load; at the failed attempt's movement
// (the full one) the heads would carry shears of tens of kips the plate's
// loads do not hold.
TEST_F(FlexRun, APartialPlateResultHasThePileForcesOfItsConvergedShare) {
    const std::string movement = "2\n0.0 24.0 -8.0\n20.0 0.0 0.0\n";
    test::write_names(test::names_records());
    write_file("run.dat", example_input(2, movement));
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), 0) << read_file("run.log");
    std::vector<std::string> deck = test::lines_of(read_file("run.fcd"));
    ASSERT_GT(deck.size(), 3u);
    ASSERT_EQ(numbers(deck[2]).size(), 6u) << deck[2];
    deck[2] = "    0.5000    0.0000    1.0000    0.5000         8  0.10000E-04";
    std::string text;
    for (const std::string& line : deck) text += line + "\n";
    write_file("run.fcd", text);
    write_file("run.dat", example_input(1, movement));
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), 0) << read_file("run.log");
    ASSERT_NE(status_of("run.sta").find("    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD"), std::string::npos)
        << read_file("run.sta");
    const auto heads = pile_heads("run.gph");
    ASSERT_EQ(heads.size(), 9u);
    double F[3] = {0.0, 0.0, 0.0}, scale = 0.0;
    for (const auto& h : heads) {
        ASSERT_GE(h.size(), 12u);
        for (std::size_t k = 0; k < 3; ++k) F[k] += h[6 + k], scale += std::fabs(h[6 + k]);
    }
    // The plate's tolerance PLTOL (1e-4) of the sum of the magnitudes.
    EXPECT_NEAR(F[0], 0.5 * 900000.0, 1e-4 * scale);
    EXPECT_NEAR(F[1], 0.5 * 20000.0, 1e-4 * scale);
    EXPECT_NEAR(F[2], 0.0, 1e-4 * scale);
}

}  // namespace
}  // namespace kesta
