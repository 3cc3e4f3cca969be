#pragma once

// Small helpers shared by the tests: file contents for "left as it was" checks, and running a
// piece of a test in a child process (another instance, or a user without write rights).

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Runs body in a forked child and returns its exit code (or -1 if it did not exit normally).
// The child ends with _exit, so it never runs the parent's test framework or destructors.
inline int runInChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Gives up root, so that file permissions apply as they do to a user; returns false if it
// could not. Meant for a child process only.
inline bool dropToNobody()
{
    if (geteuid() != 0)
        return true;
    return setgid(65534) == 0 && setuid(65534) == 0 && geteuid() == 65534;
}

} // namespace testsupport
