/*
 * Adds a checkbox to the yes/no question through the base dialog's extra area. The static ask sets
 * the box first, runs the dialog modally and returns the answer together with the box's state.
 */
#include "app/TQuestionCheck.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TQuestionCheck::TQuestionCheck(const QString& text, QWidget* parent)
    : TQuestion(text, parent), m_check(new QCheckBox(u"&Tento dialog příště nezobrazovat"_s, this))
{
    setObjectName(u"TQuestionCheck"_s);
    m_check->setObjectName(u"Check"_s);
    extraArea()->addWidget(m_check, 0, Qt::AlignHCenter);
}

bool TQuestionCheck::isChecked() const
{
    return m_check->isChecked();
}

void TQuestionCheck::setChecked(bool checked)
{
    m_check->setChecked(checked);
}

CheckedAnswer TQuestionCheck::ask(QWidget* parent, const QString& text, bool checked)
{
    TQuestionCheck dialog(text, parent);
    dialog.setChecked(checked);
    const bool yes = dialog.exec() == QDialog::Accepted;
    // The box is read after exec returns, so its state is reported for "Ne" and Escape as well.
    return {yes, dialog.isChecked()};
}

} // namespace trasovnik
