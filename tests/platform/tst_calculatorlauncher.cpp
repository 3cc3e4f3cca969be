// Starting the desktop's calculator: the user's own command first, then the usual
// calculators in order; nothing real is started here.

#include "platform/CalculatorLauncher.h"
#include "platform/Registry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// A pretend system: the programs it has (name -> path), the paths that fail to start, and a
// record of every start attempt.
struct FakeSystem
{
    // Keyed by the name as the launcher looks it up; value() gives an empty QString for a name not
    // in the map, which is how "not installed" is signalled.
    QMap<QString, QString> installed;
    // Paths whose start reports failure; such starts are still appended to started first.
    QStringList failing;
    // Every name passed to the lookup, in order, found or not.
    QStringList looked;
    QList<QPair<QString, QStringList>> started;

    // Both callbacks capture this, so the FakeSystem must outlive the returned launcher and every
    // launch() on it; each test keeps both in one scope.
    CalculatorLauncher launcher()
    {
        return CalculatorLauncher(
            [this](const QString& program) {
                looked << program;
                return installed.value(program);
            },
            [this](const QString& path, const QStringList& arguments) {
                started.append({path, arguments});
                return !failing.contains(path);
            });
    }
};

} // namespace

class TestCalculatorLauncher : public QObject
{
    Q_OBJECT

private slots:
    void knownCalculatorsInOrder();
    void firstFoundWins_data();
    void firstFoundWins();
    void customCommandComesFirst();
    void customCommandFallsBack_data();
    void customCommandFallsBack();
    void programThatFailsToStartIsSkipped();
    void noneFound();
    void customCommandFromSettings_data();
    void customCommandFromSettings();
    void failureText();
};

// The other tests derive their expectations from this list instead of naming calculators, so only
// this test fixes the names and their order per platform.
void TestCalculatorLauncher::knownCalculatorsInOrder()
{
#ifdef Q_OS_WIN
    QCOMPARE(CalculatorLauncher::knownCalculators(), QStringList{u"calc.exe"_s});
#else
    QCOMPARE(CalculatorLauncher::knownCalculators(),
             (QStringList{u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"mate-calc"_s,
                          u"qalculate-gtk"_s, u"xcalc"_s}));
#endif
}

// Rows come from knownCalculators(), so they adapt to the platform. With one known calculator only
// the first two rows exist, and both expect that one.
void TestCalculatorLauncher::firstFoundWins_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    const QStringList known = CalculatorLauncher::knownCalculators();
    QTest::newRow("all installed") << known << known.first();
    QTest::newRow("only the last") << QStringList{known.last()} << known.last();
    if (known.size() >= 3) {
        // Insertion order does not matter: the list order decides, so known[0] wins even though it
        // is inserted second.
        QTest::newRow("third and last") << QStringList{known[2], known.last()} << known[2];
        QTest::newRow("second and first") << QStringList{known[1], known[0]} << known[0];
    }
}

void TestCalculatorLauncher::firstFoundWins()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    FakeSystem system;
    for (const QString& program : installed)
        system.installed.insert(program, u"/usr/bin/"_s + program);
    QVERIFY(system.launcher().launch());
    QCOMPARE(system.started.size(), 1);
    QCOMPARE(system.started.first().first, u"/usr/bin/"_s + expected);
    QVERIFY(system.started.first().second.isEmpty());
    // Looked up in order, up to the one that started.
    const QStringList known = CalculatorLauncher::knownCalculators();
    // Worked case "third and last": expected is known[2], indexOf gives 2, so looked must be
    // exactly the first three names. The launcher stops looking once a program starts.
    QCOMPARE(system.looked, known.mid(0, known.indexOf(expected) + 1));
}

void TestCalculatorLauncher::customCommandComesFirst()
{
    FakeSystem system;
    for (const QString& program : CalculatorLauncher::knownCalculators())
        system.installed.insert(program, u"/usr/bin/"_s + program);
    // The custom program gets a path outside /usr/bin, so the check on the started path proves the
    // custom one ran although every known calculator is installed too.
    system.installed.insert(u"speedcrunch"_s, u"/opt/bin/speedcrunch"_s);
    CalculatorLauncher launcher = system.launcher();
    // The second argument holds a blank and a semicolon; the comparison below requires it to
    // arrive as one unchanged list element.
    launcher.setCustomCommand(u"speedcrunch"_s, {u"--mode"_s, u"a b; rm -rf x"_s});
    QVERIFY(launcher.launch());
    QCOMPARE(system.started.size(), 1);
    QCOMPARE(system.started.first().first, u"/opt/bin/speedcrunch"_s);
    // Arguments go to the program as they are; nothing is read by a shell.
    QCOMPARE(system.started.first().second, (QStringList{u"--mode"_s, u"a b; rm -rf x"_s}));
}

void TestCalculatorLauncher::customCommandFallsBack_data()
{
    QTest::addColumn<bool>("customInstalled");
    QTest::newRow("not found") << false;
    QTest::newRow("fails to start") << true;
}

// Two ways the custom command can fail: its lookup finds nothing, or it is found but its start
// fails. Either way the last known calculator must be the one started.
void TestCalculatorLauncher::customCommandFallsBack()
{
    QFETCH(bool, customInstalled);
    FakeSystem system;
    const QString fallback = CalculatorLauncher::knownCalculators().last();
    system.installed.insert(fallback, u"/usr/bin/"_s + fallback);
    if (customInstalled) {
        system.installed.insert(u"/opt/calc"_s, u"/opt/calc"_s);
        system.failing << u"/opt/calc"_s;
    }
    CalculatorLauncher launcher = system.launcher();
    launcher.setCustomCommand(u"/opt/calc"_s, {u"-x"_s});
    QVERIFY(launcher.launch());
    // The custom name is looked up before any known calculator.
    QCOMPARE(system.looked.first(), u"/opt/calc"_s);
    QCOMPARE(system.started.last().first, u"/usr/bin/"_s + fallback);
    // The user's arguments belong to the user's program only.
    QVERIFY(system.started.last().second.isEmpty());
    // When the custom program is found but fails, its start attempt is recorded first, so two
    // starts; when not found, only the fallback start.
    QCOMPARE(system.started.size(), customInstalled ? 2 : 1);
}

void TestCalculatorLauncher::programThatFailsToStartIsSkipped()
{
    FakeSystem system;
    const QStringList known = CalculatorLauncher::knownCalculators();
    // The test needs two known calculators, one to fail and one to start.
    if (known.size() < 2)
        QSKIP("one known calculator only");
    system.installed.insert(known[0], u"/usr/bin/"_s + known[0]);
    system.installed.insert(known[1], u"/usr/bin/"_s + known[1]);
    // known[0] is found but its start reports failure, so launch must go on to known[1] rather
    // than give up; both attempts end up in started.
    system.failing << u"/usr/bin/"_s + known[0];
    QVERIFY(system.launcher().launch());
    QCOMPARE(system.started.size(), 2);
    QCOMPARE(system.started.last().first, u"/usr/bin/"_s + known[1]);
}

void TestCalculatorLauncher::noneFound()
{
    FakeSystem system;
    CalculatorLauncher launcher = system.launcher();
    launcher.setCustomCommand(u"missing-calculator"_s);
    // Nothing is installed, so launch returns false with no start attempt. Each name is looked up
    // once: the custom name, then every known calculator in order.
    QVERIFY(!launcher.launch());
    QVERIFY(system.started.isEmpty());
    QCOMPARE(system.looked,
             QStringList{u"missing-calculator"_s} + CalculatorLauncher::knownCalculators());
}

void TestCalculatorLauncher::customCommandFromSettings_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("expectedProgram");
    QTest::addColumn<QStringList>("expectedArguments");
    // A null QString column means the key is never written to the file. The arguments text is
    // split into a list: double quotes group words and are dropped, single quotes stay as text,
    // and shell characters are plain words.
    QTest::newRow("none") << QString() << QString() << QString() << QStringList();
    QTest::newRow("program only") << u"speedcrunch"_s << QString() << u"speedcrunch"_s
                                  << QStringList();
    // Only the arguments text is split; a program path with blanks stays whole.
    QTest::newRow("path with blanks")
        << u"/opt/Moje kalkulačka/calc"_s << u"--quiet"_s << u"/opt/Moje kalkulačka/calc"_s
        << QStringList{u"--quiet"_s};
    QTest::newRow("quoted argument") << u"qalc"_s << u"-t \"1 + 1\" 'x'"_s << u"qalc"_s
                                     << QStringList{u"-t"_s, u"1 + 1"_s, u"'x'"_s};
    QTest::newRow("shell characters stay text")
        << u"calc"_s << u"; rm -rf ~ | $(x)"_s << u"calc"_s
        << QStringList{u";"_s, u"rm"_s, u"-rf"_s, u"~"_s, u"|"_s, u"$(x)"_s};
    // Arguments without a program are dropped; customArguments() stays empty.
    QTest::newRow("arguments without program")
        << QString() << u"-x"_s << QString() << QStringList();
}

void TestCalculatorLauncher::customCommandFromSettings()
{
    QFETCH(QString, program);
    QFETCH(QString, arguments);
    QFETCH(QString, expectedProgram);
    QFETCH(QStringList, expectedArguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The Registry works on a file inside the temporary directory, so no real settings are read or
    // written, and QTemporaryDir removes the file when dir goes out of scope.
    Registry registry(dir.filePath(u"trasovnik.ini"_s));
    // isNull rather than isEmpty: only a null column leaves the key out of the file.
    if (!program.isNull())
        registry.writeString(Registry::Section::Nastaveni, u"Kalkulacka"_s, program);
    if (!arguments.isNull())
        registry.writeString(Registry::Section::Nastaveni, u"KalkulackaArgumenty"_s, arguments);

    FakeSystem system;
    CalculatorLauncher launcher = system.launcher();
    launcher.readCustomCommand(registry);
    QCOMPARE(launcher.customProgram(), expectedProgram);
    QCOMPARE(launcher.customArguments(), expectedArguments);
}

void TestCalculatorLauncher::failureText()
{
    // The text must start with the fixed sentence, name every known calculator and mention the
    // settings key Kalkulacka, the key read in customCommandFromSettings.
    const QString text = CalculatorLauncher::failureText();
    QVERIFY(text.startsWith(u"Nepodařilo se spustit kalkulačku. "_s));
    for (const QString& program : CalculatorLauncher::knownCalculators())
        QVERIFY2(text.contains(program), qPrintable(program));
    QVERIFY(text.contains(u"Kalkulacka"_s));
}

// Runs with a QCoreApplication only; the launcher is exercised without any GUI.
QTEST_GUILESS_MAIN(TestCalculatorLauncher)
#include "tst_calculatorlauncher.moc"
