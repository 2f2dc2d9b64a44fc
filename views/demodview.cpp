/*
 * Builds the demodulation view's three panes and shows one or two of them by pane mode. Each
 * pane's axes come from the current band's demodulated span or oscillogram block duration, and
 * from windows stored in two settings groups. A change of the band's sample rate makes the view
 * apply all axis settings again. Blocks of demodulated samples are gathered into oscillogram
 * records of m_nCombine blocks; the options window sets that count through OnCombineOsc.
 */
#include "demodview.h"

#include <QPen>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "archiveentryfactory.h"
#include "devicethread.h"
#include "globals.h"
#include "icontrolbits.h"
#include "measurementswindow.h"
#include "optionswindow.h"
#include "oscillogramgraphic.h"
#include "spectrumgraphic.h"
#include "waterfallgraphic.h"

namespace
{
// Settings groups that every stored axis window of this view is read from and written to.
const QString kSpectrumGroup = QStringLiteral("DemodSpectrum");
const QString kOscGroup = QStringLiteral("DemodOscilloscope");

// The current band's sample rate, or nullopt when there are no control bits or the query throws,
// so callers treat "no band" as nothing to do.
std::optional<double> SampleRate()
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    if (!bits)
        return std::nullopt;
    try
    {
        return bits->GetSampleRate(-1);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}
}  // namespace

CDemodView::CDemodView(QWidget* parent)
    : CViewBase(parent),
      m_pSpec(new CQSpectrumGraphic),
      m_pWaterfall(new CQWaterfallGraphic),
      m_pOsc(new CQOscillogramGraphic)
{
    // Every pane of the view has the band the waterfall's time labels need, so that the plots of
    // panes shown one over the other start at the same column.
    const int yBand = CQWaterfallGraphicBase::TimeAxisBandWidth(font(), 37);
    const QBrush band(m_AxisBandColor);
    const QPen white(Qt::white);
    struct PaneSetUp
    {
        CQGraphicBase* pane;
        int xPrecision;
    };
    // X precision 5 for the two frequency panes and 1 for the oscillogram; all three get the same
    // axis bands and colours.
    const PaneSetUp panes[] = {{m_pSpec, 5}, {m_pWaterfall, 5}, {m_pOsc, 1}};
    for (const PaneSetUp& p : panes)
    {
        p.pane->SetXAxisBand(20, 2);
        p.pane->SetYAxisBand(yBand, 3);
        p.pane->SetXAxisColors(band, white);
        p.pane->SetYAxisColors(band, white);
        p.pane->SetXPrecision(p.xPrecision);
    }
    // Audio is baseband: no converter band's offset on its frequency axes.
    m_pSpec->m_converterAxis = false;
    m_pWaterfall->m_converterAxis = false;
    m_pSpec->SetYPrecision(1);
    m_pOsc->SetYPrecision(1);
    // Two traces: trace 0 receives the combined records through the base's SetOscData.
    m_pOsc->SetTraceCount(2);
    m_pOsc->SetPen(0, QPen(Qt::green));
    m_pOsc->SetPen(1, QPen(Qt::darkGreen));

    AddGraphic(QStringLiteral("Spec"), m_pSpec);
    AddGraphic(QStringLiteral("Waterfall"), m_pWaterfall);
    AddGraphic(QStringLiteral("Osc"), m_pOsc);

    // Parented to the view, restored from its own settings name before it is made floating.
    m_pMeasurementsWindow = new CMeasurementsWindow(QStringLiteral("DemodMeasuresWindow"), this);
    m_pMeasurementsWindow->setWindowTitle(tr("Demodulation Measurements"));
    m_pMeasurementsWindow->RestoreState();
    m_pMeasurementsWindow->setFloating(true);
    // The main window chooses the first pane mode and applies the axis settings.
}

CDemodView::~CDemodView()
{
    // Saved while the panes still exist; the base's lists are then emptied, so they hold no
    // pointers to the deleted panes.
    SaveAxisSettings();
    m_Shown.clear();
    m_Graphics.clear();
    delete m_pOsc;
    delete m_pWaterfall;
    delete m_pSpec;
}

void CDemodView::SetPaneMode(int mode)
{
    switch (mode)
    {
        case 0:
            ShowPane(QStringLiteral("Spec"));
            ShowDemodGroups(true, false, false);
            break;
        case 1:
            ShowPane(QStringLiteral("Waterfall"));
            ShowDemodGroups(false, true, false);
            break;
        case 2:
            ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
            ShowDemodGroups(true, true, false);
            break;
        case 3:
            ShowPane(QStringLiteral("Osc"));
            ShowDemodGroups(false, false, true);
            break;
        default:
            break;
    }
    // Only a valid mode is stored and switches the measurement list; leaving the oscillogram mode
    // also turns the trigger off.
    if (mode >= 0 && mode <= 3)
    {
        m_nPaneMode = mode;
        m_pMeasurementsWindow->SetCurrentList(mode == 3 ? CMeasurementsWindow::OscList
                                                        : CMeasurementsWindow::SpectrumList);
        if (mode != 3)
            m_bTrigger = false;
    }
    // Runs for every mode, including invalid ones.
    CheckSampleRate();
    update();
}

void CDemodView::ShowDemodGroups(bool spectrum, bool waterfall, bool osc)
{
    if (m_pOptionsWindow)
        m_pOptionsWindow->SetDemodGroupsVisible(spectrum, waterfall, osc);
}

void CDemodView::CheckSampleRate()
{
    const std::optional<double> rate = SampleRate();
    // Exact comparison with the last applied rate, which starts at 0: the first known nonzero rate
    // (say 48000) applies the settings and is stored, and a later 48000 returns here.
    if (!rate || *rate == m_dLastSampleRate)
        return;
    ApplyAxisSettings();
    m_dLastSampleRate = *rate;
}

void CDemodView::SaveAxisSettings()
{
    StoreAxisWindows(kSpectrumGroup, m_pSpec, kOscGroup, m_pOsc, true);
}

void CDemodView::ApplySpectrumXRange()
{
    ApplySpectrumXAxis(false);
}

void CDemodView::ApplySpectrumXAxis(bool movedOnly)
{
    if (!HasDdcBands())
        return;
    const std::optional<double> span = CurrentBandValue(&CDeviceThread::GetDemodSpan);
    if (!span)
        return;
    const double min = g_DeviceThread.GetFreqOffset(-1);
    const double start = ReadAxisValue(kSpectrumGroup, QStringLiteral("StartXValue"), 0.0, true, true);
    const double end = ReadAxisValue(kSpectrumGroup, QStringLiteral("EndXValue"), 0.0, true, true);
    // Spectrum and waterfall get the same live X range, from the band's offset over its span, and
    // the same stored window.
    ApplyLiveXAxis(m_pSpec, m_pWaterfall, min, *span, start, end, movedOnly);
}

void CDemodView::ApplySpectrumYRange()
{
    if (!HasDdcBands())
        return;
    const double start = ReadAxisValue(kSpectrumGroup, QStringLiteral("StartYValue"), 0.0, true, true);
    const double end = ReadAxisValue(kSpectrumGroup, QStringLiteral("EndYValue"), 0.0, true, true);
    // The window read from the settings is set inside fixed limits of -170 to 30 for both panes.
    m_pSpec->SetYLimits(-170.0, 30.0);
    m_pSpec->SetYWindow(start, end);
    m_pWaterfall->SetYLimits(-170.0, 30.0);
    m_pWaterfall->SetYWindow(start, end);
    // Held rows stay until the operator leaves them.
    if (!HoldsOwnSpan(m_pWaterfall))
        m_pWaterfall->ResetTimePosition();
}

void CDemodView::ApplyOscXRange()
{
    ApplyOscXAxis(false);
}

void CDemodView::ApplyOscXAxis(bool movedOnly)
{
    // A held record keeps the time span it was taken over.
    if (!HasDdcBands() || HoldsOwnSpan(m_pOsc))
        return;
    const std::optional<double> block = CurrentBandValue(&CDeviceThread::GetOscDuration);
    if (!block)
        return;
    const double min = g_DeviceThread.GetFreqOffset(-1);
    // The range is n block durations: a block of 0.02 with a combine count of 3 gives 0.06.
    if (movedOnly && SpansX(m_pOsc, min, *block * m_nCombine))
        return;
    m_pOsc->SetXRange(min, *block * m_nCombine);
    m_pOsc->SetXWindow(ReadAxisValue(kOscGroup, QStringLiteral("StartXValue"), 0.0, true, false),
                       ReadAxisValue(kOscGroup, QStringLiteral("EndXValue"), 0.0, true, false));
}

void CDemodView::ApplyOscYRange()
{
    if (!HasDdcBands())
        return;
    m_pOsc->SetYLimits(-5.0, 5.0);
    m_pOsc->SetYWindow(ReadAxisValue(kOscGroup, QStringLiteral("StartYValue"), 0.0, true, false),
                       ReadAxisValue(kOscGroup, QStringLiteral("EndYValue"), 0.0, true, false));
    // Moving each trace by minus its offset brings both traces back to offset 0.
    for (int i = 0; i < 2; ++i)
        m_pOsc->MoveTrace(i, -m_pOsc->GetTraceOffset(i));
    m_pOsc->SetAutoScale(true, false);
}

void CDemodView::ResetSpectrumXRange()
{
    const std::optional<double> span = CurrentBandValue(&CDeviceThread::GetDemodSpan);
    if (!span)
        return;
    // The stored window becomes the whole span, from 0 to the span, before it is applied.
    WriteAxisValue(kSpectrumGroup, QStringLiteral("StartXValue"), 0.0, true);
    WriteAxisValue(kSpectrumGroup, QStringLiteral("EndXValue"), *span, true);
    ApplySpectrumXRange();
}

void CDemodView::ResetOscXRange()
{
    const std::optional<double> block = CurrentBandValue(&CDeviceThread::GetOscDuration);
    if (!block)
        return;
    // The stored window becomes 0 to one block duration.
    WriteAxisValue(kOscGroup, QStringLiteral("StartXValue"), 0.0, true);
    WriteAxisValue(kOscGroup, QStringLiteral("EndXValue"), *block, true);
    ApplyOscXRange();
}

void CDemodView::ResetSpectrumYRange()
{
    // Only the end value is reset; FitLevelToNoise then sets the level from the noise.
    WriteAxisValue(kSpectrumGroup, QStringLiteral("EndYValue"), 0.0, true);
    ApplySpectrumYRange();
    FitLevelToNoise();
}

void CDemodView::ResetOscYRange()
{
    ApplyOscYRange();
}

void CDemodView::FitLevelToNoise()
{
    FitSpectrumLevelToNoise();
}

double CDemodView::IndexToX(int index)
{
    const std::optional<double> rate = SampleRate();
    const int n = g_DeviceThread.GetDdcFftSize();
    if (!rate || n <= 0)
        return 0.0;
    // Bin index to frequency over rate/1e6: rate 48000, 1024 bins, index 512 gives 0.024. With no
    // rate or no bins the result is 0, so there is no division by zero.
    return index * (*rate / 1e6) / n;
}

int CDemodView::XToIndex(double x)
{
    // With no band every x maps to index 0.
    if (!SampleRate())
        return 0;
    return g_DeviceThread.DemodFreqToIndex(x);
}

void CDemodView::OnCancelOp()
{
    CancelDataOperations();
    // The band may have changed while the data were held; a pane still on the live span keeps its
    // window and its rows.
    ApplySpectrumXAxis(true);
    ApplyOscXAxis(true);
    update();
}

bool CDemodView::SpansLiveSpectra(IGraphic* pane)
{
    const std::optional<double> span = CurrentBandValue(&CDeviceThread::GetDemodSpan);
    // With no known span every pane counts as showing live spectra.
    return !span || SpansX(pane, g_DeviceThread.GetFreqOffset(-1), *span);
}

void CDemodView::SetOptionsWindow(COptionsWindow* options)
{
    // Drops every connection from the old options window to this view, so only the new one drives
    // the combine count.
    if (m_pOptionsWindow)
        disconnect(m_pOptionsWindow, nullptr, this, nullptr);
    m_pOptionsWindow = options;
    if (options)
        connect(options, &COptionsWindow::demodCombineOsc, this, &CDemodView::OnCombineOsc);
}

void CDemodView::SetOscData(std::vector<double> samples)
{
    // With a count of 3, blocks 1 to 3 build one record and block 3 shows it; block 4 finds 3 >= 3
    // and starts a new record. With a count of 1 each block is shown at once.
    if (m_nCombined >= m_nCombine)
        m_nCombined = 0;
    if (m_nCombined == 0)
        m_OscRecord = std::move(samples);
    else
        m_OscRecord.insert(m_OscRecord.end(), samples.begin(), samples.end());
    if (m_nCombined == m_nCombine - 1)
        CViewBase::SetOscData(m_OscRecord);
    ++m_nCombined;
}

void CDemodView::OnCombineOsc(int count)
{
    // A count past the ceiling would grow the record until memory runs out.
    m_nCombine = std::clamp(count, 1, COptionsWindow::kMaxOscCombine);
    // A partly built record is dropped, so the next block starts one of the new length.
    m_nCombined = 0;
    ApplyOscXRange();
}

double CDemodView::ExportFrequency(IGraphic* pane, int index, int count)
{
    // Held data are spread over the span stored with them, live spectra over the band in force.
    if (HoldsOwnSpan(pane))
        return SpreadFrequency(pane->GetXMin(), pane->GetXMax(), index, count);
    return IndexToX(index);
}

void CDemodView::OnAddToArchive()
{
    CArchiveEntryFactory::AddBandEntry(this, 2);
}
