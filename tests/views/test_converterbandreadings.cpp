// What the band and range views report behind a converter band: the band pane's axis adds the
// converter's offset to the receiver's frequencies, so its text export, its peak and its cursor span
// name the frequency the axis shows; the range view's frequencies hold the offset already and report
// it once.

#include <gtest/gtest.h>

#include <QCursor>
#include <QTableWidget>

#include <cmath>
#include <utility>
#include <vector>

#include "ddcview.h"
#include "devicethread.h"
#include "exportedtext.h"
#include "freshprocess.h"
#include "globals.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "measurementswindow.h"
#include "rangeview.h"
#include "testdevice.h"
#include "utils.h"

namespace
{
class ConverterReadingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        PrepareTestDevice({61.44e6, 61.44e6, 61.44e6, 61.44e6, 61.44e6, 61.44e6, 61.44e6});
    }
};
const ::testing::Environment* const kEnvironment = AddPerTestEnvironment(new ConverterReadingsEnvironment);

template <typename View>
class CMeasuredView : public View
{
public:
    using View::m_bDeltaCursor;
    using View::m_DeltaAnchor;
    using View::m_dMaxFreq;
};

// The value cell of the row titled `title` in the measurements window's table.
QString Cell(CMeasurementsWindow& window, const QString& title)
{
    auto* table = window.findChild<QTableWidget*>("m_pTableView");
    for (int r = 0; table && r < table->rowCount(); ++r)
    {
        if (table->item(r, 0)->text().trimmed() == title)
            return table->item(r, 1)->text();
    }
    ADD_FAILURE() << "no row " << title.toStdString();
    return QString();
}

class ConverterReadingsTest : public ::testing::Test
{
protected:
    void TearDown() override { g_FreqOffset = 0.0; }
};

TEST_F(ConverterReadingsTest, TheBandExportAndMeasurementsNameTheFrequencyTheBandAxisShows)
{
    g_DeviceThread.SetChannelType(0);
    g_DeviceThread.m_pControlBits->SetTuneFreqAndBandwidth(433.92e6, 1);
    const int n = g_DeviceThread.GetDdcFftSize();
    ASSERT_GT(n, 16);
    const int peak = n / 4;
    std::vector<double> spectrum(static_cast<size_t>(n), -80.0);
    spectrum[static_cast<size_t>(peak)] = -20.0;

    for (const double offset : {0.0, 1500.0})
    {
        SCOPED_TRACE(offset);
        g_FreqOffset = offset;
        CMeasuredView<CDdcView> view;
        CMeasurementsWindow window{"TestBandMeasuresWindow"};
        view.m_pMeasurementsWindow = &window;
        view.resize(800, 500);
        view.SetPaneMode(0);
        view.ApplyAxisSettings();
        view.grab();
        IGraphic* spec = view.GetGraphic(QStringLiteral("Spec"));
        ASSERT_NE(spec, nullptr);
        // The receiver's own frequency table carries no offset: the tune is the middle bin.
        ASSERT_NEAR(view.IndexToX(n / 2), 433.92, 1e-9);
        const double shownPeak = view.IndexToX(peak) + offset;
        const QString shownText =
            CUtils::FormatValue(shownPeak, CUtils::KindFrequency, spec->GetXPrecision());

        view.SetSpectrumData(spectrum);
        // The cursor span over the whole plot holds the peak.
        const QRect plot = spec->GetPlotRect();
        view.m_bDeltaCursor = true;
        view.m_DeltaAnchor = QPoint(plot.left(), plot.center().y());
        QCursor::setPos(view.mapToGlobal(QPoint(plot.right(), plot.center().y())));
        view.UpdateMeasurements({}, {}, spectrum);
        EXPECT_NEAR(view.m_dMaxFreq, shownPeak, 1e-9);
        EXPECT_EQ(Cell(window, QStringLiteral("Max frequency")), shownText);
        EXPECT_EQ(Cell(window, QStringLiteral("Max cursor freq.")), shownText);

        const std::vector<std::pair<double, double>> rows = ExportedSpectrumRows(&view, spec);
        ASSERT_EQ(rows.size(), static_cast<size_t>(n));
        for (const int k : {1, peak, n / 2, n - 1})
            EXPECT_NEAR(rows[static_cast<size_t>(k)].first, view.IndexToX(k) + offset, 1e-5) << k;
        EXPECT_DOUBLE_EQ(rows[static_cast<size_t>(peak)].second, -20.0);
    }
}

// The range view's point frequencies come from the device with the offset in them: the peak is the
// same point moved by the offset once.
TEST_F(ConverterReadingsTest, TheRangePeakCarriesTheOffsetOnce)
{
    g_DeviceThread.SetChannelType(0);
    std::vector<double> spectrum(200, -80.0);
    spectrum[50] = -20.0;
    // The sweep's table of point frequencies, as the device hands it over.
    const std::vector<double> savedTable = g_DeviceThread.m_FreqTable;
    g_DeviceThread.m_FreqTable.resize(spectrum.size());
    for (size_t k = 0; k < spectrum.size(); ++k)
        g_DeviceThread.m_FreqTable[k] = 1000.0 + 0.5 * static_cast<double>(k);
    std::vector<double> peaks;
    for (const double offset : {0.0, 1500.0})
    {
        g_FreqOffset = offset;
        CMeasuredView<CRangeView> view;
        CMeasurementsWindow window{"TestRangeMeasuresWindow"};
        view.m_pMeasurementsWindow = &window;
        view.resize(800, 500);
        view.SetPaneMode(0);
        view.grab();
        // The measurements describe the spectrum the pane shows.
        view.SetSpectrumData(spectrum);
        view.UpdateMeasurements({}, {}, spectrum);
        peaks.push_back(view.m_dMaxFreq);
    }
    g_DeviceThread.m_FreqTable = savedTable;
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_DOUBLE_EQ(peaks[0], 1025.0);
    EXPECT_DOUBLE_EQ(peaks[1], 2525.0);
}
}  // namespace
