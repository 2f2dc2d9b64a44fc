// The archive window's web page: the list as shown, byte for byte, through the real window over a
// real library archive, written into a temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "archivewindow.h"
#include "failingwrites.h"
#include "htmlreport.h"
#include "isignalsarchive.h"
#include "parameters.h"
#include "privatecore.h"
#include "scriptedprompt.h"
#include "shortdisk.h"
#include "ui_archivewindow.h"

namespace
{
// The page opens with lines ending in CR LF, and the table starts straight after the heading.
const QByteArray kHead =
    "<html>\r\n<head>\r\n<title>Signals Archive</title>\r\n</head>\r\n<h1>Signals Archive</h1>\r\n"
    "<table border=1 cellspacing=0>";
// Thirteen columns; the fourth has an empty heading.
const QByteArray kHeader =
    "<TR><TD align=middle>Date</TD><TD align=middle>Group</TD><TD align=middle>Frequency</TD>"
    "<TD align=middle></TD><TD align=middle>Level</TD><TD align=middle>Excess</TD>"
    "<TD align=middle>Comment</TD><TD align=middle>Range Image</TD><TD align=middle>IF Image</TD>"
    "<TD align=middle>Demod Image</TD><TD align=middle>Signal Recording</TD>"
    "<TD align=middle>Sound Recording</TD><TD align=middle>Source</TD></TR>\r\n";
// The page ends with no line break after the table.
const QByteArray kTail = "</table></html>";

// The same setup as the operations tests, with a fixed time zone.
class ArchiveReportTest : public ::testing::Test
{
protected:
    static void SetUpProcessState()
    {
        // The dates of the rows are local time.
        qputenv("TZ", "UTC");
        // TZ is set to UTC so the dates printed in local time read the same on every machine;
        // tzset makes the C library pick up the new value.
        tzset();
    }
    void SetUp() override
    {
        SetUpProcessState();
        m_archive = m_core.Archive();
        m_archive->SetFolder(m_dir.path().toStdWString());
        m_window = std::make_unique<CArchiveWindow>(nullptr, m_archive, m_dir.filePath("archive.xml"),
                                                    m_core.Recorder());
    }
    void Add(int group, double peakHz, const std::wstring& comment, int source)
    {
        ARCHIVE_SIGNAL_ENTRY entry;
        entry.GroupIndex = group;
        // Entries differ in time by their source: source 2 is two seconds after source 0.
        entry.Timestamp = 1700000000 + source;
        entry.FreqPeak = peakHz;
        // Only source 0 has a level, printed as "-50.0 dBm"; -1 reads as "n/a".
        entry.Level = source == 0 ? -50.0 : -1.0;
        entry.Excess = -1.0;
        entry.Comment = comment;
        entry.Source = source;
        // Source 2 adds a range image and a sound recording, which show as "Yes" in their columns.
        if (source == 2)
        {
            entry.RangeImageFile = L"a_rsd.img";
            entry.SoundRecordingFile = L"a.wav";
        }
        m_archive->AddSignal(entry);
    }
    void ShowGroup(int group)
    {
        QTreeWidget* tree = m_window->Form().m_pGroupsTree;
        // Only the predefined groups, under top-level item 1, are searched; a group not found
        // leaves the list as it was.
        QTreeWidgetItem* predefined = tree->topLevelItem(1);
        for (int i = 0; i < predefined->childCount(); ++i)
            if (predefined->child(i)->data(0, Qt::UserRole).toInt() == group)
                m_window->OnGroupsTreeClicked(predefined->child(i), 0);
    }
    QByteArray Save(const QString& path)
    {
        CScriptedPrompt prompt;
        // Answers the save dialog with that path; the first thing asked is expected to carry the
        // web-page filter.
        prompt.AnswerSaveFile(path, QStringLiteral("Save Archive As Web page"));
        m_window->OnSaveButton();
        EXPECT_EQ(prompt.Asked().at(0).text, QStringLiteral("Web pages (*.htm *.html)"));
        QFile file(path);
        // Returns the written page, or an empty array when nothing was written.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // "none" marks a folder that was never stored.
    QString Stored() const { return g_Parameters.GetString("FilePaths", "ArchiveSave", "none"); }

    QTemporaryDir m_dir;
    CPrivateCore m_core;
    ISignalsArchive* m_archive = nullptr;
    std::unique_ptr<CArchiveWindow> m_window;
};

TEST_F(ArchiveReportTest, ThePageHoldsTheRowsAsShownInTheirOrder)
{
    Add(1, 433.92e6, L"ping", 0);
    Add(2, 1e9, L"elsewhere", 1);
    Add(1, 100e6, L"", 2);
    m_window->setVisible(true);
    // Group 1 shows the entries of sources 0 and 2; the entry of group 2 is left out.
    ShowGroup(1);
    // Sorting by frequency puts 100 MHz before 433.92 MHz, and the page has to follow that order.
    m_window->Form().m_pContentTree->sortByColumn(2, Qt::AscendingOrder);
    const QString path = m_dir.filePath("page.html");
    const QByteArray page = Save(path);
    // 1700000002 seconds is 22:13:22 UTC on 14.11.2023, and 1700000000 is 22:13:20; the source
    // prints as "Monitoring mode" for 2 and "Normal mode" for 0.
    const QByteArray rows =
        "<TR><TD align=middle>14.11.2023 22:13:22</TD><TD align=middle>Legal Signals</TD>"
        "<TD align=middle>100.00 MHz</TD><TD align=middle></TD><TD align=middle>n/a</TD>"
        "<TD align=middle>n/a</TD><TD align=middle></TD><TD align=middle>Yes</TD><TD align=middle></TD>"
        "<TD align=middle></TD><TD align=middle></TD><TD align=middle>Yes</TD>"
        "<TD align=middle>Monitoring mode</TD></TR>\r\n"
        "<TR><TD align=middle>14.11.2023 22:13:20</TD><TD align=middle>Legal Signals</TD>"
        "<TD align=middle>433.92 MHz</TD><TD align=middle></TD><TD align=middle>-50.0 dBm</TD>"
        "<TD align=middle>n/a</TD><TD align=middle>ping</TD><TD align=middle></TD><TD align=middle></TD>"
        "<TD align=middle></TD><TD align=middle></TD><TD align=middle></TD>"
        "<TD align=middle>Normal mode</TD></TR>\r\n";
    EXPECT_EQ(page.toStdString(), (kHead + kHeader + rows + kTail).toStdString());
    // A save that succeeds stores the page's folder.
    EXPECT_EQ(Stored(), m_dir.path());

    // An empty list: the header row alone.
    ShowGroup(3);
    EXPECT_EQ(Save(m_dir.filePath("empty.htm")), kHead + kHeader + kTail);
}

TEST_F(ArchiveReportTest, MarkupAndTextBeyondAsciiAreEscaped)
{
    // Markup characters become entities, and each character beyond ASCII becomes a decimal
    // reference to its code point: U+041F gives &#1055;, and U+00E9 gives &#233;.
    Add(0, 1e6, L"a<&>b \u041F\u0443\u0441\u043A \u00E9", 5);
    m_window->setVisible(true);
    const QByteArray page = Save(m_dir.filePath("page.html"));
    EXPECT_TRUE(page.contains("<TD align=middle>a&lt;&amp;&gt;b &#1055;&#1091;&#1089;&#1082; &#233;</TD>"))
        << page.toStdString();
    // Every byte of the page is ASCII.
    for (const char c : page)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80u);

    // Titles go the same way, and a first cell may carry a colour.
    CHtmlReport report(QString::fromUtf8("Архив <1>"));
    // The colour goes into the first cell as a bgcolor attribute; the other cells stay plain.
    report.AddRow({"x", "y"}, "#ff0000");
    EXPECT_EQ(
        report.ToBytes(),
        "<html>\r\n<head>\r\n<title>&#1040;&#1088;&#1093;&#1080;&#1074; &lt;1&gt;</title>\r\n</head>\r\n"
        "<h1>&#1040;&#1088;&#1093;&#1080;&#1074; &lt;1&gt;</h1>\r\n<table border=1 cellspacing=0>"
        "<TR><TD align=middle bgcolor=#ff0000>x</TD><TD align=middle>y</TD></TR>\r\n</table></html>");
}

TEST_F(ArchiveReportTest, CancelAndFailuresStoreNoFolder)
{
    Add(0, 1e6, L"", 0);
    m_window->setVisible(true);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("before"));
    // The stored folder exists, so it is proposed as it stands.
    g_Parameters.SetString("FilePaths", "ArchiveSave", m_dir.filePath("before"));
    {
        CScriptedPrompt prompt;
        // An empty path cancels the save.
        prompt.AnswerSaveFile(QString());
        m_window->OnSaveButton();
        ASSERT_EQ(prompt.Asked().size(), 1u);
        // The dialog starts in the stored folder.
        EXPECT_EQ(prompt.Asked()[0].initial, m_dir.filePath("before"));
    }
    EXPECT_EQ(Stored(), m_dir.filePath("before"));

    // A folder that does not exist, and a write that breaks off as on a full disk.
    for (const bool failWrite : {false, true})
    {
        SCOPED_TRACE(failWrite);
        // One pass uses a subfolder that does not exist; the other uses a writable path with
        // writes made to fail before the page is committed.
        const QString path = failWrite ? m_dir.filePath("full.html") : m_dir.filePath("missing/page.html");
        std::unique_ptr<CFailingWrites> failing(failWrite ? new CFailingWrites(CHtmlReport::s_pBeforeCommit)
                                                          : nullptr);
        CScriptedPrompt prompt;
        // The warning text ends with a space.
        prompt.AnswerSaveFile(path).Answer(QMessageBox::Ok, QStringLiteral("Error saving the archive! "));
        m_window->OnSaveButton();
        EXPECT_EQ(prompt.Asked().back().icon, QMessageBox::Warning);
        // A failure leaves no file behind and keeps the folder stored earlier.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(Stored(), m_dir.filePath("before"));
    }
}

// "Save As HTML..." over a page already there, on a disk with room for all but the page's last byte.
TEST_F(ArchiveReportTest, APageThatCannotAllReachTheDiskIsReportedAndTheEarlierPageKept)
{
    Add(0, 1e6, L"carrier", 0);
    m_window->setVisible(true);
    const QString path = m_dir.filePath("existing.html");
    // Each save clicks the real button; the warning is queued only when the disk is short, and
    // every queued answer has to be used.
    auto save = [&](bool shortDisk)
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path);
        if (shortDisk)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("Error saving the archive! "));
        m_window->Form().m_pSaveButton->click();
        EXPECT_EQ(prompt.Pending(), 0u);
        if (shortDisk && !prompt.Asked().empty())
        {
            EXPECT_EQ(prompt.Asked().back().icon, QMessageBox::Warning);
        }
    };
    // The page already on disk is the text given here.
    ExpectShortDiskKeepsEarlierFile(path, "<html>the earlier page</html>", save);
}

TEST_F(ArchiveReportTest, AFolderSinceRemovedIsNotProposedAsAFileName)
{
    // The folder of the last page is gone: the home folder is proposed, not the folder's name as a
    // file in its parent (an immediate Save would write "<folder>.htm" there).
    m_window->setVisible(true);
    // The stored folder was never made, so it does not exist.
    g_Parameters.SetString("FilePaths", "ArchiveSave", m_dir.filePath("gone"));
    CScriptedPrompt prompt;
    prompt.AnswerSaveFile(QString(), QStringLiteral("Save Archive As Web page"));
    m_window->OnSaveButton();
    ASSERT_EQ(prompt.Asked().size(), 1u);
    // The home folder is proposed instead of the missing one.
    EXPECT_EQ(prompt.Asked()[0].initial.toStdString(), QDir::homePath().toStdString());
    // Cancelling leaves the stored value untouched, even though it names a missing folder.
    EXPECT_EQ(Stored(), m_dir.filePath("gone"));
}
}  // namespace
