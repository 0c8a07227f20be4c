#include "maintenance/forms/devir_U.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/balance_refresh.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/row_walk.h"
#include "maintenance/yearend/carry_over_company.h"
#include "platform/app_state.h"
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

void warn(const QString& text, QLineEdit* focus)
{
    ui::messages().show({QStringLiteral("Uyarı"), text, ui::Icon::Warning});
    if (focus)
        focus->setFocus();
}

} // namespace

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
    newFolder_->setMaxLength(8);

    auto* title = new QLabel(QStringLiteral("İŞYERİ HESAP DEVİR FORMU"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Eski İşyeri Klasör Adı"), oldFolder_);
    form->addRow(QStringLiteral("Eski İşyeri Adı"), oldName_);
    form->addRow(QStringLiteral("Yeni İşyeri Adı"), newName_);
    form->addRow(QStringLiteral("Yeni İşyeri Klasör Adı"), newFolder_);

    auto* info = new QPushButton(QStringLiteral("Bilgi.."), this);
    auto* run = new QPushButton(QStringLiteral("&HESAP DEVİR İŞLEMİNİ GERÇEKLEŞTİR"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    info->setAutoDefault(false);
    exit->setAutoDefault(false);
    run->setDefault(true);
    connect(info, &QPushButton::clicked, this, &Tdevir_F::kisaBilgi);
    connect(run, &QPushButton::clicked, this, [this] { devriYap(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(info);
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, sizeHint().height());

    const QString code = core::activeCompanyCode(data_);
    oldFolder_->setText(code);
    if (!code.isEmpty()) {
        db::walkRows(db::Database::open(core::programFolders().data_klasoru),
                     QStringLiteral("SELECT ADI FROM isyeri WHERE KODU = ?"), {code},
                     [this](const db::RowReader& r) { oldName_->setText(r.text(0)); });
    }
}

void Tdevir_F::showEvent(QShowEvent* event)
{
    if (parentWidget())
        setWindowTitle(parentWidget()->window()->windowTitle());
    newName_->setFocus();
    QDialog::showEvent(event);
}

void Tdevir_F::kisaBilgi()
{
    ui::messages().show({QStringLiteral("Kısa Bir Bilgi"), kShortInformation, ui::Icon::Information});
}

bool Tdevir_F::devriYap()
{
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
    if (ui::messages().show({QStringLiteral("BİLGİLENDİRME"), kDurationQuestion, ui::Icon::Warning, ui::Buttons::YesNo})
        != ui::Answer::Yes)
        return false;

    const platform::FlagGuard carrying(accounts::devir_F_acik);
    const QString dataRoot = core::programFolders().data_klasoru;
    // The old company's balances from its movements first: they are what is carried over.
    std::vector<double> accountsOfCompany;
    db::walkRows(db::Database::open(QDir(dataRoot).filePath(oldCode)), QStringLiteral("SELECT AUTO_CARINO FROM cari"),
                 {}, [&accountsOfCompany](const db::RowReader& r) { accountsOfCompany.push_back(r.number(0)); });
    accounts::refreshBalances(accountsOfCompany);

    if (QFileInfo::exists(QDir(dataRoot).filePath(folder))) {
        warn(QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz."), newFolder_);
        return false;
    }
    try {
        carryOverWithoutCriteria({dataRoot, oldCode, folder, name});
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
    accept();
    if (endProgram_)
        endProgram_();
    return true;
}

void installCarryOverScreen(Tmenu_F& menu)
{
    Tmenu_F* form = &menu;
    menu.setCommand(QStringLiteral("yeriHesapDevri1"), [form] {
        Tdevir_F screen(core::Data(), [form] {
            // The tables still show the old company: the program ends and the next start opens the new one.
            platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
            form->close();
        }, form);
        screen.exec();
    });
}

} // namespace maintenance
