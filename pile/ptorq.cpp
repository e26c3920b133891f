// Torsional pile-head response PTORQ: the torque of a pile head from its
// twist on the pile's torque-rotation curve.  Writes nothing shared but the
// torsion warnings and NWTORS (through PILEWARN).
#include "pile/ptorq.h"

#include "model/input.h"
#include "model/working.h"
#include "pile/pilewarn.h"

namespace kesta {

void PTORQ(int i, double& T, std::span<const double, 6> d) {
    const double theta = d[3];
    // A head without twist carries no torque, as a head without axial
    // movement carries no axial force.
    T = 0.0;
    if (theta == 0.0) return;
    const CurvePoints curve = torque_rotation_points(ITRCUR(i));
    const HeadCurveValue v = HEADCURVE(theta, curve.x, curve.y, curve.n);
    T = v.value;
    if (v.side != CurveSide::Inside && KINFVEC == KINFVEC_RECORD) {
        PILEWARN(KWMAX == 1 ? PileWarning::MaxTorsion : PileWarning::Torsion, i, theta, v.end,
                 T);
    }
}

}  // namespace kesta
