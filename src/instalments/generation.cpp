/*
 * Creates the instalment rows of a plan, either replacing the existing ones or adding to them, and
 * looks for risky pairings of account and guarantor. A generation first checks rights and
 * parameters, then asks its questions, and writes only after that, inside one transaction. The
 * checks leave their results in members which the writing step uses, so the order of the steps is
 * fixed. Account balances are held back during the bulk writing and then moved once per currency
 * by the difference between the sums before and after. The risk check is separate: it reads the
 * plan and the accounts, and sets a filter on the second plan view.
 */
#include "instalments/generation.h"

#include <QLocale>
#include <cmath>
#include <map>
#include <optional>

#include "accounts/account_flags.h"
#include "accounts/balance_recompute.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "db/errors.h"
#include "db/filter.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "db/transaction.h"
#include "instalments/amounts.h"
#include "instalments/engine.h"
#include "instalments/fields.h"
#include "instalments/instalment_flags.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace instalments {

namespace {

using platform::FlagGuard;

// Thrown to leave a generation from deep inside its checks, carrying the input that should get the
// focus. `run` catches it, so it does not reach the callers.
struct Stop {
    GenerationFocus focus = GenerationFocus::None;
};

// Does not return, so a check that calls it needs no exit of its own and the code after it can
// rely on the condition being met.
[[noreturn]] void warn(const QString& title, const QString& text, GenerationFocus focus = GenerationFocus::None)
{
    ui::messages().warning(title, text);
    throw Stop{focus};
}

// Keeps an empty field apart from a zero, which the callers treat differently. A fraction is cut
// off, not rounded: 2.9 gives 2.
std::optional<int> wholeOrEmpty(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return static_cast<int>(f.asFloat());
}

// The tolerance grows with the amounts and does not fall below 0.000001. For totals near 1000 it
// is 0.001, so a difference of one hundredth still counts as unequal while floating-point noise
// does not.
bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// The debit and credit sums of the account movements of a plan's rows and payments, by the
// currency they count in: read before and after a generation, their difference is what the
// generation moved the account's balances by (only the plan's rows are read, never the account's
// other movements).
using SumsBySymbol = std::map<QString, accounts::MovementSums>;

// Returns an empty map for a plan without a number or without an account; the later difference
// then treats that side as zero.
SumsBySymbol planMovementSums(const db::Database& database, double planNo, double carino)
{
    SumsBySymbol sums;
    if (planNo <= 0 || carino <= 0)
        return sums;
    // TOTAL gives 0 where SUM would give NULL, so a currency with movements on one side only still
    // yields two numbers. Any TUTAR_TUR other than 1, NULL included, falls into the second sum.
    // The join goes through the movement number kept in the row, which is why rows without one are
    // left out.
    db::walkRows(database,
                 QStringLiteral("SELECT c.H_PARABIRIMI, TOTAL(CASE WHEN c.TUTAR_TUR = 1 THEN c.H_TUTAR END), "
                                "TOTAL(CASE WHEN c.TUTAR_TUR = 1 THEN NULL ELSE c.H_TUTAR END) "
                                "FROM t_hrkt t JOIN c_hrkt c ON c.AUTO_CHAREKETNO = t.TAKSIT_CH_NO "
                                "WHERE t.TAKSITNO = ? AND t.TAKSIT_CH_NO > 0 AND c.CARINO = ? "
                                "AND c.H_PARABIRIMI IS NOT NULL GROUP BY c.H_PARABIRIMI"),
                 {planNo, carino}, [&](const db::RowReader& r) {
                     sums[r.text(0)] = {r.number(1), r.number(2)};
                 });
    return sums;
}

// One object serves one run: the members start empty, the checks fill them and the writing
// consumes them. A second run on the same object would find the answers of the first.
class Generation {
public:
    Generation(core::TData& data, bool replan) : data_(data), plan_(data.taksit()), replan_(replan) { }

    // The questions about deletions come after the common checks, so the user is not asked to give
    // up rows for a plan that would then be refused. A declined deletion and a database abort both
    // end in the default result without a focus; exceptions of other types pass through to the
    // caller.
    GenerationResult run()
    {
        try {
            if (!data_.t_hrkt().isActive())
                core::modul_tablolarini_ac(data_, QString::fromUtf8(core::kGroupInstalments));
            if (replan_)
                replanChecks();
            else
                addOnChecks();
            commonChecks();
            if (replan_ && !askDeletions())
                return {};
            write();
            return {true, GenerationFocus::None};
        } catch (const Stop& stop) {
            return {false, stop.focus};
        } catch (const db::Abort&) {
            return {};
        }
    }

private:
    void insertPlanWhenNone()
    {
        // A new plan still being entered can be in edit while the view is otherwise empty; it is
        // kept as it is instead of starting another record.
        if (!plan_.isEditing() && plan_.isEmpty())
            plan_.insert();
    }

    void postPlan()
    {
        if (plan_.isEditing())
            plan_.post();
    }

    double planNo() const { return plan_.fieldByName("AUTO_TAKSIT_NO").asFloat(); }
    double downPayment() const { return plan_.fieldByName("TAKSIT_PESINAT").asFloat(); }

    void replanChecks()
    {
        insertPlanWhenNone();
        core::requireRight(QStringLiteral("T_D"));
        // The right to delete instalments is asked for only when the plan has a number and rows
        // that would go. In the same way the payment right below is needed only with a down
        // payment, because that is what makes the generation write a payment.
        if (planNo() > 0 && instalmentRowCount(data_, planNo()) > 0)
            core::requireRight(QStringLiteral("TH_S"));
        core::requireRight(QStringLiteral("TH_E"));
        if (downPayment() != 0)
            core::requireRight(QStringLiteral("TH_E_odeme"));
        parameterChecks();
        // Has to be read before writing starts, because re-planning overwrites this field with the
        // new currency. The comparison in `askDeletions` depends on the old value.
        formerCurrency_ = plan_.fieldByName("TAKSITLER_PARA_BIRIMI").asString();
        postPlan();
    }

    void addOnChecks()
    {
        core::requireRight(QStringLiteral("T_D"));
        core::requireRight(QStringLiteral("TH_E"));
        if (downPayment() != 0)
            core::requireRight(QStringLiteral("TH_E_odeme"));
        // New rows join the existing ones under one plan currency, so the two fields must match
        // exactly, upper and lower case included.
        if (plan_.fieldByName("PARA_BIRIMI").asString() != plan_.fieldByName("TAKSITLER_PARA_BIRIMI").asString())
            warn(QStringLiteral("Dikkat"),
                 QStringLiteral("Üzerine Taksitlendirme Yapacağınız Önceki Taksitlerinizin Para Birimi, \r"
                                "Şu An Belirttiğiniz Para Biriminden Farklı!"),
                 GenerationFocus::Currency);
        insertPlanWhenNone();
        parameterChecks();
        formerCurrency_ = plan_.fieldByName("TAKSITLER_PARA_BIRIMI").asString();
        postPlan();
    }

    // The plan's parameters that no generation can follow, refused before the plan is posted: a
    // down payment above the total (it would give negative instalments) and a count that is not
    // a whole number.
    void parameterChecks()
    {
        // A down payment equal to the total passes and leaves nothing to divide among the
        // instalments.
        if (downPayment() > plan_.fieldByName("TAKSITLENECEK_TUTAR").asFloat())
            warn(QStringLiteral("Uyarı"), QStringLiteral("Peşinat Tutarı, Taksitlenecek Tutardan Büyük Olamaz!"));
        if (!isWholeCount(plan_.fieldByName("TAKSIT_ADEDI").asFloat()))
            warn(QStringLiteral("Uyarı"), QString::fromUtf8(kCountNotWhole));
    }

    // Changes the letters a to z only: "usd" becomes "USD", while a letter such as ş stays as
    // typed.
    static QString upperAscii(const QString& s)
    {
        QString out = s;
        for (QChar& c : out)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 32);
        return out;
    }

    bool knownCurrency(const QString& symbol)
    {
        // The own currency matches whatever the case of its plain letters. Other symbols are
        // looked up as typed first and then in capitals, so a symbol stored in small letters is
        // found too.
        const QString upper = upperAscii(symbol);
        if (upper == upperAscii(accounts::ownCurrencySymbol()))
            return true;
        return accounts::isKnownCurrency(symbol) || accounts::isKnownCurrency(upper);
    }

    // Checks 7 to 12 of both generations, with the down payment and the sum of the instalments.
    void commonChecks()
    {
        const QString currency = plan_.fieldByName("PARA_BIRIMI").asString();
        if (currency.isEmpty())
            warn(QStringLiteral("Uyarı"), QStringLiteral("Tutarın Para Birimini Girmediniz!"),
                 GenerationFocus::Currency);
        if (!knownCurrency(currency))
            warn(QStringLiteral("Uyarı"), QStringLiteral("Belirttiğiniz Para Birimi Sistem Kayıtlarında Mevcut Değil!"),
                 GenerationFocus::Currency);
        if (plan_.fieldByName("ISL_TUR").asString().isEmpty())
            warn(QStringLiteral("Uyarı"), QStringLiteral("İşlem Türünü Girmediniz!"), GenerationFocus::Kind);
        const double total = plan_.fieldByName("TAKSITLENECEK_TUTAR").asFloat();
        const double count = plan_.fieldByName("TAKSIT_ADEDI").asFloat();
        // A zero or negative count becomes 0, which produces no instalments; the comparison of
        // sums further down then asks about the gap unless the down payment covers the total.
        count_ = count > 0 ? static_cast<int>(count) : 0;
        // 100 is still accepted and 101 is refused. From 50 to 100 the user has to confirm, and an
        // answer other than yes ends the run without a focus.
        if (count > 100)
            warn(
                QStringLiteral("Uyarı"),
                QStringLiteral("Taksit adedi 100 ün üzerindeki taksitlendirme işlemlerinizi\rtek celsede yapmanız uzun "
                               "süre alacağı için önerilmez.\r\r100 e kadar taksitlendirmenizi yapıp sonrası için "
                               "\"Üzerine\rTaksitlendirme\" yöntemiyle taksit ekleyebilirsiniz."));
        if (count >= 50
            && ui::messages().question(QStringLiteral("Soru"),
                                       QStringLiteral("%1 Adet taksitin eklenmesi işlemi biraz zaman alabilir.\r"
                                                      "Devam Etmek İstediğinizden Emin Misiniz?")
                                           .arg(QString::number(static_cast<qint64>(count))),
                                       ui::Buttons::YesNoCancel)
                != ui::Answer::Yes)
            throw Stop{};
        // Left empty, this switches the remainder off: the checks on its instalment are skipped
        // and the series is made with a remainder of 0.
        const std::optional<int> digit = wholeOrEmpty(plan_.fieldByName("KUSURAT_HASSASIYETI"));
        decimals_ = moneyDecimalsOf(data_);
        // The plan keeps its amount as money; when it is the plan's own division, the series is
        // made from the exact division so that the instalments come to the total.
        amount_ = plan_.fieldByName("TAKSIT_TUTARI").asFloat();
        // If the division gives 33.333… and the plan holds 33.33 at two decimals, rounding makes
        // them equal and the exact value is used. An amount typed as 35 does not match and stays
        // 35.
        const double exact = instalmentAmount(total, downPayment(), count, digit);
        if (roundMoney(exact, decimals_) == amount_)
            amount_ = exact;
        // Worked out from `amount_` after the choice above; done earlier, it would measure the
        // remainder against a different instalment amount than the series uses.
        remainder_ = roundMoney(roundingRemainder(total, downPayment(), count_, amount_, digit), decimals_);
        remainderAt_ = wholeOrEmpty(plan_.fieldByName("KUSURATIN_EKLENECEGI_TKST"));
        if (digit && remainder_ != 0) {
            if (!remainderAt_)
                warn(QStringLiteral("Uyarı"), QStringLiteral("Küsüratın ekleneceği taksiti seçmediniz."),
                     GenerationFocus::RemainderInstalment);
            // The position counts from 1: with 3 instalments, 1 to 3 are accepted while 0 and 4
            // are refused.
            if (*remainderAt_ > count_ || *remainderAt_ <= 0)
                warn(QStringLiteral("Uyarı"), QStringLiteral("Küsüratın ekleneceği taksit yanlış girilmiş!"),
                     GenerationFocus::RemainderInstalment);
        }
        series_ = instalmentSeries(amount_, count_, digit ? remainder_ : 0.0, remainderAt_, decimals_);
        // A typed instalment amount may not add up to the total: said before anything is written.
        double generated = downPayment();
        // With a total of 1000, a down payment of 100 and three instalments typed as 290, the sum
        // is 970 and the user is asked whether to go on. The rounded amounts of the series are
        // added, as these are what will be written.
        for (const double amount : series_)
            generated += amount;
        if (!nearlyEqual(generated, total)) {
            const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
            if (ui::messages().question(
                    QStringLiteral("Soru"),
                    QStringLiteral("Oluşacak Taksitlerin Peşinatla Birlikte Toplamı (%1),\rTaksitlenecek Tutara (%2) "
                                   "Eşit Değil!\r\rDevam Etmek İstediğinizden Emin Misiniz?")
                        .arg(turkish.toString(generated, 'f', 2), turkish.toString(total, 'f', 2)),
                    ui::Buttons::YesNo)
                != ui::Answer::Yes)
                throw Stop{};
        }
    }

    // The re-planning's questions, asked before anything is written.
    bool askDeletions()
    {
        // Remembered for `writeAll`, which deletes rows only when this was true. Declining here
        // stops the run, whereas declining the payments question below merely keeps the payments.
        hadRows_ = instalmentRowCount(data_, planNo()) > 0;
        if (hadRows_
            && ui::messages().question(QStringLiteral("Soru"),
                                       QStringLiteral("Varolan Taksit Hareketleri Silinecek!\r\r"
                                                      "Devam Etmek İstediğinizden Emin Misiniz?"),
                                       ui::Buttons::YesNoCancel)
                != ui::Answer::Yes)
            return false;
        if (paymentRowCount(data_, planNo()) == 0)
            return true;
        // Payments kept over a plan re-planned into another currency would be counted in it as
        // they are: a currency change takes the payments with it or does not happen.
        const bool currencyChanges = plan_.fieldByName("PARA_BIRIMI").asString() != formerCurrency_;
        // Without this right the question is not put and the payments are kept, so a change of
        // currency on such a plan ends in the refusal below.
        if (core::hasRight(QStringLiteral("TH_S_odeme")))
            deletePayments_ =
                ui::messages().question(QStringLiteral("Soru"),
                                        QStringLiteral("Varolan Ödeme Hareketleride Silinsin Mi?"), ui::Buttons::YesNo)
                == ui::Answer::Yes;
        if (currencyChanges && !deletePayments_)
            warn(QStringLiteral("Uyarı"),
                 QStringLiteral("Varolan Ödeme Hareketleri Önceki Para Biriminde Kalacağı İçin\r"
                                "Taksitlendirme Yeni Para Birimiyle Yapılamaz!"),
                 GenerationFocus::Currency);
        return true;
    }

    // A write refused midway leaves no record of the views in edit: the level's rollback must not
    // find one to post when the views read again.
    void dropPendingEdits()
    {
        for (db::Table* view : {&data_.c_hrkt(), &data_.t_hrkt(), &data_.t_odeme(), &plan_})
            if (view->isEditing())
                view->cancel();
    }

    void write()
    {
        // The failure path is ordered: the handler drops open edits while the transaction object
        // still exists, then rethrows, and leaving the scope without a commit undoes the writes.
        // The rethrow lets `run` turn the exception into a result.
        db::Transaction transaction(plan_.database());
        try {
            writeAll();
        } catch (...) {
            dropPendingEdits();
            throw;
        }
        transaction.commit();
    }

    void writeAll()
    {
        const double carino = plan_.fieldByName("CARINO").asFloat();
        // Taken before the first deletion. Movements of deleted rows can no longer be found
        // through the plan afterwards, so their share of the balance would be missed.
        const SumsBySymbol before = planMovementSums(plan_.database(), planNo(), carino);
        {
            // The flag covers this block only. It is released before the balances are moved and
            // before the payment of the down payment is posted.
            FlagGuard bulk(accounts::bakiye_guncellemesini_durdur);
            if (replan_) {
                db::WritePermit mayEdit(plan_, db::Write::Edit);
                plan_.edit();
                // The plan takes over its new currency before rows are deleted and added, so the
                // new rows are written under a plan that already carries it.
                plan_.fieldByName("TAKSITLER_PARA_BIRIMI").setAsString(plan_.fieldByName("PARA_BIRIMI").asString());
                plan_.post();
                if (hadRows_) {
                    ui::ProgressRun progress(QStringLiteral("Varolan Taksitler Siliniyor.."),
                                             instalmentRowCount(data_, planNo()) + 1, 1);
                    // The flag selects what goes: false for the instalment rows, true for the
                    // payments. The two are deleted separately because they depend on different
                    // answers.
                    deletePlanRows(data_, false, [&] { progress.step(); });
                }
                if (deletePayments_)
                    deletePlanRows(data_, true, [] {});
            }
            ui::ProgressRun progress(replan_ ? QStringLiteral("Otomatik Taksitlendirme Yapılıyor..")
                                             : QStringLiteral("Yeni Taksitler Ekleniyor.."),
                                     count_ + 1, 1);
            writeRows(progress);
        }
        // The views are read again first, since the totals and the paid states that follow work on
        // the rows they show.
        refreshInstalmentViews(data_);
        t_hrkt_S_datasetinin_alt_toplamini_hesapla(data_);
        t_odeme_S_datasetinin_alt_toplamini_hesapla(data_);
        t_hrkt_odenme_durumunu_denetle(data_);
        // The second reading comes after the bulk writing and before the down payment's payment.
        // That payment is therefore not part of this difference, and its effect on the balance is
        // left to its own posting.
        moveBalances(carino, before, planMovementSums(plan_.database(), planNo(), carino));
        if (downPayment() != 0)
            writeDownPaymentPayment();
    }

    // The account's balance rows moved by what the generation wrote and deleted, one currency at a
    // time (the movements were written with the balance held back).
    static void moveBalances(double carino, const SumsBySymbol& before, const SumsBySymbol& after)
    {
        if (carino <= 0)
            return;
        // Starts from the new sums and subtracts the old. A debit of 300 before and 500 after
        // leaves 200. If the plan changed currency, the old one is missing from the new sums; the
        // lookup creates it with zeros and it ends at -300, which takes the old amount back.
        SumsBySymbol change = after;
        for (const auto& [symbol, sums] : before) {
            accounts::MovementSums& moved = change[symbol];
            moved.debit -= sums.debit;
            moved.credit -= sums.credit;
        }
        // Currencies whose sums came out unchanged are skipped, so their balance rows are not
        // touched.
        for (const auto& [symbol, sums] : change)
            if (sums.debit != 0.0 || sums.credit != 0.0)
                accounts::moveAccountBalance(symbol, carino, sums);
    }

    void writeRows(ui::ProgressRun& progress)
    {
        db::Table& rows = data_.t_hrkt();
        // The permit lasts until the method ends and so covers the down payment's row as well as
        // the instalments.
        db::WritePermit mayAdd(rows, db::Write::Insert);
        const QString evrakNo = plan_.fieldByName("EVRAKNO").asString();
        const QString description = plan_.fieldByName("TAKSIT_ACIKLAMASI").asString();
        // The down payment becomes a row of its own ahead of the instalments, dated on the plan's
        // transaction date, with the paid amount equal to the due amount. The payment that belongs
        // to it is written later by `writeDownPaymentPayment`.
        if (downPayment() != 0) {
            rows.append();
            rows.fieldByName("ISL_TUR").setAsString(QStringLiteral("Taksit"));
            rows.fieldByName("EVRAKNO").setAsString(evrakNo);
            rows.fieldByName("TAKSIT_TARIHI").setAsDate(plan_.fieldByName("ISL_TRH").asDate());
            rows.fieldByName("TAKSITLENEN_TUTAR").setAsFloat(downPayment());
            rows.fieldByName("ODENEN_TUTAR").setAsFloat(downPayment());
            rows.fieldByName("ACIKLAMA").setAsString(description);
            rows.post();
        }
        QDate date = plan_.fieldByName("TAKSIT_BSLM_TRH").asDate();
        // The day of the month is carried beside the date, because a date moved into a shorter
        // month may no longer show the day the series began with. Both are replaced after each row
        // by what the date helper returns.
        int anchor = date.day();
        const std::optional<int> months = wholeOrEmpty(plan_.fieldByName("TAKSIT_AY_ARALIGI"));
        const std::optional<int> days = wholeOrEmpty(plan_.fieldByName("TAKSIT_GUN_ARALIGI"));
        for (int i = 1; i <= count_; ++i) {
            rows.append();
            rows.fieldByName("TAKSIT_TARIHI").setAsDate(date);
            rows.fieldByName("ISL_TUR").setAsString(QStringLiteral("Taksit"));
            rows.fieldByName("EVRAKNO").setAsString(evrakNo);
            // Instalments count from 1 and the series from 0, so instalment 1 takes element 0. The
            // series was built with the same `count_`, and the two must stay equal.
            rows.fieldByName("TAKSITLENEN_TUTAR").setAsFloat(series_[std::size_t(i - 1)]);
            rows.fieldByName("ACIKLAMA").setAsString(description);
            rows.post();
            const NextDate next = nextInstalmentDate(date, anchor, months, days);
            date = next.date;
            anchor = next.anchor;
            progress.step();
        }
    }

    // Records the down payment as cash with the plan's date and time, for the same amount as the
    // row added by `writeRows`. It runs inside the transaction, so a failure here also undoes the
    // instalments.
    void writeDownPaymentPayment()
    {
        db::Table& payments = data_.t_odeme();
        db::WritePermit mayAdd(payments, db::Write::Insert);
        payments.append();
        payments.fieldByName("ISL_TUR").setAsString(QStringLiteral("Nakit"));
        payments.fieldByName("TAKSIT_TARIHI").setAsDate(plan_.fieldByName("ISL_TRH").asDate());
        payments.fieldByName("ODEME_ISL_SAAT").setAsTime(plan_.fieldByName("ISL_SAAT").asTime());
        payments.fieldByName("TAKSITLENEN_TUTAR").setAsFloat(downPayment());
        payments.fieldByName("ODENEN_TUTAR").setAsFloat(downPayment());
        payments.fieldByName("ACIKLAMA").setAsString(plan_.fieldByName("TAKSIT_ACIKLAMASI").asString());
        payments.post();
    }

    core::TData& data_;
    db::Table& plan_;
    bool replan_;
    // The currency of the plan before this run, kept to detect a change.
    QString formerCurrency_;
    int count_ = 0;
    // The amount of one instalment, possibly more exact than the money value stored in the plan.
    double amount_ = 0;
    double remainder_ = 0;
    int decimals_ = 2;
    // The instalment, counted from 1, that takes the remainder; empty when none was chosen.
    std::optional<int> remainderAt_;
    std::vector<double> series_; // the instalments' amounts, as money
    bool hadRows_ = false;
    // Stays false unless the user agrees, so payments survive a re-planning by default.
    bool deletePayments_ = false;
};

bool blackListed(core::TData& data, double carino)
{
    // Without an account there is nothing to look up, and the answer is no.
    if (carino <= 0)
        return false;
    Q_UNUSED(data);
    // The query returns a row only for a flagged account, so a valid value means yes; an unknown
    // account number gives no row and counts as not flagged.
    return accounts::scalar(QStringLiteral("SELECT 1 FROM cari WHERE AUTO_CARINO = ? AND LOGICAL1 = 1 LIMIT 1"),
                            {carino})
        .isValid();
}

} // namespace

// Replaces the plan's instalments: existing rows are deleted after confirmation, and the plan may
// change currency.
GenerationResult yeniden_taksitlendir(core::TData& data)
{
    return Generation(data, true).run();
}

// Adds instalments behind the existing ones; it deletes nothing and requires the currency to stay
// the same.
GenerationResult uzerine_taksitlendir(core::TData& data)
{
    return Generation(data, false).run();
}

int RiskFindings::panelHeight() const
{
    // Each warning that applies adds 38 to the base of 120, and the list of swapped plans adds 119
    // however many plans it holds. Two warnings give 196, and 315 together with the list.
    return 120 + 38 * (int(sameAccount) + int(accountBlackListed) + int(guarantorBlackListed))
        + (swappedPlans.empty() ? 0 : 119);
}

// Has a lasting effect on the second plan view: when both numbers are set, that view stays
// filtered to the plans found and stands on the first of them. Otherwise the view is not touched
// and keeps its earlier filter.
RiskFindings kontrol_merkezi(core::TData& data)
{
    RiskFindings found;
    db::Table& plan = data.taksit();
    const db::Field& account = plan.fieldByName("CARINO");
    const db::Field& guarantor = plan.fieldByName("KEFILNO");
    const double carino = account.asFloat();
    const double kefilno = guarantor.asFloat();
    // Two empty fields would both read as 0 and look like the same account, so empty values are
    // ruled out first.
    found.sameAccount = !account.isNull() && !guarantor.isNull() && carino == kefilno;
    found.accountBlackListed = blackListed(data, carino);
    found.guarantorBlackListed = blackListed(data, kefilno);
    if (carino > 0 && kefilno > 0) {
        using Op = db::FilterTerm::Op;
        std::vector<db::FilterTerm> terms;
        const double own = plan.fieldByName("AUTO_TAKSIT_NO").asFloat();
        // A plan not yet stored has no number to exclude, so the term is left out.
        if (own > 0)
            terms.push_back({QStringLiteral("AUTO_TAKSIT_NO"), Op::NotEqual, own});
        terms.push_back({QStringLiteral("CARINO"), Op::Greater, 0});
        terms.push_back({QStringLiteral("KEFILNO"), Op::Greater, 0});
        // Looks for plans with the roles reversed: for account 5 with guarantor 9, those of
        // account 9 with guarantor 5. If account and guarantor are the same, these terms
        // contradict the two that follow and no plan is found; that case is reported by
        // `sameAccount`.
        terms.push_back({QStringLiteral("CARINO"), Op::Equal, kefilno});
        terms.push_back({QStringLiteral("KEFILNO"), Op::Equal, carino});
        terms.push_back({QStringLiteral("CARINO"), Op::NotEqual, carino});
        terms.push_back({QStringLiteral("KEFILNO"), Op::NotEqual, kefilno});
        db::Table& others = data.taksit_2();
        if (!others.isActive())
            core::modul_tablolarini_ac(data, QString::fromUtf8(core::kGroupInstalments));
        others.setFilter(db::Filter::allOf(terms));
        others.setFiltered(true);
        // The walk moves the view's own position to its end, so it is set back to the first row
        // afterwards.
        for (others.first(); !others.eof(); others.next())
            found.swappedPlans.push_back(others.fieldByName("AUTO_TAKSIT_NO").asFloat());
        others.first();
    }
    return found;
}

} // namespace instalments
