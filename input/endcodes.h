// The end codes, each named once: the codes the analysis steps store in the
// status word (the end-code table of ENDRUN gives their messages), the codes
// of the engine's own sound-behaviour checks, the plate analysis's code, and
// the exit statuses the front end adds to them.  Also the status word as the
// threads of a parallel pile loop share it (StatusWord).
#pragma once

#include <atomic>

namespace kesta {

// ---- the engine's end codes ------------------------------------------------------
constexpr int IERR_COMPLETED = 0;
constexpr int IERR_REFUSED = 1;    // returned by the entry only, never stored
constexpr int IERR_BELOW = 3;      // a pile longer than the soil profile (NODE)
constexpr int IERR_STOPPED = 4;    // stop request honoured
constexpr int IERR_BELOW2D = 13;   // a pile longer than the soil profile (NODE2D)
constexpr int IERR_ROCKC = 21;     // weak rock, the cohesive strength is zero
// A depth beyond the extent of an input soil curve (the soil-profile lookups).
constexpr int IERR_XGAMMA = 22;    // unit weight
constexpr int IERR_XCOHES = 23;    // cohesion
constexpr int IERR_XPHI = 24;      // friction angle
constexpr int IERR_XSIDE = 25;     // side friction
constexpr int IERR_XTIP = 26;      // side (tip) resistance
constexpr int IERR_XPHIB = 27;     // friction angle, by segments
constexpr int IERR_SILTPHI = 28;   // silt, the friction angle is zero
constexpr int IERR_SILTSLP = 29;   // silt, slope angle greater than the friction angle
constexpr int IERR_SANDPHI = 30;   // sand, the friction angle is zero
constexpr int IERR_SANDSLP = 31;   // sand, slope angle greater than the friction angle
constexpr int IERR_LSE50 = 32;     // load-settlement curve, E50 zero
constexpr int IERR_LSCOHES = 33;   // load-settlement curve, cohesion zero
constexpr int IERR_TRE50 = 34;     // torque-rotation curve, E50 zero
constexpr int IERR_TRCOHES = 35;   // torque-rotation curve, cohesion zero
constexpr int IERR_AXCONV = 36;    // no convergence of the axial forces along a pile
constexpr int IERR_NAMES = 40;     // "Names.dat" missing or short
constexpr int IERR_OPEN = 41;      // a long-lived file could not be opened
constexpr int IERR_READ = 42;      // malformed value or early end of the input data file
constexpr int IERR_LIMIT = 43;     // a count of the input data file beyond its table
constexpr int IERR_REFERENCE = 44; // an input value names an entry that does not exist
constexpr int IERR_NOTAVAIL = 45;  // an analysis option this version does not provide
// ---- the plate analysis (flexible cap) ------------------------------------------
constexpr int IERR_PLATE = 46;     // the plate model of the flexible cap was refused
constexpr int IERR_WRITE = 47;     // a file of the run could not be written
constexpr int IERR_MEMORY = 48;    // memory exhausted (returned by the entry)
constexpr int IERR_INTERNAL = 49;  // any other exception reached the entry

// ---- the front end's own exit statuses (the engine's codes are all below 64) ----
constexpr int EXIT_USAGE = 64;       // usage: an option or a name refused
constexpr int EXIT_NOINPUT = 66;     // a path that must exist does not
constexpr int EXIT_SOFTWARE = 70;    // the run could not be started
constexpr int EXIT_OSERR = 71;       // the OpenMP runtime ended the program during the run
constexpr int EXIT_CANTCREAT = 73;   // the run's files could not be prepared
constexpr int EXIT_INCOMPLETE = 80;  // end code 0, but an analysis did not complete

// The status word as the threads of a parallel pile loop share it: any
// thread may read it, and the first end code stored stays (a later one is
// dropped), so a pile that fails stops the others at their next test.
class StatusWord {
public:
    explicit StatusWord(int& word) : word_(word) {}
    int get() const { return word_.load(std::memory_order_relaxed); }
    void set(int code) {
        int none = 0;
        word_.compare_exchange_strong(none, code, std::memory_order_relaxed);
    }

private:
    std::atomic_ref<int> word_;
};

}  // namespace kesta
