// "Ověřit knihu jízd": the verdict on the open logbook's history of changes, told through the
// prompts; a trip still being written is stored first.

#include "MainWindowFixture.h"

#include "app/Application.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "support/ChangeBehind.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addTrip;
using testsupport::createLogbook;
using testsupport::StartedMainWindow;
using Kind = ScriptedPrompts::Kind;

class TestVerifyLogbook : public QObject
{
    Q_OBJECT

private slots:
    // A new started window for each slot; cleanup releases it.
    void init()
    {
        m_f = std::make_unique<StartedMainWindow>();
        QVERIFY(m_f->started);
    }

    void cleanup() { m_f.reset(); }

    void intactLogbookTellsItsHead()
    {
        createLogbook(*m_f, u"kniha.trs"_s);
        DataSet& tab = m_f->form->data().Tab;
        addTrip(tab, QDate(1999, 5, 1), u"Brno – Praha"_s);
        addTrip(tab, QDate(1999, 5, 2), u"Praha – Brno"_s);
        // Prompts from creating the logbook and adding trips are cleared, so that only what the
        // verify command shows is counted.
        m_f->prompts.clear();

        m_f->action(u"verifyLogbook"_s)->trigger();

        QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList());
        const QStringList told = m_f->prompts.texts(Kind::PlainMessage);
        QCOMPARE(told.size(), 1);
        // The history head is 64 bytes. The verdict shows it as Latin-1 text at its end.
        const QByteArray head = tab.historyHead();
        QCOMPARE(head.size(), 64);
        // The verdict counts both trips ("záznamy: 2").
        QVERIFY2(told[0].startsWith(u"Historie změn je neporušená (záznamy: 2,"_s),
                 qPrintable(told[0]));
        QVERIFY2(told[0].endsWith(u"Otisk posledního řádku: "_s + QString::fromLatin1(head)),
                 qPrintable(told[0]));
    }

    // The trip in the form counts as the user sees it: stored before the logbook is verified.
    void tripBeingWrittenIsStoredFirst()
    {
        createLogbook(*m_f, u"kniha.trs"_s);
        DataSet& tab = m_f->form->data().Tab;
        addTrip(tab, QDate(1999, 5, 1), u"Brno – Praha"_s);
        const QByteArray before = tab.historyHead();
        // The record is left in edit with an unsaved route, as an open form would leave it.
        tab.edit();
        tab.field(u"Misto").setAsString(u"Brno – Zlín"_s);
        m_f->prompts.clear();

        m_f->action(u"verifyLogbook"_s)->trigger();

        // The command posted the edit: editing has ended, the new value is kept, and the history
        // head moved.
        QVERIFY(!tab.isEditing());
        QCOMPARE(tab.field(u"Misto").asString(), u"Brno – Zlín"_s);
        QVERIFY(tab.historyHead() != before);
        const QStringList told = m_f->prompts.texts(Kind::PlainMessage);
        QCOMPARE(told.size(), 1);
        // The verdict ends with the new head, so it was computed after the edit was stored.
        QVERIFY2(told[0].endsWith(QString::fromLatin1(tab.historyHead())), qPrintable(told[0]));
        QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList());
    }

    // A trip the logbook refuses to store stops the command with the refusal, and no verdict.
    void refusedTripGivesNoVerdict()
    {
        createLogbook(*m_f, u"kniha.trs"_s);
        DataSet& tab = m_f->form->data().Tab;
        addTrip(tab, QDate(1999, 5, 1), u"Brno – Praha"_s);
        // The write hook throws StoreError. The command shows the error's text as a Message and
        // gives no PlainMessage verdict.
        tab.setBeforeWrite([] { throw StoreError(u"Do souboru nelze zapisovat."_s); });
        tab.edit();
        tab.field(u"Misto").setAsString(u"Brno – Zlín"_s);
        m_f->prompts.clear();

        m_f->action(u"verifyLogbook"_s)->trigger();

        QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList{u"Do souboru nelze zapisovat."_s});
        QCOMPARE(m_f->prompts.texts(Kind::PlainMessage), QStringList());
        // The hook is removed before the cancel, so the pending edit is discarded without calling
        // the throwing hook.
        tab.setBeforeWrite({});
        tab.cancel();
    }

    // A trip changed in the file while no window held it: the window's verdict names it.
    void tripChangedBehindTheProgramIsNamed()
    {
        const QString path = m_f->file(u"upravena.trs"_s);
        {
            // A logbook with history and two trips is built in its own DataSet and closed when the
            // scope ends, so the file is not held open when it is changed.
            DataSet tab(u"Tab"_s);
            trip::configureLogbook(tab);
            tab.setKeepsHistory(true);
            tab.setFileName(path);
            tab.createEmpty();
            addTrip(tab, QDate(1999, 5, 1), u"Brno-Praha"_s);
            addTrip(tab, QDate(1999, 5, 2), u"Praha-Brno"_s);
            tab.close();
        }
        // A raw SQL update on rowid 1 alters the first trip outside the program; the helper
        // returns an SQLite result code.
        QCOMPARE(testsupport::changeBehindTheProgram(
                     path, "UPDATE data SET Misto = 'Brno-Zlin' WHERE rowid = 1"),
                 SQLITE_OK);
        m_f->form->openLogbook(path);
        QVERIFY(m_f->form->data().Tab.isActive());
        m_f->prompts.clear();

        m_f->action(u"verifyLogbook"_s)->trigger();

        // Tampering gives no plain verdict. It gives one Message naming record 1, its date and its
        // new value.
        QCOMPARE(m_f->prompts.texts(Kind::PlainMessage), QStringList());
        const QStringList told = m_f->prompts.texts(Kind::Message);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(u"Záznam č. 1 (Datum 1999-05-01"_s), qPrintable(told[0]));
        QVERIFY2(told[0].contains(u"Brno-Zlin"_s), qPrintable(told[0]));
        QVERIFY2(told[0].contains(u"byl změněn mimo program"_s), qPrintable(told[0]));
    }

    void needsALogbook()
    {
        QAction* verify = m_f->action(u"verifyLogbook"_s);
        QVERIFY(verify);
        QCOMPARE(verify->text(), u"Ověřit knihu jízd"_s);
        verify->trigger();
        // No verdict; at most the word that there is no logbook.
        const QStringList shown = m_f->prompts.texts();
        // Without a logbook, either nothing is shown or only the no-file message.
        QVERIFY2(shown.isEmpty() || shown == QStringList{u"Není otevřen žádný soubor !"_s},
                 qPrintable(shown.join(u" | "_s)));
    }

private:
    std::unique_ptr<StartedMainWindow> m_f;
};

int main(int argc, char* argv[])
{
    // Application is constructed here instead of using QTEST_MAIN, so the tests run inside the
    // program's own application object.
    Application app(argc, argv);
    TestVerifyLogbook test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_verifylogbook.moc"
