// Axial load-transfer building blocks shared by every axial and torsional
// curve of the engine: the five t-z shapes, the one choice of shape by pile
// type and soil code, the side-resistance rule, the tip-resistance rule, the
// q-w (tip) curve, the default e50 at the tip and the unit resistances that
// the echo estimates for a soil layer (AXUNIT).
//
// A t-z curve is ten points (Z(i), T(i)), point 1 at the origin, T a unit
// side resistance; a q-w curve is ten points (W(i), Q(i)), Q a force.  The
// routines read the run's unit system IUNITS (1 English: inches, pounds,
// psi; 2 SI: metres, kilonewtons, kPa) and the soil-profile lookups; they
// write only their arguments (and the results file and runtime log for the
// tip-curve warnings), so they may run on several threads at once.
#pragma once

#include <span>

namespace kesta {

// Points of a t-z or q-w curve.
inline constexpr int NTZPT = 10;

using CurvePts = std::span<double, NTZPT>;
using CurvePtsC = std::span<const double, NTZPT>;

// ---- the t-z shapes: T(i) multiples of TMAX --------------------------------
// Drilled shaft, cohesionless soil; movements multiples of the diameter D.
void TZDSCO(double D, double TMAX, CurvePts T, CurvePts Z);
// Drilled shaft, cohesive and other soils.
void TZDSCL(double D, double TMAX, CurvePts T, CurvePts Z);
// Driven pile in sand, hyperbolic from the friction angle PHI (degrees).  A
// TMAX not above 1e-15 is replaced by 0.001 in the caller's variable.
void TZDPSA(double& TMAX, double PHI, CurvePts T, CurvePts Z);
// Driven pile in clay and rock.
void TZDPCL(double TMAX, CurvePts T, CurvePts Z);
// Driven pile, movements normalised by the diameter D.
void TZDPNR(double D, double TMAX, CurvePts T, CurvePts Z);

// ---- the choice of shape ----------------------------------------------------
enum class TZShape { NONE, DSCO, DSCL, DPSA, DPCL, DPNR };

// The shape of a curve of soil code `code` on a pile of type KPTYPE (1 driven,
// 2 drilled) with friction angle PHI in degrees, by the criterion's t-z rule
// (model/criteria.h): a drilled shaft in a user-curve layer takes the
// cohesionless shape only above 1 degree.  NONE for any other pile type or
// a code without a t-z rule.
TZShape TZCHOOSE(int KPTYPE, int code, double PHI);

// Fills the ten points of the chosen shape (NONE leaves T and Z as they are).
// TMAX may be replaced by the driven-sand shape.
void TZSHAPE(TZShape shape, double D, double& TMAX, double PHI, CurvePts T, CurvePts Z);

// One curve at movement v: linear between the points that bracket v, the
// value of a point met exactly, the last value at and beyond the last point.
double TZVALUE(CurvePtsC T, CurvePtsC Z, double v);

// ---- side-resistance rule ---------------------------------------------------
// Estimated unit side resistance of a driven pile at depth x below the
// origin, zp the depth below the ground line (replaced by 1 when below
// 1e-10, in the caller's variable); f the input value returned for codes
// that keep it.  Returns false when a lookup stored an end code in ierr.
bool FSDRIVEN(int code, double x, double& zp, double& f, int& ierr);
// The same for a drilled shaft; zbeta is the depth whose value in feet sets
// the beta factor (usually zp).
bool FSDRILLED(int code, double x, double zp, double zbeta, double& f, int& ierr);

// The rule at depth x for a pile of type kptype: the input maximum from the
// profile, or the estimate of the pile's own type when it is below 1e-10,
// and the friction angle PHI of the curve in degrees.  Returns false when a
// lookup stored an end code in ierr.
bool TZSIDE(int kptype, int code, double x, double zp, double zbeta, double& TMAX, double& PHI,
            int& ierr);

// ---- tip ---------------------------------------------------------------------
// Default e50 by soil code, the criterion's e50 default (model/criteria.h):
// soft clay's, stiff clay's, or e50 unchanged.
void E50DEF(double c, double& e50, int code, int units);

// Which default replaces a non-positive e50 at the tip.
enum class TipE50 { BYCODE, SOFT };

// Values of the tip that the q-w curve needs.
struct TipValues {
    int ct = 0;         // tip soil code (3 when the tip is treated as clay)
    double e50 = 0.0;   // e50 at the tip, after its default
    double c = 0.0;     // cohesion at the tip
    double qmax = 0.0;  // maximum tip resistance (force)
};

// The tip-resistance rule at tip depth xt (below the origin), zt below the
// ground line, tip soil code ct, tip area A.  Returns false when a lookup
// stored an end code in ierr.
bool QWTIPMAX(int kptype, int ct, double xt, double zt, double A, TipE50 deflt, TipValues& tip,
              int& ierr);

// The q-w curve from the tip values: D the shaft diameter, Dt the tip
// diameter, PHIL the friction angle (degrees) of the last t-z curve.  A
// driven pile in clay with zero e50 stores 32, with zero tip resistance 33,
// writes its warning to the results file and runtime log and returns false.
// W and Q stay as they are for a pile type other than 1 or 2.
bool QWCURVE(int kptype, const TipValues& tip, double D, double Dt, double PHIL, CurvePts W,
             CurvePts Q, int& ierr);

// ---- estimates for the echo ---------------------------------------------------
// Estimated unit side resistances (driven, drilled) and unit tip resistances
// at depth x for soil code `code`; the flags say whether they were
// estimated (the profile gives none).
void AXUNIT(int code, double x, int& KSIDE, double& FSDRV, double& FSDRL, int& KTIP,
            double& QBDRV, double& QBDRL, int& ierr);

}  // namespace kesta
