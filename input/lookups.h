// Pile-section lookups (a property at a depth along a pile) and soil-profile
// lookups (a soil property at a depth below the origin).  They only read the
// shared tables, so they may run on several threads at once; a warning is
// written as one whole block per file under the warning lock.
#pragma once

#include <span>

namespace kesta {

// ---- pile sections: pile entry i, property set b, depth z below the origin
double SECDIA(int i, int b, double z);
// The diameter SECDIA gives at the head of every pile of property set b.
double SECDIAHD(int b);
double SECIY(int i, int b, double z);
double SECIZ(int i, int b, double z);
double SECAREA(int i, int b, double z);
double SECGJ(int i, int b, double z);
double SECMCAP(int i, int b, double z);
double SECCAP2(int i, int b, double z);
double SECEI1(int i, int b, double z);
double SECEI2(int i, int b, double z);
double SECDEPY(int i, int b, double z);
double SECDEPZ(int i, int b, double z);
int SECTYPE(int i, int b, double z);
double SECRVAL(int i, int b, double z);
int SECMPHY(int i, int b, double z);
int SECMPHZ(int i, int b, double z);
// Stores the sentinels of property set b (1.2*PLEN below the last section,
// the slot copies of SEI1T and SEI2T) once the section table is filled.
void SECSENT(int b);

// ---- soil profile: depth x below the origin -----------------------------
double SPK(double x);
double SPCOL2(double x);
double SPE50(double x);
double SPCOL10(double x);
double SPCOL10B(double x);
double SPPHI(double x, int& KERR);
double SPC(double x, int& KERR);
double SPKDEF(double x);
double SPFMAX(double x, int& KERR);
double SPTIPMAX(double x, int& KERR);
double SPPHIB(double x, int& KERR);
double SPGAMAVG(double x, int& KERR);
double SPCAVG(double x, int& KERR);
double ASFAC(int i, int b, double x);
double ACFAC(int i, int b, double x);
double ABFAC(int i, int b, double x, std::span<const double, 10> values,
             std::span<const double, 10> abscissae);
double HYPOT2(double a, double b);

}  // namespace kesta
