// Generation of the plate model of the cap: the mesh of eight-node
// elements, the load points, the pile points and the time stepping, written
// as the numeric plate deck and as the keyword model file (names from
// SLABNAMES).  Writes KSLABLOG and, besides the two files, the names of both
// in the runtime log (once a run) and, when the smallest increment has to be
// raised, a line of the runtime log.  The element and node records poll the
// stop request every 65,536 records (POLL_RECORDS); a request ends the
// generation with the two files closed as they stand.  A write of the run
// that the system refused (a full disk, a file-size limit) ends it so too,
// at the next record, with IERR_WRITE: the end of run names the file.
//
// The mesh is the one the reader bounds (S3 record 4, model/slab.h): its
// node numbers stay within the deck's eight-character fields, so every
// count and number below fits an int; a mesh beyond that bound (a caller
// that did not read it) is refused before any file is written.
//
// The plate is the cap of the input: its extent along y is the cap width
// as read (CAPWIDIN), not the widened width of the cap node's p-y curves.
//
// Coordinates and orientation.  The generator lays the mesh out in its own
// (x, y): x along the cap length (global Y), y along the cap width (global
// Z), node rows advancing towards smaller y.  The keyword model file shows
// everything in the foundation's axes: points as (X = 0, Y = x, Z = y),
// load values as forces along X, Y, Z and moments about X, Y, Z, pile
// points at (PILEX, PILEY, PILEZ).
//
// The plate axes are x_p = global Z, y_p = global Y, z_p = -X, so the deck
// holds every node, load point and pile point at (x_p, y_p) = (Z, Y), the
// generator's (y, x).  In these axes the corner sequence c, c + 2, t + 2,
// t of every element, clockwise in the generator's (x, y), runs
// counter-clockwise, as the element routines require.  The keyword file
// lists an element's nodes in that sequence (c, c + 2, t + 2, t, then the
// mid-sides c + 1, m + 1, t + 1, m); the deck starts the same cycle one
// corner earlier, at t, the corner of least plate x and y: (t, c, c + 2,
// t + 2, m, c + 1, m + 1, t + 1).  Then the element's natural s runs along
// plate x and t along plate y, which the point location needs (it gives up
// on an element whose dx/ds or dy/dt is exactly 0).  The six values of a
// load point go to the plate freedoms as the pile forces do
// (PILE_TO_PLATE): (F1..F6) in foundation order become (F3, F2, -F1, -F5,
// F6, -F4) on (UX, UY, UZ, ROTX, ROTY, ROTZ), ROTX and ROTY being the
// slopes of the plate normal in the plate's x-z and y-z planes.  The six values of a pile point
// (direction magnitudes along X, Y, Z and three equal connection flags)
// are laid the same way, (v3, v2, v1, v4, v5, v6): they are magnitudes, so
// the exchange leaves no sign.  A negated zero is written as +0.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "flexcap/flexcap.h"
#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "input/progress.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/run_state.h"
#include "model/working.h"

namespace kesta {

namespace {

using Six = std::array<double, 6>;

constexpr double TINY = double(1e-10f);
constexpr double C45 = 0.7071067811865476;

// Foundation-order values on the plate freedoms.
Six to_plate(const Six& f) {
    Six p{};
    PILE_TO_PLATE(f, p);
    return p;
}

// Records of each file between two stop polls of the generation: a few
// microseconds a pair, a poll about every quarter of a second (a 600 x 600
// plate writes 1.4 million pairs).
constexpr long long POLL_RECORDS = 1LL << 16;

struct Files {
    int deck = 0, kw = 0;
    SlabPoll poll = nullptr;
    long long records = 0;  // element and node records written to each file
    int end = 0;            // IERR_WRITE or IERR_STOPPED: the generation ends
    // Counts one record of each file; true when the generation ends there:
    // a write of the run was refused (tested at every record: one atomic
    // load), or a poll that is due finds a stop request.
    bool ended() {
        if (io::any_write_fault())
            end = IERR_WRITE;
        else if (++records % POLL_RECORDS == 0 && poll())
            end = IERR_STOPPED;
        return end != 0;
    }
};

void keyword(const Files& u, const char* text) { fmt::list(u.kw, text); }

// A load point at generator (x, y) with foundation-order values f.
void deck_load(const Files& u, double x, double y, const Six& f) {
    const Six p = to_plate(f);
    fmt::write(u.deck, "(10E13.5)", y, x, fmt::each(std::span<const double>(p)));
}
void kw_load(const Files& u, double x, double y, const Six& f) {
    fmt::write(u.kw, "('*',10E13.5)", 0.0, x, y, fmt::each(std::span<const double>(f)));
}

// The eight points that stand for the moment about the vertical axis: a
// tangential force F at radius R on each, so their moment about the
// vertical, x (value 3) - y (value 2) summed, is 8 R F = P4.
struct Couple {
    double x, y;
    Six f;
};
std::array<Couple, 8> couple_points(double P4) {
    const double R = std::min({CAPLEN, CAPTHK, CAPWIDIN});
    const double F = P4 / (8.0 * R);
    const double r = R * C45, g = F * C45;
    return {{{R, 0.0, {0.0, 0.0, F, 0.0, 0.0, 0.0}},
             {0.0, R, {0.0, -F, 0.0, 0.0, 0.0, 0.0}},
             {-R, 0.0, {0.0, 0.0, -F, 0.0, 0.0, 0.0}},
             {0.0, -R, {0.0, F, 0.0, 0.0, 0.0, 0.0}},
             {r, r, {0.0, -g, g, 0.0, 0.0, 0.0}},
             {-r, r, {0.0, -g, -g, 0.0, 0.0, 0.0}},
             {-r, -r, {0.0, g, -g, 0.0, 0.0, 0.0}},
             {r, -r, {0.0, g, g, 0.0, 0.0, 0.0}}}};
}

double direction(double v) {
    v = std::abs(v);
    return v < TINY ? 0.0 : v;
}

int free_unit(int after) {
    for (int u = after + 1; u <= io::MAX_FILE_NO; ++u)
        if (!io::is_open(u)) return u;
    return 0;
}

// The element records; false when the generation ends (Files::ended).
bool elements(Files& u, int NX, int NY) {
    int e = 0;
    for (int j = 1; j <= NY; ++j) {
        for (int i = 1; i <= NX; ++i) {
            const int c = 1 + (j - 1) * (3 * NX + 2) + 2 * (i - 1);
            const int t = c + 3 * NX + 2;
            const int m = 1 + (j - 1) * (3 * NX + 2) + (2 * NX + 1) + (i - 1);
            const std::array<int, 8> nodes = {c, c + 2, t + 2, t, c + 1, m + 1, t + 1, m};
            const std::array<int, 8> plate = {t, c, c + 2, t + 2, m, c + 1, m + 1, t + 1};
            ++e;
            fmt::write(u.deck, "(20I8)", e, e, 1, fmt::each(std::span<const int>(plate)));
            fmt::write(u.kw, "('*',20I8)", e, 1, fmt::each(std::span<const int>(nodes)));
            if (u.ended()) return false;
        }
    }
    return true;
}

// The node records; false when the generation ends (Files::ended).
bool nodes(Files& u, int NX, int NY) {
    const double dx = (CAPLEN / NX) * 0.5;
    const double dy = (CAPWIDIN / (-NY)) * 0.5;
    const double x0 = FCXREF - CAPLEN * 0.5;
    double y = CAPWIDIN * 0.5 - FCYREF;
    int n = 0;
    for (int row = 1; row <= 2 * NY + 1; ++row) {
        const bool corner = row % 2 == 1;
        double x = x0;
        for (int col = 1; col <= (corner ? 2 * NX + 1 : NX + 1); ++col) {
            if (col > 1) x = corner ? x + dx : x + dx + dx;
            ++n;
            fmt::write(u.deck, "(2I8,2F12.4)", n, n, y, x);
            fmt::write(u.kw, "('*',I8,3F12.4)", n, 0.0, x, y);
            if (u.ended()) return false;
        }
        y += dy;
    }
    return true;
}

void pile_points(const Files& u) {
    for (int i = 1; i <= NPILES; ++i) {
        const double flag = ICONN(i) == 1 ? 0.0 : 1.0;
        const Six v = {direction(std::cos(PALPHA(i))), direction(std::cos(PANG4(i)) * std::cos(PBETA(i))),
                       direction(std::sin(PANG4(i)) * std::cos(PBETA(i))), flag, flag, flag};
        const Six p = {v[2], v[1], v[0], v[3], v[4], v[5]};
        fmt::write(u.deck, "(10E13.5)", PILEZ(i), PILEY(i), fmt::each(std::span<const double>(p)));
        fmt::write(u.kw, "('*',10E13.5)", PILEX(i), PILEY(i), PILEZ(i), fmt::each(std::span<const double>(v)));
    }
}

// The smallest increment of the time-stepping record.  The record keeps
// four decimals: a FINCMIN that would print as 0.0000 would give a deck
// that the plate analysis refuses, so it is written as 0.0001.
double smallest_increment() {
    // A field of stars (a value too wide for it) does not print as 0 either.
    if (fmt::edit_f(FINCMIN, 10, 4).find_first_of("123456789*") != std::string::npos) return FINCMIN;
    const double dtmin = 0.0001;
    fmt::write(io::F_RUNTM,
               "(/,5X,'** WARNING **  ','SMALLEST LOAD INCREMENT',E12.4,' PRINTS AS 0 IN THE',"
               "' PLATE DECK: WRITTEN AS',F7.4)",
               FINCMIN, dtmin);
    io::flush_unit(io::F_RUNTM);
    return dtmin;
}

}  // namespace

void SLABDECK(const std::array<double, 6>& P, int& IERR, SlabPoll poll) {
    const int NX = FCNX, NY = FCNY;
    if (NX < 1 || NY < 1 || PLATENODES(NX, NY) > MXPLNOD) {
        fmt::write(io::F_RUNTM,
                   "(/,' *** PLATE MESH OF ',A,' BY ',A,' ELEMENTS REFUSED: AT LEAST 1 EACH, AT MOST ',A,' NODES')",
                   std::to_string(NX), std::to_string(NY), std::to_string(MXPLNOD));
        IERR = IERR_PLATE;
        return;
    }
    const int npoin = static_cast<int>(PLATENODES(NX, NY));
    Text<256> deck_name, kw_name;
    SLABNAMES(deck_name, kw_name, IERR);
    if (IERR != 0) return;
    Files u;
    u.deck = free_unit(39);
    if (u.deck == 0 || !io::open_output(u.deck, deck_name.trimmed())) u.deck = 0;
    u.kw = u.deck == 0 ? 0 : free_unit(u.deck);
    if (u.kw == 0 || !io::open_output(u.kw, kw_name.trimmed())) {
        if (u.deck != 0) io::close_unit(u.deck);
        fmt::write(io::F_RUNTM, "(/,' *** PLATE FILE CANNOT BE WRITTEN: ',A)",
                   u.deck == 0 ? deck_name.trimmed() : kw_name.trimmed());
        IERR = IERR_PLATE;
        return;
    }

    u.poll = poll ? poll : POLLSTOP;
    const bool couple = std::abs(P[3]) > DECK_TORQUE_MIN;

    fmt::list(u.deck, "TEST OF KESTA5_FC");
    keyword(u, "KESTA5_FC");
    keyword(u, "TITLE");
    keyword(u, "TEST OF KESTA5_FC");

    fmt::write(u.deck, "(20I8)", npoin, NX * NY, 1, 8, 2, 0, 0, 0, 0, 0, couple ? 9 : 1, 0, 0, 0, NPILES, 1);
    const double dtmin = smallest_increment();
    fmt::write(u.deck, "(4F10.4,I10,E13.5)", FINC, 0.0, 1.0, dtmin, MAXITF, TOLCAP);

    keyword(u, "ELEMENT_DATA");
    keyword(u, "QUAD8  REDUCED_INTEGRATION");
    // A stop request or a refused write ends the generation and closes
    // both files as they stand: the run ends with its code and analyses no
    // deck.
    const auto stop = [&] {
        io::close_unit(u.deck);
        io::close_unit(u.kw);
        IERR = u.end;
    };
    if (!elements(u, NX, NY)) return stop();
    keyword(u, "END_ELEMENT_DATA");

    keyword(u, "NODE_DATA");
    if (!nodes(u, NX, NY)) return stop();
    keyword(u, "END_NODE_DATA");

    keyword(u, "MATERIAL_DATA");
    fmt::write(u.deck, "(I8,3E13.5)", 1, FCEMOD, FCPOIS, CAPTHK);
    fmt::write(u.kw, "('*','    ALL',3E13.5)", FCEMOD, FCPOIS, CAPTHK);
    keyword(u, "END_MATERIAL_DATA");
    keyword(u, "CONCENTRATED_LOAD_DATA");

    const Six origin = {P[0], P[1], P[2], 0.0, P[4], P[5]};
    deck_load(u, 0.0, 0.0, origin);
    kw_load(u, 0.0, 0.0, origin);
    if (couple) {
        const std::array<Couple, 8> pts = couple_points(P[3]);
        for (const Couple& c : pts) deck_load(u, c.x, c.y, c.f);
        for (const Couple& c : pts) kw_load(u, c.x, c.y, c.f);
    }
    keyword(u, "END_CONCENTRATED_LOAD_DATA");
    keyword(u, "TOTAL_CONCENTRATED_STIFFNESS_DATA");

    pile_points(u);
    keyword(u, "END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
    const bool deck_whole = io::close_unit(u.deck);

    keyword(u, "TIME_STEPPING_DATA");
    fmt::write(u.kw, "(4F10.4,I10,E13.5)", FINC, 0.0, 1.0, dtmin, MAXITF, TOLCAP);
    keyword(u, "END_TIME_STEPPING_DATA");
    keyword(u, "END_DATA");
    const bool kw_whole = io::close_unit(u.kw);
    // A refused write of the records after the last test, or at the close.
    if (!deck_whole || !kw_whole || io::any_write_fault()) {
        IERR = IERR_WRITE;
        return;
    }
    // The front end tells the user from this line what the run wrote.  The
    // names are the same for every point of a run: they are logged once.
    if (KSLABLOG != 0) return;
    KSLABLOG = 1;
    fmt::write(io::F_RUNTM, "(/,5X,'PLATE MODEL WRITTEN: DECK ',A,/,5X,'PLATE MODEL WRITTEN: KEYWORD MODEL FILE ',A)",
               deck_name.trimmed(), kw_name.trimmed());
    io::flush_unit(io::F_RUNTM);
}

}  // namespace kesta
