/*
 * Runs the screen on which instalment plans are edited, one side (sales or purchases) at a time,
 * over tables shared through core::TData. The constructor registers the close questions and builds
 * the widgets; the first show event then runs prepare(), which filters the plans to the side,
 * fills the lists and carries out the opening request. From then on signals of the plan source
 * call followPlan(), which brings buttons, lists and the invoice in line with the current plan,
 * until the hide event removes the filter and clears prepared_. Row commands go through
 * shownRows(), so they act on whichever of the two grids is in front. Leaving for the list or an
 * invoice means filling handOff_ and then closing.
 */
#include "instalments/forms/instalment_screen.h"

#include <QEvent>
#include <algorithm>
#include <utility>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/forms/record_screen.h"
#include "core/helpers/currency_symbols.h"
#include "db/data_source.h"
#include "db/errors.h"
#include "db/table.h"
#include "documents/forms/document_navigator.h"
#include "instalments/engine.h"
#include "instalments/field_names.h"
#include "instalments/forms/tracking_charts.h"
#include "instalments/generation.h"
#include "instalments/instalment_flags.h"
#include "instalments/rule_context.h"
#include "platform/app_state.h"
#include "report/output.h"
#include "stock/card_form_rules.h"
#include "ui/command_button.h"
#include "ui/db_combo_box.h"
#include "ui/dataset_model.h"
#include "ui/db_grid.h"
#include "ui/db_line_edit.h"
#include "ui/db_memo.h"
#include "ui/db_navigation.h"
#include "ui/errors.h"
#include "ui/field_binder.h"
#include "ui/messages.h"
#include "ui/navigator.h"

namespace instalments {

namespace {

using platform::appState;

const QString kPlanSource = QStringLiteral("taksit_S");
const QString kRowsSource = QStringLiteral("t_hrkt_S");
const QString kPaymentsSource = QStringLiteral("t_odeme_S");

// Both ends are included, so numbers(-3, 8) gives twelve entries; a start above the end gives an
// empty list.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// The label comes without a parent; the layout it is added to gives it one, and with it an owner.
QLabel* sectionTitle(const QString& text)
{
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A vertical strip standing for a folded panel; a click opens that panel.
class Strip : public QLabel {
public:
    // Writes the text downwards by putting a line break after each character, "STOK" becoming four
    // lines; the last break is cut off, as it would add an empty line and push the text off
    // centre. showPayments() builds the row strip's text the same way when it changes.
    Strip(const QString& text, std::function<void()> open) : open_(std::move(open))
    {
        QString vertical;
        for (const QChar c : text)
            vertical += QString(c) + QLatin1Char('\n');
        vertical.chop(1);
        setText(vertical);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setFixedWidth(25);
        setCursor(Qt::PointingHandCursor);
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }

protected:
    // Reacts to the press itself, with whichever mouse button, and does nothing when no function
    // was given.
    void mousePressEvent(QMouseEvent*) override
    {
        if (open_)
            ui::runReported(open_);
    }

private:
    std::function<void()> open_;
};

} // namespace

// `request` is merely stored here; prepare() acts on it at the first show, when the widgets exist
// and the plan table is filtered to this side.
InstalmentScreen::InstalmentScreen(core::TData& data, Side side, Hooks hooks, QWidget* parent,
                                   const core::OpenRequest& request)
    : documents::DocumentScreen(parent), data_(data), side_(side), hooks_(std::move(hooks)), request_(request)
{
    setObjectName(sales() ? QStringLiteral("Tt_sts_F") : QStringLiteral("Tt_als_F"));
    setShownName(sales() ? taksitli_satis_ekrani : taksitli_alis_ekrani);
    whileShown(sales() ? instalments::ruleContext().salesScreen : instalments::ruleContext().purchaseScreen);
    // The close questions, in order: the plan, the instalment row, the payment row.
    askOnClose(QStringLiteral("Taksit Bilgilerindeki Son Değişiklikleri Kaydetmek İster Misiniz?"),
               {{[this] { return plan().isActive() && plan().isEditing(); },
                 [this] { plan().post(); },
                 [this] { plan().cancel(); },
                 {},
                 // A plan just begun with F4 and left as it came is dropped without the question.
                 [this] { return untouchedPlan_ && untouchedPlan_(); }}});
    // The inner lambdas capture the table pointer by value. They are called when the screen
    // closes, long after this constructor's locals are gone, so a capture by reference would
    // dangle.
    const auto rowsSource = [](db::Table* rows) {
        return ui::EditedSource{[rows] { return rows->isActive() && rows->isEditing(); },
                                [rows] { rows->post(); },
                                [rows] { rows->cancel(); },
                                {},
                                {}};
    };
    askOnClose(QStringLiteral("Taksit Haraketlerindeki Değişiklikleri Kaydetmek İster Misiniz?"),
               {rowsSource(&data_.t_hrkt()), rowsSource(&data_.t_odeme())});
    build();
}

InstalmentScreen::~InstalmentScreen() = default;

// The table belongs to the data module and not to the screen, so its position, filter and edit
// state are seen by others who use the same module.
db::Table& InstalmentScreen::plan() const
{
    return data_.taksit();
}

// The single place that decides what new, save, cancel, delete and the movement command act on. It
// reads the stack of grids, so buildRows() must have run.
db::Table& InstalmentScreen::shownRows() const
{
    return paymentsShown() ? data_.t_odeme() : data_.t_hrkt();
}

// ---- building ------------------------------------------------------------------------------------

void InstalmentScreen::build()
{
    QVBoxLayout* main = newBody(sales() ? QStringLiteral("TAKSİTLİ SATIŞ") : QStringLiteral("TAKSİTLİ ALIŞ"), 4);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildUpper());
    left->addWidget(buildParameters());
    left->addWidget(buildRows(), 1);
    left->addWidget(buildTotals());
    body->addLayout(left, 1);
    body->addWidget(buildCommands());
    main->addLayout(body, 1);

    using B = ui::Navigator::Button;
    ui::Navigator* navigator =
        documents::newNavigator({B::First, B::Prior, B::Insert, B::Post, B::Cancel, B::Delete, B::Next, B::Last});
    ui::bindNavigator(*navigator, &data_.source(kPlanSource));
    // Set only now, while the question registered in the constructor already refers to it; this is
    // why that lambda tests the function before calling it.
    untouchedPlan_ = ui::untouchedInsert(*navigator, &data_.source(kPlanSource));
    addNavigator(main, navigator);

    buildRiskPanel();
    bindKeys();

    db::DataSource* planSource = &data_.source(kPlanSource);
    // The three signals share one handler. The prepared_ test keeps the filter and position
    // changes made inside prepare() from triggering it; showEvent() calls followPlan() itself once
    // preparing is done.
    for (auto signal : {&db::DataSource::scrolled, &db::DataSource::stateChanged, &db::DataSource::dataSetChanged})
        connect(planSource, signal, this, [this] {
            if (prepared_)
                ui::runReported([this] { followPlan(); });
        });
    // The instalment count is the upper end of the remainder list, so an edit of that field
    // rebuilds the list at once. A change reported without a field is skipped.
    connect(planSource, &db::DataSource::recordChanged, this, [this](db::Field* field) {
        if (prepared_ && field && field->name() == QLatin1String("TAKSIT_ADEDI"))
            ui::runReported([this] { fillRemainderList(); });
    });
    resize(1000, 700);
}

QWidget* InstalmentScreen::buildUpper()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    upper_ = new QStackedWidget;
    upper_->setObjectName(QStringLiteral("Panel_ust"));

    // Each page: the open panel with the strips of the other two in their places; the "STOK" strips
    // only for a plan made from an invoice.
    const QString captions[] = {QStringLiteral("CARİ"), QStringLiteral("GENEL"), QStringLiteral("STOK")};
    QWidget* panels[] = {buildAccountPanel(), buildGeneralPanel(), buildStockPanel()};
    const QString hints[] = {QStringLiteral("Genel Bilgiler"), QStringLiteral("Hesap Bilgileri"),
                             QStringLiteral("Hesap Bilgileri")};
    // A widget can sit in one parent only, so a panel appears on its own page alone, while the
    // strips are made anew per page: two on each, six in total. Page, panel and strip share one
    // index, the one showUpperPanel() takes.
    for (int open = 0; open < 3; ++open) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            if (i == open) {
                h->addWidget(panels[i], 1);
                continue;
            }
            auto* strip = new Strip(captions[i], [this, i] { showUpperPanel(i); });
            strip->setToolTip(hints[i]);
            // The strips to the invoice panel are collected, one from each of the first two pages,
            // because followPlan() shows or hides them together.
            if (i == 2)
                stockStrips_ << strip;
            h->addWidget(strip);
        }
        upper_->addWidget(w);
    }
    row->addWidget(upper_, 1);
    // A maximum height policy keeps this part at its natural size, so that spare height goes to
    // the grids, which were added with a stretch.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return box;
}

// One loop builds the customer's and the guarantor's group. The prefix selects the plan's fields,
// so "EVTEL" becomes CARIEVTEL in one and KEFILEVTEL in the other; a field added here needs a
// counterpart under both prefixes.
QWidget* InstalmentScreen::buildAccountPanel()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel_cari"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(panel);
    ui::FieldBinder fields(&data_.source(kPlanSource), controls_);
    struct Person {
        const char* prefix;
        QString title;
        const char* card;
        QString cardText, cardHint;
        const char* finder;
        QString finderText;
    };
    const Person people[] = {
        {"CARI", QStringLiteral("Cari Bilgileri"), "cari_karti", QStringLiteral("Kart"),
         QStringLiteral("Cari Kartı Kaydı..(F10)"), "caribul", QStringLiteral("Cari Bul..(F9)")},
        {"KEFIL", QStringLiteral("Kefil Bilgileri"), "kefil_karti", QStringLiteral("Kart"),
         QStringLiteral("Kefil Kart Kaydı.."), "kefilbul", QStringLiteral("Kefil Bul..")},
    };
    for (const Person& p : people) {
        const QString prefix = QLatin1String(p.prefix);
        auto* group = new QFrame;
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setVerticalSpacing(2);
        grid->addWidget(sectionTitle(p.title), 0, 0, 1, 2);
        // Not editable because the plan also keeps name and surname in separate fields;
        // copyAccount() writes the three together, and typing here would part them.
        auto* name = fields.make<ui::DbLineEdit>(prefix + QStringLiteral("ADI_SOYADI"));
        name->setReadOnlyControl(true);
        grid->addWidget(new QLabel(QStringLiteral("Adı Soyadı")), 1, 0);
        grid->addWidget(name, 1, 1);
        auto* buttons = new QHBoxLayout;
        QPushButton* finder = ui::newCommandButton(p.finder, p.finderText, p.finderText);
        const bool guarantor = prefix == QLatin1String("KEFIL");
        // Captures a plain bool instead of `p`, which refers to an array that is gone by the time
        // the button is clicked.
        connect(finder, &QPushButton::clicked, this, [this, guarantor] {
            ui::runReported([this, guarantor] { guarantor ? pickGuarantor() : pickAccount(); });
        });
        // This is the state without a plan. followPlan() later sets the customer's finder again by
        // the plan; the guarantor's finder keeps what it gets here.
        finder->setEnabled(bool(hooks_.accountFinder));
        QPushButton* card = ui::newCommandButton(p.card, p.cardText, p.cardHint);
        // A pointer to a string literal, which lives as long as the program, so the click handler
        // may keep it.
        const char* numberField = guarantor ? "KEFILNO" : "CARINO";
        connect(card, &QPushButton::clicked, this,
                [this, numberField] { ui::runReported([this, numberField] { openAccountCardOf(numberField); }); });
        card->setEnabled(bool(hooks_.accountCard));
        buttons->addWidget(finder);
        buttons->addWidget(card);
        buttons->addStretch();
        grid->addLayout(buttons, 0, 2, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral(" EV")), 2, 0);
        grid->addWidget(fields.make<ui::DbLineEdit>(prefix + QStringLiteral("EVTEL")), 2, 1);
        grid->addWidget(new QLabel(QStringLiteral(" İŞ")), 2, 2);
        grid->addWidget(fields.make<ui::DbLineEdit>(prefix + QStringLiteral("ISTEL")), 2, 3);
        grid->addWidget(new QLabel(QStringLiteral("Ev Adresi")), 3, 0);
        grid->addWidget(fields.make<ui::DbLineEdit>(prefix + QStringLiteral("EV_ADRES")), 3, 1, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("İş Adresi")), 4, 0);
        grid->addWidget(fields.make<ui::DbLineEdit>(prefix + QStringLiteral("IS_ADRES")), 4, 1, 1, 3);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        h->addWidget(group, 1);
    }
    return panel;
}

QWidget* InstalmentScreen::buildGeneralPanel()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel_genel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    ui::FieldBinder fields(&data_.source(kPlanSource), controls_);
    // A logical column takes two grid columns, the caption at column × 2 and the control beside
    // it. put(4, 0, …, 3) therefore starts its field at grid column 1 and runs through column 3,
    // the full width of the panel.
    auto put = [grid](int row, int column, const QString& caption, QWidget* w, int span = 1) {
        grid->addWidget(new QLabel(caption), row, column * 2);
        grid->addWidget(w, row, column * 2 + 1, 1, span);
    };
    put(0, 0, QStringLiteral("İşlem Tarihi "), fields.make<ui::DbDateEdit>("ISL_TRH"));
    put(1, 0, QStringLiteral("İşlem Saati "), fields.make<ui::DbTimeEdit>("ISL_SAAT"));
    auto* kind = fields.make<ui::DbComboBox>("ISL_TUR");
    kind->setItems({QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Kredi Kartı"),
                    QStringLiteral("Dekont"), QStringLiteral("Slip"), QStringLiteral("Taksit"),
                    QStringLiteral("Fatura"), QStringLiteral("Taahhüt"), QStringLiteral("Maaş"),
                    QStringLiteral("Evrak"), QStringLiteral("Mahsup")});
    put(2, 0, QStringLiteral("İşlem Türü "), kind);
    put(3, 0, QStringLiteral("Evrak No "), fields.make<ui::DbLineEdit>("EVRAKNO"));
    put(0, 1, QStringLiteral("Özel Kod 1 "), fields.make<ui::DbLineEdit>("OZKOD1"));
    put(1, 1, QStringLiteral("Özel Kod 2 "), fields.make<ui::DbLineEdit>("OZKOD2"));
    // Left without items here; fillLists() loads the group names each time the screen is prepared.
    put(2, 1, QStringLiteral("Grubu "), fields.make<ui::DbComboBox>("GRUBU"));
    auto* number = fields.make<ui::DbLineEdit>("AUTO_TAKSIT_NO");
    number->setReadOnlyControl(true);
    put(3, 1, QStringLiteral("Auto.No "), number);
    put(4, 0, QStringLiteral("Taksit Açıklaması  "), fields.make<ui::DbLineEdit>("TAKSIT_ACIKLAMASI"), 3);
    put(5, 0, QStringLiteral("Genel Açıklama "), fields.make<ui::DbLineEdit>("GENEL_ACIKLAMA"), 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

// Built for every plan but reachable just for one with an invoice number: showUpperPanel() refuses
// this panel otherwise, and followPlan() leaves it when the plan changes to one without.
QWidget* InstalmentScreen::buildStockPanel()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel_stok"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(4, 2, 4, 2);
    auto* fieldsBox = new QGridLayout;
    fieldsBox->setVerticalSpacing(2);
    ui::FieldBinder fields(&data_.source(kPlanSource), controls_);
    QPushButton* invoice = ui::newCommandButton("SpeedButton_fatura", QStringLiteral("Fatura"),
                                                QStringLiteral("Taksitin Faturasını Göster.."));
    connect(invoice, &QPushButton::clicked, this, [this] { ui::runReported([this] { openInvoice(); }); });
    fieldsBox->addWidget(invoice, 0, 0, 1, 2);
    fieldsBox->addWidget(new QLabel(QStringLiteral("Teslimat Tarihi")), 1, 0);
    fieldsBox->addWidget(fields.make<ui::DbDateEdit>("TESLIMAT_TARIHI"), 1, 1);
    fieldsBox->addWidget(new QLabel(QStringLiteral("Teslimat Durumu")), 2, 0);
    auto* delivery = fields.make<ui::DbComboBox>("TESLIMAT_DURUMU");
    delivery->setItems(
        {QStringLiteral("Teslim Edildi"), QStringLiteral("Hemen Teslim"), QStringLiteral("İleri Teslim")});
    fieldsBox->addWidget(delivery, 2, 1);
    fieldsBox->setRowStretch(3, 1);
    h->addLayout(fieldsBox);

    // The invoice's lines, read only.
    linesGrid_ = new ui::DbGrid;
    linesGrid_->setObjectName(QStringLiteral("DBGrid_fatura_satirlari"));
    linesGrid_->setDataSource(&data_.source(QStringLiteral("f_hrkt_S")));
    linesGrid_->setColumns({
        {.field = QStringLiteral("CINSI"), .title = QStringLiteral("Ürün Adı / Cinsi"), .width = 200, .readOnly = true},
        {.field = QStringLiteral("MIKTAR"), .title = QStringLiteral("Miktarı"), .width = 70, .readOnly = true},
        {.field = QStringLiteral("BIRIM"), .title = QStringLiteral("Birimi"), .width = 50, .readOnly = true},
        {.field = QStringLiteral("KPB_FIYATI"), .title = QStringLiteral("Kpb.Fiyatı"), .width = 80, .readOnly = true},
        {.field = QStringLiteral("KPB_TUTARI"), .title = QStringLiteral("Kpb.Tutarı"), .width = 85, .readOnly = true},
        {.field = QStringLiteral("KDV_YUZDE"), .title = QStringLiteral("Kdv.%"), .width = 45, .readOnly = true},
    });
    linesGrid_->setEditable(false);
    linesGrid_->setMaximumHeight(110);
    h->addWidget(linesGrid_, 1);
    return panel;
}

// The area has three states: folded, with just the button that opens it; open, with the fields;
// and open with the choice row under them, for a plan that already has instalments.
// setParametersShown() and startGeneration() move between them, and it starts out folded.
QWidget* InstalmentScreen::buildParameters()
{
    parameters_ = new QFrame;
    parameters_->setObjectName(QStringLiteral("Panel_tkst_plan"));
    parameters_->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(parameters_);
    v->setContentsMargins(4, 2, 4, 2);
    parameterButton_ = ui::newCommandButton("Panel_tkst_plan_butonu", QStringLiteral("Taksitlendirme Planını Göster"),
                                            QStringLiteral("Taksitlendirme Planını Göster..  (Alt+G)   "));
    connect(parameterButton_, &QPushButton::clicked, this, [this] { setParametersShown(true); });
    v->addWidget(parameterButton_);

    parameterFields_ = new QWidget;
    auto* grid = new QGridLayout(parameterFields_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    ui::FieldBinder fields(&data_.source(kPlanSource), controls_);
    auto combo = [&fields](const char* field, const QStringList& items) {
        auto* c = fields.make<ui::DbComboBox>(field);
        c->setItems(items);
        return c;
    };
    auto put = [grid](int row, int column, const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption), row, column * 2);
        grid->addWidget(w, row, column * 2 + 1);
    };
    put(0, 0, QStringLiteral("Toplam Tutar  "), fields.make<ui::DbCurrencyEdit>("TAKSITLENECEK_TUTAR"));
    auto* currency = fields.make<ui::DbComboBox>("PARA_BIRIMI");
    currency->setToolTip(QStringLiteral("Para Birimi"));
    put(1, 0, QStringLiteral("Para Birimi "), currency);
    put(2, 0, QStringLiteral("Peşinat Tutarı  "), fields.make<ui::DbCurrencyEdit>("TAKSIT_PESINAT"));
    // Fifteen suggestions: 1 to 12, then two, three and four years of monthly instalments.
    QStringList counts = numbers(1, 12);
    counts << QStringLiteral("24") << QStringLiteral("36") << QStringLiteral("48");
    auto* count = combo("TAKSIT_ADEDI", counts);
    count->setToolTip(QStringLiteral("Peşinat hariç, taksit sayısı.."));
    put(0, 1, QStringLiteral("Tkst.Adedi"), count);
    put(1, 1, QStringLiteral("Bir Taksitin Tutarı"), fields.make<ui::DbCurrencyEdit>("TAKSIT_TUTARI"));
    auto* first = fields.make<ui::DbDateEdit>("TAKSIT_BSLM_TRH");
    first->setToolTip(QStringLiteral("İlk Taksitin Başlama Tarihi"));
    put(2, 1, QStringLiteral("Taksit Başlama Tarihi "), first);
    auto* interval = new QHBoxLayout;
    interval->addWidget(new QLabel(QStringLiteral("Ay")));
    interval->addWidget(combo("TAKSIT_AY_ARALIGI", numbers(1, 6)));
    interval->addWidget(new QLabel(QStringLiteral("Gün")));
    interval->addWidget(combo("TAKSIT_GUN_ARALIGI",
                              {QStringLiteral("5"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"),
                               QStringLiteral("60"), QStringLiteral("90")}));
    grid->addWidget(new QLabel(QStringLiteral("Taksit Aralığı")), 0, 4);
    grid->addLayout(interval, 0, 5);
    auto* digit = new QHBoxLayout;
    digit->addWidget(combo("KUSURAT_HASSASIYETI", numbers(-3, 8)));
    digit->addWidget(new QLabel(QStringLiteral("Basamak")));
    grid->addWidget(new QLabel(QStringLiteral("Küsürat Hassasiyeti  ")), 1, 4);
    grid->addLayout(digit, 1, 5);
    auto* remainder = new QHBoxLayout;
    // Gets its entries from fillRemainderList(), since they depend on the plan's instalment count.
    remainder->addWidget(fields.make<ui::DbComboBox>("KUSURATIN_EKLENECEGI_TKST"));
    remainder->addWidget(new QLabel(QStringLiteral(".  Takside İşle")));
    grid->addWidget(new QLabel(QStringLiteral("Küsüratı ")), 2, 4);
    grid->addLayout(remainder, 2, 5);

    auto* actions = new QVBoxLayout;
    mainButton_ = ui::newCommandButton("SpeedButton_taksitlendir", QStringLiteral("&Taksitlendir"),
                                       QStringLiteral("Girilen Bilgilere Göre Taksitlendirme Yap.."));
    // The button does not generate directly: startGeneration() first looks whether instalments
    // exist and, if so, offers the choice between starting again and adding.
    connect(mainButton_, &QPushButton::clicked, this, [this] { ui::runReported([this] { startGeneration(); }); });
    QPushButton* fold = ui::newCommandButton("SpeedButton_plani_goster_gizle", QStringLiteral("GİZLE"));
    connect(fold, &QPushButton::clicked, this, [this] { setParametersShown(false); });
    actions->addWidget(mainButton_);
    actions->addWidget(fold);
    grid->addLayout(actions, 0, 6, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    v->addWidget(parameterFields_);

    choice_ = new QFrame;
    choice_->setObjectName(QStringLiteral("Panel_taksitlendirme_secenekleri"));
    auto* c = new QHBoxLayout(choice_);
    c->setContentsMargins(0, 0, 0, 0);
    QPushButton* again =
        ui::newCommandButton("SpeedButton_yeniden_taksitlendir", QStringLiteral("Yeniden &Taksitlendir"),
                             QStringLiteral("Girilen Bilgilere Göre Taksitlendirme Yap.."));
    connect(again, &QPushButton::clicked, this, [this] { ui::runReported([this] { regenerate(); }); });
    addOnButton_ = ui::newCommandButton(
        "SpeedButton_uzerine_taksitlendir", QStringLiteral("Ü&zerine Taksitlendir"),
        QStringLiteral("Varolan Taksitlendirme Bilgileri Kalsın. Yeni Hareketleri Bu Hareketlere Ekle.."));
    connect(addOnButton_, &QPushButton::clicked, this, [this] { ui::runReported([this] { addOn(); }); });
    QPushButton* close = ui::newCommandButton("SpeedButton_taksitlendirme_seceneklerini_gizle", QStringLiteral("^"),
                                              QStringLiteral("Taksitlendirme Seçeneklerini Gizle.. (Alt+G)   "));
    // Closes the choice row alone and leaves the parameters open. The caption gets its ampersand
    // back because the "Yeniden &Taksitlendir" button, which used Alt+T meanwhile, is hidden
    // again.
    connect(close, &QPushButton::clicked, this, [this] {
        choice_->hide();
        mainButton_->setText(QStringLiteral("&Taksitlendir"));
    });
    c->addStretch();
    c->addWidget(again);
    c->addWidget(addOnButton_);
    c->addWidget(close);
    choice_->hide();
    v->addWidget(choice_);
    parameterFields_->hide();
    parameters_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return parameters_;
}

// Puts both grids in one stack with the strip that swaps them and the column of row commands. The
// commands are not tied to a grid: they call methods that ask shownRows().
QWidget* InstalmentScreen::buildRows()
{
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    rows_ = new QStackedWidget;
    rows_->setObjectName(QStringLiteral("Panel_hareketler"));

    rowsGrid_ = new ui::DbGrid;
    rowsGrid_->setObjectName(QStringLiteral("DBGrid_taksitler"));
    rowsGrid_->setDataSource(&data_.source(kRowsSource));
    // The two user stamp columns must stay the last ones, because prepare() hides them by
    // position. Paid and remaining amounts and the payment state are read only here; payments are
    // typed in the other grid.
    rowsGrid_->setColumns({
        {QStringLiteral("TAKSIT_TARIHI"), QStringLiteral("Taksit Tarihi"), 85, true, Qt::AlignCenter},
        {QStringLiteral("TAKSITLENEN_TUTAR"), QStringLiteral("Taksitlenen Tutar"), 100},
        {.field = QStringLiteral("PARA_BIRIMI"), .title = QStringLiteral("P.Birimi"), .width = 55, .readOnly = true},
        {.field = QStringLiteral("ODEME_DURUMU"),
         .title = QStringLiteral("Taksit Durumu"),
         .width = 90,
         .readOnly = true},
        {.field = QStringLiteral("ODENEN_TUTAR"),
         .title = QStringLiteral("Ödenen Tutar"),
         .width = 95,
         .readOnly = true},
        {.field = QStringLiteral("KALAN_TUTAR"), .title = QStringLiteral("Kalan Tutar"), .width = 95, .readOnly = true},
        {.field = QStringLiteral("ISL_TUR"), .title = QStringLiteral("İşlem Türü"), .width = 70, .readOnly = true},
        {QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), 80},
        {QStringLiteral("OZKOD1"), QStringLiteral("Özel Kod 1"), 70},
        {QStringLiteral("OZKOD2"), QStringLiteral(" Özel Kod 2"), 70},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 160},
        {QStringLiteral("THRKT_KODU"), QStringLiteral("Th.Kodu"), 70},
        {.field = QStringLiteral("AUTO_THRKT_NO"), .title = QStringLiteral("T.Hrkt.No"), .width = 70, .readOnly = true},
        {.field = QString::fromLatin1(instalments::fields::kSavedBy),
         .title = QStringLiteral("Kaydı Ekleyen"),
         .width = 90,
         .readOnly = true},
        {.field = QString::fromLatin1(instalments::fields::kChangedBy),
         .title = QStringLiteral("Kaydı Düzenleyen"),
         .width = 90,
         .readOnly = true},
    });
    rowsGrid_->setEditable(true);
    rowsGrid_->attachLayout(*this, QStringLiteral("DBGrid_taksitler"));

    paymentsGrid_ = new ui::DbGrid;
    paymentsGrid_->setObjectName(QStringLiteral("DBGrid_odemeler"));
    paymentsGrid_->setDataSource(&data_.source(kPaymentsSource));
    // Payments carry their date and amount in the same field names as instalments, TAKSIT_TARIHI
    // and TAKSITLENEN_TUTAR, under other captions; newRow() looks up its starting column by these
    // names. Here too the stamp columns have to stay last.
    paymentsGrid_->setColumns({
        {QStringLiteral("TAKSIT_TARIHI"), QStringLiteral("Ödeme Tarihi"), 85, true, Qt::AlignCenter},
        {QStringLiteral("TAKSITLENEN_TUTAR"), QStringLiteral("Ödenen Tutar"), 100},
        {.field = QStringLiteral("PARA_BIRIMI"), .title = QStringLiteral("P.Birimi"), .width = 55, .readOnly = true},
        {QStringLiteral("ISL_TUR"), QStringLiteral("İşlem Türü"), 80},
        {QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), 80},
        {QStringLiteral("ODEME_VADE_TAR"), QStringLiteral("Vade Tarihi"), 85, true, Qt::AlignCenter},
        {QStringLiteral("OZKOD1"), QStringLiteral(" Özel Kod 1"), 70},
        {QStringLiteral("OZKOD2"), QStringLiteral(" Özel Kod 2"), 70},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 160},
        {QStringLiteral("ODEME_ISL_SAAT"), QStringLiteral("Ödeme Saati"), 70},
        {QStringLiteral("THRKT_KODU"), QStringLiteral(" Th.Kodu"), 70},
        {.field = QStringLiteral("AUTO_THRKT_NO"),
         .title = QStringLiteral(" T.Hrkt.No"),
         .width = 70,
         .readOnly = true},
        {.field = QString::fromLatin1(instalments::fields::kSavedBy),
         .title = QStringLiteral(" Kaydı Ekleyen"),
         .width = 90,
         .readOnly = true},
        {.field = QString::fromLatin1(instalments::fields::kChangedBy),
         .title = QStringLiteral(" Kaydı Düzenleyen"),
         .width = 90,
         .readOnly = true},
    });
    paymentsGrid_->setEditable(true);
    paymentsGrid_->attachLayout(*this, QStringLiteral("DBGrid_odemeler"));
    // Both grids share the handler, as openRowMovement() takes the row from the table of the grid
    // in front.
    for (ui::DbGrid* grid : {rowsGrid_, paymentsGrid_})
        connect(grid, &QAbstractItemView::doubleClicked, this,
                [this] { ui::runReported([this] { openRowMovement(); }); });

    // The order of adding matters: paymentsShown() takes index 1 to mean the payments, and
    // showPayments() sets the index on the same understanding.
    rows_->addWidget(rowsGrid_);
    rows_->addWidget(paymentsGrid_);
    // The strip names the grid it leads to, not the one in view; showPayments() rewrites its text
    // and hint at every switch.
    rowsStrip_ = new Strip(QStringLiteral("ÖDEMELER"), [this] { showPayments(!paymentsShown()); });
    rowsStrip_->setObjectName(QStringLiteral("RxLabel_strip"));
    h->addWidget(rows_, 1);
    h->addWidget(rowsStrip_);

    auto* buttons = new QVBoxLayout;
    struct Command {
        const char* name;
        QString text, hint;
        // A member function pointer lets one loop wire the five buttons; a further command needs
        // just another line in the table.
        void (InstalmentScreen::*run)();
    };
    const Command commands[] = {
        {"SpeedButton_yeni", QStringLiteral("Yeni/Ekle (F5)"), QStringLiteral("Yeni/Ekle (F5)"),
         &InstalmentScreen::newRow},
        {"SpeedButton_cKARTI", QStringLiteral("(F6)"), QStringLiteral("Cari Hareket Kaydını Görüntüle..(F6)"),
         &InstalmentScreen::openRowMovement},
        {"SpeedButton_kaydet", sales() ? QStringLiteral("Kaydet (F7)") : QStringLiteral("(F7)"),
         QStringLiteral("Taksit Hareketini Kaydet.."), &InstalmentScreen::postRow},
        {"SpeedButton_iptal", sales() ? QStringLiteral("İptal (F8)") : QStringLiteral("(F8)"),
         QStringLiteral("Taksit Hareketindeki Değişikliği İptal Et.."), &InstalmentScreen::cancelRow},
        {"SpeedButton_sil", QStringLiteral("Sil/Çıkar"), QStringLiteral("Sil/Çıkar (Ctrl+F8)"),
         &InstalmentScreen::deleteRow},
    };
    for (const Command& c : commands) {
        QPushButton* b = ui::newCommandButton(c.name, c.text, c.hint);
        // The row's account movement is opened by a hook, so its button is dead without one, and
        // F6 with it, being bound to the enabled state of this button.
        if (c.run == &InstalmentScreen::openRowMovement)
            b->setEnabled(bool(hooks_.accountMovement));
        // Copied out because `c` refers to the local table, which no longer exists when the click
        // comes.
        auto run = c.run;
        connect(b, &QPushButton::clicked, this, [this, run] { ui::runReported([this, run] { (this->*run)(); }); });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    h->addLayout(buttons);
    return box;
}

// These controls are bound to the plan's stored totals and compute nothing; being read only, they
// cannot set a total apart from the rows behind it.
QWidget* InstalmentScreen::buildTotals()
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("Panel_toplamlar"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(4, 2, 4, 2);
    ui::FieldBinder fields(&data_.source(kPlanSource), controls_);
    const std::pair<const char*, const char*> totals[] = {
        {"Toplam Taksitlenen Tutar", "TOPLAM_TAKSITLENEN_TUTAR"},
        {"Top.Tak.Adedi", "TOPLAM_TAKSIT_ADEDI"},
        {"Toplam Ödenen Tutar", "TOPLAM_ODENEN_TUTAR"},
        {"Toplam Kalan Tutar", "TOPLAM_BAKIYE"},
    };
    for (const auto& [caption, field] : totals) {
        auto* v = new QVBoxLayout;
        v->setSpacing(1);
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setMinimumHeight(label->sizeHint().height());
        v->addWidget(label);
        auto* e = fields.make<ui::DbLineEdit>(field);
        e->setReadOnlyControl(true);
        v->addWidget(e);
        h->addLayout(v, 1);
    }
    auto* symbol = fields.make<ui::DbLineEdit>("TAKSITLER_PARA_BIRIMI");
    symbol->setReadOnlyControl(true);
    symbol->setMaximumWidth(60);
    auto* v = new QVBoxLayout;
    v->setSpacing(1);
    v->addWidget(new QLabel(QStringLiteral("P.Birimi")));
    v->addWidget(symbol);
    h->addLayout(v);
    return box;
}

QWidget* InstalmentScreen::buildCommands()
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    QPushButton* info = ui::newCommandButton("SpeedButton1", QStringLiteral("Bilgi.."));
    connect(info, &QPushButton::clicked, this, [this] {
        if (sales())
            ui::messages().information(
                QStringLiteral("Gelen Taksit Ödemesi Geldiğinde, Nereden Giriş Yapılır?"),
                QStringLiteral("Sol Tarafta Taksitlenen Tutarlar(TAKSİTLER), Sağ Tarafta Taksit Ödemeleri (ÖDEMELER) "
                               "bulunur.\r\rTaksit ödemesi geldiğinde bu ekrandaki ÖDEMELER bölümüne tıklanarak,ödenen "
                               "tutar girilir."));
        else
            ui::messages().information(
                QStringLiteral("Yapılan Taksit Ödemesi, Nereden Giriş Yapılır?"),
                QStringLiteral(
                    "Sol Tarafta Taksitlenen Tutarlar(TAKSİTLER), Sağ Tarafta Taksitin Ödemeleri (ÖDEMELER) "
                    "bulunur.\r\rTaksit ödemesi yapıldığında bu ekrandaki ÖDEMELER bölümüne tıklanarak,ödenen "
                    "tutar girilir."));
    });
    QPushButton* exit = ui::newCommandButton("SpeedButton_cikis", QStringLiteral(" ÇIKIŞ "),
                                             QStringLiteral("Formu Kapat..          (Esc)"));
    // The same slot Qt calls for Esc in a dialog, so button and key leave the screen along one
    // path.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* list = ui::newCommandButton("SpeedButton_taksitlist", QStringLiteral("Taksit &Listesi"),
                                             sales() ? QStringLiteral("Taksit Listesini Görüntüle..     (Alt+ L)")
                                                     : QStringLiteral("Taksit Listesini Görüntüle..       (Alt+ L)"));
    list->setEnabled(hooks_.instalmentList);
    connect(list, &QPushButton::clicked, this, [this] { ui::runReported([this] { openList(); }); });
    QPushButton* print =
        ui::newCommandButton("SpeedButton_yazdir", QStringLiteral("&Yazdır"),
                             sales() ? QStringLiteral("Taksit Takip Çizelgesi Yazdır..      (Alt+ Y)")
                                     : QStringLiteral("Taksit Takip Çizelgesi Yazdır..       (Alt+ Y)"));
    connect(print, &QPushButton::clicked, this, [this] { ui::runReported([this] { printChart(); }); });
    v->addWidget(list);
    v->addWidget(print);
    v->addWidget(info);
    v->addStretch();
    auto* stamps = new QFrame;
    // prepare() finds the frame by this object name to show or hide it, so the name has to be
    // changed in both places.
    stamps->setObjectName(QStringLiteral("Panel_kullanici"));
    auto* s = new QVBoxLayout(stamps);
    s->setContentsMargins(0, 0, 0, 0);
    ui::FieldBinder fields(&data_.source(kPlanSource), controls_);
    for (const auto& [caption, field] : {std::pair{"Ekleyen", instalments::fields::kSavedBy},
                                         std::pair{"Düzenleyen", instalments::fields::kChangedBy}}) {
        s->addWidget(new QLabel(QString::fromUtf8(caption)));
        auto* e = fields.make<ui::DbLineEdit>(field);
        e->setReadOnlyControl(true);
        e->setMaximumWidth(110);
        s->addWidget(e);
    }
    // Hidden until prepare() has decided whether this user may see the stamps; it decides again at
    // each new showing.
    stamps->hide();
    v->addWidget(stamps);
    v->addWidget(exit);
    return box;
}

// The panel is a child of the screen outside its layouts, so it lies over the other controls;
// runRiskCheck() sets its place and size just before showing it.
void InstalmentScreen::buildRiskPanel()
{
    risk_ = new QFrame(this);
    risk_->setObjectName(QStringLiteral("t_ctrl_F1"));
    risk_->setFrameShape(QFrame::Box);
    risk_->setLineWidth(2);
    risk_->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(risk_);
    auto* title = sectionTitle(QStringLiteral("KONTROL"));
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    const std::pair<const char*, const char*> parts[] = {
        {"same", "Cari ve Kefil Aynı Kişiler !!!"},
        {"account", "Cari Kara Listede  !!!"},
        {"guarantor", "Kefil Kara Listede  !!!"},
        {"swapped", "Cari ve Kefil Birbirlerine Kefil Oldu  !!!"},
    };
    for (const auto& [name, caption] : parts) {
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        label->hide();
        v->addWidget(label);
        // runRiskCheck() addresses the lines by these keys, and the grid by "list"; a renamed key
        // would give it a null widget there.
        riskParts_.insert(QLatin1String(name), label);
    }
    auto* swapped = new ui::DbGrid;
    swapped->setObjectName(QStringLiteral("DBGrid_kontrol"));
    // Shows the plans in which the two people stand as guarantors for one another; it appears and
    // disappears together with the "swapped" line.
    swapped->setDataSource(&data_.source(QStringLiteral("taksit2_S")));
    swapped->setColumns({{QStringLiteral("ISL_TRH"), QStringLiteral("İşl.Tarihi"), 80},
                         {QStringLiteral("CARIADI_SOYADI"), QStringLiteral("Cari Adı - Soyadı"), 140},
                         {QStringLiteral("KEFILADI_SOYADI"), QStringLiteral("Kefil Adı - Soyadı"), 140},
                         {QStringLiteral("TOPLAM_BAKIYE"), QStringLiteral("Toplam Kalan Bakiye"), 100},
                         {QStringLiteral("TAKSITLER_PARA_BIRIMI"), QStringLiteral("P.Birimi"), 55},
                         {QStringLiteral("GENEL_ACIKLAMA"), QStringLiteral("Taksit Genel Açıklaması"), 160}});
    swapped->hide();
    v->addWidget(swapped);
    riskParts_.insert(QStringLiteral("list"), swapped);
    QPushButton* ok = ui::newCommandButton("t_ctrl_F1SpeedButton1", QStringLiteral("&TAMAM"));
    connect(ok, &QPushButton::clicked, risk_, &QWidget::hide);
    v->addWidget(ok, 0, Qt::AlignCenter);
    risk_->hide();
}

void InstalmentScreen::bindKeys()
{
    bindKey(QKeySequence(Qt::Key_F5), [this] { newRow(); });
    bindWhenEnabled(QKeySequence(Qt::Key_F6), "SpeedButton_cKARTI", [this] { openRowMovement(); });
    bindKey(QKeySequence(Qt::Key_F7), [this] { postRow(); });
    bindKey(
        QKeySequence(Qt::Key_F8), [this] { cancelRow(); }, Commit::No);
    bindKey(
        QKeySequence(Qt::CTRL | Qt::Key_F8), [this] { deleteRow(); }, Commit::No);
    // Bound to the button's state and not straight to the method: followPlan() disables the button
    // for a plan made from an invoice, and F9 then has to stay without effect too.
    bindWhenEnabled(QKeySequence(Qt::Key_F9), "caribul", [this] { pickAccount(); });
    bindWhenEnabled(QKeySequence(Qt::Key_F10), "cari_karti", [this] { openAccountCardOf("CARINO"); });
    // The left step is held at 0 here; the right step needs no limit because showUpperPanel()
    // ignores an index above 2, and index 2 for a plan without an invoice.
    bindArrows(
        Qt::ControlModifier, [this] { showUpperPanel(std::max(upperPanel() - 1, 0)); },
        [this] { showUpperPanel(upperPanel() + 1); }, Commit::No);
    bindArrows(
        Qt::AltModifier, [this] { showPayments(false); }, [this] { showPayments(true); }, Commit::First);
    bindKey(
        QKeySequence(Qt::ALT | Qt::Key_G),
        [this] {
            // Alt+G closes in two steps: with the choice row up it hides that row, and the next
            // press folds the parameters.
            if (choice_->isVisible()) {
                choice_->hide();
                mainButton_->setText(QStringLiteral("&Taksitlendir"));
            } else {
                setParametersShown(!parametersOpen_);
            }
        },
        Commit::No);
}

// ---- showing and closing -------------------------------------------------------------------------

void InstalmentScreen::showEvent(QShowEvent* event)
{
    // A further show event while prepared_ is set changes nothing, so position and open panels
    // survive it; hideEvent() clears the flag, and the next showing prepares afresh.
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    ui::runReported([this] { prepare(); });
    // Set after prepare(), not before: signals raised by its filtering and positioning are to be
    // ignored, and its showPayments(false) has to run in full instead of returning early.
    prepared_ = true;
    ui::runReported([this] { followPlan(); });
}

void InstalmentScreen::prepare()
{
    setParametersShown(false);
    db::Table& t = plan();
    // Sales and purchase plans share one table, told apart by TAKSIT_TURU; without the filter the
    // navigator would run through both sides on either screen.
    t.setFilter(sales() ? QStringLiteral("TAKSIT_TURU='TRUE'") : QStringLiteral("TAKSIT_TURU<>'TRUE'"));
    t.setFiltered(true);
    t.first();
    // Cleared here and again in hideEvent(), so that a value left over from other work neither
    // reaches this screen nor outlasts it.
    appState().setFlag(accounts::bakiye_guncellemesini_durdur, false);
    fillLists();
    // The user stamps only for the administrator where logins are kept.
    const bool stamps = core::userStampsShown(data_);
    findChild<QFrame*>(QStringLiteral("Panel_kullanici"))->setVisible(stamps);
    for (ui::DbGrid* grid : {rowsGrid_, paymentsGrid_}) {
        // The stamps are the last two columns: with fifteen columns in the instalment grid these
        // are 13 and 14, and in the payment grid with fourteen they are 12 and 13.
        const int columns = grid->model()->columnCount();
        for (int c = columns - 2; c < columns; ++c)
            grid->setColumnVisible(c, stamps);
    }
    // The plain starting view is set before the request is handled, because openForAccount() may
    // bring the payments forward or open the parameters, and showPayments(false) would fold them
    // again.
    showUpperPanel(0);
    showPayments(false);
    rowsGrid_->setFocus();
    // The order gives the priority: an account, on the sales screen alone, then an invoice, then a
    // plan number. std::exchange() zeroes a value as it is read, so showing the same screen object
    // again does not repeat that request.
    if (const double account = std::exchange(request_.account, 0.0); sales() && account > 0) {
        openForAccount(account);
    } else if (const double invoice = std::exchange(request_.invoice, 0.0); invoice > 0) {
        openForInvoice(invoice);
    } else if (const double wanted = std::exchange(request_.plan, 0.0); wanted > 0) {
        t.locate(QStringLiteral("AUTO_TAKSIT_NO"), {wanted});
    }
    // Drops the result of an earlier showing, so that after a plain exit the opener finds nothing
    // handed over.
    handOff_ = {};
}

// Handed over from an invoice: the plan made from it, or a new plan from the invoice (left unsaved
// for the user): its kind, names, line digest and general total in its currency, the account's
// details when the invoice has an account, the number last.
void InstalmentScreen::openForInvoice(double fatno)
{
    db::Table& t = plan();
    if (fatno <= 0)
        return;
    // The search comes first so that an invoice which already has a plan opens that one instead of
    // starting a second.
    if (t.locate(QStringLiteral("FATURAYSA_AUTOFATNO"), {fatno})) {
        followPlan();
        return;
    }
    // followPlan() is called directly because the plan's signals are not followed while prepare()
    // runs. When no plan could be started, the screen stays on the plan it had.
    if (startPlanFromInvoice(data_, fatno))
        followPlan();
}

// Gives 0 for no plan and for a plan without an invoice, so callers just compare with 0. A plan
// being inserted into an empty table is read as well: its invoice number is already filled though
// no record is stored yet.
double InstalmentScreen::planInvoice() const
{
    db::Table& t = plan();
    if (!t.isActive() || (t.isEmpty() && t.state() != db::DataSetState::Insert))
        return 0;
    return t.fieldByName("FATURAYSA_AUTOFATNO").asFloat();
}

bool InstalmentScreen::stockPanelOffered() const
{
    return planInvoice() > 0;
}

// Handed over from the account movement screen: the account's first plan, or a new plan for it
// (left unsaved); with rows the payments come forward, without them the parameters open.
void InstalmentScreen::openForAccount(double carino)
{
    db::Table& t = plan();
    if (carino <= 0)
        return;
    if (!t.locate(QStringLiteral("CARINO"), {carino})) {
        db::Table& cari = data_.cari();
        // An account that cannot be found ends the method before insert(), so no half-filled plan
        // is left behind.
        if (!cari.locate(QStringLiteral("AUTO_CARINO"), {carino}))
            return;
        t.insert();
        t.fieldByName("CARI_FATURA").setAsBoolean(false);
        // True marks a sale, the value the sales filter in prepare() asks for; prepare() calls
        // this method on the sales screen alone.
        t.fieldByName("TAKSIT_TURU").setAsBoolean(true);
        t.fieldByName("CARIADI").setAsString(cari.fieldByName("ADI").asString());
        t.fieldByName("CARISOYADI").setAsString(cari.fieldByName("SOYADI").asString());
        t.fieldByName("CARIADI_SOYADI")
            .setAsString(cari.fieldByName("ADI").asString() + QLatin1Char(' ') + cari.fieldByName("SOYADI").asString());
        t.fieldByName("CARIIS_ADRES").setAsString(cari.fieldByName("IS_ADRESI").asString());
        t.fieldByName("CARIEVTEL").setAsString(cari.fieldByName("EVTEL").asString());
        t.fieldByName("CARIISTEL").setAsString(cari.fieldByName("ISTEL").asString());
        t.fieldByName("CARIEV_ADRES").setAsString(cari.fieldByName("EV_ADRESI").asString());
        t.fieldByName("CARIKODU").setAsString(cari.fieldByName("CARIKODU").asString());
        t.fieldByName("CARIGRUBU").setAsString(cari.fieldByName("GRUBU").asString());
        // The number is written after the names and addresses, the order copyAccount() keeps as
        // well because setting the number sets off a rule.
        t.fieldByName("CARINO").setAsFloat(carino);
    }
    followPlan();
    // A plan still being inserted counts as number 0 and so skips the row count: it cannot have
    // instalments yet, and the user is sent to the parameters.
    const double planNo = t.state() == db::DataSetState::Insert ? 0 : t.fieldByName("AUTO_TAKSIT_NO").asFloat();
    if (planNo > 0 && instalmentRowCount(data_, planNo) > 0) {
        showPayments(true);
        return;
    }
    ui::messages().show({.title = QString(),
                         .text = QStringLiteral("Henüz taksitlendirmesi oluşturulmamış.\r\rLütfen, öncelikle taksit "
                                                "bilgilerini girerek \"Taksitlendir\" butonuna tıklayınız.. "),
                         .icon = ui::Icon::Information,
                         .buttons = ui::Buttons::Ok});
    // Comes after the message is closed, so that the focus this call puts on the total amount is
    // not lost to the message box.
    setParametersShown(true);
}

void InstalmentScreen::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    // A hide event without a preceding prepare() has nothing to undo.
    if (!prepared_)
        return;
    ui::runReported([this] {
        appState().setFlag(accounts::bakiye_guncellemesini_durdur, false);
        db::Table& t = plan();
        // The plan table is shared, so the side's filter must not stay on it for others. With an
        // edit still pending the filter is left as it is, so that the record being edited is not
        // moved away from under it.
        if (t.isActive() && !t.isEditing()) {
            t.setFiltered(false);
            t.setFilter(QString());
        }
    });
    prepared_ = false;
}

// Runs at each prepare(), not once at building, so groups and currencies added in the meantime
// appear at the next showing.
void InstalmentScreen::fillLists()
{
    QStringList groups;
    db::Table& t_grup = data_.t_grup();
    // The loop moves the group table's own position and leaves it at the end; a closed table gives
    // an empty list.
    if (t_grup.isActive())
        for (t_grup.first(); !t_grup.eof(); t_grup.next())
            groups << t_grup.fieldByName("GRUPADI").asString();
    if (auto* group = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("GRUBU"))))
        group->setItems(groups);
    // The own currency is put in front of the other symbols, so it is the first one offered.
    if (auto* currency = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("PARA_BIRIMI"))))
        currency->setItems(QStringList{accounts::ownCurrencySymbol()} + core::currencySymbols(data_));
    fillRemainderList();
}

void InstalmentScreen::fillRemainderList()
{
    auto* box = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("KUSURATIN_EKLENECEGI_TKST")));
    if (!box)
        return;
    db::Table& t = plan();
    // The fractional part is cut off and the result held between 1 and 100: a count of 12 offers 1
    // to 12, a count of 0 still offers 1, and 250 stops at 100. Without a plan the list is just 1.
    int count = t.isActive() && !t.isEmpty() ? int(t.fieldByName("TAKSIT_ADEDI").asFloat()) : 1;
    box->setItems(numbers(1, std::clamp(count, 1, 100)));
}

// The main button and the lists follow the current plan.
void InstalmentScreen::followPlan()
{
    // May run many times for one plan, as scrolling, state changes and data set changes all lead
    // here, so its steps can be repeated without harm.
    db::Table& t = plan();
    // Taken from the plan's stored instalment total, which spares counting rows at each scroll; a
    // plan being inserted counts as having none.
    const bool hasRows = t.isActive() && t.state() != db::DataSetState::Insert && !t.isEmpty()
        && t.fieldByName("TOPLAM_TAKSIT_ADEDI").asFloat() != 0;
    // While the choice row is up the caption belongs to startGeneration(), which removed its Alt
    // key; writing it here would bring the clash back.
    if (!choice_->isVisible())
        mainButton_->setText(hasRows ? QStringLiteral("Yeniden &Taksitlendir") : QStringLiteral("&Taksitlendir"));
    addOnButton_->setEnabled(hasRows);
    fillRemainderList();
    // A plan made from an invoice: its lines in the "STOK" panel, its account follows the invoice.
    const double fatno = planInvoice();
    for (QWidget* strip : stockStrips_)
        strip->setVisible(fatno > 0);
    // The customer of an invoice plan is that of the invoice and may not be chosen here; the
    // button returns with the next plan that has no invoice.
    if (QPushButton* finder = button(QStringLiteral("caribul")))
        finder->setEnabled(bool(hooks_.accountFinder) && fatno <= 0);
    // Scrolling from an invoice plan to one without would otherwise leave the invoice panel open
    // with its strips already hidden.
    if (fatno <= 0 && upperPanel() == 2)
        showUpperPanel(0);
    db::Table& invoice = data_.fatura();
    // Searches only when the invoice table stands elsewhere, so the frequent calls do not
    // reposition it needlessly, and leaves it alone while an invoice is being edited, since moving
    // would disturb that edit.
    if (fatno > 0 && invoice.isActive() && !invoice.isEditing()
        && (invoice.isEmpty() || invoice.fieldByName("AUTO_FATNO").asFloat() != fatno))
        invoice.locate(QStringLiteral("AUTO_FATNO"), {fatno});
}

// ---- panels ----------------------------------------------------------------------------------------

int InstalmentScreen::upperPanel() const
{
    return upper_->currentIndex();
}

// A panel that does not exist or is not offered is refused silently, and the current one stays.
// Key handlers and strips rely on this and pass their index unchecked.
void InstalmentScreen::showUpperPanel(int index)
{
    if (index < 0 || index > 2 || (index == 2 && !stockPanelOffered()))
        return;
    upper_->setCurrentIndex(index);
}

bool InstalmentScreen::paymentsShown() const
{
    return rows_->currentIndex() == 1;
}

void InstalmentScreen::showPayments(bool payments)
{
    // The early return applies once the screen is prepared; during prepare() the whole method has
    // to run even when the index already fits, to fold the parameters and set the strip's text and
    // hint.
    if (payments == paymentsShown() && prepared_)
        return;
    // A pending row of the grid left is posted first.
    for (db::Table* rows : {&data_.t_hrkt(), &data_.t_odeme()})
        if (rows->isActive() && rows->isEditing())
            rows->post();
    // Reached after the pending rows are posted; should a post throw, neither the parameters nor
    // the grid in front have changed yet.
    setParametersShown(false);
    rows_->setCurrentIndex(payments ? 1 : 0);
    rowsStrip_->setText([&] {
        QString vertical;
        for (const QChar c : payments ? QStringLiteral("TAKSİTLER") : QStringLiteral("ÖDEMELER"))
            vertical += QString(c) + QLatin1Char('\n');
        vertical.chop(1);
        return vertical;
    }());
    rowsStrip_->setToolTip(payments ? QStringLiteral("Taksitlendirme Bilgilerini Göster(Alt+ <-)")
                                    : QStringLiteral("Ödeme Bilgilerini Göster(Alt+ ->)"));
}

// Opening moves the focus to the total amount, so a caller that wants the focus elsewhere has to
// set it afterwards, as afterGeneration() does.
void InstalmentScreen::setParametersShown(bool shown)
{
    parametersOpen_ = shown;
    parameterButton_->setVisible(!shown);
    parameterFields_->setVisible(shown);
    if (!shown) {
        // Hidden before followPlan() is called, since that leaves the button caption alone while
        // the choice row is visible; in this order the caption ends up right for a plan with or
        // without rows.
        choice_->hide();
        mainButton_->setText(QStringLiteral("&Taksitlendir"));
        followPlan();
    } else if (QWidget* total = control(QStringLiteral("TAKSITLENECEK_TUTAR"))) {
        total->setFocus();
    }
}

bool InstalmentScreen::choiceShown() const
{
    // Asks whether the row would be visible if the screen were, so the answer does not depend on
    // the screen itself being on display.
    return choice_->isVisibleTo(const_cast<InstalmentScreen*>(this));
}

bool InstalmentScreen::riskPanelShown() const
{
    return risk_->isVisibleTo(const_cast<InstalmentScreen*>(this));
}

// Key presses count only when they go to a widget of this window, so a message box or another
// dialog on top keeps its keys. The null test covers events arriving before buildRiskPanel() has
// run, and returning true stops the key from reaching its target.
bool InstalmentScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Any key while the risk panel is up hides it and does nothing else.
    if (risk_ && risk_->isVisible() && event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        risk_->hide();
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

// ---- generation -----------------------------------------------------------------------------------

void InstalmentScreen::startGeneration()
{
    // Counts the instalments themselves by plan number, with 0 standing for no plan. Without any,
    // or for a plan still being inserted, there is nothing to keep and the generation starts at
    // once.
    if (instalmentRowCount(data_, plan().isEmpty() ? 0 : plan().fieldByName("AUTO_TAKSIT_NO").asFloat()) == 0
        || plan().state() == db::DataSetState::Insert) {
        regenerate();
        return;
    }
    choice_->show();
    // The ampersand is taken out so that Alt+T belongs to "Yeniden &Taksitlendir" alone while the
    // choice row is shown; two buttons with the same key would just pass the focus back and forth.
    mainButton_->setText(QStringLiteral("Taksitlendir"));
}

void InstalmentScreen::regenerate()
{
    const GenerationResult result = yeniden_taksitlendir(data_);
    // The focus value travels as an int and is turned back into a GenerationFocus by the receiver,
    // which serves addOn() too.
    afterGeneration(result.generated, int(result.focus));
}

void InstalmentScreen::addOn()
{
    const GenerationResult result = uzerine_taksitlendir(data_);
    afterGeneration(result.generated, int(result.focus));
}

// Three outcomes: a field to correct gets the focus and the method ends there, leaving the
// parameters as they are; a finished generation folds the parameters and moves to the grid; with
// neither, the buttons and lists are merely refreshed.
void InstalmentScreen::afterGeneration(bool generated, int focus)
{
    const char* field = nullptr;
    switch (GenerationFocus(focus)) {
    case GenerationFocus::Currency: field = "PARA_BIRIMI"; break;
    case GenerationFocus::Kind: field = "ISL_TUR"; break;
    case GenerationFocus::RemainderInstalment: field = "KUSURATIN_EKLENECEGI_TKST"; break;
    case GenerationFocus::None: break;
    }
    if (field) {
        // The transaction kind is on the general panel, the other two fields are among the
        // parameters. The parameters are opened before the focus is set, because opening them puts
        // the focus on the total amount.
        if (!parametersOpen_ && GenerationFocus(focus) != GenerationFocus::Kind)
            setParametersShown(true);
        if (GenerationFocus(focus) == GenerationFocus::Kind)
            showUpperPanel(1);
        if (QWidget* w = control(QLatin1String(field)))
            w->setFocus();
        return;
    }
    if (generated) {
        setParametersShown(false);
        rowsGrid_->setFocus();
    }
    followPlan();
}

// ---- accounts -------------------------------------------------------------------------------------

void InstalmentScreen::pickAccount()
{
    // A finder closed without a choice returns false, and the plan is not touched or put into
    // edit.
    if (!hooks_.accountFinder || !hooks_.accountFinder())
        return;
    copyAccount(false);
    // A new customer is saved at once, before the risk check, and with it whatever else was
    // pending on the plan. pickGuarantor() differs here: it leaves the plan in edit for the user
    // to save.
    if (plan().isEditing())
        plan().post();
    runRiskCheck();
}

void InstalmentScreen::pickGuarantor()
{
    if (!hooks_.accountFinder || !hooks_.accountFinder())
        return;
    copyAccount(true);
    runRiskCheck();
}

// Copies the chosen card into the plan under one of the two prefixes; the plan keeps its own copy
// of the details. Target and source names differ in places: EV_ADRES is filled from EV_ADRESI, and
// KODU from CARIKODU.
void InstalmentScreen::copyAccount(bool guarantor)
{
    db::Table& chosen = data_.cari_2();
    const double number = chosen.fieldByName("AUTO_CARINO").asFloat();
    // The finder leaves its choice in cari_2; the main account table is moved to the same account
    // so that both agree before the plan's fields are set.
    data_.cari().locate(QStringLiteral("AUTO_CARINO"), {number});
    db::Table& t = plan();
    // A plan already being edited or inserted is continued, which keeps the values typed so far.
    if (!t.isEditing())
        t.edit();
    const QString prefix = guarantor ? QStringLiteral("KEFIL") : QStringLiteral("CARI");
    t.fieldByName(prefix + QStringLiteral("ADI")).setAsString(chosen.fieldByName("ADI").asString());
    t.fieldByName(prefix + QStringLiteral("SOYADI")).setAsString(chosen.fieldByName("SOYADI").asString());
    t.fieldByName(prefix + QStringLiteral("ADI_SOYADI"))
        .setAsString(chosen.fieldByName("ADI").asString() + QLatin1Char(' ') + chosen.fieldByName("SOYADI").asString());
    t.fieldByName(prefix + QStringLiteral("EVTEL")).setAsString(chosen.fieldByName("EVTEL").asString());
    t.fieldByName(prefix + QStringLiteral("EV_ADRES")).setAsString(chosen.fieldByName("EV_ADRESI").asString());
    t.fieldByName(prefix + QStringLiteral("ISTEL")).setAsString(chosen.fieldByName("ISTEL").asString());
    t.fieldByName(prefix + QStringLiteral("IS_ADRES")).setAsString(chosen.fieldByName("IS_ADRESI").asString());
    t.fieldByName(prefix + QStringLiteral("KODU")).setAsString(chosen.fieldByName("CARIKODU").asString());
    t.fieldByName(prefix + QStringLiteral("GRUBU")).setAsString(chosen.fieldByName("GRUBU").asString());
    // The number last: its rule moves the rows' movements to the new account.
    t.fieldByName(guarantor ? QStringLiteral("KEFILNO") : QStringLiteral("CARINO")).setAsFloat(number);
}

void InstalmentScreen::runRiskCheck()
{
    const RiskFindings findings = kontrol_merkezi(data_);
    riskParts_.value(QStringLiteral("same"))->setVisible(findings.sameAccount);
    riskParts_.value(QStringLiteral("account"))->setVisible(findings.accountBlackListed);
    riskParts_.value(QStringLiteral("guarantor"))->setVisible(findings.guarantorBlackListed);
    riskParts_.value(QStringLiteral("swapped"))->setVisible(!findings.swappedPlans.empty());
    riskParts_.value(QStringLiteral("list"))->setVisible(!findings.swappedPlans.empty());
    // Hides a panel left from an earlier check, so that warnings about the previous choice do not
    // stay up.
    if (!findings.any()) {
        risk_->hide();
        return;
    }
    // At most 640 wide and with 20 free on both sides: a screen 1000 wide gives 640 starting at
    // 180, one 600 wide gives 560 starting at 20.
    const int w = std::min(width() - 40, 640);
    risk_->setGeometry((width() - w) / 2, 80, w, findings.panelHeight());
    // Needed because the panel overlaps its sibling widgets and has to be the topmost of them.
    risk_->raise();
    risk_->show();
}

void InstalmentScreen::openAccountCardOf(const char* field)
{
    if (!hooks_.accountCard)
        return;
    db::Table& t = plan();
    // Without a plan, or without a number in it, the number is 0 and the account table is not
    // moved, so the card opens on the account that is current there.
    const double number = t.isActive() && !t.isEmpty() ? t.fieldByName(QLatin1String(field)).asFloat() : 0;
    if (number > 0)
        data_.cari().locate(QStringLiteral("AUTO_CARINO"), {number});
    hooks_.accountCard();
}

// ---- rows -----------------------------------------------------------------------------------------

void InstalmentScreen::newRow()
{
    db::Table& rows = shownRows();
    // A row still being typed is saved before the next one is begun, so F5 can be pressed
    // repeatedly to enter row after row.
    if (rows.isEditing())
        rows.post();
    rows.append();
    ui::DbGrid* grid = paymentsShown() ? paymentsGrid_ : rowsGrid_;
    grid->setFocus();
    // The new row opens where it is typed first: a payment (dated today by its rules) on its
    // amount, an instalment on its date.
    const QString first = paymentsShown() ? QStringLiteral("TAKSITLENEN_TUTAR") : QStringLiteral("TAKSIT_TARIHI");
    const auto& columns = grid->columns();
    // The column is found by its field name, so reordering the column definitions does not break
    // it; a grid without that column simply keeps its current cell.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].field == first) {
            grid->setCurrentIndex(grid->model()->index(grid->dataModel()->currentRow(), int(c)));
            break;
        }
}

void InstalmentScreen::postRow()
{
    // With nothing pending in the grid in front, F7 does nothing.
    db::Table& rows = shownRows();
    if (rows.isEditing())
        rows.post();
}

void InstalmentScreen::cancelRow()
{
    db::Table& rows = shownRows();
    if (rows.isEditing())
        rows.cancel();
}

void InstalmentScreen::deleteRow()
{
    db::Table& rows = shownRows();
    // The tests make Ctrl+F8 on a closed or empty grid a command without effect.
    if (rows.isActive() && !rows.isEmpty())
        rows.remove();
}

void InstalmentScreen::openRowMovement()
{
    if (!hooks_.accountMovement)
        return;
    db::Table& rows = shownRows();
    // A row not saved yet is refused along with an empty grid, as it is the stored row that
    // carries the link to an account movement.
    if (!rows.isActive() || rows.isEmpty() || rows.state() == db::DataSetState::Insert)
        return;
    const double account = rows.fieldByName("CARINO").asFloat();
    const double movement = rows.fieldByName("TAKSIT_CH_NO").asFloat();
    // The hook takes no argument, so both tables have to stand on the right records before it is
    // called: first the account, then its movement. If either number is missing or not found, the
    // method ends without opening anything.
    if (account <= 0 || movement <= 0 || !data_.cari().locate(QStringLiteral("AUTO_CARINO"), {account}))
        return;
    db::Table& movements = data_.c_hrkt();
    if (!movements.isActive() || !movements.locate(QStringLiteral("AUTO_CHAREKETNO"), {movement}))
        return;
    hooks_.accountMovement();
}

// ---- leaving and printing ----------------------------------------------------------------------------

bool InstalmentScreen::refusedWhileEditing()
{
    // A true result means the warning has been shown and the caller has to stop; callers test it
    // first, because they go on to close the screen or to print stored data.
    db::Table& t = plan();
    db::Table& rows = data_.t_hrkt();
    if (!(t.isActive() && t.isEditing()) && !(rows.isActive() && rows.isEditing()))
        return false;
    ui::messages().warning(QStringLiteral("Uyarı"),
                           QStringLiteral("Taksit İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."));
    return true;
}

void InstalmentScreen::openInvoice()
{
    if (refusedWhileEditing())
        return;
    const double fatno = planInvoice();
    // The invoice has to exist before anything is handed over; otherwise the screen stays open and
    // handOff_ keeps its value.
    if (fatno <= 0 || !data_.fatura().isActive() || !data_.fatura().locate(QStringLiteral("AUTO_FATNO"), {fatno}))
        return;
    // Filled before close(), since the opener reads the result once the screen has gone; the side
    // decides which of the two invoice screens is meant.
    handOff_ = {sales() ? core::InstalmentHandOff::SalesInvoice : core::InstalmentHandOff::PurchaseInvoice,
                {.invoice = fatno}};
    close();
}

void InstalmentScreen::openList()
{
    // The hook is tested first, so no warning about unsaved work appears when there is no list to
    // go to.
    if (!hooks_.instalmentList || refusedWhileEditing())
        return;
    db::Table& t = plan();
    // Hands the current plan's number along so that the list can stand on it; 0 means there is
    // none.
    handOff_ = {core::InstalmentHandOff::InstalmentList,
                {.plan = t.isActive() && !t.isEmpty() ? t.fieldByName("AUTO_TAKSIT_NO").asFloat() : 0.0}};
    close();
}

void InstalmentScreen::printChart()
{
    if (refusedWhileEditing() || !plan().isActive() || plan().isEmpty())
        return;
    QPushButton* print = button(QStringLiteral("SpeedButton_yazdir"));
    print->setEnabled(false);
    // Gives the button back however the method is left, also when building the chart or the
    // preview throws; without it the button could stay disabled for as long as the screen exists.
    struct Enable {
        QPushButton* button;
        ~Enable() { button->setEnabled(true); }
    } enable{print};
    // The chart is a local that owns the report shown, so the preview has to be done with the
    // report by the time it returns.
    TrackingChart chart(data_, trackingChartKind(data_, sales()));
    report::preview(chart.report(), this);
}

} // namespace instalments
