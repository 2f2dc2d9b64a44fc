#pragma once

#include <QDataStream>
#include <QPen>

#include <functional>
#include <vector>

#include "isimplegraphicex.h"
#include "pixelcolumnmap.h"
#include "spectrumgraphicbase.h"
#include "spectrumtrace.h"

// The single-range spectrum painter of every "Spec" pane: trace 1 is the live spectrum, trace 2 the
// held one, trace 0 shows the difference operations and the loaded spectrum; further traces belong to
// the view. Its payload is the pane's windows and the spectrum shown.
class CQSpectrumGraphic : public CQSpectrumGraphicBase, public ISimpleGraphicEx
{
    Q_OBJECT

public:
    CQSpectrumGraphic();
    ~CQSpectrumGraphic() override;

    // Trace indices must be below GetTraceCount().
    void SetPen(int i, const QPen& pen) override;
    void SetData(int i, const std::vector<double>& values) override;
    std::vector<double>* GetData(int i) override;
    void ClearData(int i) override;

    int GetTraceCount() override;
    int GetPointCount() override;
    // The longest trace: the live spectrum need not be trace 0.
    int GetZoomPointCount() override;
    // The values of the column under the point of the spectrum shown (ShownSpectrum) as the last
    // paint drew it; 0.0 outside its columns, NaN in a column where it has no point (a trace placed at
    // its own X, SetPointPlacementSource). Whatever trace is asked, the readouts name that one: the
    // view's own traces (the threshold line) are drawn over it and are never read here.
    double GetMinAtPoint(int trace, const QPoint& point) override;
    double GetMaxAtPoint(int trace, const QPoint& point) override;

    // The spectrum the pane shows, which its readouts, files, exports and measurements take: the live
    // trace 1 (in a difference operation the difference it holds), or, when the data operation left
    // it empty (hold, loaded data, a comparison with live spectra of another span), the held spectrum
    // as drawn. -1 and an empty vector while nothing is shown.
    int ShownTrace() const;
    const std::vector<double>& ShownSpectrum() const;

    void Paint(QPainter* painter, int mode) override;
    // Writes the windows (the device's frequencies), the index-axis flag, the spectrum shown
    // (ShownSpectrum) and after it the converter offset its axis adds (AxisOffsetMHz).
    QDataStream& Save(QDataStream& stream) override;
    // Reads what Save wrote into locals and commits only a complete, finite, ordered payload; on any
    // damage the stream's status becomes ReadCorruptData (or stays past-end) and the painter is
    // unchanged. A loaded spectrum becomes the held trace and is shown at once, labelled with the
    // offset stored after its levels; a payload that ends with the levels (written before the offset
    // was stored) stores none and is labelled with the offset in force.
    QDataStream& Load(QDataStream& stream) override;

    // Where the view lays out the points of its traces when they are not the points of the sweep the
    // axis shows (a trace taken before the sweep moved): the X of each point in the pane's units, asked
    // at every paint; null for the usual layout. A trace of as many points is then drawn at its own X
    // (each point up to the next one's X), and nothing in the columns no point reaches; the others are
    // drawn as usual.
    void SetPointPlacementSource(std::function<const std::vector<double>*()> source);

    void SetTracePen(int i, const QPen& pen);
    void SetTraceUnprocessed(int i, int value);
    void SetTraceVisible(int i, bool visible);
    // Resizes the trace list; every trace, old or new, is then visible and processed.
    void SetTraceCount(int n);
    const SpectrumTrace& GetTrace(int i) const { return m_traces[static_cast<size_t>(i)]; }

private:
    void PaintPane(QPainter* painter, int mode);
    void ApplyVisibility();
    // The columns of a trace whose points lie at the X given (one per point): each plot column takes
    // the points that start in it, or else the point whose span covers its start; a column no point
    // reaches holds NaN levels and no point (its first index past its last). False when nothing can be
    // laid out.
    bool PlaceColumns(const std::vector<double>& data, const std::vector<double>& x, const QRect& plot,
                      std::vector<PixelColumn>& columns);

    std::vector<SpectrumTrace> m_traces;
    // The columns each trace is drawn from, built again for every trace of a paint.
    std::vector<PixelColumn> m_columns;
    // The columns of the spectrum shown at the last paint, kept for the readouts.
    std::vector<PixelColumn> m_shownColumns;
    std::function<const std::vector<double>*()> m_placement;
    // Per column, the point whose span covers its start (-1: none), reused between paints.
    std::vector<int> m_spanningPoint;
};
