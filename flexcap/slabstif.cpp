// Element routine of the plate model: for every element the matrix of the
// flat shell (membrane, Mindlin plate, drilling term), the internal forces
// at the current displacement, nodal, distributed, concentrated and edge
// springs and the pile terms.  Writes ESTIF, ELOAD (in/out), the work area
// (ELXY and the other element work tables of model/slab.h) and one
// stress-recovery record per element on file 3; the nodal springs PKNNOD
// are marked while an element pass takes them and left as read.
#include <cmath>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/format.h"
#include "io/records.h"

namespace kesta {

namespace {

constexpr double SMALL = double(1.0e-30f);

// Global variable of freedom k at node position p of element e.
int var(int e, int p, int k) { return (ELNODE(e, p) - 1) * NDOFN + k; }

// The current displacement of a global variable.
double udis(int v) { return ASDIS(v) + TSDIS(v); }

// A spring c on the diagonal of element variable (p, k), with its force.
void spring(int e, SlabMatrix& EK, SlabVector& ER, int p, int k, double c) {
    const int r = (p - 1) * NDOFN + k;
    EK(r, r) += c;
    ER(r) -= c * udis(var(e, p, k));
}

// K += B-transposed x DB x w over the upper triangle of the first n
// columns; DB is kept, by column, for the element's record.
template <int R, int C>
void add_btdb(const Arr2<double, R, C>& B, const Arr2<double, R, C>& DB, int n, double w, Arr2<double, C, C>& K,
              Arr2<double, C, R>& keep) {
    for (int b = 1; b <= n; ++b) {
        for (int a = 1; a <= b; ++a) {
            double s = 0.0;
            for (int r = 1; r <= R; ++r) s += B(r, a) * DB(r, b);
            K(a, b) += s * w;
        }
        for (int r = 1; r <= R; ++r) keep(b, r) = DB(r, b);
    }
}

// Membrane, plate and drilling matrix of element e (steps 1 to 5).
void shell_matrix(int e, SlabMatrix& EK, int& IERR) {
    const int nnode = NNODE;
    SHAPEF(0.0, 0.0, nnode);
    double xc = 0.0, yc = 0.0;
    for (int p = 1; p <= nnode; ++p) {
        const int n = ELNODE(e, p);
        ELXY(1, p) = XYNODE(n, 1);
        ELXY(2, p) = XYNODE(n, 2);
        xc += SHPVAL(p) * ELXY(1, p);
        yc += SHPVAL(p) * ELXY(2, p);
    }
    const int m = ELPROP(e);
    const double E = MATPRP(m, 1), nu = MATPRP(m, 2), h = MATPRP(m, 3);
    DPLATE(m);
    DMEMB(m);

    Arr2<double, 18, 18> KM;
    Arr2<double, 27, 27> KP;
    const int nm = 2 * nnode, np = 3 * nnode;
    double polar = 0.0;
    int k = 0;
    for (int i = 1; i <= NGAUS; ++i) {
        for (int j = 1; j <= NGAUS; ++j) {
            ++k;
            SHAPEF(GPOS(i), GPOS(j), nnode);
            double det = 0.0;
            JACOB2(e, det, k, IERR);
            if (IERR != 0) return;
            const double dA = det * GWGT(i) * GWGT(j);
            BPLATE();
            DBPLATE();
            add_btdb(BPLT, DBPLT, np, dA, KP, SRREC.DBP.plane(k));
            const double w = h == 0.0 ? dA : h * dA;
            BMEMB();
            DBMEMB();
            add_btdb(BMEM, DBMEM, nm, w, KM, SRREC.DBM.plane(k));
            const double dx = GPXY(1, k) - xc, dy = GPXY(2, k) - yc;
            polar += dA * (dx * dx + dy * dy);
        }
    }
    for (int b = 1; b <= np; ++b)
        for (int a = 1; a < b; ++a) KP(b, a) = KP(a, b);
    for (int b = 1; b <= nm; ++b)
        for (int a = 1; a < b; ++a) KM(b, a) = KM(a, b);

    const double kdr = polar * (E * 0.5 / (nu + 1.0)) / h;
    for (int p = 1; p <= nnode; ++p) {
        const int rp = (p - 1) * NDOFN;
        for (int q = 1; q <= nnode; ++q) {
            const int rq = (q - 1) * NDOFN;
            for (int a = 1; a <= 2; ++a)
                for (int b = 1; b <= 2; ++b) EK(rp + a, rq + b) = KM(2 * (p - 1) + a, 2 * (q - 1) + b);
            for (int a = 1; a <= 3; ++a)
                for (int b = 1; b <= 3; ++b)
                    EK(rp + 2 + a, rq + 2 + b) = KP(3 * (p - 1) + a, 3 * (q - 1) + b);
        }
        // The shape values of the last Gauss point, not of the centre.
        EK(rp + 6, rp + 6) = SHPVAL(p) * kdr;
    }
}

// Steps 6 to 10: internal forces and the springs of element e.
void forces_and_springs(int e, SlabMatrix& EK, SlabVector& ER, int& IERR) {
    const int nevab = NEVAB;
    for (int r = 1; r <= nevab; ++r) {
        double s = 0.0;
        for (int c = 1; c <= nevab; ++c) s += EK(r, c) * udis(var(e, (c - 1) / NDOFN + 1, (c - 1) % NDOFN + 1));
        ER(r) -= s;
    }
    // Nodal stiffnesses act once, at the first element and position of their
    // node: a record that has acted is marked by a negative node number.
    for (int p = 1; p <= NNODE; ++p) {
        for (int r = 1; r <= NNSTI; ++r) {
            if (PKNNOD(r) < 0 || PKNNOD(r) != ELNODE(e, p)) continue;
            for (int k = 1; k <= NDOFN; ++k) spring(e, EK, ER, p, k, PKNVAL(r, k));
            PKNNOD(r) = -PKNNOD(r);
        }
    }
    // Distributed stiffnesses per unit area.
    for (int r = 1; r <= NDSTI; ++r) {
        if (PKDELM(r) != e) continue;
        const bool ok = for_gauss_areas(e, IERR, [&](double dA) {
            for (int p = 1; p <= NNODE; ++p)
                for (int k = 1; k <= NDOFN; ++k)
                    if (std::fabs(PKDVAL(r, k)) >= SMALL) spring(e, EK, ER, p, k, SHPVAL(p) * dA * PKDVAL(r, k));
        });
        if (!ok) return;
    }
    // Concentrated stiffnesses at their located points.
    for (int r = 1; r <= NCSTI; ++r) {
        if (KELPTK(r) != e) continue;
        SHAPEF(PKCXY(r, 1), PKCXY(r, 2), NNODE);
        for (int p = 1; p <= NNODE; ++p)
            for (int k = 1; k <= NDOFN; ++k)
                if (std::fabs(PKCVAL(r, k)) >= SMALL) spring(e, EK, ER, p, k, SHPVAL(p) * PKCVAL(r, k));
    }
    // Edge stiffnesses: intensities q1, q2 (and q3 at the mid-side node)
    // along the side, by the side's length.
    for (int r = 1; r <= NESTI; ++r) {
        if (PKEINT(r, 1) != e) continue;
        const int side = PKEINT(r, 2), f = PKEINT(r, 3);
        const std::array<double, 3> q = {PKEVAL(r, 1), PKEVAL(r, 2), PKEVAL(r, 3)};
        for_side_shares(side, q, [&](int p, double share) { spring(e, EK, ER, p, f, share); });
    }
}

void restore_nodal_springs() {
    for (int r = 1; r <= NNSTI; ++r) PKNNOD(r) = std::abs(PKNNOD(r));
}

}  // namespace

void SLABSTIF(int& IERR, SlabPileTerms piles, const PileAsk& ask) {
    SlabMatrix EK;
    for (int e = 1; e <= NELEM; ++e) {
        EK.fill(0.0);
        SlabVector& ER = ELOAD.row(e);
        shell_matrix(e, EK, IERR);
        if (IERR == 0) forces_and_springs(e, EK, ER, IERR);
        if (IERR == 0 && piles) piles(e, EK, ER, ask, IERR);
        if (IERR != 0) break;
        ESTIF.plane(e) = EK;
        for (int g = 1; g <= MXSGP; ++g) {
            SRREC.GXY(g, 1) = GPXY(1, g);
            SRREC.GXY(g, 2) = GPXY(2, g);
        }
        if (!io::write_record(F_PLREC, &SRREC, sizeof(SRREC))) {
            fmt::write(F_PLPRT, "(/,' *** PLATE SCRATCH FILE',I3,' CANNOT BE WRITTEN OR READ')", int(F_PLREC));
            IERR = IERR_PLATE;
            break;
        }
    }
    restore_nodal_springs();
}

}  // namespace kesta
