// The analysis, the archive and the recording loader as they reach the panes: analysis results as
// range markers, tuning to a result, archive images and recordings shown in the views, and bringing
// a frequency into the range view.

#include <QComboBox>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <utility>

#include "analysiswindow.h"
#include "ddcview.h"
#include "demodview.h"
#include "devicethread.h"
#include "globals.h"
#include "imultigraphic.h"
#include "progressdialog.h"
#include "rangeview.h"
#include "recorderloaderthread.h"
#include "veltrano.h"
#include "waterfallgraphicbase.h"

void Veltrano::OnAnalysisVisibilityChanged(bool visible)
{
    ui.m_pAnalysisButton->setChecked(visible);
    m_pAnalysisWindow->ApplyOptions(visible);
    ui.m_pRangeGraphView->SetThresholdLineVisible(visible);
    if (!visible)
        ui.m_pRangeGraphView->ClearAnalysisResults();
}

void Veltrano::OnAnalysisThresholdVisibilityChanged(bool visible)
{
    ui.m_pRangeGraphView->SetThresholdLineVisible(visible);
}

void Veltrano::OnAnalysisFinished(const std::vector<ANALYSIS_RESULT_ITEM>& results)
{
    QVector<SPECTRUM_MARKER_ITEM> markers;
    markers.reserve(static_cast<int>(results.size()));
    for (const ANALYSIS_RESULT_ITEM& result : results)
    {
        SPECTRUM_MARKER_ITEM marker;
        marker.lowIndex = g_DeviceThread.FreqToIndex(result.startFreq);
        marker.peakIndex = g_DeviceThread.FreqToIndex(result.peakFreq);
        marker.highIndex = g_DeviceThread.FreqToIndex(result.endFreq);
        marker.level = result.level;
        marker.state = result.status;
        marker.label = QString::fromStdWString(result.ident);
        markers.push_back(marker);
    }
    ui.m_pRangeGraphView->SetAnalysisResults(markers);
}

namespace
{
// The width a band name gives ("1.9 MHz", "950 KHz"), in kHz; 0 for a name without either unit.
double BandNameKHz(const QString& name)
{
    const struct
    {
        QLatin1String unit;
        double kHz;
    } units[] = {{QLatin1String(" MHz"), 1000.0}, {QLatin1String(" KHz"), 1.0}};
    for (const auto& unit : units)
    {
        if (!name.endsWith(unit.unit))
            continue;
        bool ok = false;
        const double value = name.left(name.size() - unit.unit.size()).toDouble(&ok);
        return ok && value > 0.0 ? value * unit.kHz : 0.0;
    }
    return 0.0;
}
}  // namespace

int Veltrano::PickBandwidth(double widthMHz)
{
    // The narrowest band still as wide as the signal; where none is, the widest.
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const double widthKHz = widthMHz * 1000.0;
    int narrowest = -1;
    int widest = 0;
    double narrowestKHz = 0.0;
    double widestKHz = 0.0;
    for (int i = 0; i < ui.m_pDdcBandwidthCombo->count(); ++i)
    {
        const double kHz = BandNameKHz(QString::fromStdWString(bits->GetDdcBand(i).Name));
        if (kHz <= 0.0)
            continue;
        if (kHz > widestKHz)
        {
            widest = i;
            widestKHz = kHz;
        }
        if (kHz >= widthKHz && (narrowest < 0 || kHz < narrowestKHz))
        {
            narrowest = i;
            narrowestKHz = kHz;
        }
    }
    return narrowest >= 0 ? narrowest : widest;
}

void Veltrano::OnAnalysisFreqChanged(double freqMHz, double widthMHz)
{
    RunCommand("OnAnalysisFreqChanged",
               [&]
               {
                   IControlBits* bits = g_DeviceThread.m_pControlBits;
                   // A result (or its harmonic) is a frequency as shown, above the converter band.
                   TuneTo(g_DeviceThread.ShownToDeviceFreq(freqMHz) * 1000000.0, bits->GetBandwidthIndex());
                   OnDeviceBandwidthChanged(PickBandwidth(widthMHz));
                   // Followed as any tune: the stored frequency, the band pane and the sweep.
                   FollowTune(bits->GetTuneFreq() / 1000000.0);
               });
}

void Veltrano::ShowFreqInRange(double freqMHz)
{
    if (freqMHz == 0.0)
        return;
    CRangeView* range = ui.m_pRangeGraphView;
    // The known ranges lie side by side, each on its own window: the first range's is moved, and swept
    // while the synthesizer sweeps. Over the single range, whatever is shown, the one window the
    // spectrum and the waterfall share; swept when it is the synthesizer's input's.
    IGraphic* first = range->GetGraphicAt(0);
    const bool knownRanges = dynamic_cast<IMultiGraphic*>(first) != nullptr;
    const auto [from, to] =
        knownRanges ? std::make_pair(first->GetXFrom(), first->GetXTo()) : range->GetFrequencyWindow();
    if (freqMHz >= from && freqMHz <= to)
        return;
    const double half = (to - from) * 0.5;
    if (!knownRanges)
    {
        range->ShowFrequencyWindow(freqMHz - half, freqMHz + half, CRangeView::SweepsInputShown());
        return;
    }
    first->SetXWindow(freqMHz - half, freqMHz + half);
    if (g_DeviceThread.m_pAdf && g_DeviceThread.m_pAdf->IsEnabled())
        range->SweepRange(first->GetXFrom(), first->GetXTo());
}

void Veltrano::ShowRecordedRange(double tuneHz, int bandwidthIndex, double start, double stop, bool clamp)
{
    // A band the list in force lacks (a recording made on another input) is refused before anything moves.
    g_DeviceThread.m_pControlBits->TuneFreqInChannel(tuneHz, bandwidthIndex);
    // The range is swept before the receiver takes the recording's tune, as a tune moves the sweep
    // first: the device thread would raise a tune below the sweep in force to that sweep's start.
    if (clamp)
        g_DeviceThread.m_pAdf->ClampScanRange(&start, &stop);
    ui.m_pRangeGraphView->ShowFrequencyWindow(start, stop, true);
    g_DeviceThread.m_pControlBits->SetTuneFreqAndBandwidth(tuneHz, bandwidthIndex);
    OnDeviceBandwidthChanged(bandwidthIndex);
}

void Veltrano::OnDataLoaded(double tuneHz, int bandwidthIndex, double start, double stop)
{
    // A loaded recording's range is ordered and kept inside the synthesizer's limits before it is shown.
    RunCommand("OnDataLoaded", [&] { ShowRecordedRange(tuneHz, bandwidthIndex, start, stop, true); });
}

void Veltrano::OnLoadImageFromArchive(QString name)
{
    // The type code sits between the first "_" of the file's own name and its extension, or a counter
    // that keeps two images of one second apart: "rsd" in "20261211093015123_rsd.img" is the range
    // view's spectrum, "rod" in "..._rod_2.img" its oscillogram. A folder's "_" is not the file's.
    const QString fileName = QFileInfo(name).fileName();
    const int underscore = fileName.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return;
    const int counter = fileName.indexOf(QLatin1Char('_'), underscore + 1);
    const int length = (counter >= 0 ? counter : fileName.size() - 4) - (underscore + 1);
    if (length <= 0)
        return;
    const QString type = fileName.mid(underscore + 1, length);

    // By the first letter the view, by the second the pane, through that pane's own button; the
    // range view's multi-range panes hold no image, so its single-range pane of the kind is shown.
    using PaneSlot = void (Veltrano::*)();
    struct IMAGE_TARGET
    {
        char letter;
        CViewBase* view;
        PaneSlot spectrum, waterfall, osc;
    };
    const IMAGE_TARGET targets[] = {
        {'r', ui.m_pRangeGraphView, &Veltrano::ShowSingleRangeSpectrum, &Veltrano::ShowSingleRangeWaterfall,
         &Veltrano::OnRangeOscButton},
        {'d', ui.m_pDdcGraphView, &Veltrano::OnDdcSpectrumButton, &Veltrano::OnDdcWaterfallButton,
         &Veltrano::OnDdcOscButton},
        {'m', ui.m_pDemodGraphView, &Veltrano::OnDemodSpectrumButton, &Veltrano::OnDemodWaterfallButton,
         &Veltrano::OnDemodOscButton},
    };
    const auto target =
        std::find_if(std::begin(targets), std::end(targets),
                     [&type](const IMAGE_TARGET& t) { return type.at(0) == QLatin1Char(t.letter); });
    if (target == std::end(targets))
        return;
    // The known ranges' own panes come back when the images are closed.
    const int rangeMode = ui.m_pRangeGraphView->GetPaneMode();
    if (target->view == ui.m_pRangeGraphView && IsMultiRangeShown() && rangeMode >= 4 &&
        m_nRangeModeBeforeImage < 0)
        m_nRangeModeBeforeImage = rangeMode;
    const QChar pane = type.size() > 1 ? type.at(1) : QChar();
    if (pane == QLatin1Char('s'))
        (this->*target->spectrum)();
    else if (pane == QLatin1Char('w'))
        (this->*target->waterfall)();
    else if (pane == QLatin1Char('o'))
        (this->*target->osc)();
    CViewBase* view = target->view;
    view->OnLoadImageFromArchive(name, type);
    // The shown image belongs to the band it was taken in: no other band may be picked meanwhile.
    if (view != ui.m_pRangeGraphView)
        ui.m_pDdcBandwidthCombo->setEnabled(false);
}

void Veltrano::OnCloseImages()
{
    ui.m_pRangeGraphView->CloseLoadedData();
    ui.m_pDdcGraphView->CloseLoadedData();
    ui.m_pDemodGraphView->CloseLoadedData();
    const int type = g_DeviceThread.GetChannelType();
    if ((type == 0 || type == 3) && ui.m_pRangeOscButton->isChecked())
        OnRangeSpectrumButton();
    // A single-range pane shown for a range image while the known ranges are swept would draw each
    // range's sweep in turn under one axis: the multi-range panes shown before come back.
    const int before = std::exchange(m_nRangeModeBeforeImage, -1);
    if (before >= 0 && IsMultiRangeShown() && ui.m_pRangeGraphView->GetPaneMode() < 4)
    {
        if (before == 4)
            ShowRangeSpectrum(true);
        else
            ShowRangeWaterfall(true);
    }
    ReleaseImageBand();
}

void Veltrano::ReleaseImageBand()
{
    ui.m_pDdcBandwidthCombo->setEnabled(true);
    ApplyBandIfChanged();
}

void Veltrano::OnGotoTime(int, time_t time, double, const QString& file)
{
    // One recording at a time: a second go-to-time would reset the views under the running load.
    if (m_pRecorderLoaderThread->isRunning())
        return;
    OnRangeWaterfallButton();
    m_pProgressDialog->SetText(tr("Loading data"));
    m_pProgressDialog->show();
    ui.m_pRangeGraphView->ResetWaterfallTime();
    ui.m_pDdcGraphView->ResetWaterfallTime();
    ui.m_pDemodGraphView->ResetWaterfallTime();
    m_pRecorderLoaderThread->m_pRangeView = ui.m_pRangeGraphView;
    m_pRecorderLoaderThread->m_pDdcView = ui.m_pDdcGraphView;
    m_pRecorderLoaderThread->m_pDemodView = ui.m_pDemodGraphView;
    // A demo replay without correction files would draw its spectrum below the level window.
    m_bFitReplayLevels = true;
    m_pRecorderLoaderThread->Load(file, static_cast<qint64>(time));
    ui.m_pRangeGraphView->SetInfoText(tr("Loaded data"), false);
}

void Veltrano::OnProgress(int percent)
{
    m_pProgressDialog->SetValue(percent);
    if (percent != 100)
        return;
    OnRangePauseButton();
    OnDdcPauseButton();
    // The waterfall shows the page of the time asked for.
    if (auto* waterfall = dynamic_cast<CQWaterfallGraphicBase*>(
            ui.m_pRangeGraphView->GetGraphic(QStringLiteral("Waterfall"))))
        waterfall->SetTimePosition(m_pRecorderLoaderThread->m_nTime * 1000);
    m_pProgressDialog->hide();
    update();
}
