// An archive someone else kept or edited, whose last entry id is the largest int: the archive window
// opens it as archive.xml or as the backup beside an archive.xml that gave nothing, an entry filed
// afterwards gets an id above every other or is refused and told, and what was read survives a save
// and the next start.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "archivewindow.h"
#include "idlemonitoring.h"
#include "isignalsarchive.h"
#include "monitoringlogwindow.h"
#include "parameters.h"
#include "privatecore.h"
#include "scriptedprompt.h"
#include "ui_archivewindow.h"
#include "ui_monitoringlogwindow.h"

namespace
{
const QString kLoadFailure = QStringLiteral("Failed to load the archive!");
const QString kRefused = QStringLiteral("CSignalsArchive::AddSignal: non-unique id");
const std::string kLargest = "2147483647";

// An entry of the largest int, then one asking for the next id, which there is not.
const QByteArray kLargestThenNext =
    "<SignalsArchive><SignalEntries><SignalEntry Index=\"2147483647\" GroupIndex=\"0\"/>"
    "<SignalEntry Index=\"-1\" GroupIndex=\"0\"/></SignalEntries></SignalsArchive>";
// The same entry of the largest int alone, which loads whole.
const QByteArray kLargestAlone =
    "<SignalsArchive><SignalEntries><SignalEntry Index=\"2147483647\" GroupIndex=\"0\"/>"
    "</SignalEntries></SignalsArchive>";

// One finished event, which the monitoring log lists and files in the archive.
class COneEventMonitoring : public CIdleMonitoring
{
public:
    void GetEvents(std::vector<MONITORING_EVENT>& out) override
    {
        MONITORING_EVENT event;
        event.id = 1;
        event.startTime = 1700000000;
        event.lastTime = event.startTime + 5;
        event.taskName = L"New task";
        event.startFreq = 433.8;
        event.endFreq = 434.0;
        event.peakFreq = 433.92;
        event.level = -60.0;
        out = {event};
    }
};

// "1 2 5": the entry ids the archive holds, in its order.
std::string EntryIds(ISignalsArchive& archive)
{
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive.GetSignalsOfGroup(entries, -1);
    QStringList ids;
    for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
        ids << QString::number(entry.Index);
    return ids.join(QLatin1Char(' ')).toStdString();
}

// The same for the rows the window lists, in the order of their ids.
std::string ListedIds(const CArchiveWindow& window)
{
    const QTreeWidget* list = window.Form().m_pContentTree;
    std::vector<qint64> ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ids.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(' ')).toStdString();
}

class ArchiveLargestIdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The list shows every entry.
        g_Parameters.SetInt(QStringLiteral("ArchiveWindow"), QStringLiteral("Group"),
                            CArchiveWindow::kAllSignals);
    }

    QString Path() const { return m_dir.filePath(QStringLiteral("archive.xml")); }
    QString Backup() const { return Path() + QStringLiteral(".bak"); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The monitoring log's "Add to Archive..." on its one event, the entry dialog accepted as it
    // opens; the log's save request reaches the archive window as the main window passes it on. The
    // prompt scripts what the operator is told.
    static void FileFromLog(ISignalsArchive& archive, CArchiveWindow& window)
    {
        COneEventMonitoring monitoring;
        CMonitoringLogWindow log(nullptr, 1, &monitoring, &archive);
        log.Form().m_pRefreshCheck->setChecked(false);
        QObject::connect(&log, &CMonitoringLogWindow::saveArchive, &window, &CArchiveWindow::OnSignalsFiled);
        log.FillList();
        QTreeWidget* events = log.Form().m_pLogTree;
        ASSERT_EQ(events->topLevelItemCount(), 1);
        events->setCurrentItem(events->topLevelItem(0));
        events->topLevelItem(0)->setSelected(true);
        std::unique_ptr<QMenu> menu(log.CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions()[0]->text(), QStringLiteral("Add to Archive..."));
        menu->actions()[0]->trigger();
    }

    QTemporaryDir m_dir;
};

TEST_F(ArchiveLargestIdTest, AnEntryFiledAfterTheLargestIdIsRefusedAndToldAndWhatWasReadIsKept)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        const char* backup;    // the backup's bytes, none when null
        const char* startBox;  // a text the box at the start holds; none is shown when null
        std::string atStart;   // the entry ids the start shows
        bool refused;          // the entry filed afterwards is refused
    } cases[] = {
        {"the largest id then one asking for the next, as archive.xml", kLargestThenNext, nullptr,
         "entry -1: CSignalsArchive::AddSignal: non-unique id", kLargest, true},
        {"the largest id alone as archive.xml", kLargestAlone, nullptr, nullptr, kLargest, true},
        // Not taken: a backup is taken whole or not at all.
        {"the largest id then one asking for the next, as the backup of an emptied archive.xml", "",
         kLargestThenNext.constData(), "Failed to load the archive!", "", false},
        {"the largest id alone as the backup of an emptied archive.xml", "", kLargestAlone.constData(),
         "The archive was read from", kLargest, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_dir.filePath(name));
        Write(Path(), c.file);
        if (c.backup)
            Write(Backup(), c.backup);

        std::string atExit;
        {
            CPrivateCore core;
            ISignalsArchive& archive = *core.Archive();
            CScriptedPrompt prompt;
            if (c.startBox)
                prompt.Answer(QMessageBox::Ok, QString::fromUtf8(c.startBox));
            auto window = std::make_unique<CArchiveWindow>(nullptr, &archive, Path());
            ASSERT_EQ(prompt.Pending(), 0u) << "the box at the start was not shown";
            if (c.startBox)
            {
                EXPECT_TRUE(prompt.Asked()[0].text.startsWith(kLoadFailure + QLatin1Char(' ')))
                    << prompt.Asked()[0].text.toStdString();
            }
            EXPECT_EQ(EntryIds(archive), c.atStart);
            EXPECT_EQ(ListedIds(*window), c.atStart);
            window->setVisible(true);

            prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
            if (c.refused)
                prompt.Answer(QMessageBox::Ok, kRefused);
            FileFromLog(archive, *window);
            EXPECT_EQ(prompt.Pending(), 0u) << "the refusal was not told";
            if (c.refused)
            {
                EXPECT_EQ(prompt.Asked().back().icon, QMessageBox::Critical);
                EXPECT_EQ(EntryIds(archive), c.atStart);
                atExit = c.atStart;
            }
            else
            {
                // Above every other: the first, in an archive that holds none.
                EXPECT_EQ(EntryIds(archive), "0");
                atExit = "0";
            }
            EXPECT_EQ(ListedIds(*window), atExit);

            // A change of the operator saves what the archive holds, also where the start held the
            // save for a file that did not load whole.
            prompt.AnswerText(QStringLiteral("Mine"), QStringLiteral("New group name:"));
            window->OnAddGroupButton();
            EXPECT_EQ(prompt.Pending(), 0u);
            EXPECT_FALSE(window->IsSaveHeld());
            window.reset();
        }

        // The next start reads archive.xml whole: every entry the start read, and the one filed.
        CPrivateCore core;
        CScriptedPrompt quiet;
        CArchiveWindow next(nullptr, core.Archive(), Path());
        EXPECT_FALSE(next.IsSaveHeld());
        EXPECT_EQ(EntryIds(*core.Archive()), atExit);
        ASSERT_EQ(core.Archive()->GetUserGroups().size(), 1u);
        EXPECT_EQ(core.Archive()->GetUserGroups()[0].name, L"Mine");
    }
}
}  // namespace
