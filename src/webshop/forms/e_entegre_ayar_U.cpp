/*
 * Builds the web-shop settings screen in code and carries its values between the widgets, the
 * saved ShopSettings, the secret store and the e_entegre table. The constructor makes the pages,
 * then fills the fields, then hooks the table's afterInsert; the destructor takes that hook off
 * again. Saving is the gate for the shop actions: the connection test and the adding of link
 * columns store the fields first and stop when that fails, because they open the shop from the
 * saved settings. The mapping filter runs on parallel arrays, where one index ties a box to its
 * caption, choices and column.
 */
#include "webshop/forms/e_entegre_ayar_U.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/catalogue/catalogue.h"
#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "db/filter.h"
#include "ui/errors.h"
#include "db/table.h"
#include "platform/secret_store.h"
#include "ui/db_grid.h"
#include "ui/heading.h"
#include "ui/messages.h"
#include "webshop/picture_names.h"
#include "webshop/order_receipt.h"
#include "webshop/shop_connection.h"

namespace webshop {

namespace {

// The project caption of the upper page and of the mapping rows.
const char* const kProject = "opencart";

// Table columns behind the filter boxes, in box order. filterMapping takes the column at the box's
// own index, so this list, kMappingCaptions and the choices in mappingPage must be reordered
// together: box 0 filters VORKANTIS_TABLO, box 2 PROJE_TABLO.
const char* const kMappingFields[] = {
    "VORKANTIS_TABLO",      "VORKANTIS_ALAN",          "PROJE_TABLO", "PROJE_ALAN", "PROJE_ALAN_TIPI",
    "PROJE_ZORUNLU_ALANMI", "VORKANTIS_ZORUNLU_ALANMI"};
// These hold Turkish letters, so mappingPage reads them with fromUtf8; the column names above are
// plain ASCII and can go through QLatin1String.
const char* const kMappingCaptions[] = {" Vorkantis Tablo ",      " Vorkantis Alan ", " Proje Tablosu ",
                                        " Proje Alanı ",          " Prj.Alan Tipi",   " Proje Zorunlu Alan",
                                        " Vorkantis Zorunlu Alan"};

// The label is made without a parent; the layout it is added to hands it to the page, which then
// owns it.
QLabel* wrapped(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The data object is kept by reference and must outlive the screen, as the destructor still
// reaches e_entegre through it.
Te_entegre_ayar_F::Te_entegre_ayar_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("e_entegre_ayar_F"));
    // Takes the title of the parent's top-level window; without a parent the title stays empty.
    setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    auto* root = new QVBoxLayout(this);
    QLabel* heading = ui::newHeading(QStringLiteral(" PAZARYERİ ENTEGRASYON AYARLARI"), QString(), {.scale = 1.3});
    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    auto* close = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    close->setObjectName(QStringLiteral("oxButton_cikis"));
    close->setToolTip(QStringLiteral("Formu Kapat..          (Esc)"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one; switched off,
    // Enter in a field does not close the screen through it.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    root->addLayout(top);

    auto* upper = new QTabWidget;
    // Kept as a member because newMappingRow asks which upper page is current.
    upper_ = upper;
    upper->setObjectName(QStringLiteral("PageControl_ust"));
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl_opencart"));
    pages_->addTab(generalPage(), QStringLiteral("Genel Ayarlar    "));
    pages_->addTab(picturePage(), QStringLiteral("Resim Ayarları"));
    pages_->addTab(mappingPage(), QStringLiteral("Alan Eşleştirme   "));
    // Index 1 is the picture page, by the order of the addTab calls above; a page inserted before
    // it would shift this number.
    pages_->setCurrentIndex(1);
    // The caption is also data: newMappingRow compares it with kProject, so changing it here alone
    // would switch off the defaults of new rows.
    upper->addTab(pages_, QStringLiteral("opencart"));
    root->addWidget(upper, 1);
    // Has to follow the page builders, which create the widgets it writes to.
    loadFields();
    resize(900, 640);

    // New mapping rows take the screen's defaults while it is open.
    db::Table& mapping = data_.e_entegre();
    // The former handler is kept for two uses: the new one calls it, and the destructor puts it
    // back.
    previousAfterInsert_ = mapping.afterInsert;
    // The lambda holds this, so it must not stay on the table once the screen is gone. The former
    // handler runs first, which lets the values of newMappingRow win where both set the same
    // field.
    mapping.afterInsert = [this](db::Table& table) {
        if (previousAfterInsert_)
            previousAfterInsert_(table);
        newMappingRow(table);
    };
}

// Runs at each showing, not just the first, so filter text from an earlier showing is dropped. Qt
// also sends a show event when a minimised window is restored, which empties the boxes too.
void Te_entegre_ayar_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // The "opencart" page shown: its filter boxes empty and the filter applied; the shop-table
    // box without choices.
    for (QLineEdit* box : filters_)
        box->clear();
    // QComboBox::clear removes the items along with the text, while the clear on the line edits
    // above leaves the choices of the other boxes in place. Index 2 is PROJE_TABLO.
    filterBoxes_[2]->clear();
    ui::runReported([this] { filterMapping(); });
}

// The child widgets and mappingSource_ still exist while this body runs; the Qt base class deletes
// them afterwards. The table is therefore closed while its data source is still there.
Te_entegre_ayar_F::~Te_entegre_ayar_F()
{
    // Restores the handler found at construction, even an empty one. Such hooks nest: whoever sets
    // another on this table while the screen is open has to take it off first.
    data_.e_entegre().afterInsert = previousAfterInsert_;
    if (data_.e_entegre().isActive())
        data_.e_entegre().close();
}

// Called from the afterInsert hook with the row just added. It only fills fields and leaves the
// posting to whoever inserted the row.
void Te_entegre_ayar_F::newMappingRow(db::Table& table)
{
    // Compares the visible tab caption with the project name, so the defaults apply just to rows
    // added while that page is in front.
    if (upper_->tabText(upper_->currentIndex()) != QLatin1String(kProject))
        return;
    // Both flags get an explicit false, so a new row does not start with them unset.
    table.fieldByName("VORKANTIS_ZORUNLU_ALANMI").setAsBoolean(false);
    table.fieldByName("PROJE_ZORUNLU_ALANMI").setAsBoolean(false);
    table.fieldByName("ALAN_KAYIT_TARIHI").setAsDate(QDate::currentDate());
    table.fieldByName("PROJE_ALAN_TIPI").setAsString(QStringLiteral("String"));
    // filterMapping always asks for this project name, so a row without it would drop out of the
    // filtered grid.
    table.fieldByName("PROJE_ADI").setAsString(QLatin1String(kProject));
    // The program table and the shop table chosen in the filter row.
    if (const QString program = filters_[0]->text(); !program.isEmpty())
        table.fieldByName("VORKANTIS_TABLO").setAsString(program);
    // An empty box sets nothing. With "stok" in box 0 and box 2 empty, the row starts with
    // VORKANTIS_TABLO "stok" and no shop table from here.
    if (const QString shop = filters_[2]->text(); !shop.isEmpty())
        table.fieldByName("PROJE_TABLO").setAsString(shop);
}

// Looks up the current row's program table in the catalogue and offers its column names as the
// pick list of VORKANTIS_ALAN. The list belongs to the grid column, not to the row, so it has to
// be fetched again after moving to a row with another table.
void Te_entegre_ayar_F::Button1Click()
{
    db::Table& table = data_.e_entegre();
    // Stays empty when the table is closed, has no rows or names a table the catalogue does not
    // know; the old pick list is then replaced by an empty one.
    QStringList names;
    if (table.isActive() && !table.isEmpty())
        if (const db::TableDef* def = core::catalogue::findTable(table.fieldByName("VORKANTIS_TABLO").asString()))
            for (const db::ColumnDef& column : def->columns)
                names << column.name;
    // Works on a copy of the grid's columns: changing the copy has no effect until setColumns
    // hands it back below.
    std::vector<ui::GridColumn> columns = mappingGrid_->columns();
    for (ui::GridColumn& column : columns)
        if (column.field == QLatin1String("VORKANTIS_ALAN"))
            column.pickList = names;
    mappingGrid_->setColumns(std::move(columns));
}

QWidget* Te_entegre_ayar_F::generalPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* box = new QGroupBox(QStringLiteral("1- Sanal Mağaza Veritabanı (MySQL / MariaDB) Bağlantısı"));
    auto* form = new QFormLayout(box);
    host_ = new QLineEdit;
    host_->setObjectName(QStringLiteral("Edit_sunucu"));
    port_ = new QSpinBox;
    port_->setObjectName(QStringLiteral("Edit_port"));
    // QSpinBox also clamps values set from code, so a stored port of 0 would appear as 1 and be
    // saved as 1 next time.
    port_->setRange(1, 65535);
    socket_ = new QLineEdit;
    socket_->setObjectName(QStringLiteral("Edit_soket"));
    socket_->setPlaceholderText(QStringLiteral("yerel sunucu için; doluysa sunucu ve port kullanılmaz"));
    database_ = new QLineEdit;
    database_->setObjectName(QStringLiteral("Edit_veritabani"));
    user_ = new QLineEdit;
    user_->setObjectName(QStringLiteral("Edit_kullanici"));
    password_ = new QLineEdit;
    password_->setObjectName(QStringLiteral("Edit_sifre"));
    password_->setEchoMode(QLineEdit::Password);
    // loadFields leaves this box empty even when a password is stored, and saveSettings takes an
    // empty box as "keep the old one". The hint tells the user so.
    password_->setPlaceholderText(QStringLiteral("değiştirmek için yazınız (güvenli depoda saklanır)"));
    tls_ = new QCheckBox(QStringLiteral("Şifreli bağlantı (TLS)"));
    tls_->setObjectName(QStringLiteral("CheckBox_tls"));
    tlsCa_ = new QLineEdit;
    tlsCa_->setObjectName(QStringLiteral("Edit_tls_ca"));
    tlsCert_ = new QLineEdit;
    tlsKey_ = new QLineEdit;
    form->addRow(QStringLiteral("Sunucu :"), host_);
    form->addRow(QStringLiteral("Port :"), port_);
    form->addRow(QStringLiteral("Soket :"), socket_);
    form->addRow(QStringLiteral("Veritabanı :"), database_);
    form->addRow(QStringLiteral("Kullanıcı :"), user_);
    form->addRow(QStringLiteral("Şifre :"), password_);
    form->addRow(QString(), tls_);
    form->addRow(QStringLiteral("Sertifika Otoritesi (CA) :"), tlsCa_);
    form->addRow(QStringLiteral("İstemci Sertifikası :"), tlsCert_);
    form->addRow(QStringLiteral("İstemci Anahtarı :"), tlsKey_);
    orderStatuses_ = new QLineEdit;
    orderStatuses_->setObjectName(QStringLiteral("Edit_siparis_durumlari"));
    orderStatuses_->setPlaceholderText(QStringLiteral("Boş: mağazanın işlenen ve tamamlanan durumları"));
    orderStatuses_->setToolTip(QStringLiteral("Faturası kesilecek siparişlerin durum numaraları (order_status_id), "
                                              "virgülle ayrılmış; örn: 2,3,5. Onaylanmamış sipariş (0) hiç alınmaz."));
    form->addRow(QStringLiteral("Faturalanacak Sipariş Durumları :"), orderStatuses_);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Kaydet"));
    save->setObjectName(QStringLiteral("Button_kaydet"));
    // The success message sits here and not in saveSettings, because the test and the column
    // button call that method too and show their own result. On failure saveSettings has already
    // told the user why.
    connect(save, &QPushButton::clicked, this, [this] {
        if (saveSettings())
            ui::messages().information(QStringLiteral("Bilgilendirme"),
                                       QStringLiteral("Bağlantı ayarları kaydedildi."));
    });
    auto* test = new QPushButton(QStringLiteral("Test"));
    test->setObjectName(QStringLiteral("Button_test"));
    connect(test, &QPushButton::clicked, this, &Te_entegre_ayar_F::testConnection);
    buttons->addWidget(save);
    buttons->addWidget(test);
    buttons->addStretch(1);
    form->addRow(QString(), buttons);
    layout->addWidget(box);

    auto* columns = new QHBoxLayout;
    columns->addWidget(
        wrapped(QStringLiteral("2- Open Cart Tablolarına, yandaki butona tıklayıp bağlantılı alanları ekleyiniz.")), 1);
    auto* add = new QPushButton(QStringLiteral("Alan Ekleyin"));
    add->setObjectName(QStringLiteral("Button3"));
    connect(add, &QPushButton::clicked, this, &Te_entegre_ayar_F::Button3Click);
    columns->addWidget(add);
    layout->addLayout(columns);
    layout->addWidget(
        wrapped(QStringLiteral("Test butonuna tıklatığınızda: Bağlantı Başarılı mesajını göremediyseniz; \n"
                               "-Mysql bağlantı bilgilerini doğruluğunu kontrol ediniz\n"
                               "- Bu bilgisayar IP sinin siteye Firewall, MySQL vb erişim izninin olduğunu "
                               "kontrol ediniz.")));
    layout->addStretch(1);
    return page;
}

QWidget* Te_entegre_ayar_F::picturePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* rename = new QPushButton(QStringLiteral("Resim Dosyalarının İsmini Stok kodu Olarak Güncelle"));
    rename->setObjectName(QStringLiteral("Button4"));
    connect(rename, &QPushButton::clicked, this, &Te_entegre_ayar_F::Button4Click);
    layout->addWidget(rename, 0, Qt::AlignLeft);
    // Button4Click writes the failed renames and the closing count here.
    result_ = new QPlainTextEdit;
    result_->setObjectName(QStringLiteral("Memo_sonuc"));
    result_->setReadOnly(true);
    layout->addWidget(result_, 1);
    return page;
}

// Builds the filter row and the grid over e_entegre, and fills filters_ and filterBoxes_.
// showEvent, filterMapping and newMappingRow index these lists, so the page must be built before
// any of them runs.
QWidget* Te_entegre_ayar_F::mappingPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* filterRow = new QGridLayout;
    filterRow->addWidget(new QLabel(QStringLiteral(" Proje Adı ")), 0, 0);
    auto* project = new QLineEdit(QStringLiteral("opencart"));
    project->setReadOnly(true);
    filterRow->addWidget(project, 1, 0);
    // Each box a drop-down the user may also type into; the program tables, the shop fields and
    // the two required-field boxes offer their choices.
    const QStringList yesNo{QStringLiteral("Evet"), QStringLiteral("Hayır")};
    // One entry per filter box, in the order of kMappingFields; an empty entry gives a box with
    // free text only.
    const QStringList choices[7] = {
        {QStringLiteral("cari"), QStringLiteral("c_hrkt"), QStringLiteral("c_grup"), QStringLiteral("stok"),
         QStringLiteral("s_hrkt"), QStringLiteral("s_grup"), QStringLiteral("fatura"), QStringLiteral("f_hrkt")},
        {},
        {},
        {QStringLiteral("oc_product"), QStringLiteral("oc_product_description"), QStringLiteral("oc_category"),
         QStringLiteral("oc_category_description"), QStringLiteral("oc_order")},
        {},
        yesNo,
        yesNo};
    // Grid column 0 holds the fixed project name, so box i sits in column i + 1, its caption in
    // row 0 and the box in row 1.
    for (int i = 0; i < 7; ++i) {
        filterRow->addWidget(new QLabel(QString::fromUtf8(kMappingCaptions[i])), 0, i + 1);
        auto* box = new QComboBox;
        // Must come before lineEdit() is asked for below: a combo box that is not editable has
        // none and returns null.
        box->setEditable(true);
        box->addItems(choices[i]);
        // Adding items to an empty combo box selects the first one. Without this reset box 0 would
        // start with "cari" and narrow the filter unasked.
        box->setCurrentIndex(-1);
        filterBoxes_.push_back(box);
        // The same box is kept twice: the combo for its choices, its line edit for the text,
        // chosen or typed. The combo owns the line edit.
        filters_.push_back(box->lineEdit());
        filterRow->addWidget(box, 1, i + 1);
    }
    auto* filter = new QPushButton(QStringLiteral("Filtrele"));
    connect(filter, &QPushButton::clicked, this, &Te_entegre_ayar_F::filterMapping);
    auto* all = new QPushButton(QStringLiteral("Tümü"));
    connect(all, &QPushButton::clicked, this, [this] {
        for (QLineEdit* box : filters_)
            box->clear();
        filterMapping();
    });
    auto* fields = new QPushButton(QStringLiteral("Alan Listele"));
    fields->setObjectName(QStringLiteral("Button1"));
    connect(fields, &QPushButton::clicked, this, &Te_entegre_ayar_F::Button1Click);
    filterRow->addWidget(filter, 1, 8);
    filterRow->addWidget(all, 1, 9);
    // Over the two filter buttons, in the captions' row: the row keeps its width.
    filterRow->addWidget(fields, 0, 8, 1, 2);
    layout->addLayout(filterRow);
    auto* grid = new ui::DbGrid;
    mappingGrid_ = grid;
    grid->setObjectName(QStringLiteral("DBGrid_opencart"));
    db::Table& table = data_.e_entegre();
    // Opened just when nobody has done so yet, because the grid needs an active table; the
    // destructor closes it.
    if (!table.isActive())
        table.open();
    // The screen is the parent and deletes the source, so no delete is needed here.
    mappingSource_ = new db::DataSource(&table, this);
    grid->setDataSource(mappingSource_);
    std::vector<ui::GridColumn> columns;
    const std::pair<const char*, const char*> mappingColumns[] = {
        {"AUTO_PROJEALANNO", " AutoNo"},
        {"PROJE_ADI", " Proje Adı "},
        {"VORKANTIS_TABLO", " Vorkantis Tablo"},
        {"VORKANTIS_ALAN", " Vorkantis Alan"},
        {"PROJE_TABLO", " Proje Tablosu"},
        {"PROJE_ALAN", " Proje Alanı"},
        {"PROJE_ALAN_TIPI", "Proje Alan Tipi"},
        {"PROJE_SABIT_DEGER", "Proje Sabit Değer"},
        {"PROJE_ZORUNLU_ALANMI", "Proje Zorunlu Alanı"},
        {"VORKANTIS_ZORUNLU_ALANMI", " Vorkantis Zorunlu Alanı"},
        {"ALAN_KAYIT_TARIHI", " Kayıt Tarihi"}};
    // Field names are ASCII, captions are UTF-8, hence the two conversions.
    for (const auto& [field, title] : mappingColumns)
        columns.push_back({QString::fromLatin1(field), QString::fromUtf8(title)});
    grid->setColumns(std::move(columns));
    grid->setEditable(false);
    layout->addWidget(grid, 1);
    // The mapping is kept for a later exchange; nothing reads it yet, so the page takes no input.
    page->setEnabled(false);
    return page;
}

// Builds one condition from the fixed project and each box that has text, joined with AND. Typing
// "stok" in box 0 and "oc_product" in box 2 asks for PROJE_ADI, VORKANTIS_TABLO and PROJE_TABLO
// together; with all boxes empty just the project condition is left.
void Te_entegre_ayar_F::filterMapping()
{
    // Values go through quoteFilterText, as typed text may hold characters that mean something in
    // the filter syntax.
    QString text = QStringLiteral("PROJE_ADI=") + db::quoteFilterText(QLatin1String(kProject));
    for (size_t i = 0; i < filters_.size(); ++i) {
        const QString value = filters_[i]->text();
        if (!value.isEmpty())
            text += QStringLiteral(" AND ") + QLatin1String(kMappingFields[i]) + QLatin1Char('=')
                + db::quoteFilterText(value);
    }
    db::Table& table = data_.e_entegre();
    // The longest text accepted is 255 characters, field names and quotes included. Beyond that
    // the filter is taken off altogether, so rows of other projects show as well, while the boxes
    // keep their text for shortening.
    if (text.size() >= 256) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Kriteri Girdiniz."));
        table.setFiltered(false);
        table.setFilter(QString());
        return;
    }
    // The text is set before filtering is switched on, so a filter that was off starts with the
    // new condition and not with the previous one.
    table.setFilter(text);
    table.setFiltered(true);
}

// Fills every field of the general page except the password, which is not part of what is shown
// again.
void Te_entegre_ayar_F::loadFields()
{
    const ShopSettings s = ShopSettings::load();
    host_->setText(s.host);
    port_->setValue(s.port);
    socket_->setText(s.socket);
    database_->setText(s.database);
    user_->setText(s.user);
    tls_->setChecked(s.tls);
    tlsCa_->setText(s.tlsCa);
    tlsCert_->setText(s.tlsCert);
    tlsKey_->setText(s.tlsKey);
    orderStatuses_->setText(s.orderStatuses);
}

// Reads the widgets without checking or saving anything. Text is trimmed, so a blank pasted after
// a host name does not get into the settings; the password is left out and is handled by
// saveSettings.
ShopSettings Te_entegre_ayar_F::settingsFromFields() const
{
    ShopSettings s;
    s.host = host_->text().trimmed();
    s.port = port_->value();
    s.socket = socket_->text().trimmed();
    s.database = database_->text().trimmed();
    s.user = user_->text().trimmed();
    s.tls = tls_->isChecked();
    s.tlsCa = tlsCa_->text().trimmed();
    s.tlsCert = tlsCert_->text().trimmed();
    s.tlsKey = tlsKey_->text().trimmed();
    s.orderStatuses = orderStatuses_->text().trimmed();
    return s;
}

// Checks the order statuses, then stores the password, then the settings. Each failure returns
// false before s.save(), so the saved settings stay as they were.
bool Te_entegre_ayar_F::saveSettings()
{
    const ShopSettings s = settingsFromFields();
    // Checked before the password is written, so a refused list leaves the secret store untouched
    // too.
    if (!parseOrderStatuses(s.orderStatuses)) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Faturalanacak sipariş durumlarını virgülle ayrılmış numaralar olarak "
                                              "yazınız (örn: 2,3,5) ya da boş bırakınız."));
        orderStatuses_->setFocus();
        return false;
    }
    if (!password_->text().isEmpty()) {
        platform::SecretStore* store = shopSecretStore();
        // A missing store counts as a failed write, but has no error text to add. The key comes
        // from the settings just read from the fields, so the password is filed under the new
        // values and not the old ones. It is passed on untrimmed, since blanks may belong to it.
        if (!store || !store->write(QString::fromLatin1(kShopSecretService), s.secretKey(), password_->text())) {
            ui::messages().warning(QStringLiteral("Uyarı"),
                                   QStringLiteral("Sanal Mağaza Şifresi Güvenli Depoya Kaydedilemedi!\r\r")
                                       + (store ? store->lastError() : QString()));
            return false;
        }
        // Emptied only after the write succeeded: after a failure the text stays for another try,
        // and after success the next save does not write it again.
        password_->clear();
    }
    s.save();
    return true;
}

// openSavedShop takes no values from here, so the fields are saved first. The new settings
// therefore stay stored even when the connection then fails.
void Te_entegre_ayar_F::testConnection()
{
    if (!saveSettings())
        return;
    try {
        // Opening is the whole test; the object is not used further and goes away at the end of
        // the block.
        ShopConnection shop = openSavedShop();
        ui::messages().information(QStringLiteral("Bilgilendirme"), QStringLiteral("Bağlantı Başarılı"));
    } catch (const ShopError& e) {
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Bağlantı kurulamadı.\r\r") + e.message());
    }
}

// Saves the fields, opens the shop and adds the link columns. The closing message is reached only
// when no ShopError came up, as the handler returns.
void Te_entegre_ayar_F::Button3Click()
{
    if (!saveSettings())
        return;
    try {
        ShopConnection shop = openSavedShop();
        // The product columns come first; the order and customer columns are added only if neither
        // VK_FATURANO nor VK_CARIKODU is found.
        addProductLinkColumns(shop);
        // The order and customer links too, where the shop has none yet.
        if (!shopHasColumn(shop, QStringLiteral("oc_order"), QStringLiteral("VK_FATURANO"))
            && !shopHasColumn(shop, QStringLiteral("oc_customer"), QStringLiteral("VK_CARIKODU")))
            addOrderLinkColumns(shop);
    } catch (const ShopError& e) {
        // Told in Turkish, the server's own text under it.
        const QString what = e.isDuplicateColumn()
            ? QStringLiteral("Bağlantılı alanlar daha önce eklenmiş: Open Cart tablosunda bu isimde bir alan zaten "
                             "var. Yeniden eklemeniz gerekmez.")
            : QStringLiteral("Bağlantılı alanlar eklenemedi.");
        ui::messages().error(QStringLiteral("Hata"), what + QStringLiteral("\r\rVeritabanının mesajı: ") + e.message());
        return;
    }
    ui::messages().information(QStringLiteral("Bilgilendirme"), QStringLiteral("Alanlar ekleme işlemi tamamlandı"));
}

// Goes on with Yes only: both No and Cancel leave before the result box is cleared, so the last
// report stays readable.
void Te_entegre_ayar_F::Button4Click()
{
    if (ui::messages().question(
            QStringLiteral("Uyarı"),
            QStringLiteral("Öncelikle, Resim Klasörünü Yedek Almanız Önerilir.\r\rDevam Edilsin Mi ?"),
            ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    result_->clear();
    db::Table& stok = data_.stok();
    // The callback gets a failed rename, warns at once and notes both paths in the result box, so
    // the list outlasts the message. It captures this and is used only during the call.
    const PictureRenameResult r = renamePicturesAfterCodes(stok, [this](const PictureRename& failed) {
        ui::messages().warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("Bu isim değiştirilemedi. Dosyanın açık olmadığından yada aynı yeni isimde "
                           "başka bir dosya olmadığından emin olmalısınız"));
        result_->appendPlainText(failed.oldPath + QStringLiteral("  >>başarısız<<  ") + failed.newPath
                                 + QStringLiteral("\n------------------------"));
    });
    // Counts the successes alone and comes after the failures, so it always closes the report.
    result_->appendPlainText(QString::number(r.renamed) + QStringLiteral(" adet resim ismi değiştirildi."));
}

} // namespace webshop
