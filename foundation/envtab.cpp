// Along-pile output of one pile: the column selection, the table heading,
// the printed rows, the per-pile extremes on the envelope scratch file and
// the machine-readable rows of the graphics results file.  Reads the unit
// labels, COLLBL and the current tables; writes files only.
#include <cmath>

#include "foundation/envewr.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/control.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/limits.h"

namespace kesta {

namespace {

// Value of quantity q at node slot n of a pile's table.
double at(std::span<const double> t, int n, int q) {
    // Quantity q and node slot n both count from 1 and a quantity's slots lie together, so at(t,
    // 4, 2) reads element MXNODE + 3. Nothing checks the range.
    return t[static_cast<std::size_t>((q - 1) * MXNODE + (n - 1))];
}

// Forces, moments, reactions, rigidities and loads print in force units.
bool force_quantity(int q) { return q >= 9 && q <= 23; }

// Any target other than 0 or 1 selects the summary scratch file.
int file_of(int target) {
    return target == 0 ? io::F_RESLT : target == 1 ? io::F_SUMRY : io::F_SUMSC;
}

}  // namespace

// The rules only clear flags, so a column the caller left off stays off and their order does not
// matter. With all three in force, quantities 2, 9, 12, 15, 19, 20 and 22 can remain.
void ENVCOL_RULES(int axflag, int kaxvar, int kantyp, int icomb, ColFlags& flags) {
    if (kantyp == 2) {
        for (int q : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23}) flags[q - 1] = 0;
    }
    if (axflag > 0 || kaxvar == 0) {
        for (int q : {1, 5, 6, 7, 8, 18}) flags[q - 1] = 0;
    }
    if (icomb == ICOMB_CASES) {
        // Indices count from 0 here, so these are quantities 24 and 25.
        flags[23] = 0;
        flags[24] = 0;
    }
}

void ENVCOL(int kindflag, int axflag, int kaxvar, int kantyp, ColFlags& flags) {
    flags.fill(0);
    for (int q = 1; q <= 25; ++q) {
        if (kindflag == 0) {
            // Current results take the selection of load ILOAD; envelopes use one selection for
            // all loads. Values are copied as they stand, and CSVHDR and ENVPRT print a column for
            // any value above 0.
            flags[q - 1] = ICOMB != ICOMB_CASES ? CBQSEL(ILOAD, q) : LCQSEL(ILOAD, q);
        } else {
            flags[q - 1] = ICOMB != ICOMB_CASES ? IENCCB(q) : IENCLC(q);
        }
    }
    ENVCOL_RULES(axflag, kaxvar, kantyp, ICOMB, flags);
}

void CSVHDR(const ColFlags& flags, int target) {
    const int f = file_of(target);
    WREOL(f);
    const Text<10> first_results[4] = {Text<10>("     x    "), Text<10>(""),
                                       Text<10>("    " + ULLNG2.str() + "    "),
                                       Text<10>("**********")};
    const Text<6> first_other[4] = {Text<6>(" PILE "), Text<6>(""), Text<6>(""),
                                    Text<6>("******")};
    for (int line = 1; line <= 4; ++line) {
        if (target == 0) {
            WRBLNK(f, 2);
            WRA10(f, first_results[line - 1].view());
        } else {
            WRBLNK(f, 3);
            WRA6(f, first_other[line - 1].view());
        }
        for (int q = 1; q <= 25; ++q) {
            // This must stay the same test as in ENVPRT, or the headings no longer stand over
            // their values.
            if (flags[q - 1] <= 0) continue;
            WRA10(f, line == 4 ? std::string_view("**********") : COLLBL(q, line).view());
        }
        WREOL(f);
    }
}

void ENVPRT(const ColFlags& flags, int last, int interval, double hinc,
            std::span<const double> table) {
    // Capping the step at the distance to the last node makes a large interval print both ends:
    // last 10 and interval 20 give slots 4 and 10. An interval of 4 gives slots 4 and 8, without
    // the last node.
    const int s = std::min(interval, last - 4);
    char buf[500];
    // Slot 4 is depth zero. A step of zero or less would never end the loop, so last + 1 is added
    // instead and just the first row prints.
    for (int n = 4; n <= last; n += (s > 0 ? s : last + 1)) {
        int pos = 0;
        BUFBLNK(buf, 1, pos);
        const double depth = ENGDIV12((n - 4) * hinc);
        if (!std::isfinite(depth)) io::note_nonfinite(io::F_RESLT);
        BUFREAL(buf, 12, 4, depth, pos);
        for (int q = 1; q <= 25; ++q) {
            if (flags[q - 1] <= 0) continue;
            const double v = at(table, n, q);
            const double shown = force_quantity(q) ? KIPDIV(v) : v;
            // A non-finite value is reported but still printed, so the row keeps its columns.
            if (!std::isfinite(shown)) io::note_nonfinite(io::F_RESLT);
            BUFREAL(buf, 12, 4, shown, pos);
        }
        io::put(io::F_RESLT, std::string_view(buf, static_cast<std::size_t>(std::min(pos, 500))));
        io::end_record(io::F_RESLT);
    }
}

void ENVCRV(int pile, int last, double hinc, std::span<const double> table) {
    std::array<double, 25> vmin{}, vmax{}, dmin{}, dmax{};
    for (int q = 1; q <= 25; ++q) {
        // The search starts from slot 4 at depth 0 and compares strictly, so the shallowest of
        // equal extremes is kept. Values 3, 1, 1 with hinc 12 give minimum 1 at 12 and maximum 3
        // at 0.
        double mn = at(table, 4, q), mx = mn, zmn = 0.0, zmx = 0.0;
        for (int n = 5; n <= last; ++n) {
            const double v = at(table, n, q);
            if (v < mn) {
                mn = v;
                zmn = (n - 4) * hinc;
            }
            if (v > mx) {
                mx = v;
                zmx = (n - 4) * hinc;
            }
        }
        const std::size_t k = static_cast<std::size_t>(q - 1);
        vmin[k] = force_quantity(q) ? KIPDIV(mn) : mn;
        vmax[k] = force_quantity(q) ? KIPDIV(mx) : mx;
        dmin[k] = ENGDIV12(zmn);
        dmax[k] = ENGDIV12(zmx);
    }
    constexpr std::string_view values = "(1X,I8,2X,25(2X,E12.5))";
    constexpr std::string_view depths = "(1X,4X,'x(',A2,')',1X,25(3X,F11.4))";
    // The record order is fixed: minima, their depths, maxima, their depths. All 25 quantities are
    // written, whatever columns are selected.
    fmt::write(io::F_ENVSC, values, pile, fmt::each(std::span<const double>(vmin)));
    fmt::write(io::F_ENVSC, depths, ULLNG2, fmt::each(std::span<const double>(dmin)));
    fmt::write(io::F_ENVSC, values, pile, fmt::each(std::span<const double>(vmax)));
    fmt::write(io::F_ENVSC, depths, ULLNG2, fmt::each(std::span<const double>(dmax)));
}

void ENVTAB(int last, int axflag, int kaxvar, int icomb, int kantyp, double hinc,
            std::span<const double> table) {
    ColFlags flags;
    // Starting from all ones ignores the user's selection; only the rules drop columns here.
    flags.fill(1);
    ENVCOL_RULES(axflag, kaxvar, kantyp, icomb, flags);
    // The flags go ahead of the rows because the rows hold just the kept columns, and a reader
    // needs them to tell which is which.
    fmt::write(io::F_GRAPH, "(I10,30I5)", 25, fmt::each(std::span<const int>(flags)));
    std::array<double, 26> row{};
    for (int n = 4; n <= last; ++n) {
        int m = 0;
        // Depths and values go out without the unit conversions ENVPRT applies, and for every
        // node.
        row[static_cast<std::size_t>(m++)] = (n - 4) * hinc;
        for (int q = 1; q <= 25; ++q) {
            if (flags[q - 1] != 1) continue;
            const double v = at(table, n, q);
            // Magnitudes below 1e-50, negative zero included, become plain zero.
            row[static_cast<std::size_t>(m++)] = std::fabs(v) < 1e-50 ? 0.0 : v;
        }
        fmt::write(io::F_GRAPH, "(6X,1P,26G16.8)",
                   fmt::each(std::span<const double>(row.data(), static_cast<std::size_t>(m))));
    }
}

}  // namespace kesta
