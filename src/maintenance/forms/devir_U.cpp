/*
 * Shows the form that carries the active company over into a new one and starts that run. The
 * constructor builds the form and fills in the old company; the two tick-box slots open and reset
 * the optional criteria, and the currency boxes feed a line that echoes the conversion ratio.
 * devriYap turns the form into options, refuses bad input box by box, asks for consent, refreshes
 * the old balances and hands the work to carryOver. After a success the dialog closes and the
 * callback given by the installer at the end closes the main form.
 */
#include "maintenance/forms/devir_U.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/balance_refresh.h"
#include "accounts/rule_context.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/forms/web_links.h"
#include "core/startup/globals.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/row_walk.h"
#include "maintenance/yearend/carry_over_company.h"
#include "maintenance/yearend/interrupted_carry_over.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "stock/rule_context.h"
#include "ui/heading.h"
#include "ui/messages.h"

namespace maintenance {

namespace {

const QString kShortInformation = QStringLiteral(
    "Hesap Devir Formu; üzerinde çalıştığınız mevcut işyeri kaydınızdaki stok ve cari kart kayıtlarınız sabit "
    "kalmak şartıyla;\r yeni bir işyeri kaydına aktarılma işlemi için kullanılır.\r(eski işyeri kaydınız silinmez. "
    "dilediğiniz zaman İşyeri > Çalışılan İşyeri menüsünden erişebilirsiniz.)\r\rEğer bir kriter belirtmediyseniz;\r"
    "Carilere; şu an mevcut bakiyesi devreden bakiye olarak yazılır,\rKasa hesabı sıfırlanır..\r"
    "Stok Kaydında; stoğa şu an mevcut kalan miktarı devreden miktar olarak yazılır,\r\r"
    "Eğer bir kriter belirttiyseniz;\rO kriterin haricinde kalan kayıtlar devrettirilir..");

const QString kDurationQuestion = QStringLiteral(
    "HESAP DEVİR İŞLEM SÜRESİ HAKKINDA !\r\rHesap Devir İşleminin Süresi, işlem yoğunluğu ve bilgisayarınızın "
    "performansına göre;  5 dakika ile 5 saat arası herhangi zaman alabilmektedir.\r\rDevir işlemi esnasında "
    "programda donma hissi olabilir. Bu normal bir durumdur.\r\rDEVİR İŞLEMİ YAPILIRKEN, LÜTFEN PROGRAMA MÜDAHALE "
    "ETMEYİNİZ..\r\rDevir İşlemi Başlatılsın Mı?");

// The focus moves once show() has returned, so the user lands in the box to correct. A null focus
// leaves it where it was.
void warn(const QString& text, QLineEdit* focus)
{
    ui::messages().show({QStringLiteral("Uyarı"), text, ui::Icon::Warning});
    if (focus)
        focus->setFocus();
}

} // namespace

// endProgram may be empty; it is called only after a carry-over that succeeded, never on a
// refusal, a failure or the exit button.
Tdevir_F::Tdevir_F(core::TData& data, std::function<void()> endProgram, QWidget* parent)
    : QDialog(parent), data_(data), endProgram_(std::move(endProgram))
{
    setObjectName(QStringLiteral("devir_F"));
    oldFolder_ = new QLineEdit(this);
    oldName_ = new QLineEdit(this);
    for (QLineEdit* e : {oldFolder_, oldName_})
        e->setReadOnly(true);
    newName_ = new QLineEdit(this);
    newName_->setMaxLength(50);
    newFolder_ = new QLineEdit(this);
    // This text becomes the new company's folder under the data root. The length limit is the only
    // check made while typing; the rest waits for devriYap.
    newFolder_->setMaxLength(8);

    QLabel* title = ui::newHeading(QStringLiteral("İŞYERİ HESAP DEVİR FORMU"), QString(), {.scale = 1.3});
    title->setParent(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Eski İşyeri Klasör Adı"), oldFolder_);
    form->addRow(QStringLiteral("Eski İşyeri Adı"), oldName_);
    form->addRow(QStringLiteral("Yeni İşyeri Adı"), newName_);
    form->addRow(QStringLiteral("Yeni İşyeri Klasör Adı"), newFolder_);

    criteria_ = new QCheckBox(QStringLiteral("Devir İşleminde Kriter Belirlemek İstiyorum"), this);
    criteria_->setObjectName(QStringLiteral("CheckBox_kriter"));
    criteriaPanel_ = new QWidget(this);
    criteriaPanel_->setObjectName(QStringLiteral("Panel_kriter"));
    keepCheques_ = new QCheckBox(QStringLiteral("Çek - Senet Hareketlerim Devrettirilmesin"), criteriaPanel_);
    keepCheques_->setObjectName(QStringLiteral("CheckBox_ceksenet"));
    keepInstalments_ = new QCheckBox(QStringLiteral("Taksitlendirme Bilgilerim Devrettirilmesin"), criteriaPanel_);
    keepInstalments_->setObjectName(QStringLiteral("CheckBox_taksit"));
    currencyChange_ =
        new QCheckBox(QStringLiteral("KPB (Kendi Para Birimi) Simgesini Değiştirmek İstiyorum"), criteriaPanel_);
    currencyChange_->setObjectName(QStringLiteral("CheckBox_kpbdegistir"));
    currencyPanel_ = new QWidget(criteriaPanel_);
    currencyPanel_->setObjectName(QStringLiteral("Panel_kpb"));
    oldSymbol_ = new QLineEdit(currencyPanel_);
    oldSmallSymbol_ = new QLineEdit(currencyPanel_);
    newSymbol_ = new QLineEdit(currencyPanel_);
    newSmallSymbol_ = new QLineEdit(currencyPanel_);
    ratio_ = new QLineEdit(currencyPanel_);
    oldSymbol_->setObjectName(QStringLiteral("Edit_eski_kpbsimge"));
    oldSmallSymbol_->setObjectName(QStringLiteral("Edit_eski_kpbkucuksimge"));
    newSymbol_->setObjectName(QStringLiteral("Edit_Yenikpbsimge"));
    newSmallSymbol_->setObjectName(QStringLiteral("Edit_Yenikpbkucuksimge"));
    ratio_->setObjectName(QStringLiteral("Edit_oran"));
    // The old symbols are there to be read, not entered: ClickFocus keeps them out of the Tab
    // order while a click still lets the text be selected.
    for (QLineEdit* e : {oldSymbol_, oldSmallSymbol_}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    newSymbol_->setMaxLength(4);       // KPBSIMGE
    newSmallSymbol_->setMaxLength(15); // ALPHA5 of the company settings
    // A positive number with at most 10 decimals, ',' or '.' as its decimal sign.
    ratio_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}([.,]\\d{0,10})?")), ratio_));
    ratioLine_ = new QLabel(currencyPanel_);
    ratioLine_->setObjectName(QStringLiteral("Label_oran"));
    auto* currencyGrid = new QGridLayout(currencyPanel_);
    currencyGrid->setContentsMargins(18, 0, 0, 0);
    currencyGrid->addWidget(new QLabel(QStringLiteral("Eski KPB Simgesi")), 0, 0);
    currencyGrid->addWidget(oldSymbol_, 0, 1);
    currencyGrid->addWidget(new QLabel(QStringLiteral("Eski KPB Küçük Simgesi")), 0, 2);
    currencyGrid->addWidget(oldSmallSymbol_, 0, 3);
    currencyGrid->addWidget(new QLabel(QStringLiteral("Yeni KPB Simgesi")), 1, 0);
    currencyGrid->addWidget(newSymbol_, 1, 1);
    currencyGrid->addWidget(new QLabel(QStringLiteral("Yeni KPB Küçük Simgesi")), 1, 2);
    currencyGrid->addWidget(newSmallSymbol_, 1, 3);
    currencyGrid->addWidget(new QLabel(QStringLiteral("Oran")), 2, 0);
    currencyGrid->addWidget(ratio_, 2, 1);
    currencyGrid->addWidget(ratioLine_, 2, 2, 1, 2);
    auto* criteriaLayout = new QVBoxLayout(criteriaPanel_);
    criteriaLayout->setContentsMargins(18, 0, 0, 0);
    criteriaLayout->addWidget(keepCheques_);
    criteriaLayout->addWidget(keepInstalments_);
    criteriaLayout->addWidget(currencyChange_);
    criteriaLayout->addWidget(currencyPanel_);
    // Hidden to match the unticked boxes: toggled fires only on a change, so the slots would not
    // do this for the starting state.
    criteriaPanel_->setVisible(false);
    currencyPanel_->setVisible(false);
    // toggled, unlike clicked, also fires when code changes the box. criteriaClicked depends on
    // that to reset the currency part through currencyChangeClicked.
    connect(criteria_, &QCheckBox::toggled, this, &Tdevir_F::criteriaClicked);
    connect(currencyChange_, &QCheckBox::toggled, this, &Tdevir_F::currencyChangeClicked);
    // Only the three boxes that appear in the echoed line are watched; the small symbols are not
    // part of it.
    for (QLineEdit* e : {oldSymbol_, newSymbol_, ratio_})
        connect(e, &QLineEdit::textChanged, this, &Tdevir_F::echoRatio);

    auto* info = new QPushButton(QStringLiteral("Bilgi.."), this);
    auto* details = new QPushButton(QStringLiteral("Devir İşlemi Hakkında Detaylı Bilgi"), this);
    details->setObjectName(QStringLiteral("oxButton2"));
    details->setAutoDefault(false);
    // The maker's page on the carry-over, through the desktop's open service only.
    connect(details, &QPushButton::clicked, this, [] {
        core::openWebAddress(core::kMakerSite + QStringLiteral("/?sayfa=hesap_devri&") + core::programQuery());
    });
    auto* run = new QPushButton(QStringLiteral("&HESAP DEVİR İŞLEMİNİ GERÇEKLEŞTİR"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    // Buttons in a dialog are auto-default unless told otherwise, and would take over the default
    // role when focused. Switching it off on the other buttons leaves that role with the
    // carry-over button.
    info->setAutoDefault(false);
    exit->setAutoDefault(false);
    run->setDefault(true);
    connect(info, &QPushButton::clicked, this, &Tdevir_F::kisaBilgi);
    connect(run, &QPushButton::clicked, this, [this] { devriYap(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(info);
    buttons->addWidget(details);
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(criteria_);
    layout->addWidget(criteriaPanel_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // The dialog's size limits follow its layout, so it grows when a tick box reveals its panel
    // instead of squeezing the rows.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    resize(620, sizeHint().height());

    // The active company's code is also the name of its folder under the data root, which is why
    // this box is later used to build paths. With no active company both old boxes stay empty, and
    // devriYap refuses to run.
    const QString code = core::activeCompanyCode(data_);
    oldFolder_->setText(code);
    if (!code.isEmpty()) {
        // The names of the companies are in the data root's own database, not in the company's
        // folder; no matching row leaves the name box empty.
        db::walkRows(db::Database::open(core::programFolders().data_klasoru),
                     QStringLiteral("SELECT ADI FROM isyeri WHERE KODU = ?"), {code},
                     [this](const db::RowReader& r) { oldName_->setText(r.text(0)); });
    }
}

void Tdevir_F::showEvent(QShowEvent* event)
{
    // The dialog takes over the title of the window it was opened from; without a parent it keeps
    // its own.
    if (parentWidget())
        setWindowTitle(parentWidget()->window()->windowTitle());
    newName_->setFocus();
    QDialog::showEvent(event);
}

// Hiding the panel also drops the choices in it, so opening it again starts from nothing ticked.
void Tdevir_F::criteriaClicked(bool on)
{
    criteriaPanel_->setVisible(on);
    if (!on) {
        keepCheques_->setChecked(false);
        keepInstalments_->setChecked(false);
        // If the box was ticked, this runs currencyChangeClicked(false), which clears the symbols
        // and sets the ratio back to 1.
        currencyChange_->setChecked(false);
    }
}

// Ticking loads the current symbols from the company's settings and empties the new ones;
// unticking clears all four and returns the ratio to the neutral 1.
void Tdevir_F::currencyChangeClicked(bool on)
{
    if (on) {
        // This opens the company's own database in its folder, unlike the name lookup in the
        // constructor, which opens the data root's.
        db::walkRows(db::Database::open(QDir(core::programFolders().data_klasoru).filePath(oldFolder_->text())),
                     QStringLiteral("SELECT KPBSIMGE, ALPHA5 FROM i_ayar LIMIT 1"), {}, [this](const db::RowReader& r) {
                         oldSymbol_->setText(r.text(0));
                         oldSmallSymbol_->setText(r.text(1));
                     });
        newSymbol_->clear();
        newSmallSymbol_->clear();
        // Starts at 0, not at 1, so a ratio of 1 is used only if the user types it.
        ratio_->setText(QStringLiteral("0"));
    } else {
        for (QLineEdit* e : {oldSymbol_, oldSmallSymbol_, newSymbol_, newSmallSymbol_})
            e->clear();
        ratio_->setText(QStringLiteral("1"));
    }
    currencyPanel_->setVisible(on);
    if (on)
        newSymbol_->setFocus();
    // textChanged is not sent when setText leaves a text as it was, so the line is rebuilt here
    // whatever the boxes held before.
    echoRatio();
}

// With the symbols A and B and a ratio typed as 0,5 the line reads "1 A = 0,500000 B". Six
// decimals are shown although the box takes ten, so the line may be rounded; the carry-over gets
// the unrounded value from ratio().
void Tdevir_F::echoRatio()
{
    ratioLine_->setText(QStringLiteral("1 ") + oldSymbol_->text() + QStringLiteral(" = ")
                        + QLocale(QLocale::Turkish).toString(ratio(), 'f', 6) + QLatin1Char(' ') + newSymbol_->text());
}

double Tdevir_F::ratio() const
{
    QString text = ratio_->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

void Tdevir_F::kisaBilgi()
{
    ui::messages().show({QStringLiteral("Kısa Bir Bilgi"), kShortInformation, ui::Icon::Information});
}

// Returns true only when the new company was made. The cheap checks come first, then the consent,
// then the long work; each refusal returns false with the dialog still open and its entries kept.
bool Tdevir_F::devriYap()
{
    // With the criteria box unticked the options stay at their defaults and no currency change is
    // set, whatever the hidden boxes hold.
    CarryOverOptions options;
    if (criteria_->isChecked()) {
        // "Keep" means left behind in the old company: the label of the box says that these
        // movements are not to be carried over.
        options.criteria.keepChequesAndBonds = keepCheques_->isChecked();
        options.criteria.keepInstalments = keepInstalments_->isChecked();
        if (currencyChange_->isChecked()) {
            options.currency =
                OwnCurrencyChange{newSymbol_->text().trimmed(), newSmallSymbol_->text().trimmed(), ratio()};
            if (const auto refusal = ownCurrencyChangeRefusal(*options.currency)) {
                // The refusal names the box at fault, so the focus can go to it; whatever is
                // neither of the two symbols points at the ratio.
                QLineEdit* box = refusal->first == CurrencyBox::Symbol ? newSymbol_
                    : refusal->first == CurrencyBox::SmallSymbol       ? newSmallSymbol_
                                                                       : ratio_;
                warn(refusal->second, box);
                return false;
            }
            // The clash check needs the old company's database. Without an active company it is
            // skipped, and the empty code is refused further down.
            if (!oldFolder_->text().isEmpty()) {
                const db::Database company =
                    db::Database::open(QDir(core::programFolders().data_klasoru).filePath(oldFolder_->text()));
                if (const auto clash = ownCurrencySymbolClash(company, options.currency->symbol)) {
                    warn(*clash, newSymbol_);
                    return false;
                }
            }
        }
    }
    // Trimmed before the checks, so a box holding only spaces counts as empty and no outer space
    // gets into the folder name or the company name.
    const QString folder = newFolder_->text().trimmed();
    const QString name = newName_->text().trimmed();
    if (folder.isEmpty()) {
        warn(QStringLiteral("İşyeri Verilerinin Tutulacağı Yeni Klasör Adını Girmediniz!"), newFolder_);
        return false;
    }
    if (name.isEmpty()) {
        warn(QStringLiteral("Yeni İşyeri Adını Girmediniz!"), newName_);
        return false;
    }
    if (const auto refusal = carryOverFolderRefusal(folder)) {
        warn(*refusal, newFolder_);
        return false;
    }
    const QString oldCode = oldFolder_->text();
    if (oldCode.isEmpty()) {
        ui::messages().show({QStringLiteral("Hata"), QStringLiteral("Çalışılan İşyeri Bulunamadı!"), ui::Icon::Error});
        return false;
    }
    kisaBilgi();
    // Any answer other than Yes ends here, before the balances are refreshed or a folder is made.
    if (ui::messages().show({QStringLiteral("BİLGİLENDİRME"), kDurationQuestion, ui::Icon::Warning, ui::Buttons::YesNo})
        != ui::Answer::Yes)
        return false;

    // Both objects live until this function returns, so the stock and the account rules see the
    // carry-over flag during the balance refresh as well as during the copy. Moving them into a
    // narrower block would take the flag away from one of the two steps.
    const platform::ScopedValue stockCarrying(stock::ruleContext().carryOver, true);
    const platform::ScopedValue accountsCarrying(accounts::ruleContext().carryOver, true);
    const QString dataRoot = core::programFolders().data_klasoru;
    // The old company's balances from its movements first: they are what is carried over.
    std::vector<double> accountsOfCompany;
    // The numbers are gathered into a list first, so the walk over cari has ended before
    // refreshBalances starts on those accounts.
    db::walkRows(db::Database::open(QDir(dataRoot).filePath(oldCode)), QStringLiteral("SELECT AUTO_CARINO FROM cari"),
                 {}, [&accountsOfCompany](const db::RowReader& r) { accountsOfCompany.push_back(r.number(0)); });
    accounts::refreshBalances(accountsOfCompany);

    // exists() is true for a plain file too, so any entry of that name under the data root stops
    // the run. The balances refreshed above stay refreshed.
    if (QFileInfo::exists(QDir(dataRoot).filePath(folder))) {
        warn(QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz."), newFolder_);
        return false;
    }
    try {
        // carryOver reports failure by throwing. The message below tells the user that the new
        // record and folder were taken back; nothing here does that, so carryOver must have undone
        // them before the exception arrives.
        carryOver({dataRoot, oldCode, folder, name}, options);
    } catch (const std::exception& e) {
        ui::messages().show({QStringLiteral("Hata"),
                             QStringLiteral("Hesap devri yapılamadı. Yeni işyeri kaydı ve klasörü geri alındı; eski "
                                            "işyeriniz olduğu gibi duruyor.\r\r")
                                 + QString::fromUtf8(e.what()),
                             ui::Icon::Error});
        return false;
    }
    ui::messages().show({QStringLiteral("Uyarı"),
                         QStringLiteral("Hesap Devir İşleminiz Başarıyla Gerçekleştirilmiştir.\r\rAçılış Değerlerinin "
                                        "Yüklenmesi İçin; Programınızı Kapatıp Tekrar Açmanız Önerilir."),
                         ui::Icon::Warning});
    // The dialog is closed first, so it no longer stands in front of the main form when the
    // callback asks that form to close.
    accept();
    if (endProgram_)
        endProgram_();
    return true;
}

// Hooks two things into the main form: the settling of carry-overs that were cut short, as a
// startup service given the data root, and the menu command that opens the dialog.
void installCarryOverScreen(Tmenu_F& menu)
{
    menu.startup().services().settleDataRoot = [](const QString& dataRoot) { settleInterruptedCarryOvers(dataRoot); };
    Tmenu_F* form = &menu;
    // The command runs long after this function has returned, so it holds the form's pointer by
    // value. Each call builds a new dialog, which reads the active company afresh.
    menu.setCommand(QStringLiteral("yeriHesapDevri1"), [form] {
        Tdevir_F screen(
            core::Data(),
            [form] {
                // The tables still show the old company: the program ends and the next start opens the new one.
                platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
                // The flag is set before close(), so whatever looks at it while the form is
                // closing already finds it set.
                form->close();
            },
            form);
        screen.exec();
    });
}

} // namespace maintenance
