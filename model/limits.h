// Table sizes of the data model: the most entries of every kind that the
// fixed-size tables of model/ hold (cases, piles, layers, nodes, curve
// points, ...), the along-pile slot layout, and the few sizes derived from
// them.  Constants only; the input reader refuses a count of the input data
// file beyond its table (end code 43).
#pragma once

namespace kesta {

constexpr int MXCASE = 100;   // load cases
constexpr int MXCOMB = 100;   // load combinations
constexpr int MXCCB = 100;    // cases per combination
constexpr int MXCLD = 100;    // concentrated loads per case
constexpr int MXDLR = 100;    // distributed-load rows per case
constexpr int MXSTL = 25;     // foundation-stiffness values per case
constexpr int MXFLG = 25;     // flags per flag list (along-pile quantities)
constexpr int MXDLS = 2500;   // distributed-load sets
constexpr int MXDLP = 101;    // points per distributed-load set
constexpr int MXPIL = 2500;   // pile entries
constexpr int MXPIL1 = 2501;  // pile entries and the cap pseudo-pile
constexpr int MXPRPI = 50;    // input pile properties
constexpr int MXPROP = 102;   // working pile property sets
constexpr int MXSEC = 20;     // sections per pile property
constexpr int MXXSEC = 100;   // cross sections
constexpr int MXLAYI = 20;    // input soil layers
constexpr int MXLAY = 40;     // working soil layers
constexpr int MXLREC = 2;     // property records per input soil layer
constexpr int MXLVAL = 10;    // values per soil property record
constexpr int MXPRF = 80;     // soil profile points
constexpr int MXINC = 100;    // increments per pile
constexpr int MXNODE = 107;   // along-pile slots (increments + 7)
// The along-pile slots of a pile of n increments: three slots above the
// head, node j in slot j + 3 (the head in slot 4), the tip in slot n + 4,
// three slots below it.
constexpr int TIPSLOT(int n) { return n + 4; }
constexpr int MXPYC = 50;     // printed p-y curves
constexpr int MXPYD = 25;     // deflections per printed p-y curve
constexpr int MXPYS = 50;     // input p-y sets
constexpr int MXPYCV = 20;    // curves per input p-y set
constexpr int MXPYPT = 50;    // points per input p-y curve
constexpr int MXUCV = 50;     // user axial / torque-rotation curves
constexpr int MXUPT = 50;     // points per user curve
constexpr int MXGCV = 50;     // generated load-settlement / torque-rotation curves
constexpr int MXMPS = 150;    // user moment-curvature sets
constexpr int MXMPC = 25;     // curves per moment-curvature set
constexpr int MXMPP = 200;    // points per moment-curvature curve
constexpr int MXSMP = 100;    // section moment-curvature entries
constexpr int MXBAR = 100;    // bar and strand positions per section
constexpr int MXPMS = 100;    // reduction-factor sets along depth
constexpr int MXPMP = 50;     // points per reduction-factor set
constexpr int MXSMV = 25;     // soil-movement points
constexpr int MXPLD = 25;     // curve-data-file deflections

}  // namespace kesta
