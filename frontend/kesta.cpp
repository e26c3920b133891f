// kesta: the stand-in front end of the engine.
//
//     kesta INPUT [--dir DIR] [--threads N]
//
// Prepares a run in the run directory DIR (default: the current directory):
// writes "Names.dat" there as a new file (a file or a link in its place is
// replaced, never written through), naming the input data file INPUT and
// the run's output files after INPUT's base name (INPUT.out, INPUT.log, ...), removes
// the files the engine writes for the run (so that none of an earlier run
// can pass for this run's; the input data file and the moment-curvature
// report, which the engine only reads, stay), and calls the engine on a
// worker thread while the main thread shows the latest progress message.
// Ctrl-C writes the stop request at once, from the signal handler (the
// engine answers at its next stop poll), and the front end says of each
// request whether it was written; after the run, of the written ones that
// the run's end code shows came after the analysis's last check, that they
// came too late.  At the end it prints the end
// message, with the runtime log's lines that explain an end code (a fault
// of the input data file, a file that could not be opened or written, a
// refused plate model, a fatal error), then a summary of the status file:
// how many analyses ended with each result line, and the cases,
// combinations and envelopes that did not complete (a target-deflection
// search that ended at its iteration limit outside its tolerance among
// them, from the runtime log and the echo), and the capacity warnings of
// each case and combination in the results file.  After a non-zero end
// code it says last which code ended the run and what it means.  It exits
// with the engine's end code; with 80 when the engine ended with 0 but an
// analysis did not complete.
//
// The files it shows (status file, runtime log, echo, results) are read up
// to SHOWN_LIMIT each; a larger one is named and not read, and memory
// exhausted while they are read or summed up is said as such, with the end
// code.  A file-size limit of the process (SIGXFSZ) is ignored, so the
// engine sees the refused write and ends with 47 naming the files.  When
// the OpenMP runtime ends the program during the run (it does when it
// cannot start its threads: GCC's runtime exits, LLVM's aborts), the front
// end says so and exits with 71.
//
// --threads N caps every parallel region of the run at N threads, and idle
// threads of the run wait blocked unless the user chose otherwise (see
// runenv.h).  The OpenMP runtime reads its environment when it is loaded,
// before main, so the program re-executes itself once with the variables in
// place.
//
// Progress goes to one line rewritten in place on a terminal, one line per
// message otherwise.
//
// The program's own failures exit with 64 (usage; also two files of the run
// that are one file, found before anything is written: an output, a file
// the run writes by a fixed name in the run directory, io::FIXED_FILES, or
// a plate file of the flexible cap that is the input data file or the
// moment-curvature report, or two of the fixed and plate files that are
// one; see shared_file), 66 (a
// path that must exist does not, or is not a regular file or a directory
// as needed), 70
// (the run could not be started), 71 (the OpenMP runtime ended the program
// during the run) and 73 (the run's files could not be prepared); the
// engine's end codes are all below 64.
//
// The floor frontend (frontend/): the stand-in front end; it calls the engine
// through IKESTA and names its end codes, and may use every floor below.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <new>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "frontend/checks.h"
#include "frontend/progress.h"
#include "frontend/requests.h"
#include "frontend/runenv.h"
#include "frontend/separators.h"
#include "frontend/status.h"
#include "frontend/text.h"
#include "input/endcodes.h"
#include "io/files.h"
#include "io/runfiles.h"
#include "run/ikesta.h"

namespace fs = std::filesystem;
namespace front = kesta::front;

namespace {

// The end codes and exit statuses (input/endcodes.h).
using kesta::EXIT_CANTCREAT;
using kesta::EXIT_INCOMPLETE;
using kesta::EXIT_NOINPUT;
using kesta::EXIT_OSERR;
using kesta::EXIT_SOFTWARE;
using kesta::EXIT_USAGE;
using kesta::IERR_COMPLETED;
using kesta::IERR_LIMIT;
using kesta::IERR_NAMES;
using kesta::IERR_NOTAVAIL;
using kesta::IERR_OPEN;
using kesta::IERR_PLATE;
using kesta::IERR_READ;
using kesta::IERR_REFERENCE;
using kesta::IERR_STOPPED;
using kesta::IERR_WRITE;
using kesta::IERR_MEMORY;
using kesta::IERR_INTERNAL;

constexpr std::string_view VERSION = "KESTA 1.0";
constexpr std::size_t NAME_WIDTH = 256;  // the engine reads a name as its first 256 characters
constexpr int MAX_THREADS = 4096;

// The stop-request file of the run (an absolute path, set before the
// SIGINT handler is installed and kept until the end of main).
const char* stop_path = nullptr;
// The outcome of every stop request of the run, kept by the SIGINT handler
// and said by the main thread (say_requests, front::new_requests): the
// count of the requests and of those written, and the outcomes of the last
// REQUEST_RING of them in order, 1 for a request written and -1 for one
// that could not be.
constexpr int REQUEST_RING = 64;
volatile std::sig_atomic_t request_ring[REQUEST_RING] = {};
volatile std::sig_atomic_t requests = 0;
volatile std::sig_atomic_t requests_written = 0;

// Writes the stop request with async-signal-safe calls only.  The open
// never waits (a named pipe in place of the stop-request file), and only a
// regular file takes the request: the engine's poll reads nothing else
// (and follows no link, nor does this open).
extern "C" void on_sigint(int) {
    const int saved = errno;
    int written = -1;
    if (stop_path) {
        const int fd = open(stop_path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            struct stat st {};
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) == 0 &&
                write(fd, "1\n", 2) == 2)
                written = 1;
            if (close(fd) != 0) written = -1;
        }
    }
    const int n = requests;
    request_ring[n % REQUEST_RING] = written;
    if (written > 0) requests_written = requests_written + 1;
    requests = n + 1;
    errno = saved;
}

struct Options {
    std::string input;
    std::string dir;
    int threads = 0;  // 0: the runtime's default
};

void usage(std::ostream& out) {
    out << "usage: kesta INPUT [--dir DIR] [--threads N]\n"
           "  INPUT        the input data file\n"
           "  --dir DIR    run directory for Names.dat and the output files (default: .);\n"
           "               it must exist (mkdir -p DIR)\n"
           "  --threads N  at most N threads in the analysis (1.." << MAX_THREADS
        << "; above the processor count, the processor count)\n"
           "Without --dir the run writes Names.dat and about 20 files named after INPUT's\n"
           "base name (for examples/row2d.dat: row2d.out, row2d.sta, row2d.log, row2d.sum, ...)\n"
           "into the current directory, replacing those of an earlier run of that name.\n";
}

// A word as the shell takes it back: quoted when it holds anything but
// letters, digits and / . _ - + , : @ %.
std::string shell_word(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789/._-+,:@%") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int fail(int status, const std::string& message) {
    std::cerr << "kesta: " << message << "\n";
    return status;
}

// Parses the command line; an error message on failure.
std::optional<std::string> parse(int argc, char** argv, Options& opt) {
    bool have_input = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dir" || arg == "--threads") {
            if (i + 1 >= argc) return std::string(arg) + " needs a value";
            const std::string_view value = argv[++i];
            if (arg == "--dir") {
                if (value.empty()) return std::string("--dir needs a directory");
                opt.dir = value;
            } else {
                int n = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                if (ec != std::errc() || end != value.data() + value.size() || n < 1 ||
                    n > MAX_THREADS)
                    return "--threads needs a whole number from 1 to " +
                           std::to_string(MAX_THREADS);
                opt.threads = n;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + std::string(arg);
        } else {
            if (have_input) return std::string("only one input data file can be given");
            if (arg.empty()) return std::string("the input data file name is empty");
            opt.input = arg;
            have_input = true;
        }
    }
    if (!have_input) return std::string("no input data file given");
    return std::nullopt;
}

// Puts the runtime environment of the run in place before the runtime
// starts: when it is not, sets it and re-executes the program.
void apply_runtime_env(int threads, char** argv) {
    const front::RuntimeEnv env = front::runtime_env(threads, front::processor_count(), getenv);
    bool set = !env.set.empty();
    for (const front::Variable& v : env.set)
        if (setenv(v.name.c_str(), v.value.c_str(), 1) != 0) set = false;
    if (set) {
        execv("/proc/self/exe", argv);
        std::cerr << "kesta: cannot restart with the runtime's environment in place; "
                     "the runtime's defaults are used\n";
    } else if (!env.set.empty()) {
        std::cerr << "kesta: cannot set the runtime's environment; the runtime's defaults are used\n";
    }
    if (!env.note.empty()) std::cerr << env.note << "\n";
}

// A name the engine can take back from "Names.dat" unchanged: one line, no
// control characters, no trailing blank (the engine drops trailing blanks),
// at most 256 characters.
std::optional<std::string> check_name(const std::string& name, std::string_view what) {
    if (name.empty()) return std::string(what) + " has an empty name";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return std::string(what) + " name holds a control character";
    if (name.back() == ' ') return std::string(what) + " name ends with a blank";
    if (name.size() > NAME_WIDTH)
        return std::string(what) + " name is longer than " + std::to_string(NAME_WIDTH) +
               " characters";
    return std::nullopt;
}

// The files of "Names.dat" records 5 to 27 are those of kesta::io::RUN_FILES:
// the input data file as given, every other file after its base name with
// the extension of its row.
using kesta::io::RUN_FILES;
using kesta::io::RunFile;

struct Run {
    fs::path dir;            // the run directory (absolute)
    std::string input_name;  // the input data file as named in "Names.dat"
    std::string base;        // base name of the output files
    std::string input_file;  // the input data file's own name, without its folder
    std::string name(std::string_view ext) const { return base + std::string(ext); }
    // The name of a file of "Names.dat".
    std::string name(const RunFile& file) const { return *file.ext == '\0' ? input_name : name(file.ext); }
    // The name of the file of a file number.
    std::string name_of(int unit) const { return name(kesta::io::run_file(unit)); }
};

std::string names_file(const Run& run) {
    std::string out;
    auto record = [&out](std::string_view text) {
        out.append(text);
        out.push_back('\n');
    };
    record(VERSION);
    record(run.input_name);
    const std::string dir = run.dir.string();
    record(check_name(dir, "").has_value() ? std::string(".") : dir);
    record("STAND-IN");
    for (const RunFile& file : RUN_FILES) record(run.name(file));
    return out;
}

// The most the front end reads of a file it shows: far more than the
// reports of any run it can summarise, and what it can hold in memory with
// the lines it finds in it.
constexpr std::size_t SHOWN_LIMIT = std::size_t{256} * 1024 * 1024;
// The most it reads of the progress file, which holds one short message.
constexpr std::size_t PROGRESS_LIMIT = 64 * 1024;

// The text of a regular file of at most `limit` characters (a device or a
// pipe in a report's place is not read: it may never end).  A larger file
// is not read either; `named` says so on the standard error stream.
std::optional<std::string> read_text(const fs::path& path, std::size_t limit = SHOWN_LIMIT,
                                     bool named = true) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buf[64 * 1024];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const auto n = static_cast<std::size_t>(in.gcount());
        if (text.size() + n > limit) {
            if (named)
                std::cerr << "kesta: " << path.string() << " holds more than " << (limit >> 20)
                          << " MiB; it is not read\n";
            return std::nullopt;
        }
        text.append(buf, n);
    }
    return text;
}

// A file the front end shows, read once, with its lines.
struct Shown {
    std::optional<std::string> text;
    front::Lines lines;
    explicit Shown(const fs::path& path) : text(read_text(path)) {
        if (text) lines = front::lines_of(*text);
    }
    std::string_view view() const { return text ? std::string_view(*text) : std::string_view(); }
};

// The console side of the progress message.
struct Console {
    bool terminal = false;
    int columns = 80;
    bool line_open = false;  // a progress line without its new line on the terminal
};

Console console_of_stdout() {
    Console c;
    c.terminal = isatty(STDOUT_FILENO) == 1;
    winsize ws{};
    if (c.terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) c.columns = ws.ws_col;
    return c;
}

// Shows the progress message when it has changed since the last one shown.
void show_progress(const fs::path& progress, std::string& shown, Console& console) {
    std::optional<std::string> text = read_text(progress, PROGRESS_LIMIT, false);
    if (!text) return;
    const std::string message = front::progress_text(*text);
    if (message.empty() || message == shown) return;
    shown = message;
    std::cout << front::progress_update(message, console.terminal, console.columns) << std::flush;
    console.line_open = console.terminal;
}

// The stop requests said so far.
struct Told {
    int all = 0;
    int written = 0;
    int running = 0;  // the written ones said while the run went on
};

// Says the outcome of each stop request since the ones `told`, in the
// order they came (front::request_line; `ended`: null while the run goes
// on, else its end code).  The handler's record is read with SIGINT held
// back.
void say_requests(Told& told, const std::string& stop, Console& console, const int* ended = nullptr) {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    const int all = requests, written = requests_written;
    std::sig_atomic_t ring[REQUEST_RING];
    for (int k = 0; k < REQUEST_RING; ++k) ring[k] = request_ring[k];
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    const std::vector<bool> outcomes = front::new_requests(told.all, told.written, all, written, ring);
    const int running = told.running + (ended ? 0 : written - told.written);
    told = Told{all, written, running};
    const std::string late = ended ? front::late_line(running, *ended) : std::string();
    if (outcomes.empty() && late.empty()) return;
    if (console.line_open) std::cout << "\n" << std::flush;
    console.line_open = false;
    for (const bool delivered : outcomes) std::cerr << front::request_line(delivered, ended, stop);
    std::cerr << late << std::flush;
}

std::string meaning(int code) {
    switch (code) {
        case IERR_COMPLETED: return "    ANALYSIS COMPLETED";
        case IERR_STOPPED: return "     *** ANALYSIS STOPPED BY USER ***";
        case IERR_NAMES: return "    NAMES.DAT IS MISSING OR INCOMPLETE";
        case IERR_OPEN: return "    A FILE NAMED IN NAMES.DAT CANNOT BE OPENED";
        case IERR_READ: return "    READ ERROR IN THE INPUT DATA FILE";
        case IERR_LIMIT: return "    A COUNT IN THE INPUT DATA FILE EXCEEDS ITS TABLE";
        case IERR_REFERENCE: return "    AN INPUT VALUE NAMES AN ENTRY THAT DOES NOT EXIST";
        case IERR_NOTAVAIL: return "    ANALYSIS OPTION NOT AVAILABLE IN THIS VERSION";
        case IERR_PLATE: return "    PLATE MODEL OF THE FLEXIBLE CAP REFUSED";
        case IERR_WRITE: return "    A FILE OF THE RUN COULD NOT BE WRITTEN";
        case IERR_MEMORY: return "    MEMORY EXHAUSTED";
        case IERR_INTERNAL: return "    INTERNAL ERROR OF THE ENGINE";
        default: return "    END CODE " + std::to_string(code);
    }
}

// The runtime log's lines that explain an end code, by their heads: a fault
// of the input data file (its section, line and item), a file that could
// not be opened or written, a reference the echo refused, a refused plate
// model, a fatal error (with the lines that follow it up to a blank line).
constexpr std::string_view EXPLAINING[] = {
    "     INPUT ERROR", "     CANNOT OPEN ", "     CANNOT WRITE ", "     PILE ",
    "     CROSS SECTION ", " *** PLATE "};
constexpr std::string_view FATAL = "     **** FATAL ERROR ****";
// The line of a lost progress message, which ends no run: shown after every
// end code.
constexpr std::string_view PROGRESS_LOST = "     CANNOT WRITE THE PROGRESS FILE ";

std::vector<std::string_view> explaining_lines(const front::Lines& lines, std::size_t end) {
    std::vector<std::string_view> shown;
    for (std::size_t j = 0; j < end; ++j) {
        const std::string_view line = lines[j];
        if (front::starts(line, FATAL)) {
            shown.push_back(line);
            while (j + 1 < end && !front::trimmed(lines[j + 1]).empty()) shown.push_back(lines[++j]);
            continue;
        }
        for (std::string_view head : EXPLAINING)
            if (front::starts(line, head)) {
                shown.push_back(line);
                break;
            }
    }
    return shown;
}

// The end message's own records in the runtime log's end block: the
// records after the error line, before the time lines.
std::string end_message_of(const front::Lines& lines, std::size_t end) {
    std::string message;
    for (std::size_t j = end + 1; j < lines.size(); ++j) {
        const std::string text = front::trimmed(lines[j]);
        if (front::starts(text, "Execution Time") || front::starts(text, "Number Processors")) break;
        if (text.empty() || text == "* ERROR IN ANALYSIS *") continue;
        if (!message.empty()) message += " ";
        message += text;
    }
    return message;
}

// The files of "Names.dat" (records 5 to 27) that the engine cannot have
// opened: for an end code 41 whose runtime log is not there to say.
std::vector<std::string> unopenable_files(const Run& run) {
    std::vector<std::string> lines;
    const auto note = [&lines](int record, const std::string& name) {
        lines.push_back("     CANNOT OPEN THE FILE OF RECORD " + std::to_string(record) +
                        " OF NAMES.DAT: '" + name + "'");
    };
    std::error_code ec;
    const fs::path input = run.dir / run.input_name;
    for (const RunFile& file : RUN_FILES) {
        if (file.unit == kesta::io::F_INPUT) {
            if (!fs::is_regular_file(input, ec) || access(input.c_str(), R_OK) != 0)
                note(file.record, run.input_name);
            continue;
        }
        const fs::path path = run.dir / run.name(file);
        const fs::file_status st = fs::status(path, ec);
        const bool exists = fs::exists(st);
        const bool read_only = kesta::io::supplied(file);
        // Not a regular file: a named pipe, a device (the null device
        // excepted, as the engine takes it).
        const bool odd = exists && !fs::is_regular_file(st) && !fs::is_directory(st) &&
                         !fs::equivalent(path, "/dev/null", ec);
        if (odd || (exists ? fs::is_directory(st) || access(path.c_str(), read_only ? R_OK : W_OK) != 0
                           : access(run.dir.c_str(), W_OK) != 0))
            note(file.record, run.name(file));
    }
    return lines;
}

// The end message: the runtime log's lines after the record of blanks that
// opens the end of run, after the log's lines that explain the end code;
// the code's meaning when the log holds none (and, for 41, the files that
// the front end finds cannot be opened).  Returns what the end code means,
// in the end message's words.
std::string show_end(const Run& run, int code, const Shown& log) {
    if (code != IERR_NAMES && log.text) {
        const front::Lines& lines = log.lines;
        for (std::size_t k = lines.size(); k-- > 0;) {
            if (lines[k] != "     ") continue;
            if (code != IERR_COMPLETED && code != IERR_STOPPED)
                for (std::string_view line : explaining_lines(lines, k)) std::cout << line << "\n";
            else
                for (std::size_t j = 0; j < k; ++j)
                    if (front::starts(lines[j], PROGRESS_LOST)) std::cout << lines[j] << "\n";
            for (std::size_t j = k + 1; j < lines.size(); ++j) std::cout << lines[j] << "\n";
            std::cout << std::flush;
            const std::string message = end_message_of(lines, k);
            return message.empty() ? front::trimmed(meaning(code)) : message;
        }
    }
    if (code == IERR_OPEN)
        for (const std::string& line : unopenable_files(run)) std::cout << line << "\n";
    if (code != IERR_COMPLETED && code != IERR_STOPPED) std::cout << "     * ERROR IN ANALYSIS *\n";
    std::cout << " " << meaning(code) << "\n" << std::flush;
    return front::trimmed(meaning(code));
}

// The summary of the status file after the end message; the exit status:
// the engine's end code, or EXIT_INCOMPLETE when it is 0 and an analysis did
// not complete.  After a refusal of the input data file (end codes 42 to
// 44, which only the reading and the echo store, before the first analysis)
// the summary is that no analysis ran; otherwise nothing is shown when the
// run ended before it wrote a line of the analysis.
int show_status(const Run& run, int code, const Shown& log) {
    if (code == IERR_READ || code == IERR_LIMIT || code == IERR_REFERENCE) {
        std::cout << " No analysis ran: the input data file was refused.\n" << std::flush;
        return code;
    }
    const fs::path status = run.dir / run.name_of(kesta::io::F_STATUS);
    const std::optional<std::string> text = code == IERR_NAMES || code == IERR_OPEN
                                                ? std::nullopt
                                                : read_text(status);
    if (!text) return code;
    front::StatusSummary summary = front::summarize_status(*text, log.lines, code == IERR_COMPLETED);
    {
        const Shown echo(run.dir / run.name_of(kesta::io::F_ECHO));
        front::add_searches(summary, front::searches_at_limit(log.lines, echo.view()));
    }
    if (code != IERR_COMPLETED && summary.analyses == 0 && summary.unfinished.empty()) return code;
    const fs::path results = run.dir / run.name_of(kesta::io::F_RESLT);
    std::ifstream results_file(results);
    std::cout << front::format_summary(summary, status.string(), results.string(), code == IERR_COMPLETED,
                                       front::RunPlace{run.dir.string(), run.input_file})
              << front::format_warnings(front::capacity_warnings(results_file)) << std::flush;
    if (code == IERR_COMPLETED && !summary.all_completed()) return EXIT_INCOMPLETE;
    return code;
}

// The last line after a non-zero end code: which code ended the run and
// what it means.
void show_code(int code, const std::string& means) {
    if (code == IERR_COMPLETED) return;
    std::cout << " The run ended with end code " << code << ": " << means << "\n" << std::flush;
}

// Set while the engine runs: an exit of the program meanwhile comes from
// the OpenMP runtime (the engine never exits), which ends the program when
// it cannot start the threads of a parallel region.
std::atomic<bool> running{false};

constexpr std::string_view EXIT_DURING_RUN =
    "\nkesta: the OpenMP runtime ended the program during the run (see its message above); "
    "it does when it cannot start the threads of the run.  The run has no end message.  "
    "Fewer threads (--threads) or a larger limit of processes or memory may let it run.\n";

extern "C" void exit_during_run() {
    if (!running.load()) return;
    std::fflush(stdout);
    if (write(STDERR_FILENO, EXIT_DURING_RUN.data(), EXIT_DURING_RUN.size()) < 0) {
        // Nothing more can be said.
    }
    _exit(EXIT_OSERR);
}

// LLVM's runtime aborts instead of exiting; the engine itself never does,
// so an abort while the engine runs is the runtime's too.  Only a write and
// _exit here: the abort may come while a thread holds a stream's lock.
// Outside a run the abort goes on as it would (the handler is reset).
extern "C" void abort_during_run(int) {
    if (!running.load()) return;
    if (write(STDERR_FILENO, EXIT_DURING_RUN.data(), EXIT_DURING_RUN.size()) < 0) {
        // Nothing more can be said.
    }
    _exit(EXIT_OSERR);
}

// Removes the files the engine writes for the run, left by an earlier run.
// A directory in a file's place is left for the engine to report.
std::optional<std::string> remove_old_outputs(const Run& run) {
    for (const RunFile& file : RUN_FILES) {
        if (kesta::io::supplied(file)) continue;  // supplied by the front end, only read
        const fs::path old = run.dir / run.name(file);
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(old, ec);
        if (ec || !fs::exists(st) || fs::is_directory(st)) continue;
        if (!fs::remove(old, ec) || ec) return "cannot remove " + old.string() + " of an earlier run";
    }
    return std::nullopt;
}

// A file of the run before the front end writes anything: its path, what
// it is in the words of a refusal, for a file that the run only reads (the
// input data file, the moment-curvature report: no file written may be one
// of them) what it is to the user, and whether the front end removes it
// before the run (an output of an earlier run: two of those may be one
// file, the run makes each anew).
struct Use {
    std::string path;
    std::string what;
    std::string kept;
    bool removed = false;
    kesta::io::FileId id;
};

// The refusal of the first two files of the run that are one file
// (kesta::io::same_file: by the file itself, every spelling and every link
// followed): the input data file, the moment-curvature report, the files
// written by fixed names in the run directory, the plate files of the
// flexible cap and the outputs of "Names.dat".  None when no two are one.
std::optional<std::string> shared_file(const Run& run, const fs::path& input, const std::string& input_name) {
    namespace io = kesta::io;
    std::vector<Use> uses;
    const auto add = [&uses](const fs::path& path, std::string what, std::string kept, bool removed) {
        uses.push_back(Use{path.string(), std::move(what), std::move(kept), removed, io::file_id(path.string())});
    };
    add(input, "THE INPUT DATA FILE", "input data file", false);
    uses.back().path = input_name;
    add(run.dir / run.name_of(io::F_MPHI), "THE MOMENT-CURVATURE REPORT OF THE RUN", "moment-curvature report",
        false);
    for (const io::FixedFile& fixed : io::FIXED_FILES)
        add(run.dir / fixed.name, std::string(fixed.what) + " OF THE RUN", {}, false);
    const std::string results = run.name_of(io::F_RESLT);
    for (const io::PlateFile& plate : io::PLATE_FILES)
        add(run.dir / io::plate_name(results, plate), std::string(plate.what) + " OF THE RUN", {}, false);
    for (const RunFile& file : RUN_FILES)
        if (!io::supplied(file))
            add(run.dir / run.name(file), "THE FILE OF RECORD " + std::to_string(file.record) + " OF NAMES.DAT", {},
                true);
    for (std::size_t b = 0; b < uses.size(); ++b) {
        for (std::size_t a = 0; a < b; ++a) {
            const Use& x = uses[a];
            const Use& y = uses[b];
            if ((x.removed && y.removed) || !io::same_file(x.id, y.id)) continue;
            if (!x.kept.empty() && y.kept.empty())
                return "the " + x.kept + " " + x.path + " would be overwritten as " + y.path + " (" + y.what + ")";
            return y.path + " (" + y.what + ") is the same file as " + x.path + " (" + x.what + ")";
        }
    }
    return std::nullopt;
}

// Writes "Names.dat" in the run directory as a new file: a file or a link
// in its place is removed first, never written through, so that the target
// of a symbolic link and the other names of a hard link keep their bytes.
bool write_names(const std::string& text) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(kesta::io::NAMES_LIST, ec);
    if (fs::exists(st) && !fs::is_directory(st) && !fs::remove(kesta::io::NAMES_LIST, ec)) return false;
    const int fd = open(kesta::io::NAMES_LIST, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    return close(fd) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit must not kill the run: the engine reports the write
    // it refuses (end code 47, the files named in the runtime log).
    signal(SIGXFSZ, SIG_IGN);
    // A stop-request file that is a pipe without a reader must not kill the
    // front end: the write fails and the front end says so.
    signal(SIGPIPE, SIG_IGN);
    Options opt;
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        usage(std::cout);
        return 0;
    }
    if (std::optional<std::string> error = parse(argc, argv, opt)) {
        std::cerr << "kesta: " << *error << "\n";
        usage(std::cerr);
        return EXIT_USAGE;
    }
    apply_runtime_env(opt.threads, argv);

    // ---- the paths of the run ----
    std::error_code ec;
    const fs::path input = fs::weakly_canonical(fs::absolute(opt.input, ec), ec);
    if (!ec && fs::is_directory(input, ec))
        return fail(EXIT_NOINPUT, "the input data file " + opt.input + " is a directory");
    if (!ec && fs::exists(input, ec) && !fs::is_regular_file(input, ec))
        return fail(EXIT_NOINPUT, "the input data file " + opt.input + " is not a regular file");
    if (ec || !fs::is_regular_file(input, ec))
        return fail(EXIT_NOINPUT, "the input data file " + opt.input + " does not exist");
    Run run;
    run.dir = fs::weakly_canonical(fs::absolute(opt.dir.empty() ? "." : opt.dir, ec), ec);
    if (!ec && fs::exists(run.dir, ec) && !fs::is_directory(run.dir, ec))
        return fail(EXIT_NOINPUT, "the run directory " + opt.dir + " is not a directory");
    if (ec || !fs::is_directory(run.dir, ec))
        return fail(EXIT_NOINPUT, "the run directory " + opt.dir + " does not exist; create it first (mkdir -p " +
                                      shell_word(opt.dir) +
                                      ") or leave out --dir to write into the current directory");

    run.input_name = input.string();
    if (run.input_name.size() > NAME_WIDTH) {
        const fs::path rel = fs::relative(input, run.dir, ec);
        if (!ec && !rel.empty()) run.input_name = rel.string();
    }
    run.base = input.stem().string();
    run.input_file = input.filename().string();
    if (auto error = check_name(run.input_name, "the input data file")) return fail(EXIT_USAGE, *error);
    for (const RunFile& file : RUN_FILES)
        if (file.unit != kesta::io::F_INPUT)
            if (auto error = check_name(run.name(file), "an output file")) return fail(EXIT_USAGE, *error);
    if (auto error = shared_file(run, input, opt.input)) return fail(EXIT_USAGE, *error);

    // ---- prepare the run directory ----
    fs::current_path(run.dir, ec);
    if (ec) return fail(EXIT_CANTCREAT, "cannot enter the run directory " + run.dir.string());
    const std::string stop = (run.dir / run.name_of(kesta::io::F_STOP)).string();
    const fs::path progress = run.name_of(kesta::io::F_PROGR);
    // A stale stop request would end the run at once, a stale message would
    // be shown as this run's.
    if (auto error = remove_old_outputs(run)) return fail(EXIT_CANTCREAT, *error);
    if (!write_names(names_file(run))) return fail(EXIT_CANTCREAT, "cannot write Names.dat in " + run.dir.string());
    // A number written with a thousands separator is said; the run reads it as the file says.
    front::warn_of_separators(input.string(), opt.input, std::cerr);

    // ---- the run ----
    stop_path = stop.c_str();
    struct sigaction action {};
    action.sa_handler = on_sigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);

    // The worker (and the OpenMP threads it starts) leave SIGINT to the
    // main thread.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    std::promise<int> result;
    std::future<int> done = result.get_future();
    std::thread worker;
    if (std::atexit(exit_during_run) != 0) {
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return fail(EXIT_SOFTWARE, "cannot start the run");
    }
    struct sigaction on_abort {};
    on_abort.sa_handler = abort_during_run;
    sigemptyset(&on_abort.sa_mask);
    on_abort.sa_flags = SA_RESETHAND;
    sigaction(SIGABRT, &on_abort, nullptr);
    running = true;
    try {
        worker = std::thread([&result] { result.set_value(IKESTA(KESTA_RUN_REQUEST)); });
    } catch (const std::system_error&) {
        running = false;
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return fail(EXIT_SOFTWARE, "cannot start the run");
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);

    std::string shown;
    Console console = console_of_stdout();
    Told told;
    while (done.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
        // While the run goes on a request is said as written only; whether
        // a check answered it is said by the end code after the run.
        if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) break;
        say_requests(told, stop, console);
        show_progress(progress, shown, console);
    }
    worker.join();
    running = false;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(SIGINT, &plain, nullptr);
    sigaction(SIGABRT, &plain, nullptr);
    stop_path = nullptr;
    const int code = done.get();
    say_requests(told, stop, console, &code);
    show_progress(progress, shown, console);
    if (console.line_open) std::cout << "\n";
    try {
        const Shown log(code == IERR_NAMES ? fs::path() : run.dir / run.name_of(kesta::io::F_RUNTM));
        const std::string means = show_end(run, code, log);
        const int status = show_status(run, code, log);
        show_code(code, means);
        return status;
    } catch (const std::bad_alloc&) {
        std::cout << std::flush;
        std::cerr << "kesta: not enough memory to read the files of the run; the run ended with end code "
                  << code << ": " << front::trimmed(meaning(code)) << "\n";
        return code;
    }
}
