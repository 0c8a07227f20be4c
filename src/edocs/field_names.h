#pragma once

// The e-documents' reading of the generic fields of the invoice header (fatura) they are built
// from and checked against.

namespace edocs::fields {

inline constexpr char kDiscountOnGross[] = "LOGICAL1"; // the footer discount is taken of the gross subtotal
inline constexpr char kWithholding[] = "LOGICAL2";     // "KDV Tevkifatı Uygula"
inline constexpr char kWithheld[] = "NUMBER8";         // "Tevkifat Tutarı": the VAT withheld
inline constexpr char kWithholdingRate[] = "ALPHA6";   // the withholding rate as typed ("5/10")

} // namespace edocs::fields
