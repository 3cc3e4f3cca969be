#pragma once

#include "data/FieldDef.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct sqlite3;

namespace trasovnik::history {

// The history of a table file: a table "history" beside "data" in the same file, one row per
// insert, update and delete of a record, written in the same transaction as the change. Each
// row carries a SHA-256 over its own content and the hash of the row before it, so an edit,
// deletion or reordering of the history, or a change of the records made without it, breaks
// the chain. The first row ("start") holds the hash of every record the file held when its
// history began.

enum class Kind { Start, New, Changed, Deleted };

// One field of a record before and after a change, in the texts the file stores (dates
// yyyy-mm-dd, times hh:mm, numbers with a decimal point); a null value is absent.
struct FieldChange
{
    QString field;
    std::optional<QString> before;
    std::optional<QString> after;
    bool operator==(const FieldChange&) const = default;
};

struct Entry
{
    std::int64_t seq = 0;
    QDateTime time; // UTC
    QString user;
    Kind kind = Kind::Start;
    std::int64_t record = 0; // 0 for the start row
    std::vector<FieldChange> changes;
    // For the start row: how many records the file held when its history began.
    std::int64_t recordsAtStart = 0;
};

// Which rows a reader wants: those of one record, of a period (local dates, both ends
// included) and of one user; an empty part takes every row.
struct Filter
{
    std::optional<std::int64_t> record;
    QDate from;
    QDate to;
    QString user;
};

// What the verifier found. intact: the chain holds and every record of the file is the one
// the history ends with. Otherwise brokenSeq names the first history row that breaks the
// chain (0 when the chain holds but a record differs, or the file has no history), and
// record the first record that differs (0 when none).
struct Verdict
{
    bool intact = false;
    QByteArray head; // the chain's last hash in hex, empty without history
    std::int64_t entries = 0;
    std::int64_t records = 0;
    std::int64_t brokenSeq = 0;
    std::int64_t record = 0;
    QString text; // one Czech paragraph saying what was found
};

// The user name that history rows carry: the operating system's user, unless a test fixed
// another for a scope.
QString currentUser();
class FixedUser
{
public:
    explicit FixedUser(QString name);
    ~FixedUser();
    FixedUser(const FixedUser&) = delete;
    FixedUser& operator=(const FixedUser&) = delete;

private:
    std::optional<QString> m_previous;
};

// The head of a file's history as the hex of its hash, empty when the file keeps none.
QByteArray headOf(sqlite3* db);
// The rows of the history that pass the filter, oldest first, read on a connection to the file.
std::vector<Entry> read(sqlite3* db, const Filter& filter);
// Walks the chain and the records of the file on this connection (inside the caller's read
// transaction); fields are the file's stored fields.
Verdict verify(sqlite3* db, const FieldDefs& fields);
// Verifies a table file that may be open elsewhere (a window holding it), reading a private
// copy where the file cannot be read as it is. A file that cannot be read at all is a verdict
// that says why, not an exception.
Verdict verifyFile(const QString& path);

// What a list of saved copies shows of one: its records and its chain's head. Throws
// StoreError for a file that is not a table of the program.
struct Summary
{
    std::int64_t records = 0;
    QByteArray head;
};
Summary summarize(const QString& path);

} // namespace trasovnik::history
