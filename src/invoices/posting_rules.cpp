// The posting of the saved invoice tables: a written fatura row's account movements, recount,
// screen updates and counters, and a written f_hrkt row's stock movement and purchase price (the
// save engine and the other writers call them); and the tables' rules: fatura's completion before
// a post and the cascade of a delete, f_hrkt's header copies before a post.

#include <QUuid>
#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

#include "accounts/account_flags.h"
#include "accounts/document_movement.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/helpers/amount_in_words.h"
#include "core/rights/rights_table.h"
#include "core/rule_context.h"
#include "db/write_permit.h"
#include "documents/delete_rule.h"
#include "documents/document_kind.h"
#include "core/settings/auto_code_engine.h"
#include "core/settings/company_settings.h"
#include "core/settings/program_options.h"
#include "core/settings/state_words_global.h"
#include "db/controls_held.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/read_fields_held.h"
#include "db/read_stamp.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "invoices/invoice_document.h"
#include "invoices/buffer_rules.h"
#include "invoices/company_settings.h"
#include "db/field.h"
#include "invoices/invoice_flags.h"
#include "invoices/numbering.h"
#include "invoices/posting.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "stock/balancing.h"
#include "stock/field_names.h"
#include "stock/quantity.h"
#include "stock/recompute.h"
#include "stock/rules.h"
#include "stock/stock_state.h"
#include "stock/variant.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "invoices/field_names.h"

namespace invoices {

namespace {

using platform::FlagGuard;

// The header delete is removing the invoice's lines (the line view is refreshed once at the end).
constexpr platform::Flag satirlar_siliniyor{"fatura.satirlar_siliniyor"};

// Written to ISLENDIGI_YER of the account and stock movements made here, and part of the look-ups
// that find them again, so that movements of another origin are not touched.
const QString kOrigin = QStringLiteral("F");

// While this is set, beforePost and beforeDelete return at once: a header is stored as it is, and
// its delete asks nothing and cascades to nothing.
bool carryOver()
{
    return accounts::ruleContext().carryOver;
}

// While a branch transfer runs, accounts and stock cards are found by their codes (CARIKODU,
// STOKKODU) instead of their key numbers, see locateAccount and locateCard.
bool transferOpen()
{
    return core::ruleContext().branchTransfer;
}

// The depth counts the open PostingNotesScope objects. The notes stay here until the outermost one
// closes, so a whole save gives one message.
struct NotesState {
    int depth = 0;
    QStringList notes;
};

NotesState& notesState()
{
    static NotesState state;
    return state;
}

// The rules' look-ups of a key are statements kept by the connection, their rows read by column
// without a query's fields (db::walkRows): a line's post asks one of them.
std::optional<qint64> firstKeyOn(const db::Table& view, const QString& sql, const QVariantList& values)
{
    // The first non-null key of the walk wins and later rows are ignored. No row, or a null key,
    // gives nullopt.
    std::optional<qint64> key;
    db::walkRows(view.database(), sql, values, [&key](const db::RowReader& row) {
        if (!key && !row.isNull(0))
            key = row.integer(0);
    });
    return key;
}

std::vector<qint64> keysOn(const db::Table& view, const QString& sql, const QVariantList& values)
{
    // The keys are gathered before the caller acts on them, so rows can be deleted without
    // disturbing the walk that found them.
    std::vector<qint64> keys;
    db::walkRows(view.database(), sql, values, [&keys](const db::RowReader& row) { keys.push_back(row.integer(0)); });
    return keys;
}

// The highest line number a stock movement names (FAT_HAREKETIYSE_AUTO_FHNO, in any movement),
// kept inside a transaction while the movements are written by nothing but the line posts, which
// raise it with each movement they write: a line numbered above it has no movement yet (a new
// line of a save), so its movement is inserted without being looked for.
struct HighestMovementLine {
    // Tells whether the table is still as it was when `highest` was read. Once the stamp is no
    // longer current, `highest` must not be used.
    db::ReadStamp stamp;
    double highest = 0;
};

HighestMovementLine& highestMovementLine()
{
    // One copy per thread. A fresh one has a default stamp, and lineMayHaveMovement trusts the
    // number only after asking that stamp.
    thread_local HighestMovementLine kept;
    return kept;
}

const QString& movementTable()
{
    static const QString name = QStringLiteral("s_hrkt");
    return name;
}

// Whether a movement may name the line: unknown outside a transaction (always looked for there).
bool lineMayHaveMovement(const db::Database& database, double fhno)
{
    HighestMovementLine& kept = highestMovementLine();
    if (!kept.stamp.isCurrent(database)) {
        const db::ReadStamp now = db::ReadStamp::of(database, movementTable());
        // A stamp that is not current even right after it was taken can vouch for nothing, so the
        // answer is the careful one: look for the movement.
        if (!now.isCurrent(database))
            return true;
        // A text or a blob sorts above every number: the highest is then not a number, and every
        // line is looked for.
        double highest = std::numeric_limits<double>::infinity();
        // The type is read next to the maximum because the column may hold something other than a
        // number. The starting value of infinity then stays, and the comparison at the end is true
        // for every line number.
        db::walkRows(database,
                     QStringLiteral("SELECT m, typeof(m) FROM (SELECT MAX(FAT_HAREKETIYSE_AUTO_FHNO) AS m FROM s_hrkt)"),
                     {}, [&](const db::RowReader& row) {
                         const QByteArrayView type = row.utf8(1);
                         // No movement names a line, so minus infinity makes each line count as
                         // new.
                         if (row.isNull(0))
                             highest = -std::numeric_limits<double>::infinity();
                         else if (type == "integer" || type == "real")
                             highest = row.number(0);
                     });
        kept = {now, highest};
    }
    return fhno <= kept.highest;
}

// The movement of the line written (inserted, or its row updated) as the only write of the
// movements since `before`, while the kept number held: it still bounds every movement's line
// number once raised to the line's. Else it is read again when next asked.
void lineMovementWritten(const db::Database& database, const db::ReadStamp& before, double fhno)
{
    HighestMovementLine& kept = highestMovementLine();
    // The stamp expected after exactly one write to the table. If the table's present state does
    // not match it, something else wrote too, and the kept number is dropped rather than raised.
    const db::ReadStamp after = before.afterOneWrite();
    if (!after.isCurrent(database)) {
        kept = {};
        return;
    }
    kept = {after, std::max(kept.highest, fhno)};
}

// Points fatura_S at the saved headers for the scope, so that the line view follows them.
class SavedHeaderSource {
public:
    explicit SavedHeaderSource(core::TData& data)
        : source_(data.source(QStringLiteral("fatura_S"))), previous_(source_.dataSet())
    {
        // The source is switched only when it points elsewhere, for example at the buffer header.
        // The destructor compares in the same way, so a scope that changed nothing also restores
        // nothing.
        if (previous_ != &data.fatura())
            source_.setDataSet(&data.fatura());
    }
    // Runs on an exception too, so a delete that fails halfway does not leave the screen's source
    // on the saved headers.
    ~SavedHeaderSource()
    {
        if (source_.dataSet() != previous_)
            source_.setDataSet(previous_);
    }
    SavedHeaderSource(const SavedHeaderSource&) = delete;
    SavedHeaderSource& operator=(const SavedHeaderSource&) = delete;

private:
    db::DataSource& source_;
    db::DataSet* previous_;
};

// The rules and postings for one data module. The methods pass the account and the stock card to
// each other through the position of the cari and stok tables: locateAccount or locateCard must
// have returned true before accountKey, movementKey, deleteMovements, stockMovementKey or
// purchasePrice is called, and nothing in between may move those tables. The object holds no state
// besides the data reference, so a posting can use a temporary one; shared ownership matters for
// install alone.
class PostingRules : public std::enable_shared_from_this<PostingRules> {
public:
    explicit PostingRules(core::TData& data) : data_(data) { }

    void install();

    // ---- the invoice's account -----------------------------------------------------------------

    bool locateAccount(const db::Table& header)
    {
        // On success cari stands on the invoice's account, and that position is what the movement
        // methods read. An empty code or a key of 0 or less counts as not found without a search.
        db::Table& cari = data_.cari();
        if (transferOpen())
            return !header.fieldByName("CARIKODU").asString().isEmpty()
                && cari.locate(QStringLiteral("CARIKODU"), {header.fieldByName("CARIKODU").asString()});
        const double carino = header.fieldByName("CARINO").asFloat();
        return carino > 0 && cari.locate(QStringLiteral("AUTO_CARINO"), {carino});
    }

    // The key of the record cari stands on, not the header's CARINO. In a branch transfer the two
    // may differ, because the account was found by its code.
    double accountKey() { return data_.cari().fieldByName("AUTO_CARINO").asFloat(); }

    // The invoice's movement (direction = the invoice's) or counter-movement in its account.
    std::optional<qint64> movementKey(double fatno, bool direction)
    {
        // The search is limited to the located account and to this origin, so the direction is
        // what tells the movement from its counter-movement.
        return accounts::documentMovementKey(data_.c_hrkt(), fatno, accountKey(), kOrigin, direction);
    }

    void writeMovement(const db::Table& header, bool counter)
    {
        const double fatno = header.fieldByName("AUTO_FATNO").asFloat();
        const bool sale = header.fieldByName("FAT_TURU").asBoolean();
        // A sale's movement has direction true and its counter-movement false; for a purchase it
        // is the other way round.
        const bool direction = counter ? !sale : sale;
        const bool foreignAccount = header.fieldByName("C_HESAP").asBoolean();
        accounts::DocumentMovement movement;
        movement.documentNo = fatno;
        movement.accountNo = accountKey();
        movement.origin = kOrigin;
        movement.direction = direction;
        movement.foreignAccount = foreignAccount;
        movement.currency = header.fieldByName("DVZ_SMG").asString();
        movement.buyingRate = header.fieldByName("ALIS_KURU").asFloat();
        movement.sellingRate = header.fieldByName("SATIS_KURU").asFloat();
        movement.currencyPriced = header.fieldByName("DVZ_FYTLNDRMS").asBoolean();
        movement.date = header.fieldByName("FAT_TAR").value();
        movement.time = header.fieldByName("FAT_SAAT").value();
        movement.specialCode = header.fieldByName("OZKOD1").asString();
        movement.foreignAmount = header.fieldByName("DVZ_GENTOP").asFloat();
        movement.ownAmount = header.fieldByName("KPB_GENTOP").asFloat();
        // The counter-movement stands for the payment: its kind is the payment type, "Nakit" when
        // the header names none, and its number is the EVRAK_NO. The invoice's own movement is of
        // kind "Fatura" and carries the FAT_NO.
        if (counter) {
            const QString kind = header.fieldByName("ISL_TUR").asString();
            movement.kind = kind.isEmpty() ? QStringLiteral("Nakit") : kind;
            movement.documentNumber = header.fieldByName("EVRAK_NO").asString();
        } else {
            movement.kind = QStringLiteral("Fatura");
            movement.documentNumber = header.fieldByName("FAT_NO").asString();
        }
        // The callback fills the columns that DocumentMovement has no member for. A
        // counter-movement gets no due date, and clearing it also removes one left on an existing
        // record.
        accounts::writeDocumentMovement(data_.c_hrkt(), movement, [&header, counter](db::Table& m) {
            m.fieldByName("CEKSENETNO").setAsString(header.fieldByName("IRS_NO").asString());
            m.fieldByName("ACIKLAMA").setAsString(header.fieldByName(fields::kItemList).asString());
            if (counter)
                m.fieldByName("VADE_TRH").clear();
            else
                m.fieldByName("VADE_TRH").setValue(header.fieldByName("VADE_TAR").value());
        });
    }

    void deleteMovement(qint64 key)
    {
        // The record must be current before it can be removed. A key that is no longer in the view
        // is passed over silently.
        db::Table& m = data_.c_hrkt();
        if (!m.locate(QStringLiteral("AUTO_CHAREKETNO"), {key}))
            return;
        // The permit lasts until the method returns, so the movement view is open to this one
        // delete and not to later ones.
        db::WritePermit mayDelete(m, db::Write::Delete);
        m.remove(db::DeleteQuestion::None);
    }

    // Up to two movements of the invoice in the located account (the movement and its counter).
    void deleteMovements(double fatno)
    {
        // The unary plus before CARINO keeps SQLite from choosing an index on that column, so the
        // search can go by the invoice number. The limit of 2 fits the movement and its
        // counter-movement.
        const auto keys =
            keysOn(data_.c_hrkt(),
                   QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? "
                                  "AND +CARINO = ? AND ISLENDIGI_YER = ? ORDER BY AUTO_CHAREKETNO LIMIT 2"),
                   {fatno, accountKey(), kOrigin});
        for (qint64 key : keys)
            deleteMovement(key);
    }

    // ---- header -------------------------------------------------------------------------------

    void beforePost(db::Table& header)
    {
        // Rows carried over keep the address, identifiers and words they came with.
        if (carryOver())
            return;
        completeHeader(data_, header);
    }

    // Brings everything that depends on a saved header in line with it, whether the header is new
    // or changed: first the account movements, then the stock recount, and last the open screen
    // and the counters. Because stale movements are removed as well as new ones written, posting
    // the same header again is a normal case.
    void postHeader(const documents::PostingContext& invoice)
    {
        const db::Table& header = invoice.header;
        // Opened before the first posting so that a note about a missing account has a scope to
        // end in. Inside a wider scope of the save this one shows nothing itself.
        PostingNotesScope notes;
        const core::StateWords& words = core::hesap_kelimeleri();
        const Postings postings =
            postingsFor(header.fieldByName("HESAP").asString(), header.fieldByName(fields::kPostsToAccount).asBoolean(),
                        header.fieldByName(fields::kPostsToStock).asBoolean(), words);
        const double fatno = header.fieldByName("AUTO_FATNO").asFloat();
        if (locateAccount(header)) {
            if (postings.movement) {
                writeMovement(header, false);
                // An invoice that was paid at its last save and no longer is still has a
                // counter-movement. It is found by the opposite direction, false for a sale, and
                // removed; otherwise the account would keep showing the payment.
                if (postings.counter) {
                    writeMovement(header, true);
                } else if (const auto key = movementKey(fatno, !header.fieldByName("FAT_TURU").asBoolean())) {
                    deleteMovement(*key);
                }
            } else {
                // The state word or the posting switches no longer allow an account movement, so
                // those written by an earlier save go.
                deleteMovements(fatno);
            }
        } else if (header.fieldByName("CARINO").asFloat() > 0
                   || (transferOpen() && !header.fieldByName("CARIKODU").asString().isEmpty())) {
            // Reached only when the header names an account that cannot be found. An invoice
            // without any account is valid and gives no note.
            notePosting(QStringLiteral("Faturanın cari kaydı bulunamadı (Cari Kodu: %1, Cari No: %2); cari hareketi "
                                       "işlenemedi.")
                            .arg(header.fieldByName("CARIKODU").asString(), header.fieldByName("CARINO").asString()));
        }
        // The recount reads the lines from the table by invoice number, so it does not depend on
        // which lines a view shows.
        if (postings.recount)
            recountLines(fatno);

        // From here on the work depends on the open screen: the counters move only for a sale
        // while the sales screen is open. A purchase refreshes its own screen and moves no
        // counter.
        const bool sale = header.fieldByName("FAT_TURU").asBoolean();
        if (sale && screenOpen(Side::Sales)) {
            if (InvoiceScreenHooks* s = screenHooks(Side::Sales)) {
                s->currencyControlsChanged();
                s->instalmentCommandChanged();
                s->footerDiscountChanged();
                // The sheet is printed only when the context says the invoice is complete and the
                // company setting asks for it.
                if (invoice.complete && core::invoiceSettings(data_.i_ayar()).infoSlipAutoPrint)
                    s->printInformationSheet();
            }
            // Comes before eDocumentControlsChanged, so the controls are updated when the counters
            // have already moved. The hooks are fetched again afterwards instead of reusing the
            // earlier pointer.
            advanceCounters(header, invoice.request.purpose == documents::Purpose::Batch);
            if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
                s->eDocumentControlsChanged(header.fieldByName("GIRIS_TURU").asString());
        } else if (!sale && screenOpen(Side::Purchase)) {
            if (InvoiceScreenHooks* s = screenHooks(Side::Purchase)) {
                s->currencyControlsChanged();
                s->instalmentCommandChanged();
                s->footerDiscountChanged();
                s->eDocumentControlsChanged(header.fieldByName("GIRIS_TURU").asString());
            }
        }
    }

    void recountLines(double fatno)
    {
        // The five columns after STOKNO fill stock::Variant by position, so their order here must
        // stay the order of its members.
        db::Query q(
            data_.f_hrkt().database(),
            QStringLiteral("SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO FROM f_hrkt WHERE FATNO = ? "
                           "ORDER BY AUTO_FHNO"));
        q.addBindValue(fatno);
        q.open();
        struct Recount {
            double stockNo;
            stock::Variant variant;
        };
        // The rows are copied out first, so the recomputation, which works on the data module,
        // does not depend on the query's current row.
        std::vector<Recount> recounts;
        for (q.first(); !q.eof(); q.next())
            recounts.push_back({q.field(0).asFloat(),
                                {q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                                 q.field(4).asString(), q.field(5).asString()}});
        for (const Recount& r : recounts)
            stock::recomputeVariant(data_, r.stockNo, r.variant);
    }

    void advanceCounters(const db::Table& header, bool batch)
    {
        // This switch governs a batch as a whole: when it is off, neither the e-document series
        // nor the invoice or waybill counter moves.
        if (batch && !core::programSwitches().nextInvoiceNumberAutomatic)
            return;
        const QString type = header.fieldByName("GIRIS_TURU").asString();
        if (e_islem_mi(type)) {
            const QString series = eDocumentSeries(type);
            // locateActiveCompany also places the isyeri table on the active company, whose record
            // is read and edited below.
            if (series.isEmpty() || !core::locateActiveCompany(data_))
                return;
            db::Table& company = data_.isyeri();
            // The column names are put together from the series: "E_FATURA" gives E_FATURA_SIRANO,
            // E_FATURA_NO_OTOMATIK and E_FATURA_VERILECEKNO. A new series therefore needs columns
            // named in this way.
            const db::Field& running = company.fieldByName(series + QStringLiteral("_SIRANO"));
            if (eSeriesAdvances(header.fieldByName("E_ID").asString(),
                                company.fieldByName(series + QStringLiteral("_NO_OTOMATIK")).asBoolean(),
                                !running.isNull(),
                                company.fieldByName(series + QStringLiteral("_VERILECEKNO")).asString())) {
                // A running number of 41 becomes 42. Only the running number is written here; the
                // series' next number is only read, for the comparison.
                const double next = running.asFloat() + 1;
                company.edit();
                company.fieldByName(series + QStringLiteral("_SIRANO")).setAsFloat(next);
                company.post();
            }
            // An electronic document ends here, so it never moves the ordinary invoice or waybill
            // counter.
            return;
        }
        db::Table& settings = data_.i_ayar();
        if (entryTypeUsesInvoiceNumber(type)) {
            // An empty result means the counter stays, for instance because the saved number is
            // below it, and then the settings are not opened for editing at all.
            if (const auto next = advancedInvoiceCounter(header.fieldByName("FAT_NO").asString(),
                                                         core::invoiceSettings(settings).nextInvoiceNumber)) {
                settings.edit();
                settings.fieldByName("F_VERILECEKNO").setAsFloat(*next);
                settings.post();
            }
        }
        // The type must be exactly this text. In a batch the waybill counter needs its own switch
        // in addition to the invoice switch tested at the top.
        if (type == QStringLiteral("İrsaliye") && (!batch || core::programSwitches().nextWaybillNumberAutomatic)) {
            if (const auto next = advancedWaybillCounter(header.fieldByName("IRS_NO").asString(),
                                                         core::invoiceSettings(settings).nextWaybillNumber)) {
                settings.edit();
                settings.fieldByName(core::company_fields::kNextWaybillNumber).setAsFloat(*next);
                settings.post();
            }
        }
    }

    // Undoes what the invoice wrote, from the outside in: the instalment plan, the account
    // movements, then the lines with their stock movements. The header itself is still there
    // during all of this, and the line view and the look-ups depend on it.
    void beforeDelete(db::Table& header)
    {
        if (carryOver())
            return;
        // The confirmation comes before the first removal, while nothing has been changed yet.
        documents::confirmDelete(header, {QStringLiteral("F_S"), QStringLiteral("Faturayı Silmek İstediğinizden Emin Misiniz?")});
        const double fatno = header.fieldByName("AUTO_FATNO").asFloat();
        deleteInstalmentPlan(fatno);
        // The movements are searched in the located account, so without one there is nothing to
        // search in and the lines are next.
        if (locateAccount(header))
            deleteMovements(fatno);

        // f_hrkt follows whatever header fatura_S shows. It has to be the saved header being
        // deleted before the lines are counted and removed, or the loop would work on another
        // invoice's lines.
        SavedHeaderSource followSaved(data_);
        db::Table& lines = data_.f_hrkt();
        const int saved = lines.recordCount();
        const int buffered = data_.fh_tmp().isActive() ? data_.fh_tmp().recordCount() : 0;
        ui::ProgressRun progress(QStringLiteral("Fatura Kaydı Siliniyor.."), buffered + saved + 1, 1);
        {
            // The permit, the flag and the two holds end with this block, before the general line
            // view is refreshed.
            db::WritePermit mayDelete(lines, db::Write::Delete);
            // Keeps the afterDelete rule of f_hrkt from refreshing the general line view after
            // each line; refreshAllLines below does it once.
            FlagGuard removing(satirlar_siliniyor);
            // The card view stands on each line's card in turn: its detail views follow it when
            // they are read (the line's movement), not at every card, and once more at the end.
            const db::ControlsHeld cardsInTurn(data_.stok());
            // A line's delete reads its card and its number (its stock movement): the lines after
            // the first are read with those fields alone (any other read reads the whole line).
            const db::ReadFieldsHeld fewFields(lines, {QStringLiteral("STOKNO"), QStringLiteral("AUTO_FHNO")});
            // Each line removed in turn from the first: a removed line leaves the view on the
            // one after it, which is then the first (read once, not again from the start).
            lines.first();
            // The loop ends when the view is empty, so it relies on remove either taking the line
            // away or throwing.
            while (!lines.isEmpty()) {
                lines.remove(db::DeleteQuestion::None);
                progress.step();
            }
        }
        refreshAllLines();
    }

    void deleteInstalmentPlan(double fatno)
    {
        // The plan table may be closed, and then the plan is left alone.
        db::Table& plans = data_.taksit();
        if (!plans.isActive())
            return;
        const auto key = firstKeyOn(plans,
                                    QStringLiteral("SELECT AUTO_TAKSIT_NO FROM taksit WHERE FATURAYSA_AUTOFATNO = ? "
                                                   "LIMIT 1"),
                                    {fatno});
        if (key && plans.locate(QStringLiteral("AUTO_TAKSIT_NO"), {*key}))
            plans.remove();
    }

    void refreshAllLines()
    {
        // A refresh while a row is being edited would disturb that edit, so the view is then left
        // as it is.
        db::Table& all = data_.f_hrkt3();
        if (all.isActive() && !all.isEditing())
            all.refresh();
    }

    // ---- lines --------------------------------------------------------------------------------

    void lineBeforePost(db::Table& line)
    {
        // The header is the one the line source shows, not one passed in. Every header field read
        // in this method must also be in headerFieldsReadByLines, or a change to it would not
        // reach unchanged lines.
        const db::Table& header = headerOfSource(data_);
        // An invoice not priced in a currency forces its lines to the own currency. This must come
        // before the code below that reads HESAP to choose the movement total and its symbol.
        if (!header.fieldByName("DVZ_FYTLNDRMS").asBoolean()) {
            line.fieldByName("ISLEM").setAsBoolean(true);
            line.fieldByName("HESAP").setAsBoolean(false);
            if (line.fieldByName("DVZ_FIYATI").asFloat() > 0)
                line.fieldByName("DVZ_FIYATI").setAsFloat(0.0);
        }
        line.fieldByName("CARINO").setValue(header.fieldByName("CARINO").value());
        line.fieldByName("CARI_ADI").setAsString(header.fieldByName("ADI").asString());
        line.fieldByName("HESAP_PRM").setAsString(header.fieldByName("HESAP_PRM").asString());
        line.fieldByName("CARI_SOYADI").setAsString(header.fieldByName("SOYADI").asString());
        line.fieldByName("CARI_GRUBU").setAsString(header.fieldByName("CARI_GRUBU").asString());
        line.fieldByName("FAT_TAR").setValue(header.fieldByName("FAT_TAR").value());
        line.fieldByName("FAT_SAAT").setValue(header.fieldByName("FAT_SAAT").value());
        line.fieldByName("DVZ_SMG").setAsString(header.fieldByName("DVZ_SMG").asString());
        line.fieldByName("FAT_TURU").setValue(header.fieldByName("FAT_TURU").value());
        // The same default, "Nakit", that completeHeader gives the header.
        line.fieldByName("ISL_TUR").setAsString(header.fieldByName("ISL_TUR").asString().isEmpty()
                                                    ? QStringLiteral("Nakit")
                                                    : header.fieldByName("ISL_TUR").asString());
        line.fieldByName("EVRAK_NO").setAsString(header.fieldByName("EVRAK_NO").asString());
        line.fieldByName("MUHASEBELENDI").setValue(header.fieldByName("MUHASEBELENDI").value());
        line.fieldByName("CARI_KODU").setAsString(header.fieldByName("CARIKODU").asString());
        line.fieldByName("VADE_TAR").setValue(header.fieldByName("VADE_TAR").value());
        line.fieldByName("IRS_TAR").setValue(header.fieldByName("IRS_TAR").value());
        // ISLEM is kept as the exact opposite of HESAP, so setting HESAP is enough.
        line.fieldByName("ISLEM").setAsBoolean(!line.fieldByName("HESAP").asBoolean());
        line.fieldByName(fields::kLineOrder)
            .setAsBoolean(header.fieldByName("HESAP").asString() == core::hesap_kelimeleri().word(Siparis));
        // The header keeps this as a word and the line as a Boolean: anything other than "Hariç",
        // an empty text included, counts as VAT included.
        line.fieldByName("KDV_DHL_HRC")
            .setAsBoolean(asciiUpper(header.fieldByName("KDV_DHL_HRC").asString())
                          != asciiUpper(QStringLiteral("Hariç")));
        // HRKT_STR_TOP and its symbol must come from the same currency. A line with HESAP set and
        // a DVZ_STR_TOP of 50 gets 50 with the DVZ_SMG copied above; otherwise it gets KPB_STR_TOP
        // and the own symbol.
        if (line.fieldByName("HESAP").asBoolean()) {
            line.fieldByName("HRKT_STR_TOP").setAsFloat(line.fieldByName("DVZ_STR_TOP").asFloat());
            line.fieldByName("HRKT_PARASIMGE").setAsString(line.fieldByName("DVZ_SMG").asString());
        } else {
            line.fieldByName("HRKT_STR_TOP").setAsFloat(line.fieldByName("KPB_STR_TOP").asFloat());
            line.fieldByName("HRKT_PARASIMGE").setAsString(ownSymbol(data_));
        }
        // Only a new line takes a code; an edited line keeps the one it has. It is the last step,
        // so an error in the copies above uses up no code.
        if (line.state() == db::DataSetState::Insert)
            core::takeCodeAtPost(data_.i_ayar(), core::CodeBlock::FH, line.fieldByName("FH_KODU"));
    }

    bool locateCard(const db::Table& line)
    {
        // On success stok stands on the line's card. The movement look-up and the purchase price
        // read that position instead of taking the card as an argument.
        db::Table& card = data_.stok();
        if (transferOpen())
            return !line.fieldByName("S_KODU").asString().isEmpty()
                && card.locate(QStringLiteral("STOKKODU"), {line.fieldByName("S_KODU").asString()});
        const double stokno = line.fieldByName("STOKNO").asFloat();
        return stokno > 0 && card.locate(QStringLiteral("AUTO_STOKNO"), {stokno});
    }

    // The line total after its discount (in the currency the line is kept in) per piece; a line
    // without a quantity gives its total (which is then 0).
    static double lineUnitPrice(const db::Table& line)
    {
        const double t = line.fieldByName("HESAP").asBoolean() ? line.fieldByName("DVZ_STR_TOP").asFloat()
                                                               : line.fieldByName("KPB_STR_TOP").asFloat();
        const double quantity = line.fieldByName("MIKTAR").asFloat();
        // A total of 90 for 3 pieces gives 30, and -90 for -3 also gives 30. The test for zero
        // avoids the division.
        return stock::quantityIsZero(quantity) ? t : t / quantity;
    }

    std::optional<qint64> stockMovementKey(double fhno)
    {
        // Finds the movement by the line number, the card stok stands on and the origin. As in
        // deleteMovements, the unary plus leaves the choice of index to the line number.
        return firstKeyOn(data_.s_hrkt(),
                          QStringLiteral("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE "
                                         "FAT_HAREKETIYSE_AUTO_FHNO = ? AND +STOKNO = ? AND ISLENDIGI_YER = ? "
                                         "ORDER BY AUTO_STOKHAREKETNO LIMIT 1"),
                          {fhno, data_.stok().fieldByName("AUTO_STOKNO").asFloat(), kOrigin});
    }

    // The unit price of a line's stock movement: the line total after its discount per piece,
    // with VAT when the invoice's prices exclude it. A negative quantity (a line that takes goods
    // back) divides its negative total too, so the price is the line's unit price and the
    // movement's amount (quantity × price) keeps the line's sign.
    static double movementUnitPrice(const db::Table& line, const db::Table& header)
    {
        // A VAT rate of 20 gives k = 1.2. A unit price of 30 becomes 36 when the header says
        // "Hariç" and stays 30 otherwise.
        const double k = (line.fieldByName("KDV_YUZDE").asFloat() + 100.0) / 100.0;
        const double u = lineUnitPrice(line);
        return asciiUpper(header.fieldByName("KDV_DHL_HRC").asString()) == asciiUpper(QStringLiteral("Hariç")) ? u * k
                                                                                                               : u;
    }

    // Inserts or updates the one stock movement of a line. The caller must have placed stok on the
    // line's card. The terms of the invoice come from the header, and the quantity, variant and
    // price from the line.
    void writeStockMovement(const db::Table& line, const db::Table& header)
    {
        stock::OuterStockOperation operation(data_);
        db::Table& m = data_.s_hrkt();
        const double fhno = line.fieldByName("AUTO_FHNO").asFloat();
        db::WritePermit mayWrite(m, {db::Write::Insert, db::Write::Edit});
        // Both flags are up before the first field is assigned and stay up until after the post,
        // so the rates and prices taken from the header and the line are stored as set here. The
        // guards lower them on an exception too.
        FlagGuard quietCounterValue(stock::karsilik_hesabini_durdur);
        FlagGuard quietRates(stock::kur_aramasini_durdur);
        const db::Database& database = m.database();
        // A line numbered above every known movement skips the query, which saves one look-up for
        // each new line of a save.
        const auto key = lineMayHaveMovement(database, fhno) ? stockMovementKey(fhno) : std::nullopt;
        // A key that was found but cannot be located in the view leads to an insert, as does no
        // key.
        if (key && m.locate(QStringLiteral("AUTO_STOKHAREKETNO"), {*key}))
            m.edit();
        else
            m.insert();
        m.fieldByName("FAT_HAREKETIYSE_AUTO_FHNO").setAsFloat(fhno);
        m.fieldByName("ISLENDIGI_YER").setAsString(kOrigin);
        m.fieldByName("DVZ_SIMGESI").setAsString(header.fieldByName("DVZ_SMG").asString());
        m.fieldByName("DVZ_ALIS").setAsFloat(header.fieldByName("ALIS_KURU").asFloat());
        m.fieldByName("DVZ_SATIS").setAsFloat(header.fieldByName("SATIS_KURU").asFloat());
        m.fieldByName("DOVIZLI_ISLEM").setAsBoolean(header.fieldByName("DVZ_FYTLNDRMS").asBoolean());
        m.fieldByName("TUTAR_TUR").setAsBoolean(header.fieldByName("FAT_TURU").asBoolean());
        m.fieldByName("ISL_TRH").setValue(header.fieldByName("FAT_TAR").value());
        m.fieldByName("ISL_SAAT").setValue(header.fieldByName("FAT_SAAT").value());
        m.fieldByName("VADE_TRH").setValue(header.fieldByName("VADE_TAR").value());
        m.fieldByName("ISL_TUR").setAsString(header.fieldByName("ISL_TUR").asString());
        m.fieldByName("EVRAKNO").setAsString(header.fieldByName("EVRAK_NO").asString());
        m.fieldByName("CARI_NO").setValue(header.fieldByName("CARINO").value());
        // Gives "Title( Name Surname )"; the brackets and spaces are written even when the parts
        // are empty.
        m.fieldByName("CARI_ADI_SOYADI")
            .setAsString(header.fieldByName("TICUNV").asString() + QStringLiteral("( ")
                         + header.fieldByName("ADI").asString() + QStringLiteral(" ")
                         + header.fieldByName("SOYADI").asString() + QStringLiteral(" )"));
        m.fieldByName("ISLEM").setValue(line.fieldByName("ISLEM").value());
        m.fieldByName("HESAP").setValue(line.fieldByName("HESAP").value());
        // With the switch on, a MIKTAR_BRUT of 10.5 and a MIKTAR of 10 moves 10.5 in stock.
        // Without a positive gross quantity the net one is used, whatever the switch says.
        const bool gross =
            core::programSwitches().grossQuantityToStock && line.fieldByName("MIKTAR_BRUT").asFloat() > 0;
        m.fieldByName("MIKTAR").setAsFloat(gross ? line.fieldByName("MIKTAR_BRUT").asFloat()
                                                 : line.fieldByName("MIKTAR").asFloat());
        m.fieldByName("OZELKODU").setAsString(line.fieldByName("OZKOD1").asString());
        m.fieldByName("ACIKLAMA").setAsString(line.fieldByName("ACIKLAMA").asString());
        m.fieldByName(stock::fields::kMovementReturn).setValue(line.fieldByName(fields::kLineReturn).value());
        m.fieldByName("BIRIM2_MIKTARI").setValue(line.fieldByName("BIRIM2_MIKTARI").value());
        stock::writeVariant(m, stock::variantOf(line));
        const double price = movementUnitPrice(line, header);
        // A foreign currency line sets just the foreign price here. An own currency line first
        // clears the foreign price, which may remain from an earlier save of the same movement.
        if (line.fieldByName("HESAP").asBoolean()) {
            m.fieldByName("DVZ_FIYATI").setAsFloat(price);
        } else {
            m.fieldByName("DVZ_FIYATI").setAsFloat(0.0);
            m.fieldByName("KPB_FIYATI").setAsFloat(price);
        }
        // Both values must be taken before the post, because the post itself changes the table and
        // makes the kept stamp outdated.
        const db::ReadStamp beforeWrite = db::ReadStamp::of(database, movementTable());
        const bool highestHeld = highestMovementLine().stamp.isCurrent(database);
        m.post();
        // If the number was already unreliable before the post, it is not raised; the next
        // lineMayHaveMovement reads it afresh.
        if (highestHeld)
            lineMovementWritten(database, beforeWrite, fhno);
    }

    void deleteStockMovement(double fhno)
    {
        stock::OuterStockOperation operation(data_);
        db::Table& m = data_.s_hrkt();
        // Needs stok on the line's card, like the write. A line that never had a movement ends
        // here without an error.
        const auto key = stockMovementKey(fhno);
        if (!key)
            return;
        db::WritePermit mayDelete(m, db::Write::Delete);
        // When deleteMovementBeside reports true the work is done; otherwise the movement is
        // located in the view and removed there.
        if (stock::deleteMovementBeside(data_, *key) || !m.locate(QStringLiteral("AUTO_STOKHAREKETNO"), {*key}))
            return;
        m.remove(db::DeleteQuestion::None);
    }

    // A purchase invoice's line sets the stock card's purchase price (unless the settings keep the
    // price, the line is a sales return, or the card was changed after the invoice's date).
    void purchasePrice(const db::Table& line, const db::Table& header)
    {
        // The switch for average purchase prices also leaves the card alone, besides the cases
        // named above.
        if (header.fieldByName("FAT_TURU").asBoolean() || core::invoiceSettings(data_.i_ayar()).purchaseKeepsCardPrice
            || core::programSwitches().averagePurchasePrice || line.fieldByName(fields::kLineReturn).asBoolean())
            return;
        db::Table& card = data_.stok();
        const QDate cardDate = card.fieldByName(stock::fields::kCardPostedOn).asDate();
        // The dates are compared by day: a card posted on 10 May keeps its price against an
        // invoice of 9 May but takes the price of one dated 10 May. A card without a valid date
        // never blocks the update.
        if (cardDate.isValid() && cardDate > header.fieldByName("FAT_TAR").asDate())
            return;
        const double k = (line.fieldByName("KDV_YUZDE").asFloat() + 100.0) / 100.0;
        const double u = lineUnitPrice(line);
        const bool invoiceIncludes =
            asciiUpper(header.fieldByName("KDV_DHL_HRC").asString()) != asciiUpper(QStringLiteral("Hariç"));
        const bool cardIncludes = card.fieldByName("FIYATLARA_KDV_DHL_HRC").asBoolean();
        // The card's price follows the card's own VAT setting. At 20 percent, 120 with VAT becomes
        // 100 for a card that excludes it, and 100 without VAT becomes 120 for one that includes
        // it. Where both agree, the price is taken unchanged.
        double price = u;
        if (invoiceIncludes && !cardIncludes)
            price = u / k;
        else if (!invoiceIncludes && cardIncludes)
            price = u * k;
        db::WritePermit mayEdit(card, db::Write::Edit);
        card.edit();
        // The line's currency chooses the column, so the card's price in the other currency is not
        // assigned here.
        card.fieldByName(line.fieldByName("HESAP").asBoolean() ? "DOVIZ_ALIS" : "KPB_ALIS").setAsFloat(price);
        card.post();
    }

    void postLine(const documents::PostingContext& invoice, const db::Table& line)
    {
        PostingNotesScope notes;
        // For a complete invoice the general line view is brought up to date here, even if the
        // line turns out to have no card.
        if (invoice.complete)
            refreshAllLines();
        // A line that names no stock is allowed and passes silently; a note is made only when the
        // line names a card that cannot be found.
        if (!locateCard(line)) {
            if (line.fieldByName("STOKNO").asFloat() > 0
                || (transferOpen() && !line.fieldByName("S_KODU").asString().isEmpty()))
                notePosting(QStringLiteral("Stok kaydı bulunamayan satır stoğa işlenemedi: %1 %2")
                                .arg(line.fieldByName("S_KODU").asString(), line.fieldByName("CINSI").asString())
                                .trimmed());
            return;
        }
        const db::Table& header = invoice.header;
        const Postings postings =
            postingsFor(header.fieldByName("HESAP").asString(), header.fieldByName(fields::kPostsToAccount).asBoolean(),
                        header.fieldByName(fields::kPostsToStock).asBoolean(), core::hesap_kelimeleri());
        // The movement is written before the card's price. When the state no longer allows stock,
        // the movement of an earlier save is removed instead, and the card's purchase price stays
        // as it is.
        if (postings.stock) {
            writeStockMovement(line, header);
            purchasePrice(line, header);
        } else {
            deleteStockMovement(line.fieldByName("AUTO_FHNO").asFloat());
        }
    }

    void lineStockPart(db::Table& line)
    {
        db::Table& card = data_.stok();
        const double stokno = line.fieldByName("STOKNO").asFloat();
        // The card is located first because stockMovementKey reads its number from stok. The
        // search here is by key even during a branch transfer.
        if (stokno > 0 && card.locate(QStringLiteral("AUTO_STOKNO"), {stokno}))
            deleteStockMovement(line.fieldByName("AUTO_FHNO").asFloat());
    }

    // deleteLineStockMovement compares this reference by address to see whether the installed
    // rules belong to its data module.
    core::TData& data_;
};

std::shared_ptr<PostingRules>& installed()
{
    // The rules installed last. A second install, for example for another data module, takes the
    // place of the first here.
    static std::shared_ptr<PostingRules> rules;
    return rules;
}

void PostingRules::install()
{
    // Each handler keeps its own shared pointer, so the rules stay alive as long as one of the
    // tables still holds a handler, even after installed() has moved on.
    auto self = shared_from_this();
    db::Table& header = data_.fatura();
    header.beforePost = [self](db::Table& t) { self->beforePost(t); };
    header.beforeDelete = [self](db::Table& t) { self->beforeDelete(t); };
    db::Table& line = data_.f_hrkt();
    line.beforePost = [self](db::Table& t) { self->lineBeforePost(t); };
    // The line's delete rule (rights, hand-off, question, then the stock part) is the edit guards'.
    line.afterDelete = [self](db::Table&) {
        // During a buffer operation or a header delete many lines may go in a row, so the refresh
        // is left to the code that set the flag.
        if (!isSet(fatura_tamponu_islemde) && !isSet(satirlar_siliniyor))
            self->refreshAllLines();
    };
    installed() = self;
}

} // namespace

void installPostingRules(core::TData& data)
{
    // The object must be owned by a shared_ptr before install runs, since shared_from_this throws
    // without one.
    std::make_shared<PostingRules>(data)->install();
}

void postInvoice(const documents::PostingContext& invoice)
{
    // A temporary object is enough, because posting uses nothing but the data reference. Posting
    // therefore works whether or not the table rules are installed.
    PostingRules(invoice.data).postHeader(invoice);
}

void postInvoiceLine(const documents::PostingContext& invoice, const db::Table& line)
{
    PostingRules(invoice.data).postLine(invoice, line);
}

namespace {

documents::PostingContext writtenAsItIs(core::TData& data, const db::Table& header)
{
    const documents::Side side =
        header.fieldByName("FAT_TURU").asBoolean() ? documents::Side::Sales : documents::Side::Purchase;
    // The purpose is not Batch, so the batch switches do not hold the counters back, and the
    // closing `true` marks the invoice as complete: a line posted this way refreshes the general
    // line view each time.
    return {data, header, {documents::DocumentMode::New, side, documents::Purpose::Automatic}, true};
}

} // namespace

void postWrittenInvoice(core::TData& data, const db::Table& header)
{
    postInvoice(writtenAsItIs(data, header));
}

void postWrittenInvoiceLine(core::TData& data, const db::Table& header, const db::Table& line)
{
    postInvoiceLine(writtenAsItIs(data, header), line);
}

void deleteLineStockMovement(core::TData& data, db::Table& line)
{
    // Does nothing when no rules are installed or when they belong to another data module.
    if (auto& rules = installed(); rules && &rules->data_ == &data)
        rules->lineStockPart(line);
}

// Remembers how many exceptions are already in flight, so the destructor can tell a new one from
// one that was there before the scope opened.
PostingNotesScope::PostingNotesScope() : uncaught_(std::uncaught_exceptions())
{
    ++notesState().depth;
}

PostingNotesScope::~PostingNotesScope()
{
    NotesState& state = notesState();
    // An inner scope leaves its notes to the outer one, even when the inner one is left by an
    // exception.
    if (--state.depth > 0)
        return;
    QStringList notes;
    // The notes are taken out before anything is decided or shown, so they are gone for the next
    // save whether this one shows or drops them.
    notes.swap(state.notes);
    if (notes.isEmpty() || std::uncaught_exceptions() > uncaught_)
        return;
    // Several lines with the same missing card give the same text, which is shown once.
    notes.removeDuplicates();
    // An exception leaving a destructor would end the program, so a message that cannot be shown
    // is given up.
    try {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Fatura kaydedildi; ancak aşağıdakiler işlenemedi:\r\r")
                                   + notes.join(QStringLiteral("\r")));
    } catch (...) {
    }
}

void notePosting(const QString& note)
{
    // A note made outside any scope is not lost: it waits and is shown when the next outermost
    // scope ends normally.
    notesState().notes << note;
}

QStringList pendingPostingNotes()
{
    return notesState().notes;
}

QString eDocumentAddress(const db::Table& h)
{
    // The separators are fixed and do not depend on the parts, so empty parts still leave " Mah.
    // ", " No:" and " - " in the text.
    return h.fieldByName("E_MAHALLE").asString() + QStringLiteral(" Mah. ") + h.fieldByName("E_CADDE").asString()
        + h.fieldByName("E_BINAADI").asString() + h.fieldByName("E_BLOKADI").asString() + QStringLiteral(" No:")
        + h.fieldByName("E_DISKAPINO").asString() + QStringLiteral(" - ") + h.fieldByName("E_ICKAPINO").asString()
        + QStringLiteral(" ") + h.fieldByName("E_ILCE").asString() + QStringLiteral(" ")
        + h.fieldByName("E_IL").asString() + QStringLiteral(" ") + h.fieldByName("E_ULKE").asString()
        + QStringLiteral(" ") + h.fieldByName("E_POSTAKODU").asString();
}

QString grandTotalInWords(const QString& amountText, const QString& ownSymbol, const QString& smallUnit)
{
    const core::AmountTextParts parts = core::amountTextParts(amountText);
    // The sign is read from the text and passed on its own, because in an amount such as "-0.50"
    // the whole part is 0 and could not carry it.
    return core::amountInWordsWithUnits(amountText.trimmed().startsWith(QLatin1Char('-')), parts.whole,
                                        parts.hundredths, ownSymbol, smallUnit);
}

const QSet<QString>& headerFieldsReadByLines()
{
    // The header's totals are not among these names, so a change of a total alone does not make
    // unchanged lines be written again.
    static const QSet<QString> names{
        // lineBeforePost
        QStringLiteral("DVZ_FYTLNDRMS"), QStringLiteral("CARINO"), QStringLiteral("ADI"), QStringLiteral("HESAP_PRM"),
        QStringLiteral("SOYADI"), QStringLiteral("CARI_GRUBU"), QStringLiteral("FAT_TAR"), QStringLiteral("FAT_SAAT"),
        QStringLiteral("DVZ_SMG"), QStringLiteral("FAT_TURU"), QStringLiteral("ISL_TUR"), QStringLiteral("EVRAK_NO"),
        QStringLiteral("MUHASEBELENDI"), QStringLiteral("CARIKODU"), QStringLiteral("VADE_TAR"),
        QStringLiteral("IRS_TAR"), QStringLiteral("HESAP"), QStringLiteral("KDV_DHL_HRC"),
        // postLine: the postings by the state word and the return switches
        QString::fromLatin1(fields::kPostsToAccount), QString::fromLatin1(fields::kPostsToStock),
        // writeStockMovement, movementUnitPrice and purchasePrice besides the above
        QStringLiteral("ALIS_KURU"), QStringLiteral("SATIS_KURU"), QStringLiteral("TICUNV")};
    return names;
}

void completeHeader(core::TData& data, db::Table& h)
{
    h.fieldByName("E_ADRES").setAsString(eDocumentAddress(h));
    const bool electronic = e_islem_mi(h.fieldByName("GIRIS_TURU").asString());
    // An electronic document has no invoice number of its own: FAT_NO follows E_ID, and the
    // account movement then takes its document number from it.
    if (electronic)
        h.fieldByName("FAT_NO").setAsString(h.fieldByName("E_ID").asString());
    if (!h.fieldByName("DVZ_FYTLNDRMS").asBoolean()) {
        h.fieldByName("C_HESAP").setAsBoolean(false);
        h.fieldByName("DVZ_SMG").clear();
        // A field is assigned only when it is not 0 already, so a header that needs no change gets
        // no needless write.
        for (const char* name : {"DVZ_GENTOP", "ALIS_KURU", "SATIS_KURU"})
            if (h.fieldByName(name).asFloat() != 0.0)
                h.fieldByName(name).setAsFloat(0.0);
    }
    if (electronic) {
        if (h.fieldByName("E_TIPI").asString().isEmpty())
            h.fieldByName("E_TIPI").setAsString(QStringLiteral("SATIS"));
        // The identifier is created once and kept on later posts, so the document stays the same
        // one after an edit.
        if (h.fieldByName("E_UUID").asString().isEmpty())
            h.fieldByName("E_UUID").setAsString(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        if (!h.fieldByName("E_ID").asString().isEmpty())
            h.fieldByName("FAT_NO").setAsString(h.fieldByName("E_ID").asString());
    } else {
        h.fieldByName("E_TIPI").clear();
    }
    db::Field& words = h.fieldByName(fields::kAmountInWords);
    // The format has to be set before displayText is read below: it turns a total of 1234.5 into
    // "1234.50", the form grandTotalInWords expects.
    words.setDisplayFormat(QStringLiteral("0.00;-0.00"));
    words.setAsFloat(h.fieldByName("KPB_GENTOP").asFloat());
    if (h.fieldByName("ISL_TUR").asString().isEmpty())
        h.fieldByName("ISL_TUR").setAsString(QStringLiteral("Nakit"));
    h.fieldByName("YAZIYLA_GENTOP")
        .setAsString(grandTotalInWords(words.displayText(), ownSymbol(data), smallUnitSymbol(data)));
    // HESAP_PRM is always derived anew from HESAP, so the two cannot drift apart; lineBeforePost
    // copies the result into the lines.
    h.fieldByName("HESAP_PRM").setAsString(stateKeyExact(h.fieldByName("HESAP").asString(), core::hesap_kelimeleri()));
}

} // namespace invoices
