/*
 * Describes the production to the shared document engine as plain data: which tables hold the
 * saved and the buffered records, which key fields link them, which flags mark work in progress,
 * and which functions post a written header or part row. Nothing is posted here; the posting
 * functions are handed over as pointers.
 */
#include "production/production_document.h"

#include "core/data/data_modules.h"
#include "production/engine.h"
#include "production/posting.h"
#include "production/production_flags.h"
#include "production/table_rules.h"
#include "production/field_names.h"

namespace production {

const documents::DocumentDescription& productionDocument()
{
    // Built on the first call and shared by later ones. The values are matched by position, so
    // their order must follow the description's members.
    static const documents::DocumentDescription description{
        {&core::TData::uretim, &core::TData::u_hrkt, &core::TData::u_tmp, &core::TData::uh_tmp, &core::TData::uh_tmp2,
         &core::TData::u_hrkt3, QStringLiteral("uh_tmp"), QStringLiteral("uretim_S"), QStringLiteral("u_hrkt_S")},
        {QStringLiteral("AUTO_URNO"),
         QStringLiteral("AUTO_URTMPNO"),
         QStringLiteral("AUTO_UHNO"),
         QStringLiteral("AUTO_URHTMPNO"),
         QStringLiteral("URNO"),
         QStringLiteral("STOKNO"),
         QString::fromLatin1(fields::kSavedBy),
         QString::fromLatin1(fields::kChangedBy),
         // the own currency's symbol, which the header's rules keep
         {QStringLiteral("KPB_SIMGE")},
         // every header field reaches the lines
         {}},
        {uretim_tamponu_isleniyor,
         uh_tmp_toplu_islem,
         {uretim_kaydediliyor, uretim_toplu_silme}},
        {QStringLiteral("Uretim Düzenlenme Moduna Alınıyor."),
         QStringLiteral("Stok Hesaplarına Otomatik Kaydediliyor")},
        makeProductionKind,
        &productionGuards(),
        {postProduction, postProductionRow}};
    return description;
}

} // namespace production
