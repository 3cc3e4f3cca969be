/*
 * Builds the frameless splash window with the name, a waiting text and a 0–100 progress bar, sizes
 * it to its content and centres it on the primary screen. showNow and setProgress each end in
 * paintNow, which repaints at once and processes pending events other than user input, so the
 * window appears and updates before the event loop runs.
 */
#include "app/TAboutForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

TAboutForm::TAboutForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_bar(new QProgressBar(this))
{
    setObjectName(u"TAboutForm"_s);
    setWindowTitle(u"Trasovník"_s);

    // Without a window frame the edge of the window comes from a frame of its own.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);

    auto* name = new QLabel(u"Trasovník"_s, frame);
    name->setObjectName(u"productName"_s);
    QFont decorative = name->font();
    // Three and a half times the default size, bold italic.
    decorative.setPointSizeF(decorative.pointSizeF() * 3.5);
    decorative.setBold(true);
    decorative.setItalic(true);
    name->setFont(decorative);
    name->setAlignment(Qt::AlignCenter);

    auto* wait = new QLabel(u"Počkejte prosím, než program načte potřebné soubory ..."_s, frame);
    wait->setObjectName(u"waitText"_s);
    wait->setAlignment(Qt::AlignCenter);

    m_bar->setObjectName(u"PB"_s);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 16, 24, 16);
    inner->addWidget(name);
    // A third of a line's height between the name and the waiting text.
    inner->addSpacing(name->fontMetrics().height() / 3);
    inner->addWidget(wait);
    inner->addWidget(m_bar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The size is fixed now, because centreOnScreen centres the current rect().
    adjustSize();

    centreOnScreen();
}

void TAboutForm::showNow()
{
    show();
    paintNow();
}

void TAboutForm::setProgress(int percent)
{
    // A value outside the range would leave the bar where it was.
    m_bar->setValue(std::clamp(percent, m_bar->minimum(), m_bar->maximum()));
    paintNow();
}

int TAboutForm::progress() const
{
    return m_bar->value();
}

void TAboutForm::paintNow()
{
    // A hidden window is neither repainted nor lets events through.
    if (!isVisible())
        return;
    repaint();
    // User input stays queued, so clicks and keys during loading are not handled halfway through
    // start-up.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TAboutForm::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window stays where it was made.
    if (!screen)
        return;
    QRect placed = rect();
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}

} // namespace trasovnik
