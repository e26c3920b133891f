// Report writers of the stiffness estimation called by the analysis loop:
// the headings and unit tables of the level method (STFHDR), and the
// load-displacement and flexibility-coefficient tables of a flexibility
// point read back from the stiffness scratch file (LDTABL).  Writes the
// results, summary and graphics files and the runtime log; no table.
#include <cstddef>

#include "capstiff/capstiff.h"
#include "capstiff/captab.h"
#include "input/names.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/rdfree.h"
#include "io/writers.h"
#include "model/control.h"
#include "model/labels.h"

namespace kesta {

namespace {

// The force label of both reports.
const Text<3>& force() { return ULCAP3; }

// Unit of every stiffness coefficient, rows 1 .. n.
void stiffness_units(int f, bool three_d) {
    // The planar table below has the pattern of STFUNITS3 with one rotation: rows 1 and 2 are
    // forces, row 3 is a moment.
    fmt::write(f, "(/,4X,'UNITS, STIFFNESS')");
    if (three_d) {
        STFUNITS3(f);
        return;
    }
    fmt::write(f, "(2X,'  DOF',6(I11,4X))", 1, 2, 3);
    for (int i = 1; i <= 2; ++i)
        fmt::write(f, "(2X,I5,3X,4X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A3)", i, force(), ULSLSH, ULLEN2,
                   force(), ULSLSH, ULLEN2, force(), ULSLSH, ULRAD);
    fmt::write(f, "(2X,I5,3X,6X,A3,12X,A3,8X,A3,A1,A2,A1,A3)", 3, force(), force(), force(),
               ULDASH, ULLEN2, ULSLSH, ULRAD);
}

// The freedom under load selects the layout: up to ipoint 3 in space and 2 in the plane the load
// is a force, above that a moment with a force-length unit. The displacement columns are the same
// either way.
void load_disp_heading(bool three_d, int ipoint) {
    const int f = io::F_RESLT;
    // The space layouts put the load and the six displacements on separate heading lines, as
    // load_disp_rows does with the values.
    if (three_d && ipoint <= 3) {
        fmt::write(f,
                   "(/,5X,'    N',5X,'FORCE,',A3,1X,/,5X,'     ',5X,'DISP X,',A2,1X,5X,'DISP Y,',"
                   "A2,1X,5X,'DISP Z,',A2,1X,5X,'ROT X,',A3,1X,5X,'ROT Y,',A3,1X,5X,'ROT Z,',A3)",
                   force(), ULLEN2, ULLEN2, ULLEN2, ULRAD, ULRAD, ULRAD);
    } else if (three_d) {
        fmt::write(f,
                   "(/,5X,'    N',2X,'MOMENT,',A3,A1,A2,/,5X,'     ',5X,'DISP X,',A2,1X,5X,"
                   "'DISP Y,',A2,1X,5X,'DISP Z,',A2,1X,5X,'ROT X,',A3,1X,5X,'ROT Y,',A3,1X,5X,"
                   "'ROT Z,',A3)",
                   force(), ULDASH, ULLEN2, ULLEN2, ULLEN2, ULLEN2, ULRAD, ULRAD, ULRAD);
    } else if (ipoint <= 2) {
        fmt::write(f,
                   "(/,5X,'    N',7X,'FORCE,',A3,5X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,"
                   "'ROTATION Z,',A3)",
                   force(), ULLEN2, ULLEN2, ULRAD);
    } else {
        fmt::write(f,
                   "(/,5X,'    N',5X,'MOMENT,',A3,A1,A2,3X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,"
                   "4X,'ROTATION Z,',A3)",
                   force(), ULDASH, ULLEN2, ULLEN2, ULLEN2, ULRAD);
    }
}

// Heading and unit line of the flexibility table on file f (columns S j ipoint).
void flexibility_heading(int f, bool three_d, int ipoint) {
    // Three items per column, the letter, the row and the loaded freedom, so six columns need 18.
    // For ipoint 2 in the plane the headings read S12, S22 and S32, that is, column 2 of the
    // flexibility matrix.
    fmt::Item items[18];
    const int n = three_d ? 6 : 3;
    const char s = 'S';
    int digits[6];
    for (int j = 1; j <= n; ++j) {
        digits[j - 1] = j;
        items[3 * (j - 1)] = fmt::make_item(s);
        items[3 * (j - 1) + 1] = fmt::make_item(digits[j - 1]);
        items[3 * (j - 1) + 2] = fmt::make_item(ipoint);
    }
    // A column is 15 places wide in the first format (9 + 3 + 3), the width of a space value in
    // flexibility_rows. It is 18 in the second, which equals the 14 places and 4 blanks of a
    // planar value.
    const char* head = three_d && f == io::F_RESLT ? "(/,5X,'    N',6(9X,A1,I1,I1,3X))"
                                                    : "(/,5X,'    N',2X,6(9X,A1,I1,I1,6X))";
    fmt::write_items(f, head, std::span<const fmt::Item>(items, static_cast<std::size_t>(3 * n)));
    // Units are displacement over load. A force gives length or rotation per force; a moment gives
    // length or rotation per force-length, which is why the later branches carry more labels.
    if (three_d && ipoint <= 3) {
        fmt::write(f,
                   "(1X,'       ',1X,7X,A2,A1,A3,2X,7X,A2,A1,A3,2X,7X,A2,A1,A3,2X,6X,A3,A1,A3,2X,"
                   "6X,A3,A1,A3,2X,6X,A3,A1,A3)",
                   ULLEN2, ULSLSH, force(), ULLEN2, ULSLSH, force(), ULLEN2, ULSLSH, force(), ULRAD,
                   ULSLSH, force(), ULRAD, ULSLSH, force(), ULRAD, ULSLSH, force());
    } else if (three_d) {
        fmt::write(f,
                   "(1X,'       ',1X,5X,A2,A1,A2,A1,A3,1X,5X,A2,A1,A2,A1,A3,1X,5X,A2,A1,A2,A1,A3,"
                   "1X,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3)",
                   ULLEN2, ULSLSH, ULLEN2, ULDASH, force(), ULLEN2, ULSLSH, ULLEN2, ULDASH, force(),
                   ULLEN2, ULSLSH, ULLEN2, ULDASH, force(), ULRAD, ULSLSH, ULLEN2, ULDASH, force(),
                   ULRAD, ULSLSH, ULLEN2, ULDASH, force(), ULRAD, ULSLSH, ULLEN2, ULDASH, force());
    } else if (ipoint <= 2) {
        fmt::write(f, "(5X,'     ',5X,5X,A2,A1,A3,7X,5X,A2,A1,A3,7X,4X,A3,A1,A3,7X)", ULLEN2,
                   ULSLSH, force(), ULLEN2, ULSLSH, force(), ULRAD, ULSLSH, force());
    } else {
        fmt::write(f,
                   "(5X,'     ',5X,4X,A2,A1,A2,A1,A3,9X,A2,A1,A2,A1,A3,8X,A3,A1,A2,A1,A3,8X)",
                   ULLEN2, ULSLSH, ULLEN2, ULDASH, force(), ULLEN2, ULSLSH, ULLEN2, ULDASH, force(),
                   ULRAD, ULSLSH, ULLEN2, ULDASH, force());
    }
}

// Called with m zero or negative. The sign is the failure mark, so level 3 stored as -3 is printed
// as 3.
void no_convergence(int f, int m) { fmt::write(f, "(5X,I5,5X,'NO CONVERGENCE ON PILE CAP')", -m); }

// Record A of a level: level number, load, n displacements.
bool read_a(int& m, double& P, std::span<double> u) {
    // A false return means the record could not be read. The callers take it as the end of the
    // table and not as an error.
    io::ReadError err;
    return io::RDFREE(io::F_STFSC, err, m, P, u);
}

void load_disp_rows(bool three_d, int ipoint, int nlev, int n) {
    // Each pass consumes two records, A with the load and displacements and B with the flexibility
    // coefficients. The rows follow the file, and the level number printed is the one read, not k.
    for (int k = 1; k <= nlev; ++k) {
        int m = 0;
        double P = 0.0;
        Vec6 u{};
        const std::span<double> us(u.data(), static_cast<std::size_t>(n));
        if (!read_a(m, P, us)) return;  // fewer levels on the file than the point ran
        if (m <= 0) {
            no_convergence(io::F_RESLT, m);
        } else if (three_d) {
            WRBLNK(io::F_RESLT, 5);
            WRINT(io::F_RESLT, 5, m);
            // The load alone is converted. Displacements and rotations carry no force unit and are
            // printed as stored.
            WRREAL(io::F_RESLT, 15, 5, KIPDIV(P));
            WREOL(io::F_RESLT);
            WRBLNK(io::F_RESLT, 10);
            for (double x : us) WRREAL(io::F_RESLT, 15, 5, x);
            WREOL(io::F_RESLT);
        } else {
            fmt::write(io::F_RESLT, "(5X,I5,2X,$)", m);
            WRBLNK(io::F_RESLT, 5);
            WRREAL(io::F_RESLT, 14, 5, KIPDIV(P));
            WREOL(io::F_RESLT);
            // The displacements start a second line, indented past the load.
            WRBLNK(io::F_RESLT, 29);
            for (double x : us) {
                WRREAL(io::F_RESLT, 14, 5, x);
                WRBLNK(io::F_RESLT, 4);
            }
            WREOL(io::F_RESLT);
        }
        // Written for failed levels too, where m keeps its minus sign on the graphics file.
        fmt::write(io::F_GRAPH, "(5X,I5,2X,$)", m);
        WRBLNK(io::F_GRAPH, 2);
        // The load goes out in internal units here, unlike on the results file.
        WRREAL(io::F_GRAPH, 18, 8, P);
        WRBLNK(io::F_GRAPH, 4);
        // The displacement in the direction of the load comes first, so that each record starts
        // with a point of the load-displacement curve. It appears again among the full set that
        // follows.
        WRREAL(io::F_GRAPH, 18, 8, u[static_cast<std::size_t>(ipoint - 1)]);
        WRBLNK(io::F_GRAPH, 4);
        for (double x : us) {
            WRREAL(io::F_GRAPH, 18, 8, x);
            WRBLNK(io::F_GRAPH, 4);
        }
        WREOL(io::F_GRAPH);
        // Record B is read only to step over it. Without this the next pass would take the
        // coefficients as a load and its displacements.
        int mb = 0;
        Vec6 c{};
        io::ReadError err;
        if (!io::RDFREE(io::F_STFSC, err, mb, std::span<double>(c.data(), us.size()))) return;
    }
}

// Second pass over the same pairs of records, this time keeping B and giving up A. An incomplete
// pair ends the table without a row.
void flexibility_rows(bool three_d, int nlev, int n) {
    for (int k = 1; k <= nlev; ++k) {
        int m = 0;
        Vec6 c{};
        const std::span<double> cs(c.data(), static_cast<std::size_t>(n));
        io::ReadError err;
        // Record A is read into the values of record B, which replaces them.
        if (!io::RDFREE(io::F_STFSC, err, m, cs) || !io::RDFREE(io::F_STFSC, err, m, cs)) return;
        for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
            // The level number tested is that of record B, the last one read. A level without
            // convergence gets its message on both files.
            if (m <= 0) {
                no_convergence(f, m);
            } else if (three_d) {
                WRBLNK(f, 5);
                WRINT(f, 5, m);
                // A flexibility has the force in its denominator, so it takes KIPMUL where loads
                // and stiffnesses take KIPDIV.
                for (double x : cs) WRREAL(f, 15, 5, KIPMUL(x));
                WREOL(f);
            } else {
                fmt::write(f, "(5X,I5,2X,$)", m);
                WRBLNK(f, 5);
                for (double x : cs) {
                    WRREAL(f, 14, 5, KIPMUL(x));
                    WRBLNK(f, 4);
                }
                WREOL(f);
            }
        }
    }
}

// Closing first makes the pass start at the first record, whatever was written or read before. The
// flag is cleared before the attempt, so a failed open leaves 0 and the caller skips its rows.
void reopen_scratch(int& openflag) {
    io::close_unit(io::F_STFSC);
    openflag = 0;
    if (OPENUSE(io::F_STFSC)) openflag = 1;
}

}  // namespace

void STFHDR(int basis, int kantyp) {
    // A kantyp of 2 means the planar model; any other value is handled as space.
    const bool three_d = kantyp != 2;
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)})
        fmt::write(f, "(/,/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
    fmt::write(io::F_GRAPH, "(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
    fmt::write(io::F_RUNTM, "(/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
    // Pushes the heading out to the runtime log at once instead of leaving it in the buffer.
    io::flush_unit(io::F_RUNTM);
    // Both texts have the same length, so the choice of basis does not shift the line.
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)})
        fmt::write(f, basis == 0 ? "(5X,'- BASED ON TOTAL APPLIED LOAD  ')"
                                 : "(5X,'- BASED ON TARGET DEFLECTION   ')");
    fmt::write(io::F_RESLT, "(/,4X,'UNITS, LOAD AND DISP')");
    // A row of load units and a row of displacement units per file. In space these are three
    // forces and three moments, then three lengths and three rotations; in the plane, two and one
    // of each.
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
        if (three_d) {
            fmt::write(f,
                       "(2X,' LOAD',3X,6X,A3,6X,6X,A3,6X,6X,A3,6X,4X,A3,A1,A2,5X,4X,A3,A1,A2,5X,4X,"
                       "A3,A1,A2,5X)",
                       force(), force(), force(), force(), ULDASH, ULLEN2, force(), ULDASH, ULLEN2,
                       force(), ULDASH, ULLEN2);
            fmt::write(f,
                       "(2X,' DISP',3X,6X,A2,7X,6X,A2,7X,6X,A2,7X,6X,A3,6X,6X,A3,6X,6X,A3,6X)",
                       ULLEN2, ULLEN2, ULLEN2, ULRAD, ULRAD, ULRAD);
        } else {
            fmt::write(f, "(2X,' LOAD',3X,6X,A3,6X,6X,A3,6X,4X,A3,A1,A2,5X)", force(), force(),
                       force(), ULDASH, ULLEN2);
            fmt::write(f, "(2X,' DISP',3X,6X,A2,7X,6X,A2,7X,6X,A3,6X)", ULLEN2, ULLEN2, ULRAD);
        }
    }
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) stiffness_units(f, three_d);
}

void LDTABL(int kstest, int ipoint, int nlev, int kantyp, int n, int& openflag) {
    // Returns before openflag is touched, so for other tests the caller's flag and the scratch
    // file stay as they were.
    if (kstest != KSTEST_FLEXIBILITY) return;
    const bool three_d = kantyp != 2;
    // The file is read twice because one pass goes through both records of every level, while the
    // two tables have to be printed one after the other.
    reopen_scratch(openflag);
    load_disp_heading(three_d, ipoint);
    // The heading is already out at this point, so a scratch file that does not open leaves a
    // table without rows.
    if (openflag == 1) load_disp_rows(three_d, ipoint, nlev, n);
    io::close_unit(io::F_STFSC);
    openflag = 0;

    // This table goes to the results and summary files, whereas the load-displacement table above
    // goes to the results file and the graphics file.
    flexibility_heading(io::F_RESLT, three_d, ipoint);
    flexibility_heading(io::F_SUMRY, three_d, ipoint);
    // Starts again at level 1 for the coefficients. The close and the cleared flag at the end hold
    // whether or not this open succeeds.
    reopen_scratch(openflag);
    if (openflag == 1) flexibility_rows(three_d, nlev, n);
    io::close_unit(io::F_STFSC);
    openflag = 0;
}

}  // namespace kesta
