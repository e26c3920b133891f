// Pile-top summary tables: the per-pile rows of the envelope scratch file
// read back, printed pile by pile on the summary file, with their minima,
// maxima and the piles where they occur on the summary file and the summary
// scratch file.  Writes files only; the rows of the piles are formatted on
// the team of the pile loops.
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/envewr.h"
#include "foundation/fvec.h"
#include "foundation/pilesum.h"
#include "input/names.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/control.h"
#include "model/labels.h"
#include "model/run_state.h"

namespace kesta {

void MINMAXL(int pile, int n, std::span<const double> row, std::span<double> mins,
             std::span<double> maxs, std::span<int> minpile, std::span<int> maxpile) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        if (pile == 1) {
            mins[k] = maxs[k] = row[k];
            minpile[k] = maxpile[k] = 1;
        }
        if (row[k] > maxs[k]) {
            maxs[k] = row[k];
            maxpile[k] = pile;
        }
        if (row[k] < mins[k]) {
            mins[k] = row[k];
            minpile[k] = pile;
        }
    }
}

namespace {

// ---- the envelope scratch file as read back -------------------------------

// A real as formatted input reads it: blanks are ignored, an all-blank field
// is 0, and an exponent may follow the digits with its sign alone.
double read_real(std::string_view f) {
    char buf[64];
    std::size_t m = 0;
    for (char c : f)
        if (c != ' ' && m + 2 < sizeof buf) buf[m++] = c;
    if (m == 0) return 0.0;
    buf[m] = '\0';
    // "0.12345-105": a sign after a digit starts the exponent.
    for (std::size_t i = 1; i < m; ++i) {
        if ((buf[i] == '+' || buf[i] == '-') && buf[i - 1] >= '0' && buf[i - 1] <= '9') {
            for (std::size_t j = m + 1; j > i; --j) buf[j] = buf[j - 1];
            buf[i] = 'E';
            ++m;
            break;
        }
    }
    // from_chars rounds as strtod does; strtod settles the values beyond
    // the range of a double.
    const char* first = buf[0] == '+' ? buf + 1 : buf;
    double v = 0.0;
    const auto r = std::from_chars(first, buf + m, v);
    if (r.ec == std::errc::result_out_of_range) return std::strtod(buf, nullptr);
    return r.ec == std::errc() ? v : 0.0;
}

// The field of `width` columns from column `col` (1-based) of a record; a
// record shorter than the field reads as blanks there.
std::string_view field(std::string_view rec, int col, int width) {
    const std::size_t a = static_cast<std::size_t>(col - 1);
    if (a >= rec.size()) return {};
    return rec.substr(a, static_cast<std::size_t>(width));
}

struct Scratch {
    std::string text;
    std::vector<std::size_t> start;  // start of record r (0-based) and one past the last
    std::string_view record(int pile, int r) const {
        const std::size_t k = static_cast<std::size_t>((pile - 1) * 8 + (r - 1));
        if (k + 1 >= start.size()) return {};
        return std::string_view(text).substr(start[k], start[k + 1] - start[k] - 1);
    }
};

// The first `records` records of the envelope scratch: the ones the tables
// read (8 per pile); the reading ends there whatever else the file holds.
Scratch read_scratch(int records) {
    Scratch s;
    s.start.push_back(0);
    if (!OPENUSE(io::F_ENVSC)) return s;
    std::string line;
    for (int k = 0; k < records && io::read_line(io::F_ENVSC, line); ++k) {
        s.text.append(line);
        s.text.push_back('\n');
        s.start.push_back(s.text.size());
    }
    io::close_unit(io::F_ENVSC);
    return s;
}

// Values of head records 1-4 (up to 7) and of records 5 and 7 (25).  The
// two-dimensional head records are read in the columns they were written in
// (E11.4 fields 13 columns apart): fields 14 columns apart would cut the
// sign off every value after the first.
void head_values(std::string_view rec, bool three_d, std::span<double> v) {
    for (std::size_t k = 0; k < v.size(); ++k) {
        const int i = static_cast<int>(k);
        v[k] = three_d ? read_real(field(rec, 16 + 14 * i, 14))
                       : read_real(field(rec, 18 + 13 * i, 11));
    }
}
void along_values(std::string_view rec, std::span<double> v) {
    for (std::size_t k = 0; k < 25; ++k) v[k] = read_real(field(rec, 14 + 14 * static_cast<int>(k), 12));
}
void depth_values(std::string_view rec, std::span<double> v) {
    for (std::size_t k = 0; k < 25; ++k) v[k] = read_real(field(rec, 15 + 14 * static_cast<int>(k), 11));
}

// ---- headings ---------------------------------------------------------------

struct Heading {
    const char* summary;  // layout on the summary file
    const char* scratch;  // layout on the summary scratch file
    int kind;             // label set of the A fields
};
enum { DISP3, REAC3, DISP2, REAC2 };

void write_heading(int file, const char* layout, int kind) {
    switch (kind) {
        case DISP3:
            fmt::write(file, layout, ULLEN2, ULLEN2, ULLEN2, ULRAD, ULRAD, ULRAD);
            break;
        case REAC3:
            fmt::write(file, layout, ULCAP3, ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULCAP3,
                       ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2);
            break;
        case DISP2:
            fmt::write(file, layout, ULLEN2, ULLEN2, ULRAD);
            break;
        default:
            fmt::write(file, layout, ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULSLSH,
                       ULLEN2, ULPOW, ULTWO);
            break;
    }
}

// Three dimensions, tables (1,1), (1,2), (2,1), (2,2).
const Heading HEAD3[4] = {
    {"(/,5X,' PILE GROUP  ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,"
     "3X,'ROT. Y,',A3,3X,'ROT. Z,',A3,2X,/,6X,'**********',2X,'***********',2X,'***********',"
     "2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
     "(5X,'             ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,"
     "'ROT. Y,',A3,3X,'ROT. Z,',A3,2X,/,6X,'          ',2X,'***********',2X,'***********',2X,"
     "'***********',2X,'***********',2X,'***********',2X,'***********')",
     DISP3},
    {"(/,5X,' PILE GROUP  ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,'MOM X,',A3,A1,"
     "A2,1X,'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2,/,6X,'**********',2X,'***********',2X,"
     "'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
     "(5X,'             ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,'MOM X,',A3,A1,A2,"
     "1X,'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2,/,6X,'          ',2X,'***********',2X,"
     "'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
     REAC3},
    {"(/,5X,' PILE GROUP  ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,"
     "3X,'ROT. y,',A3,3X,'ROT. z,',A3,2X,/,6X,'**********',2X,'***********',2X,'***********',"
     "2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
     "(5X,'             ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,"
     "'ROT. y,',A3,3X,'ROT. z,',A3,2X,/,6X,'          ',2X,'***********',2X,'***********',2X,"
     "'***********',2X,'***********',2X,'***********',2X,'***********')",
     DISP3},
    {"(/,5X,' PILE GROUP ','  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,'MOM x,',A3,A1,A2,"
     "1X,'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2,/,6X,'**********',2X,'***********',2X,"
     "'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
     "(5X,'            ','  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,'MOM x,',A3,A1,A2,1X,"
     "'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2,/,6X,'          ',2X,'***********',2X,"
     "'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
     REAC3},
};

// Two dimensions, the same four tables.
const Heading HEAD2[4] = {
    {"(/,6X,' PILE GROUP ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'ROT. Z,',A3,2X,/,7X,"
     "'**********',2X,'***********',2X,'***********',2X,'***********')",
     "(6X,'            ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'ROT. Z,',A3,2X,/,7X,"
     "'          ',2X,'***********',2X,'***********',2X,'***********')",
     DISP2},
    {"(/,6X,' PILE GROUP ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'MOM Z,',A3,A1,A2,2X,'STRESS,',A3,"
     "A1,A2,A2,A1,/,7X,'**********',2X,'***********',2X,'***********',2X,'************',2X,"
     "'****************')",
     "(6X,'            ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'MOM Z,',A3,A1,A2,2X,'STRESS,',A3,A1,"
     "A2,A2,A1,/,7X,'          ',2X,'***********',2X,'***********',2X,'************',2X,"
     "'****************')",
     REAC2},
    {"(/,6X,' PILE GROUP ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',A3,2X,/,7X,"
     "'**********',2X,'***********',2X,'***********',2X,'***********')",
     "(6X,'            ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',A3,2X,/,7X,"
     "'          ',2X,'***********',2X,'***********',2X,'***********')",
     DISP2},
    {"(/,6X,' PILE GROUP ','  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,A1,A2,2X,'STRESS,',A3,"
     "A1,A2,A2,A1,/,7X,'**********',2X,'***********',2X,'***********',2X,'************',2X,"
     "'****************')",
     "(6X,'            ','  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,A1,A2,2X,'STRESS,',A3,A1,"
     "A2,A2,A1,/,7X,'          ',2X,'***********',2X,'***********',2X,'************',2X,"
     "'****************')",
     REAC2},
};

constexpr const char* TITLES[2] = {"(7X,'* PILE TOP DISPLACEMENTS *')",
                                   "(/,7X,'* PILE TOP REACTIONS *')"};
constexpr const char* SCRATCH_TITLES[2][2] = {
    {"(/,7X,'* PILE TOP DISPLACEMENTS, GLOBAL *')", "(/,7X,'* PILE TOP REACTIONS, GLOBAL *')"},
    {"(/,7X,'* PILE TOP DISPLACEMENTS, LOCAL *')", "(/,7X,'* PILE TOP REACTIONS, LOCAL *')"},
};

// ---- one table ------------------------------------------------------------

struct Extremes {
    std::array<double, 25> mn{}, mx{};
    std::array<int, 25> pmn{}, pmx{};
};

// Minimum and maximum lines of a head table (sets 1 and 2) on one file.
void head_extremes(int file, bool three_d, const Extremes& e, int first, int count) {
    const auto values = [&](const char* lead, const std::array<double, 25>& v) {
        fmt::write(file, lead);
        if (!three_d) WRBLNK(file, 2);
        for (int k = first; k < first + count; ++k) {
            WRREAL(file, three_d ? 13 : 11, 4, v[static_cast<std::size_t>(k)]);
            if (!three_d) WRBLNK(file, 2);
        }
        WREOL(file);
    };
    const auto piles = [&](const std::array<int, 25>& p) {
        fmt::write(file,
                   three_d ? "(5X,'  Pile N. ',4X,6(I6,7X),I7)" : "(7X,'  Pile G. ',2X,6(I6,7X),I8)",
                   fmt::each(std::span<const int>(p.data() + first, static_cast<std::size_t>(count))));
    };
    values(three_d ? "(5X,'  MINIMUM  ',$)" : "(7X,'  MINIMUM ',$)", e.mn);
    piles(e.pmn);
    values(three_d ? "(5X,'  MAXIMUM  ',$)" : "(7X,'  MAXIMUM ',$)", e.mx);
    piles(e.pmx);
}

void along_extremes(int file, bool minimum, const ColFlags& flags, const Extremes& e) {
    fmt::write(file, minimum ? "(6X,'Min.',$)" : "(6X,'Max.',$)");
    for (std::size_t q = 0; q < 25; ++q)
        if (flags[q] > 0) WRREAL(file, 12, 4, minimum ? e.mn[q] : e.mx[q]);
    WREOL(file);
    fmt::write(file, "(3X,'Pile N.  ',$)");
    for (std::size_t q = 0; q < 25; ++q) {
        if (flags[q] <= 0) continue;
        WRINT(file, 6, minimum ? e.pmn[q] : e.pmx[q]);
        WRBLNK(file, 6);
    }
    WREOL(file);
}

// The values of one pile's row of a table, on cache lines of its own.
struct alignas(64) PileRow {
    std::array<double, 25> v{};
};

void PTOPTAB(const Scratch& s, int g, int t, int npiles, bool three_d, const ColFlags& flags,
             std::vector<PileRow>& rows) {
    const int S = io::F_SUMRY, SC = io::F_SUMSC;
    const bool stress_only = three_d && g == 2 && t == 3;
    // Headings.
    if (g <= 2) {
        if (stress_only) {
            fmt::write(S,
                       "(/,5X,' PILE GROUP ',2X,'STRESS,',A3,A1,A2,A2,A1,/,6X,'**********',2X,"
                       "'****************')",
                       ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO);
        } else {
            const Heading& h = (three_d ? HEAD3 : HEAD2)[(g - 1) * 2 + (t - 1)];
            fmt::write(S, TITLES[t - 1]);
            write_heading(S, h.summary, h.kind);
            fmt::write(SC, SCRATCH_TITLES[g - 1][t - 1]);
            write_heading(SC, h.scratch, h.kind);
        }
    } else if (t == 1) {
        fmt::write(S, "(/,7X,'* MINIMUM VALUES AND LOCATIONS *')");
        CSVHDR(flags, 1);
        CSVHDR(flags, 2);
    } else {
        fmt::write(S, "(/,7X,'* MAXIMUM VALUES AND LOCATIONS *')");
        CSVHDR(flags, 1);
    }

    // Values per pile: head records 1-4 (two dimensions: 3 displacements,
    // 3 reactions and the stress), records 5 and 7 along the piles.
    const int rec = g == 3 ? (t == 1 ? 5 : 7) : (g - 1) * 2 + std::min(t, 2);
    const int n = g == 3 ? 25 : stress_only ? 7 : three_d ? 6 : (t == 1 ? 3 : 4);
    Extremes e;
    // The piles' rows are read and formatted on the team, each into the
    // pile's own record block (the files take the blocks in pile order);
    // the extremes are taken in pile order on the calling thread.
    const int threads = TEAMSIZE(NTHUSR, npiles, 0);
    const auto body = [&](int i) {
        std::array<double, 25>& row = rows[static_cast<std::size_t>(i - 1)].v;
        std::array<double, 25> depth{};
        const std::string_view r = s.record(i, rec);
        if (g == 3) {
            along_values(r, row);
        } else {
            head_values(r, three_d, std::span<double>(row.data(), 7));
        }
        if (g <= 2) {
            if (three_d) {
                WRBLNK(S, 5);
                WRINT(S, 6, i);
                WRBLNK(S, 5);
                for (int k = stress_only ? 6 : 0; k < n; ++k) WRREAL(S, 13, 4, row[static_cast<std::size_t>(k)]);
            } else {
                WRBLNK(S, 7);
                WRINT(S, 6, i);
                WRBLNK(S, 6);
                for (int k = 0; k < n; ++k) {
                    WRREAL(S, 11, 4, row[static_cast<std::size_t>(k)]);
                    WRBLNK(S, 2);
                }
            }
            WREOL(S);
        } else {
            WRBLNK(S, 1);
            WRINT(S, 8, i);
            WRBLNK(S, 1);
            for (std::size_t q = 0; q < 25; ++q)
                if (flags[q] > 0) WRREAL(S, 12, 4, row[q]);
            WREOL(S);
            const std::string_view d = s.record(i, rec + 1);
            depth_values(d, depth);
            const std::string_view lbl = field(d, 6, 5);
            std::string a5(lbl);
            a5.resize(5, ' ');
            fmt::write(S, "(5X,A5,$)", a5);
            for (std::size_t q = 0; q < 25; ++q)
                if (flags[q] > 0) WRREAL(S, 12, 4, depth[q]);
            WREOL(S);
        }
    };
    pile_loop(npiles, threads, record_window(threads), body, [&](int i) {
        MINMAXL(i, n, rows[static_cast<std::size_t>(i - 1)].v, e.mn, e.mx, e.pmn, e.pmx);
    });

    // Closing lines.
    fmt::write(S, three_d ? "(5X,I6,6X,6(E11.4,2X))" : "(6X,I6,6X,6(E11.4,2X))");
    if (g <= 2) {
        const int first = stress_only ? 6 : 0;
        const int count = stress_only ? 1 : n;
        head_extremes(S, three_d, e, first, count);
        if (!stress_only) head_extremes(SC, three_d, e, first, count);
    } else {
        along_extremes(S, t == 1, flags, e);
        along_extremes(SC, t == 1, flags, e);
    }
}

void pile_top_tables(int npiles, bool three_d, const ColFlags& flags) {
    const Scratch s = read_scratch(8 * npiles);
    std::vector<PileRow> rows(static_cast<std::size_t>(std::max(npiles, 0)));
    const int S = io::F_SUMRY;
    fmt::write(S,
               "(/,/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
               "'---------------------------------------',/)");
    PTOPTAB(s, 1, 1, npiles, three_d, flags, rows);
    PTOPTAB(s, 1, 2, npiles, three_d, flags, rows);
    fmt::write(S,
               "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
               "'---------------------------------------',/)");
    PTOPTAB(s, 2, 1, npiles, three_d, flags, rows);
    PTOPTAB(s, 2, 2, npiles, three_d, flags, rows);
    if (three_d) PTOPTAB(s, 2, 3, npiles, three_d, flags, rows);
    for (int f : {S, static_cast<int>(io::F_SUMSC)})
        fmt::write(f, "(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
    PTOPTAB(s, 3, 1, npiles, three_d, flags, rows);
    PTOPTAB(s, 3, 2, npiles, three_d, flags, rows);
}

}  // namespace

// The kind, combination, axial and analysis-type words stay in the calling
// sequence of both writers; the tables take what they print from the
// current case's words and the column flags.
void PTOPWR([[maybe_unused]] int kindflag, int npiles, [[maybe_unused]] int icomb,
            [[maybe_unused]] int axflag, [[maybe_unused]] int kantyp, const ColFlags& flags) {
    pile_top_tables(npiles, true, flags);
}

void PTOPWR2D([[maybe_unused]] int kindflag, int npiles, [[maybe_unused]] int icomb,
              [[maybe_unused]] int axflag, [[maybe_unused]] int kantyp, const ColFlags& flags) {
    pile_top_tables(npiles, false, flags);
}

}  // namespace kesta
