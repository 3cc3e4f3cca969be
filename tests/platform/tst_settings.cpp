// The table of settings and the options read and written through it.

#include "platform/Options.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

// Checks the settings table through settings::key and the read and write helpers, and Options
// through save and load. Each test uses its own Registry file in a QTemporaryDir that is removed
// with the test.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Walks every index below settingCount. The key for index i must carry id i, so the table
    // stays in enum order, and it must have a name. Its section name joined to the name by '/'
    // must not repeat an earlier key's, and a repeat fails with that path as the message.
    void everySettingHasItsOwnName()
    {
        QSet<QString> seen;
        for (int i = 0; i < settingCount; ++i) {
            const SettingKey& key = settings::key(Setting(i));
            QCOMPARE(int(key.id), i);
            QVERIFY(!key.name.isEmpty());
            // Uniqueness covers section and name together, so one name may recur in two sections.
            const QString full = Registry::sectionName(key.section) + u'/' + key.name;
            QVERIFY2(!seen.contains(full), qPrintable(full));
            seen.insert(full);
        }
    }

    // Each row pairs a setting with the section/name path that namesAsStored builds for it, the
    // same join the uniqueness test uses.
    void namesAsStored_data()
    {
        // Files written by earlier runs keep working only while these names stay.
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("path");
        QTest::newRow("LastTR") << int(Setting::LastTR) << u"Main/LastTR"_s;
        QTest::newRow("ShowHide") << int(Setting::ShowHideChecked) << u"Main/ShowHide.Checked"_s;
        QTest::newRow("dny") << int(Setting::Dny) << u"Nastavení/dny"_s;
        QTest::newRow("MestaSep") << int(Setting::MestaSep) << u"Nastavení/MestaSep"_s;
        QTest::newRow("Left") << int(Setting::ResultsLeft) << u"Okna/Left"_s;
        QTest::newRow("DatumDefault") << int(Setting::DatumDefault) << u"Default/DatumDefault"_s;
        QTest::newRow("MistoStr") << int(Setting::MistoStr) << u"Default/MistoStr"_s;
        QTest::newRow("VozStr") << int(Setting::VozStr) << u"Default/VozStr"_s;
        QTest::newRow("RidStr") << int(Setting::RidStr) << u"Default/RidStr"_s;
        QTest::newRow("StravneDefault")
            << int(Setting::StravneDefault) << u"Default/StravneDefault"_s;
    }

    void namesAsStored()
    {
        QFETCH(int, setting);
        QFETCH(QString, path);
        const SettingKey& key = settings::key(Setting(setting));
        QCOMPARE(Registry::sectionName(key.section) + u'/' + key.name, path);
    }

    void defaultsAndRanges()
    {
        QTemporaryDir dir;
        Registry registry(dir.filePath(u"t.ini"_s));
        QCOMPARE(settings::readString(registry, Setting::LastTR), u"(Není)"_s);
        QCOMPARE(settings::readBool(registry, Setting::ShowHideChecked), true);
        QCOMPARE(settings::readInt(registry, Setting::GridRowsHeight), 16);
        // A 41 stored straight under Main/Grid.RowsHeight, without settings::write, still reads as
        // the default 16. A 40 written through settings::write reads back as 40.
        registry.writeInt(Registry::Section::Main, u"Grid.RowsHeight"_s, 41);
        QCOMPARE(settings::readInt(registry, Setting::GridRowsHeight), 16);
        settings::write(registry, Setting::GridRowsHeight, 40);
        QCOMPARE(settings::readInt(registry, Setting::GridRowsHeight), 40);
        QCOMPARE(settings::readInt(registry, Setting::ResultsLeft), INT_MIN);
    }

    // The inner scope destroys the first Registry before the second opens the same path, so only
    // what save put into the file can come back.
    void optionsSurviveARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"t.ini"_s);
        Options chosen;
        chosen.dny = 3;
        chosen.NahradaNoWarning = true;
        chosen.OznacSoukrome = false;
        chosen.SoukromeColor = QColor(1, 2, 3);
        chosen.CanIfFiremni = true;
        // Index 10 reads back as the separator "|". An index of 11 is turned away in the next
        // test.
        chosen.separatorIndex = 10;
        // A 70-point font comes back at Options::maxFontSize, so the size is capped somewhere on
        // its way through choosing, saving and loading.
        chosen.chooseGridFont(QFont(u"DejaVu Sans"_s, 70));
        {
            Registry registry(path);
            chosen.save(registry);
        }
        Registry registry(path);
        const Options read = Options::load(registry);
        QCOMPARE(read.dny, 3);
        QCOMPARE(read.NahradaNoWarning, true);
        QCOMPARE(read.NoAddToUsed, false);
        QCOMPARE(read.OznacSoukrome, false);
        QCOMPARE(read.SoukromeColor, QColor(1, 2, 3));
        QCOMPARE(read.CanIfFiremni, true);
        QCOMPARE(read.separator(), u"|"_s);
        QVERIFY(read.gridFontChosen);
        QCOMPARE(read.gridFont.pointSize(), Options::maxFontSize);
    }

    // With 11 stored, load gives -1, and separator() then gives "-".
    void separatorOutsideTheListIsNone()
    {
        QTemporaryDir dir;
        Registry registry(dir.filePath(u"t.ini"_s));
        settings::write(registry, Setting::MestaSep, 11);
        const Options read = Options::load(registry);
        QCOMPARE(read.separatorIndex, -1);
        QCOMPARE(read.separator(), u"-"_s);
    }

    // Loading and saving a fresh file without choosing a font writes no GridFont key, so the next
    // load takes QGuiApplication::font() rather than a stored copy of it.
    void applicationFontIsNotPinned()
    {
        QTemporaryDir dir;
        Registry registry(dir.filePath(u"t.ini"_s));
        Options::load(registry).save(registry);
        QVERIFY(!registry.contains(Registry::Section::Nastaveni, u"GridFont"_s));
        QCOMPARE(Options::load(registry).gridFont, QGuiApplication::font());
    }
};

// QTEST_MAIN rather than the GUI-less form, because QGuiApplication::font() above needs a GUI
// application.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
