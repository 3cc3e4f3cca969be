#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace trasovnik::output {

// A file written safely: into a temporary file that replaces the old one only when every byte
// has reached the disk, so a failure (a full disk above all) leaves the old file as it was.
// QSaveFile alone misses a failure of its last buffered write and then puts a cut file in
// place, and the PDF writer ignores what its writes return; here every write, the final flush
// and the commit are checked, and the first failure is kept with its reason.
class SafeFile : public QIODevice
{
public:
    explicit SafeFile(const QString& path);
    ~SafeFile() override;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Write-only; false with reason() when the temporary file cannot be made.
    bool open(OpenMode mode) override;
    // Puts the file in place; false with reason() after any failure, and then nothing moves.
    bool commit();
    bool failed() const { return !m_reason.isEmpty(); }
    // Why the file could not be written, in Czech, for the brackets of a message.
    QString reason() const { return m_reason; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void fail(int code);

    QSaveFile m_file;
    QString m_reason;
};

// The Czech reason of a failed open, write or replace, for the brackets of a message: from the
// system's error code (code, or the one Qt's text names), else from the kind of error.
QString reasonOf(const QFileDevice& file, int code);

// What a job of the command line writes and what it reads.
struct Target
{
    QString path;       // the output
    QStringList inputs; // every file the job reads
    QString dataDir;    // the folder of the reference tables; empty for the current one
    bool force = false; // an existing regular file may be replaced
    // The refusal of an output that is one of the inputs, with %1 for the output.
    QString overInput = QStringLiteral("Výstup nesmí přepsat soubor, ze kterého se čte (%1).");
};

// The names of the reference tables a data folder holds.
const QStringList& tableNames();

// Whether two paths name one file: the same path, a symbolic link to it or a hard link.
bool isSameFile(const QString& a, const QString& b);

// Why the job must not write its output, in Czech; empty when it may. Never over a file it
// reads or a reference table of the data folder, never into anything but a regular file, and
// over an existing file only with force.
QString refusal(const Target& target);

} // namespace trasovnik::output
