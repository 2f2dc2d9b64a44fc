#include "radix2fft.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "radix2kernels.h"
#include "radix2scratch.h"

using namespace radix2;

namespace
{
constexpr double kPi = 3.14159265358979323846;
// exp(-2 pi i k / n) for n a power of two. The angle is reduced to the first octant so that the library
// functions see small arguments and symmetric points get exactly symmetric values.
void Twiddle(int64_t k, int64_t n, double* c, double* s)
{
    k %= n;
    if (n < 8)
    {
        const double a = 2.0 * kPi * static_cast<double>(k) / static_cast<double>(n);
        *c = std::cos(a);
        *s = -std::sin(a);
        return;
    }
    const int64_t eighth = n / 8;
    const int64_t octant = k / eighth;
    const double a = 2.0 * kPi * static_cast<double>(k % eighth) / static_cast<double>(n);
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double cb = std::cos(kPi / 4.0 - a);
    const double sb = std::sin(kPi / 4.0 - a);
    // (x, y) = (cos, sin) of octant x 45 degrees + a; the twiddle is x - iy.
    const double x[8] = {ca, sb, -sa, -cb, -ca, -sb, sa, cb};
    const double y[8] = {sa, cb, ca, sb, -sa, -cb, -ca, -sb};
    *c = x[octant];
    *s = -y[octant];
}

// The first stage after the reordering, on `count` consecutive points: radix-4 butterflies of four
// neighbours, or radix-2 of two when log2 N is odd; every factor is 1.
void FirstStage(double* re, double* im, int count, bool radix2)
{
    if (radix2)
    {
        for (int s = 0; s < count; s += 2)
        {
            const double ar = re[s], ai = im[s];
            const double br = re[s + 1], bi = im[s + 1];
            re[s] = ar + br;
            im[s] = ai + bi;
            re[s + 1] = ar - br;
            im[s + 1] = ai - bi;
        }
        return;
    }
    for (int s = 0; s < count; s += 4)
    {
        const double ar = re[s], ai = im[s];
        const double br = re[s + 1], bi = im[s + 1];
        const double cr = re[s + 2], ci = im[s + 2];
        const double dr = re[s + 3], di = im[s + 3];
        const double e0r = ar + br, e0i = ai + bi, e1r = ar - br, e1i = ai - bi;
        const double o0r = cr + dr, o0i = ci + di, o1r = cr - dr, o1i = ci - di;
        re[s] = e0r + o0r;
        im[s] = e0i + o0i;
        re[s + 2] = e0r - o0r;
        im[s + 2] = e0i - o0i;
        // e1 - i o1 and e1 + i o1.
        re[s + 1] = e1r + o1i;
        im[s + 1] = e1i - o1r;
        re[s + 3] = e1r - o1i;
        im[s + 3] = e1i + o1r;
    }
}

// The same in place: a tile and its mirror trade places through two buffers, both read before either
// is written; a tile that is its own mirror is reordered where it is.
inline __attribute__((always_inline)) void TransformTilesInPlaceBody(double* re, double* im, int log2,
                                                                     const uint32_t* reversedMiddle,
                                                                     uint32_t tiles)
{
    constexpr int kPoints = kTileSide * kTileSide;
    double bufferRe[2][kPoints];
    double bufferIm[2][kPoints];
    const int rowShift = log2 - kTileBits;
    for (uint32_t m = 0; m < tiles; ++m)
    {
        const uint32_t mirror = reversedMiddle[m];
        if (mirror < m)
        {
            continue;
        }
        const uint32_t from[2] = {m, mirror};
        const int count = mirror == m ? 1 : 2;
        for (int b = 0; b < count; ++b)
        {
            const TileSpan t = {re,       im,          nullptr,     static_cast<size_t>(from[b]) << kTileBits,
                                rowShift, bufferRe[b], bufferIm[b], 0,
                                kTileSide};
            if (log2 % 2 != 0)
            {
                TransformTile<false, true>(t);
            }
            else
            {
                TransformTile<false, false>(t);
            }
        }
        for (int b = 0; b < count; ++b)
        {
            // The tile read from block m belongs in block mirror, and the other way round.
            const size_t to = static_cast<size_t>(from[count - 1 - b]) << kTileBits;
            for (int row = 0; row < kTileSide; ++row)
            {
                const size_t at = to + (static_cast<size_t>(row) << rowShift);
                for (int col = 0; col < kTileSide; col += 4)
                {
                    const int cell = row * kTileSide + col;
                    Store(re + at + col, im + at + col, Load(bufferRe[b] + cell, bufferIm[b] + cell));
                }
            }
        }
    }
}

// Two stages at a time combine sixteen rows q apart. Up to a quarter span of 128 the rows of a pair lie
// within 2048 points (32 KB of both arrays), so that those pairs run block after block while the block is
// at hand; further pairs read and write their rows through a small buffer.
constexpr int kLargestFusedQuarterSpan = 128;
constexpr int kBlockSize = 16 * kLargestFusedQuarterSpan;

// One radix-4 butterfly of a single stage, on the points j..j + 3 of the four rows q apart from r and i.
inline __attribute__((always_inline)) void SingleStage(double* r, double* i, int q, int j, const double* w)
{
    Complex4 a = Load(r + j, i + j);
    Complex4 b = Load(r + q + j, i + q + j);
    Complex4 c = Load(r + 2 * q + j, i + 2 * q + j);
    Complex4 d = Load(r + 3 * q + j, i + 3 * q + j);
    Butterfly4(a, b, c, d, w);
    Store(r + j, i + j, a);
    Store(r + q + j, i + q + j, b);
    Store(r + 2 * q + j, i + 2 * q + j, c);
    Store(r + 3 * q + j, i + 3 * q + j, d);
}

// Points of each row that a buffered pair of stages reads, transforms and writes back at a time.
constexpr int kBufferedRun = 32;

// Two radix-4 stages, quarter spans q and 4 q (q a multiple of kBufferedRun), on every block of 16 q: the
// sixteen rows' runs of kBufferedRun points are copied into a buffer, transformed there and copied back,
// each run read and written whole and in order. Rows a multiple of 4 KB apart compete for the same sets of
// the first-level cache, so that lines read across all sixteen rows at once would be pushed out before
// their second half is used.
inline __attribute__((always_inline)) void BufferedPair(double* re, double* im, int n, int q,
                                                        const double* first, const double* second)
{
    alignas(64) double bufferRe[16 * kBufferedRun];
    alignas(64) double bufferIm[16 * kBufferedRun];
    for (int s = 0; s < n; s += 16 * q)
    {
        double* r = re + s;
        double* i = im + s;
        for (int base = 0; base < q; base += kBufferedRun)
        {
            for (int t = 0; t < 16; ++t)
            {
                for (int k = 0; k < kBufferedRun; k += 4)
                {
                    const int from = t * q + base + k;
                    Store(bufferRe + t * kBufferedRun + k, bufferIm + t * kBufferedRun + k,
                          Load(r + from, i + from));
                }
            }
            for (int j = base; j < base + kBufferedRun; j += 4)
            {
                const FusedRows rows = {bufferRe, bufferIm, kBufferedRun, j - base,
                                        bufferRe, bufferIm, kBufferedRun, j - base};
                FusedStages<1>(rows, q, j, first, second);
            }
            for (int t = 0; t < 16; ++t)
            {
                for (int k = 0; k < kBufferedRun; k += 4)
                {
                    const int to = t * q + base + k;
                    Store(r + to, i + to,
                          Load(bufferRe + t * kBufferedRun + k, bufferIm + t * kBufferedRun + k));
                }
            }
        }
    }
}

// Two radix-4 stages, quarter spans q and 4 q, on every block of 16 q in place, four points of each row at
// a time: for rows that lie close together.
inline __attribute__((always_inline)) void DirectPair(double* re, double* im, int n, int q,
                                                      const double* first, const double* second)
{
    for (int s = 0; s < n; s += 16 * q)
    {
        for (int j = 0; j < q; j += 4)
        {
            FusedStages<1>(re + s, im + s, q, j, first, second);
        }
    }
}

// The pair of stages with quarter spans 128 and 512 rounds every product on its own in every build, so that
// the spectra stay the same to the bit as they have always been; the other stages of the builds with FMA
// fuse products into sums.
RADIX2_BUILDS(PLAIN, PlainPair,
              (double* re, double* im, int n, int q, const double* first, const double* second),
              (re, im, n, q, first, second), DirectPair)

// The radix-4 stages from quarter span q >= 4 while q < qStop, four butterflies at a time, on the n points
// from re and im. Two stages at a time where the size allows: the sixteen points j + t q of a block of 16 q,
// t = 0..15, are all the second stage needs of the first, so they stay in registers between the two and the
// array is read and written once. Returns the twiddle factors of the next stage; q becomes its quarter span.
inline __attribute__((always_inline)) const double* RunStages(double* re, double* im, int n, int& q,
                                                              int qStop, const double* tw)
{
    while (q < qStop)
    {
        if (16 * q > n)
        {
            for (int s = 0; s < n; s += 4 * q)
            {
                for (int j = 0; j < q; j += 4)
                {
                    SingleStage(re + s, im + s, q, j, tw + (j / 4) * 24);
                }
            }
            tw += 6 * q;
            q *= 4;
            continue;
        }
        const double* second = tw + 6 * q;
        if (q > kLargestFusedQuarterSpan)
        {
            BufferedPair(re, im, n, q, tw, second);
        }
        else if (q >= 32)
        {
            ForActiveSet(PlainPairAvx512, PlainPairAvx2, PlainPairBaseline)(re, im, n, q, tw, second);
        }
        else
        {
            DirectPair(re, im, n, q, tw, second);
        }
        tw = second + 24 * q;
        q *= 16;
    }
    return tw;
}

// Every stage from quarter span q on: first those that stay within blocks of kBlockSize points, block after
// block, then the others over the whole array. (One loop for both, so that the stages are built once.)
inline __attribute__((always_inline)) void WideStagesBody(double* re, double* im, int n, int q,
                                                          const double* tw)
{
    const bool inBlocks = n > kBlockSize;
    for (int part = inBlocks ? 0 : 1; part < 2; ++part)
    {
        const int size = part == 0 ? kBlockSize : n;
        const int stop = part == 0 ? kLargestFusedQuarterSpan + 1 : n;
        const int first = q;
        const double* next = tw;
        for (int s = 0; s < n; s += size)
        {
            q = first;
            next = RunStages(re + s, im + s, size, q, stop, tw);
        }
        tw = next;
    }
}

RADIX2_BUILDS(TILE, TransformTiles,
              (const double* inRe, const double* inIm, const double* window, double* re, double* im, int log2,
               const uint32_t* reversedMiddle, uint32_t tiles, size_t outPitch),
              (inRe, inIm, window, re, im, log2, reversedMiddle, tiles, outPitch), radix2::TransformTiles)
RADIX2_BUILDS(TILE, TransformTilesInPlace,
              (double* re, double* im, int log2, const uint32_t* reversedMiddle, uint32_t tiles),
              (re, im, log2, reversedMiddle, tiles), TransformTilesInPlaceBody)
RADIX2_BUILDS(WIDE, WideStages, (double* re, double* im, int n, int q, const double* tw), (re, im, n, q, tw),
              WideStagesBody)

uint32_t ReverseBits(uint32_t value, int bits)
{
    uint32_t r = 0;
    for (int b = 0; b < bits; ++b)
    {
        r |= ((value >> b) & 1u) << (bits - 1 - b);
    }
    return r;
}

}  // namespace

CRadix2Fft::CRadix2Fft(int size)
{
    SetSize(size);
}

std::shared_ptr<const CRadix2Fft> CRadix2Fft::Shared(int size)
{
    if (!IsValidSize(size))
    {
        return nullptr;
    }
    // Weak entries: the tables of a size go when its last engine does. The map is never destroyed, so
    // engines that static objects own may still ask for tables while the process exits.
    static std::mutex mutex;
    static auto* cache = new std::map<int, std::weak_ptr<const CRadix2Fft>>();
    std::lock_guard<std::mutex> lock(mutex);
    std::weak_ptr<const CRadix2Fft>& entry = (*cache)[size];
    std::shared_ptr<const CRadix2Fft> tables = entry.lock();
    if (!tables)
    {
        tables = std::make_shared<const CRadix2Fft>(size);
        entry = tables;
    }
    return tables;
}

bool CRadix2Fft::SetSize(int size)
{
    static_assert(radix2::kTileBits == CRadix2Fft::kTileBits, "one tile size");
    if (!IsValidSize(size))
    {
        return false;
    }
    if (size == m_size)
    {
        return true;
    }
    int log2 = 0;
    while ((1 << log2) < size)
    {
        ++log2;
    }
    m_size = size;
    m_log2 = log2;

    m_reversed.clear();
    m_reversedMiddle.clear();
    if (IsTiled())
    {
        const int middleBits = log2 - 2 * kTileBits;
        m_reversedMiddle.resize(size_t{1} << middleBits);
        for (uint32_t m = 0; m < m_reversedMiddle.size(); ++m)
        {
            m_reversedMiddle[m] = ReverseBits(m, middleBits);
        }
    }
    else
    {
        m_reversed.resize(static_cast<size_t>(size));
        for (uint32_t i = 0; i < static_cast<uint32_t>(size); ++i)
        {
            m_reversed[i] = ReverseBits(i, log2);
        }
    }

    for (int j = 0; j < 2; ++j)
    {
        for (int p = 1; p <= 3; ++p)
        {
            Twiddle(p * j, 8, &m_span2Twiddles[(p - 1) * 4 + j * 2],
                    &m_span2Twiddles[(p - 1) * 4 + j * 2 + 1]);
        }
    }
    m_twiddles.clear();
    for (int64_t q = FirstWideQuarterSpan(); q < size; q *= 4)
    {
        const size_t base = m_twiddles.size();
        m_twiddles.resize(base + 6 * static_cast<size_t>(q));
        double* t = m_twiddles.data() + base;
        for (int64_t j = 0; j < q; ++j)
        {
            double* run = t + (j / 4) * 24 + j % 4;
            for (int p = 1; p <= 3; ++p)
            {
                Twiddle(p * j, 4 * q, &run[(2 * p - 2) * 4], &run[(2 * p - 1) * 4]);
            }
        }
    }
    return true;
}

int CRadix2Fft::FirstWideQuarterSpan() const
{
    if (IsTiled())
    {
        // The tiles take the stages up to span 16, or 8 when log2 N is odd.
        return m_log2 % 2 != 0 ? 8 : 16;
    }
    return m_log2 % 2 != 0 ? 8 : 4;
}

void CRadix2Fft::Forward(double* re, double* im) const
{
    if (!IsTiled())
    {
        for (uint32_t i = 0; i < static_cast<uint32_t>(m_size); ++i)
        {
            const uint32_t r = m_reversed[i];
            if (i < r)
            {
                std::swap(re[i], re[r]);
                std::swap(im[i], im[r]);
            }
        }
        SmallStages(re, im);
        return;
    }
    ForActiveSet(TransformTilesInPlaceAvx512, TransformTilesInPlaceAvx2, TransformTilesInPlaceBaseline)(
        re, im, m_log2, m_reversedMiddle.data(), static_cast<uint32_t>(m_reversedMiddle.size()));
    ForActiveSet(WideStagesAvx512, WideStagesAvx2, WideStagesBaseline)(re, im, m_size, FirstWideQuarterSpan(),
                                                                       m_twiddles.data());
}

void CRadix2Fft::ForwardWindowed(const double* inRe, const double* inIm, const double* window, double* re,
                                 double* im) const
{
    if (!IsTiled())
    {
        for (int n = 0; n < m_size; ++n)
        {
            const uint32_t r = m_reversed[n];
            re[r] = inRe[n] * window[n];
            im[r] = inIm[n] * window[n];
        }
        SmallStages(re, im);
        return;
    }
    if (m_size == CRadix2Scratch::kSize)
    {
        CRadix2Scratch::ForwardWindowed(inRe, inIm, window, m_reversedMiddle.data(), m_twiddles.data(), re,
                                        im);
        return;
    }
    ForActiveSet(TransformTilesAvx512, TransformTilesAvx2, TransformTilesBaseline)(
        inRe, inIm, window, re, im, m_log2, m_reversedMiddle.data(),
        static_cast<uint32_t>(m_reversedMiddle.size()), size_t{1} << (m_log2 - kTileBits));
    ForActiveSet(WideStagesAvx512, WideStagesAvx2, WideStagesBaseline)(re, im, m_size, FirstWideQuarterSpan(),
                                                                       m_twiddles.data());
}

void CRadix2Fft::SmallStages(double* re, double* im) const
{
    const int n = m_size;
    const bool radix2 = m_log2 % 2 != 0;
    FirstStage(re, im, n, radix2);
    int q = radix2 ? 2 : 4;
    if (q == 2 && q < n)
    {
        // Quarter span 2 is too short for four butterflies at a time.
        const double* w = m_span2Twiddles;
        for (int s = 0; s < n; s += 8)
        {
            for (int j = 0; j < 2; ++j)
            {
                const int a = s + j, b = a + 2, c = a + 4, d = a + 6;
                const double ur = w[j * 2], ui = w[j * 2 + 1];
                const double vr = w[4 + j * 2], vi = w[4 + j * 2 + 1];
                const double xr = w[8 + j * 2], xi = w[8 + j * 2 + 1];
                const double pr = re[b] * vr - im[b] * vi, pi = re[b] * vi + im[b] * vr;
                const double sr = re[c] * ur - im[c] * ui, si = re[c] * ui + im[c] * ur;
                const double tr = re[d] * xr - im[d] * xi, ti = re[d] * xi + im[d] * xr;
                const double e0r = re[a] + pr, e0i = im[a] + pi, e1r = re[a] - pr, e1i = im[a] - pi;
                const double o0r = sr + tr, o0i = si + ti, o1r = sr - tr, o1i = si - ti;
                re[a] = e0r + o0r;
                im[a] = e0i + o0i;
                re[c] = e0r - o0r;
                im[c] = e0i - o0i;
                re[b] = e1r + o1i;
                im[b] = e1i - o1r;
                re[d] = e1r - o1i;
                im[d] = e1i + o1r;
            }
        }
        q = 8;
    }
    if (q < n)
    {
        ForActiveSet(WideStagesAvx512, WideStagesAvx2, WideStagesBaseline)(re, im, n, q, m_twiddles.data());
    }
}
