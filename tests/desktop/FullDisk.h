#pragma once

// Writes that fail the way they do on a full disk, without filling one: a process whose files
// may not grow past a few bytes gets EFBIG from write() once it reaches that size (SIGXFSZ,
// which would end it, is ignored). Meant for a forked child or a started program only, since
// the limit holds for the rest of the process.

#include <csignal>

#include <sys/resource.h>

namespace testsupport {

// Async-signal-safe, so it may run between fork() and exec().
inline bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace testsupport
