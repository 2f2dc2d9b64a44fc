// An hour of the range waterfall with its buffer file on, at the demo's rate: a 32768-point line
// every 25 ms, simulated in time (the painter's clock is stepped, nothing is waited for), onto a disk
// with 256 MB free above the floor the recordings leave. The buffer grows at 10.5 MB/s, so it must
// stop at the floor within the first half minute, say so once, keep what it wrote, and leave the
// rest of the hour to memory, whose history stays within its budget. Counters: the file's size and
// the disk's room, the offset table's bytes, the history's lines, and the time per line.

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "benchsupport.h"
#include "utils.h"
#include "waterfallgraphic.h"

namespace
{
constexpr qint64 kRoomBytes = 256LL * 1024 * 1024;
constexpr int kPoints = 32768;
constexpr qint64 kHourLines = 3600LL * 1000 / CQWaterfallGraphicBase::kLinePeriodMs;
// The short pass: a minute, past the floor (about 25 s) and past the lines the history's budget holds.
constexpr qint64 kShortPassLines = 60LL * 1000 / CQWaterfallGraphicBase::kLinePeriodMs;

void BM_RangeWaterfallBufferHour(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("range.rwb"));
    // The disk: the room above the floor, less what the buffer file took.
    CUtils::SetDiskFreeSpaceQuery(
        [&path](const QString&) -> std::optional<CUtils::DiskSpace>
        {
            const qint64 used = QFileInfo(path).size();
            const quint64 room =
                WaterfallPage::kFreeSpaceFloor + static_cast<quint64>(std::max<qint64>(0, kRoomBytes - used));
            return CUtils::DiskSpace{room, room};
        });
    std::vector<double> levels(kPoints);
    for (size_t k = 0; k < levels.size(); ++k)
        levels[k] = -100.0 + 6.0 * std::sin(static_cast<double>(k) * 0.37);
    const qint64 simulatedLines = BenchShortPass() ? kShortPassLines : kHourLines;

    for (auto _ : state)
    {
        CQWaterfallGraphic g;
        qint64 nowMs = 1'700'000'000'000;
        g.SetClock([&nowMs] { return nowMs; });
        g.SetRect(QRect(0, 0, 1920, 540));
        int ended = 0;
        g.SetBufferEndHandler([&ended](const QString&) { ++ended; });
        if (!g.SetBufferFile(true, path))
        {
            state.SkipWithError("the buffer file cannot be opened");
            break;
        }
        qint64 largestTable = 0;
        qint64 mostLines = 0;
        const auto start = std::chrono::steady_clock::now();
        for (qint64 i = 0; i < simulatedLines; ++i)
        {
            nowMs += CQWaterfallGraphicBase::kLinePeriodMs;
            g.AddLine(levels);
            largestTable = std::max(largestTable, g.LivePage().offsets.Bytes());
            mostLines = std::max<qint64>(mostLines, g.LivePage().lines.size());
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const qint64 fileBytes = QFileInfo(path).size();
        state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
        state.counters["room_MB"] = static_cast<double>(kRoomBytes) / 1e6;
        state.counters["table_bytes"] = static_cast<double>(largestTable);
        state.counters["history_lines"] = static_cast<double>(mostLines);
        state.counters["us_per_line"] = seconds * 1e6 / static_cast<double>(simulatedLines);
        if (fileBytes > kRoomBytes || fileBytes < kRoomBytes - WaterfallPage::RecordSize(kPoints) - 4)
            state.SkipWithError("the buffer did not stop at the disk's floor");
        else if (ended != 1 || g.HasBufferFile())
            state.SkipWithError("the buffer's end was not reported exactly once");
        else if (largestTable > 4096)
            state.SkipWithError("the offset table grew with the recording");
    }
    CUtils::SetDiskFreeSpaceQuery(nullptr);
}
BENCHMARK(BM_RangeWaterfallBufferHour)->Iterations(1)->Unit(benchmark::kMillisecond);

// The range waterfall at 200 ms a row on a 1920 x 540 pane (513 rows) with its buffer file, after a
// resize: memory holds some 60 rows' lines, the buffer file the other 450 rows, 3,600 records of
// 256 KB. Timed: the paints until the whole screen is drawn again. Counters: the paints it took, the
// first of them (which reads back the lines memory keeps), the longest (what the GUI waits at once)
// and the rows drawn. The short pass draws a pane of 245 rows, whose older rows still come from the file.
void BM_RangeWaterfallRedrawFromBufferFile(benchmark::State& state)
{
    const int height = BenchShortPass() ? 272 : 540;
    QTemporaryDir dir;
    CQWaterfallGraphic g;
    qint64 nowMs = 1'700'000'000'000;
    g.SetClock([&nowMs] { return nowMs; });
    g.SetRect(QRect(0, 0, 1920, height));
    g.SetFixedXRange(0.0, 100.0);
    g.SetYWindow(-120.0, -20.0);
    g.SetTimeScale(200);
    if (!g.SetBufferFile(true, dir.filePath(QStringLiteral("range.rwb"))))
    {
        state.SkipWithError("the buffer file cannot be opened");
        return;
    }
    std::vector<double> levels(kPoints);
    // The screen's rows of 8 lines, and a few more.
    const int lines = BenchShortPass() ? g.GetRowCount() * 8 + 96 : 4200;
    for (int i = 0; i < lines; ++i)
    {
        for (size_t k = 0; k < levels.size(); ++k)
            levels[k] = -100.0 + 6.0 * std::sin(static_cast<double>(k + static_cast<size_t>(i)) * 0.37);
        nowMs += CQWaterfallGraphicBase::kLinePeriodMs;
        g.AddLine(levels);
    }
    QImage image(1920, height + 1, QImage::Format_RGB32);
    int paints = 0;
    double firstMs = 0.0;
    double longestMs = 0.0;
    int width = 1920;
    for (auto _ : state)
    {
        width = width == 1920 ? 1919 : 1920;  // a new plot size every time
        g.SetRect(QRect(0, 0, width, height));
        paints = 0;
        longestMs = 0.0;
        do
        {
            const auto start = std::chrono::steady_clock::now();
            QPainter painter(&image);
            g.Paint(&painter, 0);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            firstMs = paints == 0 ? ms : firstMs;
            longestMs = std::max(longestMs, ms);
            ++paints;
        } while (g.LivePage().fill.offset >= 0);
    }
    state.counters["paints"] = paints;
    state.counters["first_paint_ms"] = firstMs;
    state.counters["longest_paint_ms"] = longestMs;
    state.counters["rows"] = static_cast<double>(g.LivePage().rows.size());
    if (g.LivePage().rows.size() != g.GetRowCount())
        state.SkipWithError("rows of the screen stayed black");
    else if (paints < 2)
        state.SkipWithError("no row came back from the buffer file");
}
BENCHMARK(BM_RangeWaterfallRedrawFromBufferFile)
    ->Iterations(BenchIterations(3))
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    return RunPaintBenchmarks(argc, argv, "bench_waterfallbuffer");
}
