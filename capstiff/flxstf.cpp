// The flexibility method of the cap stiffness estimation: the headings of a
// flexibility DOF point with the placeholder records of a skipped DOF
// (DOFHDR), and the flexibility and stiffness matrices of every level read
// back from the flexibility scratch file (FLXSTF).  Writes the results,
// summary, graphics, status and flexibility scratch files and the runtime
// log; no table.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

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
#include "pile/matinv.h"

namespace kesta {

namespace {

// One record of the flexibility scratch file: the level number and up to seven values. DOFHDR
// passes ndof values, and read_level takes back the same count, so both must agree on ndof.
const char* const SCRATCH = "(5X,I5,2X,1P,7(G18.8,3X))";

// The third freedom depends on the model: a planar run has X, Y and the rotation about Z, so 3 is
// a moment there and a force in space. Freedom 6 takes the default branch.
const char* dof_label(int j, int kantyp) {
    switch (j) {
        case 1: return "FORCE X";
        case 2: return "FORCE Y";
        case 3: return kantyp == 2 ? "MOMENT Z" : "FORCE Z";
        case 4: return "MOMENT X";
        case 5: return "MOMENT Y";
        default: return "MOMENT Z";
    }
}

// Writable access to term (i,j), counted from 1, with leading dimension 6 for planar matrices too.
double& at(Mat6& A, int i, int j) { return A[static_cast<std::size_t>(CM(i, j, 6))]; }

// ---- unit tables ------------------------------------------------------------

void units_2d(int f, bool uncoupled) {
    fmt::write(f, "(/,4X,'UNITS')");
    // With the diagonal flexibilities alone there are no coupling terms, so a single line of units
    // for K11, K22 and K33 replaces the 3 x 3 table.
    if (uncoupled) {
        fmt::write(f, "(5X,'     ',3X,3(7X,'K',I1,I1,8X))", 1, 1, 2, 2, 3, 3);
        fmt::write(f, "(18X,A3,A1,A2,12X,A3,A1,A2,10X,A3,A1,A2,A1,A3)", ULCAP3, ULSLSH, ULLEN2,
                   ULCAP3, ULSLSH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULSLSH, ULRAD);
        return;
    }
    fmt::write(f, "(5X,' DOF ',4X,7(I9,9X))", 1, 2, 3);
    // The two force rows: per length for the translations, per rotation for the third column. The
    // moment row that follows has a plain force in its first two columns, since the length
    // cancels.
    for (int i = 1; i <= 2; ++i)
        fmt::write(f, "(5X,I5,4X,4X,A3,A1,A2,12X,A3,A1,A2,13X,A3,A1,A3)", i, ULCAP3, ULSLSH,
                   ULLEN2, ULCAP3, ULSLSH, ULLEN2, ULCAP3, ULSLSH, ULRAD);
    fmt::write(f, "(5X,I5,4X,6X,A3,15X,A3,11X,A3,A1,A2,A1,A3)", 3, ULCAP3, ULCAP3, ULCAP3, ULDASH,
               ULLEN2, ULSLSH, ULRAD);
}

// Same choice as in the plane. The coupled table is the one STFHDR prints as well, so a change in
// STFUNITS3 shows in both methods.
void units_3d(int f, bool uncoupled) {
    fmt::write(f, "(/,4X,'UNITS')");
    if (!uncoupled) {
        STFUNITS3(f);
        return;
    }
    fmt::write(f, "(2X,5X,6(9X,'K',I1,I1,3X))", 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6);
    fmt::write(f,
               "(11X,3X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A2,7X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,"
               "A3,A1,A2,A1,A3)",
               ULCAP3, ULSLSH, ULLEN2, ULCAP3, ULSLSH, ULLEN2, ULCAP3, ULSLSH, ULLEN2, ULCAP3,
               ULDASH, ULLEN2, ULSLSH, ULRAD, ULCAP3, ULDASH, ULLEN2, ULSLSH, ULRAD, ULCAP3, ULDASH,
               ULLEN2, ULSLSH, ULRAD);
}

// ---- stiffness tables of files 16 and 18 --------------------------------------

void stiffness_2d(Mat6& K, bool uncoupled) {
    // The off-diagonal terms are zero in the uncoupled case, so one record with the diagonal is
    // enough.
    if (uncoupled) {
        for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
            fmt::write(f, "(5X,'     ',3X,3(7X,'K',I1,I1,8X))", 1, 1, 2, 2, 3, 3);
            fmt::write(f, "(5X,5X,2X,$)");
            WRBLNK(f, 12);
            for (int j = 1; j <= 3; ++j) {
                WRREAL(f, 14, 5, KIPDIV(at(K, j, j)));
                WRBLNK(f, 4);
            }
            WREOL(f);
        }
        return;
    }
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)})
        fmt::write(f, "(5X,' DOF ',4X,7(I9,9X))", 1, 2, 3);
    // The file loop is inside the row loop, so row i goes to both files before row i+1 is started.
    for (int i = 1; i <= 3; ++i)
        for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
            fmt::write(f, "(5X,I5,2X,$)", i);
            WRBLNK(f, 2);
            for (int j = 1; j <= 3; ++j) {
                WRREAL(f, 14, 5, KIPDIV(at(K, i, j)));
                WRBLNK(f, 4);
            }
            WREOL(f);
        }
}

void stiffness_3d(Mat6& K, bool uncoupled) {
    // The diagonal on one line: 7 blanks, then 15 columns per value, the same pitch as the K11 to
    // K66 heading (9 + 3 + 3).
    if (uncoupled) {
        for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
            fmt::write(f, "(2X,5X,6(9X,'K',I1,I1,3X))", 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6);
            WRBLNK(f, 7);
            for (int j = 1; j <= 6; ++j) WRREAL(f, 15, 5, KIPDIV(at(K, j, j)));
            WREOL(f);
        }
        return;
    }
    STFTAB(K, 6);
}

// The not-estimated warning naming the flagged components (labels K11 ..),
// each followed by ", " and the last by two blanks.
void warning(int f, const Text<3> (&labels)[6], int nflag) {
    // Two items per component, the label and its separator, so 12 slots hold all six. With K22 and
    // K33 flagged, nflag is 2 and the four items read "K22", ", ", "K33" and two blanks. The span
    // is cut to 2 * nflag, so unused slots are not printed.
    fmt::Item items[12];
    for (int k = 0; k < nflag; ++k) {
        items[2 * k] = fmt::make_item(labels[k]);
        items[2 * k + 1] = fmt::make_item(k + 1 < nflag ? ", " : "  ");
    }
    fmt::write_items(f, "(/,5X,'WARNING : STIFFNESS VALUES FOR COMPONENT(S): ',6(A3,A2))",
                     std::span<const fmt::Item>(items, static_cast<std::size_t>(2 * nflag)));
    fmt::write(f,
               "(5X,'WERE NOT ESTIMATED SINCE THERE WAS ','NO CONVERGENCE ON PILE CAP ','OR "
               "APPLIED FORCE AT CAP IS ZERO',/,5X,'VALUE OF 1.0 IS PRINTED FOR THE "
               "STIFFNESS(ES)',/)");
}

// Flexibility matrix F of level m read back from the scratch file: column j
// from the m-th record of DOF point j, flagged when its own component is 1.0
// exactly.  False when the file cannot be read as far as the level needs.
bool read_level(int m, int nlev, int ndof, bool uncoupled, Mat6& F, bool (&flag)[7]) {
    if (!OPENUSE(io::F_FLXSC)) return false;
    bool ok = true;
    // The file is ordered by freedom, then by level: point j owns nlev consecutive records. Level
    // m of point j is therefore record (j-1)*nlev + m; with nlev 3, m 2 and j 2 that is record 5.
    // The count is by position, and the level number read is not checked.
    for (int j = 1; j <= ndof && ok; ++j) {
        int level = 0;
        Vec6 x{};
        io::ReadError err;
        // Each read overwrites x, so after m reads it holds the record of level m.
        for (int r = 1; r <= m && ok; ++r)
            ok = io::RDFREE(io::F_FLXSC, err, level,
                            std::span<double>(x.data(), static_cast<std::size_t>(ndof)));
        std::string skipped;
        // Steps over the remaining nlev - m records, which puts the next pass at the first record
        // of point j+1.
        for (int r = m + 1; r <= nlev && ok; ++r) ok = io::read_line(io::F_FLXSC, skipped);
        if (!ok) break;
        // The exact comparison works because the marker is written as 1.0, which the scratch
        // format and the read reproduce without rounding. DOFHDR writes it for a freedom without
        // load.
        flag[j] = x[static_cast<std::size_t>(j - 1)] == 1.0;
        for (int i = 1; i <= ndof; ++i) at(F, i, j) = 0.0;
        // Keeping the diagonal alone makes the later inverse simply 1/F(j,j) for each freedom.
        if (uncoupled) {
            at(F, j, j) = x[static_cast<std::size_t>(j - 1)];
        } else {
            for (int i = 1; i <= ndof; ++i) at(F, i, j) = x[static_cast<std::size_t>(i - 1)];
        }
    }
    // Reached after a failed read too, so the next level can open the file again from the start.
    io::close_unit(io::F_FLXSC);
    return ok;
}

}  // namespace

void DOFHDR(int /*mode*/, int j, int kantyp, int nlev, int ndof, const Vec6& P, int& skip) {
    skip = 0;
    const char* label = dof_label(j, kantyp);
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
        fmt::list(f);
        fmt::write(f, "(5X,'DOF   : ',I1,' (',A,')')", j, label);
    }
    fmt::write(io::F_GRAPH, "(5X,'CAP FLEX., ',I1,', ',A)", j, label);
    // The limit is the single-precision 1e-12 widened to double, and the test ignores the sign of
    // the force. A loaded freedom returns here with skip 0, after its headings only.
    if (std::fabs(P[static_cast<std::size_t>(j - 1)]) >= double(1e-12f)) return;

    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)})
        fmt::write(f, "(/,'             DOF NOT CONSIDERED',' SINCE APPLIED FORCE AT CAP IS ZERO')");
    for (int d = 1; d <= nlev; ++d) {
        fmt::write(io::F_STATUS, "(6X,'DOF : ',I5,' POINT : ',I5)", j, d);
        fmt::write(io::F_STATUS, "('    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO')");
    }
    // The unit column keeps the flexibility matrix invertible: freedom j adds nothing to the other
    // columns of its row's inverse diagonal, and K(j,j) comes out as 1.0. It is also the marker
    // that read_level looks for.
    Vec6 unit{};
    unit[static_cast<std::size_t>(j - 1)] = 1.0;
    for (int d = 1; d <= nlev; ++d) {
        // One record per level is required even for a skipped point, because read_level finds its
        // records by counting.
        fmt::write(io::F_FLXSC, SCRATCH, d,
                   fmt::each(std::span<const double>(unit.data(), static_cast<std::size_t>(ndof))));
        // The negative level number marks a point without a result, followed by a single zero.
        fmt::write(io::F_GRAPH, "(5X,I5,2X,$)", -d);
        WRBLNK(io::F_GRAPH, 2);
        WRREAL(io::F_GRAPH, 18, 8, 0.0);
        WREOL(io::F_GRAPH);
    }
    skip = 1;
}

void FLXSTF(int opt1, int opt2, int nlev, int ndof, int /*ld*/) {
    if (opt1 != 1) return;
    const bool uncoupled = opt2 == 1;
    const bool three_d = ndof == 6;
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)})
        fmt::write(f, "(/,/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
    for (int f : {int(io::F_GRAPH), int(io::F_RUNTM)})
        fmt::write(f, "(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
    io::flush_unit(io::F_RUNTM);
    // The writing of the scratch file must be finished here, since read_level opens it afresh for
    // every level and counts from its first record.
    io::close_unit(io::F_FLXSC);
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
        if (three_d) {
            units_3d(f, uncoupled);
        } else {
            units_2d(f, uncoupled);
        }
    }
    // Without levels the report ends after the headings and units.
    if (nlev <= 0) return;

    // Probes the output conversion with 1.0: a result below 0.1 means that printed forces are
    // scaled down, which the placeholder values have to make up for below.
    const bool kips = KIPDIV(1.0) < double(0.1f);
    for (int m = 1; m <= nlev; ++m) {
        // Matrix and flags are new for each level, so a component flagged at one level does not
        // stay flagged at the next.
        Mat6 F{};
        bool flag[7] = {};
        // A file that ends early leaves the columns not read at zero.
        (void)read_level(m, nlev, ndof, uncoupled, F, flag);
        Text<3> labels[6];
        int nflag = 0;
        for (int j = 1; j <= ndof; ++j) {
            if (!flag[j]) continue;
            const char digit = static_cast<char>('0' + j);  // j is a freedom, 1 to 6
            const char name[] = {'K', digit, digit};
            labels[nflag++].set(std::string_view(name, sizeof name));
        }

        // MATINV works in place on this copy, with order ndof but leading dimension 6, which is
        // how the terms are stored.
        Mat6 K = F;
        int singular = 0;
        MATINV(K, ndof, 6, singular);  // a singular level prints what the inversion left

        for (int f : {int(io::F_RESLT), int(io::F_SUMRY)})
            fmt::write(f, "(/,4X,'   N:',I5,'  FACTOR :',F10.4)", m, STIFPAR(m));
        fmt::write(io::F_GRAPH, "(4X,'   N:',I5,'  FACTOR :',F10.4)", m, STIFPAR(m));
        // In space the graphics record is written before the scaling below, so it takes the matrix
        // as inverted. That scaling turns a flagged 1.0 into 1000.0, which a division by 1000
        // prints as 1.0 again.
        if (three_d) STFGRAPH(K, ndof);
        // A component that was not estimated prints 1.0 after the kip division.
        if (kips)
            for (int j = 1; j <= ndof; ++j)
                if (flag[j]) at(K, j, j) *= 1000.0;
        if (three_d) {
            stiffness_3d(K, uncoupled);
        } else {
            stiffness_2d(K, uncoupled);
        }
        if (nflag > 0) {
            warning(io::F_SUMRY, labels, nflag);
            warning(io::F_RESLT, labels, nflag);
        }
        if (!three_d) STFGRAPH(K, ndof);
    }
}

}  // namespace kesta
