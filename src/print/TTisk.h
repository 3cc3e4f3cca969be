#pragma once

#include "print/PrintCommands.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace trasovnik {

class DataModule;
class Prompts;
class Registry;
class ReportSink;
struct TaxLogbookRequest;

// " Tisk (parametry)": one page per report (logbook, yearly sums, vehicles, fuel purchases,
// drivers), each with print, preview and save as PDF. The dialog only reads its controls and
// forwards to PrintCommands; made for one opening. Printing leaves the tables as the user
// left them, so closing has nothing to put back.
class TTisk : public QDialog
{
    Q_OBJECT

public:
    // printer is the one the printer set-up configures; without one the dialog makes its own.
    TTisk(DataModule& data, Prompts& prompts, const QString& startUpDirectory,
          QPrinter* printer = nullptr, QWidget* parent = nullptr);
    ~TTisk() override;

    // Tests: print and preview go to this sink instead of the printer and the preview window.
    void setReportSink(ReportSink* sink) { m_testSink = sink; }
    // Where the firm of the logbook for the tax office is kept: its fields show what is
    // stored, and printing stores what they hold. Without one they start empty.
    void setRegistry(Registry* registry);

    // The handlers; each preview runs its print command with the preview as the output.
    void Button3Click();  // logbook: print
    void Button2Click();  // logbook: preview
    void Button11Click(); // yearly sums
    void Button12Click();
    void Button1Click(); // vehicles
    void Button6Click();
    void Button7Click(); // fuel purchases
    void Button8Click();
    void Button9Click(); // drivers
    void Button10Click();
    void Button4Click(); // printer set-up
    void Button5Click(); // "Konec"

    // "Uložit PDF..." of the page shown.
    void savePdf();

private:
    enum class Output { Print, Preview, Pdf };
    using Command = std::function<bool(ReportSink& sink, bool preview)>;

    void FormCreate();
    void runLogbook(Output output);
    void runTaxLogbook(Output output);
    void showTaxChoice(bool chosen);
    void runSums(Output output);
    void runCars(Output output);
    void runFuel(Output output);
    void runDrivers(Output output);
    void run(Output output, const Command& command);
    LogbookRequest logbookRequest() const;
    TaxLogbookRequest taxLogbookRequest() const;
    QWidget* buildLogbookPage();
    QWidget* buildSumsPage();
    QWidget* buildCarsPage();
    QWidget* buildFuelPage();
    QWidget* buildDriversPage();
    QWidget* commandRow(QPushButton* print, QPushButton* preview, const QString& pdfName);
    void makeDefault(int page);

    DataModule& m_data;
    Prompts& m_prompts;
    QString m_startUpDirectory;
    QPrinter* m_printer;
    QPrinter* m_ownPrinter = nullptr;
    PrintCommands m_commands;
    ReportSink* m_testSink = nullptr;
    Registry* m_registry = nullptr;

    QTabWidget* PageControl1;
    QList<QPushButton*> m_printButtons;
    // "&Trasovník"
    QRadioButton* TROneCar;
    QComboBox* Car;
    QRadioButton* TRAllCars;
    QCheckBox* NoPrintNull;
    QCheckBox* PrintTach;
    QCheckBox* NoPrivatPrint;
    QCheckBox* MonthNew;
    QComboBox* Rok;
    QCheckBox* Obdobi;
    QLineEdit* DateEdit1;
    QLineEdit* DateEdit2;
    QCheckBox* CheckBox5;
    QLineEdit* Edit1;
    // The logbook for the tax office instead, with the firm in its header.
    QCheckBox* TaxLogbook;
    QLineEdit* FirmaNazev;
    QLineEdit* FirmaICO;
    QLineEdit* FirmaAdresa;
    // "Součty v Trasovník"
    QComboBox* Rok2;
    QRadioButton* ResAllCars;
    QRadioButton* ResOneCar;
    QComboBox* ResCar;
    // "&Vozidla"
    QRadioButton* AllCars;
    QRadioButton* FiremniCars;
    QRadioButton* SoukromaCars;
    // "Nákupy &PHM"
    QCheckBox* PHMObdobi;
    QLineEdit* DateEdit3;
    QLineEdit* DateEdit4;
};

} // namespace trasovnik
