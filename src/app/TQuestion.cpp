/*
 * Builds the modal yes/no dialog: a centred, wrapped plain-text question, an empty layout a
 * subclass can fill, and two buttons wired to accept and reject. The static ask creates the dialog
 * on the stack, runs it with exec and turns the result into a bool, so callers never own a dialog.
 */
#include "app/TQuestion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TQuestion::TQuestion(const QString& text, QWidget* parent)
    : QDialog(parent), m_text(new QLabel(this)), m_ano(new QPushButton(u"&Ano"_s, this)),
      m_ne(new QPushButton(u"&Ne"_s, this)), m_extra(new QVBoxLayout)
{
    setObjectName(u"TQuestion"_s);
    setWindowTitle(u"Trasovník"_s);
    setModal(true);

    m_text->setObjectName(u"QuestionText"_s);
    // Plain text, so any markup characters in the question show as typed and are not taken as rich
    // text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setText(text);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    // Wrapping starts only past about fifty average characters, so a short question is never
    // squeezed into a narrow column.
    m_text->setMinimumWidth(fontMetrics().averageCharWidth() * 50);

    m_ano->setObjectName(u"AnoButton"_s);
    m_ne->setObjectName(u"NeButton"_s);
    m_ano->setDefault(true);
    m_ano->setFocus();
    // "Ne" is the dialog's rejection, so Escape and closing the window answer it as well.
    connect(m_ano, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ne, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ano);
    buttons->addWidget(m_ne);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(m_extra);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized; a widget added to the extra area
    // makes it grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TQuestion::text() const
{
    return m_text->text();
}

bool TQuestion::ask(QWidget* parent, const QString& text)
{
    TQuestion dialog(text, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace trasovnik
