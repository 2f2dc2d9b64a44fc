/*
 * Builds archive entries for the views. Ask clears the request and sets its pane, then fills it
 * through the installed question or, while none is installed, through the modal new-entry dialog.
 * AddEntry turns away a sound recording the view cannot make and hands the answers, with the
 * caller's frequencies, to the view. AddBandEntry works those frequencies out from the band
 * receiver's tune frequency and sample rate. The installed question lives in one function-local
 * static that every call shares.
 */
#include "archiveentryfactory.h"

#include <QApplication>

#include <exception>
#include <utility>

#include "devicethread.h"
#include "globals.h"
#include "icontrolbits.h"
#include "newsignalentrydialog.h"
#include "prompt.h"
#include "viewbase.h"

namespace
{
constexpr double kHzPerMHz = 1000000.0;

// The installed question; a default-constructed (empty) std::function means the dialog is asked.
CArchiveEntryFactory::Question& CurrentQuestion()
{
    static CArchiveEntryFactory::Question question;
    return question;
}
}  // namespace

CArchiveEntryFactory::Question CArchiveEntryFactory::SetQuestion(Question question)
{
    // std::exchange stores the new question and returns the old one, so a caller can put it back
    // later.
    return std::exchange(CurrentQuestion(), std::move(question));
}

bool CArchiveEntryFactory::Ask(int pane, ARCHIVE_ENTRY_REQUEST* request)
{
    *request = ARCHIVE_ENTRY_REQUEST();
    request->nPane = pane;
    const Question& question = CurrentQuestion();
    // An empty std::function converts to false, which falls back to the dialog.
    return question ? question(pane, request) : AskDialog(pane, request);
}

bool CArchiveEntryFactory::AskDialog(int pane, ARCHIVE_ENTRY_REQUEST* request)
{
    CNewSignalEntryDialog dialog(pane, nullptr);
    if (Prompt().Exec(dialog) != QDialog::Accepted)
        return false;
    request->nGroup = dialog.m_nGroup;
    request->strComment = dialog.m_strComment;
    request->bImage = dialog.m_bImage;
    // The pane is read back from the dialog rather than kept from the argument.
    request->nPane = dialog.m_nPane;
    request->m_SignalRecording = dialog.m_SignalRecording;
    request->m_SoundRecording = dialog.m_SoundRecording;
    return true;
}

bool CArchiveEntryFactory::AddEntry(CViewBase* view, int pane, double lowHz, double highHz, double peakHz)
{
    ARCHIVE_ENTRY_REQUEST request;
    if (view == nullptr || !Ask(pane, &request))
        return false;
    // A sound recording the view cannot make files nothing and reports false, after the operator
    // has already answered.
    if (request.m_SoundRecording.bRecord && !view->CanRecordSound())
        return false;
    view->AddEntryToArchive(request.bImage, request.nPane, request.m_SignalRecording,
                            request.m_SoundRecording, request.nGroup, request.strComment, lowHz, highHz,
                            peakHz, -1.0, -1.0, 0);
    return true;
}

bool CArchiveEntryFactory::AddBandEntry(CViewBase* view, int pane)
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    if (view == nullptr || bits == nullptr)
        return false;
    double tuneHz = 0.0;
    double rateHz = 0.0;
    try
    {
        tuneHz = bits->GetTuneFreq();
        rateHz = bits->GetSampleRate(-1);
    }
    catch (const std::exception& e)
    {
        // No current band (the band list changed under the selection): there is no band to file.
        Prompt().Critical(view, QApplication::applicationName(),
                          tr("Failed to add an entry to the archive!") + QLatin1Char(' ') +
                              QString::fromLocal8Bit(e.what()));
        return false;
    }
    // The entry keeps what the band pane's tune label shows: under a converter band the receiver's tune
    // lies the band's offset below it, whatever window the range pane shows.
    const double shownHz = g_DeviceThread.DeviceToShownFreq(tuneHz / kHzPerMHz) * kHzPerMHz;
    return AddEntry(view, pane, shownHz - rateHz * 0.5, shownHz + rateHz * 0.5, shownHz);
}
