// A sound recording in a process of its own, for the WAV writer's tests to end as they need: normally,
// or by a kill while the file is still open.
//
//   wavwriter_session <path> <bits: 16|24> <rate> <frames> <file-size limit, 0: none> <close|hold>
//
// Writes `frames` stereo frames through the library's WAV writer as fast as it can, each frame's bytes
// given by SessionFrameByte, under the file-size limit when one is given. Then prints the frames the
// writer took, a space and 1 or 0 (the file still open), and a newline on standard output. With
// "close" it closes the file and ends with status 0 when the close succeeded; with "hold" it waits,
// the file open, until it is killed (or until its standard input ends, when it leaves without closing).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "filesizelimit.h"
#include "textcodec.h"
#include "wavsession.h"
#include "wavwriter.h"

int main(int argc, char** argv)
{
    if (argc != 7)
    {
        std::fprintf(stderr, "usage: %s path bits rate frames limit close|hold\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const int bits = std::atoi(argv[2]);
    const auto rate = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const uint64_t frames = std::strtoull(argv[4], nullptr, 10);
    const uint64_t limit = std::strtoull(argv[5], nullptr, 10);
    const bool hold = std::strcmp(argv[6], "hold") == 0;
    if ((bits != 16 && bits != 24) || (!hold && std::strcmp(argv[6], "close") != 0))
        return 2;

    // As on a full disk: the write that crosses the limit fails.
    std::unique_ptr<CFileSizeLimit> sizeLimit;
    if (limit != 0)
    {
        sizeLimit = std::make_unique<CFileSizeLimit>(static_cast<rlim_t>(limit));
        if (!sizeLimit->Active())
            return 3;
    }

    CWavWriter::Format format;
    format.channels = 2;
    format.bitsPerSample = static_cast<uint16_t>(bits);
    format.blockAlign = static_cast<uint16_t>(2 * bits / 8);
    format.samplesPerSecond = rate;
    format.bytesPerSecond = rate * format.blockAlign;
    CWavWriter writer;
    if (!writer.Open(kplatform::Utf8ToWide(path), format))
        return 4;
    uint8_t frame[6];
    uint64_t taken = 0;
    for (; taken < frames; ++taken)
    {
        for (size_t n = 0; n < format.blockAlign; ++n)
            frame[n] = SessionFrameByte(taken, n);
        if (!writer.WriteFrame(frame))
            break;
    }
    std::printf("%llu %d\n", static_cast<unsigned long long>(taken), writer.IsOpen() ? 1 : 0);
    std::fflush(stdout);

    if (!hold)
        return writer.Close() ? 0 : 5;
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0)
    {
    }
    // Left without closing, as a kill would.
    std::_Exit(6);
}
