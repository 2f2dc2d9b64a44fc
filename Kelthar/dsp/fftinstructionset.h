#pragma once

// Which build of the transform's heavy parts runs. On x86-64 they are built three times: for processors
// with AVX-512, for those with AVX2 and FMA, and for any other; the best one the processor offers is
// chosen. The AVX-512 and AVX2 builds give the same bits. Benchmarks and tests can limit the choice, so
// that the AVX2 build is measured and checked on a processor that offers AVX-512 as well.
class CFftInstructionSet
{
public:
    enum Level
    {
        kBaseline = 0,
        kAvx2 = 1,
        kAvx512 = 2,
    };

    // The best build this processor can run (kBaseline outside x86-64).
    static Level Supported();
    // The build the transforms run now: Supported(), or less after Limit.
    static Level Active();
    // Runs no build above `level` from now on (a level above Supported() gives Supported()); returns the
    // level now active. For benchmarks and tests: call it while no transform runs.
    static Level Limit(Level level);
    // "avx512", "avx2" or "baseline".
    static const char* Name(Level level);
};
