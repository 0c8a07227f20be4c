// The bulk tools of the stock list over exactly the listed cards: repricing with its floating
// panel, the bulk overwrite of chosen card fields, the transfer into the barcode print list.

#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/helpers/run_notices.h"
#include "db/table.h"
#include "platform/app_state.h"
#include "stock/field_names.h"
#include "stock/forms/rs_lst_U.h"
#include "stock/forms/rs_lst_reprice.h"
#include "stock/forms/s_topf_U.h"
#include "stock/label_transfer.h"
#include "stock/stock_state.h"
#include "ui/db_grid.h"
#include "ui/db_screen.h"
#include "ui/messages.h"

namespace fields = stock::fields;

namespace {

// Linear search by field name. It gives -1 when the grid has no such column, and the caller must
// test for that before using the index.
int columnOf(const ui::DbGrid* grid, const QString& field)
{
    const auto& columns = grid->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field)
            return int(i);
    return -1;
}

} // namespace

// Sets up the three tools and hands the repricing panel a set of callbacks, so the panel reaches
// the list, the grid and the buttons without knowing this screen. All of them capture this, and
// the panel is created as a child of the screen.
void Trs_lst_F::buildBulkTools()
{
    reprice_ = addActionButton(QStringLiteral("Toplu Fiyatlandır"), QStringLiteral("SpeedButton_toplufiyatlandir"),
                               QStringLiteral("Görüntülenen Stokların Fiyatlarını Toplu Olarak Değiştir"));
    connect(reprice_, &QPushButton::clicked, this, [this] { SpeedButton_toplufiyatlandirClick(); });

    RepricingPanel::Host host;
    // The keys are read at the moment of the call, not when the panel is built, so the preview and
    // the finishing step each work on what is listed then.
    host.listedKeys = [this] { return listedKeys(QStringLiteral("AUTO_STOKNO")); };
    host.plannedColumn = [this](const QString& title, bool shown) {
        const int column = columnOf(grid(), QString::fromLatin1(fields::kPlannedPrice));
        if (column < 0)
            return;
        // An empty title means "leave the heading alone"; the panel passes one when it only wants
        // to hide the column.
        if (!title.isEmpty())
            grid()->setColumnTitle(column, title);
        grid()->setColumnVisible(column, shown);
    };
    host.editableGrid = [this] {
        // Open for typing until the screen closes: Esc gives up the row's edit, and closing with
        // an edited row asks whether to save it, as every editing screen does.
        if (!grid()->isEditable()) {
            // Done only while the grid is still closed for typing, so opening the panel again does
            // not register the stock source a second time.
            grid()->setEscapeCancelsRowEdit(true);
            addEditedSource(ui::editedSource(source()));
        }
        grid()->setEditable(true);
    };
    host.afterWrite = [this] { refreshButtons(); };
    repricing_ = new RepricingPanel(data_, std::move(host), this);

    bulk_ = addActionButton(QStringLiteral("Toplu İşlem Yap "), QStringLiteral("SpeedButton_topluislemyap"),
                            QStringLiteral("Görüntülenen Stokların Seçilen Alanlarını Toplu Olarak Değiştir"));
    connect(bulk_, &QPushButton::clicked, this, [this] { SpeedButton_topluislemyapClick(); });
    labels_ = addActionButton(QStringLiteral("Barkoda Aktar"), QStringLiteral("oxButton_barkoda_aktar"),
                              QStringLiteral("Görüntülenen Stokları Barkod Listesine Aktar"));
    connect(labels_, &QPushButton::clicked, this, [this] { oxButton_barkoda_aktarClick(); });
}

// The null tests let this run before buildBulkTools has made the buttons. An empty list disables
// all three tools.
void Trs_lst_F::bulkButtonStates(bool hasRows)
{
    for (QPushButton* b : {reprice_, bulk_, labels_})
        if (b)
            b->setEnabled(hasRows);
    // The label tables would close the production and instalment groups these screens work on.
    if (labels_)
        labels_->setVisible(!ui::isShown(stock::uretim_listesi_ekrani) && !ui::isShown(stock::uretim_formu_ekrani)
                            && !ui::isShown(stock::taksitli_satis_ekrani) && !ui::isShown(stock::taksitli_alis_ekrani)
                            && !ui::isShown(stock::taksit_listesi_ekrani)
                            && !ui::isShown(stock::taksit_hareket_raporu_ekrani));
}

// Withdraws the finishing step after a filter run: the planned prices were made for the earlier
// list, so the new one needs its own preview.
void Trs_lst_F::bulkFilterRun()
{
    if (repricing_)
        repricing_->hideFinishing();
}

void Trs_lst_F::SpeedButton_toplufiyatlandirClick()
{
    repricing_->SpeedButton_toplufiyatlandirClick();
}

void Trs_lst_F::SpeedButton_topluislemyapClick()
{
    // The form gets a callback rather than a fixed key list, so it can ask for the listed cards
    // when it needs them.
    Ts_topf_F form(
        data_, [this] { return listedKeys(QStringLiteral("AUTO_STOKNO")); }, this);
    // With a hook set, the form is shown without blocking, handed to the hook and closed
    // afterwards; exec() would wait for a user.
    if (bulkFormHook_) {
        form.show();
        bulkFormHook_(form);
        form.close();
    } else {
        form.exec();
    }
    refreshButtons();
}

void Trs_lst_F::oxButton_barkoda_aktarClick()
{
    // The keys are taken once, before any question, and that same set is transferred. Exactly 200
    // cards go on without the long-run question, 201 cards ask.
    const std::vector<QVariant> keys = listedKeys(QStringLiteral("AUTO_STOKNO"));
    if (keys.size() > 200) {
        const QString text = QStringLiteral("Stok Listesinde ") + QString::number(keys.size())
            + QStringLiteral(" Adet Kayıt Var.\rBu Kayıtları, Barkod Listesine Aktarmak Biraz Zaman Alabilir.\r"
                             "Dilerseniz, aşağıdaki filtre kriterlerini kullanarak, sadece istediğiniz "
                             "kayıtların gönderimini sağlayabilirsiniz.\rAktarıma yinede Devam Etmek "
                             "İstediğinizden Emin Misiniz?");
        if (ui::messages().show({QStringLiteral("Uyarı"), text, ui::Icon::None, ui::Buttons::YesNoCancel})
            != ui::Answer::Yes)
            return;
    }
    // The label tables must be open before the transfer writes to them, and they stay open until
    // the barcode list hook has returned.
    core::modul_tablolarini_ac(data_, QString::fromLatin1(core::kGroupLabels));
    stock::BulkResult result;
    {
        const ui::Answer variants = ui::messages().question(
            QStringLiteral("Uyarı"), QStringLiteral("Varyantlar (Alt Kırım Bilgileri) Gönderilsin Mi?"),
            ui::Buttons::YesNoCancel);
        core::RunWarnings warnings;
        result = stock::transferToLabels(data_, view(), keys, variants == ui::Answer::Yes);
        warnings.show();
    }
    // A refused result gets no message here; other failures show their error text.
    if (!result.ok() && !result.refused)
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("İşlem Yarıda Kaldı: ") + result.error);
    // The list for printing opens also after a stop.
    if (hooks_.barcodeList)
        hooks_.barcodeList();
    core::barkod_tablolarini_kapat(data_);
    refreshButtons();
}
