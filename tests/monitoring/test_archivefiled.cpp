// Entries that other windows file while the archive window is open. Each filer (the views, the
// analysis, pulse, memory and monitoring-log windows) puts its entries into the library and asks the
// main window to save; the main window hands that on to the archive window. The list, its count and
// its web page then hold the entries of the group shown, and the operator's choice of group, selected
// rows, current row and scroll stay as they were.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "archivewindow.h"
#include "isignalsarchive.h"
#include "parameters.h"
#include "privatecore.h"
#include "scriptedprompt.h"
#include "ui_archivewindow.h"

namespace
{
constexpr int kAll = CArchiveWindow::kAllSignals;
constexpr int kLegal = 1;
constexpr int kDangerous = 2;

class ArchiveFiledTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_archive = m_core.Archive();
        m_archive->SetFolder(m_dir.path().toStdWString());
        m_window =
            std::make_unique<CArchiveWindow>(nullptr, m_archive, File("archive.xml"), m_core.Recorder());
        m_window->resize(743, 505);
    }

    QString File(const QString& name) const { return m_dir.filePath(name); }

    // An entry in the library, as a filer puts it there; its id. Later ids are later in time.
    int Add(int group, const QString& comment, double peakMHz = 100.0)
    {
        ARCHIVE_SIGNAL_ENTRY entry;
        entry.GroupIndex = group;
        entry.Comment = comment.toStdWString();
        entry.FreqPeak = peakMHz * 1e6;
        entry.FreqBegin = entry.FreqPeak - 1000.0;
        entry.FreqEnd = entry.FreqPeak + 1000.0;
        entry.Level = -1.0;
        entry.Excess = -1.0;
        entry.Timestamp = 1700000000 + m_next++;
        return m_archive->AddSignal(entry);
    }

    QTreeWidget* List() const { return m_window->Form().m_pContentTree; }
    QTreeWidget* Groups() const { return m_window->Form().m_pGroupsTree; }
    std::string Count() const { return m_window->Form().m_pCountLabel->text().toStdString(); }
    QTreeWidgetItem* GroupItem(int id) const
    {
        if (id == kAll)
            return Groups()->topLevelItem(0);
        for (int top = 1; top < 3; ++top)
            for (int i = 0; i < Groups()->topLevelItem(top)->childCount(); ++i)
                if (Groups()->topLevelItem(top)->child(i)->data(0, Qt::UserRole).toInt() == id)
                    return Groups()->topLevelItem(top)->child(i);
        return nullptr;
    }
    // Chooses the group as a click does.
    void Show(int group)
    {
        QTreeWidgetItem* item = GroupItem(group);
        ASSERT_NE(item, nullptr) << group;
        Groups()->setCurrentItem(item);
        m_window->OnGroupsTreeClicked(item, 0);
    }
    QTreeWidgetItem* Row(int id) const
    {
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            if (List()->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                return List()->topLevelItem(i);
        return nullptr;
    }
    static int Id(const QTreeWidgetItem* row) { return row ? row->data(0, Qt::UserRole).toInt() : -1; }
    // "0 2 5": the entry ids of the rows, in display order.
    std::string Ids() const
    {
        QStringList ids;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            ids << QString::number(Id(List()->topLevelItem(i)));
        return ids.join(QLatin1Char(' ')).toStdString();
    }
    // The ids of the selected rows, ascending.
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        for (const QTreeWidgetItem* row : List()->selectedItems())
            ids.push_back(Id(row));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The web page of the list, as "Save As HTML..." writes it.
    QByteArray Page(const QString& name)
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(File(name), QStringLiteral("Save Archive As Web page"));
        m_window->OnSaveButton();
        EXPECT_EQ(prompt.Pending(), 0u);
        QFile file(File(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray Stored() const
    {
        QFile file(File("archive.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    CPrivateCore m_core;
    ISignalsArchive* m_archive = nullptr;
    std::unique_ptr<CArchiveWindow> m_window;
    int m_next = 0;
};

struct ShownGroupCase
{
    const char* name;
    int shown;  // the group chosen with a click
    int keyed;  // the group the keys then moved the tree's current item to, or -2
    bool listsLegal;
    bool listsDangerous;
};

// The case by name in the test list and in failure messages.
void PrintTo(const ShownGroupCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArchiveFiledGroupTest : public ArchiveFiledTest, public ::testing::WithParamInterface<ShownGroupCase>
{
};

// Two entries filed, one into "Legal Signals" and one into "Dangerous Signals", while the window shows
// a group with one row the operator selected.
TEST_P(ArchiveFiledGroupTest, AnEntryOfTheShownGroupIsListedCountedAndOnThePageAtOnce)
{
    const ShownGroupCase& c = GetParam();
    const int legal = Add(kLegal, QStringLiteral("legal before"));
    const int dangerous = Add(kDangerous, QStringLiteral("dangerous before"));
    m_window->show();
    Show(c.shown);
    if (c.keyed != -2)
        Groups()->setCurrentItem(GroupItem(c.keyed));
    QTreeWidgetItem* const group = Groups()->currentItem();
    const int selected = c.shown == kDangerous ? dangerous : legal;
    ASSERT_NE(Row(selected), nullptr);
    List()->setCurrentItem(Row(selected));
    const QSignalSpy closes(m_window.get(), &CArchiveWindow::closeImages);

    const int filedLegal = Add(kLegal, QStringLiteral("filed legal"));
    const int filedDangerous = Add(kDangerous, QStringLiteral("filed dangerous"));
    m_window->OnSignalsFiled();

    std::vector<int> expected;
    if (c.listsLegal)
        expected.push_back(legal);
    if (c.listsDangerous)
        expected.push_back(dangerous);
    if (c.listsLegal)
        expected.push_back(filedLegal);
    if (c.listsDangerous)
        expected.push_back(filedDangerous);
    QStringList ids;
    for (int id : expected)
        ids << QString::number(id);
    EXPECT_EQ(Ids(), ids.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(Count(), std::to_string(expected.size()) + " signals");
    // The operator's choices stay: the group, the selected row, the current row. The views keep what
    // they show of the current entry.
    EXPECT_EQ(m_window->GetShownGroup(), c.shown);
    EXPECT_EQ(Groups()->currentItem(), group);
    EXPECT_EQ(SelectedIds(), std::vector<int>{selected});
    EXPECT_EQ(Id(List()->currentItem()), selected);
    EXPECT_EQ(closes.count(), 0);

    const QByteArray page = Page(QStringLiteral("page.html"));
    EXPECT_EQ(page.count("<TR>"), 1 + static_cast<int>(expected.size())) << page.toStdString();
    EXPECT_EQ(page.contains("filed legal"), c.listsLegal);
    EXPECT_EQ(page.contains("filed dangerous"), c.listsDangerous);
    // The file holds both, whatever the list shows.
    EXPECT_TRUE(Stored().contains("filed legal"));
    EXPECT_TRUE(Stored().contains("filed dangerous"));
}

INSTANTIATE_TEST_SUITE_P(
    Shown, ArchiveFiledGroupTest,
    ::testing::Values(ShownGroupCase{"AllSignals", kAll, -2, true, true},
                      ShownGroupCase{"TheLegalGroup", kLegal, -2, true, false},
                      ShownGroupCase{"TheDangerousGroup", kDangerous, -2, false, true},
                      // The keys move the tree's current item without choosing what the list shows.
                      ShownGroupCase{"TheLegalGroupWithTheKeysOnAnother", kLegal, kDangerous, true, false}),
    [](const ::testing::TestParamInfo<ShownGroupCase>& info) { return std::string(info.param.name); });

// A long list scrolled to its middle, several rows selected: the filed entries join it, and the rows in
// view stay in view, also when the order the operator chose puts the new rows above them.
TEST_F(ArchiveFiledTest, TheRowsInViewAndTheSelectionStayWhereverTheSortPutsNewRows)
{
    for (int i = 0; i < 80; ++i)
        Add(kLegal, QStringLiteral("row %1").arg(i), 100.0 + i);
    m_window->show();
    Show(kLegal);
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
    {
        SCOPED_TRACE(order == Qt::AscendingOrder ? "oldest first" : "newest first");
        List()->sortByColumn(0, order);
        List()->clearSelection();
        QTreeWidgetItem* top = List()->topLevelItem(30);
        List()->scrollToItem(top, QAbstractItemView::PositionAtTop);
        ASSERT_EQ(Id(List()->itemAt(0, 0)), Id(top));
        ASSERT_GT(List()->verticalScrollBar()->value(), 0);
        List()->setCurrentItem(List()->topLevelItem(33));
        List()->topLevelItem(35)->setSelected(true);
        const std::vector<int> selected = SelectedIds();
        const int current = Id(List()->currentItem());
        const int rows = List()->topLevelItemCount();

        const int filed = Add(kLegal, QStringLiteral("filed"), 50.0);
        Add(kDangerous, QStringLiteral("elsewhere"));
        m_window->OnSignalsFiled();

        ASSERT_EQ(List()->topLevelItemCount(), rows + 1);
        EXPECT_EQ(Count(), std::to_string(rows + 1) + " signals");
        const int last = order == Qt::AscendingOrder ? rows : 0;
        EXPECT_EQ(Id(List()->topLevelItem(last)), filed);
        EXPECT_EQ(Id(List()->itemAt(0, 0)), Id(top));
        EXPECT_EQ(SelectedIds(), selected);
        EXPECT_EQ(Id(List()->currentItem()), current);
    }
}

// Hidden, the window lists nothing new until it is shown; shown, it lists everything filed meanwhile.
// The file takes each entry as it is filed either way.
TEST_F(ArchiveFiledTest, WhatWasFiledWhileTheWindowWasHiddenIsListedWhenItIsShown)
{
    const int before = Add(kLegal, QStringLiteral("before"));
    m_window->show();
    Show(kLegal);
    m_window->hide();
    const int filed = Add(kLegal, QStringLiteral("filed hidden"));
    Add(kDangerous, QStringLiteral("elsewhere"));
    m_window->OnSignalsFiled();
    EXPECT_TRUE(Stored().contains("filed hidden"));
    m_window->show();
    EXPECT_EQ(Ids(), QStringLiteral("%1 %2").arg(before).arg(filed).toStdString());
    EXPECT_EQ(Count(), "2 signals");

    // Never shown since its start, on the group it showed when the program last ended: the first show
    // lists what was filed after the start.
    m_window.reset();
    // The library keeps its entries over the restart; the file would only load them a second time.
    QFile::remove(File("archive.xml"));
    QFile::remove(File("archive.xml.bak"));
    const int late = Add(kLegal, QStringLiteral("late"));
    m_window = std::make_unique<CArchiveWindow>(nullptr, m_archive, File("archive.xml"), m_core.Recorder());
    ASSERT_EQ(m_window->GetShownGroup(), kLegal);
    const int later = Add(kLegal, QStringLiteral("later"));
    m_window->OnSignalsFiled();
    m_window->show();
    EXPECT_EQ(Ids(), QStringLiteral("%1 %2 %3 %4").arg(before).arg(filed).arg(late).arg(later).toStdString());
}

// A row whose entry no longer is in the shown group (deleted or moved by the library directly) goes at
// the next filing: the list offers nothing on an entry that is not there. Its current row going is a
// change of the current entry, which the views hear of.
TEST_F(ArchiveFiledTest, ARowWhoseEntryLeftTheGroupGoesAtTheNextFiling)
{
    const int kept = Add(kLegal, QStringLiteral("kept"));
    const int deleted = Add(kLegal, QStringLiteral("deleted"));
    const int moved = Add(kLegal, QStringLiteral("moved"));
    m_window->show();
    Show(kLegal);
    List()->setCurrentItem(Row(deleted));
    Row(kept)->setSelected(true);
    const QSignalSpy closes(m_window.get(), &CArchiveWindow::closeImages);
    m_archive->DeleteSignal(deleted);
    m_archive->SetSignalGroup(moved, kDangerous);
    const int filed = Add(kLegal, QStringLiteral("filed"));
    m_window->OnSignalsFiled();
    EXPECT_EQ(Ids(), QStringLiteral("%1 %2").arg(kept).arg(filed).toStdString());
    EXPECT_EQ(Count(), "2 signals");
    EXPECT_EQ(SelectedIds(), std::vector<int>{kept});
    EXPECT_GE(closes.count(), 1);
}
}  // namespace
