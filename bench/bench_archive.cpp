// Load and save of a 10,000-entry signals archive. The archive window loads the file once at start and
// rewrites it whole after every change, so a save is paid on every edit and every entry a view files.
// Budget: each under 300 ms. The archive is a well-used one: 40 user groups, comments, image paths on a
// third of the entries, a signal recording on every tenth (some shared) and a sound on every twentieth.
// A second load takes archives of 10,000 and 20,000 entries that each name a recording of their own, as
// monitoring files them: its time must grow with the number of recordings, not with its square.
// "Delete All" in the archive window takes archives of 4,000 and 8,000 entries: its time must grow with
// the entries, not with their square.
// The counters give the mean and the worst time per operation in ms and the file's size.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archivefile.h"
#include "archivewindow.h"
#include "benchprompt.h"
#include "benchsupport.h"
#include "isignalsarchive.h"
#include "kelthar.h"
#include "ui_archivewindow.h"

namespace
{
constexpr int kEntries = 10000;
constexpr int kUserGroups = 40;
constexpr double kBudgetMs = 300.0;
constexpr int kRuns = 20;

// A library core of its own per archive: archive ids only grow, so each load needs a fresh one.
class CArchive
{
public:
    CArchive()
    {
        IKelthar* core = nullptr;
        FPGAQueryInterface(&core);
        m_core.reset(core);
        void* archive = nullptr;
        if (m_core && m_core->GetInterface(13, &archive))
            m_archive = static_cast<ISignalsArchive*>(archive);
        if (!m_archive)
            std::abort();
        // As the archive window does before loading.
        m_archive->AddPredefinedGroup(0, L"New Signals");
        m_archive->AddPredefinedGroup(1, L"Legal Signals");
        m_archive->AddPredefinedGroup(2, L"Dangerous Signals");
        m_archive->AddPredefinedGroup(3, L"Suspicious Signals");
    }
    ISignalsArchive& Get() { return *m_archive; }

private:
    std::unique_ptr<IKelthar> m_core;
    ISignalsArchive* m_archive = nullptr;
};

// `entries` entries; with `ownRecordings` each names a recording of its own, else every tenth names one.
void Fill(ISignalsArchive& archive, const QString& folder, int entries = kEntries, bool ownRecordings = false)
{
    archive.SetFolder(folder.toStdWString());
    for (int g = 0; g < kUserGroups; ++g)
        archive.AddUserGroup(4 + g, L"Group " + std::to_wstring(g) + L" – диапазон");
    std::mt19937 random(11);
    std::uniform_real_distribution<double> freq(30e6, 3600e6);
    std::uniform_real_distribution<double> width(1e3, 20e6);
    std::uniform_real_distribution<double> level(-110.0, -20.0);
    for (int i = 0; i < entries; ++i)
    {
        ARCHIVE_SIGNAL_ENTRY entry;
        entry.GroupIndex = i % (4 + kUserGroups);
        entry.Timestamp = 1700000000 + static_cast<int64_t>(i) * 37;
        entry.FreqPeak = freq(random);
        const double half = width(random) / 2.0;
        entry.FreqBegin = entry.FreqPeak - half;
        entry.FreqEnd = entry.FreqPeak + half;
        entry.Level = level(random);
        entry.Excess = i % 4 == 0 ? -1.0 : entry.Level + 105.0;
        entry.Comment = L"Signal " + std::to_wstring(i) + (i % 2 == 0 ? L" near the link <A&B>" : L" сигнал");
        if (i % 3 == 0)
        {
            const std::wstring stem = L"20240101_" + std::to_wstring(i);
            entry.RangeImageFile = L"r" + stem + L".rsd";
            entry.DdcImageFile = L"d" + stem + L".dsd";
            entry.DemodImageFile = L"m" + stem + L".mod";
        }
        if (ownRecordings)
            entry.SignalRecordingNo = archive.AddRecording(L"rec_" + std::to_wstring(i) + L".rec");
        else if (i % 10 == 0)
            entry.SignalRecordingNo =
                archive.AddRecording(i % 50 == 0 ? L"shared.rec" : L"rec_" + std::to_wstring(i) + L".rec");
        if (i % 20 == 0)
            entry.SoundRecordingFile = L"sound_" + std::to_wstring(i) + L".wav";
        entry.Channel = i % 7;
        entry.Source = i % 5;
        archive.AddSignal(entry);
    }
}

void Report(benchmark::State& state, std::vector<double>& timesMs, const QString& file)
{
    ReportTimes(state, timesMs);
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["file_kB"] = static_cast<double>(QFileInfo(file).size()) / 1024.0;
}

void BM_ArchiveSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.xml"));
    CArchive archive;
    Fill(archive.Get(), dir.path());
    std::vector<double> timesMs;
    for (auto _ : state)
    {
        QString error;
        const auto start = std::chrono::steady_clock::now();
        const bool saved = CArchiveFile::Save(archive.Get(), path, &error);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!saved)
        {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(seconds);
        timesMs.push_back(seconds * 1000.0);
    }
    Report(state, timesMs, path);
}
BENCHMARK(BM_ArchiveSave)->Iterations(BenchIterations(kRuns))->UseManualTime()->Unit(benchmark::kMillisecond);

// Times the load of an archive of `entries` entries (see Fill), a fresh library archive per run.
void TimeLoads(benchmark::State& state, int entries, bool ownRecordings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.xml"));
    {
        CArchive archive;
        Fill(archive.Get(), dir.path(), entries, ownRecordings);
        QString error;
        if (!CArchiveFile::Save(archive.Get(), path, &error))
        {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    std::vector<double> timesMs;
    for (auto _ : state)
    {
        // The core is built before the window loads; only the load is timed.
        CArchive archive;
        archive.Get().SetFolder(dir.path().toStdWString());
        QString error;
        const auto start = std::chrono::steady_clock::now();
        const CArchiveFile::LoadResult result = CArchiveFile::Load(archive.Get(), path, &error);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<ARCHIVE_SIGNAL_ENTRY> loaded;
        archive.Get().GetSignalsOfGroup(loaded, -1);
        if (result != CArchiveFile::LoadResult::Complete || loaded.size() != static_cast<size_t>(entries))
        {
            state.SkipWithError(("incomplete load: " + error.toStdString()).c_str());
            break;
        }
        state.SetIterationTime(seconds);
        timesMs.push_back(seconds * 1000.0);
    }
    Report(state, timesMs, path);
}

void BM_ArchiveLoad(benchmark::State& state)
{
    TimeLoads(state, kEntries, false);
}
BENCHMARK(BM_ArchiveLoad)->Iterations(BenchIterations(kRuns))->UseManualTime()->Unit(benchmark::kMillisecond);

// The argument is the number of entries.
void BM_ArchiveLoadOwnRecordings(benchmark::State& state)
{
    TimeLoads(state, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_ArchiveLoadOwnRecordings)
    ->Arg(kEntries)
    ->Arg(2 * kEntries)
    ->Iterations(BenchIterations(kRuns))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// "Delete All" in the archive window with every entry shown: the library's deletions, the list emptied
// and the archive file rewritten. The argument is the number of entries; the time must grow with it,
// not with its square.
void BM_ArchiveWindowDeleteAll(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    CBenchPrompt prompt(QStringLiteral("delete all shown entries"));
    std::vector<double> timesMs;
    QString file;
    for (auto _ : state)
    {
        QTemporaryDir dir;
        file = dir.filePath(QStringLiteral("archive.xml"));
        CArchive archive;
        Fill(archive.Get(), dir.path(), entries, false);
        CArchiveWindow window(nullptr, &archive.Get(), file, nullptr);
        window.setVisible(true);
        QTreeWidget* list = window.Form().m_pContentTree;
        if (list->topLevelItemCount() != entries)
        {
            state.SkipWithError("the window does not show every entry");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        window.OnDeleteAllButton();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<ARCHIVE_SIGNAL_ENTRY> left;
        archive.Get().GetSignalsOfGroup(left, -1);
        if (!left.empty() || list->topLevelItemCount() != 0 || !prompt.Unexpected().isEmpty())
        {
            state.SkipWithError("Delete All left entries behind or was refused");
            break;
        }
        state.SetIterationTime(seconds);
        timesMs.push_back(seconds * 1000.0);
    }
    ReportTimes(state, timesMs);
    state.counters["ms_per_1000_entries"] =
        timesMs.empty() ? 0.0 : state.counters["mean_ms"] * 1000.0 / static_cast<double>(entries);
}
BENCHMARK(BM_ArchiveWindowDeleteAll)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(BenchIterations(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    // The archive window of the Delete All benchmark needs the application.
    return RunWidgetBenchmarks(argc, argv, "bench_archive");
}
