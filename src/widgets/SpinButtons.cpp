/*
 * Builds two arrow tool buttons stacked with no margins or spacing, and relays their clicks as the
 * widget's up and down signals.
 */
#include "widgets/SpinButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace trasovnik {

namespace {

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // Holding a button repeats clicked, so each repeat emits one more step.
    button->setAutoRepeat(true);
    // An Ignored height lets the two buttons split whatever height the edit's row gives.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    button->setFixedWidth(16);
    return button;
}

} // namespace

SpinButtons::SpinButtons(QWidget* parent)
    : QWidget(parent), m_up(arrowButton(Qt::UpArrow, this)),
      m_down(arrowButton(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(m_up, &QToolButton::clicked, this, &SpinButtons::up);
    connect(m_down, &QToolButton::clicked, this, &SpinButtons::down);
}

} // namespace trasovnik
