// PYPRINT: the requested p-y curves at the end of the run.  Classifies each
// request (PYSTAT), writes its report to the echo file and one count record
// per request to the plot output file, and generates the curves that can be
// generated through PYCURVE in curve mode (print).  Writes PYSTAT, the mode
// words KPYGEN, IPYCUR, NPYPTS, NLAYER and the node data of the piles it
// moves (ZNODE(G,1..2), LNODE1, LNODE2).
#include "curves/pyprint.h"

#include <array>
#include <string>
#include <string_view>

#include "curves/pycurve.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/criteria.h"
#include "model/curvefile.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace kesta {

namespace {

constexpr int DEFAULT_POINTS = 17;
// Depth below the ground line from which a curve can be generated
// (single-precision 1e-6).
constexpr double BELOW_GROUND = double(1e-6f);

// Status of request q by its depth (rules in order, a later one wins),
// before the cap-level curves are told apart.
int depth_status(int q) {
    const int G = PYGROUP(q);
    const double d = PYDEPTH(q, 0);
    int s = 0;
    if (d - GFREE(G) - GTOP(G) <= BELOW_GROUND) s = 3;
    if (d > GTOP(G) + PLEN(IPROP(G))) s = 4;
    if (KCAPPR > 0 && d <= GTOP(G) - CAPTHK) s = 5;
    if (KCAPPR <= 0 && d <= GTOP(G)) s = 6;
    return s;
}

void classify() {
    for (int q = 1; q <= NPYCUR; ++q) PYSTAT(q) = depth_status(q);
    if (KCAPPR <= 0) return;
    bool first = true;
    for (int q = 1; q <= NPYCUR; ++q) {
        const int G = PYGROUP(q);
        const double d = PYDEPTH(q, 0);
        if (PYSTAT(q) != 0 || d < GTOP(G) - CAPTHK || d > GTOP(G)) continue;
        PYSTAT(q) = first ? 1 : 2;
        first = false;
    }
}

// The refusal of request q at depth d: the reason's text (one or more
// quoted literals of the layout) and the reference depth it names.  The
// wide flag gives the longer opening line of the soil-bottom refusal.
void refuse(int q, int G, double d, std::string_view reason, double ref, bool wide = false) {
    std::string layout =
        "(/,/,9X,\"CURVE NUMBER              =\",I5,/,/,9X,\"PILE GROUP NUMBER         =\",I5,"
        "/,/,9X,";
    layout += wide ? "\"CURVE NOT GENERATED SINCE REQUIRED DEPTH,     \""
                   : "\"CURVE NOT GENERATED SINCE REQUIRED DEPTH,  \"";
    layout += ",F10.2,1X,A2,\",\",/,9X,";
    layout += reason;
    layout += ",F10.2,1X,A2)";
    fmt::write(io::F_ECHO, layout, q, G, ENGDIV12(d), ULLNG2, ENGDIV12(ref), ULLNG2);
}

// The criterion sentence of soil code `code`: the user curves' own, the
// criterion's name, none for a code that is no row.
void criterion_sentence(int code) {
    const soil::Criterion& c = soil::criterion(code);
    if (c.kind == soil::Kind::USER_CURVES) {
        fmt::write(io::F_ECHO,
                   "(/,9X,\"P-Y CURVE COMPUTED BY INTERPOLATION \",\"BETWWEN USER-DEFINED P-Y "
                   "CURVES\")");
        return;
    }
    if (c.curve_name.empty()) return;
    fmt::write(io::F_ECHO, "(/,9X,\"P-Y CURVE COMPUTED USING \",A)", c.curve_name);
}

// Generates request q at node 1 of pile entry G in layer L (curve mode,
// print): the count record, the criterion sentence and the curve.
void generate(int q, int G, int L, int n, int& KERR) {
    fmt::write(io::F_PLOT, "(I5,I5,I5)", q, G, n);
    criterion_sentence(LSOIL(L));
    std::array<double, MXNODE> Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
    PYCURVE(IPROP(G), KERR, G, G, Y, ES, SMY, SMZ, FSM, P);
}

}  // namespace

int single_depth_nodes(int G, double d) {
    ZNODE(G, 2) = ZNODE(G, 2) - ZNODE(G, 1) + d;
    ZNODE(G, 1) = d;
    int layer = 0;
    for (int L = 1; L <= NLAYER; ++L) {
        if (layer == 0 && XBOT(L) > d) {
            layer = L;
            LNODE1(G, L) = 1;
            LNODE2(G, L) = 1;
        } else {
            LNODE1(G, L) = 0;
        }
    }
    return layer;
}

void PYPRINT(int& KERR) {
    KPYGEN = KPYGEN_CURVES;
    NLAYER = NLAYERS;
    classify();
    fmt::write(io::F_ECHO, "(/,/,5X,\"* GENERATED P-Y CURVES *\",/,/,5X,\"NUMBER OF CURVES  :\",I5)",
               NPYCUR);
    fmt::write(io::F_PLOT, "(5X,\"* GENERATED P-Y CURVES *\",/,5X,I5)", NPYCUR);

    for (int q = 1; q <= NPYCUR; ++q) {
        const int G = PYGROUP(q);
        const double d = PYDEPTH(q, 0);
        IPYCUR = q;
        NPYPTS = NPYUSR(q);
        const int n = NPYUSR(q) > 0 ? NPYUSR(q) : DEFAULT_POINTS;
        const int L = single_depth_nodes(G, d);
        bool made = false;
        switch (PYSTAT(q)) {
            case 2:
                fmt::write(io::F_ECHO,
                           "(/,/,9X,\"CURVE NUMBER              =\",I5,/,/,9X,\"AT PILE CAP "
                           "LEVEL, DEPTH  =\",F10.2,1X,A2,/,/,9X,\"CURVE NOT GENERATED SINCE ONLY "
                           "ONE CURVE \",/,9X,\"AT PILE CAP LEVEL CAN BE PRINTED \")",
                           q, ENGDIV12(d), ULLNG2);
                break;
            case 3:
                refuse(q, G, d, "\"IS ABOVE OR EQUAL TO THE SOIL GROUND \",\"FOR REQUIRED PILE, \"",
                       GTOP(G) + GFREE(G));
                break;
            case 4:
                refuse(q, G, d, "\"IS BELOW TIP OF REQUIRED PILE, \"", GTOP(G) + PLEN(IPROP(G)));
                break;
            case 5:
                refuse(q, G, d, "\"IS ABOVE TOP OF PILE CAP, \"", GTOP(G) - CAPTHK);
                break;
            case 6:
                refuse(q, G, d, "\"IS ABOVE TOP OF REQUIRED PILE, \"", GTOP(G));
                break;
            default:
                if (d <= XTOP(1)) {
                    refuse(q, G, d, "\"IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, \"", XTOP(1));
                } else if (NLAYER < 1 || L == 0 || d >= XBOT(NLAYER)) {
                    refuse(q, G, d, "\"IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, \"",
                           NLAYER >= 1 ? XBOT(NLAYER) : 0.0, true);
                } else if (soil::criterion(LSOIL(L)).kind == soil::Kind::USER_CURVES) {
                    fmt::write(io::F_ECHO,
                               "(/,/,9X,\"CURVE NUMBER              =\",I5,/,/,9X,\"PILE GROUP "
                               "NUMBER         =\",I5,/,/,9X,\"CURVE NOT GENERATED SINCE "
                               "REQUIRED DEPTH,     \",F10.2,1X,A2,\",\",/,9X,\"IS WITHIN LAYER "
                               "\",I3,\", WHICH IS SET AS USER DEFINED P-Y CURVES\")",
                               q, G, ENGDIV12(d), ULLNG2, L);
                } else if (PYSTAT(q) == 1) {
                    fmt::write(io::F_ECHO,
                               "(/,/,9X,\"CURVE NUMBER              =\",I5,/,/,9X,\"AT PILE CAP "
                               "LEVEL, DEPTH  =\",F10.2,1X,A2,/,/,9X,\"NUMBER OF POINTS ON CURVE "
                               "=\",I5)",
                               q, ENGDIV12(d), ULLNG2, n);
                    generate(q, G, L, n, KERR);
                    made = true;
                } else {
                    fmt::write(io::F_ECHO,
                               "(/,/,9X,\"CURVE NUMBER              =\",I5,/,/,9X,\"PILE GROUP "
                               "NUMBER         =\",I5,/,/,9X,\"DEPTH BELOW ORIGIN        =\","
                               "F10.2,1X,A2,/,/,9X,\"NUMBER OF POINTS ON CURVE =\",I5)",
                               q, G, ENGDIV12(d), ULLNG2, n);
                    generate(q, G, L, n, KERR);
                    made = true;
                }
                break;
        }
        if (!made) fmt::write(io::F_PLOT, "(I5,I5,I5)", q, G, 0);
    }
}

}  // namespace kesta
