#include "widgets/EditMask.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Characters with a meaning in a QLineEdit input mask; as literals they need a backslash.
bool isQtMaskMeta(QChar c)
{
    return u"AaNnXx90Dd#HhBb><!{}[]\\;"_s.contains(c);
}

// The QLineEdit counterpart of a placeholder of the classic mask; null for a literal.
QChar qtPlaceholder(QChar c)
{
    switch (c.unicode()) {
    case u'L': // letter, required
        return u'A';
    case u'l': // letter, optional
        return u'a';
    case u'A': // letter or digit, required
        return u'N';
    case u'a': // letter or digit, optional
        return u'n';
    case u'C': // any character, required
        return u'X';
    case u'c': // any character, optional
        return u'x';
    case u'0': // digit, required
        return u'9';
    case u'9': // digit, optional
        return u'0';
    case u'#': // digit or sign, optional
        return u'#';
    default:
        return {};
    }
}

} // namespace

EditMask::EditMask(const QString& fieldMask)
{
    // "mask;keep literals;blank": the two trailing parts are optional.
    QStringList parts = fieldMask.split(u';');
    QString mask = parts.value(0);
    if (parts.size() > 3) {
        mask = parts.mid(0, parts.size() - 2).join(u';');
        parts = {mask, parts.value(parts.size() - 2), parts.value(parts.size() - 1)};
    }
    if (parts.size() >= 2)
        m_keepsLiterals = parts[1].trimmed() != u"0";
    if (parts.size() >= 3 && !parts[2].isEmpty())
        m_blank = parts[2].at(0);
    if (mask.isEmpty())
        return;

    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'!') // leading blanks: QLineEdit has no such choice
            continue;
        if (c == u'<' && i + 1 < mask.size() && mask[i + 1] == u'>') {
            m_inputMask += u'!'; // case conversion off
            ++i;
            continue;
        }
        if (c == u'<' || c == u'>') {
            m_inputMask += c;
            continue;
        }
        if (c == u'\\' && i + 1 < mask.size()) {
            append(mask[++i], true);
            continue;
        }
        if (const QChar placeholder = qtPlaceholder(c); !placeholder.isNull()) {
            append(placeholder, false);
            continue;
        }
        if (c == u'/')
            append(u'.', true); // the Czech date separator
        else if (c == u'_')
            append(u' ', true);
        else
            append(c, true);
    }
    m_inputMask += u';';
    m_inputMask += m_blank;
}

void EditMask::append(QChar c, bool literal)
{
    if (literal && isQtMaskMeta(c))
        m_inputMask += u'\\';
    m_inputMask += c;
    m_literalAt.append(literal);
    if (literal && !m_literals.contains(c))
        m_literals += c;
}

QString EditMask::fieldText(const QString& shown) const
{
    if (isEmpty())
        return shown;
    QString text;
    bool typed = false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        if (m_literalAt.value(i, false)) {
            if (m_keepsLiterals)
                text += c;
        } else if (c != m_blank) {
            text += c;
            typed = true;
        }
    }
    return typed ? text : QString();
}

bool EditMask::isLiteral(QChar c) const
{
    return m_literals.contains(c);
}

} // namespace trasovnik
