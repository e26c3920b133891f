// The plate model's file list "kslab.dat": the five plate file names and
// the record of each.  Writes nothing into the model tables.
//
// The names are the run's results-file name (record 7 of "Names.dat") with
// its extension, the part after the last '.' of the name's last path
// component, replaced by one of the plate model's own (appended when the
// name has none):
//
//   slot 1  keyword model file       .fck
//   slot 2  plate deck               .fcd
//   slot 3  printed plate results    .fcr
//   slot 4  plate step results       .fcs
//   slot 5  plate log                .fcl
//
// so they differ from one another and from the run's files, whose
// extensions are others.  The list holds each name in 75 characters: a
// longer name, and a name equal to one of the run's file names (an input
// data file that happens to carry a plate extension), are refused with
// IERR_PLATE before the list is written.
#include <array>
#include <string>
#include <string_view>

#include "flexcap/flexcap.h"
#include "input/endcodes.h"
#include "input/names.h"
#include "io/files.h"
#include "io/format.h"
#include "model/run_state.h"

namespace kesta {

namespace {

constexpr int NAME_WIDTH = 75;
constexpr std::array<std::string_view, 5> PLATE_EXT = {".fck", ".fcd", ".fcr", ".fcs", ".fcl"};

std::string with_extension(std::string_view base, std::string_view ext) {
    const std::size_t slash = base.find_last_of("/\\");
    const std::size_t dot = base.find_last_of('.');
    const bool has_ext = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(has_ext ? base.substr(0, dot) : base) + std::string(ext);
}

// Whether the name is that of a file of "Names.dat" (io::RUN_FILES).
bool names_a_run_file(const std::string& name) {
    for (const io::RunFile& file : io::RUN_FILES)
        if (NAMEITEM(file.unit)->trimmed() == name) return true;
    return false;
}

void refuse(const char* why, const std::string& name, int& IERR) {
    fmt::write(io::F_RUNTM, "(/,' *** PLATE FILE ',A,': ',A)", why, name);
    IERR = IERR_PLATE;
}

// A file number that no open file holds.
int free_unit() {
    for (int u = 40; u <= io::MAX_FILE_NO; ++u)
        if (!io::is_open(u)) return u;
    return 0;
}

}  // namespace

void SLABNAMES(Text<256>& deck, Text<256>& keyword, int& IERR) {
    std::array<std::string, 5> names;
    for (std::size_t k = 0; k < names.size(); ++k) {
        names[k] = with_extension(FRESLT.trimmed(), PLATE_EXT[k]);
        if (names[k].size() > NAME_WIDTH) return refuse("NAME LONGER THAN 75 CHARACTERS", names[k], IERR);
        if (names_a_run_file(names[k])) return refuse("NAME IS A FILE OF THE RUN", names[k], IERR);
    }

    const int unit = free_unit();
    if (unit == 0 || !io::open_output(unit, io::SLAB_LIST)) return refuse("LIST CANNOT BE WRITTEN", io::SLAB_LIST, IERR);
    for (const std::string& name : names) fmt::write(unit, "(A75)", Text<NAME_WIDTH>(name));
    io::close_unit(unit);

    keyword.set(names[0]);
    deck.set(names[1]);
}

}  // namespace kesta
