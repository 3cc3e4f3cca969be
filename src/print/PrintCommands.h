#pragma once

#include "platform/YearRange.h"
#include "print/ReportLayout.h"

#include <QString>

namespace trasovnik {

class DataModule;
class Prompts;
class ReportSink;
struct TaxLogbookRequest;

// What the logbook page of the print dialog asks for.
struct LogbookRequest
{
    bool oneCar = true; // TROneCar, else TRAllCars
    QString car;
    bool noPrintNull = false;
    bool printTach = false;
    bool noPrivatPrint = false;
    bool monthNew = false;
    QString year; // Rok, as typed
    bool period = false;
    QString from; // DateEdit1, DateEdit2, as typed
    QString to;
    bool withTitle = false;
    QString title;
};

struct SumsRequest
{
    bool oneCar = true; // ResOneCar, else ResAllCars
    QString car;
    QString year; // Rok2
};

enum class CarsChoice { All, Company, Private };

// The print commands behind the print dialog, without widgets: they select the records with
// queries, fill the variable elements of the layouts and hand each report to a sink. What the
// user looks at stays as it is: no table's cursor, filter or views change while printing.
// Messages go through the prompts as plain message boxes. The command line runs the same
// commands with a PDF as the sink.
class PrintCommands
{
public:
    // The commands only read the tables.
    PrintCommands(const DataModule& data, Prompts& prompts);

    // Each returns false when it stopped with a message.
    bool printLogbook(const LogbookRequest& request, bool preview, ReportSink& sink);
    bool printSums(const SumsRequest& request, ReportSink& sink);
    bool printCars(CarsChoice choice, ReportSink& sink);
    bool printFuel(bool period, const QString& from, const QString& to, ReportSink& sink);
    bool printDrivers(ReportSink& sink);
    // The logbook for the tax office (TaxLogbook.h), laid out page by page.
    bool printTaxLogbook(const TaxLogbookRequest& request, ReportSink& sink);

    // The layouts with the variable elements as the last command set them.
    const report::Layout& repOne() const { return m_repOne; }
    const report::Layout& repMore() const { return m_repMore; }
    const report::Layout& repResults() const { return m_repResults; }

private:
    void writeCell(double value, const char16_t* pattern);
    // The vehicle of a logbook of one vehicle: named and among the vehicles; false when a
    // message stopped the print.
    bool checkVehicle(const QString& car);
    // The days of a logbook of a year or a period, first and last; none when a message
    // stopped the print.
    std::optional<years::PeriodCheck> logbookDays(bool period, const QString& year,
                                                  const QString& from, const QString& to);

    const DataModule& m_data;
    Prompts& m_prompts;
    report::Layout m_repOne;
    report::Layout m_repMore;
    report::Layout m_repResults;
    int m_cell = 0;
};

} // namespace trasovnik
