// The painter frame through a minimal painter: plot and band geometry, the zoom and scroll rules,
// grid and label positions and texts, scroll strips, the cached frame layer, the data operations
// with their hand-over to the range FFT, and the payload vector helpers.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "globals.h"
#include "graphicbase.h"
#include "icommonfft.h"
#include "recordingcommonfft.h"
#include "textrecorder.h"

namespace
{
// Every pixel coordinate in these tests rests on this size: the plot takes columns 20..519 and
// rows 0..299, the Y label band the 20 columns to its left, and the rows below and the columns to
// its right hold the X labels and the scroll strips.
const QRect kPane(0, 0, 527, 327);  // plot (20, 0, 500, 300) with the default bands

// The smallest painter: one trace drawn as nothing but the frame, as a real painter orders it.
class CFramePainter : public CQGraphicBase
{
public:
    // Zero precision on both axes makes every label an integer, which the expected texts below
    // ("150", "-88") depend on; the pane is set here so the plot geometry is known before any
    // paint.
    CFramePainter()
    {
        SetRect(kPane);
        m_xPrecision = 0;
        m_yPrecision = 0;
    }
    // The band overrides only store the size or the colours in the base's fields; the second
    // argument is ignored.
    void SetXAxisBand(int height, int) override { m_xAxisHeight = height; }
    void SetXAxisColors(const QBrush& brush, const QPen& pen) override
    {
        m_xAxisBrush = brush;
        m_xAxisPen = pen;
    }
    void SetYAxisBand(int width, int) override { m_yAxisWidth = width; }
    void SetYAxisColors(const QBrush& brush, const QPen& pen) override
    {
        m_yAxisBrush = brush;
        m_yAxisPen = pen;
    }
    void SetBackground(const QBrush&) override {}
    void SetGridPen(const QPen& pen) override { m_gridPen = pen; }
    void SetRect(QRect rect) override { m_rect = rect; }
    int GetTraceCount() override { return 1; }
    QRect GetXLabelRect(int) override { return GetXAxisRect(); }
    QRect GetYLabelRect(int) override { return GetYAxisRect(); }
    double GetXPerPixel() override { return 0.0; }
    double GetYPerPixel() override { return 0.0; }
    double GetMinAtPoint(int, const QPoint&) override { return 0.0; }
    double GetMaxAtPoint(int, const QPoint&) override { return 0.0; }
    // Follows a real painter's order: the column map is filled and built first, the frame is drawn
    // over the black pane, and the scroll strips come last under a clip to the whole pane, since
    // they lie outside the plot.
    void Paint(QPainter* painter, int mode) override
    {
        painter->fillRect(m_rect, Qt::black);
        const QRect plot = GetPlotRect();
        // The map keeps the data span and view window of the last paint; SetXWindow reads it for
        // its pixels-per-point limit, which is why the zoom tests paint once before zooming.
        m_columnMap.rect = plot;
        m_columnMap.dataFrom = m_xMin;
        m_columnMap.dataTo = m_xMax;
        m_columnMap.viewFrom = m_xFrom;
        m_columnMap.viewTo = m_xTo;
        m_columnMap.yFrom = m_yFrom;
        m_columnMap.yTo = m_yTo;
        // When the columns cannot be built the pane is left plain black, with no frame and no
        // strips.
        if (!m_columnMap.Build(data, columns, false))
            return;
        // The direct branch calls the grid and label routines one by one; the other goes through
        // DrawFrame and its layer cache, and CachedFrameMatchesDirectDrawingAndFollowsTheWindow
        // checks that both give the same pixels.
        if (direct)
        {
            DrawGrid(painter, plot, m_xFrom, m_xTo, false);
            DrawXAxisLabels(painter, mode, plot, m_xFrom, m_xTo, false, false);
            DrawYAxisLabels(painter, plot, false);
        }
        else
        {
            DrawFrame(painter, mode, plot, false, false);
        }
        painter->setClipRect(m_rect);
        // A strip is drawn only for an axis that is not fixed; the X strip also stays hidden by
        // default, as ScrollStrips checks.
        if (!m_xFixed)
            DrawXScrollBar(painter);
        if (!m_yFixed)
            DrawYScrollBar(painter);
    }
    // Nothing is serialised; the streams pass through untouched.
    QDataStream& Save(QDataStream& stream) override { return stream; }
    QDataStream& Load(QDataStream& stream) override { return stream; }
    int GetPointCount() override { return static_cast<int>(data.size()); }
    int GetXDecimalsCode() override { return 2; }
    int GetYDecimalsCode() override { return 0; }
    // Fixed units; "dBm" shows up among the recorded label texts.
    QString GetXUnit(double, double&) override { return "MHz"; }
    QString GetYUnit(double, double&) override { return "dBm"; }

    // The image is not cleared here: Paint fills the whole pane black first, and the default pane
    // has the image's size, so no pixel is left unset.
    QImage PaintImage(int mode = 0)
    {
        QImage image(kPane.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        Paint(&painter, mode);
        return image;
    }

    // A flat trace of 1000 points, which gives the 2.5 and 5 pixels-per-point cases of
    // ZoomWindowRules in a 500-column plot; columns receives what Build makes of it.
    std::vector<double> data = std::vector<double>(1000, -60.0);
    std::vector<PixelColumn> columns;
    bool direct = false;  // draw the frame without its layer cache
};

// Label texts in the order the recorder received them, so the expectations also fix the drawing
// order.
std::vector<QString> Texts(const CTextRecorder& recorder)
{
    std::vector<QString> texts;
    for (const auto& t : recorder.texts)
        texts.push_back(t.text);
    return texts;
}

// The grid colour as these tests find it when no pen is set; only exact matches count, so the
// white axis line and the texts are not taken for grid.
bool IsGrid(QRgb pixel)
{
    return qRed(pixel) == 50 && qGreen(pixel) == 60 && qBlue(pixel) == 60;
}

// Counts inclusive of both ends. Callers treat a column with more than 50 grid pixels as a
// vertical line: the 7 horizontal lines add only 7 to every column, well under the threshold.
int GridPixelsInColumn(const QImage& image, int x, int top, int bottom)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        count += IsGrid(image.pixel(x, y));
    return count;
}

// The row counterpart; its callers' threshold of 100 ignores the 5 or 6 pixels that the vertical
// lines add to every row.
int GridPixelsInRow(const QImage& image, int y, int left, int right)
{
    int count = 0;
    for (int x = left; x <= right; ++x)
        count += IsGrid(image.pixel(x, y));
    return count;
}

struct Window
{
    double from, to;
};

Window XWindow(CFramePainter& p)
{
    return {p.GetXFrom(), p.GetXTo()};
}
}  // namespace

TEST(GraphicBase, PlotAndBandsFollowThePaneAndTheShownAxes)
{
    struct Case
    {
        QRect pane;
        bool showX, showY;
        QRect plot, xAxis, yAxis;
    };
    // With both axes shown the plot is the pane less 20 columns on the left, 7 on the right and 27
    // rows below (500 x 300 in kPane, 273 x 173 in the 300 x 200 pane at (100, 50)); hiding the X
    // axis gives it 18 more rows, hiding the Y axis moves its left edge to 1 and widens it to 519.
    // The X band starts on the plot's last row, the Y band one row above its top.
    const Case cases[] = {
        {kPane, true, true, QRect(20, 0, 500, 300), QRect(20, 299, 500, 20), QRect(0, -1, 20, 300)},
        {kPane, false, true, QRect(20, 0, 500, 318), QRect(20, 317, 500, 20), QRect(0, -1, 20, 318)},
        {kPane, true, false, QRect(1, 0, 519, 300), QRect(20, 299, 519, 20), QRect(0, -1, 20, 300)},
        {QRect(100, 50, 300, 200), true, true, QRect(120, 50, 273, 173), QRect(120, 222, 273, 20),
         QRect(100, 49, 20, 173)},
    };
    for (const Case& c : cases)
    {
        CFramePainter p;
        p.SetRect(c.pane);
        p.ShowXAxis(c.showX);
        p.ShowYAxis(c.showY);
        EXPECT_EQ(p.GetPlotRect(), c.plot);
        EXPECT_EQ(p.GetXAxisRect(), c.xAxis);
        EXPECT_EQ(p.GetYAxisRect(), c.yAxis);
        // Containment includes the bottom-right pixel; one column further is outside.
        EXPECT_TRUE(p.IsInPlot(c.plot.bottomRight()));
        EXPECT_FALSE(p.IsInPlot(c.plot.bottomRight() + QPoint(1, 0)));
        EXPECT_TRUE(p.IsInXAxis(c.xAxis.topLeft()));
        EXPECT_TRUE(p.IsInYAxis(c.yAxis.bottomRight()));
    }
}

TEST(GraphicBase, RangeSettersKeepTheirInvariants)
{
    CFramePainter p;
    // A limit of 80 below the maximum of 100 caps the initial window's end at 80, not 100.
    p.SetXLimits(0, 100, 80);
    EXPECT_EQ(p.GetXMin(), 0);
    EXPECT_EQ(p.GetXMax(), 100);
    EXPECT_EQ(p.GetXLimit(), 80);
    EXPECT_EQ(XWindow(p).from, 0);
    EXPECT_EQ(XWindow(p).to, 80);
    EXPECT_FALSE(p.IsXFixed());
    // Neither scroll leaves the bounds: both end with the window back at [0, 80], while a scroll
    // inside them shifts both ends, as the 20 below shows.
    p.ScrollX(30);  // end 110 beyond the limit
    p.ScrollX(-5);  // start below the range
    EXPECT_EQ(XWindow(p).from, 0);
    EXPECT_EQ(XWindow(p).to, 80);
    p.SetXWindow(0, 40);
    p.ScrollX(20);
    EXPECT_EQ(XWindow(p).from, 20);
    EXPECT_EQ(XWindow(p).to, 60);
    // An empty range and a NaN bound are both ignored: the earlier maximum and limit survive.
    p.SetXLimits(10, 10, 10);
    p.SetXLimits(std::nan(""), 5, 5);
    EXPECT_EQ(p.GetXMax(), 100);
    EXPECT_EQ(p.GetXLimit(), 80);

    // A fixed Y range rejects a reversed pair and ignores window requests until SetYLimits frees
    // the axis again.
    p.SetFixedYRange(-120, 0);
    p.SetFixedYRange(5, 1);
    EXPECT_EQ(p.GetYMin(), -120);
    EXPECT_EQ(p.GetYTo(), 0);
    p.SetYWindow(-100, -50);  // fixed axis: no zoom
    EXPECT_EQ(p.GetYFrom(), -120);

    p.SetYLimits(-120, 0);
    p.SetYWindow(-100, -20);
    // A Y scroll past a bound clamps that end and keeps the other, so the window widens: [-100,
    // -20] scrolled by -30 becomes [-120, -20], then scrolled by +30 becomes [-120, 0].
    p.ScrollY(-30);  // past the minimum: only the start moves
    EXPECT_EQ(p.GetYFrom(), -120);
    EXPECT_EQ(p.GetYTo(), -20);
    p.ScrollY(30);  // past the maximum: only the end moves
    EXPECT_EQ(p.GetYFrom(), -120);
    EXPECT_EQ(p.GetYTo(), 0);
    p.SetYWindow(-100, -50);
    p.ScrollY(10);
    EXPECT_EQ(p.GetYFrom(), -90);
    EXPECT_EQ(p.GetYTo(), -40);
    // Under data operations 3 and 4 a Y scroll has no effect, so the start stays at -90.
    for (int op : {3, 4})
    {
        p.SetDataOperation(op);
        p.ScrollY(10);
        EXPECT_EQ(p.GetYFrom(), -90) << "operation " << op;
    }
}

TEST(GraphicBase, ZoomWindowRules)
{
    // 1000 points over [0, 1000] in a 500-pixel plot; the limit of 4 pixels per point needs the
    // data span that a paint gives the column map.
    struct Case
    {
        const char* name;
        Window request;
        Window expected;
    };
    // A 200-wide window shows 200 points in 500 columns, 2.5 pixels each; 100 and 50 wide exceed
    // the limit. A refused request keeps [0, 980] from SetXLimits. A window past an end is shifted
    // back inside with its width kept ([-100, 100] becomes [0, 200]); [900, 1100] shifts to [800,
    // 1000] and its end is then cut to the limit 980.
    const Case cases[] = {
        {"2.5 pixels per point is fine", {100, 300}, {100, 300}},
        {"5 pixels per point is refused", {100, 200}, {0, 980}},
        {"10 pixels per point is refused", {100, 150}, {0, 980}},
        {"narrower than one point", {100, 100.5}, {0, 980}},
        {"start below the range", {-100, 100}, {0, 200}},
        {"end above the range, then the limit", {900, 1100}, {800, 980}},
        {"reversed", {300, 200}, {0, 980}},
        {"not a number", {std::nan(""), 200}, {0, 980}},
    };
    for (const Case& c : cases)
    {
        CFramePainter p;
        p.SetXLimits(0, 1000, 980);
        // Without this paint the map has no data span, and the refused cases would be accepted as
        // fresh shows below.
        p.PaintImage();
        p.SetXWindow(c.request.from, c.request.to);
        EXPECT_EQ(XWindow(p).from, c.expected.from) << c.name;
        EXPECT_EQ(XWindow(p).to, c.expected.to) << c.name;
    }

    // A refused window keeps the old one whole, even when one half alone would have been fine,
    // and a window moved past the old end is not refused on the way.
    CFramePainter p;
    p.SetXLimits(0, 1000, 1000);
    p.PaintImage();
    p.SetXWindow(0, 130);
    // Both bounds are checked together: setting 125 first would have left [125, 130], five points
    // at 100 pixels each, yet the pair is accepted.
    p.SetXWindow(125, 255);
    EXPECT_EQ(XWindow(p).from, 125);
    EXPECT_EQ(XWindow(p).to, 255);
    p.SetXWindow(100, 150);
    EXPECT_EQ(XWindow(p).from, 125);
    EXPECT_EQ(XWindow(p).to, 255);
    // [240, 255] would be 15 points at over 33 pixels each, so the start stays 125.
    p.SetXFrom(240);  // one half alone obeys the same limit
    EXPECT_EQ(XWindow(p).from, 125);
    p.SetXTo(2000);  // clamped to the range
    EXPECT_EQ(XWindow(p).to, 1000);

    // Before any paint the map knows no data span, so there is no limit; a fixed axis never zooms.
    CFramePainter fresh;
    fresh.SetXLimits(0, 1000, 1000);
    fresh.SetXWindow(100, 150);
    EXPECT_EQ(XWindow(fresh).from, 100);
    // Once the range is fixed, window and single-bound requests both leave [0, 1000], and the axis
    // does not count as zoomed.
    fresh.SetFixedXRange(0, 1000);
    fresh.SetXWindow(100, 200);
    fresh.SetXFrom(300);
    EXPECT_EQ(XWindow(fresh).from, 0);
    EXPECT_FALSE(fresh.IsXZoomed());
}

TEST(GraphicBase, GridLinesAtFixedPixelSpacing)
{
    struct Case
    {
        const char* name;
        double xMin, xMax;
        std::vector<int> columns;
    };
    // Vertical lines sit 75 columns apart, 150 units of a 1000-unit window over 500 columns;
    // across zero they are counted from the zero column 269 in both directions, and that column
    // shows the white Y axis instead of grid.
    const Case cases[] = {
        {"window from the range start", 0, 1000, {94, 169, 244, 319, 394, 469}},
        // The column of 0 carries the white Y axis line over its grid line.
        {"window across zero on a negative range", -500, 500, {119, 194, 344, 419, 494}},
    };
    for (const Case& c : cases)
    {
        CFramePainter p;
        p.SetXLimits(c.xMin, c.xMax, c.xMax);
        p.SetYLimits(-100, 0);
        p.SetYWindow(-100, 0);
        const QImage image = p.PaintImage();
        std::vector<int> found;
        for (int x = 20; x <= 519; ++x)
            if (GridPixelsInColumn(image, x, 0, 298) > 50)
                found.push_back(x);
        EXPECT_EQ(found, c.columns) << c.name;
        // For a range starting at 0 the zero column, 19, lies left of the plot, so the axis colour
        // is checked only when it falls inside.
        const int axis = c.xMin < 0 ? 269 : 19;
        if (axis >= 20)
        {
            EXPECT_EQ(image.pixel(axis, 100), qRgb(255, 255, 255)) << c.name;
        }
        std::vector<int> rows;
        for (int y = 0; y <= 298; ++y)
            if (GridPixelsInRow(image, y, 20, 519) > 100)
                rows.push_back(y);
        EXPECT_EQ(rows, (std::vector<int>{55, 90, 125, 160, 195, 230, 265})) << c.name;
    }
}

TEST(GraphicBase, LabelTextsAndPositions)
{
    // Drawing directly puts the labels into the recorder as separate text calls instead of through
    // the cached layer.
    CFramePainter p;
    p.SetXLimits(0, 1000, 1000);
    p.SetYLimits(-100, 0);
    p.SetYWindow(-100, 0);
    p.direct = true;
    CTextRecorder recorder(kPane.size());
    {
        QPainter painter(&recorder);
        p.Paint(&painter, 0);
    }
    // The 900 label would run into the right-hand end label, so the intermediate ones stop at 750.
    const std::vector<QString> expected = {"0",    "1000", "150", "300", "450", "600", "750", "dBm", "0",
                                           "-100", "-88",  "-77", "-65", "-53", "-42", "-30", "-18"};
    // The X start and end labels come first, then the intermediate X labels, the Y unit, the Y end
    // labels and the intermediate Y labels; a Y step of 35 rows is 11.67 dB, so -100 + 11.67
    // rounds to -88 at precision 0.
    EXPECT_EQ(Texts(recorder), expected);
    ASSERT_GE(recorder.texts.size(), 7u);
    // The start label sits one column inside the plot, and each intermediate label 5 columns right
    // of its grid line (94 + 5 = 99), 75 columns apart.
    EXPECT_EQ(recorder.texts[0].pos.x(), 21);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(recorder.texts[2 + k].pos.x(), 99 + 75 * k) << recorder.texts[2 + k].text.toStdString();

    // Across zero: labels anchored at the column of 0 and continued to its left.
    CFramePainter z;
    z.SetXLimits(-500, 500, 500);
    z.direct = true;
    CTextRecorder zero(kPane.size());
    {
        QPainter painter(&zero);
        z.Paint(&painter, 0);
    }
    std::vector<std::pair<int, QString>> xLabels;
    for (const auto& t : zero.texts)
        if (t.text != "dBm" && t.pos.y() > 290)
            xLabels.emplace_back(int(t.pos.x()), t.text);
    // Each label sits 5 columns right of its grid column: 0 at 274 beside the zero column 269,
    // -150 at 199, -300 at 124, 150 at 349; the range start keeps its place at 21.
    const std::vector<std::pair<int, QString>> anchored = {
        {21, "-500"}, {349, "150"}, {274, "0"}, {199, "-150"}, {124, "-300"}};
    for (const auto& label : anchored)
        EXPECT_NE(std::find(xLabels.begin(), xLabels.end(), label), xLabels.end())
            << label.second.toStdString() << " at " << label.first;

    // End labels that overlap: only the start is written.
    CFramePainter narrow;
    // A 127-wide pane leaves a 100-column plot, too narrow for two ten-character end labels side
    // by side.
    narrow.SetRect(QRect(0, 0, 127, 100));
    narrow.SetXPrecision(3);
    narrow.SetXLimits(123456, 123457, 123457);
    narrow.direct = true;
    CTextRecorder overlap(kPane.size());
    {
        QPainter painter(&overlap);
        narrow.Paint(&painter, 0);
    }
    const std::vector<QString> texts = Texts(overlap);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "123456.000"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "123457.000"), texts.end());
}

TEST(GraphicBase, KnownRangeModeLabelsRangesInsteadOfValues)
{
    CFramePainter p;
    p.SetXLimits(0, 1000, 1000);
    KNOWN_RANGE_ITEM a;
    a.name = "Low";
    a.position = 0;
    KNOWN_RANGE_ITEM b;
    b.name = "High";
    b.position = 16384;
    // Checked after the last spectrum was laid out: no place yet, so not drawn.
    KNOWN_RANGE_ITEM c;
    c.name = "Unplaced";
    // Mode 1 writes the ranges' names in the X band instead of values, each at its position:
    // position 0 lands at 25 and 16384 at 275, 250 columns further; the third item, whose position
    // is never set, is not written.
    p.SetKnownRanges({a, b, c});
    CTextRecorder recorder(kPane.size());
    {
        QPainter painter(&recorder);
        p.Paint(&painter, 1);
    }
    std::vector<std::pair<int, QString>> xLabels;
    for (const auto& t : recorder.texts)
        if (t.pos.y() > 290)
            xLabels.emplace_back(int(t.pos.x()), t.text);
    EXPECT_EQ(xLabels, (std::vector<std::pair<int, QString>>{{25, "Low"}, {275, "High"}}));
}

TEST(GraphicBase, CachedFrameMatchesDirectDrawingAndFollowsTheWindow)
{
    CFramePainter p;
    p.SetXLimits(0, 1000, 1000);
    p.SetYLimits(-100, 0);
    p.SetYWindow(-100, 0);
    const QImage cached = p.PaintImage();
    const QImage again = p.PaintImage();
    // Two paints of an unchanged pane give the same image, and direct drawing matches the cached
    // one pixel for pixel.
    EXPECT_EQ(cached, again);

    p.direct = true;
    EXPECT_EQ(cached, p.PaintImage());
    p.direct = false;

    // Halving the window changes the values under the grid, but the 75-column spacing stays, so
    // columns 94 and 169 still hold lines while the image as a whole differs.
    p.SetXWindow(0, 500);
    const QImage zoomed = p.PaintImage();
    EXPECT_GT(GridPixelsInColumn(zoomed, 94, 0, 298), 50);  // 75 pixels now
    EXPECT_EQ(GridPixelsInColumn(zoomed, 169, 0, 298) > 50, true);
    EXPECT_NE(zoomed, cached);
    // A new grid pen shows on the next paint, so the cached layer is redrawn after a pen change.
    p.SetGridPen(QPen(Qt::red));
    const QImage red = p.PaintImage();
    EXPECT_EQ(red.pixel(94, 150), qRgb(255, 0, 0));
}

TEST(GraphicBase, ScrollStrips)
{
    struct Case
    {
        const char* name;
        double min, from, to, max;
        int left, right;  // white columns of the bar
    };
    // Strip under the X band: columns 20..519, bar rows 321..324.
    const Case cases[] = {
        {"thin window", 0, 0, 1, 1000, 22, 31},
        {"window of the whole range", 0, 0, 1000, 1000, 22, 517},
        {"window wider than the range", 0, -100, 1100, 1000, 22, 517},
        {"second half", 0, 500, 1000, 1000, 272, 517},
        {"negative range", -1000, -500, 0, 0, 272, 517},
    };
    // The bar's white columns map the window onto the strip: the second half of the range starts
    // at 272, the whole range runs 22..517, a window wider than the range is cut to the same, and
    // a one-unit window still gets 10 columns (22..31). The negative range gives the same bar as
    // the range shifted to start at 0.
    for (const Case& c : cases)
    {
        CFramePainter p;
        p.ShowXScrollBar(true);
        QImage image(kPane.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            // Called with explicit bounds rather than the painter's window, so each case is
            // independent of the setters.
            p.DrawXScrollBar(&painter, p.GetPlotRect(), c.min, c.from, c.to, c.max);
        }
        std::vector<int> white;
        for (int x = 0; x < kPane.width(); ++x)
            if (image.pixel(x, 322) == qRgb(255, 255, 255))
                white.push_back(x);
        ASSERT_FALSE(white.empty()) << c.name;
        // The outline's corners sit at columns 20 and 520.
        white.erase(std::remove_if(white.begin(), white.end(), [](int x) { return x == 20 || x == 520; }),
                    white.end());
        EXPECT_EQ(white.front(), c.left) << c.name;
        EXPECT_EQ(white.back(), c.right) << c.name;
        // The bar is one unbroken run of white between its two ends.
        EXPECT_EQ(int(white.size()), c.right - c.left + 1) << c.name;
    }

    // Hidden X strip by default; the Y strip marks [-100, 0] of [-120, 0] down to row ~249.
    CFramePainter p;
    p.SetXLimits(0, 1000, 1000);
    p.SetYLimits(-120, 0);
    p.SetYWindow(-100, 0);
    const QImage image = p.PaintImage();
    EXPECT_NE(image.pixel(100, 322), qRgb(255, 255, 255));
    // Column 522 lies in the Y strip right of the plot; rows 10 and 248 are inside the bar and row
    // 260 past its end, since [-100, 0] is the upper five sixths of [-120, 0], about 250 of 300
    // rows.
    EXPECT_EQ(image.pixel(522, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(522, 248), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(522, 260), qRgb(255, 255, 255));
}

TEST(GraphicBase, DataOperationsOnTwoTraces)
{
    const std::vector<double> held = {-85, -85, -60};
    const std::vector<double> live = {-90, -80, -60};
    struct Case
    {
        int operation;
        std::vector<double> live;
    };
    // On live -90, -80, -60 against held -85, -85, -60: operations 0 and 2 leave the trace as it
    // is and 1 empties it; 4 adds live minus held to -120, where both the Y limits and the window
    // start (-120 - 5 = -125, -120 + 5 = -115), and 3 subtracts it.
    const Case cases[] = {
        {0, live}, {1, {}}, {2, live}, {3, {-115, -125, -120}}, {4, {-125, -115, -120}},
    };
    for (const Case& c : cases)
    {
        CFramePainter p;
        p.SetYLimits(-120, 0);
        p.SetYWindow(-120, 0);
        p.SetDataOperation(c.operation);
        std::vector<double> trace = live;
        p.ApplyDataOperation(trace, held);
        EXPECT_EQ(trace, c.live) << "operation " << c.operation;
        // Every operation except 1 leaves a live trace shorter than the held one as it is.
        std::vector<double> shorter = {-90, -80};
        p.ApplyDataOperation(shorter, held);
        if (c.operation != 1)
        {
            EXPECT_EQ(shorter, (std::vector<double>{-90, -80})) << "operation " << c.operation;
        }
    }
}

TEST(GraphicBase, OnlyTheCorrectionTargetReceivesTheRow)
{
    std::vector<double> held = {-85, -85};
    CRecordingCommonFft sink;

    // Without a correction target, operation 4 still changes the trace but leaves nothing pending.
    CFramePainter other;
    other.SetYLimits(-120, 0);
    other.SetYWindow(-120, 0);
    other.SetDataOperation(4);
    std::vector<double> live = {-90, -80};
    other.ApplyDataOperation(live, held);
    EXPECT_EQ(live, (std::vector<double>{-125, -115}));
    EXPECT_FALSE(other.HasPendingCorrection());

    CFramePainter range;
    range.SetYLimits(-120, 0);
    range.SetYWindow(-120, 0);
    range.SetCorrectionTarget(&sink);
    range.SetDataOperation(4);
    live = {-90, -80};
    range.ApplyDataOperation(live, held);
    using Calls = std::vector<std::pair<int, double>>;
    // The target first gets index -1 with 1.0, which switches the correction on, then one call per
    // point.
    EXPECT_EQ(sink.calls, (Calls{{-1, 1.0}, {0, -120.0}, {1, -115.0}}));

    // Leaving the difference switches the correction off at once, before any row of the new
    // operation; every other operation keeps it off.
    for (int operation : {3, 1, 0})
    {
        range.SetDataOperation(4);
        sink.calls.clear();
        range.SetDataOperation(operation);
        EXPECT_EQ(sink.calls, (Calls{{-1, 0.0}})) << operation;
    }
    sink.calls.clear();
    range.SetDataOperation(3);
    // Going from 3 to 3 sends nothing; only leaving 4 sends the off call.
    EXPECT_TRUE(sink.calls.empty()) << "no difference was left";
    live = {-90, -80};
    // Applying a row under operation 3 sends the off call again.
    range.ApplyDataOperation(live, held);
    EXPECT_EQ(sink.calls, (Calls{{-1, 0.0}}));

    // While the device thread holds the data mutex the row waits for the next paint.
    sink.calls.clear();
    range.SetDataOperation(4);
    // While the mutex is held the row stays pending, and neither the paint nor an explicit flush
    // delivers it; the flush after unlocking sends it whole and clears the pending flag.
    g_DataMutex.lock();
    live = {-90, -80};
    range.ApplyDataOperation(live, held);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(range.HasPendingCorrection());
    range.PaintImage();
    range.FlushCorrection();
    EXPECT_TRUE(sink.calls.empty());
    g_DataMutex.unlock();
    range.FlushCorrection();
    EXPECT_EQ(sink.calls, (Calls{{-1, 1.0}, {0, -120.0}, {1, -115.0}}));
    EXPECT_FALSE(range.HasPendingCorrection());

    // A live row that is not the held data's (one left out while it is of another span) makes no
    // difference row: the range transform goes back to its own rows at once, is told so once, and
    // takes the difference again from the next row that matches.
    sink.calls.clear();
    std::vector<double> none;
    range.ApplyDataOperation(none, held);
    EXPECT_EQ(sink.calls, (Calls{{-1, 0.0}}));
    sink.calls.clear();
    // A one-point row against two held points still does not match, but the target is already off,
    // so nothing is sent.
    std::vector<double> shorter = {-90};
    range.ApplyDataOperation(shorter, held);
    EXPECT_TRUE(sink.calls.empty());
    live = {-90, -80};
    range.ApplyDataOperation(live, held);
    EXPECT_EQ(sink.calls, (Calls{{-1, 1.0}, {0, -120.0}, {1, -115.0}}));
}

TEST(GraphicBase, DoubleVectorPayloads)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The layout is a 4-byte big-endian count followed by 8 bytes per double, 20 bytes for two
        // values.
        WriteDoubleVector(out, {1.5, -2.0});
    }
    ASSERT_EQ(bytes.size(), 4 + 16);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("00000002"));  // big-endian count
    EXPECT_EQ(bytes.mid(4, 8), QByteArray::fromHex("3ff8000000000000"));
    {
        QDataStream in(bytes);
        // The stale 9 is replaced, not appended to.
        std::vector<double> back = {9};
        ReadDoubleVector(in, back);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_EQ(back, (std::vector<double>{1.5, -2.0}));
    }

    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool corrupt;
    };
    // A count of 0 and a negative count are read without error and leave the target as it was.
    // Fewer doubles than the count claims, or a stream too short for the count, sets a non-Ok
    // status, and again the target is left untouched.
    const Case cases[] = {
        {"count 0", QByteArray::fromHex("00000000"), false},
        {"negative count", QByteArray::fromHex("ffffffff"), false},
        {"truncated vector", bytes.left(12), true},
        {"huge count", QByteArray::fromHex("7fffffff") + bytes.mid(4), true},
        {"no count", QByteArray::fromHex("0000"), true},
    };
    for (const Case& c : cases)
    {
        QByteArray copy = c.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        std::vector<double> target = {7, 8, 9};
        ReadDoubleVector(in, target);
        EXPECT_EQ(target, (std::vector<double>{7, 8, 9})) << c.name;
        EXPECT_EQ(in.status() != QDataStream::Ok, c.corrupt) << c.name;
    }
}
