/*
 * Implements Prompts with modal dialogs over the current parent window. The message and question
 * calls are passed on to TShowMSG, TQuestion and TQuestionCheck. The plain message and the two
 * confirmations go through showBox(). Input, font and colour give an empty optional when
 * cancelled, and the three file methods share fileName(). The printer is the one passed in, or one
 * made on demand and owned through m_ownPrinter.
 */
#include "app/QtPrompts.h"

#include "app/TQuestion.h"
#include "app/TQuestionCheck.h"
#include "app/TShowMSG.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// A function-local static, built on the first call and shared by every box.
const QString& windowCaption()
{
    static const QString text = u"Trasovník"_s;
    return text;
}

// A Qt message box with the application's caption; the text stays plain so that nothing in
// it is read as markup.
int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
            QMessageBox::StandardButton escapeButton)
{
    // m_parent is a QPointer, so a parent window that has since been destroyed arrives as null and
    // the box has no owner.
    QMessageBox box(icon, windowCaption(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // Enter presses the default button, and Esc or closing the box gives the escape button. So
    // confirm() treats Esc as No, and confirmOkCancel() treats it as Cancel.
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    // exec() returns the standard button clicked, which the callers compare against.
    return box.exec();
}

} // namespace

QtPrompts::QtPrompts(QWidget* parent, QPrinter* printer) : m_parent(parent), m_printer(printer) {}

QtPrompts::~QtPrompts() = default;

QPrinter& QtPrompts::printer()
{
    // m_printer is null only when none was passed to the constructor.
    if (!m_printer) {
        // Made on first use: looking up the system's printers takes a moment.
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer = m_ownPrinter.get();
    }
    return *m_printer;
}

void QtPrompts::message(const QString& text)
{
    TShowMSG::showMessage(m_parent, text);
}

bool QtPrompts::question(const QString& text)
{
    return TQuestion::ask(m_parent, text);
}

CheckedAnswer QtPrompts::questionWithCheck(const QString& text, bool checked)
{
    return TQuestionCheck::ask(m_parent, text, checked);
}

void QtPrompts::plainMessage(const QString& text)
{
    showBox(m_parent, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompts::confirm(const QString& text)
{
    return showBox(m_parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
}

bool QtPrompts::confirmOkCancel(const QString& text)
{
    return showBox(m_parent, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok, QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<QString> QtPrompts::input(const QString& caption, const QString& prompt,
                                        const QString& text)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    // Cancelling gives an empty optional, which is distinct from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

FileAnswer QtPrompts::fileName(const FileRequest& request, bool save)
{
    QFileDialog dialog(m_parent, request.title,
                       request.directory.isEmpty() ? QDir::currentPath() : request.directory);
    dialog.setNameFilter(request.filter);
    // The suffix is appended to a typed name that has none.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The commands ask themselves before they replace a file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    QCheckBox* box = nullptr;
    if (!request.checkBox.isEmpty()) {
        // The platform's own dialog takes no widget of ours; Qt's own one has a grid layout
        // with room for a row under its buttons.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        box = new QCheckBox(request.checkBox, &dialog);
        box->setObjectName(u"fileDialogCheck"_s);
        box->setChecked(request.checked);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        else if (dialog.layout())
            dialog.layout()->addWidget(box);
    }
    // Cancelling, or accepting with nothing selected, returns a default FileAnswer, whose path the
    // callers see as empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selected file counts. Without a check box, the request's own checked value is
    // returned unchanged.
    return {QDir::toNativeSeparators(dialog.selectedFiles().constFirst()),
            box ? box->isChecked() : request.checked};
}

QString QtPrompts::openFileName(const FileRequest& request)
{
    // Both plain forms drop the check-box state and keep only the path.
    return fileName(request, false).path;
}

QString QtPrompts::saveFileName(const FileRequest& request)
{
    return fileName(request, true).path;
}

FileAnswer QtPrompts::saveFile(const FileRequest& request)
{
    return fileName(request, true);
}

std::optional<QFont> QtPrompts::chooseFont(const QFont& current)
{
    QFontDialog dialog(current, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<QColor> QtPrompts::chooseColor(const QColor& current)
{
    QColorDialog dialog(current, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

bool QtPrompts::printerSetup()
{
    // The dialog edits the shared printer, made on demand here if none was given, so later reports
    // print with the settings chosen.
    QPrintDialog dialog(&printer(), m_parent);
    dialog.setWindowTitle(u"Nastavení tiskárny"_s);
    // Set-up chooses the printer and its paper; pages and copies belong to printing itself.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog confirms a choice here rather than printing, so its button says so.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(u"OK"_s);
    }
    // Only an accepted dialog counts as a change; a cancelled one returns false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace trasovnik
