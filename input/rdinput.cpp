// The input data file reader: the run of the sections, the reading frame,
// and the sections from the title to the load combinations.
//
// RDINPUT clears the input tables, writes the report headers, stores the run
// constants and reads the twenty sections of the input data file in order,
// each present exactly when its switch says.  Nothing read is checked but
// the counts that index the tables, the values that name entries of other
// tables, the codes with a list of values (CODEIN: a code outside its list
// has no meaning the run could follow) and the values the analysis could
// not go on with (load increments
// that never reach the full load or take more than MXLSTEP steps to it,
// iteration limits below 1 or beyond MXITER, lengths and section values it
// divides by or takes the root of, the options of the stiffness levels it
// takes the integer part of, the pile step of a distributed-load row beyond
// the pile table, the plate mesh's element counts below 1 or beyond what
// the plate deck can number); a malformed or refused value, a count below 0 or
// an early end of the file ends the run with IERR_READ, a count beyond its
// table with IERR_LIMIT, a reference to an entry that does not exist with
// IERR_REFERENCE.
// Writes: the input tables (model/input.h) and the lines of their
// references (model/input_lines.h), the six group-multiplier tables (preset
// to 1), the unit labels and column headings, the runtime log lines of the
// sections.  Opens the curve data file (28).
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "input/endcodes.h"
#include "input/headers.h"
#include "input/intpart.h"
#include "input/names.h"
#include "input/rdinput.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/input_lines.h"
#include "model/run_state.h"
#include "model/slab.h"
#include "model/working.h"

namespace kesta {

// ---- reading frame --------------------------------------------------------

namespace {

void log_error(const std::string& message) {
    fmt::write(io::F_RUNTM, "(5X,A)", message);
    io::flush_unit(io::F_RUNTM);
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::string expected_text(const io::ReadError& err) {
    if (err.expected == "real") return "REAL NUMBER";
    return upper(err.expected.empty() ? std::string_view("value") : err.expected);
}

}  // namespace

std::string SHOWN(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out;
}

void RDFAULT(InSection& s, const io::ReadError& err, const char* what) {
    const std::string expected = what ? std::string(what) : expected_text(err);
    std::string m = "INPUT ERROR IN SECTION " + std::string(s.name) + ", ";
    if (err.overlong) {
        m += "LINE " + std::to_string(err.line) + ": LONGER THAN " + std::to_string(io::LINE_LIMIT) +
             " CHARACTERS, " + expected + " EXPECTED";
    } else if (err.beyond) {
        m += "LINE " + std::to_string(err.line) + ", ITEM " + std::to_string(err.item) + ": VALUE " + err.found +
             " IS BEYOND " + io::real_digits(io::RDREALMAX) + " IN MAGNITUDE, MORE THAN THE ANALYSIS CAN CARRY";
    } else if (err.eof) {
        m += "AFTER LINE " + std::to_string(err.line) + ": END OF FILE, " + expected +
             " EXPECTED";
        if (!what) m += " (ITEM " + std::to_string(err.item) + " OF THE READ)";
    } else {
        m += "LINE " + std::to_string(err.line) + ", ITEM " + std::to_string(err.item) + ": " +
             expected + " EXPECTED, FOUND '" + SHOWN(err.found) + "'" + (err.found_cut ? "..." : "");
    }
    log_error(m);
    s.IERR = IERR_READ;
}

bool RDLINE(InSection& s, Text<80>& line) {
    io::ReadError err;
    if (io::RDTEXT(io::F_INPUT, err, line)) return true;
    RDFAULT(s, err, "TEXT LINE");
    return false;
}

bool RDSECT(InSection& s) {
    Text<80> title;
    io::ReadError err;
    if (!io::RDTEXT(io::F_INPUT, err, title)) {
        RDFAULT(s, err, "SECTION TITLE LINE");
        return false;
    }
    fmt::write(io::F_RUNTM, "(5X,'READING ',A80)", title);
    return true;
}

bool COUNT(InSection& s, int item, int& count, int limit, const char* name, int* used) {
    if (count < 0) {
        REFUSEITEM(s, item, std::string(name) + " = " + std::to_string(count) + ": A COUNT MUST NOT BE BELOW 0");
        count = 0;
        return false;
    }
    if (count > limit) {
        log_error("INPUT ERROR IN SECTION " + std::string(s.name) + ", LINE " + std::to_string(LASTLINE()) +
                  ", ITEM " + std::to_string(item) + ": " + name + " = " + std::to_string(count) +
                  " EXCEEDS ITS TABLE LIMIT OF " + std::to_string(limit));
        count = 0;
        s.IERR = IERR_LIMIT;
        return false;
    }
    if (used) *used = std::max(*used, count);
    return true;
}

bool LEAST(InSection& s, int item, int value, int least, const char* name) {
    if (value >= least) return true;
    return REFUSEITEM(s, item, std::string(name) + " = " + std::to_string(value) + " MUST BE AT LEAST " +
                                   std::to_string(least));
}

bool REFUSEAT(const char* section, int line, int item, const std::string& what, int& IERR) {
    log_error("INPUT ERROR IN SECTION " + std::string(section) + ", LINE " + std::to_string(line) +
              ", ITEM " + std::to_string(item) + ": " + what);
    IERR = IERR_READ;
    return false;
}

bool REFUSEITEM(InSection& s, int item, const std::string& what) {
    return REFUSEAT(s.name, LASTLINE(), item, what, s.IERR);
}

std::string REALTEXT(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6G", value);
    return text;
}

bool INTITEM(const char* section, int line, int item, const std::string& name, double value, int lo,
             int hi, int& IERR) {
    if (INTWITHIN(value, lo, hi)) return true;
    return REFUSEAT(section, line, item,
                    name + " = " + REALTEXT(value) + ": ITS INTEGER PART MUST LIE IN " + std::to_string(lo) +
                        " TO " + std::to_string(hi),
                    IERR);
}

bool WITHIN(InSection& s, int item, const std::string& name, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return true;
    return REFUSEITEM(s, item, name + " = " + std::to_string(value) + ": IT MUST LIE IN " + std::to_string(lo) +
                                   " TO " + std::to_string(hi));
}

bool CODEIN(InSection& s, int item, const std::string& name, int value, std::span<const int> codes) {
    if (std::binary_search(codes.begin(), codes.end(), value)) return true;
    // Runs of three or more as "LO TO HI", the last part after "OR".
    std::vector<std::string> parts;
    for (std::size_t k = 0; k < codes.size();) {
        std::size_t e = k;
        while (e + 1 < codes.size() && codes[e + 1] == codes[e] + 1) ++e;
        if (e >= k + 2) {
            parts.push_back(std::to_string(codes[k]) + " TO " + std::to_string(codes[e]));
        } else {
            for (std::size_t j = k; j <= e; ++j) parts.push_back(std::to_string(codes[j]));
        }
        k = e + 1;
    }
    std::string list;
    for (std::size_t k = 0; k < parts.size(); ++k)
        list += (k == 0 ? "" : k + 1 == parts.size() ? " OR " : ", ") + parts[k];
    const bool range = parts.size() == 1 && codes.size() >= 3;
    return REFUSEITEM(s, item, name + " = " + std::to_string(value) + (range ? ": IT MUST LIE IN " : ": IT MUST BE ") + list);
}

bool CODEIN(InSection& s, int item, const std::string& name, int value, std::initializer_list<int> codes) {
    return CODEIN(s, item, name, value, std::span<const int>(codes.begin(), codes.size()));
}

bool ABOVE0(InSection& s, int item, const char* name, double value, const char* what) {
    if (value > 0.0) return true;
    return REFUSEITEM(s, item, std::string(name) + " = " + REALTEXT(value) + ": " + what +
                                   " MUST BE ABOVE 0");
}

bool ATLEASTMIN(InSection& s, int item, const char* name, double value, const char* what) {
    if (!ABOVE0(s, item, name, value, what)) return false;
    if (value >= RDPOSMIN) return true;
    return REFUSEITEM(s, item, std::string(name) + " = " + REALTEXT(value) + ": " + what +
                                   " MUST NOT BE BELOW " + REALTEXT(RDPOSMIN));
}

int LASTLINE() { return io::line_number(io::F_INPUT); }

bool REFOK(const char* section, int line, int item, const char* name, int value, int lo, int hi,
           int& IERR, bool magnitude) {
    const long long v = magnitude && value < 0 ? -static_cast<long long>(value) : value;
    if ((lo == REF_ANY || v >= lo) && v <= hi) return true;
    std::string m = "INPUT ERROR IN SECTION " + std::string(section) + ", LINE " +
                    std::to_string(line) + ", ITEM " + std::to_string(item) + ": " + name +
                    " = " + std::to_string(value) + " NAMES AN ENTRY THAT DOES NOT EXIST; ";
    if (lo != REF_ANY && hi < lo)
        m += "THERE IS NO ENTRY TO NAME";
    else if (lo == REF_ANY)
        m += "IT MUST BE AT MOST " + std::to_string(hi);
    else
        m += std::string(magnitude ? "ITS MAGNITUDE" : "IT") + " MUST LIE IN " +
             std::to_string(lo) + " TO " + std::to_string(hi);
    log_error(m);
    IERR = IERR_REFERENCE;
    return false;
}

// ---- S1 title ---------------------------------------------------------------

void RDTITLE(int& IERR) {
    InSection s{"S1 (TITLE)", IERR};
    if (!RDLINE(s, TITLE)) return;
    if (!RDLINE(s, TITLE2)) return;

    // The title as twenty 4-character words.
    std::array<std::string_view, 20> words;
    for (int i = 0; i < 20; ++i) words[i] = TITLE.view().substr(4 * i, 4);
    std::apply([](const auto&... w) { fmt::write(io::F_RUNTM, "(/,12X,20A4,/,/)", w...); },
               words);
    fmt::write(io::F_RUNTM, "(5X,'READING * TITLE AND VERSION')");
}

// ---- S2 control record ------------------------------------------------------

void RDCTRL(int& IERR) {
    InSection s{"S2 (CONTROL RECORD)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, IUNITS, KANTYP, KCAPPR, KFLEXC, KPYIN, KLSUSR, KTRUSR, KGRPF, NMPSET, KAXFAC,
            KPYOP, io::unused, KAVGDIA, KBATDEP, KGENLS, KWMAX, KKIPS, KPMULT, KSMOV, KPLOT,
            KPLOTBIN))
        return;
    // Every conversion, label and default soil parameter is given for the
    // two unit systems only.
    if (IUNITS != 1 && IUNITS != 2) {
        REFUSEITEM(s, 1, "IUNITS = " + std::to_string(IUNITS) +
                             ": THE UNIT SYSTEM MUST BE 1 (ENGLISH) OR 2 (SI)");
        return;
    }
    // The codes with a list of values: the analysis type, the group
    // reduction factors and the p-y curve print option; the flexible cap
    // 0 (rigid), 2 (the plate model written) or any other value above 0
    // (the plate deck analysed).
    if (!CODEIN(s, 2, "KANTYP (THE ANALYSIS TYPE)", KANTYP, {2, 3})) return;
    if (KFLEXC < 0) {
        REFUSEITEM(s, 4, "KFLEXC (THE FLEXIBLE CAP) = " + std::to_string(KFLEXC) +
                             ": IT MUST NOT BE BELOW 0 (0 A RIGID CAP, 2 THE PLATE MODEL WRITTEN, 1 OR ANY "
                             "OTHER VALUE ABOVE 0 THE PLATE DECK ANALYSED)");
        return;
    }
    if (!CODEIN(s, 8, "KGRPF (THE GROUP REDUCTION FACTORS)", KGRPF, {0, 1, 2, 3}) ||
        !CODEIN(s, 11, "KPYOP (THE P-Y CURVE PRINT OPTION)", KPYOP,
                {KPYOP_UNLISTED, KPYOP_ANALYSIS, KPYOP_LISTED}))
        return;

    GRPDIR(1) = 1.0;
    GRPDIR(2) = 1.0;
    if (KGRPF == 3 && !RD(s, GRPDIR(1), GRPDIR(2))) return;

    KSTIF = 1;

    // The curve data file is opened on every run, also when it is not asked
    // for; when it is asked for, it must be writable.
    const io::Records curve_records = KPLOTBIN != 0 ? io::Records::Raw : io::Records::Text;
    if (KPLOT == 1) {
        if (!io::open_output(io::F_CURVE, FCURVE.trimmed(), curve_records)) {
            LOGUNOPENED(NAMEREC(io::F_CURVE), FCURVE.trimmed(), " FOR WRITING (THE CURVE DATA FILE)");
            io::flush_unit(io::F_RUNTM);
            IERR = IERR_OPEN;
            return;
        }
    } else {
        io::open_unit(io::F_CURVE, FCURVE.trimmed(), curve_records);
    }

    UNITLBL(IUNITS == 2 ? -1 : (IUNITS == 1 ? 1 : 0), KKIPS);
    COLHEAD(KANTYP);
}

// ---- S3 pile cap ------------------------------------------------------------

void RDCAP(int& IERR) {
    InSection s{"S3 (PILE CAP)", IERR};
    if (!RDSECT(s)) return;
    int block = 0;
    if (!RD(s, CAPLEN, CAPWID, CAPTHK, CAPDEQ, CAPRSV, block)) return;

    // A nested block that is read and not used.
    if (block == 1) {
        int n = 0;
        if (!RD(s, n)) return;
        for (int i = 1; i <= n; ++i) {
            int m = 0;
            if (!RD(s, m)) return;
            for (int j = 1; j <= m; ++j)
                if (!RD(s, io::unused)) return;
        }
    }

    KCAPPM = 0;
    if (KCAPPR > 1) {
        if (!RD(s, KCAPPM, KCAPMOD, CAPINC, CAPK50, CAPFULT, CAPYMAX)) return;
        // 0 the equivalent lateral load, 1 the equivalent lateral spring.
        if (!CODEIN(s, 1, "KCAPPM (THE PASSIVE-RESISTANCE METHOD)", KCAPPM, {0, 1})) return;
        // The cap pseudo-pile has as many nodes as a pile.
        if (!COUNT(s, 3, CAPINC, MXINC, "CAPINC")) return;
        // The lateral-spring method divides the cap into CAPINC increments.
        if (KCAPPM == 1 && !LEAST(s, 3, CAPINC, 1, "CAPINC")) return;
    }
    if (KFLEXC <= 0) return;
    if (!RD(s, FCXREF, FCYREF, FCNX, FCNY, FCEMOD, FCPOIS)) return;
    // The element counts of the plate mesh (items 3 and 4): at least 1 each,
    // and a mesh whose nodes the plate deck can number (model/slab.h).
    if (!WITHIN(s, 3, "FCNX", FCNX, 1, MXPLDIV) || !WITHIN(s, 4, "FCNY", FCNY, 1, MXPLDIV)) return;
    if (PLATENODES(FCNX, FCNY) > MXPLNOD) {
        REFUSEITEM(s, 4, "FCNX = " + std::to_string(FCNX) + ", FCNY = " + std::to_string(FCNY) +
                             ": THE PLATE MESH HAS " + std::to_string(PLATENODES(FCNX, FCNY)) +
                             " NODES, MORE THAN THE " + std::to_string(MXPLNOD) + " THE PLATE DECK CAN NUMBER");
        return;
    }
    // The plate rigidity divides by 1 - FCPOIS squared.
    if (!ATLEASTMIN(s, 5, "FCEMOD", FCEMOD, "THE MODULUS OF THE CAP PLATE")) return;
    if (!(std::fabs(FCPOIS) < 1.0))
        REFUSEITEM(s, 6, "FCPOIS = " + REALTEXT(FCPOIS) +
                             ": THE POISSON RATIO OF THE CAP PLATE MUST BE BELOW 1 IN MAGNITUDE");
}

// ---- S4 load cases ----------------------------------------------------------

namespace {

// The load stepping of a case or combination starts at the factor FINC with
// the increment FINC, adds the increment after a converged step and halves
// it after a failed one, ending when the halved increment is below FINCMIN.
// Every increment it uses is FINC or a halving of it that is not below
// FINCMIN, so it reaches the full load, and halving ends, exactly when
// both move a load factor of 1 in double precision: anything at or below
// 2**-53 (0 and negative values among them) leaves the factor where it is
// and repeats the same step for ever.  The increment never grows again, so
// at the smallest halving that FINCMIN allows the full load takes 1 over
// that increment steps: more than MXLSTEP is refused, FINC when FINC alone
// takes more, else FINCMIN.  FINC above 1 makes no step, so FINCMIN is then
// not used.  Items 3 and 4 of the read.
std::string steps(double increment) {
    return std::to_string(static_cast<long long>(std::ceil(1.0 / increment)));
}

bool stepping_ok(InSection& s, double finc, double fincmin) {
    constexpr double least_step = 0x1p-53;
    const std::string rule = " MUST EXCEED " + REALTEXT(least_step) +
                             " FOR THE LOAD STEPS TO REACH THE FULL LOAD";
    if (!(finc > least_step))
        return REFUSEITEM(s, 3, "FINC = " + REALTEXT(finc) + ": THE LOAD INCREMENT" + rule);
    if (finc > 1.0) return true;
    if (!(fincmin > least_step))
        return REFUSEITEM(s, 4, "FINCMIN = " + REALTEXT(fincmin) +
                                    ": THE SMALLEST LOAD INCREMENT" + rule);
    const std::string bound = " STEPS TO REACH THE FULL LOAD, MORE THAN " +
                              std::to_string(MXLSTEP);
    if (1.0 / finc > MXLSTEP)
        return REFUSEITEM(s, 3, "FINC = " + REALTEXT(finc) + ": THE LOAD INCREMENT TAKES " +
                                    steps(finc) + bound);
    // At most 53 halvings: FINC is at most 1 and FINCMIN above 2**-53.
    double smallest = finc;
    while (smallest / 2.0 >= fincmin) smallest /= 2.0;
    if (1.0 / smallest > MXLSTEP)
        return REFUSEITEM(s, 4, "FINCMIN = " + REALTEXT(fincmin) +
                                    ": THE SMALLEST LOAD INCREMENT IT ALLOWS, " +
                                    REALTEXT(smallest) + ", TAKES " +
                                    steps(smallest) + bound);
    return true;
}

// The options of the level method (LCKSTIF > 10 and at least 13 values:
// the levels, then the basis, the target DOF, six targets, the tolerance,
// the analyses of a search, the axial-load flag and the one-component
// flag, one a line) that the analysis takes the integer part of: the basis
// and the one-component flag within the range of an integer, the target
// DOF one of the cap's (0, none, too where the basis asks for no search:
// the cap solutions read the displacement it names whatever the basis) and
// the analyses from 0 to MXITER.  A target search (basis 1) compares the
// target-DOF displacement with the target times the level and prints the
// error relative to it: neither the target nor a level may lie below
// RDPOSMIN in magnitude (0 and a subnormal among them), where the error
// would be infinite.
bool level_options_ok(InSection& s, int lc, const std::array<int, MXSTL + 1>& line) {
    const int n = NSTLEV(lc);
    if (LCKSTIF(lc) <= 10 || n <= 12) return true;
    const int L = n - 12;
    const auto at = [&](int k) { return line[static_cast<std::size_t>(k)]; };
    const auto option = [&](int k, const char* name, int lo, int hi) {
        return INTITEM(s.name, at(k), 1, name, STLEV(lc, k), lo, hi, s.IERR);
    };
    if (!option(L + 1, "THE BASIS OF THE STIFFNESS LEVELS", INT_MIN, INT_MAX)) return false;
    const bool search = INTPART(STLEV(lc, L + 1)) == 1;
    if (!option(L + 2, "THE TARGET DOF OF THE STIFFNESS LEVELS", search ? 1 : 0, 6) ||
        !option(L + 10, "THE ANALYSES OF A TARGET SEARCH", 0, MXITER) ||
        !option(L + 12, "THE ONE-COMPONENT FLAG OF THE STIFFNESS LEVELS", INT_MIN, INT_MAX))
        return false;
    if (!search) return true;
    int dof = INTPART(STLEV(lc, L + 2));
    if (KANTYP == 2 && dof == 6) dof = 3;
    const std::string floor = " MUST NOT BE BELOW " + REALTEXT(RDPOSMIN) + " IN MAGNITUDE: ";
    const double target = STLEV(lc, L + 2 + dof);
    if (!(std::fabs(target) >= RDPOSMIN))
        return REFUSEAT(s.name, at(L + 2 + dof), 1,
                        "THE TARGET DISPLACEMENT OF A SEARCH = " + REALTEXT(target) + floor +
                            "ITS ERROR IS RELATIVE TO IT",
                        s.IERR);
    for (int k = 1; k <= L; ++k)
        if (!(std::fabs(STLEV(lc, k)) >= RDPOSMIN))
            return REFUSEAT(s.name, at(k), 1,
                            "LEVEL " + std::to_string(k) + " OF A SEARCH = " + REALTEXT(STLEV(lc, k)) + floor +
                                "ITS TARGET IS THE LEVEL TIMES THE TARGET DISPLACEMENT",
                            s.IERR);
    return true;
}

// The iteration limits of a case or combination, items 6 and 7 of its
// first read: from 1 to MXITER each, so that a limit allows an iteration
// and no limit lets one run for hours.
bool iterations_ok(InSection& s, int maxitf, int maxitp) {
    const struct {
        int item;
        const char* name;
        int value;
        const char* what;
    } limits[] = {{6, "MAXITF", maxitf, "A LOAD STEP OF THE PILE CAP"},
                  {7, "MAXITP", maxitp, "A LATERAL PILE SOLUTION"}};
    for (const auto& l : limits) {
        const std::string allowed = std::string(l.name) + " = " + std::to_string(l.value) +
                                    ": THE ITERATIONS ALLOWED " + l.what;
        if (l.value < 1) return REFUSEITEM(s, l.item, allowed + " MUST NOT BE BELOW 1");
        if (l.value > MXITER)
            return REFUSEITEM(s, l.item, allowed + " MUST NOT EXCEED " + std::to_string(MXITER));
    }
    return true;
}

// The loading of a case or combination, item 4 of its first read: 1
// static, 0 cyclic (the p-y criteria have no other).
bool loading_ok(InSection& s, int kstatc) {
    return CODEIN(s, 4, "KSTATC (THE LOADING)", kstatc, {0, 1});
}

// A print level: 0 the pile cap, 1 also the pile heads, 2 also along the
// piles every given node; above 2 the results along the piles too (as 2,
// without the echo's line of the node interval).  Below 0 the echo would
// announce the results along the piles that the results leave out.
bool print_level_ok(InSection& s, int item, const char* name, int level) {
    if (level >= 0) return true;
    return REFUSEITEM(s, item, std::string(name) + " = " + std::to_string(level) +
                                   ": A PRINT LEVEL MUST NOT BE BELOW 0 (0 THE PILE CAP, 1 ALSO THE PILE "
                                   "HEADS, 2 OR MORE ALSO ALONG THE PILES)");
}

// The print option of a case or combination, item 1 of its print record.
bool print_option_ok(InSection& s, int kprint) { return print_level_ok(s, 1, "KPRINT (THE PRINT OPTION)", kprint); }

// Reads C1 to C17 of load case lc.
bool read_case(InSection& s, int lc) {
    if (!RD(s, io::unused, io::unused, LCNTHUSR(lc), LCKSTATC(lc), LCCYCLES(lc), LCMAXITF(lc),
            LCMAXITP(lc)))
        return false;
    if (!iterations_ok(s, LCMAXITF(lc), LCMAXITP(lc)) || !loading_ok(s, LCKSTATC(lc))) return false;
    if (!RD(s, LCTOLCAP(lc), LCTOLDEF(lc), LCFINC(lc), LCFINCMIN(lc))) return false;
    if (!stepping_ok(s, LCFINC(lc), LCFINCMIN(lc))) return false;
    if (!RDLINE(s, LCNAME(lc))) return false;
    if (!RD(s, LCTYPE(lc), LCKSTIF(lc), LCSTOPT(lc, 1), LCSTOPT(lc, 2), io::unused, io::unused,
            KDLAXH(lc), KPTDEF(lc)))
        return false;
    if (!RD(s, LCKPRINT(lc), LCNPREVY(lc), LCSCALE(lc), LCKALTOL(lc), LCTOLDSP2(lc),
            LCTOLROT2(lc), LCKAXVAR(lc), LCSKIP(lc), LCKEIPRV(lc)) ||
        !print_option_ok(s, LCKPRINT(lc)))
        return false;
    if (!RD(s, io::unused)) return false;
    if (!RD(s, LCQSEL.row(lc).slice(1, MXFLG))) return false;

    if (!RD(s, NCLOAD(lc)) || !COUNT(s, 1, NCLOAD(lc), MXCLD, "NCLOAD")) return false;
    for (int i = 1; i <= NCLOAD(lc); ++i)
        if (!RD(s, CLOADS.row(lc, i).slice(1, 9))) return false;

    if (!RD(s, NDLROW(lc)) || !COUNT(s, 1, NDLROW(lc), MXDLR, "NDLROW")) return false;
    for (int r = 1; r <= NDLROW(lc); ++r) {
        if (!RD(s, io::unused, DLROW.row(lc, r).slice(1, 5), DLFAC(lc, r, 1), DLROW(lc, r, 6),
                DLFAC(lc, r, 2)))
            return false;
        // The pile step of the row (item 5) steps through pile entries:
        // beyond their table it has no meaning.  Its axis (item 2): 0 the
        // pile's own axes, 1 the global ones.
        if (!CODEIN(s, 2, "AXIS (OF A DISTRIBUTED-LOAD ROW)", DLROW(lc, r, 1), {0, 1}) ||
            !WITHIN(s, 5, "PILE STEP", DLROW(lc, r, 4), -MXPIL, MXPIL))
            return false;
        LNDLROW(lc, r) = LASTLINE();
    }

    if (!RD(s, NSTLEV(lc)) || !COUNT(s, 1, NSTLEV(lc), MXSTL, "NSTLEV")) return false;
    std::array<int, MXSTL + 1> level_line{};
    for (int k = 1; k <= NSTLEV(lc); ++k) {
        if (!RD(s, STLEV(lc, k))) return false;
        level_line[static_cast<std::size_t>(k)] = LASTLINE();
    }
    if (!level_options_ok(s, lc, level_line)) return false;

    if (KPTDEF(lc) == 1) {
        if (!RD(s, KPTDOF.row(lc).slice(1, 6))) return false;
        if (!RD(s, PTDATA.row(lc).slice(1, 6))) return false;
        if (!RD(s, PTDATA.row(lc).slice(7, 6))) return false;
        if (!RD(s, PTDATA.row(lc).slice(13, 3))) return false;
    }
    return true;
}

// Reads B1 to B9 of combination k.
bool read_combination(InSection& s, int k) {
    if (!RD(s, io::unused, io::unused, CBNTHUSR(k), CBKSTATC(k), CBCYCLES(k), CBMAXITF(k),
            CBMAXITP(k)))
        return false;
    if (!iterations_ok(s, CBMAXITF(k), CBMAXITP(k)) || !loading_ok(s, CBKSTATC(k))) return false;
    if (!RD(s, CBTOLCAP(k), CBTOLDEF(k), CBFINC(k), CBFINCMIN(k))) return false;
    if (!stepping_ok(s, CBFINC(k), CBFINCMIN(k))) return false;
    if (!RDLINE(s, CBNAME(k))) return false;
    if (!RD(s, CBRFBEND(k), CBRFSHEAR(k), NCCASE(k))) return false;
    // The capacity ratios of the combination's piles divide by its
    // resistance factors: above 0 and not below RDPOSMIN, where a ratio
    // of a capacity far below any physical one overflows.
    if (!ATLEASTMIN(s, 1, "CBRFBEND", CBRFBEND(k), "THE BENDING RESISTANCE FACTOR") ||
        !ATLEASTMIN(s, 2, "CBRFSHEAR", CBRFSHEAR(k), "THE SHEAR RESISTANCE FACTOR"))
        return false;
    if (!RD(s, CBKPRINT(k), CBNPREVY(k), CBKALTOL(k), CBTOLDSP2(k), CBTOLROT2(k), CBKAXVAR(k),
            CBSKIP(k), CBKEIPRV(k)) ||
        !print_option_ok(s, CBKPRINT(k)))
        return false;
    if (!RD(s, io::unused)) return false;
    if (!RD(s, CBQSEL.row(k).slice(1, MXFLG))) return false;
    // The count of B4 is replaced by this one.
    if (!RD(s, NCCASE(k)) || !COUNT(s, 1, NCCASE(k), MXCCB, "NCCASE")) return false;
    for (int j = 1; j <= NCCASE(k); ++j) {
        if (!RD(s, CCASE(k, j), CFACT(k, j))) return false;
        LNCCASE(k, j) = LASTLINE();
    }
    return true;
}

}  // namespace

void RDCASES(int& IERR) {
    InSection s{"S4 (LOAD CASES)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NLCASE, KENVLC, KENPLC, NENDLC, io::unused)) return;
    if (!COUNT(s, 1, NLCASE, MXCASE, "NLCASE", &RDUSED.cases)) return;
    if (KENVLC > 0 && !print_level_ok(s, 3, "KENPLC (THE ENVELOPE PRINT LEVEL)", KENPLC)) return;
    if (KENVLC > 0 && !RD(s, IENCLC.slice(1, MXFLG))) return;
    for (int lc = 1; lc <= NLCASE; ++lc)
        if (!read_case(s, lc)) return;
}

// ---- S5 load combinations ---------------------------------------------------

void RDCOMBS(int& IERR) {
    InSection s{"S5 (LOAD COMBINATIONS)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NLCOMB, KENVCB, KENPCB, NENDCB, io::unused)) return;
    if (!COUNT(s, 1, NLCOMB, MXCOMB, "NLCOMB", &RDUSED.combs)) return;
    if (KENVCB > 0 && !print_level_ok(s, 3, "KENPCB (THE ENVELOPE PRINT LEVEL)", KENPCB)) return;
    if (KENVCB > 0 && !RD(s, IENCCB.slice(1, MXFLG))) return;
    for (int k = 1; k <= NLCOMB; ++k)
        if (!read_combination(s, k)) return;
}

// ---- the reader ---------------------------------------------------------------

void RDINPUT(int& IERR) {
    IERR = 0;
    CLRINPUT();
    PRHEAD();

    // Values stored before the first section.
    PI = double(3.14159f);
    DLTOL = 1.0e-5;
    EPSDEP = 1.0e-6;
    EPSDEF = 1.0e-14;
    for (auto* t : {&PMULTP, &PMULTY, &PMULTPY, &PMULTYY, &PMULTPZ, &PMULTYZ})
        t->fill(1.0, 1, MXPIL1);

    using Section = void (*)(int&);
    constexpr Section sections[] = {RDTITLE, RDCTRL,  RDCAP,   RDCASES, RDCOMBS,
                                    RDDLSET, RDPILES, RDPROPS, RDXSECT, RDSOIL,
                                    RDPYPRT, RDPYIN,  RDGENLS, RDLSUSR, RDTRUSR,
                                    RDMPSET, RDSECMP, RDPMULT, RDSMOV,  RDPLOPT};
    for (const Section read_section : sections) {
        read_section(IERR);
        if (IERR != 0) return;
    }
    RDREFS(IERR);
    if (IERR != 0) return;
    RDVALS(IERR);
    if (IERR != 0) return;
    IERR = 0;
}

}  // namespace kesta
