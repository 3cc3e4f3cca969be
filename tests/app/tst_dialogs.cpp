// The application's message and question dialogs, and the prompts that show real dialogs.
// Modal dialogs are answered by a zero-timer that finds the active modal dialog.

#include "app/AppSetup.h"
#include "app/QtPrompts.h"
#include "app/TQuestion.h"
#include "app/TQuestionCheck.h"
#include "app/TShowMSG.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/OnModal.h"
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Searches every descendant of the dialog, not only direct children, for a push button with this
// object name. It returns null when there is none, so callers that click the result straight away
// depend on the dialog naming its buttons this way.
QPushButton* button(QWidget* dialog, const QString& name)
{
    return dialog->findChild<QPushButton*>(name);
}

// Returns null both when the modal widget is not a QMessageBox and when the box has no button for
// the standard role asked for.
QPushButton* messageBoxButton(QWidget* modal, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    return box ? qobject_cast<QPushButton*>(box->button(which)) : nullptr;
}

// What a message box looked like while it was up.
struct SeenBox
{
    QString title;
    QString text;
    // Holds the standard role of each button on the box, sorted, so that a test can compare it to
    // a fixed list.
    QList<QMessageBox::StandardButton> buttons;
    // Stays NoButton when the box has no default button, because standardButton of a null button
    // gives NoButton.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
};

// Takes its copy inside the drive callback while the box is still up, so the test can check the
// values after the blocking call returns. A widget that is not a QMessageBox gives an all-empty
// SeenBox, and the comparisons that follow then fail.
SeenBox look(QWidget* modal)
{
    SeenBox seen;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box)
        return seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    for (QAbstractButton* b : box->buttons())
        seen.buttons << box->standardButton(b);
    // Sorting by enum value makes the check independent of the order in which buttons() returns
    // them. For example, OK/Cancel sorts to Ok (0x400) then Cancel (0x400000), and Yes/No sorts to
    // Yes (0x4000) then No (0x10000).
    std::sort(seen.buttons.begin(), seen.buttons.end());
    seen.defaultButton = box->standardButton(box->defaultButton());
    seen.escapeButton = box->standardButton(box->escapeButton());
    seen.parent = box->parentWidget();
    return seen;
}

} // namespace

// Each test that opens a real modal dialog first builds a testsupport::ModalDrive with a callback
// that inspects and answers the active modal widget. It then makes the blocking call and checks
// the drive with VERIFY_MODAL_DRIVEN once the call returns.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showMsgLooks();
    void showMsgKeepsMarkupAsText();
    void showMsgClosesWithOk();

    void questionLooks();
    void questionAnswers_data();
    void questionAnswers();

    void questionCheckLooks();
    void questionCheckLabelTogglesBox();
    void questionCheckAnswers_data();
    void questionCheckAnswers();

    void promptsMessage();
    void promptsQuestion_data();
    void promptsQuestion();
    void promptsQuestionWithCheck();
    void promptsPlainMessage();
    void promptsConfirm_data();
    void promptsConfirm();
    void promptsInput_data();
    void promptsInput();
    void promptsOpenFile();
    void promptsSaveFile();
    void promptsSaveFileWithCheck_data();
    void promptsSaveFileWithCheck();
    void promptsFileCancelled_data();
    void promptsFileCancelled();
    void promptsFont_data();
    void promptsFont();
    void promptsColor_data();
    void promptsColor();
    void promptsPrinterSetupCancelled();
    void qtDialogsShowCzechDates();

private:
    // Serves as the parent for every dialog under test; several tests check that the dialog's
    // parentWidget is exactly this window.
    std::unique_ptr<QMainWindow> m_window;
};

void TestDialogs::init()
{
    // init runs before each test function and each data row, so every case gets a new window and
    // no state from an earlier dialog's parent carries over.
    m_window = std::make_unique<QMainWindow>();
    m_window->setWindowTitle(u"Trasovník"_s);
    m_window->show();
}

void TestDialogs::cleanup()
{
    // Destroying the window here also deletes any dialog still parented to it.
    m_window.reset();
}

// ---- TShowMSG ------------------------------------------------------------------------------

void TestDialogs::showMsgLooks()
{
    // Uses Czech diacritics so the checks below also show that non-ASCII text reaches both the
    // dialog and its label unchanged.
    const QString text = u"Není otevřen žádný soubor !"_s;
    TShowMSG dialog(text, m_window.get());
    QCOMPARE(dialog.windowTitle(), u"Trasovník"_s);
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.text(), text);

    auto* label = dialog.findChild<QLabel*>(u"MessageText"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QVERIFY(label->wordWrap());
    // This is an exact comparison, so the label must be centred both horizontally and vertically,
    // not just one way.
    QCOMPARE(label->alignment(), Qt::AlignCenter);

    // findChildren is recursive, so this asserts that there is exactly one push button anywhere in
    // the dialog.
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->objectName(), u"OKButton"_s);
    QCOMPARE(buttons.first()->text(), u"OK"_s);
    QVERIFY(buttons.first()->isDefault());
}

void TestDialogs::showMsgKeepsMarkupAsText()
{
    // The text looks like HTML. With Qt::PlainText the label shows the tags literally, where
    // QLabel's default AutoText would take the string as rich text and hide the tags.
    TShowMSG dialog(u"<b>< Filtr ></b>"_s, m_window.get());
    auto* label = dialog.findChild<QLabel*>(u"MessageText"_s);
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestDialogs::showMsgClosesWithOk()
{
    QString seen;
    // Any modal that is not a TShowMSG is closed so that showMessage cannot block forever; seen
    // then stays empty and the comparison below fails.
    testsupport::ModalDrive drive([&seen](QWidget* modal) {
        auto* dialog = qobject_cast<TShowMSG*>(modal);
        if (!dialog)
            return modal->close();
        seen = dialog->text();
        // Clicking OK ends the dialog and lets showMessage return.
        button(dialog, u"OKButton"_s)->click();
        return true;
    });
    TShowMSG::showMessage(m_window.get(), u"Hotovo."_s);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(seen, u"Hotovo."_s);
    // No modal may be left open after showMessage returns, which checks that the OK button really
    // closed the dialog.
    QVERIFY(!QApplication::activeModalWidget());
}

// ---- TQuestion -----------------------------------------------------------------------------

void TestDialogs::questionLooks()
{
    TQuestion dialog(u"Opravdu chcete ukončit program ?"_s, m_window.get());
    QCOMPARE(dialog.windowTitle(), u"Trasovník"_s);
    QCOMPARE(dialog.text(), u"Opravdu chcete ukončit program ?"_s);
    QPushButton* ano = button(&dialog, u"AnoButton"_s);
    QPushButton* ne = button(&dialog, u"NeButton"_s);
    QVERIFY(ano);
    QVERIFY(ne);
    QCOMPARE(ano->text(), u"&Ano"_s);
    QCOMPARE(ne->text(), u"&Ne"_s);
    // Ano as the default button is what makes Enter answer yes in questionAnswers.
    QVERIFY(ano->isDefault());
    QVERIFY(!ne->isDefault());
    QCOMPARE(dialog.findChildren<QPushButton*>().size(), 2);
    QVERIFY(!dialog.findChild<QCheckBox*>());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The check is made only after the dialog is exposed, because focus is given to a widget when
    // its window is shown.
    QCOMPARE(dialog.focusWidget(), ano);
    // "Ano" stands left of "Ne".
    QVERIFY(ano->geometry().right() < ne->geometry().left());
}

// Enter triggers the default button Ano, so it gives true. Escape and closing the window both
// count as a No answer.
void TestDialogs::questionAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("expected");
    QTest::newRow("click Ano") << u"Ano"_s << true;
    QTest::newRow("click Ne") << u"Ne"_s << false;
    QTest::newRow("Enter") << u"Enter"_s << true;
    QTest::newRow("Escape") << u"Escape"_s << false;
    QTest::newRow("close button") << u"close"_s << false;
}

void TestDialogs::questionAnswers()
{
    QFETCH(QString, action);
    QFETCH(bool, expected);
    // Mouse clicks go through QTest so the button gets real press and release events. Enter and
    // Escape go to the dialog itself, so they test the dialog's own default and escape handling
    // rather than a particular button.
    testsupport::ModalDrive drive([action](QWidget* modal) {
        if (action == u"Ano"_s)
            QTest::mouseClick(button(modal, u"AnoButton"_s), Qt::LeftButton);
        else if (action == u"Ne"_s)
            QTest::mouseClick(button(modal, u"NeButton"_s), Qt::LeftButton);
        else if (action == u"Enter"_s)
            QTest::keyClick(modal, Qt::Key_Return);
        else if (action == u"Escape"_s)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            modal->close();
    });
    // ask blocks in the dialog's event loop until the drive callback answers, so the callback must
    // be in place before this call.
    QCOMPARE(TQuestion::ask(m_window.get(), u"Chcete přepsat soubor a.trs?"_s), expected);
    VERIFY_MODAL_DRIVEN(drive);
}

// ---- TQuestionCheck ------------------------------------------------------------------------

void TestDialogs::questionCheckLooks()
{
    TQuestionCheck dialog(u"Pokračovat?"_s, m_window.get());
    QCOMPARE(dialog.windowTitle(), u"Trasovník"_s);
    QCOMPARE(dialog.text(), u"Pokračovat?"_s);
    auto* check = dialog.findChild<QCheckBox*>(u"Check"_s);
    QVERIFY(check);
    QCOMPARE(check->text(), u"&Tento dialog příště nezobrazovat"_s);
    QVERIFY(!check->isChecked());
    QCOMPARE(button(&dialog, u"AnoButton"_s)->text(), u"&Ano"_s);
    QCOMPARE(button(&dialog, u"NeButton"_s)->text(), u"&Ne"_s);

    // setChecked has to update both the real check box and the dialog's own isChecked.
    dialog.setChecked(true);
    QVERIFY(check->isChecked());
    QVERIFY(dialog.isChecked());
}

void TestDialogs::questionCheckLabelTogglesBox()
{
    TQuestionCheck dialog(u"Pokračovat?"_s, m_window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* check = dialog.findChild<QCheckBox*>(u"Check"_s);
    // A click on the middle of the label, away from the box itself.
    QStyleOptionButton option;
    // The style option is filled as the check box fills it for painting, so the style returns the
    // same rectangles the widget really uses.
    option.initFrom(check);
    option.text = check->text();
    // SE_CheckBoxContents is the text area and SE_CheckBoxIndicator is the tick box. The click
    // point is taken from the text area.
    const QRect label = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    const QPoint onLabel = label.center();
    // This guards the test itself: if the point fell on the indicator, the toggle would show
    // nothing about clicks on the label.
    QVERIFY(!box.contains(onLabel));
    QTest::mouseClick(check, Qt::LeftButton, {}, onLabel);
    QVERIFY(dialog.isChecked());
    // The second click must clear the box again, so a label click toggles it rather than only
    // setting it.
    QTest::mouseClick(check, Qt::LeftButton, {}, onLabel);
    QVERIFY(!dialog.isChecked());
}

void TestDialogs::questionCheckAnswers_data()
{
    // shownChecked is the state passed to ask, toggle makes the callback click the box, and
    // clickAno picks the button. yes and checked are the expected answer. For example, in "shown
    // ticked, cleared, Ano" the box starts true, the click clears it, and Ano gives yes=true,
    // checked=false.
    QTest::addColumn<bool>("shownChecked");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<bool>("clickAno");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("checked");
    QTest::newRow("Ano, box left clear") << false << false << true << true << false;
    QTest::newRow("Ano, box ticked") << false << true << true << true << true;
    QTest::newRow("Ne, box ticked") << false << true << false << false << true;
    QTest::newRow("shown ticked, Ne") << true << false << false << false << true;
    QTest::newRow("shown ticked, cleared, Ano") << true << true << true << true << false;
}

void TestDialogs::questionCheckAnswers()
{
    QFETCH(bool, shownChecked);
    QFETCH(bool, toggle);
    QFETCH(bool, clickAno);
    QFETCH(bool, yes);
    QFETCH(bool, checked);
    // Starts as the opposite of the expected state, so the comparison fails if the callback never
    // ran.
    bool seenChecked = !shownChecked;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        auto* check = modal->findChild<QCheckBox*>(u"Check"_s);
        // Read before any toggle, so this is the state the dialog showed, taken from the
        // shownChecked argument.
        seenChecked = check->isChecked();
        if (toggle)
            check->click();
        button(modal, clickAno ? u"AnoButton"_s : u"NeButton"_s)->click();
    });
    // The box state is reported whatever the button: the "Ne, box ticked" row expects yes=false
    // with dontAskAgain=true.
    const CheckedAnswer answer =
        TQuestionCheck::ask(m_window.get(), u"Přepočítat?"_s, shownChecked);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(seenChecked, shownChecked);
    QCOMPARE(answer.yes, yes);
    QCOMPARE(answer.dontAskAgain, checked);
}

// ---- QtPrompts -----------------------------------------------------------------------------

void TestDialogs::promptsMessage()
{
    // The prompts object is given the main window, which every dialog it opens must then use as
    // its parent.
    QtPrompts prompts(m_window.get());
    QString seen;
    QWidget* parent = nullptr;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        // If the modal is not a TShowMSG, seen stays empty and the text comparison fails.
        if (auto* dialog = qobject_cast<TShowMSG*>(modal))
            seen = dialog->text();
        // Recorded to prove that message() parents the dialog to the window given to QtPrompts.
        parent = modal->parentWidget();
        button(modal, u"OKButton"_s)->click();
    });
    prompts.message(u"Chyba ve vytváření souboru (disk je plný)."_s);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(seen, u"Chyba ve vytváření souboru (disk je plný)."_s);
    QCOMPARE(parent, m_window.get());
}

void TestDialogs::promptsQuestion_data()
{
    QTest::addColumn<bool>("clickAno");
    QTest::newRow("Ano") << true;
    QTest::newRow("Ne") << false;
}

void TestDialogs::promptsQuestion()
{
    QFETCH(bool, clickAno);
    QtPrompts prompts(m_window.get());
    QString seen;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<TQuestion*>(modal))
            seen = dialog->text();
        button(modal, clickAno ? u"AnoButton"_s : u"NeButton"_s)->click();
    });
    QCOMPARE(prompts.question(u"Opravdu?"_s), clickAno);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(seen, u"Opravdu?"_s);
}

void TestDialogs::promptsQuestionWithCheck()
{
    QtPrompts prompts(m_window.get());
    bool wasCheckDialog = false;
    bool seenChecked = false;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        // The flags record the dialog type and the box's starting state. Ticking the box and
        // answering Ne must then give yes=false with dontAskAgain=true.
        auto* dialog = qobject_cast<TQuestionCheck*>(modal);
        wasCheckDialog = dialog != nullptr;
        seenChecked = modal->findChild<QCheckBox*>(u"Check"_s)->isChecked();
        modal->findChild<QCheckBox*>(u"Check"_s)->click();
        button(modal, u"NeButton"_s)->click();
    });
    const CheckedAnswer answer = prompts.questionWithCheck(u"Pokračovat?"_s, false);
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY(wasCheckDialog);
    QVERIFY(!seenChecked);
    QVERIFY(!answer.yes);
    QVERIFY(answer.dontAskAgain);
}

void TestDialogs::promptsPlainMessage()
{
    QtPrompts prompts(m_window.get());
    // plainMessage shows a standard QMessageBox rather than TShowMSG, so look() and
    // messageBoxButton are used here.
    SeenBox seen;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        seen = look(modal);
        messageBoxButton(modal, QMessageBox::Ok)->click();
    });
    prompts.plainMessage(u"Tachometr byl přepočítán."_s);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(seen.title, u"Trasovník"_s);
    QCOMPARE(seen.text, u"Tachometr byl přepočítán."_s);
    // An exact list, so the box must carry Ok and no other standard button.
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(seen.parent, m_window.get());
}

void TestDialogs::promptsConfirm_data()
{
    // okCancel chooses between confirmOkCancel and confirm. Enter triggers the default button and
    // Escape the escape button, which give true and false.
    QTest::addColumn<bool>("okCancel");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("expected");
    QTest::newRow("Yes") << false << u"accept"_s << true;
    QTest::newRow("No") << false << u"reject"_s << false;
    QTest::newRow("Yes/No Escape") << false << u"Escape"_s << false;
    QTest::newRow("Yes/No Enter") << false << u"Enter"_s << true;
    QTest::newRow("OK") << true << u"accept"_s << true;
    QTest::newRow("Cancel") << true << u"reject"_s << false;
    QTest::newRow("OK/Cancel Escape") << true << u"Escape"_s << false;
}

void TestDialogs::promptsConfirm()
{
    QFETCH(bool, okCancel);
    QFETCH(QString, action);
    QFETCH(bool, expected);
    // These are the roles the box is expected to use for yes and no in this variant. The callback
    // also clicks them, so if the box lacks one, messageBoxButton returns null.
    const QMessageBox::StandardButton yes = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const QMessageBox::StandardButton no = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    QtPrompts prompts(m_window.get());
    SeenBox seen;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        seen = look(modal);
        if (action == u"accept"_s)
            messageBoxButton(modal, yes)->click();
        else if (action == u"reject"_s)
            messageBoxButton(modal, no)->click();
        else if (action == u"Enter"_s)
            QTest::keyClick(modal, Qt::Key_Return);
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    const QString text = u"Opravdu chcete vymazat označenou položku ?"_s;
    const bool answer = okCancel ? prompts.confirmOkCancel(text) : prompts.confirm(text);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(answer, expected);
    QCOMPARE(seen.title, u"Trasovník"_s);
    QCOMPARE(seen.text, text);
    // Sorted the same way as SeenBox::buttons so the comparison does not depend on button order.
    QList<QMessageBox::StandardButton> buttons{yes, no};
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(seen.buttons, buttons);
    // Yes or OK as default and No or Cancel as escape are what make the Enter and Escape rows come
    // out true and false.
    QCOMPARE(seen.defaultButton, yes);
    QCOMPARE(seen.escapeButton, no);
}

void TestDialogs::promptsInput_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestDialogs::promptsInput()
{
    QFETCH(bool, accept);
    QtPrompts prompts(m_window.get());
    QString title;
    QString label;
    QString shownText;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog)
            return modal->close();
        title = dialog->windowTitle();
        label = dialog->labelText();
        shownText = dialog->textValue();
        // The text is replaced even in the cancelled row, so a cancel must give nullopt rather
        // than the typed "125".
        dialog->findChild<QLineEdit*>()->setText(u"125"_s);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
        return true;
    });
    // The optional holds a value only when the dialog was accepted; the label and the initial text
    // "1" are passed straight through.
    const std::optional<QString> answer =
        prompts.input(u"Přejít na jízdu"_s, u"Číslo jízdy :"_s, u"1"_s);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(title, u"Přejít na jízdu"_s);
    QCOMPARE(label, u"Číslo jízdy :"_s);
    QCOMPARE(shownText, u"1"_s);
    QCOMPARE(answer.has_value(), accept);
    if (accept)
        QCOMPARE(*answer, u"125"_s);
}

void TestDialogs::promptsOpenFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath(u"kniha.trs"_s);
    // A real file is needed because the dialog is expected in ExistingFile mode, which only
    // accepts a file that exists.
    QVERIFY(testsupport::writeFile(existing, "x"));

    QtPrompts prompts(m_window.get());
    QString title;
    QStringList filters;
    QString suffix;
    QString directory;
    // Both modes start as the opposite of what is expected, so the comparisons fail if the
    // callback never reads them.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QWidget* parent = nullptr;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return modal->close();
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        directory = dialog->directory().absolutePath();
        mode = dialog->acceptMode();
        fileMode = dialog->fileMode();
        parent = dialog->parentWidget();
        dialog->selectFile(existing);
        // Through QDialog, where accept() is public; QFileDialog's own override runs.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    // The FileRequest fields are, in order, window title, name filter, default suffix and start
    // directory, as the checks below show.
    const QString chosen = prompts.openFileName(
        {u"Trasovník / Název souboru"_s, u"Trasovník (*.trs)"_s, u"trs"_s, dir.path()});
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(title, u"Trasovník / Název souboru"_s);
    QCOMPARE(filters, QStringList{u"Trasovník (*.trs)"_s});
    QCOMPARE(suffix, u"trs"_s);
    // Compared through QDir::absolutePath on both sides so that relative or unnormalised forms of
    // the temporary path still match.
    QCOMPARE(directory, QDir(dir.path()).absolutePath());
    QCOMPARE(mode, QFileDialog::AcceptOpen);
    QCOMPARE(fileMode, QFileDialog::ExistingFile);
    QCOMPARE(parent, m_window.get());
    // fromNativeSeparators lets the test pass where the prompt returns backslash-separated paths.
    QCOMPARE(QDir::fromNativeSeparators(chosen), existing);
}

void TestDialogs::promptsSaveFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An existing file: the command asks about replacing it, so the dialog must not.
    QVERIFY(testsupport::writeFile(dir.filePath(u"nakupy.phm"_s), "x"));

    QtPrompts prompts(m_window.get());
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    // Starts true so that only a dialog that really carries DontConfirmOverwrite makes the
    // assertion below pass.
    bool confirmsOverwrite = true;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return modal->close();
        mode = dialog->acceptMode();
        // With DontConfirmOverwrite set, the file dialog asks nothing about replacing the existing
        // nakupy.phm.
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // Typed without its extension: the default suffix completes it.
        dialog->selectFile(dir.filePath(u"nakupy"_s));
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    const QString chosen = prompts.saveFileName(
        {u"Nákupy PHM / Uložení - Nová"_s, u"Nákupy PHM (*.phm)"_s, u"phm"_s, dir.path()});
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QVERIFY(!confirmsOverwrite);
    // The default suffix turns the typed "nakupy" into "nakupy.phm", which is the file that
    // already exists.
    QCOMPARE(QDir::fromNativeSeparators(chosen), dir.filePath(u"nakupy.phm"_s));
    // No question box may be left open once the prompt returns, which shows that the existing file
    // did not make the dialog ask.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestDialogs::promptsSaveFileWithCheck_data()
{
    // shownTicked is the state passed in the request and click makes the callback toggle it. For
    // example, "ticked by the user" starts clear and clicks, so the answer's checked is true;
    // "cancelled" ends with an empty path.
    QTest::addColumn<bool>("shownTicked");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("accept");
    QTest::newRow("ticked by the user") << false << true << true;
    QTest::newRow("left as shown") << true << false << true;
    QTest::newRow("cancelled") << false << true << false;
}

// The save dialog with a check box: Qt's own dialog (the platform's takes no widget of ours),
// the box under the file list as the request shows it, and its state in the answer.
void TestDialogs::promptsSaveFileWithCheck()
{
    QFETCH(bool, shownTicked);
    QFETCH(bool, click);
    QFETCH(bool, accept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QtPrompts prompts(m_window.get());
    bool nonNative = false;
    bool inLayout = false;
    QString text;
    // Starts as the opposite of the expected value, so a missing box or a callback that never ran
    // fails the comparison.
    bool ticked = !shownTicked;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return modal->close();
        nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
        auto* box = dialog->findChild<QCheckBox*>(u"fileDialogCheck"_s);
        if (box) {
            // QLayout::indexOf only looks at the layout's own items, so the box must be an item of
            // the dialog's top-level layout and not just a hidden child.
            inLayout = box->isVisibleTo(dialog) && dialog->layout()->indexOf(box) >= 0;
            text = box->text();
            ticked = box->isChecked();
            if (click)
                box->click();
        }
        // Typed without an extension; the default suffix "csv" must complete it to jizdy.csv.
        dialog->selectFile(dir.filePath(u"jizdy"_s));
        if (accept)
            static_cast<QDialog*>(dialog)->accept();
        else
            dialog->reject();
        return true;
    });
    // The first four fields follow the same order as in promptsOpenFile; the check box text and
    // its starting state are set afterwards.
    FileRequest request{u"Trasovník / Export do CSV"_s, u"CSV se středníky (*.csv)"_s, u"csv"_s,
                        dir.path()};
    request.checkBox = u"Připojit řádek součtů"_s;
    request.checked = shownTicked;
    const FileAnswer answer = prompts.saveFile(request);
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY(nonNative);
    QVERIFY(inLayout);
    QCOMPARE(text, u"Připojit řádek součtů"_s);
    QCOMPARE(ticked, shownTicked);
    if (!accept) {
        QVERIFY(answer.path.isEmpty());
        return;
    }
    QCOMPARE(QDir::fromNativeSeparators(answer.path), dir.filePath(u"jizdy.csv"_s));
    // A click flips the state the box was shown with. For example, shownTicked=false with click
    // gives checked=true.
    QCOMPARE(answer.checked, click ? !shownTicked : shownTicked);
}

void TestDialogs::promptsFileCancelled_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestDialogs::promptsFileCancelled()
{
    QFETCH(bool, save);
    QtPrompts prompts(m_window.get());
    // Rejecting through QDialog works for both the open and the save dialog, so one callback
    // serves both rows.
    testsupport::ModalDrive drive([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    const FileRequest request{u"Soubor"_s, u"Opravy (*.opr)"_s, u"opr"_s, QDir::tempPath()};
    const QString chosen = save ? prompts.saveFileName(request) : prompts.openFileName(request);
    VERIFY_MODAL_DRIVEN(drive);
    // A cancelled file dialog must give an empty string for both openFileName and saveFileName.
    QVERIFY(chosen.isEmpty());
}

void TestDialogs::promptsFont_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestDialogs::promptsFont()
{
    QFETCH(bool, accept);
    QtPrompts prompts(m_window.get());
    // Only point sizes are compared below, because the named family may not be installed and the
    // dialog may show a substitute family.
    const QFont current(u"DejaVu Sans"_s, 12);
    QFont shown;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        if (!dialog)
            return modal->close();
        shown = dialog->currentFont();
        if (accept)
            dialog->accept();
        else
            dialog->reject();
        return true;
    });
    const std::optional<QFont> font = prompts.chooseFont(current);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(shown.pointSize(), 12);
    QCOMPARE(font.has_value(), accept);
    if (accept)
        QCOMPARE(font->pointSize(), 12);
}

void TestDialogs::promptsColor_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestDialogs::promptsColor()
{
    QFETCH(bool, accept);
    QtPrompts prompts(m_window.get());
    QColor shown;
    testsupport::ModalDrive drive([&](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog)
            return modal->close();
        shown = dialog->currentColor();
        // The colour is changed before answering, so an accepted answer must be the new colour and
        // not the one passed in. A cancel must give nullopt.
        dialog->setCurrentColor(QColor(0, 128, 255));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
        return true;
    });
    const std::optional<QColor> color = prompts.chooseColor(QColor(255, 128, 0));
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(shown, QColor(255, 128, 0));
    QCOMPARE(color.has_value(), accept);
    if (accept)
        QCOMPARE(*color, QColor(0, 128, 255));
}

void TestDialogs::promptsPrinterSetupCancelled()
{
    QtPrompts prompts(m_window.get());
    QString title;
    QString okText;
    // The callback does not depend on the dialog's class. It reads the title and the OK button's
    // text from whatever modal opens, then rejects it.
    testsupport::ModalDrive drive([&](QWidget* modal) {
        title = modal->windowTitle();
        if (auto* buttons = modal->findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                okText = ok->text();
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    // A rejected printer setup dialog makes printerSetup return false.
    QVERIFY(!prompts.printerSetup());
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(title, u"Nastavení tiskárny"_s);
    QCOMPARE(okText, u"OK"_s);
}

void TestDialogs::qtDialogsShowCzechDates()
{
    // What Qt's file dialog shows as a file's date comes from the system locale.
    const QLocale system = QLocale::system();
    // Compares the short name of month 12 with Czech's, which holds only if the system locale was
    // made Czech before the application started.
    QCOMPARE(system.monthName(12, QLocale::ShortFormat),
             QLocale(QLocale::Czech).monthName(12, QLocale::ShortFormat));
    // "prosince" is the form of month 12 that the Czech long date format uses, so finding it shows
    // that the long format is Czech too.
    const QString shown = system.toString(QDate(2026, 12, 13), QLocale::LongFormat);
    QVERIFY2(shown.contains(u"prosince"_s), qPrintable(shown));
}

int main(int argc, char* argv[])
{
    // Qt's file dialog remembers its history in the user's settings; point them at a
    // throw-away directory before anything reads them.
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    // Set before QApplication exists, so that anything reading settings afterwards sees the
    // temporary directory.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    // Called before QApplication is constructed; qtDialogsShowCzechDates checks the resulting
    // system locale.
    useCzechSystemDates();
    QApplication app(argc, argv);
    TestDialogs test;
    // Lets QFINDTESTDATA find files relative to this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
