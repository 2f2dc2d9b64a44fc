// The 10 ms data tick and the hand-over of a fetched sweep to the panes.
#include <QComboBox>
#include <QLabel>
#include <QMutex>
#include <QtGlobal>
#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>
#include "analysiswindow.h"
#include "ddcview.h"
#include "debugwindow.h"
#include "demodview.h"
#include "devicethread.h"
#include "globals.h"
#include "igraphic.h"
#include "internalswindow.h"
#include "knownfreqrangeswindow.h"
#include "monitoring2window.h"
#include "noisequalitywindow.h"
#include "octavefilterswindow.h"
#include "optionswindow.h"
#include "parameters.h"
#include "pulselogwindow.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "spectrumdialog.h"
#include "utils.h"
#include "vectorwindow.h"
#include "veltrano.h"
#include "videowindow.h"
#include "waterfallgraphic.h"

namespace
{
bool IsShown(const QWidget* widget)
{
    return widget && widget->isVisible();
}

// Handed to the views where there is nothing to show, so no empty vector is made per tick.
const std::vector<double> kNoData;

// The first block of a list of blocks, or an empty one when the device delivered none.
const std::vector<double>& FirstBlock(const std::vector<std::vector<double>>& blocks)
{
    return blocks.empty() ? kNoData : blocks.front();
}

// The first and the last four samples of a block, or nothing for a block of 8 samples or fewer.
std::vector<double> EdgeSamples(const std::vector<double>& values)
{
    const size_t n = values.size();
    if (n <= 8)
        return {};
    return {values[0],     values[1],     values[2],     values[3],
            values[n - 4], values[n - 3], values[n - 2], values[n - 1]};
}

// How far the range average of the row handed over now had filled. A row of several synthesizers is one
// range's, averaged by a calculator that keeps no count: it is taken as whole.
AVERAGE_FILL TakenAverageFill(CDeviceThread& dev)
{
    const bool multiRange = dev.m_pMultiAdf && dev.m_pMultiAdf->IsEnabled();
    if (multiRange || !dev.m_pRangeFft1)
        return AVERAGE_FILL{1, 1};
    return dev.m_pRangeFft1->GetAverageFill();
}

// A row of edge samples; without them the row keeps its previous text.
void SetSampleRow(CInternalsWindow* window, int row, const QString& name, const std::vector<double>& edges)
{
    if (edges.size() != 8)
        return;
    auto f = [](double v) { return QString("%1").arg(v, 6, 'f', 4); };
    QString text = QString("%1 %2 %3 %4 ... %5 %6 %7 %8")
                       .arg(f(edges[0]), f(edges[1]), f(edges[2]), f(edges[3]), f(edges[4]), f(edges[5]),
                            f(edges[6]), f(edges[7]));
    window->SetInfoRow(row, name, text);
}

// The band levels of a pane's FFT calculator into an octave-filter window. The library's band tables
// are in kHz: maxFreqKHz is the pane's top frequency in kHz, and each centre is shown in MHz units.
void SendOctaveLevels(COctaveFiltersWindow* window, ICalcFft* calc, double maxFreqKHz)
{
    if (!IsShown(window) || !calc)
        return;
    const bool thirdOctave = window->m_pTypeCombo && window->m_pTypeCombo->currentIndex() == 1;
    std::vector<OCTAVE_LEVEL> bands;
    calc->GetOctaveLevels(thirdOctave, maxFreqKHz, bands);
    std::vector<HISTOGRAM_BAR> bars;
    bars.reserve(bands.size());
    for (const OCTAVE_LEVEL& band : bands)
        bars.push_back({CUtils::FormatValue(band.centre / 1000.0, 2, 2), band.level});
    window->SetLevels(bars);
    window->update();
}

// While the GSM analysis has the synthesizer parked, a block is a capture at one frequency that no
// range reader takes: the range pane holds its last sweep, and the range waterfall goes on in time with
// rows of nothing (the lowest level it shows, its floor colour), so that neither the capture nor a
// repeat of the last sweep stands where no sweep was made. The row goes to the painter itself: the view would
// lay it, and every row before it, over a parked synthesizer's axis, not the sweep's the rows were taken on.
void AddParkedRangeRow(CRangeView* view, ICalcFft* rowCalc)
{
    if (g_Parameters.GetInt(QStringLiteral("RangePane"), QStringLiteral("GraphMode"), 0) != 1)
        return;
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(view->GetGraphic(QStringLiteral("Waterfall")));
    if (waterfall == nullptr)
        return;
    // Of as many points as the sweep's rows, which a row of another size would start a new history
    // after; a waterfall begun anew (a new window chosen meanwhile) takes the size its calculator makes.
    int points = waterfall->LivePage().count;
    if (points <= 0 && rowCalc != nullptr)
        points = rowCalc->GetPointCount();
    if (points <= 0)
        return;
    static std::vector<double> row;
    row.assign(static_cast<size_t>(points), CQWaterfallGraphicBase::kFillerLevel);
    waterfall->AddLine(row);
}
}  // namespace

void Veltrano::OnDeviceDataArrived()
{
    try
    {
        if (!g_DeviceThread.IsDataReady())
            return;
        // A busy buffer drops this sweep: data ready is cleared so the device loop goes on with
        // the next block instead of waiting for this one.
        if (!g_DeviceThread.FetchData())
        {
            g_DeviceThread.ClearDataReady();
            return;
        }
        CDeviceThread& dev = g_DeviceThread;
        // With the sweep off a block brings DDC data only: the range pane and the detectors that read
        // the sweep keep what they had.
        if (!dev.m_RangeI.empty())
        {
            // Several synthesizers bring one range's row of the multi-range calculator per block, and
            // the range calculator monitoring reads is given nothing: its last row would be watched
            // again under each range's frequencies in turn, a new sweep layout every block, which
            // finishes the events in progress and makes every signal of it new, block after block.
            const bool multiRange = dev.m_pMultiAdf && dev.m_pMultiAdf->IsEnabled();
            // A capture of the pulse search stands on one frequency: monitoring would log it as the
            // sweep's signals.
            const bool pulseCapture = dev.IsPulseCaptureFetched();
            if (dev.m_pMonitoring && dev.m_pMonitoring->IsRunning() && !multiRange && !pulseCapture)
            {
                // The events found in this spectrum keep the correction it was measured under.
                dev.m_pMonitoring->SetLevelCorrection(dev.LevelCorrectionDb());
                // The first event of a run tunes the receiver to it: the panes and the stored frequency
                // follow that retune, but the sweep is the task's and stays. A task's set-up that
                // switched the channel (put back at Stop) is no retune of the channel the panes show.
                IControlBits* bits = dev.m_pControlBits;
                const int channel = bits ? bits->GetCurrentChannelIndex() : -1;
                const double tuneHz = bits ? bits->GetTuneFreq() : 0.0;
                double sweepStart = 0.0;
                double sweepStop = 0.0;
                if (dev.m_pAdf)
                    dev.m_pAdf->GetScanRange(&sweepStart, &sweepStop);
                dev.m_pMonitoring->ProcessRangeRow(dev.m_RangeRow, dev.m_pRangeFft1, dev.m_pDdcFft1);
                // A task's set-up sweeps over the task's ranges: the range panes show that sweep under
                // its own axis from its first line.
                double taskStart = sweepStart;
                double taskStop = sweepStop;
                if (dev.m_pAdf)
                    dev.m_pAdf->GetScanRange(&taskStart, &taskStop);
                if (taskStart < taskStop && (taskStart != sweepStart || taskStop != sweepStop))
                {
                    ui.m_pRangeGraphView->ShowFrequencyWindow(taskStart, taskStop, false);
                    ui.m_pRangeGraphView->RestartSweepWaterfall(taskStart, taskStop);
                }
                if (bits && bits->GetCurrentChannelIndex() == channel && bits->GetTuneFreq() != tuneHz)
                    ShowTune(bits->GetTuneFreq() / 1000000.0);
            }

            // A command made since the fetch (a task's set-up above, a pulse search's step below) makes
            // this block one of the plan before it: the readers after it leave it.
            int channelType = dev.GetChannelType();
            if ((channelType == 0 || channelType == 3) && IsShown(m_pPulseWindow) && dev.m_pPulseDetect &&
                dev.IsFetchedSweepInForce())
            {
                bool envelope = m_pPulseWindow->IsShowEnvelope();
                if (dev.m_pPulseDetect->IsRunning())
                {
                    // The search tunes the receiver itself at its steps: the panes and the stored
                    // frequency follow each of its tunes here, where it is made, as they follow the
                    // operator's, so no tune in between can leave them behind.
                    IControlBits* bits = dev.m_pControlBits;
                    const double tuneHz = bits ? bits->GetTuneFreq() : 0.0;
                    dev.m_pPulseDetect->ProcessSamples(dev.m_RangeI);
                    if (bits && bits->GetTuneFreq() != tuneHz)
                        FollowTune(bits->GetTuneFreq() / 1000000.0);
                }
                else
                    m_pPulseWindow->ApplyTriggerSettings();
                if (envelope)
                    dev.m_pPulseDetect->ProcessSpectrum(dev.m_RangeI);
                dev.m_pPulseDetect->UpdateThreshold();
                ui.m_pRangeGraphView->SetTriggerLevel(dev.m_pPulseDetect->GetThresholdLevel());
            }

            if (ui.m_pRangeGraphView->GetPauseState() != 1 && IsShown(m_pKnownFreqRangesWindow) &&
                dev.m_pKnownFreq1 && !pulseCapture && dev.IsFetchedSweepInForce())
            {
                std::vector<ARCHIVE_SIGNAL_ENTRY> templates;
                if (dev.m_pTemplates)
                {
                    int count = dev.m_pTemplates->GetCount();
                    for (int index = 0; index < count; ++index)
                    {
                        const TEMPLATE_ITEM& item = dev.m_pTemplates->Get(index);
                        if (item.enabled)
                            templates.insert(templates.end(), item.entries.begin(), item.entries.end());
                    }
                }
                dev.m_pKnownFreq1->ProcessRangeRow(dev.m_RangeRow, templates);
            }

            if (dev.IsFetchedSweepInForce() && pulseCapture)
            {
                // The pulse search's samples are the oscillogram's; the spectrum panes, their readouts
                // and what waits for a trace keep the last sweep.
                ui.m_pRangeGraphView->SetOscData(dev.m_RangeI);
                ui.m_pRangeGraphView->update();
                ui.m_pRangeGraphView->UpdateMeasurements(dev.m_RangeI, {}, kNoData);
            }
            else if (dev.IsFetchedSweepInForce())
            {
                SendDataToGraph(RangePane);
                FitDemoLevels();
                if (dev.m_pAdf)
                    ui.m_pRangeGraphView->SetHarmonicCount(dev.m_pAdf->GetNumberGarms());
            }
        }
        else if (dev.IsParkedCaptureFetched())
            AddParkedRangeRow(ui.m_pRangeGraphView, dev.m_pRangeFft2);
        // Without fresh demodulator data the lower panes get nothing: with the band spectrum switched
        // off the buffers hold the library's raw sums, and their spectra are those of an earlier sweep.
        if (!IsShown(m_pPulseWindow) && dev.IsDemodDataReady())
        {
            SendDataToGraph(DdcPane);
            SendDataToGraph(DemodPane);
        }
        dev.ClearDataReady();
        // A start-up prompt runs the event loop before the overlay exists.
        if (m_pDebugWindow)
            m_pDebugWindow->Refresh(dev.m_pAdf, dev.m_pDemoSignal, dev.m_pVideoEngine);
    }
    catch (const std::exception& error)
    {
        qWarning("Data tick: %s", error.what());
        g_DeviceThread.ClearDataReady();
    }
}

void Veltrano::SendDataToGraph(PanesEnum pane)
{
    CDeviceThread& dev = g_DeviceThread;
    int channelType = dev.GetChannelType();
    bool silenced = channelType == 4 || (channelType == 6 && ui.m_pRangeSoundButton->isChecked());
    switch (pane)
    {
        case RangePane:
        {
            CRangeView* view = ui.m_pRangeGraphView;
            SendOctaveLevels(m_pRangeOctaveFiltersWindow, dev.m_pRangeFft1, dev.GetMaxFreq(-1) * 1000.0);
            if (IsShown(m_pNoiseQualityWindow) && dev.m_pNoiseQuality)
            {
                dev.m_pNoiseQuality->Calculate(dev.m_RangeIRaw);
                m_pNoiseQualityWindow->SetData(dev.m_pNoiseQuality->GetValues());
                m_pNoiseQualityWindow->SetEntropy(dev.m_pNoiseQuality->GetValueA());
                m_pNoiseQualityWindow->SetEntropyCoef(dev.m_pNoiseQuality->GetValueB());
            }
            // What the trace was taken under travels with it: its mark, its sweep's point table and range,
            // and how far its average had filled.
            double sweepFromMHz = 0.0;
            double sweepToMHz = 0.0;
            if (dev.m_pAdf)
                dev.m_pAdf->GetScanRange(&sweepFromMHz, &sweepToMHz);
            view->SetSweepMark(dev.GetSweepMark(), dev.m_FreqTable, sweepFromMHz, sweepToMHz,
                               TakenAverageFill(dev));
            view->SetKnownRanges(dev.m_KnownRanges);
            view->SetSpectrumData(dev.m_RangeSpectrum);
            view->AddWaterfallLine(dev.m_RangeSpectrum2);
            bool knownShown = IsShown(m_pKnownFreqRangesWindow);
            if (knownShown && dev.m_pMultiAdf)
                view->SetMultiRangeData(dev.m_pMultiAdf->GetCurrentRange(), dev.m_RangeSpectrum);
            view->SetOscData(dev.m_RangeI);
            const int paneMode = view->GetPaneMode();
            if (paneMode == 0 || paneMode == 2)
            {
                // The threshold trace follows the analysis or the monitoring, whichever is shown.
                const bool analysis =
                    IsShown(m_pAnalysisWindow) &&
                    g_Parameters.GetInt(QStringLiteral("Analysis"), QStringLiteral("ShowAveraging"), 0) != 0;
                const std::vector<double>* average = nullptr;
                if (analysis || IsShown(m_pMonitoring2Window))
                    average = dev.GetAnalysisSpectrum();
                view->SetAveragingTrace(average ? *average : kNoData);
            }
            if (!knownShown)
                view->SetKnownFreqResultsVisible(false);
            else if (dev.m_pKnownFreq1)
            {
                int range = -1;
                if (dev.m_pMultiAdf && dev.m_pMultiAdf->IsEnabled())
                    range = dev.m_pMultiAdf->GetCurrentRange();
                view->SetKnownFreqResultsVisible(true);
                view->SetKnownFreqResults(range, dev.m_pKnownFreq1->GetDetections());
            }
            view->SetPaintMode(dev.m_pControlBits && dev.m_pControlBits->GetKnownRangeCount() != 0 ? 1 : 0);
            view->update();
            view->UpdateMeasurements(dev.m_RangeI, {}, dev.m_RangeSpectrum);
            view->RunWaitingActions();
            break;
        }
        case DdcPane:
        {
            CDdcView* view = ui.m_pDdcGraphView;
            if (silenced)
            {
                view->SetSpectrumData({});
                view->SetOscData({}, {});
                view->repaint();
                break;
            }
            view->SetSpectrumData(dev.m_DdcSpectrum);
            // The calculator's block count may exceed the lines actually delivered.
            for (int i = 0; dev.m_pDdcFft2 && i < dev.m_pDdcFft2->GetBlockCount() &&
                            static_cast<size_t>(i) < dev.m_DdcSpectra2.size();
                 ++i)
                view->AddWaterfallLine(dev.m_DdcSpectra2[static_cast<size_t>(i)]);
            const std::vector<double>& i = FirstBlock(dev.m_DdcI);
            const std::vector<double>& q = FirstBlock(dev.m_DdcQ);
            view->SetOscData(i, q);
            view->update();
            if (IsShown(m_pVectorWindow))
            {
                m_pVectorWindow->SetData(i, q);
                m_pVectorWindow->update();
            }
            view->UpdateMeasurements(i, q, dev.m_DdcSpectrum);
            break;
        }
        case DemodPane:
        {
            CDemodView* view = ui.m_pDemodGraphView;
            if (silenced)
            {
                view->SetSpectrumTraceData({});
                view->SetOscData({});
                view->repaint();
                break;
            }
            // The demodulator spectrum covers 0 .. half the band's rate, as its axis does; the band
            // table is in kHz.
            const double spanKHz = dev.m_pControlBits ? dev.GetDemodSpan(-1) * 1000.0 : 0.0;
            SendOctaveLevels(m_pDemodOctaveFiltersWindow, dev.m_pDemodFft1, spanKHz);
            view->SetSpectrumTraceData(dev.m_DemodSpectrum);
            if (!dev.m_DemodSpectra2.empty())
                view->AddWaterfallLine(dev.m_DemodSpectra2.front());
            const std::vector<double>& audio = FirstBlock(dev.m_Audio);
            view->SetOscData(audio);
            view->update();
            if (IsShown(m_pVideoWindow))
                m_pVideoWindow->UpdateStatus();
            view->UpdateMeasurements(audio, {}, dev.m_DemodSpectrum);
            break;
        }
    }
}

void Veltrano::ApplySpectrumDialogRange(bool secondBand)
{
    if (!m_pSpectrumDialog)
        return;
    double start = secondBand ? m_pSpectrumDialog->m_nF1_Start : m_pSpectrumDialog->m_nF0_Start;
    double end = secondBand ? m_pSpectrumDialog->m_nF1_End : m_pSpectrumDialog->m_nF0_End;
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    // Another band or converter offset moves the sweep too, though its range in MHz stays.
    const int band = secondBand ? 1 : 0;
    const double offset = g_FreqOffset.load();
    double startInForce = 0.0;
    double endInForce = 0.0;
    if (adf)
        adf->GetScanRange(&startInForce, &endInForce);
    const bool changed = adf == nullptr || startInForce != start || endInForce != end ||
                         band != m_nAppliedLmxBand || !(offset == m_dAppliedFreqOffset);
    m_nAppliedLmxBand = band;
    m_dAppliedFreqOffset = offset;
    if (adf)
        adf->SetScanRange(start, end);
    // The range panes show the converter's sweep; the waterfall follows a new sweep from its first line
    // on, and the rows of an unchanged one stay. The device pulls the tuning into the new sweep when it
    // next takes it, and the panes follow the receiver then (FollowDeviceTune).
    ui.m_pRangeGraphView->ShowFrequencyWindow(start, end, false);
    if (changed)
        ui.m_pRangeGraphView->RestartSweepWaterfall(start, end);
}

void Veltrano::FollowDeviceTune()
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    if (bits == nullptr)
        return;
    // A monitoring task may have switched the device to another input for its set-up: that tune is
    // not the one of the input the panes show.
    if (bits->GetCurrentChannelIndex() != g_DeviceThread.GetChannelType())
    {
        m_bInputLent = true;
        return;
    }
    // Given back, the input holds what the task's blocks left in its tuning (the synthesizer's offset
    // when the task swept the radio input) and its first band: no tune of the operator's. It takes its
    // stored frequency and band again.
    if (m_bInputLent)
    {
        m_bInputLent = false;
        ApplyDemodSettings();
        return;
    }
    const double tuneMHz = bits->GetTuneFreq() / 1000000.0;
    if (tuneMHz != m_dShownTuneMHz)
        ShowTune(tuneMHz);
}

void Veltrano::OnConverterBandChanged(int window)
{
    RunCommand("OnConverterBandChanged", [this, window] { FollowConverter(window); });
}

void Veltrano::FollowConverter(int window)
{
    const double offset = std::max(g_FreqOffset.load(), 0.0);
    const bool offsetChanged = !(offset == m_dRowsFreqOffset);
    // Pulses the search found since its last poll were found under the band in force until now.
    if (offsetChanged && m_pPulseWindow && m_pPulseWindow->LogWindow())
        m_pPulseWindow->LogWindow()->NoteFoundPulses(m_dRowsFreqOffset);
    // Only the first band takes the input's window: from one band straight to another, the window in
    // force is the converter's.
    if (offsetChanged && offset > 0.0 && !m_InputAside)
        KeepInputAside();
    if (window != 0)
        ApplySpectrumDialogRange(window - 1 != 0);
    else if (offset == 0.0 && m_InputAside)
    {
        GiveInputBack();
    }
    if (!offsetChanged)
        return;
    // Rows are labelled with the offset in force when they are drawn: those taken through another one
    // would be read off by the difference.
    m_dRowsFreqOffset = offset;
    const auto [from, to] = ui.m_pRangeGraphView->GetFrequencyWindow();
    ui.m_pRangeGraphView->RestartSweepWaterfall(from, to);
    RestartWaterfall(ui.m_pDdcGraphView);
    // Live data of the new band cannot be shown on one axis beside data saved under another.
    ui.m_pRangeGraphView->EndLiveBesideOtherBand();
    ui.m_pDdcGraphView->EndLiveBesideOtherBand();
}

void Veltrano::KeepInputAside()
{
    CRangeView* range = ui.m_pRangeGraphView;
    const auto [from, to] = range->GetFrequencyWindow();
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const double tuneMHz = bits ? bits->GetTuneFreq() / 1000000.0 : m_dShownTuneMHz;
    m_InputAside = SInputAside{from, to, tuneMHz};
    // The converter's window is never the input's: the one kept aside stays stored for it.
    range->HoldStoredWindow(std::make_pair(from, to));
}

void Veltrano::KeepRestoredInputAside()
{
    KeepInputAside();
    const int window = m_pOptionsWindow ? m_pOptionsWindow->ConverterWindow() : 0;
    if (window != 0)
        ApplySpectrumDialogRange(window - 1 != 0);
}

void Veltrano::StoreInputAsideTune()
{
    if (m_InputAside)
        g_Parameters.SetDouble(QStringLiteral("Device"),
                               g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"),
                               m_InputAside->tuneMHz);
}

void Veltrano::GiveInputBack()
{
    const SInputAside aside = *m_InputAside;
    m_InputAside.reset();
    CRangeView* range = ui.m_pRangeGraphView;
    range->ShowFrequencyWindow(aside.from, aside.to, CRangeView::SweepsInputShown());
    range->HoldStoredWindow(std::nullopt);
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    if (bits == nullptr || !(aside.tuneMHz > 0.0))
        return;
    RunCommand("GiveInputBack",
               [&]
               {
                   // Both come back as they were: the tune does not move the window given back.
                   bits->SetTuneFreq(aside.tuneMHz * 1000000.0);
                   ShowTune(bits->GetTuneFreq() / 1000000.0);
               });
}

void Veltrano::OnCountersTimer()
{
    try
    {
        CDeviceThread& dev = g_DeviceThread;
        // The connection check runs only once after a start; a loop that ends later, in any mode,
        // would leave acquisition stopped for good behind a status that still says it runs.
        if (dev.HasDied())
            RestartDeviceThread();
        if (IsShown(m_pSpectrumDialog) && m_pSpectrumDialog->m_nApply != 0)
        {
            qDebug("OnCountersTimer");
            m_pSpectrumDialog->m_nApply = 0;
            if (m_pOptionsWindow)
                m_pOptionsWindow->ResetRangeAveraging();
            const int band = m_pSpectrumDialog->m_nBandMode == 1 ? 1 : 0;
            ApplySpectrumDialogRange(band == 1);
            const qint64 start = band == 1 ? m_pSpectrumDialog->m_nF1_Start : m_pSpectrumDialog->m_nF0_Start;
            const qint64 end = band == 1 ? m_pSpectrumDialog->m_nF1_End : m_pSpectrumDialog->m_nF0_End;
            // An empty window would divide by zero, and a reversed or too wide one (a hand-edited
            // settings file) gives the converter no step count it has; its state is then left alone.
            if (dev.m_pControlBits && end > start && CSpectrumDialog::IsSweepable(start, end))
                dev.m_pControlBits->SetLMX2595_Struct(band + 1, static_cast<int>(6000 / (end - start)));
        }
        FollowDeviceTune();
        if (!dev.m_pKelthar)
            return;
        KELTHAR_COUNTERS counters = *dev.m_pKelthar->GetCounters();
        int maxDdc = 0;
        int lostDdc = 0;
        dev.m_pKelthar->TakeDdcSampleCounters(&maxDdc, &lostDdc);
        if (IsShown(m_pInternalsWindow))
        {
            CInternalsWindow* w = m_pInternalsWindow;
            // The device loop rewrites the sample blocks under the data mutex at any time: copy what the
            // rows show under it, and keep the previous rows rather than wait when it is busy.
            std::vector<double> rangeEdges;
            std::vector<double> ddcIEdges;
            std::vector<double> ddcQEdges;
            {
                std::unique_lock<QMutex> lock(g_DataMutex, std::try_to_lock);
                if (lock.owns_lock())
                {
                    rangeEdges = EdgeSamples(dev.m_RangeI);
                    ddcIEdges = EdgeSamples(FirstBlock(dev.m_DdcI));
                    ddcQEdges = EdgeSamples(FirstBlock(dev.m_DdcQ));
                }
            }
            w->SetInfoRow(0, "Raw data arrived", QString::number(counters.rawBlocks));
            w->SetInfoRow(1, "Range data arrived", QString::number(counters.rangeBlocks));
            w->SetInfoRow(2, "DDC data arrived", QString::number(counters.ddcBlocks));
            SetSampleRow(w, 3, "Range samples", rangeEdges);
            SetSampleRow(w, 4, "DDC I samples", ddcIEdges);
            SetSampleRow(w, 5, "DDC Q samples", ddcQEdges);
            w->SetInfoRow(6, "USB errors", QString::number(counters.usbErrors));
            w->SetInfoRow(7, "USB code errors", QString::number(counters.usbCodeErrors));
            w->SetInfoRow(8, "Max DDC samples", QString::number(maxDdc));
            w->SetInfoRow(9, "Lost DDC samples", QString::number(lostDdc));
            if (dev.m_pAdf)
            {
                w->SetInfoRow(10, "GroupBlock", QString::number(dev.m_pAdf->GetGroupBlocks()));
                w->SetInfoRow(11, "ADF Freq", QString::number(dev.m_pAdf->GetFreqDdcInt()));
                w->SetInfoRow(12, "ADF Start", QString::number(dev.m_pAdf->GetFreqStartInt()));
                w->SetInfoRow(13, "ADF Size", QString::number(dev.m_pAdf->GetSize()));
            }
            if (dev.m_pDla)
                w->SetInfoRow(14, "DLA Volt",
                              QString::number(static_cast<double>(dev.m_pDla->GetVoltage()), 'g', 6));
            QString add;
            const KELTHAR_COUNTERS2* bytes = dev.m_pKelthar->GetCounters2();
            for (uint8_t b : bytes->bytes)
                add += QString("%1 ").arg(static_cast<int>(b), 3, 10, QChar('0'));
            w->SetInfoRow(15, "Add data", add);
        }
        if (counters.usbErrors > 0 || counters.usbCodeErrors > 0)
        {
            m_pSpareLabel->setText(tr("USB errors: ") + QString::number(counters.usbErrors));
            m_pSpareLabel->show();
        }
        else
            m_pSpareLabel->hide();
    }
    catch (const std::exception& error)
    {
        qWarning("Counters: %s", error.what());
    }
}
