// Load assembly: resultants at the origin against an independent r x F,
// loads and displacements given at a point, distributed loads on the piles
// (pile selection, depth interpolation, the transformation of global loads
// on an inclined pile, the axial head resultant against the exact integral).
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "model/input.h"
#include "model/loads.h"
#include "model/working.h"
#include "prep/loads.h"

namespace kesta {
namespace {

using V3 = std::array<double, 3>;

V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// One concentrated load: forces (X, Y, Z), moments (X, Y, Z), point (x, y, z).
struct Load {
    V3 f, m, r;
};

void store_case(int lc, const std::vector<Load>& loads, double scale) {
    NCLOAD(lc) = static_cast<int>(loads.size());
    LCSCALE(lc) = scale;
    KPTDEF(lc) = 0;
    for (int l = 1; l <= NCLOAD(lc); ++l) {
        const Load& d = loads[l - 1];
        CLOADS(lc, l, 1) = d.f[0];
        CLOADS(lc, l, 2) = d.f[1];
        CLOADS(lc, l, 4) = d.f[2];
        CLOADS(lc, l, 6) = d.m[0];
        CLOADS(lc, l, 5) = d.m[1];
        CLOADS(lc, l, 3) = d.m[2];
        for (int k = 0; k < 3; ++k) CLOADS(lc, l, 7 + k) = d.r[k];
    }
}

// The resultant at the origin in the cap order, from F and r x F + M.
std::array<double, 6> resultant(const std::vector<Load>& loads, double scale) {
    std::array<double, 6> R{};
    for (const Load& d : loads) {
        const V3 m = cross(d.r, d.f);
        for (int k = 0; k < 3; ++k) {
            R[k] += d.f[k];
            R[3 + k] += d.m[k] + m[k];
        }
    }
    for (double& v : R) v *= scale;
    return R;
}

struct EqCase {
    const char* name;
    int kantyp;
    double scale;
    std::vector<Load> loads;
};

class EqLoadTable : public ::testing::TestWithParam<EqCase> {};

TEST_P(EqLoadTable, ResultantIsForceAndMomentOfTheLoadsAboutTheOrigin) {
    const EqCase& c = GetParam();
    KANTYP = c.kantyp;
    store_case(1, c.loads, c.scale);
    CapVec P;
    EQLOAD(1, P);
    const auto R = resultant(c.loads, c.scale);
    const bool two_d = c.kantyp == 2;
    for (int k = 1; k <= 6; ++k) {
        const bool used = !two_d || k == 1 || k == 2 || k == 6;
        const double want = used ? R[k - 1] : 0.0;
        EXPECT_NEAR(P(k), want, 1e-12 * (1.0 + std::fabs(want))) << c.name << " slot " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EqLoadTable,
    ::testing::Values(
        EqCase{"TwoDOneLoadScaled", 2, 1.5, {{{100, 10, 0}, {0, 0, 0}, {0, 2, 0}}}},
        EqCase{"TwoDSeveralLoads", 2, 0.8,
               {{{100, 10, 0}, {0, 0, 5}, {1, 2, 0}}, {{-40, 25, 0}, {0, 0, -7}, {-3, 0.5, 0}}}},
        EqCase{"ThreeDLateralZOnly", 3, 1.0, {{{0, 0, 10}, {0, 0, 0}, {0, 3, 0}}}},
        EqCase{"ThreeDSeveralLoads", 3, 2.0,
               {{{100, 10, -4}, {1, 2, 3}, {1, 2, 3}},
                {{-50, 7, 9}, {-4, 5, 6}, {-2, 0.25, 4}},
                {{0, 0, 0}, {8, 0, 0}, {5, 5, 5}}}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(EqLoad, SpecifiedCaseFromTheListGivesTheListedVector) {
    // 2-D: V = 100, H = 10 at (0, 2), scale 1.5.
    KANTYP = 2;
    store_case(1, {{{100, 10, 0}, {0, 0, 0}, {0, 2, 0}}}, 1.5);
    CapVec P;
    EQLOAD(1, P);
    EXPECT_EQ(P(1), 150.0);
    EXPECT_EQ(P(2), 15.0);
    EXPECT_EQ(P(6), -300.0);
    KANTYP = 3;
    store_case(1, {{{0, 0, 10}, {0, 0, 0}, {0, 3, 0}}}, 1.0);
    EQLOAD(1, P);
    EXPECT_EQ(P(3), 10.0);
    EXPECT_EQ(P(4), 30.0);
}

TEST(EqLoad, CombinationSumsFactorTimesScaleTimesResultantAndSkipsPointCases) {
    KANTYP = 3;
    const std::vector<Load> a = {{{100, 10, -4}, {1, 2, 3}, {1, 2, 3}}};
    const std::vector<Load> b = {{{-50, 7, 9}, {-4, 5, 6}, {-2, 0.25, 4}}};
    store_case(1, a, 1.0);
    store_case(2, b, 2.0);
    store_case(3, a, 1.0);
    KPTDEF(3) = 1;  // its loads are given at a point: no resultant
    CapVec P3;
    EQLOAD(3, P3);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(P3(k), 0.0);

    NCCASE(1) = 3;
    CCASE(1, 1) = 1;
    CFACT(1, 1) = 1.2;
    CCASE(1, 2) = 2;
    CFACT(1, 2) = 1.6;
    CCASE(1, 3) = 3;
    CFACT(1, 3) = 5.0;
    CapVec P;
    EQLOADC(1, P);
    const auto Ra = resultant(a, 1.0), Rb = resultant(b, 2.0);
    for (int k = 1; k <= 6; ++k) {
        const double want = 1.2 * Ra[k - 1] + 1.6 * Rb[k - 1];
        EXPECT_NEAR(P(k), want, 1e-12 * (1.0 + std::fabs(want))) << k;
    }
    KPTDEF(3) = 0;
}

TEST(LdType, NamesAndTheSpecialType) {
    Text<32> t;
    LDTYPE(0, t);
    EXPECT_EQ(t.str(), "Dead, DL" + std::string(24, ' '));
    LDTYPE(11, t);
    EXPECT_EQ(t.trimmed(), "Temperature, Tm");
    LDTYPE(7, t);
    EXPECT_EQ(t.trimmed(), "Soils, Hsl");
    for (int code : {12, -1, 1000}) {
        LDTYPE(code, t);
        EXPECT_EQ(t.trimmed(), "Special, Sp") << code;
    }
}

// ---- loads given at a point ---------------------------------------------

void store_point(int lc, const std::array<int, 6>& flags, double scale) {
    KPTDEF(lc) = 1;
    LCSCALE(lc) = scale;
    for (int d = 1; d <= 6; ++d) {
        KPTDOF(lc, d) = flags[d - 1];
        PTDATA(lc, 2 * d - 1) = 0.1 * d;   // displacement of DOF d
        PTDATA(lc, 2 * d) = 100.0 * d;     // load of DOF d
    }
    PTDATA(lc, 13) = 2.0;
    PTDATA(lc, 14) = -3.0;
    PTDATA(lc, 15) = 5.0;
}

TEST(SpecDl, ThreeDSlotMapFlagRulesAndScale) {
    KANTYP = 3;
    // DOF 1 load, 2 displacement, 3 load, 4 both kept (flag 2), 5 load, 6 displacement.
    store_point(1, {1, 0, 1, 2, 1, 0}, 2.0);
    CapVec P, L, D, X;
    CapFlags F;
    SPECDL(1, P, L, D, X, F);
    // Cap slot s holds point DOF DOF[s]: X, Y, Z(4), rot X(6), rot Y(5), rot Z(3).
    const int DOF[] = {0, 1, 2, 4, 6, 5, 3};
    for (int s = 1; s <= 6; ++s) {
        const int d = DOF[s];
        const int f = KPTDOF(1, d);
        EXPECT_EQ(F(s), f) << s;
        EXPECT_EQ(L(s), f == 0 ? 0.0 : 2.0 * 100.0 * d) << s;
        EXPECT_EQ(D(s), f == 1 ? 0.0 : 2.0 * 0.1 * d) << s;
    }
    EXPECT_EQ(X(1), 2.0);
    EXPECT_EQ(X(2), -3.0);
    EXPECT_EQ(X(3), 5.0);
    // The load vector: the given loads moved to the origin, then scaled.
    const V3 f = {L(1) / 2.0, L(2) / 2.0, L(3) / 2.0};
    const V3 m = cross({2.0, -3.0, 5.0}, f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(P(1 + k), 2.0 * f[k], 1e-12);
        EXPECT_NEAR(P(4 + k), 2.0 * (L(4 + k) / 2.0 + m[k]), 1e-9);
    }
}

TEST(SpecDl, TwoDSplitAndZeroedFlags) {
    KANTYP = 2;
    store_point(1, {1, 1, 0, 1, 1, 1}, 0.5);
    CapVec P, L, D, X;
    CapFlags F;
    F.fill(7);
    X.fill(9.0);
    SPECDL(1, P, L, D, X, F);
    EXPECT_EQ(F(1), 1);
    EXPECT_EQ(F(2), 1);
    EXPECT_EQ(F(6), 0);
    for (int s : {3, 4, 5}) EXPECT_EQ(F(s), 0) << s;
    // Loads (FX, FY, M) in slots 1 to 3; the moment's load is 0 (displacement given).
    EXPECT_EQ(L(1), 0.5 * 100.0);
    EXPECT_EQ(L(2), 0.5 * 200.0);
    EXPECT_EQ(L(3), 0.0);
    for (int s : {4, 5, 6}) EXPECT_EQ(L(s), 0.0);
    // Displacements in slots 1, 2, 6.
    EXPECT_EQ(D(1), 0.0);
    EXPECT_EQ(D(2), 0.0);
    EXPECT_EQ(D(6), 0.5 * 0.1 * 3);
    for (int s : {3, 4, 5}) EXPECT_EQ(D(s), 0.0);
    // Location (X, Y), not scaled.
    EXPECT_EQ(X(1), 2.0);
    EXPECT_EQ(X(2), -3.0);
    for (int s : {3, 4, 5, 6}) EXPECT_EQ(X(s), 0.0);
    // X FY - Y FX + M at the origin.
    EXPECT_EQ(P(1), 50.0);
    EXPECT_EQ(P(2), 100.0);
    EXPECT_EQ(P(6), 0.5 * (2.0 * 200.0 + 3.0 * 100.0));
    for (int s : {3, 4, 5}) EXPECT_EQ(P(s), 0.0);
}

TEST(SpecDl, WithoutPointDataEveryOutputIsZero) {
    KANTYP = 3;
    store_point(1, {1, 1, 1, 1, 1, 1}, 1.0);
    KPTDEF(1) = 0;
    CapVec P, L, D, X;
    CapFlags F;
    P.fill(1.0);
    F.fill(1);
    SPECDL(1, P, L, D, X, F);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(P(s), 0.0);
        EXPECT_EQ(L(s), 0.0);
        EXPECT_EQ(F(s), 0);
    }
}

// ---- distributed loads ----------------------------------------------------

// NPILES vertical piles of property 1 (length L, n increments), set 1 a
// linear load from (0, q0) to (10, q1).
void piles(int npiles, double L, int n, int kantyp) {
    KANTYP = kantyp;
    NPILES = npiles;
    NINCR(1) = n;
    PLEN(1) = L;
    for (int i = 1; i <= npiles; ++i) {
        IPROP(i) = 1;
        PALPHA(i) = 0.0;
        PBETA(i) = kantyp == 3 ? 1.5707963267948966 : 0.0;
        PTHETA(i) = 0.0;
        GBATR(i) = 0.0;
        PNUM(i) = 1.0;
        PILEX(i) = PILEY(i) = PILEZ(i) = 0.0;
    }
    NDLSET = 2;
    NDLSPT(1) = 2;
    DLSDEP(1, 1) = 0.0;
    DLSVAL(1, 1) = 2.0;
    DLSDEP(1, 2) = 10.0;
    DLSVAL(1, 2) = 4.0;
}

void row(int lc, int r, int axis, int ini, int end, int inc, int sety, double fy, int setz = 0,
         double fz = 0.0) {
    NDLROW(lc) = r;
    DLROW(lc, r, 1) = axis;
    DLROW(lc, r, 2) = ini;
    DLROW(lc, r, 3) = end;
    DLROW(lc, r, 4) = inc;
    DLROW(lc, r, 5) = sety;
    DLROW(lc, r, 6) = setz;
    DLFAC(lc, r, 1) = fy;
    DLFAC(lc, r, 2) = fz;
}

struct Selection {
    int ini, end, inc;
    std::set<int> loaded;
};

class DlPileSelection : public ::testing::TestWithParam<Selection> {};

TEST_P(DlPileSelection, LoadsExactlyTheListedPiles) {
    const Selection& c = GetParam();
    piles(6, 10.0, 10, 3);
    row(1, 1, 0, c.ini, c.end, c.inc, 1, 1.0);
    LCSCALE(1) = 1.0;
    KDLAXH(1) = 0;
    DLCASE(1);
    std::set<int> loaded;
    for (int i = 1; i <= 6; ++i)
        if (NDLNOD(i) > 0) loaded.insert(i);
    EXPECT_EQ(loaded, c.loaded);
    // A pile is loaded once, however the range is walked.
    for (int i : c.loaded) EXPECT_EQ(DLY(i, 1), 2.0) << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, DlPileSelection,
                         ::testing::Values(Selection{3, 0, 0, {3}}, Selection{1, 5, 0, {1, 5}},
                                           Selection{5, 1, 2, {1, 3, 5}},
                                           Selection{4, 9, 2, {4, 6}},
                                           Selection{1, 6, -2, {1, 3, 5}},
                                           Selection{2, 2, 0, {2}},
                                           Selection{0, 3, 1, {}}, Selection{7, 9, 1, {}},
                                           // Steps and ranges at the limits of an integer:
                                           // the walk neither overflows nor wraps.
                                           Selection{2, 6, INT_MAX, {2}}, Selection{2, 6, INT_MIN, {2}},
                                           Selection{INT_MIN, 6, 0, {}}, Selection{6, INT_MIN, 0, {}},
                                           Selection{5, INT_MAX, INT_MAX, {5}}));

TEST(DlApply, DepthInterpolationEndpointsAndOutsideTheSet) {
    // 12 increments of 1: nodes at 0, 1, ..., 12.
    piles(1, 12.0, 12, 3);
    row(1, 1, 0, 1, 0, 0, 1, 1.5, 1, -2.0);
    LCSCALE(1) = 2.0;
    KDLAXH(1) = 0;
    DLCASE(1);
    ASSERT_EQ(NDLNOD(1), 13);
    for (int node = 1; node <= 13; ++node) {
        const double s = node - 1.0;
        EXPECT_EQ(DLDEP(1, node), s);
        const double v = s <= 10.0 ? 2.0 + 0.2 * s : 0.0;
        EXPECT_NEAR(DLY(1, node), 3.0 * v, 1e-12) << s;
        EXPECT_NEAR(DLZ(1, node), -4.0 * v, 1e-12) << s;
    }
    EXPECT_EQ(DLY(1, 6), 9.0);  // 3 at distance 5, times 1.5 x 2
    // Thirteen increments of 10/13 add up to just beyond 10, which lies
    // within the endpoint tolerance: the last node takes the last value.
    piles(1, 10.0, 13, 3);
    DLCASE(1);
    EXPECT_GT(DLDEP(1, 14), 10.0);
    EXPECT_EQ(DLY(1, 14), 3.0 * 4.0);
    EXPECT_EQ(DLY(1, 1), 3.0 * 2.0);
}

TEST(DlApply, SetsWithFewerThanTwoPointsOrNoSetLoadNothing) {
    piles(1, 10.0, 10, 3);
    NDLSPT(2) = 1;
    DLSDEP(2, 1) = 0.0;
    DLSVAL(2, 1) = 50.0;
    row(1, 1, 0, 1, 0, 0, 2, 1.0, 0, 1.0);
    LCSCALE(1) = 1.0;
    DLCASE(1);
    EXPECT_EQ(NDLNOD(1), 11);
    for (int node = 1; node <= 11; ++node) {
        EXPECT_EQ(DLY(1, node), 0.0);
        EXPECT_EQ(DLZ(1, node), 0.0);
    }
}

TEST(DlApply, InclinedPileTakesTheGlobalLoadInItsOwnAxes) {
    // One pile of 10 increments over the 0..10 set; global row, Y and Z.
    piles(1, 10.0, 10, 3);
    const double al = 0.6, be = 1.1, th = 0.35;
    PALPHA(1) = al;
    PBETA(1) = be;
    PTHETA(1) = th;
    row(1, 1, 1, 1, 0, 0, 1, 1.0, 1, -0.5);
    LCSCALE(1) = 1.0;
    KDLAXH(1) = 1;
    DLCASE(1);
    // Pile axes: axis a, the lateral direction n1 in the vertical plane of
    // the axis, n2 horizontal; twisted by theta about a.
    const V3 a = {std::sin(be), std::cos(al) * std::cos(be), std::sin(al) * std::cos(be)};
    const V3 n1 = {-std::cos(be), std::cos(al) * std::sin(be), std::sin(al) * std::sin(be)};
    const V3 n2 = {0.0, -std::sin(al), std::cos(al)};
    ASSERT_NEAR(dot(a, n1), 0.0, 1e-15);
    ASSERT_NEAR(dot(a, n2), 0.0, 1e-15);
    ASSERT_NEAR(dot(n1, n2), 0.0, 1e-15);
    const V3 c = cross(a, n1);
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(c[k], n2[k], 1e-15);
    V3 e1, e2;
    for (int k = 0; k < 3; ++k) {
        e1[k] = std::cos(th) * n1[k] + std::sin(th) * n2[k];
        e2[k] = -std::sin(th) * n1[k] + std::cos(th) * n2[k];
    }
    for (int node = 1; node <= 11; ++node) {
        const double v = 2.0 + 0.2 * (node - 1);
        const V3 q = {0.0, v, -0.5 * v};
        EXPECT_NEAR(DLY(1, node), dot(q, e1), 1e-12) << node;
        EXPECT_NEAR(DLZ(1, node), dot(q, e2), 1e-12) << node;
    }
    // Axial head load: the exact integral of the linear load along the axis.
    const V3 Q = {0.0, 2.0 * 10.0 + 0.1 * 100.0, -0.5 * (2.0 * 10.0 + 0.1 * 100.0)};
    EXPECT_EQ(KDLAX, 1);
    EXPECT_NEAR(DLAXH(1), dot(Q, a), 1e-10);
}

TEST(DlApply, VerticalPileUnderAGlobalRowHasNoAxialLoad) {
    piles(1, 10.0, 10, 3);
    row(1, 1, 1, 1, 0, 0, 1, 1.0, 1, 2.0);
    LCSCALE(1) = 1.0;
    KDLAXH(1) = 1;
    DLCASE(1);
    for (int node = 1; node <= 11; ++node) {
        const double v = 2.0 + 0.2 * (node - 1);
        EXPECT_NEAR(DLY(1, node), v, 1e-15);
        EXPECT_NEAR(DLZ(1, node), 2.0 * v, 1e-15);
    }
    EXPECT_NEAR(DLAXH(1), 0.0, 1e-12);
}

TEST(DlAxRes, ThreeDHeadResultantIsTheAxialForceAndItsMomentAtTheHead) {
    piles(2, 10.0, 10, 3);
    PALPHA(2) = 0.4;
    PBETA(2) = 1.2;
    PILEX(2) = 3.0;
    PILEY(2) = -2.0;
    PILEZ(2) = 1.5;
    row(1, 1, 1, 2, 0, 0, 1, 1.0);
    LCSCALE(1) = 1.0;
    KDLAXH(1) = 1;
    DLCASE(1);
    const double al = 0.4, be = 1.2;
    const V3 a = {std::sin(be), std::cos(al) * std::cos(be), std::sin(al) * std::cos(be)};
    const double axial = 30.0 * a[1];  // integral of 2 + 0.2 s over 0..10, along Y
    ASSERT_NEAR(DLAXH(2), axial, 1e-10);
    CapVec P;
    P.fill(1.0);
    DLAXRES(P);
    const V3 F = {axial * a[0], axial * a[1], axial * a[2]};
    const V3 M = cross({3.0, -2.0, 1.5}, F);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(P(1 + k), 1.0 + F[k], 1e-10);
        EXPECT_NEAR(P(4 + k), 1.0 + M[k], 1e-10);
    }
}

TEST(DlAxRes, TwoDRowOfPilesCountsEveryPile) {
    // A row of three piles battered by psi from the vertical, head at (2, 1).
    piles(1, 10.0, 10, 2);
    const double psi = 0.3;
    GBATR(1) = psi;
    PNUM(1) = 3.0;
    PILEX(1) = 2.0;
    PILEY(1) = 1.0;
    row(1, 1, 1, 1, 0, 0, 1, 1.0);
    LCSCALE(1) = 1.0;
    KDLAXH(1) = 1;
    DLCASE(1);
    for (int node = 1; node <= 11; ++node)
        EXPECT_NEAR(DLY(1, node), (2.0 + 0.2 * (node - 1)) * std::cos(psi), 1e-12);
    const double axial = 30.0 * std::sin(psi);  // per pile
    ASSERT_NEAR(DLAXH(1), axial, 1e-10);
    CapVec P;
    P.fill(0.0);
    DLAXRES(P);
    const double f1 = 3.0 * axial * std::cos(psi), f2 = 3.0 * axial * std::sin(psi);
    EXPECT_NEAR(P(1), f1, 1e-10);
    EXPECT_NEAR(P(2), f2, 1e-10);
    EXPECT_NEAR(P(6), 2.0 * f2 - 1.0 * f1, 1e-10);
    for (int k : {3, 4, 5}) EXPECT_EQ(P(k), 0.0);
}

TEST(DlComb, CasesAddWithFactorAndScaleAndClearingKeepsOrResetsTheFlag) {
    piles(1, 10.0, 10, 3);
    row(1, 1, 0, 1, 0, 0, 1, 1.0);
    row(2, 1, 1, 1, 0, 0, 1, 1.0);
    PBETA(1) = 1.0;
    LCSCALE(1) = 2.0;
    LCSCALE(2) = 0.5;
    KDLAXH(1) = 0;
    KDLAXH(2) = 1;
    NCCASE(1) = 2;
    CCASE(1, 1) = 1;
    CFACT(1, 1) = 1.5;
    CCASE(1, 2) = 2;
    CFACT(1, 2) = 4.0;
    DLCOMB(1);
    EXPECT_EQ(KDLAX, 1);
    // Node 1: local 2 x 3.0 plus global 2 x 2.0 x sin(beta).
    EXPECT_NEAR(DLY(1, 1), 3.0 * 2.0 + 2.0 * 2.0 * std::sin(1.0), 1e-12);
    DLCLEAR();
    EXPECT_EQ(KDLAX, 1);
    EXPECT_EQ(NDLNOD(1), 0);
    EXPECT_EQ(DLAXH(1), 0.0);
    EXPECT_EQ(DLY(1, 1), 0.0);
    NDLROW(1) = 0;
    DLCASE(1);
    EXPECT_EQ(KDLAX, 0);
    CapVec P;
    P.fill(0.0);
    DLAXRES(P);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(P(k), 0.0);
    NDLROW(2) = 0;
}

}  // namespace
}  // namespace kesta
