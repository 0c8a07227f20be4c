// Rules of the header buffer f_tmp and the line buffer fh_tmp while an invoice is edited.

#include "invoices/buffer_rules.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <memory>

#include "accounts/account_flags.h"
#include "accounts/field_names.h"
#include "accounts/store.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/rights/rights.h"
#include "core/settings/company_settings.h"
#include "core/settings/program_options.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db/write_permit.h"
#include "invoices/invoice_document.h"
#include "invoices/company_settings.h"
#include "invoices/entry_ranges.h"
#include "db/field.h"
#include "documents/field_writes.h"
#include "stock/variant_names.h"
#include "invoices/footer_totals.h"
#include "invoices/invoice_flags.h"
#include "invoices/numbering.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "stock/variant.h"
#include "ui/messages.h"
#include "invoices/field_names.h"

namespace invoices {

namespace {

using platform::FlagGuard;

// The rules' own guards: a line is being written by its rule, the footer is being written, a
// header rule writes the header fields it derives, the currency rule sets the rates.
constexpr platform::Flag satir_hesaplaniyor{"fatura.satir_hesaplaniyor"};
// Held by footer() while it writes its results. headerRuleStands() tests it, so the discount,
// currency and grand total rules do not start again on the footer's own writes and call the footer
// in a circle.
constexpr platform::Flag toplam_hesaplaniyor{"fatura.toplam_hesaplaniyor"};
// Held while a header rule writes fields that have rules of their own, such as the two rates or
// the three footer discount figures. headerRuleStands() tests it as well.
constexpr platform::Flag ust_bilgi_yaziliyor{"fatura.ust_bilgi_yaziliyor"};
// Not part of headerRuleStands(): while it is set rateChanged() still runs and keeps the two rates
// equal, and leaves out just the repricing of the lines.
constexpr platform::Flag doviz_kurali_calisiyor{"fatura.doviz_kurali_calisiyor"};

const QString kHaric = QStringLiteral("Hariç");
const QString kDahil = QStringLiteral("Dahil");

// The flag is raised outside these rules, while the buffers are worked on as a whole. Rules that
// ask here then stand back, so values copied in stay as they came. recalcLine() and footer() do
// not ask, so calling them directly computes even then.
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

using documents::optionalOf;
using documents::put;
using documents::putText;

// The one rate a foreign-currency document's own figures are turned at, under the company's rate
// choice (foreignDocumentRate).
std::optional<double> documentRateOf(const db::DataSet& header, const QString& rateChoice)
{
    const QString symbol = header.fieldByName("DVZ_SMG").asString();
    return invoices::foreignDocumentRate(header.fieldByName("DVZ_FYTLNDRMS").asBoolean(),
                                         !symbol.isEmpty() && accounts::isKnownCurrency(symbol),
                                         header.fieldByName("ALIS_KURU").asFloat(),
                                         header.fieldByName("SATIS_KURU").asFloat(), rateChoice);
}

// A VAT-included document as the totals see it ("Dahil" ignoring the case of a-z).
bool totalsVatIncluded(const db::DataSet& header)
{
    // The opposite default to linesVatIncluded(): an empty or unknown word counts as excluded here
    // and as included there. vatModeChanged() rewrites the field to one of the two known words,
    // and from then on both tests agree.
    return asciiUpper(header.fieldByName("KDV_DHL_HRC").asString()) == asciiUpper(kDahil);
}

// A VAT-included document as the line defaults and the VAT-mode rule see it (anything but "Hariç").
bool linesVatIncluded(const QString& mode)
{
    // asciiUpper leaves the "ç" alone, so "hariç" and "Hariç" both become "HARIç" and match, while
    // "HARİÇ" does not.
    return asciiUpper(mode) != asciiUpper(kHaric);
}

// The figures of the line as the open dataset holds them, typed but unposted values included.
// footer() reads the stored lines through its own SELECT, so a figure added here has to be added
// to that column list too, and in the member order of FooterLine.
FooterLine footerLineOf(const db::DataSet& line)
{
    FooterLine l;
    l.ownGross = line.fieldByName("KPB_TUTARI").asFloat();
    l.foreignGross = line.fieldByName("DVZ_TUTARI").asFloat();
    l.discount = line.fieldByName("ISK_YUZDE").asFloat();
    l.vat = line.fieldByName("KDV_YUZDE").asFloat();
    l.ownNet = line.fieldByName("KPB_STR_TOP").asFloat();
    l.foreignNet = line.fieldByName("DVZ_STR_TOP").asFloat();
    l.cashPercent = line.fieldByName(fields::kLineCashPercent).asFloat();
    l.quantity = line.fieldByName("MIKTAR").asFloat();
    return l;
}

// One object holds the rules of both buffers and is shared by the handlers that install() hangs on
// the fields. A typed value passes its range rule, then its change rule; that rule writes what it
// derives under a guard flag, opens a Recalculation naming who asked, and hands it the footer to
// run at the end. Each rule therefore has two duties: to stand back when a guard is set, and to
// set the guard for its own writes.
class BufferRules : public std::enable_shared_from_this<BufferRules> {
public:
    explicit BufferRules(core::TData& data) : data_(data) { }

    void install();

    // ---- footer -------------------------------------------------------------------------------

    // The totals of every line as it shows, the line being edited included (its values are not
    // posted yet), whichever rule asked: a footer discount or a save never loses a typed value.
    void footer(Requester)
    {
        db::Table& header = data_.f_tmp();
        // An empty table still has a header when its first row is being inserted, hence the test
        // of isEditing(). With no header at all there is nowhere to write totals.
        if (!header.isActive() || (header.isEmpty() && !header.isEditing()))
            return;
        // Covers all the writes below. Without it, putting FAT_ALTI_ISK_YUZDE or KPB_FATALTIISK
        // would start footerDiscountChanged(), which ends in this method again.
        FlagGuard computing(toplam_hesaplaniyor);
        db::Table& lines = data_.fh_tmp();

        // The stored lines in key order, with the key of each to find the line being edited.
        std::vector<FooterLine> stored;
        std::vector<double> keys;
        {
            // A query of its own reads the rows, so the cursor of fh_tmp does not move and a line
            // in edit is not posted by being walked over.
            db::Query q(lines.database(),
                        QStringLiteral("SELECT AUTO_FHTMPNO, KPB_TUTARI, DVZ_TUTARI, ISK_YUZDE, KDV_YUZDE, "
                                       "KPB_STR_TOP, DVZ_STR_TOP, NUMBER5, MIKTAR FROM fh_tmp ORDER BY AUTO_FHTMPNO"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                keys.push_back(q.field(0).asFloat());
                // Filled by position: the column order of the SELECT must stay that of the members
                // of FooterLine. Column 0 is the key and goes to keys, so index i means the same
                // line in both vectors.
                stored.push_back({q.field(1).asFloat(), q.field(2).asFloat(), q.field(3).asFloat(),
                                  q.field(4).asFloat(), q.field(5).asFloat(), q.field(6).asFloat(),
                                  q.field(7).asFloat(), q.field(8).asFloat()});
            }
        }
        std::optional<EditedLine> edited;
        int lineCount = int(stored.size());
        if (lines.isActive() && lines.isEditing()) {
            // The values on the screen, with the stored version left empty for now. An inserted
            // line stays that way, which tells computeFooter that no stored row stands behind it.
            EditedLine e{footerLineOf(lines), std::nullopt};
            // A line in edit is already among the stored ones, so its old figures go along and it
            // is not counted twice. With three stored lines, editing one leaves lineCount at 3,
            // and inserting a new one makes it 4.
            if (lines.state() == db::DataSetState::Edit) {
                const double key = lines.fieldByName("AUTO_FHTMPNO").asFloat();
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
        in.footerDiscountOn = header.fieldByName("FAT_ALTI_ISK").asBoolean();
        in.footerPercent = optionalOf(header.fieldByName("FAT_ALTI_ISK_YUZDE"));
        in.discountOnGross = header.fieldByName(fields::kDiscountOnGross).asBoolean();
        in.withholding = header.fieldByName(fields::kWithholding).asBoolean();
        in.withholdingText = header.fieldByName(fields::kWithholdingRate).asString();
        // Empty when foreignDocumentRate finds no rate for the document, so computeFooter has to
        // cope with a missing one.
        in.foreignRate = documentRateOf(header, invoiceRateChoice(data_));
        in.decimals = core::moneyDecimals(data_.i_ayar());
        const Footer f = computeFooter(stored, edited, in);

        // The notice about a rate outside the six buckets comes at most once for this object: the
        // footer runs after nearly every typed value, and nothing in the class sets the member
        // back. It is shown just for invoices whose FAT_TURU is true.
        if (f.rateLeftOut && header.fieldByName("FAT_TURU").asBoolean() && !seventhRateTold_) {
            seventhRateTold_ = true;
            ui::messages().show(
                {QStringLiteral("BİLGİ "),
                 QStringLiteral("Fatura kağıdınıza kdv oranlarını ayrı ayrı da yazdırıyorsanız,\r\r altı "
                                "adet kdv oranının dışındaki oranlar fatura kağıdınıza ayrı olarak "
                                "yansımayacaktır.."),
                 ui::Icon::Error, ui::Buttons::Ok});
        }

        // The header may be in browse state when a line rule asked for the totals, and the writes
        // below need it in edit. This comes after the computation, so an error there leaves the
        // header's state as it was.
        editHeaderBuffer(data_);
        put(header.fieldByName("KPB_ARATOPLAM"), f.ownGross);
        put(header.fieldByName("DVZ_ARATOPLAM"), f.foreignGross);
        put(header.fieldByName("KPB_URUNISK"), f.ownLineDiscount);
        put(header.fieldByName("DVZ_URUNISK"), f.foreignLineDiscount);
        // The percentage is written back beside the amounts because it is the one footer discount
        // figure that the next run reads. The two amounts are results and are replaced on each
        // run.
        put(header.fieldByName("FAT_ALTI_ISK_YUZDE"), f.footerPercent);
        put(header.fieldByName("KPB_FATALTIISK"), f.ownFooterDiscount);
        put(header.fieldByName("DVZ_FATALTIISK"), f.foreignFooterDiscount);
        put(header.fieldByName("KPB_KDVTUTAR"), f.ownVat);
        put(header.fieldByName("DVZ_KDVTUTAR"), f.foreignVat);
        // The two lists run side by side: position i names the rate field and the amount field of
        // bucket i. The loop goes by the number of buckets, so neither list may be shorter than
        // that.
        static const char* const kRates[] = {fields::kVatRate1, fields::kVatRate2, fields::kVatRate3,
                                             "KDV_ORANI_4",     "KDV_ORANI_5",     "KDV_ORANI_6"};
        static const char* const kAmounts[] = {fields::kVat1,  fields::kVat2,  fields::kVat3,
                                               "KDV_TUTARI_4", "KDV_TUTARI_5", "KDV_TUTARI_6"};
        for (std::size_t i = 0; i < f.buckets.size(); ++i) {
            putText(header.fieldByName(kRates[i]), f.buckets[i].rate);
            put(header.fieldByName(kAmounts[i]), f.buckets[i].amount);
        }
        putText(header.fieldByName(fields::kWithholdingRate), f.withholdingText);
        put(header.fieldByName(fields::kWithheld), f.withheld);
        put(header.fieldByName("KPB_GENTOP"), f.ownTotal);
        put(header.fieldByName("DVZ_GENTOP"), f.foreignTotal);
        put(header.fieldByName(fields::kOwnNetSubtotal), f.ownNetSubtotal);
        put(header.fieldByName(fields::kForeignNetSubtotal), f.foreignNetSubtotal);
        put(header.fieldByName("NAKITYUZDE_TOPLAM"), f.cashPart);
        put(header.fieldByName("NAKITYUZDE_DISI_TOPLAM"), f.deferredPart);

        // Both kinds of screen are told when they are there; the last argument tells the sales
        // text from the purchase text. A screen that is not open gives a null hook.
        if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
            s->statusTextChanged(linesStatusText(lineCount, f.quantity, true));
        if (InvoiceScreenHooks* s = screenHooks(Side::Purchase))
            s->statusTextChanged(linesStatusText(lineCount, f.quantity, false));
    }

    std::function<void(Requester)> footerCall()
    {
        // The callback holds a bare this. That is enough because the rules pass it straight to
        // finish() from within their own call, while the object is alive; it should not be stored
        // for later.
        return [this](Requester who) { footer(who); };
    }

    // ---- lines --------------------------------------------------------------------------------

    DocumentCurrency documentCurrency()
    {
        db::Table& header = data_.f_tmp();
        DocumentCurrency c;
        c.decimals = core::moneyDecimals(data_.i_ayar());
        // Without a header just the number of decimals is filled in, and the rest keeps the
        // defaults of DocumentCurrency, so a line can still be computed.
        if (!header.isActive() || (header.isEmpty() && !header.isEditing()))
            return c;
        const QString symbol = header.fieldByName("DVZ_SMG").asString();
        // The rates are passed on even for an empty or unknown symbol. The listed flag is what
        // tells computeLine whether the currency counts.
        c.listed = !symbol.isEmpty() && accounts::isKnownCurrency(symbol);
        c.buying = header.fieldByName("ALIS_KURU").asFloat();
        c.selling = header.fieldByName("SATIS_KURU").asFloat();
        return c;
    }

    // Names the line field as the source of a recalculation. The return after the switch is
    // reached just by a value outside the five cases.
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

    // Reads the five inputs of the current line, lets computeLine work out the line with the
    // changed input leading, and writes back inputs and amounts together. The line is left in
    // edit, not posted. Header rules call this from forEachLine() with a Recalculation of their
    // own already open around it.
    void recalcLine(LineInput changed)
    {
        db::Table& line = data_.fh_tmp();
        Recalculation recalculation(requesterOf(changed));
        {
            // The five inputs written below carry change rules. This flag makes lineFieldChanged()
            // return at once, so no recalculation starts on a line that is half old and half new.
            FlagGuard writing(satir_hesaplaniyor);
            editCurrentLine(data_);
            // All inputs are read before the first write, as optionals, so that computeLine can
            // tell an empty field from a typed zero.
            LineInputs in{optionalOf(line.fieldByName("MIKTAR")), optionalOf(line.fieldByName("KPB_FIYATI")),
                          optionalOf(line.fieldByName("DVZ_FIYATI")), optionalOf(line.fieldByName("ISK_YUZDE")),
                          optionalOf(line.fieldByName("KDV_YUZDE"))};
            const LineValues v = computeLine(in, documentCurrency(), changed);
            put(line.fieldByName("MIKTAR"), v.quantity);
            put(line.fieldByName("KPB_FIYATI"), v.ownPrice);
            put(line.fieldByName("DVZ_FIYATI"), v.foreignPrice);
            put(line.fieldByName("ISK_YUZDE"), v.discount);
            put(line.fieldByName("KDV_YUZDE"), v.vat);
            put(line.fieldByName("KPB_TUTARI"), v.ownGross);
            put(line.fieldByName("DVZ_TUTARI"), v.foreignGross);
            put(line.fieldByName("KPB_STR_TOP"), v.ownNet);
            put(line.fieldByName("DVZ_STR_TOP"), v.foreignNet);
        }
        // Outside the block on purpose: the guard is down and the line complete before the footer
        // adds it up.
        recalculation.finish(footerCall());
    }

    void lineFieldChanged(LineInput changed)
    {
        // The second test stops the rules' own writes, the first those of a copy being filled. A
        // typed value passes both.
        if (busy() || isSet(satir_hesaplaniyor))
            return;
        recalcLine(changed);
    }

    // Fills a line just inserted, from the header where there is one. With no header the VAT rate
    // is 0 and the mode text is empty, which linesVatIncluded() reads as included.
    void lineDefaults(db::Table& line)
    {
        db::Table& header = data_.f_tmp();
        const bool headerThere = header.isActive() && (!header.isEmpty() || header.isEditing());
        const double standard = headerThere ? header.fieldByName("STNDRT_KDV").asFloat() : 0.0;
        const QString mode = headerThere ? header.fieldByName("KDV_DHL_HRC").asString() : QString();
        {
            // MIKTAR, the two prices, the discount and the VAT rate would each start a
            // recalculation on a line not yet filled. With the flag set they are written quietly,
            // and one recalculation follows below.
            FlagGuard writing(satir_hesaplaniyor);
            line.fieldByName("ISLEM").setAsBoolean(true);
            line.fieldByName("HESAP").setAsBoolean(false);
            line.fieldByName("KDV_YUZDE").setAsFloat(standard > 0 ? standard : 0.0);
            line.fieldByName("ISK_YUZDE").setAsFloat(0.0);
            line.fieldByName("KPB_FIYATI").setAsFloat(0.0);
            line.fieldByName("DVZ_FIYATI").setAsFloat(0.0);
            line.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(false);
            line.fieldByName("STOK_DOVIZ_PARASIMGE").clear();
            line.fieldByName("MIKTAR").setAsFloat(1.0);
            line.fieldByName("KDV_DHL_HRC").setAsBoolean(linesVatIncluded(mode));
            line.fieldByName(fields::kLineCashPercent).setAsFloat(100.0);
        }
        // While the buffers are being filled the defaults are still written, but nothing is
        // computed, since the real values are about to follow.
        if (!busy())
            recalcLine(LineInput::Quantity);
    }

    // Before a buffered line is posted: the user stamp and the variant check.
    void lineBeforePost(db::Table& line)
    {
        if (busy())
            return;
        // Insert state marks a line never stored before, which gets the name of its creator; any
        // other post records who changed it. forEachLine() posts through here too, so a header
        // change that rewrites the lines stamps each of them.
        line.fieldByName(line.state() == db::DataSetState::Insert ? fields::kSavedBy : fields::kChangedBy)
            .setAsString(core::loggedInUserName());
        // Last, because it may abort, and an abort here keeps the line from being posted.
        variantCheck(line);
    }

    // Looks for stock rows with exactly the line's item and variant. With none found the user is
    // told and offered the picker, and the post goes on or is aborted depending on the company's
    // switch.
    void variantCheck(db::Table& line)
    {
        const bool warn = core::programSwitches().warnMissingVariants;
        // This local hides the function refuse() inside this method, which is why the end of the
        // method calls db::abort() directly.
        const bool refuse = core::programSwitches().refuseMissingVariants;
        // Skipped for purchases, when both switches are off, and while a stock line is being
        // added.
        if (!screenOpen(Side::Sales) || (!warn && !refuse) || isSet(stok_satiri_ekleniyor))
            return;
        const double stockNo = line.fieldByName("STOKNO").asFloat();
        const stock::Variant variant = stock::variantOf(line);
        // The values are bound by position: the stock number first, then the variant values in the
        // order in which variantCondition() places its question marks. A change to one of these
        // needs the same change in the others.
        QVariantList values{stockNo};
        values += stock::variantValues(variant);
        if (accounts::scalar(QStringLiteral("SELECT 1 FROM sh_bky WHERE ") + stock::variantCondition()
                                 + QStringLiteral(" LIMIT 1"),
                             values)
                .isValid())
            return;
        // A second, wider question that chooses the message: the item has stock under other
        // variants, so the typed one is listed, or it has no stock rows at all.
        const bool anyRow =
            accounts::scalar(QStringLiteral("SELECT 1 FROM sh_bky WHERE STOKNO = ? LIMIT 1"), {stockNo}).isValid();
        if (anyRow) {
            // A part left empty is shown as " < belirtilmemiş > ", so the user sees which one was
            // not given. The separators differ in width to line up the colons.
            const auto item = [](const QString& caption, const char* separator, const QString& value) {
                return caption + QString::fromUtf8(separator)
                    + (value.isEmpty() ? QStringLiteral(" < belirtilmemiş > ") : value);
            };
            const core::VariantCaptions captions = core::programOptions().captions;
            const QString list = item(captions.colour, "     : ", variant.renk) + QStringLiteral("\r")
                + item(captions.colourCode, " : ", variant.renkkodu) + QStringLiteral("\r")
                + item(captions.depot, "    : ", variant.depono) + QStringLiteral("\r")
                + item(captions.batch, "   : ", variant.partino) + QStringLiteral("\r")
                + item(captions.size, "   : ", variant.bedenno);
            QString message = line.fieldByName("CINSI").asString()
                + QStringLiteral(" ürününe ait ALT MİKTAR GRUBU BULUNAMADI..") + QStringLiteral("\r\r") + list
                + QStringLiteral("\r\r\r") + QStringLiteral(" Lütfen mevcut stok gruplarından birini seçiniz..")
                + QStringLiteral("\r");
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
        // The picker is asked for before the abort, which leaves the method. With just the warning
        // switched on, the line is posted as it stands; with both switches on, the refusal wins.
        if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
            s->variantPickerRequested();
        if (refuse)
            db::abort();
    }

    // A colour, depot or size typed on a line that the name list lacks may be added to it.
    void nameCheck(db::Field& f, const char* column, const QString& question)
    {
        // offerMissingName() asks the user and does the adding. A false answer means the name list
        // has not changed, so no screen has to reload it.
        if (busy() || !stock::offerMissingName(data_, f, column, question))
            return;
        const QString field = f.name();
        // One screen is told, the sales one first; a purchase screen hears of it just when no
        // sales screen is open.
        if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
            s->pickListChanged(field);
        else if (InvoiceScreenHooks* p = screenHooks(Side::Purchase))
            p->pickListChanged(field);
    }

    // Runs after each post and delete of a line. Inside forEachLine() it stands back, as otherwise
    // a header change over fifty lines would total the invoice and refresh the second dataset
    // fifty times.
    void lineWritten()
    {
        if (isSet(fh_tmp_toplu_islem))
            return;
        footer(currentRequester());
        refreshLineView();
    }

    void refreshLineView()
    {
        // fh_tmp2 is a separate dataset and does not see the posts made through fh_tmp until it is
        // refreshed. When closed it has nothing to show.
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
        // Set before checkBrowseMode(), so that a post made there, of a line still in edit, is as
        // quiet as those of the loop.
        FlagGuard bulk(fh_tmp_toplu_islem);
        line.checkBrowseMode();
        const db::Bookmark where = line.bookmark();
        for (line.first(); !line.eof(); line.next()) {
            // The change may rely on the line being in edit. It must neither post nor move the
            // cursor, because the loop does both itself.
            editCurrentLine(data_);
            change(line);
            // This runs lineBeforePost() as well, so outside a bulk fill the variant check applies
            // to each line and may abort the loop.
            line.post();
        }
        // The row the bookmark points to may be gone by now; in that case the cursor stays where
        // the loop left it.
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
        // All three must hold, and the symbols are compared exactly, case included. A line that
        // never took the card's foreign prices is led by its own price even in an invoice priced
        // in a currency.
        return header().fieldByName("DVZ_FYTLNDRMS").asBoolean()
            && line.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean()
            && line.fieldByName("STOK_DOVIZ_PARASIMGE").asString() == symbol;
    }

    // ISLEM and HESAP are opposites and must change together: ISLEM true marks a line led by its
    // own price, HESAP true one kept in the currency. The line must already be in edit.
    void setKeptIn(db::Table& line, bool foreign)
    {
        line.fieldByName("ISLEM").setAsBoolean(!foreign);
        line.fieldByName("HESAP").setAsBoolean(foreign);
    }

    // The current line priced under the header's currency and rates: a line kept in the
    // document's currency is led by its foreign price (when it has one), any other by its own.
    void priceUnderHeader(db::Table& line, const QString& symbol)
    {
        const bool foreign = keptInCurrency(line, symbol);
        setKeptIn(line, foreign);
        // A foreign price of 0 cannot lead, since the own price would be worked out from nothing.
        // A line kept in the currency with foreign price 0 and own price 50 is therefore computed
        // from the 50.
        recalcLine(foreign && line.fieldByName("DVZ_FIYATI").asFloat() != 0.0 ? LineInput::ForeignPrice
                                                                              : LineInput::OwnPrice);
    }

    void repriceLine(double ownPrice, double foreignPrice)
    {
        db::Table& line = data_.fh_tmp();
        const QString symbol = header().fieldByName("DVZ_SMG").asString();
        // The currency the copied line was priced in (empty when its source did not say).
        const QString copiedIn = line.fieldByName("DVZ_SMG").asString();
        {
            // Both prices go in before a rule sees either; otherwise writing the first would
            // recompute the second from it.
            FlagGuard writing(satir_hesaplaniyor);
            editCurrentLine(data_);
            put(line.fieldByName("KPB_FIYATI"), ownPrice);
            put(line.fieldByName("DVZ_FIYATI"), foreignPrice);
        }
        // Into an invoice priced in the same currency, a line keeps its foreign price and its own
        // price follows this invoice's rate; any other line is priced as a line of this invoice.
        const bool sameCurrency = header().fieldByName("DVZ_FYTLNDRMS").asBoolean() && !symbol.isEmpty()
            && (copiedIn.isEmpty() || copiedIn.compare(symbol, Qt::CaseInsensitive) == 0);
        // In an invoice priced in USD, a line copied with "usd" or with no symbol and a foreign
        // price of 10 keeps the 10. A line copied in EUR, or with a foreign price of 0, goes on to
        // priceUnderHeader().
        if (sameCurrency && foreignPrice != 0.0) {
            // Which price leads and how the line is marked are separate matters: a line led by its
            // foreign price here is still marked ISLEM unless it took the card's prices in this
            // currency.
            setKeptIn(line, keptInCurrency(line, symbol));
            recalcLine(LineInput::ForeignPrice);
            return;
        }
        priceUnderHeader(line, symbol);
    }

    // Answers the switch that prices the invoice in a foreign currency. Turning it off also drops
    // the symbol. Either way each line is marked anew and computed from its own price.
    void currencyPricingChanged()
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(Requester::CurrencyPricing);
        if (!header().fieldByName("DVZ_FYTLNDRMS").asBoolean()) {
            header().fieldByName("C_HESAP").setAsBoolean(false);
            header().fieldByName("DVZ_SMG").clear(); // the currency rule runs
        }
        // Read after the clearing above, so the lines are compared with the symbol as it now
        // stands.
        const QString symbol = header().fieldByName("DVZ_SMG").asString();
        forEachLine([&](db::Table& line) {
            setKeptIn(line, keptInCurrency(line, symbol));
            recalcLine(LineInput::OwnPrice);
        });
        recalculation.finish(footerCall());
    }

    // Looks up the rates of the new currency, writes them to the header and reprices the lines
    // under them. It also runs when currencyPricingChanged() clears the symbol; no rate is looked
    // up then.
    void currencyChanged()
    {
        if (headerRuleStands())
            return;
        // The two rate writes below each start rateChanged(). With this flag set it does not touch
        // the lines, so they are repriced once, after both rates are in place.
        FlagGuard currencyRule(doviz_kurali_calisiyor);
        Recalculation recalculation(Requester::Currency);
        const QString symbol = header().fieldByName("DVZ_SMG").asString();
        // Stays at its defaults when the invoice is not priced in a currency or the symbol is
        // unknown, and those defaults are then written, so the rates of the former currency do not
        // remain.
        core::ExchangeRates rates;
        if (header().fieldByName("DVZ_FYTLNDRMS").asBoolean() && !symbol.isEmpty()
            && accounts::isKnownCurrency(symbol)) {
            QDate date = header().fieldByName("FAT_TAR").asDate();
            QTime time = header().fieldByName("FAT_SAAT").asTime();
            // Date and time are replaced together. An invoice dated last week with no time takes
            // today's rate, not last week's at the present hour.
            if (!date.isValid() || header().fieldByName("FAT_SAAT").isNull()) {
                date = QDate::currentDate();
                time = QTime::currentTime();
            }
            rates = core::rateOfTheMoment(header().database().handle(), symbol, date, time);
        }
        // The order works for both rate choices. Take 30 buying and 30.5 selling. Under "ALIS" the
        // first write makes both 30 and the second is set back to 30. Under "SATIS" the first is
        // set back to the old selling rate, and the second then makes both 30.5.
        header().fieldByName("ALIS_KURU").setAsFloat(rates.buying); // the rate rules keep the rates equal
        header().fieldByName("SATIS_KURU").setAsFloat(rates.selling);
        forEachLine([&](db::Table& line) { priceUnderHeader(line, symbol); });
        recalculation.finish(footerCall());
    }

    // Keeps the pair of rates equal under the company's choice and, when the chosen rate itself
    // was changed, reprices the lines.
    void rateChanged(bool buying)
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(buying ? Requester::BuyingRate : Requester::SellingRate);
        {
            // The rates written here would call this same rule again. The guard ends with the
            // block, before the footer is asked for.
            FlagGuard writing(ust_bilgi_yaziliyor);
            db::Field& changed = header().fieldByName(buying ? "ALIS_KURU" : "SATIS_KURU");
            if (changed.isNull())
                changed.setAsFloat(0.0);
            const QString choice = invoiceRateChoice(data_);
            db::Field& alis = header().fieldByName("ALIS_KURU");
            db::Field& satis = header().fieldByName("SATIS_KURU");
            // The chosen rate overwrites the other. With any other choice both rates stay as they
            // were typed, and the lines are not repriced.
            if (choice == QLatin1String("SATIS") && alis.asFloat() != satis.asFloat())
                alis.setAsFloat(satis.asFloat());
            else if (choice == QLatin1String("ALIS") && alis.asFloat() != satis.asFloat())
                satis.setAsFloat(alis.asFloat());
            // Typing the rate that was not chosen has no effect on the lines: with "ALIS" and a
            // buying rate of 30, a selling rate typed as 31 goes back to 30 and the prices stay.
            const bool chosenRate =
                (choice == QLatin1String("ALIS") && buying) || (choice == QLatin1String("SATIS") && !buying);
            if (!isSet(doviz_kurali_calisiyor) && chosenRate) {
                // In an invoice priced in the currency the foreign prices stand and the own prices
                // follow the rate; otherwise it is the other way round.
                const bool pricedInCurrency = header().fieldByName("DVZ_FYTLNDRMS").asBoolean();
                forEachLine(
                    [&](db::Table&) { recalcLine(pricedInCurrency ? LineInput::ForeignPrice : LineInput::OwnPrice); });
            }
        }
        recalculation.finish(footerCall());
    }

    // Brings the typed word to one of its two spellings and copies the mode to the lines.
    void vatModeChanged()
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(Requester::VatMode);
        QString mode = header().fieldByName("KDV_DHL_HRC").asString();
        {
            FlagGuard writing(ust_bilgi_yaziliyor);
            // "HARIç" becomes "Hariç", "dahil" is written as typed, and anything else, an empty
            // text included, becomes "Dahil". That is the same default as in linesVatIncluded().
            if (asciiUpper(mode) == asciiUpper(kHaric))
                mode = kHaric;
            else if (asciiUpper(mode) != asciiUpper(kDahil))
                mode = kDahil;
            putText(header().fieldByName("KDV_DHL_HRC"), mode);
        }
        const bool included = linesVatIncluded(mode);
        // Just the flag of each line changes; its prices and amounts stay. The totals take the new
        // mode from the header when the footer runs below.
        forEachLine([&](db::Table& line) { line.fieldByName("KDV_DHL_HRC").setAsBoolean(included); });
        recalculation.finish(footerCall());
    }

    // Built from the subtotals that the last footer run left in the header, so a discount is
    // measured against the lines as they were last added up.
    FooterBases bases()
    {
        return footerDiscountBases(
            header().fieldByName("KPB_ARATOPLAM").asFloat(), header().fieldByName("KPB_URUNISK").asFloat(),
            header().fieldByName("DVZ_ARATOPLAM").asFloat(), header().fieldByName("DVZ_URUNISK").asFloat(),
            header().fieldByName(fields::kDiscountOnGross).asBoolean());
    }

    // The three figures describe one discount and are written together. The guard keeps each write
    // from starting the rule of its own field, and the amounts from being range-checked again.
    void writeFooterDiscount(const FooterDiscount& d)
    {
        FlagGuard writing(ust_bilgi_yaziliyor);
        editHeaderBuffer(data_);
        put(header().fieldByName("FAT_ALTI_ISK_YUZDE"), d.percent);
        put(header().fieldByName("KPB_FATALTIISK"), d.own);
        put(header().fieldByName("DVZ_FATALTIISK"), d.foreign);
    }

    void footerDiscountPercentRule()
    {
        const double percent = header().fieldByName("FAT_ALTI_ISK_YUZDE").asFloat();
        writeFooterDiscount(discountFromPercent(percent, bases(), header().fieldByName("FAT_ALTI_ISK").asBoolean()));
        // The screen is chosen by the invoice's own kind, not by which screens happen to be open.
        if (InvoiceScreenHooks* s = screenOfKind(header().fieldByName("FAT_TURU").asBoolean()))
            s->footerDiscountChanged();
    }

    void footerDiscountChanged(Requester who)
    {
        if (headerRuleStands())
            return;
        Recalculation recalculation(who);
        switch (who) {
        case Requester::FooterSwitch:
            // Switched off, the percentage is set to 0 first, so the rule below reads 0. Switched
            // on, it starts from whatever percentage the header holds.
            if (!header().fieldByName("FAT_ALTI_ISK").asBoolean())
                writeFooterDiscount({0.0, 0.0, 0.0});
            footerDiscountPercentRule();
            break;
        case Requester::FooterPercent: footerDiscountPercentRule(); break;
        case Requester::FooterOwn:
            // A typed amount is turned into a percentage as well, because the footer that follows
            // works from the percentage.
            writeFooterDiscount(discountFromOwnAmount(header().fieldByName("KPB_FATALTIISK").asFloat(), bases()));
            break;
        case Requester::FooterForeign:
            writeFooterDiscount(discountFromForeignAmount(header().fieldByName("DVZ_FATALTIISK").asFloat(), bases()));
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
            // An emptied rate becomes 0, under the guard so that this write does not start the
            // rule a second time.
            if (header().fieldByName("STNDRT_KDV").isNull())
                header().fieldByName("STNDRT_KDV").setAsFloat(0.0);
        }
        const double standard = header().fieldByName("STNDRT_KDV").asFloat();
        // Just lines at 0 % take the new rate. With a new standard of 20, lines at 0, 10 and 20
        // become 20, 10 and 20. Writing KDV_YUZDE starts the line's own rule, so the amounts
        // follow without a call here.
        forEachLine([&](db::Table& line) {
            if (line.fieldByName("KDV_YUZDE").asFloat() == 0.0)
                line.fieldByName("KDV_YUZDE").setAsFloat(standard);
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
            const QString typed = header().fieldByName(fields::kWithholdingRate).asString();
            // A blank text stays blank, and one that cannot be read is left as it stands.
            // withholdingReadable() refuses the latter when it is typed, but not while the buffers
            // are being filled.
            if (const std::optional<double> percent = withholdingPercent(typed);
                percent && !typed.trimmed().isEmpty()) {
                FlagGuard writing(ust_bilgi_yaziliyor);
                putText(header().fieldByName(fields::kWithholdingRate), rateText(*percent));
            }
        }
        recalculation.finish(footerCall());
    }

    // A grand total typed or written outside the footer: the net subtotals follow.
    void grandTotalChanged()
    {
        // No Recalculation is opened here: the footer writes KPB_GENTOP and DVZ_GENTOP itself and
        // would replace the total just typed.
        if (headerRuleStands())
            return;
        FlagGuard writing(ust_bilgi_yaziliyor);
        const bool included = totalsVatIncluded(header());
        // Both currencies are worked out again whichever total was changed, each from its own
        // total and VAT amount.
        put(header().fieldByName(fields::kOwnNetSubtotal),
            netSubtotal(header().fieldByName("KPB_GENTOP").asFloat(), header().fieldByName("KPB_KDVTUTAR").asFloat(),
                        included));
        put(header().fieldByName(fields::kForeignNetSubtotal),
            netSubtotal(header().fieldByName("DVZ_GENTOP").asFloat(), header().fieldByName("DVZ_KDVTUTAR").asFloat(),
                        included));
    }

    // Matches the typed state word with the known ones and derives from it whether the invoice
    // posts to the account and to the stock.
    void stateWordChanged()
    {
        if (!busy() && !isSet(ust_bilgi_yaziliyor)) {
            const StateChoice choice =
                chooseStateWord(header().fieldByName("HESAP").asString(), core::hesap_kelimeleri());
            FlagGuard writing(ust_bilgi_yaziliyor);
            if (header().isEditing())
                putText(header().fieldByName("HESAP"), choice.word);
            header().fieldByName(fields::kPostsToAccount).setAsBoolean(choice.postsToAccount);
            header().fieldByName(fields::kPostsToStock).setAsBoolean(choice.postsToStock);
            header()
                .fieldByName("HESAP_PRM")
                .setAsString(stateKeyExact(header().fieldByName("HESAP").asString(), core::hesap_kelimeleri()));
        }
        // Outside the test above: even while the buffers are being filled, the screen has to bring
        // its controls in line with the word.
        if (InvoiceScreenHooks* s = screenHooks(screenOpen(Side::Sales) ? Side::Sales : Side::Purchase))
            s->stateControlsChanged();
    }

    void groupChanged()
    {
        // A copied invoice may carry a group that is no longer in the list; no question is asked
        // about it while it is being filled in.
        if (busy())
            return;
        const QString group = header().fieldByName("GRUBU").asString();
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
        // The table is left open or closed as it was found, since other code may be using it.
        const bool wasOpen = groups.isActive();
        if (!wasOpen)
            groups.open();
        groups.append();
        groups.fieldByName("ADI").setAsString(group);
        groups.post();
        if (!wasOpen)
            groups.close();
        // After the post, so a screen that reads the list again finds the new group.
        forEachOpenScreen([&](InvoiceScreenHooks& s) { s.groupAdded(group); });
    }

    void accountChanged()
    {
        forEachOpenScreen([&](InvoiceScreenHooks& s) {
            // While the buffers are being filled, an error from the discount hook is dropped so
            // that the filling goes on. previousLinesChanged() lies outside the try, and its
            // errors do get through.
            if (busy()) {
                try {
                    s.footerDiscountChanged();
                } catch (...) {
                }
            }
            s.previousLinesChanged();
        });
    }

    void entryTypeChanged()
    {
        fatura_giris_turune_gore_numara_atamasi(data_, header().fieldByName("GIRIS_TURU").asString());
    }

    // ---- ranges (entry_ranges.h) ----------------------------------------------------------------

    void percentInRange(const db::Field& f, const QString& caption)
    {
        // Stands back just for a bulk fill, so unlike footerAmountInRange() it also checks
        // percentages written by the rules themselves.
        if (!busy())
            core::refusePercentOutOfRange(f, caption);
    }

    // A line discount may be negative (a surcharge), never above 100.
    void lineDiscountInRange(const db::Field& f)
    {
        if (busy())
            return;
        if (const std::optional<QString> refusal = lineDiscountRefusal(QStringLiteral("İsk.%"), f.asFloat()))
            refuse(*refusal);
    }

    // A footer discount amount typed (or written outside the footer rules) as the percentage it
    // makes of its base; the footer's own writes follow a percentage already checked.
    void footerAmountInRange(const db::Field& f, bool own)
    {
        // Amounts written by the footer or by writeFooterDiscount() come from a percentage, and
        // rounding may put them slightly off it, so they are not measured again.
        if (headerRuleStands())
            return;
        const FooterBases b = bases();
        // An amount of 50 on a base of 200 gives 50 * 100 / 200 = 25 %. The base is 0 on an
        // invoice without lines, which is why safeDivide() is used.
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
        // Just checks; turning the text into a plain percentage is left to withholdingChanged(),
        // once the value has been accepted.
        if (!withholdingPercent(typed))
            refuse(withholdingRefusal(QStringLiteral("Tevkifat Oranı"), typed));
    }

    // Held by reference, so it must outlive the rules. Its address also serves the functions at
    // the end to tell whether the installed rules belong to the data they were given.
    core::TData& data_;
    bool seventhRateTold_ = false;
};

// Holds the rules installed last. Installing them for another TData replaces the pointer, while
// the earlier object lives on in the handlers of its own tables.
std::shared_ptr<BufferRules>& installed()
{
    static std::shared_ptr<BufferRules> rules;
    return rules;
}

// Hangs the rules on the tables and fields of both buffers. The object must already be owned by a
// shared_ptr, or shared_from_this() throws. Each handler keeps a share in it, so the rules live as
// long as the handlers do.
void BufferRules::install()
{
    auto self = shared_from_this();
    db::Table& line = data_.fh_tmp();
    line.afterInsert = [self](db::Table& t) { self->lineDefaults(t); };
    line.beforePost = [self](db::Table& t) { self->lineBeforePost(t); };
    line.afterPost = [self](db::Table&) { self->lineWritten(); };
    line.afterDelete = [self](db::Table&) { self->lineWritten(); };
    // A cancel stores nothing, so the second dataset needs no refresh, but the totals had counted
    // the dropped values and must be worked out again.
    line.afterCancel = [self](db::Table&) { self->footer(currentRequester()); };
    const std::pair<const char*, LineInput> inputs[] = {
        {"KPB_FIYATI", LineInput::OwnPrice}, {"DVZ_FIYATI", LineInput::ForeignPrice}, {"MIKTAR", LineInput::Quantity},
        {"ISK_YUZDE", LineInput::Discount},  {"KDV_YUZDE", LineInput::Vat},
    };
    for (const auto& [name, input] : inputs) {
        const LineInput changed = input;
        line.fieldByName(name).onChange = [self, changed](db::Field&) { self->lineFieldChanged(changed); };
    }
    line.fieldByName("RENK").onChange = [self](db::Field& f) {
        self->nameCheck(f, accounts::fields::kColourName,
                        QStringLiteral("Bu Renk Adı, Renk Tablonuzda Mevcut Değil!\rŞimdi Eklemek İster "
                                       "Misiniz?"));
    };
    line.fieldByName("DEPONO").onChange = [self](db::Field& f) {
        self->nameCheck(f, accounts::fields::kDepotName,
                        QStringLiteral("Bu Depo Adı, Depo Tablonuzda Mevcut Değil!\rŞimdi Eklemek İster "
                                       "Misiniz?"));
    };
    line.fieldByName("BEDENNO").onChange = [self](db::Field& f) {
        self->nameCheck(f, accounts::fields::kSizeName,
                        QStringLiteral("Bu BedenNo, BedenNo Tablonuzda Mevcut Değil!\rŞimdi Eklemek "
                                       "İster Misiniz?"));
    };

    // Range rules sit on onValidate and can still refuse the value; the rules that compute sit on
    // onChange and may take it as accepted.
    line.fieldByName("ISK_YUZDE").onValidate = [self](db::Field& f) { self->lineDiscountInRange(f); };
    line.fieldByName("KDV_YUZDE").onValidate = [self](db::Field& f) {
        self->percentInRange(f, QStringLiteral("Kdv.%"));
    };

    db::Table& h = data_.f_tmp();
    const std::pair<const char*, QString> headerPercents[] = {
        {"STNDRT_KDV", QStringLiteral("Standart Kdv %")},
        {"STNDRT_URUN_ISK", QStringLiteral("Standart Ürün İskontosu %")},
        {"FAT_ALTI_ISK_YUZDE", QStringLiteral("Fatura Altı İskonto %")}};
    for (const auto& [name, caption] : headerPercents)
        h.fieldByName(name).onValidate = [self, caption](db::Field& f) { self->percentInRange(f, caption); };
    h.fieldByName("KPB_FATALTIISK").onValidate = [self](db::Field& f) { self->footerAmountInRange(f, true); };
    h.fieldByName("DVZ_FATALTIISK").onValidate = [self](db::Field& f) { self->footerAmountInRange(f, false); };
    h.fieldByName(fields::kWithholdingRate).onValidate = [self](db::Field& f) { self->withholdingReadable(f); };
    h.fieldByName("DVZ_FYTLNDRMS").onChange = [self](db::Field&) { self->currencyPricingChanged(); };
    h.fieldByName("DVZ_SMG").onChange = [self](db::Field&) { self->currencyChanged(); };
    h.fieldByName("ALIS_KURU").onChange = [self](db::Field&) { self->rateChanged(true); };
    h.fieldByName("SATIS_KURU").onChange = [self](db::Field&) { self->rateChanged(false); };
    h.fieldByName("KDV_DHL_HRC").onChange = [self](db::Field&) { self->vatModeChanged(); };
    h.fieldByName("FAT_ALTI_ISK").onChange = [self](db::Field&) {
        self->footerDiscountChanged(Requester::FooterSwitch);
    };
    h.fieldByName("FAT_ALTI_ISK_YUZDE").onChange = [self](db::Field&) {
        self->footerDiscountChanged(Requester::FooterPercent);
    };
    h.fieldByName("KPB_FATALTIISK").onChange = [self](db::Field&) {
        self->footerDiscountChanged(Requester::FooterOwn);
    };
    h.fieldByName("DVZ_FATALTIISK").onChange = [self](db::Field&) {
        self->footerDiscountChanged(Requester::FooterForeign);
    };
    h.fieldByName("STNDRT_KDV").onChange = [self](db::Field&) { self->standardVatChanged(); };
    h.fieldByName(fields::kWithholding).onChange = [self](db::Field&) {
        self->withholdingChanged(Requester::Withholding);
    };
    h.fieldByName(fields::kWithholdingRate).onChange = [self](db::Field&) {
        self->withholdingChanged(Requester::WithholdingPercent);
    };
    h.fieldByName("KPB_GENTOP").onChange = [self](db::Field&) { self->grandTotalChanged(); };
    h.fieldByName("DVZ_GENTOP").onChange = [self](db::Field&) { self->grandTotalChanged(); };
    h.fieldByName("HESAP").onChange = [self](db::Field&) { self->stateWordChanged(); };
    h.fieldByName("GRUBU").onChange = [self](db::Field&) { self->groupChanged(); };
    h.fieldByName("CARINO").onChange = [self](db::Field&) { self->accountChanged(); };
    h.fieldByName("GIRIS_TURU").onChange = [self](db::Field&) { self->entryTypeChanged(); };
    // Last, so that the functions below find the rules just when all handlers are in place.
    installed() = self;
}

} // namespace

// The shared_ptr made here goes away at once; the handlers and installed() keep the rules alive.
void installBufferRules(core::TData& data)
{
    std::make_shared<BufferRules>(data)->install();
}

// Does nothing when no rules are installed or when they belong to another TData. The two line
// functions below keep to the same condition.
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

// The header the user is looking at: the buffer while an invoice is open, the saved table
// otherwise. The cast also gives null when the source has no dataset or one that is not a table,
// and the saved table is returned then.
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
    // The permit lasts until the end of the function and covers just the change into edit state;
    // the line itself stays in edit for the caller.
    db::WritePermit mayEdit(line, db::Write::Edit);
    line.edit();
}

void editHeaderBuffer(core::TData& data)
{
    db::Table& header = data.f_tmp();
    if (header.isEditing())
        return;
    db::WritePermit mayEdit(header, db::Write::Edit);
    header.edit();
}

// Gives the header its invoice, waybill and electronic numbers for the entry type. The counters
// are read and not advanced here.
void fatura_giris_turune_gore_numara_atamasi(core::TData& data, const QString& entryType)
{
    db::Table& header = headerOfSource(data);
    // Left alone are purchases, batch invoices, a copy being filled, and a header not in edit,
    // where the numbers could not be written.
    if (!screenOpen(Side::Sales) || invoiceOpenFor(documents::Purpose::Batch) || busy() || !header.isEditing())
        return;
    NumberCounters counters;
    const core::InvoiceSettings settings = core::invoiceSettings(data.i_ayar());
    counters.nextInvoice = numberText(settings.nextInvoiceNumber);
    counters.nextWaybill = numberText(settings.nextWaybillNumber);
    const QString series = eDocumentSeries(entryType);
    // locateActiveCompany() comes last because it places the company table on the row read below;
    // it is not needed for an entry type without an electronic series. If a test fails, the series
    // counters keep their defaults.
    if (e_islem_mi(entryType) && !series.isEmpty() && core::locateActiveCompany(data)) {
        const db::Table& company = data.isyeri();
        counters.eSeriesAutomatic = company.fieldByName(series + QStringLiteral("_NO_OTOMATIK")).asBoolean();
        counters.eSeriesNext = company.fieldByName(series + QStringLiteral("_VERILECEKNO")).asString();
    }
    const DocumentNumbers current{header.fieldByName("FAT_NO").asString(), header.fieldByName("IRS_NO").asString(),
                                  header.fieldByName("E_ID").asString()};
    // The last argument is true once E_SONUCU holds a result, so assignNumbers can treat an
    // invoice with an electronic outcome differently from a fresh one.
    const DocumentNumbers next =
        assignNumbers(entryType, current, counters, !header.fieldByName("E_SONUCU").asString().isEmpty());
    putText(header.fieldByName("FAT_NO"), next.fatNo);
    putText(header.fieldByName("IRS_NO"), next.irsNo);
    putText(header.fieldByName("E_ID"), next.eId);
}

} // namespace invoices
