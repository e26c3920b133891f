// Refused allocations for the tests: the test binary replaces the global
// operator new, so that an allocation made inside a parallel region of the
// engine (in a team of one too) can be refused with std::bad_alloc, as the
// system refuses one when memory is exhausted.  Not built under a
// sanitizer, whose allocator stands in for the operator (refusals() is
// then false and a test that needs them skips).
#pragma once

namespace kesta::test {

// Whether this build can refuse allocations.
bool refusals();

// Counts the allocations made inside parallel regions from now on and,
// when from > 0, refuses the from-th and every later one.
void refuse_in_regions(long from);

// Ends the counting and the refusals; returns the allocations made inside
// parallel regions since refuse_in_regions.
long stop_refusing();

}  // namespace kesta::test
