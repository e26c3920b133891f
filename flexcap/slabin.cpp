// Reader of the plate deck (records 4 to 16) with its echo to the printed
// plate results, the location of the point lists and the checks.  Fills
// the mesh, restraint, material, load, spring and point tables of
// model/slab.h.
//
// Every real of the deck is bounded as those of the input data file are
// (io::RDREALMAX, applied by the free-format reader); a value beyond it is
// refused with its record and field.
//
// Beyond the checks of CHECK1 and CHECK2 the reader refuses, after the
// deck is read and with a message naming the record: an index outside its
// range (element, node, material, edge side or freedom), an element type
// without shape functions, DT or DTMIN not above 0, a time step that needs
// more than PLSTEPMAX steps to TEND, a modulus or thickness not above 0, a
// Poisson's ratio of magnitude 1 or more, a modulus, thickness or spring
// stiffness below RDPOSMIN (the floor of the input data file; a spring of 0
// is none), a plate that nothing supports, and a point that lies in no
// element; after the checks, a record beyond the deck's counts.  A deck that ends early or holds an unreadable value is refused
// at once; the counts size the tables (SLABSIZE).  The deck head, read
// before (SLABFE), refuses at once an iteration limit MAXITER below 1 or
// beyond MXITER (the bounds of the input's iteration limits), so the echo
// prints it within its I5.
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "input/rdinput.h"
#include "io/format.h"
#include "io/rdfree.h"

namespace kesta {

namespace {

std::string record_name(const char* block, int k) { return std::string(block) + " RECORD " + std::to_string(k); }

// One free-format read of a deck record; a failure refuses the deck.
template <class... A>
bool deck_read(const char* block, int k, int& IERR, A&&... items) {
    io::ReadError err;
    io::UnitLines src(F_PLDECK, io::RDREALMAX);
    if (io::RDFREE(src, err, std::forward<A>(items)...)) return true;
    DECKREFUSE(DECKFAULT(record_name(block, k), err));
    IERR = IERR_PLATE;
    return false;
}

// An index of a record outside lo..hi.
bool out_of_range(const char* block, int k, const char* what, int v, int lo, int hi, bool& refused) {
    if (v >= lo && v <= hi) return false;
    DECKREFUSE(record_name(block, k) + ": " + what + " " + std::to_string(v) + " OUTSIDE " + std::to_string(lo) +
            " TO " + std::to_string(hi));
    refused = true;
    return true;
}

int printed_node(int n) { return n >= 1 && n <= NPOIN ? NDNUM(n) : n; }
int printed_element(int e) { return e >= 1 && e <= NELEM ? ELNUM(e) : e; }

// Nodal or distributed loads or stiffnesses: an index (a node, or an
// element when `elements`) and NDOFN values per record.
bool indexed_block(const char* block, int n, bool elements, Sized1<int>& index, Sized2<double, MXSDOF>& val,
                   bool& refused, int& IERR) {
    for (int k = 1; k <= n; ++k) {
        std::span<double> v = val.row(k).slice(1, NDOFN);
        if (!deck_read(block, k, IERR, index(k), v)) return false;
        const int i = index(k);
        fmt::write(F_PLPRT, "(1X,I7,2X,6E13.5)", elements ? printed_element(i) : printed_node(i), fmt::each(v));
        out_of_range(block, k, elements ? "ELEMENT" : "NODE", i, 1, elements ? NELEM : NPOIN, refused);
    }
    return true;
}

// Concentrated loads or stiffnesses (with values) and total-stiffness points
// (without): read, echoed, then located.
bool point_block(const char* block, int n, Sized2<double, 2>& pos, Sized2<double, MXSDOF>* val, Sized1<int>& kel,
                 bool shapes, bool& refused, int& IERR) {
    for (int k = 1; k <= n; ++k) {
        if (val) {
            std::span<double> v = val->row(k).slice(1, NDOFN);
            if (!deck_read(block, k, IERR, pos(k, 1), pos(k, 2), v)) return false;
            fmt::write(F_PLPRT, "(1X,2F10.4,2X,6E13.5)", pos(k, 1), pos(k, 2), fmt::each(v));
        } else {
            if (!deck_read(block, k, IERR, pos(k, 1), pos(k, 2))) return false;
            fmt::write(F_PLPRT, "(1X,2F10.4,2X,6E13.5)", pos(k, 1), pos(k, 2));
        }
    }
    if (!shapes) return true;  // refused already: no shape functions to locate with
    LOCPNT(n, pos, kel);
    for (int k = 1; k <= n; ++k) {
        if (kel(k) != 0) continue;
        DECKREFUSE(record_name(block, k) + ": THE POINT (" + fmt::list_string(pos(k, 1), pos(k, 2)) +
                " ) LIES IN NO ELEMENT");
        refused = true;
    }
    return true;
}

// Edge loads or edge stiffnesses.
bool edge_block(const char* block, int n, Sized2<int, 3>& ints, Sized2<double, 3>& val,
                bool& refused, int& IERR) {
    for (int k = 1; k <= n; ++k) {
        std::span<int> iv = ints.row(k).all();
        std::span<double> v = val.row(k).all();
        if (!deck_read(block, k, IERR, iv, v)) return false;
        fmt::write(F_PLPRT, "(3I8,2X,6E13.5)", fmt::each(iv), fmt::each(v));
        out_of_range(block, k, "ELEMENT", ints(k, 1), 1, NELEM, refused);
        out_of_range(block, k, "SIDE", ints(k, 2), 1, 4, refused);
        out_of_range(block, k, "FREEDOM", ints(k, 3), 1, NDOFN, refused);
    }
    return true;
}

// Records 4 to 16 in deck order; false when the deck could not be read.
bool read_blocks(bool shapes, bool& refused, int& IERR) {
    fmt::write(F_PLPRT, "(/,/,' ELEMENT',3X,'PROPERTY',6X,'NODE NUMBERS')");
    for (int k = 1; k <= NELEM; ++k) {
        int ie = 0, num = 0, prop = 0;
        std::array<int, MXSNOD> nodes{};
        const std::span<int> nd(nodes.data(), static_cast<std::size_t>(NNODE));
        if (!deck_read("ELEMENT", k, IERR, ie, num, prop, nd)) return false;
        fmt::write(F_PLPRT, "(12I8)", num, prop, fmt::each(nd));
        if (out_of_range("ELEMENT", k, "ELEMENT INDEX", ie, 1, NELEM, refused)) continue;
        ELNUM(ie) = num;
        ELPROP(ie) = prop;
        for (int p = 1; p <= NNODE; ++p) ELNODE(ie, p) = nodes[static_cast<std::size_t>(p - 1)];
    }

    fmt::write(F_PLPRT, "(/,/,'   NODAL POINT COORDINATES')");
    fmt::write(F_PLPRT, "('     NODE',10X,'X',12X,'Y')");
    for (int k = 1, ip = 0; ip != NPOIN; ++k) {
        int num = 0;
        std::array<double, 3> xy{};
        const std::span<double> c(xy.data(), static_cast<std::size_t>(NDIME));
        if (!deck_read("NODE", k, IERR, ip, num, c)) return false;
        if (out_of_range("NODE", k, "NODE INDEX", ip, 1, NPOIN, refused)) continue;
        NDNUM(ip) = num;
        XYNODE(ip, 1) = xy[0];
        XYNODE(ip, 2) = xy[1];
    }
    for (int n = 1; n <= NPOIN; ++n) fmt::write(F_PLPRT, "(1X,I8,3F13.4)", NDNUM(n), XYNODE(n, 1), XYNODE(n, 2));

    fmt::write(F_PLPRT, "(/,/,' RESTRAINED NODES')");
    fmt::write(F_PLPRT, "('    NODF',1X,' CODF ',6X,'FIXED VALUES')");
    for (int k = 1; k <= NVFIX; ++k) {
        std::span<int> code = CODF.row(k).slice(1, NDOFN);
        std::span<double> v = FIXVAL.row(k).slice(1, NDOFN);
        if (!deck_read("RESTRAINED NODE", k, IERR, NODF(k), code, v)) return false;
        fmt::write(F_PLPRT, "(1X,I7,2X,6I1,6E13.5)", printed_node(NODF(k)), fmt::each(code), fmt::each(v));
    }

    fmt::write(F_PLPRT, "(/,/,'  MATERIAL PROPERTIES')");
    fmt::write(F_PLPRT, "('  NUMBER',7X,'YOUNG MODULUS POISSON RATIO','   THICKNESS   ')");
    for (int k = 1; k <= NMATS; ++k) {
        int m = 0;
        std::array<double, 5> v{};
        const std::span<double> pv(v.data(), static_cast<std::size_t>(NPROP));
        if (!deck_read("MATERIAL", k, IERR, m, pv)) return false;
        fmt::write(F_PLPRT, "(1X,I5,7X,5E14.6)", m, fmt::each(pv));
        if (out_of_range("MATERIAL", k, "MATERIAL NUMBER", m, 1, NMATS, refused)) continue;
        for (int j = 1; j <= NPROP; ++j) MATPRP(m, j) = v[static_cast<std::size_t>(j - 1)];
        // The drilling stiffness divides by the thickness, the plate
        // rigidity by 1 - (Poisson's ratio) squared.
        if (!(v[0] > 0.0)) {
            DECKREFUSE(record_name("MATERIAL", k) + ": YOUNG MODULUS" + fmt::list_string(v[0]) + " IS NOT ABOVE 0");
            refused = true;
        } else if (v[0] < RDPOSMIN) {
            DECKREFUSE(record_name("MATERIAL", k) + ": YOUNG MODULUS" + fmt::list_string(v[0]) + " IS BELOW " +
                       REALTEXT(RDPOSMIN));
            refused = true;
        }
        if (!(std::fabs(v[1]) < 1.0)) {
            DECKREFUSE(record_name("MATERIAL", k) + ": POISSON RATIO" + fmt::list_string(v[1]) +
                    " IS NOT BELOW 1 IN MAGNITUDE");
            refused = true;
        }
        if (!(v[2] > 0.0)) {
            DECKREFUSE(record_name("MATERIAL", k) + ": THICKNESS" + fmt::list_string(v[2]) + " IS NOT ABOVE 0");
            refused = true;
        } else if (v[2] < RDPOSMIN) {
            DECKREFUSE(record_name("MATERIAL", k) + ": THICKNESS" + fmt::list_string(v[2]) + " IS BELOW " +
                       REALTEXT(RDPOSMIN));
            refused = true;
        }
    }

    // The headings of these blocks only when they have records.
    const auto head = [](int n, const char* title, const char* columns) {
        if (n <= 0) return;
        fmt::write(F_PLPRT, title);
        fmt::write(F_PLPRT, columns);
    };
    const char* const node_head = "('    NODE,',6X,'     VALUES')";
    const char* const elem_head = "('  ELEMENT',6X,'     VALUES')";
    const char* const point_head = "('     X        Y ',6X,'     VALUES')";
    const char* const edge_head = "('   ELEM    SIDE    DOF  ',6X,'     VALUES')";
    head(NNLOD, "(/,/,' NODAL LOADS')", node_head);
    if (!indexed_block("NODAL LOAD", NNLOD, false, PLNNOD, PLNVAL, refused, IERR)) return false;
    head(NNSTI, "(/,/,' NODAL STIFFNESSES')", node_head);
    if (!indexed_block("NODAL STIFFNESS", NNSTI, false, PKNNOD, PKNVAL, refused, IERR)) return false;
    head(NDLOD, "(/,/,' DISTRIBUTED LOADS')", elem_head);
    if (!indexed_block("DISTRIBUTED LOAD", NDLOD, true, PLDELM, PLDVAL, refused, IERR)) return false;
    head(NDSTI, "(/,/,' DISTRIBUTED STIFFNESSES')", elem_head);
    if (!indexed_block("DISTRIBUTED STIFFNESS", NDSTI, true, PKDELM, PKDVAL, refused, IERR)) return false;
    head(NCLOD, "(/,/,' CONCENTRATED LOADS')", point_head);
    if (!point_block("CONCENTRATED LOAD", NCLOD, PLCXY, &PLCVAL, KELPTL, shapes, refused, IERR)) return false;
    head(NCSTI, "(/,/,' CONCENTRATED STIFFNESSES')", point_head);
    if (!point_block("CONCENTRATED STIFFNESS", NCSTI, PKCXY, &PKCVAL, KELPTK, shapes, refused, IERR)) return false;
    head(NELOD, "(/,/,' EDGE LOADS')", edge_head);
    if (!edge_block("EDGE LOAD", NELOD, PLEINT, PLEVAL, refused, IERR)) return false;
    head(NESTI, "(/,/,' EDGE STIFFNESS')", edge_head);
    if (!edge_block("EDGE STIFFNESS", NESTI, PKEINT, PKEVAL, refused, IERR)) return false;
    head(NCTSTI, "(/,/,' CONCENTRATED TOTAL STIFFNESSES')", "('       X          Y ')");
    return point_block("TOTAL STIFFNESS POINT", NCTSTI, PTSXY, nullptr, KELPTP, shapes, refused, IERR);
}

// Spring stiffnesses that are not 0 must not lie below RDPOSMIN in
// magnitude, as the plate's moduli and thickness must not: the solver
// divides by the pivots they make.
void spring_floors(bool& refused) {
    const auto check = [&refused](const char* block, int k, std::span<const double> v) {
        for (std::size_t j = 0; j < v.size(); ++j) {
            if (v[j] == 0.0 || std::fabs(v[j]) >= RDPOSMIN) continue;
            DECKREFUSE(record_name(block, k) + ": VALUE " + std::to_string(j + 1) + fmt::list_string(v[j]) +
                       " IS BELOW " + REALTEXT(RDPOSMIN) + " IN MAGNITUDE");
            refused = true;
        }
    };
    for (int k = 1; k <= NNSTI; ++k) check("NODAL STIFFNESS", k, PKNVAL.row(k).slice(1, NDOFN));
    for (int k = 1; k <= NDSTI; ++k) check("DISTRIBUTED STIFFNESS", k, PKDVAL.row(k).slice(1, NDOFN));
    for (int k = 1; k <= NCSTI; ++k) check("CONCENTRATED STIFFNESS", k, PKCVAL.row(k).slice(1, NDOFN));
    for (int k = 1; k <= NESTI; ++k) check("EDGE STIFFNESS", k, PKEVAL.row(k).all());
}

// Whether anything holds the plate: a pile point with the coupling on, a
// restrained freedom (code 1) or a spring that is not 0.  A plate held by
// nothing has only a singular stiffness.
bool supported() {
    if (KPILE > 0 && NCTSTI > 0) return true;
    for (int j = 1; j <= NVFIX; ++j)
        for (int k = 1; k <= NDOFN; ++k)
            if (CODF(j, k) == 1) return true;
    const auto any = [](std::span<const double> v) {
        for (double x : v)
            if (x != 0.0) return true;
        return false;
    };
    for (int k = 1; k <= NNSTI; ++k)
        if (any(PKNVAL.row(k).slice(1, NDOFN))) return true;
    for (int k = 1; k <= NDSTI; ++k)
        if (any(PKDVAL.row(k).slice(1, NDOFN))) return true;
    for (int k = 1; k <= NCSTI; ++k)
        if (any(PKCVAL.row(k).slice(1, NDOFN))) return true;
    for (int k = 1; k <= NESTI; ++k)
        if (any(PKEVAL.row(k).all())) return true;
    return false;
}

// The deck after its last block holds nothing but blank lines: a record
// beyond the counts means a count that does not match its records.
bool nothing_beyond() {
    io::UnitLines src(F_PLDECK);
    for (std::string line; src.next(line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        DECKREFUSE("COUNT RECORD: THE DECK HOLDS MORE RECORDS THAN ITS COUNTS ASK FOR, FROM LINE " +
                   std::to_string(src.line_number()));
        return false;
    }
    return true;
}

}  // namespace

void DECKREFUSE(const std::string& what) {
    for (int unit : {int(F_PLLOG), int(F_PLPRT), int(F_PLERR)})
        fmt::write(unit, "(/,' *** PLATE DECK REFUSED: ',A)", what);
}

std::string DECKFAULT(const std::string& record, const io::ReadError& err) {
    if (err.beyond)
        return record + ": FIELD " + std::to_string(err.item) + ", VALUE " + err.found + " IS BEYOND " +
               io::real_digits(io::RDREALMAX) + " IN MAGNITUDE, AT LINE " + std::to_string(err.line);
    return record + (err.overlong ? ": LINE TOO LONG" : err.eof ? ": THE DECK ENDS" : ": UNREADABLE VALUE") + " AT LINE " +
           std::to_string(err.line);
}

void SLABIN(int& IERR, std::uintmax_t deck_chars) {
    fmt::write(F_PLPRT,
               "(/,/,' NPOIN =',I4,4X,' NELEM =',I4,4X,' NVFIX =',I4,4X,' NCASE =',I4,4X,' NTYPE =',I4,4X,"
               "' NNODE =',I4,4X,' NDOFN =',I4,/,/,' NMATS =',I4,4X,' NPROP =',I4,4X,' NGAUS =',I4,4X,"
               "' NDIME =',I4,4X,' NSTRE =',I4,4X,' NEVAB =',I4)",
               NPOIN, NELEM, NVFIX, NCASE, NTYPE, NNODE, NDOFN, NMATS, NPROP, NGAUS, NDIME, NSTRE, NEVAB);
    fmt::write(F_PLPRT,
               "(/,' NNLOD =',I4,4X,' NNSTI =',I4,4X,' NDLOD =',I4,4X,' NDSTI =',I4,4X,' NCLOD =',I4,4X,"
               "' NCSTI =',I4,' NCTSTI =',I4)",
               NNLOD, NNSTI, NDLOD, NDSTI, NCLOD, NCSTI, NCTSTI);
    fmt::write(F_PLPRT,
               "(/,'    DT =',F10.4,4X,'  TINI =',F10.4,4X,' TEND  =',F10.4,4X,' DTMIN =',F10.4,4X,"
               "' MAXITER =',I5)",
               DT, TINI, TEND, DTMIN, MAXITER);
    CHECK1(IERR);
    if (IERR != 0) return;
    SLABSIZE(deck_chars, IERR);
    if (IERR != 0) return;
    bool refused = false;
    const bool shapes = NNODE == 4 || NNODE == 8 || NNODE == 9;
    if (!read_blocks(shapes, refused, IERR)) return;
    if (!shapes) {
        DECKREFUSE("COUNT RECORD: NNODE = " + std::to_string(NNODE) + ", ONLY 4, 8 OR 9 NODES PER ELEMENT");
        refused = true;
    }
    if (!(DT > 0.0)) {
        DECKREFUSE("TIME-STEPPING RECORD: DT =" + fmt::list_string(DT) + " IS NOT ABOVE 0");
        refused = true;
    }
    if (!(DTMIN > 0.0)) {
        DECKREFUSE("TIME-STEPPING RECORD: DTMIN =" + fmt::list_string(DTMIN) + " IS NOT ABOVE 0");
        refused = true;
    }
    // The stepping from TINI to TEND in increments of DT.
    if (DT > 0.0 && (TINI + DT == TINI || (TEND - TINI) / DT > PLSTEPMAX)) {
        DECKREFUSE("TIME-STEPPING RECORD: DT =" + fmt::list_string(DT) + " FROM TINI =" + fmt::list_string(TINI) +
                " TO TEND =" + fmt::list_string(TEND) + " NEEDS MORE THAN " + std::to_string(PLSTEPMAX) +
                " LOAD STEPS");
        refused = true;
    }
    spring_floors(refused);
    if (!supported()) {
        DECKREFUSE("COUNT RECORD: KPILE =" + fmt::list_string(KPILE) + ", NCTSTI =" + fmt::list_string(NCTSTI) +
                   ": THE PLATE HAS NO SUPPORT (NO PILE POINT, NO RESTRAINED FREEDOM, NO SPRING)");
        refused = true;
    }
    GAUSSPW();
    if (refused) {
        IERR = IERR_PLATE;
        return;
    }
    CHECK2(IERR);
    if (IERR == 0 && !nothing_beyond()) IERR = IERR_PLATE;
}

}  // namespace kesta
