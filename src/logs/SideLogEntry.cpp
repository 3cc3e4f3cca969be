/*
 * Builds the shared entry form and drives saving and cancelling on the dataset's current record. A
 * subclass constructor calls dateBox, edit and vehicleList to make bound controls, and addRow to
 * place each one in the grid. It then calls finishLayout, which makes the buttons, and
 * setEnterOrder, whose last tab step needs Button1 to exist. Button1Click checks the date mask,
 * flushes every DBEdit, asks readyToSave, dates an empty record today and leaves edit mode.
 * Button2Click, also reached through reject, cancels; store errors from every bound control go to
 * the prompts through showError.
 */
#include "logs/SideLogEntry.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "logs/DBDateBox.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/Named.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

SideLogEntry::SideLogEntry(DataSet& log, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_log(log), m_prompts(prompts), m_form(new QGridLayout)
{
    setModal(true);
    // Column 1 holds the boxes, so it takes the spare width; the labels in column 0 and the units
    // in column 2 keep their size.
    m_form->setColumnStretch(1, 1);
}

DBDateBox* SideLogEntry::dateBox(QStringView field)
{
    // Only one date box is remembered: a later call replaces m_date and m_dateField, and only the
    // remembered box is focused on show and checked on saving.
    m_date = new DBDateBox(this);
    m_dateField = field.toString();
    m_date->bind(&m_log, field);
    connect(m_date, &DBDateBox::storeError, this, &SideLogEntry::showError);
    return m_date;
}

DBEdit* SideLogEntry::edit(const QString& name, QStringView field)
{
    auto* box = named<DBEdit>(name, this);
    box->bind(&m_log, field);
    connect(box, &DBEdit::storeError, this, &SideLogEntry::showError);
    return box;
}

DBLookupCombo* SideLogEntry::vehicleList(const QString& name, QStringView field, DataSet& cars)
{
    auto* list = named<DBLookupCombo>(name, this);
    list->bind(&m_log, field);
    list->setListSource(&cars, car::SPZ, {car::SPZ, car::Typ});
    // Sized by the width of 24 'n' characters in the dialog's font.
    list->setMinimumWidth(fontMetrics().horizontalAdvance(QString(24, u'n')));
    connect(list, &DBLookupCombo::storeError, this, &SideLogEntry::showError);
    return list;
}

void SideLogEntry::addRow(const QString& label, QWidget* box, const QString& unit)
{
    const int row = m_form->rowCount();
    if (!label.isEmpty()) {
        auto* text = new QLabel(label, this);
        // The buddy makes the label's & letter, as in "&Cena / litr", move the focus to the box.
        text->setBuddy(box);
        m_form->addWidget(text, row, 0);
    }
    m_form->addWidget(box, row, 1);
    if (!unit.isEmpty())
        m_form->addWidget(new QLabel(unit, this), row, 2);
}

void SideLogEntry::finishLayout()
{
    Button1 = named<QPushButton>(u"Button1"_s, u"Zap&sat"_s, this);
    Button2 = named<QPushButton>(u"Button2"_s, u"Zpět"_s, this);
    for (QPushButton* button : {Button1, Button2}) {
        // Neither button is default, so Enter in a box never presses "Zapsat"; eventFilter turns
        // Enter into a move instead.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addStretch();
    layout->addLayout(buttons);
    // The dialog cannot be shrunk below what the form and the buttons need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    connect(Button1, &QPushButton::clicked, this, &SideLogEntry::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &SideLogEntry::Button2Click);
}

void SideLogEntry::setEnterOrder(QList<QWidget*> order)
{
    m_enterOrder = std::move(order);
    // This dialog filters every widget in the order, so eventFilter sees their key presses.
    for (QWidget* widget : std::as_const(m_enterOrder))
        widget->installEventFilter(this);
    for (qsizetype i = 1; i < m_enterOrder.size(); ++i)
        setTabOrder(m_enterOrder[i - 1], m_enterOrder[i]);
    if (!m_enterOrder.isEmpty()) {
        // Tab walks the same order as Enter, then goes on to "Zapsat" and "Zpět". With an empty
        // order, the tab order stays as Qt made it.
        setTabOrder(m_enterOrder.last(), Button1);
        setTabOrder(Button1, Button2);
    }
}

void SideLogEntry::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Dialogs with no date box keep Qt's own initial focus.
    if (m_date)
        m_date->edit()->setFocus(Qt::OtherFocusReason);
}

bool SideLogEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const qsizetype at = m_enterOrder.indexOf(qobject_cast<QWidget*>(watched));
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && at >= 0) {
            // Enter moves on instead of saving.
            QWidget* next = at + 1 < m_enterOrder.size() ? m_enterOrder[at + 1] : Button1;
            // After the last box, Enter lands on "Zapsat" without pressing it; returning true
            // keeps the key from the box and from QDialog.
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SideLogEntry::showError(const QString& text)
{
    m_prompts.message(text);
}

bool SideLogEntry::flushAll()
{
    // The first DBEdit whose flush returns false gets the focus and stops the loop, so the boxes
    // after it are not flushed.
    for (DBEdit* box : findChildren<DBEdit*>()) {
        if (!box->flush()) {
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void SideLogEntry::Button1Click()
{
    // With no file open there is no record to post, so the dialog just closes.
    if (!m_log.isActive()) {
        accept();
        return;
    }
    // A half typed date stops the saving, as its mask does.
    if (m_date && !m_date->fits()) {
        QApplication::beep();
        m_date->edit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Flushing comes before readyToSave, which reads the fields rather than the boxes.
    if (!flushAll() || !readyToSave())
        return;
    try {
        // A record without a date would be left out of every month's statistics and report;
        // one with nothing typed is not stored at all.
        if (!m_dateField.isEmpty() && m_log.isEditing() && m_log.isModified() &&
            m_log.field(m_dateField).isNull())
            m_log.field(m_dateField).setAsDate(Clock::today());
        // A StoreError from this call or from the date write is shown, and the dialog stays open.
        m_log.checkBrowseMode();
    } catch (const StoreError& error) {
        showError(error.text());
        return;
    }
    accept();
}

void SideLogEntry::Button2Click()
{
    // Cancels only while editing; a dialog opened on a browsed record closes without touching the
    // dataset. A failed cancel is shown, but the dialog still closes.
    if (m_log.isEditing()) {
        try {
            m_log.cancel();
        } catch (const StoreError& error) {
            showError(error.text());
        }
    }
    // Calls QDialog::reject directly, because this class's reject would call back into
    // Button2Click.
    QDialog::reject();
}

void SideLogEntry::reject()
{
    // Esc and the window's close box drop the changes, as "Zpět" does: a record left half
    // edited behind a closed dialog would be posted by whatever moved the log next.
    Button2Click();
}

} // namespace trasovnik
