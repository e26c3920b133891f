// Node set-up of a pile entry before its lateral solution: its node depths
// and the node range of every soil layer.  NODE and NODE2D write ZNODE,
// ZNODEP, LNODE1 and LNODE2 of the pile entry, HINC of its property set
// and the layer-top slot NLAYER+1 (see pile/node.cpp).
#pragma once

namespace kesta {

// Node depths ZNODE/ZNODEP of pile entry i and the node ranges LNODE1/LNODE2
// of the soil layers; HINC of its property set.  A pile reaching below the
// deepest layer stores end code 3 (NODE, three-dimensional analysis) or 13
// (NODE2D, two-dimensional analysis) in IERR and writes the fatal message.
void NODE(int i, int& IERR);
void NODE2D(int i, int& IERR);

// NODE (node_rows) and NODE2D (node_rows_2d) once per analysis point: the
// first call for pile entry i in the point builds the rows (NODEBLK
// records it), every later one finds them in their tables.  A set-up that
// failed is not recorded, so the next call fails again as NODE does.
// Outside an analysis point (PYPOINT 0) every call builds them.
void node_rows(int i, int& IERR);
void node_rows_2d(int i, int& IERR);

}  // namespace kesta
