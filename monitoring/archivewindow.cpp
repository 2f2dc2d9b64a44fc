#include "archivewindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QStandardPaths>

#include <exception>
#include <vector>

#include "archivefile.h"
#include "devicethread.h"
#include "doubletreewidgetitem.h"
#include "globals.h"
#include "isignalsarchive.h"
#include "parameters.h"
#include "prompt.h"
#include "ui_archivewindow.h"
#include "utils.h"

namespace
{
const QString kSection = QStringLiteral("ArchiveWindow");
const QString kGroupKey = QStringLiteral("Group");
const QString kSplitterKey = QStringLiteral("SplitterState");

QString ColumnKey(int column)
{
    return QStringLiteral("Column%1").arg(column);
}

QString AppName()
{
    return QCoreApplication::applicationName();
}

QString LevelText(double level)
{
    return level == -1.0 ? QStringLiteral("n/a") : CUtils::FormatValue(level, CUtils::KindLevel, 4);
}

int ItemValue(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toInt();
}
}  // namespace

CArchiveWindow::CArchiveWindow(QWidget* parent, ISignalsArchive* archive, const QString& archiveFile,
                               ISignalRecorder* recorder)
    : CQDockWindow(QStringLiteral("ArchiveWindow1"), parent),
      m_ui(std::make_unique<Ui::CArchiveWindow>()),
      m_pArchive(archive ? archive : g_DeviceThread.m_pArchive),
      m_pRecorder(recorder ? recorder : g_DeviceThread.m_pRecorder),
      m_strArchiveFile(archiveFile.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::DataLocation) +
                                 QStringLiteral("/archive.xml")
                           : archiveFile)
{
    m_ui->setupUi(this);
    m_ui->m_pSplitter->setStyleSheet(
        QStringLiteral("QSplitter::handle { border: 0px;  background-color: rgb(76, 76, 88) }"));
    RestoreSettings();

    LoadArchive();
    const int group = g_Parameters.GetInt(kSection, kGroupKey, 0);
    SelectGroup(group);
    FillContentTree(group);
    m_ui->m_pContentTree->sortByColumn(0, Qt::AscendingOrder);

    QTreeWidget* groups = m_ui->m_pGroupsTree;
    QTreeWidget* content = m_ui->m_pContentTree;
    connect(groups, &QTreeWidget::itemClicked, this, &CArchiveWindow::OnGroupsTreeClicked);
    connect(groups, &QTreeWidget::currentItemChanged, this, &CArchiveWindow::OnGroupsTreeCurrentItemChanged);
    connect(groups, &QWidget::customContextMenuRequested, this, &CArchiveWindow::OnGroupsContextMenu);
    connect(content, &QTreeWidget::itemClicked, this, &CArchiveWindow::OnContentTreeClicked);
    connect(content, &QTreeWidget::currentItemChanged, this,
            &CArchiveWindow::OnContentTreeCurrentItemChanged);
    connect(content, &QWidget::customContextMenuRequested, this, &CArchiveWindow::OnContentContextMenu);
    connect(m_ui->m_pSaveButton, &QPushButton::clicked, this, &CArchiveWindow::OnSaveButton);
}

CArchiveWindow::~CArchiveWindow()
{
    StoreSettings();
    SaveUnlessHeld();
}

void CArchiveWindow::RestoreSettings()
{
    if (!g_Parameters.HasKey(kSection, ColumnKey(0)))
    {
        for (int column = 0; column < kColumns; ++column)
            g_Parameters.SetInt(kSection, ColumnKey(column), 120);
        g_Parameters.SetInt(kSection, kGroupKey, kAllSignals);
    }
    const QByteArray state =
        QByteArray::fromHex(g_Parameters.GetString(kSection, kSplitterKey, QString()).toLatin1());
    if (!m_ui->m_pSplitter->restoreState(state))
    {
        const int w = width();
        m_ui->m_pSplitter->setSizes({w / 3, 2 * w / 3});
    }
    for (int column = 0; column < kColumns; ++column)
        m_ui->m_pContentTree->setColumnWidth(
            column, std::max(g_Parameters.GetInt(kSection, ColumnKey(column), 0), kMinColumnWidth));
}

void CArchiveWindow::StoreSettings()
{
    for (int column = 0; column < kColumns; ++column)
        g_Parameters.SetInt(kSection, ColumnKey(column), m_ui->m_pContentTree->columnWidth(column));
    g_Parameters.SetString(kSection, kSplitterKey,
                           QString::fromLatin1(m_ui->m_pSplitter->saveState().toHex()));
    if (const QTreeWidgetItem* current = m_ui->m_pGroupsTree->currentItem())
        g_Parameters.SetInt(kSection, kGroupKey, ItemValue(current));
}

QString CArchiveWindow::SourceName(int source)
{
    switch (source)
    {
        case 0:
            return tr("Normal mode");
        case 1:
            return tr("Analysis mode");
        case 2:
            return tr("Monitoring mode");
        case 3:
            return tr("Pulse detect mode");
        case 4:
            return tr("Device memory mode");
        default:
            return QString();
    }
}

void CArchiveWindow::LoadArchive()
{
    if (!m_pArchive)
    {
        FillGroupsTree();
        return;
    }
    try
    {
        // The predefined groups are the program's, not the file's; a library archive that already has
        // them (a second window over the same archive) keeps its own.
        if (m_pArchive->GetPredefinedGroups().empty())
        {
            m_pArchive->AddPredefinedGroup(0, tr("New Signals").toStdWString());
            m_pArchive->AddPredefinedGroup(1, tr("Legal Signals").toStdWString());
            m_pArchive->AddPredefinedGroup(2, tr("Dangerous Signals").toStdWString());
            m_pArchive->AddPredefinedGroup(3, tr("Suspicious Signals").toStdWString());
        }
    }
    catch (const std::exception& ex)
    {
        Prompt().Critical(this, AppName(), tr("Failed to load the archive!") + QString::fromUtf8(ex.what()));
    }

    QString error;
    CArchiveFile::LoadResult result = CArchiveFile::LoadResult::Partial;
    try
    {
        result = CArchiveFile::Load(*m_pArchive, m_strArchiveFile, &error);
    }
    catch (const std::exception& ex)
    {
        // Memory for a file too large to hold, or the library failing mid-way: the start goes on with
        // whatever loaded, and the file is one that did not load completely.
        if (!error.isEmpty())
            error += QLatin1Char('\n');
        error += QString::fromUtf8(ex.what());
    }
    if (result == CArchiveFile::LoadResult::Partial || result == CArchiveFile::LoadResult::Unreadable)
    {
        // What did not load is still in the file: keep a copy, and leave the file alone until the
        // operator changes the archive.
        m_bSaveHeld = true;
        m_bFileUnread = true;
        m_strSetAside = CArchiveFile::SetAside(m_strArchiveFile);
        QString text = tr("Failed to load the archive!") + QLatin1Char(' ') + error;
        if (!m_strSetAside.isEmpty())
            text += QLatin1Char('\n') +
                    tr("The file was copied to %1.").arg(QDir::toNativeSeparators(m_strSetAside));
        // A file that gave nothing leaves the archive empty: a backup that loads whole stands in for
        // it. What a file read in part gave stays the archive held.
        if (result == CArchiveFile::LoadResult::Unreadable)
            LoadBackup(&text);
        Prompt().Critical(this, AppName(), text);
    }
    // The tree shows whatever loaded, also after a failure.
    FillGroupsTree();
}

void CArchiveWindow::LoadBackup(QString* text)
{
    const QString backup = m_strArchiveFile + QStringLiteral(".bak");
    QString error;
    const CArchiveFile::LoadResult result = CArchiveFile::LoadWhole(*m_pArchive, backup, &error);
    if (result == CArchiveFile::LoadResult::Missing)
        return;
    if (result == CArchiveFile::LoadResult::Unreadable)
    {
        // Not taken, and no good copy: the saves to come replace it in turn, so what it holds is kept
        // aside as the file's is.
        const QString copy = CArchiveFile::SetAside(backup);
        qWarning() << "The signals archive's backup" << backup << "was not read:" << error
                   << (copy.isEmpty() ? QStringLiteral("(no copy could be kept)")
                                      : QStringLiteral("kept as ") + copy);
        return;
    }
    *text += QLatin1Char('\n') +
             tr("The archive was read from %1 instead of %2.")
                 .arg(QDir::toNativeSeparators(backup), QDir::toNativeSeparators(m_strArchiveFile));
    if (result == CArchiveFile::LoadResult::Complete)
    {
        // The archive held is the backup whole: the next save puts it in place of the file that gave
        // nothing, once that file is kept aside.
        m_bSaveHeld = m_strSetAside.isEmpty();
        return;
    }
    // Taken in part after all (memory ran out): the backup too now holds more than the library, and
    // is kept as a damaged file is.
    *text += QLatin1Char(' ') + error;
    const QString copy = CArchiveFile::SetAside(backup);
    if (!copy.isEmpty())
        *text += QLatin1Char('\n') + tr("The file was copied to %1.").arg(QDir::toNativeSeparators(copy));
}

void CArchiveWindow::FillGroupsTree()
{
    QTreeWidget* tree = m_ui->m_pGroupsTree;
    QTreeWidgetItem* all = tree->topLevelItem(0);
    QTreeWidgetItem* predefined = tree->topLevelItem(1);
    QTreeWidgetItem* user = tree->topLevelItem(2);
    all->setData(0, Qt::UserRole, kAllSignals);
    predefined->setData(0, Qt::UserRole, kPredefinedGroups);
    user->setData(0, Qt::UserRole, kUserGroups);
    try
    {
        qDeleteAll(predefined->takeChildren());
        qDeleteAll(user->takeChildren());
        if (m_pArchive)
        {
            for (const ARCHIVE_GROUP& group : m_pArchive->GetPredefinedGroups())
            {
                auto* item = new QTreeWidgetItem(predefined, {QString::fromStdWString(group.name)});
                item->setData(0, Qt::UserRole, group.id);
            }
            for (const ARCHIVE_GROUP& group : m_pArchive->GetUserGroups())
            {
                auto* item = new QTreeWidgetItem(user, {QString::fromStdWString(group.name)});
                item->setData(0, Qt::UserRole, group.id);
            }
        }
    }
    catch (const std::exception& ex)
    {
        ReportFailure(tr("Failed to fill the tree of groups!"), ex);
    }
    tree->expandAll();
}

bool CArchiveWindow::SelectGroup(int group)
{
    QTreeWidget* tree = m_ui->m_pGroupsTree;
    QTreeWidgetItem* all = tree->topLevelItem(0);
    if (group == kAllSignals)
    {
        tree->setCurrentItem(all);
        return true;
    }
    // The folders carry 0 and 3 as well: a stored value names the group item, never a folder.
    for (int top = 1; top < tree->topLevelItemCount(); ++top)
    {
        QTreeWidgetItem* folder = tree->topLevelItem(top);
        for (int i = 0; i < folder->childCount(); ++i)
        {
            if (ItemValue(folder->child(i)) == group)
            {
                tree->setCurrentItem(folder->child(i));
                return true;
            }
        }
    }
    return false;
}

QString CArchiveWindow::GroupName(int group)
{
    try
    {
        return QString::fromStdWString(m_pArchive->GetGroup(group).name);
    }
    catch (const std::out_of_range&)
    {
        // An unknown group id hides nothing: the entry shows with the id it carries.
        return QStringLiteral("#%1").arg(group);
    }
}

void CArchiveWindow::FillRow(QTreeWidgetItem* row, const ARCHIVE_SIGNAL_ENTRY& entry, const QString& yes)
{
    row->setText(
        0, QDateTime::fromSecsSinceEpoch(entry.Timestamp).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    row->setData(0, Qt::UserRole, entry.Index);
    row->setText(1, GroupName(entry.GroupIndex));
    row->setText(2, CUtils::FormatValue(entry.FreqPeak / 1000000.0, CUtils::KindFrequency, 4));
    row->setData(2, Qt::UserRole, entry.FreqPeak);
    row->setData(3, Qt::UserRole, entry.FreqEnd - entry.FreqBegin);
    row->setText(4, LevelText(entry.Level));
    row->setData(4, Qt::UserRole, entry.Level);
    row->setText(5, LevelText(entry.Excess));
    row->setData(5, Qt::UserRole, entry.Excess);
    row->setText(6, QString::fromStdWString(entry.Comment));
    row->setText(7, entry.RangeImageFile.empty() ? QString() : yes);
    row->setText(8, entry.DdcImageFile.empty() ? QString() : yes);
    row->setText(9, entry.DemodImageFile.empty() ? QString() : yes);
    row->setText(10, entry.SignalRecordingNo == -1 ? QString() : yes);
    row->setText(11, entry.SoundRecordingFile.empty() ? QString() : yes);
    row->setText(12, SourceName(entry.Source));
    for (int column : {2, 3, 4, 7, 8, 9, 10})
        row->setTextAlignment(column, Qt::AlignLeft);
}

void CArchiveWindow::FillContentTree(int group)
{
    QTreeWidget* list = m_ui->m_pContentTree;
    list->clear();
    m_nShownGroup = group;
    if (!m_pArchive)
        return;
    // Rows go in unsorted and are sorted once, by the column the operator chose.
    list->setSortingEnabled(false);
    try
    {
        std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
        m_pArchive->GetSignalsOfGroup(entries, group);
        const QString yes = tr("Yes");
        for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
        {
            auto* item = new CQDoubleTreeWidgetItem();
            FillRow(item, entry, yes);
            list->addTopLevelItem(item);
        }
        ShowCount();
    }
    catch (const std::exception& ex)
    {
        ReportFailure(tr("Failed to fill the list!"), ex);
    }
    list->setSortingEnabled(true);
}

void CArchiveWindow::UpdateContentTree()
{
    if (!m_pArchive)
        return;
    QTreeWidget* list = m_ui->m_pContentTree;
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    try
    {
        m_pArchive->GetSignalsOfGroup(entries, m_nShownGroup);
    }
    catch (const std::exception& ex)
    {
        ReportFailure(tr("Failed to fill the list!"), ex);
        return;
    }
    // The rows stay the operator's: selected, current and scrolled as they were. Only the entries the
    // list lacks get rows; a row whose entry left the group goes. The rows kept are not written again:
    // an entry shown here changes only through this window, which keeps its row in step.
    QHash<int, QTreeWidgetItem*> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.insert(ItemValue(list->topLevelItem(i)), list->topLevelItem(i));
    QList<QTreeWidgetItem*> added;
    const QString yes = tr("Yes");
    try
    {
        for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
        {
            if (rows.remove(entry.Index) > 0)
                continue;
            auto* item = new CQDoubleTreeWidgetItem();
            added.append(item);
            FillRow(item, entry, yes);
        }
    }
    catch (const std::exception& ex)
    {
        qDeleteAll(added);
        ReportFailure(tr("Failed to fill the list!"), ex);
        return;
    }
    // The row at the top of the view stays there, also when the sort puts new rows above it.
    QTreeWidgetItem* anchor = list->itemAt(0, 0);
    if (anchor != nullptr && rows.contains(ItemValue(anchor)))
        anchor = nullptr;
    const int anchorTop = anchor ? list->visualItemRect(anchor).top() : 0;
    qDeleteAll(rows);
    list->setSortingEnabled(false);
    list->addTopLevelItems(added);
    list->setSortingEnabled(true);
    if (anchor && list->visualItemRect(anchor).top() != anchorTop)
        list->scrollToItem(anchor, QAbstractItemView::PositionAtTop);
    ShowCount();
}

void CArchiveWindow::OnSignalsFiled()
{
    // The file first: whatever the list meets, what was filed is kept. Hidden, the window fills its
    // list when it is next shown.
    SaveArchive();
    if (!isHidden())
        UpdateContentTree();
}

void CArchiveWindow::ShowCount()
{
    m_ui->m_pCountLabel->setText(tr("%1 signals").arg(m_ui->m_pContentTree->topLevelItemCount()));
}

void CArchiveWindow::ReportFailure(const QString& message, const std::exception& ex)
{
    Prompt().Critical(this, AppName(), message + QLatin1Char(' ') + QString::fromUtf8(ex.what()));
}

void CArchiveWindow::ReportFailure(const std::exception& ex)
{
    Prompt().Critical(this, AppName(), QString::fromUtf8(ex.what()));
}

bool CArchiveWindow::SaveArchive()
{
    if (!m_pArchive)
        return false;
    // A damaged file without a copy aside is the only place that holds what did not load: it is set
    // aside now, or no save replaces it.
    if (m_bSaveHeld && m_strSetAside.isEmpty())
    {
        m_strSetAside = CArchiveFile::SetAside(m_strArchiveFile);
        if (m_strSetAside.isEmpty())
        {
            if (!m_bHeldSaveReported)
                Prompt().Critical(this, AppName(), tr("Failed to save the archive!"));
            m_bHeldSaveReported = true;
            return false;
        }
    }
    QString error;
    if (!WriteArchive(&error))
    {
        Prompt().Critical(this, AppName(), tr("Failed to save the archive!") + QLatin1Char(' ') + error);
        return false;
    }
    m_bSaveHeld = false;
    return true;
}

void CArchiveWindow::SaveUnlessHeld()
{
    if (m_bSaveHeld || !m_pArchive)
        return;
    QString error;
    if (!WriteArchive(&error))
        qWarning() << "The signals archive could not be written:" << error;
}

bool CArchiveWindow::WriteArchive(QString* error)
{
    if (!CArchiveFile::Save(
            *m_pArchive, m_strArchiveFile, error,
            m_bFileUnread ? CArchiveFile::Backup::Untouched : CArchiveFile::Backup::FromReplaced))
        return false;
    // The file is now one this window wrote, a good copy for the next save to keep.
    m_bFileUnread = false;
    return true;
}

void CArchiveWindow::setVisible(bool visible)
{
    if (visible)
    {
        if (QTreeWidgetItem* current = m_ui->m_pGroupsTree->currentItem())
            FillContentTree(ItemValue(current));
        SaveUnlessHeld();
    }
    CQDockWindow::setVisible(visible);
}

void CArchiveWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // The form puts its own "0 signals" back; the list still holds its rows.
        m_ui->retranslateUi(this);
        ShowCount();
        return;
    }
    CQDockWindow::changeEvent(event);
}

QMenu* CArchiveWindow::CreateGroupsMenu()
{
    QTreeWidget* tree = m_ui->m_pGroupsTree;
    if (tree->currentItem() == nullptr)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->addAction(tr("Add Group..."), this, &CArchiveWindow::OnAddGroupButton);
    if (CurrentUserGroup() != nullptr)
    {
        menu->addAction(tr("Rename Group..."), this, &CArchiveWindow::OnRenameGroupButton);
        menu->addAction(tr("Delete Group..."), this, &CArchiveWindow::OnDeleteGroupButton);
    }
    menu->addSeparator();
    menu->addAction(tr("Collapse All"), tree, &QTreeWidget::collapseAll);
    menu->addAction(tr("Expand All"), tree, &QTreeWidget::expandAll);
    return menu;
}

QMenu* CArchiveWindow::CreateContentMenu()
{
    ARCHIVE_SIGNAL_ENTRY entry;
    try
    {
        if (!m_pArchive || !CurrentEntry(&entry))
            return nullptr;
    }
    catch (const std::exception&)
    {
        // The row outlived its entry: there is nothing to act on.
        return nullptr;
    }
    auto* menu = new QMenu(this);
    if (m_ui->m_pContentTree->selectedItems().size() == 1)
    {
        menu->addAction(tr("Go To This Frequency..."), this, &CArchiveWindow::OnGotoFreqButton);
        if (entry.SignalRecordingNo != -1)
            menu->addAction(tr("View Signal Recording..."), this,
                            &CArchiveWindow::OnViewSignalRecordingButton);
        if (!entry.SoundRecordingFile.empty())
            menu->addAction(tr("Play Sound Recording..."), this, &CArchiveWindow::OnPlaySoundRecordingButton);
        if (!entry.RangeImageFile.empty() || !entry.DdcImageFile.empty() || !entry.DemodImageFile.empty())
            menu->addAction(tr("View Image..."), this, &CArchiveWindow::OnViewImageButton);
    }
    menu->addAction(tr("Set Comment..."), this, &CArchiveWindow::OnSetCommentButton);
    menu->addAction(tr("Delete..."), this, &CArchiveWindow::OnDeleteButton);
    menu->addAction(tr("Delete All..."), this, &CArchiveWindow::OnDeleteAllButton);
    menu->addSeparator();
    if (const QTreeWidgetItem* current = m_ui->m_pGroupsTree->currentItem())
    {
        const int currentGroup = ItemValue(current);
        QMenu* move = menu->addMenu(tr("Move To Group"));
        auto addGroups = [&](const std::vector<ARCHIVE_GROUP>& groups)
        {
            for (const ARCHIVE_GROUP& group : groups)
            {
                if (group.id == currentGroup)
                    continue;
                QAction* action = move->addAction(QString::fromStdWString(group.name), this,
                                                  &CArchiveWindow::OnMoveToGroup);
                action->setData(group.id);
            }
        };
        addGroups(m_pArchive->GetPredefinedGroups());
        if (!m_pArchive->GetUserGroups().empty())
        {
            move->addSeparator();
            addGroups(m_pArchive->GetUserGroups());
        }
    }
    return menu;
}

QTreeWidgetItem* CArchiveWindow::CurrentUserGroup() const
{
    QTreeWidgetItem* current = m_ui->m_pGroupsTree->currentItem();
    if (current == nullptr || current->parent() != m_ui->m_pGroupsTree->topLevelItem(2) ||
        ItemValue(current) <= kUserGroups)
        return nullptr;
    return current;
}

bool CArchiveWindow::CurrentEntry(ARCHIVE_SIGNAL_ENTRY* entry)
{
    const QTreeWidgetItem* row = m_ui->m_pContentTree->currentItem();
    if (row == nullptr || !m_pArchive)
        return false;
    *entry = m_pArchive->GetSignal(ItemValue(row));
    return true;
}
