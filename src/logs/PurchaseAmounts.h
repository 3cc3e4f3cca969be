#pragma once

namespace trasovnik {

// How the price per litre, the quantity and the amount paid of a fuel purchase follow one
// another as the user changes one of them. Empty values come in as 0. A product or quotient
// that cannot be computed (a division by zero, an overflow) gives 0, so no box and no file
// ever holds an infinity or a "not a number".
class PurchaseAmounts
{
public:
    enum class Field { None, Price, Quantity, Paid };

    // The field to write after a change, and its new value; target None: nothing changes.
    struct Write
    {
        Field target = Field::None;
        double value = 0.0;
    };

    // What follows from a change of one of the three fields, with the values they hold now.
    //   price or quantity changed: paid := price × quantity;
    //   paid changed: with no price, price := paid / quantity; else with no quantity,
    //   quantity := paid / price; with both, nothing changes.
    static Write follow(Field changed, double price, double quantity, double paid);

    // The product and quotient with the rule above: 0 where the result is not finite.
    static double product(double a, double b);
    static double quotient(double a, double b);
    // A value read from a field or box: anything not finite counts as 0.
    static double finiteOrZero(double value);
};

} // namespace trasovnik
