// The finite-difference frame of one bending plane of a laterally loaded
// pile (see pile/llpplane.h) and the set-up the lateral solvers share.
// Writes only the plane's arrays and the solver's working storage, apart
// from the non-closure warning, KSTAT, the flexural-rigidity block EIBLK of
// the pile entry being solved and, through SOILMOV, its soil-movement
// tables.
#include "pile/llpplane.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>

#include "curves/soilmov.h"
#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/input.h"
#include "model/loads.h"
#include "model/pycache.h"
#include "model/working.h"
#include "pile/pilestat.h"

namespace kesta {

void llp_section_ei(int pile, int b, int t, PileSlots& ei1, PileSlots* ei2) {
    const int planes = ei2 != nullptr ? 2 : 1;
    EiPile* block = PYPOINT != 0 ? &EIBLK(pile) : nullptr;
    if (block != nullptr && block->point == PYPOINT && block->planes >= planes) {
        for (int k = 4; k <= t + 1; ++k) {
            const auto s = static_cast<std::size_t>(k - 1);
            ei1(k) = block->ei1[s];
            if (ei2 != nullptr) (*ei2)(k) = block->ei2[s];
        }
        return;
    }
    for (int k = 4; k <= t + 1; ++k) {
        const double d = ZNODEP(pile, (k <= t ? k : t) - 3);
        ei1(k) = SECEI1(pile, b, d);
        if (ei2 != nullptr) (*ei2)(k) = SECEI2(pile, b, d);
    }
    if (block == nullptr) return;
    for (int k = 4; k <= t + 1; ++k) {
        const auto s = static_cast<std::size_t>(k - 1);
        block->ei1[s] = ei1(k);
        if (ei2 != nullptr) block->ei2[s] = (*ei2)(k);
    }
    block->point = PYPOINT;
    block->planes = planes;
}

void llp_head_rows(LlpPlane& pl, int code, double yh, double slope, double Ks, double h) {
    pl.A(1) = pl.B(1) = pl.C(1) = 0.0;
    pl.A(2) = pl.B(2) = pl.C(2) = 0.0;
    pl.A(4) = yh;
    pl.B(4) = pl.C(4) = 0.0;
    pl.B(3) = 0.0;
    if (code == 1) {
        pl.A(3) = 2.0 * yh;
        pl.C(3) = -1.0;
    } else if (code == 2) {
        pl.A(3) = -2.0 * h * slope;
        pl.C(3) = 1.0;
    } else {
        const double ei = pl.EI(4);
        const double den = 2.0 * ei + h * Ks;
        pl.A(3) = (4.0 * ei * yh - 2.0 * h * h * Ks * slope) / den;
        pl.C(3) = (h * Ks - 2.0 * ei) / den;
    }
}

namespace {

// The distributed load of a plane from the node buffer into slots 4..t.
void spread_load(const PileSlots& nodes, LlpPlane& pl, int n) {
    for (int j = 1; j <= n + 1; ++j) {
        pl.w(j + 3) = nodes(j);
        pl.wplain(j + 3) = nodes(j);
    }
}

// llp_set_up of one plane (p2 null) or two.
void set_up(int pile, double P, const PileSlots& axd, const PileSlots& axf, double share,
            LlpWork& w, LlpPlane& p1, const LlpHead& h1, LlpPlane* p2, const LlpHead* h2) {
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int n = NINCR(b);
    const int t = TIPSLOT(n);
    const int nodes = n + 1;
    w.axd = axd;
    w.axf = axf;

    if (NSMOV > 0) {
        SOILMOV(pile);
        CLRNODE(pile, w.smy.slice(1, nodes));
        CLRNODE(pile, w.smz.slice(1, nodes));
        SMNODY(pile, w.smy.slice(1, nodes), share);
        if (p2 != nullptr) SMNODZ(pile, w.smz.slice(1, nodes), share);
    }

    if (NDLNOD(pile) != 0) {
        DLOADY(b, pile, w.load);
        spread_load(w.load, p1, n);
        if (p2 != nullptr) {
            w.load.fill(0.0, 1, nodes);
            DLOADZ(b, pile, w.load);
            spread_load(w.load, *p2, n);
        }
    }

    const bool axial_varies = KAXVAR == 1 && ILSCUR(pile) <= 0;
    for (int k = 4; k <= t; ++k) {
        p1.P(k) = axial_varies ? w.axf(k) : P;
        if (p2 != nullptr) p2->P(k) = p1.P(k);
    }
    llp_section_ei(pile, b, t, p1.EI, p2 != nullptr ? &p2->EI : nullptr);
    if (NMPSET > 0) {
        EIMPH1(pile, P, p1.EI, p1.y);
        if (p2 != nullptr) EIMPH2(pile, P, p2->EI, p2->y);
    }

    llp_head_rows(p1, h1.code, h1.yh, h1.slope, h1.Ks, h);
    if (p2 != nullptr) llp_head_rows(*p2, h2->code, h2->yh, h2->slope, h2->Ks, h);
}

}  // namespace

void llp_set_up(int pile, double P, const PileSlots& axd, const PileSlots& axf, double share,
                LlpWork& w, LlpPlane& pl, const LlpHead& head) {
    set_up(pile, P, axd, axf, share, w, pl, head, nullptr, nullptr);
}

void llp_set_up(int pile, double P, const PileSlots& axd, const PileSlots& axf, double share,
                LlpWork& w, LlpPlane& p1, const LlpHead& h1, LlpPlane& p2, const LlpHead& h2) {
    set_up(pile, P, axd, axf, share, w, p1, h1, &p2, &h2);
}

namespace {

// The values of a slot in the planes eliminated together: a double for one
// plane, two lanes of one register for two.  Each lane takes the same
// operations in the same order as a plane eliminated alone and each result
// is rounded alone, so every coefficient has the bits it has then; the two
// planes' divisions are one instruction each.
using Lanes = double __attribute__((vector_size(16)));
template <std::size_t N>
using Value = std::conditional_t<N == 1, double, Lanes>;

template <std::size_t N>
Value<N> splat(double x) {
    if constexpr (N == 1) {
        return x;
    } else {
        return Value<N>{x, x};
    }
}

// Slot k of the array `slots` of each plane.
template <std::size_t N>
Value<N> gather(const std::array<LlpPlane*, N>& planes, PileSlots LlpPlane::*slots, int k) {
    if constexpr (N == 1) {
        return (planes[0]->*slots)(k);
    } else {
        return Value<N>{(planes[0]->*slots)(k), (planes[1]->*slots)(k)};
    }
}

template <std::size_t N>
void scatter(const std::array<LlpPlane*, N>& planes, PileSlots LlpPlane::*slots, int k,
             Value<N> v) {
    if constexpr (N == 1) {
        (planes[0]->*slots)(k) = v;
    } else {
        (planes[0]->*slots)(k) = v[0];
        (planes[1]->*slots)(k) = v[1];
    }
}

template <std::size_t N>
struct Coefficients {
    Value<N> A, B, C;
};

// The coefficients from their numerators and the pivot D: a plane whose
// pivot is zero takes zero coefficients.
inline Coefficients<1> divided(double nA, double nB, double nC, double D) {
    if (D == 0.0) return {0.0, 0.0, 0.0};
    return {nA / D, nB / D, nC / D};
}

inline Coefficients<2> divided(Lanes nA, Lanes nB, Lanes nC, Lanes D) {
    if (D[0] != 0.0 && D[1] != 0.0) return {nA / D, nB / D, nC / D};
    // A zero pivot in either plane: each lane as one plane.
    Coefficients<2> q{};
    for (int m = 0; m < 2; ++m) {
        const Coefficients<1> one = divided(nA[m], nB[m], nC[m], D[m]);
        q.A[m] = one.A;
        q.B[m] = one.B;
        q.C[m] = one.C;
    }
    return q;
}

// The forward recursion of one plane, or of the two planes of a pile in one
// pass.  The coefficients of the two previous slots are carried in locals.
template <std::size_t N>
void forward(const std::array<LlpPlane*, N>& planes, const PileSlots& Es, double h, int t) {
    using V = Value<N>;
    const double h2 = h * h;
    const double h4 = h2 * h2;
    const V two = splat<N>(2.0), minus_two = splat<N>(-2.0), four = splat<N>(4.0);
    Coefficients<N> r1{gather(planes, &LlpPlane::A, 4), gather(planes, &LlpPlane::B, 4),
                       gather(planes, &LlpPlane::C, 4)};  // slot k-1
    Coefficients<N> r2{gather(planes, &LlpPlane::A, 3), gather(planes, &LlpPlane::B, 3),
                       gather(planes, &LlpPlane::C, 3)};  // slot k-2
    for (int k = 5; k <= t; ++k) {
        const V es = splat<N>(Es(k) * h4);
        const V e0 = gather(planes, &LlpPlane::EI, k - 1), e1 = gather(planes, &LlpPlane::EI, k);
        const V e2 = gather(planes, &LlpPlane::EI, k + 1);
        const V ph2 = gather(planes, &LlpPlane::P, k) * splat<N>(h2);
        const V a = e0;
        const V b = minus_two * e0 - two * e1 + ph2;
        const V c = e0 + four * e1 + e2 - two * ph2 + es;
        const V d = minus_two * e1 - two * e2 + ph2;
        const V e = e2;
        const V f = gather(planes, &LlpPlane::w, k) * splat<N>(h4);
        const V bb = a * r2.B + b;
        const V D = c + a * r2.C + bb * r1.B;
        const Coefficients<N> q = divided(-(a * r2.A + bb * r1.A - f), -(d + bb * r1.C), -e, D);
        scatter(planes, &LlpPlane::A, k, q.A);
        scatter(planes, &LlpPlane::B, k, q.B);
        scatter(planes, &LlpPlane::C, k, q.C);
        r2 = r1;
        r1 = q;
    }
}

// y(t+1), y(t+2) of one plane from the two tip conditions (zero moment, zero
// shear with the axial-load term), y(t+3) = 0.
void tip_rows(LlpPlane& pl, double h, int t) {
    // y(t), y(t-1), y(t-2) as a0 + a1 u + a2 v in the unknowns u = y(t+1), v = y(t+2).
    const double t0 = pl.A(t), t1 = pl.B(t), t2 = pl.C(t);
    const double m0 = pl.A(t - 1) + pl.B(t - 1) * t0;
    const double m1 = pl.B(t - 1) * t1 + pl.C(t - 1);
    const double m2 = pl.B(t - 1) * t2;
    const double n0 = pl.A(t - 2) + pl.B(t - 2) * m0 + pl.C(t - 2) * t0;
    const double n1 = pl.B(t - 2) * m1 + pl.C(t - 2) * t1;
    const double n2 = pl.B(t - 2) * m2 + pl.C(t - 2) * t2;
    const double G = (pl.P(t) * h * h - 2.0 * pl.EI(t)) / pl.EI(t);
    // Zero moment: y(t-1) - 2 y(t) + u = 0.
    const double a11 = m1 - 2.0 * t1 + 1.0, a12 = m2 - 2.0 * t2, r1 = -(m0 - 2.0 * t0);
    // Zero shear: v + G u - G y(t-1) - y(t-2) = 0.
    const double a21 = G - G * m1 - n1, a22 = 1.0 - G * m2 - n2, r2 = G * m0 + n0;
    const double det = a11 * a22 - a12 * a21;
    double u = 0.0, v = 0.0;
    if (det != 0.0) {
        u = (r1 * a22 - a12 * r2) / det;
        v = (a11 * r2 - a21 * r1) / det;
    }
    pl.y(t + 1) = u;
    pl.y(t + 2) = v;
    pl.y(t + 3) = 0.0;
}

// The tip rows, then the back substitution of slots t..1, of one or more
// planes in one pass (the deflections of the two slots below carried in
// locals).
template <std::size_t N>
void tip_and_back(const std::array<LlpPlane*, N>& planes, double h, int t) {
    std::array<double, N> y1, y2;  // y(k+1), y(k+2)
    for (std::size_t m = 0; m < N; ++m) {
        tip_rows(*planes[m], h, t);
        y1[m] = planes[m]->y(t + 1);
        y2[m] = planes[m]->y(t + 2);
    }
    for (int k = t; k >= 1; --k) {
        for (std::size_t m = 0; m < N; ++m) {
            LlpPlane& pl = *planes[m];
            const double y = pl.A(k) + pl.B(k) * y1[m] + pl.C(k) * y2[m];
            pl.y(k) = y;
            y2[m] = y1[m];
            y1[m] = y;
        }
    }
}

}  // namespace

void llp_forward(LlpPlane& pl, const PileSlots& Es, double h, int t) {
    forward<1>({&pl}, Es, h, t);
}

void llp_forward(LlpPlane& p1, LlpPlane& p2, const PileSlots& Es, double h, int t) {
    forward<2>({&p1, &p2}, Es, h, t);
}

void llp_tip_and_back(LlpPlane& pl, double h, int t) { tip_and_back<1>({&pl}, h, t); }

void llp_tip_and_back(LlpPlane& p1, LlpPlane& p2, double h, int t) {
    tip_and_back<2>({&p1, &p2}, h, t);
}

void llp_keep(LlpPlane& pl, int t) {
    for (int k = 4; k <= t; ++k) pl.yprev(k) = pl.y(k);
}

void llp_movement_load(LlpPlane& pl, const PileSlots& Es, const PileSlots& m, int t) {
    if (NSMOV > 0)
        for (int k = 4; k <= t; ++k) pl.w(k) = Es(k) * m(k - 3) + pl.wplain(k);
}

namespace {

// llp_closed of one plane or two.  At the closure of the controls alone
// (closure 0) the test is the plain one, node by node.
template <std::size_t N>
LlpClosure closed(std::array<const LlpPlane*, N> planes, int t, double share) {
    if (share <= 0.0) {
        for (const LlpPlane* pl : planes)
            for (int k = 4; k <= t; ++k)
                if (!(std::fabs(pl->yprev(k) - pl->y(k)) < TOLDEF)) return LlpClosure::Open;
        return LlpClosure::Asked;
    }
    double change = 0.0, size = 0.0;
    for (const LlpPlane* pl : planes) {
        for (int k = 4; k <= t; ++k) {
            const double d = std::fabs(pl->yprev(k) - pl->y(k));
            if (!(d < TOLDEF)) return LlpClosure::Open;
            // Plain comparisons (no call of the library's fmax): d and the
            // deflections are not NaN here (a NaN change fails the test
            // above) and never -0.
            const double y = std::fabs(pl->y(k));
            if (d > change) change = d;
            if (y > size) size = y;
        }
    }
    return change <= share * size ? LlpClosure::Asked : LlpClosure::Plain;
}

}  // namespace

LlpClosure llp_closed(const LlpPlane& pl, int t, double closure) {
    return closed<1>({&pl}, t, closure);
}

LlpClosure llp_closed(const LlpPlane& p1, const LlpPlane& p2, int t, double closure) {
    return closed<2>({&p1, &p2}, t, closure);
}

double llp_head_moment(const LlpPlane& pl, double h) {
    return -pl.EI(4) * (pl.y(3) - 2.0 * pl.y(4) + pl.y(5)) / (h * h);
}

double llp_head_force(const LlpPlane& pl, const PileSlots& Es, const PileSlots& m, double h, int t) {
    double p = 0.5 * Es(4) * llp_relative(pl.y(4), m(1));
    for (int k = 5; k < t; ++k) p += Es(k) * llp_relative(pl.y(k), m(k - 3));
    p += 0.5 * Es(t) * llp_relative(pl.y(t), m(t - 3));
    double q = 0.0;
    for (int k = 4; k <= t; ++k) q += pl.wplain(k);
    return h * p - h * q;
}

void llp_no_closure(int pile) {
    // The count in full: beyond I5 its field takes as many columns as it needs.
    // The layout is built by appending (GCC 12 warns of a false overlap in
    // an inlined "text" + string).
    const std::size_t width = std::max<std::size_t>(5, std::to_string(MAXITP).size());
    std::string layout = "(/,/,5X,'** WARNING **  ','NO CLOSURE OF A LLP AFTER ',I";
    layout += std::to_string(width);
    layout += ",2X,'ITERATIONS',10X,'PILE GROUP',I5)";
    {
        std::lock_guard<std::mutex> lock(io::warning_lock());
        fmt::write(io::F_RESLT, layout, MAXITP, pile);
        fmt::write(io::F_RUNTM, layout, MAXITP, pile);
    }
    KSTATSET(KSTAT_PILE_OPEN);
}

}  // namespace kesta
