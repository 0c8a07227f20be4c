/*
 * Shows what went wrong when the database could not be opened and leads the user through repair,
 * restore and contact, in that order; with setRestoreMode it serves as a plain restore guide.
 * Either way out that works on the files closes the tables, marks the exit as approved, closes the
 * main form and ends with Accepted. Any other end means that the program goes on, and
 * showRestoreGuide uses this to decide whether the tables are opened again. What the form needs
 * from the program comes as optional functions in environment_, each tested before it is called.
 */
#include "maintenance/forms/hata_cozumu_U.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/Menu_U.h"
#include "maintenance/advice/exception_advice.h"
#include "maintenance/backup/full_disk.h"
#include "maintenance/help/database_help.h"
#include "maintenance/help/outside_launcher.h"
#include "core/helpers/maker_contact.h"

namespace {

// "||" in a caption is the line break of the multi-line buttons.
QString caption(const QString& text)
{
    QString c = text;
    // "A|| ||B" becomes three lines, the middle one holding just a space, which sets the hint in
    // brackets apart from the button's name.
    c.replace(QLatin1String("||"), QLatin1String("\n"));
    return c;
}

QLabel* label(const QString& text, const char* name = nullptr)
{
    // The texts of this form carry "\r" and "\r\n" as line breaks, so each goes through
    // ui::messageText before the label gets it.
    auto* l = new QLabel(ui::messageText(text));
    l->setWordWrap(true);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* button(const QString& text, const char* name)
{
    auto* b = new QPushButton(caption(text));
    b->setObjectName(QLatin1String(name));
    // Some of these buttons end the program, so none may be pressed by Enter just because it has
    // the focus.
    b->setAutoDefault(false);
    return b;
}

QFrame* panel(const char* name)
{
    auto* p = new QFrame;
    p->setObjectName(QLatin1String(name));
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

QPlainTextEdit* helpBox(const char* name, QWidget* parent)
{
    // The box is made inside the overlay and not put in a layout, so the constructor gives it its
    // place by hand. It starts hidden and showHelpText brings it up.
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; font-weight: bold; }"));
    box->hide();
    return box;
}

} // namespace

// Builds the three numbered steps from top to bottom, then the help overlay above them, then the
// connections. Parts that a later call changes or hides are kept in members; the rest are local
// and belong to their parent widget. The parameter has been moved from, so the body must read
// environment_.
Thata_cozumu_F::Thata_cozumu_F(maintenance::HelpFormEnvironment environment, QWidget* parent)
    : ui::Screen(parent), environment_(std::move(environment))
{
    setObjectName(QStringLiteral("hata_cozumu_F"));
    auto* root = new QHBoxLayout(this);
    auto* column = new QVBoxLayout;
    root->addLayout(column, 1);

    auto* titlePanel = panel("Panel_form_basligi");
    title_ = label(QStringLiteral("VERİTABANINIZ AÇILIRKEN HATA OLUŞTU"), "RxLabel_form_basligi");
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; font-weight: bold; }"));
    (new QVBoxLayout(titlePanel))->addWidget(title_);
    column->addWidget(titlePanel);

    errorHeading_ = panel("Panel_baslik");
    (new QVBoxLayout(errorHeading_))->addWidget(label(QStringLiteral("Veritabanınız Açılırken Hata Oluştu !")));
    column->addWidget(errorHeading_);
    errorPanel_ = panel("Panel_1");
    // A general cause that stands here until setErrorText replaces it.
    errorLabel_ = label(QStringLiteral("Muhtemel Hata Nedeni: \r\nProgramınızın anlık (normal olmayan yöntemlerle) "
                                       "kapatılması veya anlık elektrik kesintisi vs. olabilir."),
                        "Label_hata_msg_eng");
    // Lets the user mark the error text and copy it into a message to support.
    errorLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(errorPanel_))->addWidget(errorLabel_);
    column->addWidget(errorPanel_);

    stepsHeader_ = panel("Panel_sira");
    auto* steps = new QVBoxLayout(stepsHeader_);
    steps->addWidget(label(QStringLiteral("Oluşan hatayı düzeltmek için, lütfen sırasıyla aşağıdaki adımları  "
                                          "uygulayınız.")));
    steps->addWidget(label(QStringLiteral("Genel Hata Nedeni: Programın anlık (normal olmayan yöntemlerle) "
                                          "kapatılması, anlık elektrik kesintisi, eksik güncelleme, virüs bulaşması "
                                          "vs. olabilir.")));
    column->addWidget(stepsHeader_);

    repairPanel_ = panel("Panel_DBONAR");
    auto* repair = new QGridLayout(repairPanel_);
    repair->addWidget(label(QStringLiteral("1-")), 0, 0);
    repair->addWidget(label(QStringLiteral("Programınız, oluşan bu hatayı çok büyük olasılıkla onarabileceğiniz "
                                           "\"TRASKEL Veritabanı Onarım\" ünitesi barındırmaktadır.")),
                      0, 1);
    auto* repairButton =
        button(QStringLiteral("TRASKEL Veritabanı Onarım Programı|| ||( çalıştırmak için tıklayın )"), "Button_dbonar");
    repair->addWidget(repairButton, 1, 1);
    repair->addWidget(label(QStringLiteral("( Onarımdan işleminden sonra, onarım programını kapatarak, Vorkantis "
                                           "programınızı tekrar çalıştırınız..      Hata yine varsa, aşağıdaki adıma "
                                           "geçiniz.  )")),
                      2, 1);
    repair->setColumnStretch(1, 1);
    column->addWidget(repairPanel_);

    // Stays a local variable because it is the one step that is shown in both modes; the panels of
    // the other steps are members so that setRestoreMode can hide them.
    auto* backupPanel = panel("Panel_2");
    auto* backup = new QGridLayout(backupPanel);
    // Kept in a member because a lone "2-" would make no sense once the other steps are hidden.
    numberTwo_ = label(QStringLiteral("2-"), "Label_numara2");
    backup->addWidget(numberTwo_, 0, 0);
    backup->addWidget(label(QStringLiteral("Programınızda \"Otomatik Yedekleme Sistemi\" ünitesi bulunmaktadır. "
                                           "Belirlediğiniz zaman aralığında, belirttiğiniz yere, \r\nYıl-Ay-Gün "
                                           "formatında yedek alınıyorsa sağlıklı çalışan son yedeğinizden bilgileri "
                                           "geri yükleme yapabilirsiniz.")),
                      0, 1, 1, 4);
    backup->addWidget(label(QStringLiteral("( \"Yedekten Bilgi Alımı\" sonucunda hata mesajı almışsanız, bir önceki "
                                           "tarihli yedeğinizi almayı deneyiniz. )")),
                      1, 1, 1, 4);
    auto* restoreButton = button(QStringLiteral("YEDEKTEN GERİ YÜKLEME PROGRAMI|| ||( çalıştırmak için tıklayın )"),
                                 "Button_yedekten_al");
    auto* whereButton = button(QStringLiteral("Yedeklerim Nerede Bulunur?"), "Button_yedeklerim_nerede");
    auto* pasteButton = button(QStringLiteral("Yedek Nereye Yapıştırılır?"), "Button_yedek_nereye");
    auto* shortButton = button(QStringLiteral("Kısa Bir Bilgilendirme.."), "Button_kisa_bilgi");
    backup->addWidget(restoreButton, 2, 1);
    backup->addWidget(whereButton, 2, 2);
    backup->addWidget(pasteButton, 2, 3);
    backup->addWidget(shortButton, 2, 4);
    column->addWidget(backupPanel);

    contactPanel_ = panel("Panel_3");
    auto* contact = new QGridLayout(contactPanel_);
    contact->addWidget(label(QStringLiteral("3-")), 0, 0);
    contact->addWidget(label(QStringLiteral("Sorun devam ediyorsa, yukarıdaki hata mesajının resmini çekip  ")
                             + core::makerSupportEmail() + QStringLiteral(" mail adresine gönderebilirsiniz.")),
                       0, 1);
    auto* contactButton = button(QStringLiteral("VORKANTIS - İrtibat"), "Button_irtibat");
    contact->addWidget(contactButton, 1, 1);
    contact->setColumnStretch(1, 1);
    column->addWidget(contactPanel_);
    column->addStretch(1);

    auto* right = new QVBoxLayout;
    auto* exitButton = button(QStringLiteral(" ÇIKIŞ "), "BitBtn_cikis");
    exitButton->setToolTip(QStringLiteral("Formu Kapat..          (Esc)"));
    right->addWidget(exitButton);
    right->addStretch(1);
    root->addLayout(right);

    // A child of the form outside its layout, so it can lie over the steps without moving them.
    overlay_ = new QFrame(this);
    overlay_->setObjectName(QStringLiteral("Panel_yardim"));
    overlay_->setFrameShape(QFrame::Box);
    // Without a filled background the panels underneath would show through around the text.
    overlay_->setAutoFillBackground(true);
    overlay_->hide();
    shortInformation_ = helpBox("Memo_kisa_bilgi", overlay_);
    // This text is fixed and set once. The other two depend on the program folder, the backup
    // folder or the date, so they are filled each time they are shown.
    shortInformation_->setPlainText(maintenance::shortInformationLines().join(QLatin1Char('\n')));
    backupLocation_ = helpBox("Memo_yedek_yeri", overlay_);
    pasteInstructions_ = helpBox("Memo_yapistir", overlay_);
    auto* okButton = new QPushButton(QStringLiteral("&TAMAM"), overlay_);
    okButton->setObjectName(QStringLiteral("Button_tamam"));
    okButton->setAutoDefault(false);

    resize(900, 680);
    // With the form at 900 by 680 the overlay ends at 865 by 651 and so lies inside it. The text
    // boxes end at 586 (16 + 570), above the button at 596; the button's middle, 370 + 60 = 430,
    // is the middle of the overlay's 860.
    overlay_->setGeometry(5, 11, 860, 640);
    // The three boxes share one place, so only one of them may be visible at a time; showHelpText
    // sees to that.
    for (QPlainTextEdit* box : {shortInformation_, backupLocation_, pasteInstructions_})
        box->setGeometry(15, 16, 830, 570);
    okButton->setGeometry(370, 596, 120, 32);

    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
    connect(repairButton, &QPushButton::clicked, this, [this] { runRepairTool(); });
    connect(restoreButton, &QPushButton::clicked, this, [this] { runRestoreTool(); });
    connect(shortButton, &QPushButton::clicked, this, [this] { showShortInformation(); });
    connect(whereButton, &QPushButton::clicked, this, [this] { showBackupLocation(); });
    connect(pasteButton, &QPushButton::clicked, this, [this] { showPasteInstructions(); });
    connect(contactButton, &QPushButton::clicked, this, [this] { openContact(); });
    connect(okButton, &QPushButton::clicked, this, [this] { hideHelpText(); });
}

Thata_cozumu_F::~Thata_cozumu_F() = default;

void Thata_cozumu_F::setError(const QString& message, const QString& className)
{
    // Message and class become one text with a blank line between them, and setErrorText looks for
    // the cause in the whole of it.
    setErrorText(QStringLiteral("Hata Mesajı : ") + message + QStringLiteral("\r\rHata Sınıfı : ") + className);
}

void Thata_cozumu_F::setErrorText(const QString& text)
{
    // A full disk first: any opening error on a disk with next to no room is that, and its cure
    // is room, not a repair or a restore.
    const std::optional<QString> full = maintenance::fullDiskStartText(
        environment_.dataRoot, maintenance::readBackupFolder(environment_.dataRoot).value_or(QString()), text);
    // With no full disk found, the explanation is looked up from the error text itself.
    const QString explanation = full ? *full : maintenance::openingErrorExplanation(text);
    // The original text is kept below the explanation, after a blank line, so support can still
    // see it. With no explanation it stands alone.
    errorLabel_->setText(ui::messageText(explanation.isEmpty() ? text : explanation + QStringLiteral("\r\r") + text));
}

void Thata_cozumu_F::setRestoreMode()
{
    // Meant to be called before the form is shown. What remains is the new title, the restore step
    // and the exit button.
    title_->setText(QStringLiteral("BİLGİLERİN YEDEKTEN GERİ ALINMASI"));
    // The cast gives the list a single element type, which the loop needs to deduce it.
    for (QWidget* part :
         {errorHeading_, errorPanel_, stepsHeader_, repairPanel_, contactPanel_, static_cast<QWidget*>(numberTwo_)})
        part->hide();
}

QString Thata_cozumu_F::programFolder() const
{
    // An empty folder in the environment means the folder of the running program.
    return environment_.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : environment_.programFolder;
}

void Thata_cozumu_F::runRepairTool()
{
    launchTool(QString::fromLatin1(maintenance::kRepairToolFile));
}

void Thata_cozumu_F::runRestoreTool()
{
    const QString tool = QString::fromLatin1(maintenance::kRestoreToolFile);
    // A restore tool found in the program folder goes first. The built-in restore takes over only
    // when the tool is missing and the function is given; with neither, launchTool below shows the
    // warning about the missing tool.
    if (maintenance::findOutsideTool(programFolder(), tool).isEmpty() && environment_.restoreFromBackup) {
        // False means that no restore was made ready: nothing has been closed by this method yet
        // and the form stays open for another try.
        if (!environment_.restoreFromBackup(this))
            return;
        if (environment_.closeAllTables)
            environment_.closeAllTables();
        // Set before the main form is closed, so that the closing does not stop at the exit
        // question. showRestoreGuide reads the same flag afterwards.
        platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
        if (environment_.closeMainForm)
            environment_.closeMainForm();
        else
            maintenance::closeProgramMainForm();
        // Accepted tells showRestoreGuide that the program is ending and the tables must stay
        // closed.
        done(QDialog::Accepted);
        return;
    }
    launchTool(tool);
}

// The tool works on the table files, so every table is closed first; once it runs, the program
// ends without the exit question. A tool that is missing or does not start leaves the form open.
void Thata_cozumu_F::launchTool(const QString& fileName)
{
    const QString folder = programFolder();
    const QString tool = maintenance::findOutsideTool(folder, fileName);
    if (tool.isEmpty()) {
        ui::messages().warning(QStringLiteral("Hata"),
                               maintenance::missingToolText(folder, fileName, Tmenu_F::programTitle()));
        return;
    }
    // Done only after the tool has been found, so a missing tool does not cost the user the open
    // tables.
    if (environment_.closeAllTables)
        environment_.closeAllTables();
    // The stand-by launcher is a local object that the reference below may point to, so it has to
    // live until the start has been tried.
    maintenance::DesktopLauncher desktop;
    maintenance::OutsideLauncher& launcher = environment_.launcher ? *environment_.launcher : desktop;
    // When the start fails the tables are closed already but the exit flag is not set. The form
    // stays, and under showRestoreGuide the tables are opened again once it is closed.
    if (!launcher.startDetached(tool, {}, folder)) {
        ui::messages().warning(QStringLiteral("Hata"), maintenance::toolNotStartedText(tool));
        return;
    }
    platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
    if (environment_.closeMainForm)
        environment_.closeMainForm();
    else
        maintenance::closeProgramMainForm();
    done(QDialog::Accepted);
}

void Thata_cozumu_F::showHelpText(QPlainTextEdit* box)
{
    // The others are hidden first, as the boxes lie on the same spot and the last one shown may
    // still be up.
    for (QPlainTextEdit* other : {shortInformation_, backupLocation_, pasteInstructions_})
        if (other != box)
            other->hide();
    overlay_->move(5, 11);
    overlay_->show();
    // Lifts the overlay above the step panels, which are its siblings in the form.
    overlay_->raise();
    box->move(15, 16);
    box->show();
}

void Thata_cozumu_F::showShortInformation()
{
    showHelpText(shortInformation_);
}

void Thata_cozumu_F::showBackupLocation()
{
    // Tables are closed both before and after the backup folder is read, so the form goes on with
    // closed tables whatever the read has opened.
    if (environment_.closeAllTables)
        environment_.closeAllTables();
    // May come back without a value. It is passed on as it is, so that the text can tell a folder
    // that was not read from one that was.
    const std::optional<QString> folder = maintenance::readBackupFolder(environment_.dataRoot);
    if (environment_.closeAllTables)
        environment_.closeAllTables();
    // The environment may supply the date; without it the computer's date is used in the text.
    const QDate today = environment_.today ? environment_.today() : QDate::currentDate();
    backupLocation_->setPlainText(
        ui::messageText(maintenance::backupLocationLines(folder, programFolder(), today).join(QLatin1Char('\n'))));
    showHelpText(backupLocation_);
}

// The instructions are also saved as a text file and opened; failures there are ignored, the text
// is on the screen anyway.
void Thata_cozumu_F::showPasteInstructions()
{
    const QStringList lines = maintenance::pasteInstructionLines(programFolder());
    pasteInstructions_->setPlainText(lines.join(QLatin1Char('\n')));
    showHelpText(pasteInstructions_);

    const QString path = maintenance::pasteInstructionsFilePath(programFolder());
    // The folder of the file may not exist yet, and opening a file for writing does not create
    // folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate replaces the text of an earlier run instead of leaving its tail behind. In Text
    // mode the line ends are written in the form of the platform, "\r\n" on Windows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    // Closed before it is opened for the user, so the whole text is on the disk and the viewer
    // does not meet a file still held for writing.
    file.close();
    maintenance::DesktopLauncher desktop;
    (environment_.launcher ? *environment_.launcher : desktop).openDocument(path);
}

void Thata_cozumu_F::openContact()
{
    // The program's own contact screen is preferred; without it the web and mail addresses are
    // shown in a plain message.
    if (environment_.openAbout) {
        environment_.openAbout();
        return;
    }
    ui::messages().information(Tmenu_F::programTitle(),
                               core::makerWebAddress() + QLatin1Char('\r') + core::makerSupportEmail());
}

void Thata_cozumu_F::hideHelpText()
{
    // Hiding the overlay takes the box inside it out of sight too. The box keeps its own visible
    // state until showHelpText chooses the next one.
    overlay_->hide();
}

namespace maintenance {

void showDatabaseErrorHelp(const QString& message, const QString& className, const HelpFormEnvironment& environment)
{
    // The tables are closed before the form comes up, since its steps work on the table files, and
    // they are not opened again here.
    if (environment.closeAllTables)
        environment.closeAllTables();
    Thata_cozumu_F form(environment);
    form.setError(message, className);
    form.exec();
}

void showRestoreGuide(const HelpFormEnvironment& environment, QWidget* parent)
{
    // Asked for before the form exists, because the form itself may close the tables, for example
    // when the user only looks up where the backups are. The function it returns is kept until the
    // form has ended.
    const std::function<void()> reopen = environment.keepOpenTables ? environment.keepOpenTables() : nullptr;
    int result = QDialog::Rejected;
    {
        // The inner block destroys the form before the tables are opened again, so no part of it
        // is alive at that point.
        Thata_cozumu_F form(environment, parent);
        form.setRestoreMode();
        result = form.exec();
    }
    // Accepted: a restore is ready or a tool runs, and the program is closing on closed tables.
    if (result != QDialog::Accepted && !platform::appState().flag(core::programdan_cikis_onaylandi) && reopen)
        reopen();
}

// The same as showDatabaseErrorHelp for a caller that has one finished text instead of a message
// and a class; the text goes to setErrorText without the two headings.
void showDatabaseErrorHelpText(const QString& text, const HelpFormEnvironment& environment, QWidget* parent)
{
    if (environment.closeAllTables)
        environment.closeAllTables();
    Thata_cozumu_F form(environment, parent);
    form.setErrorText(text);
    form.exec();
}

} // namespace maintenance
