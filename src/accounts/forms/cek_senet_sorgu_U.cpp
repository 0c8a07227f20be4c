#include "accounts/forms/cek_senet_sorgu_U.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/cheque_picker.h"
#include "accounts/forms/form_parts.h"
#include "accounts/movement_entry.h"
#include "core/data/data_modules.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"

Tcek_senet_sorgu_F::Tcek_senet_sorgu_F(core::TData& data, const QString& word, QWidget* parent)
    : ui::Screen(parent), data_(data), word_(word)
{
    setObjectName(QStringLiteral("cek_senet_sorgu_F"));
    build();
    heading_->setText(word == QStringLiteral("ÇEK")         ? QStringLiteral("Verilebilecek Çekler")
                          : word == QStringLiteral("SENET") ? QStringLiteral("Verilebilecek Senetler")
                                                            : QStringLiteral("Verilebilecek Evraklar"));
    db::Table& settings = data_.dty_ayar();
    const int stored =
        settings.isActive() && !settings.isEmpty() ? settings.fieldByName("C_BUL_DEFAULTINDEXI").asInteger() : -1;
    setCriterion(stored);
    ui::runReported([this] { reorder(); });
}

Tcek_senet_sorgu_F::~Tcek_senet_sorgu_F()
{
    db::Query& query = data_.ceksenet_sorgu_Q();
    if (query.isActive())
        query.close();
}

void Tcek_senet_sorgu_F::build()
{
    auto* main = new QVBoxLayout(this);
    heading_ = ui::newHeading(QString(), QStringLiteral("Label_baslik"));
    main->addWidget(heading_);

    auto* top = new QHBoxLayout;
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("Edit1"));
    search_->setToolTip(QStringLiteral("Aranacak Bilgi.."));
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textEdited, this, [this] { ui::runReported([this] { konumlan(); }); });
    top->addWidget(search_, 1);
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("DBRadioGroup1"));
    group->setToolTip(QStringLiteral("Arama - Sıralama Kriteri.."));
    auto* items = new QHBoxLayout(group);
    criteria_ = new QButtonGroup(this);
    int position = 0;
    for (const QString& caption : accounts::chequeCriterionCaptions()) {
        auto* item = new QRadioButton(caption);
        item->setFocusPolicy(Qt::NoFocus);
        criteria_->addButton(item, position++);
        items->addWidget(item);
    }
    connect(criteria_, &QButtonGroup::idClicked, this, [this] {
        ui::runReported([this] { reorder(); });
        search_->setFocus();
    });
    top->addWidget(group);
    auto* info = new QPushButton(QStringLiteral("?"));
    info->setObjectName(QStringLiteral("SpeedButton_bilgi"));
    info->setAutoDefault(false);
    info->setFocusPolicy(Qt::NoFocus);
    info->setFixedWidth(28);
    connect(info, &QPushButton::clicked, this, [] {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Verilebilecek Evrak Olarak; Alınan evraktan -evrak tahsilatı "
                                                  "yapılmayan- ve başkasına verilmemiş olanlar görüntülenmektedir."));
    });
    top->addWidget(info);
    main->addLayout(top);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("ceksenet_sorgu_S")));
    grid_->setRowSelect(true);
    grid_->setColumns({{QStringLiteral("CARIADISOYADI"), QStringLiteral("Adı Soyadı"), 150},
                       {QStringLiteral("CARITICUNVANI"), QStringLiteral("Ticari Ünvanı"), 170},
                       {QStringLiteral("KPB_TUTAR"), QStringLiteral("Tutarı"), 90},
                       {QStringLiteral("ISL_TUR"), QStringLiteral("İşl. Türü"), 60},
                       {QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), 80},
                       {QStringLiteral("VADE_TRH"), QStringLiteral("Vade Tar."), 80},
                       {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 160},
                       {QStringLiteral("OZELKODU"), QStringLiteral("Özel Kodu"), 80}});
    grid_->attachLayout(*this, QStringLiteral("DBGrid1"));
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { ui::runReported([this] { confirm(); }); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Izgara Şablonunu Kaydet"), this, [this] { saveLayout(); });
        menu.exec(grid_->viewport()->mapToGlobal(at));
    });
    main->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = accounts::newCommandButton("SpeedButtonTAMAM", QStringLiteral("&TAMAM"));
    connect(ok, &QPushButton::clicked, this, [this] { ui::runReported([this] { confirm(); }); });
    auto* cancel = accounts::newCommandButton("SpeedButtonIPTAL", QStringLiteral("İ&PTAL"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    resize(960, 520);
}

int Tcek_senet_sorgu_F::criterion() const
{
    return criteria_->checkedId();
}

void Tcek_senet_sorgu_F::setCriterion(int position)
{
    if (QAbstractButton* item = criteria_->button(position)) {
        item->setChecked(true);
        return;
    }
    criteria_->setExclusive(false);
    for (QAbstractButton* item : criteria_->buttons())
        item->setChecked(false);
    criteria_->setExclusive(true);
}

void Tcek_senet_sorgu_F::reorder()
{
    db::Query& query = data_.ceksenet_sorgu_Q();
    query.close();
    accounts::openChequeQuery(query, word_, criterion());
    konumlan();
}

void Tcek_senet_sorgu_F::konumlan()
{
    accounts::locateChequePrefix(data_.ceksenet_sorgu_Q(), criterion(), search_->text());
}

void Tcek_senet_sorgu_F::confirm()
{
    db::Query& query = data_.ceksenet_sorgu_Q();
    if (!query.isActive() || query.isEmpty())
        return;
    accounts::takePickedDocument(data_, query);
    query.close();
    accept();
}

bool Tcek_senet_sorgu_F::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == search_ || watched == grid_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::runReported([this] { confirm(); });
            return true;
        }
        if (watched == search_ && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            db::Query& query = data_.ceksenet_sorgu_Q();
            if (query.isActive())
                key == Qt::Key_Down ? query.next() : query.prior();
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}
