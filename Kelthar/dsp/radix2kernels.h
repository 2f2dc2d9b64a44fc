#pragma once

// The vector building blocks of the radix-2 transform, shared by its general path (radix2fft.cpp) and its
// 4096-point scratch path (radix2scratch.cpp): four-wide complex arithmetic, the reordering tiles with
// their first stages, and two radix-4 stages fused on sixteen rows. Everything here is inlined into the
// functions that the two files build once for each instruction set (fftinstructionset.h).

#include <cstddef>
#include <cstdint>

#include "fftinstructionset.h"

// On x86-64 the heavy parts are built three times, for processors with AVX-512 (the same four-wide
// vectors, but sixteen more registers, so that a tile or sixteen rows spill far less), for those with
// AVX2 (the stages after the reordering with FMA as well) and for any other. Only those later stages may
// fuse products into sums: the reordering rounds the window's products on their own, so that the windowed
// transform and windowing first stay identical (the AVX-512 build of the reordering has FMA at hand and is
// told not to contract). The AVX-512 build gives the same bits as the AVX2 one.
#if defined(__x86_64__) && !defined(__clang__)
#define RADIX2_TILE_AVX512 __attribute__((target("arch=x86-64-v4"), optimize("fp-contract=off")))
#define RADIX2_TILE_AVX2 __attribute__((target("avx2")))
#elif defined(__x86_64__)
// Without a way to forbid contraction per function, the reordering keeps to builds without FMA.
#define RADIX2_TILE_AVX512 __attribute__((target("avx2")))
#define RADIX2_TILE_AVX2 __attribute__((target("avx2")))
#else
#define RADIX2_TILE_AVX512
#define RADIX2_TILE_AVX2
#endif
#if defined(__x86_64__)
#define RADIX2_WIDE_AVX512 __attribute__((target("arch=x86-64-v4")))
#define RADIX2_WIDE_AVX2 __attribute__((target("arch=x86-64-v3")))
#else
#define RADIX2_WIDE_AVX512
#define RADIX2_WIDE_AVX2
#endif
// Stages that round every product on its own, as the baseline build does, on the same vectors.
#if defined(__x86_64__) && !defined(__clang__)
#define RADIX2_PLAIN_AVX512 __attribute__((target("arch=x86-64-v4"), optimize("fp-contract=off")))
#define RADIX2_PLAIN_AVX2 __attribute__((target("arch=x86-64-v3"), optimize("fp-contract=off")))
#elif defined(__x86_64__)
#define RADIX2_PLAIN_AVX512 __attribute__((target("avx2")))
#define RADIX2_PLAIN_AVX2 __attribute__((target("avx2")))
#else
#define RADIX2_PLAIN_AVX512
#define RADIX2_PLAIN_AVX2
#endif

// Defines name##Avx512, name##Avx2 and name##Baseline, each a build of `body` for its processors.
#define RADIX2_BUILDS(kind, name, params, args, body) \
    RADIX2_##kind##_AVX512 void name##Avx512 params   \
    {                                                 \
        body args;                                    \
    }                                                 \
    RADIX2_##kind##_AVX2 void name##Avx2 params       \
    {                                                 \
        body args;                                    \
    }                                                 \
    void name##Baseline params                        \
    {                                                 \
        body args;                                    \
    }

namespace radix2
{
// The build of a function for the instruction set the transforms run now.
template <typename Function>
inline Function ForActiveSet(Function avx512, Function avx2, Function baseline)
{
    switch (CFftInstructionSet::Active())
    {
        case CFftInstructionSet::kAvx512:
            return avx512;
        case CFftInstructionSet::kAvx2:
            return avx2;
        case CFftInstructionSet::kBaseline:
            break;
    }
    return baseline;
}

// Four doubles; where the processor has no 256-bit registers the compiler splits every operation in two.
typedef double Vec4 __attribute__((vector_size(32)));
// The same, for loads and stores at any double boundary.
typedef double Vec4Unaligned __attribute__((vector_size(32), aligned(8), may_alias));

// Four complex numbers as their real and imaginary parts.
struct Complex4
{
    Vec4 re;
    Vec4 im;
};

// Loads and stores at any alignment. The vectors go by reference, so that none is passed by value between
// functions built for different processors.
inline __attribute__((always_inline)) void Load(Vec4& v, const double* p)
{
    v = *reinterpret_cast<const Vec4Unaligned*>(p);
}

inline __attribute__((always_inline)) void Store(double* p, const Vec4& v)
{
    *reinterpret_cast<Vec4Unaligned*>(p) = v;
}

inline __attribute__((always_inline)) Complex4 Load(const double* re, const double* im)
{
    Complex4 c;
    Load(c.re, re);
    Load(c.im, im);
    return c;
}

inline __attribute__((always_inline)) void Store(double* re, double* im, const Complex4& c)
{
    Store(re, c.re);
    Store(im, c.im);
}

inline __attribute__((always_inline)) Complex4 Add(const Complex4& a, const Complex4& b)
{
    return {a.re + b.re, a.im + b.im};
}

inline __attribute__((always_inline)) Complex4 Sub(const Complex4& a, const Complex4& b)
{
    return {a.re - b.re, a.im - b.im};
}

// a x (wr + i wi).
inline __attribute__((always_inline)) Complex4 Mul(const Complex4& a, const Vec4& wr, const Vec4& wi)
{
    return {a.re * wr - a.im * wi, a.re * wi + a.im * wr};
}

// The four-point transform of x0..x3 in place, in natural order.
inline __attribute__((always_inline)) void Dft4(Complex4& x0, Complex4& x1, Complex4& x2, Complex4& x3)
{
    const Complex4 a = Add(x0, x2);
    const Complex4 b = Sub(x0, x2);
    const Complex4 c = Add(x1, x3);
    const Complex4 d = Sub(x1, x3);
    x0 = Add(a, c);
    x2 = Sub(a, c);
    // b - i d and b + i d.
    x1 = {b.re + d.im, b.im - d.re};
    x3 = {b.re - d.im, b.im + d.re};
}

// The radix-4 butterfly of the stages after the reordering, on four points a quarter span apart. The input
// is in bit-reversed order: the point a quarter span on takes W^2j, the one half a span on W^j. `w` holds
// the real parts of W^j for four j, their imaginary parts, then W^2j and W^3j likewise.
inline __attribute__((always_inline)) void Butterfly4(Complex4& a, Complex4& b, Complex4& c, Complex4& d,
                                                      const double* w)
{
    Vec4 ur, ui, vr, vi, xr, xi;
    Load(ur, w);
    Load(ui, w + 4);
    Load(vr, w + 8);
    Load(vi, w + 12);
    Load(xr, w + 16);
    Load(xi, w + 20);
    Complex4 p = Mul(b, vr, vi);
    Complex4 s = Mul(c, ur, ui);
    Complex4 t = Mul(d, xr, xi);
    // In bit-reversed order the twiddled points are a, s, p, t of a four-point transform.
    Dft4(a, s, p, t);
    b = s;
    c = p;
    d = t;
}

constexpr double kCos8 = 0.92387953251128675613;  // cos(pi / 8)
constexpr double kSin8 = 0.38268343236508977173;  // sin(pi / 8)
constexpr double kHalfRoot2 = 0.70710678118654752440;

// x exp(-i pi / 4), x exp(-i pi / 2) and x exp(-3i pi / 4).
inline __attribute__((always_inline)) Complex4 MulEighth1(const Complex4& x)
{
    return {(x.re + x.im) * kHalfRoot2, (x.im - x.re) * kHalfRoot2};
}

inline __attribute__((always_inline)) Complex4 MulEighth2(const Complex4& x)
{
    return {x.im, -x.re};
}

inline __attribute__((always_inline)) Complex4 MulEighth3(const Complex4& x)
{
    return {(x.im - x.re) * kHalfRoot2, -(x.re + x.im) * kHalfRoot2};
}

inline __attribute__((always_inline)) Complex4 MulConstant(const Complex4& x, double wr, double wi)
{
    const Vec4 r = {wr, wr, wr, wr};
    const Vec4 i = {wi, wi, wi, wi};
    return Mul(x, r, i);
}

#if defined(__clang__) || __GNUC__ >= 12
#define FFT_SHUFFLE(a, b, i0, i1, i2, i3) __builtin_shufflevector(a, b, i0, i1, i2, i3)
#else
typedef long long Index4 __attribute__((vector_size(32)));
#define FFT_SHUFFLE(a, b, i0, i1, i2, i3) __builtin_shuffle(a, b, Index4{i0, i1, i2, i3})
#endif

// Rows v0..v3 become the columns.
inline __attribute__((always_inline)) void Transpose4(Vec4& v0, Vec4& v1, Vec4& v2, Vec4& v3)
{
    const Vec4 t0 = FFT_SHUFFLE(v0, v1, 0, 4, 2, 6);
    const Vec4 t1 = FFT_SHUFFLE(v0, v1, 1, 5, 3, 7);
    const Vec4 t2 = FFT_SHUFFLE(v2, v3, 0, 4, 2, 6);
    const Vec4 t3 = FFT_SHUFFLE(v2, v3, 1, 5, 3, 7);
    v0 = FFT_SHUFFLE(t0, t2, 0, 1, 4, 5);
    v1 = FFT_SHUFFLE(t1, t3, 0, 1, 4, 5);
    v2 = FFT_SHUFFLE(t0, t2, 2, 3, 6, 7);
    v3 = FFT_SHUFFLE(t1, t3, 2, 3, 6, 7);
}

constexpr int kTileBits = 4;
constexpr int kTileSide = 1 << kTileBits;
constexpr uint8_t kReversed4[kTileSide] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// Where one tile of the reordering comes from and goes to. The tile holds the points
// a + (middle << kTileBits) + (c << (log2 - kTileBits)) for a and c in 0..15: input row c, column a.
// After the reordering point (a, c) sits in row reverse(a), column reverse(c) of the tile with the
// reversed middle, so each output row gathers one column a of the input; the first stages of the
// transform, which combine neighbours of an output row, are the transform over c of that column.
struct TileSpan
{
    const double* inRe;
    const double* inIm;
    const double* window;  // null: no window
    size_t inBase;
    int inShift;  // log2 of the distance between input rows
    double* outRe;
    double* outIm;
    size_t outBase;
    size_t outPitch;  // distance between output rows
};

// The reordering of one tile with the stages up to span 16 (log2 N even) or span 8 (odd: two
// eight-point transforms per output row, of the even and of the odd c). Four columns a at a time:
// the transform over c runs across the lanes, then a transposition turns the columns into rows, and each
// of the four output rows is written whole before the next: rows N / 16 points apart compete for the same
// cache sets, so a row's lines are best filled at once.
template <bool kWindowed, bool kEightPoint>
inline __attribute__((always_inline)) void TransformTile(const TileSpan& t)
{
    // x[c] for c = c2 + 4 c1: four-point transforms over c1 for each c2 first, into rows[4 c2 + k1], for
    // all sixteen columns while the four input rows are at hand.
    Complex4 rows[kTileSide / 4][kTileSide];
#pragma GCC unroll 16
    for (int c2 = 0; c2 < 4; ++c2)
    {
#pragma GCC unroll 16
        for (int g = 0; g < kTileSide / 4; ++g)
        {
            Complex4 x[4];
#pragma GCC unroll 16
            for (int c1 = 0; c1 < 4; ++c1)
            {
                const size_t from = t.inBase + (static_cast<size_t>(c2 + 4 * c1) << t.inShift) + 4 * g;
                x[c1] = Load(t.inRe + from, t.inIm + from);
                if (kWindowed)
                {
                    Vec4 w;
                    Load(w, t.window + from);
                    x[c1].re *= w;
                    x[c1].im *= w;
                }
            }
            Dft4(x[0], x[1], x[2], x[3]);
#pragma GCC unroll 16
            for (int k1 = 0; k1 < 4; ++k1)
            {
                rows[g][4 * c2 + k1] = x[k1];
            }
        }
    }
    for (int a = 0; a < kTileSide; a += 4)
    {
        Complex4* y = rows[a / 4];
        // y[4 c2 + k1] is now the transform of the c2 row set at k1. Output column k goes to x[k].
        Complex4 x[kTileSide];
        if (!kEightPoint)
        {
            // Sixteen points: factors exp(-2 pi i c2 k1 / 16), then four-point transforms over c2.
            y[5] = MulConstant(y[5], kCos8, -kSin8);
            y[6] = MulEighth1(y[6]);
            y[7] = MulConstant(y[7], kSin8, -kCos8);
            y[9] = MulEighth1(y[9]);
            y[10] = MulEighth2(y[10]);
            y[11] = MulEighth3(y[11]);
            y[13] = MulConstant(y[13], kSin8, -kCos8);
            y[14] = MulEighth3(y[14]);
            y[15] = MulConstant(y[15], -kCos8, kSin8);
#pragma GCC unroll 16
            for (int k1 = 0; k1 < 4; ++k1)
            {
                Complex4 z0 = y[k1];
                Complex4 z1 = y[4 + k1];
                Complex4 z2 = y[8 + k1];
                Complex4 z3 = y[12 + k1];
                Dft4(z0, z1, z2, z3);
                x[k1] = z0;
                x[4 + k1] = z1;
                x[8 + k1] = z2;
                x[12 + k1] = z3;
            }
        }
        else
        {
// Eight points: c2 = 0 and 2 (even c) into columns 0..7, c2 = 1 and 3 (odd c) into 8..15.
#pragma GCC unroll 16
            for (int odd = 0; odd < 2; ++odd)
            {
                const Complex4* e = y + 4 * odd;
                const Complex4 f[4] = {e[8], MulEighth1(e[9]), MulEighth2(e[10]), MulEighth3(e[11])};
#pragma GCC unroll 16
                for (int k1 = 0; k1 < 4; ++k1)
                {
                    x[8 * odd + k1] = Add(e[k1], f[k1]);
                    x[8 * odd + 4 + k1] = Sub(e[k1], f[k1]);
                }
            }
        }
#pragma GCC unroll 16
        for (int k = 0; k < kTileSide; k += 4)
        {
            Transpose4(x[k].re, x[k + 1].re, x[k + 2].re, x[k + 3].re);
            Transpose4(x[k].im, x[k + 1].im, x[k + 2].im, x[k + 3].im);
        }
#pragma GCC unroll 16
        for (int i = 0; i < 4; ++i)
        {
#pragma GCC unroll 16
            for (int k = 0; k < kTileSide; k += 4)
            {
                const size_t to = t.outBase + (static_cast<size_t>(kReversed4[a + i]) * t.outPitch) + k;
                Store(t.outRe + to, t.outIm + to, x[k + i]);
            }
        }
    }
}

// The reordering with the first stages, tile after tile, from the input rows into re and im, whose rows of
// N / 16 points lie `outPitch` apart.
inline __attribute__((always_inline)) void TransformTiles(const double* inRe, const double* inIm,
                                                          const double* window, double* re, double* im,
                                                          int log2, const uint32_t* reversedMiddle,
                                                          uint32_t tiles, size_t outPitch)
{
    TileSpan t = {inRe, inIm, window, 0, log2 - kTileBits, re, im, 0, outPitch};
    for (uint32_t m = 0; m < tiles; ++m)
    {
        t.inBase = static_cast<size_t>(m) << kTileBits;
        t.outBase = static_cast<size_t>(reversedMiddle[m]) << kTileBits;
        if (window != nullptr)
        {
            if (log2 % 2 != 0)
            {
                TransformTile<true, true>(t);
            }
            else
            {
                TransformTile<true, false>(t);
            }
        }
        else if (log2 % 2 != 0)
        {
            TransformTile<false, true>(t);
        }
        else
        {
            TransformTile<false, false>(t);
        }
    }
}

// Where two fused stages read their sixteen rows and write them: t q + j of the block is read at
// t inPitch + inJ of `in` and written at t outPitch + outJ of `out`. In place, both are the block with pitch
// q and inJ = outJ = j.
struct FusedRows
{
    const double* inRe;
    const double* inIm;
    int inPitch;
    int inJ;
    double* outRe;
    double* outIm;
    int outPitch;
    int outJ;
};

// Two radix-4 stages, quarter spans q and 4 q, on the sixteen points j + t q, t = 0..15, of a block of
// 16 q, for 4 kGroups neighbouring j: all loads first, so that each cache line of a row is used whole
// while it is at hand (the rows may be a multiple of 4 KB apart and so compete for the same cache sets).
template <int kGroups>
inline __attribute__((always_inline)) void FusedStages(const FusedRows& rows, int q, int j,
                                                       const double* first, const double* second)
{
    Complex4 x[kGroups][16];
#pragma GCC unroll 16
    for (int t = 0; t < 16; ++t)
    {
#pragma GCC unroll 4
        for (int h = 0; h < kGroups; ++h)
        {
            const int from = t * rows.inPitch + rows.inJ + 4 * h;
            x[h][t] = Load(rows.inRe + from, rows.inIm + from);
        }
    }
#pragma GCC unroll 4
    for (int h = 0; h < kGroups; ++h)
    {
        const int jh = j + 4 * h;
#pragma GCC unroll 16
        for (int u = 0; u < 4; ++u)
        {
            Butterfly4(x[h][4 * u], x[h][4 * u + 1], x[h][4 * u + 2], x[h][4 * u + 3], first + (jh / 4) * 24);
        }
#pragma GCC unroll 16
        for (int u = 0; u < 4; ++u)
        {
            Butterfly4(x[h][u], x[h][u + 4], x[h][u + 8], x[h][u + 12], second + ((jh + u * q) / 4) * 24);
        }
    }
#pragma GCC unroll 16
    for (int t = 0; t < 16; ++t)
    {
#pragma GCC unroll 4
        for (int h = 0; h < kGroups; ++h)
        {
            const int to = t * rows.outPitch + rows.outJ + 4 * h;
            Store(rows.outRe + to, rows.outIm + to, x[h][t]);
        }
    }
}

template <int kGroups>
inline __attribute__((always_inline)) void FusedStages(double* r, double* i, int q, int j,
                                                       const double* first, const double* second)
{
    FusedStages<kGroups>(FusedRows{r, i, q, j, r, i, q, j}, q, j, first, second);
}
}  // namespace radix2
