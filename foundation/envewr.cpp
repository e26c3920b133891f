// The result writers of an analysed point and of the envelopes.  For every
// pile one section writes the graphics results file (section 0) and the
// other the envelope scratch file and results file (section 1); the piles
// are formatted in parallel and their records written in pile order; the
// summary tables then read the scratch file back.  The pile loop polls the
// stop request as the pile solutions do (LoopStopPoll), and once more before
// the summary tables: a request ends the writing with IERR_STOPPED in the
// status word, the envelope without its status line.  Also the
// equivalent-stiffness records, formatted in parallel in the same way.  Reads the result tables of the selected
// block; writes files and TPRINT, NTHMAX, NTHMX2.
#include "foundation/envewr.h"
#include "foundation/fvec.h"
#include "foundation/pilesum.h"

#include <omp.h>

#include "input/endcodes.h"
#include "input/names.h"
#include "input/progress.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/control.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/working.h"

namespace kesta {

namespace {

// The pile results of one block.
struct Block {
    const Arr2<double, MXPIL1, NPHDCOL>& head;
    const AlongPileTable& along;
};

Block block_of(int nenv) {
    if (nenv == 1) return {PHDMIN, PALMIN};
    if (nenv == 2) return {PHDMAX, PALMAX};
    return {PHDCUR, PALCUR};
}

// Head vectors of a pile in the selected block.
struct HeadVectors {
    double gdisp[6], greac[6], ldisp[6], lreac[6], stress;
};

HeadVectors head_vectors(const Block& b, int G, bool three_d) {
    HeadVectors h{};
    const int n = three_d ? 6 : 3;
    const int g_reac = three_d ? 7 : 4, l_reac = three_d ? 20 : 17;
    for (int k = 0; k < n; ++k) {
        h.gdisp[k] = b.head(G, 1 + k);
        h.greac[k] = b.head(G, g_reac + k);
        h.ldisp[k] = b.head(G, 14 + k);
        h.lreac[k] = b.head(G, l_reac + k);
    }
    h.stress = b.head(G, three_d ? 13 : 7);
    return h;
}

// ---- headings and cap tables of an envelope ---------------------------------

void envelope_headings(int kind, int nenv) {
    const bool cases = kind == ENVKIND_CASES;
    const bool mn = nenv == 1;
    const char* head = cases
        ? (mn ? "(/,/,/,5X,'LOAD CASE ENV : ','1',/,5X,'CASE NAME     : ','MINIMUM ENVELOPE')"
              : "(/,/,/,5X,'LOAD CASE ENV : ','2',/,5X,'CASE NAME     : ','MAXIMUM ENVELOPE')")
        : (mn ? "(/,/,/,5X,'LOAD COMB. ENV : ','1',/,5X,'COMB. NAME     : ','MINIMUM ENVELOPE')"
              : "(/,/,/,5X,'LOAD COMB. ENV : ','2',/,5X,'COMB. NAME     : ','MAXIMUM ENVELOPE')");
    fmt::write(io::F_RESLT, head);
    fmt::write(io::F_SUMRY, head);
    fmt::write(io::F_GRAPH, cases ? (mn ? "('LOAD CASE ENV : ','1')" : "('LOAD CASE ENV : ','2')")
                                  : (mn ? "('LOAD COMB. ENV : ','1')" : "('LOAD COMB. ENV : ','2')"));
    fmt::write(io::F_STATUS,
               cases ? (mn ? "('LOAD CASE ENV : ','1',/,6X,'MINIMUM ENVELOPE')"
                           : "('LOAD CASE ENV : ','2',/,6X,'MAXIMUM ENVELOPE')")
                     : (mn ? "('LOAD COMB. ENV : ','1',/,6X,'MINIMUM ENVELOPE')"
                           : "('LOAD COMB. ENV : ','2',/,6X,'MAXIMUM ENVELOPE')"));
}

// A record of `lead` blanks and values first..first+count-1 of the cap
// record, each of width w with d digits, forces through KIPDIV.
void cap_values(int file, int lead, int w, int d, const Arr1<double, NCAPENV>& c, int first,
                int count, bool force) {
    WRBLNK(file, lead);
    for (int k = first; k < first + count; ++k) WRREAL(file, w, d, force ? KIPDIV(c(k)) : c(k));
    WREOL(file);
}

void envelope_cap_tables(const Arr1<double, NCAPENV>& c, bool three_d) {
    for (int f : {static_cast<int>(io::F_RESLT), static_cast<int>(io::F_SUMRY)}) {
        const bool res = f == io::F_RESLT;
        // Three dimensions: 8 blanks and width 18, 5 digits on the results
        // file, 5 blanks and width 19, 4 digits on the summary file; two
        // dimensions: the results-file form on both.
        const int lead = (three_d && !res) ? 5 : 8;
        const int w = (three_d && !res) ? 19 : 18;
        const int d = (three_d && !res) ? 4 : 5;
        fmt::write(f, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
        fmt::write(f, "(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
        if (three_d) {
            fmt::write(f, "(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)",
                       ULCAP4, ULCAP4, ULCAP4);
            cap_values(f, lead, w, d, c, 1, 3, true);
            fmt::write(f,
                       "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,"
                       "A1,A2)",
                       ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH, ULLEN2);
            cap_values(f, lead, w, d, c, 4, 3, true);
        } else {
            fmt::write(f, "(/,13X,'VERT. LOAD,',A4,4X,'HORI. LOAD,',A4,4X,'MOMENT,',A3,A1,A2)",
                       ULCAP4, ULCAP4, ULCAP3, ULDASH, ULLEN2);
            cap_values(f, lead, w, d, c, 1, 3, true);
        }
        fmt::write(f, "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
        if (three_d) {
            fmt::write(f,
                       "(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)",
                       ULLEN2, ULLEN2, ULLEN2);
            cap_values(f, lead, w, d, c, 7, 3, false);
            fmt::write(f,
                       "(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)",
                       ULRAD, ULRAD, ULRAD);
            cap_values(f, lead, w, d, c, 10, 3, false);
        } else {
            fmt::write(f, "(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,4X,'ROTATION,',A3)",
                       ULLEN2, ULLEN2, ULRAD);
            cap_values(f, lead, w, d, c, 7, 3, false);
        }
    }
    // Graphics file: internal units, width 18 with 8 digits and 5 blanks.
    const int G = io::F_GRAPH;
    const auto row = [&](int first) {
        for (int k = first; k < first + (three_d ? 6 : 3); ++k) {
            WRREAL(G, 18, 8, c(k));
            WRBLNK(G, 5);
        }
        WREOL(G);
    };
    fmt::write(G, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    fmt::write(G, "('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    row(1);
    fmt::write(G, "('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
    row(7);
}

// ---- the two sections for one pile ------------------------------------------

struct PileOutput {
    int pile, last, kind, level, interval;
    double hinc;
    bool three_d;
    HeadVectors h;
    std::span<const double> table;
};

void graphics_vectors(const double* disp, const double* reac, double stress, int n) {
    const int G = io::F_GRAPH;
    WRBLNK(G, 5);
    for (int k = 0; k < n; ++k) {
        WRREAL(G, 15, 8, disp[k]);
        WRBLNK(G, 2);
    }
    WRBLNK(G, 5);
    for (int k = 0; k < n; ++k) {
        WRREAL(G, 15, 8, reac[k]);
        WRBLNK(G, 2);
    }
    WRREAL(G, 15, 8, stress);
    WREOL(G);
}

void section_graphics(const PileOutput& o) {
    const int G = io::F_GRAPH;
    const int n = o.three_d ? 6 : 3;
    fmt::write(G, "('* PILE GROUP *',I6)", o.pile);
    fmt::write(G, "(7X,'* PILE TOP DISP. AND REACT. GLOBAL')");
    graphics_vectors(o.h.gdisp, o.h.greac, o.h.stress, n);
    fmt::write(G, "(7X,'* PILE TOP DISP. AND REACT. LOCAL')");
    graphics_vectors(o.h.ldisp, o.h.lreac, o.h.stress, n);
    fmt::write(G, "(8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
    ENVTAB(o.last, ILSCUR(o.pile), KAXVAR, ICOMB, o.three_d ? 3 : 2, o.hinc, o.table);
}

// Records 1-4 of the envelope scratch file.
void scratch_head_records(const PileOutput& o) {
    const int E = io::F_ENVSC;
    const int n = o.three_d ? 6 : 3;
    double reac[7];
    const char* disp_fmt = o.three_d ? "(5X,I6,6X,1P,6(G12.5,2X))" : "(5X,I6,6X,6(E11.4,2X))";
    const char* reac_fmt = o.three_d ? "(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)"
                                     : "(5X,I6,6X,3(E11.4,2X),3(E11.4,2X),E11.4)";
    const auto with_stress = [&](const double* r) {
        for (int k = 0; k < n; ++k) reac[k] = KIPDIV(r[k]);
        reac[n] = KIPDIV(o.h.stress);
        return std::span<const double>(reac, static_cast<std::size_t>(n + 1));
    };
    fmt::write(E, disp_fmt, o.pile, fmt::each(std::span<const double>(o.h.gdisp, n)));
    fmt::write(E, reac_fmt, o.pile, fmt::each(with_stress(o.h.greac)));
    fmt::write(E, disp_fmt, o.pile, fmt::each(std::span<const double>(o.h.ldisp, n)));
    fmt::write(E, reac_fmt, o.pile, fmt::each(with_stress(o.h.lreac)));
}

// A record of 3 blanks and n values of width 13 with 4 digits.
void head_row3(const double* v, int n, bool force) {
    const int R = io::F_RESLT;
    WRBLNK(R, 3);
    for (int k = 0; k < n; ++k) WRREAL(R, 13, 4, force ? KIPDIV(v[k]) : v[k]);
    WREOL(R);
}

void head_block(const PileOutput& o) {
    const int R = io::F_RESLT;
    fmt::write(R, "(/,/,7X,'* PILE GROUP *',I6)", o.pile);
    fmt::write(R, "(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)");
    fmt::write(R,
               "(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
               "'---------------------------------------',/)");
    if (o.three_d) {
        const auto disp = [&](const char* layout, const double* v) {
            fmt::write(R, layout, ULLEN2, ULLEN2, ULLEN2, ULRAD, ULRAD, ULRAD);
            head_row3(v, 6, false);
        };
        const auto reac = [&](const char* layout, const double* v) {
            fmt::write(R, layout, ULCAP3, ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULCAP3, ULDASH,
                       ULLEN2, ULCAP3, ULDASH, ULLEN2);
            head_row3(v, 6, true);
            fmt::write(R, "(/,5X,'STR,',A3,A1,A2,A2,A1)", ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO);
            head_row3(&o.h.stress, 1, true);
        };
        disp("(/,5X,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,"
             "'ROT. Y,',A3,3X,'ROT. Z,',A3,2X)",
             o.h.gdisp);
        reac("(/,5X,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,2X,'MOM X,',A3,A1,A2,1X,"
             "'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2)",
             o.h.greac);
        fmt::write(R,
                   "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
                   "'---------------------------------------',/)");
        disp("(/,5X,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,"
             "'ROT. y,',A3,3X,'ROT. z,',A3,2X)",
             o.h.ldisp);
        reac("(/,5X,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'LAT. z,',A3,2X,'MOM x,',A3,A1,A2,1X,"
             "'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2)",
             o.h.lreac);
    } else {
        const auto row = [&](const char* layout, const double* disp, const double* reac) {
            fmt::write(R, layout, ULLEN2, ULLEN2, ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULCAP3,
                       ULSLSH, ULLEN2, ULPOW, ULTWO);
            WRBLNK(R, 6);
            for (int k = 0; k < 3; ++k) WRREAL(R, 12, 4, disp[k]);
            for (int k = 0; k < 3; ++k) WRREAL(R, 12, 4, KIPDIV(reac[k]));
            WRBLNK(R, 4);
            WRREAL(R, 12, 4, KIPDIV(o.h.stress));
            WREOL(R);
        };
        row("(8X,'DISP.X,',A2,3X,'DISP.Y,',A2,5X,'SLOPE',5X,'FOR.X,',A3,3X,'FOR.Y,',A3,3X,'BM,',"
            "A3,A1,A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)",
            o.h.gdisp, o.h.greac);
        fmt::write(R,
                   "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
                   "'---------------------------------------',/)");
        row("(8X,'DISP.x,',A2,3X,'DISP.y,',A2,5X,'SLOPE',5X,'AXIAL,',A3,4X,'LAT,',A3,4X,'BM,',"
            "A3,A1,A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)",
            o.h.ldisp, o.h.lreac);
    }
}

void section_results(const PileOutput& o) {
    scratch_head_records(o);
    if (o.level >= 1) head_block(o);
    const int threshold = o.kind == ENVKIND_COMBS ? 2 : 1;
    if (o.level >= threshold) {
        fmt::write(io::F_RESLT, "(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)");
        ColFlags flags;
        ENVCOL(o.kind == ENVKIND_CURRENT ? 0 : 1, ILSCUR(o.pile), KAXVAR, o.three_d ? 3 : 2,
               flags);
        CSVHDR(flags, 0);
        ENVPRT(flags, o.last, o.interval, o.hinc, o.table);
    }
    ENVCRV(o.pile, o.last, o.hinc, o.table);
}

// ---- the writer ----------------------------------------------------------------

void write_results(int kind, int nenv, bool three_d, int& IERR) {
    int axsum = 1;
    for (int i = 1; i <= NPILES; ++i)
        if (ILSCUR(i) < 1) axsum = -1;

    if (nenv > 0) {
        envelope_headings(kind, nenv);
        envelope_cap_tables(nenv == 1 ? CAPENVMN : CAPENVMX, three_d);
        fmt::write(io::F_RESLT, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
        fmt::write(io::F_SUMRY, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
        fmt::write(io::F_SUMSC, "(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    }
    fmt::write(io::F_GRAPH, "('* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");

    const int level = kind == ENVKIND_CURRENT ? KENPCUR
                      : kind == ENVKIND_CASES ? KENPLC
                                              : KENPCB;
    const int interval = kind == ENVKIND_CURRENT ? NENDCUR
                         : kind == ENVKIND_CASES ? NENDLC
                                                 : NENDCB;
    const Block b = block_of(nenv);
    OPENUSE(io::F_ENVSC, io::Records::Text, true);
    // The output sections' thread-count rule keeps its effect on the thread
    // maxima and on the count set last.  The piles are formatted on the team
    // of the pile loops, each pile's records into its own block; the blocks
    // reach the files in pile order, so every file is what one thread
    // writing pile after pile gives.  The sections only read the model and
    // the result tables, and every file they write was opened before.
    if (NPILES >= 1) SETTHR(NTHUSR, NPROC, NTHMAX, NTHMX2, NPILES, 1);
    const double t0 = omp_get_wtime();
    pile_loop_records(NPILES, TEAMSIZE(NTHUSR, NPILES, 0), [&](int i) {
        // The stop poll of the pile loop (a request, or an end code that
        // another pile stored): the piles not yet begun are skipped.
        LoopStopPoll own;
        if (loop_stop_poll(own).stop(IERR)) return;
        const int p = IPROP(i);
        const PileOutput o{i,        TIPSLOT(NINCR(p)), kind,    level, interval,
                           HINC(p),  three_d,      head_vectors(b, i, three_d),
                           b.along.entry(i)};
        section_graphics(o);
        section_results(o);
    });
    TPRINT += omp_get_wtime() - t0;
    io::close_unit(io::F_ENVSC);
    // Stopped: neither the pile-top tables nor the envelope's status line.
    if (IERR != 0 || POLLSTOP()) {
        if (IERR == 0) IERR = IERR_STOPPED;
        return;
    }

    ColFlags flags;
    ENVCOL(kind == ENVKIND_CURRENT ? 0 : 1, axsum, KAXVAR, three_d ? 3 : 2, flags);
    if (three_d) {
        PTOPWR(kind == ENVKIND_CURRENT ? 0 : 1, NPILES, ICOMB, axsum, 3, flags);
    } else {
        PTOPWR2D(kind == ENVKIND_CURRENT ? 0 : 1, NPILES, ICOMB, axsum, 2, flags);
    }
    if (nenv > 0) fmt::write(io::F_STATUS, "('    1 CALCULATED AND PRINTED')");
}

void write_eqstf(bool three_d) {
    const int Q = io::F_EQSTF;
    // Each pile's records formatted on the team into its own block, the
    // blocks written in pile order.
    pile_loop_records(NPILES, TEAMSIZE(NTHUSR, NPILES, 0), [&](int i) {
        const int p = IPROP(i);
        fmt::write(Q, "('* PILE GROUP *',I6)", i);
        fmt::write(Q, "(7X,'* PILE TOP EQUIVALENT STIFFNESSES')");
        for (int k = 1; k <= (three_d ? 3 : 2); ++k) WRREAL(Q, 17, 8, EQSTOP(i, k));
        WREOL(Q);
        fmt::write(Q, "(7X,'* EQUIVALENT STIFFNESSES ALONG PILE')");
        WRBLNK(Q, 6);
        WRREAL(Q, 16, 8, EQSTOP(i, three_d ? 4 : 3));
        WREOL(Q);
        for (int n = 4; n <= TIPSLOT(NINCR(p)); ++n) {
            WRBLNK(Q, 6);
            WRREAL(Q, 16, 8, EQSPOS(i, n));
            WRREAL(Q, 17, 8, EQSLAT(i, n));
            if (three_d) WRREAL(Q, 17, 8, EQSLAZ(i, n));
            WREOL(Q);
        }
    });
}

}  // namespace

void ENVEWR(int kind, int nenv, int& IERR) { write_results(kind, nenv, true, IERR); }
void ENVEWR2D(int kind, int nenv, int& IERR) { write_results(kind, nenv, false, IERR); }
void EQSTFWR() { write_eqstf(true); }
void EQSTFWR2D() { write_eqstf(false); }

}  // namespace kesta
