/*
 * Runs the band view's four panes. The constructor sets up their axis bands and trace pens and
 * registers them by name. SetPaneMode picks which panes are shown and which option groups the
 * options window offers. The Apply and Reset methods move the stored axis windows and the band's
 * edges onto the panes. Band values come from the device thread's control bits, whose rate and
 * tune calls may throw; reads go through BandTuning and CorrectionTable, which catch the
 * exception, or CurrentBandValue, whose empty result ends the step. Spectra may be corrected per
 * band before drawing, and I/Q blocks are joined into records of m_nCombine blocks for the
 * oscillogram and vector panes.
 */
#include "ddcview.h"

#include <QPen>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <optional>

#include "archiveentryfactory.h"
#include "devicethread.h"
#include "globals.h"
#include "icontrolbits.h"
#include "measurementswindow.h"
#include "optionswindow.h"
#include "oscillogramgraphic.h"
#include "parameters.h"
#include "spectrumgraphic.h"
#include "vectorgraphic.h"
#include "vectorwindow.h"
#include "waterfallgraphic.h"

namespace
{
const QString kSpectrumGroup = QStringLiteral("DdcSpectrum");
const QString kOscGroup = QStringLiteral("DdcOscilloscope");

// Offsets back to 0 (I pair, then Q pair) and auto-scale on.
void ResetTraces(CQOscillogramGraphic* osc)
{
    // Each trace is moved by minus its current offset, which puts it back at 0.
    for (int i : {0, 2, 1, 3})
        osc->MoveTrace(i, -osc->GetTraceOffset(i));
    osc->SetAutoScale(true, false);
}
}  // namespace

CDdcView::CDdcView(QWidget* parent)
    : CViewBase(parent),
      m_pSpec(new CQSpectrumGraphic),
      m_pWaterfall(new CQWaterfallGraphic),
      m_pOsc(new CQOscillogramGraphic),
      m_pVec(new CQVectorGraphic)
{
    // Every pane of the view has the band the waterfall's time labels need, so that the plots of
    // panes shown one over the other start at the same column.
    const int yBand = CQWaterfallGraphicBase::TimeAxisBandWidth(font(), 37);
    const QBrush band(m_AxisBandColor);
    const QPen white(Qt::white);
    struct PaneSetUp
    {
        CQGraphicBase* pane;
        int xDivisions;
        int xPrecision;
    };
    // X band divisions and X precision for each pane: 5 for the frequency panes, 1 for the time
    // and vector panes, and three divisions for the vector pane alone.
    const PaneSetUp panes[] = {{m_pSpec, 2, 5}, {m_pWaterfall, 2, 5}, {m_pOsc, 2, 1}, {m_pVec, 3, 1}};
    for (const PaneSetUp& p : panes)
    {
        p.pane->SetXAxisBand(20, p.xDivisions);
        p.pane->SetYAxisBand(yBand, 3);
        p.pane->SetXAxisColors(band, white);
        p.pane->SetYAxisColors(band, white);
        p.pane->SetXPrecision(p.xPrecision);
    }
    m_pSpec->SetYPrecision(1);
    m_pOsc->SetYPrecision(1);
    m_pVec->SetYPrecision(1);

    // Traces 0/1 are the I pair, 2/3 the Q pair.
    m_pOsc->SetTraceCount(4);
    m_pOsc->SetPen(0, QPen(Qt::green));
    m_pOsc->SetPen(2, QPen(Qt::blue));
    m_pOsc->SetPen(1, QPen(Qt::darkGreen));
    m_pOsc->SetPen(3, QPen(Qt::darkBlue));
    m_pVec->SetTraceCount(4);
    m_pVec->SetPen(0, QPen(Qt::green));
    // The vector pane draws both pairs in shades of green, unlike the oscillogram's green and
    // blue.
    m_pVec->SetPen(2, QPen(Qt::green));
    m_pVec->SetPen(1, QPen(Qt::darkGreen));
    m_pVec->SetPen(3, QPen(Qt::darkGreen));

    // These names are the ones ShowPane and ShowTwoPanes select by.
    AddGraphic(QStringLiteral("Spec"), m_pSpec);
    AddGraphic(QStringLiteral("Waterfall"), m_pWaterfall);
    AddGraphic(QStringLiteral("Osc"), m_pOsc);
    AddGraphic(QStringLiteral("Vec"), m_pVec);

    m_pMeasurementsWindow = new CMeasurementsWindow(QStringLiteral("DdcMeasuresWindow"), this);
    m_pMeasurementsWindow->setWindowTitle(tr("Band Measurements"));
    m_pMeasurementsWindow->RestoreState();
    m_pMeasurementsWindow->setFloating(true);
    // Correction tables are loaded from the application's writable local data folder.
    m_Corrections.Load(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    // The main window chooses the first pane mode and applies the axis settings.
}

CDdcView::~CDdcView()
{
    // The axis windows are stored while the panes still exist. The base's lists are emptied before
    // the deletes, so none of them points at a freed pane afterwards.
    SaveAxisSettings();
    m_Shown.clear();
    m_Graphics.clear();
    delete m_pVec;
    delete m_pOsc;
    delete m_pWaterfall;
    delete m_pSpec;
}

void CDdcView::SetPaneMode(int mode)
{
    switch (mode)
    {
        case 0:
            ShowPane(QStringLiteral("Spec"));
            // Mode 0 keeps the vector options group while the separate vector window is visible.
            ShowDdcGroups(true, false, false, m_pVectorWindow && m_pVectorWindow->isVisible());
            break;
        case 1:
            ShowPane(QStringLiteral("Waterfall"));
            ShowDdcGroups(false, true, false, false);
            break;
        case 2:
            ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
            ShowDdcGroups(true, true, false, false);
            break;
        case 3:
            ShowPane(QStringLiteral("Osc"));
            ShowDdcGroups(false, false, true, false);
            break;
        case 4:
            // The pane takes over from the separate window.
            if (m_pVectorWindow)
                m_pVectorWindow->hide();
            ShowPane(QStringLiteral("Vec"));
            ShowDdcGroups(false, false, false, true);
            break;
        default:
            break;
    }
    // Only modes 0 to 4 are remembered. An unknown mode leaves the mode, the measurements list and
    // the trigger as they were, but it still reaches CheckSampleRate.
    if (mode >= 0 && mode <= 4)
    {
        m_nPaneMode = mode;
        m_pMeasurementsWindow->SetCurrentList(mode <= 2 ? CMeasurementsWindow::SpectrumIqList
                                                        : CMeasurementsWindow::OscIqList);
        // The spectrum modes turn the trigger off.
        if (mode <= 2)
            m_bTrigger = false;
        if (mode == 4)
        {
            // The vector options are read per channel prefix from the "DdcOptions" group, with
            // defaults of no lines and samples index 0. They go through the same slots the options
            // window's signals reach.
            const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
            OnVectorShowLines(g_Parameters.GetInt(QStringLiteral("DdcOptions"), prefix + "VectorLines", 0) !=
                              0);
            if (m_pOptionsWindow)
                OnVectorShowSamples(m_pOptionsWindow->GetVectorSamples(
                    g_Parameters.GetInt(QStringLiteral("DdcOptions"), prefix + "SamplesIndex", 0)));
        }
    }
    CheckSampleRate();
    update();
}

void CDdcView::ShowDdcGroups(bool spectrum, bool waterfall, bool osc, bool vector)
{
    if (m_pOptionsWindow)
        m_pOptionsWindow->SetDdcGroupsVisible(spectrum, waterfall, osc, vector);
}

void CDdcView::CheckSampleRate()
{
    double tune = 0.0;
    double rate = 0.0;
    // An unreadable band or an unchanged rate leaves the axes alone. The rate is recorded only
    // after the apply, so the first readable rate (m_dLastSampleRate starts at 0) always applies.
    if (!BandTuning(&tune, &rate) || rate == m_dLastSampleRate)
        return;
    ApplyAxisSettings();
    m_dLastSampleRate = rate;
}

bool CDdcView::BandTuning(double* tuneHz, double* rateHz)
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    if (!bits)
        return false;
    try
    {
        // The rate throws while the band index lies outside the list (the options window may just
        // have replaced it).
        *rateHz = bits->GetSampleRate(-1);
        *tuneHz = bits->GetTuneFreq();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void CDdcView::SaveAxisSettings()
{
    StoreAxisWindows(kSpectrumGroup, m_pSpec, kOscGroup, m_pOsc, true);
}

void CDdcView::ApplySpectrumXRange()
{
    ApplyBandXAxis(false);
}

void CDdcView::ApplyBandXAxis(bool movedOnly)
{
    if (!HasDdcBands())
        return;
    // The stored window and the band's edges; nothing is applied unless both edges can be read.
    const double start = ReadAxisValue(kSpectrumGroup, QStringLiteral("StartXValue"), 0.0, true, true);
    const double end = ReadAxisValue(kSpectrumGroup, QStringLiteral("EndXValue"), 0.0, true, true);
    const std::optional<double> lower = CurrentBandValue(&CDeviceThread::GetDdcLowerFreq);
    const std::optional<double> upper = CurrentBandValue(&CDeviceThread::GetDdcUpperFreq);
    if (!lower || !upper)
        return;
    ApplyLiveXAxis(m_pSpec, m_pWaterfall, *lower, *upper, start, end, movedOnly);
}

void CDdcView::ApplySpectrumYRange()
{
    if (!HasDdcBands())
        return;
    const double start = ReadAxisValue(kSpectrumGroup, QStringLiteral("StartYValue"), 0.0, true, true);
    const double end = ReadAxisValue(kSpectrumGroup, QStringLiteral("EndYValue"), 0.0, true, true);
    // The Y limits are fixed at -170 to 30 for both panes, and the stored window moves within
    // them.
    m_pSpec->SetYLimits(-170.0, 30.0);
    m_pSpec->SetYWindow(start, end);
    m_pWaterfall->SetYLimits(-170.0, 30.0);
    m_pWaterfall->SetYWindow(start, end);
    // Held rows stay until the operator leaves them.
    if (!HoldsOwnSpan(m_pWaterfall))
        m_pWaterfall->ResetTimePosition();
}

void CDdcView::ApplyOscXRange()
{
    ApplyOscXAxis(false);
    // The vector pane always gets -1 to 1 and auto-scale, whatever the oscillogram did.
    m_pVec->SetXRange(-1.0, 1.0);
    m_pVec->SetAutoScale(true, false);
}

void CDdcView::ApplyOscXAxis(bool movedOnly)
{
    // A held record keeps the time span it was taken over.
    if (HoldsOwnSpan(m_pOsc))
        return;
    const std::optional<double> block = CurrentBandValue(&CDeviceThread::GetOscDuration);
    // With movedOnly, a missing duration or a pane already spanning 0 to duration × combine keeps
    // its window. Example: a duration of 0.01 combined 4 times gives a range of 0 to 0.04.
    if (movedOnly && (!block || SpansX(m_pOsc, 0.0, *block * m_nCombine)))
        return;
    // Without a duration the range stays as it was, but the stored window is still applied.
    if (block)
        m_pOsc->SetXRange(0.0, *block * m_nCombine);
    m_pOsc->SetXWindow(ReadAxisValue(kOscGroup, QStringLiteral("StartXValue"), 0.0, true, false),
                       ReadAxisValue(kOscGroup, QStringLiteral("EndXValue"), 0.0, true, false));
}

void CDdcView::ApplyOscYRange()
{
    // The oscillogram's Y limits are fixed at -5 to 5 and the vector's at -1 to 1.
    m_pOsc->SetYLimits(-5.0, 5.0);
    ResetTraces(m_pOsc);
    m_pVec->SetYLimits(-1.0, 1.0);
    m_pVec->SetAutoScale(true, false);
}

void CDdcView::ResetSpectrumXRange()
{
    const std::optional<double> lower = CurrentBandValue(&CDeviceThread::GetDdcLowerFreq);
    const std::optional<double> upper = CurrentBandValue(&CDeviceThread::GetDdcUpperFreq);
    if (!lower || !upper)
        return;
    // The band's edges become the stored window, which is then applied.
    WriteAxisValue(kSpectrumGroup, QStringLiteral("StartXValue"), *lower, true);
    WriteAxisValue(kSpectrumGroup, QStringLiteral("EndXValue"), *upper, true);
    ApplySpectrumXRange();
}

void CDdcView::ResetOscXRange()
{
    // One block, whatever the combine count: the range grows with it, the stored window does not.
    const std::optional<double> block = CurrentBandValue(&CDeviceThread::GetOscDuration);
    if (!block)
        return;
    WriteAxisValue(kOscGroup, QStringLiteral("StartXValue"), 0.0, true);
    WriteAxisValue(kOscGroup, QStringLiteral("EndXValue"), *block, true);
    ApplyOscXRange();
}

void CDdcView::ResetSpectrumYRange()
{
    // Only the stored end value is reset, to 0; the level is then fitted to the noise.
    WriteAxisValue(kSpectrumGroup, QStringLiteral("EndYValue"), 0.0, true);
    ApplySpectrumYRange();
    FitLevelToNoise();
}

void CDdcView::ResetOscYRange()
{
    // ApplyOscXRange also resets the vector pane's X range and scale. The traces are reset only
    // when the graphic at index 0 is an oscillogram painter.
    ApplyOscXRange();
    // The vector painter is an oscillogram painter too.
    if (auto* osc = dynamic_cast<CQOscillogramGraphic*>(GetGraphicAt(0)))
        ResetTraces(osc);
}

void CDdcView::FitLevelToNoise()
{
    FitSpectrumLevelToNoise();
}

double CDdcView::IndexToX(int index)
{
    double tune = 0.0;
    double rate = 0.0;
    const int n = g_DeviceThread.GetDdcFftSize();
    // No FFT size or no valid band gives 0. Example: n = 1024, tune 100e6, rate 1.024e6: index 512
    // gives 100.0 and index 513 gives (100e6 + 1000) / 1e6 = 100.001. The n / 2 is integer
    // division.
    if (n <= 0 || !BandTuning(&tune, &rate))
        return 0.0;
    // Bin n / 2 is the tune frequency.
    return (tune + (index - n / 2) * rate / n) / 1e6;
}

int CDdcView::XToIndex(double x)
{
    double tune = 0.0;
    double rate = 0.0;
    if (!BandTuning(&tune, &rate))
        return 0;
    // BandTuning only gates the call; the device thread does the conversion.
    return g_DeviceThread.DdcFreqToIndex(x);
}

bool CDdcView::CanZoomWhilePaused()
{
    return true;
}

void CDdcView::OnCancelOp()
{
    CancelDataOperations();
    // Data operations end first, then the panes they held return to the live axes.
    RestoreLiveAxes();
}

void CDdcView::RestoreLiveAxes()
{
    // A pane left its data on the span they were taken over; the receiver and the band may have moved
    // meanwhile. A pane still on the live span keeps its window and its rows.
    ApplyBandXAxis(true);
    ApplyOscXAxis(true);
    update();
}

bool CDdcView::SpansLiveSpectra(IGraphic* pane)
{
    const std::optional<double> lower = CurrentBandValue(&CDeviceThread::GetDdcLowerFreq);
    const std::optional<double> upper = CurrentBandValue(&CDeviceThread::GetDdcUpperFreq);
    // Without readable edges the pane is treated as being on the live span.
    return !lower || !upper || SpansX(pane, *lower, *upper);
}

const std::vector<double>* CDdcView::CorrectionTable() const
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    if (!bits)
        return nullptr;
    try
    {
        // A negative table index means this band has no correction.
        const int table = CDdcCorrectionTables::TableFor(bits->GetDdcBand(bits->GetBandwidthIndex()));
        return table < 0 ? nullptr : &m_Corrections.Table(table);
    }
    catch (const std::exception&)
    {
        // No valid current band: the spectrum goes on uncorrected.
        return nullptr;
    }
}

void CDdcView::SetSpectrumData(const std::vector<double>& spectrum)
{
    if (!m_bFftCorr)
    {
        SetSpectrumTraceData(spectrum);
        return;
    }
    // The spectrum is copied into m_Corrected, so the caller's vector stays uncorrected. Without a
    // table, the copy goes out unchanged.
    m_Corrected = spectrum;
    // A table shorter than the spectrum corrects the bins it has.
    if (const std::vector<double>* table = CorrectionTable())
        CDdcCorrectionTables::Apply(*table, &m_Corrected);
    SetSpectrumTraceData(m_Corrected);
}

void CDdcView::SetOscData(const std::vector<double>& i, const std::vector<double>& q)
{
    // m_nCombined counts the blocks in the current record: block 0 starts a fresh record and later
    // blocks append. Example with m_nCombine 3: calls 0, 1 and 2 build the record, call 2 shows
    // it, the counter reaches 3 and the next call starts over at 0.
    if (m_nCombined >= m_nCombine)
        m_nCombined = 0;
    if (m_nCombined == 0)
    {
        m_IRecord = i;
        m_QRecord = q;
    }
    else
    {
        m_IRecord.insert(m_IRecord.end(), i.begin(), i.end());
        // The Q block is taken with the I block's length; a short Q block is padded, never over-read.
        const size_t n = std::min(i.size(), q.size());
        m_QRecord.insert(m_QRecord.end(), q.begin(), q.begin() + static_cast<std::ptrdiff_t>(n));
        m_QRecord.resize(m_IRecord.size(), 0.0);
    }
    // Only the last block of a record sends it on, so the panes see whole records.
    if (m_nCombined == m_nCombine - 1)
        SetOscIQData(m_IRecord, m_QRecord);
    ++m_nCombined;
}

void CDdcView::SetOptionsWindow(COptionsWindow* options)
{
    // Every connection from the previous window to this view is dropped first, so setting the same
    // window twice never doubles the slots.
    if (m_pOptionsWindow)
        disconnect(m_pOptionsWindow, nullptr, this, nullptr);
    m_pOptionsWindow = options;
    if (!options)
        return;
    connect(options, &COptionsWindow::vectorShowLines, this, &CDdcView::OnVectorShowLines);
    connect(options, &COptionsWindow::vectorShowSamples, this, &CDdcView::OnVectorShowSamples);
    connect(options, &COptionsWindow::ddcCombineOsc, this, &CDdcView::OnCombineOsc);
}

void CDdcView::SetFftCorr(bool on)
{
    m_bFftCorr = on;
}

void CDdcView::OnSeparateVector()
{
    if (m_pVectorWindow)
        m_pVectorWindow->show();
    // Mode 0 shows the spectrum, and with the window now visible it keeps the vector options
    // group.
    SetPaneMode(0);
}

void CDdcView::OnVectorShowLines(bool on)
{
    m_pVec->SetShowLines(on);
    if (m_pVectorWindow)
        m_pVectorWindow->SetShowLines(on);
}

void CDdcView::OnVectorShowSamples(int n)
{
    m_pVec->SetSamples(n);
    if (m_pVectorWindow)
        m_pVectorWindow->SetSamples(n);
}

void CDdcView::OnCombineOsc(int count)
{
    // A count past the ceiling would grow the record until memory runs out.
    m_nCombine = std::clamp(count, 1, COptionsWindow::kMaxOscCombine);
    // The record restarts, so blocks gathered under the old count are not joined to the new ones.
    m_nCombined = 0;
    ApplyOscXRange();
}

double CDdcView::ExportFrequency(IGraphic* pane, int index, int count)
{
    // Held data are spread over the span stored with them and shown with the offset they carry, live
    // spectra over the band in force.
    if (HoldsOwnSpan(pane))
        return SpreadFrequency(pane->GetXMin(), pane->GetXMax(), index, count) + AxisOffsetOf(pane);
    // Live rows take the band's frequency for the index plus the converter offset.
    return IndexToX(index) + AxisOffset();
}

double CDdcView::AxisOffset()
{
    // A negative global offset counts as none.
    return std::max(g_FreqOffset.load(), 0.0);
}

void CDdcView::OnAddToArchive()
{
    // Pane 1 is the band pane.
    CArchiveEntryFactory::AddBandEntry(this, 1);
}
