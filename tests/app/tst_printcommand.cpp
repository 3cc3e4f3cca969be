// The main window's print command: the print dialog over the window's datasets.

#include "MainWindowFixture.h"
#include "app/Application.h"
#include "support/OnModal.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

class TestPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    // With no logbook open, triggering the toolbar's print button shows exactly one prompt, the
    // no-file message, and the print action itself stays disabled.
    void printButtonWithoutLogbookSaysSo()
    {
        StartedMainWindow f;
        QVERIFY(f.started);
        f.action(u"printButton"_s)->trigger();
        QCOMPARE(f.prompts.texts(), QStringList{u"Není otevřen žádný soubor !"_s});
        QVERIFY(!f.action(u"print"_s)->isEnabled());
    }

    // Ctrl+T opens the dialog on the window's logbook; printing leaves the logbook's filter
    // as it was.
    void printOpensTheDialog()
    {
        StartedMainWindow f;
        QVERIFY(f.started);
        createLogbook(f, u"kniha.trs"_s);
        DataSet& tab = f.form->data().Tab;
        addTrip(tab, QDate(1999, 4, 2), u"Brno – Praha"_s, {{u"Vozidlo"_s, u"X"_s}});
        QAction* print = f.action(u"print"_s);
        QVERIFY(print->isEnabled());
        QCOMPARE(print->shortcut(), QKeySequence(u"Ctrl+T"_s));

        QString title;
        QString year;
        // Starts at -1 so that, if the drive never reaches the dialog, the comparison with a count
        // of at least one fails.
        int vehicles = -1;
        // The drive acts on the modal print dialog that trigger() opens and records what it sees;
        // the captured values are checked only after VERIFY_MODAL_DRIVEN confirms that the drive
        // ran.
        ModalDrive drive([&](QWidget* dialog) {
            title = dialog->windowTitle();
            year = dialog->findChild<QComboBox*>(u"Rok"_s)->currentText();
            vehicles = dialog->findChild<QComboBox*>(u"Car"_s)->count();
            // The vehicle is required: the message comes and nothing is printed.
            dialog->findChild<QPushButton*>(u"Button3"_s)->click();
            dialog->findChild<QPushButton*>(u"Button5"_s)->click();
        });
        print->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(title, u" Tisk (parametry)"_s);
        QCOMPARE(year, u"1999"_s);
        // The vehicle combo lists one more entry than the Cars dataset has records.
        QCOMPARE(vehicles, f.form->data().Cars.recordCount() + 1);
        QCOMPARE(f.prompts.texts().last(), u"Vozidlo je nutný parametr pro tisk !!!"_s);
        // Running the dialog must leave no filter on the logbook: it stays unfiltered and still
        // holds its single trip.
        QVERIFY(!tab.isFiltered());
        QCOMPARE(tab.recordCount(), 1);
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TestPrintCommand test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_printcommand.moc"
