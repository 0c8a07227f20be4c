#pragma once

// The arithmetic of one invoice line is the documents' line arithmetic (documents/line_arithmetic.h),
// under the names the invoice rules use.

#include "documents/line_arithmetic.h"

namespace invoices {

using documents::afterDiscount;
using documents::computeLine;
using documents::currencyFactor;
using documents::DocumentCurrency;
using documents::LineInput;
using documents::LineInputs;
using documents::LineValues;
using documents::safeDivide;

} // namespace invoices
