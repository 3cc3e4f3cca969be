/*
 * Builds the fixed-size modal about box: a large bold product name, a version line, a one-line
 * description and a centred OK button that accepts the dialog.
 */
#include "app/TAboutBoxIn.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TAboutBoxIn::TAboutBoxIn(QWidget* parent) : QDialog(parent), m_ok(new QPushButton(u"OK"_s, this))
{
    setObjectName(u"TAboutBoxIn"_s);
    setWindowTitle(u"O programu"_s);
    setModal(true);

    auto* name = new QLabel(u"Trasovník"_s, this);
    name->setObjectName(u"productName"_s);
    QFont large = name->font();
    // Twice the default size, so the name stands out over the other lines.
    large.setPointSizeF(large.pointSizeF() * 2.0);
    large.setBold(true);
    name->setFont(large);
    name->setAlignment(Qt::AlignCenter);

    auto* version = new QLabel(this);
    version->setObjectName(u"version"_s);
    version->setAlignment(Qt::AlignCenter);
    const QString number = QCoreApplication::applicationVersion();
    // An application without a version shows no line rather than an empty "Verze".
    version->setText(number.isEmpty() ? QString() : u"Verze %1"_s.arg(number));
    // Hidden as well as empty, so the layout leaves no blank row.
    version->setVisible(!number.isEmpty());

    auto* description = new QLabel(u"Kniha jízd s výpočtem cestovních náhrad"_s, this);
    description->setObjectName(u"description"_s);
    description->setAlignment(Qt::AlignCenter);

    m_ok->setObjectName(u"OKButton"_s);
    // As the default button, Enter accepts the dialog as well as a click.
    m_ok->setDefault(true);
    m_ok->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(description);
    // A gap of one text line's height separates the text from the button.
    layout->addSpacing(description->fontMetrics().height());
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace trasovnik
