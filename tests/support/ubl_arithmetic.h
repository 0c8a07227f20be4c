#pragma once

// An arithmetic check of a UBL-TR invoice, from the document alone: whatever wrote it, its
// figures must add up to the kuruş.
//   - every amount has at most two decimals and the document's currency;
//   - a line: quantity × price − its allowances (+ its charges) = its line amount (within the half
//     kuruş of rounding); each allowance = base × multiplier; its tax subtotals carry their
//     taxable amount, taxable × percent = tax within a kuruş (a line priced with VAT is split
//     from its amount with VAT, which GİB allows), and the line's tax = Σ its subtotals;
//   - the header, as GİB's commercial invoice sample states it: line total = Σ line amounts before
//     their allowances and charges; allowance total = Σ every allowance, charge total = Σ every
//     charge (line or document); tax-exclusive = line total − allowance total + charge total =
//     Σ line amounts − document allowances + document charges; each tax subtotal's taxable =
//     Σ line amounts at its percent and its tax = Σ the lines' tax at its percent (each line's
//     within a kuruş of taxable × percent); tax total = Σ subtotals; tax-inclusive =
//     tax-exclusive + tax total; withheld tax = Σ its subtotals, each taxable × percent
//     within its half kuruş;
//     payable = tax-inclusive − withheld tax;
//   - a document in a currency other than TRY carries its rate to TRY; the line count is right;
//   - no element is empty (but the extension content, the slot the integrator signs into).

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace testsupport {

// The failures found in `invoice` (the UBL Invoice element, whatever its namespace); empty when
// every figure adds up.
QStringList ublArithmeticFailures(const pugi::xml_node& invoice);

} // namespace testsupport
