// Rules of the header buffer f_tmp and the line buffer fh_tmp while an invoice is edited.

#include "invoices/buffer_rules.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <memory>

#include "accounts/account_flags.h"
#include "accounts/store.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/rights/rights.h"
#include "core/settings/option_globals.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/company_settings.h"
#include "invoices/entry_ranges.h"
#include "invoices/fields.h"
#include "invoices/footer_totals.h"
#include "invoices/invoice_flags.h"
#include "invoices/numbering.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "stock/variant.h"
#include "ui/messages.h"

namespace invoices {

namespace {

using platform::FlagGuard;

// The rules' own guards: a line is being written by its rule, the footer is being written, a
// header rule writes the header fields it derives, the currency rule sets the rates.
constexpr platform::Flag satir_hesaplaniyor{"fatura.satir_hesaplaniyor"};
constexpr platform::Flag toplam_hesaplaniyor{"fatura.toplam_hesaplaniyor"};
constexpr platform::Flag ust_bilgi_yaziliyor{"fatura.ust_bilgi_yaziliyor"};
constexpr platform::Flag doviz_kurali_calisiyor{"fatura.doviz_kurali_calisiyor"};

const QString kHaric = QStringLiteral("Hariç");
const QString kDahil = QStringLiteral("Dahil");

bool busy()
{
    return isSet(fatura_tamponu_islemde);
}

// A value the ranges refuse: told with the field's caption, and the assignment cancelled, so the
// field keeps what it held.
[[noreturn]] void refuse(const QString& text)
{
    ui::messages().warning(QStringLiteral("Uyarı"), text);
    db::abort();
}

// A number field written only when it differs (or is blank), so that an unchanged value does not
// notify the screens again.
void put(db::Field& f, double value)
{
    if (f.isNull() || f.asFloat() != value)
        f.setAsFloat(value);
}

void putText(db::Field& f, const QString& value)
{
    if (f.asString() != value)
        f.setAsString(value);
}

std::optional<double> optionalOf(const db::Field& f)
{
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

// A VAT-included document as the totals see it ("Dahil" ignoring the case of a-z).
bool totalsVatIncluded(const db::DataSet& header)
{
    return asciiUpper(text(header, "KDV_DHL_HRC")) == asciiUpper(kDahil);
}

// A VAT-included document as the line defaults and the VAT-mode rule see it (anything but "Hariç").
bool linesVatIncluded(const QString& mode)
{
    return asciiUpper(mode) != asciiUpper(kHaric);
}

FooterLine footerLineOf(const db::DataSet& line)
{
    FooterLine l;
    l.ownGross = number(line, "KPB_TUTARI");
    l.foreignGross = number(line, "DVZ_TUTARI");
    l.discount = number(line, "ISK_YUZDE");
    l.vat = number(line, "KDV_YUZDE");
    l.ownNet = number(line, "KPB_STR_TOP");
    l.foreignNet = number(line, "DVZ_STR_TOP");
    l.cashPercent = number(line, "NUMBER5");
    l.quantity = number(line, "MIKTAR");
    return l;
}

class BufferRules : public std::enable_shared_from_this<BufferRules> {
public:
    explicit BufferRules(core::TData& data) : data_(data) { }

    void install();

    // ---- footer -------------------------------------------------------------------------------

    void footer(Requester who)
    {
        db::Table& header = data_.f_tmp();
        if (!header.isActive() || (header.isEmpty() && !header.isEditing()))
            return;
        FlagGuard computing(toplam_hesaplaniyor);
        db::Table& lines = data_.fh_tmp();

        // The stored lines in key order, with the key of each to find the line being edited.
        std::vector<FooterLine> stored;
        std::vector<double> keys;
        {
            db::Query q(lines.database(),
                        QStringLiteral("SELECT AUTO_FHTMPNO, KPB_TUTARI, DVZ_TUTARI, ISK_YUZDE, KDV_YUZDE, "
                                       "KPB_STR_TOP, DVZ_STR_TOP, NUMBER5, MIKTAR FROM fh_tmp ORDER BY AUTO_FHTMPNO"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                keys.push_back(q.field(0).asFloat());
                stored.push_back({q.field(1).asFloat(), q.field(2).asFloat(), q.field(3).asFloat(),
                                  q.field(4).asFloat(), q.field(5).asFloat(), q.field(6).asFloat(),
                                  q.field(7).asFloat(), q.field(8).asFloat()});
            }
        }
        std::optional<EditedLine> edited;
        int lineCount = int(stored.size());
        if (countsEditedLine(who) && lines.isActive() && lines.isEditing()) {
            EditedLine e{footerLineOf(lines), std::nullopt};
            if (lines.state() == db::DataSetState::Edit) {
                const double key = number(lines, "AUTO_FHTMPNO");
                for (std::size_t i = 0; i < keys.size(); ++i)
                    if (keys[i] == key)
                        e.stored = stored[i];
            } else {
                ++lineCount;
            }
            edited = e;
        }

        FooterInputs in;
        in.vatIncluded = totalsVatIncluded(header);
        in.footerDiscountOn = flagOf(header, "FAT_ALTI_ISK");
        in.footerPercent = optionalOf(fld(header, "FAT_ALTI_ISK_YUZDE"));
        in.discountOnGross = flagOf(header, "LOGICAL1");
        in.withholding = flagOf(header, "LOGICAL2");
        in.withholdingText = text(header, "ALPHA6");
        const Footer f = computeFooter(stored, edited, in);

        if (f.rateLeftOut && flagOf(header, "FAT_TURU") && !seventhRateTold_) {
            seventhRateTold_ = true;
            ui::messages().show(
                {QStringLiteral("BİLGİ "),
                 QStringLiteral("Fatura kağıdınıza kdv oranlarını ayrı ayrı da yazdırıyorsanız,\r\r altı "
                                "adet kdv oranının dışındaki oranlar fatura kağıdınıza ayrı olarak "
                                "yansımayacaktır.."),
                 ui::Icon::Error, ui::Buttons::Ok});
        }

        editHeaderBuffer(data_);
        put(fld(header, "KPB_ARATOPLAM"), f.ownGross);
        put(fld(header, "DVZ_ARATOPLAM"), f.foreignGross);
        put(fld(header, "KPB_URUNISK"), f.ownLineDiscount);
        put(fld(header, "DVZ_URUNISK"), f.foreignLineDiscount);
        put(fld(header, "FAT_ALTI_ISK_YUZDE"), f.footerPercent);
        put(fld(header, "KPB_FATALTIISK"), f.ownFooterDiscount);
        put(fld(header, "DVZ_FATALTIISK"), f.foreignFooterDiscount);
        put(fld(header, "KPB_KDVTUTAR"), f.ownVat);
        put(fld(header, "DVZ_KDVTUTAR"), f.foreignVat);
        static const char* const kRates[] = {"ALPHA3", "ALPHA4", "ALPHA5", "KDV_ORANI_4", "KDV_ORANI_5", "KDV_ORANI_6"};
        static const char* const kAmounts[] = {"NUMBER1",      "NUMBER2",      "NUMBER3",
                                               "KDV_TUTARI_4", "KDV_TUTARI_5", "KDV_TUTARI_6"};
        for (std::size_t i = 0; i < f.buckets.size(); ++i) {
            putText(fld(header, kRates[i]), f.buckets[i].rate);
            put(fld(header, kAmounts[i]), f.buckets[i].amount);
        }
        putText(fld(header, "ALPHA6"), f.withholdingText);
        put(fld(header, "NUMBER8"), f.withheld);
        put(fld(header, "KPB_GENTOP"), f.ownTotal);
        put(fld(header, "DVZ_GENTOP"), f.foreignTotal);
        put(fld(header, "NUMBER5"), f.ownNetSubtotal);
        put(fld(header, "NUMBER7"), f.foreignNetSubtotal);
        put(fld(header, "NAKITYUZDE_TOPLAM"), f.cashPart);
        put(fld(header, "NAKITYUZDE_DISI_TOPLAM"), f.deferredPart);

        if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
            s->statusTextChanged(linesStatusText(lineCount, f.quantity, true));
        if (InvoiceScreenHooks* s = screenHooks(Side::Purchase))
            s->statusTextChanged(linesStatusText(lineCount, f.quantity, false));
    }

    std::function<void(Requester)> footerCall()
    {
        return [this](Requester who) { footer(who); };
    }

    // ---- lines --------------------------------------------------------------------------------

    DocumentCurrency documentCurrency()
    {
        db::Table& header = data_.f_tmp();
        DocumentCurrency c;
        if (!header.isActive() || (header.isEmpty() && !header.isEditing()))
            return c;
        const QString symbol = text(header, "DVZ_SMG");
        c.listed = !symbol.isEmpty() && accounts::isKnownCurrency(symbol);
        c.buying = number(header, "ALIS_KURU");
        c.selling = number(header, "SATIS_KURU");
        return c;
    }

    static Requester requesterOf(LineInput input)
    {
        switch (input) {
        case LineInput::OwnPrice: return Requester::OwnPrice;
        case LineInput::ForeignPrice: return Requester::ForeignPrice;
        case LineInput::Quantity: return Requester::Quantity;
        case LineInput::Discount: return Requester::Discount;
        case LineInput::Vat: return Requester::LineVat;
        }
        return Requester::OwnPrice;
    }

    void recalcLine(LineInput changed)
    {
        db::Table& line = data_.fh_tmp();
        Recalculation recalculation(requesterOf(changed));
        {
            FlagGuard writing(satir_hesaplaniyor);
            editCurrentLine(data_);
            LineInputs in{optionalOf(fld(line, "MIKTAR")), optionalOf(fld(line, "KPB_FIYATI")),
                          optionalOf(fld(line, "DVZ_FIYATI")), optionalOf(fld(line, "ISK_YUZDE")),
                          optionalOf(fld(line, "KDV_YUZDE"))};
            const LineValues v = computeLine(in, documentCurrency(), changed);
            put(fld(line, "MIKTAR"), v.quantity);
            put(fld(line, "KPB_FIYATI"), v.ownPrice);
            put(fld(line, "DVZ_FIYATI"), v.foreignPrice);
            put(fld(line, "ISK_YUZDE"), v.discount);
            put(fld(line, "KDV_YUZDE"), v.vat);
            put(fld(line, "KPB_TUTARI"), v.ownGross);
            put(fld(line, "DVZ_TUTARI"), v.foreignGross);
            put(fld(line, "KPB_STR_TOP"), v.ownNet);
            put(fld(line, "DVZ_STR_TOP"), v.foreignNet);
        }
        recalculation.finish(footerCall());
    }

    void lineFieldChanged(LineInput changed)
    {
        if (busy() || isSet(satir_hesaplaniyor))
            return;
        recalcLine(changed);
    }

    void lineDefaults(db::Table& line)
    {
        db::Table& header = data_.f_tmp();
        const bool headerThere = header.isActive() && (!header.isEmpty() || header.isEditing());
        const double standard = headerThere ? number(header, "STNDRT_KDV") : 0.0;
        const QString mode = headerThere ? text(header, "KDV_DHL_HRC") : QString();
        {
            FlagGuard writing(satir_hesaplaniyor);
            fld(line, "ISLEM").setAsBoolean(true);
            fld(line, "HESAP").setAsBoolean(false);
            fld(line, "KDV_YUZDE").setAsFloat(standard > 0 ? standard : 0.0);
            fld(line, "ISK_YUZDE").setAsFloat(0.0);
            fld(line, "KPB_FIYATI").setAsFloat(0.0);
            fld(line, "DVZ_FIYATI").setAsFloat(0.0);
            fld(line, "DOVIZFIYATLARINI_KULLAN").setAsBoolean(false);
            fld(line, "STOK_DOVIZ_PARASIMGE").clear();
            fld(line, "MIKTAR").setAsFloat(1.0);
            fld(line, "KDV_DHL_HRC").setAsBoolean(linesVatIncluded(mode));
            fld(line, "NUMBER5").setAsFloat(100.0);
        }
        if (!busy())
            recalcLine(LineInput::Quantity);
    }

    // Before a buffered line is posted: the user stamp and the variant check.
    void lineBeforePost(db::Table& line)
    {
        if (busy())
            return;
        fld(line, line.state() == db::DataSetState::Insert ? "ALPHA1" : "ALPHA2").setAsString(core::loggedInUserName());
        variantCheck(line);
    }

    void variantCheck(db::Table& line)
    {
        auto& state = platform::appState();
        const bool warn = state.flag(core::prg_LOGICAL66);
        const bool refuse = state.flag(core::prg_LOGICAL67);
        if (!isSet(F_sts_F_acik) || (!warn && !refuse) || isSet(stok_satiri_ekleniyor))
            return;
        const double stockNo = number(line, "STOKNO");
        const stock::Variant variant = stock::variantOf(line);
        QVariantList values{stockNo};
        values += stock::variantValues(variant);
        if (accounts::scalar(QStringLiteral("SELECT 1 FROM sh_bky WHERE ") + stock::variantCondition()
                                 + QStringLiteral(" LIMIT 1"),
                             values)
                .isValid())
            return;
        const bool anyRow =
            accounts::scalar(QStringLiteral("SELECT 1 FROM sh_bky WHERE STOKNO = ? LIMIT 1"), {stockNo}).isValid();
        if (anyRow) {
            const auto item = [](const QString& caption, const char* separator, const QString& value) {
                return caption + QString::fromUtf8(separator)
                    + (value.isEmpty() ? QStringLiteral(" < belirtilmemiş > ") : value);
            };
            const QString list = item(state.value(core::renk_basligi), "     : ", variant.renk) + QStringLiteral("\r")
                + item(state.value(core::renkkodu_basligi), " : ", variant.renkkodu) + QStringLiteral("\r")
                + item(state.value(core::depono_basligi), "    : ", variant.depono) + QStringLiteral("\r")
                + item(state.value(core::partino_basligi), "   : ", variant.partino) + QStringLiteral("\r")
                + item(state.value(core::bedenno_basligi), "   : ", variant.bedenno);
            QString message = text(line, "CINSI") + QStringLiteral(" ürününe ait ALT MİKTAR GRUBU BULUNAMADI..")
                + QStringLiteral("\r\r") + list + QStringLiteral("\r\r\r")
                + QStringLiteral(" Lütfen mevcut stok gruplarından birini seçiniz..") + QStringLiteral("\r");
            if (refuse)
                message +=
                    QStringLiteral("\r(Ayarlar > İşyeri Ayarları > Depo Ayarları > Satış Faturasında Stok Miktar "
                                   "Alt Grubu bulunmayan kayıt satılamasın özelliği aktiftir!)");
            ui::messages().information(QStringLiteral("Bilgi"), message);
        } else {
            ui::messages().information(
                QStringLiteral("Bilgi"),
                QStringLiteral("Bu Ürüne Ait Giriş Olmadığından, Alt Miktar Grubu Bilgisi Getirilemiyor.."));
        }
        if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
            s->variantPickerRequested();
        if (refuse)
            db::abort();
    }

    // A colour, depot or size typed on a line that the name list lacks may be added to it.
    void nameCheck(db::Field& f, const char* column, const QString& question)
    {
        if (busy())
            return;
        const QString value = f.asString();
        if (value.isEmpty())
            return;
        if (f.name() == QLatin1String("DEPONO") && stock::fire_deposu_mu(value))
            return;
        if (accounts::scalar(QStringLiteral("SELECT 1 FROM c_grup WHERE %1 = ? LIMIT 1").arg(QLatin1String(column)),
                             {value})
                .isValid())
            return;
        if (ui::messages().question(QStringLiteral("Soru"), question, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
            return;
        db::Table& names = data_.c_grup();
        names.append();
        fld(names, column).setAsString(value);
        names.post();
        const QString field = f.name();
        if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
            s->pickListChanged(field);
        else if (InvoiceScreenHooks* p = screenHooks(Side::Purchase))
            p->pickListChanged(field);
    }

    void lineWritten()
    {
        if (isSet(fh_tmp_toplu_islem))
            return;
        footer(currentRequester());
        refreshLineView();
    }

    void refreshLineView()
    {
        db::Table& second = data_.fh_tmp2();
        if (second.isActive())
            second.refresh();
    }

    // Every line of the buffer, first to last, put into edit, changed and posted; the footer
    // follows once, by the caller. The current line is kept.
    template <class Change> void forEachLine(Change change)
    {
        db::Table& line = data_.fh_tmp();
        if (!line.isActive())
            return;
        FlagGuard bulk(fh_tmp_toplu_islem);
        line.checkBrowseMode();
        const db::Bookmark where = line.bookmark();
        for (line.first(); !line.eof(); line.next()) {
            editCurrentLine(data_);
            change(line);
            line.post();
        }
        if (where && line.bookmarkValid(where))
            line.gotoBookmark(where);
        refreshLineView();
    }

    // ---- header -------------------------------------------------------------------------------

    bool headerRuleStands() { return busy() || isSet(toplam_hesaplaniyor) || isSet(ust_bilgi_yaziliyor); }

    db::Table& header() { return data_.f_tmp(); }

    // A line kept in the document's currency: priced in a currency and a line that took the
    // card's foreign prices in that currency.
    bool keptInCurrency(const db::Table& line, const QString& symbol)
    {
        return flagOf(header(), "DVZ_FYTLNDRMS") && flagOf(line, "DOVIZFIYATLARINI_KULLAN")
            && text(line, "STOK_DOVIZ_PARASIMGE") == symbol;
    }

    void setKeptIn(db::Table& line, bool foreign)
    {
        fld(line, "ISLEM").setAsBoolean(!foreign);
        fld(line, "HESAP").setAsBoolean(foreign);
    }

    // The current line priced under the header's currency and rates: a line kept in the
    // document's currency is led by its foreign price (when it has one), any other by its own.
    void priceUnderHeader(db::Table& line, const QString& symbol)
    {
        const bool foreign = keptInCurrency(line, symbol);
        setKeptIn(line, foreign);
        recalcLine(foreign && number(line, "DVZ_FIYATI") != 0.0 ? LineInput::ForeignPrice : LineInput::OwnPrice);
    }

    void repriceLine(double ownPrice, double foreignPrice)
    {
        db::Table& line = data_.fh_tmp();
        {
            FlagGuard writing(satir_hesaplaniyor);
            editCurrentLine(data_);
            put(fld(line, "KPB_FIYATI"), ownPrice);
            put(fld(line, "DVZ_FIYATI"), foreignPrice);
        }
        priceUnderHeader(line, text(header(), "DVZ_SMG"));
    }

    void currencyPricingChanged()
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(Requester::CurrencyPricing);
        if (!flagOf(header(), "DVZ_FYTLNDRMS")) {
            fld(header(), "C_HESAP").setAsBoolean(false);
            fld(header(), "DVZ_SMG").clear(); // the currency rule runs
        }
        const QString symbol = text(header(), "DVZ_SMG");
        forEachLine([&](db::Table& line) {
            setKeptIn(line, keptInCurrency(line, symbol));
            recalcLine(LineInput::OwnPrice);
        });
        recalculation.finish(footerCall());
    }

    void currencyChanged()
    {
        if (headerRuleStands())
            return;
        FlagGuard currencyRule(doviz_kurali_calisiyor);
        Recalculation recalculation(Requester::Currency);
        const QString symbol = text(header(), "DVZ_SMG");
        core::ExchangeRates rates;
        if (flagOf(header(), "DVZ_FYTLNDRMS") && !symbol.isEmpty() && accounts::isKnownCurrency(symbol)) {
            QDate date = fld(header(), "FAT_TAR").asDate();
            QTime time = fld(header(), "FAT_SAAT").asTime();
            if (!date.isValid() || fld(header(), "FAT_SAAT").isNull()) {
                date = QDate::currentDate();
                time = QTime::currentTime();
            }
            rates = core::rateOfTheMoment(header().database().handle(), symbol, date, time);
        }
        fld(header(), "ALIS_KURU").setAsFloat(rates.buying); // the rate rules keep the rates equal
        fld(header(), "SATIS_KURU").setAsFloat(rates.selling);
        forEachLine([&](db::Table& line) { priceUnderHeader(line, symbol); });
        recalculation.finish(footerCall());
    }

    void rateChanged(bool buying)
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(buying ? Requester::BuyingRate : Requester::SellingRate);
        {
            FlagGuard writing(ust_bilgi_yaziliyor);
            db::Field& changed = fld(header(), buying ? "ALIS_KURU" : "SATIS_KURU");
            if (changed.isNull())
                changed.setAsFloat(0.0);
            const QString choice = invoiceRateChoice(data_);
            db::Field& alis = fld(header(), "ALIS_KURU");
            db::Field& satis = fld(header(), "SATIS_KURU");
            if (choice == QLatin1String("SATIS") && alis.asFloat() != satis.asFloat())
                alis.setAsFloat(satis.asFloat());
            else if (choice == QLatin1String("ALIS") && alis.asFloat() != satis.asFloat())
                satis.setAsFloat(alis.asFloat());
            const bool chosenRate =
                (choice == QLatin1String("ALIS") && buying) || (choice == QLatin1String("SATIS") && !buying);
            if (!isSet(doviz_kurali_calisiyor) && chosenRate) {
                const bool pricedInCurrency = flagOf(header(), "DVZ_FYTLNDRMS");
                forEachLine(
                    [&](db::Table&) { recalcLine(pricedInCurrency ? LineInput::ForeignPrice : LineInput::OwnPrice); });
            }
        }
        recalculation.finish(footerCall());
    }

    void vatModeChanged()
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(Requester::VatMode);
        QString mode = text(header(), "KDV_DHL_HRC");
        {
            FlagGuard writing(ust_bilgi_yaziliyor);
            if (asciiUpper(mode) == asciiUpper(kHaric))
                mode = kHaric;
            else if (asciiUpper(mode) != asciiUpper(kDahil))
                mode = kDahil;
            putText(fld(header(), "KDV_DHL_HRC"), mode);
        }
        const bool included = linesVatIncluded(mode);
        forEachLine([&](db::Table& line) { fld(line, "KDV_DHL_HRC").setAsBoolean(included); });
        recalculation.finish(footerCall());
    }

    FooterBases bases()
    {
        return footerDiscountBases(number(header(), "KPB_ARATOPLAM"), number(header(), "KPB_URUNISK"),
                                   number(header(), "DVZ_ARATOPLAM"), number(header(), "DVZ_URUNISK"),
                                   flagOf(header(), "LOGICAL1"));
    }

    void writeFooterDiscount(const FooterDiscount& d)
    {
        FlagGuard writing(ust_bilgi_yaziliyor);
        editHeaderBuffer(data_);
        put(fld(header(), "FAT_ALTI_ISK_YUZDE"), d.percent);
        put(fld(header(), "KPB_FATALTIISK"), d.own);
        put(fld(header(), "DVZ_FATALTIISK"), d.foreign);
    }

    void footerDiscountPercentRule()
    {
        const double percent = number(header(), "FAT_ALTI_ISK_YUZDE");
        writeFooterDiscount(discountFromPercent(percent, bases(), flagOf(header(), "FAT_ALTI_ISK")));
        if (InvoiceScreenHooks* s = screenOfKind(flagOf(header(), "FAT_TURU")))
            s->footerDiscountChanged();
    }

    void footerDiscountChanged(Requester who)
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(who);
        switch (who) {
        case Requester::FooterSwitch:
            if (!flagOf(header(), "FAT_ALTI_ISK"))
                writeFooterDiscount({0.0, 0.0, 0.0});
            footerDiscountPercentRule();
            break;
        case Requester::FooterPercent: footerDiscountPercentRule(); break;
        case Requester::FooterOwn:
            writeFooterDiscount(discountFromOwnAmount(number(header(), "KPB_FATALTIISK"), bases()));
            break;
        case Requester::FooterForeign:
            writeFooterDiscount(discountFromForeignAmount(number(header(), "DVZ_FATALTIISK"), bases()));
            break;
        default: break;
        }
        recalculation.finish(footerCall());
    }

    void standardVatChanged()
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(Requester::StandardVat);
        {
            FlagGuard writing(ust_bilgi_yaziliyor);
            if (fld(header(), "STNDRT_KDV").isNull())
                fld(header(), "STNDRT_KDV").setAsFloat(0.0);
        }
        const double standard = number(header(), "STNDRT_KDV");
        forEachLine([&](db::Table& line) {
            if (number(line, "KDV_YUZDE") == 0.0)
                fld(line, "KDV_YUZDE").setAsFloat(standard);
        });
        recalculation.finish(footerCall());
    }

    void withholdingChanged(Requester who)
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(who);
        if (who == Requester::WithholdingPercent) {
            // The rate is kept as the percentage it was read as ("5/10" and "%50" become "50"),
            // so whoever reads the saved invoice reads a plain percentage.
            const QString typed = text(header(), "ALPHA6");
            if (const std::optional<double> percent = withholdingPercent(typed);
                percent && !typed.trimmed().isEmpty()) {
                FlagGuard writing(ust_bilgi_yaziliyor);
                putText(fld(header(), "ALPHA6"), rateText(*percent));
            }
        }
        recalculation.finish(footerCall());
    }

    // A grand total typed or written outside the footer: the net subtotals follow.
    void grandTotalChanged()
    {
        if (headerRuleStands())
            return;
        FlagGuard writing(ust_bilgi_yaziliyor);
        const bool included = totalsVatIncluded(header());
        put(fld(header(), "NUMBER5"),
            netSubtotal(number(header(), "KPB_GENTOP"), number(header(), "KPB_KDVTUTAR"), included));
        put(fld(header(), "NUMBER7"),
            netSubtotal(number(header(), "DVZ_GENTOP"), number(header(), "DVZ_KDVTUTAR"), included));
    }

    void stateWordChanged()
    {
        if (!busy() && !isSet(ust_bilgi_yaziliyor)) {
            const StateChoice choice = chooseStateWord(text(header(), "HESAP"), core::hesap_kelimeleri());
            FlagGuard writing(ust_bilgi_yaziliyor);
            if (header().isEditing())
                putText(fld(header(), "HESAP"), choice.word);
            fld(header(), "LOGICAL3").setAsBoolean(choice.postsToAccount);
            fld(header(), "LOGICAL4").setAsBoolean(choice.postsToStock);
            fld(header(), "HESAP_PRM").setAsString(stateKeyExact(text(header(), "HESAP"), core::hesap_kelimeleri()));
        }
        if (InvoiceScreenHooks* s = screenHooks(isSet(F_sts_F_acik) ? Side::Sales : Side::Purchase))
            s->stateControlsChanged();
    }

    void groupChanged()
    {
        if (busy())
            return;
        const QString group = text(header(), "GRUBU");
        if (group.isEmpty())
            return;
        if (accounts::scalar(QStringLiteral("SELECT 1 FROM f_grup WHERE ADI = ? LIMIT 1"), {group}).isValid())
            return;
        if (ui::messages().question(QStringLiteral("Soru"),
                                    QStringLiteral("Bu Fatura Grubu, Fatura Grup Kayıtlarınızda Mevcut Değil!\rŞimdi "
                                                   "Eklemek İster Misiniz?"),
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            return;
        db::Table& groups = data_.f_grup();
        const bool wasOpen = groups.isActive();
        if (!wasOpen)
            groups.open();
        groups.append();
        fld(groups, "ADI").setAsString(group);
        groups.post();
        if (!wasOpen)
            groups.close();
        forEachOpenScreen([&](InvoiceScreenHooks& s) { s.groupAdded(group); });
    }

    void accountChanged()
    {
        forEachOpenScreen([&](InvoiceScreenHooks& s) {
            if (busy()) {
                try {
                    s.footerDiscountChanged();
                } catch (...) {
                }
            }
            s.previousLinesChanged();
        });
    }

    void entryTypeChanged() { fatura_giris_turune_gore_numara_atamasi(data_, text(header(), "GIRIS_TURU")); }

    // ---- ranges (entry_ranges.h) ----------------------------------------------------------------

    void percentInRange(const db::Field& f, const QString& caption)
    {
        if (!busy())
            core::refusePercentOutOfRange(f, caption);
    }

    // A footer discount amount typed (or written outside the footer rules) as the percentage it
    // makes of its base; the footer's own writes follow a percentage already checked.
    void footerAmountInRange(const db::Field& f, bool own)
    {
        if (headerRuleStands())
            return;
        const FooterBases b = bases();
        double percent = safeDivide(f.asFloat() * 100.0, own ? b.own : b.foreign);
        // A typed amount equal to its base is 100 % whatever the rounding of the division.
        if (std::abs(percent - 100.0) < 1e-9)
            percent = 100.0;
        if (const std::optional<QString> refusal = percentRefusal(QStringLiteral("Fatura Altı İskonto %"), percent))
            refuse(*refusal);
    }

    void withholdingReadable(const db::Field& f)
    {
        if (busy())
            return;
        const QString typed = f.asString();
        if (!withholdingPercent(typed))
            refuse(withholdingRefusal(QStringLiteral("Tevkifat Oranı"), typed));
    }

    core::TData& data_;
    bool seventhRateTold_ = false;
};

std::shared_ptr<BufferRules>& installed()
{
    static std::shared_ptr<BufferRules> rules;
    return rules;
}

void BufferRules::install()
{
    auto self = shared_from_this();
    db::Table& line = data_.fh_tmp();
    line.afterInsert = [self](db::Table& t) { self->lineDefaults(t); };
    line.beforePost = [self](db::Table& t) { self->lineBeforePost(t); };
    line.afterPost = [self](db::Table&) { self->lineWritten(); };
    line.afterDelete = [self](db::Table&) { self->lineWritten(); };
    line.afterCancel = [self](db::Table&) { self->footer(currentRequester()); };
    const std::pair<const char*, LineInput> inputs[] = {
        {"KPB_FIYATI", LineInput::OwnPrice}, {"DVZ_FIYATI", LineInput::ForeignPrice}, {"MIKTAR", LineInput::Quantity},
        {"ISK_YUZDE", LineInput::Discount},  {"KDV_YUZDE", LineInput::Vat},
    };
    for (const auto& [name, input] : inputs) {
        const LineInput changed = input;
        fld(line, name).onChange = [self, changed](db::Field&) { self->lineFieldChanged(changed); };
    }
    fld(line, "RENK").onChange = [self](db::Field& f) {
        self->nameCheck(f, "ALPHA2",
                        QStringLiteral("Bu Renk Adı, Renk Tablonuzda Mevcut Değil!\rŞimdi Eklemek İster "
                                       "Misiniz?"));
    };
    fld(line, "DEPONO").onChange = [self](db::Field& f) {
        self->nameCheck(f, "ALPHA3",
                        QStringLiteral("Bu Depo Adı, Depo Tablonuzda Mevcut Değil!\rŞimdi Eklemek İster "
                                       "Misiniz?"));
    };
    fld(line, "BEDENNO").onChange = [self](db::Field& f) {
        self->nameCheck(f, "ALPHA1",
                        QStringLiteral("Bu BedenNo, BedenNo Tablonuzda Mevcut Değil!\rŞimdi Eklemek "
                                       "İster Misiniz?"));
    };

    const std::pair<const char*, QString> linePercents[] = {{"ISK_YUZDE", QStringLiteral("İsk.%")},
                                                            {"KDV_YUZDE", QStringLiteral("Kdv.%")}};
    for (const auto& [name, caption] : linePercents)
        fld(line, name).onValidate = [self, caption](db::Field& f) { self->percentInRange(f, caption); };

    db::Table& h = data_.f_tmp();
    const std::pair<const char*, QString> headerPercents[] = {
        {"STNDRT_KDV", QStringLiteral("Standart Kdv %")},
        {"STNDRT_URUN_ISK", QStringLiteral("Standart Ürün İskontosu %")},
        {"FAT_ALTI_ISK_YUZDE", QStringLiteral("Fatura Altı İskonto %")}};
    for (const auto& [name, caption] : headerPercents)
        fld(h, name).onValidate = [self, caption](db::Field& f) { self->percentInRange(f, caption); };
    fld(h, "KPB_FATALTIISK").onValidate = [self](db::Field& f) { self->footerAmountInRange(f, true); };
    fld(h, "DVZ_FATALTIISK").onValidate = [self](db::Field& f) { self->footerAmountInRange(f, false); };
    fld(h, "ALPHA6").onValidate = [self](db::Field& f) { self->withholdingReadable(f); };
    fld(h, "DVZ_FYTLNDRMS").onChange = [self](db::Field&) { self->currencyPricingChanged(); };
    fld(h, "DVZ_SMG").onChange = [self](db::Field&) { self->currencyChanged(); };
    fld(h, "ALIS_KURU").onChange = [self](db::Field&) { self->rateChanged(true); };
    fld(h, "SATIS_KURU").onChange = [self](db::Field&) { self->rateChanged(false); };
    fld(h, "KDV_DHL_HRC").onChange = [self](db::Field&) { self->vatModeChanged(); };
    fld(h, "FAT_ALTI_ISK").onChange = [self](db::Field&) { self->footerDiscountChanged(Requester::FooterSwitch); };
    fld(h, "FAT_ALTI_ISK_YUZDE").onChange = [self](db::Field&) {
        self->footerDiscountChanged(Requester::FooterPercent);
    };
    fld(h, "KPB_FATALTIISK").onChange = [self](db::Field&) { self->footerDiscountChanged(Requester::FooterOwn); };
    fld(h, "DVZ_FATALTIISK").onChange = [self](db::Field&) { self->footerDiscountChanged(Requester::FooterForeign); };
    fld(h, "STNDRT_KDV").onChange = [self](db::Field&) { self->standardVatChanged(); };
    fld(h, "LOGICAL2").onChange = [self](db::Field&) { self->withholdingChanged(Requester::Withholding); };
    fld(h, "ALPHA6").onChange = [self](db::Field&) { self->withholdingChanged(Requester::WithholdingPercent); };
    fld(h, "KPB_GENTOP").onChange = [self](db::Field&) { self->grandTotalChanged(); };
    fld(h, "DVZ_GENTOP").onChange = [self](db::Field&) { self->grandTotalChanged(); };
    fld(h, "HESAP").onChange = [self](db::Field&) { self->stateWordChanged(); };
    fld(h, "GRUBU").onChange = [self](db::Field&) { self->groupChanged(); };
    fld(h, "CARINO").onChange = [self](db::Field&) { self->accountChanged(); };
    fld(h, "GIRIS_TURU").onChange = [self](db::Field&) { self->entryTypeChanged(); };
    installed() = self;
}

} // namespace

void installBufferRules(core::TData& data)
{
    std::make_shared<BufferRules>(data)->install();
}

void recomputeFooter(core::TData& data, Requester who)
{
    if (auto& rules = installed(); rules && &rules->data_ == &data)
        rules->footer(who);
}

void fatura_altini_hesapla(core::TData& data)
{
    recomputeFooter(data, currentRequester());
}

void recalculateLine(core::TData& data, LineInput changed)
{
    if (auto& rules = installed(); rules && &rules->data_ == &data)
        rules->recalcLine(changed);
}

void repriceCurrentLine(core::TData& data, double ownPrice, double foreignPrice)
{
    if (auto& rules = installed(); rules && &rules->data_ == &data)
        rules->repriceLine(ownPrice, foreignPrice);
}

db::Table& headerOfSource(core::TData& data)
{
    db::DataSet* shown = data.source(QStringLiteral("fatura_S")).dataSet();
    if (auto* table = dynamic_cast<db::Table*>(shown))
        return *table;
    return data.fatura();
}

void editCurrentLine(core::TData& data)
{
    db::Table& line = data.fh_tmp();
    if (line.isEditing())
        return;
    FlagGuard mayEdit(fh_tmp_duzenle_izinli);
    line.edit();
}

void editHeaderBuffer(core::TData& data)
{
    db::Table& header = data.f_tmp();
    if (header.isEditing())
        return;
    FlagGuard mayEdit(f_tmp_duzenle_izinli);
    header.edit();
}

void fatura_giris_turune_gore_numara_atamasi(core::TData& data, const QString& entryType)
{
    db::Table& header = headerOfSource(data);
    if (!isSet(F_sts_F_acik) || isSet(toplu_fatura_modu) || busy() || !header.isEditing())
        return;
    NumberCounters counters;
    counters.nextInvoice = numberText(companyOptionalNumber(data, "F_VERILECEKNO"));
    counters.nextWaybill = numberText(companyOptionalNumber(data, "NUMBER15"));
    const QString series = eDocumentSeries(entryType);
    if (e_islem_mi(entryType) && !series.isEmpty() && core::locateActiveCompany(data)) {
        const db::Table& company = data.isyeri();
        counters.eSeriesAutomatic = company.fieldByName(series + QStringLiteral("_NO_OTOMATIK")).asBoolean();
        counters.eSeriesNext = company.fieldByName(series + QStringLiteral("_VERILECEKNO")).asString();
    }
    const DocumentNumbers current{text(header, "FAT_NO"), text(header, "IRS_NO"), text(header, "E_ID")};
    const DocumentNumbers next = assignNumbers(entryType, current, counters, !text(header, "E_SONUCU").isEmpty());
    putText(fld(header, "FAT_NO"), next.fatNo);
    putText(fld(header, "IRS_NO"), next.irsNo);
    putText(fld(header, "E_ID"), next.eId);
}

} // namespace invoices
