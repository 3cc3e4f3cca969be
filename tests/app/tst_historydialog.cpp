// The history of a logbook as the user meets it: "Historie změn..." for the whole logbook,
// "Historie změn jízdy..." for the current trip, their period and user, and the line of the
// trip form that says who last changed the trip.
#include "MainWindowFixture.h"

#include "app/DateBox.h"
#include "app/THistorie.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "entry/TPridat.h"
#include "platform/CzFormat.h"
#include "support/FindChild.h"
#include "support/Mnemonics.h"
#include "support/TableRows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::child;
using testsupport::ModalDrive;
using testsupport::StartedMainWindow;

namespace {

// These are indices of the list's columns, in the model's order. Kdy also carries the row's
// sequence number in Qt::UserRole (see seqs), and Zmeny is read for the changes text.
enum Column { Kdy, Kdo, Co, Jizda, Zmeny };

// This is the trip form's line for the first trip, built from the time and user of the last change
// made in seed().
const QString changedA = u"upraveno 15.12.2026 uživatelem novak"_s;

QAbstractItemModel* rowsOf(QWidget& dialog)
{
    return child<QTreeView>(dialog, u"list"_s)->model();
}

// The sequence numbers of the rows, top down.
QList<qint64> seqs(QWidget& dialog)
{
    // The sequence numbers are read from Qt::UserRole of the Kdy column, not from the displayed
    // text, so the checks do not depend on how times are formatted.
    QAbstractItemModel* model = rowsOf(dialog);
    QList<qint64> result;
    for (int row = 0; row < model->rowCount(); ++row)
        result << model->index(row, Kdy).data(Qt::UserRole).toLongLong();
    return result;
}

QStringList rowTexts(QWidget& dialog, int row)
{
    QAbstractItemModel* model = rowsOf(dialog);
    QStringList texts;
    // Each column's display text is read, so a row compares as a whole against a list of strings.
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

QStringList comboItems(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Types into a date box of the dialog as a user does, over whatever it held.
void typeDate(QWidget& dialog, const QString& box, const QString& typed)
{
    // The date box is typed into through its inner line edit, one key at a time. The clear()
    // empties it first, so the typed text replaces the old date instead of being added to it.
    auto* edit = child<QLineEdit>(*child<DateBox>(dialog, box), u"edit"_s);
    edit->clear();
    QTest::keyClicks(edit, typed);
}

} // namespace

class TestHistoryDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StartedMainWindow> m_f;

    // The trips table; seed() and the tests move through it, edit it and read its history.
    DataSet& tab() { return m_f->form->data().Tab; }
    TPridat* tripForm() const { return m_f->form->findChild<TPridat*>(); }
    // An empty filter counts every history row. The tests use this to check that looking at the
    // history wrote nothing.
    std::size_t historyRows() { return tab().history({}).size(); }

    // Moves to the trip of the date (the logbook is in the order of dates).
    void goTo(QDate day)
    {
        // The date is formatted as the edit boxes show it, for the locate. A failed QVERIFY
        // returns only from goTo, but the test is still marked failed.
        QVERIFY(tab().locate(trip::Datum.toString(), fmt::formatDateEdit(day)));
    }

    // The rows of the logbook's history, by two users:
    //   1 start               novak    3.5.1999 0:00 (the day the logbook was made)
    //   2 new   A 1.3.2026    novak    10.3.2026 8:00
    //   3 new   B 2.3.2026    novak    10.3.2026 8:00
    //   4 new   C 3.3.2026    novak    10.3.2026 8:00
    //   5 change A distance   svoboda  14.12.2026 10:30
    //   6 delete C            svoboda  14.12.2026 10:30
    //   7 change A route      novak    15.12.2026 9:00
    void seed()
    {
        // This user is in force for the whole seed, except where the inner block sets the second
        // user. The last change therefore goes back to the first user.
        history::FixedUser novak(u"novak"_s);
        testsupport::createLogbook(*m_f, u"kniha.trs"_s);
        QVERIFY(tab().isActive());
        {
            // One fixed time for all three new trips gives rows 2, 3 and 4 the same timestamp.
            Clock::Fixed at(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
            const testsupport::BulkPosts bulk(tab());
            testsupport::addTrip(tab(), QDate(2026, 3, 1), u"Praha - Brno"_s,
                                 {{u"UjetoKm"_s, 205.0}});
            testsupport::addTrip(tab(), QDate(2026, 3, 2), u"Brno - Zlín"_s,
                                 {{u"UjetoKm"_s, 100.0}});
            testsupport::addTrip(tab(), QDate(2026, 3, 3), u"Zlín - Praha"_s,
                                 {{u"UjetoKm"_s, 300.0}});
        }
        {
            // Rows 5 and 6 share this time and the second user.
            Clock::Fixed at(QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
            history::FixedUser svoboda(u"svoboda"_s);
            const testsupport::BulkPosts bulk(tab());
            goTo(QDate(2026, 3, 1));
            tab().edit();
            tab().field(trip::UjetoKm).setAsFloat(210);
            tab().post();
            goTo(QDate(2026, 3, 3));
            // Removing the third trip writes row 6, a deletion.
            tab().remove();
        }
        {
            // A change made outside any BulkPosts still writes its row, here row 7.
            Clock::Fixed at(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
            goTo(QDate(2026, 3, 1));
            tab().edit();
            tab().field(trip::Misto).setAsString(u"Praha - Brno - Praha"_s);
            tab().post();
        }
        // That gives 7 rows: the start row, 3 new trips, 2 changes and 1 deletion.
        QCOMPARE(historyRows(), std::size_t(7));
        // This clears the prompts used while creating the logbook, so cleanup() only checks what
        // the test itself asked.
        m_f->prompts.clear();
    }

private slots:
    void initTestCase()
    {
        // The rows keep UTC; the dialog and the form show Prague's time.
        qputenv("TZ", "Europe/Prague");
        tzset();
    }

    void init()
    {
        m_f = std::make_unique<StartedMainWindow>();
        QVERIFY(m_f->started);
        m_f->prompts.clear();
        seed();
    }

    void cleanup()
    {
        // Every test must use all of its scripted answers and leave no message behind.
        if (m_f) {
            QCOMPARE(m_f->prompts.unusedAnswers(), 0);
            QCOMPARE(m_f->prompts.texts(ScriptedPrompts::Kind::Message), QStringList());
        }
        m_f.reset();
    }

    void theLogbooksHistoryNewestFirst()
    {
        goTo(QDate(2026, 3, 2));
        ModalDrive drive([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Historie změn"_s);
            // Newest first: the sequence numbers fall from 7 to 1.
            QCOMPARE(seqs(*dialog), (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
            QCOMPARE(rowTexts(*dialog, 0),
                     (QStringList{u"15.12.2026 9:00"_s, u"novak"_s, u"změna"_s,
                                  u"záznam 1: 1.3.2026, Praha - Brno - Praha"_s,
                                  u"Místo: Praha - Brno → Praha - Brno - Praha"_s}));
            // For the deletion row, only the first four columns are compared; its changes text is
            // left unchecked.
            QCOMPARE(rowTexts(*dialog, 1).mid(0, 4),
                     (QStringList{u"14.12.2026 10:30"_s, u"svoboda"_s, u"smazání"_s,
                                  u"záznam 3: 3.3.2026, Zlín - Praha"_s}));
            QCOMPARE(
                rowTexts(*dialog, 2),
                (QStringList{u"14.12.2026 10:30"_s, u"svoboda"_s, u"změna"_s,
                             u"záznam 1: 1.3.2026, Praha - Brno"_s, u"Ujeto km: 205,0 → 210,0"_s}));
            // List row 5 is sequence 2, the first trip's creation, since the order is 7, 6, 5, 4,
            // 3, 2, 1.
            const QStringList added = rowTexts(*dialog, 5);
            QCOMPARE(added.mid(0, 4), (QStringList{u"10.3.2026 8:00"_s, u"novak"_s, u"nová jízda"_s,
                                                   u"záznam 1: 1.3.2026, Praha - Brno"_s}));
            // A creation lists its fields, so only two of them are checked, by contains().
            QVERIFY2(added[Zmeny].contains(u"Datum: 1.3.2026; "_s), qPrintable(added[Zmeny]));
            QVERIFY2(added[Zmeny].contains(u"Ujeto km: 205,0"_s), qPrintable(added[Zmeny]));
            // The start row says how many trips the history began with (a new logbook: none).
            QCOMPARE(rowTexts(*dialog, 6),
                     (QStringList{u"3.5.1999 0:00"_s, u"novak"_s, u"začátek historie"_s, QString(),
                                  u"Záznamů v souboru: 0"_s}));
            // The count label shows how many rows are listed.
            QCOMPARE(child<QLabel>(*dialog, u"count"_s)->text(), u"Záznamů: 7"_s);
            // No two controls of the dialog may share a mnemonic letter.
            const QStringList letters = testsupport::mnemonicsOf(*dialog);
            QVERIFY2(testsupport::clashes(letters).isEmpty(), qPrintable(letters.join(u", ")));
            // The first item applies no user filter. After it comes each user who appears in the
            // rows.
            QCOMPARE(comboItems(child<QComboBox>(*dialog, u"user"_s)),
                     (QStringList{u"Všichni"_s, u"novak"_s, u"svoboda"_s}));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_f->action(u"logbookHistory"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        // Looking changes nothing, and the current trip stays.
        QCOMPARE(historyRows(), std::size_t(7));
        // Looking at the history leaves the second trip as the current one.
        QCOMPARE(tab().field(trip::Datum).asDate(), QDate(2026, 3, 2));
    }

    void aPeriodAndAUserNarrowIt_data()
    {
        // An empty value in any column leaves that filter as the dialog opened it.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<qint64>>("rows");

        // Only the second user's two rows, sequences 6 and 5.
        QTest::newRow("one user") << u"svoboda"_s << QString() << QString() << QList<qint64>{6, 5};
        // The first user's rows include the start row, sequence 1.
        QTest::newRow("the other")
            << u"novak"_s << QString() << QString() << QList<qint64>{7, 4, 3, 2, 1};
        // A "from" bound takes in the whole of that day, so rows 5 and 6 are listed along with the
        // later row 7.
        QTest::newRow("from a day")
            << QString() << u"14.12.2026"_s << QString() << QList<qint64>{7, 6, 5};
        QTest::newRow("up to a day")
            << QString() << QString() << u"13.12.2026"_s << QList<qint64>{4, 3, 2, 1};
        // The same day as both bounds still covers all of its hours.
        QTest::newRow("one day") << QString() << u"14.12.2026"_s << u"14.12.2026"_s
                                 << QList<qint64>{6, 5};
        // The start row, sequence 1, is left out because its date lies before the period.
        QTest::newRow("a period and a user")
            << u"novak"_s << u"1.1.2026"_s << u"31.12.2026"_s << QList<qint64>{7, 4, 3, 2};
        // An empty result must still show the count label, with 0.
        QTest::newRow("nothing in it")
            << u"svoboda"_s << u"1.1.2027"_s << QString() << QList<qint64>{};
    }

    void aPeriodAndAUserNarrowIt()
    {
        QFETCH(QString, user);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, rows);
        ModalDrive drive([&](QWidget* dialog) {
            auto* users = child<QComboBox>(*dialog, u"user"_s);
            // Changing the combo's index applies the user filter straight away.
            if (!user.isEmpty())
                users->setCurrentIndex(users->findText(user));
            if (!from.isEmpty())
                typeDate(*dialog, u"from"_s, from);
            if (!to.isEmpty())
                typeDate(*dialog, u"to"_s, to);
            QCOMPARE(seqs(*dialog), rows);
            QCOMPARE(child<QLabel>(*dialog, u"count"_s)->text(), u"Záznamů: %1"_s.arg(rows.size()));
            // The dialog is left by its close button here, rather than by Esc.
            child<QPushButton>(*dialog, u"close"_s)->click();
        });
        m_f->action(u"logbookHistory"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
    }

    void aDateBeingTypedKeepsTheList()
    {
        ModalDrive drive([&](QWidget* dialog) {
            typeDate(*dialog, u"from"_s, u"14.12.2026"_s);
            QCOMPARE(seqs(*dialog), (QList<qint64>{7, 6, 5}));
            // This text is not a valid date, so the list keeps the filter from the last valid
            // bounds and does not empty itself.
            typeDate(*dialog, u"to"_s, u"31.02.2"_s);
            QCOMPARE(seqs(*dialog), (QList<qint64>{7, 6, 5}));
            // Emptied again: no bound.
            typeDate(*dialog, u"from"_s, {});
            typeDate(*dialog, u"to"_s, {});
            // With both boxes empty, there is no bound and all 7 rows are back.
            QCOMPARE(seqs(*dialog).size(), 7);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_f->action(u"logbookHistory"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
    }

    void oneTripsHistory_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QList<qint64>>("rows");
        QTest::addColumn<QStringList>("users");

        // The first trip's rows are its creation (2), the second user's change (5) and the first
        // user's change (7). Both users are offered.
        QTest::newRow("changed by both") << QDate(2026, 3, 1) << QList<qint64>{7, 5, 2}
                                         << QStringList{u"Všichni"_s, u"novak"_s, u"svoboda"_s};
        // The second trip has only its creation row, 3, so only one user appears.
        QTest::newRow("never changed")
            << QDate(2026, 3, 2) << QList<qint64>{3} << QStringList{u"Všichni"_s, u"novak"_s};
    }

    void oneTripsHistory()
    {
        QFETCH(QDate, day);
        QFETCH(QList<qint64>, rows);
        QFETCH(QStringList, users);
        goTo(day);
        ModalDrive drive([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Historie změn jízdy"_s);
            QCOMPARE(seqs(*dialog), rows);
            QCOMPARE(comboItems(child<QComboBox>(*dialog, u"user"_s)), users);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_f->action(u"tripHistory"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);

        // The same window shows the whole logbook next, with its title.
        ModalDrive whole([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Historie změn"_s);
            QCOMPARE(seqs(*dialog).size(), 7);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_f->action(u"logbookHistory"_s)->trigger();
        VERIFY_MODAL_DRIVEN(whole);
        // The trip's history and the whole logbook share one THistorie: a single child exists
        // after both have been shown.
        QCOMPARE(m_f->form->findChildren<THistorie*>().size(), 1);
    }

    void aTripBeingTypedIsStoredFirst()
    {
        goTo(QDate(2026, 3, 2));
        // The trip is left in edit state, to check that opening its history stores it first.
        tab().edit();
        tab().field(trip::Ucel).setAsString(u"Porada"_s);
        ModalDrive drive([&](QWidget* dialog) {
            // Storing the edit writes row 8, so the trip's history is 8 and then its creation, 3.
            QCOMPARE(seqs(*dialog), (QList<qint64>{8, 3}));
            // An empty former value is shown as a dash.
            QCOMPARE(rowTexts(*dialog, 0)[Zmeny], u"Účel: – → Porada"_s);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_f->action(u"tripHistory"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        // After the store, the table is back in Browse state.
        QCOMPARE(tab().state(), DataSet::State::Browse);
    }

    // The file gives the id of the trip deleted last to the next one: its history is its own.
    void aTripInADeletedOnesIdHasItsOwnHistory()
    {
        {
            Clock::Fixed at(QDateTime(QDate(2026, 12, 16), QTime(7, 0)));
            history::FixedUser novak(u"novak"_s);
            // The trip is added outside seed()'s blocks, with its own fixed time and the first
            // user.
            testsupport::addTrip(tab(), QDate(2026, 3, 4), u"Praha - Kolín"_s);
        }
        goTo(QDate(2026, 3, 4));
        // The new trip is given id 3, the id of the trip deleted in seed().
        QCOMPARE(tab().currentId(), std::optional<std::int64_t>(3));
        ModalDrive drive([&](QWidget* dialog) {
            // Only the new trip's creation (8) is listed, not the deleted trip's rows 4 and 6,
            // which had the same id.
            QCOMPARE(seqs(*dialog), QList<qint64>{8});
            QCOMPARE(comboItems(child<QComboBox>(*dialog, u"user"_s)),
                     (QStringList{u"Všichni"_s, u"novak"_s}));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_f->action(u"tripHistory"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        ModalDrive form([&](QWidget* tripForm) {
            // A trip with only its creation row shows no "changed" line.
            QCOMPARE(child<QLabel>(*tripForm, u"ChangedLabel"_s)->text(), QString());
            QTest::keyClick(tripForm, Qt::Key_Escape);
        });
        m_f->action(u"correctTrip"_s)->trigger();
        VERIFY_MODAL_DRIVEN(form);
    }

    // A trip the file refuses to store stops the command with the refusal, before any window.
    void aRefusedTripStopsTheCommand()
    {
        goTo(QDate(2026, 3, 2));
        // Every store attempt throws, so each history command meets the refusal when it tries to
        // post the trip first.
        tab().setBeforeWrite([] { throw StoreError(u"Do souboru nelze zapisovat."_s); });
        tab().edit();
        tab().field(trip::Ucel).setAsString(u"Porada"_s);
        for (const QString& command : {u"tripHistory"_s, u"logbookHistory"_s}) {
            // The command stops with the refusal as a message and opens no dialog, so no
            // ModalDrive is needed.
            m_f->action(command)->trigger();
            QCOMPARE(m_f->prompts.texts(ScriptedPrompts::Kind::Message),
                     QStringList{u"Do souboru nelze zapisovat."_s});
            m_f->prompts.clear();
        }
        QCOMPARE(m_f->form->findChildren<THistorie*>().size(), 0);
        // The hook is removed before cancel(), so discarding the edit is not refused too.
        tab().setBeforeWrite({});
        tab().cancel();
        // The refused stores wrote no history rows.
        QCOMPARE(historyRows(), std::size_t(7));
    }

    void theTripFormTellsTheLastChange_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("told");
        // Only a trip with a change after its creation gets a line; a trip that was only created
        // shows none.
        QTest::newRow("changed") << QDate(2026, 3, 1) << changedA;
        QTest::newRow("never changed") << QDate(2026, 3, 2) << QString();
    }

    void theTripFormTellsTheLastChange()
    {
        QFETCH(QDate, day);
        QFETCH(QString, told);
        goTo(day);
        ModalDrive drive([&](QWidget* form) {
            QCOMPARE(form, tripForm());
            QCOMPARE(child<QLabel>(*form, u"ChangedLabel"_s)->text(), told);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        m_f->action(u"correctTrip"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        // Showing it wrote nothing.
        QCOMPARE(historyRows(), std::size_t(7));
    }

    void theLineFollowsTheTripsOfTheForm()
    {
        goTo(QDate(2026, 3, 1));
        ModalDrive drive([&](QWidget* form) {
            auto* line = child<QLabel>(*form, u"ChangedLabel"_s);
            QCOMPARE(line->text(), changedA);
            // Moving to the next trip also moves the table, and the line empties for the second
            // trip.
            child<QToolButton>(*form, u"NextButton"_s)->click();
            QCOMPARE(tab().field(trip::Datum).asDate(), QDate(2026, 3, 2));
            QCOMPARE(line->text(), QString());
            child<QToolButton>(*form, u"PriorButton"_s)->click();
            QCOMPARE(line->text(), changedA);
            // A change stored while the trip is in the form is told at once.
            child<QToolButton>(*form, u"NextButton"_s)->click();
            {
                // The change is stored with the form open, under a third user and a new time.
                Clock::Fixed at(QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
                history::FixedUser dvorak(u"dvorak"_s);
                tab().edit();
                tab().field(trip::Poznamka).setAsString(u"opraveno"_s);
                tab().post();
            }
            // The line takes the new row's time and user at once, without the form being reopened.
            QCOMPARE(line->text(), u"upraveno 17.12.2026 uživatelem dvorak"_s);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        m_f->action(u"correctTrip"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);

        // A new trip has no history yet.
        ModalDrive added([&](QWidget* form) {
            // addTrip opens the same form in Insert state.
            QCOMPARE(tab().state(), DataSet::State::Insert);
            QCOMPARE(child<QLabel>(*form, u"ChangedLabel"_s)->text(), QString());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        m_f->action(u"addTrip"_s)->trigger();
        VERIFY_MODAL_DRIVEN(added);
        // This is 8: the seeded 7 plus the change stored inside the form. The new trip left by Esc
        // added no row.
        QCOMPARE(historyRows(), std::size_t(8));
    }
};

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    // The tests compare Czech-formatted dates and numbers, so the locale is set before the tests
    // run.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestHistoryDialog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_historydialog.moc"
