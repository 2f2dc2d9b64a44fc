#pragma once

#include <QString>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dockwindow.h"
#include "monitoringlogfilterdialog.h"

class IMonitoring;
class ISignalsArchive;
class QMenu;
class QTreeWidgetItem;
struct MONITORING_EVENT;

namespace Ui
{
class CMonitoringLogWindow;
}

// The floating "Monitoring Log Window": one row per event of the library's monitoring object, listed
// by hand or every 10 seconds, filtered by period and frequency, cleared, deleted one by one, filed in
// the signals archive and saved as a web page. The first event after a Clear is announced with a
// large box. The window only reads and removes events; it never starts or stops monitoring.
//
// A refresh does not rebuild the list: it appends the events finished since the last one, updates the
// rows of the events in progress and takes out the rows of events the library no longer holds (it
// keeps a bounded number), so its cost follows what changed, not how long monitoring has run. The
// autorefresh lists nothing in a hidden log, but still raises the new-event box; showing it catches up.
class CMonitoringLogWindow : public CQDockWindow
{
    Q_OBJECT

public:
    // The dock's settings section is "MonitoringLog" followed by `instance` when it is not 0.
    // `monitoring` and `archive` are the device thread's when null.
    CMonitoringLogWindow(QWidget* parent, int instance, IMonitoring* monitoring = nullptr,
                         ISignalsArchive* archive = nullptr);
    ~CMonitoringLogWindow() override;

    Ui::CMonitoringLogWindow& Form() { return *m_ui; }
    const MONITORING_LOG_FILTER& GetFilter() const { return m_Filter; }

    // The list's context menu (owned by the caller): it switches the autorefresh off and takes the
    // values of the selected rows, on which its actions then work; null when no row is selected.
    QMenu* CreateContextMenu();

    // "hh:mm:ss" of a duration in seconds, the hours counted on past a day (25 hours: "25:00:00").
    static QString FormatDuration(qint64 seconds);

signals:
    // Events were filed in the archive: its file should be written.
    void saveArchive();

public slots:
    void OnAddToArchiveAction();
    void OnDeleteAction();
    void OnFilterButton();
    void OnClearButton();
    void OnSaveButton();
    void OnRefreshButton();
    void OnRefreshCheck(bool on);
    void FillList();
    // The autorefresh's tick: refreshes a log that is shown; a hidden one only looks for the new-event box.
    void OnRefreshTimer();
    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What a row stands for, taken from it when the menu opens: a refresh while a dialog of the menu
    // is open replaces the rows.
    struct RowValues
    {
        uint32_t id = 0;
        qint64 startTime = 0;
        double bandStart = 0.0;
        double bandEnd = 0.0;
        double frequency = 0.0;
        double level = 0.0;
        QString recordingPath;
        int channel = 0;
    };

    bool Passes(const MONITORING_EVENT& event) const;
    QTreeWidgetItem* MakeRow(const MONITORING_EVENT& event) const;
    // Writes the event into the row's cells; a row in the list moves to its sorted place.
    void FillRow(QTreeWidgetItem& row, const MONITORING_EVENT& event) const;
    // The row of an event in progress, taken out of that map; null when it has none.
    QTreeWidgetItem* TakeOpenRow(uint32_t id);
    // Deletes the row of the event, wherever it is kept.
    void DeleteRowOf(uint32_t id);
    // Empties the list: the next refresh lists every event the library holds.
    void ResetRows();
    static RowValues ValuesOf(const QTreeWidgetItem& row);
    // Raises the new-event box for news found by a look at the events (the first sector among them,
    // if any), unless the front end's state makes it no news.
    void RaiseNewEventBox(std::optional<int> sector);
    void ShowNewEventBox(int sector, bool coreStatusClear);
    // The hidden log's autorefresh: lists nothing, but raises the new-event box for an event that came
    // since the last look, without moving the list's own position.
    void LookForNewEvent();
    // "%1 events" for the rows listed, marked when the filter is on.
    void UpdateEventsLabel();

    std::unique_ptr<Ui::CMonitoringLogWindow> m_ui;
    IMonitoring* m_pMonitoring = nullptr;
    ISignalsArchive* m_pArchive = nullptr;
    bool m_bPopupShown = false;
    MONITORING_LOG_FILTER m_Filter;
    QTimer m_RefreshTimer;
    std::vector<RowValues> m_Selection;
    std::optional<RowValues> m_MenuCurrent;
    // The library's number for its next finished event when the list last looked: the list holds
    // every finished event numbered below it that the library still holds and the filter passes.
    uint64_t m_NextEvent = 0;
    // The library's number for its next finished event when the new-event box was last looked for.
    uint64_t m_AlarmNext = 0;
    // Rows of finished events with their numbers, oldest first.
    std::deque<std::pair<uint64_t, QTreeWidgetItem*>> m_FinishedRows;
    // Rows of the events in progress, by event id.
    std::unordered_map<uint32_t, QTreeWidgetItem*> m_OpenRows;
};
