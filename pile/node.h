// Node set-up of a pile entry before its lateral solution.
#pragma once

namespace kesta {

// Node depths ZNODE/ZNODEP of pile entry i and the node ranges LNODE1/LNODE2
// of the soil layers; HINC of its property set.  A pile reaching below the
// deepest layer stores end code 3 (NODE, three-dimensional analysis) or 13
// (NODE2D, two-dimensional analysis) in IERR and writes the fatal message.
void NODE(int i, int& IERR);
void NODE2D(int i, int& IERR);

}  // namespace kesta
