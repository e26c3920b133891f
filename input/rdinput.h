// The reading frame of the input data file, shared by the section readers.
//
// Every read of a section goes through RD (one free-format read), RDLINE (one
// fixed 80-character text line) or RDSECT (the section title line, logged on
// the runtime log).  A read that fails, or a count below 0 or beyond its
// table (COUNT), writes one message naming the section, the line and what
// was expected to the runtime log (a byte it cannot print as \xHH), stores
// its end code in the status word (IERR_READ, IERR_LIMIT) and makes the
// reader stop at once: every section reader returns as soon as one of these
// returns false; a value the analysis cannot go on with is refused the same
// way at its item (REFUSEITEM, CODEIN, ABOVE0, ATLEASTMIN), and so is every real beyond
// io::RDREALMAX in magnitude, which the reader refuses as it reads the value
// (RDFAULT writes its message).  Once the
// whole file is read, RDREFS checks every value that names an entry of
// another table (IERR_REFERENCE) and RDVALS the section values the pile
// properties use (IERR_READ).
//
// The floor input (input/): "Names.dat", the reader of the input data file,
// unit conversion and labels, the section and soil-profile lookups, progress
// messages and stop polls, the end codes and the clearing of the input tables;
// it may use model and io.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "io/files.h"
#include "io/rdfree.h"
#include "model/text.h"

namespace kesta {

// Steps of the run (run/steps.h): reads "Names.dat" and opens the run's
// files; reads the input data file.
void RDNAMES(int& IERR);
void RDINPUT(int& IERR);

// Clears the input tables for a run: every count, flag and value of the
// input data file, the rows the previous run filled and the rows the current
// counts cover (see InputExtents), back to zeros and blanks.
void CLRINPUT();

// The section being read and the run's status word.
struct InSection {
    const char* name;  // e.g. "S4 (LOAD CASES)"
    int& IERR;
};

// Writes the message of a failed read and stores IERR_READ.
void RDFAULT(InSection& s, const io::ReadError& err, const char* what = nullptr);

// Text of the input data file as a message shows it: every byte outside
// printable ASCII (a NUL, a tab, a line end, ...) as \xHH.
std::string SHOWN(std::string_view text);

// The smallest value a pile length, a diameter, an area or a Young's modulus
// of the input data file may take where it must be above 0, and a given
// inertia, y-multiplier or y-factor along depth (in magnitude) where it is
// not 0 (in the units of the input): the analysis divides by powers and
// products of them (the increment length to the fourth power in the beam
// equation, the tip capacity from the area, the secant modulus by the
// y-multiplier), which a value far below any physical one makes 0 or
// infinite.
constexpr double RDPOSMIN = 1e-6;

// The most load steps a case or combination may take to reach its full
// load at the smallest increment its FINC and FINCMIN allow: a small run
// takes about a third of a millisecond a step, a large group far more, and
// every step writes its lines to the runtime log.
constexpr int MXLSTEP = 100000;

// The most iterations a case or combination may allow a load step of the
// cap (MAXITF) and a lateral pile solution (MAXITP), and a plate deck a
// step of the plate (MAXITER); each allows at least 1.  A lateral
// solution of 100 increments that never closes ends well within a second,
// a cap step of a group of nine piles within half a minute.
constexpr int MXITER = 10000;

// The most increments along a pile at which the curve data file writes
// the curves of every pile entry (NPLINC): every increment writes a node of
// each of the four blocks, about 2.3 kB of the file and the curves built for
// it, so a pile writes at most a few MB, ten times as finely as a pile is
// analysed (MXINC increments).
constexpr int MXPLINC = 1000;

// One free-format read of the input data file.
template <class... A>
bool RD(InSection& s, A&&... items) {
    io::ReadError err;
    io::UnitLines src(io::F_INPUT, io::RDREALMAX);
    if (io::RDFREE(src, err, items...)) return true;
    RDFAULT(s, err);
    return false;
}

// One fixed text line (a title, the name of a case or combination).
bool RDLINE(InSection& s, Text<80>& line);

// The section title line, logged as "READING" and its 80 characters.
bool RDSECT(InSection& s);

// Checks a count just read, item `item` of its read, against its table: a
// count beyond `limit` writes the message (section, line and item), stores
// IERR_LIMIT, sets the count to 0 and returns false; a count below 0 is
// refused the same way at its item with IERR_READ (its loop would read
// nothing, and the next read would fail on the values meant for it).  A
// count within the limit extends `*used`, the rows the next run's clearing
// must cover.
bool COUNT(InSection& s, int item, int& count, int limit, const char* name, int* used = nullptr);

// A count just read (item `item`) that must be at least `least`; otherwise REFUSEITEM.
bool LEAST(InSection& s, int item, int value, int least, const char* name);
// Refuses item `item` of the read that ended on `line` of `section`:
// writes the section, the line, the item and "what" to the runtime log,
// stores IERR_READ and returns false.  REFUSEITEM: of the read just made.
bool REFUSEAT(const char* section, int line, int item, const std::string& what, int& IERR);
bool REFUSEITEM(InSection& s, int item, const std::string& what);
// A real of the read just made (item `item`) that the analysis divides by
// or takes the root of: it must be above 0, otherwise REFUSEITEM naming
// `name` and `what` (what the value is).
bool ABOVE0(InSection& s, int item, const char* name, double value, const char* what);
// The same, and a value above 0 must not be below RDPOSMIN.
bool ATLEASTMIN(InSection& s, int item, const char* name, double value, const char* what);
// A real value as the messages show it.
std::string REALTEXT(double value);
// A real of the input data file that the analysis takes the integer part
// of (INTPART, input/intpart.h): its integer part must lie in lo..hi,
// otherwise REFUSEAT item `item` of `line` of `section`, naming `name`
// (what the value is), the value and the range.
bool INTITEM(const char* section, int line, int item, const std::string& name, double value, int lo,
             int hi, int& IERR);
// An integer of the read just made (item `item`) that must lie in lo..hi;
// otherwise REFUSEITEM naming `name`, the value and the range.
bool WITHIN(InSection& s, int item, const std::string& name, int value, int lo, int hi);

// A code of the read just made (item `item`) that must be one of `codes`
// (in increasing order); otherwise REFUSEITEM naming `name` (what the code
// is), the value and the codes, runs of consecutive codes as "LO TO HI".
bool CODEIN(InSection& s, int item, const std::string& name, int value, std::span<const int> codes);
bool CODEIN(InSection& s, int item, const std::string& name, int value, std::initializer_list<int> codes);

// The line of the input data file on which the last read ended.
int LASTLINE();

// Checks a value that names an entry of another table: `value` (or its
// magnitude) must lie in lo..hi (lo = REF_ANY: only at most hi).  Otherwise
// writes a message naming the section, the line, the item of the read, the
// value and its range to the runtime log, stores IERR_REFERENCE and returns
// false.  Used after the whole file is read, and where a reference is
// resolved later.
constexpr int REF_ANY = -2147483647 - 1;
bool REFOK(const char* section, int line, int item, const char* name, int value, int lo, int hi,
           int& IERR, bool magnitude = false);

// Checks every reference of the input tables once the whole file is read.
void RDREFS(int& IERR);
// Checks the section values that the pile properties use and the analysis
// divides by, once the references are sound (IERR_READ).
void RDVALS(int& IERR);

// The section readers, in the order of the file.
void RDTITLE(int& IERR);   // S1  title
void RDCTRL(int& IERR);    // S2  control record and the steps after it
void RDCAP(int& IERR);     // S3  pile cap
void RDCASES(int& IERR);   // S4  load cases
void RDCOMBS(int& IERR);   // S5  load combinations
void RDDLSET(int& IERR);   // S6  sets of distributed load
void RDPILES(int& IERR);   // S7  pile arrangement
void RDPROPS(int& IERR);   // S8  pile properties
void RDXSECT(int& IERR);   // S9  cross sections
void RDSOIL(int& IERR);    // S10 soil layers
void RDPYPRT(int& IERR);   // S11 p-y curves to print
void RDPYIN(int& IERR);    // S12 input p-y curves
void RDGENLS(int& IERR);   // S13 curve-set lists
void RDLSUSR(int& IERR);   // S14 user axial load-displacement curves
void RDTRUSR(int& IERR);   // S15 user torque-rotation curves
void RDMPSET(int& IERR);   // S16 user moment-curvature sets
void RDSECMP(int& IERR);   // S17 section moment-curvature data
void RDPMULT(int& IERR);   // S18 reduction factors along depth
void RDSMOV(int& IERR);    // S19 soil movement
void RDPLOPT(int& IERR);   // S20 curve data file options

}  // namespace kesta
