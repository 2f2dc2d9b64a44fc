// Feeds arbitrary bytes as a recording file (*.rec) to the recorder and checks what it promises: the
// check and the opening agree, playback ends, no block is larger than the bound, and the stream never
// lies beyond the file. The sanitizers catch any read beyond what the file holds.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "recordingfile.h"
#include "signalrecorder.h"
#include "textcodec.h"

namespace
{
// The file the input is written to, made at the first input and removed when the process ends.
class CInputFile
{
public:
    CInputFile()
    {
        const char* folder = std::getenv("TMPDIR");
        m_path =
            std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/fuzz_recording_XXXXXX";
        const int fd = mkstemp(&m_path[0]);
        if (fd < 0)
            std::abort();
        close(fd);
    }
    ~CInputFile() { std::remove(m_path.c_str()); }
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& InputPath()
{
    static const CInputFile input;
    return input.Path();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    const std::wstring path = kplatform::Utf8ToWide(InputPath());
    CSignalRecorder recorder(L"adf1");
    RECORDING_FILE_INFO info;
    const bool recording = recorder.CheckRecordingFile(path, info);
    if (info.size != static_cast<int64_t>(size))
        std::abort();
    if (recorder.OpenRecording(path, 0, false) != recording || recorder.IsPlaying() != recording)
        std::abort();

    std::vector<uint8_t> block;
    size_t blocks = 0;
    while (recorder.ReadBlock(block))
    {
        if (block.size() > CRecordingFile::kMaxBlockBytes)
            std::abort();
        if (recorder.GetFilePosition() >
            recorder.GetFileSize() - static_cast<int64_t>(CRecordingFile::kTrailerBytes))
            std::abort();
        // Every block takes at least its 32-byte header.
        if (++blocks > size / CRecordingFile::kBlockHeaderBytes)
            std::abort();
    }
    recorder.StopPlayback();
    return 0;
}
