// The print dialog: its pages and defaults, and what its commands hand on.

#include "PrintFixture.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompts.h"
#include "print/TTisk.h"
#include "print/TaxLogbook.h"
#include "support/FindChild.h"
#include "support/Mnemonics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

// Qt Test class: each private slot below is one test, and QtTest runs init before it and cleanup
// after it. Every test builds its own PrintFixture, ScriptedPrompts and TTisk, so no dialog state
// carries over from one test to the next.
class TestTTisk : public QObject
{
    Q_OBJECT

private:
    // Looks a child up by object name and widget type and returns null when none matches. Most
    // callers dereference the result at once, so a renamed widget crashes the test instead of
    // failing one check; only the checkbox loop guards the pointer with QVERIFY2.
    template <typename W> static W* get(QWidget& dialog, const QString& name)
    {
        return dialog.findChild<W*>(name);
    }

private slots:
    // Fixes the clock at 15 June 2026 for the whole test. The year lists' default of 2026, their
    // last item 2027 and the tax logbook's period 01.01.2026 – 31.12.2026 are all expected against
    // this date.
    void init() { m_fixed = std::make_unique<Clock::Fixed>(QDate(2026, 6, 15)); }
    // Drops the fixed clock after each test, so no test sees a date left over from the previous
    // one.
    void cleanup() { m_fixed.reset(); }

    // Covers the tab titles in order, the starting choice on each page, the labels of the shared
    // buttons and how the default button follows the page that is shown.
    void pagesControlsAndDefaults()
    {
        PrintFixture f;
        ScriptedPrompts prompts;
        TTisk dialog(f.data, prompts, f.dir.path());
        // The leading space is part of the expected title.
        QCOMPARE(dialog.windowTitle(), u" Tisk (parametry)"_s);
        auto* pages = get<QTabWidget>(dialog, u"PageControl1"_s);
        QStringList titles;
        for (int i = 0; i < pages->count(); ++i)
            titles << pages->tabText(i);
        QCOMPARE(titles, (QStringList{u"&Trasovník"_s, u"&Součty v Trasovník"_s, u"&Vozidla"_s,
                                      u"Nákupy &PHM"_s, u"Seznam ř&idičů"_s}));

        QVERIFY(get<QRadioButton>(dialog, u"TROneCar"_s)->isChecked());
        QCOMPARE(get<QRadioButton>(dialog, u"TROneCar"_s)->text(), u"Trasovník pro vo&zidlo"_s);
        QCOMPARE(get<QRadioButton>(dialog, u"TRAllCars"_s)->text(),
                 u"Trasovník pro vše&chna vozidla"_s);
        auto* car = get<QComboBox>(dialog, u"Car"_s);
        QCOMPARE(car->currentText(), QString());
        // No vehicle is preselected, yet the list holds three entries and the fixture's 1A2 3456
        // sits at index 1.
        QCOMPARE(car->count(), 3);
        QCOMPARE(car->itemText(1), u"1A2 3456"_s);
        // Each pair is an object name and its expected label. Every box must exist, carry that
        // label and start unchecked. Obdobi and PHMObdobi carry the same label but are separate
        // boxes.
        const QList<std::pair<QString, QString>> boxes{
            {u"NoPrintNull"_s, u"Netisknout prázdné"_s},
            {u"PrintTach"_s, u"Tisknout stav tachometru"_s},
            {u"NoPrivatPrint"_s, u"Netisknout soukromé jízdy"_s},
            {u"MonthNew"_s, u"Každý měsíc nová strana"_s},
            {u"Obdobi"_s, u"&Období od"_s},
            {u"CheckBox5"_s, u"Vytisknout &název"_s},
            {u"PHMObdobi"_s, u"&Období od"_s}};
        for (const auto& [name, text] : boxes) {
            auto* box = get<QCheckBox>(dialog, name);
            QVERIFY2(box, qPrintable(name));
            QCOMPARE(box->text(), text);
            QVERIFY(!box->isChecked());
        }
        // Rok and Rok2 are checked the same way: both are editable, run from 1990 to 2027 and show
        // 2026 under the fixed clock.
        for (const QString& name : {u"Rok"_s, u"Rok2"_s}) {
            auto* year = get<QComboBox>(dialog, name);
            QCOMPARE(year->currentText(), u"2026"_s);
            QVERIFY(year->isEditable());
            QCOMPARE(year->itemText(0), u"1990"_s);
            QCOMPARE(year->itemText(year->count() - 1), u"2027"_s);
        }
        QVERIFY(get<QRadioButton>(dialog, u"ResOneCar"_s)->isChecked());
        QCOMPARE(get<QRadioButton>(dialog, u"ResAllCars"_s)->text(), u"Pro vše&chna vozidla"_s);
        QVERIFY(get<QRadioButton>(dialog, u"AllCars"_s)->isChecked());
        QCOMPARE(get<QRadioButton>(dialog, u"FiremniCars"_s)->text(), u"Pouze &firemní vozidla"_s);
        QCOMPARE(get<QRadioButton>(dialog, u"SoukromaCars"_s)->text(),
                 u"Pouze s&oukromá vozidla"_s);
        // There is one print button per page, listed in page order: logbook, sums, vehicles, fuel
        // purchases, drivers. The preview buttons below follow the same order.
        for (const QString& name :
             {u"Button3"_s, u"Button11"_s, u"Button1"_s, u"Button7"_s, u"Button9"_s})
            QCOMPARE(get<QPushButton>(dialog, name)->text(), u"Tis&k"_s);
        for (const QString& name :
             {u"Button2"_s, u"Button12"_s, u"Button6"_s, u"Button8"_s, u"Button10"_s})
            QCOMPARE(get<QPushButton>(dialog, name)->text(), u"Ná&hled"_s);
        QCOMPARE(get<QPushButton>(dialog, u"pdfLogbook"_s)->text(), u"&Uložit PDF..."_s);
        QCOMPARE(get<QPushButton>(dialog, u"Button4"_s)->text(), u"N&astavení tiskárny"_s);
        QCOMPARE(get<QPushButton>(dialog, u"Button5"_s)->text(), u"Kon&ec"_s);
        // The default button belongs to the page shown. Switching to index 2, the vehicles page,
        // moves the default from Button3 to Button1.
        QVERIFY(get<QPushButton>(dialog, u"Button3"_s)->isDefault());
        pages->setCurrentIndex(2);
        QVERIFY(get<QPushButton>(dialog, u"Button1"_s)->isDefault());
        QVERIFY(!get<QPushButton>(dialog, u"Button3"_s)->isDefault());
    }

    // What the keyboard reaches at once is the tab bar, the page shown and the buttons below
    // the pages: on every page each Alt letter of those does one thing.
    void altLettersOfEveryPage()
    {
        PrintFixture f;
        ScriptedPrompts prompts;
        TTisk dialog(f.data, prompts, f.dir.path());
        auto* pages = get<QTabWidget>(dialog, u"PageControl1"_s);
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i) {
            // Every tab title must carry an Alt letter; an empty result fails and names the tab.
            const QString letter = mnemonicOf(pages->tabText(i));
            QVERIFY2(!letter.isEmpty(), qPrintable(pages->tabText(i)));
            // Each tab is kept as its letter, a colon and its title, so a clash message shows
            // which tab took the letter.
            tabs << letter + u": "_s + pages->tabText(i);
        }
        for (int page = 0; page < pages->count(); ++page) {
            // Switching pages changes which controls the keyboard reaches, so the dialog's letters
            // are collected again for every page.
            pages->setCurrentIndex(page);
            const QStringList letters = tabs + mnemonicsOf(dialog);
            QVERIFY2(clashes(letters).isEmpty(),
                     qPrintable(QString::number(page) + u": "_s + clashes(letters).join(u", ")));
            // The page's own controls are counted, not only the tabs and the buttons below.
            QVERIFY2(letters.size() > tabs.size() + 2, qPrintable(letters.join(u", ")));
        }
    }

    // With MonthNew checked, one preview is made per month that has trips. Trips fall in February
    // and May only, so two reports arrive and the prompts name months 2 and 5.
    void logbookPreviewMonthByMonth()
    {
        PrintFixture f;
        f.addTrips({{QDate(2026, 2, 10), u"Brno – Praha"_s},
                    {QDate(2026, 5, 1), u"Brno"_s},
                    {QDate(2026, 5, 2), u"Praha – Brno"_s}});
        // The user's own filter and current trip.
        f.data.Tab.setFilter(u"Misto='Brno*'"_s);
        f.data.Tab.setFiltered(true);
        f.data.Tab.last();
        // The snapshot is taken before the dialog exists and is compared both while the dialog is
        // open and after it closes.
        const TableState before = TableState::of(f.data.Tab);
        ScriptedPrompts prompts;
        RecordingSink sink;
        TTisk dialog(f.data, prompts, f.dir.path());
        dialog.setReportSink(&sink);
        get<QComboBox>(dialog, u"Car"_s)->setCurrentText(u"1A2 3456"_s);
        get<QCheckBox>(dialog, u"MonthNew"_s)->setChecked(true);
        get<QCheckBox>(dialog, u"NoPrintNull"_s)->setChecked(true);
        get<QCheckBox>(dialog, u"PrintTach"_s)->setChecked(true);
        // Button2 is the logbook preview.
        get<QPushButton>(dialog, u"Button2"_s)->click();
        QCOMPARE(prompts.texts(), (QStringList{u"Náhled (měsíc č.2)"_s, u"Náhled (měsíc č.5)"_s}));
        QCOMPARE(sink.reports.size(), 2);
        QCOMPARE(columnOf(sink.reports[0], u"route"), QStringList{u"Brno – Praha"_s});
        // The trip that the user's filter hides is printed all the same.
        QCOMPARE(columnOf(sink.reports[1], u"route"), (QStringList{u"Brno"_s, u"Praha – Brno"_s}));
        // The second report is May's, so its month label reads Květen.
        QCOMPARE(sink.reports[1].layout.label(u"month")->text, u"Květen"_s);
        // With PrintTach checked, the remark column is headed by the odometer reading.
        QCOMPARE(sink.reports[1].layout.column(u"remark")->header, u"Tachometr po"_s);
        // The logbook stays as the user left it, while the dialog is open and after.
        QCOMPARE(TableState::of(f.data.Tab), before);
        // Button5 (Konec) closes the dialog; the logbook must still match the snapshot afterwards.
        get<QPushButton>(dialog, u"Button5"_s)->click();
        QCOMPARE(TableState::of(f.data.Tab), before);
    }

    // Each faulty command shows its own message and no report reaches the sink. Button3 and
    // Button11 have no vehicle to work with, Button7 finds no fuel purchases file open, and the
    // last Button3 has a vehicle but a year of 2028, past the list's last year 2027.
    void messagesOfThePages()
    {
        PrintFixture f;
        ScriptedPrompts prompts;
        RecordingSink sink;
        TTisk dialog(f.data, prompts, f.dir.path());
        dialog.setReportSink(&sink);
        get<QPushButton>(dialog, u"Button3"_s)->click();
        get<QPushButton>(dialog, u"Button11"_s)->click();
        get<QPushButton>(dialog, u"Button7"_s)->click();
        get<QComboBox>(dialog, u"Car"_s)->setCurrentText(u"1A2 3456"_s);
        get<QComboBox>(dialog, u"Rok"_s)->setCurrentText(u"2028"_s);
        get<QPushButton>(dialog, u"Button3"_s)->click();
        QCOMPARE(prompts.texts(),
                 (QStringList{u"Vozidlo je nutný parametr pro tisk !!!"_s,
                              u"Vozidlo je nutný parametr !"_s,
                              u"Soubor s nákupy PHM není otevřen !"_s, u"Nesprávný rok !"_s}));
        // None of the four commands got as far as the sink.
        QVERIFY(sink.reports.isEmpty());
    }

    void sumsVehiclesAndDrivers()
    {
        PrintFixture f;
        // The fixture trip is for 1A2 3456 in March; its two numbers return below as March's km
        // and the year's total.
        f.addTrips({{QDate(2026, 3, 10), u"Brno – Praha"_s, u"1A2 3456"_s, 100.0, 250.0}});
        // The vehicles' window shows the company's vehicles only, the first one current.
        f.data.Cars.setFilter(u"Vlastnictvi='Firemní'"_s);
        f.data.Cars.setFiltered(true);
        const TableState before = TableState::of(f.data.Cars);
        // The filter leaves one company vehicle visible out of the three in the lists.
        QCOMPARE(before.recordCount, 1);
        ScriptedPrompts prompts;
        RecordingSink sink;
        TTisk dialog(f.data, prompts, f.dir.path());
        // The lists offer every vehicle all the same.
        QCOMPARE(get<QComboBox>(dialog, u"ResCar"_s)->count(), 3);
        dialog.setReportSink(&sink);
        // Choosing all vehicles means the sums need no vehicle, so no message is expected.
        get<QRadioButton>(dialog, u"ResAllCars"_s)->setChecked(true);
        get<QPushButton>(dialog, u"Button12"_s)->click();
        // Numbers are printed with a decimal comma: km to one decimal place, the year's total to
        // two.
        QCOMPARE(sink.reports.last().layout.labelByTag(11)->text, u"100,0"_s);  // March, km
        QCOMPARE(sink.reports.last().layout.labelByTag(65)->text, u"250,00"_s); // the year
        // Only private vehicles are listed, and 2B3 4567 is the only one. The user's Cars filter
        // shows company vehicles only, so the report does not follow that filter.
        get<QRadioButton>(dialog, u"SoukromaCars"_s)->setChecked(true);
        get<QPushButton>(dialog, u"Button1"_s)->click();
        QCOMPARE(columnOf(sink.reports.last(), u"spz"), QStringList{u"2B3 4567"_s});
        QCOMPARE(TableState::of(f.data.Cars), before);
        // Button10 previews the drivers list, whose report layout is TRepRidici.
        get<QPushButton>(dialog, u"Button10"_s)->click();
        QCOMPARE(sink.reports.last().layout.name, u"TRepRidici"_s);
        // None of the three commands raised a prompt.
        QCOMPARE(prompts.texts(), QStringList());
        // Closing by reject instead of Konec must leave the vehicle table as the user had it, too.
        dialog.reject();
        QCOMPARE(TableState::of(f.data.Cars), before);
    }

    // "Tisk" paints on the printer that the set-up chose; here one that prints to a file.
    void printsOnThePrinter()
    {
        // The check reads the printed PDF back as text, which needs pdftotext; without it the test
        // is skipped.
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        PrintFixture f;
        ScriptedPrompts prompts;
        // A high-resolution printer that writes a PDF file is handed to the dialog in place of a
        // real device.
        QPrinter printer(QPrinter::HighResolution);
        const QString path = f.dir.filePath(u"tiskarna.pdf"_s);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        TTisk dialog(f.data, prompts, f.dir.path(), &printer);
        // Button9 prints the drivers list straight on the given printer, without any prompt.
        get<QPushButton>(dialog, u"Button9"_s)->click();
        QCOMPARE(prompts.texts(), QStringList());
        QProcess text;
        // "-" sends the text to standard output, and "-enc UTF-8" keeps Czech letters intact for
        // fromUtf8.
        text.start(QStandardPaths::findExecutable(u"pdftotext"_s),
                   {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
        QVERIFY(text.waitForFinished(60000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(shown.contains(u"Seznam řidičů"_s), qPrintable(shown));
        QVERIFY(shown.contains(u"Jiří Šťastný"_s));
        // QPrinter starts in portrait, so landscape here means the drivers list set the
        // orientation itself.
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    }

    // Saving as PDF asks for a file through a SaveFile prompt filtered to PDF and writes a file
    // that starts with the PDF signature. Cancelling the prompt writes nothing.
    void savesAsPdf()
    {
        PrintFixture f;
        f.addTrips({{QDate(2026, 3, 10), u"Brno – Praha"_s}});
        ScriptedPrompts prompts;
        const QString path = f.dir.filePath(u"kniha.pdf"_s);
        // The answer is queued before the click, because the prompt is answered from the script
        // when the dialog asks.
        prompts.answer(path);
        TTisk dialog(f.data, prompts, f.dir.path());
        get<QComboBox>(dialog, u"Car"_s)->setCurrentText(u"1A2 3456"_s);
        get<QPushButton>(dialog, u"pdfLogbook"_s)->click();
        QCOMPARE(prompts.shown().size(), 1);
        QCOMPARE(prompts.shown()[0].kind, ScriptedPrompts::Kind::SaveFile);
        QCOMPARE(prompts.shown()[0].file.filter, u"PDF (*.pdf)"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");

        // Cancelled: nothing is written.
        prompts.answer(QVariant());
        // The first file is removed so that its absence after the cancelled save shows nothing was
        // written.
        QVERIFY(QFile::remove(path));
        get<QPushButton>(dialog, u"pdfLogbook"_s)->click();
        QVERIFY(!QFile::exists(path));
    }

    // "Kniha jízd pro finanční úřad" on the logbook page: the firm comes from the settings
    // and goes back there when printing; the plain logbook's choices are off meanwhile.
    void taxLogbookOnTheLogbookPage()
    {
        PrintFixture f;
        f.addTrips({{QDate(2026, 3, 10), u"Brno – Praha"_s},
                    {QDate(2026, 4, 2), u"Praha – Brno"_s, u"2B3 4567"_s}});
        // The settings live in a separate temporary directory of their own, away from the
        // fixture's data folder.
        QTemporaryDir settings;
        Registry registry(settings.filePath(u"nastaveni.ini"_s));
        // The firm is stored with an empty address; the address is filled in only on the form
        // before printing.
        FirmDetails{u"Šťastný a syn"_s, u"12345678"_s, {}}.save(registry);
        ScriptedPrompts prompts;
        RecordingSink sink;
        TTisk dialog(f.data, prompts, f.dir.path());
        // The firm fields read below already show the stored name and IČO once the registry is
        // set.
        dialog.setRegistry(&registry);
        dialog.setReportSink(&sink);
        auto* tax = get<QCheckBox>(dialog, u"TaxLogbook"_s);
        QCOMPARE(tax->text(), u"Kniha jízd pro &finanční úřad"_s);
        QVERIFY(!tax->isChecked());
        auto* name = get<QLineEdit>(dialog, u"FirmaNazev"_s);
        auto* ico = get<QLineEdit>(dialog, u"FirmaICO"_s);
        auto* address = get<QLineEdit>(dialog, u"FirmaAdresa"_s);
        QCOMPARE(name->text(), u"Šťastný a syn"_s);
        QCOMPARE(ico->text(), u"12345678"_s);
        QCOMPARE(address->text(), QString());
        // The firm fields stay disabled until the tax logbook is chosen, while the plain logbook's
        // boxes stay enabled.
        QVERIFY(!name->isEnabled());
        QVERIFY(get<QCheckBox>(dialog, u"MonthNew"_s)->isEnabled());
        tax->setChecked(true);
        for (QLineEdit* field : {name, ico, address})
            QVERIFY(field->isEnabled());
        for (const QString& plain :
             {u"NoPrintNull"_s, u"PrintTach"_s, u"NoPrivatPrint"_s, u"MonthNew"_s, u"CheckBox5"_s})
            QVERIFY2(!get<QCheckBox>(dialog, plain)->isEnabled(), qPrintable(plain));

        // A vehicle is needed, as for the logbook.
        get<QPushButton>(dialog, u"Button3"_s)->click();
        QCOMPARE(prompts.texts(), QStringList{u"Vozidlo je nutný parametr pro tisk !!!"_s});
        QVERIFY(sink.pageReports.isEmpty());

        address->setText(u"Údolní 5, Brno"_s);
        // With all vehicles chosen, the missing vehicle no longer stops the print.
        get<QRadioButton>(dialog, u"TRAllCars"_s)->setChecked(true);
        get<QPushButton>(dialog, u"Button2"_s)->click();
        // The tax logbook arrives as a paged report, not among the plain reports.
        QCOMPARE(sink.pageReports.size(), 1);
        QVERIFY(sink.reports.isEmpty());
        const QList<report::Page>& pages = sink.pageReports[0].pages;
        // Every vehicle on a page of its own.
        QCOMPARE(pages.size(), 2);
        // Each placed text's lines are joined with spaces, so a text broken over lines still
        // matches one expected string.
        QStringList first;
        for (const report::PlacedText& text : pages[0].texts)
            first << text.lines.join(u' ');
        QVERIFY2(first.contains(u"Firma: Šťastný a syn, IČO: 12345678, Adresa: Údolní 5, Brno"_s),
                 qPrintable(first.join(u" | ")));
        // No period is chosen, so the logbook covers the whole year of the fixed date.
        QVERIFY(first.contains(u"Období: 01.01.2026 – 31.12.2026"_s));
        QVERIFY(first.contains(u"Strana 1 z 2"_s));
        QVERIFY(first.contains(u"Brno – Praha"_s));
        // The firm as printed is kept for the next time.
        QCOMPARE(FirmDetails::load(registry).address, u"Údolní 5, Brno"_s);

        // A period, checked as every period is.
        get<QCheckBox>(dialog, u"Obdobi"_s)->setChecked(true);
        // Dates are typed as d.M.yyyy; the message repeats them as dd.MM.yyyy. A start after the
        // end stops the print.
        get<QLineEdit>(dialog, u"DateEdit1"_s)->setText(u"1.4.2026"_s);
        get<QLineEdit>(dialog, u"DateEdit2"_s)->setText(u"1.3.2026"_s);
        get<QPushButton>(dialog, u"Button3"_s)->click();
        QCOMPARE(prompts.texts().last(),
                 u"Chyba filtru (začátek 01.04.2026 je až po konci 01.03.2026)"_s);
        // The refused period added no paged report.
        QCOMPARE(sink.pageReports.size(), 1);

        // Without the choice the page prints the logbook again.
        tax->setChecked(false);
        QVERIFY(get<QCheckBox>(dialog, u"MonthNew"_s)->isEnabled());
        QVERIFY(!name->isEnabled());
        // The faulty period is switched off so that the plain logbook can print.
        get<QCheckBox>(dialog, u"Obdobi"_s)->setChecked(false);
        get<QPushButton>(dialog, u"Button3"_s)->click();
        // The plain print lands among the reports, and the paged reports keep their single entry.
        QCOMPARE(sink.reports.size(), 1);
        QCOMPARE(sink.pageReports.size(), 1);
    }

    // The same PDF button saves the tax logbook once it is chosen. Its text is checked only when
    // pdftotext is present; otherwise the test ends after the PDF signature check.
    void taxLogbookAsPdf()
    {
        PrintFixture f;
        f.addTrips({{QDate(2026, 3, 10), u"Brno – Praha"_s}});
        ScriptedPrompts prompts;
        const QString path = f.dir.filePath(u"kniha-fu.pdf"_s);
        prompts.answer(path);
        TTisk dialog(f.data, prompts, f.dir.path());
        get<QCheckBox>(dialog, u"TaxLogbook"_s)->setChecked(true);
        get<QComboBox>(dialog, u"Car"_s)->setCurrentText(u"1A2 3456"_s);
        get<QPushButton>(dialog, u"pdfLogbook"_s)->click();
        QCOMPARE(prompts.shown().size(), 1);
        QCOMPARE(prompts.shown()[0].kind, ScriptedPrompts::Kind::SaveFile);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
        if (pdftotext.isEmpty())
            return;
        QProcess text;
        text.start(pdftotext, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
        QVERIFY(text.waitForFinished(60000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(shown.contains(u"Kniha jízd"_s), qPrintable(shown));
        QVERIFY(shown.contains(u"Podpis řidiče"_s));
    }

private:
    // Set in init and cleared in cleanup, so the fixed date holds for exactly one test.
    std::unique_ptr<Clock::Fixed> m_fixed;
};

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTTisk)
#include "tst_ttisk.moc"
