// Rules of the stock cards (stok) that the movements and balances depend on: rights, defaults,
// the derived remaining quantities, the change moment, the foreign-price check, the code counter,
// the copies of card texts on movements and balance rows, and the delete refusal.

#include "stock/grouped_movements.h"
#include "core/rule_context.h"
#include "stock/rule_context.h"
#include "stock/rules.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <array>
#include <bitset>
#include <span>
#include <vector>
#include <memory>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/percent_range.h"
#include "core/settings/auto_code_engine.h"
#include "db/errors.h"
#include "db/kept_fields.h"
#include "db/query.h"
#include "db/read_stamp.h"
#include "db/row_walk.h"
#include "db/transaction.h"
#include "platform/local_clock.h"
#include "stock/balance_moves.h"
#include "stock/card_currency_check.h"
#include "stock/card_post_notices.h"
#include "stock/card_view.h"
#include "stock/field_names.h"
#include "stock/permissions.h"
#include "stock/quantity.h"
#include "stock/record_changed.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

using platform::FlagGuard;

[[noreturn]] void refuse(const QString& title, const QString& text)
{
    ui::messages().warning(title, text);
    db::abort();
}

// The card texts copied onto its movements and balance rows.
constexpr std::array<const char*, 8> kCopied = {"CINSI", "STOKKODU", "OZKOD1", "OZKOD2",
                                                "GRUBU", "BIRIMI",   "BIRIM2", "BIRIM3"};

struct CardMemory {
    std::array<QString, kCopied.size()> copied;
    bool inserting = false; // the post under way writes a new card
};

// The change moment (DATE1, TIME1) moves when the clock has passed it.
bool stampDue(const QDate& stamped, const QTime& time, const platform::LocalMoment& now)
{
    return !stamped.isValid() || now.date > stamped || (now.date == stamped && now.time > time);
}

// The prices and discounts a card's post writes as zero when blank.
constexpr std::array<const char*, 12> kZeroWhenBlank = {
    "KPB_ALIS",      "KPB_SATIS_1",   "KPB_SATIS_2",   "KPB_SATIS_3",   "KPB_SATIS_4", "DOVIZ_ALIS",
    "DOVIZ_SATIS_1", "DOVIZ_SATIS_2", "DOVIZ_SATIS_3", "DOVIZ_SATIS_4", "A_ISK",       "S_ISK"};

// What a card's post mends on the record before it writes, or refuses: blank prices and discounts
// to zero, the early-warning days (NUMBER2 with LOGICAL2) to at least one, a quote in the name to a
// space, and the refusal of a foreign-price card whose currency symbol will not do. Read only: the
// post makes the mends, and the totals written beside the views go only on a card without any.
struct CardMends {
    std::bitset<kZeroWhenBlank.size()> blank; // by kZeroWhenBlank's order
    bool earlyDays = false;
    bool quoteInName = false;
    QString refusal;

    bool any() const { return blank.any() || earlyDays || quoteInName || !refusal.isEmpty(); }
};

CardMends cardMends(const db::DataSet& card)
{
    CardMends mends;
    for (std::size_t i = 0; i < kZeroWhenBlank.size(); ++i)
        mends.blank[i] = card.fieldByName(kZeroWhenBlank[i]).isNull();
    mends.earlyDays = card.fieldByName(fields::kEarlyExpiryWarning).asBoolean()
        && card.fieldByName(fields::kEarlyExpiryDays).asFloat() < 1.0;
    mends.quoteInName = card.fieldByName("CINSI").asString().contains(QLatin1Char('\''));
    // The symbol matters only to a card that uses foreign prices.
    const bool foreignPrices = card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean();
    mends.refusal =
        cardCurrencyRefusal(foreignPrices, foreignPrices ? card.fieldByName("DOVIZ_PARASIMGE").asString() : QString());
    return mends;
}

// The card row last written beside its view with nothing to mend, and the card table's stamp
// after that write: while the stamp is current (inside one transaction, no other write of the
// cards since), the row is as it was checked, with totals written that are never blank.
struct CheckedCard {
    db::ReadStamp stamp;
    qint64 rowid = 0;
};

CheckedCard& checkedCard()
{
    thread_local CheckedCard card;
    return card;
}

const QString& cardTable()
{
    static const QString name = QStringLiteral("stok");
    return name;
}

// What a card's post tells the other views and the card form, after the write.
void cardWritten(core::TData& data)
{
    if (data.stok_2().isActive() && !data.stok_2().isEditing() && !isSet(stok_excelden_aktariliyor))
        data.stok_2().refreshLater();
    if (StockCardView* view = stockCardView())
        view->cardPosted();
}

std::array<QString, kCopied.size()> copiedTexts(const db::Table& card)
{
    std::array<QString, kCopied.size()> texts;
    for (std::size_t i = 0; i < kCopied.size(); ++i)
        texts[i] = card.fieldByName(kCopied[i]).asString();
    return texts;
}

void zeroIfBlank(db::Field& f)
{
    if (f.isNull())
        f.setAsFloat(0.0);
}

void zeroIfBlank(db::Table& t, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        zeroIfBlank(t.fieldByName(name));
}

// Rewrites the card's texts on all its movements and balance rows: one statement per table, both
// in one transaction.
void rewriteCopies(core::TData& data, const db::Table& card)
{
    const double stockNo = card.fieldByName("AUTO_STOKNO").asFloat();
    db::Transaction transaction(card.database());
    db::Query movements(card.database(),
                        QStringLiteral("UPDATE s_hrkt SET STOKKODU = ?, STOK_OZELKOD1 = ?, STOK_OZELKOD2 = ?, "
                                       "STOKGRUBU = ?, STOKCINSI = ?, BIRIM = ?, BIRIM2 = ? WHERE STOKNO = ?"));
    const auto text = [&](const char* name) {
        const QString s = card.fieldByName(name).asString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    };
    for (const char* name : {"STOKKODU", "OZKOD1", "OZKOD2", "GRUBU", "CINSI", "BIRIMI", "BIRIM2"})
        movements.addBindValue(text(name));
    movements.addBindValue(stockNo);
    movements.exec();
    db::Query rows(card.database(),
                   QStringLiteral("UPDATE sh_bky SET STOKKODU = ?, GRUBU = ?, CINSI = ?, "
                                  "BIRIMI = ?, BIRIM2 = ?, BIRIM3 = ? WHERE STOKNO = ?"));
    for (const char* name : {"STOKKODU", "GRUBU", "CINSI", "BIRIMI", "BIRIM2", "BIRIM3"})
        rows.addBindValue(text(name));
    rows.addBindValue(stockNo);
    rows.exec();
    transaction.commit();
    for (db::Table* view : {&data.s_hrkt(), &data.s_hrkt_2(), &data.s_hrkt_3(), &data.sh_bky()})
        if (view->isActive() && !view->isEditing())
            view->refresh();
}

bool hasMovements(const db::Table& card)
{
    db::Query q(card.database(), QStringLiteral("SELECT 1 FROM s_hrkt WHERE STOKNO = ? LIMIT 1"));
    q.addBindValue(card.fieldByName("AUTO_STOKNO").asFloat());
    q.open();
    return !q.isEmpty();
}

} // namespace

void installCardRules(core::TData& data)
{
    auto memory = std::make_shared<CardMemory>();
    db::Table& card = data.stok();
    card.beforeInsert = [](db::Table&) {
        requireStockRight(StockRight::AddCard);
        if (ruleContext().stockList && !ruleContext().cardForm && !core::ruleContext().branchTransfer) {
            ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("Bu ekrandan yeni stok eklenemez"));
            db::abort();
        }
    };
    card.afterInsert = [&data](db::Table& t) {
        zeroIfBlank(t,
                    {"A_ISK",
                     "S_ISK",
                     "DEV_MIKTAR",
                     "HRKT_GIREN",
                     "HRKT_CIKAN",
                     "KALAN_MIKTAR",
                     "BIRIM2_DEV_MIKTAR",
                     "BIRIM2_HRKT_GIREN",
                     "BIRIM2_HRKT_CIKAN",
                     "BIRIM2_KALAN_MIKTAR",
                     "KPB_ALIS",
                     "KPB_SATIS_1",
                     "KPB_SATIS_2",
                     "KPB_SATIS_3",
                     "KPB_SATIS_4",
                     "DOVIZ_ALIS",
                     "DOVIZ_SATIS_1",
                     "DOVIZ_SATIS_2",
                     "DOVIZ_SATIS_3",
                     "DOVIZ_SATIS_4"});
        t.fieldByName(fields::kProduced).setAsBoolean(false);
        t.fieldByName("FIYATLARA_KDV_DHL_HRC").setAsBoolean(true);
        {
            const FlagGuard settingCurrencyControls(doviz_gorunumu_ayarlaniyor);
            t.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(false);
        }
        for (const char* name : {"SONKULLANMATARIH_UYARISI", "LIMITSINIRLARI_UYARISI", "EKSIYEDUSME_UYARISI"})
            t.fieldByName(name).setAsBoolean(false);
        db::Table& settings = data.i_ayar();
        if (settings.isActive() && !settings.isEmpty()) {
            if (!settings.fieldByName("F_STANDARTKDV").isNull()) {
                t.fieldByName("A_KDV").setAsFloat(settings.fieldByName("F_STANDARTKDV").asFloat());
                t.fieldByName("S_KDV").setAsFloat(settings.fieldByName("F_STANDARTKDV").asFloat());
            }
            t.fieldByName("FOTO_TRANSPARENT").setAsBoolean(settings.fieldByName("FOTO/LOGO_TRANSPARENT").asBoolean());
            t.fieldByName("FOTO_ORTALA_UZAT").setAsBoolean(settings.fieldByName("FOTO/LOGO_ORTALA_UZAT").asBoolean());
            core::takeOfferedCode(settings, core::CodeBlock::S, t.fieldByName("STOKKODU"));
        }
        if (StockCardView* view = stockCardView())
            view->cardInserted();
    };
    // The card's rates go onto invoice lines: each lies in 0–100 (a refused value keeps the field).
    const std::pair<const char*, QString> rates[] = {{"A_KDV", QStringLiteral("Alış Kdvsi %")},
                                                     {"S_KDV", QStringLiteral("Satış Kdvsi %")},
                                                     {"A_ISK", QStringLiteral("Alış Faturası İsk.%")},
                                                     {"S_ISK", QStringLiteral("Satış Faturası İsk.%")}};
    for (const auto& [name, caption] : rates)
        card.fieldByName(name).onValidate = [caption](db::Field& f) { core::refusePercentOutOfRange(f, caption); };
    card.beforeEdit = [memory](db::Table& t) {
        if (!t.permits(db::Write::Edit))
            requireStockRight(StockRight::EditCard);
        memory->copied = copiedTexts(t);
        rememberCardGeneralInformation(t);
    };
    card.beforePost = [&data, memory](db::Table& t) {
        const bool inserting = t.state() == db::DataSetState::Insert;
        memory->inserting = inserting;
        if (!isSet(stok_kullanici_damgasiz))
            t.fieldByName(inserting ? fields::kCardSavedBy : fields::kCardChangedBy)
                .setAsString(platform::appState().value(core::kullanici_adi));
        const platform::LocalMoment moment = platform::localNow();
        const QDate today = moment.date;
        const QTime now = moment.time;
        db::Field& date = t.fieldByName(fields::kCardPostedOn);
        db::Field& time = t.fieldByName(fields::kCardPostedAt);
        if (stampDue(date.asDate(), time.asTime(), moment)) {
            // The stamp keeps whole seconds: a post within the second already stamped leaves it as it is.
            setUnlessHeld(date, QVariant(today));
            setUnlessHeld(time, QVariant(now));
        }
        db::Field& carried = t.fieldByName("DEV_MIKTAR");
        db::Field& in = t.fieldByName("HRKT_GIREN");
        db::Field& out = t.fieldByName("HRKT_CIKAN");
        db::Field& carried2 = t.fieldByName("BIRIM2_DEV_MIKTAR");
        db::Field& in2 = t.fieldByName("BIRIM2_HRKT_GIREN");
        db::Field& out2 = t.fieldByName("BIRIM2_HRKT_CIKAN");
        for (db::Field* f : {&carried, &in, &out, &carried2, &in2, &out2})
            zeroIfBlank(*f);
        const CardMends mends = cardMends(t);
        for (std::size_t i = 0; i < kZeroWhenBlank.size(); ++i)
            if (mends.blank[i])
                t.fieldByName(kZeroWhenBlank[i]).setAsFloat(0.0);
        setNumberUnlessHeld(t.fieldByName("KALAN_MIKTAR"),
                            remainingQuantity(carried.asFloat(), in.asFloat(), out.asFloat()));
        setNumberUnlessHeld(t.fieldByName("BIRIM2_KALAN_MIKTAR"),
                            remainingQuantity(carried2.asFloat(), in2.asFloat(), out2.asFloat()));
        if (mends.earlyDays)
            t.fieldByName(fields::kEarlyExpiryDays).setAsFloat(1.0);
        if (mends.quoteInName)
            t.fieldByName("CINSI").setAsString(
                t.fieldByName("CINSI").asString().replace(QLatin1Char('\''), QLatin1Char(' ')));
        if (!mends.refusal.isEmpty()) {
            ui::messages().warning(QStringLiteral("Uyarı"), mends.refusal);
            if (StockCardView* view = stockCardView())
                view->focusCurrencySymbol();
            db::abort();
        }
        cardPostNotices(t, today);
        cardRecordChangedCheck(t);
        if (inserting)
            core::raiseCodeNumber(data.i_ayar(), core::CodeBlock::S);
    };
    card.afterPost = [&data, memory](db::Table& t) {
        cardWritten(data);
        const auto now = copiedTexts(t);
        // A new card has no movements or balance rows to carry its texts yet.
        if (now != memory->copied && !memory->inserting)
            rewriteCopies(data, t);
        memory->copied = now;
        if (!ruleContext().cardForm)
            return;
        // A barcode typed on the card's barcode grid goes with the card.
        if (data.s_barkod().isEditing())
            data.s_barkod().post();
        if (ruleContext().newCardForFinder)
            ruleContext().newCardForFinder(t.fieldByName("AUTO_STOKNO").asInteger());
    };
    card.afterCancel = [](db::Table&) {
        if (StockCardView* view = stockCardView())
            view->cardCancelled();
    };
    card.afterScroll = [](db::Table&) {
        if (StockCardView* view = stockCardView())
            view->cardScrolled();
    };
    // A price or discount emptied on the card is 0 at once, as the post would write it.
    for (const char* name : kZeroWhenBlank)
        card.fieldByName(name).onChange = [](db::Field& f) { zeroIfBlank(f); };
    // A carried-over quantity typed on the card shows its remaining quantity at once.
    card.fieldByName("DEV_MIKTAR").onChange = [](db::Field& f) {
        db::DataSet& t = f.dataSet();
        db::Field& carried = t.fieldByName("DEV_MIKTAR");
        db::Field& in = t.fieldByName("HRKT_GIREN");
        db::Field& out = t.fieldByName("HRKT_CIKAN");
        for (db::Field* blank : {&carried, &in, &out})
            zeroIfBlank(*blank);
        setNumberUnlessHeld(t.fieldByName("KALAN_MIKTAR"),
                            remainingQuantity(carried.asFloat(), in.asFloat(), out.asFloat()));
    };
    card.fieldByName(fields::kProduced).onChange = [](db::Field&) {
        if (StockCardView* view = stockCardView())
            view->productionChanged();
    };
    card.beforeDelete = [](db::Table& t) {
        requireStockRight(StockRight::DeleteCard);
        if (hasMovements(t))
            refuse(QStringLiteral("Dikkat"),
                   QStringLiteral("Bu Stoğa Ait Hareketler Var!\rStoğu Silmek "
                                  "İstiyorsanız, Önce Hareketlerini Silmelisiniz."));
        if (ui::messages().question(QStringLiteral("Onayla"),
                                    QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            db::abort();
        // The card's balance rows and barcodes go with it, in one transaction.
        const double stockNo = t.fieldByName("AUTO_STOKNO").asFloat();
        db::Transaction transaction(t.database());
        for (const char* sql :
             {"DELETE FROM sh_bky WHERE STOKNO = ?", "DELETE FROM s_barkod WHERE BARKOD_STOKNO = ?"}) {
            db::Query q(t.database(), QLatin1String(sql));
            q.addBindValue(stockNo);
            q.exec();
        }
        transaction.commit();
    };
    card.afterDelete = [&data](db::Table&) {
        for (db::Table* view : {&data.stok_2(), &data.sh_bky(), &data.s_barkod()})
            if (view->isActive() && !view->isEditing())
                view->refresh();
        if (StockCardView* view = stockCardView())
            view->cardDeleted();
    };
}

bool writeCardTotalsBeside(core::TData& data, double stockNo, const CardTotals& t)
{
    db::Table& card = data.stok();
    // The card's fields this write reads and writes, in the order of the names.
    enum Column { StockNo, ForeignPrices, PostedOn, PostedAt, In, Out, Carried, In2, Out2, Carried2, Left, Left2 };
    thread_local db::KeptFields<12> kept({"AUTO_STOKNO", "DOVIZFIYATLARINI_KULLAN", fields::kCardPostedOn,
                                          fields::kCardPostedAt, "HRKT_GIREN", "HRKT_CIKAN", "DEV_MIKTAR",
                                          "BIRIM2_HRKT_GIREN", "BIRIM2_HRKT_CIKAN", "BIRIM2_DEV_MIKTAR",
                                          "KALAN_MIKTAR", "BIRIM2_KALAN_MIKTAR"});
    const auto field = [&](std::size_t index) -> db::Field& { return kept.field(card, index); };
    card.refreshRecord();
    const db::Bookmark row = card.bookmark();
    if (!row || field(StockNo).asFloat() != stockNo)
        return false;
    // The card's own post has something to mend or refuse: it goes through the post. A run of
    // moves of one card checks it once (a card with foreign prices every time: its currency's
    // check reads the currencies, which the cards' stamp does not follow).
    const db::Database& database = card.database();
    CheckedCard& checked = checkedCard();
    const bool checkedBefore = checked.rowid == row.rowid && checked.stamp.isCurrent(database)
        && !field(ForeignPrices).asBoolean();
    checked = {};
    if (!checkedBefore && cardMends(card).any())
        return false;
    // The change moment to the whole second, as the card keeps it: within the second already
    // stamped it stays as it is.
    const platform::LocalMoment moment = platform::localNow();
    const platform::LocalMoment second{moment.date,
                                       QTime(moment.time.hour(), moment.time.minute(), moment.time.second())};
    db::Field& date = field(PostedOn);
    db::Field& time = field(PostedAt);
    const bool stamp = stampDue(date.asDate(), time.asTime(), second);
    const std::pair<const db::Field*, QVariant> written[] = {
        {&field(In), t.in},
        {&field(Out), t.out},
        {&field(Carried), t.carried},
        {&field(In2), t.in2},
        {&field(Out2), t.out2},
        {&field(Carried2), t.carried2},
        {&field(Left), remainingQuantity(t.carried, t.in, t.out)},
        {&field(Left2), remainingQuantity(t.carried2, t.in2, t.out2)},
        {&date, second.date},
        {&time, second.time},
    };
    static const QString totals = QStringLiteral(
        "UPDATE stok SET HRKT_GIREN = ?, HRKT_CIKAN = ?, DEV_MIKTAR = ?, BIRIM2_HRKT_GIREN = ?, "
        "BIRIM2_HRKT_CIKAN = ?, BIRIM2_DEV_MIKTAR = ?, KALAN_MIKTAR = ?, BIRIM2_KALAN_MIKTAR = ? WHERE rowid = ?");
    static const QString totalsAndMoment = QStringLiteral(
        "UPDATE stok SET HRKT_GIREN = ?, HRKT_CIKAN = ?, DEV_MIKTAR = ?, BIRIM2_HRKT_GIREN = ?, "
        "BIRIM2_HRKT_CIKAN = ?, BIRIM2_DEV_MIKTAR = ?, KALAN_MIKTAR = ?, BIRIM2_KALAN_MIKTAR = ?, DATE1 = ?, "
        "TIME1 = ? WHERE rowid = ?");
    // The card was read inside this post's level, which no one else can write into.
    const db::ReadStamp beforeWrite = db::ReadStamp::of(database, cardTable());
    db::updateRowBeside(card, stamp ? totalsAndMoment : totals, row.rowid,
                        stamp ? std::span(written) : std::span(written).first(std::size(written) - 2));
    checked = {beforeWrite.afterOneWrite(), row.rowid};
    // What the rest of the post and its after-post rules do for a program's edit of the totals.
    cardPostNotices(card, moment.date);
    cardWritten(data);
    return true;
}

void installStockRules(core::TData& data, core::TData2& data2)
{
    installCardRules(data);
    installCodeTableRules(data);
    installBarcodeRules(data);
    installMovementRules(data);
    installBalanceRules(data);
    installGroupedMovementRules(data2);
}

} // namespace stock
