// The t-z shapes (TZDSCO, TZDSCL, TZDPSA, TZDPCL, TZDPNR), the one choice of
// shape by pile type and soil code (TZCHOOSE, TZSHAPE) and the evaluation of
// one curve at a movement (TZVALUE).  They write only their arguments.
#include "curves/axshape.h"

#include <array>

#include "input/units.h"
#include "model/criteria.h"
#include "model/input.h"

namespace kesta {

namespace {

using Ten = std::array<double, NTZPT>;

// Movements as multiples of the diameter shared by the drilled-shaft shapes.
constexpr Ten ZDRILL{0.0,           double(0.001f), double(0.002f), double(0.003f),
                     double(0.005f), double(0.006f), double(0.008f), double(0.012f),
                     double(0.016f), double(0.1f)};
// Peaks at 0.965 of TMAX at 0.012 D and then softens slightly, so the full TMAX is not reached.
constexpr Ten TDSCO{0.0,            double(0.335f), double(0.58f), double(0.72f),
                    double(0.86f),  double(0.91f),  double(0.95f), double(0.965f),
                    double(0.96f),  double(0.95f)};
// Peaks at 0.955 at 0.008 D and falls to 0.835 at the last point, a stronger softening than in the
// cohesionless table.
constexpr Ten TDSCL{0.0,            double(0.51f),  double(0.72f), double(0.90f),
                    double(0.925f), double(0.945f), double(0.955f), double(0.925f),
                    double(0.90f),  double(0.835f)};

// Driven pile in clay and rock: movements in inches (SI: times 0.0254).
constexpr Ten ZDPCL_EN{0.0,           double(0.01f), double(0.02f), double(0.04f),
                       double(0.06f), double(0.08f), double(0.12f), double(0.16f),
                       double(0.5f),  double(10.0f)};
// Reaches TMAX at 0.08 in, then drops to a residual of 0.93 that holds from 0.16 in to the last
// point.
constexpr Ten TDPCL{0.0,           double(0.18f), double(0.38f), double(0.79f),
                    double(0.97f), double(1.0f),  double(0.97f), double(0.93f),
                    double(0.93f), double(0.93f)};

// Driven pile normalised by the diameter (user-curve and elastic-subgrade layers).
constexpr Ten ZDPNR{0.0,            double(0.0016f), double(0.0031f), double(0.0057f),
                    double(0.008f), double(0.01f),   double(0.02f),   double(0.03f),
                    double(0.05f),  double(0.1f)};
// Reaches TMAX at 0.01 D and keeps 0.8 of it from 0.02 D on.
constexpr Ten TDPNR{0.0,           double(0.3f), double(0.5f), double(0.75f),
                    double(0.9f),  double(1.0f), double(0.8f), double(0.8f),
                    double(0.8f),  double(0.8f)};

// Driven pile in sand: movements in inches.
constexpr Ten ZDPSA{0.0,           double(0.01f), double(0.02f), double(0.04f),
                    double(0.06f), double(0.08f), double(0.12f), double(0.16f),
                    double(0.5f),  double(2.5f)};

// Points (scale x z, tmax x t).
void scaled(const Ten& z, double zscale, const Ten& t, double tmax, CurvePts T, CurvePts Z) {
    // The inputs come as movements then resistances, but the outputs as T then Z. Both outputs
    // have the same type, so a swapped call would still compile.
    for (int i = 0; i < NTZPT; ++i) {
        Z[static_cast<std::size_t>(i)] = zscale * z[static_cast<std::size_t>(i)];
        T[static_cast<std::size_t>(i)] = t[static_cast<std::size_t>(i)] * tmax;
    }
}

// Initial stiffness of the sand curve (lb/ft^2 per inch) from the friction
// angle in degrees.
double sand_kz(double phi) {
    // The slopes join the flat steps to within rounding: at 31 degrees 6000 + 1333.3 * 3 = 9999.9,
    // next to 10000. At 30 degrees the result is about 8667.
    const double slope = double(1333.3f);
    if (phi <= 28.0) return 6000.0;
    if (phi <= 31.0) return 6000.0 + slope * (phi - 28.0);
    if (phi <= 32.0) return 10000.0;
    if (phi <= 34.0) return 10000.0 + slope * (phi - 32.0);
    if (phi <= 35.0) return 14000.0;
    if (phi <= 38.0) return 14000.0 + slope * (phi - 35.0);
    return 18000.0;
}

}  // namespace

void TZDSCO(double D, double TMAX, CurvePts T, CurvePts Z) { scaled(ZDRILL, D, TDSCO, TMAX, T, Z); }

void TZDSCL(double D, double TMAX, CurvePts T, CurvePts Z) { scaled(ZDRILL, D, TDSCL, TMAX, T, Z); }

void TZDPCL(double TMAX, CurvePts T, CurvePts Z) {
    // The table is in inches, so SI runs convert the movements to metres; the diameter plays no
    // part in this shape.
    scaled(ZDPCL_EN, IUNITS == 2 ? INCH_M : 1.0, TDPCL, TMAX, T, Z);
}

void TZDPNR(double D, double TMAX, CurvePts T, CurvePts Z) { scaled(ZDPNR, D, TDPNR, TMAX, T, Z); }

void TZDPSA(double& TMAX, double PHI, CurvePts T, CurvePts Z) {
    // TMAX is a divisor in both branches below. The replacement goes back through the reference,
    // so the caller continues with 0.001.
    if (TMAX <= double(1e-15f)) TMAX = double(0.001f);
    const double kz = sand_kz(PHI);
    T[0] = 0.0;
    Z[0] = 0.0;
    if (IUNITS == 2) {
        const double f = double(20.88f);
        // Converts kPa to lb/ft^2 to match kz, with movements kept in inches until stored. For
        // TMAX = 50 and 30 degrees, the point at 0.12 in gives about 521 lb/ft^2, which divided by
        // 20.88 is about 25 kPa.
        const double tm = f * TMAX;
        for (std::size_t i = 1; i < NTZPT; ++i) {
            const double zi = ZDPSA[i];
            T[i] = zi / (zi / tm + 1.0 / kz) / f;
            Z[i] = INCH_M * zi;
        }
    } else {
        for (std::size_t i = 1; i < NTZPT; ++i) {
            const double zi = ZDPSA[i];
            Z[i] = zi;
            // The 144 turns kz from lb/ft^2 into psi per inch. With TMAX = 10 and kz = 10000, a
            // movement of 0.16 in gives 0.16 / (0.016 + 0.0144) = 5.26; T approaches TMAX without
            // reaching it.
            T[i] = zi / (zi / TMAX + 144.0 / kz);
        }
    }
}

TZShape TZCHOOSE(int KPTYPE, int code, double PHI) {
    // With other types rejected first, a false driven below can only mean a drilled shaft.
    if (KPTYPE != 1 && KPTYPE != 2) return TZShape::NONE;
    const bool driven = KPTYPE == 1;
    switch (soil::criterion(code).axial.tz) {
        case soil::TzCurve::SAND: return driven ? TZShape::DPSA : TZShape::DSCO;
        case soil::TzCurve::CLAY: return driven ? TZShape::DPCL : TZShape::DSCL;
        case soil::TzCurve::USER:
            if (driven) return TZShape::DPNR;
            return PHI > 1.0 ? TZShape::DSCO : TZShape::DSCL;
        case soil::TzCurve::ELASTIC: return driven ? TZShape::DPNR : TZShape::DSCL;
        case soil::TzCurve::UNSET:
        case soil::TzCurve::NONE: break;
    }
    return TZShape::NONE;
}

// Only the DPSA shape can change TMAX, since the others take it by value, and only DPSA uses PHI.
void TZSHAPE(TZShape shape, double D, double& TMAX, double PHI, CurvePts T, CurvePts Z) {
    switch (shape) {
        case TZShape::DSCO:
            TZDSCO(D, TMAX, T, Z);
            break;
        case TZShape::DSCL:
            TZDSCL(D, TMAX, T, Z);
            break;
        case TZShape::DPSA:
            TZDPSA(TMAX, PHI, T, Z);
            break;
        case TZShape::DPCL:
            TZDPCL(TMAX, T, Z);
            break;
        case TZShape::DPNR:
            TZDPNR(D, TMAX, T, Z);
            break;
        case TZShape::NONE:
            break;
    }
}

// Expects Z in ascending order, because the search stops at the first point not below v.
double TZVALUE(CurvePtsC T, CurvePtsC Z, double v) {
    for (std::size_t i = 0; i < NTZPT; ++i) {
        if (Z[i] < v) continue;
        // A movement below the first point returns the first value, which also keeps the
        // interpolation from reading index i - 1 at i = 0.
        if (Z[i] == v || i == 0) return T[i];
        // Here v lies strictly between two points, so the divisor is positive. Between (0.02,
        // 0.38) and (0.04, 0.79), v = 0.03 gives 0.585.
        return T[i - 1] + (T[i] - T[i - 1]) * (v - Z[i - 1]) / (Z[i] - Z[i - 1]);
    }
    return T[NTZPT - 1];
}

}  // namespace kesta
