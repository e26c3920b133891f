// Table E of the input echo, first half: pile properties and their sections
// (ECHOE).
//
// Writes, for every input property p: NSECT, NINCR, PLEN, KPTYPE and the
// section rows ISECNO, SECTOP, SECBOT, SEMODT, SEMODB, MPSET1, MPSET2 (the
// whole section row of p is cleared first, so nothing of an earlier run in
// the same process remains); and the moment-curvature set numbers of the
// generated sets, SECNLI(n,27) and SECNLI(n,28) of the nonlinear cross
// sections of types 1 to 9, numbered after the user sets in cross-section
// order (one set per section in 2-D, one per bending axis in 3-D).
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/piles.h"
#include "model/working.h"
#include "prep/echo.h"

namespace kesta {

namespace {

constexpr int E = io::F_ECHO;

void clear_sections(int p) {
    for (auto* t : {&SECBOT, &SDIAT, &SDIAB, &SAREAT, &SAREAB, &SI1T, &SI1B, &SI2T, &SI2B, &SGJT,
                    &SGJB, &SMNT, &SMNB, &SVNT, &SVNB, &SEMODT, &SEMODB, &SEI1B, &SEI2B, &SDEP1,
                    &SDEP2})
        t->row(p).fill(0.0);
    for (auto* t : {&SECTOP, &SEI1T, &SEI2T}) t->row(p).fill(0.0);
    for (auto* t : {&MPSET1, &MPSET2, &ISTYP, &ISECNO, &ISECK}) t->row(p).fill(0);
}

void fill_properties() {
    for (int p = 1; p <= NPROPI; ++p) {
        clear_sections(p);
        NSECT(p) = PRNSEC(p);
        NINCR(p) = PRNINC(p);
        PLEN(p) = PRLEN(p);
        KPTYPE(p) = PRTYPE(p);
        for (int s = 1; s <= NSECT(p); ++s) {
            ISECNO(p, s) = PRSNUM(p, s);
            SECTOP(p, s) = PRSTOP(p, s);
            SECBOT(p, s) = PRSBOT(p, s);
        }
    }
}

void print_properties() {
    fmt::write(E,
               "(///,5X,'* TABLE E *   PILE GEOMETRY AND PROPERTIES ',/,5X,"
               "'              PILE TYPE = 1 - DRIVEN PILE',/,5X,"
               "'                        = 2 - DRILLED SHAFT')");
    fmt::write(E, "(/,7X,'PROP  ',' SECTS ','  INC  ','   PILE TYPE',6X,'LENGTH,',A3,4X)", ULLNG3);
    for (int p = 1; p <= NPROPI; ++p) {
        WRBLNK(E, 5);
        WRINT(E, 5, p);
        WRINT(E, 7, NSECT(p));
        WRINT(E, 8, NINCR(p));
        WRINT(E, 11, KPTYPE(p));
        WRBLNK(E, 3);
        WRREAL(E, 16, 4, ENGDIV12(PLEN(p)));
        WREOL(E);
    }
    fmt::write(E, "(/,5X,'* PILE SECTIONS *')");
    fmt::write(E, "(/,7X,'PROP    ','SECT',6X,'FROM,',A2,9X,'TO,',A2,4X,'CROSS SECT',2X)", ULLNG2,
               ULLNG2);
    for (int p = 1; p <= NPROPI; ++p) {
        for (int s = 1; s <= NSECT(p); ++s) {
            WRBLNK(E, 5);
            WRINT(E, 5, p);
            WRINT(E, 8, s);
            WRBLNK(E, 1);
            WRREAL(E, 14, 5, ENGDIV12(SECTOP(p, s)));
            WRREAL(E, 15, 5, ENGDIV12(SECBOT(p, s)));
            WRINT(E, 8, ISECNO(p, s));
            WREOL(E);
        }
    }
}

void number_generated_sets() {
    int m = NUMPST;
    for (int n = 1; n <= NSECTI; ++n) {
        if (SECNLF(n) != 1 || SECNLI(n, 0) == 10) continue;
        SECNLI(n, 27) = ++m;
        if (KANTYP == 3) SECNLI(n, 28) = ++m;
    }
}

void section_moduli() {
    for (int p = 1; p <= NPROPI; ++p) {
        for (int s = 1; s <= NSECT(p); ++s) {
            const int n = ISECNO(p, s);
            if (SECNLF(n) != 0) {
                MPSET1(p, s) = SECNLI(n, 27);
                MPSET2(p, s) = SECNLI(n, 28);
            }
            SEMODT(p, s) = SECVAL(n, 17);
            SEMODB(p, s) = SECVAL(n, 35);
        }
    }
}

}  // namespace

void ECHOE() {
    fill_properties();
    print_properties();
    number_generated_sets();
    section_moduli();
}

}  // namespace kesta
