// Time of the main window's whole 10 ms data tick in demo mode, with the window at 1920 x 1080 and
// the range, DDC and demodulator views each showing the spectrum above the waterfall (pane mode 2):
// the fetch of the device's newest buffers with their spectra, the hand-over to the three panes,
// their painters taking the data, and the three views' paints (the window's pending update, which
// the event loop delivers right after the tick, each view painted once). 300 ticks after a warm-up,
// each over a fresh demo sweep; the counters give the mean, the 95th percentile and the worst per
// tick in ms (budget: well under the 10 ms of the tick, aim under 6 ms), and the mean of each part.
//
// In demo mode the device loop paces its blocks 400 ms apart, which would stretch a few hundred
// ticks over minutes. The loop is stopped and its acquisition step runs in a thread of the benchmark
// instead, as soon as the window has taken the last sweep, the way the loop runs with a device
// attached: the demo core delivers the data, and it does its next block while the window paints.

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "benchprompt.h"
#include "benchsupport.h"
#include "ddcview.h"
#include "demodview.h"
#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "isimplegraphic.h"
#include "prompt.h"
#include "rangeview.h"
#include "veltrano.h"

namespace
{
constexpr int kTicks = 300;
constexpr int kWarmUpTicks = 30;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPaneMode = 2;
// A demo block takes milliseconds; a sweep that has not come after this long never will.
constexpr auto kSweepTimeout = std::chrono::seconds(10);

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point start, Clock::time_point stop)
{
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

double Mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// The device loop's acquisition without its demo pause: the next block as soon as the window has
// taken the last one, with the loop's 1 ms wait while a sweep is still waiting for the tick.
class CDemoFeeder
{
public:
    CDemoFeeder()
        : m_thread(
              [this]
              {
                  CDeviceThread& dev = g_DeviceThread;
                  while (!m_stop)
                  {
                      if (dev.IsDataReady() || !dev.Step())
                          QThread::msleep(1);
                  }
              })
    {
    }
    ~CDemoFeeder()
    {
        m_stop = true;
        m_thread.join();
    }
    CDemoFeeder(const CDemoFeeder&) = delete;
    CDemoFeeder& operator=(const CDemoFeeder&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The event loop runs between ticks, as it does in the program, until the next sweep waits.
bool WaitForSweep()
{
    const auto deadline = Clock::now() + kSweepTimeout;
    while (!g_DeviceThread.IsDataReady())
    {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// What the tick leaves in the device's buffers once the range, DDC and demodulator data have all
// arrived, waterfall lines included.
bool AllPanesHaveData()
{
    const CDeviceThread& dev = g_DeviceThread;
    return !dev.m_RangeSpectrum.empty() && !dev.m_RangeSpectrum2.empty() && !dev.m_DdcSpectrum.empty() &&
           !dev.m_DdcSpectra2.empty() && !dev.m_DdcSpectra2.front().empty() && !dev.m_DemodSpectrum.empty() &&
           !dev.m_DemodSpectra2.empty() && !dev.m_DemodSpectra2.front().empty() && !dev.m_DdcI.empty() &&
           !dev.m_Audio.empty();
}

// Counts the paint events of a view, to make sure each timed tick really drew it.
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(QWidget* view)
    {
        if (view)
            view->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

// The main window with its three views, set up as the operator would, in demo mode.
class CBenchWindow
{
public:
    CBenchWindow()
    {
        // The benchmark is the data timer: each tick it times is one over a fresh sweep.
        QObject::disconnect(&m_window.DataTimer(), &QTimer::timeout, &m_window,
                            &Veltrano::OnDeviceDataArrived);
    }

    // Empty when the window is at 1920 x 1080 in demo mode with its three views shown in pane mode 2;
    // otherwise what is not.
    QString Prepare()
    {
        if (!m_range || !m_ddc || !m_demod)
            return QStringLiteral("the main window has not got its three views");
        // A first start shows the window maximized, which on the offscreen platform's small screen
        // would be far from the size timed here.
        m_window.showNormal();
        m_window.resize(kWidth, kHeight);

        // The operator's way to the spectrum above the waterfall: the option of each pane, then its
        // waterfall button.
        for (const char* name : {"m_pRangeWaterfallSpectrumCheck", "m_pDdcWaterfallSpectrumCheck",
                                 "m_pDemodWaterfallSpectrumCheck"})
        {
            auto* check = Button(name);
            if (check && !check->isChecked())
                check->click();
        }
        for (const char* name :
             {"m_pRangeWaterfallButton", "m_pDdcWaterfallButton", "m_pDemodWaterfallButton"})
            if (QAbstractButton* button = Button(name))
                button->click();
        if (m_range->GetPaneMode() != kPaneMode || m_ddc->GetPaneMode() != kPaneMode ||
            m_demod->GetPaneMode() != kPaneMode)
            return QStringLiteral("the panes did not take the spectrum above the waterfall");

        // File > "Demo Mode", answered Yes.
        if (auto* action = m_window.findChild<QAction*>(QStringLiteral("m_pFileDemoModeAction")))
            action->trigger();
        if (!g_DeviceThread.IsDemoMode())
            return QStringLiteral("File > Demo Mode did not start demo mode");

        QCoreApplication::processEvents();
        if (m_window.size() != QSize(kWidth, kHeight) || !m_range->isVisible() || !m_ddc->isVisible() ||
            !m_demod->isVisible())
            return QStringLiteral("the window is not at 1920 x 1080 with its three views shown");
        return {};
    }

    // One tick over the next sweep, and the paint the event loop would make right after it. False
    // when no sweep came or a view was not painted.
    bool Tick(double* dispatchMs, double* paintMs)
    {
        if (!WaitForSweep())
            return false;
        const int before[] = {m_rangePaints.count, m_ddcPaints.count, m_demodPaints.count};
        const auto start = Clock::now();
        m_window.OnDeviceDataArrived();
        const auto dispatched = Clock::now();
        // The tick asks the views for a paint; the event loop delivers that request next, and it
        // paints every dirty widget of the window in one pass, each once.
        QCoreApplication::sendPostedEvents(&m_window, QEvent::UpdateRequest);
        const auto stop = Clock::now();
        *dispatchMs = Ms(start, dispatched);
        *paintMs = Ms(dispatched, stop);
        // The feeder may already have the next sweep waiting, so the paints are what shows that the
        // tick went through.
        return m_rangePaints.count > before[0] && m_ddcPaints.count > before[1] &&
               m_demodPaints.count > before[2];
    }

    CRangeView* RangeView() const { return m_range; }

private:
    QAbstractButton* Button(const char* name)
    {
        auto* button = m_window.findChild<QAbstractButton*>(QString::fromLatin1(name));
        return button && button->isEnabled() ? button : nullptr;
    }

    Veltrano m_window{0, QString()};
    CRangeView* const m_range = m_window.findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    CDdcView* const m_ddc = m_window.findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
    CDemodView* const m_demod = m_window.findChild<CDemodView*>(QStringLiteral("m_pDemodGraphView"));
    // After the window: they are gone before the views they watch.
    CPaintCounter m_rangePaints{m_range};
    CPaintCounter m_ddcPaints{m_ddc};
    CPaintCounter m_demodPaints{m_demod};
};

void BM_MainWindowTick(benchmark::State& state)
{
    // What the program's entry does before it builds the window.
    g_DeviceThread.LoadCorrections();
    g_FftOptions.Init();
    g_DeviceThread.SetDemoMode(false);

    CBenchPrompt prompt(QStringLiteral("switch to DEMO mode"));
    std::vector<double> timesMs;
    std::vector<double> dispatchMs;
    std::vector<double> paintMs;
    QString failure;
    {
        CBenchWindow window;
        failure = window.Prepare();
        if (failure.isEmpty())
        {
            g_DeviceThread.Stop();
            CDemoFeeder feeder;
            const QString noTick =
                QStringLiteral("no demo sweep arrived, or a tick did not paint all three views");
            double dispatch = 0.0;
            double paint = 0.0;
            auto* spec =
                dynamic_cast<ISimpleGraphic*>(window.RangeView()->GetGraphic(QStringLiteral("Spec")));
            const auto rangeShown = [spec]
            {
                const std::vector<double>* shown = spec ? spec->GetData(1) : nullptr;
                return shown && !shown->empty();
            };
            // The device's buffers outlive the window: a later repetition finds them full from the one
            // before, while its own window has shown nothing yet. So the ticks go on until this window
            // shows a spectrum as well.
            const auto deadline = Clock::now() + kSweepTimeout;
            while (failure.isEmpty() && !(AllPanesHaveData() && rangeShown()) && Clock::now() < deadline)
                if (!window.Tick(&dispatch, &paint))
                    failure = noTick;
            if (failure.isEmpty() && !AllPanesHaveData())
                failure = QStringLiteral("the range, DDC and demodulator data did not all arrive");
            if (failure.isEmpty() && !rangeShown())
                failure = QStringLiteral("the range view shows no spectrum");
            for (int i = 0; i < kWarmUpTicks && failure.isEmpty(); ++i)
                if (!window.Tick(&dispatch, &paint))
                    failure = noTick;

            for (auto _ : state)
            {
                if (failure.isEmpty() && !window.Tick(&dispatch, &paint))
                    failure = noTick;
                // Manual time is owed for every iteration, even one after a failure.
                const double total = failure.isEmpty() ? dispatch + paint : 0.0;
                state.SetIterationTime(total / 1000.0);
                timesMs.push_back(total);
                dispatchMs.push_back(dispatch);
                paintMs.push_back(paint);
            }
        }
    }
    g_DeviceThread.SetDemoMode(false);

    if (failure.isEmpty() && !prompt.Unexpected().isEmpty())
        failure = QStringLiteral("unexpected prompt: ") + prompt.Unexpected().join(QStringLiteral(" | "));
    if (!failure.isEmpty())
    {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    ReportTimes(state, timesMs);
    state.counters["fetch_dispatch_ms"] = Mean(dispatchMs);
    state.counters["paint_ms"] = Mean(paintMs);
}
BENCHMARK(BM_MainWindowTick)
    ->Iterations(BenchIterations(kTicks))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, "bench_maintick");
}
