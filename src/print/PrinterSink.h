#pragma once

#include "print/ReportSink.h"

class QPrinter;
class QWidget;

namespace trasovnik {

class Prompts;

// Reports on the printer, or in the preview window: each report handed to it is printed as
// a job of its own, or shown modally in a preview before the next one comes.
class PrinterSink : public ReportSink
{
public:
    PrinterSink(QPrinter& printer, Prompts& prompts, bool preview, QWidget* parent)
        : m_printer(printer), m_prompts(prompts), m_preview(preview), m_parent(parent)
    {}

    void output(const report::Layout& layout, const ReportRecords& records) override;
    void outputPages(const report::Layout& sheet, const PageProducer& produce) override;

private:
    QPrinter& m_printer;
    Prompts& m_prompts;
    bool m_preview;
    QWidget* m_parent;
};

} // namespace trasovnik
