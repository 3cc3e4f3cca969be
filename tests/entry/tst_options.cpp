// The options dialog: its controls, what it stores, and the signals the grid listens to.

#include "entry/TOptions.h"
#include "platform/Options.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompts.h"
#include "support/DayWords.h"
#include "support/FindChild.h"
#include "support/OnModal.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::child;

namespace {

// Every value of the options dialog lives in this section; valueNames and readInt on it check what
// was written.
constexpr auto nastaveni = Registry::Section::Nastaveni;

// The order pairs each name with its caption in controlsAndCaptions, and the dialog must hold
// exactly these seven boxes. The StravneCheck box drives Options::StravneNoWarning.
const QStringList checkBoxNames{u"NahradaNoWarning"_s, u"NoAddToUsed"_s,  u"OznacSoukrome"_s,
                                u"Spojit"_s,           u"CanIfFiremni"_s, u"StravneCheck"_s,
                                u"ReopenLast"_s};

// The boxes that are ticked on fresh settings.
bool onByDefault(const QString& name)
{
    return name == u"OznacSoukrome"_s || name == u"ReopenLast"_s;
}

// A settings file of its own, the options read from it and the dialog over them.
class Fixture
{
public:
    // dir is declared before registry, so the temporary directory exists when path() is called
    // here.
    Fixture() : registry(std::make_unique<Registry>(path())) {}

    QString path() const { return dir.filePath(u"t.ini"_s); }

    // The options as a new run reads them, and the dialog that edits them.
    std::unique_ptr<TOptions> makeDialog()
    {
        // Options are reloaded from the registry on each call, and the dialog edits f.options
        // itself: the tests read f.options to see each control's effect before anything is saved.
        options = Options::load(*registry);
        return std::make_unique<TOptions>(options, *registry, prompts);
    }

    // Flushes and reopens the settings file, as a new run would find it.
    void reopen()
    {
        // The old Registry is destroyed before the new one opens the same file, so everything
        // written is read back from disk.
        registry.reset();
        registry = std::make_unique<Registry>(path());
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<Registry> registry;
    Options options;
};

QCheckBox* box(const TOptions& dialog, const QString& name)
{
    return child<QCheckBox>(dialog, name);
}

// Collects every label's text in any order; controlsAndCaptions checks only that each expected
// text is among them.
QStringList labelTexts(const QDialog& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void controlsAndCaptions()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        // The title begins and ends with a space, and the comparison keeps both.
        QCOMPARE(dialog->windowTitle(), u" Editace položky "_s);

        const QStringList labels = labelTexts(*dialog);
        for (const QString& text :
             {u"Při přidání položky posunout datum o "_s, u"Oddělovač měst :"_s, u"Výška řádku"_s})
            QVERIFY2(labels.contains(text), qPrintable(text));

        const QStringList captions{u"Při výpočtu náhrady na 1 km neupzorňovat na chyby"_s,
                                   u"Po zápisu trasy nepřidávat do seznamu častých jízd"_s,
                                   u"Označovat soukromé jízdy"_s,
                                   u"Po označení položky vyhledat v Trasovník stejné datum"_s,
                                   u"Při použití firemního vozidla povolit editaci náhrad"_s,
                                   u"Při výpočtu stravného neupozorňovat na chyby"_s,
                                   u"Při spuštění otevřít naposledy otevřenou knihu jízd"_s};
        for (qsizetype i = 0; i < checkBoxNames.size(); ++i) {
            QCheckBox* check = box(*dialog, checkBoxNames[i]);
            QVERIFY(check);
            QCOMPARE(check->text(), captions[i]);
        }
        QCOMPARE(dialog->findChildren<QCheckBox*>().size(), checkBoxNames.size());

        // The day count runs from 0 to 10 and the row height from 5 to 40; the later fall-back and
        // clamping tests rely on these ranges.
        auto* dny = child<QSpinBox>(*dialog, u"dny"_s);
        QVERIFY(dny);
        QCOMPARE(dny->minimum(), 0);
        QCOMPARE(dny->maximum(), 10);
        auto* rowHeight = child<QSpinBox>(*dialog, u"RowHeight"_s);
        QVERIFY(rowHeight);
        QCOMPARE(rowHeight->minimum(), 5);
        QCOMPARE(rowHeight->maximum(), 40);
        QVERIFY(child<QPushButton>(*dialog, u"SoukromeColor"_s));
        auto* font = child<QPushButton>(*dialog, u"SpeedButton1"_s);
        QVERIFY(font);
        QCOMPARE(font->text(), u"Písmo"_s);
        auto* ok = child<QPushButton>(*dialog, u"OKButton"_s);
        QVERIFY(ok);
        QCOMPARE(ok->text(), u"OK"_s);
        QVERIFY(ok->isDefault());

        auto* combo = child<QComboBox>(*dialog, u"SepCombo"_s);
        QVERIFY(combo);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // Eleven separators. The settings keep the index into this list, so adding or reordering
        // entries changes what stored numbers mean.
        QCOMPARE(items, (QStringList{u"-"_s, u"/"_s, u";"_s, u","_s, u">"_s, u"+"_s, u"…"_s, u"*"_s,
                                     u"•"_s, u"»"_s, u"|"_s}));
    }

    void defaultsOnFreshSettings()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        // Fresh settings give a day count of 0 with the word "dnů.", the colour (255, 128, 0),
        // separator index 0 ("-") and the application font. Only OznacSoukrome and ReopenLast are
        // ticked.
        QCOMPARE(f.options.dny, 0);
        QCOMPARE(child<QLabel>(*dialog, u"dnyWord"_s)->text(), u"dnů."_s);
        QCOMPARE(f.options.NahradaNoWarning, false);
        QCOMPARE(f.options.NoAddToUsed, false);
        QCOMPARE(f.options.OznacSoukrome, true);
        QCOMPARE(f.options.SoukromeColor, QColor(255, 128, 0));
        QCOMPARE(f.options.Spojit, false);
        QCOMPARE(f.options.CanIfFiremni, false);
        QCOMPARE(f.options.StravneNoWarning, false);
        QCOMPARE(f.options.ReopenLast, true);
        QCOMPARE(f.options.separatorIndex, 0);
        QCOMPARE(f.options.separator(), u"-"_s);
        QCOMPARE(f.options.gridFont, QApplication::font());
        for (const QString& name : checkBoxNames)
            QCOMPARE(box(*dialog, name)->isChecked(), onByDefault(name));
        // Nothing is written before the dialog closes.
        QVERIFY(f.registry->valueNames(nastaveni).isEmpty());
    }

    // The shared rows give a day count and the word expected beside it.
    void dayWord_data() { testsupport::dayWordRows(); }

    void dayWord()
    {
        QFETCH(int, days);
        QFETCH(QString, word);
        Fixture f;
        auto dialog = f.makeDialog();
        auto* dny = child<QSpinBox>(*dialog, u"dny"_s);
        auto* label = child<QLabel>(*dialog, u"dnyWord"_s);
        // Start elsewhere, so that the word must change to be right.
        dny->setValue(days == 1 ? 2 : 1);
        dny->setValue(days);
        QCOMPARE(label->text(), word);
        QCOMPARE(f.options.dny, days);
    }

    void dayWordFollowsTyping()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        auto* dny = child<QSpinBox>(*dialog, u"dny"_s);
        // Selecting all makes the typed 3 replace the value. The two Down keys then go 3 → 2 → 1,
        // and the word follows each step.
        dny->selectAll();
        QTest::keyClick(dny, Qt::Key_3);
        QCOMPARE(f.options.dny, 3);
        QCOMPARE(child<QLabel>(*dialog, u"dnyWord"_s)->text(), u"dny."_s);
        QTest::keyClick(dny, Qt::Key_Down);
        QTest::keyClick(dny, Qt::Key_Down);
        QCOMPARE(child<QLabel>(*dialog, u"dnyWord"_s)->text(), u"den."_s);
    }

    void everyOptionSurvivesRestart()
    {
        Fixture f;
        const QFont chosen(u"DejaVu Serif"_s, 14, QFont::Bold);
        {
            auto dialog = f.makeDialog();
            child<QSpinBox>(*dialog, u"dny"_s)->setValue(7);
            // Each click flips the box from its fresh state, so the two ticked boxes end unticked
            // and the other five ticked.
            for (const QString& name : checkBoxNames)
                box(*dialog, name)->click();
            // Answers are used in the order the prompts appear: the colour button takes the first,
            // the font button the second. The later unusedAnswers check confirms both were taken.
            f.prompts.answer(QColor(10, 20, 30));
            child<QPushButton>(*dialog, u"SoukromeColor"_s)->click();
            f.prompts.answer(chosen);
            child<QPushButton>(*dialog, u"SpeedButton1"_s)->click();
            // Index 8 is "•", which the reloaded options give back as separator().
            child<QComboBox>(*dialog, u"SepCombo"_s)->setCurrentIndex(8);
            QSignalSpy closed(dialog.get(), &TOptions::closed);
            dialog->show();
            child<QPushButton>(*dialog, u"OKButton"_s)->click();
            QCOMPARE(closed.size(), 1);
            QVERIFY(!dialog->isVisible());
        }
        QCOMPARE(f.prompts.unusedAnswers(), 0);
        f.reopen();
        // The separator is stored as its index under MestaSep; -100 as the fallback would show a
        // missing value.
        QCOMPARE(f.registry->readInt(nastaveni, u"MestaSep"_s, -100), 8);

        auto dialog = f.makeDialog();
        QCOMPARE(f.options.dny, 7);
        QCOMPARE(child<QLabel>(*dialog, u"dnyWord"_s)->text(), u"dnů."_s);
        QCOMPARE(f.options.NahradaNoWarning, true);
        QCOMPARE(f.options.NoAddToUsed, true);
        QCOMPARE(f.options.OznacSoukrome, false);
        QCOMPARE(f.options.SoukromeColor, QColor(10, 20, 30));
        QCOMPARE(f.options.Spojit, true);
        QCOMPARE(f.options.CanIfFiremni, true);
        QCOMPARE(f.options.StravneNoWarning, true);
        QCOMPARE(f.options.ReopenLast, false);
        QCOMPARE(f.options.separatorIndex, 8);
        QCOMPARE(f.options.separator(), u"\u2022"_s);
        QCOMPARE(f.options.gridFont.family(), chosen.family());
        QCOMPARE(f.options.gridFont.pointSize(), 14);
        QCOMPARE(f.options.gridFont.bold(), true);
    }

    void separatorIsStoredByIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("separator");
        QTest::newRow("-") << 0 << u"-"_s;
        QTest::newRow("/") << 1 << u"/"_s;
        QTest::newRow("ellipsis") << 6 << u"\u2026"_s;
        QTest::newRow("guillemet") << 9 << u"\u00BB"_s;
        QTest::newRow("|") << 10 << u"|"_s;
    }

    // Before opening, MestaSep holds a different index (3, or 0 for row 0), so the value read back
    // must come from this choice. reject() saves as well.
    void separatorIsStoredByIndex()
    {
        QFETCH(int, index);
        QFETCH(QString, separator);
        Fixture f;
        f.registry->writeInt(nastaveni, u"MestaSep"_s, index == 0 ? 3 : 0);
        {
            auto dialog = f.makeDialog();
            auto* combo = child<QComboBox>(*dialog, u"SepCombo"_s);
            combo->setCurrentIndex(combo->findText(separator));
            QCOMPARE(f.options.separator(), separator);
            dialog->show();
            dialog->reject(); // Esc closes and saves too
        }
        f.reopen();
        QCOMPARE(f.registry->readInt(nastaveni, u"MestaSep"_s, -100), index);
        auto dialog = f.makeDialog();
        QCOMPARE(f.options.separatorIndex, index);
        QCOMPARE(f.options.separator(), separator);
    }

    void storedSeparatorOutsideTheList_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("separator");
        QTest::newRow("99") << u"99"_s << -1 << u"-"_s;
        QTest::newRow("11") << u"11"_s << -1 << u"-"_s;
        QTest::newRow("-1") << u"-1"_s << -1 << u"-"_s;
        QTest::newRow("10") << u"10"_s << 10 << u"|"_s;
        QTest::newRow("not a number") << u"abc"_s << 0 << u"-"_s;
    }

    // A stored index past the list (11, 99) or below it (-1) leaves no entry chosen (-1), yet
    // separator() still gives "-". 10, the last entry, is kept; a non-number reads as 0, like
    // fresh settings.
    void storedSeparatorOutsideTheList()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        QFETCH(QString, separator);
        Fixture f;
        f.registry->writeString(nastaveni, u"MestaSep"_s, stored);
        auto dialog = f.makeDialog();
        QCOMPARE(child<QComboBox>(*dialog, u"SepCombo"_s)->currentIndex(), index);
        QCOMPARE(f.options.separatorIndex, index);
        QCOMPARE(f.options.separator(), separator);
    }

    // An index of -1 read from an out-of-range value survives accept: saving does not replace it
    // with 0.
    void noSeparatorStaysUnchosenAfterClosing()
    {
        Fixture f;
        f.registry->writeInt(nastaveni, u"MestaSep"_s, 99);
        {
            auto dialog = f.makeDialog();
            dialog->show();
            dialog->accept();
        }
        f.reopen();
        auto dialog = f.makeDialog();
        QCOMPARE(f.options.separatorIndex, -1);
        QCOMPARE(f.options.separator(), u"-"_s);
    }

    // Every value is damaged at once. Each one falls back to its fresh default, and "1,5" for
    // MestaSep reads as no number, so index 0.
    void damagedValuesFallBack()
    {
        Fixture f;
        for (const QString& name : checkBoxNames)
            f.registry->writeString(nastaveni, name, u"snad"_s);
        f.registry->writeString(nastaveni, u"dny"_s, u"x"_s);
        f.registry->writeString(nastaveni, u"SoukromeColor"_s, u"#zzzzzz"_s);
        f.registry->writeString(nastaveni, u"GridFont"_s, u"jen slovo"_s);
        f.registry->writeString(nastaveni, u"MestaSep"_s, u"1,5"_s);
        auto dialog = f.makeDialog();
        QCOMPARE(f.options.dny, 0);
        for (const QString& name : checkBoxNames)
            QCOMPARE(box(*dialog, name)->isChecked(), onByDefault(name));
        QCOMPARE(f.options.SoukromeColor, QColor(255, 128, 0));
        QCOMPARE(f.options.gridFont, QApplication::font());
        QCOMPARE(f.options.separatorIndex, 0);
    }

    void dayCountOutsideItsRangeFallsBack_data()
    {
        QTest::addColumn<int>("stored");
        QTest::newRow("11") << 11;
        QTest::newRow("-1") << -1;
    }

    // Day counts outside 0..10 read as 0, not as the nearest end of the range.
    void dayCountOutsideItsRangeFallsBack()
    {
        QFETCH(int, stored);
        Fixture f;
        f.registry->writeInt(nastaveni, u"dny"_s, stored);
        auto dialog = f.makeDialog();
        QCOMPARE(f.options.dny, 0);
    }

    void rowHeightGoesToTheGridAtOnce()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        QSignalSpy changed(dialog.get(), &TOptions::rowHeightChanged);
        // The grid's own height is shown, not handed back.
        dialog->setRowHeight(18);
        QCOMPARE(child<QSpinBox>(*dialog, u"RowHeight"_s)->value(), 18);
        QCOMPARE(changed.size(), 0);

        auto* spin = child<QSpinBox>(*dialog, u"RowHeight"_s);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 19);

        // Typing passes through unusable values ("3" on the way to "30"); only usable ones
        // reach the grid.
        spin->selectAll();
        QTest::keyClicks(spin, u"30"_s);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toInt(), 30);
    }

    void rowHeightOfTheGridOutsideTheRange()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        QSignalSpy changed(dialog.get(), &TOptions::rowHeightChanged);
        // A grid height of 60 is shown as the maximum, 40, again without a signal.
        dialog->setRowHeight(60);
        QCOMPARE(child<QSpinBox>(*dialog, u"RowHeight"_s)->value(), 40);
        QCOMPARE(changed.size(), 0);
    }

    // Chosen sizes are held to 5..50: 3 becomes 5, 72 becomes 50, and sizes inside the range stay.
    void chosenFontGoesToTheGridAtOnce_data()
    {
        QTest::addColumn<int>("chosenSize");
        QTest::addColumn<int>("size");
        QTest::newRow("12") << 12 << 12;
        QTest::newRow("5") << 5 << 5;
        QTest::newRow("50") << 50 << 50;
        QTest::newRow("too small") << 3 << 5;
        QTest::newRow("too big") << 72 << 50;
    }

    // The font prompt is shown once, gridFontChanged is emitted once with the already clamped
    // font, and the options hold that same font.
    void chosenFontGoesToTheGridAtOnce()
    {
        QFETCH(int, chosenSize);
        QFETCH(int, size);
        Fixture f;
        auto dialog = f.makeDialog();
        QSignalSpy changed(dialog.get(), &TOptions::gridFontChanged);
        f.prompts.answer(QFont(u"DejaVu Sans Mono"_s, chosenSize));
        child<QPushButton>(*dialog, u"SpeedButton1"_s)->click();
        QCOMPARE(f.prompts.texts(ScriptedPrompts::Kind::Font).size(), 1);
        QCOMPARE(changed.size(), 1);
        const QFont font = changed.at(0).at(0).value<QFont>();
        QCOMPARE(font.family(), u"DejaVu Sans Mono"_s);
        QCOMPARE(font.pointSize(), size);
        QCOMPARE(f.options.gridFont, font);
    }

    // An empty answer stands for a cancelled font dialog: no signal, the application font stays,
    // and a save leaves no GridFont entry in the settings.
    void cancelledFontDialogChangesNothing()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        QSignalSpy changed(dialog.get(), &TOptions::gridFontChanged);
        f.prompts.answer(QVariant());
        child<QPushButton>(*dialog, u"SpeedButton1"_s)->click();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(f.options.gridFont, QApplication::font());
        f.options.save(*f.registry);
        QVERIFY(!f.registry->contains(nastaveni, u"GridFont"_s));
    }

    // A stored font of 90 points is brought down to 50 when read, keeping its family.
    void storedFontOutsideTheSizesIsBroughtIn()
    {
        Fixture f;
        f.registry->writeFont(nastaveni, u"GridFont"_s, QFont(u"DejaVu Sans"_s, 90));
        auto dialog = f.makeDialog();
        QCOMPARE(f.options.gridFont.family(), u"DejaVu Sans"_s);
        QCOMPARE(f.options.gridFont.pointSize(), 50);
    }

    // An empty answer cancels the colour dialog; the prompt was shown once and the colour stays
    // (255, 128, 0).
    void cancelledColourDialogChangesNothing()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        f.prompts.answer(QVariant());
        child<QPushButton>(*dialog, u"SoukromeColor"_s)->click();
        QCOMPARE(f.prompts.texts(ScriptedPrompts::Kind::Color).size(), 1);
        QCOMPARE(f.options.SoukromeColor, QColor(255, 128, 0));
    }

    void compensationOptionsFollowTheBoxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("NahradaNoWarning") << u"NahradaNoWarning"_s;
        QTest::newRow("CanIfFiremni") << u"CanIfFiremni"_s;
        QTest::newRow("StravneCheck") << u"StravneCheck"_s;
    }

    // Each click toggles exactly the option behind its box. The StravneCheck box maps to
    // StravneNoWarning, and a second click returns all three to false.
    void compensationOptionsFollowTheBoxes()
    {
        QFETCH(QString, name);
        Fixture f;
        auto dialog = f.makeDialog();
        const Options& options = f.options;
        const auto answers = [&options] {
            return QList<bool>{options.NahradaNoWarning, options.CanIfFiremni,
                               options.StravneNoWarning};
        };
        QCOMPARE(answers(), (QList<bool>{false, false, false}));
        box(*dialog, name)->click();
        const QList<bool> expected{name == u"NahradaNoWarning"_s, name == u"CanIfFiremni"_s,
                                   name == u"StravneCheck"_s};
        QCOMPARE(answers(), expected);
        box(*dialog, name)->click();
        QCOMPARE(answers(), (QList<bool>{false, false, false}));
    }

    void keysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    // Each key closes the dialog once, shows no prompt, and saves the separator index 1 chosen
    // just before.
    void keysClose()
    {
        QFETCH(int, key);
        Fixture f;
        auto dialog = f.makeDialog();
        QSignalSpy closed(dialog.get(), &TOptions::closed);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        child<QComboBox>(*dialog, u"SepCombo"_s)->setCurrentIndex(1);
        auto* dny = child<QSpinBox>(*dialog, u"dny"_s);
        dny->setFocus();
        QTest::keyClick(dny, Qt::Key(key));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(f.prompts.shown().size(), 0);
        QCOMPARE(f.registry->readInt(nastaveni, u"MestaSep"_s, -100), 1);
    }

    // The filter is installed on the application, so Enter on the focused font button opens the
    // font prompt and the dialog stays open; Enter in the day count still closes it and emits
    // closed once.
    void enterOnTheFontButtonPressesIt()
    {
        // Enter on a focused button presses that button, here as everywhere; in the boxes
        // it still means "OK".
        EnterPressesButton::install(*qApp);
        Fixture f;
        auto dialog = f.makeDialog();
        QSignalSpy closed(dialog.get(), &TOptions::closed);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* font = child<QPushButton>(*dialog, u"SpeedButton1"_s);
        font->setFocus();
        f.prompts.answer(QVariant());
        QTest::keyClick(font, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(f.prompts.texts(ScriptedPrompts::Kind::Font).size(), 1);
        auto* dny = child<QSpinBox>(*dialog, u"dny"_s);
        dny->setFocus();
        QTest::keyClick(dny, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(closed.size(), 1);
    }

    void windowCloseSavesToo()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        QSignalSpy closed(dialog.get(), &TOptions::closed);
        dialog->show();
        child<QSpinBox>(*dialog, u"dny"_s)->setValue(2);
        // close() returns true, emits closed once, and saves the day count just as the OK button
        // does.
        QVERIFY(dialog->close());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(f.registry->readInt(nastaveni, u"dny"_s, -1), 2);
    }

    // ModalDrive runs the lambda on the modal window, which notes the focused widget and accepts
    // so the call returns. focusFontButton opens with the font button focused; a plain exec
    // afterwards starts at the day count.
    void fontButtonFocused()
    {
        Fixture f;
        auto dialog = f.makeDialog();
        QWidget* focused = nullptr;
        const auto noteFocusAndClose = [&](QWidget* modal) {
            focused = modal->focusWidget();
            qobject_cast<QDialog*>(modal)->accept();
        };
        {
            testsupport::ModalDrive drive(noteFocusAndClose);
            dialog->focusFontButton();
            VERIFY_MODAL_DRIVEN(drive);
        }
        QCOMPARE(focused, child<QPushButton>(*dialog, u"SpeedButton1"_s));

        // An ordinary opening starts at the day count again.
        focused = nullptr;
        {
            testsupport::ModalDrive drive(noteFocusAndClose);
            dialog->exec();
            VERIFY_MODAL_DRIVEN(drive);
        }
        QCOMPARE(focused, child<QSpinBox>(*dialog, u"dny"_s));
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
