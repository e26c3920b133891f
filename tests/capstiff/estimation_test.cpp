// Foundation stiffness estimation through the analysis loop on a linear
// group of four vertical piles at (+-s, +-s) on an elastic subgrade (code
// 12) with linear axial and torsional curves: the flexibility method and the
// level method (total load, and a target-deflection search), their status
// lines, and the cap stiffness each finds against stiffnesses built in the
// test: the group's own stiffness from pile-head forces, a beam chain on the
// recorded node springs assembled and condensed here, and the closed-form
// head stiffness of a long pile on an elastic foundation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/facnxt.h"
#include "foundation/fvec.h"
#include "foundation/ptdefn.h"
#include "input/units.h"
#include "io/files.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/input.h"
#include "model/loads.h"
#include "model/pile_work.h"
#include "model/results.h"
#include "model/run_state.h"
#include "pile/matinv.h"
#include "pile/piltran.h"
#include "run/steps.h"
#include "tests/capstiff/linsolve.h"
#include "tests/foundation/capfixture.h"
#include "tests/input/unitfixture.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr double EI = 3.0e10;   // lb in2
constexpr double DIA = 12.0;    // in (the sections' default diameter)
constexpr double KSOIL = 100.0; // lb/in3: Es = DIA KSOIL
constexpr double KAX = 3.0e5;   // lb/in, slope of the axial curve
constexpr double KTOR = 5.0e7;  // lb in/rad, slope of the torsion curve
constexpr double LEN = 600.0;   // in: beta L = 6
constexpr int NINC = 60;
constexpr double S = 36.0;      // half spacing, in
constexpr double HEAD = 12.0;   // head depth below the origin, in

double es() { return DIA * KSOIL; }

void linear_group() {
    test::pile_defaults();
    test::head_curve_defaults();
    test::set_profile({test::SoilLayer{12, 0.0, 3000.0, KSOIL, 0.04, 0.0, 0.0, 0.0}});
    test::set_uniform(1, LEN, NINC, EI);
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -KAX}, {-1e-6, -KAX * 1e-6}, {0.0, 0.0}, {1.0, KAX}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -KTOR}, {-1e-6, -KTOR * 1e-6}, {0.0, 0.0}, {1.0, KTOR}});
    NPILES = 4;
    const double y[4] = {-S, S, -S, S}, z[4] = {-S, -S, S, S};
    for (int i = 1; i <= 4; ++i) {
        test::set_pile3d(i, 1, HEAD, 0);
        PILEY(i) = y[i - 1];
        PILEZ(i) = z[i - 1];
        PALPHA(i) = 0.5 * i;  // turns the pile's lateral axes
        PBETA(i) = std::acos(-1.0) / 2.0;
        PTHETA(i) = 0.0;
        ICONN(i) = ICONNZ(i) = 2;
        ILSCUR(i) = ITRCUR(i) = 1;
        PMULTP(i) = PMULTY(i) = 1.0;
    }
}

// The case's loads at the origin in cap order (X, Y, Z, about X, Y, Z).
void case_loads(const Vec6& P) {
    NCLOAD(1) = 1;
    LCSCALE(1) = 1.0;
    const double c[9] = {P[0], P[1], P[5], P[2], P[4], P[3], 0.0, 0.0, 0.0};
    for (int k = 1; k <= 9; ++k) CLOADS(1, 1, k) = c[k - 1];
}

class Estimation : public ::testing::Test {
protected:
    void SetUp() override {
        test::units(1, 0, 3);
        EPSDEF = 1.0e-14;
        KGRPF = KCAPPR = KCAPPM = KFLEXC = NSMOV = 0;
        NLCASE = 1;
        NLCOMB = 0;
        KENVLC = KENVCB = 0;
        KPLOT = 0;
        NPROC = 8;
        TITLE.set("LINEAR GROUP");
        LCNAME(1).set("STIFFNESS");
        LCTYPE(1) = 1;
        LCSKIP(1) = 0;
        KPTDEF(1) = 0;
        LCKPRINT(1) = 0;
        LCNTHUSR(1) = 2;
        LCMAXITF(1) = 50;
        LCMAXITP(1) = 100;
        LCTOLCAP(1) = 1.0e-10;
        LCTOLDEF(1) = 1.0e-10;
        LCFINC(1) = 1.0;
        LCFINCMIN(1) = 0.1;
        linear_group();
        for (auto [text, name] :
             {std::pair{&FPROGR, "run.prg"}, {&FSTOP, "run.stp"}, {&FWARNS, "run.wrn"},
              {&FENVSC, "run.esc"}, {&FEQSTF, "run.eqk"}, {&FSTFMX, "run.smx"},
              {&FSTFSC, "run.ssc"}, {&FFLXSC, "run.fsc"}})
            text->set(dir.file(name));
        for (auto [unit, name] :
             {std::pair{io::F_RESLT, "run.out"}, {io::F_GRAPH, "run.gph"}, {io::F_SUMRY, "run.sum"},
              {io::F_SUMSC, "run.sms"}, {io::F_STATUS, "run.sta"}, {io::F_RUNTM, "run.log"},
              {io::F_DEBUG, "run.dbg"}, {io::F_DIAG, "run.dia"}})
            ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
    }
    int analyse() {
        int ierr = 0, kpyop = 0;
        ANALYS(kpyop, ierr);
        return ierr;
    }
    std::string out(const char* name) {
        for (int u : {io::F_RESLT, io::F_GRAPH, io::F_SUMRY, io::F_STATUS, io::F_RUNTM, io::F_DIAG})
            io::flush_unit(u);
        return test::read_file(dir.file(name));
    }
    test::TempDir dir;
};

// The n x n matrix of the graphics file after the first line holding
// `mark` and `skip` more records (its diagonal record and what precedes it).
Mat6 graphics_matrix(const std::string& text, const std::string& mark, int n, int skip = 1) {
    std::istringstream in(text);
    std::string line;
    int seen = 0;
    while (std::getline(in, line))
        if (line.find(mark) != std::string::npos && ++seen == 1) break;
    Mat6 K{};
    for (int k = 0; k < skip; ++k) std::getline(in, line);  // the diagonal, ...
    for (int i = 1; i <= n; ++i) {
        std::getline(in, line);
        std::istringstream row(line);
        int r = 0;
        row >> r;
        EXPECT_EQ(r, i) << line;
        for (int j = 1; j <= n; ++j) row >> K[static_cast<std::size_t>(CM(i, j, 6))];
    }
    return K;
}

// Euler-Bernoulli element of length h, DOFs (w, theta) of its lower then
// its upper end, x upwards.
using Element4 = std::array<std::array<double, 4>, 4>;
Element4 element(double h) {
    const double a = EI / (h * h * h), b = EI / (h * h), c = EI / h;
    return {{{12 * a, 6 * b, -12 * a, 6 * b},
             {6 * b, 4 * c, -6 * b, 2 * c},
             {-12 * a, -6 * b, 12 * a, -6 * b},
             {6 * b, 2 * c, -6 * b, 4 * c}}};
}

// The head matrix in pile axes (1 axial, 2 and 3 lateral, 4 torsion, 5 and
// 6 rotations) of the condensed bending head H (lateral, rotation; both
// planes alike), with the axial and torsional slopes of the curves.
// Rotation about 3 turns lateral 2 one way, rotation about 2 turns lateral
// 3 the other way; c is the sign of the coupling of the plane of lateral 2.
Mat6 head_matrix(const std::vector<double>& H, double c) {
    Mat6 K{};
    auto at = [&](int r, int col) -> double& { return K[static_cast<std::size_t>(CM(r, col, 6))]; };
    at(1, 1) = KAX;
    at(4, 4) = KTOR;
    at(2, 2) = at(3, 3) = H[0];
    at(5, 5) = at(6, 6) = H[3];
    at(2, 6) = at(6, 2) = c * std::fabs(H[1]);
    at(3, 5) = at(5, 3) = -c * std::fabs(H[1]);
    return K;
}

// Head stiffness of one pile in its axes (1 axial, 2 and 3 lateral, 4
// torsion, 5 and 6 rotations) from lateral springs k(n) at the nodes of the
// chain of NINC Euler-Bernoulli elements, assembled whole and condensed onto
// the head here; c as for head_matrix.
Mat6 chain_head(const std::vector<double>& k, double c) {
    const int nn = NINC + 1, n = 2 * nn;
    const double h = LEN / NINC;
    // DOFs (w, theta) per node, the tip first and the head last; x upwards.
    std::vector<double> A(static_cast<std::size_t>(n * n), 0.0);
    auto a = [&](int r, int col) -> double& { return A[static_cast<std::size_t>(r + col * n)]; };
    const Element4 e = element(h);
    for (int el = 0; el < NINC; ++el)
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) a(2 * el + r, 2 * el + col) += e[r][col];
    for (int node = 0; node < nn; ++node) a(2 * node, 2 * node) += k[static_cast<std::size_t>(nn - 1 - node)];
    return head_matrix(test::schur(A, n, 2), c);
}

// Closed form of the same head for a long pile whose soil starts half an
// increment below the head (the lumped springs leave the head node without
// soil): the head of a semi-infinite beam on an elastic foundation (4 EI b^3,
// 2 EI b^2, 2 EI b) under a free length e of the same beam.
Mat6 winkler_head(double c) {
    const double b = std::pow(es() / (4.0 * EI), 0.25), e = LEN / NINC / 2.0;
    // DOFs (w, theta) of the buried end, then of the head; x upwards.
    const Element4 s = element(e);
    std::vector<double> A(16);
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) A[static_cast<std::size_t>(r + 4 * col)] = s[r][col];
    // The buried end: lateral 4 EI b^3, rotation 2 EI b, coupling 2 EI b^2
    // with the sign of a beam that continues below it.
    A[0] += 4 * EI * b * b * b;
    A[5] += 2 * EI * b;
    A[1] -= 2 * EI * b * b;
    A[4] -= 2 * EI * b * b;
    return head_matrix(test::schur(A, 4, 2), c);
}

// Sum over the piles of E' R' Khead R E.
Mat6 at_origin(const Mat6& Kh) {
    Mat6 K{};
    for (int i = 1; i <= NPILES; ++i) {
        Mat6 ET, E, RT, R;
        PILTRAN(i, ET, E, RT, R);
        // T = R E; K += T' Kh T.
        Mat6 T{};
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 6; ++col) {
                double s = 0.0;
                for (int a = 1; a <= 6; ++a) s += at6(R, r, a) * at6(E, a, col);
                at6(T, r, col) = s;
            }
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 6; ++col) {
                double s = 0.0;
                for (int a = 1; a <= 6; ++a)
                    for (int b = 1; b <= 6; ++b) s += at6(T, a, r) * at6(Kh, a, b) * at6(T, b, col);
                at6(K, r, col) += s;
            }
    }
    return K;
}

// The group's stiffness from the pile-head forces of small cap displacements
// (the load that holds the cap displaced: minus the forces of the piles).
Mat6 group_stiffness() {
    Mat6 K{};
    for (int j = 1; j <= 6; ++j) {
        const double d = j <= 3 ? 1e-4 : 1e-6;
        Vec6 u{};
        u[static_cast<std::size_t>(j - 1)] = d;
        for (int i = 1; i <= NPILES; ++i) {
            Mat6 ET, E, RT, R;
            PILTRAN(i, ET, E, RT, R);
            Vec6 F{};
            int ierr = 0;
            PILEFRC(i, F, mul6(E, u), ierr, PileAsk{});
            const Vec6 f0 = mul6(ET, F);
            for (int r = 1; r <= 6; ++r) at6(K, r, j) -= f0[static_cast<std::size_t>(r - 1)] / d;
        }
    }
    return K;
}

// Largest deviation of A from B relative to the largest term of B in the same
// row or column (couplings of very different magnitudes compared fairly).
double deviation(const Mat6& A, const Mat6& B) {
    double worst = 0.0;
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) {
            const double scale = std::sqrt(std::fabs(at6(B, r, r) * at6(B, c, c)));
            worst = std::fmax(worst, std::fabs(at6(A, r, c) - at6(B, r, c)) / scale);
        }
    return worst;
}

const Vec6 LOAD{2.0e5, 2.0e4, -1.5e4, 4.0e6, 6.0e6, -3.0e6};

TEST_F(Estimation, FlexibilityMethodFindsTheGroupStiffness) {
    case_loads(LOAD);
    LCKSTIF(1) = 1;
    NSTLEV(1) = 2;
    STLEV(1, 1) = 0.5;
    STLEV(1, 2) = 1.0;
    LCSTOPT(1, 1) = 1;
    ASSERT_EQ(analyse(), 0);

    std::string want = "COMPUTATION RESULTS\nLINEAR GROUP" + std::string(68, ' ') +
                       "\nLOAD CASES RESULTS \nLOAD CASE :     1\n";
    for (int j = 1; j <= 6; ++j)
        for (int m = 1; m <= 2; ++m)
            want += "      DOF :     " + std::to_string(j) + " POINT :     " + std::to_string(m) +
                    "\n    1 ANALYSIS COMPLETED\n";
    want += "      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n";
    EXPECT_EQ(out("run.sta"), want);

    const Mat6 K = graphics_matrix(out("run.gph"), "   N:    2  FACTOR :    1.0000", 6);
    const Mat6 K1 = graphics_matrix(out("run.gph"), "   N:    1  FACTOR :    0.5000", 6);
    const Mat6 G = group_stiffness();
    EXPECT_LT(deviation(K, G), 1e-5);
    EXPECT_LT(deviation(K1, G), 1e-5);  // linear: every level the same
    EXPECT_NEAR(at6(K, 1, 1), 4 * KAX, 1e-5 * 4 * KAX);
    // Every level printed on the results file, no warning.
    EXPECT_EQ(out("run.out").find("WARNING : STIFFNESS VALUES"), std::string::npos);
}

TEST_F(Estimation, SkippedDegreeOfFreedomPrintsOneOnTheDiagonal) {
    Vec6 P = LOAD;
    P[3] = 0.0;  // no torsion
    case_loads(P);
    LCKSTIF(1) = 1;
    NSTLEV(1) = 1;
    STLEV(1, 1) = 1.0;
    LCSTOPT(1, 1) = 1;
    ASSERT_EQ(analyse(), 0);
    const std::string sta = out("run.sta");
    EXPECT_NE(sta.find("      DOF :     4 POINT :     1\n"
                       "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"
                       "      DOF :     5 POINT :     1\n"
                       "    1 ANALYSIS COMPLETED\n"),
              std::string::npos)
        << sta;
    const Mat6 K = graphics_matrix(out("run.gph"), "   N:    1  FACTOR :    1.0000", 6);
    EXPECT_EQ(at6(K, 4, 4), 1.0);
    for (int j = 1; j <= 6; ++j)
        if (j != 4) {
            EXPECT_EQ(at6(K, j, 4), 0.0);
        }
    const std::string res = out("run.out");
    EXPECT_NE(res.find("     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K44  \n"), std::string::npos);
    // The torsion diagonal on the results file reads 1.0: row 4 of the table
    // after the level's factor line.
    const std::size_t at = res.find("       N:    1  FACTOR :    1.0000\n");
    ASSERT_NE(at, std::string::npos);
    std::istringstream in(res.substr(at));
    std::string line;
    for (int k = 0; k < 6; ++k) std::getline(in, line);
    EXPECT_EQ(line.substr(0, 7), "      4") << line;
    EXPECT_EQ(line.substr(7 + 3 * 15, 15), "        1.00000") << line;
}


// Copies the control and the loads of case 1 into case i.
void copy_case(int i) {
    LCNAME(i) = LCNAME(1);
    LCTYPE(i) = 1;
    LCSKIP(i) = 0;
    KPTDEF(i) = 0;
    LCKPRINT(i) = 0;
    LCNTHUSR(i) = 2;
    LCMAXITF(i) = 50;
    LCMAXITP(i) = 100;
    LCTOLCAP(i) = 1.0e-10;
    LCTOLDEF(i) = 1.0e-10;
    LCFINC(i) = 1.0;
    LCFINCMIN(i) = 0.1;
    NCLOAD(i) = NCLOAD(1);
    LCSCALE(i) = 1.0;
    for (int k = 1; k <= 9; ++k) CLOADS(i, 1, k) = CLOADS(1, 1, k);
}

// A level case i with one level (factor 1) and its twelve options.
void level_case(int i, int mode, int tgtdof, double ref, double tol, int count, int ktgone) {
    LCKSTIF(i) = 11;
    NSTLEV(i) = 13;
    STLEV(i, 1) = 1.0;
    STLEV(i, 2) = mode;
    STLEV(i, 3) = tgtdof;
    for (int k = 4; k <= 9; ++k) STLEV(i, k) = 0.0;
    STLEV(i, 3 + tgtdof) = ref;
    STLEV(i, 10) = tol;
    STLEV(i, 11) = count;
    STLEV(i, 12) = 0.0;  // no axial-force terms in the beam models
    STLEV(i, 13) = ktgone;
}

// Case 1 a flexibility case at one level (factor 1), case 2 the same loads
// as a level case in mode 0 on DOF 2: the two routes to the cap stiffness.
void flexibility_then_level_case() {
    NLCASE = 2;
    copy_case(2);
    LCKSTIF(1) = 1;
    NSTLEV(1) = 1;
    STLEV(1, 1) = 1.0;
    LCSTOPT(1, 1) = 1;
    level_case(2, 0, 2, 0.01, 1.0, 5, 0);
}

// The lateral springs the equivalent-stiffness pass records for every pile:
// Es over the node's share of the pile length; the head node, at the ground
// line, has none (the p-y generator gives it no soil).
std::vector<double> node_springs() {
    const double h = LEN / NINC;
    std::vector<double> k(NINC + 1, es() * h);
    k.front() = 0.0;
    k.back() = es() * h / 2.0;
    return k;
}

const char* const CAP_MATRIX = "       * DISPLACEMENT OF PILE CAP AT ORIGIN *";

TEST_F(Estimation, LevelOfTheTotalLoadAssemblesTheBeamModelsAtTheOrigin) {
    case_loads(LOAD);
    level_case(1, 0, 2, 0.01, 1.0, 5, 0);
    ASSERT_EQ(analyse(), 0);
    EXPECT_EQ(out("run.sta"), "COMPUTATION RESULTS\nLINEAR GROUP" + std::string(68, ' ') +
                                  "\nLOAD CASES RESULTS \nLOAD CASE :     1\n"
                                  "      STIFFNESS ESTIMATION, POINT :    1/   1 FACTOR :      1.00000\n"
                                  "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      1.00000\n"
                                  "    1 ANALYSIS COMPLETED\n"
                                  "      ANALYSIS DUE TO TOTAL LOAD\n"
                                  "    1 ANALYSIS COMPLETED\n");
    // The springs read back from the equivalent-stiffness file.
    const std::vector<double> k = node_springs();
    for (int i = 1; i <= NPILES; ++i) {
        EXPECT_NEAR(EQKTOP(i, 1), KAX, 1e-6 * KAX);
        EXPECT_NEAR(EQKTOP(i, 2), KTOR, 1e-6 * KTOR);
        for (int n = 1; n <= NINC + 1; ++n)
            EXPECT_NEAR(EQKNOD(i, n), k[static_cast<std::size_t>(n - 1)], 1e-6 * k[1]) << i << " " << n;
    }
    const Mat6 K = graphics_matrix(out("run.gph"), CAP_MATRIX, 6, 2);
    // Either sign of the lateral-rotation coupling in pile axes: the closer.
    const Mat6 chain = at_origin(chain_head(k, 1.0));
    const Mat6 flipped = at_origin(chain_head(k, -1.0));
    const Mat6& ref = deviation(K, chain) < deviation(K, flipped) ? chain : flipped;
    EXPECT_LT(deviation(K, ref), 1e-6);

    // The stiffness-matrix log: the point line, then the block in 5 digits.
    const std::string smx = test::read_file(dir.file("run.smx"));
    std::istringstream in(smx);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "LOAD CASE :     1 LOOP :     1 POINT:     1");
    std::getline(in, line);
    EXPECT_EQ(line, "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    for (int i = 1; i <= 6; ++i) {
        std::getline(in, line);
        ASSERT_EQ(line.size(), 5u + 6u * 19u + 1u) << line;
        std::istringstream row(line);
        for (int j = 1; j <= 6; ++j) {
            double v = 0.0;
            row >> v;
            EXPECT_NEAR(v, at6(K, i, j), 1e-5 * std::sqrt(std::fabs(at6(K, i, i) * at6(K, j, j))));
        }
    }
    EXPECT_FALSE(std::getline(in, line));
}

TEST_F(Estimation, TargetSearchReachesTheDeflectionWithinItsTolerance) {
    const Vec6 P{0.0, 2.0e4, -1.5e4, 0.0, 0.0, 0.0};
    case_loads(P);
    // The deflection in Y under the full load, from the group's stiffness.
    const Mat6 G = group_stiffness();
    Mat6 F = G;
    int singular = 0;
    MATINV(F, 6, 6, singular);
    ASSERT_EQ(singular, 0);
    double uy = 0.0;
    for (int j = 1; j <= 6; ++j) uy += at6(F, 2, j) * P[static_cast<std::size_t>(j - 1)];
    const double target = 0.6 * uy;
    level_case(1, 1, 2, target, 0.5, 6, 1);
    ASSERT_EQ(analyse(), 0);
    const std::string sta = out("run.sta");
    const std::string head = "COMPUTATION RESULTS\nLINEAR GROUP" + std::string(68, ' ') +
                             "\nLOAD CASES RESULTS \nLOAD CASE :     1\n"
                             "      STIFFNESS ESTIMATION, POINT :    1/   1 FACTOR :      1.00000\n"
                             "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n"
                             "    10 ANALYSIS COMPLETED\n"
                             "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"
                             "    10 ANALYSIS COMPLETED\n"
                             "      STIFFNESS ESTIMATION, ITER :     2 FACTOR :      0.60000\n"
                             "    1 ANALYSIS COMPLETED\n"
                             "      ANALYSIS DUE TO TOTAL LOAD\n"
                             "    1 ANALYSIS COMPLETED\n";
    EXPECT_EQ(sta, head);
    EXPECT_EQ(TGTVAL, target);
    // The report of the point names the target and the deflection reached,
    // within the tolerance of the search.
    const std::string res = out("run.out");
    const std::size_t at = res.find("       DISPLACEMENT Y,  TARGET =");
    ASSERT_NE(at, std::string::npos) << res;
    std::istringstream line(res.substr(at + 32, 13) + " " + res.substr(at + 32 + 13 + 4 + 13, 13));
    double printed_target = 0.0, reached = 0.0;
    line >> printed_target >> reached;
    EXPECT_NEAR(printed_target, target, 1e-5 * std::fabs(target));
    EXPECT_LT(std::fabs(reached - target), 0.005 * std::fabs(target)) << res.substr(at, 90);
}

TEST_F(Estimation, BothRoutesAgainstTheClosedForm) {
    case_loads(LOAD);
    flexibility_then_level_case();
    ASSERT_EQ(analyse(), 0);
    const std::string gph = out("run.gph");
    const Mat6 Kf = graphics_matrix(gph, "   N:    1  FACTOR :    1.0000", 6);
    const Mat6 Kb = graphics_matrix(gph, CAP_MATRIX, 6, 2);
    double best = 1e30;
    Mat6 W{};
    for (double sign : {1.0, -1.0}) {
        const Mat6 w = at_origin(winkler_head(sign));
        if (deviation(Kb, w) < best) {
            best = deviation(Kb, w);
            W = w;
        }
    }
    const double flex = deviation(Kf, W), beam = deviation(Kb, W), routes = deviation(Kf, Kb);
    // beta h = 0.1: a few tenths of a percent, beta L = 6: a long pile.
    EXPECT_LT(flex, 0.01);
    EXPECT_LT(beam, 0.01);
    for (int j = 1; j <= 6; ++j) {
        EXPECT_NEAR(at6(Kf, j, j), at6(W, j, j), 0.01 * at6(W, j, j)) << j;
        EXPECT_NEAR(at6(Kb, j, j), at6(W, j, j), 0.01 * at6(W, j, j)) << j;
    }
    EXPECT_LT(routes, std::fmax(flex, beam)) << flex << " " << beam << " " << routes;
}


// A level case of one level without its twelve options reads them as zero:
// total-load levels, no target degree of freedom.
TEST_F(Estimation, LevelCaseWithoutItsOptions) {
    case_loads(LOAD);
    LCKSTIF(1) = 11;
    NSTLEV(1) = 1;
    STLEV(1, 1) = 1.0;
    ASSERT_EQ(analyse(), 0);
    EXPECT_EQ(out("run.sta"), "COMPUTATION RESULTS\nLINEAR GROUP" + std::string(68, ' ') +
                                  "\nLOAD CASES RESULTS \nLOAD CASE :     1\n"
                                  "      STIFFNESS ESTIMATION, POINT :    1/   1 FACTOR :      1.00000\n"
                                  "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      1.00000\n"
                                  "    1 ANALYSIS COMPLETED\n"
                                  "      ANALYSIS DUE TO TOTAL LOAD\n"
                                  "    1 ANALYSIS COMPLETED\n");
    EXPECT_EQ(TGTDOF, 0);
    EXPECT_EQ(TGTDSP, 0.0);
    EXPECT_EQ(out("run.out").find("TARGET ="), std::string::npos);  // no target line
    EXPECT_NE(test::read_file(dir.file("run.smx")).find("LOAD CASE :     1 LOOP :     1 POINT:     1\n"),
              std::string::npos);
}


// Two dimensions: rows standing for four piles each on straight p-y and
// axial curves.  The flexibility method finds the rows' stiffness (from the
// force vector of small cap displacements, within the effect of the axial
// forces on the bending), and the level method's beam models come within
// the discretisation of the same stiffness.
TEST_F(Estimation, BothRoutesOfRowsOfFourPiles2d) {
    KANTYP = 2;
    COLHEAD(2);
    test::rows_of_piles(3, 4, true);
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -5.0e5}, {0.0, 0.0}, {1.0, 5.0e5}});
    const Vec6 P{3.0e5, 2.0e4, 0.0, 0.0, 0.0, -1.0e6};  // vertical, horizontal, moment
    case_loads(P);
    flexibility_then_level_case();
    ASSERT_EQ(analyse(), 0);
    const std::string sta = out("run.sta");
    EXPECT_NE(sta.find("LOAD CASE :     1\n"
                       "      DOF :     1 POINT :     1\n    1 ANALYSIS COMPLETED\n"
                       "      DOF :     2 POINT :     1\n    1 ANALYSIS COMPLETED\n"
                       "      DOF :     3 POINT :     1\n    1 ANALYSIS COMPLETED\n"
                       "      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n"
                       "LOAD CASE :     2\n"),
              std::string::npos)
        << sta;
    const std::string gph = out("run.gph");
    const Mat6 Kf = graphics_matrix(gph, "   N:    1  FACTOR :    1.0000", 3);
    const Mat6 Kb = graphics_matrix(gph, CAP_MATRIX, 3, 2);
    // The rows' stiffness from their force vector.
    Mat6 G{};
    for (int j = 1; j <= 3; ++j) {
        std::array<double, 3> u{}, F{};
        const double d = j < 3 ? 1e-4 : 1e-6;
        u[static_cast<std::size_t>(j - 1)] = d;
        int ierr = 0;
        FVEC2D(F, u, ierr, PileAsk{});
        for (int r = 1; r <= 3; ++r) at6(G, r, j) = F[static_cast<std::size_t>(r - 1)] / d;
    }
    const double sign = at6(G, 1, 1) * at6(Kf, 1, 1) > 0.0 ? 1.0 : -1.0;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            const double scale = std::sqrt(std::fabs(at6(G, r, r) * at6(G, c, c)));
            // Secant at the level's load: the axial forces of the off-centre
            // rows act on their bending.
            EXPECT_NEAR(at6(Kf, r, c), sign * at6(G, r, c), 5e-3 * scale) << r << " " << c;
            EXPECT_NEAR(at6(Kb, r, c), sign * at6(G, r, c), 0.02 * scale) << r << " " << c;
        }
    EXPECT_GT(at6(Kb, 1, 1), 0.0);
}

}  // namespace
}  // namespace kesta
