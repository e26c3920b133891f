// Load-transfer curves along one pile for the axial t-z march: the side
// curves at depths along the soil layers (TZNODE), the tip curve (QWTIP) and
// the axial-stiffness table of the pile's sections (both).  All outputs are
// storage of the calling evaluation, rebuilt at every call.
#pragma once

#include "curves/axshape.h"
#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// Side curves: 3 per soil layer and 2 at the ground line, for every working
// layer.
constexpr int MXTZC = 3 * MXLAY + 2;
constexpr int MXTZP = 50;  // points per curve slot (10 used)

// Point k of side curve m, indexed TZT(k, m); the points of one curve are
// contiguous (first index fastest), so a curve is handed on as one span.
class TzPoints {
public:
    double& operator()(int k, int m) { return v_(m, k); }
    double operator()(int k, int m) const { return v_(m, k); }
    CurvePts curve(int m) { return CurvePts(v_.row(m).slice(1, NTZPT).data(), NTZPT); }
    CurvePtsC curve(int m) const { return CurvePtsC(v_.row(m).slice(1, NTZPT).data(), NTZPT); }
    void fill(double x) { v_.fill(x); }

private:
    Arr2<double, MXTZC, MXTZP> v_;
};
using TzReals = Arr1<double, MXTZC>;
using TzInts = Arr1<int, MXTZC>;
using AxPoints = Arr1<double, MXTZP>;  // tip curve points, axial-stiffness table

// Side curves of pile entry i (property p) for head displacement d: depths
// TZDEP below the origin, points (TZZ, TZT), TZNPT points each, maximum unit
// transfer TZFMAX, friction angle TZPHI in degrees; and the axial-stiffness
// table (EADEP distance below the pile head, EAVAL = E*A).  A failing
// soil-profile lookup leaves its end code in IERR and ends the routine.
void TZNODE(int i, int p, double d, int& IERR, TzPoints& TZT, TzPoints& TZZ, TzReals& TZFMAX,
            TzReals& TZPHI, AxPoints& EAVAL, AxPoints& EADEP, TzInts& TZNPT, TzReals& TZDEP);

// Tip curve (QWW movements, QWQ loads, 10 points) of pile entry i for head
// displacement d; rewrites the two ground-line depths of TZDEP and the
// axial-stiffness table.  Reads the friction angle of the last side curve.
// A failing lookup or a zero e50 (32) or tip capacity (33) of the square-root
// tip curve leaves its end code in IERR and ends the routine.
void QWTIP(int i, int p, double d, int& IERR, const TzPoints& TZT, const TzPoints& TZZ,
           const TzReals& TZFMAX, const TzReals& TZPHI, AxPoints& EAVAL, AxPoints& EADEP,
           TzReals& TZDEP, AxPoints& QWQ, AxPoints& QWW);

}  // namespace kesta
