// The flat-shell element routine: patch tests on 2 x 2 meshes of eight-node
// elements (solved with the frontal solver, stresses recovered from the
// element records), strain energy against its closed form, rigid-body
// modes, the drilling term of a square element, nodal springs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/records.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

constexpr double E = 2.0e7, NU = 0.3, H = 0.25;

// The two-point rule in double precision: the patch tests are exact with
// it; with the single-precision abscissae of GAUSSPW a quadratic integrand
// is integrated to about 1e-8 only.
void exact_rule() {
    GPOS(1) = -1.0 / std::sqrt(3.0);
    GPOS(2) = 1.0 / std::sqrt(3.0);
}

// A single eight-node element on the given corners.
void one_element(std::vector<std::vector<test::Pt>> corners) {
    test::clear_model();
    test::CornerGrid g;
    g.c = std::move(corners);
    test::lattice_mesh8(1, 1, g);
    test::one_material(E, NU, H);
    NGAUS = 2;
    GAUSSPW();
    test::PlateFiles::fixed_values();
}

// Six nodal values of a displacement field at (x, y).
using Field = std::function<std::array<double, 6>(double, double)>;

void mesh(const test::CornerGrid& g, int ngaus = 2) {
    test::clear_model();
    test::lattice_mesh8(2, 2, g);
    test::one_material(E, NU, H);
    NGAUS = ngaus;
    GAUSSPW();
    test::PlateFiles::fixed_values();
}

bool boundary(int n) {
    // Lattice of the 2 x 2 mesh: rows of 5, 3, 5, 3, 5 nodes.
    const int row_start[5] = {1, 6, 9, 14, 17};
    const int row_len[5] = {5, 3, 5, 3, 5};
    for (int r = 0; r < 5; ++r) {
        if (n < row_start[r] || n >= row_start[r] + row_len[r]) continue;
        return r == 0 || r == 4 || n == row_start[r] || n == row_start[r] + row_len[r] - 1;
    }
    return false;
}

void set_field(SlabNodal& u, const Field& f) {
    u.fill(0.0);
    for (int n = 1; n <= NPOIN; ++n) {
        const auto v = f(XYNODE(n, 1), XYNODE(n, 2));
        for (int k = 1; k <= 6; ++k) u((n - 1) * 6 + k) = v[static_cast<std::size_t>(k - 1)];
    }
}

// Every node restrained: the freedoms in `free_inside` are free at interior
// nodes, everything else is prescribed to the field.
void restrain(const Field& f, const std::array<bool, 6>& free_inside) {
    NVFIX = NPOIN;
    for (int n = 1; n <= NPOIN; ++n) {
        NODF(n) = n;
        const auto v = f(XYNODE(n, 1), XYNODE(n, 2));
        for (int k = 1; k <= 6; ++k) {
            const bool fr = !boundary(n) && free_inside[static_cast<std::size_t>(k - 1)];
            CODF(n, k) = fr ? 0 : 1;
            FIXVAL(n, k) = fr ? 0.0 : v[static_cast<std::size_t>(k - 1)];
        }
    }
}

// Area of the mesh from its boundary corners (straight outer sides).
double outline_area(const test::CornerGrid& g) {
    const test::Pt ring[8] = {g.c[0][0], g.c[1][0], g.c[2][0], g.c[2][1], g.c[2][2], g.c[1][2], g.c[0][2], g.c[0][1]};
    double a = 0.0;
    for (int i = 0; i < 8; ++i) {
        const test::Pt& p = ring[i];
        const test::Pt& q = ring[(i + 1) % 8];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5;
}

// u . K u summed over the elements, from the internal forces at u.
double strain_energy(const Field& f) {
    set_field(ASDIS, f);
    TSDIS.fill(0.0);
    for (int e = 1; e <= NELEM; ++e) ELOAD.row(e).fill(0.0);
    int ierr = 0;
    io::rewind_records(F_PLREC);
    SLABSTIF(ierr);
    EXPECT_EQ(ierr, 0);
    double w = 0.0;
    for (int e = 1; e <= NELEM; ++e)
        for (int r = 1; r <= NEVAB; ++r) w -= ELOAD(e, r) * ASDIS((ELNODE(e, (r - 1) / 6 + 1) - 1) * 6 + (r - 1) % 6 + 1);
    return w;
}

// Stress vector at every Gauss point from the element records and DISP.
std::vector<std::array<double, 8>> recovered_stresses(const SlabNodal& u) {
    std::vector<std::array<double, 8>> out;
    EXPECT_TRUE(io::rewind_records(F_PLREC));
    for (int e = 1; e <= NELEM; ++e) {
        EXPECT_TRUE(io::read_record(F_PLREC, &SRREC, sizeof(SRREC)));
        for (int g = 1; g <= NGAUS * NGAUS; ++g) {
            std::array<double, 8> s{};
            for (int p = 1; p <= NNODE; ++p) {
                const int base = (ELNODE(e, p) - 1) * 6;
                for (int i = 1; i <= 3; ++i)
                    for (int d = 1; d <= 2; ++d) s[static_cast<std::size_t>(i - 1)] += SRREC.DBM(g, (p - 1) * 2 + d, i) * u(base + d);
                for (int i = 1; i <= 5; ++i)
                    for (int d = 1; d <= 3; ++d)
                        s[static_cast<std::size_t>(2 + i)] += SRREC.DBP(g, (p - 1) * 3 + d, i) * u(base + 2 + d);
            }
            out.push_back(s);
        }
    }
    return out;
}

// Solves the patch with the boundary prescribed; returns the interior error.
double solve_patch(const Field& f, const std::array<bool, 6>& free_inside) {
    restrain(f, free_inside);
    ASDIS.fill(0.0);
    TSDIS.fill(0.0);
    for (int e = 1; e <= NELEM; ++e) ELOAD.row(e).fill(0.0);
    MAXFRONT = 60;
    int ierr = 0, singular = 0;
    io::rewind_records(F_PLREC);
    SLABSTIF(ierr);
    EXPECT_EQ(ierr, 0);
    FRSOLVE(DSDIS, REACT, ierr, singular);
    EXPECT_EQ(ierr, 0);
    SlabNodal exact;
    exact.size_to(NPOIN * 6);
    set_field(exact, f);
    double err = 0.0;
    for (int v = 1; v <= NPOIN * 6; ++v) err = std::max(err, std::fabs(DSDIS(v) - exact(v)));
    return err;
}

TEST(SlabStifPatch, LinearMembraneFieldIsReproducedWithConstantStress) {
    test::PlateFiles files;
    const test::CornerGrid g = test::distorted_grid(0.06);
    mesh(g);
    exact_rule();
    const double a = 1e-4, b = 2e-4, c = -1e-4, d = -2e-4, ee = 3e-4, ff = 1.5e-4;
    const Field f = [=](double x, double y) { return std::array<double, 6>{a + b * x + c * y, d + ee * x + ff * y, 0, 0, 0, 0}; };
    const double err = solve_patch(f, {true, true, false, false, false, false});
    EXPECT_LT(err, 1e-12 * 1e-3);
    // Plane stress from the strains ex = b, ey = ff, gxy = c + ee.
    const double k = E / (1 - NU * NU);
    const double sx = k * (b + NU * ff), sy = k * (ff + NU * b), sxy = k * (1 - NU) / 2 * (c + ee);
    for (const auto& s : recovered_stresses(DSDIS)) {
        EXPECT_NEAR(s[0], sx, 1e-9 * std::fabs(sx));
        EXPECT_NEAR(s[1], sy, 1e-9 * std::fabs(sx));
        EXPECT_NEAR(s[2], sxy, 1e-9 * std::fabs(sx));
        for (int i = 3; i < 8; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], 0.0);
    }
    // Strain energy: thickness x area x strains . stresses.
    const double w = strain_energy(f);
    EXPECT_NEAR(w, H * outline_area(g) * (b * sx + ff * sy + (c + ee) * sxy), 1e-10 * w);
}

TEST(SlabStifPatch, ConstantCurvatureGivesConstantMomentAndNoShear) {
    test::PlateFiles files;
    const test::CornerGrid g = test::skewed_grid();
    mesh(g);
    // w = w0 + p x + q y + (A x^2 + B y^2) / 2 + C x y with rotations equal
    // to its slopes: no shear, curvatures kx = -A, ky = -B, kxy = -2 C.
    const double w0 = 0.01, p = 1e-3, q = -2e-3, A = 4e-4, B = -1e-4, C = 2.5e-4;
    const Field f = [=](double x, double y) {
        return std::array<double, 6>{0, 0, w0 + p * x + q * y + (A * x * x + B * y * y) / 2 + C * x * y,
                                     p + A * x + C * y, q + B * y + C * x, 0};
    };
    const double err = solve_patch(f, {false, false, true, true, true, false});
    EXPECT_LT(err, 1e-12 * 0.02);
    const double Db = E * H * H * H / (12 * (1 - NU * NU));
    const double kx = -A, ky = -B, kxy = -2 * C;
    const double mx = Db * (kx + NU * ky), my = Db * (ky + NU * kx), mxy = Db * (1 - NU) / 2 * kxy;
    for (const auto& s : recovered_stresses(DSDIS)) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], 0.0);
        EXPECT_NEAR(s[3], mx, 1e-9 * std::fabs(mx));
        EXPECT_NEAR(s[4], my, 1e-9 * std::fabs(mx));
        EXPECT_NEAR(s[5], mxy, 1e-9 * std::fabs(mx));
        EXPECT_NEAR(s[6], 0.0, 1e-9 * std::fabs(mx));
        EXPECT_NEAR(s[7], 0.0, 1e-9 * std::fabs(mx));
    }
    const double w = strain_energy(f);
    EXPECT_NEAR(w, outline_area(g) * (kx * mx + ky * my + kxy * mxy), 1e-10 * w);
}

TEST(SlabStifPatchDeckRule, LinearMembraneFieldToTheAccuracyOfTheRule) {
    test::PlateFiles files;
    mesh(test::distorted_grid(0.06));
    const Field f = [](double x, double y) { return std::array<double, 6>{0, 2e-4 * x - 1e-4 * y, 0, 0, 0, 0}; };
    EXPECT_LT(solve_patch(f, {true, true, false, false, false, false}), 1e-7 * 2e-4 * 2.0);
}

struct RigidMode {
    const char* name;
    std::array<double, 6> (*f)(double, double);
};

class SlabStifRigid : public ::testing::TestWithParam<RigidMode> {};

TEST_P(SlabStifRigid, GivesNoForces) {
    test::PlateFiles files;
    mesh(test::distorted_grid(0.06));
    set_field(ASDIS, [](double x, double y) { return GetParam().f(x, y); });
    // Half of the displacement as accumulated, half as the step increment.
    for (int v = 1; v <= NPOIN * 6; ++v) {
        TSDIS(v) = 0.5 * ASDIS(v);
        ASDIS(v) -= TSDIS(v);
    }
    for (int e = 1; e <= NELEM; ++e) ELOAD.row(e).fill(0.0);
    int ierr = 0;
    SLABSTIF(ierr);
    ASSERT_EQ(ierr, 0);
    double kmax = 0.0;
    for (int e = 1; e <= NELEM; ++e)
        for (int i = 1; i <= NEVAB; ++i)
            for (int j = 1; j <= NEVAB; ++j) kmax = std::max(kmax, std::fabs(ESTIF(e, i, j)));
    for (int e = 1; e <= NELEM; ++e)
        for (int r = 1; r <= NEVAB; ++r) EXPECT_NEAR(ELOAD(e, r), 0.0, 1e-12 * kmax) << e << " " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SlabStifRigid,
    ::testing::Values(RigidMode{"TranslationX", [](double, double) { return std::array<double, 6>{1, 0, 0, 0, 0, 0}; }},
                      RigidMode{"TranslationY", [](double, double) { return std::array<double, 6>{0, 1, 0, 0, 0, 0}; }},
                      // In-plane rotation; the drilling freedom is a spring of its own.
                      RigidMode{"RotationZ", [](double x, double y) { return std::array<double, 6>{-y, x, 0, 0, 0, 0}; }},
                      RigidMode{"TranslationZ", [](double, double) { return std::array<double, 6>{0, 0, 1, 0, 0, 0}; }},
                      RigidMode{"TiltX", [](double x, double) { return std::array<double, 6>{0, 0, x, 1, 0, 0}; }},
                      RigidMode{"TiltY", [](double, double y) { return std::array<double, 6>{0, 0, y, 0, 1, 0}; }}),
    [](const ::testing::TestParamInfo<RigidMode>& i) { return std::string(i.param.name); });

TEST(SlabStif, DrillingEntriesOfASquareElement) {
    test::PlateFiles files;
    one_element({{{0.0, 0.0}, {0.0, 2.0}}, {{2.0, 0.0}, {2.0, 2.0}}});
    int ierr = 0;
    SLABSTIF(ierr);
    ASSERT_EQ(ierr, 0);
    // Polar moment of the 2 x 2 square by the 2 x 2 rule: four points at
    // distance^2 2 g^2, weight 1 each; G = E / (2 (1 + nu)).
    const double gp = 0.5773502588272095;
    const double kdr = 4 * 2 * gp * gp * (E * 0.5 / (NU + 1.0)) / H;
    const double s = gp, t = gp;
    const double SI[4] = {-1, 1, 1, -1}, TI[4] = {-1, -1, 1, 1};
    double N[8];
    for (int i = 0; i < 4; ++i) N[i] = (1 + s * SI[i]) * (1 + t * TI[i]) * (s * SI[i] + t * TI[i] - 1) / 4;
    N[4] = (1 - s * s) * (1 - t) / 2;
    N[5] = (1 + s) * (1 - t * t) / 2;
    N[6] = (1 - s * s) * (1 + t) / 2;
    N[7] = (1 - s) * (1 - t * t) / 2;
    double sum = 0.0;
    for (int p = 1; p <= 8; ++p) {
        const double d = ESTIF(1, (p - 1) * 6 + 6, (p - 1) * 6 + 6);
        EXPECT_NEAR(d, N[p - 1] * kdr, 1e-9 * kdr) << p;
        sum += d;
        // No coupling of the drilling freedom.
        for (int c = 1; c <= NEVAB; ++c) {
            if (c != (p - 1) * 6 + 6) {
                EXPECT_EQ(ESTIF(1, (p - 1) * 6 + 6, c), 0.0);
            }
        }
    }
    EXPECT_LT(ESTIF(1, 6, 6), 0.0);
    EXPECT_LT(ESTIF(1, 12, 12), 0.0);
    EXPECT_GT(ESTIF(1, 18, 18), 0.0);
    EXPECT_LT(ESTIF(1, 24, 24), 0.0);
    EXPECT_NEAR(sum, kdr, 1e-9 * kdr);
}

TEST(SlabStif, NodalSpringsActOnceEachAndTheirNodesAreRestored) {
    test::PlateFiles files;
    mesh(test::distorted_grid(0.0));
    set_field(ASDIS, [](double x, double y) { return std::array<double, 6>{x, y, 1, 2, 3, 4}; });
    int ierr = 0;
    SLABSTIF(ierr);
    std::vector<double> k0, f0;
    for (int e = 1; e <= NELEM; ++e)
        for (int r = 1; r <= NEVAB; ++r) {
            k0.push_back(ESTIF(e, r, r));
            f0.push_back(ELOAD(e, r));
        }
    // Node 11 (the centre) belongs to all four elements; two records for it.
    const int centre = 11;
    NNSTI = 2;
    PKNNOD(1) = centre;
    PKNNOD(2) = centre;
    for (int k = 1; k <= 6; ++k) {
        PKNVAL(1, k) = 100.0 * k;
        PKNVAL(2, k) = 1.0 * k;
    }
    for (int e = 1; e <= NELEM; ++e) ELOAD.row(e).fill(0.0);
    SLABSTIF(ierr);
    ASSERT_EQ(ierr, 0);
    std::array<double, 6> dk{}, df{};
    for (int e = 1; e <= NELEM; ++e)
        for (int p = 1; p <= NNODE; ++p) {
            if (ELNODE(e, p) != centre) continue;
            for (int k = 1; k <= 6; ++k) {
                const int r = (p - 1) * 6 + k;
                const auto at = static_cast<std::size_t>((e - 1) * NEVAB + r - 1);
                dk[static_cast<std::size_t>(k - 1)] += ESTIF(e, r, r) - k0[at];
                df[static_cast<std::size_t>(k - 1)] += ELOAD(e, r) - f0[at];
            }
        }
    for (int k = 1; k <= 6; ++k) {
        const double u = ASDIS((centre - 1) * 6 + k);
        EXPECT_NEAR(dk[static_cast<std::size_t>(k - 1)], 101.0 * k, 1e-6) << k;
        EXPECT_NEAR(df[static_cast<std::size_t>(k - 1)], -101.0 * k * u, 1e-6) << k;
    }
    EXPECT_EQ(PKNNOD(1), centre);
    EXPECT_EQ(PKNNOD(2), centre);
}

TEST(SlabStif, ClockwiseElementStopsTheElementPass) {
    test::PlateFiles files;
    // Corner grid mirrored in x: the element runs clockwise.
    one_element({{{2.0, 0.0}, {2.0, 2.0}}, {{0.0, 0.0}, {0.0, 2.0}}});
    int ierr = 0;
    SLABSTIF(ierr);
    EXPECT_EQ(ierr, IERR_PLATE);
    EXPECT_NE(files.printed().find(" ELEMENT NUMBER     1"), std::string::npos);
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// Springs spread over an element, at a point and along a side: the added
// diagonal entries of the freedom sum to the spring's integral (area,
// 1 and side length), and each comes with its force at the displacement.
struct SpringCase {
    const char* name;
    void (*set)();
    double total;  // expected sum of the added diagonal entries of freedom 3
};

class SlabStifSprings : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SlabStifSprings, AddUpToTheirIntegral) {
    test::PlateFiles files;
    // A parallelogram of area 6 with sides 3 and sqrt(4.25).
    one_element({{{0.0, 0.0}, {0.5, 2.0}}, {{3.0, 0.0}, {3.5, 2.0}}});
    set_field(ASDIS, [](double, double) { return std::array<double, 6>{0, 0, 0.5, 0, 0, 0}; });
    int ierr = 0;
    SLABSTIF(ierr);
    std::vector<double> k0, f0;
    for (int p = 1; p <= 8; ++p) {
        k0.push_back(ESTIF(1, (p - 1) * 6 + 3, (p - 1) * 6 + 3));
        f0.push_back(ELOAD(1, (p - 1) * 6 + 3));
    }
    GetParam().set();
    ELOAD.row(1).fill(0.0);
    SLABSTIF(ierr);
    ASSERT_EQ(ierr, 0);
    double dk = 0.0, df = 0.0;
    for (int p = 1; p <= 8; ++p) {
        dk += ESTIF(1, (p - 1) * 6 + 3, (p - 1) * 6 + 3) - k0[static_cast<std::size_t>(p - 1)];
        df += ELOAD(1, (p - 1) * 6 + 3) - f0[static_cast<std::size_t>(p - 1)];
    }
    EXPECT_NEAR(dk, GetParam().total, 1e-7 * GetParam().total);
    EXPECT_NEAR(df, -0.5 * GetParam().total, 1e-7 * GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SlabStifSprings,
    ::testing::Values(SpringCase{"Distributed",
                                 [] {
                                     NDSTI = 1;
                                     PKDELM(1) = 1;
                                     PKDVAL(1, 3) = 10.0;
                                 },
                                 10.0 * 6.0},
                      SpringCase{"Concentrated",
                                 [] {
                                     NCSTI = 1;
                                     KELPTK(1) = 1;
                                     PKCXY(1, 1) = 0.3;
                                     PKCXY(1, 2) = -0.6;
                                     PKCVAL(1, 3) = 40.0;
                                 },
                                 40.0},
                      SpringCase{"EdgeOne",
                                 [] {
                                     NESTI = 1;
                                     PKEINT(1, 1) = 1;
                                     PKEINT(1, 2) = 1;
                                     PKEINT(1, 3) = 3;
                                     for (int k = 1; k <= 3; ++k) PKEVAL(1, k) = 7.0;
                                 },
                                 7.0 * 3.0},
                      SpringCase{"EdgeTwo",
                                 [] {
                                     NESTI = 1;
                                     PKEINT(1, 1) = 1;
                                     PKEINT(1, 2) = 2;
                                     PKEINT(1, 3) = 3;
                                     for (int k = 1; k <= 3; ++k) PKEVAL(1, k) = 7.0;
                                 },
                                 7.0 * std::sqrt(4.25)}),
    [](const ::testing::TestParamInfo<SpringCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kesta
