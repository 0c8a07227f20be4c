/*
 * Turns the text of a failed table opening into the upgrade step it calls for, together with the
 * notices, pass limits and code numbers of that step. makeRows builds the table in two stages,
 * first the columns every row spells out and then the exceptions by position. upgradeDispatchRows
 * keeps the single copy, and matchUpgradeRow compares an error with the text missingFieldText
 * derives from each row. The table is constant once built, so a row pointer handed out stays valid
 * while the loop runs the step.
 */
#include "core/startup/upgrade_dispatch.h"

namespace core {

namespace {

const QString kNewColumnsTitle = QStringLiteral("YENİ ALANLAR EKLENECEK");
const QString kDoNotTouch =
    QStringLiteral("Tamam butonuna tıkladıktan sonra,\rPROGRAMA KESİNLİKLE MÜDAHALE ETMEYİNİZ..");

ui::Message notice(const QString& title, const QString& text)
{
    return ui::Message{title, text, ui::Icon::Information, ui::Buttons::Ok};
}

// The notice before a step that adds columns: what it does, and not to touch the program meanwhile.
ui::Message newColumnsNotice(const QString& text)
{
    // The warning is appended directly, so the text passed in has to end with its own two carriage
    // returns.
    return notice(kNewColumnsTitle, text + kDoNotTouch);
}

std::vector<UpgradeDispatchRow> makeRows()
{
    const ui::Message n1 = newColumnsNotice(QStringLiteral("E-İşlemlerle ilgili yeni alanlar eklenecektir.\r\rİşlem "
                                                           "süresi biraz zaman alabilir (yaklaşık 10 dk.)\r\r"));
    const ui::Message n2 = notice(QStringLiteral("Yeni Alanlar EKLENDİ"),
                                  QStringLiteral("Tablolarda E-İşlemlerle İlgili Genel Alanlar (Yeni Alanlar) EKLENDİ."
                                                 "\r\rProgramı Kapatıp Tekrar Açabilirsiniz"));
    const ui::Message n3 = newColumnsNotice(QStringLiteral("Çalışılan İşyerine, E-İşlemlerle ilgili yeni alanlar "
                                                           "eklenecektir.\r\rİşlem süresi biraz zaman alabilir "
                                                           "(yaklaşık 10 dk.)\r\r"));
    const ui::Message n4 = notice(QStringLiteral("Çalışılan İşyerine Yeni Alanlar EKLENDİ"),
                                  QStringLiteral("Çalışılan İşyeri Tablolarına, E-İşlemlerle İlgili (Yeni Alanlar) "
                                                 "EKLENDİ.\r\rProgramı Kapatıp Tekrar Açabilirsiniz"));
    const ui::Message n5 = newColumnsNotice(QStringLiteral("Bu Yeni Sürüm İçin Gerekli, HESAP alanı güncellemesi "
                                                           "yapılacaktır.\r\rİşlem süresi biraz zaman alabilir "
                                                           "(yaklaşık 5-10 dk.)\r\r"));
    const ui::Message n6 = newColumnsNotice(QStringLiteral("Bu Yeni Sürüm İçin Gerekli, f_hrkt HESAP alanı "
                                                           "güncellemesi yapılacaktır.\r\rİşlem süresi biraz zaman "
                                                           "alabilir (yaklaşık 5-10 dk.)\r\r"));

    // Fills the five columns listed below; the others keep the struct's defaults: no notices, both
    // limits 9 and chooserCode 0.
    auto row = [](int number, const char* dataSet, const char* field, UpgradeStep step, int code) {
        UpgradeDispatchRow r;
        r.number = number;
        r.dataSet = QString::fromLatin1(dataSet);
        r.field = QString::fromLatin1(field);
        r.step = step;
        r.startupCode = code;
        return r;
    };
    // Position matters: the assignments after the list address a row by its number less one, so a
    // row inserted in the middle would shift notices and limits onto other steps. MIKTAR_BRUT
    // occurs under u_hrkt, uretim and ur_plan, so a field name alone does not pick a row.
    std::vector<UpgradeDispatchRow> rows{
        row(1, "c_hrkt", "CEKSENETNO", UpgradeStep::CHrkt305, 6543),
        row(2, "stok", "BIRIM2", UpgradeStep::Stok305, 6544),
        row(3, "s_hrkt", "BIRIM2_MIKTARI", UpgradeStep::SHrkt305, 6545),
        row(4, "sh_bky", "MIKTAR_BRUT_GIREN", UpgradeStep::ShBky305, 6546),
        row(5, "fatura", "NAKITYUZDE_TOPLAM", UpgradeStep::Fatura305, 6547),
        row(6, "u_hrkt", "MIKTAR_BRUT", UpgradeStep::UHrkt305, 6548),
        row(7, "uretim", "MIKTAR_BRUT", UpgradeStep::Uretim305, 6548),
        row(8, "uretim", "FASON_URETIM", UpgradeStep::Uretim309, 6548),
        row(9, "uretim", "FASONCU_HESAP_DVZ", UpgradeStep::Uretim309, 6548),
        row(10, "uretim", "BIRIM2_MIKTAR_FIRE", UpgradeStep::Uretim309_2, 6588),
        row(11, "uretim", "FASON_HESAP_DVZ", UpgradeStep::Uretim309_3, 7588),
        row(12, "ur_plan", "MIKTAR_BRUT", UpgradeStep::UrPlan305, 6548),
        row(13, "f_tmp", "GIRIS_TURU", UpgradeStep::FTmp307, 6685),
        row(14, "fatura", "GIRIS_TURU", UpgradeStep::Fatura307, 6686),
        row(15, "isyeri", "E_FATURA_KULLAN", UpgradeStep::EIslemler1_309, 6887),
        row(16, "cari", "E_ULKE", UpgradeStep::EIslemCalIsyeri1_309, 6987),
        row(17, "fatura", "HESAP_PRM", UpgradeStep::HesapAlaniniGuncelle, 6667),
        row(18, "f_hrkt", "HESAP_PRM", UpgradeStep::HesapPrmAlanlariniEkle, 6667),
        row(19, "", "", UpgradeStep::NameIndexes, 6667),
    };
    rows[14].noticeBefore = n1;
    rows[14].noticeAfter = n2;
    rows[15].noticeBefore = n3;
    rows[15].noticeAfter = n4;
    rows[16].noticeBefore = n5;
    rows[17].noticeBefore = n6;
    // In the chooser, rows 15 and 16 retry on passes 1 to 4 and show their code from pass 5. Rows
    // 1 to 14 keep limit 9, which its 6 passes cannot reach, so their chooserCode of 0 is not
    // displayed.
    rows[14].chooserLimit = rows[15].chooserLimit = 5;
    rows[14].chooserCode = 6548;
    rows[15].chooserCode = 6648;
    // Rows 17 to 19 have the lower limit at start-up too: a match on pass 5 still runs the step,
    // then shows code 6667 instead of retrying up to pass 9.
    for (int i = 16; i < 19; ++i) {
        rows[std::size_t(i)].closesEverything = true;
        rows[std::size_t(i)].startupLimit = rows[std::size_t(i)].chooserLimit = 5;
        rows[std::size_t(i)].chooserCode = 6667;
    }
    return rows;
}

// Needs both an index phrase and one of the three index names, in exactly this letter case; an
// index error about another name gives false.
bool isGroupNameIndexError(const QString& text)
{
    const bool indexError =
        text.contains(QLatin1String("Index does not exist.")) || text.contains(QLatin1String("Index is out of date"));
    return indexError
        && (text.contains(QLatin1String("grup_adi")) || text.contains(QLatin1String("birim_adi"))
            || text.contains(QLatin1String("stur_adi")));
}

} // namespace

const std::vector<UpgradeDispatchRow>& upgradeDispatchRows()
{
    static const std::vector<UpgradeDispatchRow> rows = makeRows();
    return rows;
}

QString missingFieldText(const UpgradeDispatchRow& row)
{
    if (row.field.isEmpty())
        return {};
    return row.dataSet + QStringLiteral(": Field '") + row.field + QStringLiteral("' not found");
}

const UpgradeDispatchRow* matchUpgradeRow(const QString& errorText)
{
    const QString lower = errorText.toLower();
    for (const UpgradeDispatchRow& row : upgradeDispatchRows()) {
        // The index row is tested by content, because its missingFieldText is empty and would
        // otherwise equal an empty error text.
        if (row.field.isEmpty()) {
            if (isGroupNameIndexError(errorText))
                return &row;
        } else if (lower == missingFieldText(row).toLower()) {
            return &row;
        }
    }
    return nullptr;
}

QString upgradeCodeText(int code)
{
    return QStringLiteral("HATA KODU:") + QString::number(code)
        + QStringLiteral(" - Güncellemeye devam etmek için; PROGRAMI KAPATIP AÇINIZ..");
}

} // namespace core
