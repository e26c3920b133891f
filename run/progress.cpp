// Progress messages (file 21) and stop-request polls (file 22).  Writes
// KSTOP; reads the names FPROGR and FSTOP.
#include "run/progress.h"

#include "io/rdfree.h"
#include "model/run_state.h"

namespace kesta {

bool OPENPROG() {
    if (FPROGR.blank()) return false;
    return io::open_unit(io::F_PROGR, FPROGR.trimmed());
}

void WRPROG(std::initializer_list<std::string_view> records) {
    if (!OPENPROG()) return;
    for (std::string_view record : records) {
        io::put(io::F_PROGR, record);
        io::end_record(io::F_PROGR);
    }
    io::close_unit(io::F_PROGR);
}

bool POLLSTOP() {
    KSTOP = 0;
    if (FSTOP.blank() || !io::open_unit(io::F_STOP, FSTOP.trimmed())) return false;
    int value = 0;
    io::ReadError err;
    if (io::RDFREE(io::F_STOP, err, value)) KSTOP = value;
    io::close_unit(io::F_STOP);
    return KSTOP == 1;
}

}  // namespace kesta
