/*
 * A modeless tool window whose spin box moves the trip table to the record number typed. Each
 * change of the spin value calls goToTypedTrip. That method has goToTrip move the table inside
 * runCommand, so a refused move reaches the prompts. When the table lands on another number, the
 * spin is set to it without firing again. Every showing loads the table's current record number,
 * and an event filter on the spin and its line edit swallows comma and full-stop keys.
 */
#include "app/TGotoRecNo.h"

#include "data/DataSet.h"
#include "data/RangeDelete.h"
#include "document/CommandGuard.h"
#include "widgets/Named.h"
#include "widgets/TextWidths.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

TGotoRecNo::TGotoRecNo(DataSet& tab, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_tab(tab), m_prompts(prompts),
      Spin(named<QSpinBox>(u"Spin"_s, this)),
      m_close(named<QPushButton>(u"close"_s, u"Za&vřít"_s, this))
{
    setObjectName(u"TGotoRecNo"_s);
    setWindowTitle(u" Položka "_s);
    setModal(false);

    // Numbers from 1 to 9999, with at most four digits accepted in the line edit below.
    Spin->setRange(1, 9999);
    Spin->setValue(1);
    Spin->setAlignment(Qt::AlignRight);
    if (QLineEdit* edit = Spin->findChild<QLineEdit*>())
        edit->setMaxLength(4);
    // The keys arrive at the line edit inside the spin box, so it is filtered along with the spin
    // box itself.
    Spin->installEventFilter(this);
    if (QLineEdit* edit = Spin->findChild<QLineEdit*>())
        edit->installEventFilter(this);

    auto* label = new QLabel(u"Přejít na položk&u č."_s, this);
    label->setBuddy(Spin);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(Spin);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    // The whole title shows beside the title bar's buttons.
    setMinimumWidth(std::max(titleBarWidth(*this), minimumSizeHint().width()));

    connect(Spin, &QSpinBox::valueChanged, this, &TGotoRecNo::goToTypedTrip);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void TGotoRecNo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // If the value differs, setting it fires goToTypedTrip, which moves to the record that is
    // already current.
    Spin->setValue(m_tab.recNo());
    Spin->setFocus();
}

bool TGotoRecNo::eventFilter(QObject* watched, QEvent* event)
{
    // A comma or a full stop typed into the number is ignored.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == u","_s || key->text() == u"."_s)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TGotoRecNo::goToTypedTrip()
{
    const int wanted = Spin->value();
    int reached = m_tab.recNo();
    // reached starts at the current record. If the move fails before assigning, the spin goes back
    // to where the table stands.
    runCommand(m_prompts, [this, wanted, &reached] { reached = goToTrip(m_tab, wanted); });
    if (reached != wanted) {
        // Blocked so the correction does not call goToTypedTrip again: if 500 is typed and
        // goToTrip returns 120, the spin shows 120 with no second move.
        const QSignalBlocker quiet(Spin);
        Spin->setValue(reached);
    }
}

} // namespace trasovnik
