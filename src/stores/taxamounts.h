#pragma once
#include <QString>

// The duties and taxes on an order line or a receipt, as money (never
// percentages): excise, sales tax (CST/VAT), customs, octroi, and one further
// tax the user names. Orders, receipts and the demonstration firm share it.
struct TaxAmounts
{
    double excise = 0;
    double salesTax = 0;
    double customs = 0;
    double octroi = 0;
    QString otherName;
    double other = 0;

    double sum() const { return excise + salesTax + customs + octroi + other; }
    // `base` (quantity times rate) with the taxes added one by one, in the
    // order the stores have always added them, so a stored amount is
    // reproduced to the last bit.
    double addedTo(double base) const { return base + excise + salesTax + customs + octroi + other; }
};
