// The rules of the instalment views (plans, instalment rows, payment rows, groups), the postings
// of rows into account movements, the plan totals and the payment matching.

#include "instalments/engine.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "accounts/account_flags.h"
#include "accounts/balance_recompute.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/settings/auto_code_engine.h"
#include "core/settings/company_settings.h"
#include "core/settings/settings_globals.h"
#include "db/errors.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "db/transaction.h"
#include "documents/delete_rule.h"
#include "instalments/amounts.h"
#include "instalments/field_names.h"
#include "instalments/fields.h"
#include "instalments/instalment_flags.h"
#include "instalments/rule_context.h"
#include "invoices/field_names.h"
#include "invoices/invoice_flags.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace instalments {

// Record check of the instalment views. The statements further down express the same split as
// COALESCE(LOGICAL1, 0) = 0, so the two forms have to change together, or totals and views would
// cover different rows.
db::Filter instalmentRowsCondition()
{
    return db::Filter::parse(QStringLiteral("LOGICAL1<>True"));
}

// Counterpart for the payment views; the SQL statements write it as LOGICAL1 = 1. Both kinds of
// row live in t_hrkt and differ by this mark.
db::Filter paymentRowsCondition()
{
    return db::Filter::parse(QStringLiteral("LOGICAL1=True"));
}

namespace {

using platform::FlagGuard;

// Goes into ISLENDIGI_YER of the account movements that writeMovement writes, marking where they
// come from.
const QString kOrigin = QStringLiteral("T");

void refreshView(db::Table& view)
{
    // A view with a record being edited is left alone, so the user's pending input is not
    // disturbed by a refresh that another view's change asked for.
    if (view.isActive() && !view.isEditing())
        view.refreshLater();
}

// The plan's values the rows copy, read from the current record of `taksit` (its edit buffer
// while it is being edited).
struct PlanValues {
    double number = 0;
    QString currency; // TAKSITLER_PARA_BIRIMI
    bool sale = false;
    double carino = 0, kefilno = 0;
    QString cariKodu, kefilKodu, cariGrubu, kefilGrubu, cariAdi, kefilAdi, grubu;
    QDate islTrh;
    QTime islSaat;
};

PlanValues planValues(const db::Table& plan)
{
    // A snapshot, so a posting that moves other views works with the same values for every row. A
    // blank number cannot be told from 0 here, which is why copyPlanInto and guarantorChanged go
    // back to the plan's fields for that. The two group names are cut to 20 characters.
    PlanValues p;
    p.number = plan.fieldByName("AUTO_TAKSIT_NO").asFloat();
    p.currency = plan.fieldByName("TAKSITLER_PARA_BIRIMI").asString();
    p.sale = plan.fieldByName("TAKSIT_TURU").asBoolean();
    p.carino = plan.fieldByName("CARINO").asFloat();
    p.kefilno = plan.fieldByName("KEFILNO").asFloat();
    p.cariKodu = plan.fieldByName("CARIKODU").asString();
    p.kefilKodu = plan.fieldByName("KEFILKODU").asString();
    p.cariGrubu = plan.fieldByName("CARIGRUBU").asString().left(20);
    p.kefilGrubu = plan.fieldByName("KEFILGRUBU").asString().left(20);
    p.cariAdi = plan.fieldByName("CARIADI_SOYADI").asString();
    p.kefilAdi = plan.fieldByName("KEFILADI_SOYADI").asString();
    p.grubu = plan.fieldByName("GRUBU").asString();
    p.islTrh = plan.fieldByName("ISL_TRH").asDate();
    p.islSaat = plan.fieldByName("ISL_SAAT").asTime();
    return p;
}

// One row of t_hrkt as the posting reads and writes it.
struct RowRecord {
    // Filled by repost, which writes the row back by it; rowOf leaves it 0 because a view's own
    // post stores the row.
    qint64 rowid = 0;
    bool payment = false;
    bool isNew = false;
    QDate taksitTarihi;
    QString islTur, evrakNo, aciklama, ozkod1;
    double amount = 0; // TAKSITLENEN_TUTAR
    double paid = 0;   // ODENEN_TUTAR
    double chNo = 0;   // TAKSIT_CH_NO (0: none)
    // Also filled by repost alone. On the view path the earlier account comes from the value that
    // rowBeforeEdit or rowBeforeInsert remembered.
    double carino = 0; // the row's account before this post
    QTime odemeSaat;   // ODEME_ISL_SAAT
    QDate vade;        // ODEME_VADE_TAR
    // written by the posting
    QDate islTrh;
    QTime islSaat;
};

QVariant textValue(const QString& s)
{
    // An empty text is bound as an empty variant, so the column becomes NULL and not an empty
    // string; the date and time helpers below do the same for invalid values.
    return s.isEmpty() ? QVariant() : QVariant(s);
}
QVariant dateValue(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}
QVariant timeValue(const QTime& t)
{
    return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
}
QVariant numberValue(double n, bool empty = false)
{
    // The caller passes `empty` when the source field was blank, since the number alone would read
    // 0 in that case.
    return empty ? QVariant() : QVariant(n);
}

// Holds the rules for one data module. install() hangs them on the events of the views and on the
// plan's fields; from there a change of the plan cascades into its rows, and a post of a row
// writes its account movement first and then brings totals and payment matching up to date.
// repostPlanRows and deletePlanRows create a short-lived object just to use repost and deleteRows,
// without installing anything.
class Rules {
public:
    explicit Rules(core::TData& data) : data_(data) { }

    core::TData& data_;

    db::Database database() const { return data_.taksit().database(); }

    // ---- movements -----------------------------------------------------------------------------

    bool locateAccount(double carino)
    {
        // A successful locate also makes the account current in `cari`. The movement code depends
        // on that position: it searches c_hrkt for the account's movements afterwards, and
        // writeMovement sets no account field of its own on a new movement.
        return carino > 0 && data_.cari().locate(QStringLiteral("AUTO_CARINO"), {carino});
    }

    // Deletes the movement `chNo` when it is one of the movements of account `carino`.
    void deleteMovement(double carino, double chNo)
    {
        if (chNo <= 0 || !locateAccount(carino))
            return;
        db::Table& m = data_.c_hrkt();
        if (!m.locate(QStringLiteral("AUTO_CHAREKETNO"), {chNo}))
            return;
        // The permit lasts until the end of the function and lets the rules delete in the user's
        // name. No question is asked, because the deletion follows from a row or plan operation
        // that has its own checks.
        db::WritePermit mayDelete(m, db::Write::Delete);
        m.remove(db::DeleteQuestion::None);
    }

    // The row's movement: the old one removed when the account moved, then edited in place or
    // written anew under the row's account. Gives the movement number the row keeps.
    double writeMovement(const PlanValues& plan, RowRecord& row, double previousCarino)
    {
        // This has to come before the new account is located, as it moves `cari` to the old one. A
        // row going from account 5 to 8 loses its movement under 5, the search under 8 then fails,
        // and a new movement with a new number is inserted there.
        if (previousCarino != 0 && previousCarino != plan.carino)
            deleteMovement(previousCarino, row.chNo);
        if (!locateAccount(plan.carino))
            return row.chNo;
        db::Table& m = data_.c_hrkt();
        db::WritePermit mayWrite(m, {db::Write::Insert, db::Write::Edit});
        // A stored number that is not found among the current account's movements leads to an
        // insert, so the number returned at the end may differ from the one the row had.
        if (row.chNo > 0 && m.locate(QStringLiteral("AUTO_CHAREKETNO"), {row.chNo}))
            m.edit();
        else
            m.insert();
        m.fieldByName("ISLENDIGI_YER").setAsString(kOrigin);
        // The direction of the entry: an instalment of a sale plan gives true and its payment
        // false, and a purchase plan is the mirror image. An instalment and its payment therefore
        // work against each other on the account.
        m.fieldByName("TUTAR_TUR").setAsBoolean(row.payment ? !plan.sale : plan.sale);
        m.fieldByName("ISL_TRH").setAsDate(row.islTrh);
        m.fieldByName("ISL_SAAT").setAsTime(row.islSaat);
        m.fieldByName("ISL_TUR").setAsString(row.islTur);
        m.fieldByName("EVRAKNO").setAsString(row.evrakNo);
        if (row.payment) {
            // A payment's due date is optional, and clear() removes the old one when an edited
            // movement no longer has any. An instalment is due on its own date.
            if (row.vade.isValid())
                m.fieldByName("VADE_TRH").setAsDate(row.vade);
            else
                m.fieldByName("VADE_TRH").clear();
        } else {
            m.fieldByName("VADE_TRH").setAsDate(row.taksitTarihi);
        }
        m.fieldByName("OZELKODU").setAsString(row.ozkod1);
        m.fieldByName("ACIKLAMA").setAsString(row.aciklama);
        // A plan in a known currency writes its amount as a currency amount with the symbol; any
        // other plan is posted in the company's own currency. The three flags are set in both
        // branches because an edited movement may come from the other case. balanceSymbolOf makes
        // the same choice for the balances.
        if (accounts::isKnownCurrency(plan.currency)) {
            m.fieldByName("ISLEM").setAsBoolean(false);
            m.fieldByName("HESAP").setAsBoolean(true);
            m.fieldByName("DOVIZLI_ISLEM").setAsBoolean(true);
            m.fieldByName("DOVIZ_SIMGE").setAsString(plan.currency);
            m.fieldByName("DOVIZ_TUTAR").setAsFloat(row.amount);
        } else {
            m.fieldByName("ISLEM").setAsBoolean(true);
            m.fieldByName("HESAP").setAsBoolean(false);
            m.fieldByName("DOVIZLI_ISLEM").setAsBoolean(false);
            m.fieldByName("DOVIZ_SIMGE").clear();
            m.fieldByName("DOVIZ_TUTAR").setAsFloat(0.0);
            m.fieldByName("KPB_TUTAR").setAsFloat(row.amount);
        }
        try {
            m.post();
        } catch (...) {
            // A movement the account rules refuse is not left pending on the movement view.
            if (m.isEditing())
                m.cancel();
            throw;
        }
        // Read after the post, so that the number of a newly inserted movement is there. The row
        // keeps it as TAKSIT_CH_NO and finds the movement by it next time.
        return m.fieldByName("AUTO_CHAREKETNO").asFloat();
    }

    // The posting of a row: the dates it takes and its movement. The checks ran before.
    double postRow(const PlanValues& plan, RowRecord& row, double previousCarino)
    {
        // A payment is booked at its own date and time, an instalment at the plan's, whatever its
        // due date is. That is why dateOrTimeChanged rewrites instalments only.
        if (row.payment) {
            row.islTrh = row.taksitTarihi;
            row.islSaat = row.odemeSaat;
        } else {
            row.islTrh = plan.islTrh;
            row.islSaat = plan.islSaat;
        }
        return writeMovement(plan, row, previousCarino);
    }

    // ---- rights ----------------------------------------------------------------------------------

    // The invoice engine or the invoice's delete works on a plan made from the invoice: the
    // instalment rights and the plan's question are not asked (the payments' question is).
    bool invoiceAtWork(const db::Table& plan)
    {
        // Two signs count: the flag raised while the invoice buffer is being worked on, or an open
        // invoice view standing on the very invoice this plan was made from. A plan without an
        // invoice number can only match by the first.
        if (isSet(invoices::fatura_tamponu_islemde))
            return true;
        const double fatno = plan.fieldByName("FATURAYSA_AUTOFATNO").asFloat();
        if (fatno <= 0)
            return false;
        db::Table& invoice = data_.fatura();
        return invoice.isActive() && !invoice.isEmpty() && invoice.fieldByName("AUTO_FATNO").asFloat() == fatno;
    }

    // The user's right unless the program holds its permit for the operation on the view.
    static void require(const char* right, const db::Table& view, db::Write operation)
    {
        // A permit held on the view replaces the user's right for that one operation; without it
        // requireRight decides.
        if (!view.permits(operation))
            core::requireRight(QString::fromLatin1(right));
    }

    // ---- the plan's number for a new row -----------------------------------------------------------

    void ensurePlanNumber()
    {
        // Rows are tied to their plan by its number, so a pending plan has to be settled before a
        // row is inserted. A new plan with input is posted and an untouched one cancelled; a plan
        // in edit is posted. These posts run planBeforePost, so a plan it refuses also stops the
        // new row.
        db::Table& plan = data_.taksit();
        if (plan.state() == db::DataSetState::Insert) {
            if (plan.isModified())
                plan.post();
            else
                plan.cancel();
        }
        if (plan.state() == db::DataSetState::Edit)
            plan.post();
        // If no numbered plan is current after that, a blank one is created. The defaults of
        // planAfterInsert, count 1 and amounts 0, are enough to pass the checks of planBeforePost.
        if (plan.isEmpty() || plan.fieldByName("AUTO_TAKSIT_NO").isNull() || plan.state() == db::DataSetState::Insert) {
            plan.insert();
            plan.post();
        }
    }

    // ---- plan rules ------------------------------------------------------------------------------

    void planAfterInsert(db::Table& plan)
    {
        // These assignments also run the change rules installed on the fields. They stay harmless
        // for a new plan: the amounts are 0, and the cascades into rows stop at planHasNumber.
        plan.fieldByName("TAKSIT_ADEDI").setAsFloat(1);
        plan.fieldByName("TAKSITLENECEK_TUTAR").setAsFloat(0);
        plan.fieldByName("TAKSIT_PESINAT").setAsFloat(0);
        plan.fieldByName("TAKSIT_TUTARI").setAsFloat(0);
        const QString own = accounts::ownCurrencySymbol();
        plan.fieldByName("PARA_BIRIMI").setAsString(own);
        plan.fieldByName("TAKSITLER_PARA_BIRIMI").setAsString(own);
        plan.fieldByName("ISL_TRH").setAsDate(QDate::currentDate());
        plan.fieldByName("ISL_SAAT").setAsTime(QTime::currentTime());
        for (const char* total :
             {"TOPLAM_TAKSITLENEN_TUTAR", "TOPLAM_ODENEN_TUTAR", "TOPLAM_BAKIYE", "TOPLAM_TAKSIT_ADEDI"})
            plan.fieldByName(total).setAsFloat(0);
        plan.fieldByName("TAKSIT_AY_ARALIGI").setAsFloat(1);
        plan.fieldByName("CARI_FATURA").setAsBoolean(false);
        plan.fieldByName("ISL_TUR").setAsString(QStringLiteral("Taksit"));
        // With neither screen flagged, the kind of plan is left as it is for the caller to set, as
        // startPlanFromInvoice does.
        if (ruleContext().salesScreen)
            plan.fieldByName("TAKSIT_TURU").setAsBoolean(true);
        else if (ruleContext().purchaseScreen)
            plan.fieldByName("TAKSIT_TURU").setAsBoolean(false);
        // This only takes the code on offer. The counter is raised in planBeforePost when the new
        // plan is saved, so a cancelled plan does not move it.
        core::takeOfferedCode(data_.i_ayar(), core::CodeBlock::T, plan.fieldByName("TAKSITKODU"));
    }

    void planBeforePost(db::Table& plan)
    {
        // While the invoice buffer is being worked on, nothing below runs: no defaults, no checks,
        // no user stamp and no raising of the code counter.
        if (isSet(invoices::fatura_tamponu_islemde))
            return;
        if (plan.fieldByName("TAKSIT_BSLM_TRH").isNull())
            plan.fieldByName("TAKSIT_BSLM_TRH").setAsDate(QDate::currentDate());
        // The monthly step is a default only when both intervals are blank. A plan that steps by
        // days alone keeps its blank month interval.
        if (plan.fieldByName("TAKSIT_AY_ARALIGI").isNull() && plan.fieldByName("TAKSIT_GUN_ARALIGI").isNull())
            plan.fieldByName("TAKSIT_AY_ARALIGI").setAsFloat(1);
        plan.fieldByName("CARIADI_SOYADI")
            .setAsString(plan.fieldByName("CARIADI").asString() + QStringLiteral(" ")
                         + plan.fieldByName("CARISOYADI").asString());
        plan.fieldByName("KEFILADI_SOYADI")
            .setAsString(plan.fieldByName("KEFILADI").asString() + QStringLiteral(" ")
                         + plan.fieldByName("KEFILSOYADI").asString());
        if (plan.fieldByName("TAKSIT_TUTARI").asFloat() > plan.fieldByName("TAKSITLENECEK_TUTAR").asFloat())
            accounts::refuse(
                QStringLiteral("HATA"),
                QStringLiteral("Mantıksal Hata: Toplam Taksitlenecek Tutar, bir Taksit Tutarından daha küçük"));
        // Written as a negated comparison so that a value that is not a number is refused as well
        // as 0 or a negative count.
        if (!(plan.fieldByName("TAKSIT_ADEDI").asFloat() >= 1))
            accounts::refuse(QStringLiteral("Uyarı"), QStringLiteral("Taksit Adedini Girmediniz!"));
        const bool isNew = plan.state() == db::DataSetState::Insert;
        plan.fieldByName(isNew ? fields::kSavedBy : fields::kChangedBy).setAsString(core::loggedInUserName());
        if (isNew)
            core::raiseCodeNumber(data_.i_ayar(), core::CodeBlock::T);
    }

    // The five amount rules under their guard.
    double remainingTotal(const db::Table& plan)
    {
        return plan.fieldByName("TAKSITLENECEK_TUTAR").asFloat() - plan.fieldByName("TAKSIT_PESINAT").asFloat();
    }

    std::optional<int> digitOf(const db::Table& plan)
    {
        // Blank means no rounding, which differs from 0: an amount of 833.33 stays as it is when
        // blank, becomes 833 at digit 0 and 830 at digit 1.
        const db::Field& f = plan.fieldByName("KUSURAT_HASSASIYETI");
        if (f.isNull())
            return std::nullopt;
        return static_cast<int>(f.asFloat());
    }

    // Derives the instalment amount from total, down payment, count and digit. The flag stops
    // amountChanged from turning the rounded amount back into a count: 200 in 3 gives 66.67, and
    // 200 / 66.67 cut to a whole number would change the count from 3 to 2.
    void recomputeAmount(db::Table& plan)
    {
        if (isSet(taksit_tutari_hesaplaniyor))
            return;
        FlagGuard guard(taksit_tutari_hesaplaniyor);
        editOnRulesBehalf(plan);
        // Kept as money, as the instalments are; the generation still spreads the exact total.
        plan.fieldByName("TAKSIT_TUTARI")
            .setAsFloat(roundMoney(instalmentAmount(plan.fieldByName("TAKSITLENECEK_TUTAR").asFloat(),
                                                    plan.fieldByName("TAKSIT_PESINAT").asFloat(),
                                                    plan.fieldByName("TAKSIT_ADEDI").asFloat(), digitOf(plan)),
                                   moneyDecimalsOf(data_)));
    }

    void editOnRulesBehalf(db::Table& plan)
    {
        // Nothing is done when the plan is already being edited or inserted. Otherwise the permit
        // spares the user the right that beforeEdit would ask for; it ends with this function, but
        // the plan stays in edit until someone posts or cancels it.
        if (plan.isEditing())
            return;
        db::WritePermit mayEdit(plan, db::Write::Edit);
        plan.edit();
    }

    void emptyBecomesZero(db::Table& plan, const char* name)
    {
        // Setting 0 runs the field's change rule once more, nested in this call. The second pass
        // finds a value and goes straight on, so the recursion ends there.
        if (plan.fieldByName(name).isNull()) {
            editOnRulesBehalf(plan);
            plan.fieldByName(name).setAsFloat(0);
        }
    }

    void countChanged(db::Table& plan)
    {
        const db::Field& count = plan.fieldByName("TAKSIT_ADEDI");
        // A blank count or one below 1 becomes 1. Since that assignment runs this rule again with
        // a valid value, the amount has been recomputed by the time the early return is reached.
        if (count.isNull() || count.asFloat() < 1) {
            editOnRulesBehalf(plan);
            plan.fieldByName("TAKSIT_ADEDI").setAsFloat(1);
            return; // the assignment ran this rule again
        }
        recomputeAmount(plan);
    }

    // The reverse of recomputeAmount: a typed amount determines the count. With a total of 1000, a
    // down payment of 100 and an amount of 300 the count becomes 3. A typed 0 goes the other way
    // and is replaced by the amount that the present count gives.
    void amountChanged(db::Table& plan)
    {
        if (plan.fieldByName("TAKSIT_TUTARI").isNull()) {
            editOnRulesBehalf(plan);
            plan.fieldByName("TAKSIT_TUTARI").setAsFloat(0);
            return;
        }
        if (isSet(taksit_tutari_hesaplaniyor))
            return;
        const double amount = plan.fieldByName("TAKSIT_TUTARI").asFloat();
        if (amount != 0) {
            FlagGuard guard(taksit_tutari_hesaplaniyor);
            editOnRulesBehalf(plan);
            // An amount above the remaining total gives 0 here, which countChanged lifts to 1. The
            // flag is still up, so the typed amount is kept, and planBeforePost refuses it if it
            // exceeds the total.
            plan.fieldByName("TAKSIT_ADEDI").setAsFloat(std::trunc(remainingTotal(plan) / amount));
        } else {
            recomputeAmount(plan);
        }
    }

    // Runs before the plan's own record goes. Rights and questions come first, because an abort
    // must leave the rows untouched; then instalments and payments are deleted with their account
    // movements and the account's balance is recomputed.
    void planBeforeDelete(db::Table& plan)
    {
        const double planNo = plan.fieldByName("AUTO_TAKSIT_NO").asFloat();
        const bool forInvoice = invoiceAtWork(plan);
        const int rows = instalmentRowCount(data_, planNo);
        if (!forInvoice) {
            // The plan's own right (unless the program deletes it for the user, holding its permit
            // on the plan) and question (unless the delete asks none); its payments go with it
            // under the plan's delete.
            if (!plan.permits(db::Write::Delete)) {
                core::requireRight(QStringLiteral("T_S"));
                // The right to delete instalment rows matters only if the plan has any, so an
                // empty plan can be deleted with the plan's right alone.
                if (rows > 0 && !core::hasRight(QStringLiteral("TH_S")))
                    core::refuseRight(QStringLiteral("TH_S"));
            }
            if (plan.deletesAsking()
                && ui::messages().question(QStringLiteral("Onayla"),
                                           QStringLiteral("Taksitlendirmeyi Silmek İstediğinizden Emin Misiniz?"),
                                           ui::Buttons::YesNoCancel)
                       != ui::Answer::Yes)
                db::abort();
        } else if (const QStringList payments = paymentDescriptions(data_, planNo); !payments.isEmpty()) {
            // An invoice's plan: received payments go with the invoice only when the user may delete
            // payments, and only after a question that names them.
            require("TH_S_odeme", plan, db::Write::Delete);
            if (plan.deletesAsking()
                && ui::messages().question(QStringLiteral("Onayla"),
                                           QStringLiteral("Bu Taksitlendirmeye Ait Ödemeler Var:\r\r")
                                               + payments.join(QStringLiteral("\r"))
                                               + QStringLiteral("\r\rÖdemeler ve Cari Hareketleri de Silinecek!\r\r"
                                                                "Taksitlendirmeyi Silmek İstediğinizden Emin Misiniz?"),
                                           ui::Buttons::YesNoCancel)
                    != ui::Answer::Yes)
                db::abort();
        }
        // Rows, movements and the balance change inside one transaction; an exception before
        // commit() leaves it uncommitted. The views are refreshed only after the commit.
        db::Transaction transaction(database(), db::Transaction::Kind::Joined);
        const double carino = plan.fieldByName("CARINO").asFloat();
        const QString currency = plan.fieldByName("TAKSITLER_PARA_BIRIMI").asString();
        {
            // Balance updates are held back while the movements go one by one. The guard ends with
            // this block, so the flag is down again when the balance is recomputed a single time
            // below.
            FlagGuard bulk(accounts::bakiye_guncellemesini_durdur);
            ui::ProgressRun progress(QStringLiteral("Taksitlendirme Siliniyor.."), rows + 1, 1);
            deleteRows(planNo, 0, [&] { progress.step(); });
            deleteRows(planNo, 1, [] {});
        }
        if (carino > 0)
            accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(balanceSymbol(currency), carino);
        transaction.commit();
        refreshInstalmentViews(data_);
    }

    // ---- cascades of the plan's fields --------------------------------------------------------------

    bool planHasNumber(const db::Table& plan)
    {
        // A plan still being inserted has no rows to follow its changes, so the cascades of the
        // plan's fields use this test to do nothing.
        return plan.state() != db::DataSetState::Insert && plan.fieldByName("AUTO_TAKSIT_NO").asFloat() > 0;
    }

    void accountChanged(db::Table& plan)
    {
        // The second condition keeps the assignment in the catch block from starting another move,
        // since restoring the old account runs this same rule.
        if (!planHasNumber(plan) || restoringAccount_)
            return;
        try {
            moveToAccount(plan);
        } catch (...) {
            // Nothing moved (the level rolled back): the plan keeps the account its rows have.
            restoringAccount_ = true;
            try {
                // An error while restoring is swallowed on purpose: the exception of the failed
                // move is the one the caller has to see, and the flag must come down in either
                // case.
                plan.fieldByName("CARINO").setValue(plan.fieldByName("CARINO").oldValue());
            } catch (...) {
            }
            restoringAccount_ = false;
            throw;
        }
    }

    bool restoringAccount_ = false;

    // Rewrites the rows of both kinds under the plan's new account. The plan's field already holds
    // the new number, so the old one comes from what beforeEdit remembered.
    void moveToAccount(db::Table& plan)
    {
        const PlanValues p = planValues(plan);
        const double previous = remembered(onceki_taksit_carino);
        db::Transaction transaction(database());
        {
            FlagGuard bulk(accounts::bakiye_guncellemesini_durdur);
            const int rows = instalmentRowCount(data_, p.number);
            ui::ProgressRun progress(QStringLiteral("Taksitler Belirtilen Cariye Aktarılıyor.."), rows + 1, 1);
            repost(p, false, [&] { progress.step(); });
            repost(p, true, [] {});
        }
        const QString symbol = balanceSymbol(p.currency);
        // The new account gained the movements and the old one lost them, so both balances in the
        // plan's currency are recomputed. The second is skipped when the account did not change or
        // there was none before.
        if (p.carino > 0)
            accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(symbol, p.carino);
        if (previous > 0 && previous != p.carino && !p.currency.isEmpty())
            accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(symbol, previous);
        transaction.commit();
        refreshInstalmentViews(data_);
    }

    // Copies of the plan into its rows without touching the movements (guarantor, group).
    void copyIntoRows(db::Table& plan, const QString& sets, const QVariantList& values)
    {
        // `sets` becomes part of the statement's text and must therefore be written in the code,
        // never taken from input. The values are bound in the order of its placeholders, with the
        // plan number last for the WHERE.
        if (!planHasNumber(plan))
            return;
        QVariantList binds = values;
        binds.push_back(plan.fieldByName("AUTO_TAKSIT_NO").asFloat());
        db::runStatement(database(), QStringLiteral("UPDATE t_hrkt SET %1 WHERE TAKSITNO = ?").arg(sets), binds);
        refreshInstalmentViews(data_);
    }

    void guarantorChanged(db::Table& plan)
    {
        // The movements hold no guarantor, so an update of the rows is enough and nothing has to
        // be reposted. A blank guarantor number is stored as NULL, not as 0.
        const PlanValues p = planValues(plan);
        copyIntoRows(plan, QStringLiteral("KEFILNO = ?, KEFILKODU = ?, KEFILGRUBU = ?, KEFILADI_SOYADI = ?"),
                     {numberValue(p.kefilno, plan.fieldByName("KEFILNO").isNull()), textValue(p.kefilKodu),
                      textValue(p.kefilGrubu), textValue(p.kefilAdi)});
    }

    // The plan's date or time goes into every instalment row and its movement (not the payments).
    void dateOrTimeChanged(db::Table& plan, bool date)
    {
        if (!planHasNumber(plan))
            return;
        const double planNo = plan.fieldByName("AUTO_TAKSIT_NO").asFloat();
        const QVariant value =
            date ? dateValue(plan.fieldByName("ISL_TRH").asDate()) : timeValue(plan.fieldByName("ISL_SAAT").asTime());
        const QString column = date ? QStringLiteral("ISL_TRH") : QStringLiteral("ISL_SAAT");
        db::Transaction transaction(database());
        db::runStatement(
            database(),
            QStringLiteral("UPDATE t_hrkt SET %1 = ? WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0").arg(column),
            {value, planNo});
        // The movements are found through the numbers the instalment rows keep. Payments stay out
        // because postRow books them at their own date and time. The user's name is cut to 10
        // characters, as repost cuts it for the same column.
        db::runStatement(database(),
                         QStringLiteral("UPDATE c_hrkt SET %1 = ?, ALPHA2 = ? WHERE AUTO_CHAREKETNO IN (SELECT "
                                        "TAKSIT_CH_NO FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0 "
                                        "AND TAKSIT_CH_NO > 0)")
                             .arg(column),
                         {value, textValue(core::loggedInUserName().left(10)), planNo});
        transaction.commit();
        refreshInstalmentViews(data_);
    }

    void groupChanged(db::Table& plan)
    {
        // The group is copied to the rows before anything is asked, so answering No only means
        // that it is not added to the list of groups; the plan and its rows keep it.
        const QString group = plan.fieldByName("GRUBU").asString();
        copyIntoRows(plan, QStringLiteral("TAKSITGRUBU = ?"), {textValue(group)});
        if (group.isEmpty())
            return;
        // The binary comparison makes the match exact: a name that differs only in upper or lower
        // case counts as unknown and brings up the question.
        const bool known =
            accounts::scalar(QStringLiteral("SELECT 1 FROM t_grup WHERE GRUPADI = ? COLLATE BINARY LIMIT 1"), {group})
                .isValid();
        if (known)
            return;
        if (ui::messages().question(QStringLiteral("Soru"),
                                    QStringLiteral("Bu Taksit Grubu, Taksit Grup Kayıtlarınızda Mevcut Değil!\r"
                                                   "Şimdi Eklemek İster Misiniz?"),
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            return;
        db::runStatement(database(), QStringLiteral("INSERT INTO t_grup (GRUPADI) VALUES (?)"), {group.left(30)});
        refreshView(data_.t_grup());
    }

    // ---- rows --------------------------------------------------------------------------------------

    RowRecord rowOf(const db::Table& row, bool payment)
    {
        // Reads the row's edit buffer after the checks and the copy of the plan's values. `rowid`
        // and `carino` stay 0 here, as only repost needs them.
        RowRecord r;
        r.payment = payment;
        r.isNew = row.state() == db::DataSetState::Insert;
        r.taksitTarihi = row.fieldByName("TAKSIT_TARIHI").asDate();
        r.islTur = row.fieldByName("ISL_TUR").asString();
        r.evrakNo = row.fieldByName("EVRAKNO").asString();
        r.aciklama = row.fieldByName("ACIKLAMA").asString();
        r.ozkod1 = row.fieldByName("OZKOD1").asString();
        r.amount = row.fieldByName("TAKSITLENEN_TUTAR").asFloat();
        r.paid = row.fieldByName("ODENEN_TUTAR").asFloat();
        r.chNo = row.fieldByName("TAKSIT_CH_NO").asFloat();
        r.odemeSaat = row.fieldByName("ODEME_ISL_SAAT").asTime();
        r.vade = row.fieldByName("ODEME_VADE_TAR").asDate();
        return r;
    }

    void copyPlanInto(db::Table& row, const PlanValues& p, bool payment)
    {
        row.fieldByName("PARA_BIRIMI").setAsString(p.currency);
        row.fieldByName("TAKSIT_TURU").setAsBoolean(p.sale);
        // A blank number in the plan must stay blank in the row. The snapshot shows 0 for it, so
        // the plan's field is asked whether it is null; the guarantor is handled the same way.
        if (p.carino != 0 || !data_.taksit().fieldByName("CARINO").isNull())
            row.fieldByName("CARINO").setAsFloat(p.carino);
        else
            row.fieldByName("CARINO").clear();
        if (!data_.taksit().fieldByName("KEFILNO").isNull())
            row.fieldByName("KEFILNO").setAsFloat(p.kefilno);
        else
            row.fieldByName("KEFILNO").clear();
        row.fieldByName("CARIKODU").setAsString(p.cariKodu);
        row.fieldByName("KEFILKODU").setAsString(p.kefilKodu);
        row.fieldByName("CARIGRUBU").setAsString(p.cariGrubu);
        row.fieldByName("KEFILGRUBU").setAsString(p.kefilGrubu);
        row.fieldByName("CARIADI_SOYADI").setAsString(p.cariAdi);
        row.fieldByName("KEFILADI_SOYADI").setAsString(p.kefilAdi);
        row.fieldByName("TAKSITGRUBU").setAsString(p.grubu);
        row.fieldByName(fields::kPaymentRow).setAsBoolean(payment);
    }

    // The right is asked before ensurePlanNumber, so a user who may not add rows does not leave a
    // new plan behind. The remembered account is set to 0 because a new row has no earlier
    // movement to remove.
    void rowBeforeInsert(const db::Table& row, bool payment)
    {
        require(payment ? "TH_E_odeme" : "TH_E", row, db::Write::Insert);
        ensurePlanNumber();
        remember(payment ? onceki_odeme_carino : onceki_hareket_carino, 0.0);
    }

    void rowAfterInsert(db::Table& row, bool payment)
    {
        row.fieldByName("ISL_TUR").setAsString(payment ? QStringLiteral("Nakit") : QStringLiteral("Taksit"));
        // Only a payment gets today's date by default. An instalment starts without a date, and
        // rowBeforePost refuses it until one is entered.
        if (payment) {
            row.fieldByName("TAKSIT_TARIHI").setAsDate(QDate::currentDate());
            row.fieldByName("ISL_TRH").setAsDate(QDate::currentDate());
            row.fieldByName("ODEME_ISL_SAAT").setAsTime(QTime::currentTime());
            row.fieldByName("ISL_SAAT").setAsTime(QTime::currentTime());
        }
        row.fieldByName("PARA_BIRIMI").setAsString(data_.taksit().fieldByName("TAKSITLER_PARA_BIRIMI").asString());
        core::takeOfferedCode(data_.i_ayar(), core::CodeBlock::TH, row.fieldByName("THRKT_KODU"));
    }

    void rowBeforeEdit(db::Table& row, bool payment)
    {
        require(payment ? "TH_D_odeme" : "TH_D", row, db::Write::Edit);
        const double carino = row.fieldByName("CARINO").asFloat();
        // Kept before the edit, because copyPlanInto overwrites CARINO during the post and
        // writeMovement needs the earlier account to remove the old movement. Payments and
        // instalments have separate memories, so edits in the two views do not mix.
        remember(payment ? onceki_odeme_carino : onceki_hareket_carino, carino > 0 ? carino : 0.0);
    }

    // Checks and completes the row, copies the plan's values into it and writes its account
    // movement, in that order. A refusal therefore comes before any movement is touched, and the
    // movement's number is in the row when the row itself is stored.
    void rowBeforePost(db::Table& row, bool payment)
    {
        if (payment) {
            row.fieldByName(fields::kPaymentRow).setAsBoolean(true);
            if (row.fieldByName("TAKSIT_TARIHI").isNull())
                accounts::refuse(QStringLiteral("Uyarı"),
                                 QStringLiteral("Taksit Ödeme Hareketinin İşlem Tarihini Girmediniz!"));
            if (row.fieldByName("ISL_TUR").asString().isEmpty())
                accounts::refuse(QStringLiteral("Uyarı"),
                                 QStringLiteral("Taksit Ödeme Hareketinin İşlem Türünü Girmediniz!"));
            if (row.fieldByName("ISL_TUR").asString() == QStringLiteral("Taksit"))
                accounts::refuse(QStringLiteral("Uyarı"),
                                 QStringLiteral("Taksit Ödeme Hareketinin Ödeme İşlem Türü Taksit Olamaz!"));
            if (row.fieldByName("TAKSITLENEN_TUTAR").isNull())
                row.fieldByName("TAKSITLENEN_TUTAR").setAsFloat(0);
            // Rounding precedes the test for zero: with two decimals a payment of 0.004 becomes 0
            // and is refused, where the typed value would have passed.
            keepAsMoney(row, "TAKSITLENEN_TUTAR");
            keepAsMoney(row, "ODENEN_TUTAR");
            // A payment of nothing pays no instalment and would write an account movement of 0.
            if (row.fieldByName("TAKSITLENEN_TUTAR").asFloat() == 0)
                accounts::refuse(QStringLiteral("Uyarı"),
                                 QStringLiteral("Taksit Ödeme Hareketinin Ödenen Tutarını Girmediniz!"));
            if (row.fieldByName("ODEME_ISL_SAAT").isNull())
                row.fieldByName("ODEME_ISL_SAAT").setAsTime(QTime::currentTime());
        } else {
            if (row.fieldByName("TAKSIT_TARIHI").isNull())
                accounts::refuse(QStringLiteral("Uyarı"), QStringLiteral("Taksit Hareketinin Tarihini Girmediniz!"));
            if (row.fieldByName("ISL_TUR").asString().isEmpty())
                accounts::refuse(QStringLiteral("Uyarı"),
                                 QStringLiteral("Taksit Hareketinin İşlem Türünü Girmediniz!"));
            if (row.fieldByName("TAKSITLENEN_TUTAR").isNull())
                row.fieldByName("TAKSITLENEN_TUTAR").setAsFloat(0);
            if (row.fieldByName("ODENEN_TUTAR").isNull())
                row.fieldByName("ODENEN_TUTAR").setAsFloat(0);
            keepAsMoney(row, "TAKSITLENEN_TUTAR");
            keepAsMoney(row, "ODENEN_TUTAR");
            // Worked out from the rounded amounts. For 100 with 40 paid this gives "Eksik Ödeme"
            // and 60 remaining.
            const RowStatus status =
                rowStatus(row.fieldByName("TAKSITLENEN_TUTAR").asFloat(), row.fieldByName("ODENEN_TUTAR").asFloat());
            row.fieldByName("ODEME_DURUMU").setAsString(status.word);
            row.fieldByName("KALAN_TUTAR").setAsFloat(roundMoney(status.remaining, moneyDecimalsOf(data_)));
        }
        const PlanValues p = planValues(data_.taksit());
        // Must precede rowOf and postRow, so that the stored row and its movement carry the same
        // plan values even if the plan changed since the row was opened.
        copyPlanInto(row, p, payment);
        RowRecord r = rowOf(row, payment);
        const double previous = remembered(payment ? onceki_odeme_carino : onceki_hareket_carino);
        const double chNo = postRow(p, r, previous);
        row.fieldByName("ISL_TRH").setAsDate(r.islTrh);
        row.fieldByName("ISL_SAAT").setAsTime(r.islSaat);
        // Without a movement, for example when the plan has no account, the row's number field is
        // not touched.
        if (chNo > 0)
            row.fieldByName("TAKSIT_CH_NO").setAsFloat(chNo);
        row.fieldByName(r.isNew ? fields::kSavedBy : fields::kChangedBy).setAsString(core::loggedInUserName());
        // Raised only for a new row that got this far; rowAfterInsert merely took the code on
        // offer.
        if (r.isNew)
            core::raiseCodeNumber(data_.i_ayar(), core::CodeBlock::TH);
    }

    void rowBeforeDelete(db::Table& row, bool payment)
    {
        if (payment)
            documents::confirmDelete(row, {QStringLiteral("TH_S_odeme"),
                                           QStringLiteral("Taksit Ödeme Hareketini Silmek İstediğinizden Emin Misiniz? ")});
        else
            documents::confirmDelete(row, {QStringLiteral("TH_S"),
                                           QStringLiteral("Taksit Hareketini Silmek İstediğinizden Emin Misiniz? ")});
        // Runs after the confirmation, which ends the delete if it is refused, and while the row
        // can still name its account and movement.
        deleteMovement(row.fieldByName("CARINO").asFloat(), row.fieldByName("TAKSIT_CH_NO").asFloat());
    }

    // Follows a post or delete of a row. The totals come before the matching, because the matching
    // reads the plan's stored total of payments and would otherwise spread the old sum.
    void rowAfterWrite(bool payment)
    {
        if (payment) {
            refreshView(data_.t_odeme2());
            t_odeme_S_datasetinin_alt_toplamini_hesapla(data_);
            // The flag is up while the matching itself runs, so a row written during that time
            // does not start it again.
            if (!isSet(odeme_eslestirme_calisiyor))
                t_hrkt_odenme_durumunu_denetle(data_);
            return;
        }
        // During a bulk change with balances held back, instalment rows skip the refresh, the
        // totals and the matching. The code that raised the flag has to see to them afterwards.
        // Payments returned above and are not affected.
        if (isSet(accounts::bakiye_guncellemesini_durdur))
            return;
        refreshView(data_.t_hrkt2());
        refreshView(data_.t_hrkt3());
        t_hrkt_S_datasetinin_alt_toplamini_hesapla(data_);
        if (!isSet(odeme_eslestirme_calisiyor))
            t_hrkt_odenme_durumunu_denetle(data_);
    }

    // An amount of a row or payment kept as money (a set value only; blank stays blank).
    void keepAsMoney(db::Table& row, const char* name)
    {
        db::Field& f = row.fieldByName(name);
        if (f.isNull())
            return;
        const double rounded = roundMoney(f.asFloat(), moneyDecimalsOf(data_));
        // Assigning only a changed value avoids running the field's change rule and marking the
        // row as modified for nothing.
        if (rounded != f.asFloat())
            f.setAsFloat(rounded);
    }

    // The status rule on a view whose amounts changed.
    void statusRule(db::Table& row, const char* amountField)
    {
        // A cleared amount becomes 0, and that assignment runs the rule again where it is
        // installed on the field; the status is then set by the inner run, so this one can stop.
        if (row.fieldByName(amountField).isNull()) {
            row.fieldByName(amountField).setAsFloat(0);
            return;
        }
        const RowStatus status =
            rowStatus(row.fieldByName("TAKSITLENEN_TUTAR").asFloat(), row.fieldByName("ODENEN_TUTAR").asFloat());
        row.fieldByName("ODEME_DURUMU").setAsString(status.word);
        row.fieldByName("KALAN_TUTAR").setAsFloat(roundMoney(status.remaining, moneyDecimalsOf(data_)));
    }

    // Re-posts the rows of one kind by statements: copies, dates, movement.
    template <typename Step> void repost(const PlanValues& p, bool payments, Step step)
    {
        std::vector<RowRecord> rows;
        std::vector<double> carinos;
        // The rows are read completely before any is written, because the loop below updates the
        // same table and the sort column must not be read while that goes on.
        db::walkRows(
            database(),
            QStringLiteral("SELECT rowid, TAKSIT_TARIHI, ISL_TUR, EVRAKNO, ACIKLAMA, OZKOD1, TAKSITLENEN_TUTAR, "
                           "ODENEN_TUTAR, TAKSIT_CH_NO, CARINO, ODEME_ISL_SAAT, ODEME_VADE_TAR FROM t_hrkt "
                           "WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = ? ORDER BY TAKSIT_TARIHI, "
                           "AUTO_THRKT_NO"),
            {p.number, payments ? 1 : 0}, [&](const db::RowReader& r) {
                RowRecord row;
                row.rowid = r.integer(0);
                row.payment = payments;
                row.taksitTarihi = QDate::fromString(r.text(1), Qt::ISODate);
                row.islTur = r.text(2);
                row.evrakNo = r.text(3);
                row.aciklama = r.text(4);
                row.ozkod1 = r.text(5);
                row.amount = r.number(6);
                row.paid = r.number(7);
                row.chNo = r.number(8);
                row.carino = r.number(9);
                row.odemeSaat = QTime::fromString(r.text(10), QStringLiteral("HH:mm:ss"));
                row.vade = QDate::fromString(r.text(11), Qt::ISODate);
                rows.push_back(row);
            });
        const QString user = core::loggedInUserName().left(10);
        for (RowRecord& row : rows) {
            // The account stored in the row serves as the previous one, so a movement that sits
            // under another account is removed there and written anew under the plan's account.
            const double chNo = postRow(p, row, row.carino > 0 ? row.carino : 0.0);
            // The statement goes past the row views and their rules. Its columns repeat what
            // copyPlanInto sets, so a plan value added there has to be added here as well. The row
            // keeps the movement number just returned, or NULL when there is none.
            db::runStatement(
                database(),
                QStringLiteral("UPDATE t_hrkt SET ISL_TRH = ?, ISL_SAAT = ?, PARA_BIRIMI = ?, TAKSIT_TURU = ?, "
                               "CARINO = ?, KEFILNO = ?, CARIKODU = ?, KEFILKODU = ?, CARIGRUBU = ?, KEFILGRUBU = ?, "
                               "CARIADI_SOYADI = ?, KEFILADI_SOYADI = ?, TAKSITGRUBU = ?, TAKSIT_CH_NO = ?, "
                               "ALPHA2 = ? WHERE rowid = ?"),
                {dateValue(row.islTrh), timeValue(row.islSaat), textValue(p.currency), p.sale ? 1 : 0, p.carino,
                 p.kefilno, textValue(p.cariKodu), textValue(p.kefilKodu), textValue(p.cariGrubu),
                 textValue(p.kefilGrubu), textValue(p.cariAdi), textValue(p.kefilAdi), textValue(p.grubu),
                 chNo > 0 ? QVariant(chNo) : QVariant(), textValue(user), row.rowid});
            step();
        }
    }

    QString balanceSymbol(const QString& currency) { return balanceSymbolOf(currency); }

    // Deletes the rows of one kind (0 instalments, 1 payments) of a plan with their movements.
    void deleteRows(double planNo, int kind, const std::function<void()>& step)
    {
        struct Doomed {
            qint64 rowid;
            double carino, chNo;
        };
        // Collected first and deleted afterwards, so that no row is removed from a table that is
        // still being read.
        std::vector<Doomed> doomed;
        db::walkRows(database(),
                     QStringLiteral("SELECT rowid, CARINO, TAKSIT_CH_NO FROM t_hrkt WHERE TAKSITNO = ? AND "
                                    "COALESCE(LOGICAL1, 0) = ? ORDER BY TAKSIT_TARIHI, AUTO_THRKT_NO"),
                     {planNo, kind}, [&](const db::RowReader& r) {
                         doomed.push_back({r.integer(0), r.number(1), r.number(2)});
                     });
        for (const Doomed& d : doomed) {
            // The movement goes first, since the row holds the only reference used to find it. The
            // row is deleted by statement, so rowBeforeDelete asks nothing for rows that go with
            // their plan.
            deleteMovement(d.carino, d.chNo);
            db::runStatement(database(), QStringLiteral("DELETE FROM t_hrkt WHERE rowid = ?"), {d.rowid});
            step();
        }
    }

    void install();
};

// The rules of each data module, alive as long as the program: a module made again at the same
// address (a test's next fixture) replaces the rules of the one gone before it.
std::map<const core::TData*, std::unique_ptr<Rules>>& installedRules()
{
    static std::map<const core::TData*, std::unique_ptr<Rules>> rules;
    return rules;
}

// Connects the rules to the views. The handlers capture `this`, so the object must outlive them;
// installInstalmentRules keeps it in installedRules for that reason, and temporary Rules objects
// must not call this.
void Rules::install()
{
    db::Table& plan = data_.taksit();
    plan.beforeInsert = [this](db::Table& t) {
        require("T_E", t, db::Write::Insert);
        remember(onceki_taksit_carino, 0.0);
    };
    plan.afterInsert = [this](db::Table& t) { planAfterInsert(t); };
    // Work started by the plan's invoice needs no right to edit plans. The account is remembered
    // in either case, because moveToAccount has to recompute the old account's balance.
    plan.beforeEdit = [this](db::Table& t) {
        if (!invoiceAtWork(t))
            require("T_D", t, db::Write::Edit);
        const double carino = t.fieldByName("CARINO").asFloat();
        remember(onceki_taksit_carino, carino > 0 ? carino : 0.0);
    };
    plan.beforePost = [this](db::Table& t) { planBeforePost(t); };
    plan.afterPost = [this](db::Table&) { refreshView(data_.taksit_2()); };
    plan.afterDelete = [this](db::Table&) {
        refreshView(data_.taksit_2());
        refreshInstalmentViews(data_);
    };
    plan.beforeDelete = [this](db::Table& t) { planBeforeDelete(t); };
    plan.fieldByName("TAKSITLENECEK_TUTAR").onChange = [this, &plan](db::Field&) {
        emptyBecomesZero(plan, "TAKSITLENECEK_TUTAR");
        recomputeAmount(plan);
    };
    plan.fieldByName("TAKSIT_PESINAT").onChange = [this, &plan](db::Field&) {
        emptyBecomesZero(plan, "TAKSIT_PESINAT");
        recomputeAmount(plan);
    };
    plan.fieldByName("KUSURAT_HASSASIYETI").onChange = [this, &plan](db::Field&) { recomputeAmount(plan); };
    // Refuses a fraction such as 2.5 before it is taken over. A blank passes here because
    // countChanged turns it into 1.
    plan.fieldByName("TAKSIT_ADEDI").onValidate = [](db::Field& f) {
        if (!f.isNull() && !isWholeCount(f.asFloat()))
            accounts::refuse(QStringLiteral("Uyarı"), QString::fromUtf8(kCountNotWhole));
    };
    plan.fieldByName("TAKSIT_ADEDI").onChange = [this, &plan](db::Field&) { countChanged(plan); };
    plan.fieldByName("TAKSIT_TUTARI").onChange = [this, &plan](db::Field&) { amountChanged(plan); };
    plan.fieldByName("CARINO").onChange = [this, &plan](db::Field&) { accountChanged(plan); };
    plan.fieldByName("KEFILNO").onChange = [this, &plan](db::Field&) { guarantorChanged(plan); };
    plan.fieldByName("ISL_TRH").onChange = [this, &plan](db::Field&) { dateOrTimeChanged(plan, true); };
    plan.fieldByName("ISL_SAAT").onChange = [this, &plan](db::Field&) { dateOrTimeChanged(plan, false); };
    plan.fieldByName("GRUBU").onChange = [this, &plan](db::Field&) { groupChanged(plan); };

    // The instalment rows are the rows never marked as payments (a blank mark is an instalment),
    // the payment rows the marked ones: conditions SQLite tests as it reads the rows.
    for (db::Table* v : {&data_.t_hrkt(), &data_.t_hrkt2(), &data_.t_hrkt3()})
        v->setRecordCheck(instalmentRowsCondition());
    for (db::Table* v : {&data_.t_odeme(), &data_.t_odeme2()})
        v->setRecordCheck(paymentRowsCondition());

    // `payment` is captured by value, so the two views share the same functions and each handler
    // keeps its own kind after the loop has ended.
    for (const bool payment : {false, true}) {
        db::Table& rows = payment ? data_.t_odeme() : data_.t_hrkt();
        rows.beforeInsert = [this, payment](db::Table& t) { rowBeforeInsert(t, payment); };
        rows.afterInsert = [this, payment](db::Table& t) { rowAfterInsert(t, payment); };
        rows.beforeEdit = [this, payment](db::Table& t) { rowBeforeEdit(t, payment); };
        rows.beforePost = [this, payment](db::Table& t) { rowBeforePost(t, payment); };
        rows.afterPost = [this, payment](db::Table&) { rowAfterWrite(payment); };
        rows.beforeDelete = [this, payment](db::Table& t) { rowBeforeDelete(t, payment); };
        rows.afterDelete = [this, payment](db::Table&) { rowAfterWrite(payment); };
    }
    db::Table& rows = data_.t_hrkt();
    rows.fieldByName("TAKSITLENEN_TUTAR").onChange = [this, &rows](db::Field&) {
        statusRule(rows, "TAKSITLENEN_TUTAR");
    };
    // This view reacts to the paid amount and `t_hrkt` to the instalment amount; both lead to the
    // same status rule. Its post only sets the row mark and writes no movement, unlike a post
    // through `t_hrkt`.
    db::Table& rows2 = data_.t_hrkt2();
    rows2.beforePost = [](db::Table& t) { t.fieldByName(fields::kPaymentRow).setAsBoolean(false); };
    rows2.fieldByName("ODENEN_TUTAR").onChange = [this, &rows2](db::Field&) { statusRule(rows2, "ODENEN_TUTAR"); };
    data_.t_hrkt3().beforePost = [](db::Table& t) {
        // During a carry-over the mark is left as the row brings it; otherwise a post through this
        // view makes the row an instalment.
        if (!accounts::ruleContext().carryOver)
            t.fieldByName(fields::kPaymentRow).setAsBoolean(false);
    };
    data_.t_odeme2().beforePost = [](db::Table& t) { t.fieldByName(fields::kPaymentRow).setAsBoolean(true); };
    data_.t_grup().beforeDelete = [](db::Table&) {
        if (ui::messages().question(QStringLiteral("Onayla"),
                                    QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            db::abort();
    };
}

// Gives 0 when the plan view is closed or empty. The totals, the matching and the bulk functions
// take 0 or less as "no plan" and do nothing.
double planNumberOf(core::TData& data)
{
    db::Table& plan = data.taksit();
    if (!plan.isActive() || plan.isEmpty())
        return 0;
    return plan.fieldByName("AUTO_TAKSIT_NO").asFloat();
}

// Writes plan totals by statement and into the plan's buffer when it is being edited, so that its
// own post keeps them.
void writePlanFields(core::TData& data, const std::vector<std::pair<const char*, double>>& values)
{
    db::Table& plan = data.taksit();
    const double planNo = plan.fieldByName("AUTO_TAKSIT_NO").asFloat();
    QStringList sets;
    QVariantList binds;
    // The column names become part of the statement and must come from the code; the values are
    // bound in the same order, followed by the plan number.
    for (const auto& [name, value] : values) {
        sets << QStringLiteral("%1 = ?").arg(QString::fromLatin1(name));
        binds << value;
    }
    binds << planNo;
    db::runStatement(
        plan.database(),
        QStringLiteral("UPDATE taksit SET %1 WHERE AUTO_TAKSIT_NO = ?").arg(sets.join(QStringLiteral(", "))), binds);
    // A plan in edit still holds the old totals in its buffer, and its later post would write them
    // back over the statement's result. A plan that is not in edit is simply read again.
    if (plan.isEditing()) {
        for (const auto& [name, value] : values)
            plan.fieldByName(name).setAsFloat(value);
    } else {
        plan.refreshLater();
    }
    refreshView(data.taksit_2());
}

} // namespace

namespace {

int countOn(core::TData& data, const QString& sql, double planNo)
{
    int n = 0;
    db::walkRows(data.taksit().database(), sql, {planNo}, [&](const db::RowReader& r) { n = int(r.integer(0)); });
    return n;
}

} // namespace

// A blank mark counts as an instalment, as in instalmentRowsCondition.
int instalmentRowCount(core::TData& data, double planNo)
{
    return countOn(data, QStringLiteral("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0"),
                   planNo);
}

int paymentRowCount(core::TData& data, double planNo)
{
    return countOn(data, QStringLiteral("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND LOGICAL1 = 1"), planNo);
}

// One text per payment, in date order, for the question before an invoice's plan is deleted.
// Amounts are in Turkish form, so 1250 reads "1.250,00"; trimming removes the blank left at the
// end when the currency is empty.
QStringList paymentDescriptions(core::TData& data, double planNo)
{
    QStringList out;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    db::walkRows(data.taksit().database(),
                 QStringLiteral("SELECT TAKSIT_TARIHI, ISL_TUR, TAKSITLENEN_TUTAR, PARA_BIRIMI FROM t_hrkt WHERE "
                                "TAKSITNO = ? AND LOGICAL1 = 1 ORDER BY TAKSIT_TARIHI, AUTO_THRKT_NO"),
                 {planNo}, [&](const db::RowReader& r) {
                     const QDate date = QDate::fromString(r.text(0), Qt::ISODate);
                     out << QStringLiteral("%1 %2 %3 %4")
                                .arg(date.toString(QStringLiteral("dd.MM.yyyy")), r.text(1),
                                     turkish.toString(r.number(2), 'f', 2), r.text(3))
                                .trimmed();
                 });
    return out;
}

void refreshInstalmentViews(core::TData& data)
{
    // The account movement views are included because posting, moving or deleting rows changes
    // movements too. refreshView passes over those that are closed or in edit.
    for (db::Table* v : {&data.t_hrkt(), &data.t_hrkt2(), &data.t_hrkt3(), &data.t_odeme(), &data.t_odeme2(),
                         &data.c_hrkt(), &data.c_hrkt_2(), &data.c_hrkt_3()})
        refreshView(*v);
}

void t_hrkt_S_datasetinin_alt_toplamini_hesapla(core::TData& data)
{
    const double planNo = planNumberOf(data);
    if (planNo <= 0)
        return;
    double sum = 0;
    int count = 0;
    db::walkRows(data.taksit().database(),
                 QStringLiteral("SELECT COALESCE(SUM(TAKSITLENEN_TUTAR), 0), COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? "
                                "AND COALESCE(LOGICAL1, 0) = 0"),
                 {planNo}, [&](const db::RowReader& r) {
                     sum = r.number(0);
                     count = static_cast<int>(r.integer(1));
                 });
    // Sums of money are money: the doubles' own rounding never leaves a cent's hair open.
    const int decimals = moneyDecimalsOf(data);
    sum = roundMoney(sum, decimals);
    // The paid total is taken from the plan and not summed again;
    // t_odeme_S_datasetinin_alt_toplamini_hesapla keeps it up to date and in turn relies on the
    // instalment total written here.
    const double paid = data.taksit().fieldByName("TOPLAM_ODENEN_TUTAR").asFloat();
    writePlanFields(data,
                    {{"TOPLAM_TAKSITLENEN_TUTAR", sum},
                     {"TOPLAM_BAKIYE", roundMoney(sum - paid, decimals)},
                     {"TOPLAM_TAKSIT_ADEDI", double(count)}});
}

void t_odeme_S_datasetinin_alt_toplamini_hesapla(core::TData& data)
{
    const double planNo = planNumberOf(data);
    if (planNo <= 0)
        return;
    const double paid = accounts::scalar(QStringLiteral("SELECT COALESCE(SUM(TAKSITLENEN_TUTAR), 0) FROM t_hrkt WHERE "
                                                        "TAKSITNO = ? AND LOGICAL1 = 1"),
                                         {planNo})
                            .toDouble();
    const int decimals = moneyDecimalsOf(data);
    const double total = data.taksit().fieldByName("TOPLAM_TAKSITLENEN_TUTAR").asFloat();
    // The balance is taken from the rounded payments, so the three stored figures agree: a total
    // of 1000 with 250.50 paid leaves 749.50.
    writePlanFields(data,
                    {{"TOPLAM_ODENEN_TUTAR", roundMoney(paid, decimals)},
                     {"TOPLAM_BAKIYE", roundMoney(total - roundMoney(paid, decimals), decimals)}});
}

int moneyDecimalsOf(core::TData& data)
{
    // Amounts, totals and status in these rules take their decimals from here, so that comparisons
    // between them use equally rounded values.
    return core::moneyDecimals(data.i_ayar()).foreign;
}

// Spreads the plan's total of payments over its instalments, earliest date first. With three
// instalments of 100 and 250 paid, the first two are covered, the third gets 50 and keeps 50 open.
// A payment is therefore not tied to a particular instalment; each run works the distribution out
// again from the stored total.
void t_hrkt_odenme_durumunu_denetle(core::TData& data)
{
    const double planNo = planNumberOf(data);
    if (planNo <= 0)
        return;
    FlagGuard running(odeme_eslestirme_calisiyor);
    const db::Database database = data.taksit().database();
    const int decimals = moneyDecimalsOf(data);
    double p = roundMoney(data.taksit().fieldByName("TOPLAM_ODENEN_TUTAR").asFloat(), decimals);
    // Only a notice: the run goes on, covers the instalments and leaves the excess unassigned.
    if (data.taksit().fieldByName("TOPLAM_TAKSITLENEN_TUTAR").asFloat() < p)
        ui::messages().information(QStringLiteral("Bilginiz Olsun!"),
                                   QStringLiteral(" Toplam Ödeme Tutarı, Toplam Taksitlenen Tutardan Daha Büyük!"));
    ui::ProgressRun progress(QStringLiteral("Otomatik Ödeme İşlemi Yapılıyor.."),
                             static_cast<int>(data.taksit().fieldByName("TAKSIT_ADEDI").asFloat()) + 1, 1);
    struct Row {
        qint64 rowid;
        double t, o, chNo;
    };
    std::vector<Row> rows;
    db::walkRows(database,
                 QStringLiteral("SELECT rowid, TAKSITLENEN_TUTAR, ODENEN_TUTAR, TAKSIT_CH_NO FROM t_hrkt WHERE "
                                "TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0 ORDER BY TAKSIT_TARIHI, AUTO_THRKT_NO"),
                 {planNo}, [&](const db::RowReader& r) {
                     rows.push_back({r.integer(0), r.number(1), r.number(2), r.number(3)});
                 });
    db::Transaction transaction(database, db::Transaction::Kind::Joined);
    bool written = false;
    for (const Row& row : rows) {
        std::optional<double> paid;
        bool collected = false;
        // The money left does not cover this instalment, so it takes the rest and later ones get
        // nothing. `paid` is set only if the stored amount differs, which keeps unchanged rows
        // from being written.
        if (p > 0 && row.t > p) {
            if (row.o != p)
                paid = p;
            p = 0;
        } else if (p > 0) {
            if (row.o != row.t)
                paid = row.t;
            collected = true;
            // Rounded after each step: in doubles 0.3 - 0.1 - 0.1 is slightly less than 0.1, and a
            // third instalment of 0.1 would then seem only partly paid.
            p = roundMoney(p - row.t, decimals);
        } else if (row.o != 0) {
            // Nothing is left for this row, but it still shows a payment from an earlier run, for
            // instance because a payment was deleted since; it goes back to 0.
            paid = 0.0;
        }
        if (paid) {
            RowStatus status = rowStatus(row.t, *paid);
            status.remaining = roundMoney(status.remaining, decimals);
            db::runStatement(database,
                             QStringLiteral("UPDATE t_hrkt SET ODENEN_TUTAR = ?, ODEME_DURUMU = ?, KALAN_TUTAR = ? "
                                            "WHERE rowid = ?"),
                             {*paid, status.word, status.remaining, row.rowid});
            // The movement is marked only when its instalment is fully covered. Partial payment
            // and a reset to 0 both clear the mark.
            if (row.chNo > 0)
                db::runStatement(database, QStringLiteral("UPDATE c_hrkt SET LOGICAL1 = ? WHERE AUTO_CHAREKETNO = ?"),
                                 {collected ? 1 : 0, row.chNo});
            written = true;
        }
        progress.step();
    }
    transaction.commit();
    if (written)
        refreshInstalmentViews(data);
}

// Writes the chosen kinds of row again from the plan's current values, including those in its edit
// buffer. It opens no transaction and recomputes no balance, both of which moveToAccount does
// around the same repost, so a caller has to provide them where needed.
void repostPlanRows(core::TData& data, bool instalmentRows, bool payments)
{
    if (planNumberOf(data) <= 0)
        return;
    Rules rules(data);
    const PlanValues p = planValues(data.taksit());
    if (instalmentRows)
        rules.repost(p, false, [] {});
    if (payments)
        rules.repost(p, true, [] {});
    refreshInstalmentViews(data);
}

// Deletes one kind of row with its movements and calls `step` after each. The plan's totals and
// the account's balance are not recomputed here, and no right or question is asked.
void deletePlanRows(core::TData& data, bool payments, const std::function<void()>& step)
{
    const double planNo = planNumberOf(data);
    if (planNo <= 0)
        return;
    Rules(data).deleteRows(planNo, payments ? 1 : 0, step);
    refreshInstalmentViews(data);
}

QString balanceSymbolOf(const QString& planCurrency)
{
    // Has to agree with writeMovement, which books a plan in an unknown currency in the company's
    // own; otherwise the balance of the wrong currency would be recomputed.
    return accounts::isKnownCurrency(planCurrency) ? planCurrency : accounts::ownCurrencySymbol();
}

void installInstalmentRules(core::TData& data)
{
    auto rules = std::make_unique<Rules>(data);
    rules->install();
    // Stored only after install(): the views' handlers already point to the new object when an
    // earlier one for the same module is destroyed by this assignment.
    installedRules()[&data] = std::move(rules);
}

// Starts a plan with the invoice's data and leaves it in insert, not posted, for the caller to
// complete. False means that the invoice view is closed or lacks the number, and then no plan was
// started.
bool startPlanFromInvoice(core::TData& data, double fatno)
{
    db::Table& t = data.taksit();
    db::Table& invoice = data.fatura();
    if (!invoice.isActive() || !invoice.locate(QStringLiteral("AUTO_FATNO"), {fatno}))
        return false;
    auto set = [&t](const char* field, const QString& value) {
        t.fieldByName(QLatin1String(field)).setAsString(value);
    };
    t.insert();
    t.fieldByName("CARI_FATURA").setAsBoolean(true);
    t.fieldByName("TAKSIT_TURU").setAsBoolean(invoice.fieldByName("FAT_TURU").asBoolean());
    t.fieldByName("FATURAYSA_AUTOFATNO").setAsFloat(fatno);
    set("CARIADI", invoice.fieldByName("ADI").asString());
    set("CARISOYADI", invoice.fieldByName("SOYADI").asString());
    set("CARIADI_SOYADI",
        invoice.fieldByName("ADI").asString() + QLatin1Char(' ') + invoice.fieldByName("SOYADI").asString());
    set("CARIIS_ADRES", invoice.fieldByName("ADRESI").asString());
    set("TAKSIT_ACIKLAMASI", invoice.fieldByName(invoices::fields::kItemList).asString());
    const double carino = invoice.fieldByName("CARINO").asFloat();
    db::Table& cari = data.cari();
    // The account's own data is preferred: its work address replaces the one just copied from the
    // invoice. Without a matching account the plan keeps the invoice's name and address and has no
    // account number.
    if (carino > 0 && cari.locate(QStringLiteral("AUTO_CARINO"), {carino})) {
        set("CARIEVTEL", cari.fieldByName("EVTEL").asString());
        set("CARIISTEL", cari.fieldByName("ISTEL").asString());
        set("CARIIS_ADRES", cari.fieldByName("IS_ADRESI").asString());
        set("CARIKODU", cari.fieldByName("CARIKODU").asString());
        set("CARIGRUBU", cari.fieldByName("GRUBU").asString());
        // Runs accountChanged, which does nothing here because the plan is still being inserted
        // and has no rows.
        t.fieldByName("CARINO").setAsFloat(carino);
    }
    // The total in the invoice's currency; the amount rules compute the instalment amount.
    if (invoice.fieldByName("C_HESAP").asBoolean()) {
        set("PARA_BIRIMI", invoice.fieldByName("DVZ_SMG").asString());
        // Setting the total runs recomputeAmount. With the new plan's defaults, count 1 and no
        // down payment, a total of 1200 also becomes the instalment amount until the count is
        // changed.
        t.fieldByName("TAKSITLENECEK_TUTAR").setAsFloat(invoice.fieldByName("DVZ_GENTOP").asFloat());
    } else {
        set("PARA_BIRIMI", accounts::ownCurrencySymbol());
        t.fieldByName("TAKSITLENECEK_TUTAR").setAsFloat(invoice.fieldByName("KPB_GENTOP").asFloat());
    }
    return true;
}

} // namespace instalments
