// The range waterfall's buffer file as the operator drives it through the main window: the options
// dock's "Write to buffer" check and path, the reloads of the Range page that other windows cause,
// and scrolling back through what the file keeps.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "devicethread.h"
#include "failingwrites.h"
#include "fftoptions.h"
#include "globals.h"
#include "multiplerangeswaterfallgraphic.h"
#include "optionswindow.h"
#include "parameters.h"
#include "programstart.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "utils.h"
#include "veltrano.h"
#include "waterfallgraphic.h"
#include "waterfallpage.h"

namespace
{
constexpr int kPoints = 64;
constexpr qint64 kStartMs = 1'700'000'000'000;

// Records the buffer file takes before its writes start failing, as on a disk that went away.
int g_writesBeforeFailure = 0;

void FailAfterSomeWrites(QFile& file)
{
    if (g_writesBeforeFailure-- > 0 || !file.isWritable())
        return;
    const QString name = file.fileName();
    file.close();
    file.setFileName(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
}

class WaterfallBufferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts on a fresh device thread and settings: the corrections and FFT lists are
        // loaded into them.
        LoadProgramStartState();
        g_DeviceThread.SetDemoMode(false);
        window = std::make_unique<Veltrano>(0, QString());
        window->show();
        view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
        ASSERT_NE(view, nullptr);
        waterfall = dynamic_cast<CQWaterfallGraphic*>(view->GetGraphic(QStringLiteral("Waterfall")));
        ASSERT_NE(waterfall, nullptr);
        waterfall->SetClock([this] { return nowMs; });
        options = window->findChild<COptionsWindow*>();
        ASSERT_NE(options, nullptr);
        path = QString::fromStdString(dir.File("range.rwb"));
    }

    void TearDown() override
    {
        window.reset();
        WaterfallPage::s_pBeforeWrite = nullptr;
        CUtils::SetDiskFreeSpaceQuery(nullptr);
    }

    QCheckBox* WriteToBufferCheck() const
    {
        return options->findChild<QCheckBox*>(QStringLiteral("m_pRangeWaterfallWriteToBufferCheck"));
    }

    // After the buffer ended on its own: until the end is handled the file holds what was written; then
    // the check is cleared and the file is deleted as for a buffer switched off, the caption follows,
    // and the operator was told once.
    void ExpectEndedAndDeleted(const CScriptedPrompt& prompt, qint64 records)
    {
        EXPECT_FALSE(waterfall->HasBufferFile());
        EXPECT_EQ(QFileInfo(path).size(), 4 + records * WaterfallPage::RecordSize(kPoints));
        QCoreApplication::processEvents();
        EXPECT_FALSE(QFileInfo::exists(path)) << "no file the operator was never told of stays";
        EXPECT_TRUE(view->GetInfoText().isEmpty());
        EXPECT_FALSE(WriteToBufferCheck()->isChecked());
        EXPECT_EQ(
            g_Parameters.GetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallWriteBuffer"), 1),
            0);
        ASSERT_EQ(prompt.Asked().size(), 1u);
        ExpectSaveFailureWarning(prompt.Asked().front());

        // Lines go on into memory, and scrolling back shows what memory holds; nothing more is written
        // or said.
        PushLines(50);
        QCoreApplication::processEvents();
        EXPECT_EQ(prompt.Asked().size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(path));
        waterfall->ScrollY(-1.0);
        EXPECT_GT(waterfall->GetPointCount(), 0);
    }

    // The operator types the path and ticks "Write to buffer" on the Range page.
    void TickWriteToBuffer()
    {
        auto* edit = options->findChild<QLineEdit*>(QStringLiteral("m_pRangeWaterfallBufferPathEdit"));
        QCheckBox* check = WriteToBufferCheck();
        ASSERT_TRUE(edit && check);
        edit->setText(path);
        if (check->isChecked())
            check->click();
        check->click();
        ASSERT_TRUE(waterfall->HasBufferFile());
    }

    // n live lines, each arriving just after the newest one's slot of the 25 ms grid, so that each
    // makes exactly one record; each line's first level is its number.
    void PushLines(int n)
    {
        std::vector<double> levels(kPoints, -90.0);
        for (int i = 0; i < n; ++i)
        {
            levels[0] = static_cast<double>(pushed++);
            if (waterfall->LivePage().newest)
                nowMs = waterfall->GetRangeEnd() + 1;
            waterfall->AddLine(levels);
        }
    }

    CTempDir dir;
    std::unique_ptr<Veltrano> window;
    CRangeView* view = nullptr;
    CQWaterfallGraphic* waterfall = nullptr;
    COptionsWindow* options = nullptr;
    QString path;
    qint64 nowMs = kStartMs;
    int pushed = 0;
};

TEST_F(WaterfallBufferTest, ARangePageReloadKeepsTheWholeBufferAndItsTimes)
{
    TickWriteToBuffer();
    PushLines(3000);
    const qint64 bytes = 4 + 3000 * WaterfallPage::RecordSize(kPoints);
    ASSERT_EQ(waterfall->LivePage().FileSize(), bytes);
    ASSERT_LT(waterfall->LivePage().lines.size(), 3000) << "the history must reach back past memory";

    // Showing and hiding the regional ranges window reloads the Range page each time.
    window->OnKnownFreqRanges2VisibilityChanged(true);
    window->OnKnownFreqRanges2VisibilityChanged(false);
    EXPECT_TRUE(waterfall->HasBufferFile());
    EXPECT_EQ(waterfall->LivePage().FileSize(), bytes);
    EXPECT_EQ(view->GetInfoText(), QStringLiteral("Recording waterfall"));

    // Back in time to the 100th line: the rows drawn there are that line and the ones before it.
    const qint64 firstMs = waterfall->GetRangeStart();
    waterfall->ScrollY(-1e6);
    waterfall->SetTimePosition(firstMs + 99 * 25);
    ASSERT_GT(waterfall->GetPointCount(), 0);
    const WaterfallLineList& lines = waterfall->LivePage().lines;
    ASSERT_EQ(lines.size(), 100);
    for (int i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i]->timeMs, firstMs + (99 - i) * 25) << i;
        EXPECT_EQ(lines[i]->levels[0], 99 - i) << i;
    }
}

TEST_F(WaterfallBufferTest, ATimeWhoseRecordsTheFileLacksDrawsNoRows)
{
    TickWriteToBuffer();
    PushLines(200);
    const qint64 lastBeforeGapMs = waterfall->GetRangeEnd();
    // Ten minutes without input: only as many fillers as memory holds are written at its end, so
    // most of the gap has no record anywhere.
    nowMs = lastBeforeGapMs + 10 * 60 * 1000;
    waterfall->AddLine(std::vector<double>(kPoints, -90.0));
    PushLines(200);
    waterfall->ScrollY(-1e6);
    waterfall->SetTimePosition(lastBeforeGapMs + 5 * 60 * 1000);
    ASSERT_EQ(waterfall->GetWindowEnd(), lastBeforeGapMs + 5 * 60 * 1000);
    EXPECT_EQ(waterfall->GetPointCount(), 0);
    EXPECT_TRUE(waterfall->LivePage().lines.isEmpty());

    // Back to a time the file holds: its rows come back.
    waterfall->SetTimePosition(lastBeforeGapMs);
    ASSERT_GT(waterfall->GetPointCount(), 0);
    EXPECT_EQ(waterfall->LivePage().lines.first()->timeMs, lastBeforeGapMs);
    EXPECT_EQ(waterfall->LivePage().lines.first()->levels[0], 199);
}
TEST_F(WaterfallBufferTest, AFailedWriteEndsTheBufferAndItsFileAndSaysSoOnce)
{
    TickWriteToBuffer();
    PushLines(100);
    g_writesBeforeFailure = 0;
    WaterfallPage::s_pBeforeWrite = &FailAfterSomeWrites;
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, kSaveFailure);
    PushLines(10);
    ExpectEndedAndDeleted(prompt, 100);
}

// A buffer that ended while nobody handled its end yet (the window closed first) leaves no file either.
TEST_F(WaterfallBufferTest, ABufferEndedByAFailedWriteLeavesNoFileAfterClose)
{
    TickWriteToBuffer();
    PushLines(100);
    g_writesBeforeFailure = 0;
    WaterfallPage::s_pBeforeWrite = &FailAfterSomeWrites;
    PushLines(10);
    ASSERT_FALSE(waterfall->HasBufferFile());
    ASSERT_TRUE(QFileInfo::exists(path));
    window.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(WaterfallBufferTest, TheBufferStopsAtTheDisksFloorOfFreeSpace)
{
    // A disk with room for 300 records above the floor, less what the buffer took.
    const qint64 record = WaterfallPage::RecordSize(kPoints);
    CUtils::SetDiskFreeSpaceQuery(
        [this, record](const QString&) -> std::optional<CUtils::DiskSpace>
        {
            const qint64 used = QFileInfo(path).size();
            const quint64 room =
                WaterfallPage::kFreeSpaceFloor + static_cast<quint64>(300 * record + 4 - used);
            return CUtils::DiskSpace{room, room};
        });
    TickWriteToBuffer();
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, kSaveFailure);
    PushLines(400);
    ExpectEndedAndDeleted(prompt, 300);
}
TEST_F(WaterfallBufferTest, TheMultiRangeWaterfallWritesBufferFilesOnlyWhenAskedAndBesideTheRangeBuffer)
{
    CTempDir startFolder;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(startFolder.Path())));
    auto* multi =
        dynamic_cast<CQMultipleRangesWaterfallGraphic*>(view->GetGraphic(QStringLiteral("MultiWaterfall")));
    ASSERT_NE(multi, nullptr);
    multi->SetClock([this] { return nowMs; });
    view->AddMultiRange(QStringLiteral("A"), 100.0, 200.0);
    view->AddMultiRange(QStringLiteral("B"), 300.0, 400.0);
    view->ResetMultiWaterfallRange();
    const std::vector<double> levels(kPoints, -80.0);
    view->SetMultiRangeData(0, levels);
    view->SetMultiRangeData(1, levels);
    const QStringList files = {QStringLiteral("range_waterfall0"), QStringLiteral("range_waterfall1")};
    const QDir bufferFolder(QString::fromStdString(dir.Path()));
    for (const QString& name : files)
    {
        EXPECT_FALSE(QDir::current().exists(name)) << name.toStdString();
        EXPECT_FALSE(bufferFolder.exists(name)) << name.toStdString();
    }
    EXPECT_FALSE(multi->GetPage(0).HasFile());

    // Asked for: in the folder of the range buffer, and not in the start folder.
    TickWriteToBuffer();
    nowMs += 1000;
    view->SetMultiRangeData(0, levels);
    for (const QString& name : files)
    {
        EXPECT_FALSE(QDir::current().exists(name)) << name.toStdString();
        EXPECT_TRUE(bufferFolder.exists(name)) << name.toStdString();
    }
    const qint64 written = multi->GetPage(0).FileSize();
    EXPECT_GE(written, 4 + WaterfallPage::RecordSize(kPoints));
    // The same buffer applied again keeps them; switched off, they are gone with it.
    window->OnKnownFreqRanges2VisibilityChanged(true);
    EXPECT_EQ(multi->GetPage(0).FileSize(), written);
    WriteToBufferCheck()->click();
    EXPECT_FALSE(multi->GetPage(0).HasFile());
    EXPECT_TRUE(QDir::setCurrent(before));
}

// A prompt that notes, when the message shows, whether the buffer was already switched off and its
// files gone.
class CNotingPrompt : public CScriptedPrompt
{
public:
    std::function<void()> atMessage;
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        if (atMessage)
            atMessage();
        return CScriptedPrompt::Message(parent, icon, title, text, buttons, defaultButton);
    }
};

// Three ranges reach the disk's floor in the same data tick: one buffer end, one message, and by the
// time it shows the check is cleared and every file is closed and deleted.
TEST_F(WaterfallBufferTest, ThreeRangesAtTheFloorGiveOneMessage)
{
    auto* multi =
        dynamic_cast<CQMultipleRangesWaterfallGraphic*>(view->GetGraphic(QStringLiteral("MultiWaterfall")));
    ASSERT_NE(multi, nullptr);
    multi->SetClock([this] { return nowMs; });
    for (int i = 0; i < 3; ++i)
        view->AddMultiRange(QStringLiteral("R%1").arg(i), 100.0 * (i + 1), 100.0 * (i + 1) + 50.0);
    view->ResetMultiWaterfallRange();
    TickWriteToBuffer();
    const QDir bufferFolder(QString::fromStdString(dir.Path()));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(multi->GetPage(i).HasFile()) << i;

    CUtils::SetDiskFreeSpaceQuery(
        [](const QString&) -> std::optional<CUtils::DiskSpace> {
            return CUtils::DiskSpace{WaterfallPage::kFreeSpaceFloor, WaterfallPage::kFreeSpaceFloor};
        });
    CNotingPrompt prompt;
    bool checkedAtMessage = true;
    int filesAtMessage = -1;
    prompt.atMessage = [&]
    {
        checkedAtMessage = WriteToBufferCheck()->isChecked();
        filesAtMessage = 0;
        for (int i = 0; i < 3; ++i)
            filesAtMessage += (multi->GetPage(i).HasFile() ? 1 : 0) +
                              (bufferFolder.exists(QStringLiteral("range_waterfall%1").arg(i)) ? 1 : 0);
    };
    prompt.Answer(QMessageBox::Ok, kSaveFailure);
    const std::vector<double> levels(kPoints, -80.0);
    for (int i = 0; i < 3; ++i)
        view->SetMultiRangeData(i, levels);
    nowMs += 1000;
    for (int i = 0; i < 3; ++i)
        view->SetMultiRangeData(i, levels);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(prompt.Asked().size(), 1u);
    EXPECT_FALSE(checkedAtMessage) << "the check is cleared before the message";
    EXPECT_EQ(filesAtMessage, 0) << "the files are closed and deleted before the message";
    EXPECT_FALSE(WriteToBufferCheck()->isChecked());
    EXPECT_FALSE(QFileInfo::exists(path));

    // A new buffer run is told of its own end again.
    CUtils::SetDiskFreeSpaceQuery(nullptr);
    TickWriteToBuffer();
    CUtils::SetDiskFreeSpaceQuery(
        [](const QString&) -> std::optional<CUtils::DiskSpace> {
            return CUtils::DiskSpace{WaterfallPage::kFreeSpaceFloor, WaterfallPage::kFreeSpaceFloor};
        });
    prompt.Answer(QMessageBox::Ok, kSaveFailure);
    nowMs += 1000;
    for (int i = 0; i < 3; ++i)
        view->SetMultiRangeData(i, levels);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(prompt.Asked().size(), 2u);
}
}  // namespace
