#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace trasovnik {

// A date typed as text ("01.05.1999") with a drop-down calendar that marks Saturdays and
// Sundays. The text is what the tools pass to their filters, as it stands; it may be empty.
class DateBox : public QWidget
{
    Q_OBJECT

public:
    explicit DateBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setDate(QDate date);
    QLineEdit* edit() const { return m_edit; }

signals:
    void textChanged(const QString& text);

private:
    void dropDown();

    QLineEdit* m_edit;
    QToolButton* m_button;
};

} // namespace trasovnik
