#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tempdir.h"
#include "textcodec.h"
#include "wavreader.h"
#include "wavsession.h"
#include "wavwriter.h"

extern char** environ;

// A WAV file as another program finds it, however its writer ended: closed, stopped by a full disk, or
// killed with the file still open. The writer runs in a process of its own (wavwriter_session), which
// the test kills with SIGKILL, so nothing of the writer runs after the kill.

namespace
{
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

struct SSessionRun
{
    bool started = false;
    uint64_t taken = 0;     // frames the writer took
    bool leftOpen = false;  // the file was open after the last of them
    int waitStatus = -1;    // as waitpid gives it
};

// Runs wavwriter_session to the end of its frames, then kills it (the file still open) or lets it close
// the file, and waits for it.
SSessionRun RunSession(const std::vector<std::string>& arguments, bool kill)
{
    SSessionRun run;
    int output[2];
    int input[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(input, O_CLOEXEC) != 0)
    {
        ::close(output[0]);
        ::close(output[1]);
        return run;
    }
    std::vector<std::string> words = {WAVWRITER_SESSION};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (spawned == 0)
    {
        run.started = true;
        // The session's one line says it has written all it will: the kill comes after it.
        std::string line;
        char c;
        while (::read(output[0], &c, 1) == 1 && c != '\n')
            line += c;
        unsigned long long taken = 0;
        int open = 0;
        if (std::sscanf(line.c_str(), "%llu %d", &taken, &open) == 2)
        {
            run.taken = taken;
            run.leftOpen = open != 0;
        }
        if (kill)
            ::kill(child, SIGKILL);
        ::waitpid(child, &run.waitStatus, 0);
    }
    ::close(output[0]);
    ::close(input[1]);
    return run;
}
}  // namespace

// Whatever ends the writer, the header counts whole frames, never one that is not in the file, and
// every frame it counts is the sound as it was written. Killed with the file open, the file holds all
// but the last second of what was written; stopped by a write cut inside a frame, the frames before
// it; closed, all of them.
TEST(WavWriter, TheSizesCountTheWholeFramesInTheFileHoweverItsWriterEnds)
{
    constexpr uint32_t kRate = 48000;
    // At this rate a second of frames (4,000 bytes) fits the stream's buffer: the update of the sizes
    // after it is the first write that reaches the file.
    constexpr uint32_t kSlowRate = 1000;
    struct Case
    {
        const char* name;
        int bits;
        uint32_t rate;
        uint64_t frames;  // asked of the writer
        uint64_t limit;   // the file-size limit, 0 for none
        bool kill;        // killed with the file open, or closed
        uint64_t leastCounted;
        uint64_t mostCounted;
    };
    // A write cut 3 bytes into a frame: the file ends with a piece of a frame.
    constexpr uint64_t kCutFrames = kRate + 1234;
    constexpr uint64_t kCutLimit = 44 + 4 * kCutFrames + 3;
    // The same inside the first second at the slow rate: the flush before the sizes is what is cut.
    constexpr uint64_t kEarlyCutFrames = 500;
    constexpr uint64_t kEarlyCutLimit = 44 + 4 * kEarlyCutFrames + 1;
    const Case cases[] = {
        {"16-bit, killed after 3 s", 16, kRate, 3 * kRate, 0, true, 2 * kRate, 3 * kRate},
        {"24-bit, killed after 3.5 s", 24, kRate, 3 * kRate + kRate / 2, 0, true, 2 * kRate + kRate / 2,
         3 * kRate + kRate / 2},
        {"16-bit at the slow rate, killed after 3.5 s", 16, kSlowRate, 3500, 0, true, 2500, 3500},
        {"16-bit, a write cut inside a frame, then killed", 16, kRate, 3 * kRate, kCutLimit, true, kCutFrames,
         kCutFrames},
        {"16-bit at the slow rate, the first update cut inside a frame, then killed", 16, kSlowRate, 3000,
         kEarlyCutLimit, true, kEarlyCutFrames, kEarlyCutFrames},
        {"16-bit, closed", 16, kRate, 3 * kRate + 1, 0, false, 3 * kRate + 1, 3 * kRate + 1},
        {"24-bit, closed", 24, kRate, 777, 0, false, 777, 777},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        const std::string path = dir.File("sound.wav");
        const SSessionRun run =
            RunSession({path, std::to_string(c.bits), std::to_string(c.rate), std::to_string(c.frames),
                        std::to_string(c.limit), c.kill ? "hold" : "close"},
                       c.kill);
        ASSERT_TRUE(run.started);
        if (c.kill)
        {
            ASSERT_TRUE(WIFSIGNALED(run.waitStatus)) << run.waitStatus;
            EXPECT_EQ(WTERMSIG(run.waitStatus), SIGKILL);
        }
        else
        {
            ASSERT_TRUE(WIFEXITED(run.waitStatus)) << run.waitStatus;
            EXPECT_EQ(WEXITSTATUS(run.waitStatus), 0) << "the close succeeded";
        }
        // A cut write stops the writer; otherwise it takes every frame and keeps the file open.
        EXPECT_EQ(run.leftOpen, c.limit == 0);
        EXPECT_EQ(run.taken < c.frames, c.limit != 0) << run.taken;

        CWavWriter::Format format;
        format.channels = 2;
        format.bitsPerSample = static_cast<uint16_t>(c.bits);
        format.blockAlign = static_cast<uint16_t>(c.bits / 4);
        format.samplesPerSecond = c.rate;
        format.bytesPerSecond = c.rate * format.blockAlign;
        const std::vector<uint8_t> file = ReadFile(path);
        ASSERT_GE(file.size(), CWavWriter::kHeaderBytes);
        if (c.limit != 0)
        {
            EXPECT_EQ(file.size(), c.limit) << "the file was written up to the limit";
        }
        const uint64_t counted = Get32(file, 40) / format.blockAlign;
        EXPECT_GE(counted, c.leastCounted);
        EXPECT_LE(counted, c.mostCounted);
        // The header is the one a close of `counted` frames writes: the same plain PCM format, whole
        // frames only, the RIFF size agreeing.
        const CWavWriter::Header header = CWavWriter::MakeHeader(format, counted);
        EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()))
            << "data size " << Get32(file, 40) << ", RIFF size " << Get32(file, 4);
        // Every counted frame is in the file, as it was written.
        ASSERT_LE(CWavWriter::kHeaderBytes + counted * format.blockAlign, file.size());
        uint64_t wrong = 0;
        for (uint64_t frame = 0; frame < counted; ++frame)
            for (size_t n = 0; n < format.blockAlign; ++n)
                wrong += file[CWavWriter::kHeaderBytes + frame * format.blockAlign + n] !=
                         SessionFrameByte(frame, n);
        EXPECT_EQ(wrong, 0u);

        // The program's own reader plays the counted frames.
        CWavReader reader;
        ASSERT_TRUE(reader.Open(kplatform::Utf8ToWide(path)));
        EXPECT_EQ(reader.GetFormat().blockAlign, format.blockAlign);
        EXPECT_EQ(reader.GetFormat().samplesPerSecond, c.rate);
        EXPECT_EQ(reader.GetSampleCount(), 2 * counted);
    }
}
