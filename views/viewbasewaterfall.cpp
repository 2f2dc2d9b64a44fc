#include <QApplication>
#include <QDir>
#include <QMetaObject>

#include "igraphic.h"
#include "savefailurenotice.h"
#include "spectrumgraphic.h"
#include "viewbase.h"
#include "waterfallgraphic.h"

// The operations that need to know the concrete spectrum and waterfall painters.

void CViewBase::SyncPanes()
{
    // The waterfall's colour scale follows the level window of the spectrum stacked above it.
    if (m_Shown.size() != 2)
        return;
    auto* spectrum = dynamic_cast<CQSpectrumGraphic*>(m_Shown[0]);
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(m_Shown[1]);
    if (spectrum == nullptr || waterfall == nullptr)
        return;
    waterfall->SetYWindow(spectrum->GetYFrom(), spectrum->GetYTo());
}

void CViewBase::ResetAxes()
{
    if (m_bLoadedData)
        return;
    ResetSpectrumXRange();
    ResetOscXRange();
    ResetSpectrumYRange();
    ResetOscYRange();
    SyncPanes();
    update();
}

void CViewBase::SetWaterfallBuffer(bool on, QString path)
{
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(GetGraphic(QStringLiteral("Waterfall")));
    if (waterfall == nullptr)
        return;
    WatchWaterfallBuffer(waterfall);
    const bool wanted = on && !path.isEmpty();
    // The options dock may hand the path in the platform's own form.
    // A file that cannot be created leaves the pane without one; the caption must not claim otherwise.
    const bool recording = waterfall->SetBufferFile(wanted, QDir::fromNativeSeparators(path)) && wanted;
    m_InfoText = recording ? tr("Recording waterfall") : tr("");
    // A new buffer run is told of its own end.
    if (recording)
        m_bBufferEndSaid = false;
}

void CViewBase::WatchWaterfallBuffer(CQWaterfallGraphicBase* waterfall)
{
    // Rows read back from the buffer file arrive over several paints; the next one is asked for after
    // this paint, even when no data comes in.
    waterfall->SetRowsPendingHandler(
        [this] { QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection); });
    // Queued: the file ends in the middle of a data tick, which a message box must not hold up.
    waterfall->SetBufferEndHandler(
        [this](const QString& reason)
        {
            QMetaObject::invokeMethod(
                this, [this, reason] { OnWaterfallBufferEnded(reason); }, Qt::QueuedConnection);
        });
}

void CViewBase::OnWaterfallBufferEnded(const QString& reason)
{
    // One buffer run ends once: pages that end in the same data tick (the ranges of the multi-range
    // waterfall), or while the message is open, are that same end.
    if (m_bBufferEndSaid)
        return;
    m_bBufferEndSaid = true;
    m_InfoText.clear();
    update();
    // The check is cleared and the files closed before the message waits for the operator.
    emit waterfallBufferEnded();
    CSaveFailureNotice::Show(this, reason);
}

void CViewBase::ClearWaterfall()
{
    if (auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(GetGraphic(QStringLiteral("Waterfall"))))
        waterfall->ResetTimePosition();
}

void CViewBase::ResetWaterfallTime()
{
    if (auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(GetGraphic(QStringLiteral("Waterfall"))))
        waterfall->ResetLoadedPage();
}

void CViewBase::CloseLoadedData()
{
    OnCancelOp();
    m_InfoText.clear();
    if (auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(GetGraphic(QStringLiteral("Waterfall"))))
        waterfall->ShowLiveData();
}
