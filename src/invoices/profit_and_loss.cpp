#include "invoices/profit_and_loss.h"

#include <algorithm>
#include <cmath>

#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "invoices/company_settings.h"

namespace invoices {

namespace {

const QString kOwnWordEven = QStringLiteral("SIFIR");

QString quoted(const QString& table)
{
    return QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The card's price with VAT and after its purchase discount.
double purchasePrice(double price, const ProfitCard& card)
{
    double p = card.pricesIncludeVat ? price : price * (card.purchaseVat + 100) / 100;
    if (card.purchaseDiscount != 0)
        p = p * (100 - card.purchaseDiscount) / 100;
    return p;
}

} // namespace

std::optional<LineProfit> lineProfit(const ProfitLine& line, const std::optional<ProfitCard>& card,
                                     const ProfitSettings& settings,
                                     const std::function<double(const QString&)>& sellingRate)
{
    if (!line.sale || line.quantity == 0 || !card)
        return std::nullopt;
    const double kLine = (line.vat + 100) / 100;
    const double kCard = (card->purchaseVat + 100) / 100;
    LineProfit r;
    double total = 0;
    if (card->foreignPrices && line.heldInCurrency && card->currency == line.currency) {
        r.purchase = purchasePrice(card->foreignPurchase, *card);
        total = line.foreignTotal;
        r.currency = card->currency;
    } else {
        if (card->foreignPrices && !card->currency.isEmpty())
            r.purchase = purchasePrice(card->foreignPurchase, *card) * sellingRate(card->currency);
        else
            r.purchase = purchasePrice(card->ownPurchase, *card);
        total = line.ownTotal;
        r.currency = settings.ownSymbol;
    }
    r.sale = total / line.quantity;
    if (!line.priceIncludesVat)
        r.sale *= kLine;
    if (line.footerDiscount != 0)
        r.sale = r.sale * (100 - line.footerDiscount) / 100;
    if (settings.withoutVat) {
        r.purchase /= kCard;
        r.sale /= kLine;
    }
    r.profit = (r.sale - r.purchase) * line.quantity;
    return r;
}

void settleProfitRow(ProfitSubtotal& row)
{
    const double difference = row.satis - row.alis;
    const double noise = 1e-9 * std::max({1.0, std::fabs(row.alis), std::fabs(row.satis)});
    if (std::fabs(difference) <= noise) {
        row.amount = 0;
        row.word = kOwnWordEven;
    } else if (difference > 0) {
        row.amount = difference;
        row.word = QStringLiteral("KAR");
    } else {
        row.amount = -difference;
        row.word = QStringLiteral("ZARAR");
    }
}

ProfitCalculator::ProfitCalculator(core::TData& data)
    : database_(data.stok().database()),
      stockTable_(db::Database::tableNameOf(data.stok().tableName())),
      invoiceTable_(db::Database::tableNameOf(data.fatura().tableName())),
      settings_{ownSymbol(data), companyOn(data, "LOGICAL16")}
{
    reset();
}

void ProfitCalculator::reset()
{
    cards_.clear();
    rates_.clear();
    date_ = QDate::currentDate();
    time_ = QTime::currentTime();
}

std::optional<ProfitCard> ProfitCalculator::card(qint64 stokno)
{
    if (auto it = cards_.find(stokno); it != cards_.end())
        return it->second;
    std::optional<ProfitCard> found;
    db::walkRows(database_,
                 QStringLiteral("SELECT DOVIZFIYATLARINI_KULLAN, DOVIZ_PARASIMGE, FIYATLARA_KDV_DHL_HRC, DOVIZ_ALIS, "
                                "KPB_ALIS, A_KDV, A_ISK FROM %1 WHERE AUTO_STOKNO = ?")
                     .arg(quoted(stockTable_)),
                 {stokno}, [&](const db::RowReader& r) {
                     found = ProfitCard{r.boolean(0), r.text(1), r.boolean(2), r.number(3),
                                        r.number(4), r.number(5), r.number(6)};
                 });
    cards_.emplace(stokno, found);
    return found;
}

double ProfitCalculator::sellingRate(const QString& symbol)
{
    if (auto it = rates_.constFind(symbol); it != rates_.cend())
        return *it;
    const double rate = core::rateOfTheMoment(database_.handle(), symbol, date_, time_).selling;
    rates_.insert(symbol, rate);
    return rate;
}

std::optional<LineProfit> ProfitCalculator::profitOf(const ProfitLine& line, qint64 stokno)
{
    if (!line.sale || line.quantity == 0)
        return std::nullopt;
    return lineProfit(line, card(stokno), settings_, [this](const QString& s) { return sellingRate(s); });
}

void ProfitCalculator::fillCalcFields(db::Table& row)
{
    auto f = [&row](const char* name) -> db::Field& { return row.fieldByName(QLatin1String(name)); };
    ProfitLine line;
    line.sale = f("FAT_TURU").asBoolean();
    line.quantity = f("MIKTAR").asFloat();
    if (!line.sale || line.quantity == 0)
        return;
    line.vat = f("KDV_YUZDE").asFloat();
    line.priceIncludesVat = f("KDV_DHL_HRC").asBoolean();
    line.heldInCurrency = f("HESAP").asBoolean();
    line.currency = f("DVZ_SMG").asString();
    line.ownTotal = f("KPB_STR_TOP").asFloat();
    line.foreignTotal = f("DVZ_STR_TOP").asFloat();
    if (db::Field* discount = row.findField(QStringLiteral("FAT_ALTI_ISK_YUZDE")))
        line.footerDiscount = discount->asFloat();
    const std::optional<LineProfit> p = profitOf(line, qint64(f("STOKNO").asFloat()));
    if (!p)
        return;
    f("ALIS_MALIYET").setValue(p->purchase);
    f("SATIS_MALIYET").setValue(p->sale);
    f("KARTUTARI").setValue(p->profit);
    for (const char* name : {"ALIS_M_PARABIRIMI", "SATIS_M_PARABIRIMI", "KARPARABIRIMI"})
        f(name).setValue(p->currency);
}

std::vector<ProfitSubtotal> ProfitCalculator::profitSubtotals(db::Table& listed)
{
    struct Row {
        ProfitSubtotal totals;
        qint64 firstLine = 0;
    };
    std::vector<Row> rows;
    QHash<QString, std::size_t> bySymbol;
    auto rowOf = [&](const QString& symbol, qint64 line) -> Row& {
        auto it = bySymbol.constFind(symbol);
        if (it == bySymbol.cend()) {
            it = bySymbol.insert(symbol, rows.size());
            Row row;
            row.totals.hesap = symbol;
            row.firstLine = line;
            rows.push_back(std::move(row));
        }
        return rows[*it];
    };
    rowOf(settings_.ownSymbol, -1);
    if (listed.isActive()) {
        const db::SqlCondition where = listed.filterCondition();
        // The cards come with the lines (a key seek each); the footer discount from the invoice.
        const QString sql =
            QStringLiteral(
                "SELECT l.R, l.FAT_TURU, l.MIKTAR, l.KDV_YUZDE, l.KDV_DHL_HRC, l.HESAP, l.DVZ_SMG, l.KPB_STR_TOP, "
                "l.DVZ_STR_TOP, f.FAT_ALTI_ISK_YUZDE, s.AUTO_STOKNO, s.DOVIZFIYATLARINI_KULLAN, s.DOVIZ_PARASIMGE, "
                "s.FIYATLARA_KDV_DHL_HRC, s.DOVIZ_ALIS, s.KPB_ALIS, s.A_KDV, s.A_ISK "
                "FROM (SELECT rowid AS R, FAT_TURU, MIKTAR, KDV_YUZDE, KDV_DHL_HRC, HESAP, DVZ_SMG, KPB_STR_TOP, "
                "DVZ_STR_TOP, FATNO, STOKNO FROM %1 WHERE %2) l "
                "LEFT JOIN %3 s ON COALESCE(l.FAT_TURU, 0) <> 0 AND COALESCE(l.MIKTAR, 0) <> 0 "
                "AND s.AUTO_STOKNO = l.STOKNO "
                "LEFT JOIN %4 f ON s.AUTO_STOKNO IS NOT NULL AND f.AUTO_FATNO = l.FATNO")
                .arg(quoted(db::Database::tableNameOf(listed.tableName())), where.sql, quoted(stockTable_),
                     quoted(invoiceTable_));
        const auto rate = [this](const QString& s) { return sellingRate(s); };
        db::walkRows(listed.database(), sql, where.binds, [&](const db::RowReader& r) {
            ProfitLine line{r.boolean(1), r.number(2), r.number(3), r.boolean(4), r.boolean(5), r.text(6),
                            r.number(7),  r.number(8), r.number(9)};
            std::optional<ProfitCard> card;
            if (!r.isNull(10))
                card = ProfitCard{r.boolean(11), r.text(12), r.boolean(13), r.number(14),
                                  r.number(15),  r.number(16), r.number(17)};
            const std::optional<LineProfit> p = lineProfit(line, card, settings_, rate);
            if (!p) {
                rowOf(QString(), r.integer(0));
                return;
            }
            Row& row = rowOf(p->currency, r.integer(0));
            row.totals.alis += p->purchase * line.quantity;
            row.totals.satis += p->sale * line.quantity;
            row.firstLine = std::min(row.firstLine, r.integer(0));
        });
    }
    std::stable_sort(rows.begin() + 1, rows.end(),
                     [](const Row& a, const Row& b) { return a.firstLine < b.firstLine; });
    std::vector<ProfitSubtotal> result;
    result.reserve(rows.size());
    for (Row& row : rows) {
        settleProfitRow(row.totals);
        result.push_back(std::move(row.totals));
    }
    return result;
}

void writeProfitSubtotals(db::Table& rfh_tmp, const std::vector<ProfitSubtotal>& rows)
{
    if (!rfh_tmp.isActive())
        rfh_tmp.open();
    rfh_tmp.emptyTable();
    rfh_tmp.refresh();
    for (const ProfitSubtotal& r : rows) {
        rfh_tmp.append();
        rfh_tmp.fieldByName(QStringLiteral("HESAP")).setValue(r.hesap);
        rfh_tmp.fieldByName(QStringLiteral("ALIS_TUTARLARI_TOPLAMI")).setValue(r.alis);
        rfh_tmp.fieldByName(QStringLiteral("SATIS_TUTARLARI_TOPLAMI")).setValue(r.satis);
        rfh_tmp.fieldByName(QStringLiteral("ALIS_KPB_KARSILIGI")).setValue(0.0);
        rfh_tmp.fieldByName(QStringLiteral("SATIS_KPB_KARSILIGI")).setValue(0.0);
        rfh_tmp.fieldByName(QStringLiteral("NUMBER1")).setValue(r.amount);
        rfh_tmp.fieldByName(QStringLiteral("ALPHA1")).setValue(r.word);
        rfh_tmp.post();
    }
    rfh_tmp.first();
}

} // namespace invoices
