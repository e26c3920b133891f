// Loads and displacements at a point of definition.  KMIX12 borders the cap
// stiffness with one constraint row and column per point DOF whose
// displacement is given (the multiplier is the reaction there); RMIX12 builds
// its right-hand side; PTDEFN carries the cap results to the point; GUFLAG
// marks given values; PTOUT prints the point tables.  CAPENV updates the cap
// record of the envelopes (CAPENVMN, CAPENVMX), the only shared data written.
#include "foundation/ptdefn.h"

#include "foundation/capresults.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/labels.h"
#include "model/results.h"

namespace kesta {

// Adds to the cap translation the rotation vector (u[3], u[4], u[5]) crossed with the arm (X, Y,
// Z), which holds for small rotations. With Z = 12 and u[4] = 0.01 alone, DOF 1 moves by 0.12.
// KMIX12 uses the same coefficients, so a change of sign here must be made there too.
double PTDISP(int k, const Vec6& u, const Vec3& xyz) {
    const double X = xyz[0], Y = xyz[1], Z = xyz[2];
    switch (k) {
        case 1: return u[0] - Y * u[5] + Z * u[4];
        case 2: return u[1] - Z * u[3] + X * u[5];
        case 3: return u[2] - X * u[4] + Y * u[3];
        // DOFs 4 to 6 are rotations, which are the same at every point of a rigid cap.
        default: return u[static_cast<std::size_t>(k - 1)];
    }
}

// Unknowns 1 to 6 are the cap displacements and 7 to 12 the multipliers, one per point DOF; the
// size stays 12 however many displacements are given.
void KMIX12(Mat12& A, const Mat6& K, const Vec3& xyz, const Flags6& flags) {
    const double X = xyz[0], Y = xyz[1], Z = xyz[2];
    A.fill(0.0);
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) A[CM(i, j, 12)] = K[CM(i, j, 6)];
    // Constraint coefficients c(i, k) of point DOF k (zero where not listed).
    const auto place = [&](int i, int k, double c) {
        // Each coefficient goes in both as a column entry, where the multiplier acts on the cap
        // equations, and as a row entry, where the constraint is imposed.
        A[CM(i, 6 + k, 12)] = c;
        A[CM(6 + k, i, 12)] = c;
    };
    for (int k = 1; k <= 6; ++k) {
        if (flags[static_cast<std::size_t>(k - 1)] != 0) {
            // A given load needs no constraint. The unit diagonal with RMIX12's zero right-hand
            // side makes this multiplier zero and keeps the row from being all zeros, which would
            // make the matrix singular.
            A[CM(6 + k, 6 + k, 12)] = 1.0;
            continue;
        }
        place(k, k, 1.0);
        switch (k) {
            // These are the factors of u[4] and u[5] in PTDISP's case 1: Z in row 5 and -Y in row
            // 6.
            case 1: place(5, 1, Z); place(6, 1, -Y); break;
            case 2: place(4, 2, -Z); place(6, 2, X); break;
            case 3: place(4, 3, Y); place(5, 3, -X); break;
            default: break;
        }
    }
}

// r holds what is still unbalanced, v the full values it is measured against; both follow the row
// order of KMIX12.
void RMIX12(Vec12& r, Vec12& v, const Vec6& R, const Vec6& F, const Vec6& B, const Vec6& u,
            const Vec3& xyz, const Flags6& flags) {
    for (std::size_t k = 0; k < 6; ++k) {
        r[k] = R[k];
        v[k] = F[k];
    }
    for (int k = 1; k <= 6; ++k) {
        const std::size_t m = static_cast<std::size_t>(5 + k);
        if (flags[static_cast<std::size_t>(k - 1)] != 0) {
            r[m] = 0.0;
            v[m] = 0.0;
        } else {
            v[m] = B[static_cast<std::size_t>(k - 1)];
            // The constraint row asks for the rest of the given displacement: with 0.5 given and
            // 0.3 reached at the point, the step must add 0.2.
            r[m] = B[static_cast<std::size_t>(k - 1)] - PTDISP(k, u, xyz);
        }
    }
}

// y must not overlap x, because each result is stored while the same column of x is still being
// read.
void MATVEC12(double* y, const Mat12& A, const double* x, int n) {
    for (int j = 0; j < n; ++j) {
        const double* xj = x + 12 * j;
        double* yj = y + 12 * j;
        for (int i = 1; i <= 12; ++i) {
            double s = 0.0;
            for (int k = 1; k <= 12; ++k) s += A[CM(i, k, 12)] * xj[k - 1];
            yj[i - 1] = s;
        }
    }
}

void VNEG6(const Vec6& x, Vec6& y) {
    for (std::size_t k = 0; k < 6; ++k) y[k] = -x[k];
}

// At the origin only moved is set, to 0, and d, q and P keep their contents, so the caller must
// test moved before using d and q. Elsewhere the given forces also replace those in P, while the
// moments in P stay as they were.
void PTDEFN(const Vec6& u, Vec6& P, const Vec3& xyz, Vec6& d, Vec6& q, const Vec6& L,
            const Flags6& flags, int& moved) {
    const double X = xyz[0], Y = xyz[1], Z = xyz[2];
    if (X == 0.0 && Y == 0.0 && Z == 0.0) {
        moved = 0;
        return;
    }
    for (int k = 1; k <= 6; ++k) d[static_cast<std::size_t>(k - 1)] = PTDISP(k, u, xyz);
    moved = 1;
    const Vec6 P0 = P;  // forces as they were on entry, for the moments
    for (std::size_t k = 0; k < 3; ++k) {
        if (flags[k] == 1) {
            q[k] = L[k];
            P[k] = L[k];
        } else {
            q[k] = P[k];
        }
    }
    // Moving a moment to the point subtracts the arm crossed with the force. For q[5] with X = 10,
    // Y = 0, P0[1] = 5 and P0[5] = 80, the result is 80 - 50 = 30.
    q[3] = flags[3] == 1 ? L[3] : P0[3] - Y * P0[2] + Z * P0[1];
    q[4] = flags[4] == 1 ? L[4] : P0[4] - Z * P0[0] + X * P0[2];
    q[5] = flags[5] == 1 ? L[5] : P0[5] - X * P0[1] + Y * P0[0];
}

// For each DOF exactly one of load and displacement is given, so exactly one of the two marks is
// the star.
void GUFLAG(const Flags6& flags, Marks6& load_marks, Marks6& disp_marks) {
    for (std::size_t k = 0; k < 6; ++k) {
        load_marks[k] = flags[k] == 0 ? ULBLNK : ULSTAR;
        disp_marks[k] = flags[k] == 0 ? ULSTAR : ULBLNK;
    }
}

void CAPENVVAL(int k, double x) {
    // The first case seeds both ends, so nothing left in the record beforehand can survive as an
    // extreme.
    if (NCASEDONE == 1) {
        CAPENVMN(k) = x;
        CAPENVMX(k) = x;
    }
    if (x < CAPENVMN(k)) CAPENVMN(k) = x;
    if (x > CAPENVMX(k)) CAPENVMX(k) = x;
}

void CAPENV(const Vec6& P, const Vec6& u) {
    for (int k = 1; k <= 12; ++k)
        CAPENVVAL(k, k <= 6 ? P[static_cast<std::size_t>(k - 1)] : u[static_cast<std::size_t>(k - 7)]);
}

namespace {

// A null marks pointer selects the layout without the A1 mark fields; there the gap after each
// unit is one column wider, so the headings line up in both forms.
void point_tables(int file, const Vec3& xyz, const Vec6& d, const Vec6& q,
                  const Marks6* load_marks, const Marks6* disp_marks) {
    fmt::write(file, "(/,/,5X,'* POINT OF DEFINITION',' DISPLACEMENT/LOADS *')");
    fmt::write(file, "(/,/,10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2,5X,'   COORD. Z ,',A2)",
               ULLNG2, ULLNG2, ULLNG2);
    CAPROW3(file, 5, 19, ENGDIV12(xyz[0]), ENGDIV12(xyz[1]), ENGDIV12(xyz[2]));
    fmt::write(file, "(/,/,5X,'* CONCENTRATED LOAD',' AT SPECIFIED POINT *')");
    if (load_marks) {
        const Marks6& m = *load_marks;
        fmt::write(file,
                   "(/,/,11X,'VERT. LOAD,',A4,A1,3X,'HOR. LOAD Y,',A4,A1,2X,'HOR. LOAD Z,',A4,A1)",
                   ULCAP4, m[0], ULCAP4, m[1], ULCAP4, m[2]);
    } else {
        fmt::write(file, "(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)",
                   ULCAP4, ULCAP4, ULCAP4);
    }
    CAPROW3(file, 5, 19, KIPDIV(q[0]), KIPDIV(q[1]), KIPDIV(q[2]));
    if (load_marks) {
        const Marks6& m = *load_marks;
        fmt::write(file,
                   "(/,10X,'MOMENT X ,',A3,A1,A2,A1,3X,'MOMENT Y,',A3,A1,A2,A1,3X,'MOMENT Z,',"
                   "A3,A1,A2,A1)",
                   ULCAP3, ULDASH, ULLEN2, m[3], ULCAP3, ULDASH, ULLEN2, m[4], ULCAP3, ULDASH,
                   ULLEN2, m[5]);
    } else {
        fmt::write(file,
                   "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)",
                   ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2);
    }
    CAPROW3(file, 5, 19, KIPDIV(q[3]), KIPDIV(q[4]), KIPDIV(q[5]));
    fmt::write(file,
               "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT SPECIFIED POINT *')");
    if (disp_marks) {
        const Marks6& m = *disp_marks;
        fmt::write(file,
                   "(/,/,10X,'  VERTICAL ,',A2,A1,5X,'HORIZONTAL Y,',A2,A1,4X,'HORIZONTAL Z,',"
                   "A2,A1)",
                   ULLEN2, m[0], ULLEN2, m[1], ULLEN2, m[2]);
    } else {
        fmt::write(file,
                   "(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)",
                   ULLEN2, ULLEN2, ULLEN2);
    }
    CAPROW3(file, 5, 19, d[0], d[1], d[2]);
    if (disp_marks) {
        const Marks6& m = *disp_marks;
        fmt::write(file,
                   "(/,10X,'ANGLE ROT. X,',A3,A1,3X,'ANGLE ROT. Y,',A3,A1,3X,'ANGLE ROT. Z,',"
                   "A3,A1)",
                   ULRAD, m[3], ULRAD, m[4], ULRAD, m[5]);
    } else {
        fmt::write(file, "(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)",
                   ULRAD, ULRAD, ULRAD);
    }
    CAPROW3(file, 5, 19, d[3], d[4], d[5]);
}

}  // namespace

void PTOUT(const Vec3& xyz, const Vec6& d, const Vec6& q, const Marks6& load_marks,
           const Marks6& disp_marks) {
    point_tables(io::F_RESLT, xyz, d, q, &load_marks, &disp_marks);
    point_tables(io::F_SUMRY, xyz, d, q, nullptr, nullptr);
}

}  // namespace kesta
