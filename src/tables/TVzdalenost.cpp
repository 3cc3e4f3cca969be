/*
 * Runs a modal dialog with three whole-number boxes for the start reading, the end reading and the
 * distance, and keeps them consistent with each other. The constructor builds the form and makes
 * the dialog filter the boxes' events. eventFilter turns Enter into a move to the next control and
 * passes a box the focus leaves to boxLeft. A box the user changed recomputes the others: the end
 * gives the distance, and the start or the distance gives the end. setValues clears the modified
 * flags, so loaded values trigger nothing.
 */
#include "tables/TVzdalenost.h"

#include "tables/DistanceInput.h"
#include "widgets/FocusLeave.h"
#include "widgets/Named.h"
#include "widgets/TextWidths.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Each box is right-aligned, starts at the text for 0 and gets a WholeNumberValidator parented to
// the box.
QLineEdit* numberBox(const QString& name, QWidget* parent)
{
    auto* box = named<QLineEdit>(name, wholeNumberText(0.0), parent);
    box->setAlignment(Qt::AlignRight);
    box->setValidator(new WholeNumberValidator(box));
    return box;
}

double valueOf(const QLineEdit* box)
{
    // Text that readWholeNumber cannot read counts as 0.0, so the getters always return a number.
    return readWholeNumber(box->text()).value_or(0.0);
}

} // namespace

TVzdalenost::TVzdalenost(QWidget* parent)
    : QDialog(parent), TBegin(numberBox(u"TBegin"_s, this)), TEnd(numberBox(u"TEnd"_s, this)),
      Celk(numberBox(u"Celk"_s, this)), Button2(new QPushButton(u"&OK"_s, this)),
      Button1(new QPushButton(u"Zpět"_s, this))
{
    setObjectName(u"TVzdalenost"_s);
    setWindowTitle(u"Vzdálenost"_s);
    setModal(true);

    // The distance box and its label share one bold font taken from the box, so that row stands
    // out.
    QFont bold = Celk->font();
    bold.setBold(true);
    Celk->setFont(bold);
    auto* celkLabel = new QLabel(u"Ujeto km:"_s, this);
    celkLabel->setFont(bold);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(u"v počátku:"_s, this), TBegin);
    form->addRow(new QLabel(u"na konci:"_s, this), TEnd);
    form->addRow(celkLabel, Celk);

    Button2->setObjectName(u"Button2"_s);
    Button1->setObjectName(u"Button1"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The boxes alone make a window too narrow for its title beside the title bar's buttons.
    setMinimumWidth(titleBarWidth(*this));

    // Tab goes down the rows, then to "&OK", then to "Zpět".
    setTabOrder(TBegin, TEnd);
    setTabOrder(TEnd, Celk);
    setTabOrder(Celk, Button2);
    setTabOrder(Button2, Button1);

    // The dialog sees these boxes' focus and key events first, which is how eventFilter can act on
    // them.
    for (QLineEdit* box : {TBegin, TEnd, Celk})
        box->installEventFilter(this);
    connect(Button2, &QPushButton::clicked, this, &TVzdalenost::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TVzdalenost::Button1Click);
}

double TVzdalenost::begin() const
{
    return valueOf(TBegin);
}

double TVzdalenost::end() const
{
    return valueOf(TEnd);
}

double TVzdalenost::distance() const
{
    return valueOf(Celk);
}

void TVzdalenost::setValues(double begin, double end, double distance)
{
    TBegin->setText(wholeNumberText(begin));
    TEnd->setText(wholeNumberText(end));
    Celk->setText(wholeNumberText(distance));
    // boxLeft acts only on modified boxes, so values put in here recompute nothing until the user
    // types.
    for (QLineEdit* box : {TBegin, TEnd, Celk})
        box->setModified(false);
}

void TVzdalenost::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The start box gets the focus each time the dialog is shown.
    TBegin->setFocus();
}

bool TVzdalenost::eventFilter(QObject* watched, QEvent* event)
{
    // The cast yields null for a watched object that is not a line edit, and boxLeft ignores null.
    if (event->type() == QEvent::FocusOut && leavesControl(*static_cast<QFocusEvent*>(event)))
        boxLeft(qobject_cast<QLineEdit*>(watched));
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves on through the boxes instead of pressing a button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true consumes the key, so neither the box nor the dialog handles it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TVzdalenost::boxLeft(QLineEdit* box)
{
    // Only a typed value moves the others, so that passing through changes nothing.
    if (!box || !box->isModified())
        return;
    // The flag is cleared first, so a later leave, such as "&OK" after a focus change, does not
    // recompute the same edit twice.
    box->setModified(false);
    if (box == TEnd)
        TEndExit();
    else
        endFromDistance();
}

void TVzdalenost::TEndExit()
{
    // A negative result from distanceBetween leaves the distance box as it was.
    const double distance = distanceBetween(TBegin->text(), TEnd->text());
    if (distance >= 0.0)
        Celk->setText(wholeNumberText(distance));
}

// Example: a start of 15000 and a distance of 250 give an end of 15250. Setting TEnd this way
// leaves it unmodified, so TEndExit does not run afterwards.
void TVzdalenost::endFromDistance()
{
    // The start reading and the distance give the end; without a start there is no end.
    if (begin() > 0.0)
        TEnd->setText(wholeNumberText(begin() + distance()));
}

// Order matters: a typed start sets the end first, and the end set this way is then unmodified and
// is skipped.
void TVzdalenost::Button2Click()
{
    // "&OK" straight from a box counts as leaving it, so that the three values agree.
    for (QLineEdit* box : {TBegin, TEnd, Celk})
        boxLeft(box);
    accept();
}

void TVzdalenost::Button1Click()
{
    // The boxes keep their text; exec() returns Rejected.
    reject();
}

} // namespace trasovnik
