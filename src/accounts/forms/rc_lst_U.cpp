/*
 * Lists the account cards on the report screen, narrows them by the criteria boxes, and opens,
 * exports, prints or re-cases what is listed. The constructor builds the widgets and hands
 * callbacks to ReportScreen, which calls back for the filter terms, the button states, the export
 * and the print. The view is the shared `cari` table itself, so the card hook and the letter-case
 * tool work on the same rows the grid shows. The account finder answers through another table,
 * `cari_2`, from which the chosen number or code is copied into a criteria box.
 */
#include "accounts/forms/rc_lst_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "accounts/account_name_case.h"
#include "accounts/field_names.h"
#include "accounts/forms/account_report_criteria.h"
#include "accounts/forms/yc_lst_U.h"
#include "accounts/report_flags.h"
#include "accounts/report_lists.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/table.h"
#include "db/turkish.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace fields = accounts::fields;

namespace {

const QString kTitle = QStringLiteral("CARİ LİSTESİ");
// Serves both as the choice in the performance box and as the word that the check box handler and
// criteria() compare with, so the three cannot drift apart.
const QString kBlackListed = QStringLiteral("Kara Listede");

} // namespace

// The callbacks registered here capture `this` and use widgets such as performance_,
// hideBlackList_ and card_. Those pointers stay null until buildCriteria() and addActionButton()
// have run, so a callback must not be triggered before that.
Trc_lst_F::Trc_lst_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(kTitle, data.cari(), data.source(QStringLiteral("cari_S")), core::reportScreenOptions(data),
                       parent),
      data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("rc_lst_F"));
    setShownName(accounts::rc_lst_F_ekrani);
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    setCountText(QStringLiteral(" Listelenen Kayıt Sayısı = "));
    setColumns({
        {QStringLiteral("CARIKODU"), QStringLiteral(" Cari Kodu"), 80},
        {QStringLiteral("TICARIUNVANI"), QStringLiteral(" Ticari Ünvanı"), 180},
        {QStringLiteral("ADI"), QStringLiteral(" Adı"), 100},
        {QStringLiteral("SOYADI"), QStringLiteral(" Soyadı"), 100},
        {QStringLiteral("GRUBU"), QStringLiteral(" Grubu"), 90},
        {QString::fromLatin1(fields::kPerformance), QStringLiteral(" Performans Notu"), 90},
        {QStringLiteral("VERGIDAIRESI"), QStringLiteral(" Vergi Dairesi"), 100},
        {QStringLiteral("VERGINO"), QStringLiteral(" Vergi No"), 90},
        {QStringLiteral("OZKOD1"), QStringLiteral(" Özel Kod 1"), 80},
        {QStringLiteral("OZKOD2"), QStringLiteral(" Özel Kod 2"), 80},
        {QString::fromLatin1(fields::kLastMovementDate), QStringLiteral(" Son İşlem Tarihi"), 90, true,
         Qt::AlignCenter},
        {QStringLiteral("KAYITTARIHI"), QStringLiteral(" Kayıt Tarihi"), 80, true, Qt::AlignCenter},
        {QString::fromLatin1(fields::kIdentityNumber), QStringLiteral(" TC.Kimlik No"), 90},
        {QStringLiteral("BABAADI"), QStringLiteral(" Baba Adı"), 90},
        {QStringLiteral("MESLEGI"), QStringLiteral(" Mesleği"), 90},
        {QStringLiteral("MAIL"), QStringLiteral(" E-Mail"), 140},
        {QStringLiteral("AUTO_CARINO"), QStringLiteral(" C.No "), 60},
    });
    setSortItems(accounts::accountListSortItems(), accounts::kAccountListDefaultSort);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    // The group names are loaded when the first listing is due, not at construction. Qt selects
    // the first item when items are added to an empty combo box, so the index goes back to -1;
    // otherwise the first group would narrow a list for which nobody chose a group.
    setBeforeFirstList([this] {
        QComboBox* groups = combo(QStringLiteral("ComboBox_grubu"));
        groups->clear();
        groups->addItems(accounts::accountGroupNames());
        groups->setCurrentIndex(-1);
    });

    card_ = addActionButton(QStringLiteral("&Cari Kartını Aç"), QStringLiteral("oxButton_carikartini_ac"),
                            QStringLiteral("Cari Kart Kaydını Aç..  (F10)"));
    connect(card_, &QPushButton::clicked, this, [this] { openAccountCard(); });
    setDoubleClickButton(card_);
    // The shortcut does not pass through the button, so it checks the button's enabled state
    // itself and follows the same rule as a click.
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        if (card_->isEnabled())
            openAccountCard();
    });
    // An unset finder or a cancelled search leaves the box as it was. The number is held as a
    // floating-point value and goes through qint64 before it becomes text: QString::number on a
    // double keeps six significant digits, so 1234567 would turn into 1.23457e+06, which is no use
    // in a box for digits.
    bindKey(QKeySequence(Qt::Key_F9), [this] {
        if (hooks_.finder && hooks_.finder())
            edit(QStringLiteral("Edit_carino"))
                ->setText(QString::number(qint64(data_.cari_2().fieldByName("AUTO_CARINO").asFloat())));
    });
    // The button needs both a row to act on and a hook to call; a screen created without
    // accountCard keeps it disabled even when rows are listed.
    setButtonRule([this](bool hasRows) { card_->setEnabled(hasRows && bool(hooks_.accountCard)); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
    buildMenu();
}

Trc_lst_F::~Trc_lst_F() = default;

// The last two arguments of addCriterion() give the row and the column block of a criterion, while
// the pick buttons and the check box are put straight into the grid by its real columns. Moving a
// criterion to another row therefore means moving its button too: the one for "Cari No" sits on
// grid row 0, the one for "Cari Kodu" on row 1.
void Trc_lst_F::buildCriteria()
{
    // Three columns of criteria within a 1024-wide screen.
    criteriaGroup(0)->setHorizontalSpacing(1);
    auto* number = ui::digitsCriterion(QStringLiteral("Edit_carino"), 10);
    addCriterion(0, QStringLiteral("Cari No"), number, nullptr, 0, 0);
    auto* numberPick =
        accounts::criterionPickButton(QStringLiteral("SpeedButton_carino"), QStringLiteral("Cari Bul..  (F9)"));
    criteriaGroup(0)->addWidget(numberPick, 0, 2);
    connect(numberPick, &QPushButton::clicked, this, [this] {
        if (hooks_.finder && hooks_.finder())
            edit(QStringLiteral("Edit_carino"))
                ->setText(QString::number(qint64(data_.cari_2().fieldByName("AUTO_CARINO").asFloat())));
    });
    addCriterion(0, QStringLiteral("Cari Kodu"), ui::textCriterion(QStringLiteral("Edit_carikodu"), 20), nullptr, 1, 0);
    auto* codePick =
        accounts::criterionPickButton(QStringLiteral("SpeedButton_carikodu"), QStringLiteral("Cari Bul.."));
    criteriaGroup(0)->addWidget(codePick, 1, 2);
    // The picked code lands in a box that criteria() treats as a prefix, so picking 120 also lists
    // an account coded 1201. To get exactly one account, the number box above is the one to use,
    // since it is matched exactly.
    connect(codePick, &QPushButton::clicked, this, [this] {
        if (hooks_.finder && hooks_.finder())
            edit(QStringLiteral("Edit_carikodu"))->setText(data_.cari_2().fieldByName("CARIKODU").asString());
    });
    addCriterion(0, QStringLiteral("Grubu"), ui::comboCriterion(QStringLiteral("ComboBox_grubu"), true, 30), nullptr, 2,
                 0);
    addCriterion(0, QStringLiteral("Özel Kod 1"), ui::textCriterion(QStringLiteral("Edit_ozkod1"), 20), nullptr, 3, 0);
    addCriterion(0, QStringLiteral("Özel Kod 2"), ui::textCriterion(QStringLiteral("Edit_ozkod2"), 20), nullptr, 4, 0);
    addCriterion(0, QStringLiteral("Adı"), ui::textCriterion(QStringLiteral("Edit_adi"), 30), nullptr, 0, 1);
    addCriterion(0, QStringLiteral("Soyadı"), ui::textCriterion(QStringLiteral("Edit_soyadi"), 30), nullptr, 1, 1);
    addCriterion(0, QStringLiteral("TC.Kimlik No"), ui::textCriterion(QStringLiteral("Edit_tckimlik"), 11), nullptr, 2,
                 1);
    addCriterion(0, QStringLiteral("Ticari Ünvanı"), ui::textCriterion(QStringLiteral("Edit_ticunvani"), 100), nullptr,
                 3, 1);
    addCriterion(0, QStringLiteral("Mesleği"), ui::textCriterion(QStringLiteral("Edit_meslegi"), 30), nullptr, 0, 2);
    addCriterion(0, QStringLiteral("Baba Adı"), ui::textCriterion(QStringLiteral("Edit_babaadi"), 30), nullptr, 1, 2);
    performance_ = ui::comboCriterion(QStringLiteral("ComboBox_performans"), true, 25,
                                      {QStringLiteral("Sorunlu"), QStringLiteral("Normal"), QStringLiteral("Kaliteli"),
                                       QStringLiteral("Kaliteli veya Normal"), kBlackListed});
    addCriterion(0, QStringLiteral("Performansı"), performance_, nullptr, 2, 2);
    hideBlackList_ = new QCheckBox(QStringLiteral("Karalisteyi Gösterme"));
    hideBlackList_->setObjectName(QStringLiteral("CheckBox_karaliste"));
    criteriaGroup(0)->addWidget(hideBlackList_, 3, 7, 1, 2);
    // The two black-list terms never meet.
    connect(hideBlackList_, &QCheckBox::toggled, this, [this](bool on) {
        // This is one half of the rule: ticking the box drops a black-list choice from the
        // performance box, and criteria() handles the opposite case. The text is cleared along
        // with the index because the box also accepts typed words. The comparison ignores letter
        // case in the Turkish way, so a typed "kara listede" is caught as well.
        if (on && db::turkish::upper(performance_->currentText()) == db::turkish::upper(kBlackListed)) {
            performance_->setCurrentIndex(-1);
            performance_->setEditText(QString());
        }
    });

    // The two date ranges have the group to themselves: both captions in the screen's size.
    addCriterion(1, QStringLiteral("Son İşlem Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_sonislem1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_sonislem2")), -1, 0, Caption::FullSize);
    addCriterion(1, QStringLiteral("Kayıt Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_kayit1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_kayit2")));
    addCriterion(2, QStringLiteral("Toplu İşlem Başlama No - Bitiş No"),
                 ui::digitsCriterion(QStringLiteral("Edit_toplu1"), 10),
                 ui::digitsCriterion(QStringLiteral("Edit_toplu2"), 10));
}

void Trc_lst_F::buildMenu()
{
    QMenu* letters = gridMenu()->addMenu(QStringLiteral("Ticari Ünvanı/Adı/Soyadı - Harf Görünümünü Değiştir"));
    // Creates one menu action per letter case. The inner lambda copies `mode`, because the
    // parameter is gone by the time the action is triggered.
    auto item = [this, letters](const char* name, const QString& text, accounts::LetterCase mode) {
        QAction* a = letters->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, mode] {
            // Exceptions are caught and reported here because Qt does not support letting them
            // leave a slot.
            try {
                changeLetters(mode);
            } catch (const std::exception& e) {
                ui::reportError(e);
            }
        });
    };
    item("BYKHARFYAP1", QStringLiteral("BÜYÜK HARF YAP"), accounts::LetterCase::Upper);
    item("kkharfyap1", QStringLiteral("küçük harf yap"), accounts::LetterCase::Lower);
    item("lkHarfiBykYap1", QStringLiteral("İlk Harfi Büyük Yap"), accounts::LetterCase::FirstLetters);
}

// Turns the boxes into filter terms on each call. The names passed to text() and combo() must
// match those given to the widgets in buildCriteria(), so renaming one means renaming both. It is
// not a pure reader: choosing the black list also unticks a check box.
void Trc_lst_F::criteria(ui::CriteriaBuilder& b)
{
    using Op = db::FilterTerm::Op;
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    b.exact(QStringLiteral("AUTO_CARINO"), text("Edit_carino"));
    b.prefix(QStringLiteral("CARIKODU"), text("Edit_carikodu"));
    b.exact(QStringLiteral("GRUBU"), combo(QStringLiteral("ComboBox_grubu"))->currentText());
    b.prefix(QStringLiteral("OZKOD1"), text("Edit_ozkod1"));
    b.prefix(QStringLiteral("OZKOD2"), text("Edit_ozkod2"));
    b.prefix(QStringLiteral("ADI"), text("Edit_adi"));
    b.prefix(QStringLiteral("SOYADI"), text("Edit_soyadi"));
    b.prefix(QString::fromLatin1(fields::kIdentityNumber), text("Edit_tckimlik"));
    b.prefix(QStringLiteral("TICARIUNVANI"), text("Edit_ticunvani"));
    b.prefix(QStringLiteral("MESLEGI"), text("Edit_meslegi"));
    b.prefix(QStringLiteral("BABAADI"), text("Edit_babaadi"));
    // The performance words; any other text adds nothing and stays in the box.
    const QString word = db::turkish::upper(performance_->currentText());
    // Both sides are upper-cased by Turkish rules, where i becomes İ, so a typed "kaliteli"
    // compares as KALİTELİ and matches the rating. Each fixed() call states one condition twice,
    // as text and as a term on the named field; a change to one form has to be made in the other.
    for (const QString& rating : {QStringLiteral("Sorunlu"), QStringLiteral("Normal"), QStringLiteral("Kaliteli")})
        if (!word.isEmpty() && word == db::turkish::upper(rating))
            b.fixed(QStringLiteral("ALPHA7='") + rating + QLatin1Char('\''),
                    {{QString::fromLatin1(fields::kPerformance), Op::Equal, rating}});
    // This choice excludes one rating instead of naming two, so the condition stays a single
    // comparison.
    if (word == db::turkish::upper(QStringLiteral("Kaliteli veya Normal")))
        b.fixed(QStringLiteral("ALPHA7<>'Sorunlu'"),
                {{QString::fromLatin1(fields::kPerformance), Op::NotEqual, QStringLiteral("Sorunlu")}});
    // This must come before the check box is read below. With both conditions active, a card would
    // have to differ from FALSE and from TRUE at once, and no card marked either way could be
    // listed. Unticking fires the toggled handler with `on` false, which leaves the chosen word in
    // place.
    if (word == db::turkish::upper(kBlackListed)) {
        hideBlackList_->setChecked(false);
        b.fixed(QStringLiteral("LOGICAL1<>'FALSE'"), {{QString::fromLatin1(fields::kBlackList), Op::NotEqual, false}});
    }
    if (hideBlackList_->isChecked())
        b.fixed(QStringLiteral("LOGICAL1<>'TRUE'"), {{QString::fromLatin1(fields::kBlackList), Op::NotEqual, true}});
    b.dateRange(QString::fromLatin1(fields::kLastMovementDate), text("DateEdit_sonislem1"), text("DateEdit_sonislem2"));
    b.dateRange(QStringLiteral("KAYITTARIHI"), text("DateEdit_kayit1"), text("DateEdit_kayit2"));
    b.range(QString::fromLatin1(fields::kCardImportBatch), text("Edit_toplu1"), text("Edit_toplu2"));
}

// No search is needed before the hook runs, because the grid's current row is already the current
// record of `cari`. The button states are worked out again afterwards, since the card may have
// changed the table.
void Trc_lst_F::openAccountCard()
{
    if (hasRows() && hooks_.accountCard)
        hooks_.accountCard();
    refreshButtons();
}

// Rewrites the names of the accounts listed at this moment, passing their keys, so the filter
// decides which cards are touched. A failure reported in the result gives a warning, but the
// tables are still refreshed so that the grid shows what is really stored. An exception skips the
// refresh and is reported by the menu action.
void Trc_lst_F::changeLetters(accounts::LetterCase mode)
{
    const accounts::NameCaseResult result =
        accounts::rewriteAccountNames(listedKeys(QStringLiteral("AUTO_CARINO")), mode);
    if (!result.ok())
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("İşlem Tamamlanamadı: ") + result.error);
    view().refresh();
    // The movement table is reloaded only if it is open; a closed one is left closed.
    if (data_.c_hrkt().isActive())
        data_.c_hrkt().refresh();
    refreshButtons();
}

void Trc_lst_F::exportList()
{
    // The sheet takes its columns from the grid and its rows from the view, so it follows the list
    // on screen and not the full column set defined in the constructor.
    ui::openListInSpreadsheet(kTitle, core::reportSheetOptions(kTitle), grid()->shownColumns(), view());
}

void Trc_lst_F::printList()
{
    Tyc_lst_F layout(data_);
    report::preview(layout.report(), this);
}
