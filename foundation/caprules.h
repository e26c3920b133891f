// The numbers of the rigid cap's convergence decision (foundation/capdecide.*),
// in one place for the two cap solutions and their tests.  Each stands for
// one rule of the decision; the rules themselves are in capdecide.h.
#pragma once

namespace kesta {

// Iteration 1 of a step is never tested: the first iteration that may pass
// the measures, or end a step by the iteration limit, is this one.
inline constexpr int FIRST_TESTED = 2;

// The measures: an increment or a step displacement at most the tiny value
// of the solution counts as nothing (three dimensions TINY12, two
// dimensions TINY10); in three dimensions, after LATE_ITER iterations of a
// step, one at most TINY8 counts as nothing too.
inline constexpr double TINY12 = double(1e-12f);
inline constexpr double TINY8 = double(1e-8f);
inline constexpr double TINY10 = double(1e-10f);
inline constexpr int LATE_ITER = 40;

// Share of the load scale that the out-of-balance at the origin may keep in
// a converged iteration (forces and moments each against their own scale).
inline constexpr double TOLEQ = 1.0e-3;

// A step whose displacement exceeds this many times the largest head
// movement of the piles' load-settlement curves has run away.
inline constexpr double RUNAWAY = 10.0;

// A failed step is retried from the last converged state at its increment
// divided by STEP_CUT; a stepping that cannot go on ends by setting the load
// factor to the sentinel TCUR_END, beyond the full load.
inline constexpr double STEP_CUT = 2.0;
inline constexpr double TCUR_END = double(1.1f);

// The trial states of an iteration (CAPTRIAL): the state at the share
// lambda of the Newton correction is taken when its simplified correction
// (the correction of its out-of-balance with the iteration's tangent) is
// at most 1 - MONOTONE lambda of the Newton correction, the natural
// monotonicity test of damped Newton; else the share is cut by LINE_CUT,
// down to LINE_LEAST.
inline constexpr double MONOTONE = 0.5;
// A trial state is also taken when its scaled out-of-balance is below the
// largest of the last MEMORY states the step went on from.
inline constexpr int MEMORY = 3;
// An attempt whose Newton correction is larger than the one STALL_RUN
// iterations before, has not fallen to STALL_FALL of the one before and is
// within PLAIN_NEAR of the cap displacement takes plain Newton steps, once
// an attempt, for at most PLAIN_RUN iterations.
inline constexpr int STALL_RUN = 4;
inline constexpr int PLAIN_RUN = 12;
inline constexpr double PLAIN_NEAR = 0.1;
inline constexpr double LINE_CUT = 0.5;
inline constexpr double LINE_LEAST = 0.125;

// The accuracy of the pile responses: an iteration stalls when the state
// it takes has a simplified correction above STALL_FALL of its Newton
// correction (or no share passed the test) while that correction is
// within NOISE_SPAN times the error of the pile responses; from then on
// the lateral solutions also close within a share of their largest
// deflection that follows the cap's convergence (CAPFORCING): the square
// of the Newton correction over the cap displacement (so that the error it
// leaves stays below the next correction of a Newton iteration converging
// quadratically), at most ACCURACY_FIRST and at least ACCURACY_LEAST, the
// closest that their secant iteration reaches in double precision; each
// further stall on their error tightens it by FORCING.  Unraised, the pile
// responses count as accurate to ACCURACY_LEAST in the test of a component
// within their noise.
inline constexpr double STALL_FALL = 0.5;
inline constexpr double NOISE_SPAN = 1.0;
// A cap displacement within SIZE_SHARE of the error of the pile responses
// (a tiny load: their solutions close by TOLDEF at their second solution,
// whatever their error) stalls on that error too.
inline constexpr double SIZE_SHARE = 0.01;
inline constexpr double FORCING = 0.1;
inline constexpr double ACCURACY_FIRST = 1.0e-4;
inline constexpr double ACCURACY_LEAST = 1.0e-10;

// Rotations within ACCURACY_FIRST of the translations (in lengths) whose
// Newton increment is at least TURNED times their step displacement are
// turned back beyond themselves: the next tangent is the secant one.
inline constexpr double TURNED = 1.0;

// A two-dimensional tangent whose determinant is at most this in magnitude
// is singular.
inline constexpr double DET_SINGULAR = double(1e-14f);

}  // namespace kesta
