#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

// Writes a PCM WAV file: the 44-byte header (RIFF, "WAVEfmt " with a 16-byte format chunk, "data"),
// written with both sizes 0 when the file is created, then whole frames appended in the file's format.
// The sizes follow the sound: after every second of frames the writer flushes them to the file and
// patches the sizes to count the whole frames there, so a file whose writer never closes it (a kill,
// a crash) still reads back with all but its last second; closing fills in the final sizes. Sizes are
// little-endian 32-bit fields: the writer stops at the last frame they can count. A write that fails
// (a full disk, a file-size limit) stops the writer too: the file is closed with its sizes counting the
// whole frames that reached the disk.
class CWavWriter
{
public:
    struct Format
    {
        uint16_t formatTag = 1;  // PCM
        uint16_t channels = 0;
        uint32_t samplesPerSecond = 0;
        uint32_t bytesPerSecond = 0;
        uint16_t blockAlign = 0;  // bytes per frame
        uint16_t bitsPerSample = 0;
    };

    static constexpr size_t kHeaderBytes = 44;
    // The most data bytes the sizes can count: the RIFF size adds 36 to them.
    static constexpr uint64_t kLargestDataBytes = 0xFFFFFFFFull - 36;
    using Header = std::array<uint8_t, kHeaderBytes>;

    // The header of a file holding `frames` frames of `format`.
    static Header MakeHeader(const Format& format, uint64_t frames);

    CWavWriter() = default;
    // Closes the file as Close does.
    ~CWavWriter();
    CWavWriter(const CWavWriter&) = delete;
    CWavWriter& operator=(const CWavWriter&) = delete;

    // Creates (or truncates) the file and writes the header with both sizes 0. A file still open is
    // closed first. False, with nothing open, when the file cannot be created, the header cannot be
    // written or the format has no frame size.
    bool Open(const std::wstring& path, const Format& format);
    bool IsOpen() const { return m_file != nullptr; }
    // Appends one frame of blockAlign bytes; after every samplesPerSecond frames (every frame
    // when that is 0) the sizes are brought up to date. False when no file is open; false, with the file
    // closed as by Close, when the write or the flush before the sizes fails, or the frame would take the
    // data past what the sizes can count.
    bool WriteFrame(const uint8_t* frame);
    uint64_t GetFrameCount() const { return m_frames; }
    const Format& GetFormat() const { return m_format; }
    // Fills in the sizes (the whole frames on disk) and closes the file. False when not every frame or
    // the sizes could be written.
    bool Close();

    // For tests: stops at this many data bytes instead of kLargestDataBytes (0 restores it).
    void SetDataLimitForTesting(uint64_t bytes);

private:
    // Flushes the frames written so far and patches the sizes to count them. False when the flush
    // fails (the disk is full); a patch that fails leaves the sound as it was and the older sizes.
    bool RefreshSizes();

    std::FILE* m_file = nullptr;
    Format m_format;
    uint64_t m_frames = 0;
    // Frames still to be written before the sizes are brought up to date.
    uint64_t m_framesToRefresh = 0;
    // The last patch of the sizes failed: told once until one succeeds.
    bool m_refreshFailed = false;
    uint64_t m_dataLimitBytes = kLargestDataBytes;
};
