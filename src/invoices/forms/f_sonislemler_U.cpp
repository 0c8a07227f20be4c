/*
 * Lists past sales documents and lets the next document numbers be edited beneath them. The
 * constructor builds two number panels, and the first show decides which one applies to the active
 * company and fills the grid. Saving posts the table behind the chosen panel and closes the
 * dialog. Hiding it in any way cancels edits begun here and closes the shared query. Edits that
 * were already open on those tables before the first show are remembered and left alone.
 */
#include "invoices/forms/f_sonislemler_U.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/forms/form_parts.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/settings/company_settings.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/db_line_edit.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/pending_value.h"

namespace invoices {

namespace {

const QString kSettingsRight = QStringLiteral("AYAR_G");

// The sales documents, the highest number first; one without an entry type is listed too. The
// excluded entry type is a bound value.
void openLastDocuments(db::Query& query)
{
    // The query object is shared, so whatever it last held is closed before the new text is set.
    query.close();
    // IS NOT compares NULL as an ordinary value. With <> a row whose GIRIS_TURU is NULL would give
    // NULL instead of true and drop out of the list.
    query.setSql(QStringLiteral(
        "SELECT FAT_NO, FAT_TAR, FAT_SAAT, GIRIS_TURU, TICUNV, ADI, SOYADI, MUHASEBELENDI, HESAP FROM fatura "
        "WHERE FAT_TURU = 1 AND GIRIS_TURU IS NOT ? ORDER BY FAT_NO DESC, FAT_TAR DESC, FAT_SAAT DESC"));
    query.addBindValue(QStringLiteral("Menü Planlama"));
    query.open();
}

} // namespace

Tf_sonislemler_F::Tf_sonislemler_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("f_sonislemler_F"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("ESKİ İŞLEMLER - TARİH SIRALI LİSTE"),
                                   QStringLiteral("Label_baslik"), {.centered = true}));

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid_fatura_no"));
    grid_->setRowSelect(true);
    main->addWidget(grid_, 1);

    numbers_ = new QGroupBox;
    numbers_->setObjectName(QStringLiteral("GroupBox_faturano_irsaliyeno"));
    auto* line = new QHBoxLayout(numbers_);
    // Read once, to make the edits read-only; saveNumbers asks for the right again before it
    // posts.
    const bool mayChange = core::hasRight(kSettingsRight);
    // Builds one panel with two bound edits and a save button. The button goes out through the
    // reference parameter, because fill later picks which of the two is the default.
    auto panel = [&](const char* name, const char* source, const std::pair<const char*, const char*>(&fields)[2],
                     QPushButton*& save, db::Table& table) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (const auto& [field, caption] : fields) {
            auto* edit = new ui::DbLineEdit;
            // Each edit is named after its field, and numberBox finds it by that name.
            edit->setObjectName(QLatin1String(field));
            edit->bind(&data_.source(QLatin1String(source)), QLatin1String(field));
            edit->setReadOnlyControl(!mayChange);
            l->addWidget(new QLabel(QString::fromUtf8(caption)));
            l->addWidget(edit, 1);
        }
        save = accounts::newCommandButton("Button_kaydet", QStringLiteral("&Kaydet"),
                                          QStringLiteral("Tamam..        (Enter)"));
        // The handler uses the table long after this lambda has returned, so the table must live
        // as long as the dialog. Both tables passed below belong to data_.
        connect(save, &QPushButton::clicked, this,
                [this, &table] { ui::runReported([this, &table] { saveNumbers(table); }); });
        l->addWidget(save);
        line->addWidget(w, 1);
        return w;
    };
    const std::pair<const char*, const char*> plainFields[2] = {
        {"F_VERILECEKNO", "Verilmeye Hazır Fatura No :"},
        {core::company_fields::kNextWaybillNumber, "Verilmeye Hazır İrsaliye No :"}};
    const std::pair<const char*, const char*> eFields[2] = {{"E_FATURA_SIRANO", "Verilmeye Hazır E - Fatura No :"},
                                                            {"E_ARSIV_SIRANO", "Verilmeye Hazır E - Arşiv No  :"}};
    plain_ = panel("Panel_normal_no", "i_ayar_S", plainFields, plainSave_, data_.i_ayar());
    eDocument_ = panel("Panel_e_no", "isyeri_S", eFields, eDocumentSave_, data_.isyeri());
    // Which panel applies is not known until fill has looked up the company, so the plain one
    // stands in until then.
    eDocument_->hide();
    plainSave_->setDefault(true);
    main->addWidget(numbers_);
    resize(900, 560);
}

Tf_sonislemler_F::~Tf_sonislemler_F() = default;

QWidget* Tf_sonislemler_F::numberBox(const QString& field) const
{
    // Gives null for a field that has no edit in either panel.
    return findChild<QWidget*>(field);
}

void Tf_sonislemler_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // The preparation runs on the first show only. Run again, it could take an edit begun in this
    // dialog for one that was open before, and dropUnsaved would then leave it pending.
    if (prepared_)
        return;
    prepared_ = true;
    ui::runReported([this] { fill(); });
}

void Tf_sonislemler_F::fill()
{
    // This must come before the user can type: a table in edit state now was put there by someone
    // else, and its changes are not this dialog's to cancel.
    for (db::Table* t : {&data_.i_ayar(), &data_.isyeri()})
        if (t->isActive() && t->isEditing())
            heldElsewhere_.push_back(t);
    // The lookup's result picks the panel. True shows the numbers kept in isyeri, false those in
    // i_ayar, and the visible panel's button becomes the one Enter presses.
    const bool eDocuments = core::locateActiveCompany(data_);
    eDocument_->setVisible(eDocuments);
    plain_->setVisible(!eDocuments);
    (eDocuments ? eDocumentSave_ : plainSave_)->setDefault(true);
    db::Query& query = data_.genel_sorgu_Q();
    openLastDocuments(query);
    grid_->setDataSource(&data_.source(QStringLiteral("genel_sorgu_S")));
    const std::pair<const char*, const char*> columns[] = {
        {"FAT_NO", "Fatura No"},      {"FAT_TAR", "Fatura Tarihi"},       {"FAT_SAAT", "Fatura Saati"},
        {"GIRIS_TURU", "Giriş Türü"}, {"TICUNV", "Tic. Ünvanı"},          {"ADI", "Adı"},
        {"SOYADI", "Soyadı"},         {"MUHASEBELENDI", "Muhasebelendi"}, {"HESAP", "Hesap"}};
    std::vector<ui::GridColumn> grid;
    for (const auto& [field, title] : columns) {
        // Columns are 90 wide unless set otherwise below: 180 for the trade name and 105 for
        // MUHASEBELENDI.
        ui::GridColumn c{QLatin1String(field), QString::fromUtf8(title), 90};
        const QLatin1String f(field);
        c.bold = f == QLatin1String("FAT_TAR") || f == QLatin1String("FAT_SAAT") || f == QLatin1String("GIRIS_TURU");
        if (f == QLatin1String("TICUNV"))
            c.width = 180;
        else if (f == QLatin1String("MUHASEBELENDI"))
            c.width = 105;
        grid.push_back(c);
    }
    grid_->setColumns(grid);
}

void Tf_sonislemler_F::saveNumbers(db::Table& table)
{
    // A number still being typed has not reached its field yet. If it cannot be committed, the
    // dialog stays open and nothing is posted.
    if (!ui::commitPendingValues())
        return;
    // With no edit open there is nothing to write, and the dialog simply closes as accepted.
    if (table.isEditing()) {
        // The counters are the company's settings: the settings right is asked at the write.
        if (!core::hasRight(kSettingsRight)) {
            // The edit is cancelled before the refusal, so the typed number does not stay pending
            // in the table. The post below is not in an else branch, so this path relies on
            // refuseRight not returning.
            table.cancel();
            core::refuseRight(kSettingsRight);
        }
        table.post();
    }
    // Accepting hides the dialog, which runs dropUnsaved. The table just posted is no longer in
    // edit state, so the saved numbers are not touched.
    accept();
}

// Tables found in heldElsewhere_ are passed over. If i_ayar was already being edited when the
// dialog opened and isyeri was not, only an edit of isyeri is cancelled here.
void Tf_sonislemler_F::dropUnsaved()
{
    // Closed without "&Kaydet": a number typed here is not written.
    for (db::Table* t : {&data_.i_ayar(), &data_.isyeri()})
        if (t->isActive() && t->isEditing()
            && std::find(heldElsewhere_.begin(), heldElsewhere_.end(), t) == heldElsewhere_.end())
            t->cancel();
}

void Tf_sonislemler_F::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    // Cancelling and closing can fail on the database, and an exception must not escape from a Qt
    // event handler, so both run inside the reporting wrapper.
    ui::runReported([this] {
        dropUnsaved();
        data_.genel_sorgu_Q().close();
    });
}

} // namespace invoices
