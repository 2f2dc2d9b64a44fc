// The device-memory window on its form. Transfers run through the real device thread's Step against
// scripted analyser replies (tests/common/analysercore.h) put behind g_DeviceThread.m_pKelthar; the
// window's timer slot is driven directly.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "analysercore.h"
#include "devicethread.h"
#include "failingwrites.h"
#include "filesizelimit.h"
#include "globals.h"
#include "isignalsarchive.h"
#include "label.h"
#include "memorydirectory.h"
#include "memoryfixture.h"
#include "memorywindow.h"
#include "memorywindowtest.h"
#include "parameters.h"
#include "scriptedprompt.h"

namespace
{
// Each row decodes a built image and compares all five directory fields. In the first row, two
// spectrograms of 1024 bytes from offset 512 put the analyses at 512 + 2 * 1024 = 2560, and the
// pattern follows 4608 bytes later at 7168.
TEST(MemoryDirectory, DecodesTheRegionOffsets)
{
    // The five expected numbers line up with the fields compared below, in the same order. The
    // arithmetic of every row agrees with that reading.
    struct Case
    {
        const char* name;
        QByteArray image;
        MEMORY_DIRECTORY expected;
    } cases[] = {
        {"two records, manual analysis, pattern",
         Image(512, {{0, 2}, {9, 1}, {12, 1}}),
         {2, 0, 512, 2560, 7168}},
        {"three analyses and a pattern", Image(512, {{5, 3}, {12, 1}}), {0, 3, 0, 512, 18944}},
        {"no pattern flag", Image(512, {{0, 1}, {5, 1}}), {1, 1, 512, 1536, 0}},
        {"empty directory", Image(512, {}), {0, 0, 0, 0, 0}},
        {"empty image", QByteArray(), {0, 0, 0, 0, 0}},
        {"counts beyond seven bits are clamped",
         Image(16, {{0, 200}, {12, 1}}),
         {127, 0, 512, 0, 512 + 1024 * 127}},
        {"both counts beyond seven bits",
         Image(16, {{0, 200}, {5, 255}, {12, 1}}),
         {127, 127, 512, 512 + 1024 * 127, 512 + 1024 * 127 + 4608 * 128}},
    };
    // Both the empty directory and an empty QByteArray decode to all zeros, so Decode returns a
    // result without raising an error on no input. In the clamp rows, 200 and 255 come back as
    // 127, and the offsets are still computed from the clamped counts although the image holds
    // only 16 bytes.
    for (const Case& c : cases)
    {
        // SCOPED_TRACE tags every failure in this iteration with the row's name, since the loop
        // alone gives no hint which row failed.
        SCOPED_TRACE(c.name);
        const MEMORY_DIRECTORY d = CMemoryDirectory::Decode(c.image);
        EXPECT_EQ(d.spectrogramCount, c.expected.spectrogramCount);
        EXPECT_EQ(d.analysisCount, c.expected.analysisCount);
        EXPECT_EQ(d.spectrogramOffset, c.expected.spectrogramOffset);
        EXPECT_EQ(d.analysisOffset, c.expected.analysisOffset);
        EXPECT_EQ(d.patternOffset, c.expected.patternOffset);
    }
}

// The form is checked object by object against names, classes and captions, then for the
// properties of the progress bar, tabs, splitter and trees. Last comes a language change, which
// must put the captions back.
TEST_F(MemoryWindowTest, FormCarriesEveryObjectWithItsCaption)
{
    CMemoryWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("CMemoryWindow"));
    EXPECT_EQ(window.GetSettingsName(), QStringLiteral("MemoryWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Internal Memory of the Morvik"));
    EXPECT_EQ(window.size(), QSize(750, 500));
    EXPECT_TRUE(window.isFloating());
    EXPECT_EQ(window.allowedAreas(), Qt::NoDockWidgetArea);
    struct Object
    {
        const char* name;
        const char* className;
        const char* text;  // caption of buttons and labels; null: not checked
    } objects[] = {
        {"m_pDownloadButton", "QPushButton", "Download from Morvik"},
        {"m_pSaveButton", "QPushButton", "Save..."},
        {"m_pLoadButton", "QPushButton", "Load..."},
        {"m_pUploadButton", "QPushButton", "Upload the pattern to Morvik"},
        {"m_pProgressBar", "QProgressBar", nullptr},
        {"m_pCancelButton", "QPushButton", "Cancel"},
        {"m_pTabWidget", "QTabWidget", nullptr},
        {"m_pSplitter", "QSplitter", nullptr},
        {"label", "QLabel", "List of Analysis"},
        {"m_pGroupsTree", "QTreeWidget", nullptr},
        {"label_2", "QLabel", "List of signals in selected analysis"},
        {"m_pCountLabel", "QLabel", "0 signals"},
        {"m_pContentTree", "QTreeWidget", nullptr},
        {"m_pDataTree", "QTreeWidget", nullptr},
        {"m_pGraphLabel", "CLabel", ""},
        {"m_pGraphLabelL", "QLabel", ""},
        {"m_pGraphLabelBand", "QLabel", ""},
        {"m_pGraphLabelR", "QLabel", ""},
        {"m_pGraphLabelT", "QLabel", ""},
        {"m_pGraphLabelMAX_2", "QLabel", ""},
        {"m_pGraphLabelMAX", "QLabel", ""},
        {"m_pGraphLabelB", "QLabel", ""},
        {"m_pPatternLabel", "CLabel", ""},
        {"m_pPatternLabelT", "QLabel", ""},
        {"m_pPatternLabelMAX_2", "QLabel", ""},
        {"m_pPatternLabelMAX", "QLabel", ""},
        {"m_pPatternLabelB", "QLabel", ""},
        {"m_pPatternLabelL", "QLabel", ""},
        {"m_pPatternLabelR", "QLabel", ""},
    };
    // findChild searches all descendants by object name. A missing object ends the whole test at
    // once, because ASSERT returns from the test body. Rows with a null text skip the caption
    // check, while an empty string demands an empty caption.
    for (const Object& o : objects)
    {
        SCOPED_TRACE(o.name);
        QWidget* widget = window.findChild<QWidget*>(QLatin1String(o.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(o.className));
        if (o.text == nullptr)
            continue;
        // Reading the generic "text" property compares buttons and labels alike without casts. A
        // widget without that property gives an invalid QVariant whose string is empty.
        const QVariant text = widget->property("text");
        EXPECT_EQ(text.toString(), QString::fromLatin1(o.text));
    }
    // ui is the form object generated for this window; from here on the widgets are read through
    // it.
    const Ui::CMemoryWindowClass& ui = window.ui;
    EXPECT_EQ(ui.m_pProgressBar->minimum(), 0);
    EXPECT_EQ(ui.m_pProgressBar->maximum(), 100);
    // Index 2 is the "Pattern" tab, as the tab texts below show, so the window opens on the
    // pattern view.
    EXPECT_EQ(ui.m_pTabWidget->currentIndex(), 2);
    EXPECT_TRUE(ui.m_pTabWidget->documentMode());
    EXPECT_EQ(ui.m_pTabWidget->iconSize(), QSize(24, 24));
    EXPECT_EQ(ui.m_pTabWidget->elideMode(), Qt::ElideRight);
    ASSERT_EQ(ui.m_pTabWidget->count(), 3);
    EXPECT_EQ(ui.m_pTabWidget->tabText(0), QStringLiteral("Analysis List"));
    EXPECT_EQ(ui.m_pTabWidget->tabText(1), QStringLiteral("Spectrograms"));
    EXPECT_EQ(ui.m_pTabWidget->tabText(2), QStringLiteral("Pattern"));
    EXPECT_EQ(ui.m_pSplitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(ui.m_pSplitter->count(), 2);
    // The fifth header is empty, which gives the content tree an unnamed last column.
    const char* headers[] = {"Frequency, MHz", "Band", "Level, dBm", "Excess, dBm", ""};
    ASSERT_EQ(ui.m_pContentTree->columnCount(), 5);
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(ui.m_pContentTree->headerItem()->text(column), QString::fromLatin1(headers[column]));
    EXPECT_EQ(ui.m_pContentTree->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(ui.m_pContentTree->rootIsDecorated());
    EXPECT_FALSE(ui.m_pContentTree->isSortingEnabled());
    EXPECT_FALSE(ui.m_pContentTree->itemsExpandable());
    EXPECT_EQ(ui.m_pContentTree->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(ui.m_pGroupsTree->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_EQ(ui.m_pDataTree->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_TRUE(ui.m_pGroupsTree->isAnimated());
    // With CustomContextMenu, each tree only emits customContextMenuRequested, so its menus come
    // from handlers rather than from actions added to the widget.
    for (QTreeWidget* tree : {ui.m_pContentTree, ui.m_pGroupsTree, ui.m_pDataTree})
        EXPECT_EQ(tree->contextMenuPolicy(), Qt::CustomContextMenu) << tree->objectName().toStdString();

    // A language change puts the form's captions back, and the count stays the list's.
    ui.m_pDownloadButton->setText(QStringLiteral("x"));
    // Both the button caption and the title are spoiled before the event, so the checks after it
    // pass only if the LanguageChange handling sets them again.
    window.setWindowTitle(QStringLiteral("x"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(ui.m_pDownloadButton->text(), QStringLiteral("Download from Morvik"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Internal Memory of the Morvik"));
}

// The first window, inside the block, writes its defaults and, when it is destroyed at the block's
// end, the widths and splitter state it has then. The second window reads them back.
TEST_F(MemoryWindowTest, ColumnWidthsAndSplitterAreKept)
{
    // Absent widths are written as 100; a stored width below 50 comes back as 50.
    {
        CMemoryWindow window;
        for (int column = 0; column < 5; ++column)
        {
            // With no stored widths, each column reads back the default 100, both from the
            // parameters and from the tree.
            EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("MemoryWindow"),
                                          QStringLiteral("Column%1").arg(column), 0),
                      100);
            EXPECT_EQ(window.ui.m_pContentTree->columnWidth(column), 100);
        }
        const QList<int> sizes = window.ui.m_pSplitter->sizes();
        ASSERT_EQ(sizes.size(), 2);
        // Without a stored splitter state, the left pane is the smaller one.
        EXPECT_LT(sizes[0], sizes[1]);
        window.ui.m_pContentTree->setColumnWidth(2, 140);
        window.ui.m_pSplitter->setSizes({300, 400});
    }
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("MemoryWindow"), QStringLiteral("Column2"), 0), 140);
    EXPECT_FALSE(
        g_Parameters.GetString(QStringLiteral("MemoryWindow"), QStringLiteral("SplitterState"), QString())
            .isEmpty());
    // 30 is below the floor, so the next window must widen column 3 to 50, while column 2 keeps
    // its stored 140.
    g_Parameters.SetInt(QStringLiteral("MemoryWindow"), QStringLiteral("Column3"), 30);
    CMemoryWindow window;
    EXPECT_EQ(window.ui.m_pContentTree->columnWidth(2), 140);
    EXPECT_EQ(window.ui.m_pContentTree->columnWidth(3), 50);
    // Restored in proportion, not as the default quarter.
    const QList<int> sizes = window.ui.m_pSplitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The sizes {300, 400} come back in their 3:4 ratio rather than as fixed pixels. For example,
    // 300 * 4 / 3 = 400; a tolerance of 4 pixels allows for rounding.
    EXPECT_NEAR(sizes[0] * 4.0 / 3.0, sizes[1], 4.0);
}

// Mode 1 while the window is visible holds the device loop's acquisition, and mode 0 after hiding
// resumes it. Showing and hiding alone drive the mode here.
TEST_F(MemoryWindowTest, ShowingHoldsAcquisitionAndHidingResumesIt)
{
    CMemoryWindow window;
    window.setVisible(true);
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 1);
    window.setVisible(false);
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 0);
}

// A full download of 8 pages with the timer slot called by hand. RunTransfer steps the device
// thread up to the given number of pages and returns how many it moved; each tick turns the
// counters into progress until the last tick ends the transfer.
TEST_F(MemoryWindowTest, DownloadRunsToCompletion)
{
    constexpr int kPages = 8;
    CAnalyserMemory memory(AnalyserImage(kPages, 3));
    // Every command the device thread's steps send is answered from this analyser memory.
    m_core->exchange = memory.Exchange();
    CMemoryWindow window;
    window.setVisible(true);
    // The flag is set beforehand so the checks below can show that starting a download clears it.
    g_DeviceThread.m_bPatternFileLoaded = 1;
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnDownloadButton();
    }
    // Starting a download sets mode 2, clears the upload flag, zeroes both counters and the
    // origin, and starts the timer. It also disables the four file and transfer buttons.
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 2);
    EXPECT_FALSE(g_DeviceThread.m_bMemoryUpload.load());
    EXPECT_EQ(g_DeviceThread.m_nMemoryDone.load(), 0);
    EXPECT_EQ(g_DeviceThread.m_nMemoryTotal.load(), 0);
    EXPECT_EQ(g_DeviceThread.m_bPatternFileLoaded, 0);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 0);
    EXPECT_TRUE(window.IsTransferTimerActive());
    for (QPushButton* button : {window.ui.m_pDownloadButton, window.ui.m_pUploadButton,
                                window.ui.m_pLoadButton, window.ui.m_pSaveButton})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();

    // Before any step, m_nMemoryTotal is still 0, and the tick must leave the bar at 0.
    window.OnTimer();  // no page count yet
    EXPECT_EQ(window.ui.m_pProgressBar->value(), 0);
    ASSERT_EQ(RunTransfer(6), 6);
    window.OnTimer();
    // 6 of 8 pages gives 6 * 100 / 8 = 75.
    EXPECT_EQ(window.ui.m_pProgressBar->value(), 75);
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 2);
    // The shown image stays the 512 zero bytes it had before the transfer. Received pages only
    // reach m_MemoryImage when the transfer completes.
    EXPECT_EQ(g_DeviceThread.m_MemoryImage, QByteArray(512, '\0')) << "the shown image changed mid-transfer";

    // Only 2 of the 8 pages remain, so a request for 10 steps moves just 2.
    ASSERT_EQ(RunTransfer(10), 2);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kDone);
        // The tick after the last page raises the completion box, answered Ok here, and then
        // installs the image.
        window.OnTimer();
    }
    EXPECT_EQ(g_DeviceThread.m_MemoryImage, memory.image);
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 1);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 1);
    EXPECT_EQ(window.ui.m_pProgressBar->value(), 100);
    EXPECT_FALSE(window.IsTransferTimerActive());
    EXPECT_TRUE(window.ui.m_pDownloadButton->isEnabled());
    // The counts and offsets come from decoding the new image. The pattern offset 1536 equals 512
    // + 1024 for its one spectrogram.
    EXPECT_EQ(g_DeviceThread.m_nSpectrogramCount, 1);
    EXPECT_EQ(g_DeviceThread.m_nPatternOffset, 1536);
    // The views are rebuilt from the downloaded image.
    ASSERT_EQ(window.ui.m_pDataTree->topLevelItemCount(), 1);
    EXPECT_EQ(window.ui.m_pDataTree->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(window.ui.m_pPatternLabelL->text(), QStringLiteral("30 MHz"));

    // Just downloaded: no upload of it.
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("just has been downloaded"));
        // Origin 1 marks the image as freshly downloaded, and sending it back is refused with a
        // box.
        window.OnUploadButton();
    }
    // Unsaved data: a No keeps everything.
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::No, kUnsavedDownload);
        // With origin 1 nothing has been saved, so a new download first asks about the unsaved
        // data. No aborts before any transfer starts, as the mode, origin and image below show.
        window.OnDownloadButton();
    }
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 1);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 1);
    EXPECT_EQ(g_DeviceThread.m_MemoryImage, memory.image);
}

// A file load sets the pattern offset and the loaded flag, which an upload requires. The upload
// then writes kUploadPages pages, and the analyser memory records their headers and payload.
TEST_F(MemoryWindowTest, UploadSendsThePatternOfTheLoadedFile)
{
    CMemoryWindow window;
    window.setVisible(true);
    const QByteArray image = memoryfixture::Image();
    LoadFile(window, image);
    // The pattern offset decoded from the fixture must be in place before an upload can send from
    // it.
    ASSERT_EQ(g_DeviceThread.m_nPatternOffset, memoryfixture::kPattern);
    ASSERT_EQ(g_DeviceThread.m_bPatternFileLoaded, 1);

    // An empty analyser memory is enough, because an upload only writes and CAnalyserMemory
    // records each write.
    CAnalyserMemory memory{QByteArray()};
    m_core->exchange = memory.Exchange();
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnUploadButton();
    }
    // This upload runs exactly kUploadPages pages, and RunTransfer stops there even with 10000
    // steps allowed.
    EXPECT_EQ(RunTransfer(10000), CMemoryWindow::kUploadPages);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kDone);
        window.OnTimer();
    }
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 1);
    // Unlike a download, a finished upload leaves m_nMemoryOrigin at the 0 that the load set.
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 0) << "an upload leaves the origin";
    ASSERT_EQ(memory.uploadHeaders.size(), static_cast<size_t>(CMemoryWindow::kUploadPages));
    int badHeaders = 0;
    // Mismatches are summed and checked once, so wrong headers give a single failure instead of
    // one per page.
    for (int page = 0; page < CMemoryWindow::kUploadPages; ++page)
    {
        // Command bytes 63..73: the sync bytes, the write code, image byte 14, page and count big-endian.
        const std::vector<uint8_t> expected = {0x6F,
                                               0x67,
                                               0x80,
                                               0xA2,
                                               0x42,
                                               static_cast<uint8_t>(page >> 8),
                                               static_cast<uint8_t>(page),
                                               5991 >> 8,
                                               5991 & 0xFF,
                                               0,
                                               0};
        // Only the two page bytes change from page to page; page 300, for example, gives 0x01 and
        // 0x2C. The other nine bytes are the same for every page.
        badHeaders += memory.uploadHeaders[static_cast<size_t>(page)] != expected;
    }
    EXPECT_EQ(badHeaders, 0);
    // Bytes 74..585 of page n: the image from the pattern offset on, zeros past its end.
    QByteArray pattern = image.mid(memoryfixture::kPattern);
    pattern.append(QByteArray(CMemoryWindow::kUploadPages * kPage - pattern.size(), '\0'));
    EXPECT_TRUE(memory.uploaded == pattern);

    // Refused until the next Load.
    {
        // After the finished upload, a second one is refused with the load reminder, and the mode
        // stays 1.
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok,
                      QStringLiteral("The pattern file must be loaded before. Use 'Load' button."));
        window.OnUploadButton();
    }
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 1);
    LoadFile(window, image);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnUploadButton();
    }
    // After a new load the upload starts again. The cancel then leaves no transfer running when
    // the window is destroyed.
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 2);
    window.OnCancelButton();
}

// Cancel ends a transfer and holds acquisition with mode 1, while hiding ends it with mode 0.
// Either way the timer stops.
TEST_F(MemoryWindowTest, CancelAndHideStopATransfer)
{
    CMemoryWindow window;
    window.setVisible(true);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnDownloadButton();
    }
    g_DeviceThread.m_bPatternFileLoaded = 1;
    // The cancel also clears the loaded flag that was set just before it.
    window.OnCancelButton();
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 1);
    EXPECT_FALSE(g_DeviceThread.m_bMemoryUpload.load());
    EXPECT_EQ(g_DeviceThread.m_bPatternFileLoaded, 0);
    EXPECT_FALSE(window.IsTransferTimerActive());
    // Load is usable again right after a cancel.
    EXPECT_TRUE(window.ui.m_pLoadButton->isEnabled());

    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnDownloadButton();
    }
    window.setVisible(false);
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 0);
    EXPECT_FALSE(window.IsTransferTimerActive());
}

// The window is hidden after the device thread stored the last page but before the window's next tick:
// the hide takes the finished download, no box comes up for the hidden window, and the loop acquires.
TEST_F(MemoryWindowTest, HidingAtTheTransfersEndTakesItAndLeavesTheLoopAcquiring)
{
    constexpr int kPages = 4;
    CAnalyserMemory memory(AnalyserImage(kPages, 5));
    CMemoryWindow window;
    window.setVisible(true);
    StartDownload(window, memory);
    // With far more steps allowed than 4 pages need, the device thread stores every page. The
    // window's timer has not ticked yet and is still running.
    RunTransfer(100000);
    ASSERT_EQ(g_DeviceThread.m_nMemoryDone.load(), g_DeviceThread.m_nMemoryTotal.load());
    ASSERT_TRUE(window.IsTransferTimerActive());

    CScriptedPrompt prompt;
    // The prompt is set up before hiding, so any box raised by the hide or by the late tick is
    // recorded and seen by the check below.
    window.setVisible(false);
    // The tick that was due when the window went.
    window.OnTimer();
    EXPECT_TRUE(prompt.Asked().empty());
    // The hide itself took the finished image: no completion box, the download's image and origin
    // 1, mode 0 so the loop acquires, and Download enabled again.
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 0);
    EXPECT_FALSE(window.IsTransferTimerActive());
    EXPECT_EQ(g_DeviceThread.m_MemoryImage, memory.image);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 1);
    EXPECT_TRUE(window.ui.m_pDownloadButton->isEnabled());
}

// The cases run in order on one window and share the globals, so each one arranges only what
// differs from the case before. For instance, the origin 0 set in the third case still holds in
// the last two.
TEST_F(MemoryWindowTest, UploadIsRefusedUntilAPatternFileIsLoaded)
{
    CMemoryWindow window;
    window.setVisible(true);
    // An image of 512 + 1024 + 2048 = 3584 bytes, so 2048 bytes lie past the pattern offset 1536.
    // The last case needs it in place of the 1636-byte image from the case before.
    const QByteArray withPattern = Image(512 + 1024 + 2048, {{0, 1}, {12, 1}, {15, 0x3D}});
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        const char* refusal;  // null: the upload starts
    } cases[] = {
        {"no pattern", [] {}, "There is NO pattern"},
        {"just downloaded",
         []
         {
             // Origin 1 marks the pattern as just downloaded, which is refused even though an
             // offset exists.
             g_DeviceThread.m_nPatternOffset = 1536;
             g_DeviceThread.m_nMemoryOrigin = 1;
         },
         "just has been downloaded"},
        {"pattern file not loaded",
         []
         {
             g_DeviceThread.m_nPatternOffset = 1536;
             g_DeviceThread.m_nMemoryOrigin = 0;
             g_DeviceThread.m_bPatternFileLoaded = 0;
         },
         "The pattern file must be loaded before"},
        {"pattern beyond the image",
         []
         {
             g_DeviceThread.m_nPatternOffset = 1536;
             g_DeviceThread.m_bPatternFileLoaded = 1;
             // Only 100 bytes lie past the offset 1536, so the upload is refused as incomplete.
             g_DeviceThread.m_MemoryImage = QByteArray(1536 + 100, '\0');
         },
         "incomplete"},
        {"loaded pattern",
         [&]
         {
             g_DeviceThread.m_MemoryImage = withPattern;
             g_DeviceThread.m_nPatternOffset = 1536;
             g_DeviceThread.m_bPatternFileLoaded = 1;
         },
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from mode 1, so a refusal shows as the mode staying 1.
        g_DeviceThread.m_nTransferMode = 1;
        c.arrange();
        CScriptedPrompt prompt;
        // The scripted box is matched by part of its text: the refusal's wording, or the transfer
        // warning that an accepted upload shows.
        prompt.Answer(QMessageBox::Ok, QString::fromLatin1(c.refusal ? c.refusal : "Memory data transfer"));
        window.OnUploadButton();
        if (c.refusal)
        {
            EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 1);
            continue;
        }
        EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 2);
        EXPECT_TRUE(g_DeviceThread.m_bMemoryUpload.load());
        EXPECT_EQ(g_DeviceThread.m_nMemoryDone.load(), 0);
        EXPECT_EQ(g_DeviceThread.m_nMemoryTotal.load(), CMemoryWindow::kUploadPages);
    }
    // The accepted case leaves an upload running, which is cancelled before the window goes.
    window.OnCancelButton();
}

// Loading short or unmarked files changes nothing. A marked image is taken whole and sets the
// pattern state and origin 0. Save refuses origin 0, writes the image back byte for byte at origin
// 1, and then sets origin 2.
TEST_F(MemoryWindowTest, LoadTakesOnlyImagesWithTheCheckByteAndSaveWritesThemWhole)
{
    CMemoryWindow window;
    // The entry {15, 0x3D} is what the "no check byte" image below lacks. The entry {600, 7} puts
    // a non-zero byte past the directory, so the saved copy is compared on real content.
    const QByteArray image = Image(512 + 1024 + 1024, {{0, 1}, {12, 1}, {15, 0x3D}, {600, 7}});
    // Files that are no image leave everything as it was.
    struct Refused
    {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray(1, '=')},
        {"fifteen bytes", QByteArray(15, '=')},
        {"no check byte", Image(512, {{0, 1}})},
    };
    // Every refused file leaves the default 512 zero bytes, the loaded flag at 0 and an empty data
    // tree. The fifteen-byte file ends before position 15, so it is refused whatever it holds.
    for (const Refused& r : refused)
    {
        SCOPED_TRACE(r.name);
        LoadFile(window, r.bytes);
        EXPECT_EQ(g_DeviceThread.m_MemoryImage, QByteArray(512, '\0'));
        EXPECT_EQ(g_DeviceThread.m_bPatternFileLoaded, 0);
        EXPECT_EQ(window.ui.m_pDataTree->topLevelItemCount(), 0);
    }

    LoadFile(window, image);
    EXPECT_EQ(g_DeviceThread.m_MemoryImage, image);
    EXPECT_EQ(g_DeviceThread.m_bPatternFileLoaded, 1);
    // The offset comes from the loaded image's directory: one spectrogram puts it at 512 + 1024 =
    // 1536.
    EXPECT_EQ(g_DeviceThread.m_nPatternOffset, 1536);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 0);

    // Nothing downloaded and nothing changed: there is nothing to save.
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("must be loaded before"));
        window.OnSaveButton();
    }
    // Origin 1 makes the image count as an unsaved download, which Save accepts; after the write,
    // origin 2 marks it saved.
    g_DeviceThread.m_nMemoryOrigin = 1;
    const QString saved = m_dir.filePath(QStringLiteral("saved.mem"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(saved, QStringLiteral("Save memory data"));
        window.OnSaveButton();
    }
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), image);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 2);

    // A write that fails says so and leaves the origin.
    g_DeviceThread.m_nMemoryOrigin = 1;
    {
        // A path in a folder that does not exist cannot be written. The failure box is shown and
        // origin 1 stays, so the data still counts as unsaved.
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(m_dir.filePath(QStringLiteral("missing/x.mem")))
            .Answer(QMessageBox::Ok, QStringLiteral("Failed to save the memory data!"));
        window.OnSaveButton();
    }
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 1);
}

// Each pass caps the size of the files the process may write below the image's size, so the save
// fails late. The file being replaced must keep its old bytes, and no other file may stay in the
// folder.
TEST_F(MemoryWindowTest, ASaveWhoseBytesCannotAllReachTheDiskIsToldAndKeepsTheEarlierFile)
{
    CMemoryWindow window;
    window.setVisible(true);
    CAnalyserMemory memory(AnalyserImage(3, 5));
    Download(window, memory);
    ASSERT_EQ(g_DeviceThread.m_nMemoryOrigin, 1);
    const QByteArray earlier = memoryfixture::Image();
    ASSERT_NE(earlier, memory.image);
    const QString path = WriteFile(QStringLiteral("kept.mem"), earlier);

    // The image goes out in one write, which the file device holds in its buffer: the disk fills
    // anywhere below its size and only the flush at the end finds out.
    const qint64 size = memory.image.size();
    ASSERT_LE(size, 16384);
    // Limits of 1 byte, half the image and one byte short put the failure at the first byte,
    // mid-write and at the last byte.
    for (qint64 room : {qint64(1), size / 2, size - 1})
    {
        SCOPED_TRACE(room);
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path, QStringLiteral("Save memory data"))
            .Answer(QMessageBox::Ok, QStringLiteral("Failed to save the memory data!"));
        {
            // The limit holds only inside this block, so the checks after it and the final save
            // run without it.
            CFileSizeLimit full(static_cast<rlim_t>(room));
            ASSERT_TRUE(full.Active());
            window.OnSaveButton();
        }
        EXPECT_EQ(FileBytes(path), earlier) << "the earlier file as it was";
        EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 1) << "still unsaved";
        // A single file in the folder shows that no partial copy was left beside the kept one.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1) << "nothing left beside it";
    }

    // With room the same save goes through.
    CScriptedPrompt prompt;
    // Without the limit, the same path is overwritten with the downloaded image and the origin
    // becomes 2.
    prompt.AnswerSaveFile(path, QStringLiteral("Save memory data"));
    window.OnSaveButton();
    EXPECT_EQ(FileBytes(path), memory.image);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 2);
}

TEST_F(MemoryWindowTest, AFolderSinceRemovedIsNotProposedAsAFileName)
{
    // The dialogs start in the folder of the last image; once it is gone the home folder is proposed,
    // not the folder's name as a file in its parent (an immediate Save would write "<folder>.mem").
    CMemoryWindow window;
    const QString kept = m_dir.path();
    const QString removed = m_dir.filePath(QStringLiteral("gone"));
    // Each stored folder is tried with both dialogs. Save asks for a file because origin 1 marks
    // unsaved data; Load asks about nothing else because origin 2 is set just before it.
    for (const QString& stored : {kept, removed})
    {
        SCOPED_TRACE(stored.toStdString());
        g_Parameters.SetString(QStringLiteral("FilePaths"), QStringLiteral("SaveMemory"), stored);
        CScriptedPrompt prompt;
        // Both dialogs are answered with an empty name, which cancels them. Only the proposed
        // folder is recorded, and no file is read or written.
        prompt.AnswerSaveFile(QString(), QStringLiteral("Save memory data"))
            .AnswerOpenFile(QString(), QStringLiteral("Load memory data"));
        g_DeviceThread.m_nMemoryOrigin = 1;
        window.OnSaveButton();
        // Saved meanwhile: a load asks about nothing else.
        g_DeviceThread.m_nMemoryOrigin = 2;
        window.OnLoadButton();
        ASSERT_EQ(prompt.Asked().size(), 2u);
        // The kept folder is proposed as stored, while the removed one falls back to the home
        // folder for both dialogs.
        const QString proposed = stored == kept ? kept : QDir::homePath();
        EXPECT_EQ(prompt.Asked()[0].initial.toStdString(), proposed.toStdString());
        EXPECT_EQ(prompt.Asked()[1].initial.toStdString(), proposed.toStdString());
    }
}

TEST_F(MemoryWindowTest, LoadRefusesAFileLargerThanTheDeviceMemory)
{
    CMemoryWindow window;
    // Sparse files with the check byte: only their size tells them apart from an image.
    const qint64 max = CMemoryDirectory::kMaxImageSize;
    struct Case
    {
        const char* name;
        qint64 size;
        bool loads;
    } cases[] = {
        {"65535 pages", max, true},
        {"one byte more", max + 1, false},
        {"40 MiB", qint64(40) << 20, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The image is reset on each pass so a refused load shows as the size staying at 512.
        g_DeviceThread.m_MemoryImage = QByteArray(512, '\0');
        const QString path = WriteFile(QStringLiteral("large.mem"), Image(16, {{15, 0x3D}}));
        // Growing a 16-byte image fills the new length with zeros and keeps the leading bytes.
        // Each file thus passes the content checks and differs from the others only in length.
        ASSERT_TRUE(QFile::resize(path, c.size));
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(path, QStringLiteral("Load memory data"));
        window.OnLoadButton();
        // A load that is taken keeps the file's full length, the largest being kMaxImageSize
        // bytes.
        EXPECT_EQ(g_DeviceThread.m_MemoryImage.size(), c.loads ? c.size : 512);
    }
}

// Replacing unsaved data asks first. On the load question, Yes runs a save whose outcome decides
// and No goes ahead; AskToSaveChanges reports whether the caller may continue.
TEST_F(MemoryWindowTest, UnsavedDataIsOfferedASaveBeforeItIsReplaced)
{
    CMemoryWindow window;
    window.setVisible(true);
    const QByteArray fixture = memoryfixture::Image();
    const QString other = WriteFile(QStringLiteral("other.mem"), fixture);
    CAnalyserMemory memory(AnalyserImage(3, 9));
    Download(window, memory);
    ASSERT_EQ(g_DeviceThread.m_nMemoryOrigin, 1);

    // Yes, then a cancelled save dialog: the downloaded image stays and nothing is loaded.
    {
        CScriptedPrompt prompt;
        // Yes followed by an empty save-file answer cancels the save. The load then stops, with
        // the download still shown at origin 1.
        prompt.Answer(QMessageBox::Yes, kUnsavedLoad).AnswerSaveFile(QString());
        window.OnLoadButton();
    }
    EXPECT_EQ(g_DeviceThread.m_MemoryImage, memory.image);
    EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, 1);
    // No: the file is loaded over it.
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::No, kUnsavedLoad).AnswerOpenFile(other);
        window.OnLoadButton();
    }
    EXPECT_EQ(g_DeviceThread.m_MemoryImage, fixture);
    // A loaded file is not unsaved data, so HasUnsavedData turns false after the load over the
    // download.
    EXPECT_FALSE(window.HasUnsavedData());

    // Unsaved deletions make Download ask; No changes nothing.
    window.ui.m_pDataTree->topLevelItem(0)->setSelected(true);
    // Deleting the selected data item sets IsChanged, the second kind of unsaved data.
    window.OnDataDeleteAction();
    ASSERT_TRUE(window.IsChanged());
    const QByteArray edited = g_DeviceThread.m_MemoryImage;
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::No, kUnsavedDownload);
        // With deletions unsaved, Download asks first; No leaves the mode, image and changed mark
        // as they were.
        window.OnDownloadButton();
    }
    EXPECT_EQ(g_DeviceThread.m_nTransferMode.load(), 1);
    EXPECT_EQ(g_DeviceThread.m_MemoryImage, edited);
    EXPECT_TRUE(window.IsChanged());
    // Yes on the save question, with a save that completes: the caller may go on, and nothing is unsaved.
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, kUnsavedLoad)
            .AnswerSaveFile(m_dir.filePath(QStringLiteral("edited.mem")));
        // The Yes-and-save path returns true once the file is written, and the file holds the
        // edited image.
        EXPECT_TRUE(window.AskToSaveChanges());
    }
    EXPECT_FALSE(window.HasUnsavedData());
    QFile file(m_dir.filePath(QStringLiteral("edited.mem")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), edited);
    // Nothing unsaved: no question at all.
    CScriptedPrompt none;
    // With nothing unsaved, AskToSaveChanges returns true without any box, as the empty record
    // below shows.
    EXPECT_TRUE(window.AskToSaveChanges());
    EXPECT_TRUE(none.Asked().empty());
}

// Three transfers run on a worker thread while the GUI-thread slots are pressed. They check that
// the slots do nothing during a transfer, that a download and an upload use only data fixed at
// their start, and that a stale step of a cancelled download cannot touch the next one.
TEST_F(MemoryWindowTest, TransfersOwnTheirDataAgainstTheGuiThread)
{
    CMemoryWindow window;
    window.setVisible(true);
    const QByteArray fixture = memoryfixture::Image();
    const QString path = WriteFile(QStringLiteral("fixture.mem"), fixture);

    // The operator's buttons while a step loops on another thread: none of them acts and no prompt is
    // asked. The analyser holds back the transfer's last page until the buttons have been tried, so the
    // transfer is still running whenever they are pressed.
    std::atomic<bool> release{false};
    // The slots are pressed at least 50 rounds and go on until nearlyDone reports the transfer
    // held before its last page. Mode 2 must hold on every round, and release then lets the
    // analyser answer the last page.
    auto pressButtons = [&](const std::function<bool()>& nearlyDone)
    {
        CScriptedPrompt prompt;  // any prompt fails the test
        for (int rounds = 0; !nearlyDone() || rounds < 50; ++rounds)
        {
            ASSERT_EQ(g_DeviceThread.m_nTransferMode.load(), 2);
            window.OnLoadButton();
            window.OnSaveButton();
            window.OnDownloadButton();
            window.OnUploadButton();
            window.OnDataDeleteAction();
        }
        release = true;
    };
    // The worker steps the device thread for as long as the mode stays 2.
    auto runOnWorker = []
    {
        return std::thread(
            []
            {
                while (g_DeviceThread.m_nTransferMode == 2)
                    g_DeviceThread.Step();
            });
    };
    // Each call sleeps 20 microseconds, so the button loop overlaps many steps.
    auto pace = [] { std::this_thread::sleep_for(std::chrono::microseconds(20)); };

    // A download of 300 pages.
    CAnalyserMemory download(AnalyserImage(300, 5));
    // The gate holds page 299, the last of 300, until release. nearlyDone (299 pages done) is
    // therefore reached while the transfer still runs.
    download.gate = [&]
    {
        pace();
        if (download.next == 299)
            while (!release)
                std::this_thread::yield();
    };
    m_core->exchange = download.Exchange();
    // Origin 2 marks the shown image as saved, so Download starts without the unsaved-data
    // question.
    g_DeviceThread.m_nMemoryOrigin = 2;
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnDownloadButton();
    }
    std::thread downloading = runOnWorker();
    pressButtons([] { return g_DeviceThread.m_nMemoryDone >= 299; });
    release = true;
    downloading.join();
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kDone);
        window.OnTimer();
    }
    // The installed image must equal the analyser's pages, so no button pressed mid-transfer
    // changed what was received.
    EXPECT_TRUE(g_DeviceThread.m_MemoryImage == download.image)
        << "the downloaded image differs from the pages";

    // An upload from a loaded file, while the image is replaced under it.
    g_DeviceThread.m_nMemoryOrigin = 2;
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(path);
        window.OnLoadButton();
    }
    CAnalyserMemory upload{QByteArray()};
    release = false;
    // The upload gate paces every 64th write and holds the last page until release.
    upload.gate = [&]
    {
        if (upload.uploadHeaders.size() % 64 == 0)
            pace();
        if (upload.uploadHeaders.size() == CMemoryWindow::kUploadPages - 1)
            while (!release)
                std::this_thread::yield();
    };
    m_core->exchange = upload.Exchange();
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnUploadButton();
    }
    std::thread uploading = runOnWorker();
    // The shown image is overwritten right after the upload starts. The pages sent must still
    // match the loaded file's pattern, so the upload sends the pattern as it was when the upload
    // began.
    g_DeviceThread.m_MemoryImage.fill('\x5A');
    pressButtons([] { return g_DeviceThread.m_nMemoryDone >= CMemoryWindow::kUploadPages - 1; });
    release = true;
    uploading.join();
    QByteArray pattern = fixture.mid(memoryfixture::kPattern);
    pattern.append(QByteArray(CMemoryWindow::kUploadPages * kPage - pattern.size(), '\0'));
    EXPECT_TRUE(upload.uploaded == pattern) << "the uploaded pages differ from the pattern at the start";
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kDone);
        window.OnTimer();
    }

    // Cancel, then a new download while a step of the old one is on the wire: the image ends with only
    // the new transfer's pages.
    CAnalyserMemory first(AnalyserImage(4, 1));
    CAnalyserMemory second(AnalyserImage(4, 2));
    std::atomic<int> stage{0};  // 1: the old step is on the wire; 2: it may answer
    auto firstExchange = first.Exchange();
    auto secondExchange = second.Exchange();
    // The first command is answered from the first memory but held back until stage 2, so its
    // reply arrives after the cancel and the new download. Every later command goes to the second
    // memory.
    m_core->exchange = [&](const std::vector<uint8_t>& command, std::vector<uint8_t>& reply)
    {
        if (stage == 0)
        {
            // The old transfer's reply is built now, from the old memory, and returned late.
            const bool result = firstExchange(command, reply);
            stage = 1;
            while (stage != 2)
                std::this_thread::yield();
            return result;
        }
        return secondExchange(command, reply);
    };
    g_DeviceThread.m_nMemoryOrigin = 2;
    window.OnCancelButton();
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnDownloadButton();
    }
    ASSERT_EQ(g_DeviceThread.m_nTransferMode.load(), 2);
    // One step runs on its own thread and blocks inside the exchange; that is the old download's
    // request on the wire.
    std::thread inFlight([] { g_DeviceThread.Step(); });
    while (stage != 1)
        std::this_thread::yield();
    // The cancel and the new download happen while that step waits; stage 2 then releases its late
    // reply.
    window.OnCancelButton();
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kTransferWarning);
        window.OnDownloadButton();
    }
    stage = 2;
    inFlight.join();
    // A done count of 0 shows that the late reply was dropped, not counted as the new download's
    // first page.
    EXPECT_EQ(g_DeviceThread.m_nMemoryDone.load(), 0) << "the old step advanced the new download";
    // Four pages fit in 100 steps, so this finishes the new download.
    RunTransfer(100);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kDone);
        window.OnTimer();
    }
    // The image must be made of the second memory's pages only.
    EXPECT_TRUE(g_DeviceThread.m_MemoryImage == second.image);
}

// A download asked over unsaved data and then cancelled: the image still shown keeps its unsaved mark,
// so Save takes it and the exit asks about it. Both kinds of unsaved data: a download not yet saved,
// and deletions made in an image.
TEST_F(MemoryWindowTest, ACancelledDownloadKeepsTheUnsavedMarkOfTheShownImage)
{
    CMemoryWindow window;
    window.setVisible(true);
    CAnalyserMemory memory(AnalyserImage(3, 9));
    Download(window, memory);
    ASSERT_TRUE(window.HasUnsavedData());
    // The first pass keeps only the download's unsaved mark; the second adds deletions on top.
    // Each pass asks for a download, answers Yes, lets it start and then cancels it.
    for (const bool edit : {false, true})
    {
        SCOPED_TRACE(edit ? "deletions" : "download");
        if (edit)
        {
            window.ui.m_pDataTree->topLevelItem(0)->setSelected(true);
            window.OnDataDeleteAction();
            ASSERT_TRUE(window.IsChanged());
        }
        const QByteArray shown = g_DeviceThread.m_MemoryImage;
        const int origin = g_DeviceThread.m_nMemoryOrigin;
        {
            CScriptedPrompt prompt;
            // On the download question, Yes lets the download start over the unsaved data, and the
            // transfer warning follows.
            prompt.Answer(QMessageBox::Yes, kUnsavedDownload).Answer(QMessageBox::Ok, kTransferWarning);
            window.OnDownloadButton();
        }
        window.OnCancelButton();
        // Cancel leaves the shown image, its origin and its changed mark as they were before the
        // question.
        EXPECT_EQ(g_DeviceThread.m_MemoryImage, shown);
        EXPECT_EQ(g_DeviceThread.m_nMemoryOrigin, origin);
        EXPECT_EQ(window.IsChanged(), edit);
        EXPECT_TRUE(window.HasUnsavedData());

        // The exit asks; No lets it go on.
        {
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::No, kUnsavedLoad);
            // On the load question, No means going on without saving, so AskToSaveChanges returns
            // true after exactly one box.
            EXPECT_TRUE(window.AskToSaveChanges());
            EXPECT_EQ(prompt.Asked().size(), 1u);
        }
        // Save writes the image shown, not refusing it as never loaded.
        const QString path = m_dir.filePath(edit ? QStringLiteral("edited.mem") : QStringLiteral("kept.mem"));
        {
            CScriptedPrompt prompt;
            prompt.AnswerSaveFile(path);
            // Save accepts the shown image because its mark survived the cancel; after the write
            // nothing counts as unsaved.
            window.OnSaveButton();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), shown);
        EXPECT_FALSE(window.HasUnsavedData());
    }
}

}  // namespace
