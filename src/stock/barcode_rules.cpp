// Rules of the stock barcodes (s_barkod, and the barcode list view s_barkod_3): defaults, the
// duplicate check against other cards, delete confirmation and the refresh of the other views.

#include "stock/rules.h"

#include "core/data/data_modules.h"
#include "core/helpers/run_notices.h"
#include "db/errors.h"
#include "db/query.h"
#include "stock/field_names.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

const QString kConfirm = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?");

bool confirmed()
{
    return ui::messages().question(QStringLiteral("Onayla"), kConfirm, ui::Buttons::YesNoCancel) == ui::Answer::Yes;
}

// A barcode used by another card: a notice everywhere, a refusal on the barcodes form. The card's
// own barcodes are never counted (a card may carry the same barcode on several of its variants).
// Barcodes compare exactly; COLLATE TR (which never calls distinct texts equal) lets the search
// seek on the barcode index.
void checkDuplicate(db::Table& t)
{
    const QString barcode = t.fieldByName("BARKOD_NUMARASI").asString();
    if (barcode.isEmpty())
        return;
    db::Query q(t.database(),
                QStringLiteral("SELECT s.CINSI, (SELECT COUNT(*) FROM s_barkod o WHERE "
                               "o.BARKOD_NUMARASI = ?1 COLLATE TR AND o.BARKOD_STOKNO IS NOT ?2) AS N "
                               "FROM s_barkod b LEFT JOIN stok s ON s.AUTO_STOKNO = b.BARKOD_STOKNO "
                               "WHERE b.BARKOD_NUMARASI = ?1 COLLATE TR AND b.BARKOD_STOKNO IS NOT ?2 "
                               "ORDER BY b.AUTO_BARKODNO LIMIT 1"));
    q.addBindValue(barcode);
    q.addBindValue(t.fieldByName("BARKOD_STOKNO").value());
    q.open();
    if (q.isEmpty())
        return;
    const QString other = q.fieldByName("CINSI").asString();
    const QString notice = QStringLiteral("BARKODU Aynı Olan %1 Adet Daha Stok Kaydınız Var!\r\rÖrneğin: %2 isimli "
                                          "stokta da aynı barkod kullanılıyor.")
                               .arg(q.fieldByName("N").asInteger())
                               .arg(other);
    if (!ruleContext().barcodeForm) {
        // A run of many posts (a bulk tool, an import) tells it once, with its other warnings.
        if (core::RunWarnings* summary = core::RunWarnings::current())
            summary->add(QStringLiteral("Barkod ") + barcode,
                         QStringLiteral("başka üründe de kullanılıyor: %1 kayıt daha, örneğin %2.")
                             .arg(q.fieldByName("N").asInteger())
                             .arg(other));
        else
            ui::messages().warning(QStringLiteral("BU BARKOD BAŞKA ÜRÜNDE DE KULLANILIYOR!"), notice);
        return;
    }
    ui::messages().warning(QStringLiteral("BU BARKOD BAŞKA ÜRÜNDE DE KULLANILIYOR!"), notice);
    ui::messages().warning(QStringLiteral("KAYIT BAŞARISIZ!"),
                           QStringLiteral("İşlem İptal Edildi. Barkod okuturken sorun yaşamamak için; \r\r- %1 "
                                          "ürünündeki barkodu kaldırmalısınız.\r- yada bu ürüne farklı bir barkod "
                                          "tanımlamalısınız")
                               .arg(other));
    db::abort();
}

void refresh(db::Table& view)
{
    if (view.isActive() && !view.isEditing())
        view.refresh();
}

} // namespace

void installBarcodeRules(core::TData& data)
{
    db::Table& b = data.s_barkod();
    b.beforeInsert = [&data](db::Table&) {
        db::Table& card = data.stok();
        if (card.state() != db::DataSetState::Insert || !ruleContext().cardForm)
            return;
        if (ui::messages().question(QStringLiteral("Onayla"),
                                    QStringLiteral("Ürüne barkod tanımladan önce, ürün kaydedilmelidir.\rÜrünü "
                                                   "şimdi kaydetmek ister misiniz?"),
                                    ui::Buttons::YesNoCancel)
            == ui::Answer::Yes)
            card.post();
        db::abort();
    };
    b.afterInsert = [](db::Table& t) {
        t.fieldByName(fields::kBarcodeVariantRow).setAsFloat(-1);
        t.fieldByName(fields::kBarcodeDescription).setAsString(QStringLiteral("GENEL BARKOD"));
        t.fieldByName(fields::kBarcodeVariantFields).setAsString(QStringLiteral("BEDEN, RENK"));
    };
    b.beforePost = checkDuplicate;
    b.beforeDelete = [](db::Table&) {
        if (ruleContext().barcodeForm && !confirmed())
            db::abort();
    };
    b.afterPost = b.afterDelete = [&data](db::Table&) {
        if (isSet(stok_excelden_aktariliyor))
            return; // the import refreshes them once when it ends
        refresh(data.s_barkod_2());
        refresh(data.s_barkod_3());
    };
    db::Table& list = data.s_barkod_3();
    list.beforePost = checkDuplicate;
    list.beforeDelete = [](db::Table&) {
        if (!confirmed())
            db::abort();
    };
    list.afterPost = list.afterDelete = [&data](db::Table&) {
        refresh(data.s_barkod_2());
        refresh(data.s_barkod());
    };
}

} // namespace stock
