/*
 * Edits one settings row through data-aware widgets: a check box, four line edits and a navigator,
 * all bound to the same source, so that nothing is copied between screen and table by hand. The
 * line edits are also kept in a list, which edit() searches by field name. Through it a callback
 * handed to the settings rules moves the focus to the field they name, and that callback lives
 * exactly as long as the screen.
 */
#include "core/forms/s_ayar_U.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/rule_context.h"
#include "core/settings/program_settings_rules.h"
#include "core/settings/settings_globals.h"
#include "core/users/lower_case_validator.h"
#include "db/table.h"
#include "ui/db_check_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_password_edit.h"
#include "ui/db_screen.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"

Ts_ayar_F::Ts_ayar_F(core::TData& data, QWidget* parent) : ui::Screen(parent)
{
    setObjectName(QStringLiteral("s_ayar_F"));
    setWindowTitle(QStringLiteral(" ŞİFRELEME AYARLARI"));
    setShownName(core::sifre_ayarlari_ekrani);
    whileShown(core::ruleContext().passwordSettings);
    db::DataSource* settings = &data.source(QStringLiteral("g_ayar_S"));
    const QString hint = QStringLiteral("Şifrelemede Büyük-Küçük Harf Duyarlılığı Vardır  ");

    // Makes an edit whose object name is its field name and adds it to edits_; an edit made
    // without this helper would not be found by edit(). `secret` picks the password variant and
    // the tooltip about upper and lower case.
    auto lineEdit = [&](const char* field, bool secret) {
        // Password and answer edits never show the stored hashes: empty means unchanged.
        ui::DbLineEdit* e = secret ? new ui::DbPasswordEdit : new ui::DbLineEdit;
        e->setObjectName(QString::fromLatin1(field));
        e->bind(settings, QString::fromLatin1(field));
        if (secret)
            e->setToolTip(hint);
        edits_ << e;
        return e;
    };
    login_ = new ui::DbCheckBox(QStringLiteral("Şifreleme Sistemi Aktif"));
    login_->bind(settings, QStringLiteral("ACILISTA_SIFRELEMEAKTIF"));
    auto* passwords = new QFormLayout;
    passwords->addRow(QStringLiteral("Yönetici Şifresi :"), lineEdit("PWD", true));
    passwords->addRow(QStringLiteral("Şifre Tekrar :"), lineEdit("PWDTEKRAR", true));
    auto* forgotten = new QGroupBox(QStringLiteral("       Olur ya(!) Şifrenizi Unuttunuz!               "));
    auto* recovery = new QFormLayout(forgotten);
    recovery->addRow(QStringLiteral("Sorulmasını İstediğiniz Soru :"), lineEdit("PWDSORU", false));
    ui::DbLineEdit* answer = lineEdit("PWDCEVAP", true);
    answer->setValidator(new core::LowerCaseValidator(answer));
    recovery->addRow(QStringLiteral("Cevap :"), answer);

    navigator_ = new ui::Navigator;
    navigator_->setVisibleButtons({ui::Navigator::Button::Post, ui::Navigator::Button::Cancel});
    ui::bindNavigator(*navigator_, settings);
    navigator_->bindKeys(this);

    auto* main = new QVBoxLayout(this);
    main->addWidget(login_);
    main->addLayout(passwords);
    main->addWidget(forgotten);
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral(" ÇIKIŞ "));

    addEditedSource(ui::editedSource(*settings));
    // The callback captures this screen, so the destructor has to take it back. A field without an
    // edit here is ignored.
    core::setProgramSettingsRefusalFocus([this](const QString& field) {
        if (ui::DbLineEdit* e = edit(field))
            e->setFocus();
    });
}

// Replaces the callback with an empty one; otherwise the rules would keep a pointer to a destroyed
// screen.
Ts_ayar_F::~Ts_ayar_F()
{
    core::setProgramSettingsRefusalFocus({});
}

// Only the four line edits are searched: "PWDSORU" gives the question's edit, while
// "ACILISTA_SIFRELEMEAKTIF" gives null because that field belongs to the check box.
ui::DbLineEdit* Ts_ayar_F::edit(const QString& field) const
{
    for (ui::DbLineEdit* e : edits_)
        if (e->objectName() == field)
            return e;
    return nullptr;
}
