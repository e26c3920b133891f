// Field editing: the characters one edit descriptor produces for one value,
// written into exactly w characters at `out`.  Shared by the layout
// interpreter (format.cpp) and the single-field functions of format.h.
//
// A value that does not fit its field gives w asterisks; an edit descriptor
// that cannot edit the value (a digit count out of range) does the same.
#pragma once

#include <cstdint>

namespace kesta::fmt::detail {

void put_stars(char* out, int w);
void put_blanks(char* out, int w);
// Iw (m < 0) or Iw.m.
void put_int(char* out, int w, int m, std::int64_t v);
// [kP]Fw.d: with a scale factor k the value printed is v * 10**k.
void put_fix(char* out, int w, int d, int scale, double v);
// [kP]Ew.d[Ee] (e < 1: the default exponent of two or three digits).
void put_exp(char* out, int w, int d, int e, int scale, double v);
// [kP]Gw.d[Ee]: fixed form without scale factor when the rounded value lies
// in 0.1 <= |v| < 10**d (or is zero), followed by 4 (or e+2) blanks; the
// exponent form with the scale factor otherwise.
void put_gen(char* out, int w, int d, int e, int scale, double v);

// The same fields by the exact digit path alone (to_chars digits), which
// the short path must match character for character; used by the tests.
void put_fix_exact(char* out, int w, int d, int scale, double v);
void put_exp_exact(char* out, int w, int d, int e, int scale, double v);
void put_gen_exact(char* out, int w, int d, int e, int scale, double v);

// Digit strings behind the fields, a >= 0.  The short paths give up
// (false) on values they do not cover.
//   a > 0 rounded to p <= 18 significant digits: the p digits of n,
//   a ~ 0.n * 10**x10.
bool sig_digits_short(double a, int p, std::uint64_t& n, int& x10);
//   the p digits d1..dp of a > 0 by to_chars; returns x10.
int sig_digits_exact(double a, int p, char* digits);

}  // namespace kesta::fmt::detail
