// Rules of the production tables outside the postings: the rights of the saved productions and
// their rows (a row is written in place only by the engine; a user's change of a saved row opens
// the production by a call, documents::lineChangeAsked), the defaults, checks and
// hand-over of the header buffer u_tmp to the engine, the part-row buffer uh_tmp, the field rules
// of both buffers (row arithmetic, header currency, rates, VAT mode, standard VAT, labour, state
// word, scrap depot and name lists) and the totals.

#include <QDate>
#include <QTime>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "accounts/field_names.h"
#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/settings/company_settings.h"
#include "core/settings/program_options.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/read_stamp.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "db/write_permit.h"
#include "documents/edit_guards.h"
#include "documents/field_writes.h"
#include "production/arithmetic.h"
#include "production/engine.h"
#include "production/fields.h"
#include "production/posting.h"
#include "production/production_document.h"
#include "production/production_flags.h"
#include "production/recalculation.h"
#include "production/rule_context.h"
#include "production/table_rules.h"
#include "stock/variant.h"
#include "stock/variant_names.h"
#include "stock/variant_picker.h"
#include "ui/messages.h"
#include "production/field_names.h"

namespace production {

namespace {

using platform::Flag;
using platform::FlagGuard;

// The rules' own guards: a row is written by its rule, the totals are written, a header rule
// writes a header field it derives, the currency rule sets the rates.
constexpr platform::Flag satir_yaziliyor{"uretim.satir_yaziliyor"};
constexpr platform::Flag toplam_yaziliyor{"uretim.toplam_yaziliyor"};
constexpr platform::Flag ust_bilgi_yaziliyor{"uretim.ust_bilgi_yaziliyor"};
// Tested by rateChanged alone. The other header rules do not look at it, so the currency rule must
// still set ust_bilgi_yaziliyor around the labour prices it writes.
constexpr platform::Flag doviz_kurali_calisiyor{"uretim.doviz_kurali_calisiyor"};

const QString kSureDeleteRecord = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?");
const QString kAddNow = QStringLiteral("\rŞimdi Eklemek İster Misiniz?");

// True while the engine prepares or saves the buffers. The field rules that ask it then neither
// compute anything nor put a question to the user.
bool busy()
{
    return isSet(uretim_tamponu_isleniyor);
}

bool carryOver()
{
    return accounts::ruleContext().carryOver;
}

using documents::askOrAbort;

// A null UR_TURU counts as a production, in line with bufferBeforePost, which stores true for it:
// null or true gives Sales, false gives Purchase.
documents::Side sideOf(const db::Table& header)
{
    const db::Field& kind = header.fieldByName("UR_TURU");
    return kind.isNull() || kind.asBoolean() ? documents::Side::Sales : documents::Side::Purchase;
}

using documents::optionalOf;
using documents::put;
using documents::putText;

// TotalsRow is filled by position here and in storedRowOf, so both must keep the same order: own
// and foreign gross, discount, VAT rate, own and foreign net, quantity.
TotalsRow totalsRowOf(const db::DataSet& row)
{
    return {row.fieldByName("KPB_TUTARI").asFloat(),  row.fieldByName("DVZ_TUTARI").asFloat(),
            row.fieldByName("ISK_YUZDE").asFloat(),   row.fieldByName("KDV_YUZDE").asFloat(),
            row.fieldByName("KPB_STR_TOP").asFloat(), row.fieldByName("DVZ_STR_TOP").asFloat(),
            row.fieldByName("MIKTAR").asFloat()};
}

// The rules of one TData together with the part rows kept for its totals. The handlers set by
// install() hold the object through shared_from_this, so it has to be created by make_shared, and
// the TData it refers to must outlive those handlers.
class TableRules : public std::enable_shared_from_this<TableRules> {
public:
    explicit TableRules(core::TData& data) : data_(data) { }

    void install();

    db::Table& header() { return data_.u_tmp(); }
    db::Table& rows() { return data_.uh_tmp(); }

    // Does nothing when the header is already open, so an edit under way is kept. Otherwise the
    // permit covers this one edit() and ends with the function, while the header stays open for
    // the writes that follow.
    void editHeader()
    {
        db::Table& h = header();
        if (h.isEditing())
            return;
        db::WritePermit mayEdit(h, db::Write::Edit);
        h.edit();
    }

    // The same for the current part row: the permit ends on return, the row stays in edit state
    // and is not posted here.
    void editRow()
    {
        db::Table& r = rows();
        if (r.isEditing())
            return;
        db::WritePermit mayEdit(r, db::Write::Edit);
        r.edit();
    }

    // ---- totals -------------------------------------------------------------------------------

    void totals(Requester who)
    {
        // The sums of the stored part rows, the row being typed and the header's own inputs go
        // through computeTotals, and the results are written back to the header. The stored rows
        // come from storedRows(), so a change of one field does not read the whole table again.
        db::Table& h = header();
        // A header being inserted can be empty and yet editing, and it still gets its totals. An
        // empty header at rest has no row to write them to.
        if (!h.isActive() || (h.isEmpty() && !h.isEditing()))
            return;
        db::Table& r = rows();
        StoredRows& stored = storedRows();
        std::optional<EditedRow> edited;
        // The typed row counts for requesters above 19 only: Quantity (22) includes it, VatMode
        // (5) does not. After a post with no rule running the requester is None (0), and the row
        // is then among the stored ones anyway.
        if (countsEditedRow(who) && r.isActive() && r.isEditing()) {
            EditedRow e{totalsRowOf(r), std::nullopt};
            // A row in Edit state has an older version among the stored rows, which is passed
            // along so that computeTotals can tell a changed row from a new one. An inserted row
            // has none, and `stored` stays empty.
            if (r.state() == db::DataSetState::Edit)
                e.stored = stored.find(r.fieldByName("AUTO_URHTMPNO").asFloat());
            edited = e;
        }
        TotalsHeader th;
        th.vatIncluded = totalsIncludeVat(h.fieldByName("KDV_DHL_HRC").asString());
        th.produced = h.fieldByName("UR_STOKMIKTARI").asFloat();
        th.waste = h.fieldByName("UR_STOKFIRESI").asFloat();
        th.wasteExcluded = h.fieldByName(fields::kWasteExcluded).asBoolean();
        th.labourInCost = h.fieldByName("MALIYETE_ISCILIK_DAHIL").asBoolean();
        th.ownLabourPrice = h.fieldByName("KPB_ISCILIK_FIYAT").asFloat();
        th.foreignLabourPrice = h.fieldByName("DVZ_ISCILIK_FIYAT").asFloat();
        th.decimals = core::moneyDecimals(data_.i_ayar());
        // The kept sums belong to the VAT mode they were made under. When the header has changed
        // its mode since, the same rows are summed again, without a read of the table.
        if (!stored.sums || stored.sums->vatIncluded != th.vatIncluded)
            stored.sums = sumPartRows(stored.rows, th.vatIncluded);
        const Totals t = computeTotals(*stored.sums, edited, th);
        // The header may be at rest when a part row is posted, so it is opened before the writes.
        // Nothing here posts it.
        editHeader();
        FlagGuard writing(toplam_yaziliyor);
        put(h.fieldByName("UR_KPB_ARATOPLAM"), t.ownGross);
        put(h.fieldByName("UR_DVZ_ARATOPLAM"), t.foreignGross);
        put(h.fieldByName("UR_KPB_KDVTUTAR"), t.ownVat);
        put(h.fieldByName("UR_DVZ_KDVTUTAR"), t.foreignVat);
        put(h.fieldByName("KPB_ISCILIK_TUTAR"), t.ownLabour);
        put(h.fieldByName("DVZ_ISCILIK_TUTAR"), t.foreignLabour);
        put(h.fieldByName("UR_KPB_GENELMALIYET"), t.ownCost);
        put(h.fieldByName("UR_DVZ_GENELMALIYET"), t.foreignCost);
        put(h.fieldByName("UR_KPB_BIRIMMALIYET"), t.ownUnitCost);
        put(h.fieldByName("UR_DVZ_BIRIMMALIYET"), t.foreignUnitCost);
    }

    // The part rows as uh_tmp stores them, in key order. They are read again only when the table
    // may have changed since (db::ReadStamp::ofStored: any write of it, a rollback, another
    // connection's commit, another folder): the field writes of the row being typed add the row to
    // the kept rows' sums instead of reading and summing every row at each field, and the row's
    // post takes that one row in (rowPosted).
    struct StoredRows {
        db::ReadStamp stamp; // taken before the rows were read
        std::vector<double> keys; // AUTO_URHTMPNO, ascending
        std::vector<TotalsRow> rows;
        std::optional<PartSums> sums; // of `rows`, once summed

        // Relies on `keys` being ascending and on `rows` running parallel to it: the place of a
        // key in one is the place of its row in the other.
        std::optional<TotalsRow> find(double key) const
        {
            const auto at = std::lower_bound(keys.begin(), keys.end(), key);
            // lower_bound stops at the first key not below the one sought. With keys 1, 2, 5 a
            // search for 3 stops at 5, which differs, so no row is returned; a search for 9 stops
            // at the end.
            if (at == keys.end() || *at != key)
                return std::nullopt;
            return rows[std::size_t(at - keys.begin())];
        }
    };

    // One column list serves the full read and the read of a single row. Column 0 is the key and
    // storedRowOf takes columns 1 to 7 by position, so a change here must be made there too.
    // `rest` carries the WHERE or the ORDER BY.
    static QString storedRowsSql(const char* rest)
    {
        return QStringLiteral("SELECT AUTO_URHTMPNO, KPB_TUTARI, DVZ_TUTARI, ISK_YUZDE, KDV_YUZDE, KPB_STR_TOP, "
                              "DVZ_STR_TOP, MIKTAR FROM uh_tmp ")
            + QLatin1String(rest);
    }

    static TotalsRow storedRowOf(const db::RowReader& row)
    {
        return {row.number(1), row.number(2), row.number(3), row.number(4),
                row.number(5), row.number(6), row.number(7)};
    }

    // Returns the kept rows while their stamp is current, else reads the table anew. The result is
    // a reference to stored_, so a later call may change what it shows.
    StoredRows& storedRows()
    {
        const db::Database& database = rows().database();
        if (stored_.stamp.isCurrent(database))
            return stored_;
        // Taken before the read: a write that comes in during the read leaves this stamp outdated
        // and the rows are read again next time. A stamp taken afterwards would hide that write.
        const db::ReadStamp stamp = db::ReadStamp::ofStored(database, QStringLiteral("uh_tmp"));
        stored_.stamp = {}; // kept only once every row is read
        stored_.keys.clear();
        stored_.rows.clear();
        // The old sums describe rows that are gone. With none present, totals() sums the new rows
        // under the header's VAT mode.
        stored_.sums.reset();
        db::walkRows(database, storedRowsSql("ORDER BY AUTO_URHTMPNO"), {}, [&](const db::RowReader& row) {
            stored_.keys.push_back(row.number(0));
            stored_.rows.push_back(storedRowOf(row));
        });
        stored_.stamp = stamp;
        return stored_;
    }

    // A post of one part row that the kept rows follow without reading the others again: they
    // were current as it began, so once its single write is done the row it wrote is all that
    // changed. A typed row posted then costs the same whatever the number of rows.
    struct FollowedPost {
        db::ReadStamp afterWrite;        // the kept rows' stamp moved by the post's write alone
        std::optional<double> editedKey; // AUTO_URHTMPNO of the stored row being changed
    };

    void rowPostBegins(const db::Table& r)
    {
        // A post that failed after its before-post handler never reached rowPosted, so its record
        // may still be here and must not be taken for this post's.
        followed_.reset();
        // Posts of the engine and of a walk over the rows are not followed. Neither is one that
        // starts from outdated rows: putting a single row into them and renewing the stamp would
        // hide the other changes.
        if (busy() || isSet(uh_tmp_toplu_islem) || !stored_.stamp.isCurrent(r.database()))
            return;
        // The stamp as it will stand after exactly one write. If anything else writes the table
        // during the post, the comparison in rowPosted fails and the rows are read again.
        FollowedPost post{stored_.stamp.afterOneWrite(), std::nullopt};
        if (r.state() == db::DataSetState::Edit)
            post.editedKey = r.fieldByName("AUTO_URHTMPNO").asFloat();
        followed_ = post;
    }

    // Brings the kept rows up to date first and only then runs the totals, which read them. When
    // the post could not be followed the old stamp stays, and the totals read the whole table.
    void rowPosted(const db::Table& r)
    {
        // Taken out and cleared in one step, so the record serves this post only, also when
        // something below throws.
        const std::optional<FollowedPost> post = std::exchange(followed_, std::nullopt);
        if (post && post->afterWrite.isCurrent(r.database()))
            takePostedRow(r, *post);
        rowBufferWritten();
    }

    // The posted row, which the view stands on, read as stored and put in its place among the kept
    // rows; their sums move by it when it comes after them all, else they are summed again in
    // order. Anything else (the view moved off the row) leaves the rows to be read again.
    void takePostedRow(const db::Table& r, const FollowedPost& post)
    {
        StoredRows& kept = stored_;
        const double key = r.fieldByName("AUTO_URHTMPNO").asFloat();
        const auto at = std::lower_bound(kept.keys.begin(), kept.keys.end(), key);
        const bool known = at != kept.keys.end() && *at == key;
        // A changed row must be found under the key it had when the post began, and a new row must
        // not be found yet. If row 7 was edited but the view now stands on row 9, the function
        // returns with the old stamp, so everything is read again.
        if (post.editedKey ? !known || *post.editedKey != key : known)
            return;
        std::optional<TotalsRow> row;
        db::walkRows(r.database(), storedRowsSql("WHERE AUTO_URHTMPNO = ?"), {key},
                     [&](const db::RowReader& reader) { row = storedRowOf(reader); });
        if (!row)
            return;
        // Kept as an index, because the insert into `keys` below invalidates the iterator while
        // `rows` still needs the same place.
        const auto i = at - kept.keys.begin();
        if (known) {
            kept.rows[std::size_t(i)] = *row;
            // The sums still contain the row's old amounts, so they are dropped and made again
            // from all the kept rows at the next totals.
            kept.sums.reset();
        } else {
            const bool last = at == kept.keys.end();
            kept.keys.insert(at, key);
            kept.rows.insert(kept.rows.begin() + i, *row);
            // Floating-point sums depend on the order of adding. With keys 1, 2, 5 a new row 6 can
            // simply be added at the end, as a full pass would do; a new row 3 belongs in the
            // middle, so the sums are dropped.
            if (!last)
                kept.sums.reset();
            else if (kept.sums)
                addPartRow(*kept.sums, *row);
        }
        // Set last: if the read or an insert above throws, the rows keep a stamp that is no longer
        // current and are read again.
        kept.stamp = post.afterWrite;
    }

    // The function handed to Recalculation::finish. It holds a shared pointer, so the rules stay
    // alive until it has run.
    std::function<void(Requester)> totalsRun()
    {
        auto self = shared_from_this();
        return [self](Requester who) { self->totals(who); };
    }

    // uh_tmp2 is a separate view that does not follow writes of uh_tmp by itself here, hence the
    // refresh. While a row is open in it the refresh is skipped, so that the open row is left
    // alone.
    void refreshRowView()
    {
        db::Table& v = data_.uh_tmp2();
        if (v.isActive() && !v.isEditing())
            v.refresh();
    }

    // ---- one part row -------------------------------------------------------------------------

    ProductionCurrency currency()
    {
        // The currency counts as listed only when the symbol is not empty and the currency records
        // know it. The rates are passed on as they stand in either case, so it is `listed` that
        // has to be asked before a conversion.
        const db::Table& h = header();
        const QString symbol = h.fieldByName("DVZ_SIMGE").asString();
        return {!symbol.isEmpty() && accounts::isKnownCurrency(symbol), h.fieldByName("DVZ_ALIS_KURU").asFloat(),
                h.fieldByName("DVZ_SATIS_KURU").asFloat(), core::moneyDecimals(data_.i_ayar())};
    }

    // Computes the current row from its inputs and writes what it derives.
    void writeRow(RowInput input)
    {
        db::Table& r = rows();
        const ProductionCurrency c = currency();
        const RowInputs in{optionalOf(r.fieldByName("MIKTAR")), optionalOf(r.fieldByName("KPB_FIYATI")),
                           optionalOf(r.fieldByName("DVZ_FIYATI")), optionalOf(r.fieldByName("ISK_YUZDE")),
                           optionalOf(r.fieldByName("KDV_YUZDE"))};
        const RowValues v = computeRow(in, c, input);
        // Some of the fields written below are the very inputs whose onChange leads to
        // rowFieldChanged. With the flag set those calls return at once; without it each write
        // would compute the row again from inside this one.
        FlagGuard writing(satir_yaziliyor);
        put(r.fieldByName("MIKTAR"), v.quantity);
        put(r.fieldByName("KPB_FIYATI"), v.ownPrice);
        put(r.fieldByName("DVZ_FIYATI"), v.foreignPrice);
        put(r.fieldByName("ISK_YUZDE"), v.discount);
        put(r.fieldByName("KDV_YUZDE"), v.vat);
        put(r.fieldByName("KPB_TUTARI"), v.ownGross);
        put(r.fieldByName("DVZ_TUTARI"), v.foreignGross);
        put(r.fieldByName("KPB_STR_TOP"), v.ownNet);
        put(r.fieldByName("DVZ_STR_TOP"), v.foreignNet);
        // After a calculation from the own price in a listed currency the row takes the header's
        // symbol, cut to its first 4 characters. For other inputs DVZ_SMG is left as it is.
        if (input == RowInput::OwnPrice && c.listed)
            putText(r.fieldByName("DVZ_SMG"), header().fieldByName("DVZ_SIMGE").asString().left(4));
    }

    // The common handler of the five typed fields of a part row: it takes the token, opens the row
    // if needed, derives the other values and lets finish() run the totals.
    void rowFieldChanged(RowInput input, Requester who)
    {
        if (busy() || isSet(satir_yaziliyor))
            return;
        // Taken before the row is written, so that a rule set off by these writes finds the token
        // held and leaves the totals to this one.
        Recalculation recalc(who);
        editRow();
        writeRow(input);
        // The requesters used here are all above 19, so the totals include the row with its typed
        // values although it has not been posted yet.
        recalc.finish(totalsRun());
    }

    // A header rule walks every part row: `each` changes the current row, which is then posted.
    template <class Each> void walkRows(Each each)
    {
        db::Table& r = rows();
        if (!r.isActive())
            return;
        // Posted before the walking flag is set, so this row goes through the usual after-post
        // work. Left open, its typed values would get mixed up with the walk.
        if (r.isEditing())
            r.post();
        // Keeps each post in the loop from running the totals and refreshing the view: 50 rows
        // would mean 50 rounds. The calling rule runs the totals once, after the walk, through its
        // token.
        FlagGuard walking(uh_tmp_toplu_islem);
        db::WritePermit mayEdit(r, db::Write::Edit);
        for (r.first(); !r.eof(); r.next()) {
            r.edit();
            each(r);
            r.post();
        }
        // rowBufferWritten stood aside during the walk, so the second view is refreshed here, once
        // for all rows.
        refreshRowView();
    }

    // ISLEM and HESAP of a part row are opposites: an own-currency row has ISLEM true and HESAP
    // false, a foreign one the reverse. Writing them together keeps them so.
    void markRow(db::Table& r, bool foreign)
    {
        FlagGuard writing(satir_yaziliyor);
        r.fieldByName("ISLEM").setAsBoolean(!foreign);
        r.fieldByName("HESAP").setAsBoolean(foreign);
    }

    // All three conditions must hold: the production is priced in a currency, the row uses foreign
    // prices, and its stock's symbol is the production's. A row in EUR under a production in USD
    // gives false and is treated as an own-currency row.
    bool rowPricedInProductionCurrency(const db::Table& r)
    {
        const db::Table& h = header();
        return h.fieldByName("DVZ_FYTLNDRMS").asBoolean() && r.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean()
            && r.fieldByName("STOK_DOVIZ_PARASIMGE").asString() == h.fieldByName("DVZ_SIMGE").asString();
    }

    // ---- header rules -------------------------------------------------------------------------

    bool headerRuleIdle() { return !busy() && !isSet(ust_bilgi_yaziliyor) && !isSet(toplam_yaziliyor); }

    void vatModeChanged()
    {
        if (!headerRuleIdle())
            return;
        Recalculation recalc(Requester::VatMode);
        db::Table& h = header();
        const QString mode = h.fieldByName("KDV_DHL_HRC").asString();
        // Brings the typed word to one of the two modes. Anything asciiUpper finds equal to
        // neither word becomes "Dahil", an empty field included; another spelling of "Dahil" in
        // capitals or small letters stays as typed. The flag keeps these writes from starting the
        // rule again.
        if (h.isEditing()) {
            FlagGuard writing(ust_bilgi_yaziliyor);
            const QString haric = QStringLiteral("Hariç");
            const QString dahil = QStringLiteral("Dahil");
            if (asciiUpper(mode) == asciiUpper(haric))
                putText(h.fieldByName("KDV_DHL_HRC"), haric);
            else if (asciiUpper(mode) != asciiUpper(dahil))
                putText(h.fieldByName("KDV_DHL_HRC"), dahil);
        }
        // Read from the field once more, since the lines above may have replaced the word that
        // `mode` still holds.
        const bool included = rowsIncludeVat(h.fieldByName("KDV_DHL_HRC").asString());
        // Only the flag of each row is written. The row's own amounts stay, and the changed mode
        // reaches the totals through the header.
        walkRows([&](db::Table& r) { r.fieldByName("KDV_DHL_HRC").setAsBoolean(included); });
        recalc.finish(totalsRun());
    }

    void standardVatChanged()
    {
        if (!headerRuleIdle())
            return;
        Recalculation recalc(Requester::StandardVat);
        db::Table& h = header();
        // An emptied rate is written back as 0, so the field shows what the rule works with. The
        // flag stops that write from calling this rule a second time.
        if (h.fieldByName("STNDRT_KDV").isNull() && h.isEditing()) {
            FlagGuard writing(ust_bilgi_yaziliyor);
            h.fieldByName("STNDRT_KDV").setAsFloat(0.0);
        }
        const double vat = h.fieldByName("STNDRT_KDV").asFloat();
        walkRows([&](db::Table& r) {
            // Only rows without a rate take the standard one. When it goes from 10 to 20, a row at
            // 0 gets 20 and a row at 10 keeps its 10, as nothing tells whether that rate was
            // typed.
            if (r.fieldByName("KDV_YUZDE").asFloat() == 0.0) {
                // Stops the field's own handler, which would otherwise compute the row from inside
                // the walk.
                FlagGuard writing(satir_yaziliyor);
                r.fieldByName("KDV_YUZDE").setAsFloat(vat);
            }
        });
        recalc.finish(totalsRun());
    }

    void currencyPricingChanged()
    {
        if (!headerRuleIdle())
            return;
        Recalculation recalc(Requester::CurrencyPricing);
        db::Table& h = header();
        if (!h.fieldByName("DVZ_FYTLNDRMS").asBoolean()) {
            h.fieldByName("C_HESAP").setAsBoolean(false);
            h.fieldByName("FASON_HESAP_DVZ").setAsBoolean(false);
            // Clearing the symbol calls currencyChanged, which sets the rates to 0, converts the
            // labour price and walks the rows. It finds the token taken, so the totals wait for
            // this rule. With no symbol to clear, the rates are set here directly.
            if (!h.fieldByName("DVZ_SIMGE").asString().isEmpty())
                h.fieldByName("DVZ_SIMGE").clear(); // the currency rule sets the rates to 0
            else
                setRates(0.0, 0.0);
        }
        // Each row is first marked as own or foreign and then computed from its own price,
        // whichever way the switch went.
        walkRows([&](db::Table& r) {
            markRow(r, rowPricedInProductionCurrency(r));
            writeRow(RowInput::OwnPrice);
        });
        recalc.finish(totalsRun());
    }

    void setRates(double buying, double selling)
    {
        // Held over both writes: after the first one rateChanged would otherwise reprice the rows
        // with one new and one old rate. Callers see to the rows themselves.
        FlagGuard quiet(doviz_kurali_calisiyor);
        db::Table& h = header();
        put(h.fieldByName("DVZ_ALIS_KURU"), buying);
        put(h.fieldByName("DVZ_SATIS_KURU"), selling);
    }

    // The labour price in the other currency: from the foreign one when the production posts to
    // the foreign balance, else from the own one.
    void convertLabour()
    {
        db::Table& h = header();
        // Without the flag, writing one labour price would call labourChanged, which would convert
        // it back into the price it has just come from.
        FlagGuard writing(ust_bilgi_yaziliyor);
        // The buying rate leads from foreign to own and the selling rate from own to foreign.
        // labourChanged uses the same pairing, and the two have to agree.
        if (h.fieldByName("C_HESAP").asBoolean())
            put(h.fieldByName("KPB_ISCILIK_FIYAT"),
                ownFromForeign(h.fieldByName("DVZ_ISCILIK_FIYAT").asFloat(), h.fieldByName("DVZ_ALIS_KURU").asFloat()));
        else
            put(h.fieldByName("DVZ_ISCILIK_FIYAT"),
                foreignFromOwn(h.fieldByName("KPB_ISCILIK_FIYAT").asFloat(),
                               h.fieldByName("DVZ_SATIS_KURU").asFloat()));
    }

    core::ExchangeRates ratesAtProduction(const QString& symbol)
    {
        const db::Table& h = header();
        QDate date = h.fieldByName("UR_TARIHI").asDate();
        QTime time = h.fieldByName("UR_SAATI").asTime();
        // Date and time are used as a pair. If either is missing both are replaced by the present
        // moment, so a typed date is not combined with the current time.
        if (h.fieldByName("UR_TARIHI").isNull() || h.fieldByName("UR_SAATI").isNull()) {
            date = QDate::currentDate();
            time = QTime::currentTime();
        }
        return core::rateOfTheMoment(h.database().handle(), symbol, date, time);
    }

    void currencyChanged()
    {
        if (!headerRuleIdle())
            return;
        Recalculation recalc(Requester::Currency);
        db::Table& h = header();
        const QString symbol = h.fieldByName("DVZ_SIMGE").asString();
        // Rates are looked up only for a production priced in a currency the records know. In
        // every other case they become 0, also when currencyPricingChanged has just cleared the
        // symbol.
        if (h.fieldByName("DVZ_FYTLNDRMS").asBoolean() && !symbol.isEmpty() && accounts::isKnownCurrency(symbol)) {
            const core::ExchangeRates rates = ratesAtProduction(symbol);
            // The company setting decides how the two rates are equalised, and the header receives
            // the result, not the rates as looked up. rateChanged applies the same setting to
            // typed rates.
            const Rates equal =
                equaliseRates({rates.buying, rates.selling}, rateChoiceOf(companyText(data_, "FATURADA_DOVIZ_KURU")));
            setRates(equal.buying, equal.selling);
        } else {
            setRates(0.0, 0.0);
        }
        // Has to follow setRates, because it converts with the rates in the header.
        convertLabour();
        walkRows([&](db::Table& r) {
            if (rowPricedInProductionCurrency(r)) {
                markRow(r, true);
                // A foreign price that is present leads the calculation. When it is 0 the own
                // price leads instead, so that a price typed in the own currency is not replaced
                // by one derived from nothing.
                writeRow(r.fieldByName("DVZ_FIYATI").asFloat() != 0.0 ? RowInput::ForeignPrice : RowInput::OwnPrice);
            } else {
                markRow(r, false);
                writeRow(RowInput::OwnPrice);
            }
        });
        recalc.finish(totalsRun());
    }

    void rateChanged(bool buying)
    {
        // The conditions of headerRuleIdle plus the currency rule's flag: rates written by
        // setRates pass in silence, while a rate typed by the user goes on.
        if (busy() || isSet(ust_bilgi_yaziliyor) || isSet(toplam_yaziliyor) || isSet(doviz_kurali_calisiyor))
            return;
        Recalculation recalc(buying ? Requester::BuyingRate : Requester::SellingRate);
        db::Table& h = header();
        const RateChoice choice = rateChoiceOf(companyText(data_, "FATURADA_DOVIZ_KURU"));
        {
            FlagGuard writing(ust_bilgi_yaziliyor);
            // Typing one rate may change the other, depending on the setting. Both are written
            // under the flag so that neither write comes back into this rule.
            const Rates equal = equaliseRates(
                {h.fieldByName("DVZ_ALIS_KURU").asFloat(), h.fieldByName("DVZ_SATIS_KURU").asFloat()}, choice);
            put(h.fieldByName("DVZ_ALIS_KURU"), equal.buying);
            put(h.fieldByName("DVZ_SATIS_KURU"), equal.selling);
        }
        // When the setting does not price by the rate that changed, the equalised rates stay and
        // the rows are left alone. The token is then given up by its destructor, without totals.
        if (!rateReprices(buying, choice))
            return;
        const bool pricing = h.fieldByName("DVZ_FYTLNDRMS").asBoolean();
        // With currency pricing the foreign price is the given value and the rest of the row is
        // derived from it; without it the own price is.
        walkRows([&](db::Table&) { writeRow(pricing ? RowInput::ForeignPrice : RowInput::OwnPrice); });
        // Comes before finish(), as the totals read both labour prices from the header.
        convertLabour();
        recalc.finish(totalsRun());
    }

    // `own` tells which labour price was typed; the other one is derived from it.
    void labourChanged(bool own)
    {
        if (!headerRuleIdle())
            return;
        Recalculation recalc(Requester::LabourPrice);
        db::Table& h = header();
        // Without a listed currency there is nothing to convert with. The other price stays as it
        // is, and the totals still run.
        if (currency().listed) {
            FlagGuard writing(ust_bilgi_yaziliyor);
            if (own)
                put(h.fieldByName("DVZ_ISCILIK_FIYAT"),
                    foreignFromOwn(h.fieldByName("KPB_ISCILIK_FIYAT").asFloat(),
                                   h.fieldByName("DVZ_SATIS_KURU").asFloat()));
            else
                put(h.fieldByName("KPB_ISCILIK_FIYAT"),
                    ownFromForeign(h.fieldByName("DVZ_ISCILIK_FIYAT").asFloat(),
                                   h.fieldByName("DVZ_ALIS_KURU").asFloat()));
        }
        recalc.finish(totalsRun());
    }

    // For header fields that alter neither a part row nor another input of the header: the
    // produced quantity, the waste, and the two switches that decide how waste and labour count.
    void totalsOnly(Requester who)
    {
        if (!headerRuleIdle())
            return;
        Recalculation recalc(who);
        recalc.finish(totalsRun());
    }

    // Keeps HESAP and HESAP_PRM in step: the shown word is first matched to one of the state
    // words, then its key is stored beside it.
    void stateWordChanged()
    {
        if (busy() || isSet(ust_bilgi_yaziliyor))
            return;
        db::Table& h = header();
        FlagGuard writing(ust_bilgi_yaziliyor);
        if (h.isEditing())
            putText(h.fieldByName("HESAP"), chooseStateWord(h.fieldByName("HESAP").displayText(), stateWords()));
        // Read after the word may have been replaced, so that the key belongs to the word that
        // stays in the field.
        putText(h.fieldByName("HESAP_PRM"), stateKey(h.fieldByName("HESAP").asString(), stateWords()));
    }

    void scrapDepotChanged(db::Field& f)
    {
        if (busy() || isSet(ust_bilgi_yaziliyor))
            return;
        const QString name = f.asString();
        if (name.isEmpty())
            return;
        // A name that does not pass as a waste depot is refused outright, with no offer to add it.
        // The field is emptied before db::abort() ends the handler.
        if (!stock::fire_deposu_mu(name)) {
            ui::messages().warning(QStringLiteral("Uyarı"), scrapDepotNameText());
            FlagGuard writing(ust_bilgi_yaziliyor);
            f.clear();
            db::abort();
        }
        // Only records with LOGICAL5 = 1 count. A depot of the same name without that mark still
        // leads to the question below.
        if (accounts::scalar(QStringLiteral("SELECT 1 FROM c_grup WHERE ALPHA3 = ? AND LOGICAL5 = 1 LIMIT 1"), {name})
                .isValid())
            return;
        // No and Cancel have the same effect: the typed name stays in the field and no record is
        // added.
        if (ui::messages().question(QStringLiteral("Soru"),
                                    QStringLiteral("Bu Fire Deposu Adı, Fire Deposu Kayıtlarında Mevcut Değil!")
                                        + kAddNow,
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            return;
        db::Table& names = data_.c_grup();
        names.append();
        names.fieldByName(accounts::fields::kDepotName).setAsString(name);
        names.fieldByName(accounts::fields::kWasteDepot).setAsBoolean(true);
        names.post();
    }

    // Serves the depot, colour and size fields of both buffers, which is why it tests the row flag
    // as well as the header flag.
    void nameCheck(db::Field& f, const char* column, const QString& firstLine)
    {
        if (busy() || isSet(satir_yaziliyor) || isSet(ust_bilgi_yaziliyor))
            return;
        stock::offerMissingName(data_, f, column, firstLine + kAddNow);
    }

    void groupChanged(db::Field& f)
    {
        if (busy() || isSet(ust_bilgi_yaziliyor))
            return;
        const QString group = f.asString();
        db::Table& groups = data_.u_grup();
        // Nothing is asked when the groups table is closed, since a Yes could not be carried out
        // by the append below.
        if (group.isEmpty() || !groups.isActive()
            || accounts::scalar(QStringLiteral("SELECT 1 FROM u_grup WHERE ADI = ? LIMIT 1"), {group}).isValid())
            return;
        if (ui::messages().question(QStringLiteral("Soru"),
                                    QStringLiteral("Bu Üretim Grubu, Üretim Grup Kayıtlarınızda Mevcut Değil!")
                                        + kAddNow,
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            return;
        groups.append();
        groups.fieldByName("ADI").setAsString(group.left(30));
        groups.post();
    }

    // ---- u_hrkt -------------------------------------------------------------------------------

    // The engine writes the saved rows; a user's change of a saved row comes through the document
    // session (documents::lineChangeAsked) and any other write is refused.
    void rowBeforeInsert(db::Table& row)
    {
        documents::requireUnlessPermitted(row, db::Write::Insert, "UH_E");
        // The permit or right is checked first, for every write. While the engine saves, the
        // second check is skipped, as the engine is the one that writes these rows in place.
        if (!isSet(uretim_kaydediliyor))
            documents::requireWriteInPlace(productionDocument(), data_);
    }

    void rowBeforeEdit(db::Table& row)
    {
        documents::requireUnlessPermitted(row, db::Write::Edit, "UH_D");
        if (!isSet(uretim_kaydediliyor))
            documents::requireWriteInPlace(productionDocument(), data_);
    }

    void rowBeforeDelete(db::Table& row)
    {
        documents::requireUnlessPermitted(row, db::Write::Delete, "UH_S");
        // Looks at the flag for deleting all rows of a production, not at the saving flag the
        // insert and edit checks use.
        if (!isSet(uretim_toplu_silme))
            documents::requireWriteInPlace(productionDocument(), data_);
        // Comes last, once the delete has passed its checks, and before the row is gone, because
        // the part's movement is found by the row's key and stock number.
        removePartMovement(data_, row.fieldByName("AUTO_UHNO").asFloat(), row.fieldByName("STOKNO").asFloat());
    }

    // ---- u_tmp --------------------------------------------------------------------------------

    void bufferAfterInsert(db::Table& h)
    {
        // The defaults below are plain writes. Without the flag the produced quantity and the
        // labour switch would each start the totals while the header is only half filled.
        FlagGuard writing(ust_bilgi_yaziliyor);
        h.fieldByName("FASON_HESAP_DVZ").setAsBoolean(core::programSwitches().subcontractInCurrency);
        h.fieldByName("UR_BITIS_TARIHI").setAsDate(QDate::currentDate());
        h.fieldByName("UR_EMIR_TARIHI").setAsDate(QDate::currentDate());
        h.fieldByName("UR_TARIHI").setAsDate(QDate::currentDate());
        h.fieldByName("UR_SAATI").setAsTime(QTime::currentTime());
        // A new production starts at 1, a value that already passes the check in bufferBeforePost,
        // which refuses anything not above 0.
        h.fieldByName("UR_STOKMIKTARI").setAsFloat(1);
        h.fieldByName(fields::kDiscountOnGross)
            .setAsBoolean(companyOn(data_, core::company_fields::kDiscountIgnoresLineDiscounts));
        h.fieldByName(fields::kWasteExcluded).setAsBoolean(false);
        const bool subcontract = production::ruleContext().subcontract;
        h.fieldByName("FASON_URETIM").setAsBoolean(subcontract);
        h.fieldByName("MALIYETE_ISCILIK_DAHIL").setAsBoolean(subcontract);
    }

    void bufferBeforePost(db::Table& h)
    {
        db::Table& r = rows();
        // The open part row is posted first, so that the count of negative quantities below sees
        // it and its totals reach the header before the header is stored.
        if (r.isActive() && r.isEditing())
            r.post();
        // Date and time are demanded only while the production screen shows. A post made without
        // it passes with either of them empty.
        if (ruleContext().productionScreen) {
            if (h.fieldByName("UR_TARIHI").isNull()) {
                ui::messages().show(
                    {QString(), QStringLiteral("Üretim Tarihini Girmediniz"), ui::Icon::Warning, ui::Buttons::Ok});
                db::abort();
            }
            if (h.fieldByName("UR_SAATI").isNull()) {
                ui::messages().show(
                    {QString(), QStringLiteral("Üretim Saatini Girmediniz"), ui::Icon::Warning, ui::Buttons::Ok});
                db::abort();
            }
        }
        if (h.fieldByName("DVZ_FYTLNDRMS").asBoolean()) {
            const QString symbol = h.fieldByName("DVZ_SIMGE").asString();
            if (symbol.isEmpty()) {
                ui::messages().warning(QStringLiteral("Uyarı"),
                                       QStringLiteral("Kullanılan Döviz Birimini Belirtmediniz."));
                db::abort();
            }
            if (!accounts::isKnownCurrency(symbol)) {
                ui::messages().warning(
                    QStringLiteral("Uyarı"),
                    QStringLiteral("Belirttiğiniz Döviz Simgesi Döviz Kayıtlarınızda Mevcut Değil."));
                db::abort();
            }
        }
        // Quantities the postings turn into stock movements and a card price: none below zero,
        // and something produced.
        if (!(h.fieldByName("UR_STOKMIKTARI").asFloat() > 0)) {
            ui::messages().warning(QStringLiteral("Uyarı"), producedNotPositiveText());
            db::abort();
        }
        if (h.fieldByName("UR_STOKFIRESI").asFloat() < 0) {
            ui::messages().warning(QStringLiteral("Uyarı"), negativeWasteText());
            db::abort();
        }
        if (r.isActive()) {
            // Counted in the table itself: rows posted while the engine is busy skip the quantity
            // check in rowBufferBeforePost, and this catches them before the production is saved.
            db::Query q(r.database(), QStringLiteral("SELECT COUNT(*) FROM uh_tmp WHERE MIKTAR < 0"));
            q.open();
            if (!q.isEmpty() && q.field(0).asFloat() > 0) {
                ui::messages().warning(QStringLiteral("Uyarı"), negativePartQuantityText());
                db::abort();
            }
        }
        // The waste is a part of the produced quantity: more waste than product would post a
        // negative product movement and a unit cost over a negative quantity.
        if (h.fieldByName("UR_STOKFIRESI").asFloat() > h.fieldByName("UR_STOKMIKTARI").asFloat()) {
            // Equal quantities pass: 10 produced with 10 waste is accepted, 10 produced with 11
            // waste ends here.
            ui::messages().warning(QStringLiteral("Uyarı"), wasteAboveProducedText());
            db::abort();
        }
        // A kind left open is stored as a production, the same reading sideOf gives to null.
        if (h.fieldByName("UR_TURU").isNull()) {
            FlagGuard writing(ust_bilgi_yaziliyor);
            h.fieldByName("UR_TURU").setAsBoolean(true);
        }
    }

    // ---- uh_tmp -------------------------------------------------------------------------------

    void rowBufferAfterInsert(db::Table& r)
    {
        // Price, quantity, discount and VAT have handlers that compute the row and run the totals.
        // The flag keeps them quiet until all the defaults are in.
        FlagGuard writing(satir_yaziliyor);
        const db::Table& h = header();
        // The row starts as an own-currency row, the same pair of values markRow writes for one.
        r.fieldByName("ISLEM").setAsBoolean(true);
        r.fieldByName("HESAP").setAsBoolean(false);
        const double vat = h.fieldByName("STNDRT_KDV").asFloat();
        // Only a standard rate above 0 is taken over; a negative one gives the new row 0.
        r.fieldByName("KDV_YUZDE").setAsFloat(vat > 0 ? vat : 0.0);
        r.fieldByName("ISK_YUZDE").setAsFloat(0.0);
        r.fieldByName("KPB_FIYATI").setAsFloat(0.0);
        r.fieldByName("DVZ_FIYATI").setAsFloat(0.0);
        r.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(false);
        r.fieldByName("STOK_DOVIZ_PARASIMGE").clear();
        r.fieldByName("MIKTAR").setAsFloat(1);
        // The row starts with the header's present VAT mode. Later changes of the mode reach it
        // through vatModeChanged.
        r.fieldByName("KDV_DHL_HRC").setAsBoolean(rowsIncludeVat(h.fieldByName("KDV_DHL_HRC").asString()));
    }

    void rowBufferBeforePost(db::Table& r)
    {
        // Comes before the busy test and before anything that may abort, because the record of an
        // earlier post has to be dropped for posts of the engine too.
        rowPostBegins(r);
        if (busy())
            return;
        if (r.fieldByName("MIKTAR").asFloat() < 0) {
            ui::messages().warning(QStringLiteral("Uyarı"), negativePartQuantityText());
            db::abort();
        }
        const QString user = core::loggedInUserName();
        // The user who adds a row and the one who last changed it go into separate fields, cut to
        // 10 and 15 characters, so a later change does not overwrite who entered the row.
        if (r.state() == db::DataSetState::Insert)
            r.fieldByName(fields::kRowSavedBy).setAsString(user.left(10));
        else
            r.fieldByName(fields::kRowChangedBy).setAsString(user.left(15));
    }

    void rowBufferWritten()
    {
        if (busy() || isSet(uh_tmp_toplu_islem))
            return;
        // After a user's post no rule normally holds the token, so the requester is None and the
        // stored rows alone count. When a running rule caused the post, its requester is passed
        // on.
        totals(currentRequester());
        refreshRowView();
    }

    core::TData& data_;
    StoredRows stored_;
    std::optional<FollowedPost> followed_; // of the post under way
};

// The rules installed last. The free functions below reach them here and first compare data_ with
// the TData they were given.
std::shared_ptr<TableRules>& installedRules()
{
    static std::shared_ptr<TableRules> rules;
    return rules;
}

void TableRules::install()
{
    // Needs an object already owned by a shared pointer, as installTableRules provides;
    // shared_from_this throws otherwise.
    auto self = shared_from_this();
    installedRules() = self;

    documents::installEditGuards(productionDocument(), data_);
    db::Table& saved = data_.uretim();
    // The own-currency symbol shown beside the production's amounts.
    saved.onCalcFields = [self](db::Table& t) {
        // The field is looked up with findField, so a view without KPB_SIMGE is passed over.
        if (db::Field* symbol = t.findField("KPB_SIMGE"))
            symbol->setAsString(companyText(self->data_, "KPBSIMGE"));
    };

    db::Table& savedRows = data_.u_hrkt();
    savedRows.beforeInsert = [self](db::Table& t) { self->rowBeforeInsert(t); };
    savedRows.beforeEdit = [self](db::Table& t) { self->rowBeforeEdit(t); };
    savedRows.beforeDelete = [self](db::Table& t) { self->rowBeforeDelete(t); };

    db::Table& h = data_.u_tmp();
    h.afterInsert = [self](db::Table& t) { self->bufferAfterInsert(t); };
    h.beforePost = [self](db::Table& t) { self->bufferBeforePost(t); };

    db::Table& r = data_.uh_tmp();
    r.afterInsert = [self](db::Table& t) { self->rowBufferAfterInsert(t); };
    r.beforePost = [self](db::Table& t) { self->rowBufferBeforePost(t); };
    r.afterPost = [self](db::Table& t) { self->rowPosted(t); };
    r.afterDelete = [self](db::Table&) {
        // A delete is not a followed post: any record is dropped, and as the delete has outdated
        // the kept rows, the totals read the table again.
        self->followed_.reset();
        self->rowBufferWritten();
    };
    r.afterCancel = [self](db::Table&) {
        // The values typed into the cancelled row had already entered the totals through
        // rowFieldChanged. They are worked out again from the stored rows.
        if (!busy() && !isSet(uh_tmp_toplu_islem))
            self->totals(currentRequester());
    };

    // Production groups and bills of materials: a delete asks first; a bill row of a card being
    // entered posts the card first, so that the row takes the card's key through the master link.
    data_.u_grup().beforeDelete = [](db::Table&) { askOrAbort(kSureDeleteRecord); };
    db::Table& plan = data_.ur_plan();
    plan.beforeDelete = [](db::Table&) { askOrAbort(kSureDeleteRecord); };
    plan.beforeInsert = [self](db::Table&) {
        db::Table& card = self->data_.stok();
        if (card.state() == db::DataSetState::Insert)
            card.post();
    };

    // Pairs each typed field with the input the row is computed from and the requester the totals
    // run for. A new typed field of the part row needs an entry here to have any effect on the
    // amounts.
    const std::pair<const char*, std::pair<RowInput, Requester>> inputs[] = {
        {"KPB_FIYATI", {RowInput::OwnPrice, Requester::OwnPrice}},
        {"DVZ_FIYATI", {RowInput::ForeignPrice, Requester::ForeignPrice}},
        {"MIKTAR", {RowInput::Quantity, Requester::Quantity}},
        {"ISK_YUZDE", {RowInput::Discount, Requester::Discount}},
        {"KDV_YUZDE", {RowInput::Vat, Requester::RowVat}},
    };
    for (const auto& [name, what] : inputs) {
        // Copied into locals because the handlers outlive `inputs`, and because C++17 does not let
        // a lambda capture a structured binding.
        const RowInput input = what.first;
        const Requester who = what.second;
        r.fieldByName(name).onChange = [self, input, who](db::Field&) { self->rowFieldChanged(input, who); };
    }
    // Header and part rows carry the same three name fields, so one loop gives both the same
    // checks.
    for (db::Table* t : {&h, &r}) {
        t->fieldByName("DEPONO").onChange = [self](db::Field& f) {
            self->nameCheck(f, accounts::fields::kDepotName,
                            QStringLiteral("Bu Depo Adı, Depo Tablonuzda Mevcut Değil!"));
        };
        t->fieldByName("RENK").onChange = [self](db::Field& f) {
            self->nameCheck(f, accounts::fields::kColourName,
                            QStringLiteral("Bu Renk Adı, Renk Tablonuzda Mevcut Değil!"));
        };
        t->fieldByName("BEDENNO").onChange = [self](db::Field& f) {
            self->nameCheck(f, accounts::fields::kSizeName,
                            QStringLiteral("Bu BedenNo, BedenNo Tablonuzda Mevcut Değil!"));
        };
    }

    h.fieldByName("KDV_DHL_HRC").onChange = [self](db::Field&) { self->vatModeChanged(); };
    h.fieldByName("STNDRT_KDV").onChange = [self](db::Field&) { self->standardVatChanged(); };
    h.fieldByName("DVZ_FYTLNDRMS").onChange = [self](db::Field&) { self->currencyPricingChanged(); };
    h.fieldByName("DVZ_SIMGE").onChange = [self](db::Field&) { self->currencyChanged(); };
    h.fieldByName("DVZ_ALIS_KURU").onChange = [self](db::Field&) { self->rateChanged(true); };
    h.fieldByName("DVZ_SATIS_KURU").onChange = [self](db::Field&) { self->rateChanged(false); };
    h.fieldByName("KPB_ISCILIK_FIYAT").onChange = [self](db::Field&) { self->labourChanged(true); };
    h.fieldByName("DVZ_ISCILIK_FIYAT").onChange = [self](db::Field&) { self->labourChanged(false); };
    // The produced quantity and the waste share one requester: both are inputs of the totals and
    // nothing else is derived from them here.
    h.fieldByName("UR_STOKMIKTARI").onChange = [self](db::Field&) { self->totalsOnly(Requester::Produced); };
    h.fieldByName("UR_STOKFIRESI").onChange = [self](db::Field&) { self->totalsOnly(Requester::Produced); };
    h.fieldByName("MALIYETE_ISCILIK_DAHIL").onChange = [self](db::Field&) {
        self->totalsOnly(Requester::LabourInCost);
    };
    h.fieldByName(fields::kWasteExcluded).onChange = [self](db::Field&) {
        self->totalsOnly(Requester::WasteTreatment);
    };
    h.fieldByName("HESAP").onChange = [self](db::Field&) { self->stateWordChanged(); };
    h.fieldByName("DEPONO_FIRE").onChange = [self](db::Field& f) { self->scrapDepotChanged(f); };
    h.fieldByName("UR_GRUBU").onChange = [self](db::Field& f) { self->groupChanged(f); };
}

} // namespace

const documents::KindGuards& productionGuards()
{
    using documents::DocumentMode;
    // Built on the first call and filled by position, so the order of the entries must follow the
    // members of KindGuards.
    static const documents::KindGuards guards{
        "U_E",
        "U_D",
        "U_E",
        "U_D_tampon",
        "U_S",
        "UH_E_tampon",
        "UH_D",
        "UH_S",
        QStringLiteral("Üretim Silmek İstediğinizden Emin Misiniz?"),
        // A carry-over writes productions as they are.
        [](DocumentMode) { return carryOver(); },
        // A new production opens while the production screen is open; a saved one on its own side.
        [](DocumentMode asked, const db::Table& saved) -> std::optional<documents::DocumentRequest> {
            // An edit takes its side from the saved production. A new one is a production (Sales)
            // while the screen shows, and without the screen no request is returned.
            if (asked == DocumentMode::Edit)
                return documents::DocumentRequest{asked, sideOf(saved), documents::Purpose::Normal};
            if (ruleContext().productionScreen)
                return documents::DocumentRequest{asked, documents::Side::Sales, documents::Purpose::Normal};
            return std::nullopt;
        },
        sideOf,
        // A partial production asked for by the screen takes the order's values.
        [](core::TData& data) {
            std::optional<QVariantMap>& partial = ruleContext().partialFrom;
            if (!partial)
                return;
            // Taken once: a later new production starts empty.
            const QVariantMap kept = std::move(*partial);
            // Moving the map out leaves the optional engaged, so it has to be reset explicitly.
            // Done before the defaults are loaded, so that a failure there does not leave the
            // values to the next new production.
            partial.reset();
            parcali_uretim_defaultlarini_yukle(data, kept);
        },
        nullptr,
        "UH_E",
        "UH_D",
        "UH_S",
        // A change of a saved row opens the production with the row's right alone.
        true,
    };
    return guards;
}

void installTableRules(core::TData& data)
{
    // The pointer made here is a temporary; installedRules() and the handlers keep the object
    // alive afterwards.
    std::make_shared<TableRules>(data)->install();
    // A variant chosen for the part row a screen shows of a saved production goes into that row in
    // the buffers, the production opened on it as for a key typed there.
    stock::setVariantLineOpener(productionDocument().tables.lineSource, [](core::TData& d) {
        documents::openSavedLineForWrite(productionDocument(), d);
    });
}

void uretim_altini_hesapla(core::TData& data)
{
    // Does nothing when no rules are installed or when they belong to another TData.
    if (auto& rules = installedRules(); rules && &rules->data_ == &data)
        rules->totals(currentRequester());
}

// Puts a price into the current part row and computes the row from it. It neither opens the row
// nor runs the totals: the row must already be in edit state, and the totals follow with its post
// or a separate call.
void setPartPrice(core::TData& data, bool foreign, double price)
{
    auto& rules = installedRules();
    if (!rules || &rules->data_ != &data)
        return;
    db::Table& r = data.uh_tmp();
    {
        // Keeps the field's handler from computing the row and running the totals; writeRow
        // computes it once, after this flag is released.
        FlagGuard writing(satir_yaziliyor);
        r.fieldByName(foreign ? "DVZ_FIYATI" : "KPB_FIYATI").setAsFloat(price);
    }
    rules->writeRow(foreign ? RowInput::ForeignPrice : RowInput::OwnPrice);
}

// Runs `write` with the part row's field rules standing aside, so that several fields can be set
// with nothing derived between them. What depends on them is left to the caller.
void writeRowFields(core::TData&, const std::function<void()>& write)
{
    FlagGuard writing(satir_yaziliyor);
    write();
}

// The same for the header: currency, rate, VAT and labour rules stand aside, and so do the
// questions about unknown names and groups. Totals are not run here.
void writeHeaderFields(core::TData&, const std::function<void()>& write)
{
    FlagGuard writing(ust_bilgi_yaziliyor);
    write();
}

QString producedNotPositiveText()
{
    return QStringLiteral("Üretilen Miktar Sıfırdan Büyük Olmalıdır.");
}

QString negativeWasteText()
{
    return QStringLiteral("Fire Miktarı Sıfırdan Küçük Olamaz.");
}

// Shared by the check of a single row and the check of the whole production, so both refuse with
// the same words.
QString negativePartQuantityText()
{
    return QStringLiteral("Malzeme Miktarı (Net) Sıfırdan Küçük Olamaz.");
}

// The produced quantity is entered with the waste included, as the second sentence tells the user,
// so the waste can at most equal it.
QString wasteAboveProducedText()
{
    return QStringLiteral("Fire Miktarı, Üretilen Miktardan Büyük Olamaz.\r\r"
                          "Üretilen Miktar Fire Dahil Girilir; Lütfen Miktarları Kontrol Ediniz.");
}

} // namespace production
