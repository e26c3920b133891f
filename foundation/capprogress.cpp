// The progress lines of the rigid-cap solutions (foundation/capprogress.h).
// Writes the progress file.
#include "foundation/capprogress.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "foundation/capparts.h"
#include "input/progress.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/run_state.h"

namespace kesta {

// Picks one layout by the kind of line and of point, gathers the stepping values in the order that
// layout reads them, and writes them as one record. The progress file is opened and closed around
// each record, and the record is dropped when OPENPROG returns false.
void CAPPROGRESS(const CapSteps& s, CapLine line, const CapProgress& forms) {
    const CapLineForms& f = line == CapLine::Iteration ? forms.iteration
                            : line == CapLine::Step    ? forms.step
                                                       : forms.done;
    const bool plain = CAPPLAIN();
    const char* form = plain                                   ? f.plain
                       : KTGT == KTGT_LEVEL && f.level != nullptr ? f.level
                                                                  : f.point;
    if (form == nullptr) return;
    // Nine is the exact maximum, reached by an iteration outside the plain form: 4 leading items,
    // 2 for the point, the step, TCUR and the iteration number. Another add on that path needs a
    // larger array.
    std::array<fmt::Item, 9> items{};
    std::size_t n = 0;
    const auto add = [&](const auto& x) { items[n++] = fmt::make_item(x); };
    add(ILOAD);
    add(CAPCOUNT(s.kind));
    add(NTHMAX);
    add(NPROC);
    if (!plain) {
        add(IPOINT);
        add(ILOOP);
    }
    add(s.step);
    if (line == CapLine::Iteration) {
        add(s.tcur);
        add(s.iter);
    } else if (line == CapLine::Step) {
        add(s.tlast);
    }
    if (!OPENPROG()) return;
    fmt::write_items(io::F_PROGR, CAPLAYOUT(s.kind, form), std::span<const fmt::Item>(items.data(), n));
    CLOSEPROG();
}

}  // namespace kesta
