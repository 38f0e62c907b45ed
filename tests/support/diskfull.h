#pragma once

// A disk that fills up, for as long as this lives: the process's file size limit set to nothing,
// so that every write to a file fails (EFBIG, with SIGXFSZ ignored) as on a disk without room,
// with no root rights needed.
#include <csignal>
#include <sys/resource.h>

class DiskFull
{
public:
    DiskFull()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit none = m_saved;
        none.rlim_cur = 0;
        m_on = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~DiskFull() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;

    bool on() const { return m_on; }

private:
    rlimit m_saved{};
    bool m_on = false;
};
