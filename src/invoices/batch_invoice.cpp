// The batch invoice: condition, document and line queries, the build on the sales side, marking.

#include "invoices/batch_invoice.h"

#include <QDate>

#include "core/data/data_modules.h"
#include "core/helpers/rounding.h"
#include "core/rights/rights.h"
#include "core/settings/option_loader.h"
#include "core/settings/program_options.h"
#include "core/settings/state_words.h"
#include "db/errors.h"
#include "db/filter_literals.h"
#include "db/query.h"
#include "db/table.h"
#include "db/write_permit.h"
#include "invoices/invoice_document.h"
#include "invoices/rule_context.h"
#include "invoices/account_into_invoice.h"
#include "invoices/buffer_rules.h"
#include "db/field.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "invoices/recalculation.h"
#include "invoices/state_words.h"
#include "stock/quantity.h"
#include "ui/messages.h"

namespace invoices {

namespace {

using platform::FlagGuard;

// A date box reading nothing but its mask ("  .  .    ") or blanks.
bool emptyDate(const QString& text)
{
    // Only dots and outer blanks are dropped, so the bare mask "  .  .    " comes out empty, while
    // a half-typed "12.  .    " leaves "12", counts as typed and goes on to storedDate.
    return QString(text).remove(QLatin1Char('.')).trimmed().isEmpty();
}

// A typed date as the store keeps it ("yyyy-MM-dd"); one that is no date (31.02.2026) is refused
// in the words of the box it was typed in.
QString storedDate(const QString& text, const char* field, const QString& caption)
{
    const std::optional<QString> date = db::filterliterals::parseDate(text);
    // The throw leaves batchCondition before it returns, so no query ever runs with one of its
    // dates silently missing.
    if (!date)
        throw db::ValueError(QString::fromLatin1(field), caption, text, db::RefusedAs::Date);
    return *date;
}

// The sums per product or per group; a sum of quantities that is 0 (or empty) gives the average
// price 0 and the flag instead of a division by zero.
QString linesSql(BatchGrouping grouping)
{
    // The average is weighted by quantity: a line of 2 totalling 20 and a line of 3 totalling 45
    // give 65 / 5 = 13, not the mean of the unit prices 10 and 15. COALESCE makes a sum over
    // nothing but nulls count as 0, so both CASEs take the same branch for it.
    const QString sums =
        QStringLiteral("SUM(fh.MIKTAR) AS MIKTARI, SUM(fh.KPB_STR_TOP) AS KPB_STR_TOP, "
                       "CASE WHEN COALESCE(SUM(fh.MIKTAR), 0) = 0 THEN 0 ELSE SUM(fh.KPB_STR_TOP) / SUM(fh.MIKTAR) END "
                       "AS ORT_BIRIM_FIYAT, "
                       "CASE WHEN COALESCE(SUM(fh.MIKTAR), 0) = 0 THEN 1 ELSE 0 END AS SIFIR_MIKTAR ");
    // The inner join gives a row only to documents that have lines. One without lines is still
    // counted by findBatchDocuments and still matched by markBatchDocuments, which read fatura
    // alone.
    const QString from = QStringLiteral("FROM fatura f JOIN f_hrkt fh ON f.AUTO_FATNO = fh.FATNO WHERE 1=1 ");
    if (grouping == BatchGrouping::Group)
        return QStringLiteral("SELECT fh.STOK_GRUBU AS STOK_GRUBU, ") + sums + from;
    return QStringLiteral("SELECT fh.STOKNO AS STOKNO, fh.CINSI AS CINSI, ") + sums + from;
}

QString groupBy(BatchGrouping grouping)
{
    // The grouping columns must match the plain columns of linesSql. Per product the name is part
    // of the key, so one STOKNO sold under two CINSI texts gives two rows and later two invoice
    // lines.
    return grouping == BatchGrouping::Group
        ? QStringLiteral(" GROUP BY fh.STOK_GRUBU ORDER BY fh.STOK_GRUBU")
        : QStringLiteral(" GROUP BY fh.STOKNO, fh.CINSI ORDER BY fh.STOKNO, fh.CINSI");
}

void bindAll(db::Query& query, const BatchCondition& condition)
{
    // The placeholders are positional: the values go in exactly the order in which batchCondition
    // appended their texts.
    for (const QVariant& value : condition.values)
        query.addBindValue(value);
}

QString rowName(const BatchRow& row)
{
    // This name is for the notes to the user. A product without a name and with key 42 reads "Stok
    // No: 42"; the 'f' format with no decimals keeps a large key from being shown with an
    // exponent.
    if (!row.name.isEmpty())
        return row.name;
    if (row.perProduct)
        return row.stokno > 0 ? QStringLiteral("Stok No: %1").arg(row.stokno, 0, 'f', 0)
                              : QStringLiteral("(Stoksuz Satır)");
    return QStringLiteral("(Grupsuz)");
}

double latestInvoiceKey(core::TData& data)
{
    // MAX without GROUP BY answers one row even for an empty table, with null in it.
    // buildBatchInvoice compares this key before and after its save.
    db::Query q(data.fatura().database(), QStringLiteral("SELECT MAX(AUTO_FATNO) FROM fatura"));
    q.open();
    return q.isEmpty() ? 0.0 : q.field(0).asFloat();
}

} // namespace

BatchCondition batchCondition(const BatchCriteria& criteria, const core::StateWords& words)
{
    BatchCondition c;
    // Text and value are added together, so the n-th question mark keeps matching the n-th value.
    // Each text starts with " AND " because the queries put it directly behind "WHERE 1=1" or
    // behind another condition.
    const auto add = [&c](const char* sql, const QVariant& value) {
        c.sql += QLatin1String(sql);
        c.values.append(value);
    };
    if (criteria.carino > 0)
        add(" AND f.CARINO = ?", criteria.carino);
    // Both bounds are inclusive: 01.03.2026 to 31.03.2026 also takes the documents dated on those
    // two days.
    if (!emptyDate(criteria.startText))
        add(" AND f.FAT_TAR >= ?", storedDate(criteria.startText, "DATE1", QStringLiteral("Başlangıç Tarihi")));
    if (!emptyDate(criteria.endText))
        add(" AND f.FAT_TAR <= ?", storedDate(criteria.endText, "DATE2", QStringLiteral("Bitiş Tarihi")));
    if (!criteria.accounted.isEmpty()) {
        // Both sides go through asciiUpper, so the case of the typed word does not matter. A null
        // MUHASEBELENDI counts as not accounted. Any other text, the "-- Tümü --" word included,
        // adds no condition and only raises the reset flag.
        const QString typed = asciiUpper(criteria.accounted);
        if (typed == asciiUpper(QStringLiteral("Muhasebelenen")))
            add(" AND COALESCE(f.MUHASEBELENDI, 0) = ?", 1);
        else if (typed == asciiUpper(QStringLiteral("Muhasebelenmeyen")))
            add(" AND COALESCE(f.MUHASEBELENDI, 0) = ?", 0);
        else
            c.accountedReset = true;
    }
    if (!criteria.state.isEmpty()) {
        bool found = false;
        // The first state whose word matches wins, and the value bound is the word from the
        // settings, not the text as typed.
        for (int key : {Acik, Kapali, Taksit, Iptal, Iade, Siparis, Teklif}) {
            if (isStateWord(criteria.state, key, words)) {
                add(" AND f.HESAP = ?", words.word(key));
                found = true;
                break;
            }
        }
        c.stateReset = !found;
    }
    return c;
}

BatchDocuments findBatchDocuments(const db::Database& database, const BatchCondition& condition)
{
    db::Query q(database,
                QStringLiteral("SELECT f.IRS_NO, f.AUTO_FATNO FROM fatura f WHERE 1=1 ") + condition.sql
                    + QStringLiteral(" ORDER BY f.AUTO_FATNO"));
    bindAll(q, condition);
    q.open();
    BatchDocuments found;
    QStringList numbers;
    for (q.first(); !q.eof(); q.next()) {
        // Documents without a waybill number are counted too: the numbers "A1", "" and "A3" give
        // count 3 and the text "A1, A3".
        ++found.count;
        const QString number = q.field(0).asString();
        if (!number.isEmpty())
            numbers << number;
    }
    found.waybills = numbers.join(QStringLiteral(", "));
    return found;
}

db::Query& batchQuery(core::TData& data)
{
    // This query is shared. The rows of openBatchLines must stay open in it until
    // buildBatchInvoice has walked them; another use in between would replace them.
    return data.genel_sorgu_Q();
}

void openBatchLines(db::Query& query, const BatchCondition& condition, BatchGrouping grouping)
{
    query.close();
    // The condition has to stand between WHERE and GROUP BY, and the values are bound only after
    // the new text is set, since they belong to its placeholders.
    query.setSql(linesSql(grouping) + condition.sql + groupBy(grouping));
    bindAll(query, condition);
    query.open();
}

bool batchHasLines(db::Query& query)
{
    if (!query.isActive())
        return false;
    const int rows = query.recordCount();
    if (rows >= 2)
        return true;
    if (rows == 0)
        return false;
    // A single row needs a closer look: its MIKTARI is null when none of its lines holds a
    // quantity. Reading it moves the cursor to the first row.
    query.first();
    return !query.fieldByName("MIKTARI").isNull();
}

BatchRow batchRow(const db::DataSet& query)
{
    BatchRow row;
    // The columns themselves tell the grouping: only the per-product SELECT has STOKNO. So no
    // grouping needs to be passed along with the query.
    row.perProduct = query.findField("STOKNO") != nullptr;
    if (row.perProduct) {
        row.stokno = query.fieldByName("STOKNO").asFloat();
        row.name = query.fieldByName("CINSI").asString();
    } else {
        row.name = query.fieldByName("STOK_GRUBU").asString();
    }
    row.quantity = query.fieldByName("MIKTARI").asFloat();
    // Either test is enough. The price is then forced to 0 even if the SQL did divide, so the flag
    // and the price cannot disagree.
    row.zeroQuantity = stock::quantityIsZero(row.quantity) || query.fieldByName("SIFIR_MIKTAR").asFloat() != 0.0;
    row.price = row.zeroQuantity ? 0.0 : query.fieldByName("ORT_BIRIM_FIYAT").asFloat();
    return row;
}

void grup_satirini_faturaya_ekle(core::TData& data, bool satis)
{
    (void)satis; // a group line is the same on either side
    Recalculation recalculation(Requester::GroupLine);
    auto& state = platform::appState();
    // The row is taken from where the batch query stands, so the caller must be on the wanted row
    // and must not move it before this call.
    const BatchRow row = batchRow(batchQuery(data));
    db::Table& line = data.fh_tmp();
    {
        // Each permit lives only in its own block: the right to insert covers the append alone,
        // and the edit permit below covers the field writes and the post.
        db::WritePermit mayInsert(line, db::Write::Insert);
        line.append();
    }
    {
        db::WritePermit mayEdit(line, db::Write::Edit);
        line.fieldByName("CINSI").setAsString(row.name);
        line.fieldByName("STOK_GRUBU").setAsString(row.name);
        // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        line.fieldByName("MIKTAR").setAsFloat(core::roundHalfEven(row.quantity, 0));
        line.fieldByName("KPB_FIYATI").setAsFloat(row.price);
        line.fieldByName("ISLEM").setAsBoolean(true);
        line.fieldByName("HESAP").setAsBoolean(false);
        // In these cases the line is posted at once and the second view of the lines, if open, is
        // refreshed to show it. Otherwise the line is left unposted.
        if (invoiceOpenFor(documents::Purpose::Batch) || isSet(stok_secimi_bekliyor)
            || invoiceOpenFor(documents::Purpose::Order)) {
            if (line.isEditing())
                line.post();
            if (data.fh_tmp2().isActive())
                data.fh_tmp2().refresh();
        }
    }
    // Lowered only now, because the condition above still reads stok_secimi_bekliyor.
    state.setFlag(satir_degistir, false);
    state.setFlag(stok_secimi_bekliyor, false);
    // The footer is recomputed after the line's fields are written, so it sees the finished line.
    recalculation.finish([&data](Requester who) { recomputeFooter(data, who); });
}

BatchBuild buildBatchInvoice(core::TData& data, InvoiceEditor& editor)
{
    BatchBuild build;
    // Either one suffices, a table that permits the insert now or the user's right FH_E; the build
    // is refused only when both are absent.
    if (!data.fh_tmp().permits(db::Write::Insert) && !core::hasRight(QStringLiteral("FH_E"))) {
        ui::messages().warning(QStringLiteral("YETKİNİZ YOK!"),
                               QStringLiteral("Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz."));
        return build;
    }
    if (!editor.isEditing())
        return build; // no new invoice was started (the insert's own check has spoken)
    // Must be read before the save, as the later comparison is what shows that a new invoice came
    // into being.
    const double before = latestInvoiceKey(data);
    int added = 0;
    // Without a batch context no row is read, added stays 0 and the function ends below without
    // saving.
    if (ruleContext().batch) {
        db::Query& rows = batchQuery(data);
        if (rows.isActive()) {
            for (rows.first(); !rows.eof(); rows.next()) {
                const BatchRow row = batchRow(rows);
                if (row.perProduct) {
                    // A product whose card is gone never becomes a line of another card.
                    if (row.stokno <= 0 || !data.stok().locate(QStringLiteral("AUTO_STOKNO"), {row.stokno})) {
                        build.skipped << rowName(row);
                        continue;
                    }
                    stogu_faturaya_ekle(data, true);
                } else {
                    grup_satirini_faturaya_ekle(data, true);
                }
                ++added;
                // Reached only by rows that became lines, so a skipped product with quantity 0 is
                // named once, among the skipped.
                if (row.zeroQuantity)
                    build.zeroQuantity << rowName(row);
            }
        }
    }
    // Shown before the check for an empty build, so a user whose products were all skipped still
    // learns why no invoice came out.
    if (!build.skipped.isEmpty() || !build.zeroQuantity.isEmpty())
        ui::messages().warning(QStringLiteral("Uyarı"), batchNotesText(build));
    if (added == 0)
        return build;
    cariyi_faturaya_ata(data);
    if (!editor.save())
        return build;
    const double saved = latestInvoiceKey(data);
    // If the highest key was 120 and is now 121, savedKey is 121. If it did not grow, savedKey
    // stays -1 even though save answered true.
    if (saved > before)
        build.savedKey = saved;
    return build;
}

qint64 markBatchDocuments(const db::Database& database, const BatchCondition& condition)
{
    // The alias f is needed because the condition's text names its columns as f.CARINO, f.FAT_TAR
    // and so on.
    db::Query q(database, QStringLiteral("UPDATE fatura AS f SET MUHASEBELENDI = 1 WHERE 1=1 ") + condition.sql);
    bindAll(q, condition);
    return q.exec();
}

BatchFormValues rememberedBatchValues()
{
    const core::BatchInvoiceChoices remembered = core::programOptions().batch;
    const QDate earliest(1900, 1, 1);
    BatchFormValues v;
    const QDate start = remembered.from;
    const QDate end = remembered.to;
    // The comparison is strict: 01.01.1900 itself leaves the date unset, 02.01.1900 is taken.
    if (start.isValid() && start > earliest)
        v.start = start;
    if (end.isValid() && end > earliest)
        v.end = end;
    v.accounted = remembered.accounted;
    v.state = remembered.stateFilter;
    v.newState = remembered.newState;
    v.grouping = remembered.grouping;
    const core::ProgramSwitches switches = core::programSwitches();
    v.nextInvoiceNumber = switches.nextInvoiceNumberAutomatic;
    v.nextWaybillNumber = switches.nextWaybillNumberAutomatic;
    v.markInvoice = switches.batchMarksInvoice;
    v.markDocuments = switches.batchMarksRecords;
    return v;
}

void rememberBatchValues(core::TData2& data2, const BatchFormValues& v)
{
    db::Table& options = data2.prg_ayar();
    if (!options.isActive())
        options.open();
    // The options are kept in one row: it is created the first time and edited afterwards.
    if (options.isEmpty())
        options.append();
    else
        options.edit();
    // An unset date clears the field; skipping it would leave the date of an earlier run to be
    // remembered again.
    const auto date = [&options](const char* name, const QDate& value) {
        if (value.isValid())
            options.fieldByName(name).setAsDate(value);
        else
            options.fieldByName(name).clear();
    };
    namespace fields = core::program_option_fields;
    date(fields::kBatchFrom, v.start);
    date(fields::kBatchTo, v.end);
    options.fieldByName(fields::kBatchAccounted).setAsString(v.accounted);
    options.fieldByName(fields::kBatchStateFilter).setAsString(v.state);
    options.fieldByName(fields::kBatchNewState).setAsString(v.newState);
    options.fieldByName(fields::kBatchGrouping).setAsInteger(v.grouping);
    options.fieldByName(fields::kNextInvoiceNumberAutomatic).setAsBoolean(v.nextInvoiceNumber);
    options.fieldByName(fields::kNextWaybillNumberAutomatic).setAsBoolean(v.nextWaybillNumber);
    options.fieldByName(fields::kBatchMarksInvoice).setAsBoolean(v.markInvoice);
    options.fieldByName(fields::kBatchMarksRecords).setAsBoolean(v.markDocuments);
    // The post has to come first, since the reload takes the program options from this table.
    options.post();
    core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(data2);
}

QString nothingFoundText(const QString& startText, const QString& endText, const QString& accounted,
                         const QString& state)
{
    const QString breaks = QStringLiteral("\r\r");
    const bool start = !emptyDate(startText);
    const bool end = !emptyDate(endText);
    QString dates;
    // With both dates typed the text reads "01.03.2026 - 31.03.2026 tarihleri arasında,"; with
    // none this part stays empty, but the line breaks around it remain.
    if (start && end)
        dates = startText + QStringLiteral(" - ") + endText + QStringLiteral(" tarihleri arasında,");
    else if (start)
        dates = startText + QStringLiteral(" tarihinden itibaren,");
    else if (end)
        dates = endText + QStringLiteral(" tarihine kadar,");
    const auto chosen = [](const QString& box) { return !box.isEmpty() && box != kBatchAllWord; };
    QString message = QStringLiteral("Seçtiğiniz cariye ait; ") + breaks + dates + breaks;
    if (chosen(accounted))
        message += QLatin1Char('"') + accounted + QLatin1Char('"');
    message += breaks;
    if (chosen(state))
        message +=
            QStringLiteral(" ve hesabı ") + QLatin1Char('"') + state + QLatin1Char('"') + QStringLiteral(" olan ");
    message += breaks + QStringLiteral(" herhangi bir kayıt bulunamadı..");
    return message;
}

QString batchNotesText(const BatchBuild& build)
{
    // Collecting the parts first puts the blank line between them only when both are present.
    QStringList parts;
    if (!build.skipped.isEmpty())
        parts << QStringLiteral("Stok Kartı Bulunamayan Ürünler Faturaya Eklenmedi:\r")
                + build.skipped.join(QStringLiteral("\r"));
    if (!build.zeroQuantity.isEmpty())
        parts << QStringLiteral("Toplam Miktarı 0 Olan Satırların Birim Fiyatı 0 Olarak Yazıldı:\r")
                + build.zeroQuantity.join(QStringLiteral("\r"));
    return parts.join(QStringLiteral("\r\r"));
}

QString batchFailedText()
{
    // The text says the documents were not marked, so it is true only for a run in which
    // markBatchDocuments was not called.
    return QStringLiteral(
        "Toplu Fatura Oluşturulamadı!\r\rFiltrelenen Kayıtlar \"Muhasebelendi\" Olarak İşaretlenmedi.");
}

} // namespace invoices
