// The engine's one exported entry.  A front end calls it once per run with
// the run-request code; any other value is refused with 1.
#pragma once

#include <cstdint>

extern "C" {
#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
std::int32_t IKESTA(std::int32_t request);
}
