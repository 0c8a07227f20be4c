/*
 * Translates an upgrade step into a plan: an ordered list of actions, the messages to show before
 * and after, and which tables or views to close. Nothing here touches a database; the plan is
 * plain data for whoever carries it out. Small builder functions fill in one kind of action each,
 * and upgradePlan puts them together in a switch over the step. A step closes either everything or
 * the views that dataSetsOf names for it, so a new step needs an entry in one of the two ways.
 */
#include "maintenance/upgrade/upgrade_plan.h"

namespace maintenance::upgrade {

namespace {

using Kind = Action::Kind;

// The target is Company unless given, and buffer only sets the bufferTable mark. Fields that a
// builder does not set keep the defaults of Action.
Action add(const char* table, const ColumnSet& columns, Target target = Target::Company, bool buffer = false)
{
    Action a;
    a.kind = Kind::AddColumns;
    a.target = target;
    a.table = QString::fromLatin1(table);
    a.columns = columns;
    a.bufferTable = buffer;
    return a;
}

// Spares callers from spelling out the target just to reach the last parameter of add.
Action addBuffer(const char* table, const ColumnSet& columns)
{
    return add(table, columns, Target::Company, true);
}

Action drop(const char* table, const char* column, bool buffer = false)
{
    Action a;
    a.kind = Kind::DropColumn;
    a.table = QString::fromLatin1(table);
    a.column = QString::fromLatin1(column);
    a.bufferTable = buffer;
    return a;
}

Action widen(const char* table, const char* column, int width)
{
    Action a;
    a.kind = Kind::Widen;
    a.table = QString::fromLatin1(table);
    a.column = QString::fromLatin1(column);
    a.width = width;
    return a;
}

// Carries names only. The fields of the index are not given here, and rebuildIndex takes them from
// the catalogue.
Action index(const char* table, const char* name)
{
    Action a;
    a.kind = Kind::RebuildIndex;
    a.table = QString::fromLatin1(table);
    a.index = QString::fromLatin1(name);
    return a;
}

Action stateWords(const char* table)
{
    Action a;
    a.kind = Kind::WriteStateWords;
    a.table = QString::fromLatin1(table);
    return a;
}

// Four names of the same type, so the compiler cannot notice a swap. In the first use f_hrkt is
// the table, fatura the headerTable, FATNO the linkColumn and AUTO_FATNO the headerKey.
Action fillStateCodes(const char* lines, const char* header, const char* link, const char* key)
{
    Action a;
    a.kind = Kind::FillStateCodes;
    a.table = QString::fromLatin1(lines);
    a.headerTable = QString::fromLatin1(header);
    a.linkColumn = QString::fromLatin1(link);
    a.headerKey = QString::fromLatin1(key);
    return a;
}

// Contains letters outside Latin-1 such as İ and Ş, so it has to go through fromUtf8, not the
// fromLatin1 used for table and column names.
const char* const kDoNotTouch = " Lütfen bu esnada PROGRAMA KESİNLİKLE MÜDAHALE ETMEYİNİZ.";

ui::Message warning(const QString& title, const QString& text)
{
    return ui::Message{title, text, ui::Icon::Warning, ui::Buttons::Ok};
}

ui::Message information(const QString& title, const QString& text)
{
    return ui::Message{title, text, ui::Icon::Information, ui::Buttons::Ok};
}

// Shared by the two steps that widen a column across many tables, StokCinsi80 and TicUnv100.
QString longUpdateNotice()
{
    return QStringLiteral("Güncelleme Başlatılacak. Bu işlem, bilgisayar performansınıza ve kayıt sayısına göre "
                          "biraz zaman alabilir.\r\r")
        + QString::fromUtf8(kDoNotTouch);
}

// The company e-document step, also the second half of the company-record step.
std::vector<Action> companyEdocActions()
{
    // Eleven actions. fatura and f_hrkt are treated first, then their buffers f_tmp and fh_tmp
    // with the same column sets and the same MEMO columns dropped. s_hrkt and c_hrkt only lose
    // MEMO1, which is why their views are closed for this step as well.
    return {
        add("cari", accountEdocColumns()),
        add("f_hrkt", lineEdocColumns()),
        add("fatura", headerEdocColumns()),
        drop("fatura", "MEMO2"),
        drop("f_hrkt", "MEMO1"),
        drop("s_hrkt", "MEMO1"),
        drop("c_hrkt", "MEMO1"),
        addBuffer("fh_tmp", lineEdocColumns()),
        addBuffer("f_tmp", headerEdocColumns()),
        drop("f_tmp", "MEMO2", true),
        drop("fh_tmp", "MEMO1", true),
    };
}

QStringList productionViews()
{
    return {"uretim", "u_hrkt", "u_tmp", "uh_tmp"};
}

// The views of the tables a step changes, closed before it runs.
QStringList dataSetsOf(UpgradeStep step)
{
    // These are names of views, not of tables: c_hrkt has four, and the table u_plani is reached
    // through ur_plan and ur_plan_mirror. A view left out would stay open while its table is
    // altered.
    switch (step) {
    case UpgradeStep::CHrkt305: return {"c_hrkt", "c_hrkt_2", "c_hrkt_3", "c_hrkt_4"};
    case UpgradeStep::Stok305: return {"stok", "stok_2"};
    case UpgradeStep::SHrkt305: return {"s_hrkt", "s_hrkt_2", "s_hrkt_3"};
    case UpgradeStep::ShBky305: return {"sh_bky"};
    case UpgradeStep::Fatura305: return {"fatura", "f_hrkt", "f_tmp", "fh_tmp"};
    case UpgradeStep::UHrkt305:
    case UpgradeStep::Uretim305:
    case UpgradeStep::Uretim309: return productionViews();
    case UpgradeStep::Uretim309_2:
    // productionViews answers a new list on each call, so appending fatura here does not leak into
    // the steps above.
    case UpgradeStep::Uretim309_3: return productionViews() << "fatura";
    case UpgradeStep::UrPlan305: return {"ur_plan", "ur_plan_mirror"};
    case UpgradeStep::FTmp307: return {"f_tmp"};
    case UpgradeStep::Fatura307: return {"fatura"};
    case UpgradeStep::EIslemler1_309:
    case UpgradeStep::EIslemCalIsyeri1_309: {
        QStringList views{"cari",     "cari_2",   "f_hrkt",   "f_hrkt3",  "f_hrkt4", "f_hrkt6",
                          "fatura",   "s_hrkt",   "s_hrkt_2", "s_hrkt_3", "c_hrkt",  "c_hrkt_2",
                          "c_hrkt_3", "c_hrkt_4", "fh_tmp",   "fh_tmp2",  "f_tmp"};
        // Only this step alters isyeri, so only here is its view closed as well: 18 names instead
        // of 17.
        if (step == UpgradeStep::EIslemler1_309)
            views.prepend("isyeri");
        return views;
    }
    // Reached by the steps that set closeAllFirst in upgradePlan; they need no list of their own.
    default: return {};
    }
}

} // namespace

// A function of its own, so that the same list can be had without a whole plan. Index names are
// unique only within a table: i_rapor_ozeti appears for both t_hrkt and u_hrkt.
std::vector<Action> stockIndexActions()
{
    return {index("s_hrkt", "i_variant"),
            index("s_barkod", "i_barkod_numarasi"),
            index("c_hrkt", "i_faturaysa_auto_fatno"),
            index("s_hrkt", "i_fat_hareketi"),
            index("f_hrkt", "i_son_fiyat"),
            index("c_hrkt", "i_carino_islemtarihi"),
            index("f_hrkt", "i_alt_toplam"),
            index("t_hrkt", "i_rapor_ozeti"),
            index("t_hrkt", "i_rapor_durumu"),
            index("u_hrkt", "i_rapor_ozeti")};
}

// Builds a new plan on each call. The actions are listed in the order they are meant to run. There
// is no default branch, so a step without a case comes out with no actions.
Plan upgradePlan(UpgradeStep step)
{
    Plan plan;
    auto& a = plan.actions;
    switch (step) {
    case UpgradeStep::CHrkt305: a = {add("c_hrkt", chequeNumberColumns())}; break;
    case UpgradeStep::Stok305: a = {add("stok", stockUnitColumns())}; break;
    // The columns stand before the index, so that an index over one of them finds it in the table.
    case UpgradeStep::SHrkt305: a = {add("s_hrkt", stockMovementColumns()), index("s_hrkt", "i_variant")}; break;
    case UpgradeStep::ShBky305: a = {add("sh_bky", balanceColumns())}; break;
    case UpgradeStep::Fatura305: a = {add("fatura", cashShareColumns()), add("f_hrkt", variantColumns())}; break;
    case UpgradeStep::UHrkt305: a = {add("u_hrkt", variantColumns())}; break;
    case UpgradeStep::Uretim305: a = {add("uretim", variantColumns())}; break;
    case UpgradeStep::Uretim309: a = {add("uretim", subcontractingColumns())}; break;
    case UpgradeStep::Uretim309_2: a = {add("uretim", scrapColumns())}; break;
    case UpgradeStep::Uretim309_3: a = {add("uretim", subcontractorCurrencyColumns())}; break;
    case UpgradeStep::UrPlan305: a = {add("u_plani", variantColumns())}; break;
    case UpgradeStep::FTmp307:
        // The template's f_tmp takes the columns too, so that the next repair copies a current one.
        a = {add("f_tmp", entryTypeColumns()), add("f_tmp", entryTypeColumns(), Target::Template)};
        break;
    case UpgradeStep::Fatura307: a = {add("fatura", entryTypeColumns())}; break;
    case UpgradeStep::EIslemler1_309:
        // isyeri is the one table here with the DataRoot target; the eleven actions appended after
        // it keep Company. That makes twelve, with isyeri first.
        a = {add("isyeri", companyEdocColumns(), Target::DataRoot)};
        for (Action& action : companyEdocActions())
            a.push_back(std::move(action));
        break;
    case UpgradeStep::EIslemCalIsyeri1_309: a = companyEdocActions(); break;
    case UpgradeStep::HesapAlaniniGuncelle:
        plan.closeAllFirst = true;
        // Widens HESAP in four tables, then adds HESAP_PRM to the same four, and only then lists
        // the state words for fatura and uretim. The last two actions must stay behind the others,
        // so that they meet the columns in their final form. f_tmp and u_tmp get the columns but
        // no state words.
        a = {widen("fatura", "HESAP", 15),
             widen("f_tmp", "HESAP", 15),
             widen("uretim", "HESAP", 15),
             widen("u_tmp", "HESAP", 15),
             add("fatura", stateCodeColumns()),
             add("uretim", stateCodeColumns()),
             addBuffer("f_tmp", stateCodeColumns()),
             addBuffer("u_tmp", stateCodeColumns()),
             stateWords("fatura"),
             stateWords("uretim")};
        break;
    case UpgradeStep::HesapPrmAlanlariniEkle:
        plan.closeAllFirst = true;
        // Deals with the line tables. The two fills come last because HESAP_PRM must exist in
        // f_hrkt and u_hrkt first. The header tables they name, fatura and uretim, get their own
        // HESAP_PRM in HesapAlaniniGuncelle, not here.
        a = {add("f_hrkt", stateCodeColumns()),
             add("u_hrkt", stateCodeColumns()),
             addBuffer("uh_tmp", stateCodeColumns()),
             addBuffer("fh_tmp", stateCodeColumns()),
             fillStateCodes("f_hrkt", "fatura", "FATNO", "AUTO_FATNO"),
             fillStateCodes("u_hrkt", "uretim", "URNO", "AUTO_URNO")};
        break;
    case UpgradeStep::NameIndexes:
        plan.closeAllFirst = true;
        // Set by the steps from here on; the two HESAP steps above close everything but do not ask
        // for reopening.
        plan.reopenAllAfter = true;
        plan.noticeBefore =
            warning(QStringLiteral("Yeni İndexler Oluşturulacak"),
                    QStringLiteral("Grup ve Türler ada göre indexlenecek.\r\r") + QString::fromUtf8(kDoNotTouch));
        // Index actions only, eight over seven tables, c_grup having two. No column changes.
        a = {index("c_grup", "i_cgrup_adi"),   index("c_grup", "i_cg_bankaadi"), index("s_grup", "i_sgrup_adi"),
             index("s_birim", "i_sbirim_adi"), index("s_tur", "i_stur_adi"),     index("f_grup", "i_fgrup_adi"),
             index("u_grup", "i_ugrup_adi"),   index("t_grup", "i_tgrup_adi")};
        break;
    case UpgradeStep::StokCinsi80:
        plan.closeAllFirst = true;
        plan.reopenAllAfter = true;
        plan.noticeBefore = warning(QStringLiteral("Stok Cinsi 80 karaktere Çıkarma İşlemi"), longUpdateNotice());
        plan.noticeAfter =
            information(QStringLiteral("Stok Cinsi 80 Karaktere Çıkarma İşlemi"), QStringLiteral("İŞLEM TAMAMLANDI"));
        // The index actions of a table stand after the widening of that table, because widening
        // makes the column anew and takes the indexes over it along. Moved in front, they would
        // settle an index that the next action drops again. The column is not named alike
        // everywhere: CINSI, STOKCINSI in s_hrkt, UR_STOKCINSI in uretim and u_tmp.
        a = {widen("stok", "CINSI", 80),
             index("stok", "i_birimi"),
             index("stok", "i_cinsi"),
             index("stok", "i_grubu"),
             index("stok", "i_kalitesi"),
             index("stok", "i_ozkod1"),
             index("stok", "i_ozkod2"),
             index("stok", "i_stokkodu"),
             index("stok", "i_toptanci"),
             index("stok", "i_turu"),
             widen("s_hrkt", "STOKCINSI", 80),
             widen("f_hrkt", "CINSI", 80),
             index("f_hrkt", "i_cinsi"),
             widen("fh_tmp", "CINSI", 80),
             widen("uretim", "UR_STOKCINSI", 80),
             widen("u_tmp", "UR_STOKCINSI", 80),
             widen("u_hrkt", "CINSI", 80),
             index("u_hrkt", "i_u_h_cinsi"),
             widen("uh_tmp", "CINSI", 80),
             widen("u_plani", "CINSI", 80),
             index("u_plani", "i_cinsi")};
        break;
    case UpgradeStep::StockIndexes:
        // Indexes of later releases that folders upgraded before them lack: the variant seek of
        // the balance recompute and the barcode search. Made only where missing or different.
        plan.closeAllFirst = true;
        plan.reopenAllAfter = true;
        a = stockIndexActions();
        break;
    // The braces give title a scope of its own; without them a case added below would jump past
    // its initialisation, which C++ does not allow.
    case UpgradeStep::TicUnv100: {
        plan.closeAllFirst = true;
        plan.reopenAllAfter = true;
        const QString title = QStringLiteral("Ticari Ünvanı 100 Karaktere Çıkarma İşlemi");
        plan.noticeBefore = warning(title, longUpdateNotice());
        plan.noticeAfter = information(title, QStringLiteral("İŞLEM TAMAMLANDI"));
        // One width for three column names: TICUNV in fatura and f_tmp, TICARIUNVANI in cari,
        // CARITICUNVANI in c_hrkt. The index on cari follows the widening of that table.
        a = {widen("fatura", "TICUNV", 100), widen("f_tmp", "TICUNV", 100), widen("cari", "TICARIUNVANI", 100),
             index("cari", "i_ticunv"), widen("c_hrkt", "CARITICUNVANI", 100)};
        break;
    }
    }
    // Filled in for every step, and empty for those that close everything first.
    plan.dataSetsToClose = dataSetsOf(step);
    return plan;
}

} // namespace maintenance::upgrade
