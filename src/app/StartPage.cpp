/*
 * Builds the page shown in the grid's place: an enlarged, centred hint above a column of three
 * buttons, each of which triggers one of the actions passed in, so the page runs exactly the
 * commands of the menu. The third button starts hidden and without text; setLastLogbook shows it,
 * captions it and sets its tooltip only when the given path names an existing file.
 */
#include "app/StartPage.h"

#include "widgets/Named.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

QPushButton* commandButton(const QString& name, const QString& text, QAction& action,
                           QWidget* parent)
{
    auto* button = named<QPushButton>(name, text, parent);
    // Clicking triggers the action, so whatever the action is wired to runs, and a disabled action
    // ignores the click.
    QObject::connect(button, &QPushButton::clicked, &action, &QAction::trigger);
    return button;
}

} // namespace

StartPage::StartPage(QAction& create, QAction& open, QAction& openLast, QWidget* parent)
    : QWidget(parent),
      m_hint(named<QLabel>(
          u"startHint"_s, u"Založte novou knihu jízd (Ctrl+N) nebo otevřete existující (Ctrl+O)."_s,
          this)),
      m_create(commandButton(u"startNew"_s, u"Založit novou knihu jízd..."_s, create, this)),
      m_open(commandButton(u"startOpen"_s, u"Otevřít knihu jízd..."_s, open, this)),
      m_openLast(commandButton(u"startLast"_s, {}, openLast, this))
{
    setObjectName(u"StartPage"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    QFont larger = m_hint->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    m_hint->setFont(larger);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    // Hidden until setLastLogbook offers a file.
    m_openLast->hide();
    // The window gives its focus to this page when no logbook is open.
    setFocusProxy(m_create);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    // The hidden button still has its place in the layout, so showing it later needs no change to
    // the layout.
    for (QPushButton* button : {m_create, m_open, m_openLast})
        buttons->addWidget(button);
    // Stretches on both sides keep the buttons at their own width, centred across the page.
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(buttons);
    centred->addStretch();

    auto* layout = new QVBoxLayout(this);
    // Stretches of 2 above and 3 below set the content slightly above the middle, with two fifths
    // of the spare height over it.
    layout->addStretch(2);
    layout->addWidget(m_hint);
    layout->addSpacing(12);
    layout->addLayout(centred);
    layout->addStretch(3);
}

void StartPage::setLastLogbook(const QString& path)
{
    // A folder or a file that is gone hides the button; an existing ".../jizdy.db" shows "Otevřít
    // naposledy otevřenou: jizdy.db".
    const bool offered = !path.isEmpty() && QFileInfo(path).isFile();
    m_openLast->setVisible(offered);
    if (offered)
        m_openLast->setText(u"Otevřít naposledy otevřenou: %1"_s.arg(
            QDir::toNativeSeparators(QFileInfo(path).fileName())));
    // The tooltip is cleared when nothing is offered, so no old path stays on the hidden button.
    m_openLast->setToolTip(offered ? QDir::toNativeSeparators(path) : QString());
}

} // namespace trasovnik
