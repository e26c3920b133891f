// The pile-warning scratch file (file 25) and its three counters (in
// model/warnings.h).  While the cap solution evaluates the pile forces of an
// iteration it opens the file
// and sets KINFVEC to 1; the axial and torsional pile-head responses then
// record every displacement beyond an end of a curve as one warning of three
// records and count it.  Writers run on every thread of the parallel pile
// loops: the records of one warning and its count are written under one lock.
// Also the beyond-the-curve rule that both responses apply to their curves,
// and the reading of a pile's curve index into the points of its curve.
#pragma once

#include <string_view>

#include "model/limits.h"
#include "model/table.h"
#include "model/warnings.h"

namespace kesta {

// The warnings of the pile-head responses, one per text of the file.
enum class PileWarning {
    Bearing3D,        // beyond the compression end, the force set to 0
    Pullout3D,        // beyond the uplift end, the force set to 0
    MaxPullout3D,     // beyond the uplift end, the end load kept
    MaxBearing3D,     // beyond the compression end, the end load kept
    Bearing2D,
    Pullout2D,
    MaxPullout2D,
    MaxBearing2D,
    Torsion,          // beyond an end of the torque-rotation curve, torque 0
    MaxTorsion,       // beyond an end, the end torque kept
};

// The layout of one warning's formatted write.
std::string_view PILEWARN_LAYOUT(PileWarning w);

// Writes warning w for pile entry i with the displacement, the exceeded end
// of the curve and the force returned to file 25, and adds 1 to its counter
// (NWBEAR, NWPULL or NWTORS), both under the pile-warning lock.  Callers
// test KINFVEC first.
void PILEWARN(PileWarning w, int i, double displacement, double curve_end, double force);

// Where a head displacement lies on a pile-head curve.
enum class CurveSide { Inside, Lower, Upper };

struct HeadCurveValue {
    double value = 0.0;      // the curve's value (0 beyond an end unless KWMAX = 1)
    CurveSide side = CurveSide::Inside;
    double end = 0.0;        // the exceeded end of the curve (beyond an end only)
};

// The rule of the pile-head curves (X(k), Y(k)), k = 1 .. n, X ascending, at
// x: the first point k from 2 with x <= X(k) gives the straight line through
// points k-1 and k (exactly Y(k) at x = X(k)); beyond the upper end (also
// for n < 2, whose end counts as 0) or below X(1) the value is 0, or the
// end's own value when KWMAX = 1.
HeadCurveValue HEADCURVE(double x, const Arr1<double, MXUPT>& X, const Arr1<double, MXUPT>& Y,
                         int n);

// A pile's curve index (the load-settlement ILSCUR, the torque-rotation
// ITRCUR): c in 1..MXUCV names user curve c, -c in 1..MXGCV generated curve
// -c; any other value (0, or beyond the tables) names no curve, which reads
// as a curve without points.
struct CurveIndex {
    bool user = false, generated = false;
    int row = 0;  // the curve's row in the user or in the generated tables
};

inline CurveIndex curve_index(int c) {
    if (c > 0 && c <= MXUCV) return {true, false, c};
    if (c < 0 && -c <= MXGCV) return {false, true, -c};
    return {};
}

// The points (x(k), y(k)), k = 1 .. n, of the curve a curve index names:
// of the load-settlement tables (head movement, head load) or of the
// torque-rotation tables (rotation, torque); no points when it names none.
struct CurvePoints {
    const Arr1<double, MXUPT>& x;
    const Arr1<double, MXUPT>& y;
    int n;
};
CurvePoints load_settlement_points(int c);
CurvePoints torque_rotation_points(int c);

}  // namespace kesta
