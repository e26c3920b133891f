// The conversion of the stored input to internal units: English feet and
// per-foot values to inches, SI millimetres to metres, in two and three
// dimensions, with the conditional tables and the values that stay as read.
#include <gtest/gtest.h>

#include <set>

#include "model/input.h"
#include "run/steps.h"

namespace kesta {
namespace {

// These tests load the global input tables, run UNITCNV, which converts them in place, and compare
// single cells bit for bit. fill_input() gives the cells values computed from their indices and
// fills rows beyond the active counts, so a conversion that runs too far or hits a wrong column
// shows up. The checks rebuild the raw value with the same formula and then apply the expected
// factor, so a formula changed in fill_input() must be changed in the checks too. Two short tests
// set only the cells they need and leave the other tables as they were.
double ft(double x) { return x * 12.0; }

// An input with something in every converted table.
void fill_input(int iunits, int kantyp) {
    IUNITS = iunits;
    KANTYP = kantyp;
    CAPLEN = 10.0;
    CAPWID = 8.5;
    CAPTHK = 3.3;
    CAPDEQ = 7.1;
    CAPRSV = 2.0;
    NLCASE = 2;
    // The counts differ between the cases while three loads are filled in each. Load 3 of case 1
    // and loads 2 and 3 of case 2 must come through unchanged.
    NCLOAD(1) = 2;
    NCLOAD(2) = 1;
    for (int lc = 1; lc <= 2; ++lc)
        for (int i = 1; i <= 3; ++i)
            for (int k = 1; k <= 9; ++k) CLOADS(lc, i, k) = 100.0 * lc + 10.0 * i + k + 0.3;
    // Case 1 gives no point of definition, so its row has to stay as read although it is filled.
    KPTDEF(1) = 0;
    KPTDEF(2) = 1;
    for (int lc = 1; lc <= 2; ++lc)
        for (int k = 1; k <= 15; ++k) PTDATA(lc, k) = 1.1 * k + lc;
    NDLSET = 2;
    NDLSPT(1) = 2;
    NDLSPT(2) = 3;
    for (int s = 1; s <= 2; ++s)
        for (int k = 1; k <= 4; ++k) {
            DLSDEP(s, k) = 1.7 * k + s;
            DLSVAL(s, k) = 5.0 * k;
        }
    // The two counts differ so that NPILES shows which one was taken. Four rows are filled, more
    // than either count covers.
    NPIL2D = 2;
    NPIL3D = 3;
    for (int m = 1; m <= 4; ++m) {
        for (int k = 1; k <= 9; ++k) GRP2DIN(m, k) = 0.7 * k + m;
        for (int k = 1; k <= 14; ++k) GRP3DIN(m, k) = 0.9 * k + m;
    }
    NPROPI = 2;
    // The first property has one section and the second three, so each row must stop at its own
    // count. The third property lies beyond NPROPI.
    PRNSEC(1) = 1;
    PRNSEC(2) = 3;
    for (int p = 1; p <= 3; ++p) {
        PRLEN(p) = 40.0 + p + 0.1;
        for (int t = 1; t <= 4; ++t) {
            PRSTOP(p, t) = 10.0 * (t - 1) + 0.3 * p;
            PRSBOT(p, t) = 10.0 * t + 0.3 * p;
        }
    }
    NSECTI = 2;
    for (int s = 1; s <= 3; ++s) {
        for (int k = 1; k <= 37; ++k) SECVAL(s, k) = 610.0 + 3.7 * k + s;
        for (int k = 1; k <= 35; ++k) SECNLV(s, k) = 25.4 + 1.3 * k + s;
        // The bar tables are filled over their full length, with one negative column to show that
        // the sign survives the conversion.
        for (int j = 1; j <= MXBAR; ++j) {
            SECLP1(s, j, 1) = 100.0 + j;
            SECLP1(s, j, 2) = -200.0 - j;
            SECLP2(s, j, 1) = 300.7 + j;
            SECLP2(s, j, 2) = 400.1 - j;
            SECLS3(s, j) = 17.0 + j;
        }
    }
    NLAYERS = 3;
    // Codes 6 and 9 are the rock types in the checks, where the strength in column 2 is not
    // converted. The fourth layer repeats code 1 but lies beyond NLAYERS, so it must stay as read.
    const int codes[] = {1, 6, 9, 1};
    for (int L = 1; L <= 4; ++L) {
        LSOILI(L) = codes[L - 1];
        XTOPI(L) = 5.0 * (L - 1) + 0.1;
        XBOTI(L) = 5.0 * L + 0.1;
        for (int f = 1; f <= 2; ++f)
            for (int q = 1; q <= 10; ++q) SOILIN(L, f, q) = 120.0 + 10.0 * q + f + 0.01 * L;
    }
    // This switch and KPYIN, KPMULT and KSMOV below turn on the optional tables.
    // SwitchedOffTablesStay reverses them after the fill, so the data is present but must not be
    // touched.
    KPYOP = 1;
    NPYCUR = 2;
    for (int c = 1; c <= 3; ++c)
        for (int k = 0; k <= 3; ++k) PYDEPTH(c, k) = 2.5 * c + 0.1 * k;
    KPYIN = 1;
    NPYSET = 2;
    NPYINC(1, 0) = 2;
    NPYINC(2, 0) = 1;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 0; k <= 2; ++k) {
                PYINP(i, j, k) = 1.3 * i + 0.7 * j + 0.1 * k;
                if (k >= 1) PYINY(i, j, k) = 0.01 * k;
            }
    KPMULT = 1;
    NPMSET = 2;
    // Unequal counts catch a loop that uses one set's count for both. Six points are filled, so
    // each set has some beyond its count.
    PMNPT(1) = 3;
    PMNPT(2) = 5;
    for (int t = 1; t <= 3; ++t)
        for (int k = 1; k <= 6; ++k) {
            PMDEP(t, k) = 1.1 * k + t;
            PMP(t, k) = 0.5;
        }
    KSMOV = 1;
    NSMOV = 2;
    for (int k = 1; k <= 3; ++k) {
        SMDEP(k) = 3.3 * k;
        SMOVY(k) = 0.1 * k;
    }
}

TEST(UnitCnvEnglish, ThreeDimensionalInput) {
    fill_input(1, 3);
    int ierr = 0;
    UNITCNV(ierr);
    EXPECT_EQ(ierr, 0);

    EXPECT_EQ(CAPLEN, ft(10.0));
    EXPECT_EQ(CAPWID, ft(8.5));
    EXPECT_EQ(CAPTHK, ft(3.3));
    EXPECT_EQ(CAPDEQ, ft(7.1));
    EXPECT_EQ(CAPRSV, 2.0);

    // Concentrated loads: only the coordinates of the loads given.
    for (int lc = 1; lc <= 2; ++lc)
        for (int i = 1; i <= 3; ++i)
            for (int k = 1; k <= 9; ++k) {
                const double v = 100.0 * lc + 10.0 * i + k + 0.3;
                // Columns 7 to 9 hold coordinates. For example, CLOADS(1, 1, 7) is 117.3 and
                // becomes 1407.6, while CLOADS(1, 3, 7) stays at 137.3 because case 1 has only two
                // loads.
                const bool conv = k >= 7 && i <= NCLOAD(lc);
                EXPECT_EQ(CLOADS(lc, i, k), conv ? ft(v) : v) << lc << "," << i << "," << k;
            }
    // Point of definition: only for the case that gives one.
    for (int lc = 1; lc <= 2; ++lc)
        for (int k = 1; k <= 15; ++k) {
            const double v = 1.1 * k + lc;
            EXPECT_EQ(PTDATA(lc, k), (lc == 2 && k >= 13) ? ft(v) : v) << lc << "," << k;
        }
    for (int s = 1; s <= 2; ++s)
        for (int k = 1; k <= 4; ++k) {
            const double v = 1.7 * k + s;
            EXPECT_EQ(DLSDEP(s, k), k <= NDLSPT(s) ? ft(v) : v) << s << "," << k;
            EXPECT_EQ(DLSVAL(s, k), 5.0 * k);
        }
    // Piles in three dimensions; the two-dimensional rows stay.
    EXPECT_EQ(NPILES, 3);
    // These are the columns of a three-dimensional pile row that hold lengths; the other ten stay
    // as read.
    const std::set<int> c3 = {8, 9, 10, 14};
    for (int m = 1; m <= 4; ++m) {
        for (int k = 1; k <= 14; ++k) {
            const double v = 0.9 * k + m;
            EXPECT_EQ(GRP3DIN(m, k), (m <= 3 && c3.count(k)) ? ft(v) : v) << m << "," << k;
        }
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(GRP2DIN(m, k), 0.7 * k + m);
    }
    for (int p = 1; p <= 3; ++p) {
        const double len = 40.0 + p + 0.1;
        EXPECT_EQ(PRLEN(p), p <= 2 ? ft(len) : len);
        for (int t = 1; t <= 4; ++t) {
            // A section is converted only if both its property and its own number are within the
            // counts, so the first property changes in section 1 alone.
            const bool conv = p <= 2 && t <= PRNSEC(p);
            const double top = 10.0 * (t - 1) + 0.3 * p, bot = 10.0 * t + 0.3 * p;
            EXPECT_EQ(PRSTOP(p, t), conv ? ft(top) : top) << p << "," << t;
            EXPECT_EQ(PRSBOT(p, t), conv ? ft(bot) : bot) << p << "," << t;
        }
    }
    // Cross sections stay in English runs.
    EXPECT_EQ(SECVAL(1, 1), 610.0 + 3.7 + 1);
    EXPECT_EQ(SECVAL(2, 29), 610.0 + 3.7 * 29 + 2);
    EXPECT_EQ(SECNLV(1, 3), 25.4 + 1.3 * 3 + 1);
    // The raw value is -200 - 100 = -300, unchanged because section dimensions are already in
    // inches in English input.
    EXPECT_EQ(SECLP1(2, 100, 2), -300.0);

    // Soil layers.
    for (int L = 1; L <= 4; ++L) {
        const bool conv = L <= 3;
        const double top = 5.0 * (L - 1) + 0.1, bot = 5.0 * L + 0.1;
        EXPECT_EQ(XTOPI(L), conv ? ft(top) : top);
        EXPECT_EQ(XBOTI(L), conv ? ft(bot) : bot);
        const bool rock = LSOILI(L) == 6 || LSOILI(L) == 9;
        for (int f = 1; f <= 2; ++f)
            for (int q = 1; q <= 10; ++q) {
                const double v = 120.0 + 10.0 * q + f + 0.01 * L;
                double e = v;
                // The divisions by 12 are written one after another as in the expected conversion.
                // A single division by 1728 could round differently and fail the exact comparison.
                if (conv && q == 1) e = v / 12.0 / 12.0 / 12.0;
                // Rock layers keep column 2 as read, while columns 8 and 9 are divided for every
                // active layer, rock included.
                if (conv && q == 2 && !rock) e = v / 12.0 / 12.0;
                if (conv && (q == 8 || q == 9)) e = v / 12.0 / 12.0;
                EXPECT_EQ(SOILIN(L, f, q), e) << L << "," << f << "," << q;
            }
    }

    for (int c = 1; c <= 3; ++c)
        for (int k = 0; k <= 3; ++k) {
            const double v = 2.5 * c + 0.1 * k;
            // Only entry 0 of a curve is a depth to convert; entries 1 to 3 stay as read, as does
            // the whole of curve 3.
            EXPECT_EQ(PYDEPTH(c, k), (k == 0 && c <= 2) ? ft(v) : v) << c << "," << k;
        }
    // The conversion also sets NPYSETS from NPYSET; the test with the tables switched off shows
    // that this depends on the switch.
    EXPECT_EQ(NPYSETS, 2);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 0; k <= 2; ++k) {
                const double v = 1.3 * i + 0.7 * j + 0.1 * k;
                // Set 1 converts two depths and set 2 one, from NPYINC(i, 0). The values at k = 1
                // and 2 are not depths and stay.
                const bool conv = k == 0 && i <= 2 && j <= NPYINC(i, 0);
                EXPECT_EQ(PYINP(i, j, k), conv ? ft(v) : v) << i << "," << j << "," << k;
            }
    // Two reduction-factor sets, each converted over its own count.
    for (int t = 1; t <= 3; ++t)
        for (int k = 1; k <= 6; ++k) {
            const double v = 1.1 * k + t;
            const bool conv = t <= 2 && k <= PMNPT(t);
            EXPECT_EQ(PMDEP(t, k), conv ? ft(v) : v) << t << "," << k;
            EXPECT_EQ(PMP(t, k), 0.5);
        }
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(SMDEP(k), k <= 2 ? ft(3.3 * k) : 3.3 * k);
        // The movement values are not converted, only the depths at which they are given.
        EXPECT_EQ(SMOVY(k), 0.1 * k);
    }
}

TEST(UnitCnvEnglish, UnitWeightAndRockStrength) {
    IUNITS = 1;
    KANTYP = 3;
    NLAYERS = 2;
    LSOILI(1) = 1;
    LSOILI(2) = 9;
    SOILIN(1, 1, 1) = 120.0;
    SOILIN(1, 1, 2) = 1000.0;
    SOILIN(2, 1, 2) = 1000.0;
    int ierr = 0;
    UNITCNV(ierr);
    EXPECT_EQ(SOILIN(1, 1, 1), 120.0 / 12.0 / 12.0 / 12.0);
    // This is a check by hand: 120 / 1728 = 0.0694, so the factor itself is tested and not just
    // the repeated division.
    EXPECT_NEAR(SOILIN(1, 1, 1), 0.069444444444444, 1e-14);
    EXPECT_EQ(SOILIN(1, 1, 2), 1000.0 / 12.0 / 12.0);
    // Code 9 marks rock, so the strength stays at 1000, while the same number in layer 1 becomes
    // about 6.94.
    EXPECT_EQ(SOILIN(2, 1, 2), 1000.0);
}

TEST(UnitCnvEnglish, TwoDimensionalInput) {
    fill_input(1, 2);
    int ierr = 0;
    UNITCNV(ierr);
    EXPECT_EQ(NPILES, 2);
    // Two-dimensional pile rows have their own layout, with lengths in these four columns.
    const std::set<int> c2 = {2, 6, 7, 9};
    for (int m = 1; m <= 4; ++m) {
        for (int k = 1; k <= 9; ++k) {
            const double v = 0.7 * k + m;
            EXPECT_EQ(GRP2DIN(m, k), (m <= 2 && c2.count(k)) ? ft(v) : v) << m << "," << k;
        }
        for (int k = 1; k <= 14; ++k) EXPECT_EQ(GRP3DIN(m, k), 0.9 * k + m);
    }
    // Coordinates 7 and 8 of a load, 13 and 14 of the point.
    EXPECT_EQ(CLOADS(1, 1, 7), ft(100.0 + 10.0 + 7 + 0.3));
    EXPECT_EQ(CLOADS(1, 1, 8), ft(100.0 + 10.0 + 8 + 0.3));
    // Column 9 is a third coordinate and is converted only in three dimensions; the same holds for
    // column 15 of the point below.
    EXPECT_EQ(CLOADS(1, 1, 9), 100.0 + 10.0 + 9 + 0.3);
    EXPECT_EQ(PTDATA(2, 13), ft(1.1 * 13 + 2));
    EXPECT_EQ(PTDATA(2, 14), ft(1.1 * 14 + 2));
    EXPECT_EQ(PTDATA(2, 15), 1.1 * 15 + 2);
}

TEST(UnitCnvConditional, SwitchedOffTablesStay) {
    fill_input(1, 3);
    KPYOP = -1;
    KPYIN = 0;
    KPMULT = 0;
    KSMOV = 0;
    // The value 9 is a marker. It differs from NPYSET, so finding it afterwards proves that the
    // count was not copied while the table was off.
    NPYSETS = 9;
    int ierr = 0;
    UNITCNV(ierr);
    EXPECT_EQ(PYDEPTH(1, 0), 2.5);
    EXPECT_EQ(NPYSETS, 9);
    EXPECT_EQ(PYINP(1, 1, 0), 1.3 + 0.7);
    EXPECT_EQ(PMDEP(1, 1), 1.1 * 1 + 1);
    EXPECT_EQ(SMDEP(1), 3.3 * 1);
}

// Expected SI factor of nonlinear-section real r: 1e-3 for lengths, 1e-6 for
// areas, none for the others.
int nonlinear_kind(int r) {
    if ((r >= 1 && r <= 11) || r == 18 || r == 19 || r == 23 || r == 24 || r == 26 || r == 28)
        return 1;
    if (r == 17 || r == 22 || r == 27) return 2;
    return 0;
}

double si_expected(int kind, double v) {
    // Kind 1 is a length, kind 2 an area and kind 3 an inertia, from millimetres to metres. The
    // steps of 1000 are kept separate so that the rounding matches exactly.
    if (kind == 1) return v / 1000.0;
    if (kind == 2) return v / 1000.0 / 1000.0;
    if (kind == 3) return v / 1000.0 / 1000.0 / 1000.0 / 1000.0;
    return v;
}

void check_si_sections(bool three_d) {
    for (int s = 1; s <= 3; ++s) {
        const bool conv = s <= 2;
        for (int k = 1; k <= 37; ++k) {
            // Columns 19 to 36 repeat the layout of columns 1 to 18 for the bottom of the section.
            // Column 29 maps to 11 and is an inertia; column 37 belongs to neither half and stays
            // as read.
            const int t = k > 18 && k <= 36 ? k - 18 : k;  // top column of a bottom value
            int kind = 0;
            if (k <= 36 && t <= 8) kind = 1;
            if (k <= 36 && t == 10) kind = 2;
            // The second inertia, in columns 12 and 30, is converted only in three-dimensional
            // runs.
            if (k <= 36 && (t == 11 || (t == 12 && three_d))) kind = 3;
            const double v = 610.0 + 3.7 * k + s;
            EXPECT_EQ(SECVAL(s, k), conv ? si_expected(kind, v) : v) << s << "," << k;
        }
        for (int r = 1; r <= 35; ++r) {
            const double v = 25.4 + 1.3 * r + s;
            EXPECT_EQ(SECNLV(s, r), conv ? si_expected(nonlinear_kind(r), v) : v) << s << "," << r;
        }
        for (int j = 1; j <= MXBAR; ++j) {
            const double a = 100.0 + j, b = -200.0 - j, c = 300.7 + j, d = 400.1 - j;
            EXPECT_EQ(SECLP1(s, j, 1), conv ? a / 1000.0 : a);
            EXPECT_EQ(SECLP1(s, j, 2), conv ? b / 1000.0 : b);
            EXPECT_EQ(SECLP2(s, j, 1), conv ? c / 1000.0 : c);
            EXPECT_EQ(SECLP2(s, j, 2), conv ? d / 1000.0 : d);
            // The third bar table is not a length, so it must stay as read even for converted
            // sections.
            EXPECT_EQ(SECLS3(s, j), 17.0 + j);
        }
    }
}

TEST(UnitCnvSi, ThreeDimensionalInput) {
    fill_input(2, 3);
    int ierr = 0;
    UNITCNV(ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(NPILES, 3);
    // Lengths and soil values stay in SI runs.
    EXPECT_EQ(CAPLEN, 10.0);
    EXPECT_EQ(CLOADS(1, 1, 7), 100.0 + 10.0 + 7 + 0.3);
    EXPECT_EQ(GRP3DIN(1, 8), 0.9 * 8 + 1);
    EXPECT_EQ(PRLEN(1), 40.0 + 1 + 0.1);
    EXPECT_EQ(XTOPI(2), 5.0 * 1 + 0.1);
    EXPECT_EQ(SOILIN(1, 1, 1), 120.0 + 10.0 * 1 + 1 + 0.01 * 1);
    EXPECT_EQ(SOILIN(1, 2, 2), 120.0 + 10.0 * 2 + 2 + 0.01 * 1);
    EXPECT_EQ(PYDEPTH(1, 0), 2.5);
    EXPECT_EQ(PMDEP(2, 5), 1.1 * 5 + 2);
    EXPECT_EQ(SMDEP(2), 3.3 * 2);
    // The set count is copied in SI runs too, although the depths themselves need no conversion.
    EXPECT_EQ(NPYSETS, 2);
    check_si_sections(true);
}

TEST(UnitCnvSi, TwoDimensionalKeepsTheSecondAxis) {
    fill_input(2, 2);
    int ierr = 0;
    UNITCNV(ierr);
    EXPECT_EQ(NPILES, 2);
    // Passing false makes the check expect columns 12 and 30 in their original units.
    check_si_sections(false);
}

TEST(UnitCnvSi, PipeDiameter) {
    IUNITS = 2;
    KANTYP = 3;
    NSECTI = 1;
    SECVAL(1, 1) = 610.0;
    SECVAL(1, 19) = 610.0;
    SECVAL(1, 10) = 292247.0;
    SECVAL(1, 11) = 1.2993e10;
    int ierr = 0;
    UNITCNV(ierr);
    EXPECT_EQ(SECVAL(1, 1), 610.0 / 1000.0);
    EXPECT_NEAR(SECVAL(1, 1), 0.61, 1e-15);
    EXPECT_EQ(SECVAL(1, 19), 610.0 / 1000.0);
    EXPECT_EQ(SECVAL(1, 10), 292247.0 / 1000.0 / 1000.0);
    // Four divisions by 1000 take 1.2993e10 to 0.012993, the scale expected for an inertia in
    // metres to the fourth power.
    EXPECT_EQ(SECVAL(1, 11), 1.2993e10 / 1000.0 / 1000.0 / 1000.0 / 1000.0);
}

}  // namespace
}  // namespace kesta
