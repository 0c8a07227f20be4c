#pragma once

// Own-currency symbol in captions and column titles: the word "Kpb" stands for the own currency.

#include <QString>

namespace core {

// Replaces every "Kpb." and then every remaining "Kpb" (both ignoring case) by the symbol and one
// blank: ("Kpb. Tutarı", "TL") -> "TL  Tutarı"; ("Kpb Tutar", "") -> "  Tutar".
QString kpb_yerine_simge_yaz(const QString& text, const QString& symbol);

} // namespace core
