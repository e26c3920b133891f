// Progress messages (file 21) and stop-request polls (file 22).  Writes
// KSTOP; reads the names FPROGR and FSTOP.  A poll reads at most the first
// io::LINE_LIMIT characters of the stop-request file.
#include "input/progress.h"

#include <cstddef>
#include <string>

#include "io/files.h"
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

namespace {

// The lines of the stop-request file, at most io::LINE_LIMIT characters in
// all: a request is the one value the front end writes, and a source that
// never ends (a device, a pipe fed without end) must not hold the run.
class StopLines final : public io::LineSource {
public:
    bool next(std::string& line) override {
        if (!io::read_line(io::F_STOP, line)) return false;
        read_ += line.size() + 1;
        return read_ <= io::LINE_LIMIT;
    }
    int line_number() const override { return io::line_number(io::F_STOP); }

private:
    std::size_t read_ = 0;
};

}  // namespace

bool POLLSTOP() {
    KSTOP = 0;
    if (FSTOP.blank() || !io::open_unit(io::F_STOP, FSTOP.trimmed())) return false;
    int value = 0;
    io::ReadError err;
    StopLines lines;
    if (io::RDFREE(lines, err, value)) KSTOP = value;
    io::close_unit(io::F_STOP);
    return KSTOP == 1;
}

}  // namespace kesta
