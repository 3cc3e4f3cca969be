#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>

#include <optional>

namespace trasovnik {

// Whether a distance box may hold this text: an optional leading minus, digits, and at most
// one decimal separator ("." or ",") with no digits after it. Empty text and a lone minus are
// allowed as steps of typing.
bool isWholeNumberText(QStringView text);

// The number a distance box holds; nothing when the text does not read as a number.
std::optional<double> readWholeNumber(QStringView text);

// The distance of a trip from its odometer readings as typed: end minus start, or 0 when
// either text is not a number.
double distanceBetween(QStringView begin, QStringView end);

// A value as the distance boxes show it: without decimals.
QString wholeNumberText(double value);

// Refuses, with a beep, every edit that would leave a distance box holding something other
// than a whole number.
class WholeNumberValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace trasovnik
