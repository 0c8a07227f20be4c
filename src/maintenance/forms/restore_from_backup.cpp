/*
 * Walks the user through choosing a backup and preparing its restore, one step after another, each
 * of which can end the run with false. The picker gives a folder, the question gets the user's
 * consent, and prepareRestore either hands back a plan or the reason it could not make one. True
 * comes back only after the final notice has been shown, and closing the program is left to the
 * caller.
 */
#include "maintenance/forms/restore_from_backup.h"

#include <QDateTime>
#include <QDir>

#include "maintenance/backup/restore_preparation.h"
#include "maintenance/forms/dir_bul_U.h"
#include "maintenance/help/database_help.h"
#include "ui/destructive_question.h"
#include "ui/messages.h"
#include "ui/start_folder.h"

namespace maintenance {

bool restoreFromPickedBackup(core::TData& data, const QString& programFolder, const QString& dataRoot, QWidget* parent,
                             const std::function<void(Tdir_bul_F&)>& showPicker)
{
    Tdir_bul_F picker(data, parent);
    picker.setHeading(QStringLiteral("Geri Yüklenecek Yedek Klasörünü Seçiniz"));
    picker.startIn(ui::startFolder(readBackupFolder(dataRoot).value_or(QString()), programFolder));
    if (showPicker)
        showPicker(picker);
    else
        picker.exec();
    // A closed picker and a confirmed one without a folder end the same way: nothing has been
    // prepared yet.
    if (!picker.confirmed() || picker.chosenFolder().isEmpty())
        return false;
    const QString shown = QDir::toNativeSeparators(picker.chosenFolder());
    const ui::Message question{
        QStringLiteral("Soru"),
        shown
            + QStringLiteral(" Klasöründeki Yedek Geri Yüklenecek.\r\rProgram Kapatılacak; Tekrar Açıldığında "
                             "Bilgileriniz Bu Yedekteki Haliyle Gelecek.\r\rDevam Etmek İstiyor Musunuz?"),
        ui::Icon::Question, ui::Buttons::YesNo};
    if (ui::askDestructive(question) != ui::Answer::Yes)
        return false;
    const auto prepared = prepareRestore(programFolder, picker.chosenFolder(), QDateTime::currentDateTime());
    // The result holds either a QString, the reason for a refusal, or a RestorePlan. Testing for
    // the text first is what makes the std::get below valid, since it would throw on the other
    // alternative.
    if (const QString* why = std::get_if<QString>(&prepared)) {
        ui::messages().warning(QStringLiteral("Uyarı"), *why);
        return false;
    }
    const RestorePlan& plan = std::get<RestorePlan>(prepared);
    QString ready = QStringLiteral("Yedek Geri Yüklemeye Hazır. Program Şimdi Kapatılacak; Tekrar Açtığınızda Yedekteki "
                                   "Bilgilerle Çalışacaksınız.");
    // The companies paragraph is added only when there is text for it, so the notice gets no empty
    // gap.
    if (const QString companies = restoredCompaniesText(plan); !companies.isEmpty())
        ready += QStringLiteral("\r\r") + companies;
    ui::messages().information(QStringLiteral("Bilgi"),
                               ready + QStringLiteral("\r\rŞu Anki Bilgileriniz ")
                                   + QDir::toNativeSeparators(QDir(programFolder).filePath(plan.oldDataName))
                                   + QStringLiteral(" Klasöründe Saklanacak."));
    return true;
}

} // namespace maintenance
