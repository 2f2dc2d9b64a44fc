/*
 * Collects from the control bits and the synthesizer interface what one spectrum calculation
 * needs, into an FftDeviceState. In range mode, outside known-ranges mode, it also sets the
 * synthesizer's block grouping. Prepare returns the default state when there are no control bits.
 * Otherwise it fills the level correction for the channel, the trim count for 4096-point results
 * and the scan-range points for 32768-point results. StorePointCount writes the point count only
 * when the interface is a CAdf4350.
 */
#include "fftdevicelink.h"

#include <cmath>
#include <limits>

#include "adf4350.h"
#include "iadf4350.h"
#include "ichannel.h"
#include "icontrolbits.h"

namespace
{
constexpr int kRangeMode = 0;
// Width of one receiver capture, and of its useful part with the half-band filter on, MHz.
constexpr double kCaptureMHz = 61.0;
constexpr double kHalfBandMHz = 28.0;
// A long-scan block of unknown size.
constexpr int kDefaultBlockLength = 8192;

// The integer part, held inside the int range (NaN gives 0).
int TruncToInt(double v)
{
    // Only NaN compares unequal to itself. The clamp comes before trunc, so 3e9 gives INT_MAX and
    // -2.7 gives -2.
    if (!(v == v))
    {
        return 0;
    }
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::fmin(std::fmax(v, lo), hi)));
}

bool IsPowerOfTwo(int v)
{
    // v & (v - 1) clears the lowest set bit, so only powers of two leave zero; zero and negatives
    // are rejected first.
    return v > 0 && (v & (v - 1)) == 0;
}

// The smallest r with 2^r >= v: exact for powers of two, so 1 gives 0 and 8 gives 3.
int Log2(int v)
{
    int r = 0;
    while ((1 << r) < v)
    {
        ++r;
    }
    return r;
}
}  // namespace

CFftDeviceLink::CFftDeviceLink(IControlBits* controlBits) : m_controlBits(controlBits)
{
}

IAdf4350* CFftDeviceLink::Adf() const
{
    void* adf = nullptr;
    // Null without control bits or when GetInterface fails, so callers must check it.
    if (m_controlBits == nullptr || !m_controlBits->GetInterface(1, &adf))
    {
        return nullptr;
    }
    return static_cast<IAdf4350*>(adf);
}

FftDeviceState CFftDeviceLink::Prepare(int mode, int fftSize, int resultSize, bool knownRangesMode)
{
    FftDeviceState state;
    if (m_controlBits == nullptr)
    {
        return state;
    }
    IAdf4350* adf = Adf();
    // Null when there is no interface or it is not a CAdf4350; the model-only steps are then
    // skipped.
    CAdf4350* model = dynamic_cast<CAdf4350*>(adf);
    state.knownRanges = m_controlBits->GetKnownRangeCount() > 0;

    if (mode == kRangeMode && !knownRangesMode && adf != nullptr)
    {
        if (adf->IsFlag3())
        {
            // For example, GetSize 64 gives a length of 8192; with fftSize 65536 that is 8 blocks,
            // and a group setting of 3.
            const int length = adf->GetSize() != 0 ? adf->GetSize() * 128 : kDefaultBlockLength;
            const int blocks = length > 0 ? fftSize / length : 0;
            adf->SetValue37(blocks);
            // Block counts that are not a power of two, or above 128, leave the grouping as it
            // was.
            if (IsPowerOfTwo(blocks) && blocks <= 128)
            {
                adf->SetGroupBlocks(Log2(blocks));
            }
            if (model != nullptr)
            {
                // Set before GetFreqOnGarm is read below.
                model->SetFreqOnGarm(std::trunc(m_controlBits->GetChannelSampleRate(-1) / length));
            }
            state.longScanBlockLength = length;
            state.quasiIq = adf->IsQuasiIQ();
            state.quasiIqDiff = adf->IsQuasiIQDiff();
            state.shiftPoints = adf->GetShiftGarm(-1);
            const double binHz = adf->GetFreqOnGarm();
            // Without a positive bin width, gatherStep and gatherOffset keep their defaults, and
            // the division is avoided.
            if (binHz > 0.0)
            {
                const double usefulMHz = adf->IsHalfBandEnable() ? kHalfBandMHz : kCaptureMHz;
                state.gatherStep = usefulMHz * 1e6 / binHz;
                if (model != nullptr)
                {
                    state.gatherOffset = TruncToInt((model->GetReferenceMHz() - model->GetCaptureWidth()) *
                                                    1e6 / (binHz * 2.0));
                }
            }
            double start = 0.0;
            double stop = 0.0;
            adf->GetScanRange(&start, &stop);
            // The span is truncated to whole MHz.
            state.scanSpanMHz = TruncToInt(stop - start);
        }
        else
        {
            // Outside the long scan, grouping goes to 0 and SetValue37 to 1.
            adf->SetGroupBlocks(0);
            adf->SetValue37(1);
        }
    }

    // Synthesizer-scanned channels take the correction of the harmonic row in use from the first
    // channel's row; the others the channel's own value for this kind of spectrum.
    const int channel = m_controlBits->GetCurrentChannelIndex();
    if (mode == kRangeMode && (channel == 0 || channel == 3) && adf != nullptr)
    {
        IChannel* first = m_controlBits->GetChannel(0);
        // The grouping read here may have been set just above.
        state.levelCorrectionDb = first != nullptr ? first->GetDbmCorrection2(adf->GetGroupBlocks()) : 0.0;
    }
    else
    {
        // The channel's triple holds one value each for the range, DDC and demodulator spectra.
        IChannel* current = m_controlBits->GetChannel(-1);
        // Modes outside 0..2 get no correction.
        state.levelCorrectionDb =
            current != nullptr && mode >= 0 && mode <= 2 ? current->GetDbmCorrection(mode) : 0.0;
    }

    if (resultSize == 4096)
    {
        const int band = m_controlBits->GetBandwidthIndex();
        if (band >= 0 && band < m_controlBits->GetDdcBandCount())
        {
            // A bandwidth index outside the DDC band list leaves trimCount at its default.
            state.trimCount = m_controlBits->GetDdcBand(band).TrimCount;
        }
    }
    if (resultSize == 32768 && adf != nullptr)
    {
        // Point 0 of the centred spectrum lies half a capture below the integer start frequency.
        const double firstMHz = adf->GetFreqStartInt() - kCaptureMHz / 2.0;
        const double pointMHz = kCaptureMHz / resultSize;
        double start = 0.0;
        double stop = 0.0;
        adf->GetScanRange(&start, &stop);
        // With an integer start of 1000 MHz, point 0 lies at 969.5 MHz. A scan range of 980..1010
        // MHz then gives rangeFirst trunc(10.5 × 32768 / 61) = 5640 and rangeEnd 21755.
        state.rangeFirst = TruncToInt((start - firstMHz) / pointMHz);
        state.rangeEnd = TruncToInt((stop - firstMHz) / pointMHz);
    }
    return state;
}

void CFftDeviceLink::StorePointCount(int points)
{
    if (CAdf4350* model = dynamic_cast<CAdf4350*>(Adf()))
    {
        model->SetNumberGarms(points);
    }
}
