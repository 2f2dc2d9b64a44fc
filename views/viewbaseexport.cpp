// Text and picture exports of the view base.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>

#include <algorithm>

#include "globals.h"
#include "igraphic.h"
#include "isimplegraphic.h"
#include "multirangesgraphicbase.h"
#include "oscillogramgraphic.h"
#include "parameters.h"
#include "prompt.h"
#include "spectrumgraphic.h"
#include "vectorgraphic.h"
#include "viewbase.h"
#include "wholefile.h"

namespace
{
const QString kPathsGroup = QStringLiteral("FilePaths");

// A copy of what the pane shows of an input trace. Holding empties the input on every block and shows
// its held trace instead, as does a comparison while no live data of the held span come; a trace the
// pane does not have gives an empty column.
std::vector<double> ShownTrace(ISimpleGraphic* pane, int input, int held)
{
    const int count = pane->GetTraceCount();
    if (input >= count)
        return {};
    const std::vector<double>* data = pane->GetData(input);
    if (data != nullptr && data->empty() && pane->GetDataOperation() != 0 && held < count)
        data = pane->GetData(held);
    return data != nullptr ? *data : std::vector<double>();
}

// The folder part of a chosen file: up to its last "/", the whole name without one.
QString FolderOf(const QString& file)
{
    return file.mid(0, file.lastIndexOf(QLatin1Char('/')));
}

// Point index of count points spread evenly from `from` on up to `to`, as the panes draw them.
}  // namespace

double CViewBase::SpreadFrequency(double from, double to, int index, int count)
{
    const double step = count > 0 ? (to - from) / count : 0.0;
    return from + index * step;
}

void CViewBase::ExportRangeColumns(CQMultiRangesGraphicBase* pane, std::vector<double>* freqs,
                                   std::vector<double>* levels)
{
    // Each range's points as its column draws them: over the range's window on the sweep's index
    // axis, where the range is swept over its window, else over the channel's whole X range. The
    // ranges' axes carry no converter offset, and neither does their export.
    auto* spectrum = dynamic_cast<CQSpectrumGraphicBase*>(pane);
    const bool indexAxis = spectrum != nullptr && spectrum->m_indexAxis;
    for (int r = 0; r < pane->GetRangeCount(); ++r)
    {
        const GraphicRange& range = pane->GetRange(r);
        const int count = static_cast<int>(range.data.size());
        const double from = indexAxis ? range.windowFrom : pane->GetXMin();
        const double to = indexAxis ? range.windowTo : pane->GetXMax();
        for (int k = 0; k < count; ++k)
        {
            freqs->push_back(SpreadFrequency(from, to, k, count));
            levels->push_back(range.data[static_cast<size_t>(k)]);
        }
    }
}

double CViewBase::ExportFrequency(IGraphic* pane, int index, int count)
{
    // The offset the pane's axis and readout add: the converter band the data were taken under.
    const double offset = AxisOffsetOf(pane);
    // Where the table of the pane's points knows the point's frequency, the readout gives that one.
    const std::vector<double>* table = PointTable(pane);
    if (table != nullptr && index >= 0 && index < count)
    {
        if (table->size() == static_cast<size_t>(count) && (*table)[static_cast<size_t>(index)] != 0.0)
            return (*table)[static_cast<size_t>(index)] + offset;
    }
    // On the index axis the points are spread over the visible window, as the pane draws them;
    // otherwise over the pane's data span from its first point on.
    auto* spectrum = dynamic_cast<CQSpectrumGraphicBase*>(pane);
    const bool indexAxis = spectrum != nullptr && spectrum->m_indexAxis;
    const double from = indexAxis ? pane->GetXFrom() : pane->GetXMin();
    const double to = indexAxis ? pane->GetXTo() : pane->GetXMax();
    return SpreadFrequency(from, to, index, count) + offset;
}

void CViewBase::OnExportText()
{
    IGraphic* pane = GetGraphicAtPoint(m_PressPoint);
    if (pane == nullptr)
        return;
    // The multi-range spectrum keeps its levels per range, not in the spectrum's traces.
    if (auto* multi = dynamic_cast<CQMultiRangesGraphicBase*>(pane);
        multi != nullptr && dynamic_cast<CQSpectrumGraphic*>(pane) != nullptr)
    {
        std::vector<double> freqs;
        std::vector<double> levels;
        ExportRangeColumns(multi, &freqs, &levels);
        ExportText(tr("Freq, MHz\tLevel, dBm\r\n"), freqs, levels, {});
    }
    else if (auto* spec = dynamic_cast<CQSpectrumGraphic*>(pane))
    {
        const std::vector<double> levels = spec->ShownSpectrum();
        std::vector<double> freqs(levels.size());
        for (size_t i = 0; i < freqs.size(); ++i)
            freqs[i] = ExportFrequency(spec, static_cast<int>(i), static_cast<int>(freqs.size()));
        ExportText(tr("Freq, MHz\tLevel, dBm\r\n"), freqs, levels, {});
    }
    else if (auto* vector = dynamic_cast<CQVectorGraphic*>(pane))
    {
        // Traces 0 and 2 are the I and Q inputs; 1 and 3 what is held of them.
        ExportText(tr("Level I, mV\tLevel Q, mV\r\n"), ShownTrace(vector, 0, 1), ShownTrace(vector, 2, 3),
                   {});
    }
    else if (auto* osc = dynamic_cast<CQOscillogramGraphic*>(pane))
    {
        // A two-trace oscillogram has no Q: its file has the sample and I columns only.
        const std::vector<double> i = ShownTrace(osc, 0, 1);
        const std::vector<double> q = ShownTrace(osc, 2, 3);
        std::vector<double> indices(i.size());
        for (size_t k = 0; k < indices.size(); ++k)
            indices[k] = static_cast<double>(k);
        ExportText(tr("Sample\tLevel I, mV\tLevel Q, mV\r\n"), indices, i, q);
    }
}

QByteArray CViewBase::FormatExportText(const QString& header, const std::vector<double>& column1,
                                       const std::vector<double>& column2, const std::vector<double>& column3)
{
    // Never past the end of a shorter column (an I trace held while Q is live, say).
    size_t rows = std::min(column1.size(), column2.size());
    if (!column3.empty())
        rows = std::min(rows, column3.size());
    QString text = header;
    const QString tab = QStringLiteral("\t");
    for (size_t k = 0; k < rows; ++k)
    {
        // QString::number ignores the locale: always "." and no group separators.
        text += QString::number(column1[k], 'f', 6) + tab + QString::number(column2[k], 'f', 6);
        if (!column3.empty())
            text += tab + QString::number(column3[k], 'f', 6);
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

void CViewBase::ExportText(QString header, const std::vector<double>& column1,
                           const std::vector<double>& column2, const std::vector<double>& column3)
{
    const QString key = QStringLiteral("SaveAsText");
    const QString folder = IPrompt::RememberedFolder(g_Parameters.GetString(kPathsGroup, key, QString()));
    const QString file =
        Prompt().GetSaveFileName(this, tr("Save Signal Data As Text File"), folder, tr("Text Files (*.txt)"));
    if (file.isEmpty())
        return;
    // Written aside and put in place only once every byte reached the disk, so a full disk cannot
    // leave half a table behind, nor an earlier file replaced by one.
    if (!WholeFile::Save(file, FormatExportText(header, column1, column2, column3)))
    {
        Prompt().Warning(this, QApplication::applicationName(), tr("Error exporting signal data!"),
                         QMessageBox::Ok);
        return;
    }
    g_Parameters.SetString(kPathsGroup, key, FolderOf(file));
}

void CViewBase::OnExportImage()
{
    ExportImage();
}

void CViewBase::ExportImage()
{
    const QString key = QStringLiteral("SaveAsImage");
    const QString folder = IPrompt::RememberedFolder(g_Parameters.GetString(kPathsGroup, key, QString()));
    const QString file = Prompt().GetSaveFileName(this, tr("Save Signal Data As Graphics File"), folder,
                                                  tr("Graphics Files (*.jpg *.jpeg)"));
    if (file.isEmpty())
        return;
    const QImage image = grab().toImage();
    // The JPEG writer hands its bytes over in pieces: the last of them are still buffered when the
    // file is put in place, and only the one save step finds out whether they reached the disk.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "jpeg", 100) || !WholeFile::Commit(out))
    {
        Prompt().Warning(this, QApplication::applicationName(), tr("Could not save an image!"),
                         QMessageBox::Ok);
    }
    // The folder is remembered even after a failed save.
    g_Parameters.SetString(kPathsGroup, key, FolderOf(file));
}
