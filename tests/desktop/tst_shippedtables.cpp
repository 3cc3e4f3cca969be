// An installed program fills a new data folder with the shipped reference tables and never
// replaces the user's own.

#include "data/ShippedTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// On failure QVERIFY returns from this helper only, but the failure is still recorded for the
// running test.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An empty array stands for a file that cannot be opened, so a missing copy never matches the
// expected contents.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestShippedTables : public QObject
{
    Q_OBJECT

private slots:
    // The tables are looked for in two places relative to the bin folder: the installed share path
    // and a folder next to the build tree.
    void findsTheInstalledOrBuildTreeFolder_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::newRow("installed") << u"share/trasovnik/reference"_s;
        QTest::newRow("build tree") << u"reference"_s;
    }

    void findsTheInstalledOrBuildTreeFolder()
    {
        QFETCH(QString, tables);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(u"bin"_s));
        // Before any tables folder exists, an empty string means no source was found.
        QCOMPARE(shipped::directory(root.filePath(u"bin"_s)), QString());
        QVERIFY(QDir(root.path()).mkpath(tables));
        // An empty folder is no source of tables.
        QCOMPARE(shipped::directory(root.filePath(u"bin"_s)), QString());
        // One .db file makes the folder a source, and its path is compared after `cleanPath`.
        write(root.filePath(tables + u"/obce.db"_s), "obce");
        QCOMPARE(shipped::directory(root.filePath(u"bin"_s)),
                 QDir::cleanPath(root.filePath(tables)));
    }

    void copiesOnlyWhatIsMissing()
    {
        QTemporaryDir root;
        const QString from = root.filePath(u"shipped"_s);
        const QString to = root.filePath(u"data/trasovnik"_s);
        QVERIFY(QDir().mkpath(from));
        write(from + u"/obce.db"_s, "shipped municipalities");
        write(from + u"/ridici.db"_s, "shipped drivers");
        write(from + u"/README.md"_s, "not a table");
        QFile::setPermissions(from + u"/obce.db"_s, QFileDevice::ReadOwner);

        // There are no tables while the target folder is missing. holdsTables becomes true once
        // the target holds ridici.db, one of the shipped names.
        QVERIFY(!shipped::holdsTables(from, to));
        QVERIFY(QDir().mkpath(to));
        write(to + u"/ridici.db"_s, "the user's drivers");
        QVERIFY(shipped::holdsTables(from, to));

        // Only obce.db is copied; the user's ridici.db keeps its own contents and no `.part` file
        // is left behind.
        const shipped::Provided provided = shipped::provide(from, to);
        QCOMPARE(provided.copied, QStringList{u"obce.db"_s});
        QCOMPARE(provided.failed, QStringList());
        QCOMPARE(read(to + u"/obce.db"_s), QByteArray("shipped municipalities"));
        QCOMPARE(read(to + u"/ridici.db"_s), QByteArray("the user's drivers"));
        QVERIFY(!QFile::exists(to + u"/README.md"_s));
        QVERIFY(!QFile::exists(to + u"/obce.db.part"_s));
        // The user edits the copy, whatever the installed file's mode.
        QVERIFY(QFile::permissions(to + u"/obce.db"_s).testFlag(QFileDevice::WriteOwner));

        // A second start copies nothing.
        QCOMPARE(shipped::provide(from, to).copied, QStringList());
    }

    // An asked-for folder wins. Otherwise the current folder is chosen if it holds tables, the
    // standard one if shipped tables were found, and else the current one.
    void choosesTheDataFolder_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("currentHoldsTables");
        QTest::addColumn<bool>("shippedFound");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("asked for") << u"asked"_s << true << true << u"asked"_s;
        QTest::newRow("a folder of tables") << QString() << true << true << u"current"_s;
        QTest::newRow("started from the menu") << QString() << false << true << u"standard"_s;
        QTest::newRow("nothing shipped") << QString() << false << false << u"current"_s;
    }

    void choosesTheDataFolder()
    {
        QFETCH(QString, asked);
        QFETCH(bool, currentHoldsTables);
        QFETCH(bool, shippedFound);
        QFETCH(QString, chosen);
        QTemporaryDir root;
        const QDir at(root.path());
        for (const QString& folder : {u"shipped"_s, u"current"_s, u"standard"_s, u"asked"_s})
            QVERIFY(at.mkpath(folder));
        write(at.filePath(u"shipped/tr_cars.db"_s), "vehicles");
        if (currentHoldsTables)
            write(at.filePath(u"current/tr_cars.db"_s), "the user's vehicles");
        // An unset choice and an unfound shipped folder are passed as empty strings.
        const QString folder = shipped::dataFolder(
            asked.isEmpty() ? QString() : at.filePath(asked), at.filePath(u"current"_s),
            shippedFound ? at.filePath(u"shipped"_s) : QString(), at.filePath(u"standard"_s));
        QCOMPARE(folder, at.filePath(chosen));
    }

    // provide creates the missing nested target folders before copying.
    void createsTheDataFolder()
    {
        QTemporaryDir root;
        const QString from = root.filePath(u"shipped"_s);
        QVERIFY(QDir().mkpath(from));
        write(from + u"/caste.db"_s, "routes");
        const QString to = root.filePath(u"new/deeper"_s);
        QCOMPARE(shipped::provide(from, to).copied, QStringList{u"caste.db"_s});
        QCOMPARE(read(to + u"/caste.db"_s), QByteArray("routes"));
    }
};

// Only a core application is started, since these tests open no window.
QTEST_GUILESS_MAIN(TestShippedTables)
#include "tst_shippedtables.moc"
