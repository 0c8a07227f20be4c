#pragma once

// Amount conversions with the rates stored on a movement or line (DVZ_ALIS, DVZ_SATIS). The three
// share one parameter list (buying rate, selling rate, amount); each uses one of the rates.

namespace core {

// Own-currency amount to foreign amount: amount / selling rate, 0 when the selling rate is 0.
double guvenli_bolme(double alisKuru, double satisKuru, double tutar);

// Foreign amount to own-currency amount: amount x buying rate.
double carpim_hesapla(double alisKuru, double satisKuru, double tutar);

// Amount x selling rate, used when a movement switches sides.
double carpim_hesapla_2(double alisKuru, double satisKuru, double tutar);

} // namespace core
