// The curve data file (file 28): per pile entry, block 0 (geometry and
// sections), block 1 (p-y curves), block 2 (axial curves) and, in
// three-dimensional runs, block 3 (torque-rotation curves).  Each routine
// writes one block of pile entry G; IERR is the run's status word.
//
// Every record goes out in text form (one line by its layout) or, when
// KPLOTBIN is not 0, as one raw record of the same items (32-bit integers,
// 64-bit reals, little-endian, framed by the data byte count).
#pragma once

#include <span>

namespace kesta {

void PILEPLOT(int G, int& IERR);
void PYPLOT(int G, int& IERR);
void LSPLOT(int G, int& IERR);
void TRPLOT(int G, int& IERR);

namespace cf {

// The records of the curve data file.
void h3(int a, int b, int c);               // (3I10)
void h3(int a, int b);                      // (3I10) with two items
void node(int i, double x);                 // (I10,F10.4)
void val(std::span<const double> v);        // (1P,10X,6(1X,G15.8)), one to six reals
void pt(int j, double a, double b);         // (1P,I10,2(1X,G15.8))

// Linear interpolation of the curve (x, v) at a: between the first point
// k >= 2 whose abscissa is not below a and the point before (the last two
// points when there is none); equal abscissae give the value at k.
double interpolate(std::span<const double> x, std::span<const double> v, double a);

// The node curve of two half-segment curves of n points each, own (the
// segment below the node) and other (the segment above): the base is the
// curve whose last abscissa is smaller (own when equal); at each of its
// abscissae the other curve's value is interpolated and added.  sx, sv
// must not be own or other.
void sum_halves(std::span<const double> ownx, std::span<const double> ownv,
                std::span<const double> othx, std::span<const double> othv, std::span<double> sx,
                std::span<double> sv);

// The 2n-1 point records of a curve of n points starting at the origin:
// points n down to 2 of (negx, negv) negated, then points 1 to n of
// (x, v).
void mirrored_points(std::span<const double> negx, std::span<const double> negv,
                     std::span<const double> x, std::span<const double> v);
inline void mirrored_points(std::span<const double> x, std::span<const double> v) {
    mirrored_points(x, v, x, v);
}

}  // namespace cf
}  // namespace kesta
