/*
 * Validates, reads and writes the whole-number odometer texts of the distance boxes. The validator
 * rejects text that cannot become a whole number and marks incomplete text as intermediate, and
 * distances are the difference of two such readings.
 */
#include "tables/DistanceInput.h"

#include <QApplication>

#include <cmath>

using namespace Qt::StringLiterals;

namespace trasovnik {

bool isWholeNumberText(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-')
        ++i;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            if (separator)
                return false;
            separator = true;
        } else if (c >= u'0' && c <= u'9') {
            // A decimal digit would make the value fractional.
            if (separator)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

std::optional<double> readWholeNumber(QStringView text)
{
    if (!isWholeNumberText(text))
        return std::nullopt;
    // The separators carry no value, since no digit may follow them: "12," reads as 12.
    QString digits = text.toString();
    digits.remove(u'.');
    digits.remove(u',');
    bool ok = false;
    const double value = digits.toDouble(&ok);
    // An empty text or a lone "-" passes the check but does not parse, so it gives no number.
    if (!ok)
        return std::nullopt;
    return value;
}

double distanceBetween(QStringView begin, QStringView end)
{
    const auto from = readWholeNumber(begin);
    const auto to = readWholeNumber(end);
    if (!from || !to)
        return 0.0;
    return *to - *from;
}

QString wholeNumberText(double value)
{
    // Built by hand so that the minus is always the one the boxes accept back.
    const double whole = std::round(value);
    // Rounding -0.3 gives -0.0, which would print as "-0". It compares equal to 0.0, so it is
    // replaced by a plain zero.
    return QString::number(whole == 0.0 ? 0.0 : whole, 'f', 0);
}

QValidator::State WholeNumberValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    if (!isWholeNumberText(input)) {
        QApplication::beep();
        return Invalid;
    }
    // "-" and "" are still being typed and so are Intermediate, while "-12" is Acceptable.
    return readWholeNumber(input) ? Acceptable : Intermediate;
}

} // namespace trasovnik
