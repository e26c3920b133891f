// The plate model's file list "kslab.dat": the five plate file names and
// the record of each.  Writes nothing into the model tables.
//
// The names are the run's results-file name (record 7 of "Names.dat") with
// its extension replaced by one of the plate model's own (io::PLATE_FILES):
//
//   slot 1  keyword model file       .fck
//   slot 2  plate deck               .fcd
//   slot 3  printed plate results    .fcr
//   slot 4  plate step results       .fcs
//   slot 5  plate log                .fcl
//
// The list holds each name in 75 characters: a longer name is refused with
// IERR_PLATE before the list is written.  So is a name of a file that the
// run already uses, by the file itself (io::same_file: any spelling, a
// symbolic or a hard link): the file of a record of "Names.dat" (an input
// data file that carries a plate extension, a link to the results), a file
// written by a fixed name in the run directory, or an earlier plate file.
// The refusal, in the runtime log, names both uses; no plate file is
// written.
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
constexpr std::size_t NSLOTS = io::PLATE_FILE_COUNT;

// The use of the run that plate file `k` shares its file with, as the
// runtime log names it ("" when none): a record of "Names.dat", a fixed
// file, an earlier plate file.
std::string other_use(const std::array<std::string, NSLOTS>& names, std::size_t k) {
    const io::FileId id = io::file_id(names[k]);
    for (const io::RunFile& file : io::RUN_FILES) {
        const std::string_view name = NAMEITEM(file.unit)->trimmed();
        if (!name.empty() && io::same_file(id, io::file_id(name)))
            return "THE FILE OF RECORD " + std::to_string(file.record) + " OF NAMES.DAT " + fmt::quoted(name);
    }
    for (const io::FixedFile& fixed : io::FIXED_FILES)
        if (io::same_file(id, io::file_id(fixed.name))) return std::string(fixed.what) + " " + fmt::quoted(fixed.name);
    for (std::size_t j = 0; j < k; ++j)
        if (io::same_file(id, io::file_id(names[j])))
            return std::string(io::PLATE_FILES[j].what) + " " + fmt::quoted(names[j]);
    return {};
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
    std::array<std::string, NSLOTS> names;
    for (std::size_t k = 0; k < names.size(); ++k) {
        names[k] = io::plate_name(FRESLT.trimmed(), io::PLATE_FILES[k]);
        if (names[k].size() > NAME_WIDTH) return refuse("NAME LONGER THAN 75 CHARACTERS", names[k], IERR);
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string other = other_use(names, k);
        if (other.empty()) continue;
        fmt::write(io::F_RUNTM, "(/,' *** PLATE FILE ',A,' (',A,') IS ALSO ',A)", fmt::quoted(names[k]),
                   io::PLATE_FILES[k].what, other);
        IERR = IERR_PLATE;
        return;
    }

    const int unit = free_unit();
    if (unit == 0 || !io::open_output(unit, io::SLAB_LIST)) return refuse("LIST CANNOT BE WRITTEN", io::SLAB_LIST, IERR);
    for (const std::string& name : names) fmt::write(unit, "(A75)", Text<NAME_WIDTH>(name));
    io::close_unit(unit);

    keyword.set(names[0]);
    deck.set(names[1]);
}

}  // namespace kesta
