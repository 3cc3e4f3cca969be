/*
 * Builds one tool button per entry of the looks table, in table order, so index i of m_buttons
 * belongs to looks[i]. Clicks go through trigger, which calls the DataSet's move, append or remove
 * and reports a StoreError through storeError. Enablement is recomputed by updateButtons after
 * every trigger and every dataChanged of the bound DataSet, unless its controls are disabled.
 */
#include "widgets/DBNavigator.h"

#include "data/DataSet.h"
#include "data/StoreError.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace trasovnik {

namespace {

struct ButtonLook
{
    DBNavigator::Button button;
    const char16_t* name;
    const char16_t* text;
    const char16_t* toolTip;
    QStyle::StandardPixmap icon; // SP_CustomBase: text only
};

// The order here fixes the order of m_buttons and is what button() and setVisibleButtons index by.
constexpr ButtonLook looks[] = {
    {DBNavigator::First, u"first", u"|<", u"První záznam", QStyle::SP_MediaSkipBackward},
    {DBNavigator::Prior, u"prior", u"<", u"Předchozí záznam", QStyle::SP_ArrowLeft},
    {DBNavigator::Next, u"next", u">", u"Další záznam", QStyle::SP_ArrowRight},
    {DBNavigator::Last, u"last", u">|", u"Poslední záznam", QStyle::SP_MediaSkipForward},
    {DBNavigator::Insert, u"insert", u"+", u"Nový záznam", QStyle::SP_CustomBase},
    {DBNavigator::Delete, u"delete", u"\u2212", u"Smazat záznam", QStyle::SP_CustomBase},
};

} // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ButtonLook& look : looks) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromUtf16(look.name));
        button->setText(QString::fromUtf16(look.text));
        button->setToolTip(QString::fromUtf16(look.toolTip));
        if (look.icon != QStyle::SP_CustomBase)
            button->setIcon(style()->standardIcon(look.icon, nullptr, this));
        // ClickFocus lets a click take the focus while Tab never stops on these buttons.
        button->setFocusPolicy(Qt::ClickFocus);
        const Button which = look.button;
        connect(button, &QToolButton::clicked, this, [this, which] { trigger(which); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    // Applies the default visible set to the buttons just made.
    setVisibleButtons(m_visible);
    updateButtons();
}

QToolButton* DBNavigator::button(Button which) const
{
    // A value that matches no entry, such as a combination of flags, gives nullptr.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (looks[i].button == which)
            return m_buttons[i];
    }
    return nullptr;
}

void DBNavigator::setDataSet(DataSet* dataSet)
{
    // Drops the connection to the previous DataSet so it no longer updates these buttons.
    disconnect(m_connection);
    m_dataSet = dataSet;
    if (dataSet)
        m_connection = connect(dataSet, &DataSet::dataChanged, this, [this] {
            if (!m_dataSet->controlsDisabled())
                updateButtons();
        });
    updateButtons();
}

void DBNavigator::setVisibleButtons(Buttons buttons)
{
    m_visible = buttons;
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setVisible(buttons.testFlag(looks[i].button));
}

void DBNavigator::trigger(Button which)
{
    if (!m_dataSet)
        return;
    // A StoreError from any action is turned into the signal, and the buttons are still updated
    // below.
    try {
        switch (which) {
        case First:
            m_dataSet->first();
            break;
        case Prior:
            m_dataSet->prior();
            break;
        case Next:
            m_dataSet->next();
            break;
        case Last:
            m_dataSet->last();
            break;
        case Insert:
            m_dataSet->append();
            break;
        case Delete:
            // A confirm callback that answers false cancels the delete.
            if (m_confirmDelete && !m_confirmDelete())
                break;
            m_dataSet->remove();
            break;
        }
    } catch (const StoreError& error) {
        emit storeError(error.text());
    }
    // Next on the last record only raises eof, which no data change tells.
    updateButtons();
}

void DBNavigator::updateButtons()
{
    // With no DataSet or a closed one, every button is disabled. Example: an open DataSet on its
    // first record with bof set disables First and Prior only.
    const bool active = m_dataSet && m_dataSet->isActive();
    const bool writable = active && !m_dataSet->isReadOnly();
    const bool atStart = !active || m_dataSet->bof();
    const bool atEnd = !active || m_dataSet->eof();
    button(First)->setEnabled(!atStart);
    button(Prior)->setEnabled(!atStart);
    button(Next)->setEnabled(!atEnd);
    button(Last)->setEnabled(!atEnd);
    button(Insert)->setEnabled(writable);
    // Delete also needs at least one record to act on.
    button(Delete)->setEnabled(writable && !m_dataSet->isEmpty());
}

} // namespace trasovnik
