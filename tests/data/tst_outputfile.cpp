// Where a job of the command line may write, and the Czech reasons of a file that cannot be
// written.

#include "data/DataModule.h"
#include "data/OutputFile.h"
#include "desktop/FullDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

// Each test function here checks the output-path rules of the `output` namespace against real
// files in one temporary directory.
class TestOutputFile : public QObject
{
    Q_OBJECT

private:
    // The directory is shared by every test function. initTestCase fills it once, and the data
    // rows refer to its files by name.
    QTemporaryDir m_dir;
    // Resolves a bare name inside the temporary directory, so each data row can give short
    // relative names.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // If the temporary directory could not be made, no fixture below can exist, so the run
        // stops here.
        QVERIFY(m_dir.isValid());
        // This folder is passed to output::Target as the data folder, so table names inside it
        // count as reference tables.
        QVERIFY(QDir(m_dir.path()).mkdir(u"data"_s));
        QVERIFY(writeFile(path(u"kniha.trs"_s), "logbook"));
        QVERIFY(writeFile(path(u"data/ridici.db"_s), "table"));
        QVERIFY(writeFile(path(u"stary.pdf"_s), "old"));
        // The symbolic link odkaz.pdf points at the input kniha.trs. It must be refused as the
        // input even though its own name differs.
        QVERIFY(QFile::link(path(u"kniha.trs"_s), path(u"odkaz.pdf"_s)));
        // A dangling link to a file that was never made. Its row expects no refusal even without
        // force.
        QVERIFY(QFile::link(path(u"nikde.trs"_s), path(u"prazdny-odkaz.pdf"_s)));
        // POSIX link makes a hard link: a second name for the same file. No path comparison can
        // catch it, only the file's identity.
        QVERIFY(::link(QFile::encodeName(path(u"kniha.trs"_s)).constData(),
                       QFile::encodeName(path(u"pevny.pdf"_s)).constData()) == 0);
        // A hard link to a table, placed outside the data folder, so the table can only be
        // recognised as the same file.
        QVERIFY(::link(QFile::encodeName(path(u"data/ridici.db"_s)).constData(),
                       QFile::encodeName(path(u"ridici.pdf"_s)).constData()) == 0);
        // A named pipe with mode 0600 that nothing reads, for the row that expects a refusal
        // because it is not a regular file.
        QVERIFY(::mkfifo(QFile::encodeName(path(u"roura.pdf"_s)).constData(), 0600) == 0);
    }

    // The tables refused are those the data module opens.
    void tablesAreTheDataModules()
    {
        DataModule data;
        QStringList names;
        for (const DataModule::Reference& table : data.referenceTables())
            names << table.fileName;
        // Both lists are sorted before comparing, so only the set of names matters, not the order
        // the module keeps them in.
        names.sort();
        QStringList refused = output::tableNames();
        refused.sort();
        QCOMPARE(refused, names);
    }

    void refusal_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("refusal"); // %1 is the output as given
        // This is the same template the test passes as the last field of output::Target. The
        // expected text is therefore the caller's template with %1 filled in.
        const QString overInput = u"Nad vstupem: %1"_s;
        QTest::newRow("a new file") << u"nova.pdf"_s << false << QString();
        // Force is set on every row that protects the input or a table, which shows that force
        // does not lift those refusals.
        QTest::newRow("the same path") << u"kniha.trs"_s << true << overInput;
        // A different spelling of the input path. The check has to see through the "..".
        QTest::newRow("the same file by another path")
            << u"data/../kniha.trs"_s << true << overInput;
        QTest::newRow("a symbolic link") << u"odkaz.pdf"_s << true << overInput;
        QTest::newRow("a hard link") << u"pevny.pdf"_s << true << overInput;
        QTest::newRow("a reference table")
            << u"data/ridici.db"_s << true
            << u"Výstup nesmí přepsat číselník ridici.db ze složky dat (%1)."_s;
        QTest::newRow("a hard link to a table")
            << u"ridici.pdf"_s << true
            << u"Výstup nesmí přepsat číselník ridici.db ze složky dat (%1)."_s;
        // obce.db is never created, so this refusal must come from the table's name under the data
        // folder, not from an existing file.
        QTest::newRow("a table not there yet")
            << u"data/obce.db"_s << true
            << u"Výstup nesmí přepsat číselník obce.db ze složky dat (%1)."_s;
        QTest::newRow("a FIFO") << u"roura.pdf"_s << true
                                << u"Do %1 nelze zapisovat: není to obyčejný soubor."_s;
        // An absolute path, which refusal() uses as it is instead of resolving it in the temporary
        // directory.
        QTest::newRow("a device") << u"/dev/null"_s << true
                                  << u"Do %1 nelze zapisovat: není to obyčejný soubor."_s;
        QTest::newRow("a folder") << u"data"_s << true
                                  << u"Do %1 nelze zapisovat: není to obyčejný soubor."_s;
        QTest::newRow("an existing file")
            << u"stary.pdf"_s << false
            << u"Soubor %1 už existuje; přepsat jej lze s volbou --force."_s;
        QTest::newRow("an existing file with force") << u"stary.pdf"_s << true << QString();
        // A link whose target does not exist is treated like a new file, so no force is needed.
        QTest::newRow("a link to nothing") << u"prazdny-odkaz.pdf"_s << false << QString();
    }

    void refusal()
    {
        QFETCH(QString, output);
        QFETCH(bool, force);
        QFETCH(QString, refusal);
        // The same target string fills %1 in the expected text. The message must therefore quote
        // the path as given, not a resolved one; for example, "data/../kniha.trs" stays as
        // written.
        const QString target = QDir::isAbsolutePath(output) ? output : path(output);
        const output::Target request{target,
                                     {path(u"kniha.trs"_s), QString()},
                                     path(u"data"_s),
                                     force,
                                     u"Nad vstupem: %1"_s};
        // An empty refusal column means the write is allowed, and the result must then be a null
        // QString.
        QCOMPARE(output::refusal(request), refusal.isEmpty() ? QString() : refusal.arg(target));
    }

    // The reasons are Czech whatever Qt says, and a full disk is called so.
    void reasons_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder not there") << u"nikde/a.csv"_s << 1 << u"složka neexistuje"_s;
        QTest::newRow("a folder") << u"data"_s << 1 << u"je to složka"_s;
        QTest::newRow("name too long")
            << QString(300, u'a') << 1 << u"název souboru je příliš dlouhý"_s;
        // The child limits file size to 1024 bytes, so this 256 KiB write stands in for a full
        // disk.
        QTest::newRow("full disk, a large write")
            << u"velky.csv"_s << 256 * 1024 << u"disk je plný"_s;
        // 4000 bytes is only a few times the limit, so the shortfall may show only on the last
        // bytes and not on the first write.
        QTest::newRow("full disk, the last bytes") << u"maly.csv"_s << 4000 << u"disk je plný"_s;
    }

    void reasons()
    {
        QFETCH(QString, output);
        QFETCH(int, size);
        QFETCH(QString, reason);
        const QString target = path(output);
        // The limit applies only to the child process. The child's return codes mean: 1 the limit
        // could not be set, 2 the write unexpectedly succeeded, 3 a different reason, 0 the
        // expected reason.
        const int code = runInChild([&] {
            if (!limitFileSize(1024))
                return 1;
            output::SafeFile file(target);
            if (file.open(QIODevice::WriteOnly)) {
                // The write's result is not checked here; success or failure is judged by commit.
                file.write(QByteArray(size, 'x'));
                if (file.commit())
                    return 2;
            }
            // The actual reason is printed so that a mismatch (code 3) shows what was given.
            std::fprintf(stderr, "%s\n", qPrintable(file.reason()));
            return file.reason() == reason ? 0 : 3;
        });
        QCOMPARE(code, 0);
        // After a failed commit, no regular file may be left at the target path.
        QVERIFY(!QFileInfo(target).isFile());
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
