#include "stopsignalwatch.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace
{
// The end the handler writes to; -1 while no watch is installed.
std::atomic<int> g_writeSocket{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

void OnStopSignal(int signalNumber)
{
    // Nothing but write(2) here: the GUI thread does the rest. A full socket (a flood of signals)
    // drops the byte, and the stop it asks for is already on its way.
    const int savedErrno = errno;
    const int socket = g_writeSocket.load();
    if (socket >= 0)
    {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(socket, &byte, 1);
    }
    errno = savedErrno;
}
}  // namespace

CStopSignalWatch::CStopSignalWatch(QObject* parent) : QObject(parent)
{
    if (g_writeSocket.load() >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_Sockets) != 0)
        return;
    // Neither end may block: not the handler, which may have interrupted the reader, nor the reader,
    // which drains whatever is there.
    for (int socket : m_Sockets)
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    g_writeSocket.store(m_Sockets[1]);

    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts go on where the system can restart them.
    action.sa_flags = SA_RESTART;
    m_bInstalled = true;
    for (size_t i = 0; i < std::size(kSignals); ++i)
    {
        // A signal the program was started with ignored stays ignored: `nohup` ignores SIGHUP so a long
        // run outlives its terminal, and a shell's background job ignores SIGINT so the script's own
        // Ctrl+C does not end it.
        if (::sigaction(kSignals[i], nullptr, &m_Previous[i]) == 0 && m_Previous[i].sa_handler == SIG_IGN)
            continue;
        m_bInstalled = ::sigaction(kSignals[i], &action, &m_Previous[i]) == 0 && m_bInstalled;
    }

    m_pNotifier = new QSocketNotifier(m_Sockets[0], QSocketNotifier::Read, this);
    m_pNotifier->setEnabled(false);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CStopSignalWatch::OnReadable);
}

CStopSignalWatch::~CStopSignalWatch()
{
    if (m_Sockets[0] < 0)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
    {
        if (IsStopRequested())
            ::signal(kSignals[i], SIG_IGN);
        else
            ::sigaction(kSignals[i], &m_Previous[i], nullptr);
    }
    g_writeSocket.store(-1);
    delete m_pNotifier;
    for (int socket : m_Sockets)
        ::close(socket);
}

void CStopSignalWatch::Start()
{
    if (m_pNotifier != nullptr)
        m_pNotifier->setEnabled(true);
}

void CStopSignalWatch::OnReadable()
{
    unsigned char bytes[64];
    ssize_t count = 0;
    while ((count = ::read(m_Sockets[0], bytes, sizeof(bytes))) > 0)
    {
        if (m_nStopSignal != 0)
            continue;
        m_nStopSignal = bytes[0];
        emit stopRequested(m_nStopSignal);
    }
}
