// Tables G to J2 of the input echo: input p-y curves (ECHOG), axial
// load-displacement curves (ECHOH), torque-rotation curves (ECHOI), the
// moment-curvature sets, the reduction factors along depth and the soil
// movement (ECHOJ).
//
// Writes the input p-y curves NPYSETS, NPYTAB, NPYP, PYZTAB, PYTABY, PYTABP;
// the user curves NLSUPT, LSUDSP, LSULOD, NTRUPT, TRUROT, TRUTRQ; the
// generated curves NLSENT, LSGPIL, NLSGPT, LSGDSP, LSGLOD, NLSPT, NTRENT,
// TRGPIL, NTRPT, TRROT, TRTORQ (stored mirrored about the origin) with the
// negated generated numbers in ILSCUR and ITRCUR; and the moment-curvature
// sets NMPLEV, MPHAXL, NMPPT, MPHM, MPHPHI2.  A pile whose generated curve
// number names no generated curve, and a section that the pile solvers
// would take through an empty moment-curvature set, end the echo with
// IERR_REFERENCE; the copy of the moment-curvature report ends it with
// IERR_STOPPED on a stop request and with IERR_WRITE beyond the bound of a
// side source (input/sidecopy.h).
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "curves/axcurves.h"
#include "input/endcodes.h"
#include "input/rdinput.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/axial.h"
#include "model/gencurves.h"
#include "model/input.h"
#include "model/input_lines.h"
#include "model/labels.h"
#include "model/pile_work.h"
#include "model/piles.h"
#include "model/pytables.h"
#include "model/run_state.h"
#include "model/working.h"
#include "prep/echo.h"
#include "input/sidecopy.h"

namespace kesta {

namespace {

constexpr int E = io::F_ECHO;
constexpr int PLOT = io::F_PLOT;

void refuse(const std::string& text, int& IERR) {
    fmt::write(io::F_RUNTM, "(5X,A)", text);
    io::flush_unit(io::F_RUNTM);
    IERR = IERR_REFERENCE;
}

// ---- generated curves ---------------------------------------------------------
using Side = std::array<double, NGENPT>;
using Generator = void (*)(int, int, int, int, int&, int&, std::span<double, NGENPT>,
                           std::span<double, NGENPT>);

// The tables of one family of generated curves.
struct Family {
    const char* name;                 // for the runtime-log message
    int item2d, item3d;               // the item of the pile's row that names its curve
    Generator generate;
    Arr1<int, MXPIL1>& cur;           // ILSCUR or ITRCUR
    Arr1<int, MXPIL1>& gen;           // ILSGEN or ITRGEN
    const Arr1<int, MXGCV>& listed;   // LSGPI or TRGPI
    const Arr1<int, MXGCV>& lines;    // their lines in S13: LNLSGPI or LNTRGPI
    int nlisted;                      // NLSGI or NTRGI
    int& count;                       // NLSENT or NTRENT
    Arr1<int, MXGCV>& pile;           // LSGPIL or TRGPIL
    Arr1<int, MXGCV>& npt;            // NLSGPT or NTRPT
    Arr2<double, MXGCV, MXUPT>& first;   // loads or torques
    Arr2<double, MXGCV, MXUPT>& second;  // displacements or rotations
};

bool some_pile_without(const Arr1<int, MXPIL1>& cur) {
    for (int g = 1; g <= NPILES; ++g)
        if (cur(g) == 0) return true;
    return false;
}

// Point k = 1..n: direction-1 point n+1-k negated; n+1: the origin; n+1+k:
// direction-2 point k.
void store_mirrored(int n, const Side& a1, const Side& b1, const Side& a2, const Side& b2,
                    std::span<double> a, std::span<double> b) {
    for (int k = 1; k <= n; ++k) {
        a[k - 1] = -a1[n - k];
        b[k - 1] = -b1[n - k];
        a[n + k] = a2[k - 1];
        b[n + k] = b2[k - 1];
    }
    a[n] = b[n] = 0.0;
}

// A generated curve its generator refused for the soil of its pile entry
// (a profile that does not reach the depth the curve needs, codes 22 to
// 27; no e50 or no cohesion at the tip, 32 to 35): the runtime log names
// the pile entry and the item of the curve-set list that asks for the
// curve, after the generator's own warning.
void refused_curve(const Family& f, int h, int IERR) {
    const bool profile = IERR >= IERR_XGAMMA && IERR <= IERR_XPHIB;
    const bool tip = IERR >= IERR_LSE50 && IERR <= IERR_TRCOHES;
    if (!profile && !tip) return;
    const char* why = profile                                         ? "THE SOIL PROFILE DOES NOT REACH THE DEPTH IT NEEDS"
                      : (IERR == IERR_LSE50 || IERR == IERR_TRE50) ? "THE SOIL AT THE PILE'S TIP HAS NO E50"
                                                                    : "THE SOIL AT THE PILE'S TIP HAS NO COHESION";
    fmt::write(io::F_RUNTM, "(5X,A)",
               "PILE ENTRY " + std::to_string(f.pile(h)) + " OF SECTION S13 (CURVE-SET LISTS), LINE " +
                   std::to_string(f.lines(h)) + ", ITEM 1: ITS GENERATED " + f.name + " CURVE " +
                   std::to_string(h) + " CANNOT BE BUILT: " + why);
    io::flush_unit(io::F_RUNTM);
}

// Lists, numbers and builds the generated curves of a family; false when a
// reference names no curve or a generator failed.
bool generate(Family& f, int& IERR) {
    for (int h = 1; h <= f.nlisted; ++h) f.pile(h) = f.listed(h);
    f.count = f.nlisted;
    for (int g = 1; g <= NPILES; ++g) {
        if (f.cur(g) != 0) continue;
        // The pile's row of the pile arrangement names the curve: its
        // section, line and item, as every refused reference.
        if (!REFOK("S7 (PILE ARRANGEMENT)", LNPILE(g), KANTYP == 2 ? f.item2d : f.item3d,
                   ("GENERATED " + std::string(f.name) + " CURVE OF PILE " + std::to_string(g)).c_str(), f.gen(g), 1,
                   f.count, IERR))
            return false;
        f.cur(g) = -f.gen(g);
    }
    for (int h = 1; h <= f.count; ++h) {
        const int s = f.pile(h);
        std::array<Side, 2> a{}, b{};
        int n = 0;
        for (int dir = 1; dir <= 2; ++dir) {
            f.generate(IPROP(s), dir, h, s, IERR, n, a[dir - 1], b[dir - 1]);
            if (IERR != 0) {
                refused_curve(f, h, IERR);
                return false;
            }
        }
        f.npt(h) = 2 * n + 1;
        store_mirrored(n, a[0], b[0], a[1], b[1], f.first.row(h).slice(1, 2 * n + 1),
                       f.second.row(h).slice(1, 2 * n + 1));
    }
    return true;
}

// The curve table heading and points of a family on the plot output file.
void plot_curves(const Family& f) {
    fmt::write(PLOT, "(5X,I5)", f.count);
    for (int h = 1; h <= f.count; ++h) {
        fmt::write(PLOT, "(5X,3I5)", h, h, f.npt(h));
        for (int k = 1; k <= f.npt(h); ++k) {
            WRBLNK(PLOT, 10);
            WRINT(PLOT, 5, k);
            WRBLNK(PLOT, 11);
            WRREAL(PLOT, 15, 8, f.first(h, k));
            WRBLNK(PLOT, 9);
            WRREAL(PLOT, 15, 8, f.second(h, k));
            WREOL(PLOT);
        }
    }
}

// Echo points: movement, then the force converted for output.
void echo_points(int n, auto movement, auto force) {
    for (int k = 1; k <= n; ++k) {
        WRBLNK(E, 10);
        WRREAL(E, 12, 5, movement(k));
        WRBLNK(E, 9);
        WRREAL(E, 12, 5, KIPDIV(force(k)));
        WREOL(E);
    }
}

void axial_heading(int c, int n) {
    fmt::write(E, "(/,8X,'CURVE',I3,10X,'NUM OF POINTS',I3,/)", c, n);
    fmt::write(E, "(7X,'DISPLACEMENT,',A3,7X,'AXIAL LOAD,',A3)", ULLEN3, ULCAP3);
}

void torsion_heading(int c, int n) {
    fmt::write(E, "(/,8X,'CURVE',I3,10X,'NUM OF POINTS',I3,/)", c, n);
    fmt::write(E, "(9X,'ROT. ANGLE,','Rad.',5X,'TORS.MOMEN,',A3,A1,A2)", ULCAP3, ULDASH, ULLEN2);
}

// ---- moment-curvature sets -----------------------------------------------------
template <class AX, class NP, class M, class C>
void append_set(int s, int ncurves, const AX& ax, const NP& np, const M& m, const C& c, int t) {
    NMPLEV(s) = ncurves;
    for (int l = 1; l <= ncurves; ++l) {
        MPHAXL(s, l) = ax(t, l);
        NMPPT(s, l) = np(t, l);
        for (int k = 1; k <= NMPPT(s, l); ++k) {
            MPHM(s, l, k) = m(t, l, k);
            MPHPHI2(s, l, k) = c(t, l, k);
        }
    }
}

// The pile solvers take the bending stiffness of a section from its
// moment-curvature sets whenever user sets exist (NMPSET > 0): the first
// axis in every run, the second in three dimensions.  A section of a
// property that some pile uses must then name a set that has curves (one of
// the S sets stored); false, with the section named, when one does not.
bool sets_of_used_sections_filled(int S, int& IERR) {
    if (NMPSET <= 0) return true;
    std::array<bool, MXPROP + 1> seen{};
    for (int g = 1; g <= NPILES; ++g) {
        const int p = IPROP(g);
        if (p < 1 || p > MXPROP || seen[p]) continue;
        seen[p] = true;
        for (int s = 1; s <= NSECT(p); ++s) {
            for (int axis = 1; axis <= (KANTYP == 3 ? 2 : 1); ++axis) {
                const int m = axis == 1 ? MPSET1(p, s) : MPSET2(p, s);
                if (m == 0 || (m >= 1 && m <= S && NMPLEV(m) >= 1)) continue;
                refuse("CROSS SECTION " + std::to_string(ISECNO(p, s)) + " (PILE PROPERTY " +
                           std::to_string(p) + ", SECTION " + std::to_string(s) +
                           "): MOMENT-CURVATURE SET " + std::to_string(m) + " OF AXIS " +
                           std::to_string(axis) + " HAS NO CURVES",
                       IERR);
                return false;
            }
        }
    }
    return true;
}

void print_user_sets() {
    fmt::write(E, "(/,/,5X,'  USER DEFINED MOMENT CURVATURE')");
    fmt::write(E, "(/,7X,'NUM OF SETS :',I3)", NUMPST);
    for (int s = 1; s <= NUMPST; ++s) {
        fmt::write(E, "(/,/,7X,'CURVE SET',I3,10X,'NUM OF CURVES',I3,/)", s, NMPLEV(s));
        for (int c = 1; c <= NMPLEV(s); ++c) {
            fmt::write(E, "(/,8X,'CURVE',I3,6X,'        AXIAL LOAD ',3X,E10.3,A4,/)", c,
                       KIPDIV(MPHAXL(s, c)), ULCAP4);
            fmt::write(E,
                       "(12X,'POINT',14X,'MOMENT',13X,'CURVATURE',/,12X,'     ',13X,A4,'-',A2,"
                       "13X,'RADIAN/',A2)",
                       ULCAP4, ULLEN2, ULLEN2);
            for (int k = 1; k <= NMPPT(s, c); ++k) {
                WRBLNK(E, 10);
                WRINT(E, 5, k);
                WRBLNK(E, 11);
                WRREAL(E, 12, 5, KIPDIV(MPHM(s, c, k)));
                WRBLNK(E, 9);
                WRREAL(E, 12, 5, MPHPHI2(s, c, k));
                WREOL(E);
            }
        }
    }
}

// The moment-curvature report of the front end, copied record by record
// within the bound of a side source: a stop request ends the run there, a
// report beyond the bound leaves the echo cut and ends the run with
// IERR_WRITE.
void copy_report(int& IERR) {
    fmt::write(E, "(/,/,5X,'  INTERNALLY GENERATED MOMENT CURVATURE',/)");
    const SideCopy end = COPYSIDE(io::F_MPHI, [](std::string& line) {
        if (line.size() > 256) line.resize(256);
        WRTRIM(E, line);
        WREOL(E);
    });
    if (end == SideCopy::Stopped) {
        IERR = IERR_STOPPED;
    } else if (end == SideCopy::Bound) {
        SIDEBOUND(E, io::F_MPHI, FMPHI.trimmed());
        IERR = IERR_WRITE;
    }
}

void reduction_factors() {
    if (KPMULT != 1) return;
    fmt::write(E, "(/,/,/,5X,'* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ')");
    if (NPMSET < 1) return;
    fmt::write(E, "(/,7X,'NUM OF SETS :',I3)", NPMSET);
    for (int t = 1; t <= NPMSET; ++t) {
        fmt::write(E, "(/,8X,'  SET',I3,10X,'NUM OF POINTS',I3,/)", t, PMNPT(t));
        fmt::write(E, "(12X,'     DEPTH,',A2,10X,'P-FACTOR   ',10X,'Y-FACTOR   ')", ULLNG2);
        for (int k = 1; k <= PMNPT(t); ++k) {
            WRBLNK(E, 11);
            WRREAL(E, 12, 5, ENGDIV12(PMDEP(t, k)));
            WRBLNK(E, 9);
            WRREAL(E, 12, 5, PMP(t, k));
            WRBLNK(E, 9);
            WRREAL(E, 12, 5, PMY(t, k));
            WREOL(E);
        }
    }
}

void soil_movement() {
    if (KSMOV != 1) return;
    fmt::write(E, "(/,/,/,5X,'* TABLE J2 *  SOIL MOVEMENT DATA       ')");
    const bool three = KANTYP == 3;
    if (three)
        fmt::write(E,
                   "(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR',13X,'MOVE Z-DIR',/,12X,'     ',9X,"
                   "2X,A2,18X,A2,18X,A2)",
                   ULLNG2, ULLEN2, ULLEN2);
    else
        fmt::write(E,
                   "(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR',/,12X,'     ',9X,2X,A2,18X,A2)",
                   ULLNG2, ULLEN2);
    for (int k = 1; k <= NSMOV; ++k) {
        WRBLNK(E, 10);
        WRINT(E, 5, k);
        WRBLNK(E, 11);
        WRREAL(E, 12, 5, ENGDIV12(SMDEP(k)));
        WRBLNK(E, 9);
        WRREAL(E, 12, 5, SMOVY(k));
        if (three) {
            WRBLNK(E, 9);
            WRREAL(E, 12, 5, SMOVZ(k));
        }
        WREOL(E);
    }
}

}  // namespace

void ECHOG(int& IERR) {
    (void)IERR;
    if (KPYIN != 1) return;
    NPYSETS = NPYSET;
    for (int i = 1; i <= NPYSET; ++i) {
        NPYTAB(i) = NPYINC(i, 0);
        for (int j = 1; j <= NPYTAB(i); ++j) {
            NPYP(i, j) = NPYINC(i, j);
            PYZTAB(i, j) = PYINP(i, j, 0);
            for (int k = 1; k <= NPYP(i, j); ++k) {
                PYTABY(i, j, k) = PYINY(i, j, k);
                PYTABP(i, j, k) = PYINP(i, j, k);
            }
        }
    }
    if (NPYSET < 1) return;
    fmt::write(E, "(/,/,/,5X,'* TABLE G *   INPUT P-Y CURVES')");
    fmt::write(E, "(/,7X,'NUM OF SETS :',I3)", NPYSETS);
    for (int i = 1; i <= NPYSETS; ++i) {
        fmt::write(E, "(/,/,7X,'SET',I3,10X,'NUM OF CURVES',I3,/)", i, NPYTAB(i));
        for (int j = 1; j <= NPYTAB(i); ++j) {
            fmt::write(E, "(/,8X,'CURVE',$)");
            WRINT(E, 8, j);
            WRBLNK(E, 6);
            fmt::write(E, "('DISTANCE FROM ORIGIN (X-COORD.)',$)");
            WRBLNK(E, 3);
            WRREAL(E, 10, 5, ENGDIV12(PYZTAB(i, j)));
            fmt::write(E, "(A3,$)", ULLNG3);
            WREOL(E);
            fmt::write(E, "(12X,'POINT',13X,'P',A4,17X,'Y',A3)", ULFRC4, ULLEN3);
            for (int k = 1; k <= NPYP(i, j); ++k) {
                WRBLNK(E, 10);
                WRINT(E, 5, k);
                WRBLNK(E, 11);
                WRREAL(E, 12, 5, PYTABP(i, j, k));
                WRBLNK(E, 9);
                WRREAL(E, 12, 5, PYTABY(i, j, k));
                WREOL(E);
            }
        }
    }
}

void ECHOH(int& IERR) {
    fmt::write(E, "(/,/,/,5X,'* TABLE H *   AXIAL LOAD VS DISPLACEMENT ')");
    if (KLSUSR == 1) {
        for (int c = 1; c <= NLSUCV; ++c) {
            NLSUPT(c) = NLSUIN(c);
            for (int k = 1; k <= NLSUPT(c); ++k) {
                LSULOD(c, k) = LSURAW(c, k);
                LSUDSP(c, k) = LSULRW(c, k);
            }
        }
        fmt::write(E, "(/,5X,'USER DEFINED',' AXIAL LOAD-DISPLACEMENT CURVES')");
        fmt::write(E, "(/,7X,'NUM OF CURVES',I3)", NLSUCV);
        for (int c = 1; c <= NLSUCV; ++c) {
            axial_heading(c, NLSUPT(c));
            echo_points(NLSUPT(c), [c](int k) { return LSUDSP(c, k); },
                        [c](int k) { return LSULOD(c, k); });
        }
    }
    if (NLAYERS < 1 || !some_pile_without(ILSCUR)) return;
    Family f{"LOAD-DISPLACEMENT", 7, 9, LSCURV, ILSCUR, ILSGEN, LSGPI, LNLSGPI, NLSGI, NLSENT, LSGPIL,
             NLSGPT, LSGLOD, LSGDSP};
    NLSPT = 19;
    if (!generate(f, IERR)) return;
    fmt::write(E, "(/,5X,'AXIAL LOAD-DISPLACEMENT CURVES',' GENERATED INTERNALLY ')");
    fmt::write(E, "(/,7X,'NUM OF CURVES',I3)", NLSENT);
    fmt::write(PLOT, "(5X,'* AXIAL LOAD-DISPLACEMENT CURVES *')");
    for (int h = 1; h <= NLSENT; ++h) {
        axial_heading(h, NLSGPT(h));
        echo_points(NLSGPT(h), [h](int k) { return LSGDSP(h, k); },
                    [h](int k) { return LSGLOD(h, k); });
    }
    plot_curves(f);
}

void ECHOI(int& IERR) {
    if (KANTYP != 3) return;
    fmt::write(E, "(/,/,/,5X,'* TABLE I *   TORS. MOM. VS ANGLE ROT. ')");
    if (KTRUSR == 1) {
        for (int c = 1; c <= NTRUCV; ++c) {
            NTRUPT(c) = NTRUIN(c);
            for (int k = 1; k <= NTRUPT(c); ++k) {
                TRUTRQ(c, k) = TRURAW(c, k);
                TRUROT(c, k) = TRUTRW(c, k);
            }
        }
        fmt::write(E, "(/,5X,'USER DEFINED TORQUE-ROTATION CURVE')");
        fmt::write(E, "(/,7X,'NUM OF CURVES',I3)", NTRUCV);
        for (int c = 1; c <= NTRUCV; ++c) {
            torsion_heading(c, NTRUPT(c));
            echo_points(NTRUPT(c), [c](int k) { return TRUROT(c, k); },
                        [c](int k) { return TRUTRQ(c, k); });
        }
    }
    if (NLAYERS < 1 || !some_pile_without(ITRCUR)) return;
    Family f{"TORQUE-ROTATION", 0, 10, TRCURV, ITRCUR, ITRGEN, TRGPI, LNTRGPI, NTRGI, NTRENT, TRGPIL,
             NTRPT, TRTORQ, TRROT};
    if (!generate(f, IERR)) return;
    fmt::write(E, "(/,5X,'TORQUE-ROTATION CURVES',' GENERATED INTERNALLY ')");
    fmt::write(E, "(/,7X,'NUM OF CURVES',I3)", NTRENT);
    fmt::write(PLOT, "(5X,'* TORQUE-ROTATION CURVES *')");
    for (int h = 1; h <= NTRENT; ++h) {
        torsion_heading(h, NTRPT(h));
        echo_points(NTRPT(h), [h](int k) { return TRROT(h, k); },
                    [h](int k) { return TRTORQ(h, k); });
    }
    plot_curves(f);
}

void ECHOJ(int& IERR) {
    NMPLEV.fill(0);
    if (NMPSET >= 1) {
        fmt::write(E, "(/,/,/,5X,'* TABLE J *   MOMENT CURVATURE SETS    ')");
        if (NUMPST >= 1) {
            auto ax = [](int s, int c) { return UMPM(s, c, 0); };
            auto np = [](int s, int c) { return NUMPNP(s, c); };
            auto m = [](int s, int c, int k) { return UMPM(s, c, k); };
            auto cv = [](int s, int c, int k) { return UMPC(s, c, k); };
            for (int s = 1; s <= NUMPST; ++s) append_set(s, NUMPCV(s), ax, np, m, cv, s);
            print_user_sets();
        }
    }
    int S = NUMPST;
    if (NSECTI >= 1) {
        for (int t = 1; t <= NSMPH; ++t) {
            if (SECNLF(t) != 1 || SECNLI(t, 0) == 10) continue;
            append_set(++S, NSMPC1(t), SMPAX1, NSMPP1, SMPM1, SMPC1, t);
            if (KANTYP == 3) append_set(++S, NSMPC2(t), SMPAX2, NSMPP2, SMPM2, SMPC2, t);
        }
    }
    if (!sets_of_used_sections_filled(S, IERR)) return;
    if (S > NUMPST) copy_report(IERR);
    if (IERR != 0) return;
    reduction_factors();
    soil_movement();
}

}  // namespace kesta
