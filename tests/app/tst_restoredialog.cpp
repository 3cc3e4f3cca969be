// "Obnovit ze zálohy": the day's copies listed, a copy verified and restored to a new file,
// a restored logbook opened through the window's command; and the options' group "Zálohy".

#include "MainWindowFixture.h"
#include "app/TRestore.h"
#include "data/Backups.h"
#include "data/History.h"
#include "data/Schemas.h"
#include "data/TripRecord.h"
#include "entry/TOptions.h"
#include "platform/Clock.h"
#include "platform/Options.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Settings.h"
#include "support/ChangeBehind.h"
#include "support/FindChild.h"
#include "support/OnModal.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::child;
using Kind = ScriptedPrompts::Kind;

namespace {

// Posts a trip with only a date and a route. It works on any DataSet, without a main window,
// unlike testsupport::addTrip used in the window tests below.
void addTrip(DataSet& tab, QDate day, const QString& route)
{
    tab.append();
    tab.field(u"Datum").setAsDate(day);
    tab.field(u"Misto").setAsString(route);
    tab.post();
}

// A logbook and a fuel log in a folder of their own, each changed on two days under a
// policy, so that the backup folder holds two copies of each.
struct Copies
{
    // Both datasets are created empty and then watched by the policy. On each of two fixed days,
    // two trips and one purchase are posted. As theCopiesNewestFirst expects, the 1 Feb copies
    // hold no records and the 2 Feb copies hold the state left by 1 Feb's posts: two trips and one
    // purchase.
    Copies()
    {
        backups::Policy policy([this] { return backups::Config{folder(), 30}; }, {});
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        tab.setKeepsHistory(true);
        tab.setFileName(file(u"kniha.trs"_s));
        DataSet fuel(u"Nakup"_s);
        fuel.setFieldDefs(schema::fuelPurchase());
        fuel.setKeepsHistory(true);
        fuel.setFileName(file(u"nakupy.phm"_s));
        tab.createEmpty();
        fuel.createEmpty();
        policy.watch(tab);
        policy.watch(fuel);
        for (const QDate day : {QDate(2026, 2, 1), QDate(2026, 2, 2)}) {
            // Every post inside this iteration happens under this day, so the policy files its
            // copy under that day.
            Clock::Fixed clock(day);
            addTrip(tab, day, u"Praha - Brno"_s);
            addTrip(tab, day, u"Brno - Praha"_s);
            fuel.append();
            fuel.field(u"Datum").setAsDate(day);
            fuel.post();
        }
        // Both files are closed before any test reads the backup folder or restores from it.
        tab.close();
        fuel.close();
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    QString folder() const { return dir.filePath(u"zalohy"_s); }

    // Holds the two data files and the backup folder; QTemporaryDir deletes them all when a Copies
    // goes out of scope.
    QTemporaryDir dir;
};

// Collects the text of every column of one top-level row, in column order. The row must exist,
// because topLevelItem returns null past the end.
QStringList rowTexts(const QTreeWidget& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

} // namespace

class TestRestoreDialog : public QObject
{
    Q_OBJECT

private slots:
    // Points XDG_CACHE_HOME at a temporary directory that lives as long as the test object, so
    // anything cached during the tests lands there.
    void initTestCase() { qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path())); }

    void theCopiesNewestFirst()
    {
        Copies c;
        // Neither a stranger's file nor an unreadable copy hides the others.
        QVERIFY(testsupport::writeFile(QDir(c.folder()).filePath(u"poznamky.txt"_s), "x"));
        QVERIFY(testsupport::writeFile(
            QDir(c.folder()).filePath(u"stara_2025-01-01_00000000.trs"_s), "not a table"));
        ScriptedPrompts prompts;
        // The second member lists the files the program has open: none here, so no target is
        // refused for being open.
        TRestore dialog(prompts, {c.folder(), {}, c.dir.path()});
        QCOMPARE(dialog.windowTitle(), u"Obnovit ze zálohy"_s);
        auto* list = child<QTreeWidget>(dialog, u"copies"_s);
        QVERIFY(list);
        QStringList headers;
        for (int column = 0; column < list->columnCount(); ++column)
            headers << list->headerItem()->text(column);
        QCOMPARE(headers, (QStringList{u"Soubor"_s, u"Den zálohy"_s, u"Záznamů"_s, u"Otisk"_s}));
        // Five rows: the four copies Copies made plus the unreadable one.
        QCOMPARE(list->topLevelItemCount(), 5);

        const std::vector<backups::Copy> copies = backups::list(c.folder());
        // Rows run newest day first; within a day, kniha.trs comes before nakupy.phm. The
        // unreadable copy comes last, with "?" records.
        const QStringList expected[] = {{u"kniha.trs"_s, u"02.02.2026"_s, u"2"_s},
                                        {u"nakupy.phm"_s, u"02.02.2026"_s, u"1"_s},
                                        {u"kniha.trs"_s, u"01.02.2026"_s, u"0"_s},
                                        {u"nakupy.phm"_s, u"01.02.2026"_s, u"0"_s},
                                        {u"stara.trs"_s, u"01.01.2025"_s, u"?"_s}};
        for (int row = 0; row < 5; ++row) {
            const QStringList texts = rowTexts(*list, row);
            QCOMPARE(texts.mid(0, 3), expected[row]);
            const QTreeWidgetItem* item = list->topLevelItem(row);
            if (row == 4) {
                QCOMPARE(texts[3], u"nelze přečíst"_s);
                QVERIFY(!item->toolTip(3).isEmpty());
                continue;
            }
            // The head shortened, the whole of it in the tooltip.
            const QByteArray head = history::summarize(copies[std::size_t(row)].path).head;
            QCOMPARE(head.size(), 64);
            QCOMPARE(item->toolTip(3), QString::fromLatin1(head));
            // A 64-character head shows as its first 16 characters plus an ellipsis.
            QCOMPARE(texts[3], QString::fromLatin1(head.left(16)) + u'…');
        }
        // The first row starts selected, so restore is enabled at once. Building the dialog and
        // listing the copies, even the unreadable one, shows no prompt.
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QVERIFY(child<QPushButton>(dialog, u"restore"_s)->isEnabled());
        QCOMPARE(child<QPushButton>(dialog, u"restore"_s)->text(), u"Obnovit..."_s);
        QCOMPARE(child<QPushButton>(dialog, u"close"_s)->text(), u"Zavřít"_s);
        QCOMPARE(prompts.shown().size(), 0);
    }

    void anEmptyFolderSaysSo()
    {
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        // A backup folder that was never created counts as empty.
        TRestore dialog(prompts, {dir.filePath(u"nic"_s), {}, dir.path()});
        dialog.show();
        QVERIFY(child<QLabel>(dialog, u"empty"_s)->isVisible());
        QVERIFY(!child<QTreeWidget>(dialog, u"copies"_s)->isVisible());
        QVERIFY(!child<QPushButton>(dialog, u"restore"_s)->isEnabled());
        child<QPushButton>(dialog, u"close"_s)->click();
        QVERIFY(!dialog.isVisible());
        // Closing an empty listing rejects the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void aCopyMadeByThePolicyIsRestoredAndOpened()
    {
        testsupport::StartedMainWindow f;
        QVERIFY(f.started);
        QTemporaryDir backupDir;
        // Points the backup folder setting at a temporary directory, so that the copies the
        // window's policy makes can be listed there.
        settings::write(*f.registry, Setting::ZalohySlozka, backupDir.path());
        testsupport::createLogbook(f, u"kniha.trs"_s);
        DataSet& tab = f.form->data().Tab;
        // The window's day is 3 May 1999: its changes come into the next day's copy.
        testsupport::addTrip(tab, QDate(1999, 5, 3), u"Praha - Brno"_s);
        testsupport::addTrip(tab, QDate(1999, 5, 3), u"Brno - Praha"_s);
        {
            // The fixed clock covers only the third trip, so just that change falls on 4 May.
            Clock::Fixed nextDay(QDate(1999, 5, 4));
            testsupport::addTrip(tab, QDate(1999, 5, 4), u"Praha - Kolín"_s);
        }
        const std::vector<backups::Copy> copies = backups::list(backupDir.path());
        // Newest first, the front copy is dated 4 May and holds the two 3 May trips but not the
        // Kolín trip, so it must verify intact with 2 records.
        QCOMPARE(int(copies.size()), 2);
        const history::Verdict verdict = history::verifyFile(copies.front().path);
        QVERIFY(verdict.intact);
        QCOMPARE(verdict.records, 2);

        const QString target = f.file(u"obnovena.trs"_s);
        f.prompts.clear();
        // Answers are consumed in order: first the save-file request, then the question about
        // opening the restored logbook.
        f.prompts.answer(target);
        f.prompts.answer(true); // open it
        testsupport::ModalDrive drive([&](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), u"TRestore"_s);
            auto* list = child<QTreeWidget>(*dialog, u"copies"_s);
            QCOMPARE(list->topLevelItem(0)->text(1), u"04.05.1999"_s);
            child<QPushButton>(*dialog, u"restore"_s)->click();
        });
        f.action(u"restoreBackup"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);

        QCOMPARE(f.prompts.unusedAnswers(), 0);
        // The only message is the verdict on the chosen copy, and the dialog shows it before it
        // asks for a target.
        QCOMPARE(f.prompts.texts(Kind::Message), QStringList{verdict.text});
        QCOMPARE(f.prompts.texts(Kind::Question), QStringList{u"Otevřít obnovenou knihu jízd?"_s});
        // Index 1 is the save-file request, because the verdict message was shown first at index
        // 0.
        const auto& request = f.prompts.shown()[1].file;
        QCOMPARE(request.filter, u"Trasovník (*.trs)"_s);
        // The file request starts at the logbook the window has open.
        QCOMPARE(request.directory, f.file(u"kniha.trs"_s));
        // The restored logbook is the window's now, with the trips of the copy.
        QCOMPARE(tab.fileName(), target);
        QVERIFY(tab.isActive());
        QCOMPARE(tab.recordCount(), 2);
        QCOMPARE(tab.historyHead(), verdict.head);
        // After opening, the restored file is also remembered as the last logbook.
        QCOMPARE(settings::readString(*f.registry, Setting::LastTR), target);
        const history::Verdict opened = tab.verifyHistory();
        QVERIFY2(opened.intact, qPrintable(opened.text));
        QCOMPARE(opened.head, verdict.head);
    }

    void aBrokenCopyIsRestoredOnlyWhenTheUserSaysSo_data()
    {
        QTest::addColumn<bool>("anyway");
        // Pressing Return on the question box must count as No.
        QTest::newRow("Enter: No") << false;
        QTest::newRow("Yes") << true;
    }

    void aBrokenCopyIsRestoredOnlyWhenTheUserSaysSo()
    {
        QFETCH(bool, anyway);
        Copies c;
        // The fuel log's newest copy, changed behind its history's back.
        const std::vector<backups::Copy> copies = backups::list(c.folder());
        QCOMPARE(copies[1].source, u"nakupy.phm"_s);
        // Rewrites every date in the copy's SQLite file directly, so its recorded history no
        // longer matches its data and verification fails.
        QCOMPARE(testsupport::changeBehindTheProgram(copies[1].path,
                                                     "UPDATE data SET \"Datum\" = '2020-01-01'"),
                 SQLITE_OK);
        const history::Verdict verdict = history::verifyFile(copies[1].path);
        QVERIFY(!verdict.intact);

        ScriptedPrompts prompts;
        TRestore dialog(prompts, {c.folder(), {}, c.dir.path()});
        auto* list = child<QTreeWidget>(dialog, u"copies"_s);
        // Row 1 is the same file as copies[1], the fuel log's newest copy.
        list->setCurrentItem(list->topLevelItem(1));
        const QString target = c.file(u"obnoveny.phm"_s);
        // A target is queued only for Yes; with No the save-file request must never come, as the
        // unused-answer count then shows.
        if (anyway)
            prompts.answer(target);
        QString asked;
        // The question about a broken copy is a real QMessageBox named restoreBroken, driven here
        // and not through ScriptedPrompts.
        testsupport::ModalDrive drive([&](QWidget* box) {
            QCOMPARE(box->objectName(), u"restoreBroken"_s);
            asked = qobject_cast<QMessageBox*>(box)->text();
            if (anyway)
                qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        child<QPushButton>(dialog, u"restore"_s)->click();
        VERIFY_MODAL_DRIVEN(drive);
        // The question repeats the verdict text, then a blank line, then asks whether to restore
        // anyway.
        QCOMPARE(asked, verdict.text + u"\n\nPřesto zálohu obnovit?"_s);
        QCOMPARE(prompts.unusedAnswers(), 0);
        QCOMPARE(QFileInfo::exists(target), anyway);
        if (!anyway) {
            // On No, nothing goes through the prompts: no verdict message, no file request.
            QCOMPARE(prompts.shown().size(), 0);
            return;
        }
        QCOMPARE(prompts.texts(Kind::SaveFile).size(), 1);
        QCOMPARE(prompts.shown()[0].file.filter, u"Nákup PHM (*.phm)"_s);
        // A side log is not offered for opening.
        QCOMPARE(prompts.texts(Kind::Message),
                 QStringList{
                     u"Záloha je obnovena do souboru %1."_s.arg(QDir::toNativeSeparators(target))});
        // The restored file carries the broken copy's head, so the copy was written without its
        // history being rebuilt.
        QCOMPARE(history::verifyFile(target).head, verdict.head);
        QVERIFY(dialog.logbookToOpen().isEmpty());
    }

    void whatCannotOrNeedNotBeWritten_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QVariant>("replace"); // the answer to replacing it; none: not asked
        QTest::addColumn<bool>("written");
        QTest::newRow("the open logbook") << u"open"_s << QVariant() << false;
        // Each row gives the target kind, the answer to the overwrite question, and whether the
        // copy should end up written.
        QTest::newRow("an existing file, kept") << u"existing"_s << QVariant(false) << false;
        QTest::newRow("an existing file, replaced") << u"existing"_s << QVariant(true) << true;
        QTest::newRow("the file dialog cancelled") << u"cancel"_s << QVariant() << false;
    }

    void whatCannotOrNeedNotBeWritten()
    {
        QFETCH(QString, target);
        QFETCH(QVariant, replace);
        QFETCH(bool, written);
        Copies c;
        const QString open = c.file(u"kniha.trs"_s);
        QString to = c.file(u"cil.trs"_s);
        // The open case aims at kniha.trs, which is passed below as a file the program has open.
        if (target == u"open")
            to = open;
        else if (target == u"existing")
            QVERIFY(testsupport::writeFile(to, "mine"));
        // The hash taken now lets every unwritten case prove that the target is byte for byte
        // unchanged.
        const QByteArray before = testsupport::fileHash(to);

        ScriptedPrompts prompts;
        TRestore dialog(prompts, {c.folder(), {open}, c.dir.path()});
        // An invalid QVariant answers the file request as cancelled.
        prompts.answer(target == u"cancel" ? QVariant() : QVariant(to));
        if (replace.isValid())
            prompts.answer(replace);
        if (written)
            prompts.answer(false); // not opened
        child<QPushButton>(dialog, u"restore"_s)->click();
        QCOMPARE(prompts.unusedAnswers(), 0);

        const QStringList messages = prompts.texts(Kind::Message);
        // The first message is always the verdict on the newest copy, the row that starts
        // selected. Refusing the open logbook adds a second message.
        QCOMPARE(messages.first(), history::verifyFile(backups::list(c.folder())[0].path).text);
        if (target == u"open") {
            QCOMPARE(messages.size(), 2);
            QVERIFY2(messages[1].contains(u"je v programu otevřen"_s), qPrintable(messages[1]));
        } else {
            QCOMPARE(messages.size(), 1);
        }
        // One question about overwriting when the target exists, and one about opening when the
        // copy was written.
        QCOMPARE(prompts.texts(Kind::Question).size(), int(replace.isValid()) + int(written));
        if (replace.isValid())
            QCOMPARE(prompts.texts(Kind::Question).first(), u"Chcete přepsat soubor cil.trs?"_s);
        if (written)
            QCOMPARE(testsupport::fileHash(to),
                     testsupport::fileHash(backups::list(c.folder())[0].path));
        else
            QCOMPARE(testsupport::fileHash(to), before);
        QVERIFY(dialog.logbookToOpen().isEmpty());
    }

    void theOptionsKeepTheBackupFolderAndDays()
    {
        QTemporaryDir dir;
        // Saves XDG_DATA_HOME and redirects it into the temporary directory so that the default
        // backup folder resolves under it; it is put back at the end.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(u"data"_s)));
        // The options show the folder with native separators, so the default is compared in that
        // form.
        const QString defaultFolder =
            QDir::toNativeSeparators(dir.filePath(u"data/trasovnik/zalohy"_s));
        Registry registry(dir.filePath(u"t.ini"_s));
        ScriptedPrompts prompts;
        Options options = Options::load(registry);
        // Every call builds a fresh dialog over the same options and registry, so the second
        // dialog shows what the first one stored.
        const auto dialogOver = [&] {
            return std::make_unique<TOptions>(options, registry, prompts);
        };
        {
            auto dialog = dialogOver();
            auto* group = child<QWidget>(*dialog, u"Zalohy"_s);
            QVERIFY(group);
            auto* folder = child<QLineEdit>(*dialog, u"ZalohySlozka"_s);
            auto* days = child<QSpinBox>(*dialog, u"ZalohyDny"_s);
            QCOMPARE(child<QPushButton>(*dialog, u"ZalohyProchazet"_s)->text(), u"Procházet..."_s);
            QCOMPARE(folder->text(), defaultFolder);
            QCOMPARE(days->value(), 30);
            QCOMPARE(days->minimum(), 1);
            QCOMPARE(days->maximum(), 365);
            folder->setText(dir.filePath(u"jinde"_s));
            days->setValue(7);
            dialog->show();
            // Accepting stores the folder and the days in the registry, as the reads below check.
            dialog->accept();
        }
        QCOMPARE(settings::readString(registry, Setting::ZalohySlozka), dir.filePath(u"jinde"_s));
        QCOMPARE(settings::readInt(registry, Setting::ZalohyDny), 7);
        {
            auto dialog = dialogOver();
            QCOMPARE(child<QLineEdit>(*dialog, u"ZalohySlozka"_s)->text(),
                     QDir::toNativeSeparators(dir.filePath(u"jinde"_s)));
            QCOMPARE(child<QSpinBox>(*dialog, u"ZalohyDny"_s)->value(), 7);
            // Back to the default: not pinned, so it follows the data folder.
            child<QLineEdit>(*dialog, u"ZalohySlozka"_s)->setText(defaultFolder);
            dialog->show();
            dialog->reject();
        }
        QVERIFY(!registry.contains(Registry::Section::Nastaveni, u"ZalohySlozka"_s));
        qputenv("XDG_DATA_HOME", saved);
        QCOMPARE(prompts.shown().size(), 0);
    }

private:
    // Lives as long as the test object, so the cache path set in initTestCase stays valid for
    // every test.
    QTemporaryDir m_cache;
};

QTEST_MAIN(TestRestoreDialog)
#include "tst_restoredialog.moc"
