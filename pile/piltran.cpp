// PILTRAN: the transformation matrices of one pile entry from its angles
// (PALPHA azimuth, PBETA from the horizontal, PTHETA about its own axis) and
// its head coordinates.  Writes only its arguments.
#include "pile/piltran.h"

#include <cmath>

#include "model/working.h"

namespace kesta {

void PILTRAN(int i, Mat6& ET, Mat6& E, Mat6& RT, Mat6& R) {
    const double sa = std::sin(PALPHA(i)), ca = std::cos(PALPHA(i));
    const double sb = std::sin(PBETA(i)), cb = std::cos(PBETA(i));
    const double st = std::sin(PTHETA(i)), ct = std::cos(PTHETA(i));
    // Rows of D: the pile axes in global components.
    const double D[3][3] = {{sb, cb * ca, cb * sa},
                            {-cb * ct, sb * ca * ct - sa * st, sb * sa * ct + ca * st},
                            {cb * st, -(sb * ca * st + sa * ct), -sb * sa * st + ca * ct}};
    const double X = PILEX(i), Y = PILEY(i), Z = PILEZ(i);
    const double O[3][3] = {{0.0, Z, -Y}, {-Z, 0.0, X}, {Y, -X, 0.0}};
    E.fill(0.0);
    R.fill(0.0);
    for (int r = 1; r <= 6; ++r) at6(E, r, r) = 1.0;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            at6(E, r, c + 3) = O[r - 1][c - 1];
            at6(R, r, c) = D[r - 1][c - 1];
            at6(R, r + 3, c + 3) = D[r - 1][c - 1];
        }
    }
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) {
            at6(ET, r, c) = at6(E, c, r);
            at6(RT, r, c) = at6(R, c, r);
        }
    }
}

Vec6 mul6(const Mat6& A, const Vec6& x) {
    Vec6 y{};
    for (int j = 1; j <= 6; ++j) {
        const double xj = x[static_cast<std::size_t>(j - 1)];
        for (int r = 1; r <= 6; ++r) y[static_cast<std::size_t>(r - 1)] += at6(A, r, j) * xj;
    }
    return y;
}

}  // namespace kesta
