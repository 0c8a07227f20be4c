/*
 * Hooks the company rules into the events of `isyeri`: defaults for a new row, checks and folder
 * creation before a save, refresh after it, and confirmation around a delete. A rule stops an
 * operation by calling db::abort, which does not return, so the steps before it decide what the
 * user sees. The rules run with or without the company card; everything meant for the card goes
 * through card(), which is null while the card is not in use. The link between the two delete
 * events is an application flag, since the active company is already cleared when the second one
 * runs.
 */
#include "core/company/company_rules.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "core/company/company_code.h"
#include "core/company/e_document_fields.h"
#include "core/company/integrator_password.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_fields.h"
#include "core/data/template_folder.h"
#include "core/rule_context.h"
#include "core/startup/globals.h"
#include "db/errors.h"
#include "db/query.h"
#include "ui/destructive_question.h"
#include "ui/messages.h"

namespace core {

namespace {

const QString kWarning = QStringLiteral("Uyarı");

// Returns a reference so that setCompanyCardView and card() share one slot. The pointer is not
// owned here and must be reset before the view is destroyed.
CompanyCardView*& registeredView()
{
    static CompanyCardView* view = nullptr;
    return view;
}

// The card's view while it shows, else nullptr.
CompanyCardView* card()
{
    // A registered view is not enough: posts made outside the card's rule context must not move
    // its focus or close it.
    if (!ruleContext().companyCard)
        return nullptr;
    return registeredView();
}

// True only when both keys are present, equal and not 0. A cleared `aktif` row holds 0 and
// therefore matches no company.
bool isActiveCompany(TData& data)
{
    db::Table& aktif = data.aktif();
    if (!aktif.isActive() || aktif.isEmpty())
        return false;
    const db::Field& active = aktif.fieldByName("AKTIFISYERINO");
    const db::Field& key = data.isyeri().fieldByName("AUTO_ISYERINO");
    return !active.isNull() && !key.isNull() && active.asInteger() == key.asInteger() && active.asInteger() != 0;
}

// The questions of this file all destroy or give away data: "Hayır" is their default button.
ui::Answer ask(const QString& title, const QString& text, ui::Buttons buttons, ui::Icon icon)
{
    return ui::askDestructive(ui::Message{title, text, icon, buttons});
}

[[noreturn]] void refuse(const QString& fieldName, const QString& message)
{
    // The message and the focus change come first because nothing after the abort would run.
    ui::messages().warning(kWarning, message);
    if (CompanyCardView* view = card())
        view->focusField(fieldName);
    db::abort();
}

void afterInsert(TData& data)
{
    db::Table& isyeri = data.isyeri();
    db::Table& settings = data.i_ayar();
    // Without a settings row both logo flags start as false.
    const bool hasSettings = settings.isActive() && !settings.isEmpty();
    const bool transparent = hasSettings && settings.fieldByName("FOTO/LOGO_TRANSPARENT").asBoolean();
    const bool stretch = hasSettings && settings.fieldByName("FOTO/LOGO_ORTALA_UZAT").asBoolean();
    if (CompanyCardView* view = card())
        view->prepareNewRow();
    isyeri.fieldByName("LOGO_TRANSPARENT").setAsBoolean(transparent);
    isyeri.fieldByName("LOGO_ORTALA_UZAT").setAsBoolean(stretch);
    isyeri.fieldByName("KAYITTARIHI").setAsDate(QDate::currentDate());
    // A new row has no picture yet, so LogoDisplay keeps empty at true and passes on only the two
    // flags.
    if (CompanyCardView* view = card()) {
        LogoDisplay logo;
        logo.stretch = stretch;
        logo.transparent = transparent;
        view->showLogo(logo);
    }
}

// Whether another company row has the code. Codes are compared without regard to letter case: on
// a file system that ignores it (Windows, macOS) "firma1" and "FIRMA1" name one folder.
bool companyCodeTaken(db::Table& isyeri, const QString& kodu)
{
    const db::Field& key = isyeri.fieldByName("AUTO_ISYERINO");
    // IS NOT compares safely with null. For a new row null is bound, and every row that has a key
    // is compared; with <> the condition would be null and find nothing. When row 3 is edited, 3
    // is bound, so the row does not clash with its own code, while a row 5 holding "firma1" still
    // blocks "FIRMA1".
    db::Query others(isyeri.database(),
                     QStringLiteral("SELECT 1 FROM isyeri WHERE UPPER(KODU) = UPPER(?) AND AUTO_ISYERINO IS NOT ? LIMIT 1"));
    others.addBindValue(kodu);
    others.addBindValue(isyeri.state() == db::DataSetState::Insert || key.isNull() ? QVariant() : QVariant(key.asInteger()));
    others.open();
    return !others.isEmpty();
}

// The checks run from cheap to lasting: required fields, form of the code, uniqueness, the
// question about an existing folder, the password, and last the folder itself. A save refused at
// any check has created no folder.
void beforePost(TData& data)
{
    db::Table& isyeri = data.isyeri();
    const bool inserting = isyeri.state() == db::DataSetState::Insert;
    const QString kodu = isyeri.fieldByName("KODU").asString();
    // Only the card gets these two specific messages. Elsewhere an empty code is still refused by
    // companyCodeRefusal below, while an empty name passes.
    if (card()) {
        if (kodu.isEmpty())
            refuse(QStringLiteral("KODU"),
                   QStringLiteral("İşyeri Verilerinin Tutulacağı ve Sonradan "
                                  "Değiştirilemeyecek Klasör Adını Girmediniz!"));
        if (isyeri.fieldByName("ADI").asString().isEmpty())
            refuse(QStringLiteral("ADI"), QStringLiteral("İşyerinizin Adını Girmediniz!"));
    }
    // The code is a folder name: every save needs a safe one, and one no other company has.
    if (const std::optional<QString> why = companyCodeRefusal(kodu))
        refuse(QStringLiteral("KODU"), *why);
    if (companyCodeTaken(isyeri, kodu))
        refuse(QStringLiteral("KODU"), companyCodeTakenText(kodu));

    const QString folder = companyFolderOf(kodu);
    const bool folderExists = !folder.isEmpty() && QFileInfo(folder).isDir();
    // Only a new row asks about an existing folder; for a saved company that folder is the
    // expected state.
    if (inserting && folderExists) {
        const bool reuse = ask(kWarning,
                               QStringLiteral("Veri Tabanınızda Belirtilen Ada Sahip Bir Klasör "
                                              "Var.Onun Verilerini Kullanmak İstediğinizden Emin Misiniz?"),
                               ui::Buttons::YesNo, ui::Icon::Warning)
            == ui::Answer::Yes;
        if (!reuse)
            refuse(QStringLiteral("KODU"),
                   QStringLiteral("Varolan Klasörü Kullanmak İstemiyorsanız Başka Bir Klasör Adı Yazınız!"));
    }

    // This comes before the folder is created, so a password that cannot be stored leaves no new
    // folder behind.
    if (!detail::storeIntegratorPasswordBeforePost(isyeri))
        db::abort();

    // A company whose code cannot name a folder (an older row) keeps whatever it has.
    if (!folderExists && !folder.isEmpty()) {
        if (!inserting)
            ui::messages().warning(QStringLiteral("Dikkat"),
                                   QDir::toNativeSeparators(folder)
                                       + QStringLiteral(" Bulunamadı!İşyeri Veri Tabanı Yeniden Oluşturulacak!"));
        // With the flag set only the creation is skipped; an edited row still gets the warning
        // above.
        if (!platform::appState().flag(isyeri_klasoru_kopyalaniyor))
            isyeri_klasoru_olustur(kodu);
    }
}

void afterPost(TData& data)
{
    db::Table& isyeri = data.isyeri();
    // Saving the active company activates it again, because `aktif` has its own KODU, ADI and
    // contact fields beside the key.
    if (isActiveCompany(data))
        isyerini_aktif_yap(data);
    if (CompanyCardView* view = card()) {
        view->rowSaved();
        if (platform::appState().flag(acilis_devam_ediyor) && !isyeri.isEmpty())
            view->closeCard();
    }
}

void afterCancel(TData& data)
{
    // Done with or without the card, so that a password staged for the cancelled row cannot reach
    // a later save.
    detail::forgetStagedIntegratorPassword();
    if (CompanyCardView* view = card()) {
        db::Table& isyeri = data.isyeri();
        // A saved code stays locked. If the cancel leaves no row, or one without a code, the field
        // remains editable.
        view->setCodeLocked(!isyeri.isEmpty() && !isyeri.fieldByName("KODU").asString().isEmpty());
        view->showLogo(logoDisplayOf(data));
    }
}

void afterScroll(TData& data)
{
    if (CompanyCardView* view = card())
        view->showLogo(logoDisplayOf(data));
}

// Set from the question about deleting the active company until that delete is done.
KV_FLAG(aktif_isyeri_siliniyor);

void beforeDelete(TData& data)
{
    // A delete that was confirmed but never finished would leave the flag set, and the next
    // ordinary delete would then close the card.
    platform::appState().setFlag(aktif_isyeri_siliniyor, false);
    if (!isActiveCompany(data)) {
        if (ask(QStringLiteral("Onayla"), QStringLiteral("İşyeri Kaydını Silmek İstediğinizden Emin Misiniz?"),
                ui::Buttons::YesNoCancel, ui::Icon::Question)
            != ui::Answer::Yes)
            db::abort();
        return;
    }
    if (ask(QStringLiteral("Dikkat"),
            QStringLiteral("Aktif İşyeri Kaydını Silmek Üzeresiniz! Devam Etmek İstediğinizden "
                           "Emin Misiniz?"),
            ui::Buttons::YesNoCancel, ui::Icon::Question)
        != ui::Answer::Yes)
        db::abort();
    // `aktif` is emptied while the row still exists. Afterwards isActiveCompany can no longer
    // recognise it, which is why the flag is set for afterDelete.
    aktif_isyerini_temizle(data);
    platform::appState().setFlag(aktif_isyeri_siliniyor, true);
}

// The active company is gone: the card closes at once, so that the program can have another
// company chosen before anything works on the deleted one.
void afterDelete()
{
    if (!platform::appState().flag(aktif_isyeri_siliniyor))
        return;
    platform::appState().setFlag(aktif_isyeri_siliniyor, false);
    if (CompanyCardView* view = card())
        view->closeCard();
}

} // namespace

CompanyCardView::~CompanyCardView() = default;

void setCompanyCardView(CompanyCardView* view)
{
    registeredView() = view;
}

QString companyFolderOf(const QString& kodu)
{
    return programFolders().companyFolder(kodu);
}

// The handlers keep a pointer to the data module and a reference to its table, so the module must
// outlive them.
void installCompanyRules(TData& data, TData2&)
{
    db::Table& isyeri = data.isyeri();
    TData* d = &data;
    isyeri.afterInsert = [d](db::Table&) { afterInsert(*d); };
    isyeri.beforePost = [d](db::Table&) { beforePost(*d); };
    isyeri.afterPost = [d](db::Table&) { afterPost(*d); };
    isyeri.afterCancel = [d](db::Table&) { afterCancel(*d); };
    isyeri.afterScroll = [d](db::Table&) { afterScroll(*d); };
    isyeri.beforeDelete = [d](db::Table&) { beforeDelete(*d); };
    isyeri.afterDelete = [](db::Table&) { afterDelete(); };
    // The code names the company's folder: a longer one is refused whole, never cut to a code
    // that may name another company's folder.
    isyeri.fieldByName("KODU").setRefusesLongerText(true);
    // Every table write reaches the file at once: nothing to flush after a post or a delete.

    for (const QString& kind : eDocumentKinds()) {
        for (const char* suffix : {"_SERI_YIL", "_SIRANO", "_BASAMAK"}) {
            db::Field& f = isyeri.fieldByName(kind + QLatin1String(suffix));
            // The kind is captured by value, because the loop variable is gone when the field
            // changes. A change to any of the three fields recomputes the next number of that kind
            // only.
            f.onChange = [&isyeri, kind](db::Field&) {
                // A row being inserted already counts as editing, so edit() is called only for a
                // row at rest.
                if (!isyeri.isEditing())
                    isyeri.edit();
                recomputeNextDocumentNumber(isyeri, kind);
            };
        }
    }
}

void aktif_isyerini_temizle(TData& data)
{
    db::Table& aktif = data.aktif();
    if (!aktif.isEditing())
        aktif.edit(); // on an empty table: a new row
    // Writes 0 and not null: the checks for an active company treat 0 as none.
    aktif.fieldByName("AKTIFISYERINO").setAsFloat(0);
    for (const char* name :
         {"KODU", "ADI", company_row_fields::kActiveWarningLine, "TEL1", "FAX", "EMAIL", "WEB", "ADRES"})
        aktif.fieldByName(name).clear();
    aktif.post();
}

LogoDisplay logoDisplayOf(TData& data)
{
    db::Table& isyeri = data.isyeri();
    LogoDisplay logo;
    // An inserted row returns the plain default, without its flags; afterInsert passes those to
    // the card itself.
    if (!isyeri.isActive() || isyeri.isEmpty() || isyeri.state() == db::DataSetState::Insert)
        return logo;
    logo.stretch = isyeri.fieldByName("LOGO_ORTALA_UZAT").asBoolean();
    logo.transparent = isyeri.fieldByName("LOGO_TRANSPARENT").asBoolean();
    const QString path = isyeri.fieldByName("LOGO_YOLU").asString();
    // A path whose file is gone, or that names a directory, leaves empty at true, but the stretch
    // and transparent flags read above are still returned.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        logo.empty = false;
        logo.path = path;
    }
    return logo;
}

} // namespace core
