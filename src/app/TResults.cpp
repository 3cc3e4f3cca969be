#include "app/TResults.h"

#include "data/DataSet.h"
#include "data/LogbookTotals.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "widgets/Named.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <climits>
#include <exception>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

QLineEdit* sumBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = named<QLineEdit>(name, text, parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for a total in millions with its separators.
    const QMargins margins = box->textMargins();
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(u"99\u00A0999\u00A0999,99"_s) +
                         margins.left() + margins.right() + 16);
    return box;
}

} // namespace

TResults::TResults(DataSet& tab, Registry& registry, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_tab(tab), m_registry(registry)
{
    // A glance at the sums must not take the keyboard from the grid or the trip form.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(u"TResults"_s);
    setWindowTitle(u" Součty"_s);

    const LogbookTotals zeros;
    m_km = sumBox(u"CUjetoKm"_s, zeros.ujetoKmText(), this);
    m_fare = sumBox(u"cJizdne"_s, zeros.jizdneText(), this);
    m_other = sumBox(u"cOstatni"_s, zeros.ostatniText(), this);
    m_meal = sumBox(u"cStravne"_s, zeros.stravneText(), this);
    m_total = sumBox(u"cCelkem"_s, zeros.celkemText(), this);

    auto* form = new QFormLayout;
    form->addRow(u"Ujeto km"_s, m_km);
    form->addRow(u"Jízdné"_s, m_fare);
    form->addRow(u"Ostatní výd."_s, m_other);
    form->addRow(u"Stravné"_s, m_meal);
    form->addRow(u"Celkem Kč"_s, m_total);

    auto* again = new QPushButton(u"Přepočítat"_s, this);
    again->setObjectName(u"Prepocitat"_s);
    // The button only recomputes; a failure leaves the boxes as they were.
    connect(again, &QPushButton::clicked, this, [this] { recompute(); });

    m_auto = new QCheckBox(u"Sčítat automaticky"_s, this);
    m_auto->setObjectName(u"Auto"_s);
    m_auto->setChecked(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_auto);
    buttons->addStretch();
    buttons->addWidget(again);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    restorePosition();

    // A new filter shows other trips: their sums are taken afresh, as on opening a logbook.
    connect(&m_tab, &DataSet::afterFilterChange, this, [this] { recompute(); });
    // So do trips changed or deleted away from the cursor (the odometer run, a range delete).
    connect(&m_tab, &DataSet::afterRecordsChange, this, [this] { recompute(); });
}

bool TResults::recompute()
{
    // Without a logbook there is nothing to add up; old sums would belong to no file.
    if (!m_tab.isActive()) {
        showTotals(LogbookTotals());
        return true;
    }
    if (!isVisible())
        return true;
    // Until computeTotals gives the new sums, the kept ones may be out of date.
    m_running.invalidate();
    std::optional<LogbookTotals> totals;
    try {
        totals = computeTotals(m_tab);
    } catch (const std::exception&) {
        // Also called from Qt's event handling (the button, showing), which must not see an
        // exception; callers that care report the failure in their own words.
        return false;
    }
    if (totals)
        showTotals(*totals);
    return true;
}

void TResults::followChange()
{
    // Called from the logbook's reactions, which must not see an exception: a change that
    // cannot be followed is summed afresh.
    try {
        if (isVisible() && m_tab.isActive() && m_running.follow(m_tab)) {
            showTotals(m_running.totals());
            return;
        }
    } catch (const std::exception&) {
        m_running.invalidate();
    }
    recompute();
}

void TResults::showTotals(const LogbookTotals& totals)
{
    m_km->setText(totals.ujetoKmText());
    m_fare->setText(totals.jizdneText());
    m_other->setText(totals.ostatniText());
    m_meal->setText(totals.stravneText());
    m_total->setText(totals.celkemText());
}

bool TResults::isAuto() const
{
    return m_auto->isChecked();
}

void TResults::savePosition()
{
    settings::write(m_registry, Setting::ResultsLeft, pos().x());
    settings::write(m_registry, Setting::ResultsTop, pos().y());
}

std::optional<LogbookTotals> TResults::computeTotals(DataSet& tab)
{
    if (!m_running.recompute(tab))
        return std::nullopt;
    return m_running.totals();
}

void TResults::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    recompute();
}

void TResults::restorePosition()
{
    // Missing or unreadable coordinates read as INT_MIN; the window then opens where Qt puts
    // it.
    const int left = settings::readInt(m_registry, Setting::ResultsLeft);
    const int top = settings::readInt(m_registry, Setting::ResultsTop);
    if (left == INT_MIN || top == INT_MIN)
        return;
    const QPoint stored(left, top);
    // A position left from a screen that is gone would put the window where nobody sees it.
    if (!QGuiApplication::screenAt(QRect(stored, size()).center()))
        return;
    move(stored);
    m_positionStored = true;
}

} // namespace trasovnik
