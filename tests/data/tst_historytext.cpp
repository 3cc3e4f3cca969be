// The history of a logbook as a person reads it: values in Czech forms by their fields' types,
// the changes of each row, the trip a row is about, the users and the dialog's filter.

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/HistoryText.h"
#include "data/TripRecord.h"
#include "platform/Clock.h"

#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using history::Entry;
using history::FieldChange;
using history::HistoryText;
using history::Kind;

// Declares Kind and std::optional<QString> as metatypes so they can serve as QTest data columns
// and be read back with QFETCH. Without this, addColumn<Kind> and
// addColumn<std::optional<QString>> would not compile.
Q_DECLARE_METATYPE(trasovnik::history::Kind)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A single no-break space, which the Czech number forms put between groups of thousands. The
// grouped-amount row builds its expected text from it.
const QString nbsp = QString(QChar(0x00a0));

// Fields of each type, with the display patterns the logbook uses.
FieldDefs fieldsOfEachType()
{
    // Lists every field type at least once. The pattern ",0.0" gives thousands grouping and one
    // decimal place, ",0.00" gives two, and "Ano;Ne" gives the words for true and false. Stravne
    // and Prives have no pattern, so their rows show what the type alone gives.
    return {
        FieldDef::date(u"Datum"_s),
        FieldDef::time(u"Odjezd"_s),
        FieldDef::text(u"Misto"_s, 250),
        FieldDef::number(u"UjetoKm"_s).display(u",0.0"_s),
        FieldDef::number(u"CelkemKC"_s).display(u",0.00"_s),
        FieldDef::number(u"Stravne"_s),
        FieldDef::integer(u"Osob"_s),
        FieldDef::boolean(u"Soukrome"_s).display(u"Ano;Ne"_s),
        FieldDef::boolean(u"Prives"_s),
        FieldDef::memo(u"Poznamka"_s),
    };
}

// Builds a history row with no field changes. The record defaults to 1 for tests in which the trip
// does not matter; the caller fills in changes afterwards when a row needs them.
Entry entry(std::int64_t seq, const QDateTime& time, const QString& user, Kind kind,
            std::int64_t record = 1)
{
    Entry e;
    e.seq = seq;
    e.time = time;
    e.user = user;
    e.kind = kind;
    e.record = record;
    return e;
}

// History rows keep UTC times, so the tests build them in UTC and let the display code do the
// conversion to Prague time.
QDateTime utc(QDate day, QTime time)
{
    return QDateTime(day, time, Qt::UTC);
}

} // namespace

class TestHistoryText : public QObject
{
    Q_OBJECT

private:
    // Holds the cache directory set in initTestCase and the logbook file of
    // aLogbooksHistoryReadsAsWritten. It lives as long as the test object, so every slot sees the
    // same directory.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The rows keep UTC; what is shown is Prague's time.
        qputenv("TZ", "Europe/Prague");
        // tzset makes the C library read TZ again after qputenv. Otherwise local-time conversion
        // could keep the zone the process started with, and the one-hour winter and two-hour
        // summer offsets in timesAreLocal would not hold.
        tzset();
        // Puts the XDG cache under the temporary directory, so anything the code caches while the
        // tests run stays inside it.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_s)));
    }

    // Stored values are the raw forms: ISO dates, HH:MM times, dot decimals, and 1 or 0 for
    // booleans. The shown column holds the Czech form. The last rows check the fallbacks: an
    // absent or empty value becomes an en dash, field names match regardless of case, and an
    // unknown field or an unreadable date is shown exactly as stored.
    void valuesShowInCzechFormsByType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("shown");

        const std::optional<QString> absent;
        QTest::newRow("date") << u"Datum"_s << std::optional(u"2026-03-01"_s) << u"1.3.2026"_s;
        QTest::newRow("date in December")
            << u"Datum"_s << std::optional(u"2026-12-14"_s) << u"14.12.2026"_s;
        QTest::newRow("time") << u"Odjezd"_s << std::optional(u"07:30"_s) << u"07:30"_s;
        QTest::newRow("whole number in a one-decimal field")
            << u"UjetoKm"_s << std::optional(u"120"_s) << u"120,0"_s;
        QTest::newRow("grouped amount")
            << u"CelkemKC"_s << std::optional(u"1234.5"_s) << u"1"_s + nbsp + u"234,50"_s;
        // The pattern sets at least one decimal place, not at most one. 12.25 under ",0.0" keeps
        // both places and shows 12,25 rather than being rounded.
        QTest::newRow("more decimals than the pattern shows")
            << u"UjetoKm"_s << std::optional(u"12.25"_s) << u"12,25"_s;
        QTest::newRow("negative") << u"CelkemKC"_s << std::optional(u"-3.5"_s) << u"-3,50"_s;
        // With no pattern, a number keeps the decimals it has, with a comma in place of the dot.
        QTest::newRow("number without a pattern")
            << u"Stravne"_s << std::optional(u"310.5"_s) << u"310,5"_s;
        QTest::newRow("integer") << u"Osob"_s << std::optional(u"3"_s) << u"3"_s;
        QTest::newRow("true") << u"Soukrome"_s << std::optional(u"1"_s) << u"Ano"_s;
        QTest::newRow("false") << u"Soukrome"_s << std::optional(u"0"_s) << u"Ne"_s;
        // Prives has no display words and still shows Ne, so Ano and Ne are the default words for
        // a boolean.
        QTest::newRow("false without display words")
            << u"Prives"_s << std::optional(u"0"_s) << u"Ne"_s;
        QTest::newRow("text") << u"Misto"_s << std::optional(u"Praha - Brno"_s)
                              << u"Praha - Brno"_s;
        // CRLF and a lone LF each become one space, so a memo fits on a single line of the list.
        QTest::newRow("note on one line")
            << u"Poznamka"_s << std::optional(u"řádek\r\ndruhý\ntřetí"_s) << u"řádek druhý třetí"_s;
        QTest::newRow("absent") << u"UjetoKm"_s << absent << u"–"_s;
        QTest::newRow("empty text") << u"Misto"_s << std::optional(QString()) << u"–"_s;
        // A lowercase "datum" still finds the Datum field and is formatted as a date, so the
        // lookup ignores case.
        QTest::newRow("field case as stored")
            << u"datum"_s << std::optional(u"2026-03-01"_s) << u"1.3.2026"_s;
        // A name that is not among the definitions has no type to format by, so the stored text
        // passes through unchanged.
        QTest::newRow("unknown field as stored")
            << u"Staré"_s << std::optional(u"2026-03-01"_s) << u"2026-03-01"_s;
        // Month 13 and day 40 cannot be parsed as a date, so the stored text is shown rather than
        // an empty or shifted date.
        QTest::newRow("broken date as stored")
            << u"Datum"_s << std::optional(u"2026-13-40"_s) << u"2026-13-40"_s;
    }

    void valuesShowInCzechFormsByType()
    {
        QFETCH(QString, field);
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, shown);
        // value looks the field up among the definitions given to the constructor and formats the
        // optional stored text by that field's type. No caption is involved here.
        QCOMPARE(HistoryText(fieldsOfEachType()).value(field, stored), shown);
    }

    // For Changed, the line is the caption, a colon, the old value, an arrow and the new value.
    // For New only the after side is shown, and for Deleted only the before side. Captions come
    // from ofLogbook: UjetoKm becomes "Ujeto km" and Soukrome becomes "Soukromá jízda", while Osob
    // has no caption and keeps its field name.
    void aChangeShowsItsSides_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<std::optional<QString>>("after");
        QTest::addColumn<QString>("shown");

        const std::optional<QString> absent;
        QTest::newRow("changed number")
            << Kind::Changed << u"UjetoKm"_s << std::optional(u"120"_s) << std::optional(u"125.5"_s)
            << u"Ujeto km: 120,0 → 125,5"_s;
        // An absent side is shown as the same en dash that value gives an absent value.
        QTest::newRow("filled in") << Kind::Changed << u"Misto"_s << absent
                                   << std::optional(u"Brno"_s) << u"Místo: – → Brno"_s;
        QTest::newRow("cleared") << Kind::Changed << u"Datum"_s << std::optional(u"2026-03-01"_s)
                                 << absent << u"Datum: 1.3.2026 → –"_s;
        QTest::newRow("flag") << Kind::Changed << u"Soukrome"_s << std::optional(u"0"_s)
                              << std::optional(u"1"_s) << u"Soukromá jízda: Ne → Ano"_s;
        QTest::newRow("field without a caption")
            << Kind::Changed << u"Osob"_s << std::optional(u"1"_s) << std::optional(u"2"_s)
            << u"Osob: 1 → 2"_s;
        QTest::newRow("new trip's value alone")
            << Kind::New << u"Datum"_s << absent << std::optional(u"2026-03-01"_s)
            << u"Datum: 1.3.2026"_s;
        QTest::newRow("deleted trip's value alone")
            << Kind::Deleted << u"Misto"_s << std::optional(u"Cheb"_s) << absent
            << u"Místo: Cheb"_s;
    }

    void aChangeShowsItsSides()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, field);
        QFETCH(std::optional<QString>, before);
        QFETCH(std::optional<QString>, after);
        QFETCH(QString, shown);
        // ofLogbook attaches the logbook's captions to the definitions. change needs them, whereas
        // the plain constructor used with value does not.
        const HistoryText texts = HistoryText::ofLogbook(fieldsOfEachType());
        QCOMPARE(texts.change(kind, FieldChange{field, before, after}), shown);
    }

    // Prague is UTC+1 in winter and UTC+2 in summer, so 8:05 UTC shows as 9:05 or 10:05. The hour
    // has no leading zero and the minutes do. 23:30 UTC in December falls on the next local day at
    // 0:30, and an invalid QDateTime gives an empty string.
    void timesAreLocal_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("winter") << utc(QDate(2026, 3, 1), QTime(8, 5)) << u"1.3.2026 9:05"_s;
        QTest::newRow("summer") << utc(QDate(2026, 7, 1), QTime(8, 5)) << u"1.7.2026 10:05"_s;
        QTest::newRow("next local day")
            << utc(QDate(2026, 12, 13), QTime(23, 30)) << u"14.12.2026 0:30"_s;
        QTest::newRow("none") << QDateTime() << QString();
    }

    void timesAreLocal()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, shown);
        // whenText converts to the zone set through TZ in initTestCase, which is what the expected
        // hours depend on.
        QCOMPARE(history::whenText(time), shown);
    }

    // A logbook as the program keeps it, changed by two users: every row of its history as the
    // dialog lists it.
    void aLogbooksHistoryReadsAsWritten()
    {
        DataSet tab(u"Tab"_s);
        // Gives the table the trip fields and the reactions whose defaults appear later in the
        // new-trip row, such as Soukrome false and Tachometr 0.
        trip::configureLogbook(tab);
        tab.setFileName(m_dir.filePath(u"kniha.trs"_s));
        // History keeping is switched on before createEmpty, so the creation itself is recorded.
        // That recording becomes the oldest row, which counts zero records in the file.
        tab.setKeepsHistory(true);
        // Each call appends and posts one trip with a date, a 7:30 departure, a route and a
        // distance. All other fields keep their defaults.
        const auto add = [&tab](QDate day, const QString& route, double km) {
            tab.append();
            tab.field(trip::Datum).setAsDate(day);
            tab.field(trip::Odjezd).setAsTime(QTime(7, 30));
            tab.field(trip::Misto).setAsString(route);
            tab.field(trip::UjetoKm).setAsFloat(km);
            tab.post();
        };
        {
            // While the fixed clock and user exist, the history rows written get that time and
            // that user. Ending the block ends them before the second user's changes are made. The
            // clock's time is local and is listed back unchanged as 9:00.
            Clock::Fixed clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
            history::FixedUser user(u"novak"_s);
            tab.createEmpty();
            tab.beginBulk();
            add(QDate(2026, 3, 1), u"Brno - Zlín"_s, 120);
            add(QDate(2026, 3, 2), u"Cheb"_s, 310.5);
            tab.endBulk();
        }
        {
            Clock::Fixed clock(QDateTime(QDate(2026, 7, 5), QTime(14, 20)));
            history::FixedUser user(u"čermák"_s);
            tab.beginBulk();
            // The first trip is edited in two fields in one post, which gives one history row with
            // two changes. next then moves to the second trip, which is removed.
            tab.first();
            tab.edit();
            tab.field(trip::UjetoKm).setAsFloat(125.25);
            tab.field(trip::Soukrome).setAsBoolean(true);
            tab.post();
            tab.next();
            tab.remove();
            tab.endBulk();
        }
        // The rows are the trip's by its id in the file, which the form reads off the cursor.
        tab.first();
        // currentId is the trip's id in the file. It stays the same while the trip is edited and
        // is nullopt for an appended row that has not been posted yet.
        QCOMPARE(tab.currentId(), std::optional<std::int64_t>(1));
        tab.edit();
        QCOMPARE(tab.currentId(), std::optional<std::int64_t>(1));
        tab.cancel();
        tab.append();
        QCOMPARE(tab.currentId(), std::nullopt);
        tab.cancel();

        // An empty filter returns every row: the start, two new trips, the change and the
        // deletion, five in all.
        const std::vector<Entry> entries = tab.history({});
        QCOMPARE(int(entries.size()), 5);
        const std::vector<history::Line> lines =
            HistoryText::ofLogbook(tab.fieldDefs()).lines(entries);
        QCOMPARE(int(lines.size()), 5);

        // Newest first.
        QList<qint64> seqs;
        for (const history::Line& line : lines)
            seqs << line.seq;
        QCOMPARE(seqs, (QList<qint64>{5, 4, 3, 2, 1}));

        // The deletion line lists the values the trip had, so the removed trip is still named by
        // its date and route.
        const history::Line& deleted = lines[0];
        QCOMPARE(deleted.when, u"5.7.2026 14:20"_s);
        QCOMPARE(deleted.who, u"čermák"_s);
        QCOMPARE(deleted.what, u"smazání"_s);
        QCOMPARE(deleted.trip, u"záznam 2: 2.3.2026, Cheb"_s);
        QVERIFY2(deleted.changes.contains(u"Ujeto km: 310,5"_s), qPrintable(deleted.changesText()));
        QVERIFY(deleted.changes.contains(u"Místo: Cheb"_s));

        // A change of the distance alone still names its trip, from the trip's new row.
        const history::Line& changed = lines[1];
        // The change touched only Soukrome and UjetoKm. The trip's date and route in the
        // description are taken from its New row, which comes earlier in the entries.
        QCOMPARE(changed.what, u"změna"_s);
        QCOMPARE(changed.trip, u"záznam 1: 1.3.2026, Brno - Zlín"_s);
        QCOMPARE(changed.changes,
                 (QStringList{u"Soukromá jízda: Ne → Ano"_s, u"Ujeto km: 120,0 → 125,25"_s}));
        // A change row's parts are joined with newlines.
        QCOMPARE(changed.changesText(), u"Soukromá jízda: Ne → Ano\nUjeto km: 120,0 → 125,25"_s);

        const history::Line& added = lines[3];
        QCOMPARE(added.when, u"2.3.2026 9:00"_s);
        QCOMPARE(added.who, u"novak"_s);
        QCOMPARE(added.what, u"nová jízda"_s);
        // record is the trip's id in the file, the same value that currentId gave for the first
        // trip.
        QCOMPARE(added.record, 1);
        QCOMPARE(added.trip, u"záznam 1: 1.3.2026, Brno - Zlín"_s);
        // Every value the trip got, in the file's order, the reactions' defaults too.
        QCOMPARE(added.changes, (QStringList{u"Datum: 1.3.2026"_s, u"Odjezd: 07:30"_s,
                                             u"Místo: Brno - Zlín"_s, u"Soukromá jízda: Ne"_s,
                                             u"Ujeto km: 120,0"_s, u"Jízda s přívěsem: Ne"_s,
                                             u"Přívěs (text): Ne"_s, u"Tachometr: 0,0"_s}));
        // A new trip's values are joined with a semicolon and a space instead of newlines.
        QVERIFY(added.changesText().startsWith(u"Datum: 1.3.2026; Odjezd: 07:30; "_s));

        // The start row describes no trip. It counts the records in the file when history began:
        // zero, because it was written by createEmpty.
        const history::Line& start = lines[4];
        QCOMPARE(start.what, u"začátek historie"_s);
        QVERIFY(start.trip.isEmpty());
        QCOMPARE(start.changes, QStringList{u"Záznamů v souboru: 0"_s});

        // users lists each name once, in Czech order (see usersOnceInCzechOrder).
        QCOMPARE(history::users(entries), (QStringList{u"čermák"_s, u"novak"_s}));
        // Filtering by record 1 keeps only the first trip's rows. lastChangeText then names the
        // latest change with a zero-padded day and month, and its user.
        history::Filter one;
        one.record = 1;
        QCOMPARE(history::lastChangeText(tab.history(one)),
                 u"upraveno 05.07.2026 uživatelem čermák"_s);
        tab.close();
    }

    void aTripIsNamedByWhatItsRowsTell()
    {
        const QDateTime at = utc(QDate(2026, 1, 1), QTime(10, 0));
        std::vector<Entry> entries;
        // Only a change of the note of a trip whose new row is not among the entries.
        entries.push_back(entry(7, at, u"a"_s, Kind::Changed, 4));
        // Each FieldChange holds the field name, the value before and the value after.
        entries.back().changes = {{u"Poznamka"_s, std::nullopt, u"x"_s}};
        // A date and route changed: the new ones name it from there on.
        entries.push_back(entry(8, at, u"a"_s, Kind::Changed, 4));
        entries.back().changes = {{u"Datum"_s, u"2026-01-01"_s, u"2026-01-02"_s},
                                  {u"Misto"_s, u"A"_s, u"B"_s}};
        entries.push_back(entry(9, at, u"a"_s, Kind::Changed, 4));
        entries.back().changes = {{u"Misto"_s, u"B"_s, std::nullopt}};
        const auto lines = HistoryText::ofLogbook(fieldsOfEachType()).lines(entries);
        // lines runs newest first, so lines[2] is seq 7. That row changes only the note and no New
        // row of trip 4 is present, so the trip has only its number.
        QCOMPARE(lines[2].trip, u"záznam 4"_s);
        // Seq 8 changed the date and the route. From that row on, the new values name the trip.
        QCOMPARE(lines[1].trip, u"záznam 4: 2.1.2026, B"_s);
        // A route cleared: named by what it was.
        QCOMPARE(lines[0].trip, u"záznam 4: 2.1.2026, B"_s);
    }

    // Six rows by five users: the duplicate name collapses. Czech collation puts "ch" after "h"
    // and "č" after "c".
    void usersOnceInCzechOrder()
    {
        const QDateTime at = utc(QDate(2026, 1, 1), QTime(10, 0));
        std::vector<Entry> entries;
        for (const QString& user :
             {u"novak"_s, u"čermák"_s, u"cihla"_s, u"novak"_s, u"chlup"_s, u"hora"_s})
            entries.push_back(entry(1, at, user, Kind::New));
        // Ch comes after H, Č after C.
        QCOMPARE(history::users(entries),
                 (QStringList{u"cihla"_s, u"čermák"_s, u"hora"_s, u"chlup"_s, u"novak"_s}));
        // An empty list gives an empty list.
        QVERIFY(history::users({}).isEmpty());
    }

    // An unfilled box arrives as its mask's dots and blanks, or as an empty string. Either means
    // there is no bound on that side. Day and month may be typed with or without a leading zero. A
    // partly typed date, or a day that does not exist, such as 31 February, makes no filter at
    // all.
    void theDialogsChoicesMakeAFilter_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");

        QTest::newRow("no period") << u".."_s << u".."_s << true << QDate() << QDate();
        QTest::newRow("empty boxes") << u"  .  .    "_s << QString() << true << QDate() << QDate();
        QTest::newRow("both bounds")
            << u"1.3.2026"_s << u"31.03.2026"_s << true << QDate(2026, 3, 1) << QDate(2026, 3, 31);
        QTest::newRow("from only")
            << u"01.03.2026"_s << u".."_s << true << QDate(2026, 3, 1) << QDate();
        QTest::newRow("to only") << u".."_s << u"5.1.2026"_s << true << QDate()
                                 << QDate(2026, 1, 5);
        QTest::newRow("half typed") << u"01.03."_s << u".."_s << false << QDate() << QDate();
        QTest::newRow("no such day") << u".."_s << u"31.02.2026"_s << false << QDate() << QDate();
    }

    void theDialogsChoicesMakeAFilter()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, made);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // filterOf takes a record id, the two date boxes and a user. It returns nullopt when
        // either box holds text that cannot be read as a date.
        const std::optional<history::Filter> filter = history::filterOf(7, from, to, u"novak"_s);
        QCOMPARE(filter.has_value(), made);
        if (!filter)
            return;
        QCOMPARE(filter->from, first);
        QCOMPARE(filter->to, last);
        QCOMPARE(filter->record, std::optional<std::int64_t>(7));
        QCOMPARE(filter->user, u"novak"_s);
        // With no record and an empty user, the filter carries no record and an empty user name.
        const std::optional<history::Filter> everything =
            history::filterOf(std::nullopt, from, to, {});
        QVERIFY(everything && !everything->record && everything->user.isEmpty());
    }

    // Only Changed rows are reported; a lone New or an empty list gives empty text. Rows fall at
    // 23:30 UTC, so row i shows on local day 13+i. In "the latest of several" the answer is row 2
    // (u2, day 15), because the Deleted row is not a change. A New row after a Deleted one starts
    // a new trip under the same id, so earlier changes no longer count.
    void theLastChangeIsTold_data()
    {
        QTest::addColumn<QList<Kind>>("kinds");
        QTest::addColumn<QString>("told");

        QTest::newRow("never changed") << QList<Kind>{Kind::New} << QString();
        QTest::newRow("none") << QList<Kind>{} << QString();
        QTest::newRow("changed once")
            << QList<Kind>{Kind::New, Kind::Changed} << u"upraveno 14.12.2026 uživatelem u1"_s;
        QTest::newRow("the latest of several")
            << QList<Kind>{Kind::New, Kind::Changed, Kind::Changed, Kind::Deleted}
            << u"upraveno 15.12.2026 uživatelem u2"_s;
        // A file gives the id of its last record, once deleted, to the next one stored.
        QTest::newRow("a new trip in a deleted one's id")
            << QList<Kind>{Kind::New, Kind::Changed, Kind::Deleted, Kind::New} << QString();
        QTest::newRow("changed in a deleted one's id")
            << QList<Kind>{Kind::New, Kind::Changed, Kind::Deleted, Kind::New, Kind::Changed}
            << u"upraveno 17.12.2026 uživatelem u4"_s;
    }

    void theLastChangeIsTold()
    {
        QFETCH(QList<Kind>, kinds);
        QFETCH(QString, told);
        std::vector<Entry> entries;
        // Each row a day later, at 23:30 UTC: the next local day.
        for (int i = 0; i < kinds.size(); ++i)
            entries.push_back(entry(i + 1, utc(QDate(2026, 12, 12 + i), QTime(23, 30)),
                                    u"u%1"_s.arg(i), kinds[i]));
        // Each row's time is 23:30 UTC on a later day, so the dates in the expected texts are the
        // following local day.
        QCOMPARE(history::lastChangeText(entries), told);
        // The present trip's rows begin with its latest new row.
        const qsizetype begun = kinds.lastIndexOf(Kind::New);
        // presentTripStart returns the seq of the latest New row. The seqs are index+1, so the
        // expected value is lastIndexOf+1. With no New row lastIndexOf gives -1, and the expected
        // start is 0.
        QCOMPARE(history::presentTripStart(entries), std::int64_t(begun + 1));
        // since keeps the rows from the given seq on. With the latest New row at index 3 of 5, it
        // keeps two rows. With no New row (seq 0), it keeps all of them.
        QCOMPARE(history::since(entries, begun + 1).size(),
                 std::size_t(begun < 0 ? kinds.size() : kinds.size() - begun));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHistoryText)
#include "tst_historytext.moc"
