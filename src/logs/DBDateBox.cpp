/*
 * Pairs a digits-only DBEdit, bound to a date field, with a button that opens a calendar dialog.
 * The edit does all the storing. The picker first flushes the edit, preselects the stored date,
 * and then types the chosen date back into the edit and flushes again, so a picked date takes the
 * same path as a typed one. Store errors from the edit are passed on through the box's own
 * storeError.
 */
#include "logs/DBDateBox.h"

#include "data/DataSet.h"
#include "platform/Clock.h"
#include "widgets/DBEdit.h"
#include "widgets/Named.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

DBDateBox::DBDateBox(QWidget* parent)
    : QWidget(parent), m_edit(named<DBEdit>(u"DBDateEdit1"_s, this)),
      m_button(named<QToolButton>(u"DateButton"_s, this))
{
    m_edit->setCharFilters(DBEdit::DigitsOnly);
    m_button->setText(u"..."_s);
    m_button->setToolTip(u"Vyber datum"_s);
    // Clicking the button leaves the focus in the edit, and the focus proxy makes focusing the box
    // land there too.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_edit, &DBEdit::storeError, this, &DBDateBox::storeError);
    connect(m_button, &QToolButton::clicked, this, &DBDateBox::pick);
}

void DBDateBox::bind(DataSet* dataSet, QStringView fieldName)
{
    m_edit->bind(dataSet, fieldName);
    // The sample text allows for a five-digit year, and the extra 12 pixels leave room for the
    // edit's frame.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(u"00.00.00000"_s) + 12);
}

bool DBDateBox::fits() const
{
    // The mask shows its blanks where no digit was typed yet.
    const QString shown = m_edit->displayText();
    const bool anyDigit =
        std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isDigit(); });
    // An untouched mask and a complete date both fit, but a partly typed date, with digits and
    // blanks together, does not.
    return !anyDigit || !shown.contains(u' ');
}

void DBDateBox::pick()
{
    DataSet* dataSet = m_edit->dataSet();
    // A failed flush means the typed text could not be stored, so the dialog is not opened on a
    // stale date.
    if (!dataSet || !dataSet->isActive() || !m_edit->flush())
        return;
    const QDate current = dataSet->field(m_edit->fieldName()).asDate();
    QDialog dialog(window());
    dialog.setObjectName(u"VyberDatum"_s);
    dialog.setWindowTitle(u"Vyber datum"_s);
    auto* calendar = named<QCalendarWidget>(u"Calendar"_s, &dialog);
    calendar->setGridVisible(true);
    // An empty or invalid field opens the calendar on today.
    calendar->setSelectedDate(current.isValid() ? current : Clock::today());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a day, by double-click or Enter, accepts the dialog just as OK does.
    connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QDate picked = calendar->selectedDate();
    m_edit->setText(picked.toString(u"dd.MM.yyyy"_s));
    // The edit is marked modified so that flush stores the text, just as it would store typed
    // text.
    m_edit->setModified(true);
    m_edit->flush();
    m_edit->setFocus(Qt::OtherFocusReason);
}

} // namespace trasovnik
