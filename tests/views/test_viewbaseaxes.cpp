// Axis windows and trigger levels kept per channel type and per DDC band in the settings document.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "devicethread.h"
#include "globals.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "parameters.h"
#include "testdevice.h"
#include "testview.h"

namespace
{
const QString kSpectrum = QStringLiteral("TestSpectrum");
const QString kOsc = QStringLiteral("TestOscilloscope");

// Restores the channel type and band the process started with.
class ViewBaseAxesTest : public ::testing::Test
{
protected:
    // Each test rebuilds the device from this rate list before SetUp reads the channel type, tune
    // frequency and band it will restore.
    static void SetUpProcessState() { PrepareTestDevice({61e6, 61e6}); }

    void SetUp() override
    {
        SetUpProcessState();
        // g_DeviceThread is process-wide, so the type, frequency and band that tests change are
        // recorded here and put back in TearDown; otherwise the next test would start from
        // whatever the last one left.
        m_type = g_DeviceThread.GetChannelType();
        m_tuneHz = g_DeviceThread.m_pControlBits->GetTuneFreq();
        m_band = g_DeviceThread.m_pControlBits->GetBandwidthIndex();
    }
    void TearDown() override
    {
        g_DeviceThread.SetChannelType(m_type);
        // Frequency and band are restored in one call, using the tune frequency recorded in SetUp.
        g_DeviceThread.m_pControlBits->SetTuneFreqAndBandwidth(m_tuneHz, m_band);
    }

    // Band index whose name differs from the current band's once its blanks are removed; -1 if none.
    static int OtherBand()
    {
        IControlBits* bits = g_DeviceThread.m_pControlBits;
        // Names are compared, not indices, because band keys are built from the name; two bands
        // with the same name would share a key and could not show separate storage.
        const QString current = BandName(bits->GetBandwidthIndex());
        for (int i = 0; i < bits->GetDdcBandCount(); ++i)
        {
            if (BandName(i) != current)
                return i;
        }
        return -1;
    }
    static QString BandName(int index)
    {
        // Blanks are removed so the name matches what BandKey puts into a key, as the first test
        // checks.
        return QString::fromStdWString(g_DeviceThread.m_pControlBits->GetDdcBand(index).Name)
            .remove(QLatin1Char(' '));
    }

    int m_type = 0;
    double m_tuneHz = 0.0;
    int m_band = 0;
};

TEST_F(ViewBaseAxesTest, KeysCarryTheChannelPrefixAndTheBandName)
{
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    // Channel type 0 gives the prefix "Hf"; type 1 gives "HfWl", as the saved keys below show.
    EXPECT_EQ(CViewBase::ChannelKey(QStringLiteral("StartXValue")), QStringLiteral("HfStartXValue"));
    const QString band = BandName(g_DeviceThread.m_pControlBits->GetBandwidthIndex());
    ASSERT_FALSE(band.isEmpty());
    EXPECT_FALSE(band.contains(QLatin1Char(' ')));
    // The band key is the channel prefix, then the blank-free band name, then the base key, e.g.
    // "Hf" + name + "StartXValue".
    EXPECT_EQ(CViewBase::BandKey(QStringLiteral("StartXValue")), QStringLiteral("Hf") + band + "StartXValue");
}

TEST_F(ViewBaseAxesTest, WindowsAreWrittenAndRestoredPerChannelType)
{
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    CTestView view;
    // Limits are set first so the windows below fall inside 0..1000 on X and -150..50 on Y.
    view.m_spec->SetXLimits(0.0, 1000.0, 1000.0);
    view.m_spec->SetYLimits(-150.0, 50.0);

    view.m_spec->SetXWindow(100.0, 250.0);
    view.m_spec->SetYWindow(-95.0, -35.0);
    view.SetTriggerLevel(0.125);
    view.SaveAxisSettings();

    ASSERT_TRUE(g_DeviceThread.SetChannelType(1));
    view.m_spec->SetXWindow(400.0, 900.0);
    view.m_spec->SetYWindow(-140.0, 0.0);
    view.SetTriggerLevel(2.5);
    view.SaveAxisSettings();

    // Values are stored as text with six decimals: 100.0 becomes "100.000000" under the type 0
    // key, while 400.0 goes under the type 1 key.
    EXPECT_EQ(g_Parameters.GetString(kSpectrum, QStringLiteral("HfStartXValue"), QString()),
              QStringLiteral("100.000000"));
    EXPECT_EQ(g_Parameters.GetString(kSpectrum, QStringLiteral("HfWlStartXValue"), QString()),
              QStringLiteral("400.000000"));

    // Applying again under type 0 must give back the first window, proving the type 1 save went to
    // other keys.
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    view.ApplyAxisSettings();
    EXPECT_EQ(view.m_spec->GetXFrom(), 100.0);
    EXPECT_EQ(view.m_spec->GetXTo(), 250.0);
    EXPECT_EQ(view.m_spec->GetYFrom(), -95.0);
    EXPECT_EQ(view.m_spec->GetYTo(), -35.0);
    EXPECT_EQ(view.GetTriggerLevel(), 0.125);

    ASSERT_TRUE(g_DeviceThread.SetChannelType(1));
    view.ApplyAxisSettings();
    EXPECT_EQ(view.m_spec->GetXFrom(), 400.0);
    EXPECT_EQ(view.m_spec->GetXTo(), 900.0);
    EXPECT_EQ(view.m_spec->GetYFrom(), -140.0);
    EXPECT_EQ(view.m_spec->GetYTo(), 0.0);
    EXPECT_EQ(view.GetTriggerLevel(), 2.5);
}

TEST_F(ViewBaseAxesTest, BandViewsKeepOneWindowPerBand)
{
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    const int first = g_DeviceThread.m_pControlBits->GetBandwidthIndex();
    const int second = OtherBand();
    ASSERT_GE(second, 0) << "the channel has a single band name";

    // Constructed with true, the view keeps its X window per band, as the rest of this test
    // checks.
    CTestView view(true);
    view.m_spec->SetXLimits(0.0, 1000.0, 1000.0);
    view.m_spec->SetXWindow(10.0, 20.0);
    view.SaveAxisSettings();
    g_DeviceThread.m_pControlBits->SetTuneFreqAndBandwidth(m_tuneHz, second);
    // The save below must land under the second band's key; if the band had not changed, both
    // saves would share one key.
    ASSERT_EQ(g_DeviceThread.m_pControlBits->GetBandwidthIndex(), second);
    view.m_spec->SetXWindow(30.0, 60.0);
    view.SaveAxisSettings();

    g_DeviceThread.m_pControlBits->SetTuneFreqAndBandwidth(m_tuneHz, first);
    view.ApplyAxisSettings();
    EXPECT_EQ(view.m_spec->GetXFrom(), 10.0);
    EXPECT_EQ(view.m_spec->GetXTo(), 20.0);
    g_DeviceThread.m_pControlBits->SetTuneFreqAndBandwidth(m_tuneHz, second);
    view.ApplyAxisSettings();
    EXPECT_EQ(view.m_spec->GetXFrom(), 30.0);
    EXPECT_EQ(view.m_spec->GetXTo(), 60.0);

    // Without a valid band, reads take the channel's window and writes leave it alone: it is the
    // default of every band.
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    // All bands are removed and kept in order so no band index is valid; they are reinserted at
    // the same indices at the end for later tests.
    std::vector<DDC_BAND_ITEM> bands;
    while (bits->GetDdcBandCount() > 0)
    {
        bands.push_back(bits->GetDdcBand(0));
        bits->RemoveDdcBand(0);
    }
    // Writing the channel keys directly gives the band view something to fall back on.
    g_Parameters.SetDouble(kSpectrum, CViewBase::ChannelKey("StartXValue"), 100.0);
    g_Parameters.SetDouble(kSpectrum, CViewBase::ChannelKey("EndXValue"), 200.0);
    view.ApplyAxisSettings();
    EXPECT_EQ(view.m_spec->GetXFrom(), 100.0);
    EXPECT_EQ(view.m_spec->GetXTo(), 200.0);
    // The oscilloscope level is captured first to show that a save without a valid band leaves it
    // unchanged too.
    const double level = g_Parameters.GetDouble(kOsc, CViewBase::ChannelKey("TriggerLevel"), -1.0);
    view.m_spec->SetXWindow(110.0, 120.0);
    view.SetTriggerLevel(7.0);
    view.SaveAxisSettings();
    EXPECT_EQ(g_Parameters.GetDouble(kSpectrum, CViewBase::ChannelKey("StartXValue"), 0.0), 100.0);
    EXPECT_EQ(g_Parameters.GetDouble(kSpectrum, CViewBase::ChannelKey("EndXValue"), 0.0), 200.0);
    EXPECT_EQ(g_Parameters.GetDouble(kOsc, CViewBase::ChannelKey("TriggerLevel"), -1.0), level);
    for (size_t i = 0; i < bands.size(); ++i)
        bits->InsertDdcBand(static_cast<int>(i), bands[i]);
}

// The trigger level: the range view under its channel key, the band views under their band key
// falling back to the channel key, 10.0 when neither is stored.
TEST_F(ViewBaseAxesTest, TriggerLevelKeys)
{
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    const QString channelKey = QStringLiteral("HfTriggerLevel");
    const QString bandKey = CViewBase::BandKey(QStringLiteral("TriggerLevel"));
    // The keys must differ, or the cases could not tell a band read from a channel read.
    ASSERT_NE(bandKey, channelKey);

    struct Case
    {
        const char* name;
        const char* channelValue;  // null: not stored
        const char* bandValue;
        double rangeLevel;
        double bandLevel;
    };
    // rangeLevel is what the range view reads and bandLevel what the band view reads; "nan" and
    // "inf" are not finite, so both fall back to 10.0.
    const Case cases[] = {
        {"nothing stored", nullptr, nullptr, 10.0, 10.0},  {"channel key only", "3.5", nullptr, 3.5, 3.5},
        {"both keys", "3.5", "7.25", 3.5, 7.25},           {"band key only", nullptr, "7.25", 10.0, 7.25},
        {"not a finite number", "nan", "inf", 10.0, 10.0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own group so earlier values do not leak: without this, "band key
        // only" would still see the 3.5 stored by the previous case.
        const QString group = QStringLiteral("TriggerCase%1").arg(n++);
        if (c.channelValue != nullptr)
            g_Parameters.SetString(group, channelKey, QLatin1String(c.channelValue));
        if (c.bandValue != nullptr)
            g_Parameters.SetString(group, bandKey, QLatin1String(c.bandValue));
        // false reads as the range view (channel key only); true reads as the band view (band key,
        // then channel key).
        EXPECT_EQ(CViewBase::ReadTriggerLevel(group, false), c.rangeLevel);
        EXPECT_EQ(CViewBase::ReadTriggerLevel(group, true), c.bandLevel);
    }

    CViewBase::WriteTriggerLevel(QStringLiteral("TriggerWrite"), 0.75, false);
    CViewBase::WriteTriggerLevel(QStringLiteral("TriggerWrite"), 1.5, true);
    EXPECT_EQ(g_Parameters.GetString(QStringLiteral("TriggerWrite"), channelKey, QString()),
              QStringLiteral("0.750000"));
    EXPECT_EQ(g_Parameters.GetString(QStringLiteral("TriggerWrite"), bandKey, QString()),
              QStringLiteral("1.500000"));
    // A level that is no number is not stored.
    CViewBase::WriteTriggerLevel(QStringLiteral("TriggerWrite"), std::numeric_limits<double>::quiet_NaN(),
                                 false);
    // The NaN write was skipped, so the 0.75 stored earlier is still read back.
    EXPECT_EQ(CViewBase::ReadTriggerLevel(QStringLiteral("TriggerWrite"), false), 0.75);
}

TEST_F(ViewBaseAxesTest, SpectrumReadsFallBackOscilloscopeReadsNeedNot)
{
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    const QString group = QStringLiteral("FallbackCase");
    g_Parameters.SetDouble(group, QStringLiteral("HfStartXValue"), 42.0);
    // Only the channel key holds 42.0. The first call reads the band key, finds nothing and falls
    // back to 42.0. The second also reads the band key but without fallback, so it gets the
    // default 1.0. The third reads the channel key directly.
    EXPECT_EQ(CViewBase::ReadAxisValue(group, QStringLiteral("StartXValue"), 1.0, true, true), 42.0);
    EXPECT_EQ(CViewBase::ReadAxisValue(group, QStringLiteral("StartXValue"), 1.0, true, false), 1.0);
    EXPECT_EQ(CViewBase::ReadAxisValue(group, QStringLiteral("StartXValue"), 1.0, false, false), 42.0);
}
}  // namespace
