/*
 * Recomputes or deletes variant balance rows on command. Both recomputes hand a stock number and a
 * variant to recomputeVariant; the full run lists its rows from sh_bky2 and looks each one up in
 * sh_bky before recomputing it. Deletion works on the current row of sh_bky and needs zero
 * quantities and a Yes.
 */
#include "stock/variant_row_commands.h"

#include <vector>

#include "core/data/data_modules.h"
#include "stock/recompute.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

struct Row {
    qint64 key = 0;
    double stockNo = 0;
    Variant variant;
};

} // namespace

void recomputeCurrentVariantRow(core::TData& data)
{
    db::Table& rows = data.sh_bky();
    if (!rows.isActive() || rows.isEmpty())
        return;
    recomputeVariant(data, rows.fieldByName("STOKNO").asFloat(), variantOf(rows));
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("Alt Kırım Miktar Bilgisi Güncellendi."));
}

void recomputeAllVariantRows(core::TData& data)
{
    struct Finish {
        db::Table& all;
        bool wasOpen;
        ~Finish()
        {
            try {
                if (!wasOpen)
                    all.close();
            } catch (...) {
            }
            ui::messages().information(QStringLiteral("Bilgi"),
                                       QStringLiteral("Tüm Alt Kırımların Miktar Bilgileri Güncellendi."));
        }
    };
    db::Table& all = data.sh_bky2();
    // Must be created before the open below, since it records whether sh_bky2 was already open and
    // closes it only if it was not.
    const Finish finish{all, all.isActive()};
    if (!all.isActive())
        all.open();
    // The rows are taken first: each recompute rewrites (and may remove) balance rows.
    std::vector<Row> snapshot;
    for (all.first(); !all.eof(); all.next())
        snapshot.push_back(
            {all.fieldByName("AUTO_SH_AYRINTINO").asInteger(), all.fieldByName("STOKNO").asFloat(), variantOf(all)});
    db::Table& listed = data.sh_bky();
    // A key that sh_bky cannot locate, such as a row removed by an earlier recompute, is passed
    // over. The search moves sh_bky, and its position is not put back.
    for (const Row& row : snapshot)
        if (listed.locate(QStringLiteral("AUTO_SH_AYRINTINO"), {row.key}))
            recomputeVariant(data, row.stockNo, row.variant);
}

bool deleteCurrentVariantRow(core::TData& data)
{
    db::Table& rows = data.sh_bky();
    if (!rows.isActive() || rows.isEmpty())
        return false;
    // Each quantity is tested by itself: 5 in and 5 out leave 0 remaining, yet the row still may
    // not be deleted.
    for (const char* name : {"DEV_MIKTAR", "TOPGIREN", "TOPCIKAN", "KALAN_MIKTAR"})
        if (rows.fieldByName(name).asFloat() != 0.0) {
            ui::messages().warning(QStringLiteral("Bilgi"),
                                   QStringLiteral("Devreden, Giren , Çıkan veya Kalan Miktarı "
                                                  "sıfırdan farklı olan alt miktar grubu Silinemez"));
            return false;
        }
    if (ui::messages().question(QStringLiteral("Soru"),
                                QStringLiteral("Bu alt miktarı silmek istediğinizden Emin Misiniz?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return false;
    // Set only after the confirmation, so the flag covers the removal and not the time the
    // question is open.
    const platform::FlagGuard deleting(alt_miktar_siliniyor);
    rows.remove();
    return true;
}

} // namespace stock
