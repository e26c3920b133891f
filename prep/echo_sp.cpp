// Table E of the input echo, last part: the properties of the elastic and of
// the nonlinear cross sections, and the section table (ECHOSP).
//
// Writes, for every section s of every input property p, the section table
// columns SDIAT/B, SAREAT/B, SI1T/B, SI2T/B (a default circular inertia where
// none is given), SGJT/B, SMNT/B, SVNT/B, SEI1T/B, SEI2T/B and ISECK.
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

// SECVAL columns of the top values; the bottom value is 18 columns on.
constexpr int C_DIA = 1, C_AREA = 10, C_I1 = 11, C_I2 = 12, C_GJ = 14, C_MN = 15, C_VN = 16;
constexpr int BOT = 18;

// Elastic rows: the top (b = 0) or bottom (b = BOT) values of section n.
void elastic_values_2d(int n, int b) {
    for (double v : {SIMUL1E3(SECVAL(n, C_DIA + b)), SIMUL1E6(SECVAL(n, C_AREA + b)),
                     SIMUL1E12(SECVAL(n, C_I1 + b)), KIPDIV(SECVAL(n, C_MN + b)),
                     KIPDIV(SECVAL(n, C_VN + b))})
        WRREAL(E, 14, 5, v);
    WREOL(E);
}

void elastic_values_3d(int n, int b) {
    for (double v : {SIMUL1E3(SECVAL(n, C_DIA + b)), SIMUL1E6(SECVAL(n, C_AREA + b)),
                     SIMUL1E12(SECVAL(n, C_I1 + b)), SIMUL1E12(SECVAL(n, C_I2 + b))})
        WRREAL(E, 12, 4, v);
    WRBLNK(E, 1);
    for (double v : {KIPDIV(SECVAL(n, C_GJ + b)), KIPDIV(SECVAL(n, C_MN + b)),
                     KIPDIV(SECVAL(n, C_VN + b))})
        WRREAL(E, 12, 4, v);
    WREOL(E);
}

// A table heading: the 2-D and the 3-D layouts take the same unit labels
// (the 3-D one with the second inertia and GJ).
void heading(const char* layout2d, const char* layout3d) {
    if (KANTYP == 2)
        fmt::write(E, layout2d, ULSHT2, ULSHT2, ULPOW, ULTWO, ULSHT2, ULPOW, ULFOUR, ULCAP3, ULDASH,
                   ULLEN2, ULCAP3);
    else
        fmt::write(E, layout3d, ULSHT2, ULSHT2, ULPOW, ULTWO, ULSHT2, ULPOW, ULFOUR, ULSHT2, ULPOW,
                   ULFOUR, ULCAP3, ULDASH, ULLEN2, ULPOW, ULTWO, ULCAP3, ULDASH, ULLEN2, ULCAP3);
}

void elastic_table() {
    fmt::write(E, "(/,5X,'         ELASTIC SECTIONS         ')");
    const bool two_d = KANTYP == 2;
    heading("(/,5X,'  SECT',11X,'DIAM,',A2,5X,'AREA,',A2,A2,A1,4X,'  I,',A2,A2,A1,4X,"
            "' Mn,',A3,A1,A2,5X,' Vn,',A3)",
            "(/,2X,'  SECT',9X,'DIAM,',A2,3X,'AREA,',A2,A2,A1,2X,' Iz,',A2,A2,A1,3X,"
            "' Iy,',A2,A2,A1,2X,' GJ,',A3,A1,A2,A2,A1,2X,' Mn,',A3,A1,A2,3X,' Vn,',A3)");
    for (int n = 1; n <= NSECTI; ++n) {
        if (SECNLF(n) != 0) continue;
        const bool tapered = SECTAP(n) != 0;
        WRBLNK(E, two_d ? 5 : 2);
        WRINT(E, 5, n);
        WRBLNK(E, 1);
        if (tapered) {
            WRBLNK(E, 1);
            WRA3(E, "TOP");
            if (two_d) WRBLNK(E, 1);
        } else {
            WRBLNK(E, two_d ? 5 : 4);
        }
        if (two_d) elastic_values_2d(n, 0);
        else elastic_values_3d(n, 0);
        if (SECTAP(n) >= 1) {
            WRBLNK(E, two_d ? 11 : 8);
            WRBLNK(E, 1);
            WRA3(E, "BOT");
            if (two_d) {
                WRBLNK(E, 1);
                elastic_values_2d(n, BOT);
            } else {
                elastic_values_3d(n, BOT);
            }
        }
    }
}

void nonlinear_table() {
    fmt::write(E, "(/,5X,'         NONLINEAR SECTIONS       ')");
    const bool two_d = KANTYP == 2;
    heading("(/,5X,'  SECT',11X,'DIAM,',A2,5X,'AREA,',A2,A2,A1,4X,'  I,',A2,A2,A1,4X,"
            "' EI INDEX ',4X,' Mn,',A3,A1,A2,5X,' Vn,',A3)",
            "(/,2X,'  SECT',4X,'DIAM,',A2,2X,'AREA,',A2,A2,A1,1X,' Iz,',A2,A2,A1,2X,"
            "' Iy,',A2,A2,A1,1X,' GJ,',A3,A1,A2,A2,A1,2X,' EIz IND ',' EIy IND ',1X,"
            "' Mn,',A3,A1,A2,3X,' Vn,',A3)");
    for (int n = 1; n <= NSECTI; ++n) {
        if (SECNLF(n) != 1) continue;
        // A user-defined EI shows its own inertia where that axis has no set.
        const bool user = SECNLI(n, 0) == 10;
        const double i1 = user && SECNLI(n, 27) == 0 ? SECVAL(n, C_I1) : 0.0;
        const double i2 = user && SECNLI(n, 28) == 0 ? SECVAL(n, C_I2) : 0.0;
        const int set1 = user && SECNLI(n, 27) >= 1 ? SECNLI(n, 27) : 0;
        const int set2 = user && SECNLI(n, 28) >= 1 ? SECNLI(n, 28) : 0;
        if (two_d) {
            WRBLNK(E, 5);
            WRINT(E, 5, n);
            WRBLNK(E, 1);
            WRBLNK(E, 5);
            for (double v : {SIMUL1E3(SECVAL(n, C_DIA)), SIMUL1E6(SECVAL(n, C_AREA)), SIMUL1E12(i1)})
                WRREAL(E, 14, 5, v);
            WRBLNK(E, 5);
            WRINT(E, 5, set1);
            for (double v : {KIPDIV(SECVAL(n, C_MN)), KIPDIV(SECVAL(n, C_VN))}) WRREAL(E, 14, 5, v);
        } else {
            WRBLNK(E, 2);
            WRINT(E, 5, n);
            WRBLNK(E, 1);
            for (double v : {SIMUL1E3(SECVAL(n, C_DIA)), SIMUL1E6(SECVAL(n, C_AREA)), SIMUL1E12(i1),
                             SIMUL1E12(i2)})
                WRREAL(E, 11, 4, v);
            WRBLNK(E, 2);
            WRREAL(E, 11, 4, KIPDIV(SECVAL(n, C_GJ)));
            WRBLNK(E, 2);
            WRINT(E, 5, set1);
            WRBLNK(E, 4);
            WRINT(E, 5, set2);
            WRBLNK(E, 4);
            for (double v : {KIPDIV(SECVAL(n, C_MN)), KIPDIV(SECVAL(n, C_VN))}) WRREAL(E, 11, 4, v);
        }
        WREOL(E);
    }
}

// Inertia of a section, or that of a solid circle of diameter d when none
// is given.
double inertia(double given, double d) {
    if (given >= double(1e-10f)) return given;
    const double d2 = d * d;
    return d2 * (d2 * double(0.0491f));
}

void section_table() {
    for (int p = 1; p <= NPROPI; ++p) {
        for (int s = 1; s <= NSECT(p); ++s) {
            const int n = ISECNO(p, s);
            SAREAT(p, s) = SECVAL(n, C_AREA);
            SDIAT(p, s) = SECVAL(n, C_DIA);
            SGJT(p, s) = SECVAL(n, C_GJ);
            SMNT(p, s) = SECVAL(n, C_MN);
            SVNT(p, s) = SECVAL(n, C_VN);
            ISECK(p, s) = SECTAP(n);
            SI1T(p, s) = inertia(SECVAL(n, C_I1), SDIAT(p, s));
            SI2T(p, s) = inertia(SECVAL(n, C_I2), SDIAT(p, s));
            SEI1T(p, s) = SI1T(p, s) * SEMODT(p, s);
            SEI2T(p, s) = SI2T(p, s) * SEMODT(p, s);

            SAREAB(p, s) = SECVAL(n, C_AREA + BOT);
            SDIAB(p, s) = SECVAL(n, C_DIA + BOT);
            SGJB(p, s) = SECVAL(n, C_GJ + BOT);
            SMNB(p, s) = SECVAL(n, C_MN + BOT);
            SVNB(p, s) = SECVAL(n, C_VN + BOT);
            SI1B(p, s) = inertia(SECVAL(n, C_I1 + BOT), SDIAB(p, s));
            SI2B(p, s) = inertia(SECVAL(n, C_I2 + BOT), SDIAB(p, s));
            SEI1B(p, s) = SI1B(p, s) * SEMODB(p, s);
            SEI2B(p, s) = SI2B(p, s) * SEMODB(p, s);
        }
    }
}

}  // namespace

void ECHOSP() {
    fmt::write(E, "(/,5X,'* PILE CROSS SECTIONS PROPERTIES *')");
    int elastic = 0, nonlinear = 0;
    for (int n = 1; n <= NSECTI; ++n) {
        if (SECNLF(n) == 0) ++elastic;
        else ++nonlinear;
    }
    if (elastic > 0) elastic_table();
    if (nonlinear > 0) nonlinear_table();
    section_table();
}

}  // namespace kesta
