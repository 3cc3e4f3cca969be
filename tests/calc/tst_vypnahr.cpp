// The compensation calculator dialog, driven with keys and clicks offscreen.

#include "calc/CompensationFixture.h"
#include "calc/TVypNahr.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace calctest;

namespace {

// Tests drive the TVypNahr dialog offscreen through its named child widgets, typing keys and
// clicking buttons as a user would. Each test checks the outcome against the fixture's calculator
// inputs and the edited trip's "Sazba" field. Every test builds a fresh Calculator and shows it
// when focus and key events are needed. The tests expect the rate to be consumption / 100 * price
// + basic rate, so the default inputs give 8 / 100 * 25 + 4.2 = 6.2. implausible is the exact
// message expected when OK refuses a result.
const QString implausible = u"Pravděpodobně jste špatně zadal některou hodnotu."_s;

// The calculator over a fixture whose trip is being edited, with the inputs 8.0 / 25.00 / 4.20.
class Calculator
{
public:
    // f is declared before dialog, so the fixture exists when the dialog is built from its rules;
    // swapping the two fields would hand the dialog unconstructed rules.
    Calculator() : dialog(f.rules)
    {
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s);
        // The trip uses the car added just above, so the dialog shows that car's plate "1A2 3456".
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        // Sazba 3.0 is the value tests expect to find unchanged whenever the dialog is left
        // without an accepted result.
        f.setTrip({{u"Sazba", 3.0}});
        f.rules.calculatorInputs() = {8.0, 25.0, 4.2};
    }

    // False means the window never became active; key clicks and focus checks would then go
    // nowhere, so callers wrap this in QVERIFY.
    bool open()
    {
        dialog.show();
        return QTest::qWaitForWindowActive(&dialog);
    }

    // findChild matches by object name and returns null when no child has it; controls() proves
    // each name exists, so other tests dereference the result directly.
    QLineEdit* edit(const QString& name) const { return dialog.findChild<QLineEdit*>(name); }
    QPushButton* button(const QString& name) const { return dialog.findChild<QPushButton*>(name); }

    // Replaces the field's text by typing, as a user does.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* field = edit(name);
        // Focus goes here first so that a later Tab leaves this field, which is what triggers the
        // recompute.
        field->setFocus();
        // Without the selection the keys would be appended to the old text instead of replacing
        // it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    Fixture f;
    TVypNahr dialog;
};

} // namespace

class TestVypNahr : public QObject
{
    Q_OBJECT

private slots:
    // Checks the fixed layout: title, label texts, field names, tooltips and button captions.
    void controls()
    {
        Calculator c;
        QCOMPARE(c.dialog.windowTitle(), u" Výpočet náhrady na 1 km"_s);
        QVERIFY(c.dialog.findChild<QLabel*>(u"DBText1"_s));
        for (const auto name : {u"PrumSpot", u"PrumCena", u"ZaklNahr", u"CurrencyEdit1"})
            QVERIFY2(c.edit(QString::fromUtf16(name)), qPrintable(QString::fromUtf16(name)));
        QCOMPARE(c.edit(u"PrumSpot"_s)->toolTip(),
                 u"Vychází se z průměrné spotřeby vypočtené z \núdajů uvedených v technickém "
                 u"průkazu vozidla."_s);
        QCOMPARE(c.edit(u"ZaklNahr"_s)->toolTip(),
                 u"Při použití PŘÍVĚSNÉHO VOZÍKU se \nnáhrada zvyšuje o 15 %."_s);

        QStringList labels;
        // Label texts are gathered without regard to order, and each expected text only has to be
        // among them.
        for (const QLabel* label : c.dialog.findChildren<QLabel*>())
            labels << label->text();
        for (const QString& text :
             {u"Pro vozidlo"_s, u"Průměrná spotřeba PHM"_s, u"/ 100 km"_s, u"Průměrná cena PHM"_s,
              u"/l"_s, u"Základní náhrada"_s, u"Náhrada na 1 km"_s, u"Kč"_s})
            QVERIFY2(labels.contains(text), qPrintable(text));

        QStringList buttons;
        for (const QPushButton* b : c.dialog.findChildren<QPushButton*>())
            buttons << b->text();
        // Sorting removes any dependence on child creation order; '&' sorts before '.', which
        // sorts before 'Z', and the two "..." buttons are the editor buttons used in
        // editorButtons().
        buttons.sort();
        QCOMPARE(buttons, (QStringList{u"&OK"_s, u"..."_s, u"..."_s, u"Zpět"_s}));
    }

    void showsTheTripAndTheInputs()
    {
        Calculator c;
        c.f.rules.calculatorInputs() = {7.45, 24.9, 4.83};
        // setRate fills only the result field, shown with three decimals as "6,200".
        c.dialog.setRate(6.2);
        QVERIFY(c.open());
        QCOMPARE(c.dialog.findChild<QLabel*>(u"DBText1"_s)->text(), u"1A2 3456"_s);
        QCOMPARE(c.edit(u"PrumSpot"_s)->text(), u"7,5"_s); // shown with one decimal ...
        QCOMPARE(c.edit(u"PrumCena"_s)->text(), u"24,90"_s);
        QCOMPARE(c.edit(u"ZaklNahr"_s)->text(), u"4,83"_s);
        QCOMPARE(c.edit(u"CurrencyEdit1"_s)->text(), u"6,200"_s);

        // ... but an input left untouched keeps its value unrounded.
        QTest::keyClick(c.edit(u"PrumSpot"_s), Qt::Key_Tab);
        // 7.45 / 100 * 24.9 + 4.83 = 6.68505, whereas the shown 7.5 would give 6.6975, so the
        // compare tells the stored value from the displayed one.
        QCOMPARE(c.dialog.rate(), 7.45 / 100 * 24.9 + 4.83);
    }

    // Rows give the field, the text typed into it, and the text it shows after leaving, with a
    // comma and that field's number of decimals.
    void leavingAnInputRecomputes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("consumption with a point") << u"PrumSpot"_s << u"8.0"_s << u"8,0"_s;
        QTest::newRow("price with a comma") << u"PrumCena"_s << u"25,00"_s << u"25,00"_s;
        QTest::newRow("basic rate") << u"ZaklNahr"_s << u"4.2"_s << u"4,20"_s;
    }

    void leavingAnInputRecomputes()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Calculator c;
        // The field starts wrong; typing the right value and leaving gives 6.200.
        CalculatorInputs& inputs = c.f.rules.calculatorInputs();
        (field == u"PrumSpot"   ? inputs.consumption
         : field == u"PrumCena" ? inputs.price
                                : inputs.basicRate) = 1.0;
        // Each row first sets only its own field to 1.0, so the 6.2 result can come back only
        // through the typed value.
        QVERIFY(c.open());

        c.type(field, typed);
        // The result is recomputed on leaving the field, not while typing.
        QVERIFY(c.edit(u"CurrencyEdit1"_s)->text() != u"6,200"_s); // nothing until leaving
        QTest::keyClick(c.edit(field), Qt::Key_Tab);

        QCOMPARE(c.edit(field)->text(), shown);
        QCOMPARE(c.edit(u"CurrencyEdit1"_s)->text(), u"6,200"_s);
        // 8.0 / 100 * 25.0 + 4.2 = 6.2, matching the "6,200" shown.
        QCOMPARE(c.dialog.rate(), 8.0 / 100 * 25.0 + 4.2);
        // Leaving a field writes all three inputs back into the rules, not just the edited one.
        QCOMPARE(inputs.consumption, 8.0);
        QCOMPARE(inputs.price, 25.0);
        QCOMPARE(inputs.basicRate, 4.2);
        QCOMPARE(c.f.Tab.field(u"Sazba").asFloat(), 3.0); // only OK writes the trip
    }

    // Return steps focus through the inputs in order; keypad Enter on the result field then moves
    // focus to OK without pressing it, so the dialog stays open and no message appears.
    void enterMovesToTheNextControl()
    {
        Calculator c;
        QVERIFY(c.open());
        c.edit(u"PrumSpot"_s)->setFocus();
        for (const auto next : {u"PrumCena", u"ZaklNahr", u"CurrencyEdit1"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), c.edit(QString::fromUtf16(next)));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), c.button(u"okButton"_s));
        QVERIFY(c.dialog.isVisible());
        QCOMPARE(c.f.prompts.shown().size(), 0);
    }

    // A point becomes a comma, minus signs and letters are dropped, and a second separator is
    // dropped too, so "1.2.3" reads "1,23"; leaving the field shows one decimal, "1,2", and empty
    // text reads as 0, "0,0".
    void typedCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("point") << u"1.25"_s << u"1,25"_s << u"1,3"_s;
        QTest::newRow("comma") << u"1,25"_s << u"1,25"_s << u"1,3"_s;
        QTest::newRow("minus refused") << u"-3"_s << u"3"_s << u"3,0"_s;
        QTest::newRow("letters refused") << u"a7b"_s << u"7"_s << u"7,0"_s;
        QTest::newRow("one comma only") << u"1.2.3"_s << u"1,23"_s << u"1,2"_s;
        QTest::newRow("nothing reads 0") << u""_s << u""_s << u"0,0"_s;
    }

    void typedCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Calculator c;
        QVERIFY(c.open());
        c.type(u"PrumSpot"_s, typed);
        // keyClicks with empty text sends no key and leaves the old value selected, so it must be
        // removed explicitly.
        if (typed.isEmpty())
            QTest::keyClick(c.edit(u"PrumSpot"_s), Qt::Key_Delete); // clears the selection
        QCOMPARE(c.edit(u"PrumSpot"_s)->text(), text);
        QTest::keyClick(c.edit(u"PrumSpot"_s), Qt::Key_Tab);
        QCOMPARE(c.edit(u"PrumSpot"_s)->text(), shown);
    }

    // The rows bound the accepted result: 15.000 passes, 15.001 and 0 are refused, and a refused
    // row leaves Sazba at 3.0.
    void okTakesOverOnlyAPlausibleResult_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("rate");
        QTest::newRow("15.000") << u"15,000"_s << true << 15.0;
        QTest::newRow("15.001") << u"15.001"_s << false << 3.0;
        QTest::newRow("0") << u"0"_s << false << 3.0;
        QTest::newRow("6.2") << u"6,2"_s << true << 6.2;
    }

    void okTakesOverOnlyAPlausibleResult()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, rate);
        Calculator c;
        QVERIFY(c.open());
        c.type(u"CurrencyEdit1"_s, typed);
        QTest::mouseClick(c.button(u"okButton"_s), Qt::LeftButton);

        QCOMPARE(c.f.Tab.field(u"Sazba").asFloat(), rate);
        // An accepted result closes the dialog; a refused one keeps it open.
        QCOMPARE(c.dialog.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(c.dialog.result(), int(QDialog::Accepted));
            QCOMPARE(c.f.prompts.shown().size(), 0);
        } else {
            // A refusal shows exactly one plain message, and it is the implausible text.
            QCOMPARE(c.f.prompts.texts(ScriptedPrompts::Kind::PlainMessage),
                     QStringList{implausible});
        }
    }

    void okKeepsAnUntouchedResultUnrounded()
    {
        Calculator c;
        c.dialog.setRate(6.0675);
        QVERIFY(c.open());
        // Only "6,06" is compared, so the check does not depend on how the third decimal of 6.0675
        // is displayed.
        QCOMPARE(c.edit(u"CurrencyEdit1"_s)->text().left(4), u"6,06"_s);
        c.button(u"okButton"_s)->click();
        // Plain == replaces QCOMPARE, which compares doubles fuzzily; OK must store 6.0675
        // exactly, not the displayed value.
        QVERIFY(c.f.Tab.field(u"Sazba").asFloat() == 6.0675);
        QVERIFY(!c.dialog.isVisible());
    }

    void okTakesWhatIsTypedWhereTheFocusIs()
    {
        // OK pressed while the focus stays in an input: the typed value counts.
        Calculator c;
        c.dialog.setRate(6.2);
        QVERIFY(c.open());
        c.type(u"PrumSpot"_s, u"10"_s);
        c.button(u"okButton"_s)->click();
        // OK first takes the typed 10 from the focused field: 10 / 100 * 25 + 4.2 = 6.7 is written
        // to the trip.
        QCOMPARE(c.f.Tab.field(u"Sazba").asFloat(), 10.0 / 100 * 25.0 + 4.2);
        // The typed consumption also reaches the rules, as it would have on Tab.
        QCOMPARE(c.f.rules.calculatorInputs().consumption, 10.0);
    }

    void backWritesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Zpět") << false;
        QTest::newRow("Esc") << true;
    }

    // The Zpět button and Esc both reject the dialog, even after a result was typed; nothing is
    // written and no message is shown.
    void backWritesNothing()
    {
        QFETCH(bool, escape);
        Calculator c;
        QVERIFY(c.open());
        c.type(u"CurrencyEdit1"_s, u"6,5"_s);
        if (escape)
            QTest::keyClick(&c.dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(c.button(u"backButton"_s), Qt::LeftButton);

        QVERIFY(!c.dialog.isVisible());
        QCOMPARE(c.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(c.f.Tab.field(u"Sazba").asFloat(), 3.0);
        QCOMPARE(c.f.prompts.shown().size(), 0);
    }

    void editorButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("editor");
        QTest::newRow("beside the price") << u"fuelPriceEditorButton"_s << u"fuel"_s;
        QTest::newRow("beside the basic rate") << u"basicRateEditorButton"_s << u"basic"_s;
    }

    // Each button opens exactly its named editor; the result field keeps "6,200" and the dialog
    // stays open.
    void editorButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, editor);
        Calculator c;
        c.dialog.setRate(6.2);
        QVERIFY(c.open());
        QTest::mouseClick(c.button(button), Qt::LeftButton);
        QCOMPARE(c.f.editors.opened, QStringList{editor});
        QCOMPARE(c.edit(u"CurrencyEdit1"_s)->text(), u"6,200"_s);
        QVERIFY(c.dialog.isVisible());
    }

    // Inputs written back on leaving a field outlive hiding the dialog; the untouched price shows
    // the fixture's 25,00 again.
    void inputsKeptBetweenShowings()
    {
        Calculator c;
        QVERIFY(c.open());
        c.type(u"PrumSpot"_s, u"9"_s);
        QTest::keyClick(c.edit(u"PrumSpot"_s), Qt::Key_Tab);
        QTest::keyClick(&c.dialog, Qt::Key_Escape);
        QVERIFY(!c.dialog.isVisible());

        QVERIFY(c.open());
        QCOMPARE(c.edit(u"PrumSpot"_s)->text(), u"9,0"_s);
        QCOMPARE(c.edit(u"PrumCena"_s)->text(), u"25,00"_s);
    }

    void showsWhatTheRateRuleUsed()
    {
        Calculator c;
        // The trailer flag is set on the trip before the rules compute the rate.
        c.f.Tab.field(u"Prives").setAsBoolean(true);
        const double rate = c.f.rules.VypocitejNahraduNa1km();
        c.dialog.setRate(rate);
        QVERIFY(c.open());
        QCOMPARE(c.edit(u"PrumSpot"_s)->text(), u"7,5"_s);
        QCOMPARE(c.edit(u"PrumCena"_s)->text(), u"24,90"_s);
        QCOMPARE(c.edit(u"ZaklNahr"_s)->text(), u"4,83"_s);
        // 7.5 / 100 * 24.9 + 4.83 = 6.6975, the rate implied by the values just shown.
        QCOMPARE(c.dialog.rate(), 6.6975);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestVypNahr)
#include "tst_vypnahr.moc"
