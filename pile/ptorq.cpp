// Torsional pile-head response PTORQ: the torque of a pile head from its
// twist on the pile's torque-rotation curve.  Writes nothing shared but the
// torsion warnings and NWTORS (through PILEWARN).
#include "pile/ptorq.h"

#include "model/axial.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/pilewarn.h"

namespace kesta {

namespace {

// A curve number outside the tables, as a curve without points.
const Arr1<double, MXUPT> NO_POINTS{};

}  // namespace

void PTORQ(int i, double& T, std::span<const double, 6> d) {
    const double theta = d[3];
    const CurveIndex c = curve_index(ITRCUR(i));
    const auto& rot = c.user ? TRUROT.row(c.row) : c.generated ? TRROT.row(c.row) : NO_POINTS;
    const auto& trq = c.user ? TRUTRQ.row(c.row) : c.generated ? TRTORQ.row(c.row) : NO_POINTS;
    const int n = c.user ? NTRUPT(c.row) : c.generated ? NTRPT(c.row) : 0;

    const HeadCurveValue v = HEADCURVE(theta, rot, trq, n);
    T = v.value;
    if (v.side != CurveSide::Inside && KINFVEC == 1) {
        PILEWARN(KWMAX == 1 ? PileWarning::MaxTorsion : PileWarning::Torsion, i, theta, v.end,
                 T);
    }
}

}  // namespace kesta
