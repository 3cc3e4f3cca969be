// One processor kept busy while a benchmark runs, as on a user's machine where something else
// is always working: the figures of an idle second core are the best case, not the usual one.

#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace bench {

// While it lives, a child process spins on one processor at the ordinary priority, competing
// for the processors as other work does; the scheduler places it, nothing is pinned. A
// process rather than a thread of the benchmark, so that it also competes with the
// benchmark's own child processes. Made before the measured part starts and ended after it.
class OtherCoreBusy
{
public:
    OtherCoreBusy() : m_start(std::chrono::steady_clock::now())
    {
        const pid_t parent = getpid();
        m_child = fork();
        if (m_child == 0)
            spin(parent);
    }

    ~OtherCoreBusy() { stop(); }

    OtherCoreBusy(const OtherCoreBusy&) = delete;
    OtherCoreBusy& operator=(const OtherCoreBusy&) = delete;

    // Whether the spinning process runs.
    bool isRunning() const { return m_child > 0; }

    // Ends the spinning process; returns the share of one processor it had since it started
    // (near 1 when it really kept a processor busy), 0 when it never ran. Later calls return
    // the same.
    double stop()
    {
        if (m_child <= 0)
            return m_share;
        kill(m_child, SIGKILL);
        int status = 0;
        rusage usage{};
        if (wait4(m_child, &status, 0, &usage) == m_child) {
            const double cpu =
                double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec) +
                (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e6;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
            m_share = wall > 0.0 ? cpu / wall : 0.0;
        }
        m_child = -1;
        return m_share;
    }

private:
    // The child's side. After a fork of a process that may have threads only a few system
    // calls are safe: nothing here allocates or takes a lock.
    [[noreturn]] static void spin(pid_t parent)
    {
        // It dies with the benchmark, even one that crashed, and holds none of its files.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(0); // the benchmark ended before the line above
        close_range(0, ~0U, 0);
        volatile unsigned long counter = 0;
        for (;;)
            counter = counter + 1;
    }

    pid_t m_child = -1;
    double m_share = 0.0;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace bench
