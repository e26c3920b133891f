// Soil-profile lookups: a soil property at a depth below the origin, read
// from the soil profile table SOILPRF (NPRF points with column-4 depths,
// NPRFG points of the unit-weight curve with column-8 depths); the
// coefficient tables As and Ac of stiff clay and the caller's coefficient
// table at z/b; and HYPOT2.
//
// Writes no table.  A depth beyond the end of a curve writes the profile
// warning (one block of four records on the results file, then on the
// runtime log, under the warning lock) and, where the lookup has a status
// word, stores its end code there; the lookup then returns 0.
#include <cmath>
#include <mutex>
#include <string_view>

#include "input/endcodes.h"
#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta {

namespace {

// Curve names of the warning.
constexpr std::string_view N_GAMMA = "THE INPUT CURVE FOR UNIT WEIGHT";
constexpr std::string_view N_STRENGTH = "THE INPUT STRENGTH CURVE";
constexpr std::string_view N_PHI = "THE INPUT PHI CURVE";
constexpr std::string_view N_TRANSFER = "THE INPUT MAX. LOAD TRANSFER";
constexpr std::string_view N_PHIB = "THE INPUT STRENGTH CURVE, BPHI";
constexpr std::string_view N_AVG_STRENGTH = "INPUT CURVE FOR STRENGTH";

// The forms of the beyond-the-profile warning.
enum class Form {
    Short,    // depth as E9.1, results file and runtime log
    Long,     // depth as E9.2, results file and runtime log
    Average,  // depth as E9.2, "... EXTENT OF THE", results file only
};

constexpr std::string_view L_SHORT =
    "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.1,' IS BEYOND THE EXTENT OF',/,5X,A)";
constexpr std::string_view L_LONG =
    "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,' IS BEYOND THE EXTENT OF',/,5X,A)";
constexpr std::string_view L_AVERAGE =
    "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,' IS BEYOND THE EXTENT OF THE',/,"
    "5X,A)";

// The record that the side-friction lookup writes to the results file ahead
// of its warning: the depth, NPRF and the depth of the last point.
struct Lead {
    bool on = false;
    int npts = 0;
    double last = 0.0;
};

// Writes the warning for depth x and curve `name` as one whole block per file.
void beyond_warning(double x, Form form, std::string_view name, Lead lead = {}) {
    const std::string_view layout =
        form == Form::Short ? L_SHORT : (form == Form::Long ? L_LONG : L_AVERAGE);
    std::lock_guard<std::mutex> lk(io::warning_lock());
    if (lead.on) fmt::list(io::F_RESLT, x, lead.npts, lead.last);
    fmt::write(io::F_RESLT, layout, x, name);
    if (form != Form::Average) fmt::write(io::F_RUNTM, layout, x, name);
}

double X(int i) { return SOILPRF(i, SP_DEP); }

// Rule at a step (x on the shared depth of points i and i+1).
enum class Step { Mean, Deeper };

// Point rules over the column-4 curves.  Returns false when x lies beyond
// the profile (v is then 0).
bool point_rule(int col, double x, Step rule, double& v) {
    v = 0.0;
    const int n = NPRF;
    int i = 0;
    for (int k = 2; k <= n; ++k) {
        if (X(k) >= x) {
            i = k;
            break;
        }
    }
    if (i == 0) return false;
    const double vi = SOILPRF(i, col);
    if (x == X(n)) {
        v = vi;
    } else if (x < X(i)) {
        const double vp = SOILPRF(i - 1, col);
        v = vp + ((vi - vp) / (X(i) - X(i - 1))) * (x - X(i - 1));
    } else if (X(i + 1) == X(i)) {
        const double vn = SOILPRF(i + 1, col);
        if (rule == Step::Mean) {
            if (vn < 1e-20) {
                v = vi;
            } else if (vi < 1e-20) {
                v = vn;
            } else {
                v = (vi + vn) / 2.0;
            }
        } else {
            v = vn < 1e-20 ? vi : vn;
        }
    } else {
        v = vi;
    }
    return true;
}

double mean_step(int col, double x) {
    double v = 0.0;
    point_rule(col, x, Step::Mean, v);
    return v;
}

// Segment rule (side friction, tip resistance, friction angle BPHI): the
// segment whose bottom lies below x, a step depth taking the segment below
// the step.  Returns false when x lies beyond the profile.
bool segment_rule(int col, double x, double& v) {
    v = 0.0;
    const int n = NPRF;
    if (n < 2) return false;
    int i = n;
    for (int k = 2; k <= n; ++k) {
        if (X(k) > x) {
            i = k;
            break;
        }
    }
    if (i == n && X(n) < x) return false;
    const double len = X(i) - X(i - 1);
    const double vp = SOILPRF(i - 1, col);
    const double vi = SOILPRF(i, col);
    if (len < EPSDEP) {
        v = (vp + vi) * 0.5;
    } else {
        v = vp + (x - X(i - 1)) * ((vi - vp) / len);
    }
    return true;
}

// A point-rule lookup with its beyond-the-profile warning (short form) and
// end code.
double point_lookup(int col, double x, Step step, std::string_view name, int code,
                    int& KERR) {
    double v = 0.0;
    if (point_rule(col, x, step, v)) return v;
    beyond_warning(x, Form::Short, name);
    KERR = code;
    return 0.0;
}

double segment_lookup(int col, double x, int code, int& KERR) {
    double v = 0.0;
    if (segment_rule(col, x, v)) return v;
    beyond_warning(x, Form::Long, col == SP_PHI ? N_PHIB : N_TRANSFER);
    KERR = code;
    return 0.0;
}

// Linear interpolation in a table of n points (abscissae a, values v) at r:
// the segment is the first whose upper abscissa exceeds r; the first and
// the last segments extend beyond the table.
double table_at(const double* a, const double* v, int n, double r) {
    int k = n - 1;
    for (int j = 1; j < n; ++j) {
        if (a[j] > r) {
            k = j;
            break;
        }
    }
    return v[k - 1] + ((v[k] - v[k - 1]) / (a[k] - a[k - 1])) * (r - a[k - 1]);
}

// The coefficient tables of stiff clay with free water against z/b: As
// (static) and Ac (cyclic).
constexpr double AS_R[6] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
constexpr double AS_V[6] = {double(0.223f), double(0.46f), double(0.55f),
                            double(0.59f),  double(0.6f),  double(0.6f)};
constexpr double AC_R[4] = {0.0, 1.0, 2.0, 3.0};
constexpr double AC_V[4] = {double(0.2f), double(0.29f), double(0.3f), double(0.3f)};

// z/b at depth x for pile entry i and property set b (b from the section
// diameter at x).
double depth_ratio(int i, int b, double x) {
    const double width = SECDIA(i, b, x);
    return (x - GGROUND(i)) / width;
}

}  // namespace

double SPK(double x) { return mean_step(SP_K, x); }
double SPCOL2(double x) { return mean_step(SP_ER, x); }
double SPE50(double x) { return mean_step(SP_E50, x); }
double SPCOL10(double x) { return mean_step(SP_J, x); }
double SPCOL10B(double x) { return mean_step(SP_J, x); }

double SPPHI(double x, int& KERR) { return point_lookup(SP_PHI, x, Step::Mean, N_PHI, IERR_XPHI, KERR); }

double SPC(double x, int& KERR) {
    return point_lookup(SP_C, x, Step::Deeper, N_STRENGTH, IERR_XCOHES, KERR);
}

double SPKDEF(double x) {
    if (x < X(1)) return 0.0;
    const double k = mean_step(SP_K, x);
    if (std::fabs(k) > double(1e-4f)) return k;
    double c = 0.0;
    if (!point_rule(SP_C, x, Step::Deeper, c)) {
        beyond_warning(x, Form::Short, N_STRENGTH);
        c = 0.0;
    }
    if (IUNITS == 2) c = c / double(6.895f);
    double kd = 2000.0;
    if (c <= double(3.47f)) {
        kd = 50.0;
    } else if (c <= double(6.94f)) {
        kd = 100.0;
    } else if (c <= double(13.9f)) {
        kd = 500.0;
    } else if (c <= double(27.8f)) {
        kd = 1000.0;
    }
    if (IUNITS == 2) kd = kd * 271.5;
    return kd;
}

double SPFMAX(double x, int& KERR) {
    double v = 0.0;
    if (segment_rule(SP_SIDE, x, v)) return v;
    const int n = NPRF;
    beyond_warning(x, Form::Long, N_TRANSFER, Lead{true, n, n >= 1 ? X(n) : 0.0});
    KERR = IERR_XSIDE;
    return 0.0;
}

double SPTIPMAX(double x, int& KERR) { return segment_lookup(SP_TIP, x, IERR_XTIP, KERR); }
double SPPHIB(double x, int& KERR) { return segment_lookup(SP_PHI, x, IERR_XPHIB, KERR); }

double SPGAMAVG(double x, int& KERR) {
    const double top = XTOP(1);
    if (x < top) return 0.0;
    const int m = NPRFG;
    const double d = x - top;
    auto Y = [](int i) { return SOILPRF(i, SP_DEPG); };
    auto g = [](int i) { return SOILPRF(i, SP_GAM); };
    if (d < 1.0e-6) {
        for (int i = 1; i <= m; ++i) {
            if (g(i) > 0.0) return g(i);
        }
        return m >= 1 ? g(m) : 0.0;
    }
    double sum = 0.0;
    for (int i = 2; i <= m; ++i) {
        if (Y(i) <= x) {
            sum += (g(i) + g(i - 1)) * 0.5 * ((Y(i) - Y(i - 1)) / d);
            continue;
        }
        const double len = Y(i) - Y(i - 1);
        if (len < 1.0e-6) return sum;
        const double h = x - Y(i - 1);
        sum += 0.5 * (h / d) * (2.0 * g(i - 1) + h * ((g(i) - g(i - 1)) / len));
        return sum;
    }
    if (m >= 1 && Y(m) >= x) return sum;
    beyond_warning(x, Form::Long, N_GAMMA);
    KERR = IERR_XGAMMA;
    return 0.0;
}

double SPCAVG(double x, int& KERR) {
    const double top = XTOP(1);
    if (x < top) return 0.0;
    const int m = NPRF;
    const double d = x - top;
    auto c = [](int i) { return SOILPRF(i, SP_C); };
    if (d < 1.0e-6) return SPC(x, KERR);
    double sum = 0.0;
    for (int i = 2; i <= m; ++i) {
        if (X(i) <= x) {
            sum += ((c(i) + c(i - 1)) * 0.5 * (X(i) - X(i - 1))) / d;
            continue;
        }
        const double len = X(i) - X(i - 1);
        if (len < 1.0e-6) return sum;
        const double h = x - X(i - 1);
        sum += (0.5 * h * (2.0 * c(i - 1) + h * ((c(i) - c(i - 1)) / len))) / d;
        return sum;
    }
    if (m >= 1 && X(m) >= x) return sum;
    // Beyond the last point: the last value is held down to x.
    beyond_warning(x, Form::Average, N_AVG_STRENGTH);
    if (m >= 1) sum += (c(m) * (x - X(m))) / d;
    return sum;
}

double ASFAC(int i, int b, double x) {
    return table_at(AS_R, AS_V, 6, depth_ratio(i, b, x));
}

double ACFAC(int i, int b, double x) {
    return table_at(AC_R, AC_V, 4, depth_ratio(i, b, x));
}

double ABFAC(int i, int b, double x, std::span<const double, 10> values,
             std::span<const double, 10> abscissae) {
    return table_at(abscissae.data(), values.data(), 10, depth_ratio(i, b, x));
}

double HYPOT2(double a, double b) {
    if (a != 0.0 && std::fabs(a) < 1e-24) a = 0.0;
    if (b != 0.0 && std::fabs(b) < 1e-24) b = 0.0;
    return std::sqrt(a * a + b * b);
}

}  // namespace kesta
