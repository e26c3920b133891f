// Elasticity and strain-displacement matrices of the flat-shell element:
// membrane (DMEMB, BMEMB, DBMEMB) and Mindlin plate with transverse shear
// (DPLATE, BPLATE, DBPLATE).  Write DMEM, DPLT, BMEM, BPLT, DBMEM, DBPLT.
#include "flexcap/plate.h"

namespace kesta {

namespace {

// c x [[1, nu, 0], [nu, 1, 0], [0, 0, (1 - nu) / 2]] into rows and columns 1 to 3.
template <int N>
void isotropic(Arr2<double, N, N>& D, double c, double nu) {
    D.fill(0.0);
    D(1, 1) = c;
    D(2, 2) = c;
    D(1, 2) = c * nu;
    D(2, 1) = c * nu;
    D(3, 3) = c * (1.0 - nu) * 0.5;
}

}  // namespace

void DMEMB(int m) {
    const double E = MATPRP(m, 1), nu = MATPRP(m, 2);
    isotropic(DMEM, E / (1.0 - nu * nu), nu);
}

void DPLATE(int m) {
    const double E = MATPRP(m, 1), nu = MATPRP(m, 2), h = MATPRP(m, 3);
    isotropic(DPLT, E * h * h * h / (12.0 * (1.0 - nu * nu)), nu);
    // Shear modulus times 5/6, times the thickness.
    DPLT(4, 4) = E * h / (double(2.4f) * (1.0 + nu));
    DPLT(5, 5) = DPLT(4, 4);
}

void BMEMB() {
    BMEM.fill(0.0);
    for (int i = 1; i <= NNODE; ++i) {
        const int c = 2 * (i - 1);
        BMEM(1, c + 1) = SHPCAR(1, i);
        BMEM(2, c + 2) = SHPCAR(2, i);
        BMEM(3, c + 1) = SHPCAR(2, i);
        BMEM(3, c + 2) = SHPCAR(1, i);
    }
}

void BPLATE() {
    BPLT.fill(0.0);
    for (int i = 1; i <= NNODE; ++i) {
        const int c = 3 * (i - 1);
        const double nx = SHPCAR(1, i), ny = SHPCAR(2, i), n = SHPVAL(i);
        BPLT(1, c + 2) = -nx;
        BPLT(2, c + 3) = -ny;
        BPLT(3, c + 2) = -ny;
        BPLT(3, c + 3) = -nx;
        BPLT(4, c + 1) = nx;
        BPLT(4, c + 2) = -n;
        BPLT(5, c + 1) = ny;
        BPLT(5, c + 3) = -n;
    }
}

namespace {

template <int R, int C>
void d_times_b(const Arr2<double, R, R>& D, const Arr2<double, R, C>& B, Arr2<double, R, C>& DB,
               int ncol) {
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= ncol; ++j) {
            double s = 0.0;
            for (int k = 1; k <= R; ++k) s += D(i, k) * B(k, j);
            DB(i, j) = s;
        }
    }
}

}  // namespace

void DBMEMB() { d_times_b(DMEM, BMEM, DBMEM, 2 * NNODE); }
void DBPLATE() { d_times_b(DPLT, BPLT, DBPLT, 3 * NNODE); }

}  // namespace kesta
