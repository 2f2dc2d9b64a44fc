/*
 * A QPainter opened on CTextRecorder asks paintEngine() for its engine, and that engine drops
 * every drawing call but text items, which it appends with their position to the device's public
 * texts. metric() answers as a fixed 96 dpi, 32-bit device of the given size, so text layout does
 * not depend on any screen.
 */
#pragma once

// A paint device that keeps the texts drawn on it and where, so that label tests need no glyph shapes.
// Header-only.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QSize>
#include <QString>

#include <vector>

class CTextRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QPointF pos;
        QString text;
    };

    explicit CTextRecorder(QSize size) : m_size(size) {}

    // The method is const but hands out the mutable engine member, so a const recorder can still
    // be painted on.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<Text> texts;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // The scaled ratio is the ratio, 1, times the scale factor, so the factor itself
                // is returned.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    class CEngine : public QPaintEngine
    {
    public:
        explicit CEngine(CTextRecorder* owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawRects(const QRectF*, int) override {}
        // Each call appends one entry, so one text drawn in several runs gives several entries.
        void drawTextItem(const QPointF& pos, const QTextItem& item) override
        {
            m_owner->texts.push_back({pos, item.text()});
        }
        Type type() const override { return User; }

    private:
        CTextRecorder* m_owner;
    };

    QSize m_size;
    mutable CEngine m_engine{this};
};
