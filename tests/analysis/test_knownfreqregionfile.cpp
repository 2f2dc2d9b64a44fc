// The regional window of the known frequencies and its region files, each test on its own settings
// file and data folder: a region's defaults and its file, the reading of damaged, deep and long files,
// what is kept aside and reported, saving across region and language changes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "costratio.h"
#include "devicethread.h"
#include "failingwrites.h"
#include "filesizelimit.h"
#include "generatedinputs.h"
#include "globals.h"
#include "inputknownfreqrange.h"
#include "knownfreqrangeswindow.h"
#include "knownfreqregionfile.h"
#include "knownfreqwindowstest.h"
#include "messagecapture.h"
#include "sanitizerbuild.h"
#include "scriptedprompt.h"
#include "threadcputimer.h"
#include "xmlnesting.h"

namespace
{
// Names the first region in another language, as a loaded catalogue would.
class CRegionTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (QLatin1String(context) == QLatin1String("CKnownFreqRangesWindowClass") &&
            QLatin1String(sourceText) == QLatin1String("Russia"))
            return QStringLiteral("Rossiya");
        return QString();
    }
};

// A region file of `count` ranges named "R<n>", 100 + n to 100.5 + n MHz, after `first` (an element
// taken as a range too).
QByteArray RangesFile(int count, const QByteArray& first = QByteArray())
{
    QByteArray text = "<KnownFreqRanges>" + first;
    for (int n = 0; n < count; ++n)
        text += QStringLiteral("<Range Name=\"R%1\" StartFreq=\"%2\" EndFreq=\"%3\"/>")
                    .arg(n)
                    .arg(100 + n)
                    .arg(100.5 + n)
                    .toUtf8();
    return text + "</KnownFreqRanges>";
}

// Range n of a plan file: `channels` channels 0.01 MHz wide and apart from 100 + n MHz (the last
// channel number limits them), named "P<n> mobile".
QByteArray PlanRange(int n, int channels)
{
    return QStringLiteral(
               "<Range Name=\"P%1 mobile\" StartFreq=\"%2\" EndFreq=\"%3\" Band=\"0.01\" "
               "Step=\"0.01\" StartChannel=\"1\" EndChannel=\"%4\" Averaging=\"3\"/>")
        .arg(n)
        .arg(100 + n)
        .arg(100 + n + channels * 0.01 + 1.0)
        .arg(channels)
        .toUtf8();
}

// A region file of `count` plan ranges of `channels` channels each, then the elements of `last`.
QByteArray PlanFile(int count, int channels, const QByteArray& last = QByteArray())
{
    QByteArray text = "<KnownFreqRanges>";
    for (int n = 0; n < count; ++n)
        text += PlanRange(n, channels);
    return text + last + "</KnownFreqRanges>";
}

// The plan ranges at the most channels a range builds that fill a region file's bound.
constexpr int kFullRanges = KnownFreqRegionFile::kMaxChannels / kKnownFreqMaxChannelsPerRange;
static_assert(KnownFreqRegionFile::kMaxChannels % kKnownFreqMaxChannelsPerRange == 0);

// A region file of one range and `count` times `unit` beside it: nodes of a few bytes each that a DOM
// builds at hundreds of bytes each.
QByteArray NodesFile(const QByteArray& unit, int count)
{
    return "<KnownFreqRanges><Range Name=\"R0\" StartFreq=\"100\" EndFreq=\"100.5\"/>" +
           unit.repeated(count) + "</KnownFreqRanges>";
}

// A root of `count` empty children, each a range of nothing but zeros.
QByteArray Children(int count)
{
    return "<KnownFreqRanges>" + QByteArray("<b/>").repeated(count) + "</KnownFreqRanges>";
}

// An attribute the DOM parser takes and a reader that does not recurse stops at: a character reference
// to a control character.
const QByteArray kStopsTheFirstCount = "<Range Name=\"&#1;\" StartFreq=\"1\" EndFreq=\"2\"/>";
}  // namespace

TEST_F(KnownFreqWindowsTest, RegionalWindowStartsRegionsFromTheirDefaults)
{
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    {
        CKnownFreqRangesWindow window;
        QTreeWidget* tree = TreeOf(window);
        ASSERT_EQ(tree->topLevelItemCount(), 15);
        EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges/Country")).toInt(), 0);
        const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
        EXPECT_TRUE(russia.endsWith(QStringLiteral("/regionfreq_Russia.xml")));
        EXPECT_EQ(Read(russia).count("<Range "), 15);
        EXPECT_FALSE(Read(russia).startsWith("<?xml"));

        QSignalSpy selected(&window, &CKnownFreqRangesWindow::multipleFreqRangesSelected);
        window.OnMobileButton();
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.at(0).at(0).value<QVector<int>>(), (QVector<int>{0, 2, 4, 6, 10, 12}));

        // Switching saves the old region (with a changed row) and loads the other's defaults.
        KNOWN_FREQ_RANGE changed = *detector->GetRange(0);
        changed.StartFreq = 1234.5678;
        changed.EndFreq = 1300.0;
        detector->SetRange(0, changed);
        window.Form().m_pCountryCombo->setCurrentIndex(1);
        EXPECT_EQ(tree->topLevelItemCount(), 13);
        EXPECT_EQ(detector->GetRangeCount(), 13);
        EXPECT_TRUE(Read(russia).contains("StartFreq=\"1234.5678\""));

        window.Form().m_pCountryCombo->setCurrentIndex(2);
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        std::vector<KNOWN_FREQ_RANGE> ranges;
        EXPECT_TRUE(KnownFreqRegionFile::Parse(Read(CKnownFreqRangesWindow::RegionFilePath(2)), &ranges));
        EXPECT_TRUE(ranges.empty());
        EXPECT_TRUE(Read(CKnownFreqRangesWindow::RegionFilePath(2)).contains("KnownFreqRanges"));
        // Defaults on an empty table ask nothing (the scripted prompt fails on any question).
        CScriptedPrompt prompt;
        window.OnDefaultsButton();
        EXPECT_EQ(tree->topLevelItemCount(), 0);

        window.Form().m_pCountryCombo->setCurrentIndex(0);
        ASSERT_EQ(detector->GetRangeCount(), 15);
        EXPECT_EQ(detector->GetRange(0)->StartFreq, 1234.5678);  // round trip through the file
        EXPECT_EQ(tree->topLevelItem(0)->text(2), QStringLiteral("1234.57"));
        window.Form().m_pCountryCombo->setCurrentIndex(1);
    }
    // The destructor stores the region.
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges/Country")).toInt(), 1);
}

TEST_F(KnownFreqWindowsTest, RegionalWindowEditsThroughTheDialogAndAsks)
{
    CKnownFreqRangesWindow window;
    QTreeWidget* tree = TreeOf(window);
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    {
        CScriptedPrompt prompt;
        ScriptDialog(prompt,
                     [](const Ui::CInputKnownFreqRange& form)
                     {
                         Type(form.m_pNameEdit, QStringLiteral("Added mobile"));
                         Type(form.m_pStartFreqEdit, QStringLiteral("1234.5678"));
                         Type(form.m_pEndFreqEdit, QStringLiteral("1300"));
                         Type(form.m_pStepEdit, QStringLiteral("5"));
                         Type(form.m_pStartChannelEdit, QStringLiteral("1"));
                         form.m_pAverCombo->setCurrentIndex(8);
                     });
        window.OnAddButton();
    }
    ASSERT_EQ(detector->GetRangeCount(), 16);
    EXPECT_EQ(detector->GetRange(15)->EndChannel, 13);
    EXPECT_EQ(tree->topLevelItem(15)->text(8), QStringLiteral("Peak x8"));
    // Renaming in Edit keeps the exact edge.
    tree->setCurrentItem(tree->topLevelItem(15));
    {
        CScriptedPrompt prompt;
        ScriptDialog(prompt, [](const Ui::CInputKnownFreqRange& form)
                     { Type(form.m_pNameEdit, QStringLiteral("Renamed")); });
        window.OnEditButton();
    }
    EXPECT_EQ(detector->GetRange(15)->StartFreq, 1234.5678);
    EXPECT_EQ(detector->GetRange(15)->Averaging, 8);
    EXPECT_TRUE(Read(CKnownFreqRangesWindow::RegionFilePath(0)).contains("Name=\"Renamed\""));

    tree->setCurrentItem(tree->topLevelItem(0));
    window.OnDeleteButton();
    EXPECT_EQ(detector->GetRangeCount(), 15);
    EXPECT_EQ(Read(CKnownFreqRangesWindow::RegionFilePath(0)).count("<Range "), 15);

    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::No, QStringLiteral("Do you really want to reset the list to default?"));
        window.OnDefaultsButton();
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you really want to clear the list?"));
        window.OnClearButton();
    }
    EXPECT_EQ(detector->GetRangeCount(), 0);
    EXPECT_EQ(Read(CKnownFreqRangesWindow::RegionFilePath(0)).count("<Range"), 0);
}

TEST_F(KnownFreqWindowsTest, RegionalWindowReadsFilesRobustlyAndKeepsABadOneAside)
{
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QDir folder = QFileInfo(russia).absoluteDir();
    const auto aside = [&]
    { return folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")}, QDir::Files); };
    const QByteArray partly =
        "<?xml version=\"1.0\"?>\n<!-- kept by hand -->\n<Anything>\n"
        " <!-- a note -->\n"
        " <Range Name=\"No averaging\" StartFreq=\"100\" EndFreq=\"200\"/>\n"
        " <Other Name=\"NaN\" StartFreq=\"nan\" EndFreq=\"200\"/>\n"
        " <Range Name=\"Beacon\" StartFreq=\"406.025\" EndFreq=\"406.025\" Band=\"0.01\""
        " Step=\"0.01\"/>\n"
        " <Range Name=\"Reversed\" StartFreq=\"300\" EndFreq=\"200\"/>\n"
        " <Range Name=\"Junk\" StartFreq=\"x\" EndFreq=\"5\" StartChannel=\"q\"/>\n"
        "</Anything>\n";
    Write(russia, partly);
    // Read twice (a region switch reads it again): the rows it refused are in one copy aside, made
    // before anything could save over them.
    for (int read = 0; read < 2; ++read)
    {
        CKnownFreqRangesWindow window;
        QTreeWidget* tree = TreeOf(window);
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("No averaging"));
        EXPECT_EQ(tree->topLevelItem(0)->text(8), QStringLiteral("Instant"));
        EXPECT_EQ(tree->topLevelItem(1)->text(1), QStringLiteral("Beacon")) << "a range of one frequency";
        EXPECT_EQ(tree->topLevelItem(1)->text(3), QStringLiteral("406.025"));
        EXPECT_EQ(tree->topLevelItem(2)->text(2), QStringLiteral("0"));
        EXPECT_EQ(tree->topLevelItem(2)->text(6), QStringLiteral("0"));
        EXPECT_EQ(Read(russia), partly) << "not written back by the load";
        ASSERT_EQ(aside().size(), 1);
        EXPECT_EQ(Read(folder.filePath(aside().front())), partly);
    }

    const QByteArray malformed = "<KnownFreqRanges><Range Name=\"cut";
    Write(russia, malformed);
    {
        CKnownFreqRangesWindow window;
        EXPECT_EQ(TreeOf(window)->topLevelItemCount(), 0);
        // Not written back by the load; the first change overwrites it, but a copy stays aside.
        EXPECT_EQ(Read(russia), malformed);
        CScriptedPrompt prompt;
        window.OnDefaultsButton();
        EXPECT_EQ(Read(russia).count("<Range "), 15);
    }
    ASSERT_EQ(aside().size(), 2);
    QStringList kept;
    for (const QString& name : aside())
        kept << QString::fromUtf8(Read(folder.filePath(name)));
    EXPECT_TRUE(kept.contains(QString::fromUtf8(malformed)));
    EXPECT_TRUE(kept.contains(QString::fromUtf8(partly)));
}

// The operator hears of a region file read in part or not at all, once, with the copy kept aside; a
// region switch that reads it again says nothing more, and a whole file says nothing.
TEST_F(KnownFreqWindowsTest, RegionalWindowTellsOnceThatAFileWasReadInPart)
{
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QDir folder = QFileInfo(russia).absoluteDir();
    const struct
    {
        const char* what;
        QByteArray text;
        bool told;
    } cases[] = {
        {"read in part",
         "<KnownFreqRanges><Range Name=\"A\" StartFreq=\"100\" EndFreq=\"200\"/>"
         "<Range Name=\"B\" StartFreq=\"nan\" EndFreq=\"200\"/></KnownFreqRanges>",
         true},
        {"not read at all", "<KnownFreqRanges><Range Name=\"cut", true},
        {"with a document type", "<!DOCTYPE r><KnownFreqRanges/>", true},
        {"read whole",
         "<KnownFreqRanges><Range Name=\"A\" StartFreq=\"100\" EndFreq=\"200\"/></KnownFreqRanges>", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const QString& name :
             folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")}))
            ASSERT_TRUE(QFile::remove(folder.filePath(name)));
        Write(russia, c.text);
        CMessageCapture messages;
        CKnownFreqRangesWindow window;
        // Away to another region and back: the file is read again.
        window.OnCountryComboChanged(2);
        window.OnCountryComboChanged(0);
        const QStringList aside =
            folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")}, QDir::Files);
        if (!c.told)
        {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front().text;
            continue;
        }
        ASSERT_EQ(aside.size(), 1);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].text,
                  QStringLiteral("Some regional ranges could not be read. The file as it was is kept as %1.")
                      .arg(folder.filePath(aside[0]))
                      .toStdString());
    }
}

TEST_F(KnownFreqWindowsTest, RegionalWindowStartsOnFilesNestedDeeperThanRegionFilesAndKeepsThemAside)
{
    // The fuzz replay's generated cases: 100,000 nested elements, 200,000 never closed, and 60,000
    // levels that only an entity (as markup or as a character reference) or the UTF-7 encoding makes,
    // 100,000 behind a declared encoding the parser does not apply, an element of 80,000 attributes,
    // entities that multiply into gigabytes, a root of 100,000 empty children, also behind a first
    // child that stops a stricter reader, and one range beside 1,250,000 references to an entity nobody
    // declared.
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QDir folder = QFileInfo(russia).absoluteDir();
    const std::vector<GeneratedInputs::Input> inputs = GeneratedInputs::For("regionfile");
    ASSERT_EQ(inputs.size(), 11u);
    for (const GeneratedInputs::Input& input : inputs)
    {
        SCOPED_TRACE(input.name);
        const QByteArray deep = QByteArray::fromStdString(input.bytes);
        ASSERT_GT(deep.size(), 400000);
        Write(russia, deep);
        {
            CKnownFreqRangesWindow window;
            EXPECT_EQ(TreeOf(window)->topLevelItemCount(), 0);
            EXPECT_EQ(Read(russia), deep);
        }
        const QStringList aside = folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(Read(folder.filePath(aside.front())), deep);
        ASSERT_TRUE(QFile::remove(folder.filePath(aside.front())));
    }
}

// The file reader takes every child of the root as a range, up to the most the window and the detector
// hold; a file of more is refused whole, whatever its children are called and wherever the count
// first stops.
TEST(KnownFreqRegionFile, RefusesAFileOfMoreRangesThanTheWindowHoldsWhole)
{
    const int most = KnownFreqRegionFile::kMaxRanges;
    const struct
    {
        const char* what;
        QByteArray text;
        int ranges;        // -1: refused
        double lastStart;  // of the last range read
    } cases[] = {
        {"the most", RangesFile(most), most, 100.0 + (most - 1)},
        {"the most, as empty children", Children(most), most, 0.0},
        {"the most, the first stopping the first count", RangesFile(most - 1, kStopsTheFirstCount), most,
         100.0 + (most - 2)},
        {"one more", RangesFile(most + 1), -1, 0.0},
        {"one more, as empty children", Children(most + 1), -1, 0.0},
        {"100,000 empty children", Children(100000), -1, 0.0},
        {"one more, the first stopping the first count", RangesFile(most, kStopsTheFirstCount), -1, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<KNOWN_FREQ_RANGE> ranges(3);
        int refused = -1;
        const bool read = KnownFreqRegionFile::Parse(c.text, &ranges, &refused);
        if (c.ranges < 0)
        {
            EXPECT_FALSE(read);
            EXPECT_TRUE(ranges.empty());
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(refused, 0);
        ASSERT_EQ(ranges.size(), static_cast<size_t>(c.ranges));
        EXPECT_EQ(ranges.back().StartFreq, c.lastStart);
    }
}

// What bounds a region file is the channels the detector builds for it, not how many ranges hold them:
// a file of cheap ranges loads however many the window could have written, a range of Band or Step 0
// builds no channel and costs none, and a file whose rasters pass the bound is refused whole. The count
// is the detector's own: what it builds for a file that loads is what the bound counted.
TEST_F(KnownFreqWindowsTest, RegionFileIsBoundedByTheChannelsItsRangesBuild)
{
    const int most = KnownFreqRegionFile::kMaxChannels;
    const int perRange = kKnownFreqMaxChannelsPerRange;
    const int full = kFullRanges;
    const struct
    {
        const char* what;
        QByteArray text;
        int ranges;  // -1: refused
        int64_t channels;
    } cases[] = {
        {"101 ranges of 175 channels", PlanFile(101, 175), 101, 101 * 175},
        {"1000 ranges of 175 channels", PlanFile(1000, 175), 1000, 1000 * 175},
        {"ranges filling the bound", PlanFile(full, perRange), full, most},
        {"ranges asking more than a range builds", PlanFile(full, 2 * perRange), full, most},
        {"the bound and a range of Band 0",
         PlanFile(full, perRange, "<Range StartFreq=\"1\" EndFreq=\"2\" Step=\"0.1\" EndChannel=\"9\"/>"),
         full + 1, most},
        {"the bound and a range of Step 0",
         PlanFile(full, perRange, "<Range StartFreq=\"1\" EndFreq=\"2\" Band=\"0.1\" EndChannel=\"9\"/>"),
         full + 1, most},
        {"the bound and one channel more", PlanFile(full, perRange, PlanRange(full, 1)), -1, 0},
        {"one range more at the most a range builds", PlanFile(full + 1, perRange), -1, 0},
        {"ranges asking the largest plan", PlanFile(1000, std::numeric_limits<int>::max()), -1, 0},
    };
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<KNOWN_FREQ_RANGE> ranges(3);
        int refused = -1;
        const bool read = KnownFreqRegionFile::Parse(c.text, &ranges, &refused);
        if (c.ranges < 0)
        {
            EXPECT_FALSE(read);
            EXPECT_TRUE(ranges.empty());
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(refused, 0);
        ASSERT_EQ(ranges.size(), static_cast<size_t>(c.ranges));
        EXPECT_EQ(KnownFreqRegionFile::ChannelCount(ranges), c.channels);
        detector->ClearRanges();
        for (const KNOWN_FREQ_RANGE& range : ranges)
            detector->AddRange(range);
        int64_t built = 0;
        for (int i = 0; i < detector->GetRangeCount(); ++i)
            built += static_cast<int64_t>(detector->GetRange(i)->channels.size());
        EXPECT_EQ(built, c.channels);
    }
    detector->ClearRanges();
}

// The regional window refuses such a file whole wherever it reads one (the first region at start, the
// window hidden; another region on a switch), quickly and with nothing built from it: the message of a
// file it cannot read, the file kept as it was and a copy aside. So it does a file whose ranges build
// more channels than a region file may. A file of the most ranges loads, and so does one of a hundred
// and one ranges with their channel plans.
TEST_F(KnownFreqWindowsTest, RegionalWindowRefusesAFileOfMoreRangesThanItHoldsWholeAndKeepsIt)
{
    const int most = KnownFreqRegionFile::kMaxRanges;
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    const struct
    {
        const char* what;
        QByteArray text;
        int loads;  // the ranges listed; 0: refused
    } cases[] = {
        {"the most", RangesFile(most), most},
        {"one more", RangesFile(most + 1), 0},
        {"100,000 empty children", Children(100000), 0},
        {"101 ranges with channel plans", PlanFile(101, 175), 101},
        {"a channel past the bound",
         PlanFile(kFullRanges, kKnownFreqMaxChannelsPerRange, PlanRange(kFullRanges, 1)), 0},
        // Past what a file of the most ranges with a note beside each would build, at a few bytes a node.
        {"one range and 100,000 references to an undeclared entity", NodesFile("&e;x", 100000), 0},
        {"one range and 200,000 comments", NodesFile("<!---->", 200000), 0},
    };
    for (const int region : {0, 1})
    {
        // A refusal costs no more than the load of the most ranges, which comes first, measured in the
        // same run: on a slow or busy machine both are slower alike.
        qint64 refusalMs = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + " in region " + std::to_string(region));
            const QString path = CKnownFreqRangesWindow::RegionFilePath(region);
            const QDir folder = QFileInfo(path).absoluteDir();
            const QStringList pattern{QFileInfo(path).fileName() + QStringLiteral(".bad-*")};
            for (const QString& name : folder.entryList(pattern, QDir::Files))
                ASSERT_TRUE(QFile::remove(folder.filePath(name)));
            PlainKeys().setValue(QStringLiteral("KnownFreqRanges/Country"), 0);
            Write(CKnownFreqRangesWindow::RegionFilePath(0), RangesFile(2));
            Write(path, c.text);

            CMessageCapture messages;
            const CThreadCpuTimer timer;
            CKnownFreqRangesWindow window;
            if (region != 0)
                window.Form().m_pCountryCombo->setCurrentIndex(region);
            const qint64 elapsedMs = timer.ElapsedMs();
            const QStringList aside = folder.entryList(pattern, QDir::Files);
            EXPECT_EQ(Read(path), c.text) << "written by the load";
            if (c.loads == most)
                refusalMs = elapsedMs;
            if (c.loads > 0)
            {
                EXPECT_EQ(TreeOf(window)->topLevelItemCount(), c.loads);
                ASSERT_EQ(detector->GetRangeCount(), c.loads);
                EXPECT_EQ(detector->GetRange(c.loads - 1)->StartFreq, 100.0 + (c.loads - 1));
                EXPECT_TRUE(aside.isEmpty());
                EXPECT_TRUE(messages.Texts().empty());
                continue;
            }
            EXPECT_EQ(TreeOf(window)->topLevelItemCount(), 0);
            EXPECT_EQ(detector->GetRangeCount(), 0);
            EXPECT_LT(elapsedMs, refusalMs);
            EXPECT_EQ(aside.size(), 1);
            if (aside.size() != 1)
                continue;
            EXPECT_EQ(Read(folder.filePath(aside[0])), c.text);
            EXPECT_EQ(messages.Texts(),
                      std::vector<std::string>{
                          QStringLiteral(
                              "Some regional ranges could not be read. The file as it was is kept as %1.")
                              .arg(folder.filePath(aside[0]))
                              .toStdString()});
            // The operator's first change saves over it; the copy aside keeps what was there.
            window.OnDefaultsButton();
            EXPECT_EQ(Read(path).count("<Range "), region == 0 ? 15 : 13);
            EXPECT_EQ(Read(folder.filePath(aside[0])), c.text);
        }
    }
}

// What a DOM builds of a region file is bounded by its ranges: every node counts before the DOM is
// built, the ranges' elements and attributes, text, comments, instructions, CDATA sections and
// references to entities nobody declared, and a file of more than its ranges could carry (with a note
// beside each) is refused whole, wherever the first count stops. The count of a file the program
// writes is what it holds, nine nodes a range: a file of thousands of ranges is counted as no more.
TEST(KnownFreqRegionFile, RefusesAFileOfMoreNodesThanItsRangesCarryWhole)
{
    const int most = KnownFreqRegionFile::kMaxRanges;
    QByteArray noted;
    for (int n = 0; n < most; ++n)
        noted += QStringLiteral(
                     "\n <!-- note %1 -->\n <Range Name=\"R%1\" StartFreq=\"%2\" EndFreq=\"%3\" "
                     "Band=\"0.2\" Step=\"0.2\" StartChannel=\"1\" EndChannel=\"3\" Averaging=\"4\"/>")
                     .arg(n)
                     .arg(100 + n)
                     .arg(100.5 + n)
                     .toUtf8();
    // Past what the most ranges could carry, each a node or more, whatever the most is.
    const int many = 20 * most + 100;
    QByteArray wide = "<Range";
    for (int i = 0; i < 250; ++i)
        wide += " a" + QByteArray::number(i) + "=\"1\"";
    wide += "/>";
    const struct
    {
        const char* what;
        QByteArray text;
        int ranges;  // -1: refused
    } cases[] = {
        {"the most, with a note beside each",
         "<?xml version=\"1.0\"?>\n<!-- kept by hand -->\n<KnownFreqRanges>" + noted +
             "\n</KnownFreqRanges>\n",
         most},
        {"one range and references to an undeclared entity", NodesFile("&e;x", many), -1},
        {"one range and references side by side", NodesFile("&e;", many), -1},
        {"one range and comments", NodesFile("<!---->", many), -1},
        {"one range and processing instructions", NodesFile("<?p?>", many), -1},
        {"one range and CDATA sections", NodesFile("<![CDATA[]]>", many), -1},
        {"one range and comments after the root", "<KnownFreqRanges/>" + QByteArray("<!---->").repeated(many),
         -1},
        {"comments behind a first range that stops the first count",
         RangesFile(1, kStopsTheFirstCount) + QByteArray("<!---->").repeated(many), -1},
        {"a tenth of the most, each of 250 attributes", RangesFile(0, wide.repeated(most / 10 + 1)), -1},
        // Plain text is one node, whatever its length.
        {"one range and a megabyte of text", NodesFile("x", 1000000), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<KNOWN_FREQ_RANGE> ranges(3);
        const bool read = KnownFreqRegionFile::Parse(c.text, &ranges);
        if (c.ranges < 0)
        {
            EXPECT_FALSE(read);
            EXPECT_TRUE(ranges.empty());
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(ranges.size(), static_cast<size_t>(c.ranges));
    }

    std::vector<KNOWN_FREQ_RANGE> written(3000);
    for (size_t n = 0; n < written.size(); ++n)
    {
        written[n].Name = L"<&\"> mobile " + std::to_wstring(n);
        written[n].StartFreq = 100.0 + static_cast<double>(n);
        written[n].EndFreq = 100.5 + static_cast<double>(n);
    }
    EXPECT_EQ(XmlNesting::Nodes(KnownFreqRegionFile::Serialize(written), std::numeric_limits<int>::max()),
              1 + 9 * static_cast<qint64>(written.size()));
}

// A region file read in part or not at all stays as it was until the operator changes the list: looking
// at another region and back writes nothing over it (its copy aside would be all that is left of a list
// too long to read), and the first change saves the list shown.
TEST_F(KnownFreqWindowsTest, RegionalWindowKeepsAFileItCouldNotReadWholeAcrossARegionSwitch)
{
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const struct
    {
        const char* what;
        QByteArray text;
        int shown;
    } cases[] = {
        {"more ranges than a region file holds", RangesFile(KnownFreqRegionFile::kMaxRanges + 1), 0},
        {"not well-formed", "<KnownFreqRanges><Range Name=\"cut", 0},
        {"read in part", RangesFile(2, "<Range Name=\"NaN\" StartFreq=\"nan\" EndFreq=\"1\"/>"), 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlainKeys().setValue(QStringLiteral("KnownFreqRanges/Country"), 0);
        Write(russia, c.text);
        CMessageCapture messages;
        CKnownFreqRangesWindow window;
        ASSERT_EQ(TreeOf(window)->topLevelItemCount(), c.shown);
        window.Form().m_pCountryCombo->setCurrentIndex(1);
        EXPECT_EQ(TreeOf(window)->topLevelItemCount(), 13);
        EXPECT_TRUE(Read(russia) == c.text) << "written over by the switch: " << Read(russia).left(60).data();
        window.Form().m_pCountryCombo->setCurrentIndex(0);
        EXPECT_EQ(TreeOf(window)->topLevelItemCount(), c.shown);
        EXPECT_TRUE(Read(russia) == c.text) << Read(russia).left(60).data();
        EXPECT_EQ(messages.Texts().size(), 1u);

        window.OnDefaultsButton(1);
        EXPECT_EQ(Read(russia).count("<Range "), 15);
        window.Form().m_pCountryCombo->setCurrentIndex(2);
        EXPECT_EQ(Read(russia).count("<Range "), 15);
    }
}

// A list at the most a region file holds takes no more ranges, so what the window saves is read whole
// at the next start; a range fewer and it takes one again.
TEST_F(KnownFreqWindowsTest, RegionalWindowAtTheMostRangesAddsNoneAndItsFileLoadsAgain)
{
    const int most = KnownFreqRegionFile::kMaxRanges;
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    Write(russia, RangesFile(most));
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    {
        CKnownFreqRangesWindow window;
        ASSERT_EQ(detector->GetRangeCount(), most);
        EXPECT_FALSE(window.Form().m_pAddButton->isEnabled());
        {
            // Asks nothing: the scripted prompt fails on any dialog.
            CScriptedPrompt prompt;
            window.OnAddButton();
        }
        EXPECT_EQ(detector->GetRangeCount(), most);
        EXPECT_EQ(Read(russia), RangesFile(most));

        QTreeWidget* tree = TreeOf(window);
        tree->setCurrentItem(tree->topLevelItem(0));
        window.OnDeleteButton();
        EXPECT_TRUE(window.Form().m_pAddButton->isEnabled());
        CScriptedPrompt prompt;
        ScriptDialog(prompt,
                     [](const Ui::CInputKnownFreqRange& form)
                     {
                         Type(form.m_pNameEdit, QStringLiteral("Last"));
                         Type(form.m_pStartFreqEdit, QStringLiteral("900"));
                         Type(form.m_pEndFreqEdit, QStringLiteral("901"));
                     });
        window.OnAddButton();
        EXPECT_EQ(detector->GetRangeCount(), most);
        EXPECT_FALSE(window.Form().m_pAddButton->isEnabled());
    }
    // The next start reads what the window wrote.
    CMessageCapture messages;
    CKnownFreqRangesWindow window;
    ASSERT_EQ(TreeOf(window)->topLevelItemCount(), most);
    EXPECT_EQ(TreeOf(window)->topLevelItem(most - 1)->text(1), QStringLiteral("Last"));
    EXPECT_TRUE(messages.Texts().empty());
}

// "Add..." and "Edit..." take no range whose channels would carry the list past what a region file may
// build: the dialog says the step is too small and stays open, and the list and its file stay as they
// were. A plan that fits is taken, and the file the window then writes loads whole at the next start.
TEST_F(KnownFreqWindowsTest, RegionalWindowTakesNoRangeWhoseChannelsPassTheFilesBound)
{
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    // Ten channels short of the bound: the last range builds ten fewer than a range may.
    const QByteArray shortOfTheBound =
        PlanFile(kFullRanges - 1, kKnownFreqMaxChannelsPerRange,
                 PlanRange(kFullRanges - 1, kKnownFreqMaxChannelsPerRange - 10));
    Write(russia, shortOfTheBound);
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    // Channels of 0.25 MHz from 900 MHz up to `end`: 2.75 MHz hold eleven, 2.5 MHz ten.
    auto plan = [](const QString& end)
    {
        return [end](const Ui::CInputKnownFreqRange& form)
        {
            Type(form.m_pNameEdit, QStringLiteral("Plan"));
            Type(form.m_pStartFreqEdit, QStringLiteral("900"));
            Type(form.m_pEndFreqEdit, end);
            Type(form.m_pBandEdit, QStringLiteral("0.25"));
            Type(form.m_pStepEdit, QStringLiteral("0.25"));
            Type(form.m_pStartChannelEdit, QStringLiteral("1"));
        };
    };
    {
        CKnownFreqRangesWindow window;
        ASSERT_EQ(detector->GetRangeCount(), kFullRanges);
        EXPECT_TRUE(window.Form().m_pAddButton->isEnabled());
        {
            CScriptedPrompt prompt;
            ScriptDialog(prompt, plan(QStringLiteral("902.75")));
            prompt.Answer(QMessageBox::Ok, QStringLiteral("The step is too small!"));
            window.OnAddButton();
            EXPECT_EQ(prompt.Pending(), 0u);
        }
        EXPECT_EQ(detector->GetRangeCount(), kFullRanges);
        EXPECT_EQ(Read(russia), shortOfTheBound);
        {
            CScriptedPrompt prompt;
            ScriptDialog(prompt, plan(QStringLiteral("902.5")));
            window.OnAddButton();
        }
        ASSERT_EQ(detector->GetRangeCount(), kFullRanges + 1);
        EXPECT_EQ(detector->GetRange(kFullRanges)->channels.size(), 10u);

        // Edited in place, a range has the room it had: the plan it holds fits, one channel more does not.
        QTreeWidget* tree = TreeOf(window);
        tree->setCurrentItem(tree->topLevelItem(kFullRanges));
        {
            CScriptedPrompt prompt;
            ScriptDialog(prompt, plan(QStringLiteral("902.75")));
            prompt.Answer(QMessageBox::Ok, QStringLiteral("The step is too small!"));
            window.OnEditButton();
            EXPECT_EQ(prompt.Pending(), 0u);
        }
        EXPECT_EQ(detector->GetRange(kFullRanges)->channels.size(), 10u);
        tree->setCurrentItem(tree->topLevelItem(kFullRanges));
        {
            CScriptedPrompt prompt;
            ScriptDialog(prompt, plan(QStringLiteral("902.5")));
            window.OnEditButton();
        }
        EXPECT_EQ(detector->GetRange(kFullRanges)->channels.size(), 10u);
    }
    // The next start reads what the window wrote.
    CMessageCapture messages;
    CKnownFreqRangesWindow window;
    ASSERT_EQ(detector->GetRangeCount(), kFullRanges + 1);
    EXPECT_EQ(TreeOf(window)->topLevelItem(kFullRanges)->text(1), QStringLiteral("Plan"));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(KnownFreqWindowsTest, RegionalWindowReportsAFileItCannotWriteOnceAndKeepsTheOldOne)
{
    // A full disk refuses the file where the written copy would take the old one's place, or takes
    // all but the bytes still buffered when it is put in place (short of the smallest file, a list
    // without ranges, here).
    for (const bool shortDisk : {false, true})
    {
        SCOPED_TRACE(shortDisk ? "the disk short of the file" : "the commit refused");
        // Each window tells its first failure.
        CKnownFreqRangesWindow window;
        QTreeWidget* tree = TreeOf(window);
        const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
        const QByteArray before = Read(russia);
        ASSERT_EQ(before.count("<Range "), 15);

        // Every change saves; the disk refuses each one.
        {
            std::optional<CFailingWrites> failing;
            std::optional<CFileSizeLimit> limit;
            if (shortDisk)
                limit.emplace(static_cast<rlim_t>(KnownFreqRegionFile::Serialize({}).size() - 1));
            else
                failing.emplace(KnownFreqRegionFile::s_pBeforeCommit);
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Ok, kSaveFailure)
                .Answer(QMessageBox::Yes, QStringLiteral("Do you really want to clear the list?"));
            tree->setCurrentItem(tree->topLevelItem(0));
            window.OnDeleteButton();
            tree->setCurrentItem(tree->topLevelItem(0));
            window.OnDeleteButton();
            window.OnClearButton();
            EXPECT_EQ(prompt.Pending(), 0u);
            ASSERT_EQ(prompt.Asked().size(), 2u);
            ExpectSaveFailureWarning(prompt.Asked()[0]);
        }
        EXPECT_EQ(g_DeviceThread.m_pKnownFreq1->GetRangeCount(), 0);
        EXPECT_EQ(Read(russia), before);
    }
}

TEST_F(KnownFreqWindowsTest, RegionalWindowKeepsItsSelectionAcrossALanguageChange)
{
    CKnownFreqRangesWindow window;
    QTreeWidget* tree = TreeOf(window);
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QByteArray before = Read(russia);
    QSignalSpy selected(&window, &CKnownFreqRangesWindow::multipleFreqRangesSelected);
    tree->topLevelItem(2)->setCheckState(0, Qt::Checked);
    tree->topLevelItem(5)->setCheckState(0, Qt::Checked);
    window.OnTreeItemClicked(tree->topLevelItem(5), 0);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<QVector<int>>(), (QVector<int>{2, 5}));

    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree->topLevelItem(5)->checkState(0), Qt::Checked);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frequency Ranges OLD"));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(Read(russia), before);

    // A double click unchecks every row and sends nothing.
    window.OnTreeItemActivated(tree->topLevelItem(2), 1);
    EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(selected.count(), 1);
}

TEST(KnownFreqRegionFile, WritesRoundTripNumbersAndReadsThemBack)
{
    KNOWN_FREQ_RANGE range;
    range.Name = L"\u0413\u0421\u041c <&\"> mobile";
    range.StartFreq = 1234.5678;
    range.EndFreq = 1785.0000001;
    range.Band = 0.2;
    range.Step = 1.728;
    range.StartChannel = -5;
    range.EndChannel = std::numeric_limits<int32_t>::max();
    range.Averaging = 10;
    const QByteArray data = KnownFreqRegionFile::Serialize({range, range});
    EXPECT_FALSE(data.startsWith("<?xml"));
    std::vector<KNOWN_FREQ_RANGE> back;
    ASSERT_TRUE(KnownFreqRegionFile::Parse(data, &back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Name, range.Name);
    EXPECT_EQ(back[1].StartFreq, range.StartFreq);
    EXPECT_EQ(back[1].EndFreq, range.EndFreq);
    EXPECT_EQ(back[1].Band, range.Band);
    EXPECT_EQ(back[1].Step, range.Step);
    EXPECT_EQ(back[1].StartChannel, range.StartChannel);
    EXPECT_EQ(back[1].EndChannel, range.EndChannel);
    EXPECT_EQ(back[1].Averaging, range.Averaging);

    EXPECT_FALSE(KnownFreqRegionFile::Parse("", &back));
    EXPECT_FALSE(KnownFreqRegionFile::Parse("<a><b></a>", &back));
    // A region file has the root and its ranges: anything deeper is no region file.
    EXPECT_FALSE(KnownFreqRegionFile::Parse("<KnownFreqRanges><Range><x/></Range></KnownFreqRanges>", &back));
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(back.empty());
    // A file that cannot be written leaves nothing behind and says why.
    QString error;
    EXPECT_FALSE(KnownFreqRegionFile::Save(QStringLiteral("/nonexistent-folder/x.xml"), {range}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A range may be named with any character the reader takes, U+FFFE and U+FFFF among them (written as
// references, or a reference beyond U+FFFF, which the reader cuts to its last 16 bits): what the
// writer makes of it reads back as the same range, and writes the same again.
TEST(KnownFreqRegionFile, ANameOfAnyCharacterTheReaderTakesSavesAFileThatReadsBack)
{
    const struct
    {
        const char* what;
        QByteArray text;
        std::wstring name;
    } cases[] = {
        {"U+FFFF", "<ges><e Name=\"&#xFFFF;\"/></ges>", std::wstring(1, wchar_t(0xFFFF))},
        {"U+FFFE beside letters", "<ges><e Name=\"a&#xFFFE;b\"/></ges>",
         L"a" + std::wstring(1, wchar_t(0xFFFE)) + L"b"},
        {"beyond U+FFFF", "<ges><e Name=\"&#x10FFFF;&#x1FFFE;\"/></ges>",
         std::wstring{wchar_t(0xFFFF), wchar_t(0xFFFE)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<KNOWN_FREQ_RANGE> ranges;
        ASSERT_TRUE(KnownFreqRegionFile::Parse(c.text, &ranges));
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_TRUE(ranges[0].Name == c.name);
        const QByteArray written = KnownFreqRegionFile::Serialize(ranges);
        std::vector<KNOWN_FREQ_RANGE> back;
        ASSERT_TRUE(KnownFreqRegionFile::Parse(written, &back)) << written.constData();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(back[0].Name == c.name);
        EXPECT_EQ(KnownFreqRegionFile::Serialize(back), written);
    }
}

// The regional window that read a range so named saves it at the next change, and reads its own file
// again whole: no message, no copy aside, the range still listed.
TEST_F(KnownFreqWindowsTest, RegionalWindowReadsAgainTheFileItSavedOfANameOfAnyCharacter)
{
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QDir folder = QFileInfo(russia).absoluteDir();
    PlainKeys().setValue(QStringLiteral("KnownFreqRanges/Country"), 0);
    Write(russia, "<ges><e Name=\"&#xFFFF;\"/></ges>");
    CMessageCapture messages;
    CKnownFreqRangesWindow window;
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    ASSERT_EQ(detector->GetRangeCount(), 1);
    {
        CScriptedPrompt prompt;
        ScriptDialog(prompt,
                     [](const Ui::CInputKnownFreqRange& form)
                     {
                         Type(form.m_pNameEdit, QStringLiteral("Added"));
                         Type(form.m_pStartFreqEdit, QStringLiteral("433"));
                         Type(form.m_pEndFreqEdit, QStringLiteral("434"));
                     });
        window.OnAddButton();
    }
    ASSERT_EQ(detector->GetRangeCount(), 2);
    window.Form().m_pCountryCombo->setCurrentIndex(2);
    window.Form().m_pCountryCombo->setCurrentIndex(0);
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    EXPECT_TRUE(
        folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")}, QDir::Files).isEmpty());
    ASSERT_EQ(TreeOf(window)->topLevelItemCount(), 2);
    EXPECT_EQ(TreeOf(window)->topLevelItem(0)->text(1), QString(QChar(0xFFFF)));
    EXPECT_EQ(TreeOf(window)->topLevelItem(1)->text(1), QStringLiteral("Added"));
}

// Every edit of the regional window saves its list. A name of characters the writer escapes cost the
// square of its length when each escape moved the rest of the name: a million quotes held the save for
// half a minute. The save of such a name grows with its length: four times the characters take about
// four times as long, somewhat more where the longer text leaves the processor's caches, where the
// escape that moved the rest took sixteen times; the bound sits between the two. The shorter name is
// saved four times a turn, so that both measures last about as long and a busy machine's task
// switches fall on both alike. The name reads back as it was.
TEST(KnownFreqRegionFile, ANameOfEscapedCharactersSavesAsQuicklyAsOneOfLetters)
{
    const int length = kAddressSanitizer ? 25000 : 100000;
    const wchar_t escaped[] = {L'"', L'<', L'&', L'\t', L'\n', L'\r'};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("regionfreq_test.xml"));
    const auto named = [](wchar_t c, int length)
    {
        KNOWN_FREQ_RANGE range{};
        range.Name = std::wstring(static_cast<size_t>(length), c);
        range.StartFreq = 900;
        range.EndFreq = 960;
        return std::vector<KNOWN_FREQ_RANGE>{range};
    };
    // The largest text first, once, uncounted: the allocator settles how it serves blocks of that size
    // over its first few, which would fall on the first character's measures alone.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(KnownFreqRegionFile::Save(path, named(L'"', 4 * length)));
    for (const wchar_t c : escaped)
    {
        SCOPED_TRACE(static_cast<int>(c));
        const std::vector<KNOWN_FREQ_RANGE> name = named(c, length);
        const std::vector<KNOWN_FREQ_RANGE> longerName = named(c, 4 * length);
        const CostRatio growth = LeastThreadSecondsInTurns(
            kAddressSanitizer ? 5 : 3, [&] { ASSERT_TRUE(KnownFreqRegionFile::Save(path, name)); },
            [&] { ASSERT_TRUE(KnownFreqRegionFile::Save(path, longerName)); }, 4);
        EXPECT_TRUE(growth.SecondWithin(8)) << "escaped names of n and 4n: " << growth;
        RecordProperty("code_" + std::to_string(static_cast<int>(c)) + "_n_us",
                       static_cast<int>(growth.first * 1e6));
        RecordProperty("code_" + std::to_string(static_cast<int>(c)) + "_4n_us",
                       static_cast<int>(growth.second * 1e6));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<KNOWN_FREQ_RANGE> back;
        ASSERT_TRUE(KnownFreqRegionFile::Parse(file.readAll(), &back));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(back[0].Name == longerName[0].Name);
    }
}

TEST_F(KnownFreqWindowsTest, RegionalWindowReadsAListSavedUnderTheTranslatedNameOnce)
{
    CRegionTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QString translated = QFileInfo(russia).absolutePath() + QStringLiteral("/regionfreq_Rossiya.xml");
    Write(translated,
          "<KnownFreqRanges><Range Name=\"Own\" StartFreq=\"100\" EndFreq=\"200\"/></KnownFreqRanges>");
    {
        CKnownFreqRangesWindow window;
        EXPECT_EQ(window.Form().m_pCountryCombo->itemText(0), QStringLiteral("Rossiya"));
        QTreeWidget* tree = TreeOf(window);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("Own"));
        tree->setCurrentItem(tree->topLevelItem(0));
        CScriptedPrompt prompt;
        ScriptDialog(prompt, [](const Ui::CInputKnownFreqRange& form)
                     { Type(form.m_pNameEdit, QStringLiteral("Own list")); });
        window.OnEditButton();
    }
    QCoreApplication::removeTranslator(&translator);
    // Saved under the fixed name, so the list is found again in any language.
    EXPECT_TRUE(Read(russia).contains("Name=\"Own list\""));
    CKnownFreqRangesWindow window;
    ASSERT_EQ(TreeOf(window)->topLevelItemCount(), 1);
    EXPECT_EQ(TreeOf(window)->topLevelItem(0)->text(1), QStringLiteral("Own list"));
}
