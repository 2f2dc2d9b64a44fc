#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Waits, polling and without serving events, until `done` or the bound has passed.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// Holds a mutex on a thread of its own, as the device loop holds the data lock across a connection
// attempt: from construction, which returns once the lock is held, until Release, destruction or the
// bound has passed. `whileHeld` runs on that thread just after the lock was taken.
class CLockHolder
{
public:
    CLockHolder(QMutex& mutex, std::chrono::milliseconds bound, std::function<void()> whileHeld = {})
    {
        m_thread = std::thread(
            [this, &mutex, bound, whileHeld = std::move(whileHeld)]
            {
                QMutexLocker lock(&mutex);
                if (whileHeld)
                    whileHeld();
                m_held = true;
                const auto deadline = std::chrono::steady_clock::now() + bound;
                while (!m_release && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        while (!m_held)
            std::this_thread::yield();
    }
    ~CLockHolder() { Release(); }
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    void Release()
    {
        m_release = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_release{false};
    std::thread m_thread;
};
