// Moving the focus is never an edit: every dialog that shows a saved record is opened on one,
// the focus is walked through each of its controls and back without a key typed, and the
// dialog is left by its saving command. No field of any table may have changed, and nothing
// may have been asked. New dialogs and new boxes are covered as they are added to the list.
#include "MainWindowFixture.h"

#include "data/DataModule.h"
#include "logs/TNakupPHM.h"
#include "logs/TOpravy.h"
#include "support/FindChild.h"
#include "support/TableRows.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::ModalDrive;
using testsupport::StartedMainWindow;

namespace {

// Every value of every record of every open table, in view order.
QList<QVariantList> snapshot(DataModule& data)
{
    QList<QVariantList> tables;
    for (DataSet* table : {&data.Tab, &data.Nakup, &data.OpravyTab, &data.Cars, &data.Ridici,
                           &data.Ceny, &data.Zakladni, &data.StravneTAB, &data.Used, &data.Mesta}) {
        QVariantList values{table->name(), table->isActive(), table->recordCount()};
        for (int row = 0; table->isActive() && row < table->recordCount(); ++row) {
            for (int field = 0; field < table->fieldCount(); ++field)
                values.append(table->valueAt(row, field));
        }
        tables.append(values);
    }
    return tables;
}

// Gives the focus to each control of the window in the Tab order, twice round, as the Tab
// key would but without a grid or a list keeping it for its own cells.
QStringList walkFocus(QWidget* window)
{
    QStringList visited;
    QList<QWidget*> chain;
    for (QWidget* next = window->nextInFocusChain(); next && next != window;
         next = next->nextInFocusChain()) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QAbstractButton*>(next))
            chain.append(next);
    }
    for (int round = 0; round < 2; ++round) {
        for (QWidget* control : std::as_const(chain)) {
            if (!control->isVisible() || !control->isEnabled())
                continue;
            control->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            visited.append(control->objectName());
        }
    }
    return visited;
}

} // namespace

class TestFocusWalk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void walkingChangesNothing_data();
    void walkingChangesNothing();

private:
    void seed();

    std::unique_ptr<StartedMainWindow> m_f;
};

void TestFocusWalk::init()
{
    m_f = std::make_unique<StartedMainWindow>();
    QVERIFY(m_f->started);
    m_f->form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_f->form.get()));
    seed();
}

void TestFocusWalk::cleanup()
{
    m_f.reset();
}

void TestFocusWalk::seed()
{
    DataModule& data = m_f->form->data();
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    m_f->prompts.answer(m_f->file(u"nakupy.phm"_s));
    m_f->form->newFuelLog();
    m_f->prompts.answer(m_f->file(u"opravy.opr"_s));
    m_f->form->newRepairLog();
    QVERIFY(data.Nakup.isActive() && data.OpravyTab.isActive());
    {
        const testsupport::BulkPosts bulk{&data.Cars, &data.Ridici, &data.Tab, &data.Nakup,
                                          &data.OpravyTab};
        testsupport::addRow(data.Cars, {{u"SPZ", u"2AB 3456"_s},
                                        {u"Typ", u"Škoda Octavia"_s},
                                        {u"Vlastnictvi", u"Soukromé"_s},
                                        {u"Palivo", u"Natural 95"_s},
                                        {u"Kategorie", u"Osobní"_s},
                                        {u"Spotreba", 6.4},
                                        {u"Tachometr", 15000.0}});
        testsupport::addRow(data.Ridici, {{u"JmenoPrijmeni", u"Petr Svoboda"_s}});
        const QVariantMap common{{u"Ucel"_s, u"Porada"_s},        {u"Vozidlo"_s, u"2AB 3456"_s},
                                 {u"Ridic"_s, u"Petr Svoboda"_s}, {u"Odjezd"_s, QTime(8, 0)},
                                 {u"Prijezd"_s, QTime(17, 30)},   {u"StravneActive"_s, true},
                                 {u"Soukrome"_s, false},          {u"Prives"_s, false}};
        const auto with = [&common](const QVariantMap& more) {
            QVariantMap values = common;
            values.insert(more);
            return values;
        };
        // The readings do not continue from one trip to the next (a private trip was not
        // written down), so no rule may bring the distance back in line on its own.
        testsupport::addTrip(data.Tab, QDate(1999, 4, 1), u"Praha - Brno"_s,
                             with({{u"UjetoKm"_s, 400.0}, {u"Tachometr"_s, 15400.0}}));
        // Amounts that the rate tables would not give today (typed by hand): passing
        // through their boxes must not compute them again.
        testsupport::addTrip(data.Tab, QDate(1999, 4, 12), u"Brno - Jihlava - Praha"_s,
                             with({{u"UjetoKm"_s, 95.0},
                                   {u"Tachometr"_s, 15534.0},
                                   {u"Sazba"_s, 7.5},
                                   {u"Jizdne"_s, 712.5},
                                   {u"Stravne"_s, 155.0},
                                   {u"Ostatni"_s, 20.0},
                                   {u"CelkemKC"_s, 887.5},
                                   {u"Poznamka"_s, u"Dálnice"_s}}));
        testsupport::addRow(data.Nakup, {{u"Datum", QDate(1999, 4, 12)},
                                         {u"Vozidlo", u"2AB 3456"_s},
                                         {u"Misto", u"Jihlava"_s},
                                         {u"Cas", QTime(10, 15)},
                                         {u"Cena/l", 23.9},
                                         {u"Mnozstvi", 40.0},
                                         {u"Placeno", 956.0}});
        testsupport::addRow(data.OpravyTab, {{u"Datum", QDate(1999, 4, 20)},
                                             {u"Vozidlo", u"2AB 3456"_s},
                                             {u"Popis", u"Výměna oleje"_s}});
    }
    data.Tab.last();
    m_f->prompts.clear(); // the file dialogs of the set-up
}

void TestFocusWalk::walkingChangesNothing_data()
{
    // How to open the dialog on the current record, and the object name of the button that
    // saves (or, where nothing is saved, closes) it.
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("save");
    QTest::newRow("trip form, correction") << u"correctTrip"_s << u"SaveButton"_s;
    // A trip saved with a distance but no amounts, as older files hold them.
    QTest::newRow("trip form, a trip without amounts") << u"first:correctTrip"_s << u"SaveButton"_s;
    QTest::newRow("fuel purchase") << u"fuel:Opravit"_s << u"Button1"_s;
    QTest::newRow("repair") << u"repair:Opravit"_s << u"Button1"_s;
    QTest::newRow("vehicles") << u"vehicles"_s << u"Button3"_s;
    QTest::newRow("drivers") << u"drivers"_s << u"Button4"_s;
    QTest::newRow("fuel prices") << u"fuelPrices"_s << u"Button1"_s;
    QTest::newRow("basic rates") << u"basicRates"_s << u"Button1"_s;
    QTest::newRow("meal rates") << u"mealRates"_s << u"Button1"_s;
    QTest::newRow("frequent routes") << u"frequentRoutes"_s << u"Button3"_s;
    QTest::newRow("municipalities") << u"municipalities"_s << u"Button1"_s;
}

void TestFocusWalk::walkingChangesNothing()
{
    QFETCH(QString, open);
    QFETCH(QString, save);
    DataModule& data = m_f->form->data();
    const QList<QVariantList> before = snapshot(data);
    QStringList visited;
    ModalDrive drive([&](QWidget* dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        visited = walkFocus(dialog);
        auto* button = dialog->findChild<QPushButton*>(save);
        QVERIFY2(button, qPrintable(save));
        button->click();
    });
    if (open.startsWith(u"first:")) {
        data.Tab.first();
        open = open.section(u':', 1);
    }
    if (open.contains(u':')) {
        QWidget* window = open.startsWith(u"fuel") ? static_cast<QWidget*>(m_f->form->fuelWindow())
                                                   : m_f->form->repairWindow();
        QVERIFY(window);
        testsupport::child<QPushButton>(*window, open.section(u':', 1))->click();
    } else {
        QAction* action = m_f->action(open);
        QVERIFY2(action && action->isEnabled(), qPrintable(open));
        action->trigger();
    }
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY2(!visited.isEmpty(), qPrintable(open));
    QCOMPARE(m_f->prompts.texts(), QStringList());
    for (DataSet* table : {&data.Tab, &data.Nakup, &data.OpravyTab})
        QVERIFY2(!table->isEditing(), qPrintable(table->name()));
    const QList<QVariantList> after = snapshot(data);
    for (qsizetype i = 0; i < before.size(); ++i)
        QCOMPARE(after[i], before[i]);
}

QTEST_MAIN(TestFocusWalk)
#include "tst_focuswalk.moc"
