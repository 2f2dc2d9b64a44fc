#pragma once

#include <QObject>

#include <signal.h>

class QSocketNotifier;

// The signals that ask the program to stop (SIGTERM from a shutdown or `kill`, SIGHUP from a logout or
// a closed terminal, SIGINT from Ctrl+C), turned into one Qt signal on the GUI thread, so that the
// program ends as its Exit command ends it rather than where the signal found it. The handler only
// writes the signal's number into a socket pair, which is all that is safe inside a handler; a socket
// notifier on the other end wakes the GUI thread.
//
//   CStopSignalWatch stopSignals;          // once the application object exists
//   QObject::connect(&stopSignals, &CStopSignalWatch::stopRequested, ...);
//   stopSignals.Start();
//
// Signals that arrive before Start wait in the socket pair. Only the first signal asks for a stop;
// later ones are read and dropped, so that one exit runs to its end. A signal that was ignored when the
// watch was made (inherited from `nohup` or a shell's background job) is left ignored. One watch at a
// time per process.
class CStopSignalWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

    // Installs the handlers; IsInstalled tells whether it could.
    explicit CStopSignalWatch(QObject* parent = nullptr);
    // The handlers found at construction are put back, unless a stop was asked for: then the signals
    // stay ignored for what is left of the process, so that a second one cannot cut the exit short.
    ~CStopSignalWatch() override;
    CStopSignalWatch(const CStopSignalWatch&) = delete;
    CStopSignalWatch& operator=(const CStopSignalWatch&) = delete;

    bool IsInstalled() const { return m_bInstalled; }
    // From now on a signal reaches stopRequested through the event loop.
    void Start();
    // A stop signal was taken (stopRequested was emitted).
    bool IsStopRequested() const { return m_nStopSignal != 0; }

signals:
    // Once per watch, on the GUI thread, with the number of the first stop signal.
    void stopRequested(int signalNumber);

private:
    void OnReadable();

    int m_Sockets[2] = {-1, -1};  // [0] read by the notifier, [1] written by the handler
    QSocketNotifier* m_pNotifier = nullptr;
    struct sigaction m_Previous[sizeof(kSignals) / sizeof(kSignals[0])] = {};
    bool m_bInstalled = false;
    int m_nStopSignal = 0;
};
