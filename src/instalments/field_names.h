#pragma once

// The instalments' own meaning of the generic fields of their tables (taksit: the plans; t_hrkt,
// t_odeme: the instalment rows and payments; the subtotal rows of the reports).

namespace instalments::fields {

// ---- plan and row ------------------------------------------------------------------------------
inline constexpr char kSavedBy[] = "ALPHA1";   // the user who added it
inline constexpr char kChangedBy[] = "ALPHA2"; // the user who changed it last
inline constexpr char kPaymentRow[] = "LOGICAL1"; // the row is a payment (not an instalment)

// ---- report subtotal rows ------------------------------------------------------------------------
inline constexpr char kSalesRemaining[] = "NUMBER1";    // installed less paid, sales
inline constexpr char kPurchaseRemaining[] = "NUMBER2"; // installed less paid, purchases

} // namespace instalments::fields
