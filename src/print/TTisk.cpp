/*
 * A print dialog with one tab per report, each giving print, preview and save-as-PDF buttons. Each
 * button goes to a run* method that reads that tab's controls into a request and wraps the
 * matching PrintCommands call in a Command lambda. run() then picks where the output goes: a
 * PdfSink on a file the user chooses, the test sink when one is set, or a PrinterSink on the given
 * printer or on one the dialog makes itself. The logbook tab switches to the tax-office logbook
 * when TaxLogbook is checked, and its firm fields are loaded from and saved to the Registry. The
 * tabs must be built before makeDefault and FormCreate run, because both use their widgets.
 */
#include "print/TTisk.h"

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/YearRange.h"
#include "print/PdfSink.h"
#include "print/PrinterSink.h"
#include "print/TaxLogbook.h"
#include "widgets/Named.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

QComboBox* yearBox(const QString& name)
{
    // Editable, so a year outside the list can be typed; NoInsert keeps typed years out of the
    // list.
    auto* box = named<QComboBox>(name);
    box->setEditable(true);
    box->addItems(years::choices());
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLineEdit* dateBox(const QString& name)
{
    // A plain text field, not a date widget: its text goes into the request unchanged, and the
    // placeholder only shows the expected day.month.year form.
    auto* box = named<QLineEdit>(name);
    box->setPlaceholderText(u"d.m.rrrr"_s);
    box->setMaximumWidth(110);
    return box;
}

// A drop-down of the registration numbers of every vehicle (the same ones the commands look
// the vehicle up among), empty at first.
QComboBox* vehicleBox(const QString& name, const DataSet& cars)
{
    auto* box = named<QComboBox>(name);
    // The empty first item means no vehicle is chosen when the dialog opens.
    box->addItem(QString());
    const DataSet::Rows rows = cars.all();
    const int spz = cars.fieldIndex(car::SPZ);
    for (int row = 0; row < rows.size(); ++row) {
        const QString text = rows.text(row, spz);
        // Rows with an empty registration are skipped; duplicate registrations are not merged.
        if (!text.isEmpty())
            box->addItem(text);
    }
    return box;
}

QWidget* withLabel(const QString& caption, QWidget* field)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    // The buddy makes the caption's Alt letter (the "&" in "&Rok") move focus to the field.
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addStretch();
    return row;
}

} // namespace

// The tabs are built first, since makeDefault and FormCreate use the buttons and year boxes the
// build functions create.
TTisk::TTisk(DataModule& data, Prompts& prompts, const QString& startUpDirectory, QPrinter* printer,
             QWidget* parent)
    : QDialog(parent), m_data(data), m_prompts(prompts), m_startUpDirectory(startUpDirectory),
      m_printer(printer), m_commands(data, prompts)
{
    setObjectName(u"Tisk"_s);
    setWindowTitle(u" Tisk (parametry)"_s);

    PageControl1 = named<QTabWidget>(u"PageControl1"_s);
    PageControl1->addTab(buildLogbookPage(), u"&Trasovník"_s);
    PageControl1->addTab(buildSumsPage(), u"&Součty v Trasovník"_s);
    PageControl1->addTab(buildCarsPage(), u"&Vozidla"_s);
    PageControl1->addTab(buildFuelPage(), u"Nákupy &PHM"_s);
    PageControl1->addTab(buildDriversPage(), u"Seznam ř&idičů"_s);
    // Enter prints the report of whichever tab is shown; commandRow keeps its button list in tab
    // order so the index lines up.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TTisk::makeDefault);
    // The tabs' Alt letters (t, s, v, p, i), the buttons' of every page (k, h, u) and those
    // below the pages (a, e) are not used again on any page.
    // Every page's tab is visible at once; the dialog is as wide as they need.
    PageControl1->tabBar()->setUsesScrollButtons(false);

    auto* setup = named<QPushButton>(u"Button4"_s, u"N&astavení tiskárny"_s);
    auto* close = named<QPushButton>(u"Button5"_s, u"Kon&ec"_s);
    // With auto-default off, a focused set-up or close button does not take Enter away from the
    // current tab's Tisk.
    setup->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(setup, &QPushButton::clicked, this, &TTisk::Button4Click);
    connect(close, &QPushButton::clicked, this, &TTisk::Button5Click);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(setup);
    bottom->addStretch();
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);
    // currentChanged does not fire for the tab shown first, so the first tab's default is set here
    // by hand.
    makeDefault(0);
    FormCreate();
}

TTisk::~TTisk()
{
    // Only the printer run() created is deleted; one passed to the constructor is not owned.
    // Deleting null does nothing.
    delete m_ownPrinter;
}

void TTisk::FormCreate()
{
    // Every opening starts with this year; the lists offer 1990 to next year.
    const QString year = QString::number(Clock::today().year());
    Rok->setCurrentText(year);
    Rok2->setCurrentText(year);
}

QWidget* TTisk::commandRow(QPushButton* print, QPushButton* preview, const QString& pdfName)
{
    // Like the other page buttons, this one is not an auto-default button, so Enter stays on Tisk.
    auto* pdf = named<QPushButton>(pdfName, u"&Uložit PDF..."_s);
    pdf->setAutoDefault(false);
    preview->setAutoDefault(false);
    connect(pdf, &QPushButton::clicked, this, &TTisk::savePdf);
    // The build functions are called in addTab order, so index i of m_printButtons is the Tisk
    // button of tab i; makeDefault depends on this.
    m_printButtons << print;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(print);
    layout->addWidget(preview);
    layout->addWidget(pdf);
    return row;
}

// With page 2, only m_printButtons[2] becomes the default button and the others are cleared. An
// index outside the list clears them all.
void TTisk::makeDefault(int page)
{
    // "Tisk" of the page shown is the default button (Enter).
    for (qsizetype i = 0; i < m_printButtons.size(); ++i)
        m_printButtons[i]->setDefault(i == page);
}

QWidget* TTisk::buildLogbookPage()
{
    TROneCar = named<QRadioButton>(u"TROneCar"_s, u"Trasovník pro vo&zidlo"_s);
    TROneCar->setChecked(true);
    Car = vehicleBox(u"Car"_s, m_data.Cars);
    TRAllCars = named<QRadioButton>(u"TRAllCars"_s, u"Trasovník pro vše&chna vozidla"_s);
    // The group is exclusive, so exactly one of the two radio buttons stays checked; it belongs to
    // the dialog, not to the page.
    auto* which = new QButtonGroup(this);
    which->addButton(TROneCar);
    which->addButton(TRAllCars);
    NoPrintNull = named<QCheckBox>(u"NoPrintNull"_s, u"Netisknout prázdné"_s);
    PrintTach = named<QCheckBox>(u"PrintTach"_s, u"Tisknout stav tachometru"_s);
    NoPrivatPrint = named<QCheckBox>(u"NoPrivatPrint"_s, u"Netisknout soukromé jízdy"_s);
    MonthNew = named<QCheckBox>(u"MonthNew"_s, u"Každý měsíc nová strana"_s);
    Rok = yearBox(u"Rok"_s);
    Obdobi = named<QCheckBox>(u"Obdobi"_s, u"&Období od"_s);
    DateEdit1 = dateBox(u"DateEdit1"_s);
    DateEdit2 = dateBox(u"DateEdit2"_s);
    CheckBox5 = named<QCheckBox>(u"CheckBox5"_s, u"Vytisknout &název"_s);
    Edit1 = named<QLineEdit>(u"Edit1"_s);

    auto* vehicles = new QGridLayout;
    vehicles->addWidget(TROneCar, 0, 0);
    vehicles->addWidget(Car, 0, 1);
    vehicles->addWidget(TRAllCars, 1, 0, 1, 2);

    auto* period = new QHBoxLayout;
    period->addWidget(Obdobi);
    period->addWidget(DateEdit1);
    period->addWidget(new QLabel(u"do"_s));
    period->addWidget(DateEdit2);
    period->addStretch();

    auto* title = new QHBoxLayout;
    title->addWidget(CheckBox5);
    title->addWidget(Edit1, 1);

    TaxLogbook = named<QCheckBox>(u"TaxLogbook"_s, u"Kniha jízd pro &finanční úřad"_s);
    FirmaNazev = named<QLineEdit>(u"FirmaNazev"_s);
    FirmaICO = named<QLineEdit>(u"FirmaICO"_s);
    FirmaAdresa = named<QLineEdit>(u"FirmaAdresa"_s);
    FirmaICO->setMaximumWidth(120);
    auto* firm = new QGridLayout;
    firm->setContentsMargins(20, 0, 0, 0);
    const QList<std::pair<QString, QLineEdit*>> firmFields{
        {u"Fir&ma"_s, FirmaNazev}, {u"I&ČO"_s, FirmaICO}, {u"A&dresa"_s, FirmaAdresa}};
    for (int row = 0; row < firmFields.size(); ++row) {
        auto* label = new QLabel(firmFields[row].first);
        label->setBuddy(firmFields[row].second);
        firm->addWidget(label, row, 0);
        firm->addWidget(firmFields[row].second, row, 1);
    }
    connect(TaxLogbook, &QCheckBox::toggled, this, &TTisk::showTaxChoice);

    auto* print = named<QPushButton>(u"Button3"_s, u"Tis&k"_s);
    auto* preview = named<QPushButton>(u"Button2"_s, u"Ná&hled"_s);
    connect(print, &QPushButton::clicked, this, &TTisk::Button3Click);
    connect(preview, &QPushButton::clicked, this, &TTisk::Button2Click);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(vehicles);
    for (QCheckBox* box : {NoPrintNull, PrintTach, NoPrivatPrint, MonthNew})
        layout->addWidget(box);
    layout->addWidget(withLabel(u"&Rok"_s, Rok));
    layout->addLayout(period);
    layout->addLayout(title);
    layout->addWidget(TaxLogbook);
    layout->addLayout(firm);
    layout->addStretch();
    layout->addWidget(commandRow(print, preview, u"pdfLogbook"_s));
    // toggled fires only on a change, so the starting state (plain logbook) is applied here once.
    showTaxChoice(false);
    return page;
}

void TTisk::showTaxChoice(bool chosen)
{
    // The choices of the plain logbook do not apply to the one for the tax office, whose
    // firm does not apply to the plain one.
    for (QWidget* plain : std::initializer_list<QWidget*>{NoPrintNull, PrintTach, NoPrivatPrint,
                                                          MonthNew, CheckBox5, Edit1})
        plain->setEnabled(!chosen);
    for (QLineEdit* field : {FirmaNazev, FirmaICO, FirmaAdresa})
        field->setEnabled(chosen);
}

void TTisk::setRegistry(Registry* registry)
{
    m_registry = registry;
    // Without a registry the firm fields start empty, and runTaxLogbook then skips saving.
    const FirmDetails firm = registry ? FirmDetails::load(*registry) : FirmDetails();
    FirmaNazev->setText(firm.name);
    FirmaICO->setText(firm.ico);
    FirmaAdresa->setText(firm.address);
}

QWidget* TTisk::buildSumsPage()
{
    Rok2 = yearBox(u"Rok2"_s);
    ResAllCars = named<QRadioButton>(u"ResAllCars"_s, u"Pro vše&chna vozidla"_s);
    ResOneCar = named<QRadioButton>(u"ResOneCar"_s, u"Pouze pro vo&zidlo"_s);
    ResOneCar->setChecked(true);
    ResCar = vehicleBox(u"ResCar"_s, m_data.Cars);
    auto* which = new QButtonGroup(this);
    which->addButton(ResAllCars);
    which->addButton(ResOneCar);

    auto* print = named<QPushButton>(u"Button11"_s, u"Tis&k"_s);
    auto* preview = named<QPushButton>(u"Button12"_s, u"Ná&hled"_s);
    connect(print, &QPushButton::clicked, this, &TTisk::Button11Click);
    connect(preview, &QPushButton::clicked, this, &TTisk::Button12Click);

    auto* vehicles = new QGridLayout;
    vehicles->addWidget(ResAllCars, 0, 0, 1, 2);
    vehicles->addWidget(ResOneCar, 1, 0);
    vehicles->addWidget(ResCar, 1, 1);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(withLabel(u"&Rok"_s, Rok2));
    layout->addLayout(vehicles);
    layout->addStretch();
    layout->addWidget(commandRow(print, preview, u"pdfSums"_s));
    return page;
}

QWidget* TTisk::buildCarsPage()
{
    auto* group = new QGroupBox(u" Vytisknout "_s);
    AllCars = named<QRadioButton>(u"AllCars"_s, u"Vše&chna vozidla"_s);
    AllCars->setChecked(true);
    FiremniCars = named<QRadioButton>(u"FiremniCars"_s, u"Pouze &firemní vozidla"_s);
    SoukromaCars = named<QRadioButton>(u"SoukromaCars"_s, u"Pouze s&oukromá vozidla"_s);
    auto* choices = new QVBoxLayout(group);
    for (QRadioButton* button : {AllCars, FiremniCars, SoukromaCars})
        choices->addWidget(button);

    auto* print = named<QPushButton>(u"Button1"_s, u"Tis&k"_s);
    auto* preview = named<QPushButton>(u"Button6"_s, u"Ná&hled"_s);
    connect(print, &QPushButton::clicked, this, &TTisk::Button1Click);
    connect(preview, &QPushButton::clicked, this, &TTisk::Button6Click);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    layout->addWidget(commandRow(print, preview, u"pdfCars"_s));
    return page;
}

QWidget* TTisk::buildFuelPage()
{
    PHMObdobi = named<QCheckBox>(u"PHMObdobi"_s, u"&Období od"_s);
    DateEdit3 = dateBox(u"DateEdit3"_s);
    DateEdit4 = dateBox(u"DateEdit4"_s);
    auto* period = new QHBoxLayout;
    period->addWidget(PHMObdobi);
    period->addWidget(DateEdit3);
    period->addWidget(new QLabel(u"do"_s));
    period->addWidget(DateEdit4);
    period->addStretch();

    auto* print = named<QPushButton>(u"Button7"_s, u"Tis&k"_s);
    auto* preview = named<QPushButton>(u"Button8"_s, u"Ná&hled"_s);
    connect(print, &QPushButton::clicked, this, &TTisk::Button7Click);
    connect(preview, &QPushButton::clicked, this, &TTisk::Button8Click);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(period);
    layout->addStretch();
    layout->addWidget(commandRow(print, preview, u"pdfFuel"_s));
    return page;
}

QWidget* TTisk::buildDriversPage()
{
    auto* print = named<QPushButton>(u"Button9"_s, u"Tis&k"_s);
    auto* preview = named<QPushButton>(u"Button10"_s, u"Ná&hled"_s);
    connect(print, &QPushButton::clicked, this, &TTisk::Button9Click);
    connect(preview, &QPushButton::clicked, this, &TTisk::Button10Click);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(commandRow(print, preview, u"pdfDrivers"_s));
    return page;
}

// The raw texts of the controls, untrimmed; checking and parsing them is left to PrintCommands.
LogbookRequest TTisk::logbookRequest() const
{
    LogbookRequest request;
    request.oneCar = TROneCar->isChecked();
    request.car = Car->currentText();
    request.noPrintNull = NoPrintNull->isChecked();
    request.printTach = PrintTach->isChecked();
    request.noPrivatPrint = NoPrivatPrint->isChecked();
    request.monthNew = MonthNew->isChecked();
    request.year = Rok->currentText();
    request.period = Obdobi->isChecked();
    request.from = DateEdit1->text();
    request.to = DateEdit2->text();
    request.withTitle = CheckBox5->isChecked();
    request.title = Edit1->text();
    return request;
}

TaxLogbookRequest TTisk::taxLogbookRequest() const
{
    TaxLogbookRequest request;
    request.oneCar = TROneCar->isChecked();
    // When all vehicles are chosen, the car is sent empty, because printTaxLogbook treats a
    // non-empty car as a request for one vehicle.
    request.car = request.oneCar ? Car->currentText() : QString();
    request.year = Rok->currentText();
    request.period = Obdobi->isChecked();
    request.from = DateEdit1->text();
    request.to = DateEdit2->text();
    // Trimmed here, so the texts saved to the registry carry no surrounding spaces.
    request.firm = {FirmaNazev->text().trimmed(), FirmaICO->text().trimmed(),
                    FirmaAdresa->text().trimmed()};
    return request;
}

void TTisk::run(Output output, const Command& command)
{
    // For a PDF, preview stays false, so the command lays out for a file and not for the preview
    // window.
    const bool preview = output == Output::Preview;
    if (output == Output::Pdf) {
        const QString path = m_prompts.saveFileName(
            {u"Uložit PDF"_s, u"PDF (*.pdf)"_s, u"pdf"_s, m_startUpDirectory});
        // An empty path means the save dialog was cancelled; nothing is run.
        if (path.isEmpty())
            return;
        PdfSink sink(path);
        QString error;
        // finish is called only when the command succeeded and produced at least one report. A
        // failed or empty command shows no PDF error, because the command reports its own
        // problems.
        if (command(sink, false) && sink.reports() > 0 && !sink.finish(&error))
            m_prompts.plainMessage(u"PDF se nepodařilo uložit ("_s + error + u")"_s);
        return;
    }
    // Tests take print and preview here, but PDF output above still goes to a real file.
    if (m_testSink) {
        command(*m_testSink, preview);
        return;
    }
    // The printer is made on first use and kept for the dialog's lifetime, so later prints reuse
    // it.
    if (!m_printer)
        m_printer = m_ownPrinter = new QPrinter(QPrinter::HighResolution);
    PrinterSink sink(*m_printer, m_prompts, preview, this);
    command(sink, preview);
}

void TTisk::runLogbook(Output output)
{
    if (TaxLogbook->isChecked()) {
        runTaxLogbook(output);
        return;
    }
    const LogbookRequest request = logbookRequest();
    // The lambda captures request by reference; this works because run() calls it before
    // runLogbook returns.
    run(output, [&](ReportSink& sink, bool preview) {
        return m_commands.printLogbook(request, preview, sink);
    });
}

void TTisk::runTaxLogbook(Output output)
{
    const TaxLogbookRequest request = taxLogbookRequest();
    // The firm is kept for the next time, whatever becomes of this print.
    if (m_registry)
        request.firm.save(*m_registry);
    // The preview flag is ignored, so print and preview give the same pages.
    run(output, [&](ReportSink& sink, bool) { return m_commands.printTaxLogbook(request, sink); });
}

void TTisk::runSums(Output output)
{
    // Aggregate order: one-vehicle choice, registration, year.
    const SumsRequest request{ResOneCar->isChecked(), ResCar->currentText(), Rok2->currentText()};
    run(output, [&](ReportSink& sink, bool) { return m_commands.printSums(request, sink); });
}

void TTisk::runCars(Output output)
{
    // When neither the company nor the private choice is checked, All is used, as the default
    // selection is.
    const CarsChoice choice = FiremniCars->isChecked()    ? CarsChoice::Company
                              : SoukromaCars->isChecked() ? CarsChoice::Private
                                                          : CarsChoice::All;
    run(output, [&](ReportSink& sink, bool) { return m_commands.printCars(choice, sink); });
}

void TTisk::runFuel(Output output)
{
    // The controls are read before run(), so a PDF save dialog cannot change what is printed.
    const bool period = PHMObdobi->isChecked();
    const QString from = DateEdit3->text();
    const QString to = DateEdit4->text();
    run(output,
        [&](ReportSink& sink, bool) { return m_commands.printFuel(period, from, to, sink); });
}

void TTisk::runDrivers(Output output)
{
    run(output, [&](ReportSink& sink, bool) { return m_commands.printDrivers(sink); });
}

void TTisk::Button3Click()
{
    runLogbook(Output::Print);
}
void TTisk::Button2Click()
{
    runLogbook(Output::Preview);
}
void TTisk::Button11Click()
{
    runSums(Output::Print);
}
void TTisk::Button12Click()
{
    runSums(Output::Preview);
}
void TTisk::Button1Click()
{
    runCars(Output::Print);
}
void TTisk::Button6Click()
{
    runCars(Output::Preview);
}
void TTisk::Button7Click()
{
    runFuel(Output::Print);
}
void TTisk::Button8Click()
{
    runFuel(Output::Preview);
}
void TTisk::Button9Click()
{
    runDrivers(Output::Print);
}
void TTisk::Button10Click()
{
    runDrivers(Output::Preview);
}

void TTisk::Button4Click()
{
    m_prompts.printerSetup();
}

void TTisk::Button5Click()
{
    reject();
}

void TTisk::savePdf()
{
    // The cases follow the addTab order in the constructor; default takes the drivers tab (index
    // 4) and any other index.
    switch (PageControl1->currentIndex()) {
    case 0:
        runLogbook(Output::Pdf);
        break;
    case 1:
        runSums(Output::Pdf);
        break;
    case 2:
        runCars(Output::Pdf);
        break;
    case 3:
        runFuel(Output::Pdf);
        break;
    default:
        runDrivers(Output::Pdf);
        break;
    }
}

} // namespace trasovnik
