#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "icontrolbits.h"
#include "iknownfreqdetect.h"
#include "spectrummarkeritem.h"
#include "sweeplayout.h"
#include "sweepmark.h"
#include "tracesweep.h"
#include "viewbase.h"

class CQAnalysisSpectrumGraphic;
class CQGraphicBase;
class CQMultipleRangesSpectrumGraphic;
class CQMultipleRangesWaterfallGraphic;
class CQOscillogramGraphic;
class CQSpectrumGraphic;
class CQWaterfallGraphic;
class COptionsWindow;
class QMenu;
class QPainter;
class QRect;

// The full-range view: the spectrum of the whole sweep ("Spec", with the analysis, template and
// known-frequency overlays), the named frequency ranges side by side ("MultiSpec",
// "MultiWaterfall"), the waterfall history ("Waterfall") and the time-domain samples of the range
// acquisition ("Osc"), one or two of them shown as the pane mode says. Axis windows are kept per
// channel type in the groups "RangeSpectrum" and "RangeOscilloscope".
class CRangeView : public CViewBase
{
    Q_OBJECT

public:
    explicit CRangeView(QWidget* parent = nullptr);
    ~CRangeView() override;

    // 0 "Spec", 1 "Waterfall", 2 "Spec" above "Waterfall", 3 "Osc", 4 "MultiSpec", 5 "MultiWaterfall",
    // 6 "MultiSpec" above "MultiWaterfall"; other values change nothing. Every mode but the
    // oscillogram switches the trigger off.
    void SetPaneMode(int mode);
    int GetPaneMode() const { return m_nPaneMode; }

    // Stores the visible windows and the trigger level of the current channel type, once per apply.
    void SaveAxisSettings();

    // --- Data of one sweep, as the main window dispatches it. ---
    // The live spectrum into trace 1 of "Spec" (template markers follow it while they are active).
    // Called from another thread (a replay), the data are copied and handed over through the
    // view's event queue; the same holds for AddWaterfallLineAt.
    virtual void SetSpectrumData(const std::vector<double>& spectrum);
    // The known ranges as the range calculator laid them out in the spectrum that comes with them:
    // every pane labels them there while the paint mode asks for known-range labels. Handed in after
    // SetSweepMark: other ranges at a new mark are a new layout. A pane paused on data of a sweep since
    // replaced keeps the ranges of its data, and gets the live ones back when it runs again.
    void SetKnownRanges(const std::vector<KNOWN_RANGE_ITEM>& ranges);
    // The paint mode of the live data (known-range labels or frequencies); a pane paused on data of a
    // sweep since replaced keeps the one its data came with.
    void SetPaintMode(int mode) override;
    // The mark of the sweep the live data handed in next were taken under (only data of the sweep in
    // force are handed in), with the point table and range of that sweep (MHz) and the fill of its
    // average: the spectrum keeps them with its trace. At the first data of another mark that moved the
    // range, the table, the converter offset or the known ranges (SetKnownRanges) "Waterfall" starts anew
    // and the analysis results end: both belong to the sweep before, whichever command changed it (a range,
    // a known range, a converter band, a channel). A mark that moved none of them (GSM's Start and Stop)
    // keeps both.
    void SetSweepMark(const SWEEP_MARK& mark, const std::vector<double>& table, double fromMHz, double toMHz,
                      const AVERAGE_FILL& fill);
    // The mark of the live trace the spectrum shows (a paused one keeps its own).
    SWEEP_MARK GetTraceMark() const { return m_TraceMark; }
    // How far the range average had filled when the live trace shown was made (a paused one keeps its
    // own).
    AVERAGE_FILL GetTraceAverage() const { return m_TraceSweep.Fill(); }
    // Whether the spectrum may be acted on as it is shown: a live trace of the sweep in force, or one
    // that keeps a span of its own (held, loaded, replayed, paused on a sweep since replaced). With no
    // device loop running nothing newer comes, and what is shown is taken.
    bool IsTraceInForce();
    // Whether the trace shown was taken under the sweep in force, whose threshold and frequency table
    // the analysis reads with it: a trace paused on a sweep since replaced is not one. Held, loaded
    // and replayed data are taken as they are.
    bool IsTraceOfSweepInForce();
    // Runs `action` on such a trace: now, or once the first live trace of the sweep in force has been
    // handed in (RunWaitingActions), unless `context` is gone by then or another command has replaced
    // that sweep meanwhile. A command that moved the sweep leaves the old sweep's trace shown until the
    // new one comes: what acts on it waits that long.
    void ActOnTraceInForce(QObject* context, std::function<void()> action);
    // A trace of the sweep in force whose average is whole, as the analysis threshold is made for: the
    // first traces of a restarted average hold fewer sweeps, and their noise reads as signals. Held,
    // loaded and replayed data are taken as they are.
    bool IsWholeTraceOfSweepInForce();
    // How far the average of the sweep in force has filled, as the spectrum shows it: nothing yet while
    // it shows a trace of another sweep.
    AVERAGE_FILL AverageFillInForce();
    // The same for what needs a whole average of the sweep in force (IsWholeTraceOfSweepInForce): the
    // analysis. It waits on whatever sweep is in force until one gives it, and `progress` is told how far
    // that average has filled, at once and at every trace handed in meanwhile.
    void ActOnWholeAverage(QObject* context, std::function<void()> action,
                           std::function<void(const AVERAGE_FILL&)> progress);
    // Called by the data tick once it has handed in a trace: when the trace shown is one the waiting
    // actions wait for, they run right after the tick returns, not inside it. The tick holds the
    // device loop until it returns, and an action may keep a file dialog open for as long as the
    // operator takes.
    void RunWaitingActions();
    // Forgets the actions waiting for a trace of their sweep: the traces they waited for will not come
    // (the device's session ended), and a later session's must not set them off. A whole-average wait,
    // which takes whatever sweep is in force and shows that it waits, goes on until it is called off.
    void DropWaitingActions();
    // Forgets what `context` waits for: the operator called it off.
    void DropWaitingActions(QObject* context);
    // GSM's Stop replaced the sweep of the parked seconds: the traces the actions asked for meanwhile
    // waited for will not come. They are dropped, and the operator is told once that nothing was done.
    void DropWaitingActionsAtGsmStop();
    // A click's tune: the frequency the range spectrum shows at the point, below the converter band.
    void TuneToPixel(QPoint point);
    // The band receiver tuned to a frequency as the range pane shows it, less the converter band's offset
    // in force; one outside the input's range is not tuned to, and the operator is told.
    void TuneToShownFreq(double shownMHz);
    // One live line into "Waterfall"; the multi-range waterfall is fed per range through
    // SetMultiRangeData.
    void AddWaterfallLine(const std::vector<double>& line) override;
    // A replayed line with its own time (ms since the epoch) into "Waterfall".
    void AddWaterfallLineAt(qint64 timeMs, const std::vector<double>& line);
    // The threshold line (trace 3 of "Spec"); an empty vector clears it.
    virtual void SetAveragingTrace(const std::vector<double>& average);
    // The number of points of the synthesizer's sweep plan, taken over at every data tick.
    virtual void SetHarmonicCount(int count) { m_nHarmonicCount = count; }
    int GetHarmonicCount() const { return m_nHarmonicCount; }

    // --- The named ranges of the multi-range panes. ---
    void AddMultiRange(QString name, double startMHz, double endMHz);
    void ClearMultiRanges();
    // The per-range buffer files of "MultiWaterfall" start again, when the operator asked for them.
    void ResetMultiWaterfallRange();
    // "Waterfall" as the view base does; "MultiWaterfall" writes its per-range buffer files
    // ("range_waterfall" and the range index) into the folder of path while the buffer is on, and
    // none while it is off.
    void SetWaterfallBuffer(bool on, QString path) override;
    // "Spec" and "Waterfall" draw the sweep's points.
    bool IsSweepSpectrum(IGraphic* pane) override;

    // --- A pane paused on what it shows. "Spec" and "Waterfall" paused keep their trace and rows; once
    // a command has replaced the sweep they were taken under they hold its span as loaded data do: their
    // axis and its labels, and the table of their points for the readouts, the click and the exports, stay
    // until they run again. Then the window swept comes back, and the rows go where a new layout began
    // meanwhile; over another mark of the same layout they go on. ---
    void SetPauseState(int state) override;
    bool HoldsOwnSpan(IGraphic* pane) override;
    int PanePaintMode(IGraphic* pane) override;
    // The pane is paused on data of a sweep no longer in force.
    bool HoldsPausedSweep(IGraphic* pane);
    // The converter offset a pane paused on a sweep since replaced was taken under; none for any other
    // pane or data, which the offset in force labels.
    std::optional<double> PausedDataOffset(IGraphic* pane);
    // The image of a trace drawn at its own frequencies under the window that replaced its sweep holds it
    // over its own span and offset, as the pane paused on it would; any other image is the pane's.
    QByteArray ArchiveImageContent(const QString& tag, IGraphic* pane) override;
    // The table that came with the live trace, or the one kept with a paused pane's data; none while
    // the live trace is one of a sweep since replaced, which the pane places at its own frequencies
    // under the window's linear axis.
    const std::vector<double>* PointTable(IGraphic* pane) override;
    // The point the readout names at the column: through the pane's table where it has one, else over the
    // span a pane holding its own data spreads them.
    int PointAtPixel(IGraphic* pane, QRect plot, int px, int count) override;
    // At the frequency the text export gives the point of the spectrum shown.
    double MeasuredFrequency(int index, int count) override;
    // The measurements describe the spectrum shown (ShownSpectrum of "Spec"), not the device's newest.
    void UpdateMeasurements(const std::vector<double>& i, const std::vector<double>& q,
                            const std::vector<double>& spectrum) override;
    // While the synthesizer sweeps, the live spectra come over the range swept, which a pane lays its
    // points over as its window; otherwise over the channel's range, its X range.
    bool SpansLiveSpectra(IGraphic* pane) override;
    // A new sweep range: "Waterfall" starts anew, under the new window unless it shows a replay, so
    // that every row it shows was taken with the sweep its axis names (the sweeps begun before the
    // change carry the old plan's mark and never reach it). The analysis results of the sweep before
    // end with it (sweepLayoutChanged).
    void RestartSweepWaterfall(double from, double to);
    // Every change of the sweep's range, whichever command makes it: the synthesizer sweeps from..to,
    // and a sweep that moved restarts "Waterfall" under the new window and ends the analysis results.
    void SweepRange(double from, double to);
    // What was taken from the sweep before (the analysis results) ends with its layout: also for a
    // command that lays the input's points out anew without moving the sweep (another clock, another
    // band), before it resets the window the results would otherwise hold.
    void EndSweepResults();

    // --- The one frequency window of "Spec" and "Waterfall". Shown or hidden, the two panes share it,
    // and it is the window stored as "StartXValue"/"EndXValue" and swept. A pane that holds data of a
    // span of its own (a loaded file, an archive image, held data, a replay) keeps that span until the
    // operator leaves the data; the window goes on without it and is given back to it then. ---
    // The window as the panes showing the live sweep have it, or as it was last while neither does.
    std::pair<double, double> GetFrequencyWindow();
    // Whether the synthesizer sweeps the input shown (the radio inputs), whether or not it sweeps now:
    // only that input's window is the synthesizer's to take; another input's moves its panes alone.
    static bool SweepsInputShown();
    // A command's window (a tune brought into the pane, a recording's or a monitoring task's range):
    // the panes of the live sweep take it as far as they can, shown or hidden; with `sweep` the
    // synthesizer then sweeps it.
    void ShowFrequencyWindow(double from, double to, bool sweep);
    // Back to live data: the panes that held data of their own span show the window again.
    void CloseLoadedData() override;
    // A go-to-time leaves the replay shown: the waterfall shows the window again, and the recording
    // replayed next brings its own range as the first one did.
    void ResetWaterfallTime() override;
    // The window stored as the input's in place of the one shown (a converter band's window is not the
    // input's); written at once. Without one, the window shown is stored again.
    void HoldStoredWindow(std::optional<std::pair<double, double>> window);

    // The oscillogram as shown, as a pane file of type "rod" (the pulse detector's save); false when
    // the file could not be written, which is then reported with its reason.
    bool SaveOscData(QString path);

    // Auto-scale of "Osc"; switched off, the amplitude window becomes -0.05 .. 0.05.
    void SetOscAutoScale(bool on);

    // --- Overlays of the spectrum panes. ---
    void SetAnalysisResults(const QVector<SPECTRUM_MARKER_ITEM>& markers);
    void ClearAnalysisResults();
    // Range index -1: the detections of the single-range "Spec"; any other: of that range of
    // "MultiSpec".
    virtual void SetKnownFreqResults(int rangeIndex, const std::vector<KNOWN_FREQ_DETECTION>& detections);
    virtual void SetKnownFreqResultsVisible(bool on);
    void SetThresholdLineVisible(bool on);
    // The view base's colours, plus the tuning line, bandwidth and threshold-line colours.
    void ApplyColors() override;
    QColor GetTuningLineColor() const { return m_TuningLineColor; }
    QColor GetBandwidthColor() const { return m_BandwidthColor; }
    bool IsAnalysisShown() const { return m_bAnalysisShown; }
    bool AreTemplatesActive() const { return m_bTemplatesActive; }

    // --- Axis broadcast with the synthesizer's scan range following the visible window. ---
    void SetXFrom(double value) override;
    void SetXTo(double value) override;
    void SetXWindow(double from, double to) override;
    void ScrollX(double delta) override;
    // While analysis markers fix the spectrum, the waterfall of the live sweep, which shares its window, is
    // held with it, shown or hidden: the markers name the points of the sweep they were found on. The
    // X changes above refuse a change of the one window then, whichever pane it was made on.
    bool IsXWindowHeld(IGraphic* pane) override;

    void ApplySpectrumXRange() override;
    void ApplySpectrumYRange() override;
    void ApplyOscXRange() override;
    void ApplyOscYRange() override;
    // Refused, the stored window included, while analysis markers hold the window.
    void ResetSpectrumXRange() override;
    void ResetOscXRange() override;
    void ResetSpectrumYRange() override;
    void ResetOscYRange() override;
    void FitLevelToNoise() override;
    double IndexToX(int index) override;
    int XToIndex(double x) override;
    bool CanZoomWhilePaused() override;

    // Set by the main window: the options window (before the first pane mode) and whether the range
    // view may retune the band receiver.
    COptionsWindow* m_pOptionsWindow = nullptr;
    bool m_bTuningEnabled = true;

public slots:
    // The templates overlay on or off; off empties it at once.
    void SetTemplateActivated(bool on);
    // Pane data files of the pane at the press point ("rwd", "rsd", "rod"), through the file dialogs;
    // a failure is reported and leaves the pane, its data operation and the folder as they were.
    void OnLoadData();
    void OnSaveData();
    // The data operation of the pane at the press point: 1 hold, 2 combination, 4 signal-data,
    // 3 data-signal; the view then shows loaded data.
    void OnDataOpPause();
    void OnDataOpCombination();
    void OnDataOpSignalData();
    void OnDataOpDataSignal();
    void OnCancelOp() override;
    // Toggles between the waterfall alone and the spectrum above it ("RangeOptions"/"WaterfallSpectrum").
    void OnWaterfallSpectrum();
    // Asks the main window to tune the band receiver to the spectrum maximum (while tuning is allowed).
    void OnMaxFreqToDdc();
    // Files the band receiver's current band as an archive entry of the full-range pane.
    void OnAddToArchive() override;
    // Every 2 s: the spectrum X window, when it changed, into the settings.
    void OnTimer();

signals:
    // The sweep's layout changed (its range, or the known ranges laid out in it): what was found on the
    // sweep before names points it no longer has. The view has cleared its analysis markers already.
    void sweepLayoutChanged();
    // The live data come from another sweep of the same layout (the synthesizer parked or switched off,
    // then sweeping again over the same window): the rows and results stay, but a reader that takes the
    // spectra of one sweep only has to be handed the new one.
    void sweepReplaced();

public:
    // The context menu for the last shown pane, parented to the view, or nullptr without a pane; the
    // caller runs and deletes it.
    QMenu* CreateContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A left click without movement on "Spec" tunes the band receiver to the frequency under it.
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Moves and the wheel do nothing while the converter band shifts the frequencies.
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The panes, then the band receiver's tuning and bandwidth lines over the spectrum panes, the
    // overload warning and "Full" in the last pane's axis corner.
    void paintEvent(QPaintEvent* event) override;
    // A line width pixel columns wide (one when width is 0) at frequency f of a plot starting at x0
    // with u MHz per pixel, and the dotted bandwidth lines band MHz apart around it.
    void DrawTuningLine(QPainter* painter, const QRect& r, double f, double u, double x0, int width);
    void DrawBandwidthLines(QPainter* painter, const QRect& r, double f, double band, double u, double x0);
    // The tuning line `width` columns wide from column x, and one bandwidth line at column x.
    void DrawTuningLineAt(QPainter* painter, const QRect& r, int x, int width);
    void DrawBandwidthLineAt(QPainter* painter, const QRect& r, int x);
    // The tuning line and the bandwidth lines around it over a single-range spectrum, each where the
    // pane's readout reads its frequency (the receiver's, MHz).
    void DrawSpectrumTuneLines(QPainter* painter, CQSpectrumGraphic* spectrum, const QRect& plot,
                               double tuneMHz, double bandMHz);

private:
    // Drops the waiting actions whose context is gone or whose sweep was replaced, and says whether
    // those left may act on the trace shown now: the one gate they pass, when asked for and when run.
    bool WaitingActionsMayRun();
    // Tells the whole-average waits how far the average of the sweep in force has filled.
    void ReportWaitProgress();
    // The live trace shown is one of a sweep a command has replaced since, laid out over the sweep's
    // points while the axis already shows the window that replaced it.
    bool ShowsTraceOfReplacedSweep();
    // The X of each point of the live trace under the pane's axis, where its own sweep took it, while
    // it is one of a replaced sweep; null otherwise (the trace lies over the sweep the axis shows).
    const std::vector<double>* ReplacedTracePlacement();
    // The template markers of a paused pane holding a replaced sweep, placed through its kept table and
    // span.
    QVector<SPECTRUM_MARKER_ITEM> PausedTemplateMarkers();
    // The queued run: the gate is passed again, as a command or a tick may have come in between.
    void RunDueWaitingActions();
    void ShowRangeGroups(bool spectrum, bool waterfall);
    // After an X change of the shown panes: the first of them that shows the live sweep and took the
    // change gives its window to the other frequency pane, shown or hidden, and with `follow` the
    // synthesizer sweeps it. The oscillogram's time axis, the multi-range panes and a pane holding data
    // of another span give none.
    void ShareShownWindow(bool follow);
    // The first shown pane of the live sweep that the X change in force reaches, or null: the pane an
    // operator's change of the one window is made through.
    IGraphic* SharedWindowPaneReached();
    // The analysis markers hold the one window and the X change in force would move it.
    bool RefusesSharedWindowChange();
    // The window placed in the panes of the live sweep, `first` (when it is one) before the others,
    // which then take exactly what it took; kept as the window.
    void PlaceFrequencyWindow(IGraphic* first, double from, double to);
    // The panes that left data of their own span take the channel's limits and `window` again.
    void RestoreLiveWindows(std::pair<double, double> window);
    // The sweep painters lay their data over the synthesizer's index axis while it sweeps.
    void SetIndexAxisMode(CQGraphicBase* single, CQGraphicBase* multi);
    // A shown pane of the live sweep is paused: a command that moves the sweep leaves it its span.
    bool PausedOnLiveSweep();
    // "Waterfall" is paused on the live rows it shows, which it keeps until it runs again.
    bool KeepsPausedRows();
    // Whether "Spec" or "Waterfall" shows the live sweep.
    bool AnyPaneOfLiveSweep();
    // Data of another layout came: "Waterfall" starts anew, unless paused on its rows, and the analysis
    // results end.
    void BeginNewLayout();
    // The table of the points the pane keeps while paused: the one its trace came with.
    void KeepPointTable(IGraphic* pane);
    void RebuildTemplateMarkers();
    void SetTemplateMarkers(const QVector<SPECTRUM_MARKER_ITEM>& markers);

    CQAnalysisSpectrumGraphic* m_pSpec;
    CQMultipleRangesSpectrumGraphic* m_pMultiSpec;
    CQWaterfallGraphic* m_pWaterfall;
    CQMultipleRangesWaterfallGraphic* m_pMultiWaterfall;
    QString m_strMultiBufferBase;  // folder and "range_waterfall"; empty: no buffer files
    CQOscillogramGraphic* m_pOsc;
    int m_nPaneMode = 0;
    int m_nHarmonicCount = 0;
    // The mark of the live data last handed in; none before the first.
    SWEEP_MARK m_DataMark;
    bool m_bDataMark = false;
    // The mark of the live trace the spectrum shows: the data mark, but for data handed in while the
    // spectrum was paused; none before the first.
    SWEEP_MARK m_TraceMark;
    bool m_bTraceMark = false;
    // What that trace was taken under besides its mark: its sweep's table and range, its average's fill.
    CTraceSweep m_TraceSweep;
    // The placement of the live trace of a replaced sweep, as last laid out for that trace (while
    // current), its point count and shift (the trace's converter offset over the axis's).
    std::vector<double> m_PlacedX;
    bool m_bPlacedCurrent = false;
    size_t m_nPlacedCount = 0;
    double m_dPlacedShift = 0.0;
    // The spectrum lies over its live trace's own span for the image being taken of it.
    bool m_bImagingTraceSpan = false;
    // The layout of the sweep the live rows and the analysis results belong to.
    CSweepLayout m_Layout;
    // The mark of the rows "Waterfall" shows: the data mark, but for data handed in while it was
    // paused; none before the first.
    SWEEP_MARK m_RowsMark;
    bool m_bRowsMark = false;
    // "Waterfall" was paused showing its live rows, and no replay has taken it since.
    bool m_bPausedRowsShown = false;
    // A new layout began while "Waterfall" held its rows for the pause: they go when it runs again.
    bool m_bRowsOfLeftLayout = false;
    // The known ranges of the live data, and the paint modes "Spec" and "Waterfall" were handed last
    // with the data they show.
    std::vector<KNOWN_RANGE_ITEM> m_LiveKnownRanges;
    int m_nSpecPaintMode = 0;
    int m_nRowsPaintMode = 0;
    // The frequency tables of the points of "Spec" and "Waterfall", taken when they stopped taking data.
    std::vector<double> m_SpecPointTable;
    std::vector<double> m_WaterfallPointTable;
    struct WaitingAction
    {
        QPointer<QObject> context;
        std::function<void()> action;
        // The sweep in force when it was asked for: the one whose trace it waits for.
        SWEEP_MARK mark;
        // It waits for a whole average of the sweep in force (IsWholeTraceOfSweepInForce), whichever
        // sweep that is by then, not only a trace to act on; told how far it has come meanwhile.
        bool whole = false;
        std::function<void(const AVERAGE_FILL&)> progress;
    };
    std::vector<WaitingAction> m_WaitingActions;
    // A run of the waiting actions is queued behind the tick that found them due.
    bool m_bWaitingActionsQueued = false;
    bool m_bAnalysisShown = false;
    bool m_bTemplatesActive = false;
    QColor m_TuningLineColor{Qt::lightGray};
    QColor m_BandwidthColor{Qt::red};
    QTimer m_Timer;
    // The spectrum X window last written by OnTimer; NaN until the first tick.
    double m_dWrittenXFrom;
    double m_dWrittenXTo;
    // The window stored in place of the one shown, while there is one.
    std::optional<std::pair<double, double>> m_HeldStoredWindow;
    // The one frequency window, as last placed or read from a pane of the live sweep.
    double m_dWindowFrom;
    double m_dWindowTo;
    std::vector<double> m_AverageTrace;

    // The template markers are rebuilt only when what FreqToIndices reads or the template list has
    // changed; the index look-ups are kept per template frequency until the index table changes.
    struct IndexTableState
    {
        bool useTable = false;
        std::vector<double> table;
        bool sweep = false;
        double start = 0.0;
        double step = 0.0;
    };
    struct TemplateState
    {
        bool enabled = false;
        std::vector<std::pair<double, double>> ranges;
    };
    bool TemplateSourcesChanged();
    const std::vector<int32_t>& TemplateIndices(double freqMHz);
    IndexTableState m_TemplateIndexState;
    std::vector<TemplateState> m_TemplateList;
    std::unordered_map<quint64, std::vector<int32_t>> m_TemplateIndexCache;
    // The template overlay holds the markers of the current sources.
    bool m_bTemplateMarkersCurrent = false;
};
