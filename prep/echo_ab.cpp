// Opening of the input echo (ECHOA) and table B, the pile cap options
// (ECHOB).  Writes, after table B, the cap width in use: the
// plan diagonal of the cap in 3-D analysis, or the equivalent diameter of an
// embedded cap when one is given (CAPWID); the width as read is kept in
// CAPWIDIN.
#include <array>
#include <cmath>

#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/labels.h"
#include "prep/echo.h"

namespace kesta {

namespace {
// Prints the opening of the input echo as formatted lines built from model values and unit labels.
// ECHOA only reads the model. ECHOB prints the cap as it was read and then settles CAPWID, so its
// last three statements must stay behind the table. It is meant to run once per input read: a
// second run would save the settled width in CAPWIDIN.
constexpr int E = io::F_ECHO;
}  // namespace

void ECHOA() {
    fmt::write(E, "(//)");
    fmt::write(E, "(///,16X,'*****',5X,'INPUT INFORMATION',5X,'*****')");
    std::array<fmt::Item, 20> words;
    // The title is taken as 80 characters in 20 words of 4, so w = 19 covers characters 76 to 79.
    for (int w = 0; w < 20; ++w) words[w] = fmt::make_item(TITLE.view().substr(4 * w, 4));
    fmt::write_items(E, "(//,5X,20A4)", words);
    fmt::write(E, "(/,5X,'ANALYSIS TYPE = ',I1,'D ANALYSIS',5X)", KANTYP);
    if (KBATDEP == 1) fmt::write(E, "(/,5X,'ADJUST DEPTH FOR BATTER PILES')");
    if (KGENLS == 1) {
        fmt::write(E, "(/,5X,'GENERATE LOAD-DISP (AND T-R) CURVES BASED ON',' SOIL PROFILE')");
        fmt::write(E, "(/,5X,'EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES')");
    }
    // A code outside 1 to 3 gives four blanks, which fill the A4 field.
    const char* system = IUNITS == 1 ? "ENGL" : IUNITS == 2 ? "METR" : IUNITS == 3 ? "OPEN" : "    ";
    fmt::write(E, "(/,5X,'UNITS SYSTEM  = ',A4)", system);
}

void ECHOB() {
    // A cap that takes no part in the analysis is still listed when its dimensions add up to more
    // than the threshold. Skipping the table does not skip the width assignments after it.
    if (KCAPPR >= 1 || CAPLEN + CAPWID + CAPTHK > double(1e-10f)) {
        fmt::write(E, "(///,5X,'* TABLE B *  PILE CAP OPTIONS')");
        fmt::write(E,
                   "(/,5X,'LENGTH,YY    ( ',A2,' ) = ',1P,G12.4,'   ',/,5X,'WIDTH, ZZ    ( ',A2,"
                   "' ) = ',G12.4,'   ',/,5X,'THICKNESS,XX ( ',A2,' ) = ',G12.4)",
                   ULLNG2, ENGDIV12(CAPLEN), ULLNG2, ENGDIV12(CAPWID), ULLNG2, ENGDIV12(CAPTHK));
        if (CAPDEQ > 0.0)
            fmt::write(E, "(5X,'EQ. DIAMETER ( ',A2,' ) = ',1P,G12.4)", ULLNG2, ENGDIV12(CAPDEQ));
        if (KCAPPR < 1) {
            fmt::write(E,
                       "(/,5X,'* PILE CAP DIMENSIONS ARE NOT CONSIDERED',/,5X,"
                       "'  FOR THE PILE GROUP ANALYSIS ',/)");
        } else {
            fmt::write(E,
                       "(/,5X,'* PILE CAP IS EMBEDDED AND PASSIVE EARTH',/,5X,"
                       "'  RESISTANCE IN FRONT OF PILE CAP WILL ','BE CONSIDERED',/)");
            // Method and soil model are listed for 2 alone; other values from 1 up get just the
            // note above.
            if (KCAPPR == 2) {
                if (KCAPPM != 0) {
                    fmt::write(E, "(5X,'- USING EQUIVALENT LATERAL SPRING')");
                    fmt::write(E, "(5X,'  INCREMENTS = ',I5)", CAPINC);
                } else {
                    fmt::write(E, "(5X,'- USING EQUIVALENT LATERAL LOAD')");
                }
                if (KCAPMOD == 0) {
                    fmt::write(E, "(5X,'- USE SOIL MODEL FROM SOIL DATA')");
                } else if (KCAPMOD == 1) {
                    fmt::write(E, "(5X,'- USE FHD MODEL BASED ON SOIL ','PARAMETERS')");
                } else {
                    fmt::write(E, "(5X,'- USE FHD MODEL, PARAMETERS:    ')");
                    fmt::write(E,
                               "(5X,'  K50    (',A3,'/',A2,'/',A2,') = ',1P,G12.4,'   ',/,5X,"
                               "'  F ULT  (',A3,'/',A2,')    = ',G12.4,'   ',/,5X,"
                               "'  Y MAX  (',A2,')        = ',G12.4)",
                               ULFRC3, ULLEN2, ULLEN2, CAPK50, ULFRC3, ULLEN2, CAPFULT, ULLEN2,
                               CAPYMAX);
                }
            }
        }
    }
    CAPWIDIN = CAPWID;
    // With width 3 and length 4 the diagonal is 5; in 2-D the width stays as read.
    if (KANTYP == 3) CAPWID = std::sqrt(CAPWID * CAPWID + CAPLEN * CAPLEN);
    // Comes after the diagonal so that a given diameter wins in 3-D too. With KCAPPR below 1 the
    // diameter can be printed above but does not replace the width.
    if (KCAPPR >= 1 && CAPDEQ > 0.0) CAPWID = CAPDEQ;
}

}  // namespace kesta
