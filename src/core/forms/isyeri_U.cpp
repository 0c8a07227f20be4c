/*
 * Lets the user enter and maintain the companies in `isyeri`: a tabbed card bound to the current
 * row, with a logo and an integrator password. build() creates the controls and files them by
 * field name together with their page, so that the core rules can send the focus to a field by its
 * name. The first show fits pages, navigator and code edit to whether a company is stored yet.
 * Closing goes through done() and mayClose(), which settle a pending row first; closing_ marks
 * that time so that a post cannot start a second close.
 */
#include "core/forms/isyeri_U.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/company/company_code.h"
#include "core/company/e_document_fields.h"
#include "core/company/integrator_password.h"
#include "core/company/provinces.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/table_fields.h"
#include "core/rule_context.h"
#include "core/startup/exit_question.h"
#include "core/startup/globals.h"
#include "db/errors.h"
#include "platform/colors.h"
#include "ui/alt_letters.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_memo.h"
#include "ui/db_navigation.h"
#include "ui/db_radio_group.h"
#include "ui/errors.h"
#include "ui/file_picker.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/pending_value.h"

namespace {

// The light blue of a company code that can no longer change (colour number 16763541).
const QColor kLockedCode = platform::colors::fromTColor(16763541);
// Stands above the picture area while there is no logo; showLogo() empties the caption when there
// is one.
const QString kLogoCaption = QStringLiteral("Logo");

// The choices "4" to "12" for the number of digits. The boxes that use them are not editable, so
// other values cannot be typed.
QStringList digitChoices()
{
    QStringList list;
    for (int i = 4; i <= 12; ++i)
        list << QString::number(i);
    return list;
}

// A code made of the computer's name: Turkish letters replaced, other characters a folder name
// cannot take left out, at most eight characters.
QString codeFromComputerName(const QString& name)
{
    QString code;
    for (const QChar c : core::withPlainLatinLetters(name)) {
        // a character a code may hold after its first one; a "-" cannot begin it
        const bool allowed = !core::companyCodeRefusal(QStringLiteral("x") + c);
        // The code stays empty until a character is accepted, so several leading "-" are dropped
        // one after the other: "--AB" becomes "AB".
        if (allowed && !(code.isEmpty() && c == QLatin1Char('-')))
            code += c;
        if (code.size() == core::kCompanyCodeLength)
            break;
    }
    // Empty when no character of the name was accepted; the code edit is then left for the user to
    // fill.
    return code;
}

// The company code edit takes a text of any length, so that a code longer than a folder name may
// be is refused with its message rather than cut to eight characters.
class CompanyCodeEdit : public ui::DbLineEdit {
protected:
    // The base version is not called, so the length of the field does not limit the edit. The
    // alignment therefore has to be set here as well.
    void applyField(const db::Field*) override
    {
        constexpr int kAnyLength = 32767;
        if (maxLength() != kAnyLength)
            setMaxLength(kAnyLength);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void writeText(db::Field& field) override
    {
        // The last check before the text reaches the field. An empty text is passed on without a
        // check here.
        const QString typed = text();
        if (!typed.isEmpty())
            if (const std::optional<QString> why = core::companyCodeRefusal(typed)) {
                ui::messages().warning(QStringLiteral("Uyarı"), *why);
                // Ends the write before the base class stores the text. The reason is already on
                // the screen, which is why mayClose() catches db::Abort without another message.
                db::abort();
            }
        DbLineEdit::writeText(field);
    }
};

} // namespace

Tisyeri_F::Tisyeri_F(core::TData& data, Hooks hooks, bool favouritesPage, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks)), favouritesPage_(favouritesPage)
{
    setObjectName(QStringLiteral("isyeri_F"));
    whileShown(core::ruleContext().companyCard);
    build();
    // Comes after build(), because the calls of the core rules on this view use controls that
    // build() creates.
    core::setCompanyCardView(this);
}

Tisyeri_F::~Tisyeri_F()
{
    // The core must not keep a pointer to a destroyed card.
    core::setCompanyCardView(nullptr);
    // A password typed but not saved would otherwise stay staged after the card is gone.
    core::detail::forgetStagedIntegratorPassword();
}

// Creates the pages in the order of the tabs, then the navigators and the logo menu. The helper
// functions at the top bind a control and register it in one step, so a new field should go
// through them.
void Tisyeri_F::build()
{
    db::DataSource* source = &data_.source(QStringLiteral("isyeri_S"));
    int currentPage = GeneralPage;
    // Files a control under its field name with the page being built. currentPage is captured by
    // reference, so it must be set before the controls of a page are made: "BANKA1" is filed under
    // BanksPage only because that assignment stands above it.
    auto remember = [&](const char* name, QWidget* w) {
        controls_.insert(QString::fromLatin1(name), w);
        pageOfField_.insert(QString::fromLatin1(name), currentPage);
        return w;
    };
    auto edit = [&](const char* name) {
        auto* e = new ui::DbLineEdit;
        e->bind(source, QString::fromLatin1(name));
        remember(name, e);
        return e;
    };
    auto date = [&](const char* name) {
        auto* e = new ui::DbDateEdit;
        e->bind(source, QString::fromLatin1(name));
        remember(name, e);
        return e;
    };
    auto memo = [&](const char* name) {
        auto* m = new ui::DbMemo;
        m->bind(source, QString::fromLatin1(name));
        remember(name, m);
        return m;
    };
    auto check = [&](const char* name, const QString& caption) {
        auto* c = new ui::DbCheckBox(caption);
        c->bind(source, QString::fromLatin1(name));
        remember(name, c);
        return c;
    };
    auto combo = [&](const char* name, const QStringList& items, bool editable) {
        auto* c = new ui::DbComboBox;
        c->setItems(items);
        c->setEditable(editable);
        c->bind(source, QString::fromLatin1(name));
        remember(name, c);
        return c;
    };

    auto* main = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral(" İŞYERİ KART KAYDI "));
    caption->setObjectName(QStringLiteral("Panel_baslik"));
    caption->setToolTip(QStringLiteral("İşyeri Kaydı"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    title->addWidget(caption);
    title->addStretch();
    auto* exit = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    exit->setObjectName(QStringLiteral("SpeedButton_cikis"));
    exit->setToolTip(QStringLiteral("Esc"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    title->addWidget(exit);
    main->addLayout(title);

    // The page constants serve as tab indexes in setCurrentIndex() and setTabVisible(), so the
    // tabs have to be added in the order of those constants.
    pages_ = new QTabWidget;
    main->addWidget(pages_, 1);

    // &Genel Bilgiler
    currentPage = GeneralPage;
    {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        auto* form = new QFormLayout;
        // Made by hand and not with edit(), since it needs its own class; it is bound and
        // registered here for the same reason.
        auto* code = new CompanyCodeEdit;
        code->bind(source, QStringLiteral("KODU"));
        remember("KODU", code);
        code->setToolTip(QStringLiteral("Sonradan Değiştirilemez"));
        // Turkish letters are replaced as they are typed: the code names a folder.
        connect(code, &QLineEdit::textEdited, code, [code](const QString& text) {
            const QString plain = core::withPlainLatinLetters(text);
            if (plain != text) {
                // setText() moves the cursor to the end, so its place is kept for typing in the
                // middle of the code. It does not emit textEdited, so this handler is not entered
                // again.
                const int cursor = code->cursorPosition();
                code->setText(plain);
                code->setCursorPosition(cursor);
            }
        });
        form->addRow(QStringLiteral("Verilerinizin Tutulacağı Klasör Adı"), code);
        form->addRow(QStringLiteral("İşyeri Adı"), edit("ADI"));
        form->addRow(QStringLiteral("Telefon 1"), edit("TEL1"));
        form->addRow(QStringLiteral("Telefon 2"), edit("TEL2"));
        form->addRow(QStringLiteral("Fax"), edit("FAX"));
        form->addRow(QStringLiteral("Adres"), memo("ADRES"));
        form->addRow(QStringLiteral("E-Mail"), edit("EMAIL"));
        form->addRow(QStringLiteral("Web"), edit("WEB"));
        row->addLayout(form, 1);

        auto* logoPanel = new QGroupBox(QStringLiteral("Firma Logosu"));
        auto* logoLayout = new QVBoxLayout(logoPanel);
        logoCaption_ = new QLabel(kLogoCaption);
        logoCaption_->setAlignment(Qt::AlignCenter);
        logo_ = new QLabel;
        logo_->setObjectName(QStringLiteral("Image1"));
        logo_->setMinimumSize(160, 120);
        logo_->setAlignment(Qt::AlignCenter);
        logo_->setToolTip(QStringLiteral("Logo fonksiyonları için sağ tıklayınız.."));
        // A QLabel has no click signal; eventFilter() turns the mouse events of the picture into
        // the logo actions.
        logo_->installEventFilter(this);
        logoLayout->addWidget(logoCaption_);
        logoLayout->addWidget(logo_, 1);
        row->addWidget(logoPanel);
        pageWidgets_[GeneralPage] = page;
        pages_->addTab(page, QStringLiteral("&Genel Bilgiler"));
    }

    // &E - Bilgiler
    currentPage = EDocumentsPage;
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        ePages_ = new QTabWidget;
        ePages_->setObjectName(QStringLiteral("PageControl_e_bilgiler"));
        layout->addWidget(ePages_, 1);

        auto* basics = new QWidget;
        auto* basicsRow = new QHBoxLayout(basics);
        auto* identity = new QFormLayout;
        identity->addRow(QStringLiteral("Ticari Ünvan"), edit("E_TICARI_UNVAN"));
        identity->addRow(QStringLiteral("Adı"), edit("E_ADI"));
        identity->addRow(QStringLiteral("Soyadı"), edit("E_SOYADI"));
        identity->addRow(QStringLiteral("İkinci Adı"), edit("E_ADI2"));
        identity->addRow(QStringLiteral("Vergi Dairesi"), edit("E_VERGI_DAIRESI"));
        identity->addRow(QStringLiteral("Vergi No / TC Kimlik No"), edit("E_VERGINO"));
        identity->addRow(QStringLiteral("Ticaret Sicil No"), edit("E_TICARET_SICILNO"));
        identity->addRow(QStringLiteral("Mersis No"), edit("E_MERSIS_NO"));
        auto* kind = new ui::DbRadioGroup;
        kind->setItems({QStringLiteral("Şahıs"), QStringLiteral("Şirket"), QStringLiteral("Kurum")});
        kind->bind(source, QStringLiteral("SAHIS_FIRMA"));
        remember("SAHIS_FIRMA", kind);
        identity->addRow(QStringLiteral("Kayıt Türü"), kind);
        identity->addRow(QStringLiteral("Gelen E-Posta"), edit("E_EMAIL_GELEN_EPOSTA"));
        identity->addRow(QStringLiteral("Giden E-Posta"), edit("E_EMAIL_GIDEN_EPOSTA"));
        auto* address = new QFormLayout;
        address->addRow(QStringLiteral("Ülke"), edit("E_ULKE"));
        address->addRow(QStringLiteral("İl"), combo("E_IL", core::turkishProvinces(), false));
        address->addRow(QStringLiteral("İlçe"), edit("E_ILCE"));
        address->addRow(QStringLiteral("Mahalle"), edit("E_MAHALLE"));
        address->addRow(QStringLiteral("Köy"), edit("E_KOY"));
        address->addRow(QStringLiteral("Cadde"), edit("E_CADDE"));
        address->addRow(QStringLiteral("Sokak"), edit("E_SOKAK"));
        address->addRow(QStringLiteral("Bina Adı"), edit("E_BINAADI"));
        address->addRow(QStringLiteral("Blok Adı"), edit("E_BLOKADI"));
        address->addRow(QStringLiteral("Dış Kapı No"), edit("E_DISKAPINO"));
        address->addRow(QStringLiteral("İç Kapı No"), edit("E_ICKAPINO"));
        address->addRow(QStringLiteral("Posta Kodu"), edit("E_POSTAKODU"));
        address->addRow(QStringLiteral("Adres"), edit("E_ADRES"));
        basicsRow->addLayout(identity, 1);
        basicsRow->addLayout(address, 1);
        ePages_->addTab(basics, QStringLiteral("Temel Bilgiler"));

        // Adds the five numbering fields of one document kind by putting the kind before fixed
        // endings: "E_ARSIV" leads to E_ARSIV_NO_OTOMATIK, E_ARSIV_SERI_YIL, E_ARSIV_SIRANO,
        // E_ARSIV_BASAMAK and E_ARSIV_VERILECEKNO.
        auto numbering = [&](QFormLayout* form, const char* kind, const QString& automaticCaption) {
            // The joined names are temporaries that end with their statement. This works because
            // the helpers copy the name into a QString at once and keep no pointer.
            const QByteArray p(kind);
            form->addRow(QString(), check((p + "_NO_OTOMATIK").constData(), automaticCaption));
            form->addRow(QStringLiteral("Seri ve Yıl"), edit((p + "_SERI_YIL").constData()));
            form->addRow(QStringLiteral("Sıra No"), edit((p + "_SIRANO").constData()));
            form->addRow(QStringLiteral("Basamak"), combo((p + "_BASAMAK").constData(), digitChoices(), false));
            auto* number = edit((p + "_VERILECEKNO").constData());
            // The number to be given next is displayed here but cannot be typed.
            number->setReadOnlyControl(true);
            form->addRow(QStringLiteral("Verilecek No"), number);
        };

        auto* invoice = new QWidget;
        auto* invoiceForm = new QFormLayout(invoice);
        invoiceForm->addRow(
            QStringLiteral("Fatura Profili"),
            combo("E_FATURA_PROFILI", {QStringLiteral("TEMELFATURA"), QStringLiteral("TICARIFATURA")}, false));
        invoiceForm->addRow(QStringLiteral("Entegratör Kodu"), edit("E_ENTEGRATOR_KODU"));
        invoiceForm->addRow(QStringLiteral("Kullanıcı Adı"), edit("E_ENTEGRATOR_KULLANICI_AD"));
        // A plain edit without a binding: the typed text goes to the core's staging and not
        // through the data source. refreshPassword() puts no stored password back into it.
        password_ = new QLineEdit;
        password_->setObjectName(QStringLiteral("E_MMS"));
        password_->setEchoMode(QLineEdit::Password);
        password_->setMaxLength(255);
        connect(password_, &QLineEdit::textEdited, this, [this](const QString& text) {
            db::Table& isyeri = data_.isyeri();
            try {
                // Typing a password must make the row pending, because the edit is not bound and
                // would not do so itself. Otherwise a changed password alone would give closing
                // nothing to ask about.
                if (!isyeri.isEditing())
                    isyeri.edit();
            } catch (const std::exception& e) {
                ui::reportError(e);
                // The row could not be put into edit, so the text is taken back and not staged.
                // clear() does not emit textEdited and so does not lead back here.
                password_->clear();
                return;
            }
            core::stageIntegratorPassword(text);
        });
        // Registered by hand because remember() is called by the bound helpers; focusField() can
        // then find this edit like the others.
        controls_.insert(QStringLiteral("E_MMS"), password_);
        pageOfField_.insert(QStringLiteral("E_MMS"), EDocumentsPage);
        invoiceForm->addRow(QStringLiteral("Parola"), password_);
        numbering(invoiceForm, "E_FATURA", QStringLiteral("e-Fatura Nosunu Otomatik Ver"));
        ePages_->addTab(invoice, QStringLiteral("E-Fatura "));

        auto* archive = new QWidget;
        auto* archiveRow = new QHBoxLayout(archive);
        auto* archiveBox = new QGroupBox(QStringLiteral("E - Arşiv Fatura"));
        auto* archiveForm = new QFormLayout(archiveBox);
        archiveForm->addRow(QStringLiteral("Fatura Profili"),
                            combo("E_ARSIV_PROFILI", {QStringLiteral("EARSIVFATURA")}, false));
        numbering(archiveForm, "E_ARSIV", QStringLiteral("e-Arşiv Fatura Nosunu Otomatik Ver"));
        auto* internetBox = new QGroupBox(QStringLiteral("İnternet Satış E - Arşiv Fatura"));
        auto* internetForm = new QFormLayout(internetBox);
        internetForm->addRow(QStringLiteral("Fatura Profili"),
                             combo("E_ARSIV_INT_PROFILI", {QStringLiteral("EARSIVFATURA")}, false));
        numbering(internetForm, "E_ARSIV_INT", QStringLiteral("İnternet Satış e-Arşiv Nosunu Otomatik Ver"));
        archiveRow->addWidget(archiveBox);
        archiveRow->addWidget(internetBox);
        ePages_->addTab(archive, QStringLiteral("E - Arşiv Fatura"));

        auto* general = new QWidget;
        auto* generalLayout = new QVBoxLayout(general);
        generalLayout->addWidget(check("E_EK_BOOL_3",
                                       QStringLiteral("Fatura Auto Noyu Sipariş Numarası, Fatura Tarihini "
                                                      "Sipariş Tarihi Olarak Ver")));
        generalLayout->addWidget(check("E_EK_BOOL_4",
                                       QStringLiteral("Faturayı Taslak Olarak Kaydet. \r\nPortalda Kontrol "
                                                      "Ettikten Sonra, Portaldan Manual Göndereceğim.")));
        generalLayout->addStretch();
        ePages_->addTab(general, QStringLiteral("Genel Ayarlar"));

        infoButton_ = new QPushButton(QStringLiteral("E-İşlemler Bilgilendirme"));
        infoButton_->setObjectName(QStringLiteral("SpeedButton4"));
        // The button has no use without its hook. The test is repeated at the click because
        // calling an empty std::function throws.
        infoButton_->setVisible(bool(hooks_.eDocumentInformation));
        connect(infoButton_, &QPushButton::clicked, this, [this] {
            if (hooks_.eDocumentInformation)
                hooks_.eDocumentInformation();
        });
        layout->addWidget(infoButton_, 0, Qt::AlignLeft);
        pageWidgets_[EDocumentsPage] = page;
        pages_->addTab(page, QStringLiteral("&E - Bilgiler"));
    }

    // Ö&zel Bilgiler
    currentPage = PrivatePage;
    {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        form->addRow(QStringLiteral("Vergi Dairesi"), edit("VERGIDAIRESI"));
        form->addRow(QStringLiteral("Vergi No"), edit("VERGINO"));
        form->addRow(QStringLiteral("Not"), memo("NOT"));
        form->addRow(QStringLiteral("Kayıt Tarihi"), date("KAYITTARIHI"));
        form->addRow(QStringLiteral("Kuruluş Tarihi"), date("KURULUSTARIHI"));
        form->addRow(QStringLiteral("Yetkilisi"), edit("YETKILISI"));
        form->addRow(QStringLiteral("Uyarı Bilgisi"), edit(core::company_row_fields::kWarningLine));
        form->addRow(QStringLiteral("İşyeri Kısa Adı"), edit(core::company_row_fields::kShortName));
        pageWidgets_[PrivatePage] = page;
        pages_->addTab(page, QStringLiteral("Ö&zel Bilgiler"));
    }

    // &Banka Hesapları
    currentPage = BanksPage;
    {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        form->addRow(QStringLiteral("Banka 1"), edit("BANKA1"));
        form->addRow(QStringLiteral("Banka 2"), edit("BANKA2"));
        form->addRow(QStringLiteral("Banka 3"), edit("BANKA3"));
        form->addRow(QStringLiteral("Not 2"), memo(core::company_row_fields::kSecondNote));
        pageWidgets_[BanksPage] = page;
        pages_->addTab(page, QStringLiteral("&Banka Hesapları"));
    }

    // &Sık Kullanılanlar: the nine addresses, number 1 first.
    currentPage = FavouritesPage;
    {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        int number = 1;
        for (const char* name : core::company_row_fields::kFavouriteAddresses)
            form->addRow(QStringLiteral("%1.").arg(number++), edit(name));
        pageWidgets_[FavouritesPage] = page;
        pages_->addTab(page, QStringLiteral("&Sık Kullanılanlar"));
    }
    // The e-document pages keep clear of the main form's menu letters ("Fatura" holds F).
    ui::assignAltLetters(*ePages_, ui::menuBarKeys(parentWidget() ? parentWidget()->window() : nullptr));
    ui::assignAltLetters(*pages_);
    // Connected after the tabs are in place, so that building the card does not run
    // eDocumentsShown(), which may write to the row.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == EDocumentsPage)
            eDocumentsShown();
    });

    // Navigators: the full one with rows, the save-only one without.
    fullNavigator_ = new ui::Navigator;
    fullNavigator_->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    fullNavigator_->setVisibleButtons({B::First, B::Prior, B::Insert, B::Post, B::Cancel, B::Delete, B::Next, B::Last});
    fullNavigator_->setHint(B::Insert, QStringLiteral("Yeni Kayıt (F4)"));
    fullNavigator_->setHint(B::Post, QStringLiteral("Kaydet (F2)"));
    fullNavigator_->setHint(B::Cancel, QStringLiteral("İptal Et "));
    fullNavigator_->setHint(B::Delete, QStringLiteral("Kaydı Sil "));
    ui::bindNavigator(*fullNavigator_, source);
    // The keys belong to this navigator alone; the save-only one below is not given any.
    fullNavigator_->bindKeys(this);
    saveNavigator_ = new ui::Navigator;
    saveNavigator_->setObjectName(QStringLiteral("DBNavigator2"));
    saveNavigator_->setVisibleButtons({B::Post});
    saveNavigator_->setHint(B::Post, QStringLiteral("Kaydet"));
    ui::bindNavigator(*saveNavigator_, source);
    // Runs after a button of the save-only navigator. While the row is still in edit, as after a
    // refused save, nothing is switched and the user can correct it.
    connect(saveNavigator_, &ui::Navigator::triggered, this, [this](ui::Navigator::Button) {
        // The first company saved: the full navigator and every page from now on.
        if (hasRows() && !data_.isyeri().isEditing()) {
            saveNavigator_->hide();
            fullNavigator_->show();
            for (int page : {PrivatePage, BanksPage, FavouritesPage})
                pages_->setTabVisible(page, true);
        }
    });
    // Both navigators share this place; prepareOnShow() and the handler above show one and hide
    // the other.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fullNavigator_);
    bottom->addWidget(saveNavigator_);
    bottom->addStretch();
    main->addLayout(bottom);

    // The logo menu.
    logoMenu_ = new QMenu(this);
    logoMenu_->setObjectName(QStringLiteral("LogoPopup"));
    // Adds a menu entry whose action may throw. An exception must not pass through Qt's signal
    // delivery, so it is caught here and reported. The function is moved into the handler and
    // lives as long as the connection.
    auto item = [this](QMenu* menu, const char* name, const QString& text, std::function<void()> run) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run = std::move(run)] {
            try {
                run();
            } catch (const std::exception& e) {
                ui::reportError(e);
            }
        });
        return a;
    };
    item(logoMenu_, "LogoYkle1", QStringLiteral("Logo Yükle"), [this] { loadLogo(); });
    item(logoMenu_, "LogoyuKaldr1", QStringLiteral("Logoyu Kaldır"), [this] { removeLogoPicture(); });
    // A checkable action flips its own mark at a click. That mark is not relied on:
    // updateLogoMenu() sets it again from the stored state before the menu opens.
    item(logoMenu_, "Transparent1", QStringLiteral("Transparent"), [this] { toggleTransparent(); })->setCheckable(true);
    // This entry and the next are the two sides of one stored flag: false centres the picture,
    // true stretches it.
    item(logoMenu_, "Ortala1", QStringLiteral("Ortala"), [this] { setStretch(false); })->setCheckable(true);
    item(logoMenu_, "Uzat1", QStringLiteral("Uzat"), [this] { setStretch(true); })->setCheckable(true);
    item(logoMenu_, "LogoYolu1", QStringLiteral("Logo Adresi"), [this] { showLogoPath(); });
    clickMenu_ = logoMenu_->addMenu(QStringLiteral("Logo Üzerine Tıklanınca"));
    clickMenu_->setObjectName(QStringLiteral("LogoUzerineTiklaninca1"));
    const struct {
        const char* name;
        const char* text;
    } choices[] = {{"LogoYkle2", "Logo Yükle"},
                   {"LogoyuKaldr2", "Logoyu Kaldır"},
                   {"Transparent2", "Transparent Öz. Değiştir"},
                   {"OrtalaUzat1", "Ortala-Uzat  Öz. Değiştir"},
                   {"LogoAdresiniGrntle1", "Logo Adresini Görüntüle"}};
    // The choices are numbered from 1 in the order of the list, so "Logo Adresini Görüntüle" is
    // stored as 5. updateLogoMenu() lists the same names in the same order; a change in one list
    // needs the same change in the other.
    int choice = 1;
    for (const auto& c : choices) {
        // Each handler needs its own copy, because `choice` moves on with the loop.
        const int value = choice++;
        item(clickMenu_, c.name, QString::fromUtf8(c.text), [this, value] {
            core::setLogoClickChoice(data_, value);
        })->setCheckable(true);
    }
    connect(logoMenu_, &QMenu::aboutToShow, this, &Tisyeri_F::updateLogoMenu);
}

// Finds an entry of the logo menu or its submenu by object name. An unknown name gives null, and
// updateLogoMenu() uses the result without a test, so the names there must match those given in
// build().
QAction* Tisyeri_F::logoAction(const QString& objectName) const
{
    for (QMenu* menu : {logoMenu_, clickMenu_})
        for (QAction* a : menu->actions())
            if (a->objectName() == objectName)
                return a;
    // The name was given to the submenu and not to the action that opens it, so the loop above
    // cannot find it.
    if (objectName == clickMenu_->objectName())
        return clickMenu_->menuAction();
    return nullptr;
}

// Tells whether a company is stored already; a closed table counts as having none. The visible
// pages, the navigator and the way of closing depend on it.
bool Tisyeri_F::hasRows() const
{
    db::Table& isyeri = data_.isyeri();
    // The stored rows; a row being inserted is not one of them.
    return isyeri.isActive() && isyeri.recordCount() > 0;
}

void Tisyeri_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (!prepared_) {
        // Set before the work, so a failure is reported once and not repeated at the next show.
        // Later shows then keep the page the user is on.
        prepared_ = true;
        try {
            prepareOnShow();
        } catch (const std::exception& e) {
            ui::reportError(e);
        }
    }
}

// Brings the card into its starting state: the row, the pages and navigator for it, the lock of
// the code, the logo and the password hint. It runs at the first show and not in the constructor,
// so it sees the table as it is then.
void Tisyeri_F::prepareOnShow()
{
    db::Table& isyeri = data_.isyeri();
    db::Table& aktif = data_.aktif();
    // A row already in edit is not left. Without a code in `aktif` there is no company to look
    // for.
    if (!isyeri.isEditing() && aktif.isActive() && !aktif.isEmpty() && !aktif.fieldByName("KODU").asString().isEmpty())
        core::locateActiveCompany(data_);
    const bool rows = hasRows();
    fullNavigator_->setVisible(rows);
    saveNavigator_->setVisible(!rows);
    // Until the first company is saved only the general and the e-document pages are offered.
    for (int page : {PrivatePage, BanksPage, FavouritesPage})
        pages_->setTabVisible(page, rows);
    // The favourites page is hidden while no company is stored, so the wish to open it counts only
    // with rows.
    const bool favourites = favouritesPage_ && rows;
    pages_->setCurrentIndex(favourites ? FavouritesPage : GeneralPage);

    const bool hasCode = isyeri.isActive() && !isyeri.fieldByName("KODU").asString().isEmpty();
    // A stored code is locked. A code in a row still being inserted is open to change, even when
    // it is filled already.
    setCodeLocked(hasCode && isyeri.state() != db::DataSetState::Insert);
    // The first company: its code is offered from the computer's name.
    if (!rows && isyeri.isEditing() && !hasCode) {
        const QString name = hooks_.computerName ? hooks_.computerName() : QSysInfo::machineHostName();
        // Written straight into the field, so the check of CompanyCodeEdit is not run here;
        // codeFromComputerName() has already left out characters that a code cannot hold. The row
        // still has to be saved by the user.
        isyeri.fieldByName("KODU").setAsString(codeFromComputerName(name));
    }
    showLogo(core::logoDisplayOf(data_));
    // Called here as well because showLogo() leaves the password alone while a row is in edit, as
    // it is for a first company.
    refreshPassword();
    if (pages_->currentIndex() == GeneralPage)
        if (QWidget* name = control(QStringLiteral("ADI")))
            name->setFocus();
}

// Runs whenever the e-document page becomes the current one: it goes back to the first inner tab,
// refreshes the password hint and fills in missing defaults.
void Tisyeri_F::eDocumentsShown()
{
    ePages_->setCurrentIndex(0);
    refreshPassword();
    db::Table& isyeri = data_.isyeri();
    // Nothing is written without a row. An empty table with a row being inserted has one, so it
    // passes this test.
    if (!isyeri.isActive() || (isyeri.isEmpty() && !isyeri.isEditing()) || !core::eDocumentDefaultsDue(isyeri))
        return;
    try {
        // Defaults written into an edit of the user stay pending with it and are saved or
        // cancelled together. Otherwise they are posted at once, so that merely opening the page
        // does not leave a pending row and a question at closing.
        const bool ownEdit = !isyeri.isEditing();
        if (ownEdit)
            isyeri.edit();
        core::writeEDocumentDefaults(isyeri, QDate::currentDate().year());
        if (ownEdit)
            isyeri.post();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

void Tisyeri_F::refreshPassword()
{
    // The box is emptied for each refresh, and a stored password shows up only as the hint text.
    // An unsaved entry disappears from view too, so showLogo() avoids this call during an edit.
    password_->clear();
    // The store is asked only while the e-document page shows (a keyring call may wait for the
    // user to unlock it; scrolling through the companies on another page asks nothing).
    db::Table& isyeri = data_.isyeri();
    // The order of the conditions matters: the password store is the last one and is asked only
    // when the others hold. A row being inserted is not looked up.
    const bool stored = pages_->currentIndex() == EDocumentsPage && isyeri.isActive()
        && isyeri.state() != db::DataSetState::Insert && !isyeri.isEmpty() && core::hasIntegratorPassword(isyeri);
    password_->setPlaceholderText(stored ? QStringLiteral("(kayıtlı; değiştirmek için yazınız)") : QString());
}

// Gives the tab on which a field was registered, for instance BanksPage for "BANKA1". A name that
// was not registered falls back to the general page.
int Tisyeri_F::pageOf(const QString& f) const
{
    return pageOfField_.value(f, GeneralPage);
}

// ---- The view the rules use -------------------------------------------------------------------

void Tisyeri_F::prepareNewRow()
{
    // A new row needs its code typed, while the row shown before has probably left the edit
    // locked.
    setCodeLocked(false);
    pages_->setCurrentIndex(GeneralPage);
    if (QWidget* code = control(QStringLiteral("KODU")))
        code->setFocus();
    // The text and the hint belong to the company shown before and must not seem to belong to the
    // new one.
    password_->clear();
    password_->setPlaceholderText(QString());
}

// Makes the code read-only and colours it, or undoes both. The cast holds because the control
// registered as KODU is a CompanyCodeEdit, which derives from DbLineEdit.
void Tisyeri_F::setCodeLocked(bool locked)
{
    auto* code = static_cast<ui::DbLineEdit*>(control(QStringLiteral("KODU")));
    code->setReadOnlyControl(locked);
    QPalette palette = code->palette();
    palette.setColor(QPalette::Base, locked ? kLockedCode : QColor(Qt::white));
    code->setPalette(palette);
}

// From the first save on the code names the folder of the company's data, so it can no longer be
// changed. The refresh empties the password box and shows whether a password is stored.
void Tisyeri_F::rowSaved()
{
    setCodeLocked(true);
    refreshPassword();
}

void Tisyeri_F::focusField(const QString& f)
{
    const int page = pageOf(f);
    // The page may still be hidden while the first company is entered. The order counts: a control
    // can take the focus only once its tab is visible and current.
    pages_->setTabVisible(page, true);
    pages_->setCurrentIndex(page);
    if (QWidget* w = control(f))
        w->setFocus();
}

void Tisyeri_F::showLogo(const core::LogoDisplay& logo)
{
    // Removes the old picture first, so that an empty logo or a file that cannot be read does not
    // leave it standing.
    logo_->clear();
    logo_->setScaledContents(logo.stretch);
    logo_->setAttribute(Qt::WA_TranslucentBackground, logo.transparent);
    if (!logo.empty) {
        const QPixmap picture(logo.path);
        // QPixmap is null when the file is absent or is not a readable picture; the label then
        // stays blank.
        if (!picture.isNull())
            logo_->setPixmap(picture);
    }
    logoCaption_->setText(logo.empty ? kLogoCaption : QString());
    // A refresh during an edit would wipe a password that is just being typed, for instance when
    // the user loads a logo before saving.
    if (!data_.isyeri().isEditing())
        refreshPassword();
}

void Tisyeri_F::closeCard()
{
    if (closing_)
        return; // the close protocol that posted goes on closing
    // Leads to done(), so a close asked for by the rules passes the same checks as Esc and the
    // exit button.
    reject();
}

// ---- The logo -------------------------------------------------------------------------------

void Tisyeri_F::updateLogoMenu()
{
    const core::LogoMenuState state = core::logoMenuState(data_);
    // These entries work on an existing logo, so they are enabled and disabled together; loading
    // stays available.
    for (const char* name : {"Ortala1", "Uzat1", "Transparent1", "LogoYolu1", "LogoyuKaldr1"})
        logoAction(QString::fromLatin1(name))->setEnabled(state.fileActions);
    logoAction(QStringLiteral("Transparent1"))->setChecked(state.transparentChecked);
    logoAction(QStringLiteral("Uzat1"))->setChecked(state.stretchChecked);
    // The opposite of the entry above, so exactly one of the two carries the mark.
    logoAction(QStringLiteral("Ortala1"))->setChecked(!state.stretchChecked);
    clickMenu_->menuAction()->setEnabled(state.clickMenuEnabled);
    const QStringList names = {QStringLiteral("LogoYkle2"), QStringLiteral("LogoyuKaldr2"),
                               QStringLiteral("Transparent2"), QStringLiteral("OrtalaUzat1"),
                               QStringLiteral("LogoAdresiniGrntle1")};
    // The choice is kept as text and compared with "1" to "5": "3" marks Transparent2. A text
    // outside these marks none.
    for (int i = 0; i < names.size(); ++i)
        logoAction(names[i])->setChecked(state.clickChoice == QString::number(i + 1));
}

// Runs the action that was chosen for a click on the picture, through the same methods as the menu
// entries. The core decides which one applies; None leaves the click without effect.
void Tisyeri_F::logoClicked()
{
    switch (core::logoClickAction(data_)) {
    case core::LogoAction::Load: loadLogo(); break;
    case core::LogoAction::Remove: removeLogoPicture(); break;
    case core::LogoAction::ToggleTransparent: toggleTransparent(); break;
    case core::LogoAction::ToggleStretch:
        // setStretch() takes the wanted state and does not toggle, so the stored flag is read and
        // reversed here.
        setStretch(!data_.isyeri().fieldByName("LOGO_ORTALA_UZAT").asBoolean());
        break;
    case core::LogoAction::ShowPath: showLogoPath(); break;
    case core::LogoAction::None: break;
    }
}

void Tisyeri_F::loadLogo()
{
    // A pickPicture hook takes the place of the file dialog.
    const QString path = hooks_.pickPicture
        ? hooks_.pickPicture()
        : ui::chooseFileToOpen(this, QStringLiteral("Resim"), QStringLiteral("Logo Yükle"),
                               QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // An empty path means that nothing was chosen; the logo and the row stay as they were.
    if (path.isEmpty())
        return;
    // Stored before it is shown, so if this throws, the old picture stays on the card. The flags
    // for the display are then taken from the row, as the choice of a file does not bring any.
    core::setLogoPath(data_, path);
    core::LogoDisplay display;
    display.empty = false;
    display.path = path;
    display.stretch = data_.isyeri().fieldByName("LOGO_ORTALA_UZAT").asBoolean();
    display.transparent = data_.isyeri().fieldByName("LOGO_TRANSPARENT").asBoolean();
    showLogo(display);
}

void Tisyeri_F::removeLogoPicture()
{
    core::removeLogo(data_);
    showLogo(core::LogoDisplay{});
}

void Tisyeri_F::toggleTransparent()
{
    core::toggleLogoTransparent(data_);
    // Reads the flag back after the change, so that the label follows what the row now holds.
    logo_->setAttribute(Qt::WA_TranslucentBackground, data_.isyeri().fieldByName("LOGO_TRANSPARENT").asBoolean());
    logo_->update();
}

void Tisyeri_F::setStretch(bool stretch)
{
    // The row comes first; if it cannot be changed, the exception leaves the label as it was.
    core::setLogoStretch(data_, stretch);
    logo_->setScaledContents(stretch);
    logo_->update();
}

void Tisyeri_F::showLogoPath()
{
    const QString path = data_.isyeri().fieldByName("LOGO_YOLU").asString();
    if (!path.isEmpty())
        ui::messages().information(QStringLiteral("Bilgi"), path);
}

// Handles the mouse on the logo: a left release runs the chosen action, a context menu event opens
// the logo menu. Other events go to the base class.
bool Tisyeri_F::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == logo_) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // An exception must not leave an event handler, since Qt cannot pass it on.
            try {
                logoClicked();
            } catch (const std::exception& e) {
                ui::reportError(e);
            }
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            logoMenu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

// ---- Closing --------------------------------------------------------------------------------

bool Tisyeri_F::mayClose()
{
    // Takes the focus from the edit in use so that its text is written to the field. A value that
    // is refused stops the close here, before a post could run without it.
    setFocus();
    if (!ui::commitPendingValues())
        return false;
    db::Table& isyeri = data_.isyeri();
    if (!isyeri.isActive())
        return true;
    // Posts the row and tells whether that worked. An Abort comes from a place that has already
    // told the user, so it stays silent; other errors are reported.
    auto post = [&isyeri]() {
        try {
            isyeri.post();
            return true;
        } catch (const db::Abort&) {
            return false;
        } catch (const std::exception& e) {
            ui::reportError(e);
            return false;
        }
    };
    if (hasRows()) {
        if (isyeri.isEditing()) {
            // Yes posts and a failed post keeps the card open, Cancel keeps it open with the edit
            // untouched, and the remaining answer drops the edit.
            const ui::Answer answer =
                ui::messages().show(ui::Message{QStringLiteral("Soru"), ui::Screen::defaultCloseQuestion(),
                                                ui::Icon::Question, ui::Buttons::YesNoCancel});
            if (answer == ui::Answer::Cancel)
                return false;
            if (answer == ui::Answer::Yes) {
                if (!post())
                    return false;
            } else {
                isyeri.cancel();
            }
        }
        // The user may have moved to another company on the card, so the table is set back to the
        // active one before closing.
        core::locateActiveCompany(data_);
        return true;
    }
    // The first start can be left: closing the card without a company ends the program after the
    // exit question (anything but Yes keeps the card open for the company).
    if (platform::appState().flag(core::acilis_devam_ediyor)) {
        if (!core::exitConfirmed())
            return false;
        // The unfinished row is dropped only after the exit is confirmed; a user who stays finds
        // the input still there.
        if (isyeri.isEditing())
            isyeri.cancel();
        platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
        return true;
    }
    // Outside the first start a card without companies closes only by saving one. If no row is
    // being inserted, the first attempt opens one, warns and stays; the next attempt finds it in
    // Insert and goes on to the post below.
    if (isyeri.state() != db::DataSetState::Insert) {
        if (isyeri.isEditing())
            isyeri.cancel();
        isyeri.insert();
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Hiç İşyeri Kaydınız Yok! Lütfen İşyeri Kaydınızı Yapınız."));
        return false;
    }
    // The first company is posted without a question, and a refused post keeps the card open.
    return post();
}

void Tisyeri_F::done(int result)
{
    // The post inside mayClose() can lead back here through the rules. That second call returns at
    // once, and the first one finishes the close.
    if (closing_)
        return;
    bool mayGo = false;
    {
        closing_ = true;
        // Clears the mark when the block is left, also by an exception. Otherwise a failed attempt
        // would leave closing_ set and the card could not be closed any more.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{closing_};
        mayGo = mayClose();
    }
    if (!mayGo)
        return;
    // Reached after the mark is cleared and the row is settled.
    ui::Screen::done(result);
}
