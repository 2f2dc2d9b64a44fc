#pragma once

#include <signal.h>
#include <sys/resource.h>

// For as long as it lives, no file of this process may grow past `bytes`, as on a full disk: the
// kernel refuses every write beyond it, for root too (who writes through any permission). SIGXFSZ is
// ignored meanwhile, so the write fails instead of ending the process.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        signal(SIGXFSZ, m_previousHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool Active() const { return m_active; }

private:
    rlimit m_previous{};
    sighandler_t m_previousHandler;
    bool m_active = false;
};
