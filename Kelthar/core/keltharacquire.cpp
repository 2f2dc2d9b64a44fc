#include "kelthar_core.h"

#include <algorithm>
#include <cmath>

#include "ddcdecimator.h"
#include "frontendlink.h"
#include "frontendplan.h"

// The acquisition half of the data path: one block from the demo signal, a recording or the SDR (the
// sweep over the LO steps, then the DDC part), and the command exchange with the FPGA board.

namespace
{
// The SDR samples the wide sweep at 61 MS/s, and the DDC too unless its output rate is below 300 kHz.
constexpr int64_t kSweepRateHz = 61000000;
constexpr int64_t kLowDdcRateHz = 3000000;
constexpr double kLowDdcRateLimitHz = 300000.0;
constexpr int64_t kLoStepHz = 61000000;
constexpr int64_t kMaxHardwareGainDb = 62;

// Synthesizer sweep positions: 11 or 7 GHz plus 500 MHz per step, never beyond 20 GHz.
constexpr int kLmxHighBandBase = 110;
constexpr int kLmxLowBandBase = 70;
constexpr int kLmxStep = 5;
constexpr int kLmxTop = 200;

// The board's command packet: bytes 64 to 585 are summed into byte 586.
constexpr size_t kChecksumFirst = 64;
constexpr size_t kChecksumAt = 586;
constexpr uint32_t kReplyBytes = 1024;
constexpr uint8_t kFrameStart = 0xB6;

// The transceiver rate and the whole decimation that give a DDC rate. The wide bands divide the sweep
// rate. Below 300 kHz the transceiver runs at the band's rate times the smallest decimation that keeps
// it at 3 MS/s or more, so that the samples arrive at the very rate the band reports (a fixed 3 MS/s
// over a whole decimation would deliver up to 7 % more than that).
struct DdcRatePlan
{
    int64_t sdrRateHz;
    int decimation;
};

DdcRatePlan PlanDdcRate(double rateHz)
{
    if (!(rateHz >= 1.0))
        return {kSweepRateHz, 1};
    if (rateHz >= kLowDdcRateLimitHz)
    {
        const auto wholeRateHz = static_cast<int64_t>(rateHz);
        return {kSweepRateHz, static_cast<int>(std::max<int64_t>(kSweepRateHz / wholeRateHz, 1))};
    }
    const auto decimation = static_cast<int>(std::ceil(static_cast<double>(kLowDdcRateHz) / rateHz));
    return {std::llround(rateHz * decimation), decimation};
}

int NextPowerOfTwo(int64_t value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}
}  // namespace

CKelthar::BlockLayout CKelthar::CurrentLayout() const
{
    BlockLayout layout;
    layout.flags = m_flags.load();
    const uint64_t timing = m_fhssTiming.load();
    layout.fhssBlockSamples = static_cast<int32_t>(timing >> 32);
    layout.fhssRefillCount = static_cast<int32_t>(timing & 0xFFFFFFFFu);
    layout.demo = m_demoMode;
    if ((layout.flags & kFlagFhss) != 0)
        layout.sweepBytes =
            4 * static_cast<size_t>(layout.fhssBlockSamples) * static_cast<size_t>(layout.fhssRefillCount);
    return layout;
}

CKelthar::BlockLayout CKelthar::LayoutOf(const std::vector<uint8_t>& block) const
{
    if (block.data() == m_layout.data && block.size() == m_layout.bytes)
        return m_layout;
    return CurrentLayout();
}

void CKelthar::KeepLayout(const std::vector<uint8_t>& block, bool valid)
{
    m_layout.valid = valid;
    m_layout.data = block.data();
    m_layout.bytes = block.size();
}

size_t CKelthar::SweepPartBytes() const
{
    return CurrentLayout().sweepBytes;
}

bool CKelthar::IsDdcBlockCount(size_t blocks)
{
    constexpr auto kRawBlocks = static_cast<size_t>(kRangeSoundRawBlocks);
    if (blocks <= 1)
        return true;
    // The largest decimation that still gives this many blocks gives it exactly if any does.
    return blocks <= kRawBlocks && kRawBlocks / (kRawBlocks / blocks) == blocks;
}

int CKelthar::DdcBlockCount(int decimation, bool rangeSoundOn)
{
    if (!rangeSoundOn)
        return 1;
    return kRangeSoundRawBlocks / std::max(decimation, 1);
}

bool CKelthar::ReadData(std::vector<uint8_t>& block, uint64_t time, int* byteCount)
{
    int discarded = 0;
    if (byteCount == nullptr)
        byteCount = &discarded;
    *byteCount = 0;
    // The GUI may change the flags at any time: this block is built, and later taken apart, by the
    // layout in force now.
    m_layout = CurrentLayout();

    bool played = false;
    // A recording that plays stands in for the demo signal as it does for the receiver.
    if (ReadFromRecording(block, time, &played))
    {
        m_layout.demo = false;
        // A recording does not say how its blocks were laid out: one that the layout in force cannot
        // explain holds no data, rather than samples read from the wrong place.
        const size_t bytes = block.size();
        const size_t sweepBytes = m_layout.sweepBytes;
        KeepLayout(block, bytes >= sweepBytes && (bytes - sweepBytes) % kDdcBlockBytes == 0 &&
                              IsDdcBlockCount((bytes - sweepBytes) / kDdcBlockBytes));
        // A block read with the sweep off was recorded with a silent sweep part: no range data, as
        // when it was read live, whatever the sweep flag says now. (A paused playback's silence is
        // no data while it is paused, and is the recorder's to tell.)
        if (played && m_recorder.IsPlaying() && sweepBytes > 0 && bytes >= sweepBytes)
            m_layout.sweepFilled =
                std::any_of(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(sweepBytes),
                            [](uint8_t b) { return b != 0; });
        return played;
    }

    if (m_demoMode)
    {
        // Demo blocks need no hardware at all: they are laid out as live blocks and never touch the SDR
        // or the front-end unit. Range sound is off in demo mode, so one DDC block follows the sweep.
        m_controlBits.LoadFir();
        const size_t sweepBytes = m_layout.sweepBytes;
        block.resize(sweepBytes + kDdcBlockBytes);
        CAdf4350& adf = m_controlBits.Adf();
        m_demoSignal.Fill(adf.IsFlag3(), adf.IsScanActive(), adf.GetBlockSize(), block, sweepBytes);
        KeepLayout(block, true);
        RecordBlock(block, time);
        return true;
    }

    if (CFrontEndLink::Instance().GetStatus() != CFrontEndLink::kOperational)
        return false;
    // Without a working SDR link nothing is acquired; the program reconnects.
    if (!CSdrLink::Instance().IsUsable())
        return false;
    if (!ReadFromSdr(block, byteCount))
        return false;
    KeepLayout(block, true);
    RecordBlock(block, time);
    return true;
}

bool CKelthar::ReadFromSdr(std::vector<uint8_t>& block, int* byteCount)
{
    CSdrLink& link = CSdrLink::Instance();
    CSkyControl& sky = m_controlBits.Sky();
    CAdf4350& adf = m_controlBits.Adf();

    m_controlBits.LoadFir();
    StepSynthesizer();

    const int commutator = m_controlBits.IsKnownRangesSet() ? -1 : sky.GetCommutator();
    if (commutator != m_lastCommutator)
    {
        m_lastCommutator = commutator;
        m_frontEnd->Switch(commutator);
    }

    const int steps = SweepSteps();

    m_rxConfig.loHz = static_cast<int64_t>(adf.GetFreqStartInt()) * 1000000;
    m_rxConfig.sampleRateHz = kSweepRateHz;
    m_rxConfig.bandwidthHz = (12 - static_cast<int64_t>(sky.GetFilter())) * 5000000;
    m_rxConfig.hardwareGainDb =
        std::min<int64_t>(3 * static_cast<int64_t>(sky.GetAmpl()) - 3, kMaxHardwareGainDb);

    // Throws std::out_of_range while no bandwidth entry is current, as every rate query does.
    const double sampleRateHz = m_controlBits.GetSampleRate(-1);
    const DdcRatePlan plan = PlanDdcRate(sampleRateHz);
    const int decimation = plan.decimation;
    // No sound engine is attached, so range sound is off.
    const int ddcBlocks = DdcBlockCount(decimation, m_soundEngine.IsRangeSoundOn());

    const size_t sweepBytes = m_layout.sweepBytes;
    block.resize(sweepBytes + kDdcBlockBytes * static_cast<size_t>(ddcBlocks));

    m_rxConfig.loHz = std::min(m_rxConfig.loHz, CSdrLink::kMaxLoHz);
    // A write that lost the transceiver has taken the link down: no samples of a stale tuning.
    if (!link.Configure(m_rxConfig, CSdrLink::kReceive) && !link.IsUsable())
        return false;

    m_layout.sweepFilled = (m_layout.flags & kFlagSweepOff) == 0 && !m_controlBits.GetAuxMode();
    if (m_layout.sweepFilled)
    {
        if (!Sweep(block, steps, commutator, byteCount))
            return false;
    }
    else
    {
        // No sweep was taken: the sweep part is silent, never an earlier sweep that a recording would
        // keep and replay as range data.
        std::fill(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(sweepBytes), uint8_t{0});
    }

    if ((m_layout.flags & kFlagDdcOff) != 0)
    {
        m_rxConfig.loHz = 0;
        return true;
    }

    m_rxConfig.sampleRateHz = plan.sdrRateHz;
    m_rxConfig.loHz = std::min(static_cast<int64_t>(adf.GetDdcFreq() * 1e6), CSdrLink::kMaxLoHz);
    m_rxConfig.bandwidthHz = static_cast<int64_t>(sampleRateHz / 2);
    if (!link.Configure(m_rxConfig, CSdrLink::kReceive) && !link.IsUsable())
        return false;
    return ReadDdc(block, sweepBytes, decimation, ddcBlocks, byteCount);
}

void CKelthar::StepSynthesizer()
{
    LMX2595_STRUCT& lmx = m_controlBits.LmxState();
    int index = -1;
    if (lmx.count != 0)
    {
        if (++lmx.lmx1 >= lmx.lmx2)
            lmx.lmx1 = 0;
        index =
            std::min((lmx.count == 2 ? kLmxHighBandBase : kLmxLowBandBase) + kLmxStep * lmx.lmx1, kLmxTop);
    }
    else if (m_controlBits.Sky().GetLMX() != 0)
    {
        index = m_controlBits.Sky().GetLMX();
        m_controlBits.Sky().SetLMX(0);
    }
    // A selection the synthesizer has no setting for is dropped.
    if (index >= 0 && IFrontEndCommands::HasSynthesizerCommand(index))
        m_frontEnd->LoadSynthesizer(index);
}

int CKelthar::SweepSteps()
{
    if (m_controlBits.IsKnownRangesSet())
    {
        int64_t captures = 0;
        for (const KNOWN_RANGE_ITEM& range : m_controlBits.GetKnownRanges())
            captures += range.count;
        if (captures > 0)
            return NextPowerOfTwo(captures);
        m_controlBits.SetKnownRangesSet(false);
        return 1;
    }
    // The synthesizer model keeps its group exponent small; anything else sweeps a single step.
    const int groupBlocks = m_controlBits.Adf().GetGroupBlocks();
    return groupBlocks >= 0 && groupBlocks <= 15 ? 1 << groupBlocks : 1;
}

bool CKelthar::Sweep(std::vector<uint8_t>& block, int steps, int commutator, int* byteCount)
{
    CSdrLink& link = CSdrLink::Instance();
    CSkyControl& sky = m_controlBits.Sky();
    const size_t sweepBytes = m_layout.sweepBytes;
    const bool fhss = (m_layout.flags & kFlagFhss) != 0;
    const size_t captureSamples = fhss ? static_cast<size_t>(m_layout.fhssBlockSamples) : kSweepSamples;
    const size_t stepSamples = std::max<size_t>(captureSamples / static_cast<size_t>(steps), 1);
    const int refills = fhss ? m_layout.fhssRefillCount : 1;
    const int amplifierCode =
        sky.GetAmplSwitch() != 0 ? IFrontEndCommands::kAmplifierOn : IFrontEndCommands::kAmplifierOff;
    const int attenuatorCode =
        sky.GetAttenuator() != 0 ? IFrontEndCommands::kAttenuatorOn : IFrontEndCommands::kAttenuatorOff;
    int thresholds[3];
    std::copy(sky.GetCommutatorLevel(), sky.GetCommutatorLevel() + 3, thresholds);

    size_t writeAt = 0;
    // One range of LO steps, 61 MHz apart from its first; false when the SDR gave no samples.
    const auto sweepRange = [&](int64_t firstLoHz, int rangeSteps, int rangeCommutator)
    {
        int64_t loHz = firstLoHz;
        for (int step = 0; step < rangeSteps; ++step)
        {
            // The transceiver tunes no higher: a capture centred above its top would bring another
            // band's samples under this range's name, so it and the steps after it stay silent.
            if (loHz > CSdrLink::kMaxLoHz)
                break;
            const int64_t loKHz = loHz / 1000;
            m_frontEnd->Set(CFrontEndPlan::FilterCode(loKHz), amplifierCode,
                            CFrontEndPlan::AntennaInput(rangeCommutator, loKHz, thresholds),
                            sky.GetAttenuator(), attenuatorCode, false);

            m_rxConfig.loHz = loHz;
            if (!link.WriteLo(CSdrLink::kReceive, loHz) && !link.IsUsable())
                return false;

            ++m_rangeBufferRecreations;
            if (!link.RecreateRxBuffer(stepSamples))
                return false;
            for (int refill = 0; refill < refills; ++refill)
            {
                // A failed refill holds no new samples: report it rather than pass old ones on.
                if (link.RefillRx() < 0)
                    return false;
                *byteCount += static_cast<int>(4 * link.RxBufferSamples());
                writeAt += 4 * link.CopyRxSamples(block.data() + writeAt, (sweepBytes - writeAt) / 4);
            }

            loHz += kLoStepHz;
        }
        return true;
    };

    if (m_controlBits.IsKnownRangesSet())
    {
        // Each known range from the centre of its first capture, on its own antenna switch, at its own
        // place in the sweep part: a range cut short at the transceiver's top leaves its missing steps
        // silent rather than moving the ranges after it.
        const size_t captureBytes = 4 * stepSamples * static_cast<size_t>(refills);
        size_t rangeAt = 0;
        for (const KNOWN_RANGE_ITEM& known : m_controlBits.GetKnownRanges())
        {
            const size_t placeAt = std::min(rangeAt, sweepBytes);
            if (writeAt < placeAt)
                std::fill(block.begin() + static_cast<ptrdiff_t>(writeAt),
                          block.begin() + static_cast<ptrdiff_t>(placeAt), 0);
            writeAt = placeAt;
            rangeAt += captureBytes * static_cast<size_t>(std::max(known.count, 0));
            if (!sweepRange(static_cast<int64_t>(known.firstCentre * 1e6), known.count,
                            known.switchCode == 0 ? -1 : known.switchCode))
                return false;
        }
    }
    else if (!sweepRange(m_rxConfig.loHz, steps, commutator))
    {
        return false;
    }
    // Whatever the captures left unwritten reads as silence, not as the previous block.
    std::fill(block.begin() + static_cast<ptrdiff_t>(writeAt),
              block.begin() + static_cast<ptrdiff_t>(sweepBytes), 0);
    ++m_sweepCounter;
    return true;
}

bool CKelthar::ReadDdc(std::vector<uint8_t>& block, size_t sweepBytes, int decimation, int blocks,
                       int* byteCount)
{
    // Decimations above 700 with range sound leave no DDC part.
    if (blocks == 0)
        return true;
    CSdrLink& link = CSdrLink::Instance();
    const size_t bufferSamples =
        kDdcChunkSamples * static_cast<size_t>(decimation) * static_cast<size_t>(blocks);
    if (bufferSamples != link.RxBufferSamples())
    {
        ++m_ddcBufferRecreations;
        if (!link.RecreateRxBuffer(bufferSamples))
            return false;
    }
    if (link.RefillRx() < 0)
        return false;

    // The view stays valid only under the link's lock.
    link.VisitRxSamples(
        [&](const CSdrLink::SampleView& samples)
        {
            const size_t count = samples.Count();
            *byteCount += static_cast<int>(4 * count);
            const size_t written =
                CDdcDecimator::Decimate(samples.first, samples.qOffset, samples.step, count, decimation,
                                        block.data() + sweepBytes, block.size() - sweepBytes);
            // A short refill leaves the rest of the DDC part silent, not holding the previous block.
            std::fill(
                block.begin() + static_cast<ptrdiff_t>(sweepBytes + written * CDdcDecimator::kSampleBytes),
                block.end(), 0);
        });
    return true;
}

bool CKelthar::SendBlock(std::vector<uint8_t>& command, std::vector<uint8_t>& reply, int& frameOffset)
{
    if (m_demoMode)
        return false;
    // A command too short to carry its checksum is not sent.
    if (command.size() <= kChecksumAt)
        return false;
    uint8_t checksum = 0;
    for (size_t n = kChecksumFirst; n < kChecksumAt; ++n)
        checksum = static_cast<uint8_t>(checksum + command[n]);
    command[kChecksumAt] = checksum;

    m_connection->Purge();
    m_connection->Write(command);
    // Without a fresh reply the buffer may still hold the previous one, which must not pass for an answer.
    if (m_connection->Read(reply, kReplyBytes) != 0)
        return false;

    if (frameOffset == 0)
    {
        if (reply.size() > 8 && reply[8] == kFrameStart)
            frameOffset = 8;
        if (reply.size() > 10 && reply[10] == kFrameStart)
            frameOffset = 10;
    }
    const size_t start = static_cast<size_t>(std::max(frameOffset, 0));
    if (start + 1 >= reply.size() || reply[start] != kFrameStart)
        return false;
    // The frame is 4L + 10 bytes and its checksum follows; a length that runs past the reply is refused.
    const size_t frameBytes = 4 * static_cast<size_t>(reply[start + 1]) + 10;
    if (start + frameBytes >= reply.size())
        return false;
    uint8_t sum = 0;
    for (size_t n = start; n < start + frameBytes; ++n)
        sum = static_cast<uint8_t>(sum + reply[n]);
    return sum == reply[start + frameBytes];
}

uint32_t CKelthar::GetBlockLength()
{
    const auto code = static_cast<uint32_t>(m_controlBits.GetPacketSizeCode()) & 31u;
    return 63448u << code;
}
