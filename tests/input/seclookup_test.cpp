// Pile-section lookups: interpolated, bottom-search and top-search rules on
// tapered and stepped sections, the small-diameter replacement, the
// sentinels stored once per property set, and degenerate tables.
#include <gtest/gtest.h>

#include <cmath>

#include "input/lookups.h"
#include "model/working.h"

namespace kesta {
namespace {

// Property set b with sections from `depths` (n+1 boundaries below the head).
void sections(int b, std::initializer_list<double> depths) {
    const double* d = depths.begin();
    // The list must not be empty: n + 1 boundaries make n sections, so {0, 5, 10} gives 0 to 5 and
    // 5 to 10.
    const int n = static_cast<int>(depths.size()) - 1;
    NSECT(b) = n;
    PLEN(b) = d[n];
    for (int j = 1; j <= n; ++j) {
        SECTOP(b, j) = d[j - 1];
        SECBOT(b, j) = d[j];
    }
    // Comes last because it reads NSECT and PLEN to place the sentinel in slot n + 1. It also
    // copies the last section's SEI1T and SEI2T there, so a test that fills these afterwards has
    // to call it again if it needs the copies.
    SECSENT(b);
}

TEST(SecLookupInterpolated, SingleTaperedSection) {
    sections(2, {0.0, 10.0});
    SDIAT(2, 1) = 1.0;
    SDIAB(2, 1) = 2.0;
    // GTOP is taken by the first argument of the lookup and the section columns by the second, so
    // 4 and 2 differ to show a mix-up of the two.
    GTOP(4) = 3.0;  // positions are measured from the pile head
    struct Case {
        double s, d;
    } cases[] = {{5.0, 1.5}, {-1.0, 1.0}, {12.0, 2.0}, {0.0, 1.0}, {10.0, 2.0}, {2.5, 1.25}};
    // The lookup has to subtract the 3.0 again. For s = 2.5 it gives 1.0 + 2.5 * (1.0 / 10.0) =
    // 1.25, while -1 and 12 lie outside the pile and give the end values 1.0 and 2.0.
    for (const auto& c : cases) EXPECT_EQ(SECDIA(4, 2, c.s + 3.0), c.d) << "s = " << c.s;
}

TEST(SecLookupInterpolated, EvaluationOrderOfTheInterpolation) {
    sections(1, {0.0, 3.0, 10.0});
    SI1T(1, 2) = 0.1;
    SI1B(1, 2) = 0.7;
    const double s = 4.3;
    // EXPECT_EQ compares doubles exactly. Multiplying before dividing could change the last bit,
    // so the slope must be formed first.
    EXPECT_EQ(SECIY(1, 1, s), 0.1 + (s - 3.0) * ((0.7 - 0.1) / (10.0 - 3.0)));
}

TEST(SecLookupInterpolated, EachRoutineReadsItsOwnColumns) {
    sections(1, {0.0, 10.0});
    struct Col {
        Arr2<double, MXPROP, MXSEC>* top;
        Arr2<double, MXPROP, MXSEC>* bot;
        double (*fn)(int, int, double);
        const char* name;
    } cols[] = {
        {&SDIAT, &SDIAB, SECDIA, "SECDIA"},   {&SI1T, &SI1B, SECIY, "SECIY"},
        {&SI2T, &SI2B, SECIZ, "SECIZ"},       {&SAREAT, &SAREAB, SECAREA, "SECAREA"},
        {&SGJT, &SGJB, SECGJ, "SECGJ"},       {&SMNT, &SMNB, SECMCAP, "SECMCAP"},
        {&SVNT, &SVNB, SECCAP2, "SECCAP2"},
    };
    // The pairs get 1 and 3, 11 and 13, and so on up to 61 and 63. Halfway down, each routine must
    // return its own middle value (2, 12, ... 62), so reading another column or one end twice is
    // noticed.
    double v = 1.0;
    for (auto& c : cols) {
        (*c.top)(1, 1) = v;
        (*c.bot)(1, 1) = v + 2.0;
        v += 10.0;
    }
    SEI1T(1, 1) = 500.0;
    SEI1B(1, 1) = 502.0;
    SEI2T(1, 1) = 600.0;
    SEI2B(1, 1) = 602.0;
    v = 1.0;
    for (auto& c : cols) {
        EXPECT_EQ(c.fn(1, 1, 5.0), v + 1.0) << c.name;
        v += 10.0;
    }
    EXPECT_EQ(SECEI1(1, 1, 5.0), 501.0);
    EXPECT_EQ(SECEI2(1, 1, 5.0), 601.0);
}

TEST(SecLookupStepped, BoundaryRulesOfTheThreeSearches) {
    sections(1, {0.0, 5.0, 10.0});
    SAREAT(1, 1) = SAREAB(1, 1) = 3.0;
    SAREAT(1, 2) = SAREAB(1, 2) = 4.0;
    SEMODT(1, 1) = 29000.0;
    SEMODT(1, 2) = 3600.0;
    MPSET1(1, 1) = 1;
    MPSET1(1, 2) = 2;
    MPSET2(1, 1) = 11;
    MPSET2(1, 2) = 12;
    SDEP1(1, 1) = 0.5;
    SDEP1(1, 2) = 0.7;
    ISTYP(1, 1) = 6;
    ISTYP(1, 2) = 8;
    // Interpolated and bottom search: a boundary belongs to the upper section.
    EXPECT_EQ(SECAREA(1, 1, 5.0), 3.0);
    // Just below the boundary the lookup must already have moved on to section 2.
    EXPECT_EQ(SECAREA(1, 1, 5.0001), 4.0);
    EXPECT_EQ(SECDEPY(1, 1, 5.0), 0.5);
    EXPECT_EQ(SECDEPY(1, 1, 7.0), 0.7);
    EXPECT_EQ(SECTYPE(1, 1, 5.0), 6);
    EXPECT_EQ(SECTYPE(1, 1, -2.0), 6);
    EXPECT_EQ(SECTYPE(1, 1, 20.0), 8);
    // Top search: a boundary belongs to the lower section.
    struct Case {
        double s;
        double e;
        int m1, m2;
    } cases[] = {
        {-3.0, 29000.0, 1, 11}, {0.0, 29000.0, 1, 11}, {4.999, 29000.0, 1, 11},
        {5.0, 3600.0, 2, 12},   {10.0, 3600.0, 2, 12}, {11.9, 3600.0, 2, 12},
        {12.0, 3600.0, 2, 12},  {50.0, 3600.0, 2, 12},  // at or beyond 1.2*PLEN: the last section
    };
    // GTOP(1) is not set here, so the positions count from zero. The three routines share the
    // search but read SEMODT, MPSET1 and MPSET2, and must therefore change section at the same
    // position.
    for (const auto& c : cases) {
        EXPECT_EQ(SECRVAL(1, 1, c.s), c.e) << "s = " << c.s;
        EXPECT_EQ(SECMPHY(1, 1, c.s), c.m1) << "s = " << c.s;
        EXPECT_EQ(SECMPHZ(1, 1, c.s), c.m2) << "s = " << c.s;
    }
}

TEST(SecLookupDiameter, ZeroDiameterTakesTheLastSectionsTop) {
    sections(1, {0.0, 4.0, 10.0});
    SDIAT(1, 2) = 0.6;
    SDIAB(1, 2) = 0.8;
    // Section 1 has no diameter, and 4.0 still belongs to it as the upper section, so all four
    // positions take the 0.6 from the top of section 2.
    for (double s : {-1.0, 0.0, 2.0, 4.0}) EXPECT_EQ(SECDIA(1, 1, s), 0.6) << "s = " << s;
    EXPECT_EQ(SECDIA(1, 1, 7.0), 0.6 + 3.0 * ((0.8 - 0.6) / 6.0));
    // The bound is the single-precision 1e-5.
    SDIAT(1, 1) = SDIAB(1, 1) = 9.9999998e-6;
    // Both test values lie below a double 1e-5, but the single-precision bound is about
    // 9.99999975e-6. The first value is above it and is kept; the second is below it and is
    // replaced by 0.6.
    EXPECT_EQ(SECDIA(1, 1, 2.0), 9.9999998e-6);
    SDIAT(1, 1) = SDIAB(1, 1) = 9.9999997e-6;
    EXPECT_EQ(SECDIA(1, 1, 2.0), 0.6);
}

TEST(SecLookupSentinel, StoredOnceAndSectionOneIntact) {
    // The table is filled by hand because SECSENT copies from it and so must run after the columns
    // are set.
    NSECT(3) = 20;
    PLEN(3) = 40.0;
    for (int j = 1; j <= 20; ++j) {
        SECTOP(3, j) = 2.0 * (j - 1);
        SECBOT(3, j) = 2.0 * j;
        SEI1T(3, j) = 100.0 + j;
        SEI1B(3, j) = 200.0 + j;
        SEI2T(3, j) = 300.0 + j;
        SEI2B(3, j) = 400.0 + j;
        SEMODT(3, j) = 1000.0 + j;
        MPSET1(3, j) = j;
    }
    SECSENT(3);
    EXPECT_EQ(SECTOP(3, 21), double(1.2f) * 40.0);
    // The factor is a float widened to double, so the sentinel lies slightly beyond 48. A double
    // 1.2 would fail here.
    EXPECT_EQ(SECTOP(3, 21), 1.2000000476837158 * 40.0);
    EXPECT_EQ(SEI1T(3, 21), 120.0);
    EXPECT_EQ(SEI2T(3, 21), 320.0);
    EXPECT_EQ(SECTOP(3, 1), 0.0);
    EXPECT_EQ(SEI1T(3, 1), 101.0);
    EXPECT_EQ(SEI2T(3, 1), 301.0);
    EXPECT_EQ(SECEI1(3, 3, 1.0), 101.0 + 1.0 * ((201.0 - 101.0) / 2.0));
    // 45 is below the pile's end at 40, so the result is the bottom value of section 20, not the
    // copied top value 320.
    EXPECT_EQ(SECEI2(3, 3, 45.0), 420.0);
    EXPECT_EQ(SECRVAL(3, 3, 39.0), 1020.0);
    // 47 lies between the pile's end and the sentinel near 48 and still belongs to section 20.
    EXPECT_EQ(SECMPHY(3, 3, 47.0), 20);
    // The sentinel and the slot copies follow PLEN and the table when stored again.
    PLEN(3) = 50.0;
    SEI1T(3, 20) = 7.0;
    // Changing PLEN or the table does not move the stored sentinel; that takes another call.
    SECSENT(3);
    EXPECT_EQ(SECTOP(3, 21), double(1.2f) * 50.0);
    EXPECT_EQ(SEI1T(3, 21), 7.0);
}

TEST(SecLookupSentinel, LookupsWriteNothing) {
    sections(1, {0.0, 5.0, 10.0});
    // Set after sections() has stored the real sentinel, and to values no call would store, so
    // that any rewrite by a lookup shows.
    SECTOP(1, 3) = -1.0;  // a sentinel slot the lookups must leave alone
    SEI1T(1, 3) = -2.0;
    SECEI1(1, 1, 3.0);
    SECRVAL(1, 1, 3.0);
    SECDIA(1, 1, 3.0);
    EXPECT_EQ(SECTOP(1, 3), -1.0);
    EXPECT_EQ(SEI1T(1, 3), -2.0);
}

TEST(SecLookupStepped, UnfilledDepthColumnsGiveZero) {
    sections(1, {0.0, 5.0, 10.0});
    // The positions lie above the head, on each boundary, inside a section and beyond the end, so
    // no branch of the search may return anything but zero.
    for (double s : {-1.0, 0.0, 5.0, 7.5, 10.0, 15.0}) {
        EXPECT_EQ(SECTYPE(1, 1, s), 0);
        EXPECT_EQ(SECDEPY(1, 1, s), 0.0);
        EXPECT_EQ(SECDEPZ(1, 1, s), 0.0);
    }
}

TEST(SecLookupDegenerate, ZeroLengthSectionGivesItsTopValue) {
    sections(1, {0.0, 0.0, 10.0});
    SI1T(1, 1) = 2.0;
    SI1B(1, 1) = 3.0;
    SI1T(1, 2) = 4.0;
    SI1B(1, 2) = 6.0;
    // Dividing by the zero length would give infinity, and multiplying that by the zero distance
    // gives NaN, so the lookup must return the top value without interpolating.
    const double v = SECIY(1, 1, 0.0);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(v, 2.0);
    // The section of zero length does not disturb the next one: 4.0 + 5.0 * (2.0 / 10.0) = 5.0.
    EXPECT_EQ(SECIY(1, 1, 5.0), 5.0);
}

TEST(SecLookupDegenerate, PropertySetWithoutSections) {
    PLEN(5) = 10.0;
    // NSECT(5) is left at zero, so the sentinel goes into slot 1, where section 1 would start. The
    // lookups must then still return what slot 1 holds: 0.3, 7.0 and 4 where it was filled, and
    // zero for the area and type, which were not.
    SECSENT(5);
    SDIAT(5, 1) = 0.3;
    SEMODT(5, 1) = 7.0;
    MPSET1(5, 1) = 4;
    EXPECT_EQ(SECTOP(5, 1), double(1.2f) * 10.0);
    EXPECT_EQ(SECDIA(5, 5, 2.0), 0.3);
    EXPECT_EQ(SECAREA(5, 5, 2.0), 0.0);
    EXPECT_EQ(SECTYPE(5, 5, 2.0), 0);
    EXPECT_EQ(SECRVAL(5, 5, 2.0), 7.0);
    EXPECT_EQ(SECMPHY(5, 5, 20.0), 4);
}

}  // namespace
}  // namespace kesta
