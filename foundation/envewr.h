// Pile results and envelopes on the results, summary, graphics, status and
// summary scratch files, and the equivalent-stiffness records.
#pragma once

#include <array>
#include <span>

namespace kesta {

using ColFlags = std::array<int, 25>;

// The kind of results ENVEWR and ENVEWR2D write: the current results of a
// point (envelope number 0), the load-case envelopes or the combination
// envelopes (envelope number 1 minimum, 2 maximum).
constexpr int ENVKIND_CURRENT = 0;
constexpr int ENVKIND_CASES = 1;
constexpr int ENVKIND_COMBS = 2;

// IERR: the status word; a stop request found by the writer's polls (or an
// end code already in it) ends the writing, with IERR_STOPPED stored.
void ENVEWR(int kind, int nenv, int& IERR);
void ENVEWR2D(int kind, int nenv, int& IERR);
void EQSTFWR();
void EQSTFWR2D();

// Column selection of the along-pile tables (kind flag 0 current, 1 envelope).
void ENVCOL(int kindflag, int axflag, int kaxvar, int kantyp, ColFlags& flags);
// Steps of the column selection after the copy of the user's flags.
void ENVCOL_RULES(int axflag, int kaxvar, int kantyp, int icomb, ColFlags& flags);
// Four heading lines of an along-pile table: target 0 results file, 1
// summary file, 2 summary scratch file.
void CSVHDR(const ColFlags& flags, int target);
// Along-pile rows of one pile (table: 25 x 107 values, node slot fastest).
void ENVPRT(const ColFlags& flags, int last, int interval, double hinc,
            std::span<const double> table);
// Per-pile extremes over the nodes: records 5-8 of the envelope scratch file.
void ENVCRV(int pile, int last, double hinc, std::span<const double> table);
// Along-pile rows of one pile on the graphics file.
void ENVTAB(int last, int axflag, int kaxvar, int icomb, int kantyp, double hinc,
            std::span<const double> table);
// Pile-top summary tables read back from the envelope scratch file.
void PTOPWR(int kindflag, int npiles, int icomb, int axflag, int kantyp, const ColFlags& flags);
void PTOPWR2D(int kindflag, int npiles, int icomb, int axflag, int kantyp,
              const ColFlags& flags);
// Running minimum and maximum over piles; ties keep the lower pile number.
void MINMAXL(int pile, int n, std::span<const double> row, std::span<double> mins,
             std::span<double> maxs, std::span<int> minpile, std::span<int> maxpile);

}  // namespace kesta
