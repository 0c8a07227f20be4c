// Rules of the stock movements (s_hrkt): defaults, amounts and counter-values on field changes,
// the rates of a movement, the origin guard, the checks and completion of a post, and the
// recompute of the balances after every post and delete.

#include "stock/rules.h"

#include <QDate>
#include <QTime>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/money_rounding.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/rule_context.h"
#include "core/settings/auto_code_engine.h"
#include "core/settings/company_settings.h"
#include "db/errors.h"
#include "db/row_walk.h"
#include "db/transaction.h"
#include "platform/local_clock.h"
#include "stock/balancing.h"
#include "stock/counter_value.h"
#include "stock/field_names.h"
#include "stock/movement_memory.h"
#include "stock/permissions.h"
#include "stock/recompute.h"
#include "stock/record_changed.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

using platform::FlagGuard;

[[noreturn]] void refuse(const QString& title, const QString& text, ui::Icon icon)
{
    ui::messages().show({title, text, icon, ui::Buttons::Ok});
    db::abort();
}

// Rows written by documents are read-only on the movement form.
void originGuard(const db::Table& t)
{
    if (!ruleContext().movementForm)
        return;
    const QString origin = t.fieldByName("ISLENDIGI_YER").asString();
    QString from, section;
    if (origin == QStringLiteral("F")) {
        from = QStringLiteral("Faturadan");
        section = QStringLiteral("Fatura Bölümünden");
    } else if (origin == QStringLiteral("T")) {
        from = QStringLiteral("Taksitten");
        section = QStringLiteral("Taksit Bölümünden");
    } else if (origin == QStringLiteral("U") || origin == QStringLiteral("Ü")) {
        from = QStringLiteral("Üretimden");
        section = QStringLiteral("Üretim Bölümünden");
    } else {
        return;
    }
    refuse(QStringLiteral("Bilgi"),
           QStringLiteral("Bu Hareket %1 İşlenmiştir.\r\rVerilerde Tutarsızlık Olmaması İçin Düzenleme ve \r"
                          "Silme İşleminizi %2 Yapmalısınız.")
               .arg(from, section),
           ui::Icon::Information);
}

void ensureEditing(db::Table& t)
{
    if (t.isEditing())
        return;
    db::WritePermit program(t, db::Write::Edit);
    t.edit();
}

// The balance share of the movement as stored (the values read when its edit began) or as it is now.
BalanceShare storedShare(const db::Table& t)
{
    return movementShare(t.fieldByName("TUTAR_TUR").oldValue().toBool(), t.fieldByName("MIKTAR").oldValue().toDouble(),
                         t.fieldByName("BIRIM2_MIKTARI").oldValue().toDouble(),
                         t.fieldByName("KPB_TUTARI").oldValue().toDouble());
}

BalanceShare currentShare(const db::Table& t)
{
    return movementShare(t.fieldByName("TUTAR_TUR").asBoolean(), t.fieldByName("MIKTAR").asFloat(),
                         t.fieldByName("BIRIM2_MIKTARI").asFloat(), t.fieldByName("KPB_TUTARI").asFloat());
}

Variant storedVariant(const db::Table& t)
{
    auto text = [&t](const char* name) { return t.fieldByName(name).oldValue().toString(); };
    return {text("DEPONO"), text("PARTINO"), text("RENK"), text("RENKKODU"), text("BEDENNO")};
}

// What a movement held in its variant's balance before this post or delete.
struct StoredShare {
    bool stored = false;
    double stockNo = 0.0;
    Variant variant;
    BalanceShare share;
};

std::optional<double> optionalFloat(const db::Field& f)
{
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

// The other views on the movements re-read when they are next used (a post costs nothing for
// views no one reads again).
void refreshOtherViews(core::TData& data)
{
    for (db::Table* view : {&data.s_hrkt_2(), &data.s_hrkt_3()})
        if (view->isActive() && !view->isEditing())
            view->refreshLater();
}

// The fields of a view that the post rules of a movement read and write, found by name once for
// the view's field list and taken again by pointer while that list stands: a post goes through
// some sixty of them, several more than once.
struct MovementFields {
    std::uint64_t generation = 0;
    db::Field *ISLEM, *KPB_FIYATI, *DVZ_FIYATI, *DVZ_SIMGESI, *DVZ_ALIS, *DVZ_SATIS, *MIKTAR, *KPB_TUTARI,
        *DVZ_TUTARI, *HESAP, *ISL_TUR, *ISL_TRH, *ISL_SAAT, *TUTAR_TUR, *H_TUTARI, *H_PARASIMGE, *STOKNO,
        *STOKKODU, *STOKCINSI, *STOK_OZELKOD1, *STOK_OZELKOD2, *STOKGRUBU, *BIRIM, *BIRIM2, *STOK_KPB_ALIS,
        *STOK_DVZ_ALIS, *STOK_ALIS_BIRIMI, *HRKT_KODU, *savedBy, *changedBy;

    const MovementFields& of(const db::Table& t)
    {
        if (generation == t.fieldsGeneration()) [[likely]]
            return *this;
        const auto f = [&t](const char* name) { return &t.fieldByName(name); };
        ISLEM = f("ISLEM");
        KPB_FIYATI = f("KPB_FIYATI");
        DVZ_FIYATI = f("DVZ_FIYATI");
        DVZ_SIMGESI = f("DVZ_SIMGESI");
        DVZ_ALIS = f("DVZ_ALIS");
        DVZ_SATIS = f("DVZ_SATIS");
        MIKTAR = f("MIKTAR");
        KPB_TUTARI = f("KPB_TUTARI");
        DVZ_TUTARI = f("DVZ_TUTARI");
        HESAP = f("HESAP");
        ISL_TUR = f("ISL_TUR");
        ISL_TRH = f("ISL_TRH");
        ISL_SAAT = f("ISL_SAAT");
        TUTAR_TUR = f("TUTAR_TUR");
        H_TUTARI = f("H_TUTARI");
        H_PARASIMGE = f("H_PARASIMGE");
        STOKNO = f("STOKNO");
        STOKKODU = f("STOKKODU");
        STOKCINSI = f("STOKCINSI");
        STOK_OZELKOD1 = f("STOK_OZELKOD1");
        STOK_OZELKOD2 = f("STOK_OZELKOD2");
        STOKGRUBU = f("STOKGRUBU");
        BIRIM = f("BIRIM");
        BIRIM2 = f("BIRIM2");
        STOK_KPB_ALIS = f("STOK_KPB_ALIS");
        STOK_DVZ_ALIS = f("STOK_DVZ_ALIS");
        STOK_ALIS_BIRIMI = f("STOK_ALIS_BIRIMI");
        HRKT_KODU = f("HRKT_KODU");
        savedBy = f(fields::kMovementSavedBy);
        changedBy = f(fields::kMovementChangedBy);
        generation = t.fieldsGeneration();
        return *this;
    }
};

// The card's fields that a movement's rules copy.
struct CardFields {
    std::uint64_t generation = 0;
    db::Field *AUTO_STOKNO, *STOKKODU, *CINSI, *OZKOD1, *OZKOD2, *GRUBU, *BIRIMI, *BIRIM2, *KPB_ALIS, *DOVIZ_ALIS,
        *DOVIZ_PARASIMGE, *DOVIZFIYATLARINI_KULLAN;

    const CardFields& of(const db::Table& t)
    {
        if (generation == t.fieldsGeneration()) [[likely]]
            return *this;
        const auto f = [&t](const char* name) { return &t.fieldByName(name); };
        AUTO_STOKNO = f("AUTO_STOKNO");
        STOKKODU = f("STOKKODU");
        CINSI = f("CINSI");
        OZKOD1 = f("OZKOD1");
        OZKOD2 = f("OZKOD2");
        GRUBU = f("GRUBU");
        BIRIMI = f("BIRIMI");
        BIRIM2 = f("BIRIM2");
        KPB_ALIS = f("KPB_ALIS");
        DOVIZ_ALIS = f("DOVIZ_ALIS");
        DOVIZ_PARASIMGE = f("DOVIZ_PARASIMGE");
        DOVIZFIYATLARINI_KULLAN = f("DOVIZFIYATLARINI_KULLAN");
        generation = t.fieldsGeneration();
        return *this;
    }
};

class MovementRules : public std::enable_shared_from_this<MovementRules> {
public:
    explicit MovementRules(core::TData& data) : data_(data) { }

    // sh_karsilik_tutarini_hesapla
    void counterValue(db::Table& t)
    {
        ensureEditing(t);
        const MovementFields& f = movementFields_.of(t);
        CounterValueInput in;
        in.ownPriceLeads = f.ISLEM->asBoolean();
        in.kpbFiyati = optionalFloat(*f.KPB_FIYATI);
        in.dvzFiyati = optionalFloat(*f.DVZ_FIYATI);
        in.knownCurrency = accounts::isKnownCurrency(f.DVZ_SIMGESI->asString());
        in.dvzAlis = f.DVZ_ALIS->asFloat();
        in.dvzSatis = f.DVZ_SATIS->asFloat();
        const CounterValue result = stock::counterValue(in);
        (result.writesForeign ? f.DVZ_FIYATI : f.KPB_FIYATI)->setAsFloat(result.price);
    }

    // sh_bu_harekete_ait_dovizkuru_ILE_islem_ani_gecerli_dovizkuru_kontrolu
    void ratesOfMovement(db::Table& t)
    {
        if (isSet(kur_aramasini_durdur))
            return;
        const QString symbol = t.fieldByName("DVZ_SIMGESI").asString();
        const db::Field& date = t.fieldByName("ISL_TRH");
        const db::Field& time = t.fieldByName("ISL_SAAT");
        ensureEditing(t);
        if (accounts::isKnownCurrency(symbol) && !date.isNull() && !time.isNull()) {
            if (symbol != memory_.dvzSimgesi) {
                FlagGuard quiet(kur_gosterimini_durdur);
                const core::ExchangeRates rates =
                    core::rateOfTheMoment(t.database().handle(), symbol, date.asDate(), time.asTime());
                platform::appState().setFlag(kur_gosterimini_durdur, false);
                setRates(t, rates.buying, rates.selling);
            } else {
                setRates(t, memory_.dvzAlis, memory_.dvzSatis);
            }
        } else {
            setRates(t, 0.0, 0.0);
        }
        counterValue(t);
    }

    // The handlers hold the rules: they live as long as the view keeps its handlers.
    void install()
    {
        db::Table& t = data_.s_hrkt();
        auto self = shared_from_this();
        t.beforeInsert = [self](db::Table& t) { self->beforeInsert(t); };
        t.afterInsert = [self](db::Table& t) { self->afterInsert(t); };
        t.beforeEdit = [self](db::Table& t) { self->beforeEdit(t); };
        t.beforePost = [self](db::Table& t) { self->beforePost(t); };
        t.afterPost = [self](db::Table& t) { self->afterPost(t); };
        t.beforeDelete = [self](db::Table& t) { self->beforeDelete(t); };
        t.afterDelete = [self](db::Table&) { self->afterDelete(); };

        t.fieldByName("KPB_FIYATI").onChange = [self](db::Field& f) { self->amounts(f, true, false); };
        t.fieldByName("DVZ_FIYATI").onChange = [self](db::Field& f) { self->amounts(f, false, true); };
        t.fieldByName("MIKTAR").onChange = [self](db::Field& f) { self->amounts(f, true, true); };
        for (const char* name : {"DVZ_SIMGESI", "ISL_TRH", "ISL_SAAT"})
            t.fieldByName(name).onChange = [self](db::Field& f) { self->ratesOfMovement(table(f)); };
        t.fieldByName("DVZ_ALIS").onChange = [self](db::Field& f) { self->typedRate(f, true); };
        t.fieldByName("DVZ_SATIS").onChange = [self](db::Field& f) { self->typedRate(f, false); };
        // What every new movement starts with, whatever the clock and the card: an exit of one,
        // paid in cash, its amounts 0 (what the quantity's handler would write with no price yet)
        // and no rates. afterInsert writes what depends on the clock and the card.
        t.setNewRecordDefaults({{"TUTAR_TUR", true},
                                {"ISL_TUR", QStringLiteral("Nakit")},
                                {"ISLEM", true},
                                {"MIKTAR", 1.0},
                                {"KPB_TUTARI", 0.0},
                                {"DVZ_TUTARI", 0.0},
                                {"BIRIM2_MIKTARI", 0.0},
                                {fields::kMovementCollected, false},
                                {"DVZ_ALIS", 0.0},
                                {"DVZ_SATIS", 0.0},
                                {"HESAP", false}});
    }

private:
    static db::Table& table(db::Field& f) { return static_cast<db::Table&>(f.dataSet()); }

    void setRates(db::Table& t, double buying, double selling)
    {
        t.fieldByName("DVZ_ALIS").setAsFloat(buying);
        t.fieldByName("DVZ_SATIS").setAsFloat(selling);
    }

    void amounts(db::Field& f, bool own, bool foreign)
    {
        db::Table& t = table(f);
        if (f.isNull())
            f.setAsFloat(0.0); // runs this handler again with the value 0
        writeAmounts(t, own, foreign);
    }

    // KPB_TUTARI and DVZ_TUTARI from the quantity and the prices, each stored as it shows, at the
    // decimals the company keeps its currency at; the prices keep their precision. A value held
    // is not written again.
    void writeAmounts(db::Table& t, bool own, bool foreign)
    {
        const core::MoneyDecimals decimals = core::moneyDecimals(data_.i_ayar());
        const MovementFields& f = movementFields_.of(t);
        const double quantity = f.MIKTAR->asFloat();
        if (own)
            setNumberUnlessHeld(*f.KPB_TUTARI, core::roundedMoney(quantity * f.KPB_FIYATI->asFloat(), decimals.own));
        if (foreign)
            setNumberUnlessHeld(*f.DVZ_TUTARI,
                                core::roundedMoney(quantity * f.DVZ_FIYATI->asFloat(), decimals.foreign));
    }

    // A rate typed on the movement form replaces the remembered rate of the symbol the edit began
    // with, so it survives a later change of date or time.
    void typedRate(db::Field& f, bool buying)
    {
        db::Table& t = table(f);
        if (f.isNull())
            f.setAsFloat(0.0);
        if (ruleContext().movementForm && t.isEditing()
            && t.fieldByName("DVZ_SIMGESI").asString() == memory_.dvzSimgesi)
            (buying ? memory_.dvzAlis : memory_.dvzSatis) = f.asFloat();
        if (!isSet(karsilik_hesabini_durdur))
            counterValue(t);
    }

    void beforeInsert(const db::Table& t)
    {
        if (!t.permits(db::Write::Insert))
            requireStockRight(StockRight::AddMovement);
        memory_.clear();
    }

    void afterInsert(db::Table& t)
    {
        const MovementFields& f = movementFields_.of(t);
        const CardFields& card = cardFields_.of(data_.stok());
        {
            FlagGuard noCounterValue(karsilik_hesabini_durdur);
            FlagGuard noRates(kur_aramasini_durdur);
            const platform::LocalMoment now = platform::localNow(); // one read of the clock
            f.ISL_TRH->setAsDate(now.date);
            f.ISL_SAAT->setAsTime(now.time);
            // The card's texts are written only where they hold something (the new row is blank).
            const QString unit = card.BIRIMI->asString();
            setTextUnlessHeld(*f.BIRIM, unit);
            setTextUnlessHeld(*f.BIRIM2, card.BIRIM2->asString());
            f.STOK_KPB_ALIS->setAsFloat(card.KPB_ALIS->asFloat());
            f.STOK_DVZ_ALIS->setAsFloat(card.DOVIZ_ALIS->asFloat());
            setTextUnlessHeld(*f.STOK_ALIS_BIRIMI, unit);
        }
        core::takeOfferedCode(data_.i_ayar(), core::CodeBlock::SH, *f.HRKT_KODU);
        const QString symbol = card.DOVIZ_PARASIMGE->asString();
        if (card.DOVIZFIYATLARINI_KULLAN->asBoolean() && !symbol.isEmpty())
            f.DVZ_SIMGESI->setAsString(symbol);
    }

    void beforeEdit(db::Table& t)
    {
        if (!t.permits(db::Write::Edit))
            requireStockRight(StockRight::EditMovement);
        originGuard(t);
        memory_.key = t.fieldByName("AUTO_STOKHAREKETNO").asInteger();
        memory_.variant = variantOf(t);
        memory_.dvzSimgesi = t.fieldByName("DVZ_SIMGESI").asString();
        memory_.dvzAlis = t.fieldByName("DVZ_ALIS").asFloat();
        memory_.dvzSatis = t.fieldByName("DVZ_SATIS").asFloat();
        memory_.hParasimge = t.fieldByName("H_PARASIMGE").asString();
        memory_.tutarTurText =
            t.fieldByName("TUTAR_TUR").asBoolean() ? QStringLiteral("Çıkış") : QStringLiteral("Giriş");
        memory_.islTur = t.fieldByName("ISL_TUR").asString();
        memory_.islTrh = t.fieldByName("ISL_TRH").asDate();
        memory_.islSaat = t.fieldByName("ISL_SAAT").asTime();
        memory_.hTutari = t.fieldByName("H_TUTARI").asFloat();
        memory_.miktar = t.fieldByName("MIKTAR").asFloat();
        memory_.kpbFiyati = t.fieldByName("KPB_FIYATI").asFloat();
        memory_.dvzFiyati = t.fieldByName("DVZ_FIYATI").asFloat();
    }

    static void refusePost(const QString& text) { refuse(QStringLiteral("Uyarı"), text, ui::Icon::Warning); }

    void beforePost(db::Table& t)
    {
        const MovementFields& f = movementFields_.of(t);
        const QString symbol = f.DVZ_SIMGESI->asString();
        const bool known = accounts::isKnownCurrency(symbol);
        db::Field& foreignPrice = *f.DVZ_FIYATI;
        db::Field& heldInForeign = *f.HESAP;
        // 1-2: a foreign price or an amount held in foreign currency needs a known symbol.
        if (foreignPrice.asFloat() > 0.0 && !known)
            refusePost(symbol.isEmpty()
                           ? QStringLiteral("Döviz Simgesini Girmediniz! ")
                           : QStringLiteral("Belirttiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "));
        if (heldInForeign.asBoolean() && !known)
            refusePost(symbol.isEmpty()
                           ? QStringLiteral("Tutarın Döviz Hesabına İşlenebilmesi İçin Döviz Simgesini Giriniz! ")
                           : QStringLiteral("Tutarın Döviz Hesabına İşlenebilmesi İçin,\rDöviz Kayıtlarınızda "
                                            "Varolan Bir Döviz Simgesi Seçiniz! "));
        // 3-5
        if (f.ISL_TUR->isNull())
            refusePost(QStringLiteral("Hareketin İşlem Türünü Girmediniz! "));
        if (f.ISL_TRH->isNull())
            refusePost(QStringLiteral("Hareketin İşlem Tarihini Girmediniz! "));
        if (f.ISL_SAAT->isNull())
            refusePost(QStringLiteral("Hareketin İşlem Saatini Girmediniz! "));
        // 6: user stamp
        const bool inserting = t.state() == db::DataSetState::Insert;
        const QString user = platform::appState().value(core::kullanici_adi);
        setTextUnlessHeld(inserting ? *f.savedBy : *f.changedBy, user);
        // 7: completion, card copies and the counter-value. The empty fields are filled on every
        // post, whoever writes it: an emptied direction would be stored blank and counted as an
        // entry, an emptied ISLEM would let the foreign price overwrite the own price. The
        // counter-value is quiet while they are filled, so the filled rates do not start it early.
        {
            FlagGuard noCounterValue(karsilik_hesabini_durdur);
            FlagGuard noRates(kur_aramasini_durdur);
            const auto fill = [](db::Field* field, auto&& write) {
                if (field->isNull())
                    write(*field);
            };
            fill(f.ISLEM, [](db::Field& field) { field.setAsBoolean(true); });
            fill(f.HESAP, [](db::Field& field) { field.setAsBoolean(false); });
            fill(f.TUTAR_TUR, [](db::Field& field) { field.setAsBoolean(true); });
            fill(f.DVZ_ALIS, [](db::Field& field) { field.setAsFloat(0.0); });
            fill(f.DVZ_SATIS, [](db::Field& field) { field.setAsFloat(0.0); });
            fill(f.MIKTAR, [](db::Field& field) { field.setAsFloat(1.0); });
        }
        copyCard(t);
        platform::appState().setFlag(karsilik_hesabini_durdur, false);
        counterValue(t);
        // 8-9: amounts and the amount in the currency the movement is held in
        // (the price handlers have mostly written them already: a value held is not written again)
        writeAmounts(t, true, true);
        const bool foreign = heldInForeign.asBoolean();
        setNumberUnlessHeld(*f.H_TUTARI, (foreign ? f.DVZ_TUTARI : f.KPB_TUTARI)->asFloat());
        setTextUnlessHeld(*f.H_PARASIMGE, foreign ? symbol : accounts::ownCurrencySymbol());
        movementRecordChangedCheck(t, memory_);
        // 11: the movement code counter
        if (inserting)
            core::raiseCodeNumber(data_.i_ayar(), core::CodeBlock::SH);
        // What the stored row held: its balance moves by the difference after the write.
        stored_ = {};
        if (t.state() == db::DataSetState::Edit)
            stored_ = {true, f.STOKNO->oldValue().toDouble(), storedVariant(t), storedShare(t)};
    }

    // The card's texts on the movement, taken from the card of the movement's stock number.
    void copyCard(db::Table& t)
    {
        const MovementFields& f = movementFields_.of(t);
        const CardFields& card = cardFields_.of(data_.stok());
        if (card.AUTO_STOKNO->asFloat() != f.STOKNO->asFloat())
            return;
        setTextUnlessHeld(*f.STOKKODU, card.STOKKODU->asString());
        setTextUnlessHeld(*f.STOKCINSI, card.CINSI->asString());
        setTextUnlessHeld(*f.STOK_OZELKOD1, card.OZKOD1->asString());
        setTextUnlessHeld(*f.STOK_OZELKOD2, card.OZKOD2->asString());
        setTextUnlessHeld(*f.STOKGRUBU, card.GRUBU->asString());
    }

    void afterPost(db::Table& t)
    {
        OuterStockOperation operation(data_);
        // The memory's key and variant are emptied once the post is stored. A failure rolls the
        // post back and leaves the row in edit: the memory stays, so that the next post of the
        // same edit still recomputes the variant the row came from.
        struct ClearKey {
            MovementEditMemory& m;
            int failures = std::uncaught_exceptions();
            ~ClearKey()
            {
                if (std::uncaught_exceptions() == failures)
                    m.clearKeyAndVariant();
            }
        } clearKey{memory_};
        refreshViews();
        // The balance rows move by the difference of the old and the new movement (the full
        // recompute stays for the repair and the recompute commands): the new variant first,
        // then the variant the row came from.
        const StoredShare before = std::exchange(stored_, {});
        const double stockNo = t.fieldByName("STOKNO").asFloat();
        const Variant variant = variantOf(t);
        const BalanceShare now = currentShare(t);
        if (before.stored && before.stockNo == stockNo && before.variant == variant) {
            moveVariantBalance(data_, stockNo, variant, now - before.share);
            return;
        }
        moveVariantBalance(data_, stockNo, variant, now);
        if (before.stored)
            moveVariantBalance(data_, before.stockNo, before.variant, -before.share);
    }

    void beforeDelete(db::Table& t)
    {
        if (!t.permits(db::Write::Delete))
            requireStockRight(StockRight::DeleteMovement);
        originGuard(t);
        if (t.deletesAsking()
            && ui::messages().question(QStringLiteral("Onayla"),
                                       QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                       ui::Buttons::YesNoCancel)
                != ui::Answer::Yes)
            db::abort();
        const bool edited = memory_.key != 0 && memory_.key == t.fieldByName("AUTO_STOKHAREKETNO").asInteger();
        deleted_.variant = edited ? memory_.variant : variantOf(t);
        deleted_.stockNo = t.fieldByName("STOKNO").asFloat();
        deletedShare_ = t.state() == db::DataSetState::Edit ? storedShare(t) : currentShare(t);
    }

    void afterDelete()
    {
        OuterStockOperation operation(data_);
        refreshViews();
        moveVariantBalance(data_, deleted_.stockNo, deleted_.variant, -deletedShare_);
    }

    void refreshViews() { refreshOtherViews(data_); }

    core::TData& data_;
    MovementFields movementFields_;
    CardFields cardFields_;
    MovementEditMemory memory_;
    DeleteMemory deleted_;
    StoredShare stored_;
    BalanceShare deletedShare_;
};

} // namespace

bool deleteMovementBeside(core::TData& data, qint64 key)
{
    // The view's delete does more than the row's delete and the balance move back when it asks a
    // right, guards the movement form's rows or asks the question, when the view is in edit, runs
    // scroll handlers, or lists fewer rows than its master link (a filter or a range).
    db::Table& view = data.s_hrkt();
    if (!view.isActive() || view.state() != db::DataSetState::Browse || !view.permits(db::Write::Delete)
        || ruleContext().movementForm || view.beforeScroll || view.afterScroll || view.isFiltered()
        || view.hasRange())
        return false;
    // What the delete's rules read of the row, as the view reads it (a blank text, a null number 0).
    static const QString read = QStringLiteral("SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TUTAR_TUR, "
                                               "MIKTAR, BIRIM2_MIKTARI, KPB_TUTARI FROM s_hrkt WHERE rowid = ?");
    static const QString remove = QStringLiteral("DELETE FROM s_hrkt WHERE rowid = ?");
    bool found = false;
    double stockNo = 0;
    Variant variant;
    BalanceShare share;
    db::walkRows(view.database(), read, {key}, [&](const db::RowReader& row) {
        found = true;
        stockNo = row.number(0);
        variant = {row.text(1), row.text(2), row.text(3), row.text(4), row.text(5)};
        share = movementShare(!row.isNull(6) && row.integer(6) != 0, row.number(7), row.number(8), row.number(9));
    });
    if (!found)
        return true; // gone already: nothing to delete, as a locate of it finds nothing
    db::Transaction level(view.database(), db::Transaction::Kind::Joined);
    db::deleteRowBeside(view, remove, key);
    OuterStockOperation operation(data);
    refreshOtherViews(data);
    moveVariantBalance(data, stockNo, variant, -share);
    level.commit();
    return true;
}

void installMovementRules(core::TData& data)
{
    std::make_shared<MovementRules>(data)->install();
    // The branch transfer sends the movements of its date range.
    data.s_hrkt_wtransfer().setOnFilterRecord(
        [](db::Table& t) {
            if (!core::ruleContext().branchTransfer)
                return true;
            const QDate date = t.fieldByName("ISL_TRH").asDate();
            return core::ruleContext().transferFrom <= date && date <= core::ruleContext().transferTo;
        },
        {QStringLiteral("ISL_TRH")});
}

} // namespace stock
