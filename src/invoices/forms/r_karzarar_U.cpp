#include "invoices/forms/r_karzarar_U.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/data/data_modules.h"
#include "core/helpers/currency_caption.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/table.h"
#include "invoices/company_settings.h"
#include "invoices/forms/line_report_commands.h"
#include "invoices/forms/report_lists.h"
#include "invoices/forms/yf_karzarar_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/profit_and_loss.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace {

const QString kTitle = QStringLiteral("KAR - ZARAR RAPORU  ( BETA )");

// The report's view, opened for its life (it is not opened with the company).
db::Table& openedLines(core::TData& data)
{
    if (!data.f_hrkt6().isActive())
        data.f_hrkt6().open();
    return data.f_hrkt6();
}

} // namespace

Tr_karzarar_F::Tr_karzarar_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(kTitle, openedLines(data), data.source(QStringLiteral("f_hrkt6_S")),
                       core::reportScreenOptions(data), parent),
      data_(data),
      hooks_(std::move(hooks)),
      calculator_(std::make_unique<invoices::ProfitCalculator>(data)),
      vatSuffix_(calculator_->settings().withoutVat ? QStringLiteral(" (Kdv Hariç)") : QStringLiteral(" (Kdv Dahil)"))
{
    setObjectName(QStringLiteral("r_karzarar_F"));
    setShownFlag(invoices::r_karzarar_F_acik);
    if (!data_.rfh_tmp().isActive())
        data_.rfh_tmp().open();
    // The profit of a line is computed only while the report is shown.
    view().onCalcFields = [this](db::Table& line) {
        if (invoices::isSet(invoices::r_karzarar_F_acik))
            calculator_->fillCalcFields(line);
    };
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
    setTwoGroups(true);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeFirstList([this] { fillLists(); });
    // Every listing reads the cards and today's rates afresh, once each.
    setBeforeApply([this] { calculator_->reset(); });
    setAfterFilter([this] { alt_toplami_hesapla(); });
    // TÜMÜ lists the sales lines.
    setAfterClear([this] { combo(QStringLiteral("ComboBox_fat_turu"))->setEditText(QStringLiteral("Satış")); });

    const QString own = invoices::ownSymbol(data_);
    const auto sub = [&](const char* f, const QString& title, int width = 150) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, own), width};
    };
    enableSubtotals(data_.source(QStringLiteral("rfh_tmp_S")),
                    {sub("HESAP", QStringLiteral(" Hesap"), 60),
                     sub("ALIS_TUTARLARI_TOPLAMI", QStringLiteral("Alış Tutarları Toplamı") + vatSuffix_),
                     sub("SATIS_TUTARLARI_TOPLAMI", QStringLiteral("Satış Tutarları Toplamı") + vatSuffix_),
                     sub("NUMBER1", QStringLiteral("Kar - Zarar Tutarları Toplamı") + vatSuffix_),
                     sub("ALPHA1", QStringLiteral("Kar / Zarar"))},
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

    // "Bilgi.." beside the title.
    if (auto* heading = findChild<QLabel*>(QStringLiteral("Label_baslik")))
        if (auto* strip = qobject_cast<QHBoxLayout*>(heading->parentWidget()->layout())) {
            auto* info = new QPushButton(QStringLiteral("?"));
            info->setObjectName(QStringLiteral("SpeedButton_bilgi"));
            info->setToolTip(QStringLiteral("Bilgi.."));
            info->setFixedWidth(26);
            info->setAutoDefault(false);
            strip->insertWidget(strip->indexOf(heading) + 1, info);
            connect(info, &QPushButton::clicked, this, [this] { bilgi(); });
        }
}

Tr_karzarar_F::~Tr_karzarar_F()
{
    try {
        view().onCalcFields = nullptr;
        if (view().isActive())
            view().close();
        if (data_.rfh_tmp().isActive())
            data_.rfh_tmp().close();
    } catch (...) {
    }
}

void Tr_karzarar_F::buildColumns()
{
    auto col = [](const char* f, const QString& title, int width = 80) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, QString()), width};
    };
    setColumns({
        col("FAT_TAR", QStringLiteral(" Fatura Tarihi")),
        col("FAT_SAAT", QStringLiteral(" Fatura Saati"), 70),
        col("CARI_ADI", QStringLiteral(" Cari Adı"), 100),
        col("CARI_SOYADI", QStringLiteral(" Soyadı"), 90),
        col("CINSI", QStringLiteral(" Stok Cinsi"), 180),
        col("ALIS_MALIYET", QStringLiteral("Alış") + vatSuffix_, 110),
        col("ALIS_M_PARABIRIMI", QStringLiteral("P.Birimi Alış"), 80),
        col("SATIS_MALIYET", QStringLiteral("Satış") + vatSuffix_, 110),
        col("SATIS_M_PARABIRIMI", QStringLiteral("P.Birimi Satış"), 80),
        col("MIKTAR", QStringLiteral(" Miktarı"), 70),
        col("BIRIM", QStringLiteral(" Birimi"), 50),
        col("KARTUTARI", QStringLiteral("Kar Tutarı") + vatSuffix_, 120),
        col("KARPARABIRIMI", QStringLiteral("P.Birimi Kar"), 80),
        col("KPB_FIYATI", QStringLiteral(" Kpb Fiyatı"), 90),
        col("DVZ_FIYATI", QStringLiteral(" Döviz Fiyatı"), 90),
        col("DVZ_SMG", QStringLiteral(" Dvz.Smg"), 50),
        col("KDV_YUZDE", QStringLiteral(" Kdv.(%)"), 50),
        col("KDV_DHL_HRC", QStringLiteral("Kdv"), 45),
        col("ISK_YUZDE", QStringLiteral(" İsk.(%)"), 50),
        col("HRKT_STR_TOP", QStringLiteral(" İşlem Tutarı"), 90),
        col("HRKT_PARASIMGE", QStringLiteral(" P.Birimi"), 50),
        col("FAT_TURU", QStringLiteral(" Fat.Türü"), 55),
        col("ISL_TUR", QStringLiteral(" İşlem Türü"), 80),
        col("EVRAK_NO", QStringLiteral(" Evrak No")),
        col("IRS_TAR", QStringLiteral(" İrsaliye Tarihi")),
        col("VADE_TAR", QStringLiteral(" Vade Tarihi")),
        col("MUHASEBELENDI", QStringLiteral("Muhasebelendi mi?"), 100),
        col("OZKOD1", QStringLiteral(" Özel Kodu")),
        col("ACIKLAMA", QStringLiteral(" Açıklama"), 150),
        col("FATNO", QStringLiteral("Fat.No"), 60),
        col("FH_KODU", QStringLiteral(" FH.Kodu")),
        col("FAT_ALTI_ISK_YUZDE", QStringLiteral("Fatura Altı İsk %"), 90),
        col("AUTO_FHNO", QStringLiteral(" FH.No"), 60),
    });
}

void Tr_karzarar_F::buildCriteria()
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
    const QStringList dvzKpb = {QStringLiteral("Dvz"), QStringLiteral("Kpb")};
    QComboBox* kind = comboOf("ComboBox_fat_turu", 5, {QStringLiteral("Satış"), QStringLiteral("Alış")});
    kind->setEditText(QStringLiteral("Satış"));
    QWidget* movementNo = digits("Edit_fhno", 12);
    QWidget* movementCode = text("Edit_fh_kodu", 20);
    const std::pair<const char*, QWidget*> conditions[] = {
        {"F.Hrkt.No", movementNo},
        {"F.Hrkt. Kodu", movementCode},
        {"Auto.Fatura No", digits("Edit_fatno", 12)},
        {"Cari Auto.No",
         withButton(digits("Edit_carino", 12), "BitBtn_caribul", QStringLiteral("Cari Bul (F9)"), [this] { cari_bul(); })},
        {"Cari Grubu", comboOf("ComboBox_cari_grubu", 30)},
        {"Fatura Türü", kind},
        {"Stok Auto.No",
         withButton(digits("Edit_stokno", 12), "buton_stok_bul", QStringLiteral("Stok Bul (F5)"), [this] { stok_bul(); })},
        {"Stok Grubu", comboOf("ComboBox_stok_grubu", 30)},
        {"Stok Türü", comboOf("ComboBox_stok_turu", 30)},
        {"Fatura Karşılığı",
         comboOf("ComboBox_isl_tur", 15,
                 {QStringLiteral("Nakit"), QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Kredi Kartı"),
                  QStringLiteral("Dekont"), QStringLiteral("Slip"), QStringLiteral("Taksit"), QStringLiteral("Fatura"),
                  QStringLiteral("Taahhüt"), QStringLiteral("Maaş"), QStringLiteral("Evrak")})},
        {"Evrak No", text("Edit_evrak_no", 20)},
        {"Muhasebelendi mi?", comboOf("ComboBox_muhasebelendi", 5, {QStringLiteral("Evet"), QStringLiteral("Hayır")})},
        {"İşlem", comboOf("ComboBox_islem", 3, dvzKpb)},
        {"Hesap", comboOf("ComboBox_hesap", 3, dvzKpb)},
        {"Dvz.Smg", comboOf("ComboBox_dvz_smg", 4)},
        {"Özel Kodu", text("Edit_ozkod1", 20)},
    };
    int i = 0;
    for (const auto& [caption, widget] : conditions) {
        addCriterion(0, QString::fromUtf8(caption), widget, nullptr, i % 6, i / 6);
        ++i;
    }
    criteriaGroup(0)->setVerticalSpacing(1);

    auto amount = [](const char* name, const char* hint) {
        return ui::amountCriterion(QLatin1String(name), QString::fromUtf8(hint));
    };
    addCriterion(1, QStringLiteral("Kpb Fiyat Aralığı"), amount("CurrencyEdit_kpb1", "Belirtilen Fiyattan İtibaren.."),
                 amount("CurrencyEdit_kpb2", "Belirtilen Fiyata Kadar.."), 0, 0);
    addCriterion(1, QStringLiteral("Dvz. Fiyat Aralığı"), amount("CurrencyEdit_dvz1", "Belirtilen Fiyattan İtibaren.."),
                 amount("CurrencyEdit_dvz2", "Belirtilen Fiyata Kadar.."), 1, 0);
    addCriterion(1, QStringLiteral("Fatura Tarih Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_fat_tar1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_fat_tar2")), 2, 0);
    addCriterion(1, QStringLiteral("Fatura Saat Aralığı"), ui::timeCriterion(QStringLiteral("MaskEdit_fat_saat1")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_fat_saat2")), 0, 1);
    addCriterion(1, QStringLiteral("İrsaliye Tarih Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_irs_tar1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_irs_tar2")), 1, 1);
    addCriterion(1, QStringLiteral("Vade Tarih Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_vade_tar1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_vade_tar2")), 2, 1);
    // Enter lists from the two movement criteria only; elsewhere it moves on to the next criterion.
    setFiltersOnEnterOnly({movementNo, movementCode});
}

void Tr_karzarar_F::fillLists()
{
    auto fill = [this](const char* name, const QStringList& items) {
        QComboBox* c = combo(QLatin1String(name));
        const QString kept = c->currentText();
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setEditText(kept);
    };
    fill("ComboBox_cari_grubu", invoices::columnTexts(data_.c_grup(), "GRUPADI"));
    fill("ComboBox_stok_grubu", invoices::columnTexts(data_.s_grup(), "ADI"));
    fill("ComboBox_stok_turu", invoices::columnTexts(data_.s_tur(), "ADI"));
    fill("ComboBox_dvz_smg", invoices::columnTexts(data_.dvz_brm_2(), "SIMGESI"));
}

QLineEdit* Tr_karzarar_F::edit(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

QComboBox* Tr_karzarar_F::combo(const QString& objectName) const
{
    return findChild<QComboBox*>(objectName);
}

void Tr_karzarar_F::criteria(ui::CriteriaBuilder& b)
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

void Tr_karzarar_F::alt_toplami_hesapla()
{
    invoices::writeProfitSubtotals(data_.rfh_tmp(), calculator_->profitSubtotals(view()));
}

void Tr_karzarar_F::applySubtotalLayout()
{
    // The word column (4) is as wide as its title; the amounts share the rest.
    ui::DbGrid* g = subtotalGrid();
    const bool own = subtotalsInOwnCurrency();
    const int wordWidth = 90;
    const int amounts = own ? 2 : 3;
    const int width = int(std::lround(double(g->width() - 90 - (own ? 0 : wordWidth)) / amounts));
    for (int c = 1; c <= 4; ++c) {
        const bool shown = own ? c <= 2 : true;
        g->setColumnVisible(c, shown);
        if (shown)
            g->setColumnWidth(c, c == 4 ? wordWidth : width);
    }
}

bool Tr_karzarar_F::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == subtotalGrid() && event->type() == QEvent::Resize)
        applySubtotalLayout();
    return ui::ReportScreen::eventFilter(watched, event);
}

void Tr_karzarar_F::showEvent(QShowEvent* event)
{
    if (!view().isActive())
        view().open();
    if (!data_.rfh_tmp().isActive())
        data_.rfh_tmp().open();
    ui::ReportScreen::showEvent(event);
    setWindowTitle(ui::programCaption() + QStringLiteral("-BETA SÜRÜMÜ"));
    applySubtotalLayout();
}

void Tr_karzarar_F::faturasini_ac()
{
    if (invoice_->isEnabled() && invoices::handOverLineInvoice(view()))
        accept();
}

void Tr_karzarar_F::cari_kartini_ac()
{
    invoices::openLineAccount(data_, view(), hooks_.accountCard);
    refreshButtons();
}

void Tr_karzarar_F::stok_kartini_ac()
{
    invoices::openLineStock(data_, view(), hooks_.stockCard);
    // The card may have been changed: read it again.
    calculator_->reset();
    view().refresh();
    refreshButtons();
}

void Tr_karzarar_F::hrkt_kartini_ac()
{
    invoices::openLineMovement(data_, view(), hooks_.movementForm);
    refreshButtons();
}

void Tr_karzarar_F::cari_bul()
{
    if (hooks_.accountFinder && hooks_.accountFinder())
        edit(QStringLiteral("Edit_carino"))
            ->setText(QString::number(data_.cari_2().fieldByName(QStringLiteral("AUTO_CARINO")).asInteger()));
}

void Tr_karzarar_F::stok_bul()
{
    if (hooks_.stockFinder && hooks_.stockFinder())
        edit(QStringLiteral("Edit_stokno"))
            ->setText(QString::number(data_.stok_2().fieldByName(QStringLiteral("AUTO_STOKNO")).asInteger()));
}

void Tr_karzarar_F::bilgi()
{
    ui::messages().information(QStringLiteral("KAR ZARAR HESAPLAMA BİLGİSİ"),
                               QStringLiteral("Bu Rapor Formunda Ürünün Kar Zarar Hesaplama İşlemi;\n\n"
                                              " Satış Faturasında girilmiş Satış Fiyatının, \n\n"
                                              "Stok Kartındaki Alış Fiyatından çıkarılarak yapılır.."));
}

void Tr_karzarar_F::exportList()
{
    const ui::ListSheetOptions options = core::reportSheetOptions(title());
    const platform::Sheet sheet =
        ui::listSheet(options, grid()->columns(), view(), &data_.rfh_tmp(), subtotalGrid()->columns());
    platform::openInSpreadsheet(sheet, title());
}

void Tr_karzarar_F::printList()
{
    Tyf_karzarar_F layout(data_, vatSuffix_);
    report::preview(layout.report(), this);
}
