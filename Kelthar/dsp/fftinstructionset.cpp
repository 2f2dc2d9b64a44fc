/*
 * Chooses the build level of the transform kernels. The processor is probed once, on the first
 * call of Supported, and the result is kept in a function-local static. Active returns the lower
 * of that level and a process-wide limit held in an atomic; the limit starts at the top level, so
 * nothing is capped until Limit lowers it.
 */
#include "fftinstructionset.h"

#include <atomic>

namespace
{
CFftInstructionSet::Level Detect()
{
#if defined(__x86_64__) && !defined(__clang__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4"))
    {
        return CFftInstructionSet::kAvx512;
    }
    if (__builtin_cpu_supports("x86-64-v3"))
    {
        return CFftInstructionSet::kAvx2;
    }
#elif defined(__x86_64__)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512cd"))
    {
        return CFftInstructionSet::kAvx512;
    }
    if (avx2)
    {
        return CFftInstructionSet::kAvx2;
    }
#endif
    return CFftInstructionSet::kBaseline;
}

std::atomic<int>& LimitLevel()
{
    static std::atomic<int> limit{CFftInstructionSet::kAvx512};
    return limit;
}
}  // namespace

CFftInstructionSet::Level CFftInstructionSet::Supported()
{
    static const Level supported = Detect();
    return supported;
}

CFftInstructionSet::Level CFftInstructionSet::Active()
{
    const int limit = LimitLevel().load(std::memory_order_relaxed);
    const Level supported = Supported();
    // The enum's order is the build order, so the smaller value wins: a kAvx2 limit on an AVX-512
    // processor gives kAvx2.
    return limit < supported ? static_cast<Level>(limit) : supported;
}

CFftInstructionSet::Level CFftInstructionSet::Limit(Level level)
{
    // Relaxed order is enough because only this one value is exchanged.
    LimitLevel().store(level, std::memory_order_relaxed);
    return Active();
}

const char* CFftInstructionSet::Name(Level level)
{
    switch (level)
    {
        case kAvx512:
            return "avx512";
        case kAvx2:
            return "avx2";
        case kBaseline:
            // Any value outside the enum also ends at "baseline".
            break;
    }
    return "baseline";
}
