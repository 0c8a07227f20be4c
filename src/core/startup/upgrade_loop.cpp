#include "core/startup/upgrade_loop.h"

#include <exception>

#include "core/startup/exception_class.h"
#include "ui/messages.h"

namespace core {

namespace {

using maintenance::UpgradeStep;

const QString kAttention = QStringLiteral("\r\rTamam butonuna tıkladıktan sonra,\rPROGRAMA KESİNLİKLE MÜDAHALE ETMEYİNİZ..");

UpgradeRow row(const char* dataset, QStringList fields, UpgradeStep step, int code, int chooserCode)
{
    UpgradeRow r;
    r.dataset = QString::fromLatin1(dataset);
    r.fields = std::move(fields);
    r.closedFirst = r.dataset;
    r.step = step;
    r.startupCode = code;
    r.chooserCode = chooserCode;
    return r;
}

struct Match {
    const UpgradeRow* row = nullptr;  // nullptr with index: the index case
    bool index = false;
};

std::optional<Match> match(const QString& message)
{
    const QString lowered = message.toLower();
    for (const UpgradeRow& r : upgradeRows())
        for (const QString& field : r.fields)
            if (lowered == missingFieldText(r.dataset, field).toLower())
                return Match{&r, false};
    const bool indexError = message.contains(QStringLiteral("Index does not exist."))
                            || message.contains(QStringLiteral("Index is out of date"));
    if (indexError)
        for (const QString& word : kNameIndexWords)
            if (message.contains(word))
                return Match{nullptr, true};
    return std::nullopt;
}

} // namespace

const std::vector<UpgradeRow>& upgradeRows()
{
    static const std::vector<UpgradeRow> rows = [] {
        std::vector<UpgradeRow> r;
        r.push_back(row("c_hrkt", {QStringLiteral("CEKSENETNO")}, UpgradeStep::CHrkt305, 6543, 6543));
        r.push_back(row("stok", {QStringLiteral("BIRIM2")}, UpgradeStep::Stok305, 6544, 6544));
        r.push_back(row("s_hrkt", {QStringLiteral("BIRIM2_MIKTARI")}, UpgradeStep::SHrkt305, 6545, 6545));
        r.push_back(row("sh_bky", {QStringLiteral("MIKTAR_BRUT_GIREN")}, UpgradeStep::ShBky305, 6546, 6546));
        r.push_back(row("fatura", {QStringLiteral("NAKITYUZDE_TOPLAM")}, UpgradeStep::Fatura305, 6547, 6547));
        r.push_back(row("u_hrkt", {QStringLiteral("MIKTAR_BRUT")}, UpgradeStep::UHrkt305, 6548, 6548));
        r.push_back(row("uretim", {QStringLiteral("MIKTAR_BRUT")}, UpgradeStep::Uretim305, 6548, 6548));
        r.push_back(row("uretim", {QStringLiteral("FASON_URETIM"), QStringLiteral("FASONCU_HESAP_DVZ")},
                        UpgradeStep::Uretim309, 6548, 6548));
        r.push_back(row("uretim", {QStringLiteral("BIRIM2_MIKTAR_FIRE")}, UpgradeStep::Uretim309_2, 6588, 6588));
        r.push_back(row("uretim", {QStringLiteral("FASON_HESAP_DVZ")}, UpgradeStep::Uretim309_3, 7588, 7588));
        r.push_back(row("ur_plan", {QStringLiteral("MIKTAR_BRUT")}, UpgradeStep::UrPlan305, 6548, 6548));
        r.push_back(row("f_tmp", {QStringLiteral("GIRIS_TURU")}, UpgradeStep::FTmp307, 6685, 6545));
        r.push_back(row("fatura", {QStringLiteral("GIRIS_TURU")}, UpgradeStep::Fatura307, 6686, 6546));

        UpgradeRow eDocuments = row("isyeri", {QStringLiteral("E_FATURA_KULLAN")}, UpgradeStep::EIslemler1_309, 6887, 6548);
        eDocuments.noticeBefore = QStringLiteral(
            "E-İşlemlerle ilgili yeni alanlar eklenecektir.\r\rİşlem süresi biraz zaman alabilir (yaklaşık 10 dk.)") + kAttention;
        eDocuments.noticeAfter = QStringLiteral(
            "Tablolarda E-İşlemlerle İlgili Genel Alanlar (Yeni Alanlar) EKLENDİ.\r\rProgramı Kapatıp Tekrar Açabilirsiniz");
        eDocuments.noticeAfterTitle = QStringLiteral("Yeni Alanlar EKLENDİ");
        eDocuments.chooserLimit = 5;
        r.push_back(eDocuments);

        UpgradeRow company = row("cari", {QStringLiteral("E_ULKE")}, UpgradeStep::EIslemCalIsyeri1_309, 6987, 6648);
        company.noticeBefore = QStringLiteral(
            "Çalışılan İşyerine, E-İşlemlerle ilgili yeni alanlar eklenecektir.\r\rİşlem süresi biraz zaman alabilir "
            "(yaklaşık 10 dk.)") + kAttention;
        company.noticeAfter = QStringLiteral(
            "Çalışılan İşyeri Tablolarına, E-İşlemlerle İlgili (Yeni Alanlar) EKLENDİ.\r\rProgramı Kapatıp Tekrar Açabilirsiniz");
        company.noticeAfterTitle = QStringLiteral("Çalışılan İşyerine Yeni Alanlar EKLENDİ");
        company.chooserLimit = 5;
        r.push_back(company);

        UpgradeRow state = row("fatura", {QStringLiteral("HESAP_PRM")}, UpgradeStep::HesapAlaniniGuncelle, 6667, 6667);
        state.closedFirst.clear();
        state.noticeBefore = QStringLiteral(
            "Bu Yeni Sürüm İçin Gerekli, HESAP alanı güncellemesi yapılacaktır.\r\rİşlem süresi biraz zaman alabilir "
            "(yaklaşık 5-10 dk.)") + kAttention;
        state.startupLimit = state.chooserLimit = 5;
        r.push_back(state);

        UpgradeRow lineState = row("f_hrkt", {QStringLiteral("HESAP_PRM")}, UpgradeStep::HesapPrmAlanlariniEkle, 6667, 6667);
        lineState.closedFirst.clear();
        lineState.noticeBefore = QStringLiteral(
            "Bu Yeni Sürüm İçin Gerekli, f_hrkt HESAP alanı güncellemesi yapılacaktır.\r\rİşlem süresi biraz zaman alabilir "
            "(yaklaşık 5-10 dk.)") + kAttention;
        lineState.startupLimit = lineState.chooserLimit = 5;
        r.push_back(lineState);
        return r;
    }();
    return rows;
}

QString missingFieldText(const QString& dataset, const QString& field)
{
    return dataset + QStringLiteral(": Field '") + field + QStringLiteral("' not found");
}

QString upgradeCodeMessage(int code)
{
    return QStringLiteral("HATA KODU:%1 - Güncellemeye devam etmek için; PROGRAMI KAPATIP AÇINIZ..").arg(code);
}

LoopResult runRepairAndUpgradeLoop(LoopKind kind, const LoopServices& services)
{
    const bool startup = kind == LoopKind::Startup;
    const int maxPasses = startup ? kStartupPasses : kChooserPasses;
    LoopResult result;
    bool retry = false;
    do {
        ++result.passes;
        retry = false;

        std::optional<Match> matched;
        try {
            services.repair();
            result.end = LoopEnd::Opened;
            return result;
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            matched = match(message);
            if (!matched) {
                services.closeAllTables();
                services.databaseErrorForm(QStringLiteral("Hata Mesajı : ") + message + QStringLiteral("\r") + QStringLiteral("\r")
                                           + QStringLiteral("Hata Sınıfı : ") + exceptionClassName(e));
                result.end = LoopEnd::Aborted;
                return result;
            }
        }

        // The step runs outside the handler: an exception it raises reaches the caller.
        int limit = kIndexLimit;
        int code = kIndexCode;
        if (matched->index) {
            services.runStep(UpgradeStep::NameIndexes);
        } else {
            const UpgradeRow& r = *matched->row;
            limit = startup ? r.startupLimit : r.chooserLimit;
            code = startup ? r.startupCode : r.chooserCode;
            if (!r.closedFirst.isEmpty())
                services.closeDataset(r.closedFirst);
            if (!r.noticeBefore.isEmpty())
                ui::messages().information(QStringLiteral("YENİ ALANLAR EKLENECEK"), r.noticeBefore);
            services.runStep(r.step);
            if (!r.noticeAfter.isEmpty())
                ui::messages().information(r.noticeAfterTitle, r.noticeAfter);
        }
        if (result.passes < limit) {
            retry = true;
        } else {
            ui::messages().plain(upgradeCodeMessage(code));
            result.end = LoopEnd::CodeShown;
            result.code = code;
            return result;
        }
    } while (result.passes < maxPasses && retry);
    result.end = LoopEnd::PassesUsed;
    return result;
}

} // namespace core
