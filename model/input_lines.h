// Lines of the input data file on which the reads that hold references to
// other tables, or section values, ended, kept by the input reader so that
// the checks after the whole file can name the line of a bad value.  Only
// the rows the current counts cover are meaningful; every run rewrites them
// as it reads.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

inline Arr2<int, MXCASE, MXDLR> LNDLROW;    // S4 C11, distributed-load row r of case lc
inline Arr2<int, MXCOMB, MXCCB> LNCCASE;    // S5 B9, case j of combination k
inline Arr1<int, MXPIL> LNPILE;             // S7 read 2 (the integers) of entry m
inline Arr2<int, MXPRPI, MXSEC> LNPRSEC;    // S8 read 4, section t of property p
inline Arr1<int, MXXSEC> LNSECN12;          // S9 N12 of cross section n
inline Arr2<int, MXXSEC, 4> LNSECVAL;       // S9 E1 to E4 of cross section n (N1 in 1 and 2)
inline Arr1<int, MXPYC> LNPYCUR;            // S11 read 2 of printed curve cv
inline Arr1<int, MXGCV> LNLSGPI, LNTRGPI;   // S13 reads 2 and 4

}  // namespace kesta
