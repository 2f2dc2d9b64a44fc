#include "radix2scratch.h"

#include "radix2kernels.h"

using namespace radix2;

namespace
{
constexpr int kScratchRow = CRadix2Scratch::kSize / 16;
constexpr int kScratchPitch = kScratchRow + 8;
constexpr int kScratchImOffset = 16 * kScratchPitch + 200;
// The last two stages write the output through a buffer of this many points of each row, so that the
// caller's rows are written whole cache lines at a time while the sixteen rows are at hand.
constexpr int kScratchRun = 32;

// The stages after the tiles of a 4096-point transform, from the scratch rows into re and im: quarter spans
// 16 and 64 within each row of 256, then 256 and 1024 across the sixteen rows.
inline __attribute__((always_inline)) void ScratchStagesBody(double* sr, double* si, const double* tw,
                                                             double* re, double* im)
{
    const double* second = tw + 6 * 16;
    for (int row = 0; row < 16; ++row)
    {
        double* r = sr + row * kScratchPitch;
        double* i = si + row * kScratchPitch;
        for (int j = 0; j < 16; j += 4)
        {
            FusedStages<1>(r, i, 16, j, tw, second);
        }
    }
    tw = second + 24 * 16;
    second = tw + 6 * kScratchRow;
    alignas(64) double runRe[16 * kScratchRun];
    alignas(64) double runIm[16 * kScratchRun];
    for (int base = 0; base < kScratchRow; base += kScratchRun)
    {
        for (int j = base; j < base + kScratchRun; j += 4)
        {
            FusedStages<1>(FusedRows{sr, si, kScratchPitch, j, runRe, runIm, kScratchRun, j - base},
                           kScratchRow, j, tw, second);
        }
        for (int t = 0; t < 16; ++t)
        {
            for (int k = 0; k < kScratchRun; k += 4)
            {
                const int to = t * kScratchRow + base + k;
                Store(re + to, im + to, Load(runRe + t * kScratchRun + k, runIm + t * kScratchRun + k));
            }
        }
    }
}

RADIX2_BUILDS(TILE, TransformTiles,
              (const double* inRe, const double* inIm, const double* window, double* re, double* im,
               const uint32_t* reversedMiddle),
              (inRe, inIm, window, re, im, 12, reversedMiddle, 16, kScratchPitch), radix2::TransformTiles)
RADIX2_BUILDS(WIDE, ScratchStages, (double* sr, double* si, const double* tw, double* re, double* im),
              (sr, si, tw, re, im), ScratchStagesBody)
}  // namespace

void CRadix2Scratch::ForwardWindowed(const double* inRe, const double* inIm, const double* window,
                                     const uint32_t* reversedMiddle, const double* twiddles, double* re,
                                     double* im)
{
    alignas(64) double scratch[kScratchImOffset + 16 * kScratchPitch];
    double* sr = scratch;
    double* si = scratch + kScratchImOffset;
    ForActiveSet(TransformTilesAvx512, TransformTilesAvx2, TransformTilesBaseline)(inRe, inIm, window, sr, si,
                                                                                   reversedMiddle);
    ForActiveSet(ScratchStagesAvx512, ScratchStagesAvx2, ScratchStagesBaseline)(sr, si, twiddles, re, im);
}
