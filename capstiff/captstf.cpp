// The equivalent cap stiffness of a level point at the origin (CAPTSTF): the
// pile-head beam models of every pile entry turned into cap axes, moved to
// the origin and summed in a parallel pile loop, and the matrix printed; and
// the two-dimensional transfer matrices of a pile row (PTRANS2D).  Writes
// the result matrix, the stiffness-matrix log, the results, summary and
// graphics files and the diagnostic list; no table.
#include <cmath>
#include <cstddef>
#include <span>

#include "capstiff/capstiff.h"
#include "capstiff/captab.h"
#include "capstiff/phstf.h"
#include "foundation/pilesum.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"
#include "pile/matinv.h"
#include "pile/piltran.h"

namespace kesta {

void PTRANS2D(int i, Mat3& force_to_origin, Mat3& pile_to_cap, Mat3& disp_from_origin,
              Mat3& cap_to_pile) {
    const double c = std::cos(GBATR(i)), s = std::sin(GBATR(i));
    const double X = GTOP(i), Y = PILEYC(i);
    // By columns.
    force_to_origin = {1.0, 0.0, -Y, 0.0, 1.0, X, 0.0, 0.0, 1.0};
    pile_to_cap = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
    disp_from_origin = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, -Y, X, 1.0};
    cap_to_pile = {c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0};
}

namespace {

// Pile row i of a two-dimensional run: PNUM (T0 Rc Kp Rp D0) into the
// leading 3 x 3 of part.
void add_row_2d(int i, int axflag, std::span<double, 36> part) {
    Mat3 T0, Rc, D0, Rp, Kp, A, B;
    PTRANS2D(i, T0, Rc, D0, Rp);
    PHSTF2D(i, axflag, 0, Kp);
    MATVEC3B(A, Kp, Rp, 3);  // Kp Rp
    MATVEC3B(B, Rc, A, 3);   // cap axes
    MATVEC3B(A, B, D0, 3);   // displacements from the origin
    MATVEC3B(B, T0, A, 3);   // forces to the origin
    const double n = PNUM(i);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            part[static_cast<std::size_t>(CM(r, c, 6))] += n * B[static_cast<std::size_t>(CM(r, c, 3))];
}

// Pile i of a three-dimensional run: E' R' Kp R E into part.
void add_pile_3d(int i, int axflag, std::span<double, 36> part) {
    Mat6 ET, E, RT, R, Kp, A, B;
    PILTRAN(i, ET, E, RT, R);
    PHSTF3D(i, axflag, 0, Kp);
    MATVEC6(A, R, E, 6);    // R E
    MATVEC6(B, Kp, A, 6);   // Kp R E
    MATVEC6(A, RT, B, 6);   // global axes at the head
    MATVEC6(B, ET, A, 6);   // at the origin
    for (std::size_t k = 0; k < 36; ++k) part[k] += B[k];
}

double kat(const Mat6& K, int i, int j) { return K[static_cast<std::size_t>(CM(i, j, 6))]; }

}  // namespace

void CAPTSTF(int& /*IERR*/, int axflag, int L, int n, double factor, const Vec6& loadrec,
             const Vec6& disprec, Mat6& K) {
    const bool three_d = KANTYP != 2;
    const int nd = three_d ? 6 : 3;
    for (int c = 1; c <= nd; ++c)
        for (int r = 1; r <= nd; ++r) K[static_cast<std::size_t>(CM(r, c, 6))] = 0.0;
    fmt::write(io::F_DIAG, "(5X,'NPILES=',I5)", NPILES);

    Mat6 total{};
    pile_loop_sum(total, NPILES, [&](int i, std::span<double, 36> part) {
        if (three_d) {
            add_pile_3d(i, axflag, part);
        } else {
            add_row_2d(i, axflag, part);
        }
    });
    for (int c = 1; c <= nd; ++c)
        for (int r = 1; r <= nd; ++r)
            K[static_cast<std::size_t>(CM(r, c, 6))] = total[static_cast<std::size_t>(CM(r, c, 6))];

    fmt::write(io::F_STFMX, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
    for (int i = 1; i <= nd; ++i) {
        WRBLNK(io::F_STFMX, 5);
        for (int j = 1; j <= nd; ++j) WRREAL(io::F_STFMX, 19, 5, kat(K, i, j));
        WREOL(io::F_STFMX);
    }

    STFREP(L, KANTYP, n, factor, TGTDSP, TGTVAL, loadrec, disprec);

    fmt::write(io::F_RESLT, "(/,10X,'* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *')");
    fmt::write(io::F_SUMRY, "(/,10X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
    STFTAB(K, nd);
    STFGRAPH(K, nd);
}

}  // namespace kesta
