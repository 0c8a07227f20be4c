/*
 * Turns the shop's orders of a date range into sales invoices by handing them to the invoice
 * screen. The button handler gathers the fields into ReceiveOptions, opens the saved shop, reads
 * the orders and shows them in the grid. After a Yes it sets up a run of callbacks that share one
 * index and one order list, installs it with setShopOrderRun and opens the sales screen, which
 * calls them back. The conversion itself is convertOrder. When the handler leaves, the run is
 * cleared and the screen's controls are put back.
 */
#include "webshop/forms/e_ocarttan_al.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "invoices/invoice_flags.h"
#include "invoices/shop_order_run.h"
#include "platform/app_state.h"
#include "ui/errors.h"
#include "ui/messages.h"
#include "webshop/order_receipt.h"
#include "webshop/shop_connection.h"

namespace webshop {

namespace {

// QSettings needs a non-empty organisation name to form its file path, hence the fallback. The
// constructor reads and the destructor writes through this same name, so the two meet in one file.
QString organisation()
{
    const QString name = QCoreApplication::organizationName();
    return name.isEmpty() ? QStringLiteral("kalveros") : name;
}

// Prefix of this screen's keys in the "ayarlar" file; the object name of a check box follows it.
// Changing the prefix or an object name makes the stored choice unreachable.
const QString kGroup = QStringLiteral("e_ocarttan_al_F/");

// Text for the grid, in Turkish notation with two decimals: 1234.5 becomes 1.234,50.
QString money(double v)
{
    return QLocale(QLocale::Turkish).toString(v, 'f', 2);
}

} // namespace

Te_ocarttan_al_F::Te_ocarttan_al_F(core::TData& data, SalesScreenOpener openSalesScreen, QWidget* parent)
    : ui::Screen(parent), data_(data), openSalesScreen_(std::move(openSalesScreen))
{
    setObjectName(QStringLiteral("e_ocarttan_al_F"));
    setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    // The object name is what check() searches for and, for the stored boxes, also the settings
    // key. The box has no parent yet; it becomes a child of the screen when `top` is added to
    // `root`, and findChild depends on that.
    auto addCheck = [&](const QString& caption, const QString& name, bool on, bool enabled, int row, int column) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(name);
        box->setChecked(on);
        box->setEnabled(enabled);
        top->addWidget(box, row, column);
    };
    // Just the two "Düzenle" boxes are remembered between openings; with nothing stored they start
    // off.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, organisation(), QStringLiteral("ayarlar"));
    // An account for a customer without one: on, so that every invoice carries its customer.
    addCheck(QStringLiteral("Cari Ekle"), QStringLiteral("CheckBox_cari_ekle"), true, true, 0, 0);
    addCheck(QStringLiteral("Cari Düzenle"), QStringLiteral("CheckBox_cari_duzenle"),
             s.value(kGroup + QStringLiteral("CheckBox_cari_duzenle"), false).toBool(), true, 1, 0);
    // Checked and disabled, so optionsFromFields gives addInvoices as true here. "Sipariş Düzenle"
    // then decides whether readOrders lists the unlinked orders alone or the linked ones as well.
    addCheck(QStringLiteral("Sipariş Ekle"), QStringLiteral("CheckBox_fatura_ekle"), true, false, 0, 1);
    addCheck(QStringLiteral("Sipariş Düzenle"), QStringLiteral("CheckBox_fatura_duzenle"),
             s.value(kGroup + QStringLiteral("CheckBox_fatura_duzenle"), false).toBool(), true, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi")), 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi")), 0, 3);
    from_ = new QDateEdit(QDate::currentDate());
    to_ = new QDateEdit(QDate::currentDate());
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
    }
    top->addWidget(from_, 1, 2);
    top->addWidget(to_, 1, 3);
    receive_ = new QPushButton(QStringLiteral("Sanal Mağazadan Al"));
    receive_->setObjectName(QStringLiteral("oxButton_sm_al"));
    QFont bold = receive_->font();
    bold.setBold(true);
    receive_->setFont(bold);
    receive_->setMinimumHeight(36);
    connect(receive_, &QPushButton::clicked, this, &Te_ocarttan_al_F::oxButton_sm_alClick);
    top->addWidget(receive_, 0, 4, 2, 1);
    auto* close = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    // Without this the dialog could take ÇIKIŞ as its default button, and Enter would close the
    // screen.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close, 0, 6);
    top->setColumnStretch(5, 1);
    root->addLayout(top);

    wait_ = new QLabel(QStringLiteral("Lütfen Veri Alımı Yapılırken BEKLEYİNİZ.."));
    wait_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    wait_->hide();
    progress_ = new QProgressBar;
    progress_->hide();
    item_ = new QLabel;
    item_->hide();
    root->addWidget(wait_);
    root->addWidget(progress_);
    root->addWidget(item_);

    // The order has to match the cells built in oxButton_sm_alClick: 12 leading columns, 8 payment
    // parts, 8 shipping parts and the total once more, 29 together. A column added here needs its
    // cell there.
    const QStringList headers{QStringLiteral("order_id"),
                              QStringLiteral("customer_id"),
                              QStringLiteral("VK_FATURANO"),
                              QStringLiteral("currency_code"),
                              QStringLiteral("total"),
                              QStringLiteral("VK_CARIKODU"),
                              QStringLiteral("firstname"),
                              QStringLiteral("lastname"),
                              QStringLiteral("email"),
                              QStringLiteral("telephone"),
                              QStringLiteral("fax"),
                              QStringLiteral("kargo_ucreti"),
                              QStringLiteral("payment_firstname"),
                              QStringLiteral("payment_lastname"),
                              QStringLiteral("payment_company"),
                              QStringLiteral("payment_address_1"),
                              QStringLiteral("payment_address_2"),
                              QStringLiteral("payment_city"),
                              QStringLiteral("payment_postcode"),
                              QStringLiteral("payment_country"),
                              QStringLiteral("shipping_firstname"),
                              QStringLiteral("shipping_lastname"),
                              QStringLiteral("shipping_company"),
                              QStringLiteral("shipping_address_1"),
                              QStringLiteral("shipping_address_2"),
                              QStringLiteral("shipping_city"),
                              QStringLiteral("shipping_postcode"),
                              QStringLiteral("shipping_country"),
                              QStringLiteral("total")};
    orders_ = new QTableWidget(0, int(headers.size()));
    orders_->setObjectName(QStringLiteral("DBGrid_siparisler"));
    orders_->setHorizontalHeaderLabels(headers);
    orders_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    orders_->setSelectionBehavior(QAbstractItemView::SelectRows);
    orders_->horizontalHeader()->setDefaultSectionSize(100);
    orders_->verticalHeader()->setDefaultSectionSize(20);
    root->addWidget(orders_, 1);
    resize(980, 600);
}

void Te_ocarttan_al_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (QWidget* top = parentWidget() ? parentWidget()->window() : nullptr)
        setWindowTitle(top->windowTitle());
    // orderAction and convertOrder look up invoices and accounts by key in fatura and cari, so a
    // filter left on by another screen is dropped before a receipt can start.
    ui::runReported([this] {
        for (db::Table* t : {&data_.fatura(), &data_.cari(), &data_.cari_2()}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
    });
    // This runs on each showing, so a range set through startDate() or endDate() has to be set
    // after the screen is shown.
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
}

// The check boxes are still alive in this body, since QObject deletes the children later, in the
// base destructor. The choices are stored whether or not a receipt was run.
Te_ocarttan_al_F::~Te_ocarttan_al_F()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, organisation(), QStringLiteral("ayarlar"));
    for (const char* name : {"CheckBox_cari_duzenle", "CheckBox_fatura_duzenle"})
        s.setValue(kGroup + QLatin1String(name), check(QLatin1String(name))->isChecked());
}

// Gives null for an unknown name. The callers in this class use the result unchecked, so their
// names must stay equal to those given in the constructor.
QCheckBox* Te_ocarttan_al_F::check(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

ReceiveOptions Te_ocarttan_al_F::optionsFromFields() const
{
    ReceiveOptions o;
    o.addAccounts = check(QStringLiteral("CheckBox_cari_ekle"))->isChecked();
    o.updateAccounts = check(QStringLiteral("CheckBox_cari_duzenle"))->isChecked();
    o.addInvoices = check(QStringLiteral("CheckBox_fatura_ekle"))->isChecked();
    o.remakeInvoices = check(QStringLiteral("CheckBox_fatura_duzenle"))->isChecked();
    o.from = from_->date();
    o.to = to_->date();
    // The statuses have no field on this screen; they are loaded from the shop settings at the
    // time of the call.
    o.orderStatuses = ShopSettings::load().orderStatuses;
    return o;
}

// Runs from reading the orders to the closing of the invoice screen within one call. A shop error,
// an empty list or an answer other than Yes ends it early, before a run is installed.
void Te_ocarttan_al_F::oxButton_sm_alClick()
{
    // Declared first, so that its destructor covers the early returns and exceptions too. Clearing
    // the run matters most: its callbacks hold `this` and must not be called after the screen is
    // gone.
    struct Restore {
        Te_ocarttan_al_F* screen;
        ~Restore()
        {
            invoices::setShopOrderRun({});
            screen->receive_->setEnabled(true);
            screen->wait_->hide();
            screen->progress_->hide();
            screen->item_->hide();
        }
    } restore{this};
    // Counts the failures of this click alone; failedOrders() keeps the number until the next
    // click.
    failed_ = 0;
    const ReceiveOptions options = optionsFromFields();
    std::shared_ptr<ShopConnection> shop;
    std::shared_ptr<std::vector<ShopOrder>> orders;
    try {
        // The connection and the orders are shared pointers because the convert callback captures
        // them and goes on using them while the invoice screen is open.
        shop = std::make_shared<ShopConnection>(openSavedShop());
        // A shop without the link columns gets them here and the receipt goes on.
        if (!orderColumnsPresent(*shop))
            addMissingOrderLinkColumns(*shop);
        orders = std::make_shared<std::vector<ShopOrder>>(readOrders(*shop, options));
    } catch (const ShopError& e) {
        // A status setting that cannot be parsed also ends here, as the ShopError thrown by
        // invoicedOrderStatuses.
        ui::messages().error(QStringLiteral("Hata"), e.message());
        return;
    }
    // Emptied after a successful read, so a failed one leaves the previous listing in place.
    orders_->setRowCount(0);
    for (const ShopOrder& o : *orders) {
        const int row = orders_->rowCount();
        orders_->insertRow(row);
        QStringList cells{QString::number(o.orderId),
                          QString::number(o.customerId),
                          o.invoiceLink,
                          o.currency,
                          money(o.total),
                          o.accountLink,
                          o.firstName,
                          o.lastName,
                          o.email,
                          o.telephone,
                          o.fax,
                          money(o.shipping)};
        for (const QString& part : o.payment)
            cells << part;
        for (const QString& part : o.shippingTo)
            cells << part;
        cells << money(o.total);
        for (int i = 0; i < cells.size(); ++i)
            orders_->setItem(row, i, new QTableWidgetItem(cells[i]));
    }
    const int n = int(orders->size());
    if (n == 0) {
        ui::messages().information(QStringLiteral("Onayla"),
                                   QStringLiteral("Belirtilen tarih aralığında sipariş bulunamadı"));
        return;
    }
    // No and Cancel act alike: nothing is converted and the listed orders stay in the grid.
    if (ui::messages().question(
            QStringLiteral("Onayla"),
            QStringLiteral(" ( Toplam: %1 Adet Sipariş İşlemi Var. )\r\r Otomatik Satış Faturası "
                           "Oluşturulacaktır.\r\r __________________________________ \r\rDevam Edilsin Mi?")
                .arg(n),
            ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    wait_->show();
    setWindowState(windowState() | Qt::WindowMaximized);
    progress_->setRange(0, n);
    progress_->setValue(0);
    progress_->show();
    item_->show();
    receive_->setEnabled(false);
    auto index = std::make_shared<int>(0);
    invoices::ShopOrderRun run;
    // The index is the position of the order to convert next. With n = 3 it goes 0, 1, 2, and the
    // run is at its end when `next` has made it 3; `convert` may be called only before that, as it
    // indexes the list unchecked.
    run.atEnd = [index, n] { return *index >= n; };
    // The options are captured by value, so the run keeps those of the click. The order is taken
    // by reference because convertOrder writes the key of a newly added account into it.
    run.convert = [this, index, orders, shop, options](invoices::InvoiceEditor& editor) {
        ShopOrder& order = (*orders)[size_t(*index)];
        orders_->selectRow(*index);
        item_->setText(
            QStringLiteral("Sipariş No: %1 - %2 %3").arg(order.orderId).arg(order.firstName, order.lastName));
        try {
            // The action is worked out just before the conversion, against fatura as it stands
            // then and not as it was when the list was read. For OrderAction::None convertOrder
            // returns at once and no invoice is touched.
            convertOrder(data_, editor, *shop, order, options, orderAction(data_, order, options));
        } catch (const std::exception& e) {
            // Reported and left for this run: the next tick takes the next order.
            ++failed_;
            ui::messages().warning(QStringLiteral("Uyarı"),
                                   QStringLiteral("Sipariş No: %1 faturalanamadı; bu sipariş "
                                                  "atlandı.\r\r%2")
                                       .arg(order.orderId)
                                       .arg(QString::fromUtf8(e.what())));
        }
    };
    // Advances after a failed order as well, since `convert` catches the exception itself; the bar
    // therefore counts orders handled, not invoices made.
    run.next = [this, index] {
        ++*index;
        progress_->setValue(*index);
    };
    invoices::setShopOrderRun(std::move(run));
    // Returns when the invoice screen has closed, so the run is cleared after that screen has
    // finished with it.
    if (openSalesScreen_)
        openSalesScreen_(documents::Purpose::ShopOrder);
}

} // namespace webshop
