// The rows of the rigid-cap results pass (foundation/capresults.h).
// Writes the files it is given, the summary scratch and graphics files.
#include "foundation/capresults.h"

#include "input/units.h"

namespace kesta {

// Supplies the headings and row writers that the results pass shares between the two cap
// solutions. CAPGRPHEAD returns one of four format literals, chosen by dims and KGRPF, so the
// caller owns nothing. The row functions write value by value and end the record themselves; a
// title or column head must therefore be written before the call.
const char* CAPGRPHEAD(int dims) {
    if (dims == 3)
        return KGRPF == 3
                   ? "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z "
                     "DIRECTIONS',/,7X,'USING A PREDEFINED MOVEMENT',7X,'                                 "
                     "',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)"
                   : "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z "
                     "DIRECTIONS',/,7X,'ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF PILE CAP "
                     "DISPLACEMENTS',/,7X,'                                 ',/,7X,'     GROUP NO     "
                     "P-FACTOR     Y-FACTOR        ',/)";
    return KGRPF == 3
               ? "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS',/,7X,'USING "
                 "A PREDEFINED MOVEMENT',7X,'                                 ',/,7X,'     "
                 "GROUP NO     P-FACTOR     Y-FACTOR        ',/)"
               : "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS',/,7X,'"
                 "ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF PILE CAP "
                 "DISPLACEMENTS',/,7X,'                                 ',/,7X,'     "
                 "GROUP NO     P-FACTOR     Y-FACTOR        ',/)";
}

void CAPROW3(int file, int lead, int w, double a, double b, double c) {
    WRBLNK(file, lead);
    WRREAL(file, w, 5, a);
    WRREAL(file, w, 5, b);
    WRREAL(file, w, 5, c);
    WREOL(file);
}

// The flag covers the whole row: forces go through KIPDIV value by value, displacements are
// written as they stand, so the two cannot share a row.
void CAPSCRATCHROW(std::span<const double> v, bool forces) {
    WRBLNK(io::F_SUMSC, 7);
    for (double x : v) WRREAL(io::F_SUMSC, 15, 5, forces ? KIPDIV(x) : x);
    WREOL(io::F_SUMSC);
}

// The five blanks follow the last value too, giving 23 columns a value: 69 for three components,
// 138 for six. The passive row in CAPRESULTS puts them only between values.
void CAPGRAPHROW(std::span<const double> v) {
    for (double x : v) {
        WRREAL(io::F_GRAPH, 18, 8, x);
        WRBLNK(io::F_GRAPH, 5);
    }
    WREOL(io::F_GRAPH);
}

}  // namespace kesta
