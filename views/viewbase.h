#pragma once

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "archiveentryrequest.h"

class CDeviceThread;
class CMeasurementsWindow;
class CRecorderWindow;
class IGraphic;
class CQGraphicBase;
class CQMultiRangesGraphicBase;
class CQWaterfallGraphicBase;
class QAction;
class QContextMenuEvent;
class QMenu;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;
class QDateTime;
class QIODevice;
class QPainter;

// The widget every signal view derives from. A view owns a set of named plot panes (painters, not
// widgets), shows one of them or two stacked, broadcasts every axis change to the panes it shows and
// routes the data the main window hands it to the pane of the right name. The painters are created
// and deleted by the derived view; this class only borrows them.
//
// Pane names shared by all views and the main window: "Spec", "Waterfall", "Osc", "Vec",
// "MultiSpec", "MultiWaterfall".
class CViewBase : public QWidget
{
    Q_OBJECT

public:
    explicit CViewBase(QWidget* parent = nullptr);
    ~CViewBase() override;

    // --- Axis broadcast: each call goes to every shown pane, top to bottom. An X window change the
    // operator makes on a pane (SetXFrom .. ScrollX under a pane's change scope) goes only to the shown
    // panes of that pane's span. ---
    virtual void SetXLimits(double min, double max, double limit);
    virtual void SetFixedXRange(double min, double max);
    virtual void SetXFrom(double value);
    virtual void SetXTo(double value);
    virtual void SetXWindow(double from, double to);
    virtual void ScrollX(double delta);
    virtual void SetYLimits(double min, double max);
    virtual void SetFixedYRange(double min, double max);
    virtual void SetYWindow(double from, double to);
    virtual void SetYFrom(double value);
    virtual void SetYTo(double value);
    virtual void ScrollY(double delta);

    // --- What each view supplies: its stored axis windows, full ranges and index mapping. ---
    virtual void ApplySpectrumXRange() = 0;
    virtual void ApplySpectrumYRange() = 0;
    virtual void ApplyOscXRange() = 0;
    virtual void ApplyOscYRange() = 0;
    virtual void ResetSpectrumXRange() = 0;
    virtual void ResetOscXRange() = 0;
    virtual void ResetSpectrumYRange() = 0;
    virtual void ResetOscYRange() = 0;
    virtual void FitLevelToNoise() = 0;
    virtual double IndexToX(int index) = 0;
    // OnAddToArchive is also a slot (declared below with the other slots).
    virtual bool CanZoomWhilePaused();
    virtual int XToIndex(double x) = 0;
    // What the spectrum axis adds to IndexToX for the frequency it shows, which the measurements name:
    // none here; the band view's axis adds the converter's offset.
    virtual double AxisOffset();
    // OnCancelOp is also a slot (declared below).

    // --- Pane registry and layout. ---
    void AddGraphic(QString name, IGraphic* pane);
    IGraphic* GetGraphic(QString name);
    IGraphic* GetGraphicAt(int i);
    IGraphic* GetGraphicAtPoint(QPoint p);
    int GetShownCount() const { return m_Shown.size(); }
    void ShowPane(QString name);
    void ShowTwoPanes(QString top, QString bottom);
    void SyncPanes();

    // --- Axis settings and pause. ---
    void ApplyAxisSettings();
    void ResetAxes();
    virtual void SetPauseState(int state);
    // 0 (running) when no pane is shown.
    virtual int GetPauseState();

    // --- Data entry points; a missing pane makes them do nothing. The ones the main window's data
    // tick calls are virtual so that a view can be watched in place of a shown one. ---
    // The live spectrum into trace 1 of "Spec"; while the pane sets it against held data of another
    // span (combination, the differences) it is left out, and the pane shows the held data alone.
    virtual void SetSpectrumTraceData(const std::vector<double>& levels);
    virtual void SetMultiRangeData(int range, const std::vector<double>& levels);
    virtual void SetOscData(std::vector<double> samples);
    void SetOscIQData(std::vector<double> i, std::vector<double> q);
    virtual void AddWaterfallLine(const std::vector<double>& line);
    void AddWaterfallLineAt(qint64 timeMs, const std::vector<double>& line);
    // Caption "Recording waterfall" while the buffer file is written. The file already open on
    // the same path is kept as it is.
    virtual void SetWaterfallBuffer(bool on, QString path);
    void ClearWaterfall();
    // The replay page of the waterfall emptied for a go-to-time.
    virtual void ResetWaterfallTime();
    // Every pane back to live data, the replay page of the waterfall included.
    virtual void CloseLoadedData();
    // After a change of the converter band: a data operation that shows live data beside loaded data
    // saved under another band than the one in force now ends, the live pane comes back and the operator
    // is told why. False when none did.
    bool EndLiveBesideOtherBand();
    void SetInfoText(const QString& text, bool unused);
    QString GetInfoText() const { return m_InfoText; }

    // --- Measurements and level fit. ---
    virtual void UpdateMeasurements(const std::vector<double>& i, const std::vector<double>& q,
                                    const std::vector<double>& spectrum);
    void UpdateSpectrumMeasurements(const std::vector<double>& spectrum);
    void UpdateCursorMeasurements(const std::vector<double>& spectrum);
    void UpdateOscMeasurements(const std::vector<double>& i, const std::vector<double>& q);
    void CalcNoiseLevel(const std::vector<double>& v, double* level, bool belowMean, int first, int last);
    void FindMinMax(const std::vector<double>& v, double* min, int* minIndex, double* max, int* maxIndex,
                    int first, int last);
    void AutoFit();

    // --- Colours (group "Colors" of the settings document). ---
    virtual void ApplyColors();
    QColor GetAxisBandColor() const { return m_AxisBandColor; }
    QColor GetPositionLinesColor() const { return m_PositionLinesColor; }
    QColor GetDeltaCursorColor() const { return m_DeltaCursorColor; }

    // --- Trigger. ---
    void EnableTrigger(bool on, bool suppressPause);
    bool IsTriggerEnabled() const { return m_bTrigger; }
    bool IsTriggerPauseSuppressed() const { return m_bTriggerNoPause; }
    virtual void SetTriggerLevel(double level) { m_dTriggerLevel = level; }
    double GetTriggerLevel() const { return m_dTriggerLevel; }
    void CheckTrigger(const std::vector<double>& samples);

    // --- State queries. ---
    bool IsDeltaCursorOn() const { return m_bDeltaCursor; }
    bool IsLoadedData() const { return m_bLoadedData; }
    bool CanRecordSound();
    void Goto2Harmonic();
    void Goto3Harmonic();
    void DrawOverloadWarning(QPainter* painter);
    int GetPaintMode() const { return m_nPaintMode; }
    virtual void SetPaintMode(int mode) { m_nPaintMode = mode; }
    // The paint mode a pane is drawn with: the view's.
    virtual int PanePaintMode(IGraphic* /*pane*/) { return m_nPaintMode; }

    // --- Pane data files and archive images: a QDataStream in the Qt 5.12 format holding the pane's tag
    // (a QString, "rsd", "dod", ...) and then its payload. Payload kinds: 0 the pane's own
    // (IGraphic::Save and Load), 1 the shown oscillogram traces (only written: nothing is read after
    // the tag), 2 the vector pane's input traces, read back as its held traces.
    // Throws std::runtime_error when the file cannot be written whole; an existing file is then kept.
    void SavePaneData(QString path, QString tag, IGraphic* pane, int kind);
    // The pane's file, frame and payload, as SavePaneData writes it; throws as WritePaneFile does.
    static QByteArray PaneFileContent(const QString& tag, IGraphic* pane, int kind);
    // Writes content to path aside and renames it at the end; throws std::runtime_error when it cannot,
    // and an existing file is then kept.
    static void WriteFileAside(const QString& path, const QByteArray& content);
    // The archive image of the pane: its pane file (kind 0) with `tag`, as the pane shows its data. A
    // view whose pane draws data away from its window's own layout gives them at their own.
    virtual QByteArray ArchiveImageContent(const QString& tag, IGraphic* pane);
    // Runs step; a failure it throws is shown as a warning, `failure` followed by its reason. True when
    // it succeeded.
    bool Reported(const QString& failure, const std::function<void()>& step);
    // SavePaneData that shows a failure as a warning, `failure` followed by its reason. True when
    // saved.
    bool SavePaneDataReported(const QString& path, const QString& tag, IGraphic* pane, int kind,
                              const QString& failure);
    // Validates the whole file before the pane changes, then sets the loaded-data flag. Throws
    // std::runtime_error: "Wrong file type!" for a file of another tag or one that cannot be read,
    // another text for a damaged payload; the pane and the flag are then as they were.
    void LoadPaneData(QString path, QString tag, IGraphic* pane, int kind);
    // The frame and payload on an open device, with the errors of SavePaneData and LoadPaneData.
    static void WritePaneFile(QIODevice* device, const QString& tag, IGraphic* pane, int kind);
    static void ReadPaneFile(QIODevice* device, const QString& tag, IGraphic* pane, int kind);
    // What OnLoadImageFromArchive does: the image of tag `type` into the shown pane of its kind, then a
    // repaint; a file that cannot be shown is reported and leaves the view as it was. True when shown.
    bool ShowArchiveImage(const QString& file, const QString& type);
    // One row of a view's pane-file table: the painter class that takes it (the first row whose test
    // the pane passes), the file filter offered, the file's tag and its payload kind.
    struct PaneFileType
    {
        bool (*matches)(IGraphic* pane);
        QString filter;
        QString tag;
        int kind;
    };
    template <class Pane>
    static bool IsPaneOf(IGraphic* pane)
    {
        return dynamic_cast<Pane*>(pane) != nullptr;
    }
    // The menu's "Save Data...": the pane at the press point into a file the operator names, the
    // dialog titled `caption` starting in the folder stored as "FilePaths"/`folderKey`, which then
    // becomes the file's folder. The file holds the pane as it was when asked, whatever it takes
    // while the dialog is open. A pane the table does not list or a cancelled dialog does nothing;
    // a failure shows `failure` followed by its reason and stores no folder. True when saved.
    bool SavePressedPane(const std::vector<PaneFileType>& table, const QString& folderKey,
                         const QString& caption, const QString& failure);
    // "Load Data...": the same dialog for a file to open; the loaded pane is held with data
    // operation 1 and the view shows loaded data. A refused file changes nothing (folder, pane,
    // operation, flag). True when loaded.
    bool LoadPressedPane(const std::vector<PaneFileType>& table, const QString& folderKey,
                         const QString& caption, const QString& failure);
    // A checkable menu entry, ticked when `checked`.
    static QAction* AddCheckableAction(QMenu* menu, const QString& text, bool checked);
    // Data operation `operation` on the pane at the press point, which then shows loaded data;
    // 0 there shows live data again. No pane there: nothing. One that would lay the live spectrum
    // beside data saved under another converter band is refused: the live pane comes back, and the
    // operator is told why.
    void SetPressedDataOperation(int operation);
    // Data operation `operation` would show the live spectrum beside the pane's loaded data, which
    // were saved under another converter offset than the one in force: both cannot share one axis.
    static bool MixesConverterBands(IGraphic* pane, int operation);
    // The refusal of such an operation, told to the operator.
    void TellOtherConverterBand();
    // A waterfall whose buffer file ends on its own tells this view (OnWaterfallBufferEnded); one
    // still reading rows back from its buffer file has the view painted again.
    void WatchWaterfallBuffer(CQWaterfallGraphicBase* waterfall);
    // Back to live data in every pane that holds loaded data.
    void CancelDataOperations();
    // Whether any pane holds loaded data (its data operation is not 0).
    bool HoldsLoadedData();
    // <folder>/<yyyyMMddhhmmsszzz>_<tag>.img of the first millisecond from `now` on whose name is
    // free, so that two images never share a file and the name keeps its tag after the first "_".
    static QString NewArchiveImageName(const QString& folder, const QString& tag, const QDateTime& now);

    // --- Text and image export. ---
    // X of point `index` of the count points of the spectrum pane in the text export: the frequency
    // the pane's readout gives for it (the live sweep's table where it knows the point, else the visible
    // window on the index axis, else the data span from the first point on), plus the converter's
    // offset. The band and demodulation views give their own X (IndexToX).
    virtual double ExportFrequency(IGraphic* pane, int index, int count);
    // The frequency and level columns of a multi-range pane's export: every range's latest points, range
    // after range, each at the frequency its column draws it at.
    static void ExportRangeColumns(CQMultiRangesGraphicBase* pane, std::vector<double>* freqs,
                                   std::vector<double>* levels);
    // Asks for a text file and writes the header, then one line per row: the columns as fixed numbers
    // with six decimals, tab-separated, "\r\n" ended; a column left empty is left out. Rows end with
    // the shortest column used. A failed write is reported.
    void ExportText(QString header, const std::vector<double>& column1, const std::vector<double>& column2,
                    const std::vector<double>& column3);
    // The text ExportText writes.
    static QByteArray FormatExportText(const QString& header, const std::vector<double>& column1,
                                       const std::vector<double>& column2,
                                       const std::vector<double>& column3);
    // Asks for a file and saves the whole view as a JPEG of quality 100.
    void ExportImage();

    // --- Axis settings per channel type and DDC band. A channel key is the channel prefix plus the
    // key ("HfStartXValue"); a band key puts the current DDC band's name, blanks removed, between
    // them ("Hf1MHzStartXValue"), so each channel type and each band keeps its own windows. Without
    // a valid current band, band reads take the channel key and band writes are skipped, so the
    // channel's defaults every band falls back to are never overwritten.
    static QString ChannelKey(const QString& key);
    static QString BandKey(const QString& key);
    // A value of the current DDC band (a CDeviceThread getter taking the band index, -1 = current),
    // or none while the band index lies outside the list (the options window may just have replaced
    // it): the library throws then.
    static std::optional<double> CurrentBandValue(double (CDeviceThread::*get)(int));
    // The control bits list at least one DDC band.
    static bool HasDdcBands();
    // A band read falls back to the channel key when the band key is absent (when `fallback`).
    static double ReadAxisValue(const QString& group, const QString& key, double defaultValue, bool band,
                                bool fallback);
    static void WriteAxisValue(const QString& group, const QString& key, double value, bool band);
    // The oscilloscope groups' trigger level: channel key for the range view, band key with the
    // channel key as fallback for the band views; 10.0 when neither is stored.
    static double ReadTriggerLevel(const QString& group, bool band);
    static void WriteTriggerLevel(const QString& group, double level, bool band);
    // Stores the spectrum and oscillogram windows and the trigger level under the view's two groups
    // (once per axis initialisation), as every view does when it saves its axis settings. The X window
    // of a pane holding loaded data (a file, an image, an operation on them) is theirs, not the live
    // one, and is not stored; a pane holding data under the live window stores that window.
    void StoreAxisWindows(const QString& spectrumGroup, IGraphic* spectrum, const QString& oscGroup,
                          IGraphic* osc, bool band);

    // --- Mouse and wheel. Whether the X range of `pane` may change now (not fixed; not while a
    // paused pane, loaded data or a replay meet a running sweep, unless the view zooms while paused).
    bool CanZoomPane(IGraphic* pane);
    // Whether the operator's X changes are held off the pane: its own fixed flag here; a view whose panes
    // share one window holds them all while what fixes one of them lasts.
    virtual bool IsXWindowHeld(IGraphic* pane);
    // Whether a shown pane of the sweep's points holds data of a span of its own (a file, an archive
    // image, held data, a replay), which a zoom under a running sweep would draw under another axis.
    bool ShowsOwnSpan();
    // Asks once per view, before an X change that resets a waterfall; false leaves the change undone.
    bool ConfirmWaterfallReset();
    // Speed of an edge drag in an axis cell: 0.01 at the cell's outer end up to 9.01 (X) or 0.91 (Y)
    // at its inner end; never below 0.01, so a pointer that leaves the cell cannot turn the drag round.
    static double XDragFactor(int x, QRect cell, bool fromRight);
    static double YDragFactor(int y, QRect cell);

    // --- Readouts of the pointer. The text for the pointer at (x, y) over `pane`, empty when none.
    QString CursorReadoutText(IGraphic* pane, int x, int y);
    // MHz of plot column px (from plot.left): on a pane whose points a frequency table describes
    // (PointTable), that table spread over the plot width where it knows the frequency; else the
    // pane's linear X; plus g_FreqOffset. On a multi-range pane, the window of the range whose column
    // holds the pixel, over that column (NaN between columns).
    double FreqAtPixel(IGraphic* pane, QRect plot, int px);
    // The inverse: the plot column (from plot.left) whose readout reads the frequency shown, MHz; none
    // where it lies in no range the pane shows (outside the window, between the ranges of a table or
    // of a multi-range pane, past the table's last point). Every overlay that marks a frequency on a
    // pane places it here.
    std::optional<int> PixelAtFreq(IGraphic* pane, QRect plot, double freqMHz);
    // The frequency table of the points the pane shows, the device thread's MHz per point: the live
    // sweep's table on a pane of the live sweep; none where the pane's X is linear (the band views,
    // loaded and held data).
    virtual const std::vector<double>* PointTable(IGraphic* pane);
    // The index of the point of the `count` points of the spectrum under plot column px of `pane`, as
    // the delta cursor's span takes it: here the pane's linear X at the column through XToIndex.
    virtual int PointAtPixel(IGraphic* pane, QRect plot, int px, int count);
    // The frequency the measurements give point `index` of the `count` points of the spectrum: here
    // IndexToX plus the axis's offset.
    virtual double MeasuredFrequency(int index, int count);
    // Whether the pane draws the range sweep's points, which the device thread's frequency table
    // describes; no pane of the base's does.
    virtual bool IsSweepSpectrum(IGraphic* pane);
    // Whether the pane shows the live sweep the table came with: a sweep pane that holds no data of a
    // span of its own.
    bool ShowsLiveSweep(IGraphic* pane);
    // Whether the pane shows data of a span of its own, stored with them: a loaded file, an archive
    // image or held data (any data operation), or a recording replayed in it. Such a pane keeps its X
    // axis, whatever the receiver or the sweep does, until the operator leaves the data. A view may
    // know more such panes (the range view's pane paused on a sweep no longer in force).
    virtual bool HoldsOwnSpan(IGraphic* pane);
    // Whether the pane's X range is min .. max.
    static bool SpansX(IGraphic* pane, double min, double max);
    // What the pane's X axis labels add to its X, MHz: the converter band's offset on the range and band
    // spectrum panes, none on the demodulator's.
    static double AxisOffsetOf(IGraphic* pane);
    // Whether the data the pane holds lie over the span the view's live spectra come with (the band in
    // force, the range swept), so that a live spectrum can be set against them point by point; true
    // where the view cannot tell.
    virtual bool SpansLiveSpectra(IGraphic* pane);
    // The blinking caption at the top left: drawn on 7 of every 8 calls.
    void DrawCaption(QPainter* painter, const QString& text);
    // The view's mark ("Full", "BND") in white in `pane`'s corner left of its X axis band, the
    // painter clipped to that corner.
    static void DrawCornerMark(QPainter* painter, IGraphic* pane, const QString& text);

    // Windows the main window or the derived views hand the view; null until then.
    CMeasurementsWindow* m_pMeasurementsWindow = nullptr;
    CRecorderWindow* m_pSignalRecorderWindow = nullptr;
    CRecorderWindow* m_pSoundRecorderWindow = nullptr;
    QWidget* m_pNoiseQualityWindow = nullptr;
    // Set by the main window while pulse detection is shown: a level set by the user then arms the
    // trigger without its pause.
    bool m_bPulseMode = false;

signals:
    void changeDdcFreq(double freqMHz);
    void pause();
    void saveArchive();
    void changedTriggerLevel(double level);
    void pressCorner();
    // The waterfall's buffer file ended on its own; the operator was told and the caption cleared.
    void waterfallBufferEnded();

public slots:
    // A buffer file that ended on its own: what it holds stays, the caption goes, the operator is
    // told once with the reason.
    void OnWaterfallBufferEnded(const QString& reason);
    // Views that file an archive entry of their own override it; the vector and noise-quality views
    // have nothing to file and keep this one, which does nothing.
    virtual void OnAddToArchive();
    // Shows an archive image (a pane file whose tag is `type`) in the first shown pane, which the
    // main window has chosen from the tag; the view then shows loaded data. A file of another type
    // is reported to the operator and leaves the pane as it was.
    void OnLoadImageFromArchive(QString file, QString type);
    // One archive entry without image or recording, stamped now: frequencies in Hz, level in dBm;
    // channel -1 stands for the current input channel type. Nothing is filed without an archive;
    // an entry the archive refuses is reported to the operator.
    void AddEntryToArchive(int group, QString comment, double lowHz, double highHz, double peakHz,
                           double level, double excess, int source, int channel);
    // Many entries of one "Add to Archive...": those filed between these two are saved once, at the
    // end, and the archive's refusal is reported once.
    void BeginArchiveEntries();
    void EndArchiveEntries();
    // An archive entry from the pane at the press point (view: 0 range, 1 band, 2 demodulation): the
    // pane's image into the archive folder when writeImage, the requested recordings, the entry filed
    // for the current channel type; frequencies in Hz. saveArchive() follows a filed entry. Every
    // failure is reported; an image that cannot be written leaves the entry without one.
    void AddEntryToArchive(bool writeImage, int view, const SIGNAL_RECORDING_PARAMS& signal,
                           const SOUND_RECORDING_PARAMS& sound, int group, QString comment, double freqBegin,
                           double freqEnd, double freqPeak, double level, double excess, int source);
    void SetEnvelope(bool on);
    // The pane under the press point as a tab-separated text file; the whole view as a JPEG picture.
    void OnExportText();
    void OnExportImage();
    void OnEnableDeltaCursor();
    void OnEnableAutoScale();
    void OnEnableTrigger();
    void OnSetTriggerLevelHere();
    void OnSetTriggerLevel();
    void OnViewMeasures();
    void OnAddToArchiveGoto2Harmonic();
    void OnAddToArchiveGoto3Harmonic();
    void OnNoiseQuality();
    virtual void OnCancelOp() = 0;
    bool IsNoScreen();
    void OnXMinMenuValueSelected();
    void OnXMaxMenuValueSelected();
    void OnYMinMenuValueSelected();
    void OnYMaxMenuValueSelected();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Cursor shape and drags; ends with one synchronous repaint, so the readouts follow the pointer.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The zero button of the spectrum views: unless loaded data are shown, the level window of the
    // "Spec" pane starts 5 dB under the noise level of its live trace (nothing without a level).
    void FitSpectrumLevelToNoise();
    // The live X axis of a band view's spectrum and waterfall: the range min .. max and the stored
    // window from .. to. A pane holding data of a span of its own is left on it, and with `movedOnly` so
    // is a pane already on min .. max (its window and its rows stay); the waterfall's rows taken so far
    // belong to the axis before.
    void ApplyLiveXAxis(CQGraphicBase* spectrum, CQWaterfallGraphicBase* waterfall, double min, double max,
                        double from, double to, bool movedOnly);
    // Point `index` of `count` spread evenly from `from` on, `to` lying one step past the last.
    static double SpreadFrequency(double from, double to, int index, int count);
    // Whether an X window change in force reaches the pane: every pane for a change with no pane behind
    // it (a command, an axis reset); else a pane of the span of the pane the operator made it on, that
    // is of its X limits (the live panes share the live limits, a pane holding data has those its data
    // brought).
    bool ReachesXChange(IGraphic* pane);

    QMap<QString, IGraphic*> m_Graphics;
    QVector<IGraphic*> m_Shown;
    QPoint m_PressPoint;
    QPoint m_LastPoint;
    bool m_bButtonDown = false;
    QColor m_AxisBandColor{17, 17, 27, 255};
    QColor m_PositionLinesColor{Qt::lightGray};
    QColor m_DeltaCursorColor{Qt::lightGray};
    // X value of the last spectrum maximum.
    double m_dMaxFreq = 0.0;
    // A pane shows data loaded from a pane file or the archive.
    bool m_bLoadedData = false;
    // Set by ApplyAxisSettings; the derived views store their axis settings only while it is set.
    bool m_bAxesInitialised = false;
    bool m_bAskBeforeReset = true;
    bool m_bDeltaCursor = false;
    QPoint m_DeltaAnchor;
    bool m_bTrigger = false;
    bool m_bTriggerNoPause = false;
    double m_dTriggerLevel = 10.0;
    QString m_InfoText;
    // The end of the waterfall buffer run in force was reported; cleared when a buffer starts.
    bool m_bBufferEndSaid = false;
    int m_nInfoBlink = 0;
    int m_nPaintMode = 0;

private:
    // Between BeginArchiveEntries and EndArchiveEntries: what is owed at the end.
    struct SArchiveBatch
    {
        int depth = 0;
        bool filed = false;
        QString refusal;
    } m_ArchiveBatch;

    // For as long as it lives, the X window changes of the view are made on `pane`.
    struct SXChangeScope
    {
        SXChangeScope(CViewBase* owner, IGraphic* pane);
        ~SXChangeScope();
        SXChangeScope(const SXChangeScope&) = delete;
        SXChangeScope& operator=(const SXChangeScope&) = delete;

        CViewBase* view;
        IGraphic* outer;
    };
    // The pane the operator's X change in force is made on; null outside such a change.
    IGraphic* m_pXChangePane = nullptr;

    // The move handler's work before its repaint; false when it stopped early (last point kept).
    bool HandleMove(QMouseEvent* event);
    // The one shown pane the X change in force reaches, or null when it reaches more: a change that
    // reaches a single pane that is no waterfall (one pane shown, or a pane of a span no other shown
    // pane has) resets no waterfall and asks nothing.
    IGraphic* OnlyPaneReached();
    // The X change in force reaches one spectrum or oscillogram pane, not a waterfall.
    bool IsOnePlainPane();
    // The axis range dialogs of a double-click, asked again until a valid range or Cancel.
    void RunXRangeDialog(IGraphic* pane);
    void RunYRangeDialog(IGraphic* pane);
    void PaintPane(QPainter* painter, IGraphic* pane, QPoint pointer, bool active);
    void DrawProbeScreen(QPainter* painter);
    QString InformationText(IGraphic* pane, QPoint pointer);
    void DrawTextBox(QPainter* painter, const QRect& textRect, const QString& text);
    // The pane at the press point and its row of `table`; false when the table lists no such pane.
    bool FindPressedPane(const std::vector<PaneFileType>& table, IGraphic** pane, const PaneFileType** type);
    // The file the operator chooses for a pane of `type` in a save or an open dialog; empty when none.
    QString AskPaneFile(const PaneFileType& type, const QString& folderKey, const QString& caption,
                        bool save);

    template <class F>
    void Broadcast(F call);
    // Broadcast to the shown panes the X change in force reaches.
    template <class F>
    void BroadcastX(F call);
};
