// Loads and displacements at a point of definition in two dimensions.  KMIX6
// borders the 3 x 3 cap tangent with one constraint per point DOF whose
// displacement is given (the multiplier is the load needed there); RMIX6
// builds its right-hand side; PTDEFN2D carries the cap results to the point;
// GUFLAG2D marks given values; PTOUT2D prints the point tables.  CAPENV2D
// updates the cap record of the envelopes (CAPENVMN, CAPENVMX), the only
// shared data written.
#include "foundation/ptdefn2d.h"

#include "foundation/capresults.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/labels.h"

namespace kesta {

void KMIX6(Mat6& S, const Mat3& K, const Point2& xy, const Flags3& flags) {
    const double x = xy[0], y = xy[1];
    S.fill(0.0);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) S[CM(i, j, 6)] = K[CM(i, j, 3)];
    const auto place = [&](int i, int k, double c) {
        S[CM(i, 3 + k, 6)] = c;
        S[CM(3 + k, i, 6)] = c;
    };
    // Point displacements: vertical u1 - y u3, horizontal u2 + x u3, rotation u3.
    const double lever[3] = {-y, x, 0.0};
    for (int k = 1; k <= 3; ++k) {
        if (flags[static_cast<std::size_t>(k - 1)] != 0) {
            S[CM(3 + k, 3 + k, 6)] = 1.0;
            continue;
        }
        place(k, k, 1.0);
        if (k < 3) place(3, k, lever[k - 1]);
    }
}

void RMIX6(Vec6& r6, Vec6& q6, const Vec3& R, const Vec3& Fg, const Vec3& D, const Vec3& u,
           const Point2& xy, const Flags3& flags) {
    const double x = xy[0], y = xy[1];
    const double at_point[3] = {u[0] - y * u[2], u[1] + x * u[2], u[2]};
    for (std::size_t k = 0; k < 3; ++k) {
        r6[k] = R[k];
        q6[k] = Fg[k];
        r6[3 + k] = 0.0;
        q6[3 + k] = 0.0;
        if (flags[k] == 0) {
            q6[3 + k] = D[k];
            r6[3 + k] = D[k] - at_point[k];
        }
    }
}

void CAPENV2D(const Vec3& F, const Vec3& u) {
    for (std::size_t k = 0; k < 3; ++k) {
        CAPENVVAL(static_cast<int>(k) + 1, F[k]);
        CAPENVVAL(static_cast<int>(k) + 7, u[k]);
    }
}

void PTDEFN2D(const Vec3& u, Vec3& F, const Point2& xy, Vec3& d, Vec3& q, const Vec3& L,
              const Flags3& flags, int& moved) {
    const double x = xy[0], y = xy[1];
    if (x == 0.0 && y == 0.0) {
        moved = 0;
        return;
    }
    moved = 1;
    d = {u[0] - y * u[2], u[1] + x * u[2], u[2]};
    const Vec3 F0 = F;  // the forces as they were on entry, for the moment
    for (std::size_t k = 0; k < 2; ++k) {
        if (flags[k] == 1) {
            q[k] = L[k];
            F[k] = L[k];
        } else {
            q[k] = F[k];
        }
    }
    q[2] = flags[2] == 1 ? L[2] : F0[2] - x * F0[1] + y * F0[0];
}

void GUFLAG2D(const Flags3& flags, Marks3& load_marks, Marks3& disp_marks) {
    for (std::size_t k = 0; k < 3; ++k) {
        load_marks[k] = flags[k] != 0 ? ULSTAR : ULBLNK;
        disp_marks[k] = flags[k] != 0 ? ULBLNK : ULSTAR;
    }
}

namespace {

void point_tables(int file, const Point2& xy, const Vec3& d, const Vec3& q, const Marks3& lm,
                  const Marks3& dm) {
    fmt::write(file, "(/,/,5X,'* POINT OF DEFINITION',' DISPLACEMENT/LOADS *')");
    fmt::write(file, "(/,/,10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2)", ULLNG2, ULLNG2);
    WRBLNK(file, 5);
    WRREAL(file, 19, 5, ENGDIV12(xy[0]));
    WRREAL(file, 19, 5, ENGDIV12(xy[1]));
    WREOL(file);
    fmt::write(file, "(/,/,5X,'* CONCENTRATED LOAD',' AT SPECIFIED POINT *')");
    fmt::write(file,
               "(/,13X,'VERT. LOAD,',A4,A1,3X,'HORI. LOAD,',A4,A1,3X,'MOMENT,',A3,A1,A2,A1)",
               ULCAP4, lm[0], ULCAP4, lm[1], ULCAP3, ULDASH, ULLEN2, lm[2]);
    CAPROW3(file, 10, 18, KIPDIV(q[0]), KIPDIV(q[1]), KIPDIV(q[2]));
    fmt::write(file,
               "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT SPECIFIED POINT *')");
    fmt::write(file, "(/,16X,'VERTICAL,',A2,A1,5X,'HORIZONTAL,',A2,A1,4X,'ROTATION,',A3,A1)",
               ULLEN2, dm[0], ULLEN2, dm[1], ULRAD, dm[2]);
    CAPROW3(file, 10, 18, d[0], d[1], d[2]);
}

}  // namespace

void PTOUT2D(const Point2& xy, const Vec3& d, const Vec3& q, const Marks3& load_marks,
             const Marks3& disp_marks) {
    point_tables(io::F_RESLT, xy, d, q, load_marks, disp_marks);
    point_tables(io::F_SUMRY, xy, d, q, load_marks, disp_marks);
}

}  // namespace kesta
