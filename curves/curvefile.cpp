// The records of the curve data file and its first two blocks: PILEPLOT
// (block 0, geometry and section properties at the segment midpoints) and
// PYPLOT (block 1, the p-y curve of every plot node, summed from the curves
// stored at the midpoints of the two half segments that meet there).
// PILEPLOT writes only the curve data file; PYPLOT writes NLAYER, KPYGEN,
// IPYCUR, NPYPTS, PLSEG, KPYBG, KPYBG0, PYXBG, the curve-store area, the
// node and half curves PYNODY/PYNODP, PYHLFY/PYHLFP, PYWRKY/PYWRKP and the
// node data of pile entry G it moves.
#include "curves/curvefile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "curves/pycurve.h"
#include "curves/pyprint.h"
#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/curvefile.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta {

namespace cf {

namespace {

// Items of one raw record, packed little-endian.
class RawRecord {
public:
    void add(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
    void add(double v) { put(std::bit_cast<std::uint64_t>(v), 8); }
    void write() const { io::write_raw_record(io::F_CURVE, bytes_.data(), n_); }

private:
    // Shifting the bytes out, lowest first, gives the same record whatever the byte order of the
    // machine. There is no bounds check here: callers must stay within the 64 bytes of the buffer,
    // and the largest record, six reals from val, takes 48.
    void put(std::uint64_t v, int size) {
        for (int b = 0; b < size; ++b) bytes_[n_++] = static_cast<unsigned char>((v >> (8 * b)) & 0xFF);
    }
    std::array<unsigned char, 64> bytes_{};
    std::size_t n_ = 0;
};

bool raw() { return KPLOTBIN != 0; }

}  // namespace

void h3(int a, int b, int c) {
    if (!raw()) return fmt::write(io::F_CURVE, "(3I10)", a, b, c);
    RawRecord r;
    r.add(a);
    r.add(b);
    r.add(c);
    r.write();
}

void h3(int a, int b) {
    if (!raw()) return fmt::write(io::F_CURVE, "(3I10)", a, b);
    RawRecord r;
    r.add(a);
    r.add(b);
    r.write();
}

// The text form rounds x to four decimals, while the raw form keeps the full double.
void node(int i, double x) {
    if (!raw()) return fmt::write(io::F_CURVE, "(I10,F10.4)", i, x);
    RawRecord r;
    r.add(i);
    r.add(x);
    r.write();
}

void val(std::span<const double> v) {
    if (!raw()) return fmt::write(io::F_CURVE, "(1P,10X,6(1X,G15.8))", fmt::each(v));
    RawRecord r;
    // The cut at six reals holds the raw record to one text line's worth of items and within the
    // buffer.
    for (double x : v.first(std::min<std::size_t>(v.size(), 6))) r.add(x);
    r.write();
}

void pt(int j, double a, double b) {
    if (!raw()) return fmt::write(io::F_CURVE, "(1P,I10,2(1X,G15.8))", j, a, b);
    RawRecord r;
    r.add(j);
    r.add(a);
    r.add(b);
    r.write();
}

// Outside the range of x the end segment is extended, not clamped. For x = 0, 1, 3 and v = 0, 10,
// 14, a = 2 gives 12 and a = 4 gives 16. v must be as long as x.
double interpolate(std::span<const double> x, std::span<const double> v, double a) {
    const std::size_t n = x.size();
    if (n == 0) return 0.0;
    if (n == 1) return v[0];
    std::size_t k = 1;
    while (k < n - 1 && x[k] < a) ++k;
    const double x0 = x[k - 1], x1 = x[k];
    // A vertical step would divide by zero, so the later point's value is taken.
    if (x1 == x0) return v[k];
    return v[k - 1] + (v[k] - v[k - 1]) * (a - x0) / (x1 - x0);
}

// All spans need n points. With own (0,0), (1,4), (2,6) and other (0,0), (2,10), (5,16), own ends
// first and is the base; the sums are 0, 4 + 5 = 9 and 6 + 10 = 16 at abscissae 0, 1 and 2.
void sum_halves(std::span<const double> ownx, std::span<const double> ownv,
                std::span<const double> othx, std::span<const double> othv, std::span<double> sx,
                std::span<double> sv) {
    const std::size_t n = ownx.size();
    if (n == 0) return;
    // Taking the curve that ends first as base means the other one reaches at least as far, so its
    // value at the last point needs no extrapolation.
    const bool own_base = ownx[n - 1] <= othx[n - 1];
    const auto bx = own_base ? ownx : othx;
    const auto bv = own_base ? ownv : othv;
    const auto ox = own_base ? othx : ownx;
    const auto ov = own_base ? othv : ownv;
    for (std::size_t k = 0; k < n; ++k) {
        sx[k] = bx[k];
        sv[k] = bv[k] + interpolate(ox, ov, bx[k]);
    }
}

// For n = 3 the records run -x[2], -x[1], x[0], x[1], x[2], numbered 1 to 5. The first point is
// written once, from the positive side, which keeps the count at 2n - 1.
void mirrored_points(std::span<const double> negx, std::span<const double> negv,
                     std::span<const double> x, std::span<const double> v) {
    const int n = static_cast<int>(x.size());
    for (int j = 1; j <= n - 1; ++j) {
        const auto k = static_cast<std::size_t>(n - j);  // point n+1-j
        pt(j, -negx[k], -negv[k]);
    }
    for (int j = n; j <= 2 * n - 1; ++j) {
        const auto k = static_cast<std::size_t>(j - n);  // point j-n+1
        pt(j, x[k], v[k]);
    }
}

}  // namespace cf

namespace {

// Points of a p-y curve from the criterion's default deflections.
constexpr int DEFAULT_PY_POINTS = 17;
// Depth below the ground line from which a stored curve counts
// (single-precision 1e-6).
constexpr double BELOW_GROUND = double(1e-6f);

// Gives a 0-based view of the first n entries of a 1-based array; what sum_halves writes through
// it lands in the array itself.
std::span<double> first(Arr1<double, MXPLD>& a, int n) { return a.slice(1, n); }
std::span<const double> first_c(const Arr1<double, MXPLD>& a, int n) { return a.slice(1, n); }

}  // namespace

void PILEPLOT(int G, int& IERR) {
    (void)IERR;
    const int p = IPROP(G);
    const double seg = PLEN(p) / NPLINC;
    cf::h3(G, NPLINC, 0);
    const double len[1] = {PLEN(p)};
    cf::val(len);
    if (KANTYP == 2) {
        // The two rows are perpendicular unit vectors, r5 being r4 turned by a quarter circle. A
        // batter of 0 gives r4 = (0, 1) and r5 = (-1, 0).
        const double th = PI / 2.0 - GBATR(G);
        const double head[2] = {PILEX(G), PILEY(G)};
        const double r4[2] = {std::cos(th), std::sin(th)};
        const double r5[2] = {-std::sin(th), std::cos(th)};
        cf::val(head);
        cf::val(r4);
        cf::val(r5);
    } else {
        const double a = PALPHA(G), b = PBETA(G);
        const double head[3] = {PILEX(G), PILEY(G), PILEZ(G)};
        // The three rows form an orthonormal set: with both angles 0 they are (0, 1, 0), (-1, 0,
        // 0) and (0, 0, 1). A sign changed in one row must be matched in the others.
        const double r4[3] = {std::sin(b), std::cos(b) * std::cos(a), std::cos(b) * std::sin(a)};
        const double r5[3] = {-std::cos(b), std::sin(b) * std::cos(a), std::sin(b) * std::sin(a)};
        const double r6[3] = {0.0, -std::sin(a), std::cos(a)};
        cf::val(head);
        cf::val(r4);
        cf::val(r5);
        cf::val(r6);
    }
    for (int i = 1; i <= NPLINC; ++i) {
        // Sections are sampled at segment midpoints, so there are NPLINC records here against
        // NPLINC + 1 nodes in PYPLOT. With PILEX = 0 and seg = 2 the depths are 1, 3, 5 and so on.
        const double m = PILEX(G) + (i - 0.5) * seg;
        cf::node(i, m);
        if (KANTYP == 2) {
            const double s[4] = {SECDIA(G, p, m), SECAREA(G, p, m), SECIY(G, p, m),
                                 SECRVAL(G, p, m)};
            cf::val(s);
        } else {
            // SECIZ comes before SECRVAL, so SECRVAL is the fifth item here but the fourth in the
            // two-dimensional record.
            const double s[6] = {SECDIA(G, p, m), SECAREA(G, p, m), SECIY(G, p, m),
                                 SECIZ(G, p, m),  SECRVAL(G, p, m), SECGJ(G, p, m)};
            cf::val(s);
        }
    }
}

// Walks down the nodes, building one half-segment curve per step and keeping it for the next node,
// so each segment's curve is computed once and used at both of its ends.
void PYPLOT(int G, int& IERR) {
    const int p = IPROP(G);
    NLAYER = NLAYERS;
    KPYGEN = KPYGEN_CURVES;
    cf::h3(G, NPLINC + 1, 1);
    PLSEG = PLEN(p) / NPLINC;
    IPYCUR = G;
    int m = 0;
    if (KPLDPY >= 1 && NPLDPY > 0) {
        NPYPTS = NPLDPY;
        // m is the number of points scaled, copied and written per node, capped at the length of
        // the curve arrays.
        m = std::min(NPLDPY, MXPLD);
    } else {
        NPYPTS = 0;
        m = DEFAULT_PY_POINTS;
    }
    PYNODY.fill(0.0);
    PYNODP.fill(0.0);
    PYHLFY.fill(0.0);
    PYHLFP.fill(0.0);
    KPYBG = 0;

    std::array<double, MXNODE> Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
    const int nodes = NPLINC + 1;
    for (int i = 1; i <= nodes; ++i) {
        const double x = PILEX(G) + (i - 1) * PLSEG;
        // The flag left by the segment above must be saved before it is cleared for the segment
        // below.
        KPYBG0 = KPYBG;
        KPYBG = 0;
        PYSTY.fill(0.0);
        PYSTP.fill(0.0);
        // The half curve of the segment above becomes the starting node curve and must be moved
        // before PYHLFY is cleared. At the last node, which has no segment below, it is the curve
        // written.
        PYNODY = PYHLFY;
        PYNODP = PYHLFP;
        PYHLFY.fill(0.0);
        PYHLFP.fill(0.0);
        cf::node(i, x);
        // Set before PYCURVE runs, since the ground line test further down reads PYXBG and not x.
        PYXBG = x;
        if (i < nodes) {
            // The lower half segment, its curve stored at the midpoint.
            single_depth_nodes(G, x + PLSEG / 2.0);
            PYCURVE(p, IERR, G, G, Y, ES, SMY, SMZ, FSM, P);
            // Multiplies the stored resistance by half the segment length: with PLSEG = 3, a value
            // of 100 becomes 150. This has to come before the copy to PYHLFP, so that both halves
            // are in the same measure when they are summed.
            for (int k = 1; k <= m; ++k) PYSTP(k) *= PLSEG / 2.0;
            for (int k = 1; k <= m; ++k) {
                PYHLFY(k) = PYSTY(k);
                PYHLFP(k) = PYSTP(k);
            }
            // With no flagged curve from the segment above, the lower half alone is the node
            // curve.
            if (KPYBG0 == 0) {
                for (int k = 1; k <= m; ++k) {
                    PYNODY(k) = PYSTY(k);
                    PYNODP(k) = PYSTP(k);
                }
            } else {
                // The sum goes through the work arrays because PYNODY and PYNODP are inputs here,
                // and interpolation at later points would read entries already overwritten.
                cf::sum_halves(first_c(PYSTY, m), first_c(PYSTP, m), first_c(PYNODY, m),
                               first_c(PYNODP, m), first(PYWRKY, m), first(PYWRKP, m));
                PYNODY = PYWRKY;
                PYNODP = PYWRKP;
            }
        }
        const int flag = PYXBG >= BELOW_GROUND ? 1 : 0;
        // Nodes above the ground line still get a header, with a point count of 0, so the node
        // sequence stays complete. With the default 17 points a counted node announces 33 records,
        // which is what mirrored_points writes.
        cf::h3(flag, flag == 1 ? 2 * m - 1 : 0, KPYNOD);
        if (flag == 1) cf::mirrored_points(first_c(PYNODY, m), first_c(PYNODP, m));
    }
}

}  // namespace kesta
