/*
 * Builds design and file names from one kind word, so a changed word changes all of them together,
 * and files already saved under the old name are no longer found by the new one.
 */
#include "core/helpers/design_names.h"

namespace core {

QString designKindWord(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("fatura");
    case 10: return QStringLiteral("tahsilat_makbuzu");
    case 20: return QStringLiteral("tediye_makbuzu");
    case 40: return QStringLiteral("irsaliye");
    case 50: return QStringLiteral("adres_etiket");
    case 60: return QStringLiteral("teklif");
    case 70: return QStringLiteral("raf_etiketi");
    case 80: return QStringLiteral("bilgi_fisi");
    // Unknown codes, 30 among them, share this word, so their template names are the same.
    default: return QStringLiteral("tanimsiz_dizayn");
    }
}

QString dizayn_adi_olustur(int kind, qint64 number)
{
    return designKindWord(kind) + QLatin1Char('_') + QString::number(number);
}

QString fr3_sablon_dosya_adi(int kind)
{
    return QStringLiteral("fr3_") + designKindWord(kind) + QStringLiteral(".fr3");
}

QString dizayn_dosya_adi(int kind, qint64 number)
{
    // The number sets a design's file apart from the template of its kind.
    return QStringLiteral("fr3_") + designKindWord(kind) + QLatin1Char('_') + QString::number(number)
        + QStringLiteral(".fr3");
}

} // namespace core
