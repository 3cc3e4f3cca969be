#include "app/TShowMSG.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TShowMSG::TShowMSG(const QString& text, QWidget* parent)
    : QDialog(parent), m_text(new QLabel(this)), m_ok(new QPushButton(u"OK"_s, this))
{
    setObjectName(u"TShowMSG"_s);
    setWindowTitle(u"Trasovník"_s);
    setModal(true);

    m_text->setObjectName(u"MessageText"_s);
    // Plain text: messages such as "< Filtr >" must not be taken for markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setText(text);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    // Wide enough that a sentence wraps into a few lines rather than a narrow column.
    m_text->setMinimumWidth(fontMetrics().averageCharWidth() * 50);

    m_ok->setObjectName(u"OKButton"_s);
    m_ok->setDefault(true);
    m_ok->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TShowMSG::text() const
{
    return m_text->text();
}

void TShowMSG::showMessage(QWidget* parent, const QString& text)
{
    TShowMSG dialog(text, parent);
    dialog.exec();
}

} // namespace trasovnik
