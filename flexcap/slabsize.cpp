// Sizing and release of the plate tables (SLABSIZE, SLABFREE, and their
// size, SLABBYTES): every table
// of model/slab.h that holds nodes, elements, records or points is sized
// from the deck's counts when a plate analysis has read its head, and
// released at its end.  Writes those tables and, on a refusal, the plate
// log, the printed results and the error stream.
//
// Before anything is allocated the counts are checked against what they
// can address and against the deck itself: a block of n records of v
// values needs at least 2v - 1 characters a record (a digit and a
// separator a value), so a deck of b characters cannot hold more; a count
// beyond that is refused, and so is a count of variables (NPOIN x NDOFN)
// beyond an int.  A table that still cannot be had
// from the system refuses the analysis instead of ending the process.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/format.h"

namespace kesta {

namespace {

// The characters that n records of v values take at the least.
std::uintmax_t record_chars(int n, int v) {
    return n <= 0 ? 0 : static_cast<std::uintmax_t>(n) * static_cast<std::uintmax_t>(2 * v - 1);
}

bool counts_fit(std::uintmax_t deck_chars) {
    struct Block {
        const char* name;
        int count, values;
    };
    const Block blocks[] = {{"NELEM", NELEM, 3 + NNODE},  {"NVFIX", NVFIX, 1 + 2 * NDOFN}, {"NMATS", NMATS, 1 + NPROP},
                            {"NNLOD", NNLOD, 1 + NDOFN},  {"NNSTI", NNSTI, 1 + NDOFN},     {"NDLOD", NDLOD, 1 + NDOFN},
                            {"NDSTI", NDSTI, 1 + NDOFN},  {"NCLOD", NCLOD, 2 + NDOFN},     {"NCSTI", NCSTI, 2 + NDOFN},
                            {"NELOD", NELOD, 6},          {"NESTI", NESTI, 6},             {"NCTSTI", NCTSTI, 2}};
    bool fit = true;
    std::uintmax_t total = 0;
    for (const Block& b : blocks) {
        const std::uintmax_t need = record_chars(b.count, b.values);
        total += need;
        if (need <= deck_chars) continue;
        DECKREFUSE(std::string(b.name) + " = " + std::to_string(b.count) + " RECORDS CANNOT STAND IN A DECK OF " +
                std::to_string(deck_chars) + " CHARACTERS");
        fit = false;
    }
    if (fit && total > deck_chars) {
        DECKREFUSE("THE COUNT RECORD ASKS FOR MORE RECORDS THAN A DECK OF " + std::to_string(deck_chars) +
                " CHARACTERS HOLDS");
        fit = false;
    }
    if (static_cast<long long>(NPOIN) * static_cast<long long>(NDOFN) > INT_MAX) {
        DECKREFUSE("NPOIN = " + std::to_string(NPOIN) + " NODES HAVE MORE VARIABLES THAN AN INDEX HOLDS");
        fit = false;
    }
    return fit;
}

// The count of variables, NPOIN x NDOFN, formed in 64 bits: the release
// runs before the counts are checked, on whatever counts the deck gave; a
// count beyond an int is never sized (counts_fit refuses it), so it stands
// as 0 here.
int variables() {
    const long long n = static_cast<long long>(NPOIN) * static_cast<long long>(NDOFN);
    return n > INT_MAX || n < 0 ? 0 : static_cast<int>(n);
}

// Every sized table with its count of rows.
template <class F>
void plate_tables(F f) {
    f(ELNODE, NELEM), f(ELPROP, NELEM), f(ELNUM, NELEM), f(ESTIF, NELEM), f(ELOAD, NELEM);
    f(XYNODE, NPOIN), f(NDNUM, NPOIN), f(STRSUM, NPOIN), f(STRWGT, NPOIN), f(STRFIX, NPOIN);
    const int nvar = variables();
    f(ASDIS, nvar), f(TSDIS, nvar), f(DSDIS, nvar), f(REACT, nvar);
    f(NODF, NVFIX), f(CODF, NVFIX), f(FIXVAL, NVFIX), f(MATPRP, NMATS);
    f(PLNNOD, NNLOD), f(PLNVAL, NNLOD), f(PKNNOD, NNSTI), f(PKNVAL, NNSTI);
    f(PLDELM, NDLOD), f(PLDVAL, NDLOD), f(PKDELM, NDSTI), f(PKDVAL, NDSTI);
    f(PLCXY, NCLOD), f(PLCVAL, NCLOD), f(KELPTL, NCLOD), f(PKCXY, NCSTI), f(PKCVAL, NCSTI), f(KELPTK, NCSTI);
    f(PTSXY, NCTSTI), f(KELPTP, NCTSTI);
    f(PLEINT, NELOD), f(PLEVAL, NELOD), f(PKEINT, NESTI), f(PKEVAL, NESTI);
}

}  // namespace

void SLABSIZE(std::uintmax_t deck_chars, int& IERR) {
    SLABFREE();
    if (!counts_fit(deck_chars)) {
        IERR = IERR_PLATE;
        return;
    }
    try {
        plate_tables([](auto& t, int n) { t.size_to(n); });
    } catch (const std::bad_alloc&) {
        SLABFREE();
        DECKREFUSE("THE PLATE TABLES OF NELEM = " + std::to_string(NELEM) + " AND NPOIN = " + std::to_string(NPOIN) +
                " CANNOT BE ALLOCATED");
        IERR = IERR_PLATE;
    }
}

std::size_t SLABBYTES() {
    std::size_t bytes = 0;
    plate_tables([&](auto& t, int) { bytes += static_cast<std::size_t>(t.rows()) * t.row_bytes(); });
    return bytes;
}

void SLABFREE() {
    plate_tables([](auto& t, int) { t.release(); });
}

}  // namespace kesta
