// Whether the tests are built under a sanitizer (KESTA_TEST_SANITIZED, and
// SANITIZED for ordinary code), and how much more time a sanitized run may
// take: the factor by which the tests' bounds of "ends within" grow there.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KESTA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KESTA_TEST_SANITIZED 1
#endif
#endif

namespace kesta::test {

#ifdef KESTA_TEST_SANITIZED
inline constexpr bool SANITIZED = true;
inline constexpr double SANITIZED_SLOWDOWN = 20.0;
#else
inline constexpr bool SANITIZED = false;
inline constexpr double SANITIZED_SLOWDOWN = 1.0;
#endif

}  // namespace kesta::test
