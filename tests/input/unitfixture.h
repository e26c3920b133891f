// The unit set-up of a run for the tests of the writers: the unit words,
// the unit labels they give and, for an analysis type, the column heads of
// the pile tables.
#pragma once

#include "input/units.h"
#include "model/input.h"

namespace kesta::test {

// iunits 1 English, 2 SI; kips 1 forces in kips (English units); kantyp 2 or
// 3 also sets the analysis type and its column heads (0 leaves both).
inline void units(int iunits, int kips, int kantyp = 0) {
    IUNITS = iunits;
    KKIPS = kips;
    if (kantyp != 0) KANTYP = kantyp;
    UNITLBL(iunits == 2 ? -1 : 1, kips);
    if (kantyp != 0) COLHEAD(kantyp);
}

}  // namespace kesta::test
