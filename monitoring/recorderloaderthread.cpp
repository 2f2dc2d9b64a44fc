#include "recorderloaderthread.h"

#include <QMetaType>

#include <exception>
#include <utility>

#include "devicethread.h"
#include "globals.h"

CRecorderLoaderThread::CRecorderLoaderThread()
{
    qRegisterMetaType<std::vector<double>>("std::vector<double>");
    // The loader and this object live on the GUI thread while the load runs on the worker: the
    // loader's signals are taken on the worker and each is queued to the GUI thread with the load it
    // belongs to, in the order it was emitted. The spectra are finished on the GUI thread, where the
    // device thread's corrections are read everywhere else, as the live spectra are.
    connect(
        &m_Loader, &CRecordingLoader::progress, this,
        [this](int percent) { PostForLoad([this, percent]() { OnProgress(percent); }); },
        Qt::DirectConnection);
    connect(
        &m_Loader, &CRecordingLoader::spectrumLoaded, this,
        [this](const std::vector<double>& spectrum)
        {
            PostForLoad(
                [this, spectrum]()
                {
                    std::vector<double> corrected = spectrum;
                    g_DeviceThread.PostProcessRangeSpectrum(corrected, false);
                    emit spectrumLoaded(corrected);
                });
        },
        Qt::DirectConnection);
    connect(
        &m_Loader, &CRecordingLoader::waterfallLineLoaded, this,
        [this](qint64 time, const std::vector<double>& line)
        {
            PostForLoad(
                [this, time, line]()
                {
                    std::vector<double> corrected = line;
                    g_DeviceThread.PostProcessRangeSpectrum(corrected, false);
                    emit waterfallLineLoaded(time, corrected);
                });
        },
        Qt::DirectConnection);
}

CRecorderLoaderThread::~CRecorderLoaderThread()
{
    // Quitting never waits for the rest of a long recording.
    m_Loader.SetCancelled(true);
    wait();
}

bool CRecorderLoaderThread::Load(const QString& path, qint64 time)
{
    // A second go-to-time during a load would change the file under the running thread.
    if (isRunning())
        return false;
    m_strFile = path;
    m_nTime = time;
    // What the last load still has queued belongs to views that are being reset for this one.
    ++m_nGeneration;
    m_Loader.SetCancelled(false);
    start();
    return true;
}

void CRecorderLoaderThread::OnProgress(int percent)
{
    emit progress(percent);
}

void CRecorderLoaderThread::PostForLoad(std::function<void()> deliver)
{
    // Read on the worker: no load starts while one runs, so this is the running load's.
    const quint64 generation = m_nGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, generation, deliver = std::move(deliver)]()
        {
            if (generation == m_nGeneration)
                deliver();
        },
        Qt::QueuedConnection);
}

void CRecorderLoaderThread::run()
{
    double tuneFreq = 0.0;
    int bandwidthIndex = 0;
    double freqBegin = 0.0;
    double freqEnd = 0.0;
    // A recording that cannot be opened has no tuning to apply: only the end is reported.
    if (!m_Loader.Open(m_strFile, &tuneFreq, &bandwidthIndex, &freqBegin, &freqEnd))
    {
        PostForLoad([this]() { OnProgress(100); });
        return;
    }
    PostForLoad([this, tuneFreq, bandwidthIndex, freqBegin, freqEnd]()
                { emit dataLoaded(tuneFreq, bandwidthIndex, freqBegin, freqEnd); });
    try
    {
        m_Loader.Load(m_nTime);
    }
    catch (const std::exception&)
    {
        // An exception must not leave the thread; the view is told the load is over.
        PostForLoad([this]() { OnProgress(100); });
    }
}
