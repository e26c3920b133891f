// Group p-multipliers of closely spaced piles: GRPFY and GRPFZ compute them
// from the geometry of the whole group for movement along Y or Z with the
// given sign (+1.0 or -1.0); GRPCOMB combines the two directions into the
// multipliers in effect for a movement with direction components (cy, cz).
#pragma once

namespace kesta {

// PMULTP(k) := group factor of entry k for movement along Y, PMULTY(k) := 1.
void GRPFY(double sign);
// PMULTPZ(k) := group factor of entry k for movement along Z, PMULTYZ(k) := 1.
void GRPFZ(double sign);
// PMULTPY/PMULTYY := PMULTP/PMULTY, then PMULTP and PMULTY := the root of
// the sum of squares of the Y and Z multipliers weighted by the unit vector
// of (cy, cz); (cy, cz) must not both be zero.
void GRPCOMB(double cy, double cz);
// PMULTP and PMULTY := that combination of the direction tables PMULTPY,
// PMULTYY, PMULTPZ, PMULTYZ as they stand (which it does not change).
void GRPMIX(double cy, double cz);

// Pair factor of pile i against pile j: dA, dT their distances along and
// across the movement in diameters, sign the sign of the movement.
double GRPPAIR(double dA, double dT, double sign);

}  // namespace kesta
