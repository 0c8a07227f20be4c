// The buffer engine: loading a production into u_tmp/uh_tmp and writing it back; the pickers.

#include <QDate>
#include <QSet>
#include <QTime>
#include <exception>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/rights/rights.h"
#include "core/settings/program_options.h"
#include "db/controls_held.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/write_permit.h"
#include "documents/buffer_engine.h"
#include "production/production_document.h"
#include "production/arithmetic.h"
#include "production/engine.h"
#include "production/fields.h"
#include "production/posting.h"
#include "production/production_flags.h"
#include "production/recalculation.h"
#include "production/rule_context.h"
#include "production/table_rules.h"
#include "stock/balancing.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "production/field_names.h"

namespace production {

namespace {

using platform::FlagGuard;

// The subcontractor's key, name (title, name and surname) and group in the header buffer, from the
// account card `account` stands on.
void writeSubcontractor(db::Table& h, const db::Table& account, double carino)
{
    // The caller must have located the account already; this only copies from the current row, and
    // the header must be in edit state.
    h.fieldByName("FASONCU_AUTO_NO").setAsFloat(carino);
    h.fieldByName("FASONCU_TIC_UNVAN")
        .setAsString(subcontractorName(account.fieldByName("TICARIUNVANI").asString(),
                                       account.fieldByName("ADI").asString(),
                                       account.fieldByName("SOYADI").asString()));
    // Cut to 20 characters for the header field, whatever the length on the account card.
    h.fieldByName("FASONCU_CARI_GRUBU").setAsString(account.fieldByName("GRUBU").asString().left(20));
}

// ---- loading ---------------------------------------------------------------------------------

core::ExchangeRates ratesAt(core::TData& data, const QString& symbol, const db::Table& h)
{
    // No symbol, or one the program does not know, gives default-constructed rates without a
    // lookup.
    if (symbol.isEmpty() || !accounts::isKnownCurrency(symbol))
        return {};
    QDate date = h.fieldByName("UR_TARIHI").asDate();
    QTime time = h.fieldByName("UR_SAATI").asTime();
    // If either the date or the time is missing, both are replaced by the present moment, so a
    // stored date is not combined with the current time.
    if (h.fieldByName("UR_TARIHI").isNull() || h.fieldByName("UR_SAATI").isNull()) {
        date = QDate::currentDate();
        time = QTime::currentTime();
    }
    return core::rateOfTheMoment(data.u_tmp().database().handle(), symbol, date, time);
}

// The defaults of a new production header, just inserted into u_tmp.
void fillNewProductionHeader(core::TData& data, bool kind)
{
    // The order matters in places: the date and time are set before ratesAt reads them, and the
    // state word before its key is derived from it. The caller has already inserted the row.
    db::Table& h = data.u_tmp();
    h.fieldByName("UR_TURU").setAsBoolean(kind);
    h.fieldByName("UR_TARIHI").setAsDate(QDate::currentDate());
    h.fieldByName("UR_SAATI").setAsTime(QTime::currentTime());
    h.fieldByName("STNDRT_KDV").setValue(data.i_ayar().fieldByName("F_STANDARTKDV").value());
    h.fieldByName("HESAP").setAsString(stateWords()(Tamamlandi));
    // Derived from the word just written, so the two fields agree; stateKey compares exactly and
    // gives "0" when no word is equal.
    h.fieldByName("HESAP_PRM").setAsString(stateKey(h.fieldByName("HESAP").asString(), stateWords()));
    const QString defaultMode = defaultsText(data, fields::kDefaultVatMode);
    // The configured VAT mode counts only when its switch is on and its text is not empty;
    // otherwise a new production starts with prices that include VAT.
    h.fieldByName("KDV_DHL_HRC")
        .setAsString(defaultsOn(data, fields::kDefaultVatModeOn) && !defaultMode.isEmpty() ? defaultMode
                                                                                           : QStringLiteral("Dahil"));
    for (const char* name :
         {"UR_KPB_GENELMALIYET", "UR_DVZ_GENELMALIYET", "UR_KPB_BIRIMMALIYET", "UR_DVZ_BIRIMMALIYET"})
        h.fieldByName(name).setAsFloat(0.0);
    h.fieldByName("C_HESAP").setAsBoolean(false);
    h.fieldByName("FASON_HESAP_DVZ").setAsBoolean(core::programSwitches().subcontractInCurrency);
    h.fieldByName("MUHASEBELENDI").setAsBoolean(false);
    if (defaultsOn(data, fields::kDefaultCurrencyOn)) {
        h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        const QString symbol = defaultsText(data, fields::kDefaultCurrency);
        if (!symbol.isEmpty()) {
            h.fieldByName("DVZ_SIMGE").setAsString(symbol);
            const core::ExchangeRates rates = ratesAt(data, symbol, h);
            // Both rate fields receive the same figure. With buying 32.0 and selling 32.5, the
            // setting "SATIS" gives 32.5 twice and any other setting 32.0 twice. Here an
            // unrecognised setting falls to the buying rate, unlike RateChoice::AsTyped, which
            // would leave the two apart.
            const Rates equal =
                equaliseRates({rates.buying, rates.selling},
                              companyText(data, "FATURADA_DOVIZ_KURU") == QLatin1String("SATIS") ? RateChoice::Selling
                                                                                                 : RateChoice::Buying);
            h.fieldByName("DVZ_ALIS_KURU").setAsFloat(equal.buying);
            h.fieldByName("DVZ_SATIS_KURU").setAsFloat(equal.selling);
        }
        // Read only inside the currency default: without a default currency the account flag stays
        // false, as set above.
        if (defaultsOn(data, fields::kDefaultAccountInCurrency))
            h.fieldByName("C_HESAP").setAsBoolean(true);
        if (core::programSwitches().subcontractInCurrency)
            h.fieldByName("FASON_HESAP_DVZ").setAsBoolean(true);
    }
}

// ---- the production as a document kind ---------------------------------------------------------

class ProductionKind final : public documents::DocumentKind {
public:
    // The side of the request becomes the production's kind flag: Sales gives true, anything else
    // false. fillNewHeader stores it in UR_TURU.
    explicit ProductionKind(const documents::DocumentRequest& request)
        : DocumentKind(productionDocument()), kind_(request.side == documents::Side::Sales)
    {
    }

    bool fillNewHeader(core::TData& data) override
    {
        fillNewProductionHeader(data, kind_);
        return true;
    }

    void saveWithin(core::TData& data, const std::function<void()>& save) override
    {
        // Both objects live until save() has returned or thrown. They are destroyed in reverse
        // order, so the hold on the card view ends first, while the stock operation is still open.
        stock::OuterStockOperation operation(data);
        // The card view stands on each row's card in turn: its detail views follow it when they
        // are read (a row's movement), not at every card, and once more when the save ends.
        const db::ControlsHeld held(data.stok());
        save();
    }

    // A changed product or subcontractor: the old one loses the production's movements (the
    // header's post writes them again for the new one).
    void savedHeaderChanging(core::TData& data, db::Table& saved, db::Table& buffer) override
    {
        // The old keys are taken from the saved header and compared with the buffer, so this has
        // to run while the saved row still carries its previous values.
        const double urno = saved.fieldByName("AUTO_URNO").asFloat();
        if (saved.fieldByName("UR_STOKAUTONO").value() != buffer.fieldByName("UR_STOKAUTONO").value())
            removeProductMovements(data, urno, saved.fieldByName("UR_STOKAUTONO").asFloat());
        // Labour movements are removed only when there was a subcontractor before. Going from 0 to
        // 15 removes nothing; going from 15 to 22, or from 15 to 0, removes those of 15.
        const double oldSubcontractor = saved.fieldByName("FASONCU_AUTO_NO").asFloat();
        if (oldSubcontractor > 0 && oldSubcontractor != buffer.fieldByName("FASONCU_AUTO_NO").asFloat())
            removeLabourMovements(data, urno, oldSubcontractor);
    }

    void lineStockChanging(core::TData& data, db::Table& savedRow) override
    {
        // The part key comes from the saved row, so the movement is taken from the part it was
        // posted for, even when the buffer row now names another one.
        removePartMovement(data, savedRow.fieldByName("AUTO_UHNO").asFloat(), savedRow.fieldByName("STOKNO").asFloat());
    }

    // The namespace qualifier is needed here and in saveFailedText below: without it the name
    // would find the member itself and the call would recurse without end.
    void resetRecalculation() override { production::resetRecalculation(); }

    QString saveFailedText(const QString& reason) const override { return production::saveFailedText(reason); }
    QString missingText() const override { return missingProductionText(); }

private:
    bool kind_;
};

} // namespace

QString saveFailedText(const QString& reason)
{
    return documents::withReason(QStringLiteral("Üretim Kaydedilemedi! Üretimin Hiçbir Bilgisi Kaydedilmedi;\r"
                                                "Üretiminiz Düzenleme Durumunda Bırakıldı."),
                                 reason);
}

QString missingProductionText()
{
    return QStringLiteral("Düzenlediğiniz Üretim Kayıtlarınızda Artık Bulunmuyor!\r(Başka Bir Yerden Silinmiş "
                          "Olabilir.)\r\rDeğişiklikleriniz Kaydedilmedi; Üretiminiz Düzenleme Durumunda Bırakıldı.");
}

bool productionInBuffers(core::TData& data)
{
    // True when the shared document engine finds this document's buffers open. The bill fill
    // checks this before it reads the header.
    return documents::buffersOpen(productionDocument(), data);
}

// The entry point through which the document engine gets its production behaviour; the class
// itself stays private to this unit, and the caller owns the returned object.
std::unique_ptr<documents::DocumentKind> makeProductionKind(const documents::DocumentRequest& request)
{
    return std::make_unique<ProductionKind>(request);
}

// ---- pickers ---------------------------------------------------------------------------------

namespace {

// Makes the header writable for the pickers. A header already being edited is left alone, so
// values typed but not yet posted are kept.
void editHeaderBuffer(core::TData& data)
{
    db::Table& h = data.u_tmp();
    if (h.isEditing())
        return;
    // The permit covers only the step into edit state and ends with this function; the header
    // stays in edit state afterwards.
    db::WritePermit mayEdit(h, db::Write::Edit);
    h.edit();
}

} // namespace

bool uretilecek_stogu_ata(core::TData& data, double stokno)
{
    // Opened before the first field is written and closed by finish() below, which is handed the
    // totals calculation to run. The early return leaves without calling finish(), as nothing has
    // been written by then.
    Recalculation recalc(Requester::ProductPick);
    db::Table& card = data.stok();
    // Written as a negated comparison, so a key that is not a number is refused along with 0 and
    // negative ones.
    if (!(stokno > 0) || !card.locate(QStringLiteral("AUTO_STOKNO"), {stokno}))
        return false;
    editHeaderBuffer(data);
    db::Table& h = data.u_tmp();
    h.fieldByName("UR_STOKAUTONO").setAsFloat(stokno);
    h.fieldByName("UR_STOKCINSI").setAsString(card.fieldByName("CINSI").asString());
    h.fieldByName("UR_STOKBIRIMI").setAsString(card.fieldByName("BIRIMI").asString());
    h.fieldByName("BIRIM2").setAsString(card.fieldByName("BIRIM2").asString());
    // A newly picked product starts at one unit without waste; quantities typed for the previous
    // product are not carried over.
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(1);
    for (const char* name : {"BIRIM2_MIKTARI", "UR_STOKFIRESI", "BIRIM2_MIKTAR_FIRE"})
        h.fieldByName(name).setAsFloat(0.0);
    recalc.finish([&data](Requester) { uretim_altini_hesapla(data); });
    return true;
}

bool fasoncuyu_uretime_ata(core::TData& data, double carino)
{
    Recalculation recalc(Requester::ProductPick);
    db::Table& account = data.cari();
    // The card is located before the header goes into edit state, so an unknown subcontractor
    // leaves the production untouched.
    if (!(carino > 0) || !account.locate(QStringLiteral("AUTO_CARINO"), {carino}))
        return false;
    editHeaderBuffer(data);
    db::Table& h = data.u_tmp();
    writeSubcontractor(h, account, carino);
    // The account's usual currency replaces the production's only when it is filled in and known
    // to the program; otherwise the currency fields stay as they are.
    const QString usual = account.fieldByName("COK_KULLANDIGI_DVZ_BIRIMI").asString();
    if (!usual.isEmpty() && accounts::isKnownCurrency(usual)) {
        h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        h.fieldByName("DVZ_SIMGE").setAsString(usual); // its rule takes the rates
    }
    recalc.finish([&data](Requester) { uretim_altini_hesapla(data); });
    return true;
}

// Adds a part row, or rewrites the row with key replaceRow, from the stock card. It copies the
// card's fields, chooses the currency side and sets the price in the production's VAT mode. The
// row is left unposted, so that a caller such as the bill fill can add its own fields before
// posting. False means the card or the row to replace was not found. The stock card is left
// standing on the part, which callers relying on its position must allow for.
bool stogu_uretime_ekle(core::TData& data, double stokno, std::optional<double> quantity,
                        std::optional<double> replaceRow)
{
    Recalculation recalc(Requester::PartPick);
    db::Table& card = data.stok();
    if (!(stokno > 0) || !card.locate(QStringLiteral("AUTO_STOKNO"), {stokno}))
        return false;
    db::Table& r = data.uh_tmp();
    if (replaceRow) {
        // A pending row is stored first, because locating another row moves the cursor away from
        // it.
        if (r.isEditing())
            r.post();
        if (!r.locate(QStringLiteral("AUTO_URHTMPNO"), {*replaceRow}))
            return false;
        db::WritePermit mayEdit(r, db::Write::Edit);
        r.edit();
    } else {
        if (r.isEditing())
            r.post();
        db::WritePermit mayInsert(r, db::Write::Insert);
        // After the last row, as the invoice screens add their lines.
        r.append();
    }
    const db::Table& h = data.u_tmp();
    // Only a null VAT rate on the card falls back to the production's standard rate; a rate of 0
    // on the card is kept as 0.
    const double vat = card.fieldByName("S_KDV").isNull() ? h.fieldByName("STNDRT_KDV").asFloat()
                                                          : card.fieldByName("S_KDV").asFloat();
    // The descriptive fields are written together through writeRowFields, before any price.
    // Several texts are cut to the length the row keeps, such as 20 characters for the code and 30
    // for the group.
    writeRowFields(data, [&] {
        r.fieldByName("STOKNO").setAsFloat(stokno);
        r.fieldByName("S_KODU").setAsString(card.fieldByName("STOKKODU").asString().left(20));
        r.fieldByName("CINSI").setAsString(card.fieldByName("CINSI").asString());
        r.fieldByName("STOK_GRUBU").setAsString(card.fieldByName("GRUBU").asString().left(30));
        // One piece when the caller gives no quantity, as for a single pick; the bill fill passes
        // the quantity already multiplied by the produced amount.
        r.fieldByName("MIKTAR").setAsFloat(quantity.value_or(1.0));
        r.fieldByName("BIRIM").setAsString(card.fieldByName("BIRIMI").asString().left(20));
        r.fieldByName("OZKOD1").setAsString(card.fieldByName("OZKOD1").asString().left(20));
        r.fieldByName("OZKOD2").setAsString(card.fieldByName("OZKOD2").asString().left(20));
        r.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean());
        r.fieldByName("STOK_DOVIZ_PARASIMGE").setAsString(card.fieldByName("DOVIZ_PARASIMGE").asString().left(4));
        r.fieldByName("STOK_TURU").setAsString(card.fieldByName("TURU").asString().left(20));
        r.fieldByName("STOK_KPB_ALIS").setValue(card.fieldByName("KPB_ALIS").value());
        r.fieldByName("STOK_DVZ_ALIS").setValue(card.fieldByName("DOVIZ_ALIS").value());
        r.fieldByName("STOK_ALIS_BIRIMI").setAsString(card.fieldByName("BIRIMI").asString().left(20));
        r.fieldByName("ISK_YUZDE").setAsFloat(card.fieldByName("S_ISK").asFloat());
        r.fieldByName("KDV_YUZDE").setAsFloat(vat);
    });
    const bool cardIncludes = card.fieldByName("FIYATLARA_KDV_DHL_HRC").asBoolean();
    const bool productionIncludes = totalsIncludeVat(h.fieldByName("KDV_DHL_HRC").asString());
    const QString symbol = h.fieldByName("DVZ_SIMGE").asString();
    // The foreign price is used only when the production is priced in currency and the card uses
    // its currency prices; if either is missing, the card's own-currency price is taken below.
    if (h.fieldByName("DVZ_FYTLNDRMS").asBoolean() && card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean()) {
        const QString cardCurrency = card.fieldByName("DOVIZ_PARASIMGE").asString();
        // The factor that turns the card's currency price into the production's currency; it stays
        // 1 when the two currencies are the same, and no rate is looked up.
        double q = 1.0;
        if (cardCurrency != symbol) {
            // The card currency's rate is taken at the production's own date and time, not at the
            // present moment, so that it matches the rates held in the header.
            const core::ExchangeRates rates =
                core::rateOfTheMoment(h.database().handle(), cardCurrency, h.fieldByName("UR_TARIHI").asDate(),
                                      h.fieldByName("UR_SAATI").asTime());
            // Both rates come from the same side, selling for "SATIS" and buying otherwise, so a
            // buying rate is not set against a selling one.
            q = companyText(data, "FATURADA_DOVIZ_KURU") == QLatin1String("SATIS")
                ? currencyFactor(false, rates.selling, h.fieldByName("DVZ_SATIS_KURU").asFloat())
                : currencyFactor(false, rates.buying, h.fieldByName("DVZ_ALIS_KURU").asFloat());
        }
        // ISLEM and HESAP mark which currency the row is priced in. They are set as an opposite
        // pair here and the other way round in the own-currency branch, before setPartPrice is
        // called.
        writeRowFields(data, [&] {
            r.fieldByName("ISLEM").setAsBoolean(false);
            r.fieldByName("HESAP").setAsBoolean(true);
            // The price below is already converted, so the row must name the production's currency
            // instead of the card's, which was copied above.
            if (cardCurrency != symbol)
                r.fieldByName("STOK_DOVIZ_PARASIMGE").setAsString(symbol.left(4));
            r.fieldByName("DVZ_SMG").setAsString(symbol.left(4));
        });
        // The currency factor is applied first, then the VAT mode. At a VAT of 20, a converted
        // price of 100 without VAT becomes 120 in a production with VAT, and 120 with VAT becomes
        // 100 in one without; equal modes leave it unchanged.
        setPartPrice(data, true,
                     vatAdjusted(q * card.fieldByName("DOVIZ_ALIS").asFloat(), cardIncludes, productionIncludes, vat));
    } else {
        writeRowFields(data, [&] {
            r.fieldByName("ISLEM").setAsBoolean(true);
            r.fieldByName("HESAP").setAsBoolean(false);
        });
        setPartPrice(data, false,
                     vatAdjusted(card.fieldByName("KPB_ALIS").asFloat(), cardIncludes, productionIncludes, vat));
    }
    recalc.finish([&data](Requester) { uretim_altini_hesapla(data); });
    return true;
}

// Sets up the header of a partial production from the values kept from the earlier one. Product
// and subcontractor are looked up again on their cards, while the other fields are taken from the
// map as they were kept. The header buffer must already hold a row.
void parcali_uretim_defaultlarini_yukle(core::TData& data, const QVariantMap& kept)
{
    db::Table& h = data.u_tmp();
    editHeaderBuffer(data);
    // A name absent from the map gives an invalid value, which reads as 0 or false in the tests
    // below, so the step depending on it is skipped or takes its other branch.
    const auto value = [&](const char* name) { return kept.value(QLatin1String(name)); };
    db::Table& card = data.stok();
    const double stokno = value("UR_STOKAUTONO").toDouble();
    // If the product's card is gone, the product fields are left as they stand. The quantity
    // starts at 1 and is not taken from the kept values; the closing message asks the user to
    // enter the quantities.
    if (stokno > 0 && card.locate(QStringLiteral("AUTO_STOKNO"), {stokno})) {
        h.fieldByName("UR_STOKAUTONO").setAsFloat(stokno);
        h.fieldByName("UR_STOKCINSI").setAsString(card.fieldByName("CINSI").asString());
        h.fieldByName("UR_STOKBIRIMI").setAsString(card.fieldByName("BIRIMI").asString());
        h.fieldByName("BIRIM2").setAsString(card.fieldByName("BIRIM2").asString());
        h.fieldByName("UR_STOKMIKTARI").setAsFloat(1);
        for (const char* name : {"BIRIM2_MIKTARI", "UR_STOKFIRESI", "BIRIM2_MIKTAR_FIRE"})
            h.fieldByName(name).setAsFloat(0.0);
    }
    writeHeaderFields(data, [&] {
        for (const char* name : {"RENK", "RENKKODU", "PARTINO", "BEDENNO", "DEPONO"})
            h.fieldByName(name).setValue(value(name));
    });
    db::Table& account = data.cari();
    const double carino = value("FASONCU_AUTO_NO").toDouble();
    if (carino > 0 && account.locate(QStringLiteral("AUTO_CARINO"), {carino})) {
        writeSubcontractor(h, account, carino);
    }
    // The currency flag and symbol are restored before the labour price, which is then written on
    // the matching currency side.
    for (const char* name :
         {"FASON_URETIM", "MALIYETE_ISCILIK_DAHIL", "DVZ_FYTLNDRMS", "DVZ_SIMGE", "C_HESAP", "FASON_HESAP_DVZ"})
        h.fieldByName(name).setValue(value(name));
    // Only one of the two labour prices is written. A production priced in currency with a kept
    // foreign price of 12.5 gets that one; with a foreign price of 0, or without currency pricing,
    // the own-currency price is used.
    if (value("DVZ_FYTLNDRMS").toBool() && value("DVZ_ISCILIK_FIYAT").toDouble() > 0)
        h.fieldByName("DVZ_ISCILIK_FIYAT").setAsFloat(value("DVZ_ISCILIK_FIYAT").toDouble());
    else
        h.fieldByName("KPB_ISCILIK_FIYAT").setAsFloat(value("KPB_ISCILIK_FIYAT").toDouble());
    writeHeaderFields(data, [&] {
        for (const char* name :
             {"UR_EMIR_TARIHI", "UR_EVRAKNO", "UR_GRUBU", "UR_KODU", "UR_OZKOD1", "UR_OZKOD2", "UR_ADI"})
            h.fieldByName(name).setValue(value(name));
    });
    // The notice appears only when the rule context has a production screen; other callers get the
    // filled header without a message.
    if (ruleContext().productionScreen)
        ui::messages().information(QStringLiteral("Parçalı Üretim Yap"),
                                   QStringLiteral("Siparişe ait yeni bir üretim kaydı oluşturuldu.\r\rGerekli miktar "
                                                  "bilgilerini girerek, kaydediniz."));
}

} // namespace production
