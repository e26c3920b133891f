// The pile-warning scratch file: the layouts of the warnings of the axial and
// torsional pile-head responses, and the writer that puts one warning on
// file 25 and counts it in NWBEAR, NWPULL or NWTORS, both under the lock of
// the blocks written from the pile loops (io::warning_lock); the rule of the
// pile-head curves and the points of the curve a pile's curve index names.
// Writes file 25 and the three counters only.
#include "pile/pilewarn.h"

#include <mutex>

#include "io/files.h"
#include "io/format.h"
#include "model/axial.h"
#include "model/input.h"

namespace kesta {

std::string_view PILEWARN_LAYOUT(PileWarning w) {
    switch (w) {
    case PileWarning::Bearing3D:
        return "(/,5X,'** WARNING **  ','APPARENT FAILURE IN BEARING    ,',2X,'PILE GROUP',I5,/,"
               "20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
    case PileWarning::Pullout3D:
        return "(/,5X,'** WARNING **  ','APPARENT FAILURE IN PULL OUT    ',2X,'PILE GROUP',I5,/,"
               "20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
    case PileWarning::MaxPullout3D:
        return "(/,5X,'** WARNING **  ','REACHED MAXIMUM LOAD IN PULLOUT  ',2X,'PILE GROUP',I5,/,"
               "20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
    case PileWarning::MaxBearing3D:
        return "(/,5X,'** WARNING **  ','REACHED MAXIMUM LOAD IN BEARING  ',2X,'PILE GROUP',I5,/,"
               "20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
    case PileWarning::Bearing2D:
        return "(/,5X,'** WARNING **  ','APPARENT FAILURE IN BEARING     ',2X,'PILE GROUP',I5,/,"
               "20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
    case PileWarning::Pullout2D:
        return "(/,5X,'** WARNING **  ','APPARENT FAILURE IN PULL OUT    ',2X,'PILE GROUP',I5,/,"
               "20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
    case PileWarning::MaxPullout2D:
        return "(/,5X,'** WARNING **  ','MAXIMUM LOAD REACHED IN PULLOUT  ',2X,'PILE GROUP',I5,/,"
               "20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
    case PileWarning::MaxBearing2D:
        return "(/,5X,'** WARNING **  ','MAXIMUM LOAD REACHED IN BEARING  ',2X,'PILE GROUP',I5,/,"
               "20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
    case PileWarning::Torsion:
        return "(/,5X,'** WARNING **  ','APPARENT FAILURE IN TORSION     ',2X,'PILE GROUP',I5,/,"
               "20X,'ROTATION =',E12.4,' > ',E12.4,5X,'T. MOMENT=',E12.4)";
    case PileWarning::MaxTorsion:
        return "(/,5X,'** WARNING **  ','MAXIMUM MOMENT REACHED IN TORSION ',2X,'PILE GROUP',I5,/,"
               "20X,'ROTATION =',E12.4,' > ',E12.4,5X,'T. MOMENT=',E12.4)";
    }
    return {};
}

void PILEWARN(PileWarning w, int i, double displacement, double curve_end, double force) {
    int* counter = &NWTORS;
    switch (w) {
    case PileWarning::Bearing3D:
    case PileWarning::MaxBearing3D:
    case PileWarning::Bearing2D:
    case PileWarning::MaxBearing2D:
        counter = &NWBEAR;
        break;
    case PileWarning::Pullout3D:
    case PileWarning::MaxPullout3D:
    case PileWarning::Pullout2D:
    case PileWarning::MaxPullout2D:
        counter = &NWPULL;
        break;
    case PileWarning::Torsion:
    case PileWarning::MaxTorsion:
        break;
    }
    // The lock of every block of records written from the pile loops.
    std::lock_guard<std::mutex> lock(io::warning_lock());
    fmt::write(io::F_WARNS, PILEWARN_LAYOUT(w), i, displacement, curve_end, force);
    ++*counter;
}


HeadCurveValue HEADCURVE(double x, const Arr1<double, MXUPT>& X, const Arr1<double, MXUPT>& Y,
                         int n) {
    HeadCurveValue r;
    int k = 2;
    while (k <= n && !(x <= X(k))) ++k;
    if (k > n) {
        r.side = CurveSide::Upper;
        if (n >= 2) r.end = X(n);
        if (KWMAX == 1 && n >= 1) r.value = Y(n);
        return r;
    }
    if (x < X(1)) {
        r.side = CurveSide::Lower;
        r.end = X(1);
        if (KWMAX == 1) r.value = Y(1);
        return r;
    }
    // At a point of the curve its own value: the line's rounding would leave
    // a point at the origin a force of the size of the rounding of its
    // neighbour's.
    r.value = x == X(k) ? Y(k)
                        : Y(k - 1) + (Y(k) - Y(k - 1)) * (x - X(k - 1)) / (X(k) - X(k - 1));
    return r;
}

namespace {

// A curve index that names no curve: a curve without points.
const Arr1<double, MXUPT> NO_POINTS{};

template <class User, class UserCounts, class Generated, class GeneratedCounts>
CurvePoints points(int index, const User& ux, const User& uy, const UserCounts& un,
                   const Generated& gx, const Generated& gy, const GeneratedCounts& gn) {
    const CurveIndex c = curve_index(index);
    if (c.user) return {ux.row(c.row), uy.row(c.row), un(c.row)};
    if (c.generated) return {gx.row(c.row), gy.row(c.row), gn(c.row)};
    return {NO_POINTS, NO_POINTS, 0};
}

}  // namespace

CurvePoints load_settlement_points(int c) {
    return points(c, LSUDSP, LSULOD, NLSUPT, LSGDSP, LSGLOD, NLSGPT);
}

CurvePoints torque_rotation_points(int c) {
    return points(c, TRUROT, TRUTRQ, NTRUPT, TRROT, TRTORQ, NTRPT);
}

}  // namespace kesta
