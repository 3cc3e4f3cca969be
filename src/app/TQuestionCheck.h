#pragma once

#include "app/TQuestion.h"
#include "platform/Prompts.h"

class QCheckBox;

namespace trasovnik {

// The yes/no question with the box "&Tento dialog příště nezobrazovat" (its label toggles it
// too). The dialog only shows and reports the box; what the box means for later questions is
// decided by QuestionCheck.
class TQuestionCheck : public TQuestion
{
    Q_OBJECT

public:
    explicit TQuestionCheck(const QString& text, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);

    // Asks modally with the box shown ticked or not; returns the answer and the box's state.
    static CheckedAnswer ask(QWidget* parent, const QString& text, bool checked);

private:
    QCheckBox* m_check;
};

} // namespace trasovnik
