#include "wavwriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "messagesink.h"
#include "textcodec.h"

namespace
{
constexpr uint32_t kFormatChunkBytes = 16;
// The RIFF size counts everything after its own field: "WAVE", the format chunk and the data header.
constexpr uint32_t kRiffOverhead = 36;
constexpr size_t kRiffSizeAt = 4;
constexpr size_t kDataSizeAt = 40;

void Put16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value)
{
    for (int n = 0; n < 4; ++n)
        at[n] = static_cast<uint8_t>(value >> (8 * n));
}

// Data bytes the header can count for `frames` frames: whole frames only, never beyond the fields.
uint32_t CountedDataBytes(const CWavWriter::Format& format, uint64_t frames)
{
    const uint64_t bytes = static_cast<uint64_t>(format.blockAlign) * frames;
    const uint64_t largest = CWavWriter::kLargestDataBytes;
    if (bytes <= largest || format.blockAlign == 0)
        return static_cast<uint32_t>(std::min(bytes, largest));
    return static_cast<uint32_t>(largest - largest % format.blockAlign);
}

bool PutField(int fd, const CWavWriter::Header& header, size_t at)
{
    return ::pwrite(fd, header.data() + at, 4, static_cast<off_t>(at)) == 4;
}

// Patches both sizes of the file behind fd to count the whole frames in it, `frames` at most. The
// fields are written in place by position, so the stream's own position, and the sound, stay as they
// are whatever the writes do. True when the sizes were written and count all `frames`.
bool PatchSizes(int fd, const CWavWriter::Format& format, uint64_t frames)
{
    uint64_t onDisk = 0;
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && static_cast<uint64_t>(status.st_size) >= CWavWriter::kHeaderBytes)
        onDisk = (static_cast<uint64_t>(status.st_size) - CWavWriter::kHeaderBytes) / format.blockAlign;
    const CWavWriter::Header header = CWavWriter::MakeHeader(format, std::min(onDisk, frames));
    const bool patched = PutField(fd, header, kRiffSizeAt) && PutField(fd, header, kDataSizeAt);
    return patched && onDisk >= frames;
}

// Frames between two updates of the sizes: one second of sound.
uint64_t FramesPerRefresh(const CWavWriter::Format& format)
{
    return std::max<uint64_t>(format.samplesPerSecond, 1);
}
}  // namespace

CWavWriter::Header CWavWriter::MakeHeader(const Format& format, uint64_t frames)
{
    const uint32_t dataBytes = CountedDataBytes(format, frames);
    Header header{};
    uint8_t* at = header.data();
    std::memcpy(at, "RIFF", 4);
    Put32(at + 4, dataBytes + kRiffOverhead);
    std::memcpy(at + 8, "WAVEfmt ", 8);
    Put32(at + 16, kFormatChunkBytes);
    Put16(at + 20, format.formatTag);
    Put16(at + 22, format.channels);
    Put32(at + 24, format.samplesPerSecond);
    Put32(at + 28, format.bytesPerSecond);
    Put16(at + 32, format.blockAlign);
    Put16(at + 34, format.bitsPerSample);
    std::memcpy(at + 36, "data", 4);
    Put32(at + 40, dataBytes);
    return header;
}

CWavWriter::~CWavWriter()
{
    Close();
}

bool CWavWriter::Open(const std::wstring& path, const Format& format)
{
    Close();
    if (format.blockAlign == 0)
        return false;
    std::FILE* file = std::fopen(kplatform::WideToUtf8(path).c_str(), "wb");
    if (file == nullptr)
        return false;
    // The sizes stay 0 until the first second of sound is written.
    Header header = MakeHeader(format, 0);
    Put32(header.data() + kRiffSizeAt, 0);
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size())
    {
        std::fclose(file);
        return false;
    }
    m_file = file;
    m_format = format;
    m_frames = 0;
    m_framesToRefresh = FramesPerRefresh(format);
    m_refreshFailed = false;
    return true;
}

bool CWavWriter::WriteFrame(const uint8_t* frame)
{
    if (m_file == nullptr)
        return false;
    // A frame the header could not count is never written: the file ends at the last one it can.
    if (static_cast<uint64_t>(m_format.blockAlign) * (m_frames + 1) > m_dataLimitBytes)
    {
        kplatform::Trace("CWavWriter: the file has reached the size its header can describe; writing stops");
        Close();
        return false;
    }
    if (std::fwrite(frame, 1, m_format.blockAlign, m_file) != m_format.blockAlign)
    {
        // A full disk or a file-size limit: what reached the disk stays playable.
        kplatform::Trace("CWavWriter: a frame could not be written; the file ends before it");
        Close();
        return false;
    }
    ++m_frames;
    if (--m_framesToRefresh == 0 && !RefreshSizes())
    {
        kplatform::Trace("CWavWriter: the frames written could not be flushed; the file ends before them");
        Close();
        return false;
    }
    return true;
}

bool CWavWriter::RefreshSizes()
{
    m_framesToRefresh = FramesPerRefresh(m_format);
    // Frames still in the stream's buffer are not in the file yet: the sizes must never count past
    // what a reader finds there.
    if (std::fflush(m_file) != 0)
        return false;
    const bool patched = PatchSizes(fileno(m_file), m_format, m_frames);
    if (!patched && !m_refreshFailed)
        kplatform::Trace(
            "CWavWriter: the sizes could not be brought up to date; they are written again at close");
    m_refreshFailed = !patched;
    return true;
}

bool CWavWriter::Close()
{
    if (m_file == nullptr)
        return false;
    bool written = std::fflush(m_file) == 0;
    // The sizes are patched through a descriptor of their own once the stream is closed: a stream whose
    // write failed may refuse to seek, and whatever it still flushes on closing must be counted too.
    const int fd = ::dup(fileno(m_file));
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    if (fd < 0)
        return false;
    // Only the whole frames that are on disk are counted.
    written = PatchSizes(fd, m_format, m_frames) && written;
    written = ::close(fd) == 0 && written;
    return written;
}

void CWavWriter::SetDataLimitForTesting(uint64_t bytes)
{
    m_dataLimitBytes = bytes != 0 ? bytes : kLargestDataBytes;
}
