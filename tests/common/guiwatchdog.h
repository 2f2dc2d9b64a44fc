#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Ends the test binary, as a failure, when the GUI thread stops serving its events: a test of a
// deadlock must fail, not hang. For as long as it lives it posts a call to the GUI thread and waits for
// it to run; when one waits longer than `bound`, the GUI thread is stuck (waiting for a lock, say) and
// nothing can bring it back, so the failure is written to standard error and the process exits. The
// GUI thread serves the calls whenever it runs an event loop: a modal box's, or the test's own.
//
//   CGuiWatchdog watchdog("sending from inside the box", std::chrono::seconds(20));
class CGuiWatchdog
{
public:
    CGuiWatchdog(std::string what, std::chrono::milliseconds bound)
        : m_state(std::make_shared<State>()), m_what(std::move(what)), m_bound(bound)
    {
        m_thread = std::thread([this] { Watch(); });
    }
    ~CGuiWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->stop = true;
        }
        m_state->changed.notify_all();
        m_thread.join();
    }
    CGuiWatchdog(const CGuiWatchdog&) = delete;
    CGuiWatchdog& operator=(const CGuiWatchdog&) = delete;

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool stop = false;
        long served = 0;
    };

    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        while (!m_state->stop)
        {
            const long next = m_state->served + 1;
            // The call may outlive this object (the GUI thread serves it late): it keeps the state alive.
            std::shared_ptr<State> state = m_state;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [state, next]
                {
                    std::lock_guard<std::mutex> served(state->mutex);
                    state->served = next;
                    state->changed.notify_all();
                },
                Qt::QueuedConnection);
            const bool answered = m_state->changed.wait_for(
                lock, m_bound, [&] { return m_state->stop || m_state->served >= next; });
            if (!answered)
            {
                std::fprintf(stderr, "FAILED: the GUI thread served no event for %lld ms (%s)\n",
                             static_cast<long long>(m_bound.count()), m_what.c_str());
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
            // One call at a time, a few each second.
            m_state->changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return m_state->stop; });
        }
    }

    std::shared_ptr<State> m_state;
    std::string m_what;
    std::chrono::milliseconds m_bound;
    std::thread m_thread;
};
