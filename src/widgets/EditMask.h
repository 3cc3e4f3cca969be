#pragma once

#include <QList>
#include <QString>

namespace trasovnik {

// A field's edit mask in the classic "mask;keep literals;blank" form ("!99/99/00;1; "),
// turned into a QLineEdit input mask, and the text a masked edit writes back to its field.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString& fieldMask);

    bool isEmpty() const { return m_inputMask.isEmpty(); }
    // For QLineEdit::setInputMask: optional digits become '0', required digits '9', the date
    // separator '/' becomes the Czech '.', ';' and the blank end it ("00.00.99; ").
    const QString& inputMask() const { return m_inputMask; }
    // Whether the field keeps the mask's literal characters (the "1" in ";1; ").
    bool keepsLiterals() const { return m_keepsLiterals; }
    QChar blank() const { return m_blank; }

    // The text to store from what a masked edit shows (QLineEdit::displayText): blanks
    // dropped, literals kept or dropped as the mask says; an edit with nothing typed in
    // gives an empty text, which clears the field.
    QString fieldText(const QString& shown) const;
    // Whether a character is one of the mask's literals (separators), which typing skips.
    bool isLiteral(QChar c) const;

private:
    void append(QChar c, bool literal);

    QString m_inputMask;
    bool m_keepsLiterals = true;
    QChar m_blank = u'_';
    QList<bool> m_literalAt; // per position of the shown text
    QString m_literals;
};

} // namespace trasovnik
