#include "invoices/forms/rf_hrk_U.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_caption.h"
#include "core/helpers/report_settings.h"
#include "core/rights/rights.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "core/startup/globals.h"
#include "db/data_source.h"
#include "db/table.h"
#include "invoices/forms/line_report_commands.h"
#include "invoices/forms/report_lists.h"
#include "invoices/forms/yf_hrk_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/invoice_line_subtotals.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "stock/card_form_rules.h"
#include "stock/variant_names.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace {

const QString kTitle = QStringLiteral("FATURA HAREKET RAPORU");

} // namespace

Trf_hrk_F::Trf_hrk_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(kTitle, data.f_hrkt3(), data.source(QStringLiteral("f_hrkt3_S")), core::reportScreenOptions(data),
                       parent),
      data_(data),
      hooks_(std::move(hooks)),
      ownSymbol_(accounts::ownCurrencySymbol())
{
    setObjectName(QStringLiteral("rf_hrk_F"));
    if (!data_.rfh_tmp().isActive())
        data_.rfh_tmp().open();
    buildColumns();
    setSortItems({{QStringLiteral("Auto.F.Hrkt.No"), QString()},
                  {QStringLiteral("F.Hrkt Kodu"), QStringLiteral("i_fh_kodu")},
                  {QStringLiteral("Özel Kodu"), QStringLiteral("i_ozkod1")},
                  {QStringLiteral("Auto.Fatura No"), QStringLiteral("i_fatno")},
                  {QStringLiteral("Fatura Tarihi"), QStringLiteral("i_fat_tar")},
                  {QStringLiteral("Fatura Saati"), QStringLiteral("i_fat_saat")},
                  {QStringLiteral("Fatura Karşılığı"), QStringLiteral("i_isl_tur")},
                  {QStringLiteral("Evrak No"), QStringLiteral("i_evrak_no")},
                  {QStringLiteral("İrsaliye Tarihi"), QStringLiteral("i_irs_tar")},
                  {QStringLiteral("Vade Tarihi"), QStringLiteral("i_vade_tar")},
                  {QStringLiteral("Auto. Stok No"), QStringLiteral("i_stokno")},
                  {QStringLiteral("Stok Cinsi"), QStringLiteral("i_cinsi")},
                  {QStringLiteral("Auto.Cari No"), QStringLiteral("i_carino")},
                  {QStringLiteral("Cari Adı"), QStringLiteral("i_cari_adi")}},
                 4);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeFirstList([this] { fillLists(); });
    setAfterFilter([this] { alt_toplami_hesapla(); });

    const auto sub = [this](const char* f, const QString& title, int width = 150) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, ownSymbol_), width};
    };
    enableSubtotals(data_.source(QStringLiteral("rfh_tmp_S")),
                    {sub("HESAP", QStringLiteral(" Hesap"), 60),
                     sub("ALIS_TUTARLARI_TOPLAMI", QStringLiteral("Alış Tutarları Toplamı")),
                     sub("SATIS_TUTARLARI_TOPLAMI", QStringLiteral("Satış Tutarları Toplamı")),
                     sub("ALIS_KPB_KARSILIGI", QStringLiteral("Alış Tutarları Kpb Karşılığı")),
                     sub("SATIS_KPB_KARSILIGI", QStringLiteral("Satış Tutarları Kpb Karşılığı"))},
                    [this] {
                        applySubtotalLayout();
                        alt_toplami_hesapla();
                    });
    subtotalGrid()->installEventFilter(this);

    const invoices::LineReportButtons buttons =
        invoices::addLineReportButtons(*this, {.invoice = [this] { faturasini_ac(); },
                                               .account = [this] { cari_kartini_ac(); },
                                               .stock = [this] { stok_kartini_ac(); },
                                               .movement = [this] { hrkt_kartini_ac(); },
                                               .findAccount = [this] { cari_bul(); },
                                               .findStock = [this] { stok_bul(); }});
    invoice_ = buttons.invoice;
    account_ = buttons.account;
    stock_ = buttons.stock;
    movement_ = buttons.movement;
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

Trf_hrk_F::~Trf_hrk_F()
{
    try {
        if (data_.rfh_tmp().isActive())
            data_.rfh_tmp().close();
    } catch (...) {
    }
}

void Trf_hrk_F::buildColumns()
{
    auto col = [](const char* f, const QString& title, int width = 80) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, QString()), width};
    };
    setColumns({
        col("FAT_TAR", QStringLiteral(" Fatura Tarihi")),
        col("FAT_SAAT", QStringLiteral(" Fatura Saati"), 70),
        col("FAT_TURU", QStringLiteral(" Fat.Türü"), 55),
        col("TICUNV", QStringLiteral("Ticari Ünvanı"), 160),
        col("CARI_ADI", QStringLiteral(" Cari Adı"), 100),
        col("CARI_SOYADI", QStringLiteral(" Soyadı"), 90),
        col("CINSI", QStringLiteral(" Stok Cinsi"), 180),
        col("MIKTAR", QStringLiteral("Miktarı"), 70),
        col("BIRIM", QStringLiteral(" Birimi"), 50),
        col("BIRIM2_MIKTARI", QStringLiteral(" 2.Birim Miktarı"), 90),
        col("BIRIM2", QStringLiteral(" 2.Birimi"), 50),
        col("RENK", QStringLiteral("Renk"), 60),
        col("BEDENNO", QStringLiteral("Beden No"), 60),
        col("DEPONO", QStringLiteral("Depo No"), 60),
        col("KPB_FIYATI", QStringLiteral(" Kpb Fiyatı"), 90),
        col("ISK_YUZDE", QStringLiteral(" İsk.(%)"), 50),
        col("KDV_YUZDE", QStringLiteral(" Kdv.(%)"), 50),
        col("KDV_DHL_HRC", QStringLiteral("Kdv"), 45),
        col("HRKT_STR_TOP", QStringLiteral(" İşlem Tutarı"), 90),
        col("HRKT_PARASIMGE", QStringLiteral(" P.Birimi"), 50),
        col("ISL_TUR", QStringLiteral(" İşlem Türü"), 80),
        col("EVRAK_NO", QStringLiteral(" Evrak No")),
        col("IRS_TAR", QStringLiteral(" İrsaliye Tarihi")),
        col("VADE_TAR", QStringLiteral(" Vade Tarihi")),
        col("MUHASEBELENDI", QStringLiteral("Muhasebelendi mi?"), 100),
        col("OZKOD1", QStringLiteral(" Özel Kodu")),
        col("MIKTAR_BRUT", QStringLiteral("MIKTAR_BRUT")),
        col("ACIKLAMA", QStringLiteral(" Açıklama"), 150),
        col("FATNO", QStringLiteral("Fat.No"), 60),
        col("FH_KODU", QStringLiteral(" FH.Kodu")),
        col("DVZ_FIYATI", QStringLiteral(" Döviz Fiyatı"), 90),
        col("DVZ_SMG", QStringLiteral(" Dvz.Smg"), 50),
        col("RENKKODU", QStringLiteral("Renk Kodu"), 70),
        col("PARTINO", QStringLiteral("Parti No"), 70),
        col("HESAP_PRM", QStringLiteral("Hesap_Prm"), 60),
        col("AUTO_FHNO", QStringLiteral(" FH.No"), 60),
    });
}

void Trf_hrk_F::buildCriteria()
{
    auto text = [](const char* name, int length) { return ui::textCriterion(QLatin1String(name), length); };
    auto digits = [](const char* name, int length) { return ui::digitsCriterion(QLatin1String(name), length); };
    auto comboOf = [](const char* name, int length, const QStringList& items = {}) {
        QComboBox* c = ui::comboCriterion(QLatin1String(name), true, length);
        c->addItems(items);
        c->setCurrentIndex(-1);
        return c;
    };
    auto withButton = [this](QLineEdit* e, const char* name, const QString& hint, std::function<void()> run) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(e, 1);
        auto* b = new QPushButton(QStringLiteral(".."));
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(24);
        b->setAutoDefault(false);
        b->setToolTip(hint);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, std::move(run));
        return box;
    };
    const QStringList yesNo = {QStringLiteral("Dvz"), QStringLiteral("Kpb")};
    struct Item {
        const char* caption;
        QWidget* widget;
        const char* label;  // object name of the caption (variant captions are written to it)
    };
    const Item first[] = {
        {"Fatura Türü", comboOf("ComboBox_fat_turu", 5, {QStringLiteral("Satış"), QStringLiteral("Alış")}), nullptr},
        {"Özel Kodu", text("Edit_ozkod1", 20), nullptr},
        {"Cari Auto.No",
         withButton(digits("Edit_carino", 12), "BitBtn_caribul", QStringLiteral("Cari Bul (F9)"), [this] { cari_bul(); }),
         nullptr},
        {"Cari Grubu", comboOf("ComboBox_cari_grubu", 30), nullptr},
        {"Stok Auto.No",
         withButton(digits("Edit_stokno", 12), "buton_stok_bul", QStringLiteral("Stok Bul (F5)"), [this] { stok_bul(); }),
         nullptr},
        {"Stok Grubu", comboOf("ComboBox_stok_grubu", 30), nullptr},
        {"Depo No", comboOf("ComboBox_depono", 20), "StaticText_depono"},
        {"Parti No", text("Edit_partino", 20), "StaticText_partino"},
        {"Renk", comboOf("ComboBox_renk", 20), "StaticText_renk"},
        {"Renk Kodu", text("Edit_renkkodu", 20), "StaticText_renkkodu"},
        {"Beden No", comboOf("ComboBox_bedenno", 20), "StaticText_bedenno"},
    };
    const Item second[] = {
        {"İşlem", comboOf("ComboBox_islem", 3, yesNo), nullptr},
        {"Dvz.Smg", comboOf("ComboBox_dvz_smg", 4), nullptr},
        {"Muhasebelendi mi?", comboOf("ComboBox_muhasebelendi", 5, {QStringLiteral("Evet"), QStringLiteral("Hayır")}), nullptr},
        {"Stok Türü", comboOf("ComboBox_stok_turu", 30), nullptr},
        {"Auto.Fatura No", digits("Edit_fatno", 12), nullptr},
        {"F.Hrkt. Kodu", text("Edit_fh_kodu", 20), nullptr},
        {"F.Hrkt.No", digits("Edit_fhno", 12), nullptr},
        {"Fatura Karşılığı",
         comboOf("ComboBox_isl_tur", 15,
                 {QStringLiteral("Nakit"), QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Kredi Kartı"),
                  QStringLiteral("Dekont"), QStringLiteral("Slip"), QStringLiteral("Taksit"), QStringLiteral("Fatura"),
                  QStringLiteral("Taahhüt"), QStringLiteral("Maaş"), QStringLiteral("Evrak")}),
         nullptr},
        {"Evrak No", text("Edit_evrak_no", 20), nullptr},
        {"Fatura Hesabı", comboOf("ComboBox_hesap_prm", 15), nullptr},
        {"Hesap", comboOf("ComboBox_hesap", 3, yesNo), nullptr},
    };
    auto place = [this](int group, const Item* items, int count) {
        for (int i = 0; i < count; ++i) {
            addCriterion(group, QString::fromUtf8(items[i].caption), items[i].widget, nullptr, i % 6, i / 6);
            // Enter lists from every criterion but the variant ones and the invoice account.
            if (items[i].label || QString::fromUtf8(items[i].caption) == QStringLiteral("Fatura Hesabı"))
                setFiltersOnEnter(items[i].widget, false);
            if (items[i].label) {
                QGridLayout* g = criteriaGroup(group);
                for (int k = 0; k < g->count(); ++k)
                    if (auto* l = qobject_cast<QLabel*>(g->itemAt(k)->widget());
                        l && l->objectName().isEmpty() && l->text() == QString::fromUtf8(items[i].caption))
                        l->setObjectName(QLatin1String(items[i].label));
            }
        }
        criteriaGroup(group)->setVerticalSpacing(1);
    };
    place(0, first, int(std::size(first)));
    place(1, second, int(std::size(second)));

    auto amount = [](const char* name, const char* hint) {
        return ui::amountCriterion(QLatin1String(name), QString::fromUtf8(hint));
    };
    addCriterion(2, QStringLiteral("Kpb Fiyat Aralığı"), amount("CurrencyEdit_kpb1", "Belirtilen Fiyattan İtibaren.."),
                 amount("CurrencyEdit_kpb2", "Belirtilen Fiyata Kadar.."), 0, 0);
    addCriterion(2, QStringLiteral("Dvz. Fiyat Aralığı"), amount("CurrencyEdit_dvz1", "Belirtilen Fiyattan İtibaren.."),
                 amount("CurrencyEdit_dvz2", "Belirtilen Fiyata Kadar.."), 1, 0);
    addCriterion(2, QStringLiteral("Fatura Tarih Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_fat_tar1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_fat_tar2")), 2, 0);
    addCriterion(2, QStringLiteral("Fatura Saat Aralığı"), ui::timeCriterion(QStringLiteral("MaskEdit_fat_saat1")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_fat_saat2")), 0, 1);
    addCriterion(2, QStringLiteral("İrsaliye Tarih Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_irs_tar1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_irs_tar2")), 1, 1);
    addCriterion(2, QStringLiteral("Vade Tarih Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_vade_tar1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_vade_tar2")), 2, 1);
}

void Trf_hrk_F::fillLists()
{
    auto fill = [this](const char* name, const QStringList& items) {
        QComboBox* c = combo(QLatin1String(name));
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(-1);
    };
    fill("ComboBox_hesap_prm", core::hesap_kelimeleri().comboWords());
    fill("ComboBox_cari_grubu", invoices::columnTexts(data_.c_grup(), "GRUPADI"));
    fill("ComboBox_stok_grubu", invoices::columnTexts(data_.s_grup(), "ADI"));
    fill("ComboBox_stok_turu", invoices::columnTexts(data_.s_tur(), "ADI"));
    fill("ComboBox_dvz_smg", invoices::columnTexts(data_.dvz_brm_2(), "SIMGESI"));
    const stock::VariantNames names = stock::variantNames(data_);
    fill("ComboBox_depono", names.depots);
    fill("ComboBox_renk", names.colours);
    fill("ComboBox_bedenno", names.sizes);
    // The variant captions of the program options.
    const std::pair<const char*, const char*> captions[] = {
        {"DEPONO", "StaticText_depono"},     {"PARTINO", "StaticText_partino"}, {"RENK", "StaticText_renk"},
        {"RENKKODU", "StaticText_renkkodu"}, {"BEDENNO", "StaticText_bedenno"}, {"BIRIM2_MIKTARI", nullptr},
        {"BIRIM2", nullptr}};
    for (const auto& [fieldName, label] : captions) {
        const QString f = QLatin1String(fieldName);
        const QString caption =
            stock::variantFieldCaption(f == QStringLiteral("BIRIM2_MIKTARI") ? QStringLiteral("BIRIM2_KALAN_MIKTAR") : f);
        if (caption.isEmpty())
            continue;
        const auto& columns = grid()->columns();
        for (int c = 0; c < int(columns.size()); ++c)
            if (columns[std::size_t(c)].field == f)
                grid()->setColumnTitle(c, caption);
        if (label)
            if (auto* l = findChild<QLabel*>(QLatin1String(label)))
                l->setText(caption);
    }
}

QLineEdit* Trf_hrk_F::edit(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

QComboBox* Trf_hrk_F::combo(const QString& objectName) const
{
    return findChild<QComboBox*>(objectName);
}

void Trf_hrk_F::criteria(ui::CriteriaBuilder& b)
{
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    auto comboText = [this](const char* name) { return combo(QLatin1String(name))->currentText(); };
    auto word = [this](const char* name, const QString& yes, const QString& no) {
        QComboBox* c = combo(QLatin1String(name));
        const std::optional<bool> value = ui::comboWord(c, yes, no);
        if (value)
            c->setEditText(*value ? yes : no);
        return value;
    };
    b.exact(QStringLiteral("DEPONO"), comboText("ComboBox_depono"));
    b.exact(QStringLiteral("PARTINO"), text("Edit_partino"));
    b.exact(QStringLiteral("RENK"), comboText("ComboBox_renk"));
    b.exact(QStringLiteral("RENKKODU"), text("Edit_renkkodu"));
    b.exact(QStringLiteral("BEDENNO"), comboText("ComboBox_bedenno"));
    b.exact(QStringLiteral("AUTO_FHNO"), text("Edit_fhno"));
    b.prefix(QStringLiteral("FH_KODU"), text("Edit_fh_kodu"));
    b.exact(QStringLiteral("FATNO"), text("Edit_fatno"));
    b.exact(QStringLiteral("CARINO"), text("Edit_carino"));
    b.prefix(QStringLiteral("CARI_GRUBU"), comboText("ComboBox_cari_grubu"));
    b.boolean(QStringLiteral("FAT_TURU"), word("ComboBox_fat_turu", QStringLiteral("Satış"), QStringLiteral("Alış")));
    b.exact(QStringLiteral("STOKNO"), text("Edit_stokno"));
    b.prefix(QStringLiteral("STOK_GRUBU"), comboText("ComboBox_stok_grubu"));
    b.prefix(QStringLiteral("STOK_TURU"), comboText("ComboBox_stok_turu"));
    b.prefix(QStringLiteral("ISL_TUR"), comboText("ComboBox_isl_tur"));
    // Any state text counts: a text that is no word filters on the key "0".
    if (!comboText("ComboBox_hesap_prm").isEmpty())
        b.exact(QStringLiteral("HESAP_PRM"),
                core::hesap_prm_kodu_dondur(core::hesap_kelimeleri(), comboText("ComboBox_hesap_prm")));
    b.prefix(QStringLiteral("EVRAK_NO"), text("Edit_evrak_no"));
    b.boolean(QStringLiteral("MUHASEBELENDI"),
              word("ComboBox_muhasebelendi", QStringLiteral("Evet"), QStringLiteral("Hayır")));
    // ISLEM is true for a price entered in the own currency.
    b.boolean(QStringLiteral("ISLEM"), word("ComboBox_islem", QStringLiteral("Kpb"), QStringLiteral("Dvz")));
    b.boolean(QStringLiteral("HESAP"), word("ComboBox_hesap", QStringLiteral("Dvz"), QStringLiteral("Kpb")));
    b.prefix(QStringLiteral("DVZ_SMG"), comboText("ComboBox_dvz_smg"));
    b.prefix(QStringLiteral("OZKOD1"), text("Edit_ozkod1"));
    b.amountFrom(QStringLiteral("KPB_FIYATI"), amountValue(edit(QStringLiteral("CurrencyEdit_kpb1"))));
    b.amountTo(QStringLiteral("KPB_FIYATI"), amountValue(edit(QStringLiteral("CurrencyEdit_kpb2"))));
    b.amountFrom(QStringLiteral("DVZ_FIYATI"), amountValue(edit(QStringLiteral("CurrencyEdit_dvz1"))));
    b.amountTo(QStringLiteral("DVZ_FIYATI"), amountValue(edit(QStringLiteral("CurrencyEdit_dvz2"))));
    b.dateFrom(QStringLiteral("FAT_TAR"), text("DateEdit_fat_tar1"));
    b.dateTo(QStringLiteral("FAT_TAR"), text("DateEdit_fat_tar2"));
    b.timeFrom(QStringLiteral("FAT_SAAT"), text("MaskEdit_fat_saat1"));
    b.timeTo(QStringLiteral("FAT_SAAT"), text("MaskEdit_fat_saat2"));
    b.dateFrom(QStringLiteral("IRS_TAR"), text("DateEdit_irs_tar1"));
    b.dateTo(QStringLiteral("IRS_TAR"), text("DateEdit_irs_tar2"));
    b.dateFrom(QStringLiteral("VADE_TAR"), text("DateEdit_vade_tar1"));
    b.dateTo(QStringLiteral("VADE_TAR"), text("DateEdit_vade_tar2"));
}

void Trf_hrk_F::alt_toplami_hesapla()
{
    invoices::writeInvoiceLineSubtotals(data_.rfh_tmp(),
                                        invoices::invoiceLineSubtotals(view(), ownSymbol_, subtotalsInOwnCurrency()));
}

void Trf_hrk_F::applySubtotalLayout()
{
    ui::DbGrid* g = subtotalGrid();
    const bool own = subtotalsInOwnCurrency();
    const int count = own ? 2 : 4;
    const int width = int(std::lround(double(g->width() - 90) / count));
    for (int c = 1; c <= 4; ++c) {
        const bool shown = c <= count;
        g->setColumnVisible(c, shown);
        if (shown)
            g->setColumnWidth(c, width);
    }
}

bool Trf_hrk_F::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == subtotalGrid() && event->type() == QEvent::Resize)
        applySubtotalLayout();
    return ui::ReportScreen::eventFilter(watched, event);
}

void Trf_hrk_F::showEvent(QShowEvent* event)
{
    if (!data_.rfh_tmp().isActive())
        data_.rfh_tmp().open();
    ui::ReportScreen::showEvent(event);
    applySubtotalLayout();
}

void Trf_hrk_F::faturasini_ac()
{
    if (invoice_->isEnabled() && invoices::handOverLineInvoice(view()))
        accept();
}

void Trf_hrk_F::cari_kartini_ac()
{
    invoices::openLineAccount(data_, view(), hooks_.accountCard);
    refreshButtons();
}

void Trf_hrk_F::stok_kartini_ac()
{
    invoices::openLineStock(data_, view(), hooks_.stockCard);
    refreshButtons();
}

void Trf_hrk_F::hrkt_kartini_ac()
{
    invoices::openLineMovement(data_, view(), hooks_.movementForm);
    refreshButtons();
}

void Trf_hrk_F::cari_bul()
{
    if (hooks_.accountFinder && hooks_.accountFinder())
        edit(QStringLiteral("Edit_carino"))
            ->setText(QString::number(data_.cari_2().fieldByName(QStringLiteral("AUTO_CARINO")).asInteger()));
}

void Trf_hrk_F::stok_bul()
{
    if (hooks_.stockFinder && hooks_.stockFinder())
        edit(QStringLiteral("Edit_stokno"))
            ->setText(QString::number(data_.stok_2().fieldByName(QStringLiteral("AUTO_STOKNO")).asInteger()));
}

void Trf_hrk_F::exportList()
{
    const ui::ListSheetOptions options = core::reportSheetOptions(title());
    ui::openListInSpreadsheet(title(), options, grid()->columns(), view(), &data_.rfh_tmp(), subtotalGrid()->columns());
}

void Trf_hrk_F::printList()
{
    Tyf_hrk_F layout(data_, subtotalsInOwnCurrency());
    report::preview(layout.report(), this);
}
