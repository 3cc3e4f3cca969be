// The municipalities, the frequent routes, the route builder and the calendar opened through
// the application's own wiring, on the shipped reference tables: the main window's entries
// and the trip form's route controls, from the keyboard.

#include "MainWindowFixture.h"

#include "entry/TPridat.h"
#include "support/ActiveWindow.h"
#include "support/FindChild.h"
#include "support/OnModal.h"
#include "support/TableRows.h"
#include "tables/EditGrid.h"
#include "tables/EditGridModel.h"
#include "tables/MonthCalendar.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::activate;
using testsupport::child;
using testsupport::ModalDrive;
using testsupport::StartedMainWindow;
using Kind = ScriptedPrompts::Kind;

namespace {

QWidget* focused()
{
    return QApplication::focusWidget();
}

QString focusName()
{
    return focused() ? focused()->objectName() : u"<none>"_s;
}

void key(int which, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), Qt::Key(which), modifiers);
}

// Types text as keys with their characters, also those outside Latin-1.
void typeText(const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

} // namespace

class TestRouteOpeners : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<StartedMainWindow>();
        QVERIFY(m_f->started);
        m_f->form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_f->form.get()));
    }

    void cleanup() { m_f.reset(); }

    void mainWindowEntries_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("needsLogbook");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("focus");
        QTest::newRow("municipalities")
            << u"municipalities"_s << false << u"TObceFrm"_s << u"Seznam obcí"_s << u"DBGrid1"_s;
        QTest::newRow("frequent routes") << u"frequentRoutes"_s << false << u"TCasteJizdy"_s
                                         << u"Časté jízdy"_s << u"RxDBGrid1"_s;
        QTest::newRow("calendar") << u"calendar"_s << false << u"TKalendar"_s << u"Kalendář"_s
                                  << u"Cal"_s;
    }

    // Each entry opens its dialog over the main window with the focus in its list; Esc
    // closes it.
    void mainWindowEntries()
    {
        QFETCH(QString, command);
        QFETCH(bool, needsLogbook);
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        QFETCH(QString, focus);
        QAction* action = m_f->action(command);
        QVERIFY(action);
        QCOMPARE(action->isEnabled(), !needsLogbook);
        testsupport::createLogbook(*m_f, u"kniha.trs"_s);
        QVERIFY(action->isEnabled());
        ModalDrive drive([&](QWidget* shown) {
            QCOMPARE(shown->objectName(), dialog);
            QCOMPARE(shown->windowTitle(), caption);
            QCOMPARE(shown->parentWidget(), m_f->form.get());
            activate(shown);
            QCOMPARE(focusName(), focus);
            key(Qt::Key_Escape);
        });
        action->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList());
    }

    void calendarShortcut()
    {
        QCOMPARE(m_f->action(u"calendar"_s)->shortcut(), QKeySequence(u"Alt+F11"_s));
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // The clock of the fixture stands in May 1999.
            auto* cal = child<MonthCalendar>(*shown, u"Cal"_s);
            QCOMPARE(cal->firstMonth(), QDate(1999, 5, 1));
            key(Qt::Key_Escape);
        });
        QTest::keyClick(m_f->form.get(), Qt::Key_F11, Qt::AltModifier);
        VERIFY_MODAL_DRIVEN(drive);
    }

    // The shipped municipalities, all of them in the list, searched in Czech order.
    void shippedMunicipalities()
    {
        QCOMPARE(m_f->form->data().Mesta.recordCount(), 5346);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            auto* grid = child<EditGrid>(*shown, u"DBGrid1"_s);
            QCOMPARE(grid->model()->rowCount(), 5346);
            key(Qt::Key_Escape);
        });
        m_f->action(u"municipalities"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
    }

    // From the trip form with the keyboard only: Enter in the empty route box opens the route
    // builder; four places later "Zapsat &trasu" writes them into the trip and the focus is
    // back in the route box. Then "..." picks a frequent route.
    void routeFromTheTripForm()
    {
        testsupport::createLogbook(*m_f, u"kniha.trs"_s);
        DataModule& data = m_f->form->data();
        auto* form = m_f->form->findChild<TPridat*>();
        QVERIFY(form);
        ModalDrive trip([&](QWidget* shown) {
            QCOMPARE(shown, static_cast<QWidget*>(form));
            activate(form);
            auto* route = child<DBComboBox>(*form, u"dbTrasa"_s);
            route->setFocus(Qt::TabFocusReason);
            ModalDrive builder([&](QWidget* obce) {
                QCOMPARE(obce->objectName(), u"TObce"_s);
                activate(obce);
                auto* grid = child<DBGrid>(*obce, u"RxDBGrid1"_s);
                QCOMPARE(grid->model()->rowCount(), 5346);
                for (const QString& town : {u"Praha"_s, u"Čáslav"_s, u"Chrudim"_s, u"Brno"_s}) {
                    typeText(town);
                    QCOMPARE(grid->currentIndex().data().toString(), town);
                    key(Qt::Key_Return);
                }
                key(Qt::Key_T, Qt::AltModifier);
            });
            key(Qt::Key_Return);
            VERIFY_MODAL_DRIVEN(builder);
            QCOMPARE(data.Tab.field(u"Misto").asString(), u"Praha - Čáslav - Chrudim - Brno"_s);
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
            QCOMPARE(route->currentText(), u"Praha - Čáslav - Chrudim - Brno"_s);
            QVERIFY(route->hasFocus());

            // "..." beside the route: a frequent route with its distance.
            {
                const testsupport::BulkPosts bulk(data.Used);
                testsupport::addRow(data.Used, {{u"Misto", u"Kolín - Nymburk"_s}, {u"km", 35}});
            }
            auto* frequent = child<QPushButton>(*form, u"Button4"_s);
            QVERIFY(frequent->isEnabled());
            frequent->setFocus(Qt::TabFocusReason);
            ModalDrive routes([&](QWidget* caste) {
                QCOMPARE(caste->objectName(), u"TCasteJizdy"_s);
                activate(caste);
                key(Qt::Key_End, Qt::ControlModifier);
                key(Qt::Key_Return);
            });
            key(Qt::Key_Space);
            VERIFY_MODAL_DRIVEN(routes);
            QCOMPARE(data.Tab.field(u"Misto").asString(), u"Kolín - Nymburk"_s);
            QCOMPARE(data.Tab.field(u"UjetoKm").asFloat(), 35.0);
            QVERIFY(form->routeList().contains(u"Kolín - Nymburk"_s));
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
            QCOMPARE(focusName(), u"dbTrasa"_s);

            // "O": the route builder again, left with Esc; the trip keeps its route.
            auto* builderButton = child<QPushButton>(*form, u"Button13"_s);
            QVERIFY(builderButton->isEnabled());
            ModalDrive again([&](QWidget* obce) {
                activate(obce);
                key(Qt::Key_Escape);
            });
            builderButton->click();
            VERIFY_MODAL_DRIVEN(again);
            QCOMPARE(data.Tab.field(u"Misto").asString(), u"Kolín - Nymburk"_s);
            form->closeClick();
        });
        m_f->action(u"addTrip"_s)->trigger();
        VERIFY_MODAL_DRIVEN(trip);
        QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList());
    }

private:
    std::unique_ptr<StartedMainWindow> m_f;
};

QTEST_MAIN(TestRouteOpeners)
#include "tst_routeopeners.moc"
