// The sections of an English input data file that follow the pile
// arrangement: 24-inch pipe piles of one property set (40 increments, one
// cross section) in one soil layer of code 4 from depth 0 to 70, with one
// generated load-settlement and one torque-rotation curve.
#pragma once

namespace kesta::test {

inline constexpr const char* PIPE_GROUP_SECTIONS =
    "PILE PROPERTIES\n1\n1 1\n40 45.0 1\n0.0 45.0 1\n"
    "CROSS SECTIONS\n1\n1 0 1 0\n'PIPE 24 X 0.5 IN'\n"
    "24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "11.2E6 36.91 2549.4 2549.4 0.0 5.711E10 9.94E6 398600.0 29.0E6 0.0 0\n"
    "0 0 0.5 0 0\nNONE\n"
    "SOIL LAYERS\n1\n1 4\n0.0 70.0\n2 9\n"
    "60.0 0.0 32.0 60.0 0.0 0.0 0.0 800.0 40000.0\n"
    "62.0 0.0 36.0 60.0 0.0 0.0 0.0 1200.0 60000.0\n"
    "GENERATED LOAD-SETTLEMENT CURVES\n1\n1\n"
    "GENERATED TORQUE-ROTATION CURVES\n1\n1\n"
    "SECTION MOMENT-CURVATURE DATA\n0\n";

}  // namespace kesta::test
