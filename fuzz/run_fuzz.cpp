// Fuzzing target of whole runs: every input becomes the input data file of a
// run that IKESTA performs from "Names.dat" in a private run directory, on
// one thread.  Echo, curves, the pile and cap solutions, envelopes, the
// stiffness estimates and the plate model of the flexible cap are all
// reached.  After each run:
//   - the end code is one that the engine documents;
//   - no file of the run is open (file table and open descriptors);
//   - no report prints NaN or Inf (checked when the input itself holds no
//     such text, which the reports could echo).
// Any other outcome, a fault, a sanitizer report or an index beyond a table
// (the build checks every index) is a finding.
//
// An input may carry a plate deck for the flexible cap: the lines after a
// line "*** PLATE DECK ***" are written as the deck that "kslab.dat" names.
//
// Mutations: half of them replace a few numbers of the input by edge values
// (counts, codes, zero, huge and tiny values), keeping its lines, so that
// mutated inputs get past the reader; the other half are libFuzzer's own.
//
// Cost screen: before the run the input is read once by the input reader
// alone, and an input whose run would be expensive (many piles, increments,
// cases, steps or iterations) is passed over (returns -1: not kept in the
// corpus), so that the fuzzer spends its time on many small runs.  The
// screen clears the previous run's state before it reads and its own
// reading after, so that every run starts from the state of a fresh run.
//
// Set KESTA_FUZZ_REPEAT=1 to run each input twice and compare the reports
// of the two runs: a run must depend on its own input only (the first run
// follows the screen and the run of another input, the second its own
// run).  Continuous integration fuzzes in this mode.  With
// KESTA_FUZZ_VERBOSE set, the end code of every run (or its passing over)
// goes to the standard error stream.
//
//     scripts/fuzz.sh SECONDS
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "input/endcodes.h"
#include "input/rdinput.h"
#include "io/files.h"
#include "model/input.h"
#include "model/run_state.h"
#include "run/ikesta.h"
#include "run/steps.h"

#ifndef KESTA_RUN_REQUEST
#error "KESTA_RUN_REQUEST must be defined"
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::size_t INPUT_BYTES_MAX = 12000;
constexpr std::string_view DECK_MARK = "*** PLATE DECK ***";

// The file of a "Names.dat" record in the run directory: run.<ext> by its
// row of kesta::io::RUN_FILES, the input data file run.dat.
std::string run_name(const kesta::io::RunFile& file) {
    return std::string("run") + (*file.ext == '\0' ? ".dat" : file.ext);
}
std::string run_name(int unit) { return run_name(kesta::io::run_file(unit)); }

fs::path g_base;  // this process's directory; the run directory is g_base/run
fs::path g_home;  // the working directory of libFuzzer
double g_work = 0.0;  // work estimate of the latest input (cost screen)

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "\n==== kesta_run_fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void remove_base() {
    kesta::io::close_all_units();
    std::error_code ec;
    fs::current_path(g_home, ec);
    fs::remove_all(g_base, ec);
}

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_all(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) finding("cannot write " + p.string());
}

int open_descriptors() {
    int n = 0;
    std::error_code ec;
    for (fs::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

// The end codes an input can give.  Memory exhausted and an exception
// reaching the entry are documented too, but findings here.
bool documented(int code) {
    using namespace kesta;
    return code == IERR_COMPLETED || code == IERR_REFUSED || code == IERR_BELOW || code == IERR_STOPPED ||
           code == IERR_BELOW2D || (code >= IERR_ROCKC && code <= IERR_AXCONV) ||
           (code >= IERR_NAMES && code <= IERR_WRITE);
}

// Makes the run directory empty and writes "Names.dat", the input data file
// and the plate deck into it.
void prepare(const fs::path& dir, std::string_view input, std::string_view deck, bool has_deck) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) finding("cannot make the run directory " + dir.string());
    std::string names = "FUZZ\ninput\n.\nFUZZ\n";
    for (const kesta::io::RunFile& file : kesta::io::RUN_FILES) names += run_name(file) + "\n";
    write_all(dir / kesta::io::NAMES_LIST, names);
    write_all(dir / run_name(kesta::io::F_INPUT), input);
    if (has_deck) write_all(dir / "run.fcd", deck);
}

// ---- cost screen --------------------------------------------------------

// Largest work of a run performed: cap (or plate) iterations times pile
// entries times increments per pile.  One unit takes about a millisecond in
// the instrumented build.
constexpr double MAX_WORK = 6000.0;
constexpr double PLATE_WEIGHT = 4.0;

// Cap iterations of one analysis in the worst case: every load step, then
// the halvings of the last one down to the minimum increment, each with the
// full iteration count.  Zero when the stepping would never reach the full
// load (a zero or negative increment; the input checks refuse those).
double step_iterations(double finc, double fincmin, double span, int maxit) {
    if (!(finc > 0.0) || !(fincmin > 0.0) || !(span >= 0.0) || maxit > 1000) return -1.0;
    if (finc > span) return std::max(maxit, 1) + 1.0;
    const double steps = std::ceil(span / finc);
    const double halvings = fincmin >= finc ? 0.0 : std::ceil(std::log2(finc / fincmin));
    if (!(steps + halvings <= 1000.0)) return -1.0;
    return (steps + halvings + 1.0) * (std::max(maxit, 1) + 1.0);
}

// Number of analyses of load case c: one, or the points of its foundation
// stiffness estimation.
double case_analyses(int c) {
    using namespace kesta;
    const int n = NSTLEV(c);
    if (LCKSTIF(c) < 1) return 1.0;
    if (LCKSTIF(c) <= 10) return 6.0 * (n == 0 ? 10 : std::max(n, 0)) + 1.0;
    if (n >= 12 && n <= MXSTL) {
        const double search = STLEV(c, n - 2);
        if (!(search >= 0.0 && search <= 20.0)) return 1.0e9;
        return (n - 12) * (std::floor(search) + 2.0) + 1.0;
    }
    return std::max(n, 0) + 1.0;
}

// Iterations of one plate analysis, from the time-stepping record of the
// deck (after its title and its 16 counts); 0 when the deck cannot be
// read that far (the plate analysis then refuses it).
double plate_iterations(std::string_view deck) {
    const std::size_t eol = deck.find('\n');
    if (eol == std::string_view::npos) return 0.0;
    std::string rest(deck.substr(eol + 1));
    for (char& c : rest)
        if (c == ',' || c == '\r' || c == '\t') c = ' ';
    std::istringstream in(rest);
    std::string word;
    for (int k = 0; k < 16; ++k)
        if (!(in >> word)) return 0.0;
    double dt = 0.0, tini = 0.0, tend = 0.0, dtmin = 0.0, maxiter = 0.0;
    if (!(in >> dt >> tini >> tend >> dtmin >> maxiter)) return 0.0;
    if (!(maxiter >= 0.0 && maxiter <= 1000.0)) return -1.0;
    return step_iterations(dt, dtmin, tend - tini, static_cast<int>(maxiter));
}

// Pile lengths, and diameters, areas and Young's moduli of the cross
// sections that pile properties use, not above 0 are passed over: the
// reader's section-value checks own them (they refuse these where the
// analysis divides by them), so that findings here are of other kinds.
bool refused_elsewhere_ok() {
    using namespace kesta;
    for (int p = 1; p <= std::min(NPROPI, MXPRPI); ++p) {
        if (!(PRLEN(p) > 0.0)) return false;
        for (int t = 1; t <= std::min(PRNSEC(p), MXSEC); ++t) {
            const int n = PRSNUM(p, t);
            if (n < 1 || n > MXXSEC) continue;  // refused as a reference
            const bool tapered = SECNLF(n) == 0 && SECTAP(n) >= 1;
            for (int col : {1, 10, 17}) {
                if (!(SECVAL(n, col) > 0.0)) return false;
                if (tapered && !(SECVAL(n, col + 18) > 0.0)) return false;
            }
        }
    }
    return true;
}

// Reads the input data file of the run directory with the input reader
// alone (the current directory is the run directory).  True when the run
// is cheap enough to perform.
//
// The reader clears the input tables, the pile count among them, by which
// the clearing at the start of the next run bounds the working tables of
// the run before: the previous run's state is cleared first, while its
// counts still stand, and the caller clears what the reader read after the
// screen, so that the run starts from the state a run's own clearing
// leaves, whatever ran before it.
bool affordable(std::string_view deck, bool has_deck) {
    using namespace kesta;
    io::close_all_units();
    CLRRUN();
    VERSTR.set("FUZZ");
    FINPUT.set("run.dat");
    FCURVE.set("screen.crv");
    io::open_unit(io::F_INPUT, "run.dat");
    io::open_output(io::F_RUNTM, "screen.log");
    int IERR = 0;
    RDINPUT(IERR);
    io::close_all_units();
    for (const char* f : {"screen.log", "screen.crv"}) {
        std::error_code ec;
        fs::remove(f, ec);
    }
    g_work = 0.0;
    if (IERR != 0) return true;  // the run ends at reading

    if (!refused_elsewhere_ok()) return false;

    const int piles = std::max(KANTYP == 2 ? NPIL2D : NPIL3D, 1);
    if (piles > 8 || NLCASE + NLCOMB > 6) return false;
    int inc = 1;
    for (int p = 1; p <= std::min(NPROPI, MXPRPI); ++p) inc = std::max(inc, PRNINC(p));
    if (inc > 30) return false;
    if (KCAPPR > 1 && CAPINC > 50) return false;
    if (KFLEXC > 0 && (FCNX > 8 || FCNY > 8)) return false;
    if (KPLOT == 1 && NPLINC > 50) return false;

    // A plate iteration costs several cap iterations: the pile-head
    // stiffness by differences and the frontal solution of the plate.
    const double plate = KFLEXC == 1 && has_deck ? PLATE_WEIGHT * plate_iterations(deck) : 0.0;
    if (plate < 0.0) return false;
    double iterations = 0.0;
    for (int c = 1; c <= std::min(NLCASE, MXCASE); ++c) {
        if (LCSKIP(c) == 1) continue;
        const double it = KFLEXC == 1 ? plate
                                      : step_iterations(LCFINC(c), LCFINCMIN(c), 1.0, LCMAXITF(c));
        if (it < 0.0 || LCMAXITP(c) > 200) return false;
        iterations += case_analyses(c) * it;
    }
    for (int k = 1; k <= std::min(NLCOMB, MXCOMB); ++k) {
        if (CBSKIP(k) == 1) continue;
        const double it = KFLEXC == 1 ? plate
                                      : step_iterations(CBFINC(k), CBFINCMIN(k), 1.0, CBMAXITF(k));
        if (it < 0.0 || CBMAXITP(k) > 200) return false;
        iterations += it;
    }
    g_work = iterations * piles * inc;
    return g_work <= MAX_WORK;
}

// ---- checks after a run -------------------------------------------------

bool word_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The first "NaN", "Inf" or "Infinity" written as a word, or npos.
std::size_t non_finite(std::string_view text) {
    for (std::string_view w : {std::string_view("NaN"), std::string_view("Inf")}) {
        for (std::size_t at = text.find(w); at != std::string_view::npos;
             at = text.find(w, at + 1)) {
            std::size_t end = at + w.size();
            if (w == "Inf" && text.substr(end, 5) == "inity") end += 5;
            const bool before = at == 0 || !word_char(text[at - 1]);
            const bool after = end >= text.size() || !word_char(text[end]);
            if (before && after) return at;
        }
    }
    return std::string_view::npos;
}

bool input_mentions_non_finite(std::string_view input) {
    std::string lower(input);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// The reports of the run: every file the run wrote but its inputs, the raw
// scratch files of the plate solver and a binary curve data file.
std::map<std::string, std::string> reports(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name == kesta::io::NAMES_LIST || name == run_name(kesta::io::F_INPUT) || name == "run.fcd" ||
            kesta::io::plate_scratch(name) || name == run_name(kesta::io::F_PROGR) ||
            name == run_name(kesta::io::F_STOP))
            continue;
        if (name == run_name(kesta::io::F_CURVE) && kesta::KPLOTBIN != 0) continue;
        out[name] = read_all(e.path());
    }
    return out;
}

void check_reports(const std::map<std::string, std::string>& files) {
    for (const auto& [name, text] : files) {
        const std::size_t at = non_finite(text);
        if (at == std::string::npos) continue;
        const std::size_t from = text.rfind('\n', at);
        const std::size_t to = text.find('\n', at);
        const std::size_t start = from == std::string::npos ? 0 : from + 1;
        finding(name + " prints a non-finite value: " + text.substr(start, to - start));
    }
}

// A report with its clock readings (dates, times, elapsed times) blanked.
std::string without_clock(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        const bool clock = line.find("Date:") != std::string_view::npos ||
                           line.find("Time") != std::string_view::npos ||
                           line.find("processing :") != std::string_view::npos ||
                           line.find("Number Processors") != std::string_view::npos;
        if (!clock) out.append(line);
        out.push_back('\n');
        pos = end + 1;
    }
    return out;
}

int run_once(const fs::path& dir) {
    std::error_code ec;
    fs::current_path(dir, ec);
    if (ec) finding("cannot enter the run directory");
    const int before = open_descriptors();
    const int code = IKESTA(KESTA_RUN_REQUEST);
    for (int unit = 0; unit <= kesta::io::MAX_FILE_NO; ++unit)
        if (kesta::io::is_open(unit))
            finding("file number " + std::to_string(unit) + " is open after the run (end code " +
                    std::to_string(code) + ")");
    const int after = open_descriptors();
    if (after != before)
        finding(std::to_string(after - before) + " descriptors more after the run (end code " +
                std::to_string(code) + ")");
    fs::current_path(g_home, ec);
    if (!documented(code)) {
        const std::string log = read_all(dir / "run.log");
        finding("undocumented end code " + std::to_string(code) + "; runtime log ends:\n" +
                log.substr(log.size() > 1500 ? log.size() - 1500 : 0));
    }
    return code;
}

// ---- mutation of the values of an input ---------------------------------

// A number of the input: a run of digits, signs, points and exponent letters
// between blanks, commas, slashes, asterisks or line ends, holding a digit.
struct Token {
    std::size_t at = 0, len = 0;
    bool real = false;
};

std::vector<Token> numbers(const std::uint8_t* data, std::size_t size) {
    std::vector<Token> out;
    const auto sep = [](std::uint8_t c) {
        return c == ' ' || c == ',' || c == '\n' || c == '\r' || c == '\t' || c == '/' || c == '*';
    };
    for (std::size_t i = 0; i < size;) {
        if (sep(data[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        bool digit = false, other = false, real = false;
        for (; j < size && !sep(data[j]); ++j) {
            const char c = static_cast<char>(data[j]);
            if (c >= '0' && c <= '9') {
                digit = true;
            } else if (c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd') {
                real = true;
            } else if (c != '+' && c != '-') {
                other = true;
            }
        }
        if (digit && !other) out.push_back({i, j - i, real});
        i = j;
    }
    return out;
}

// Replaces one number of the input by a value that a count, a code, a
// length or a load might take at its edges (the dictionary of the whole-run
// target); the lines and sections of the
// input stay as they are, so the run reaches further than with byte edits.
std::size_t mutate_number(std::uint8_t* data, std::size_t size, std::size_t max_size,
                          std::mt19937& rng) {
    const std::vector<Token> tokens = numbers(data, size);
    if (tokens.empty()) return 0;
    const Token t = tokens[std::uniform_int_distribution<std::size_t>(0, tokens.size() - 1)(rng)];
    const std::string old(reinterpret_cast<const char*>(data) + t.at, t.len);
    static constexpr long INTEGERS[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 20, 24, 25,
                                        26, 49, 50, 51, 99, 100, 101, -1, -2, 2500, 2501};
    // Tiny magnitudes too: powers and products of them underflow.
    static constexpr double REALS[] = {0.0,    -1.0,    1.0,     0.5,      1.0e-6, 1.0e-30,
                                       -1.0e-30, 1.0e-40, 1.0e-80, 1.0e-300, 1.0e6,  1.0e30,
                                       -1.0e30, 1.0e300, 90.0,    180.0,    45.0};
    char text[48];
    const int pick = std::uniform_int_distribution<int>(0, 3)(rng);
    if (!t.real || pick == 0) {
        const long v = INTEGERS[std::uniform_int_distribution<std::size_t>(
            0, std::size(INTEGERS) - 1)(rng)];
        std::snprintf(text, sizeof text, "%ld", v);
    } else {
        char* end = nullptr;
        const double x = std::strtod(old.c_str(), &end);
        double v = REALS[std::uniform_int_distribution<std::size_t>(0, std::size(REALS) - 1)(rng)];
        if (pick == 1) v = x * (std::uniform_int_distribution<int>(0, 1)(rng) ? 10.0 : 0.1);
        if (pick == 2) v = -x;
        std::snprintf(text, sizeof text, "%.6G", v);
        if (std::strchr(text, '.') == nullptr && std::strchr(text, 'E') == nullptr)
            std::strncat(text, ".0", sizeof text - std::strlen(text) - 1);
    }
    const std::size_t len = std::strlen(text);
    if (size - t.len + len > max_size) return 0;
    std::memmove(data + t.at + len, data + t.at + t.len, size - t.at - t.len);
    std::memcpy(data + t.at, text, len);
    return size - t.len + len;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

// Half of the mutations change one number of the input; the other half are
// libFuzzer's own.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
    std::mt19937 rng(seed);
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
        const int edits = std::uniform_int_distribution<int>(1, 3)(rng);
        std::size_t n = size;
        bool changed = false;
        for (int k = 0; k < edits; ++k) {
            if (const std::size_t m = mutate_number(data, n, max_size, rng)) {
                n = m;
                changed = true;
            }
        }
        if (changed) return n;
    }
    return LLVMFuzzerMutate(data, size, max_size);
}

// The OpenMP runtime keeps the message it formats each time the thread
// limit caps a team that a parallel loop asks for.
extern "C" const char* __lsan_default_suppressions() { return "leak:libomp.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One thread in every parallel region of the run, whatever a load case
    // asks for: the runtime's thread limit caps every team.
    setenv("OMP_THREAD_LIMIT", "1", 1);
    setenv("OMP_NUM_THREADS", "1", 1);
    setenv("KMP_WARNINGS", "0", 1);  // the runtime would warn at every team it caps
    if (omp_get_thread_limit() != 1) finding("the OpenMP thread limit is not 1");
    int team = 0;
    omp_set_num_threads(4);
#pragma omp parallel
    {
#pragma omp single
        team = omp_get_num_threads();
    }
    omp_set_num_threads(1);
    if (team != 1) finding("a parallel region runs more than one thread");

    std::error_code ec;
    g_home = fs::current_path(ec);
    const fs::path tmp =
        fs::exists("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_base = tmp / ("kesta-run-fuzz-" + std::to_string(getpid()));
    fs::create_directories(g_base, ec);
    std::atexit(remove_base);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INPUT_BYTES_MAX) return -1;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view input = all, deck;
    bool has_deck = false;
    for (std::size_t at = all.find(DECK_MARK); at != std::string_view::npos;
         at = all.find(DECK_MARK, at + 1)) {
        const std::size_t end = at + DECK_MARK.size();
        if ((at == 0 || all[at - 1] == '\n') && (end == all.size() || all[end] == '\n' ||
                                                 all[end] == '\r')) {
            input = all.substr(0, at);
            const std::size_t next = all.find('\n', end);
            deck = next == std::string_view::npos ? std::string_view() : all.substr(next + 1);
            has_deck = true;
            break;
        }
    }

    const fs::path dir = g_base / "run";
    prepare(dir, input, deck, has_deck);
    std::error_code ec;
    fs::current_path(dir, ec);
    const bool cheap = affordable(deck, has_deck);
    kesta::CLRINPUT();
    fs::current_path(g_home, ec);
    const bool verbose = std::getenv("KESTA_FUZZ_VERBOSE") != nullptr;
    if (!cheap) {
        if (verbose) std::fprintf(stderr, "kesta_run_fuzz: passed over (work %g)\n", g_work);
        fs::remove_all(dir, ec);
        return -1;
    }

    const int code = run_once(dir);
    if (verbose) std::fprintf(stderr, "kesta_run_fuzz: end code %d (work %g)\n", code, g_work);
    const std::map<std::string, std::string> first = reports(dir);
    if (!input_mentions_non_finite(all)) check_reports(first);

    if (const char* repeat = std::getenv("KESTA_FUZZ_REPEAT"); repeat && *repeat == '1') {
        prepare(dir, input, deck, has_deck);
        run_once(dir);
        const std::map<std::string, std::string> second = reports(dir);
        for (const auto& [name, text] : first) {
            const auto it = second.find(name);
            if (name == "run.log") continue;
            if (it == second.end() || without_clock(it->second) != without_clock(text))
                finding(name + " differs when the same input runs again");
        }
    }
    fs::remove_all(dir, ec);
    return 0;
}
