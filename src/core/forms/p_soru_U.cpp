/*
 * Asks the recovery question from the settings row and, after a right answer, lets the user type a
 * new administrator password twice. The constructor builds the form, tamam() checks the answer and
 * counts failures, and setNewPassword() writes to the same settings table the question came from.
 */
#include "core/forms/p_soru_U.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/settings/program_settings_rules.h"
#include "core/users/lower_case_validator.h"
#include "core/users/users_globals.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/messages.h"
#include "ui/screen.h"

Tp_soru_F::Tp_soru_F(core::TData& data, QWidget* parent) : QDialog(parent), data_(data)
{
    setObjectName(QStringLiteral("p_soru_F"));
    setWindowTitle(ui::programCaption());
    db::Table& settings = data.g_ayar();
    // The question stays blank when the settings table is closed or has no row, so the field is
    // not read without a record.
    question_ =
        new QLabel(settings.isActive() && !settings.isEmpty() ? settings.fieldByName("PWDSORU").asString() : QString());
    answer_ = new QLineEdit;
    answer_->setValidator(new core::LowerCaseValidator(answer_));
    answer_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Soru :"), question_);
    form->addRow(QStringLiteral("Cevap :"), answer_);
    ok_ = new QPushButton(QStringLiteral("&TAMAM"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İ&PTAL"));
    connect(ok_, &QPushButton::clicked, this, &Tp_soru_F::tamam);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    answer_->setFocus();
}

// The counter is raised before it is compared: the third wrong answer takes it from 2 to 3, which
// reaches kAttempts and rejects the dialog after the message. A right answer accepts the dialog
// even if no new password was set, because setNewPassword() reports no result.
void Tp_soru_F::tamam()
{
    if (!core::verifyRecoveryAnswer(data_.g_ayar(), answer_->text())) {
        answer_->clear();
        ui::messages().error(QStringLiteral("Uyarı"), QStringLiteral("Yanlış Cevap"));
        if (++wrongAnswers_ >= kAttempts)
            reject();
        return;
    }
    setNewPassword();
    accept();
}

// Cancelling either prompt or leaving the first one empty ends quietly with the old password kept.
// Two different entries end with a warning, and neither prompt is repeated.
void Tp_soru_F::setNewPassword()
{
    const std::optional<QString> typed =
        ui::messages().input({QStringLiteral("Bilgi"), QStringLiteral("Yeni Yönetici Şifresi :"), QString(), true});
    if (!typed || typed->isEmpty())
        return;
    const std::optional<QString> again =
        ui::messages().input({QStringLiteral("Bilgi"), QStringLiteral("Şifre Tekrar :"), QString(), true});
    if (!again)
        return;
    if (*again != *typed) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Şifre Değeriyle - Şifre Tekrar Değeri Birbirinden Farklı!"));
        return;
    }
    db::Table& settings = data_.g_ayar();
    try {
        settings.edit();
        settings.fieldByName("PWD").setAsString(*typed);
        settings.fieldByName("PWDTEKRAR").setAsString(*typed);
        settings.post(); // the settings rule stores only the hash
    } catch (const db::Abort&) {
        // An abort can come from edit() itself, before the row is being edited, hence the check.
        // Cancelling drops the half-written values. Other exceptions are not caught here and pass
        // to the caller.
        if (settings.isEditing())
            settings.cancel();
        return;
    }
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("Yönetici Şifreniz Değiştirildi."));
}
