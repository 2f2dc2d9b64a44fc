#include "generatortransmit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "generatorplan.h"
#include "messagehold.h"
#include "messagesink.h"
#include "waveformbuilder.h"

namespace
{
// A block at level 0: the window's Off, also the one sent as the program closes.
bool IsOff(const uint8_t* block)
{
    return CGeneratorPlan::LevelFor(block[CGeneratorPlan::kLevelAt]).powerDown;
}
}  // namespace

void CGeneratorTransmit::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    kplatform::CMessageHold hold;
    // A new link: its transmit stream gets a new chance.
    m_disabled = false;
    m_plainFft = std::make_unique<CPlainFft>(64, 0, 400, 0);
    // Level 0 and the preset's first waveform: the transmitter stays powered down and its LO parked.
    m_block[CGeneratorPlan::kLevelAt] = 0;
    const uint8_t preset = m_block[CGeneratorPlan::kPresetAt];
    if (preset < CGeneratorPlan::kPresets)
        m_block[CGeneratorPlan::kTypeAt + preset] = 0;
    m_config.powerDown = 1;
    SendLocked(nullptr);
}

uint16_t CGeneratorTransmit::ApplyLevel()
{
    const CGeneratorPlan::Level level = CGeneratorPlan::LevelFor(m_block[CGeneratorPlan::kLevelAt]);
    m_config.hardwareGainDb = level.gainDb;
    m_config.powerDown = level.powerDown ? 1 : 0;
    m_block[CGeneratorPlan::kAmplitudeAt] = static_cast<uint8_t>(level.amplitude & 0xFF);
    m_block[CGeneratorPlan::kAmplitudeAt + 1] = static_cast<uint8_t>(level.amplitude >> 8);
    return level.amplitude;
}

bool CGeneratorTransmit::SendParams(const uint8_t* block)
{
    // The window sends from the GUI thread: a refused value's box opened under this lock would run the
    // window's timer, whose resend would wait here for ever.
    std::lock_guard<std::mutex> lock(m_mutex);
    kplatform::CMessageHold hold;
    return SendLocked(block);
}

bool CGeneratorTransmit::SendLocked(const uint8_t* block)
{
    CSdrLink& link = CSdrLink::Instance();
    if (!link.IsUsable())
        return false;
    if (m_disabled)
    {
        // The window's Off (level 0, also the one sent as the program closes) still reaches the
        // transceiver; anything that would transmit is refused.
        if (IsOff(block ? block : m_block))
            return PowerDownLocked();
        RefusedWhileDisabled();
        return false;
    }
    // The block comes from signal lists on disk: it is checked whole before the copy or the transmitter
    // changes, and a refused block sends nothing.
    WAVEFORM_PARAMS params;
    std::string reason;
    if (!CGeneratorPlan::Read(block ? block : m_block, params, &reason))
    {
        kplatform::Trace("Generator block refused: " + reason);
        // Nothing of it is taken, but an Off in it still reaches a transmitter that was sending.
        if (IsOff(block ? block : m_block))
            return PowerDownLocked();
        return false;
    }
    link.StartTransmitter(m_config);
    kplatform::Trace("SendZantigo");
    if (block)
        std::memcpy(m_block, block, sizeof(m_block));
    const uint16_t amplitude = ApplyLevel();

    uint8_t* rate = m_block + CGeneratorPlan::kRateAt;
    if (params.typeRateHz != 0)
    {
        for (int b = 0; b < 4; ++b)
            rate[b] = static_cast<uint8_t>(params.typeRateHz >> (8 * b));
    }
    const uint32_t blockRateHz = static_cast<uint32_t>(rate[0]) | (static_cast<uint32_t>(rate[1]) << 8) |
                                 (static_cast<uint32_t>(rate[2]) << 16) |
                                 (static_cast<uint32_t>(rate[3]) << 24);
    m_config.sampleRateHz = params.fixedRate ? 60000000 : blockRateHz;
    // An amplitude of 0 parks the LO at the top of the band.
    m_config.loHz = amplitude != 0
                        ? std::min(static_cast<int64_t>(params.outputFreqKHz) * 1000, CSdrLink::kMaxLoHz)
                        : CSdrLink::kMaxLoHz;

    if (!link.RecreateTxBuffer(params.bufferSamples))
    {
        // No transmit device, a transmit buffer another client holds, or a burst larger than the device
        // takes: the generator is off until the link is built again, and reception goes on.
        const int error = errno;
        return TransmitFailedLocked(std::string("Could not create TX buffer: ") + std::strerror(error));
    }
    if (!m_plainFft)
        m_plainFft = std::make_unique<CPlainFft>(64, 0, 400, 0);
    // The waveform goes straight into the transmit buffer (a long burst is hundreds of megabytes), under
    // the link's lock: a lost connection found meanwhile on the device thread frees the buffer only
    // after the build, and a buffer freed before it leaves an empty view and nothing is written.
    link.VisitTxSamples(
        [&](const CSdrLink::SampleView& view)
        {
            if (view.Count() < params.bufferSamples)
                return;
            bool swap = params.swap;
            CWaveformBuilder().Build(params, amplitude, *m_plainFft, view.first, view.qOffset, view.step,
                                     swap);
            if (swap != params.swap)
                m_block[CGeneratorPlan::kSwapAt] = swap ? 1 : 0;
        });
    const ssize_t pushed = link.PushTx();
    if (pushed < 0)
        return TransmitFailedLocked(std::string("Could not push TX buffer: ") +
                                    std::strerror(static_cast<int>(-pushed)));
    return link.Configure(m_config, CSdrLink::kTransmit) || link.IsUsable();
}

bool CGeneratorTransmit::TransmitFailedLocked(const std::string& why)
{
    // A link that went down meanwhile is no transmit failure: the next link starts the generator afresh.
    if (!CSdrLink::Instance().IsUsable())
        return false;
    kplatform::Trace(why);
    // The transceiver still holds the last transmit set-up (powered, the LO at the carrier, the gain at
    // its level): the chain is powered down before sending stops.
    PowerDownLocked();
    m_disabled = true;
    return false;
}

bool CGeneratorTransmit::PowerDownLocked()
{
    const CGeneratorPlan::Level off = CGeneratorPlan::LevelFor(0);
    m_config.hardwareGainDb = off.gainDb;
    m_config.powerDown = 1;
    m_config.loHz = CSdrLink::kMaxLoHz;
    return CSdrLink::Instance().Configure(m_config, CSdrLink::kTransmit);
}

bool CGeneratorTransmit::SetOn(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    kplatform::CMessageHold hold;
    if (!CSdrLink::Instance().IsUsable())
        return false;
    if (m_disabled)
    {
        // No send follows to carry the Off: it goes to the transceiver now.
        if (!on)
            return PowerDownLocked();
        RefusedWhileDisabled();
        return false;
    }
    // Off takes the gain to the bottom; the next SendGeneratorParams applies the block's level again.
    if (on)
        ApplyLevel();
    else
        m_config.hardwareGainDb = -89;
    return true;
}

bool CGeneratorTransmit::RefusedWhileDisabled() const
{
    if (m_disabled)
        kplatform::Trace("Generator disabled: the transmit stream failed; reception goes on");
    return m_disabled;
}
