// The analysis loop: every load case and then every load combination, in
// input order, through the cap solution of the analysis type; the headings
// of the results, summary, graphics and status files, the progress messages
// and stop polls, the current control block of a case or combination with
// the controls its cap solutions are handed (CAPCONTROLS), the analysis points
// of a foundation-stiffness estimation with the target-deflection search;
// the envelopes after each loop, the printed p-y curves and the curve data
// file at the end.  The loops, the pile loop of the curve data file among
// them, end at a stop request and after a file of the run could not be
// written.
//
// Writes the current control block, ICOMB, ILOAD, IPOINT, ILOOP, KSTEST,
// KSTIF, NLEV, NPOINTS, STIFPAR, the search words, NCASEDONE, KPYOP,
// KPYSTORE, KFLAG and the lap timers.
#include "foundation/facnxt.h"

#include <omp.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "capstiff/capstiff.h"
#include "curves/curvefile.h"
#include "curves/pyprint.h"
#include "flexcap/flexcap.h"
#include "foundation/cap2d.h"
#include "foundation/cap3d.h"
#include "foundation/envewr.h"
#include "input/endcodes.h"
#include "input/intpart.h"
#include "input/names.h"
#include "input/progress.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/input.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/working.h"
#include "prep/ctlblock.h"
#include "prep/loads.h"
#include "run/endrun.h"
#include "run/steps.h"

namespace kesta {

namespace {

using io::F_DEBUG;
using io::F_DIAG;
using io::F_ECHO;
using io::F_GRAPH;
using io::F_RESLT;
using io::F_RUNTM;
using io::F_STATUS;
using io::F_SUMRY;
using io::F_SUMSC;

// The working state of one call.
struct Loop {
    int& ierr;
    int kpyopc;       // print option of the generated p-y curves (argument 1)
    int ndof = 6;
    int scratch = 0;  // 1 while the stiffness scratch file is open
    int opt1 = 0, opt2 = 0;
    int count = 1;    // analyses of the current point
    int L = 0, mode = 0, captstf_flag = 0, ktgone = 0;
    Vec6 P{};       // case load vector, handed to the cap solution
    Vec6 ptP{};     // point load vector
    CapVec Pa{};    // loads as assembled, in the cap order
    CapVec pload{}, pdisp{}, ploc{};
    CapFlags pflags{};
    Vec6 ptload{}, ptdisp{};
    Vec3 ptxyz{};
    Flags6 ptfl{};
    Vec6 loadrec{}, disprec{};
    // The controls of the current case or combination, built once from its
    // control block and handed to the cap solution of each of its points.
    CapControls ctl{};

    Loop(int& e, int k) : ierr(e), kpyopc(k) {}
};

bool two_d() { return KANTYP == 2; }

// The 80-character title as twenty 4-character words.
void write_title(int unit, std::string_view layout) {
    std::array<fmt::Item, 20> words;
    for (std::size_t w = 0; w < 20; ++w) words[w] = fmt::make_item(TITLE.view().substr(4 * w, 4));
    fmt::write_items(unit, layout, words);
}

template <class... A>
void both(const char* layout, const A&... items) {
    fmt::write(F_RESLT, layout, items...);
    fmt::write(F_SUMRY, layout, items...);
}

void runtime_flushed(const char* layout) {
    fmt::write(F_RUNTM, layout);
    io::flush_unit(F_RUNTM);
}

// An assembled cap vector in the order the cap solution of the analysis type
// reads: 2-D takes the vertical and horizontal slots and the moment (slot 6).
template <class T, class V>
void to_cap(const Arr1<T, 6>& a, V& v) {
    for (int k = 1; k <= 6; ++k) v[static_cast<std::size_t>(k - 1)] = a(k);
    if (two_d()) {
        v[2] = a(6);
        v[3] = v[4] = v[5] = 0;
    }
}

// The loads of case i as the point loop assembles them, with the point of
// definition and the distributed loads; the point load vector and the point
// data follow.
void point_data(Loop& s) {
    to_cap(s.Pa, s.ptP);
    to_cap(s.pload, s.ptload);
    to_cap(s.pdisp, s.ptdisp);
    to_cap(s.pflags, s.ptfl);
    s.ptxyz = {s.ploc(1), s.ploc(2), s.ploc(3)};
}

// The concentrated loads of case i at the origin, and the loads and
// displacements given at its point of definition.
void concentrated_loads(Loop& s, int i) {
    EQLOAD(i, s.Pa);
    if (KPTDEF(i) == 1) SPECDL(i, s.Pa, s.pload, s.pdisp, s.ploc, s.pflags);
}

// The full load assembly of a point: with the distributed loads and their
// axial resultant.
void assemble_case(Loop& s, int i) {
    concentrated_loads(s, i);
    DLCASE(i);
    DLAXRES(s.Pa);
    point_data(s);
}

void close_scratch(Loop& s) {
    if (s.scratch) io::close_unit(io::F_STFSC);
    s.scratch = 0;
}

// One analysis of the current point through the cap solution.
void analysis(Loop& s) {
    OPENUSE(io::F_EQSTF);
    fmt::write(io::F_EQSTF, "('LOAD CASE : ',I5)", ILOAD);
    s.ierr = 0;
    if (two_d()) {
        CAP2D(KIND_CASE, s.ctl, s.ierr, s.loadrec, s.disprec, s.P, s.ptload, s.ptdisp, s.ptxyz, s.ptfl);
        io::flush_unit(F_RUNTM);
    } else {
        CAP3D(KIND_CASE, s.ctl, s.ierr, s.loadrec, s.disprec, s.P, s.ptload, s.ptdisp, s.ptxyz, s.ptfl,
              FLEXCAP);
    }
    io::close_unit(io::F_EQSTF);
}

// Multiplies the point load vector by f, in every component or (KTGONE 1)
// only in the target DOF.
void scaled(const Loop& s, const Vec6& base, double f, Vec6& out) {
    out = base;
    if (s.ktgone == 0) {
        for (double& v : out) v *= f;
    } else if (TGTDOF >= 1 && TGTDOF <= 6) {
        out[static_cast<std::size_t>(TGTDOF - 1)] *= f;
    }
}

// The target-deflection search of a level point.
void search(Loop& s) {
    for (ILOOP = 1;; ) {
        if (s.mode == 1) {
            if (NHIST == 1) {
                TGTFAC = 1.0;
                s.P = s.ptP;
            } else {
                TGTFAC = 1.0;
                FACNXT();
                s.ktgone = INTPART(STIFPAR(s.L + 12));
                scaled(s, s.ptP, TGTFAC, s.P);
            }
            fmt::write(F_RUNTM, "(/,5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)", NHIST,
                       TGTFAC);
            fmt::write(F_RUNTM, "(/,5X,'LOAD : ',6E13.5)", fmt::each(std::span<const double>(s.P)));
            io::flush_unit(F_RUNTM);
            fmt::write(F_DEBUG, "(5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)", NHIST,
                       TGTFAC);
            io::flush_unit(F_DEBUG);
        } else {
            s.P = s.ptP;
        }
        fmt::write(F_STATUS, "(6X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)", NHIST, TGTFAC);
        if (s.count < 2)
            TGTSTATE = s.mode == 0 ? TGTSTATE_SINGLE : TGTSTATE_DONE;
        else
            TGTSTATE = ILOOP < s.count ? TGTSTATE_SEARCH : TGTSTATE_LAST;
        const double factor = TGTFAC;
        analysis(s);
        if (s.ierr != 0) return;
        if (TGTSTATE < TGTSTATE_LAST) return;
        if (NHIST == 0) {
            PRVDSP = TGTDSP;
            PRVFAC = factor;
        }
        TGTHIST(TGTDSP, factor);
        ILOOP += 1;
        if (ILOOP > s.count) return;
    }
}

// A: one flexibility DOF point; false when the point is skipped.
bool flexibility_point(Loop& s) {
    KSTEST = KSTEST_LOAD;
    DLCLEAR();
    s.count = NLEV;
    KSTEST = KSTEST_FLEXIBILITY;
    int skip = 0;
    DOFHDR(2, IPOINT, KANTYP, NLEV, s.ndof, s.ptP, skip);
    if (skip == 1) return false;
    OPENUSE(io::F_STFSC);
    s.scratch = 1;
    NHIST = 0;
    const int j = IPOINT;
    for (ILOOP = 1; ILOOP <= NLEV; ++ILOOP) {
        s.P.fill(0.0);
        s.P[static_cast<std::size_t>(j - 1)] = STIFPAR(ILOOP) * s.ptP[static_cast<std::size_t>(j - 1)];
        fmt::write(F_RUNTM, "(5X,'DOF : ',I5,' POINT : ',I5)", j, ILOOP);
        io::flush_unit(F_RUNTM);
        fmt::write(F_STATUS, "(6X,'DOF : ',I5,' POINT : ',I5)", j, ILOOP);
        analysis(s);
        if (s.ierr != 0) return true;
    }
    return true;
}

// B: the total-load point of the flexibility method or of a case without
// an estimation.
void total_load_point(Loop& s, int i) {
    if (NPOINTS > 1) FLXSTF(s.opt1, s.opt2, NLEV, s.ndof, 6);
    s.count = 1;
    KSTEST = KSTEST_LOAD;
    assemble_case(s, i);
    NHIST = 0;
    s.P = s.ptP;
    if (IPOINT > 1) {
        runtime_flushed("(/,5X,'ANALYSIS DUE TO TOTAL LOAD')");
        fmt::write(F_DEBUG, "(5X,'ANALYSIS DUE TO TOTAL LOAD')");
        io::flush_unit(F_DEBUG);
        both("(/,5X,'* ANALYSIS DUE TO TOTAL LOAD *',/)");
    }
    fmt::write(F_STATUS, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
    analysis(s);
}

// C: a level point of the level method.
void level_point(Loop& s, int i) {
    KSTEST = KSTEST_LOAD;
    assemble_case(s, i);
    s.count = 1;
    if (IPOINT == 1) {
        KTGT = KTGT_NONE;
        STFHDR(s.mode, KANTYP);
    }
    KTGT = KTGT_LEVEL;
    if (s.mode == 1) {
        s.count = INTPART(STIFPAR(s.L + 10));
        TGTTOL = STIFPAR(s.L + 9);
    } else {
        TGTTOL = 1.0;
    }
    if (IPOINT > 1) {
        NHIST = 1;
        HISTD(1) = PRVDSP;
        HISTF(1) = PRVFAC;
    } else {
        NHIST = 0;
    }
    TGTDOF = INTPART(STIFPAR(s.L + 2));
    if (two_d() && TGTDOF == 6) TGTDOF = 3;
    s.ktgone = s.mode != 0 ? INTPART(STIFPAR(s.L + 12)) : 0;
    TGTFAC = STIFPAR(IPOINT);
    TGTVAL = TGTDOF >= 1 && TGTDOF <= 6 ? STIFPAR(s.L + 2 + TGTDOF) * TGTFAC : 0.0;
    const Vec6 base = s.ptP;
    scaled(s, base, TGTFAC, s.ptP);
    fmt::write(F_RUNTM, "(/,5X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)", IPOINT,
               NPOINTS - 1, TGTFAC);
    io::flush_unit(F_RUNTM);
    fmt::write(F_STATUS, "(6X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)", IPOINT,
               NPOINTS - 1, TGTFAC);
    fmt::write(F_RESLT, "(/,4X,'   N:',I5,'  FACTOR :',F10.4)", IPOINT, TGTFAC);
    search(s);
}

// D: the total-load point of the level method.
void level_total_point(Loop& s, int i) {
    KTGT = KTGT_NONE;
    s.count = 1;
    KSTEST = KSTEST_LOAD;
    assemble_case(s, i);
    NHIST = 0;
    runtime_flushed("(/,5X,'ANALYSIS DUE TO TOTAL LOAD')");
    fmt::write(F_STATUS, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
    both("(/,5X,'* ANALYSIS DUE TO TOTAL LOAD *',/)");
    s.P = s.ptP;
    analysis(s);
}

// The analysis points of load case i; false on a non-zero status word.
bool point_loop(Loop& s, int i) {
    for (IPOINT = 1; IPOINT <= NPOINTS; ++IPOINT) {
        bool analysed = true;
        if (KSTIF <= 10 && IPOINT < NPOINTS)
            analysed = flexibility_point(s);
        else if (KSTIF <= 10)
            total_load_point(s, i);
        else if (IPOINT < NPOINTS)
            level_point(s, i);
        else
            level_total_point(s, i);
        if (s.ierr != 0) {
            close_scratch(s);
            io::close_unit(io::F_STFMX);
            return false;
        }
        if (!analysed) continue;

        LDTABL(KSTEST, IPOINT, s.count, KANTYP, s.ndof, s.scratch);
        if (KSTIF > 10 && KTGT == KTGT_LEVEL) {
            if (TGTSTATE < TGTSTATE_DONE) {
                fmt::write(F_GRAPH, "(4X,'   -1','   N:',I5,'  FACTOR :',F10.4)", IPOINT, STIFPAR(IPOINT));
            } else {
                OPENUSE(io::F_EQSTF);
                RDSTAT();
                io::close_unit(io::F_EQSTF);
                fmt::write(F_DIAG, "(5X,'POINT=',I5)", IPOINT);
                // The matrix block of the point on the stiffness-matrix log
                // follows its identification line.
                fmt::write(io::F_STFMX, "('LOAD CASE : ',I5,' LOOP : ',I5,' POINT: ',I5)", i, ILOOP,
                           IPOINT);
                Mat6 K{};
                CAPTSTF(s.ierr, s.captstf_flag, s.L, IPOINT, STIFPAR(IPOINT), s.loadrec, s.disprec, K);
                if (s.ierr != 0) {
                    close_scratch(s);
                    io::close_unit(io::F_STFMX);
                    return false;
                }
            }
        }
    }
    return true;
}

// The case's or combination's time report, and the lap timers reset.
void case_times() {
    const double elapsed = omp_get_wtime() - TTOTAL;
    TCASE = elapsed - TLAP;
    int sel = 0;
    TIMECASE(sel);
    TLAP = elapsed;
    TPARAL = TSERIAL = TPRINT = 0.0;
}

void skipped(const char* note) {
    both(note);
    fmt::write(F_RUNTM, note);
    fmt::write(F_STATUS, "('       ANALYSIS TO NOT RUN   ')");
    fmt::write(F_STATUS, "('     9 ANALYSIS NOT PERFORMED')");
}

void reset_envelopes() {
    NCASEDONE = 1;
    if (two_d())
        ENVINIT();
    else
        PENVINI();
}

// The control block b of a case or combination: the current block, and
// the controls of its cap solutions.
void control_block(Loop& s, const ControlBlock& b) {
    CONTROLSET(b);
    s.ctl = CAPCONTROLS(b);
}

void case_control(Loop& s, int i) {
    control_block(s, CASECONTROL(i));
    RFBEND = RFNONE;
    RFSHEAR = RFNONE;
    KSTIF = LCKSTIF(i);
    NLEV = NSTLEV(i);
}

void combination_control(Loop& s, int k) {
    control_block(s, COMBCONTROL(k));
    RFBEND = CBRFBEND(k);
    RFSHEAR = CBRFSHEAR(k);
    KSTIF = 0;
    NPOINTS = 1;
}

// Stop poll of the loops: on a request the status word becomes 4.  A file
// of the run that could not be written (a full disk) ends the analysis
// there too, with IERR_WRITE: its reports would be lost.
bool stopped(Loop& s, bool case_loop) {
    if (io::any_write_fault()) {
        s.ierr = IERR_WRITE;
    } else if (POLLSTOP()) {
        s.ierr = IERR_STOPPED;
    } else {
        return false;
    }
    if (case_loop) io::close_unit(io::F_STFMX);
    close_scratch(s);
    return true;
}

// One load case; false when the analysis ends.
bool load_case(Loop& s, int i) {
    WRPROGF("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)", i, NLCASE);
    if (stopped(s, true)) return false;
    ICOMB = ICOMB_CASES;
    KSTIF = 0;
    s.opt1 = s.opt2 = 0;
    if (i == 1) {
        fmt::write(F_SUMSC, "(/,/,17X,'*****',5X,'LOAD CASES RESULTS ',5X,'*****')");
        both("(/,/,/,/,17X,'*****',5X,'LOAD CASES RESULTS ',5X,'*****')");
        fmt::write(F_GRAPH, "('LOAD CASES RESULTS ')");
        fmt::write(F_STATUS, "('LOAD CASES RESULTS ')");
        reset_envelopes();
    }
    Text<32> type;
    LDTYPE(LCTYPE(i), type);
    const char* head = "(/,/,/,5X,'LOAD CASE : ',I5,/,5X,'CASE NAME : ',A80)";
    both(head, i, LCNAME(i));
    both("(5X,'LOAD TYPE : ',A32)", type);
    fmt::write(F_RUNTM, head, i, LCNAME(i));
    io::flush_unit(F_RUNTM);
    fmt::write(F_GRAPH, "('LOAD CASE : ',I5)", i);
    fmt::write(F_STATUS, "('LOAD CASE : ',I5)", i);
    if (LCSKIP(i) == 1) {
        skipped("(5X,'NOTE: LOAD CASE WILL NOT BE ANALYZED')");
        return true;
    }
    fmt::write(F_SUMSC, "(/,5X,'LOAD CASE : ',I5)", i);
    fmt::write(F_DEBUG, "('LOAD CASE : ',I5)", i);
    case_control(s, i);
    s.opt1 = LCSTOPT(i, 1);
    s.opt2 = LCSTOPT(i, 2);

    if (KSTIF < 1) {
        NPOINTS = 1;
    } else {
        for (int k = 1; k <= NLEV; ++k) STIFPAR(k) = STLEV(i, k);
        s.L = NLEV > 12 ? NLEV - 12 : NLEV;
        NPOINTS = KSTIF > 10 ? s.L + 1 : s.ndof + 1;
    }
    concentrated_loads(s, i);
    if (KSTIF >= 1)
        DLCLEAR();
    else
        DLCASE(i);
    point_data(s);

    if (NPOINTS > 1 && KSTIF <= 10) {
        both("(/,/,5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
        fmt::write(F_GRAPH, "(5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
        fmt::write(F_RUNTM, "(5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
        io::flush_unit(F_RUNTM);
        OPENUSE(io::F_FLXSC);
    }
    s.mode = INTPART(STIFPAR(s.L + 1));
    if (KSTIF > 10) {
        s.captstf_flag = STIFPAR(s.L + 11) > 0.0 ? 1 : 0;
        fmt::write(F_DIAG, "(5X,'LOAD CASE=',I5,5X,'NPOINTS=',I5)", i, NPOINTS - 1);
    }
    if (!point_loop(s, i)) return false;

    WRPROGF("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/,/)", i, NLCASE);
    fmt::write(F_RUNTM, "('     ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/)", i, NLCASE);
    io::flush_unit(F_RUNTM);
    case_times();
    return !stopped(s, true);
}

// One load combination; false when the analysis ends.
bool load_combination(Loop& s, int k) {
    WRPROGF("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' STARTED',/,/)", k, NLCOMB);
    if (stopped(s, false)) return false;
    ICOMB = k;
    KSTIF = 0;
    s.opt1 = s.opt2 = 0;
    if (k == 1) {
        fmt::write(F_SUMSC, "(/,/,17X,'*****',5X,'LOAD COMBINATIONS RESULTS ',5X,'*****')");
        both("(/,/,/,/,17X,'*****',5X,'LOAD COMBINATIONS RESULTS ',5X,'*****')");
        fmt::write(F_GRAPH, "('LOAD COMBINATIONS RESULTS ')");
        fmt::write(F_STATUS, "('LOAD COMBINATIONS RESULTS ')");
        reset_envelopes();
    }
    const char* head = "(/,/,/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)";
    both(head, k, CBNAME(k));
    fmt::write(F_RUNTM, head, k, CBNAME(k));
    io::flush_unit(F_RUNTM);
    fmt::write(F_GRAPH, "('LOAD COMB. : ',I5)", k);
    fmt::write(F_STATUS, "('LOAD COMB. : ',I5)", k);
    if (CBSKIP(k) == 1) {
        skipped("(5X,'NOTE: LOAD COMB WILL NOT BE ANALYZED')");
        return true;
    }
    fmt::write(F_SUMSC, "(/,5X,'LOAD COMB : ',I5)", k);
    combination_control(s, k);
    EQLOADC(k, s.Pa);
    DLCOMB(k);
    DLAXRES(s.Pa);
    to_cap(s.Pa, s.ptP);
    s.P = s.ptP;
    fmt::write(F_STATUS, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
    s.ierr = 0;
    if (two_d())
        CAP2D(KIND_COMB, s.ctl, s.ierr, s.loadrec, s.disprec, s.P, s.ptload, s.ptdisp, s.ptxyz, s.ptfl);
    else
        CAP3D(KIND_COMB, s.ctl, s.ierr, s.loadrec, s.disprec, s.P, s.ptload, s.ptdisp, s.ptxyz, s.ptfl,
              FLEXCAP);
    if (s.ierr != 0) return false;

    WRPROGF("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED',/,/)", k, NLCOMB);
    fmt::write(F_RUNTM, "('     ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED',/)", k, NLCOMB);
    io::flush_unit(F_RUNTM);
    case_times();
    return !stopped(s, false);
}

// The minimum and the maximum envelope; false when the analysis ends (a
// stop request found by the writer's polls or after an envelope).
bool envelopes(Loop& s, int kind) {
    for (int nenv = 1; nenv <= 2; ++nenv) {
        if (two_d())
            ENVEWR2D(kind, nenv, s.ierr);
        else
            ENVEWR(kind, nenv, s.ierr);
        if (s.ierr != 0) {
            close_scratch(s);
            return false;
        }
        if (stopped(s, false)) return false;
    }
    return true;
}

// The stop poll of the curve data file after a pile: a request or a file
// that could not be written ends the writing, its end code kept unless a
// curve of the pile has stored one before.
bool curve_file_stopped(Loop& s) {
    int code = 0;
    if (io::any_write_fault())
        code = IERR_WRITE;
    else if (POLLSTOP())
        code = IERR_STOPPED;
    if (code == 0) return false;
    if (s.ierr == 0) s.ierr = code;
    return true;
}

// The printed p-y curves and the curve data file.
void curves(Loop& s) {
    KPYOP = s.kpyopc;
    if (KPYOP != KPYOP_ANALYSIS) {
        KPYSTORE = KPYSTORE_PRINT;
        fmt::write(F_ECHO, "(/,/,/,/,/,5X,'* TABLE N *   PRINTED P-Y CURVES')");
        PYPRINT(s.ierr);
    }
    if (KPLOT == 1) {
        if (KPLOTBIN == 0) {
            fmt::write(io::F_CURVE, "(3I10)", NPILES, KANTYP, IUNITS);
        } else {
            const std::array<std::int32_t, 3> head{NPILES, KANTYP, IUNITS};
            io::write_raw_record(io::F_CURVE, head.data(), sizeof head);
        }
        KPYSTORE = KPYSTORE_STORE;
        if (NPILES >= 1) {
            KPYOP = KPYOP_LISTED;
            // Every pile writes its four blocks, up to a few MB at the
            // finest increments: the loop ends on a stop request or a
            // write fault after any pile, as the case loop does.
            for (int G = 1; G <= NPILES; ++G) {
                PILEPLOT(G, s.ierr);
                PYPLOT(G, s.ierr);
                LSPLOT(G, s.ierr);
                if (KANTYP == 3) TRPLOT(G, s.ierr);
                if (curve_file_stopped(s)) break;
            }
        }
    }
    if (KPYOP == KPYOP_LISTED) KPYOP = KPYOP_ANALYSIS;
    KFLAG = KFLAG_ITERATE;
}

}  // namespace

void ANALYS(int& KPYOPC, int& IERR) {
    Loop s(IERR, KPYOPC);
    fmt::write(F_RUNTM, "(/,/,/,5X,'COMPUTATION IS PROCEEDING......')");
    both("(/,/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
    write_title(F_RESLT, "(/,/,5X,20A4)");
    write_title(F_SUMRY, "(/,/,5X,20A4)");
    fmt::write(F_GRAPH, "('** COMPUTATION RESULTS **')");
    write_title(F_GRAPH, "(20A4)");
    fmt::write(F_STATUS, "('COMPUTATION RESULTS')");
    write_title(F_STATUS, "(20A4)");
    NCASEDONE = 0;
    s.ndof = two_d() ? 3 : 6;
    OPENUSE(io::F_STFMX);

    for (ILOAD = 1; ILOAD <= NLCASE; ++ILOAD)
        if (!load_case(s, ILOAD)) return;
    io::close_unit(io::F_STFMX);
    if (KENVLC > 0 && !envelopes(s, ENVKIND_CASES)) return;

    for (ILOAD = 1; ILOAD <= NLCOMB; ++ILOAD)
        if (!load_combination(s, ILOAD)) return;
    if (KENVCB > 0 && !envelopes(s, ENVKIND_COMBS)) return;

    curves(s);
}

}  // namespace kesta
