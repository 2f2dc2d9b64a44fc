#pragma once

// True in a build with the address sanitizer (gcc says so by a macro, clang by a feature test). A test
// whose cost is its size may run a smaller case there: the sanitizer looks for memory faults, which
// every path meets in a small case as in a large one, at several times the plain build's cost.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif
