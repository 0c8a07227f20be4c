/*
 * Converts amounts by one stored rate, with a zero selling rate giving 0 where it would be the
 * divisor.
 */
#include "core/helpers/rate_arithmetic.h"

namespace core {

double guvenli_bolme(double /*alisKuru*/, double satisKuru, double tutar)
{
    return satisKuru == 0.0 ? 0.0 : tutar / satisKuru;
}

double carpim_hesapla(double alisKuru, double /*satisKuru*/, double tutar)
{
    return tutar * alisKuru;
}

double carpim_hesapla_2(double /*alisKuru*/, double satisKuru, double tutar)
{
    return tutar * satisKuru;
}

} // namespace core
