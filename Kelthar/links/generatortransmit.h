#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "generatorparams.h"
#include "plainfft.h"
#include "sdrlink.h"

// The generator's side of a core: the last generator block the window sent, the transmit stream
// settings it asks for and the multi-carrier FFT the waveforms are built with. The waveform goes
// through the process-wide SDR link into the transmit buffer.
//
// The window calls on the GUI thread and the core's Connect starts the generator afresh on the device
// thread: every operation holds the generator's lock, so its state serves one thread at a time.
class CGeneratorTransmit
{
public:
    // Once the core has brought the SDR link up: the FFT, and the transmitter powered down by a silent
    // block (level 0, the preset's first waveform). A send in progress on another thread ends first.
    void Start();
    // Checks the block (or the one held, for nullptr) whole, then builds its waveform into the transmit
    // buffer and configures the transmitter. False, with nothing changed, when the link is not usable or
    // the block is refused; a refused block at level 0 (Off) is not taken either, but powers the chain
    // down. False when the transmit buffer cannot be made or pushed: the transmit chain is powered down
    // and the generator disabled until the next Start, and the receive side stays up. While disabled, a
    // block at level 0 (Off) powers the chain down again and anything else is refused.
    bool SendParams(const uint8_t* block);
    // Off takes the gain to the bottom; on applies the held block's level again; the next send carries
    // either to the transceiver. While the generator is disabled Off powers the chain down at once and
    // on is refused. False without a usable link.
    bool SetOn(bool on);

    // For tests, while no other thread sends: the transmit settings; the held block as the window laid
    // it out (GENERATOR_PARAMS), with the amplitude code, sampling rate and swap flag written back into
    // it; the FFT (null until Start or the first block sent).
    const SDR_STREAM_CONFIG& Config() const { return m_config; }
    const uint8_t* Block() const { return m_block; }
    const CPlainFft* PlainFft() const { return m_plainFft.get(); }

private:
    bool SendLocked(const uint8_t* block);
    // The block's output level into the transmit settings and the block's amplitude code; returns the
    // amplitude code.
    uint16_t ApplyLevel();
    // True, and said on the trace, while a transmit failure keeps the generator off.
    bool RefusedWhileDisabled() const;
    // Powers the transmit chain down and disables the generator, unless the link itself went down;
    // returns false.
    bool TransmitFailedLocked(const std::string& why);
    // Level 0's settings (the bottom gain, powered down) with the LO parked, written to the transceiver.
    bool PowerDownLocked();

    std::mutex m_mutex;
    uint8_t m_block[sizeof(GENERATOR_PARAMS)] = {};
    SDR_STREAM_CONFIG m_config;
    // The generator's multi-carrier FFT (64 points).
    std::unique_ptr<CPlainFft> m_plainFft;
    bool m_disabled = false;
};
