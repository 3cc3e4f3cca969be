// The default-values dialog: its controls, the vehicle and driver lists, what it stores and
// the defaults it hands to a new trip.

#include "data/DataModule.h"
#include "data/DataSet.h"
#include "data/TripRecord.h"
#include "entry/TDefaultF.h"
#include "platform/Registry.h"
#include "support/FindChild.h"
#include "support/TableRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::child;

namespace {

constexpr auto section = Registry::Section::Default;

// Every value of the default-values dialog is read from and written to this one settings section;
// valueNames(section) lets the tests check exactly which names were written.
const QStringList boxNames{u"DatumDefault"_s, u"OdjezdDefault"_s,   u"PrijezdDefault"_s,
                           u"MistoDefault"_s, u"UcelDefault"_s,     u"VozidloDefault"_s,
                           u"RidicDefault"_s, u"PoznamkaDefault"_s, u"StravneDefault"_s};

// Appends one row, sets a single field from text and posts it; the fixture uses it for every
// reference row and listsFollowTheirTables uses it to add a vehicle while the dialog is open.
void addRow(DataSet& table, QStringView field, const QString& text)
{
    table.append();
    table.field(field).setAsString(text);
    table.post();
}

// Every value of the defaults as texts, so that two of them compare in one line.
QStringList flat(const TripDefaults& d)
{
    // Each switch becomes "on" or "off", so a failing QCOMPARE prints readable words instead of
    // bare booleans.
    const auto on = [](bool value) {
        return value ? u"on"_s : u"off"_s;
    };
    // Nine switches and eight texts make 17 entries: each switch sits at an even position with its
    // text right after it, and StravneDefault, with no text, comes last at position 16.
    return {on(d.DatumDefault),   d.DatumStr,   on(d.OdjezdDefault),   d.OdjezdStr,
            on(d.PrijezdDefault), d.PrijezdStr, on(d.MistoDefault),    d.MistoStr,
            on(d.UcelDefault),    d.UcelStr,    on(d.VozidloDefault),  d.VozidloStr,
            on(d.RidicDefault),   d.RidicStr,   on(d.PoznamkaDefault), d.PoznStr,
            on(d.StravneDefault)};
}

// Three vehicles (and one without a registration number), two drivers, a settings file.
class Fixture
{
public:
    // Both tables are created empty in the temporary directory and then filled, so each test
    // starts from the same four vehicle rows and two driver rows.
    Fixture()
    {
        configureReferenceTable(cars);
        cars.setFileName(dir.filePath(u"tr_cars.db"_s));
        cars.createEmpty();
        {
            const testsupport::BulkPosts bulk(cars);
            // The empty registration number sits between real ones; listsShowTheTables expects
            // only the three non-empty numbers in the vehicle list.
            for (const QString& spz : {u"1AB 2345"_s, u"2BC 3456"_s, QString(), u"3CD 4567"_s})
                addRow(cars, u"SPZ", spz);
        }
        configureReferenceTable(drivers);
        drivers.setFileName(dir.filePath(u"ridici.db"_s));
        drivers.createEmpty();
        {
            const testsupport::BulkPosts bulk(drivers);
            for (const QString& name : {u"Jan Novák"_s, u"Eva Dvořáková"_s})
                addRow(drivers, u"JmenoPrijmeni", name);
        }
        // The settings file does not exist yet, so every test starts on fresh settings unless it
        // writes values before making the dialog.
        registry = std::make_unique<Registry>(dir.filePath(u"t.ini"_s));
    }

    // Each dialog reads the registry and both tables when it is built, so a test that writes
    // settings or reopens must call this afterwards to see the effect.
    std::unique_ptr<TDefaultF> makeDialog()
    {
        return std::make_unique<TDefaultF>(*registry, cars, drivers);
    }

    // Flushes and reopens the settings file, as a new run would find it.
    void reopen()
    {
        // The old Registry is destroyed before the new one opens the same path, so everything
        // written so far is on disk when it is read back.
        registry.reset();
        registry = std::make_unique<Registry>(dir.filePath(u"t.ini"_s));
    }

    QTemporaryDir dir;
    DataSet cars{u"Cars"_s};
    DataSet drivers{u"Ridici"_s};
    std::unique_ptr<Registry> registry;
};

QLineEdit* edit(const QDialog& dialog, const QString& name)
{
    return child<QLineEdit>(dialog, name);
}

QComboBox* combo(const QDialog& dialog, const QString& name)
{
    return child<QComboBox>(dialog, name);
}

// Collects the entries in display order, so comparing the result checks the order of the list as
// well as its contents.
QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Types into a masked field from its start, as a user does.
void typeMasked(QLineEdit* field, const QString& digits)
{
    // The cursor goes to position 0 so the digits fill the mask from its first slot, skipping the
    // separators; "030599" in the date mask becomes "03.05.99".
    field->setCursorPosition(0);
    QTest::keyClicks(field, digits);
}

// Picks the list entry with the keyboard, which is how a user chooses.
void chooseWithKeys(QComboBox* list, const QString& text)
{
    // If the text is not listed, findText gives -1 and the QVERIFY ends this helper. Otherwise
    // Home selects the first entry and each Down moves one entry further: for "2BC 3456" at index
    // 1 that is Home plus one Down.
    const int target = list->findText(text);
    QVERIFY(target >= 0);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), text);
}

} // namespace

class TestDefaultF : public QObject
{
    Q_OBJECT

private slots:
    void controlsAndCaptions()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        // The title begins with a space, and the comparison keeps it.
        QCOMPARE(dialog->windowTitle(), u" Nastavení implicitních hodnot"_s);
        const QStringList captions{u"Datum"_s,       u"Odjezd v"_s, u"Příjezd v"_s,
                                   u"Místo/Trasa"_s, u"Účel"_s,     u"Vozidlo"_s,
                                   u"Řidič"_s,       u"Poznámka"_s, u"Stravné"_s};
        // Each box must exist, carry the caption at the same index and start unticked on fresh
        // settings.
        for (qsizetype i = 0; i < boxNames.size(); ++i) {
            auto* box = child<QCheckBox>(*dialog, boxNames[i]);
            QVERIFY(box);
            QCOMPARE(box->text(), captions[i]);
            QVERIFY2(!box->isChecked(), qPrintable(boxNames[i]));
        }
        const QStringList textNames{u"DatumStr"_s, u"OdjezdStr"_s, u"PrijezdStr"_s,
                                    u"MistoStr"_s, u"UcelStr"_s,   u"PoznStr"_s};
        for (const QString& name : textNames)
            QVERIFY(edit(*dialog, name));
        // An empty masked field displays its separators with blanks, so the date shows "  .  .  "
        // and both times show "  :  ".
        QCOMPARE(edit(*dialog, u"DatumStr"_s)->displayText(), u"  .  .  "_s);
        QCOMPARE(edit(*dialog, u"OdjezdStr"_s)->displayText(), u"  :  "_s);
        QCOMPARE(edit(*dialog, u"PrijezdStr"_s)->displayText(), u"  :  "_s);
        QCOMPARE(edit(*dialog, u"MistoStr"_s)->maxLength(), 240);
        for (const QString& name : {u"MistoStr"_s, u"UcelStr"_s, u"PoznStr"_s})
            QVERIFY(edit(*dialog, name)->text().isEmpty());
        // The kept vehicle and driver are not for the user to see: no text box but these.
        QStringList boxes;
        // Only the six text fields may be line edits; the kept vehicle and driver are combo boxes,
        // and the sorted names must match exactly.
        for (const QLineEdit* box : dialog->findChildren<QLineEdit*>())
            boxes << box->objectName();
        boxes.sort();
        QStringList expected = textNames;
        expected.sort();
        QCOMPARE(boxes, expected);
        // With nothing kept, neither list has a current entry.
        QCOMPARE(combo(*dialog, u"VozidloStr"_s)->currentIndex(), -1);
        QCOMPARE(combo(*dialog, u"RidicStr"_s)->currentIndex(), -1);

        auto* close = child<QPushButton>(*dialog, u"CloseButton"_s);
        QVERIFY(close);
        QCOMPARE(close->text(), u"Zavřít"_s);
        QVERIFY(close->isDefault());

        // The blank masked fields hand their mask text to the defaults, not an empty string, so
        // the expected empty defaults carry those texts.
        TripDefaults empty;
        empty.DatumStr = u"  .  .  "_s;
        empty.OdjezdStr = u"  :  "_s;
        empty.PrijezdStr = u"  :  "_s;
        QCOMPARE(flat(dialog->defaults()), flat(empty));
        QCOMPARE(dialog->DatumDefault(), false);
        // Nothing is written before the dialog closes.
        QVERIFY(f.registry->valueNames(section).isEmpty());
    }

    void listsShowTheTables()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        // The vehicle row without a registration number is left out of the list.
        QCOMPARE(items(combo(*dialog, u"VozidloStr"_s)),
                 (QStringList{u"1AB 2345"_s, u"2BC 3456"_s, u"3CD 4567"_s}));
        QCOMPARE(items(combo(*dialog, u"RidicStr"_s)),
                 (QStringList{u"Jan Novák"_s, u"Eva Dvořáková"_s}));
        // Reading the lists leaves the tables where they were.
        QCOMPARE(f.cars.recNo(), 4);
        QCOMPARE(f.drivers.recNo(), 2);
    }

    // The dialog is closed through its button, then the settings are reopened and a new dialog is
    // built, which is how a later run would see them.
    void everyDefaultSurvivesRestart()
    {
        Fixture f;
        TripDefaults before;
        {
            auto dialog = f.makeDialog();
            // click() toggles each box, which on fresh settings turns every one on.
            for (const QString& name : boxNames)
                child<QCheckBox>(*dialog, name)->click();
            typeMasked(edit(*dialog, u"DatumStr"_s), u"030599"_s);
            typeMasked(edit(*dialog, u"OdjezdStr"_s), u"0730"_s);
            typeMasked(edit(*dialog, u"PrijezdStr"_s), u"1605"_s);
            QTest::keyClicks(edit(*dialog, u"MistoStr"_s), u"Praha - Brno - Praha"_s);
            // QTest types ASCII only.
            edit(*dialog, u"UcelStr"_s)->setText(u"Jednání"_s);
            edit(*dialog, u"PoznStr"_s)->setText(u"pravidelná cesta"_s);
            // The vehicle is picked with keys because setting the index from code is not kept (see
            // vehicleIsKeptOnlyWhenTheUserChooses). The driver is set by index because any change
            // of the driver is kept.
            chooseWithKeys(combo(*dialog, u"VozidloStr"_s), u"2BC 3456"_s);
            combo(*dialog, u"RidicStr"_s)->setCurrentIndex(1);
            // Taken before closing, so the later comparison is against what the dialog held while
            // open.
            before = dialog->defaults();
            dialog->show();
            child<QPushButton>(*dialog, u"CloseButton"_s)->click();
            QVERIFY(!dialog->isVisible());
        }
        QCOMPARE(
            flat(before),
            (QStringList{u"on"_s, u"03.05.99"_s, u"on"_s, u"07:30"_s, u"on"_s, u"16:05"_s, u"on"_s,
                         u"Praha - Brno - Praha"_s, u"on"_s, u"Jednání"_s, u"on"_s, u"2BC 3456"_s,
                         u"on"_s, u"Eva Dvořáková"_s, u"on"_s, u"pravidelná cesta"_s, u"on"_s}));
        f.reopen();
        auto dialog = f.makeDialog();
        QCOMPARE(flat(dialog->defaults()), flat(before));
        QCOMPARE(dialog->DatumDefault(), true);
        // The lists show the kept texts.
        QCOMPARE(combo(*dialog, u"VozidloStr"_s)->currentText(), u"2BC 3456"_s);
        QCOMPARE(combo(*dialog, u"RidicStr"_s)->currentText(), u"Eva Dvořáková"_s);
        // The kept vehicle and driver are stored as VozStr and RidStr, not under the object names
        // of their lists.
        QCOMPARE(f.registry->readString(section, u"VozStr"_s, {}), u"2BC 3456"_s);
        QCOMPARE(f.registry->readString(section, u"RidStr"_s, {}), u"Eva Dvořáková"_s);
    }

    // A save with nothing entered still writes the blank mask for the date, and reading it back
    // gives the same blank masks, while an empty route comes back as a null string.
    void emptyValuesSurviveRestart()
    {
        Fixture f;
        {
            auto dialog = f.makeDialog();
            dialog->save();
        }
        f.reopen();
        QCOMPARE(f.registry->readString(section, u"DatumStr"_s, {}), u"  .  .  "_s);
        auto dialog = f.makeDialog();
        QCOMPARE(dialog->defaults().DatumStr, u"  .  .  "_s);
        QCOMPARE(dialog->defaults().OdjezdStr, u"  :  "_s);
        QCOMPARE(dialog->defaults().MistoStr, QString());
    }

    void storedUnderTheNamesOfEarlierRuns()
    {
        // Settings files written before keep working only while these names stay.
        Fixture f;
        // A save writes 17 names: the nine switches, six texts, VozStr and RidStr. Both sides are
        // sorted so the order in the file does not matter.
        f.makeDialog()->save();
        QStringList expected = boxNames;
        expected << u"DatumStr"_s << u"OdjezdStr"_s << u"PrijezdStr"_s << u"MistoStr"_s
                 << u"UcelStr"_s << u"PoznStr"_s << u"VozStr"_s << u"RidStr"_s;
        expected.sort();
        QCOMPARE(f.registry->valueNames(section), expected);
    }

    // The position is i * 2 because flat() puts each switch before its text; for UcelDefault at
    // index 4 it is 8.
    void defaultsFollowTheControls_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("position"); // of the switch in flat()
        for (qsizetype i = 0; i < boxNames.size(); ++i)
            QTest::newRow(qPrintable(boxNames[i])) << boxNames[i] << int(i * 2);
    }

    // Ticking one box must turn on only its own switch in the defaults. DatumDefault() follows the
    // date box alone.
    void defaultsFollowTheControls()
    {
        QFETCH(QString, box);
        QFETCH(int, position);
        Fixture f;
        auto dialog = f.makeDialog();
        child<QCheckBox>(*dialog, box)->setChecked(true);
        const QStringList values = flat(dialog->defaults());
        for (int i = 0; i < values.size(); i += 2)
            QCOMPARE(values[i], i == position ? u"on"_s : u"off"_s);
        QCOMPARE(dialog->DatumDefault(), box == u"DatumDefault"_s);
    }

    // setText gives the masked fields their full text, separators included, and the defaults
    // return each text unchanged.
    void textsGoToTheirDefaults()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        edit(*dialog, u"MistoStr"_s)->setText(u"Kolín - Praha"_s);
        edit(*dialog, u"UcelStr"_s)->setText(u"Servis"_s);
        edit(*dialog, u"PoznStr"_s)->setText(u"poznámka"_s);
        edit(*dialog, u"DatumStr"_s)->setText(u"24.12.01"_s);
        edit(*dialog, u"OdjezdStr"_s)->setText(u"06:15"_s);
        edit(*dialog, u"PrijezdStr"_s)->setText(u"18:45"_s);
        const TripDefaults d = dialog->defaults();
        QCOMPARE(d.MistoStr, u"Kolín - Praha"_s);
        QCOMPARE(d.UcelStr, u"Servis"_s);
        QCOMPARE(d.PoznStr, u"poznámka"_s);
        QCOMPARE(d.DatumStr, u"24.12.01"_s);
        QCOMPARE(d.OdjezdStr, u"06:15"_s);
        QCOMPARE(d.PrijezdStr, u"18:45"_s);
    }

    // A stored route of 300 characters comes back as its first 240, the same limit as the field's
    // maxLength.
    void routeIsCutTo240()
    {
        Fixture f;
        f.registry->writeString(section, u"MistoStr"_s, QString(300, u'x'));
        auto dialog = f.makeDialog();
        QCOMPARE(dialog->defaults().MistoStr, QString(240, u'x'));
    }

    // Index 2 is "3CD 4567", set from code, so the kept vehicle stays empty; only the keyboard
    // choice after it is kept and saved as VozStr.
    void vehicleIsKeptOnlyWhenTheUserChooses()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        QComboBox* vehicles = combo(*dialog, u"VozidloStr"_s);
        vehicles->setCurrentIndex(2); // not a choice of the user
        QCOMPARE(dialog->defaults().VozidloStr, QString());
        chooseWithKeys(vehicles, u"1AB 2345"_s);
        QCOMPARE(dialog->defaults().VozidloStr, u"1AB 2345"_s);
        dialog->save();
        QCOMPARE(f.registry->readString(section, u"VozStr"_s, {}), u"1AB 2345"_s);
    }

    // Unlike the vehicle, a driver set from code is kept at once, and a later keyboard choice
    // replaces it.
    void anyChangeOfTheDriverIsKept()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        QComboBox* drivers = combo(*dialog, u"RidicStr"_s);
        drivers->setCurrentIndex(0);
        QCOMPARE(dialog->defaults().RidicStr, u"Jan Novák"_s);
        chooseWithKeys(drivers, u"Eva Dvořáková"_s);
        QCOMPARE(dialog->defaults().RidicStr, u"Eva Dvořáková"_s);
        dialog->save();
        QCOMPARE(f.registry->readString(section, u"RidStr"_s, {}), u"Eva Dvořáková"_s);
    }

    // Kept texts that no table row matches leave both lists without a current entry. The defaults
    // still hand the texts on, and closing with reject writes them back unchanged, as the reopened
    // settings show.
    void keptTextsMissingFromTheTables()
    {
        Fixture f;
        f.registry->writeString(section, u"VozStr"_s, u"9Z9 9999"_s);
        f.registry->writeString(section, u"RidStr"_s, u"Karel Nový"_s);
        {
            auto dialog = f.makeDialog();
            QCOMPARE(combo(*dialog, u"VozidloStr"_s)->currentIndex(), -1);
            QCOMPARE(combo(*dialog, u"RidicStr"_s)->currentIndex(), -1);
            QCOMPARE(dialog->defaults().VozidloStr, u"9Z9 9999"_s);
            QCOMPARE(dialog->defaults().RidicStr, u"Karel Nový"_s);
            dialog->show();
            dialog->reject();
        }
        f.reopen();
        QCOMPARE(f.registry->readString(section, u"VozStr"_s, {}), u"9Z9 9999"_s);
        QCOMPARE(f.registry->readString(section, u"RidStr"_s, {}), u"Karel Nový"_s);
    }

    // The lists follow changes to their tables while the dialog is open, without refreshLists.
    void listsFollowTheirTables()
    {
        Fixture f;
        f.registry->writeString(section, u"VozStr"_s, u"4DE 5678"_s);
        f.registry->writeString(section, u"RidStr"_s, u"Eva Dvořáková"_s);
        auto dialog = f.makeDialog();
        QComboBox* vehicles = combo(*dialog, u"VozidloStr"_s);
        QCOMPARE(vehicles->currentIndex(), -1);

        // A vehicle entered in its table appears, and it is the one kept.
        addRow(f.cars, u"SPZ", u"4DE 5678"_s);
        // The added row makes four entries, and because it matches the kept text it becomes the
        // current one.
        QCOMPARE(items(vehicles).size(), 4);
        QCOMPARE(vehicles->currentText(), u"4DE 5678"_s);

        // A driver deleted elsewhere leaves the list without losing the kept text.
        QComboBox* drivers = combo(*dialog, u"RidicStr"_s);
        QCOMPARE(drivers->currentText(), u"Eva Dvořáková"_s);
        QVERIFY(f.drivers.locate(u"JmenoPrijmeni"_s, u"Eva Dvořáková"_s));
        // locate made the Eva Dvořáková row current, so remove deletes that row.
        f.drivers.remove();
        QCOMPARE(items(drivers), QStringList{u"Jan Novák"_s});
        QCOMPARE(drivers->currentIndex(), -1);
        QCOMPARE(dialog->defaults().RidicStr, u"Eva Dvořáková"_s);

        // A closed table lists nothing; opened again, the choice is back.
        f.cars.close();
        // Closing the table empties the list, and opening it again restores both the entries and
        // the kept choice; refreshLists afterwards keeps that choice too.
        QCOMPARE(vehicles->count(), 0);
        f.cars.open();
        QCOMPARE(vehicles->currentText(), u"4DE 5678"_s);
        dialog->refreshLists();
        QCOMPARE(vehicles->currentText(), u"4DE 5678"_s);
        QCOMPARE(dialog->defaults().VozidloStr, u"4DE 5678"_s);
    }

    // Each switch is first stored as an unreadable word, then StravneDefault is overwritten with
    // "true". Only that box reads ticked; the unreadable ones read unticked.
    void damagedSwitchesReadOff()
    {
        Fixture f;
        for (const QString& name : boxNames)
            f.registry->writeString(section, name, u"snad"_s);
        f.registry->writeString(section, u"StravneDefault"_s, u"true"_s);
        auto dialog = f.makeDialog();
        for (const QString& name : boxNames)
            QCOMPARE(child<QCheckBox>(*dialog, name)->isChecked(), name == u"StravneDefault"_s);
    }

    // Enter, keypad Enter and Esc are each tried once.
    void keysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void keysClose()
    {
        QFETCH(int, key);
        Fixture f;
        auto dialog = f.makeDialog();
        dialog->show();
        // Waiting for the active window lets the key events reach the focused field.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QLineEdit* route = edit(*dialog, u"MistoStr"_s);
        route->setFocus();
        QTest::keyClicks(route, u"Praha"_s);
        QTest::keyClick(route, Qt::Key(key));
        QVERIFY(!dialog->isVisible());
        // Whatever the key, closing saves, so the typed route is in the settings.
        QCOMPARE(f.registry->readString(section, u"MistoStr"_s, {}), u"Praha"_s);
    }

    // Each row names a switch, its text field, the logbook field it fills, the digits typed and
    // whether applying must fail. "3105" leaves the year blank, "310299" gives 31.02.99, and
    // "2500" gives 25:00.
    void defaultValueThatIsNoValue_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tripField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fails");
        const auto date = [](const char* name, const QString& typed, bool fails) {
            QTest::newRow(name) << u"DatumDefault"_s << u"DatumStr"_s << u"Datum"_s << typed
                                << fails;
        };
        date("empty date", {}, true);
        date("half a date", u"3105"_s, true);
        date("31 February", u"310299"_s, true);
        date("date", u"030599"_s, false);
        QTest::newRow("empty time")
            << u"OdjezdDefault"_s << u"OdjezdStr"_s << u"Odjezd"_s << QString() << true;
        QTest::newRow("25 hours") << u"PrijezdDefault"_s << u"PrijezdStr"_s << u"Prijezd"_s
                                  << u"2500"_s << true;
        QTest::newRow("time") << u"PrijezdDefault"_s << u"PrijezdStr"_s << u"Prijezd"_s << u"1745"_s
                              << false;
    }

    // A logbook table of its own, in the fixture's directory, takes one new row to apply the
    // defaults to. StravneDefault is ticked as well, so a default handled after the tested one
    // shows whether the rest still ran.
    void defaultValueThatIsNoValue()
    {
        QFETCH(QString, box);
        QFETCH(QString, control);
        QFETCH(QString, tripField);
        QFETCH(QString, typed);
        QFETCH(bool, fails);
        Fixture f;
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        tab.setFileName(f.dir.filePath(u"kniha.trs"_s));
        tab.createEmpty();

        auto dialog = f.makeDialog();
        child<QCheckBox>(*dialog, box)->setChecked(true);
        child<QCheckBox>(*dialog, u"StravneDefault"_s)->setChecked(true);
        typeMasked(edit(*dialog, control), typed);
        tab.append();
        const std::optional<QString> error = applyTripDefaults(tab, dialog->defaults());
        if (fails) {
            QVERIFY(error);
            // The error begins and ends with fixed text and contains the field's text exactly as
            // displayed, blank mask included.
            QVERIFY2(error->startsWith(u"Chyba v nastavení implicitních hodnot ("_s),
                     qPrintable(*error));
            QVERIFY2(error->endsWith(u")."_s), qPrintable(*error));
            QVERIFY2(error->contains(edit(*dialog, control)->displayText()), qPrintable(*error));
            QVERIFY(tab.field(tripField).isNull());
            // The later defaults are skipped.
            QVERIFY(tab.field(u"StravneActive").isNull());
        } else {
            QCOMPARE(error, std::nullopt);
            QVERIFY(!tab.field(tripField).isNull());
            QCOMPARE(tab.field(u"StravneActive").asBoolean(), true);
        }
        // Cancelling drops the appended row before the table goes away.
        tab.cancel();
    }
};

QTEST_MAIN(TestDefaultF)
#include "tst_defaultf.moc"
