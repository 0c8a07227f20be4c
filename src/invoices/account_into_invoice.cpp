// The account and the stock lines of the invoice open in the buffers.

#include "invoices/account_into_invoice.h"

#include "accounts/account_flags.h"
#include "accounts/field_names.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/helpers/rounding.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/program_options.h"
#include "db/query.h"
#include "db/table.h"
#include "db/write_permit.h"
#include "invoices/batch_invoice.h"
#include "invoices/buffer_rules.h"
#include "invoices/company_settings.h"
#include "invoices/invoice_document.h"
#include "db/field.h"
#include "invoices/field_names.h"
#include "invoices/invoice_flags.h"
#include "invoices/line_arithmetic.h"
#include "invoices/recalculation.h"
#include "invoices/rule_context.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "stock/field_names.h"

namespace invoices {

namespace {

using platform::FlagGuard;

// One set of pickers serves the whole process. Until setInvoicePickers fills it, its callbacks are
// empty, which is why callers test them before the call.
InvoicePickers& pickers()
{
    static InvoicePickers installed;
    return installed;
}

using documents::Purpose;

// The program builds the invoice from what its opener handed over: the stock of a line is
// already current in Data.stok.
bool presetStock()
{
    return invoiceOpenFor(Purpose::Order) || invoiceOpenFor(Purpose::Batch) || invoiceOpenFor(Purpose::ShopOrder);
}

// Copies a field of the account or the card into the buffer when both have it.
void copyField(const db::Table& from, const char* fromName, db::Table& to, const char* toName)
{
    // A column missing on either side is skipped silently, so the target keeps its value and
    // tables with differing columns can share one copy list.
    const db::Field* source = from.findField(QLatin1String(fromName));
    db::Field* target = to.findField(QLatin1String(toName));
    if (source && target)
        target->setValue(source->value());
}

std::optional<double> optionalNumber(const db::Table& t, const char* name)
{
    // Keeps a blank field apart from a stored 0, so that a card with a 0 rate does not fall back
    // to the invoice's standard rate.
    const db::Field& f = t.fieldByName(name);
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

bool invoiceIncludesVat(const db::Table& header)
{
    // Only the word "Dahil" counts as VAT included, whatever the case of its ASCII letters; a
    // blank or any other text means excluded.
    return asciiUpper(header.fieldByName("KDV_DHL_HRC").asString()) == asciiUpper(QStringLiteral("Dahil"));
}

void footerOf(core::TData& data, Recalculation& recalculation)
{
    recalculation.finish([&data](Requester who) { recomputeFooter(data, who); });
}

// The account's usual currency, or the side's default currency, prices the invoice.
void accountCurrency(core::TData& data, db::Table& header, const db::Table& account)
{
    // There are three outcomes. A known usual currency switches foreign pricing on, an unknown one
    // leaves the header's currency fields as they were, and a blank one hands the choice to the
    // defaults of the invoice's side.
    const QString usual = account.fieldByName("COK_KULLANDIGI_DVZ_BIRIMI").asString();
    if (!usual.isEmpty()) {
        if (!accounts::isKnownCurrency(usual))
            return;
        header.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        header.fieldByName("DVZ_SMG").setAsString(usual);
        header.fieldByName("C_HESAP").setAsBoolean(true);
        return;
    }
    const bool sales = header.fieldByName("FAT_TURU").asBoolean();
    const core::InvoiceSideDefaults defaults = core::invoiceSideDefaults(data.dty_ayar(), sales);
    const bool on = defaults.on && defaults.currencyPricing;
    const QString& symbol = defaults.currency;
    if (on && !symbol.isEmpty()) {
        header.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        header.fieldByName("DVZ_SMG").setAsString(symbol);
        header.fieldByName("C_HESAP").setAsBoolean(defaults.accountCurrency);
    } else {
        // Without a usable default all three fields are reset, so that no currency of a previously
        // assigned account remains in the header.
        header.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(false);
        header.fieldByName("DVZ_SMG").clear();
        header.fieldByName("C_HESAP").setAsBoolean(false);
    }
}

// The factor of a card priced in another currency than the invoice's.
double cardCurrencyFactor(core::TData& data, const db::Table& header, const QString& cardCurrency)
{
    // Equal currencies need no rate, so the factor is 1 and the rate lookup is skipped.
    const QString invoiceCurrency = header.fieldByName("DVZ_SMG").asString();
    if (cardCurrency == invoiceCurrency)
        return 1.0;
    // One choice picks the selling or the buying rate for both currencies, so the two never come
    // from different sides. Anything but SATIS means buying.
    const bool selling = invoiceRateChoice(data) == QLatin1String("SATIS");
    // The card currency's rate is asked for the invoice's own date and time, while the invoice
    // currency's rate is the one already stored in the header.
    const core::ExchangeRates cardRates =
        core::rateOfTheMoment(header.database().handle(), cardCurrency, header.fieldByName("FAT_TAR").asDate(),
                              header.fieldByName("FAT_SAAT").asTime());
    return currencyFactor(false, selling ? cardRates.selling : cardRates.buying,
                          header.fieldByName(selling ? "SATIS_KURU" : "ALIS_KURU").asFloat());
}

// Writes the VAT, discount and price of one invoice line from its stock card. The line must
// already be open for writing. The class holds references only, so it must not outlive the tables
// it was given. Both public methods write the rates before the price, because the price conversion
// reads the VAT from the line.
class StockLine {
public:
    StockLine(core::TData& data, db::Table& line, const db::Table& header, const db::Table& card)
        : data_(data), line_(line), header_(header), card_(card)
    {
    }

    void priceFromSales()
    {
        const double stokno = line_.fieldByName("STOKNO").asFloat();
        const double carino = header_.fieldByName("CARINO").asFloat();
        LastPrice last;
        // The price history is asked only with the option on and with both keys positive;
        // otherwise the card's rates and prices apply.
        if (core::programSwitches().lastAccountPrice && stokno > 0 && carino > 0)
            last = son_fiyati_getir(data_, stokno, carino);
        if (last.found) {
            line_.fieldByName("ISK_YUZDE").setAsFloat(last.discount);
            line_.fieldByName("KDV_YUZDE").setAsFloat(last.vat);
        } else {
            rates("S_KDV", "S_ISK");
        }
        // A missing account gives price level 1. The lookup also moves the cursor of the account
        // table.
        db::Table& cari = data_.cari();
        const int level = carino > 0 && cari.locate(QStringLiteral("AUTO_CARINO"), {carino})
            ? int(cari.fieldByName(accounts::fields::kPriceLevel).asFloat())
            : 1;
        // Foreign lines take their price from the card's currency prices even when a last price
        // was found; the last VAT and discount still apply to them.
        if (foreignLine()) {
            const double prices[4] = {
                card_.fieldByName("DOVIZ_SATIS_1").asFloat(), card_.fieldByName("DOVIZ_SATIS_2").asFloat(),
                card_.fieldByName("DOVIZ_SATIS_3").asFloat(), card_.fieldByName("DOVIZ_SATIS_4").asFloat()};
            foreignPrice(levelPrice(prices, level));
        } else {
            const double prices[4] = {
                card_.fieldByName("KPB_SATIS_1").asFloat(), card_.fieldByName("KPB_SATIS_2").asFloat(),
                card_.fieldByName("KPB_SATIS_3").asFloat(), card_.fieldByName("KPB_SATIS_4").asFloat()};
            ownPrice(levelPrice(prices, level));
            // Comes after ownPrice, which also marks the line as own-currency. The last price
            // replaces the card's price as it was stored, without a VAT conversion.
            if (last.found)
                line_.fieldByName("KPB_FIYATI").setAsFloat(last.price);
        }
    }

    void priceFromPurchases(std::optional<double> groupedPrice)
    {
        rates("A_KDV", "A_ISK");
        if (foreignLine()) {
            foreignPrice(card_.fieldByName("DOVIZ_ALIS").asFloat());
        } else {
            // A missing or non-positive group price falls back to the card's purchase price.
            // Either one is then converted for VAT.
            ownPrice(groupedPrice && *groupedPrice > 0 ? *groupedPrice : card_.fieldByName("KPB_ALIS").asFloat());
        }
    }

private:
    void rates(const char* vat, const char* discount)
    {
        // Blank card rates take the invoice's standard rates: a blank VAT with STNDRT_KDV 20 gives
        // 20, while a card VAT of 0 stays 0.
        const std::optional<double> cardVat = optionalNumber(card_, vat);
        const std::optional<double> cardDiscount = optionalNumber(card_, discount);
        line_.fieldByName("KDV_YUZDE").setAsFloat(cardVat.value_or(header_.fieldByName("STNDRT_KDV").asFloat()));
        line_.fieldByName("ISK_YUZDE")
            .setAsFloat(cardDiscount.value_or(header_.fieldByName("STNDRT_URUN_ISK").asFloat()));
    }

    bool foreignLine() const
    {
        // Both the invoice and the card must ask for currency prices; if either does not, the line
        // is priced in the own currency.
        return header_.fieldByName("DVZ_FYTLNDRMS").asBoolean()
            && card_.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean();
    }

    double converted(double price) const
    {
        // Reads the VAT from the line and not from the card, so KDV_YUZDE has to be set before any
        // price is converted.
        return vatConverted(price, line_.fieldByName("KDV_YUZDE").asFloat(),
                            card_.fieldByName("FIYATLARA_KDV_DHL_HRC").asBoolean(), invoiceIncludesVat(header_));
    }

    void foreignPrice(double price)
    {
        // ISLEM and HESAP are written as opposites here and the other way round in ownPrice, so a
        // replaced line does not keep the marks of its earlier pricing.
        line_.fieldByName("ISLEM").setAsBoolean(false);
        line_.fieldByName("HESAP").setAsBoolean(true);
        const QString cardCurrency = card_.fieldByName("DOVIZ_PARASIMGE").asString();
        const double factor = cardCurrencyFactor(data_, header_, cardCurrency);
        // The price is now expressed in the invoice's currency, so the line's symbol must follow.
        // This overwrites the card's symbol copied earlier, hence that copy has to come before the
        // pricing.
        if (cardCurrency != header_.fieldByName("DVZ_SMG").asString())
            line_.fieldByName("STOK_DOVIZ_PARASIMGE").setAsString(header_.fieldByName("DVZ_SMG").asString());
        line_.fieldByName("DVZ_FIYATI").setAsFloat(converted(price) * factor);
    }

    void ownPrice(double price)
    {
        line_.fieldByName("ISLEM").setAsBoolean(true);
        line_.fieldByName("HESAP").setAsBoolean(false);
        line_.fieldByName("KPB_FIYATI").setAsFloat(converted(price));
    }

    core::TData& data_;
    db::Table& line_;
    const db::Table& header_;
    const db::Table& card_;
};

QString ublUnitCode(const db::Table& view, const QString& unit)
{
    // An unknown unit gives an empty code, not an error.
    db::Query q(view.database(), QStringLiteral("SELECT ALPHA3 FROM s_birim WHERE ADI = ? LIMIT 1"));
    q.addBindValue(unit);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

} // namespace

InvoicePickers setInvoicePickers(InvoicePickers next)
{
    // The previous pickers are handed back, so a caller can install its own for a while and
    // restore the old ones afterwards.
    InvoicePickers previous = std::move(pickers());
    pickers() = std::move(next);
    return previous;
}

double levelPrice(const double (&prices)[4], int level)
{
    // A zero price counts as not set, and the next lower level is tried. With prices 100, 0, 80,
    // 0, level 4 gives 80 and level 2 gives 100. A level outside 2 to 4 gives the first price,
    // even when that is 0.
    if (level < 2 || level > 4)
        return prices[0];
    for (int i = level - 1; i > 0; --i)
        if (prices[i] != 0.0)
            return prices[i];
    return prices[0];
}

double vatConverted(double price, double vat, bool cardIncludesVat, bool invoiceIncludesVat)
{
    // With 20 percent VAT k is 1.2: a card price of 120 including VAT becomes 100 on an invoice
    // without it, and 100 excluding VAT becomes 120 on an invoice with it. When both sides agree
    // the price is unchanged.
    const double k = (vat + 100.0) / 100.0;
    if (cardIncludesVat && !invoiceIncludesVat)
        return safeDivide(price, k);
    if (!cardIncludesVat && invoiceIncludesVat)
        return price * k;
    return price;
}

void cariyi_faturaya_ata(core::TData& data, std::optional<double> account)
{
    // The key comes from the argument, else from the batch, else from the account current for a
    // shop order, and only then from the user's pick. The account's data is then copied into the
    // header, and the footer is finished in any case.
    Recalculation recalculation(Requester::Account);
    auto& state = platform::appState();
    db::Table& header = data.f_tmp();
    bool chosen = false;
    double key = 0;
    if (account) {
        key = *account;
        chosen = true;
    } else if (invoiceOpenFor(Purpose::Batch)) {
        key = ruleContext().batch ? ruleContext().batch->account : 0.0;
        chosen = true;
    } else if (invoiceOpenFor(Purpose::ShopOrder)) {
        key = data.cari().fieldByName("AUTO_CARINO").asFloat();
        chosen = true;
    }
    // While the defaults are applied, the side's default account replaces any key found above,
    // even one passed in. An open sales screen decides the side first, then an open purchase
    // screen, and without either the header's FAT_TURU.
    if (isSet(fatura_varsayilanlari_uygulaniyor)) {
        const bool sales =
            screenOpen(Side::Sales) || (!screenOpen(Side::Purchase) && header.fieldByName("FAT_TURU").asBoolean());
        key = core::invoiceSideDefaults(data.dty_ayar(), sales).account;
        chosen = key > 0 && data.cari().locate(QStringLiteral("AUTO_CARINO"), {key});
    } else if (!chosen) {
        // With no picker installed nothing is chosen. A pick is read from the second account
        // table, where the picker is expected to leave its cursor.
        chosen = pickers().account && pickers().account();
        key = data.cari_2().fieldByName("AUTO_CARINO").asFloat();
    }
    db::Table& cari = data.cari();
    // The lookup also makes the account the current row, which the copies below read from. If it
    // fails, the header stays untouched.
    if (chosen && key > 0 && cari.locate(QStringLiteral("AUTO_CARINO"), {key})) {
        // The header has to be in edit before the first copy. The permit on the next line lasts to
        // the end of this block and so covers accountCurrency as well.
        editHeaderBuffer(data);
        db::WritePermit mayEdit(data.f_tmp(), db::Write::Edit);
        static const std::pair<const char*, const char*> kCopied[] = {
            {"AUTO_CARINO", "CARINO"},
            {"CARIKODU", "CARIKODU"},
            {"TICARIUNVANI", "TICUNV"},
            {"ADI", "ADI"},
            {"SOYADI", "SOYADI"},
            {"GRUBU", "CARI_GRUBU"},
            {"IS_ADRESI", "ADRESI"},
            {"VERGIDAIRESI", "VDAIRE"},
            {"VERGINO", "VNUMARA"},
            {"SAHIS_FIRMA", "SAHIS_FIRMA"},
            {"E_EMAIL", "E_EMAIL"},
            {"E_ULKE", "E_ULKE"},
            {"E_IL", "E_IL"},
            {"E_ILCE", "E_ILCE"},
            {"E_CADDE", "E_CADDE"},
            {"E_MAHALLE", "E_MAHALLE"},
            {"E_BINAADI", "E_BINAADI"},
            {"E_BLOKADI", "E_BLOKADI"},
            {"E_POSTAKODU", "E_POSTAKODU"},
            {"E_DISKAPINO", "E_DISKAPINO"},
            {"E_ICKAPINO", "E_ICKAPINO"},
            {"FAT_ALTI_ISK_VAR", "FAT_ALTI_ISK"},
        };
        for (const auto& [from, to] : kCopied)
            copyField(cari, from, header, to);
        // Sales and purchases have separate discount columns in the account; both end in the same
        // header field.
        copyField(cari, header.fieldByName("FAT_TURU").asBoolean() ? "ISKONTO" : accounts::fields::kPurchaseDiscount,
                  header, "FAT_ALTI_ISK_YUZDE");
        if (invoiceOpenFor(Purpose::Batch)) {
            header.fieldByName(fields::kMadeByBatch).setAsBoolean(true);
            if (core::programSwitches().batchMarksInvoice)
                header.fieldByName("MUHASEBELENDI").setAsBoolean(true);
            // The batch's waybill list goes into its invoice once.
            if (auto& batch = ruleContext().batch; batch && !batch->waybills.isEmpty()) {
                header.fieldByName(fields::kBatchWaybills).setAsString(batch->waybills);
                // This empties the list in the shared batch context, so assigning an account again
                // does not write the waybills a second time.
                batch->waybills.clear();
            }
        }
        accountCurrency(data, header, cari);
        if (cari.fieldByName(accounts::fields::kBlackList).asBoolean())
            forEachOpenScreen([](InvoiceScreenHooks& s) { s.blackListWarning(); });
    }
    // Cleared also when nothing was chosen or found, so a cancelled pick does not leave the
    // program waiting for an account.
    state.setFlag(cari_secimi_bekliyor, false);
    footerOf(data, recalculation);
}

namespace {

// Adds the line; what the pick gave the screen (a preset stock is no choice of the user's).
StockLinePick addStockLine(core::TData& data, bool satis, OrderLineFrom orderLine, const ShopOrderLine& shopLine,
                           const std::optional<QString>& scanned)
{
    // Picks the stock, opens a new or replaced line, fills quantity, units and price, posts it and
    // finishes the footer. The order matters: the pricing reads fields that the earlier copies put
    // into the line.
    Recalculation recalculation(Requester::StockLine);
    auto& state = platform::appState();
    const bool preset = presetStock();
    // A preset stock counts as chosen from the start, but outcome.chosen stays false for it, since
    // only a picker sets that.
    stock::StockPick pick{.chosen = preset};
    StockLinePick outcome;
    {
        // The guard covers the pick and the writing of the line. It is released at the end of this
        // block, before the line is reopened and the footer computed.
        FlagGuard adding(stok_satiri_ekleniyor);
        if (!preset && pickers().stock) {
            pick = pickers().stock(scanned, invoiceOpenFor(Purpose::Return));
            outcome.chosen = pick.chosen;
        }
        const bool chosen = pick.chosen;
        db::Table& line = data.fh_tmp();
        db::Table& card = data.stok();
        // A picked stock is found again in the main card table by its key, because all later
        // copies read from there. If it no longer exists, no line is added.
        if (chosen
            && (preset
                || card.locate(QStringLiteral("AUTO_STOKNO"), {data.stok_2().fieldByName("AUTO_STOKNO").value()}))) {
            if (isSet(satir_degistir)) {
                // A replacement edits the remembered line. Without a positive number the line that
                // is current at the time is edited.
                const double fhno = ruleContext().replacedLine;
                if (fhno > 0)
                    line.locate(QStringLiteral("AUTO_FHNO"), {fhno});
                editCurrentLine(data);
            } else {
                db::WritePermit mayInsert(line, db::Write::Insert);
                line.append();
            }
            db::WritePermit mayEdit(line, db::Write::Edit);
            const bool returnLine = pick.returnLine;
            line.fieldByName("STOKNO").setValue(card.fieldByName("AUTO_STOKNO").value());
            copyField(card, "STOKKODU", line, "S_KODU");
            copyField(card, "CINSI", line, "CINSI");
            copyField(card, "GRUBU", line, "STOK_GRUBU");
            line.fieldByName(fields::kLineReturn).setAsBoolean(returnLine);

            // The quantity.
            const bool grouped = invoiceOpenFor(Purpose::Order) && orderLine == OrderLineFrom::GroupedRow;
            // Stays empty unless the line comes from a grouped order row; priceFromPurchases then
            // uses the card's price.
            std::optional<double> groupedPrice;
            if (invoiceOpenFor(Purpose::Order)) {
                if (grouped) {
                    const db::Table& row = core::Data2().sg_hrkt();
                    line.fieldByName("MIKTAR").setValue(row.fieldByName("STOK_GIREN_MIKTAR").value());
                    // OZKOD1 comes from the group row here, so the card's copy of it further down
                    // is skipped for grouped lines.
                    line.fieldByName("OZKOD1").setAsString(
                        row.fieldByName(stock::fields::kGroupSecondUnitIn).asString());
                    groupedPrice = row.fieldByName(stock::fields::kGroupInPrice).asFloat();
                } else {
                    line.fieldByName("MIKTAR").setValue(card.fieldByName(stock::fields::kOrderQuantity).value());
                }
            } else if (invoiceOpenFor(Purpose::Batch)) {
                // The batch's sums: the quantity and the average own-currency price of the row.
                const BatchRow row = batchRow(batchQuery(data));
                // Quantity and price are both taken from the batch here, because the pricing step
                // below is skipped for a batch.
                line.fieldByName("MIKTAR").setAsFloat(row.quantity);
                line.fieldByName("KPB_FIYATI").setAsFloat(row.price);
            } else if (invoiceOpenFor(Purpose::ShopOrder)) {
                line.fieldByName("MIKTAR").setAsFloat(shopLine.quantity);
            } else if (pick.weighedQuantity) {
                // A weighed quantity from the pick is used as it is; an ordinary pick starts with
                // 1.
                line.fieldByName("MIKTAR").setAsFloat(*pick.weighedQuantity);
            } else {
                line.fieldByName("MIKTAR").setAsFloat(1.0);
            }

            // Units and the card's copies.
            copyField(card, "BIRIMI", line, "BIRIM");
            copyField(card, "BIRIM2", line, "BIRIM2");
            // Looks the code up by the unit just copied into the line, so it must follow that
            // copy.
            line.fieldByName("E_BIRIM_KOD").setAsString(ublUnitCode(line, line.fieldByName("BIRIM").asString()));
            if (!grouped)
                copyField(card, "OZKOD1", line, "OZKOD1");
            copyField(card, "OZKOD2", line, "OZKOD2");
            copyField(card, "DOVIZFIYATLARINI_KULLAN", line, "DOVIZFIYATLARINI_KULLAN");
            copyField(card, "DOVIZ_PARASIMGE", line, "STOK_DOVIZ_PARASIMGE");
            copyField(card, "TURU", line, "STOK_TURU");
            copyField(card, "KPB_ALIS", line, "STOK_KPB_ALIS");
            copyField(card, "DOVIZ_ALIS", line, "STOK_DVZ_ALIS");
            copyField(card, "BIRIMI", line, "STOK_ALIS_BIRIMI");

            // Rates and price (a batch or a shop order brings its own price).
            if (!invoiceOpenFor(Purpose::Batch) && !invoiceOpenFor(Purpose::ShopOrder)) {
                StockLine priced(data, line, data.f_tmp(), card);
                // A return line takes the prices of the opposite side: a sale uses sales prices
                // but its return purchase prices, and a purchase return uses sales prices.
                if (satis != returnLine)
                    priced.priceFromSales();
                else
                    priced.priceFromPurchases(groupedPrice);
            }
            if (invoiceOpenFor(Purpose::ShopOrder)) {
                // The shop order line's own price, colour and size.
                line.fieldByName("KPB_FIYATI").setAsFloat(shopLine.price);
                line.fieldByName("RENK").setAsString(shopLine.colour);
                line.fieldByName("BEDENNO").setAsString(shopLine.size);
            }
            line.post();
            // The second view of the lines is refreshed only after the post, so that it can show
            // the new line, and only if it is open.
            if (preset || isSet(stok_secimi_bekliyor))
                if (data.fh_tmp2().isActive())
                    data.fh_tmp2().refresh();
            outcome.returnLine = returnLine;
            outcome.variant = pick.variant;
        }
        // Both flags are cleared even when nothing was picked; otherwise the next pick would
        // overwrite a line instead of adding one.
        state.setFlag(satir_degistir, false);
        state.setFlag(stok_secimi_bekliyor, false);
    }
    // On the sales screen the variant check runs when the line is posted again.
    if (screenOpen(Side::Sales) && (core::programSwitches().warnMissingVariants || core::programSwitches().refuseMissingVariants)
        && !data.fh_tmp().isEmpty())
        editCurrentLine(data);
    // Runs last and on the path without a pick too, so the recalculation begun at the top is
    // finished on every normal return.
    footerOf(data, recalculation);
    return outcome;
}

} // namespace

StockLinePick stogu_faturaya_ekle(core::TData& data, bool satis, OrderLineFrom orderLine)
{
    // The empty shop order line is a mere filler: its fields are read only when the invoice was
    // opened for a shop order.
    return addStockLine(data, satis, orderLine, ShopOrderLine{}, std::nullopt);
}

StockLinePick stogu_faturaya_ekle(core::TData& data, bool satis, const std::optional<QString>& scanned)
{
    return addStockLine(data, satis, OrderLineFrom::MarkedCard, ShopOrderLine{}, scanned);
}

void stogu_faturaya_ekle(core::TData& data, bool satis, const ShopOrderLine& shopLine)
{
    // The pick result is dropped, since the stock is preset for a shop order and the user has
    // chosen nothing.
    addStockLine(data, satis, OrderLineFrom::MarkedCard, shopLine, std::nullopt);
}

LastPrice son_fiyati_getir(core::TData& data, double stokno, double carino)
{
    LastPrice last;
    // The latest line of the account for the stock: one seek on f_hrkt(CARINO, STOKNO, FAT_TAR);
    // of several lines of that date the last written one.
    db::Query q(data.f_hrkt().database(),
                QStringLiteral("SELECT KPB_FIYATI, KDV_YUZDE, ISK_YUZDE, STOKNO FROM f_hrkt WHERE CARINO = ? AND "
                               "STOKNO = ? AND FAT_TAR IS NOT NULL "
                               "ORDER BY FAT_TAR DESC, AUTO_FHNO DESC LIMIT 1"));
    q.addBindValue(carino);
    q.addBindValue(stokno);
    q.open();
    // No earlier line, or one without a positive stock number, returns the default result with
    // found unset.
    if (q.isEmpty() || q.field(3).asFloat() <= 0)
        return last;
    last.found = true;
    last.price = q.field(0).asFloat();
    last.rawVat = q.field(1).asFloat();
    last.rawDiscount = q.field(2).asFloat();
    // The rounded rates serve new lines, the raw ones the refresh of existing lines. Half goes to
    // the even number, so both 7.5 and 8.5 become 8.
    last.vat = int(core::roundHalfEven(last.rawVat, 0));
    last.discount = int(core::roundHalfEven(last.rawDiscount, 0));
    return last;
}

void fatura_satirlarina_son_fiyatlari_getir(core::TData& data)
{
    const db::Table& header = headerOfSource(data);
    // Without an account there is no price history to ask, so the lines stay as they are.
    if (header.fieldByName("CARINO").isNull())
        return;
    // The lines are reached through their data source; if it holds no table of this type, nothing
    // is done.
    auto* lines = dynamic_cast<db::Table*>(data.source(QStringLiteral("f_hrkt_S")).dataSet());
    if (!lines)
        return;
    const double carino = header.fieldByName("CARINO").asFloat();
    db::WritePermit mayEdit(data.fh_tmp(), db::Write::Edit);
    for (lines->first(); !lines->eof(); lines->next()) {
        const LastPrice last = son_fiyati_getir(data, lines->fieldByName("STOKNO").asFloat(), carino);
        // A stock the account has no earlier line for keeps its present price and rates.
        if (!last.found)
            continue;
        lines->edit();
        lines->fieldByName("KPB_FIYATI").setAsFloat(last.price);
        // Takes the unrounded rates, unlike priceFromSales, so a stored discount of 7.5 comes back
        // as 7.5 and not as 8.
        lines->fieldByName("ISK_YUZDE").setAsFloat(last.rawDiscount);
        lines->fieldByName("KDV_YUZDE").setAsFloat(last.rawVat);
    }
    // Posts a line that is still in edit when the loop ends; with no last price found there may be
    // none.
    if (lines->isEditing())
        lines->post();
}

} // namespace invoices
