// The main window's trip commands with the real trip form.
#include "MainWindowFixture.h"

#include "entry/TPridat.h"
#include "support/FindChild.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::StartedMainWindow;

// Each slot runs against a fresh StartedMainWindow: init builds and shows it, and cleanup destroys
// it, so no data set or form state carries from one test to the next.
class TestTripCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addOpensNewTrip();
    void addAndSave();
    void correctEditsCurrentTrip();
    void commandsNeedLogbook();
    void dataChangeWhileFormUp();

private:
    // Looks the trip form up as a child of the main form. It yields null when there is none, which
    // is why init checks it before any test uses it.
    TPridat* tripForm() const { return m_f->form->findChild<TPridat*>(); }
    // A control of the trip form by its object name.
    template <typename T> T* control(const QString& name) const
    {
        // Dereferences tripForm() without a check, so it is only usable after init has verified
        // that the form exists.
        return testsupport::child<T>(*tripForm(), name);
    }

    std::unique_ptr<StartedMainWindow> m_f;
};

void TestTripCommands::init()
{
    m_f = std::make_unique<StartedMainWindow>();
    QVERIFY(m_f->started);
    QVERIFY(tripForm());
    m_f->form->show();
    // The window must be active, because the tests later compare the focus widget and send key
    // clicks that need a focused target.
    QVERIFY(QTest::qWaitForWindowActive(m_f->form.get()));
}

void TestTripCommands::cleanup()
{
    m_f.reset();
}

void TestTripCommands::addOpensNewTrip()
{
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    QVERIFY(m_f->action(u"addTrip"_s)->isEnabled());
    DataSet& tab = m_f->form->data().Tab;
    bool shown = false;
    // The callback receives the modal widget, which is checked to be the trip form. The checks run
    // while the form is up, and Escape closes it so that the trigger below can return.
    testsupport::ModalDrive drive([&](QWidget* modal) {
        shown = true;
        QCOMPARE(modal, tripForm());
        QCOMPARE(modal->windowTitle(), u" Přidat položku"_s);
        QCOMPARE(control<QPushButton>(u"SaveButton"_s)->text(), u"&Zapsat"_s);
        // A new trip is in Insert state, and its proposed date here is 1999-05-03.
        QCOMPARE(tab.state(), DataSet::State::Insert);
        QCOMPARE(tab.field(u"Datum").asDate(), QDate(1999, 5, 3));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    m_f->action(u"addTrip"_s)->trigger();
    VERIFY_MODAL_DRIVEN(drive);
    // Guards against the callback never having run, in which case none of the checks inside it
    // would have been made.
    QVERIFY(shown);
    // Closed without saving: nothing was added, and the grid has the focus.
    QCOMPARE(tab.state(), DataSet::State::Browse);
    QCOMPARE(tab.recordCount(), 0);
    // QTRY_COMPARE polls, because focus can reach the grid only after further events are processed
    // once the form closes.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_f->form->grid()));
}

void TestTripCommands::addAndSave()
{
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    // The vehicle is the SPZ of the first Cars row, so the saved trip names a vehicle that exists.
    // This needs Cars to have at least one row after createLogbook.
    const QString vehicle =
        m_f->form->data().Cars.textAt(0, m_f->form->data().Cars.fieldIndex(u"SPZ"));
    testsupport::ModalDrive drive([&](QWidget*) {
        // The values are set on the data set directly rather than through the controls; only the
        // save goes through a button click.
        tab.field(u"Misto").setAsString(u"Praha - Brno"_s);
        tab.field(u"Ucel").setAsString(u"Porada"_s);
        tab.field(u"Vozidlo").setAsString(vehicle);
        control<QPushButton>(u"SaveButton"_s)->click();
    });
    m_f->form->addTrip();
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(tab.recordCount(), 1);
    QCOMPARE(tab.state(), DataSet::State::Browse);
    // Datum was left at its proposal, so the last saved date is the same 1999-05-03.
    QCOMPARE(m_f->form->lastSavedDate(), QDate(1999, 5, 3));
    // The next new trip is proposed for the day after.
    testsupport::ModalDrive nextDrive([&](QWidget* modal) {
        // The proposal after a save comes from PrictiDatum(), not from a fixed date.
        QCOMPARE(tab.field(u"Datum").asDate(), m_f->form->PrictiDatum());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    m_f->form->addTrip();
    VERIFY_MODAL_DRIVEN(nextDrive);
    // Escaping the second form adds nothing, so the count stays at the one saved trip.
    QCOMPARE(tab.recordCount(), 1);
}

void TestTripCommands::correctEditsCurrentTrip()
{
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    testsupport::addTrip(tab, QDate(1999, 5, 1), u"Praha"_s,
                         {{u"Ucel"_s, u"Porada"_s}, {u"Vozidlo"_s, u"X"_s}});
    testsupport::ModalDrive drive([&](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), u" Oprava položky"_s);
        QCOMPARE(control<QPushButton>(u"SaveButton"_s)->text(), u"&Opravit"_s);
        QCOMPARE(control<QCheckBox>(u"CheckBox5"_s)->text(), u"Po zapsání oprav další"_s);
        QCOMPARE(tab.state(), DataSet::State::Edit);
        QCOMPARE(control<DBComboBox>(u"dbTrasa"_s)->currentText(), u"Praha"_s);
        control<DBComboBox>(u"dbTrasa"_s)->setFocus();
        // Selecting all of the text makes the typed keys replace "Praha" instead of appending to
        // it.
        control<DBComboBox>(u"dbTrasa"_s)->lineEdit()->selectAll();
        // Typing through the combo box, rather than setting the field, checks that a control edit
        // reaches the record.
        QTest::keyClicks(control<DBComboBox>(u"dbTrasa"_s), u"Kolin"_s);
        control<QPushButton>(u"SaveButton"_s)->click();
    });
    m_f->action(u"correctTrip"_s)->trigger();
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(tab.state(), DataSet::State::Browse);
    QCOMPARE(tab.recordCount(), 1);
    // After saving, the text typed into dbTrasa is found in the Misto field.
    QCOMPARE(tab.field(u"Misto").asString(), u"Kolin"_s);
}

void TestTripCommands::commandsNeedLogbook()
{
    // The tool button stays enabled without a logbook and says why it does nothing.
    QAction* correct = m_f->action(u"BitBtn2"_s);
    QVERIFY(correct->isEnabled());
    correct->trigger();
    QCOMPARE(m_f->prompts.texts(ScriptedPrompts::Kind::Message),
             QStringList{u"Není otevřen žádný soubor !"_s});
    // The command stops before the trip form is shown.
    QVERIFY(!tripForm()->isVisible());
}

void TestTripCommands::dataChangeWhileFormUp()
{
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    testsupport::addTrip(tab, QDate(1999, 5, 1), u"Praha"_s, {{u"Prives"_s, true}});
    testsupport::ModalDrive drive([&](QWidget* modal) {
        QVERIFY(control<QCheckBox>(u"prives"_s)->isChecked());
        QVERIFY(!control<QCheckBox>(u"Soukrome"_s)->isChecked());
        // The status bar shows the trip being corrected; the boxes follow the record.
        tab.field(u"Soukrome").setAsBoolean(true);
        QVERIFY(control<QCheckBox>(u"Soukrome"_s)->isChecked());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    m_f->form->correctTrip();
    VERIFY_MODAL_DRIVEN(drive);
    // Escape cancels the edit, so the value set inside the form is not kept.
    QVERIFY(!tab.field(u"Soukrome").asBoolean());
}

QTEST_MAIN(TestTripCommands)
#include "tst_tripcommands.moc"
