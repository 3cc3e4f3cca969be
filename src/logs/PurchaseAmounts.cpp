/*
 * Implements the fuel-purchase arithmetic: follow cleans the three values, picks which one field
 * to overwrite, and gets its value from product or quotient, which filter their inputs and result
 * through finiteOrZero.
 */
#include "logs/PurchaseAmounts.h"

#include <cmath>

namespace trasovnik {

double PurchaseAmounts::finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

double PurchaseAmounts::product(double a, double b)
{
    // The result is filtered too: 1e200 × 1e200 overflows to infinity and comes back as 0.
    return finiteOrZero(finiteOrZero(a) * finiteOrZero(b));
}

double PurchaseAmounts::quotient(double a, double b)
{
    b = finiteOrZero(b);
    if (b == 0.0)
        return 0.0;
    return finiteOrZero(finiteOrZero(a) / b);
}

PurchaseAmounts::Write PurchaseAmounts::follow(Field changed, double price, double quantity,
                                               double paid)
{
    price = finiteOrZero(price);
    quantity = finiteOrZero(quantity);
    paid = finiteOrZero(paid);
    switch (changed) {
    case Field::Price:
    case Field::Quantity:
        return {Field::Paid, product(price, quantity)};
    case Field::Paid:
        // Price is tested before quantity: with both at 0, paid 500 gives price := quotient(500,
        // 0) = 0.
        if (price == 0.0)
            return {Field::Price, quotient(paid, quantity)};
        if (quantity == 0.0)
            return {Field::Quantity, quotient(paid, price)};
        return {};
    case Field::None:
        break;
    }
    return {};
}

} // namespace trasovnik
