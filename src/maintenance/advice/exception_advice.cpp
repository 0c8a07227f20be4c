/*
 * Turns an error's text and class name into message boxes and follow-up actions, then carries them
 * out. adviseException picks one rule and fills an ExceptionAdvice; handleApplicationException
 * shows its boxes, runs an upgrade step if one is named, and closes the main form where asked.
 * What it needs of the running program comes from one shared set of hooks, with defaults for
 * several of them. A static depth counter, also shared, stops errors raised by upgrade steps from
 * being handled without end.
 */
#include "maintenance/advice/exception_advice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "db/errors.h"
#include "db/user_text.h"
#include "core/data/program_folders.h"
#include "core/startup/upgrade_dispatch.h"
#include "maintenance/backup/full_disk.h"
#include "maintenance/help/database_help.h"
#include "ui/open_file.h"

namespace maintenance {

namespace {

// Built on the first call, so the hooks can be installed at any moment of start-up. The setter
// writes through this reference, and the handler reads the same object.
ExceptionHandlerHooks& installedHooks()
{
    static ExceptionHandlerHooks hooks;
    return hooks;
}

// With an Ok button alone, no box here returns a choice that the handler would have to act on.
ui::Message box(const QString& title, const QString& text, ui::Icon icon)
{
    return ui::Message{title, text, icon, ui::Buttons::Ok};
}

const QString kTechnicalProblem = QStringLiteral("TEKNİK BİR SORUN VAR");

QString keyViolationAdvice()
{
    return QStringLiteral("Key violation hatasını gidermek için;\r\rprogramın ana menüsünden Hakkında > Yardım > "
                          "\"Otomatik Hata Düzelt\" yapmalısınız..\r\r Gelecek sorulara ise sırasıyla Evet ve Tamam "
                          "tıklayınız..");
}

QString networkHeading()
{
    return QStringLiteral("Network Initialization Failed.. HATASINI GİDERMEK İÇİN;");
}

// Both the advice box and the advice file are built from this list, so a changed step shows up in
// both.
QStringList networkSteps()
{
    return {
        QStringLiteral("- Öncelikle VORKANTIS programını kapatın.. "),
        QStringLiteral("- Programı çalıştırdığınız, masaüstündeki ikon üzerinde sağ tıklayın.."),
        QStringLiteral("- Alttaki \"Özellikler\" tıklayın.."),
        QStringLiteral("- Yukarıda \"Uyumluluk\" bölümüne tıklayın.."),
        QStringLiteral("- \"Bu Programın Çalışacağı Uyumluluk Modu\" İŞARETLEYİN.."),
        QStringLiteral("- \"Windows XP (Service Pack 3)\" seçiniz.. "),
        QStringLiteral("- Alttaki \"Uygula\" butonuna tıklayın.."),
        QStringLiteral("- Alttaki \"Tamam\" butonuna tıklayın.."),
        QStringLiteral("-  İŞLEM TAMAM.. Programı Sorunsuz Başlatabilirsiniz.. "),
    };
}

QString networkAdvice()
{
    QString text = networkHeading();
    for (const QString& step : networkSteps())
        text += QStringLiteral("\r\r") + step;
    return text;
}

QString engineLockedAdvice()
{
    return QStringLiteral("BDE kullanan başka bir özel program daha çalışıyor. Lütfen diğer programı kapatarak "
                          "VORKANTIS programını tekrar açınız.");
}

QString noDefaultPrinterAdvice()
{
    return QStringLiteral(
        "Aktif olan ve Varsayılan Yazıcı olarak atanmış bir yazıcı bulunamadı.\r\rVarsayılan Yazıcınızı Ayarlamak "
        "İçin;\r\r - Başlat menüsünden > Denetim Masası nı açınız..\r\r - Yazıcı ve Fakslar bölümünü açınız..\r\r - "
        "Aktif durumdaki yazıcınız üzerine sağ tıklayıp \"Varsayılan yazıcı olarak ata\" seçiniz..\r\r ( Eğer aktif "
        "bir yazıcı mevcut değilse, öncelikle yazıcınızın kurulum işlemini yapmalısınız.. ) \r\r( Yazıcınız yoksa; "
        "yazıcı ekle diyerek IBP PROPRINTER kurabilirsiniz.)");
}

QString specialCharacterAdvice()
{
    return QStringLiteral(
        "Programda kayıt formlarında bilgi girerken (Cari Kart Kaydında veya Stok Kart Kaydında vb.)\r\r Çift tırnak "
        "(“) yada Tırnak işareti (‘) gibi özel karakterler kullanılırsa bu tip hatalar gelmektedir.\r\rProgramın "
        "sağlıklı çalışması için tırnak işaretlerinin KULLANILMAMASI gerekir.  ");
}

// The table store's form of a key violation: SQLite's unique or primary key constraint failure,
// with or without the statement it names.
bool isStoreKeyViolation(const QString& lower)
{
    // The pattern is in lower case because the caller passes lowered text, and it is anchored at
    // both ends so that the constraint failure must be the whole message. The dot option lets the
    // statement in brackets span several lines.
    static const QRegularExpression pattern(
        QStringLiteral("^sqlite: (unique|primary key) constraint failed: [^\\s]+( \\(in: .*\\))?$"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(lower).hasMatch();
}

// The table store's locking errors: another program holds the database longer than the store waits.
bool isStoreLocked(const QString& lower)
{
    return lower.contains(QLatin1String("database is locked"))
        || lower.contains(QLatin1String("database table is locked"));
}

// The comparison is case-sensitive, so the parts must be written in lower case to be found in
// lowered text.
bool containsAny(const QString& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        if (text.contains(QLatin1String(part)))
            return true;
    return false;
}

// Translates an upgrade row into the advice's fields and performs nothing itself. The row's own
// notices go in first, so the restart notice added in the switch comes after noticeAfter.
void missingFieldActions(const core::UpgradeDispatchRow& row, ExceptionAdvice& advice)
{
    advice.step = row.step;
    // For a row that closes everything the name stays empty, and the handler then skips
    // deactivating a single data set.
    if (!row.closesEverything)
        advice.inactiveDataSet = row.dataSet;
    if (row.noticeBefore)
        advice.before.push_back(*row.noticeBefore);
    if (row.noticeAfter)
        advice.after.push_back(*row.noticeAfter);
    switch (row.step) {
    case UpgradeStep::FTmp307:
    case UpgradeStep::Fatura307:
        advice.after.push_back(box(QStringLiteral("Programı Kapatıp - Tekrar Açınız"),
                                   QStringLiteral("KDV Oranları Alanları Güncellendi.\r\rGüncellemeye devam etmek için "
                                                  "PROGRAMI KAPATIP - TEKRAR AÇINIZ."),
                                   ui::Icon::Information));
        // These flags are acted on after the step has succeeded and its closing notices have been
        // shown; a step that throws leaves the program open unless handling its error closes it.
        advice.closeWithoutQuestion = advice.closeMainForm = true;
        break;
    case UpgradeStep::EIslemler1_309: advice.closeWithoutQuestion = advice.closeMainForm = true; break;
    default: break;
    }
}

int& handlerDepth()
{
    static int depth = 0;
    return depth;
}

// Counts one running call of the handler for as long as it lives. Lowering the count in the
// destructor covers the early returns as well as exceptions; a missed decrement would leave later
// errors with the error box alone.
struct DepthGuard {
    DepthGuard() { ++handlerDepth(); }
    ~DepthGuard() { --handlerDepth(); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

QString programFolder(const ExceptionHandlerHooks& hooks)
{
    return hooks.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : hooks.programFolder;
}

bool openWithDesktop(const ExceptionHandlerHooks& hooks, const QString& path)
{
    if (hooks.openFile)
        return hooks.openFile(path);
    return ui::openWithDesktop(path);
}

// An installed hook replaces the search completely. Otherwise the window is found by its object
// name, so renaming that object would make this do nothing. QWidget::close sends a close event,
// which the window may refuse.
void closeMainForm(const ExceptionHandlerHooks& hooks)
{
    if (hooks.closeMainForm) {
        hooks.closeMainForm();
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("menu_F"))
            widget->close();
}

// The advice file is a help for the user only: every failure here is ignored.
void writeNetworkAdviceFile(const ExceptionHandlerHooks& hooks)
{
    const QString path = networkAdviceFilePath(programFolder(hooks));
    // Opening a file for writing does not create its folder, so the Help folder has to be made
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    file.write(networkAdviceFileLines().join(QLatin1Char('\n')).toUtf8());
    // Closing flushes the text to disk before another program is asked to open the file.
    file.close();
    openWithDesktop(hooks, path);
}

} // namespace

ui::Message standardErrorBox(const QString& message)
{
    // The table store's English messages are told in Turkish, with what to check; a disk failure
    // on the data's full disk is told as a full disk (the engine may call it an input/output
    // error), with what to free.
    QString text = db::userText(message);
    if (reasonSaysDiskFailure(message)) {
        const QString dataRoot = core::programFolders().data_klasoru;
        // Without a data folder there is no place to read the backup folder from, so an empty name
        // is passed on.
        const QString backups = dataRoot.isEmpty() ? QString() : readBackupFolder(dataRoot).value_or(QString());
        if (const std::optional<QString> full = fullDiskWorkText(dataRoot, backups, message))
            text = *full;
    }
    // Compares character codes: a text ending in a letter or digit gets a full stop, while one
    // ending in "." or "!" is left as it is. The empty test must come first, since back() needs at
    // least one character.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return box(core::program_adi, text, ui::Icon::Error);
}

// The rules are tried from top to bottom and the first match wins, so a new test must be placed
// with the earlier ones in mind. Except for a silent abort the standard box is filled in before
// any rule is tried, so an unknown message still gets it with rule None.
ExceptionAdvice adviseException(const QString& message, const QString& className)
{
    ExceptionAdvice advice;
    if (className == QLatin1String("db::Abort")) {
        advice.rule = AdviceRule::Silent;
        return advice;
    }
    advice.errorBox = standardErrorBox(message);
    // QString::toLower does not depend on the system's locale, so "I" becomes "i" on a Turkish
    // system too and the literals below still match. The upgrade row is looked up with the message
    // as it came.
    const QString m = message.toLower();

    // The old engine's text must match in full, including its full stop; a longer message that
    // merely contains it goes on to the next rules.
    if (m == QLatin1String("key violation.") || isStoreKeyViolation(m)) {
        advice.rule = AdviceRule::KeyViolation;
        advice.before.push_back(box(QStringLiteral("Bilgi"), keyViolationAdvice(), ui::Icon::Information));
    } else if (m.contains(QLatin1String("network initialization failed"))) {
        advice.rule = AdviceRule::NetworkInitialization;
        advice.before.push_back(box(QStringLiteral("HATA"), m, ui::Icon::Warning));
        advice.before.push_back(
            box(QStringLiteral("AŞAĞIDAKİ İŞLEMLERİ YAPINIZ.."), networkAdvice(), ui::Icon::Warning));
        advice.writeNetworkAdviceFile = true;
        advice.closeMainForm = true;
    } else if (m.contains(QLatin1String("bde is currently running")) || isStoreLocked(m)) {
        advice.rule = AdviceRule::EngineLocked;
        advice.before.push_back(box(kTechnicalProblem, engineLockedAdvice(), ui::Icon::Warning));
        advice.closeMainForm = true;
    } else if (m.contains(QLatin1String("no default printer currently selected"))
               || m.contains(QStringLiteral("varsayılan bir yazıcı tanımlı değil"))) {
        advice.rule = AdviceRule::NoDefaultPrinter;
        advice.before.push_back(
            box(QStringLiteral("VARSAYILAN YAZICI SEÇİLMEMİŞ"), noDefaultPrinterAdvice(), ui::Icon::Warning));
    } else if (containsAny(m,
                           {"filter expression incorrectly", "arithmetic in filter expressions not supported",
                            "unterminated string constant"})) {
        advice.rule = AdviceRule::SpecialCharacter;
        advice.before.push_back(
            box(QStringLiteral("ÖZEL KARAKTER HATASI"), specialCharacterAdvice(), ui::Icon::Warning));
    } else if (const core::UpgradeDispatchRow* row = core::matchUpgradeRow(message)) {
        // A row without a field takes its step alone: no notices, no data set to deactivate and no
        // closing.
        if (row->field.isEmpty()) {
            advice.rule = AdviceRule::GroupNameIndex;
            advice.step = row->step; // shows its own notice
        } else {
            advice.rule = AdviceRule::MissingField;
            missingFieldActions(*row, advice);
        }
    }
    return advice;
}

// Replaces the whole set, so a hook left empty in the new one falls back to its default even if it
// was set before. References handed out by exceptionHandlerHooks see the new values.
void setExceptionHandlerHooks(ExceptionHandlerHooks hooks)
{
    installedHooks() = std::move(hooks);
}

const ExceptionHandlerHooks& exceptionHandlerHooks()
{
    return installedHooks();
}

void handleApplicationException(const QString& message, const QString& className)
{
    // Must be alive before anything else happens, because the depth test below counts this call as
    // well: the first error runs at depth 1, an error from its step at 2, and one from that step
    // at 3, where handling ends after the error box.
    const DepthGuard depth;
    ExceptionAdvice advice = adviseException(message, className);
    if (advice.rule == AdviceRule::Silent)
        return;
    ui::Messages& boxes = ui::messages();
    if (advice.errorBox)
        boxes.show(*advice.errorBox);
    // An error of a step is handled once more; an error while handling that one is only shown.
    if (handlerDepth() > 2)
        return;

    const ExceptionHandlerHooks& hooks = installedHooks();
    std::optional<UpgradeFolders> folders;
    if (advice.step) {
        // Folders are fetched before the advice boxes are shown, so without them the user sees the
        // error box but no notice of an upgrade that will not run. Rules without a step do not
        // need folders.
        folders = hooks.folders ? hooks.folders() : std::nullopt;
        if (!folders)
            return; // no data folder is open: nothing to upgrade
    }
    for (const ui::Message& message : advice.before)
        boxes.show(message);
    if (advice.writeNetworkAdviceFile)
        writeNetworkAdviceFile(hooks);
    if (advice.step) {
        // Done before the step starts, and skipped when the advice names no data set or the
        // program gave no hook for it.
        if (!advice.inactiveDataSet.isEmpty() && hooks.deactivateDataSet)
            hooks.deactivateDataSet(advice.inactiveDataSet);
        try {
            if (hooks.runStep)
                hooks.runStep(*advice.step, *folders);
            else
                runUpgradeStep(*advice.step, *folders);
        } catch (const db::Abort&) {
            // An abort inside the step ends the handling quietly: no closing notices, no flag and
            // no closing of the main form.
            return;
        } catch (const std::exception& error) {
            // Called while this call's guard is still alive, which is what raises the depth. The
            // nested call does its own showing and closing, so this one returns without its
            // remaining actions.
            handleApplicationException(error);
            return;
        }
    }
    // Reached when the advice has no step or its step ended without an exception, so a notice of
    // success cannot follow a failure.
    for (const ui::Message& message : advice.after)
        boxes.show(message);
    // Must come before the closing below, because the form's close handler reads the flag. The
    // network and locked-engine rules close the form without setting it.
    if (advice.closeWithoutQuestion)
        platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
    if (advice.closeMainForm)
        closeMainForm(hooks);
}

void closeProgramMainForm()
{
    closeMainForm(installedHooks());
}

// The cast also catches classes derived from db::Abort, which the comparison by name in
// adviseException would not recognise. Other errors go on as text and class name.
void handleApplicationException(const std::exception& error)
{
    if (dynamic_cast<const db::Abort*>(&error))
        return;
    handleApplicationException(QString::fromUtf8(error.what()), exceptionClassName(error));
}

QString exceptionClassName(const std::exception& error)
{
    // std::exception is polymorphic, so typeid on the reference names the class actually thrown
    // and not the base.
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is returned, so the result is not left empty.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

QString networkAdviceFilePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Help/Network_Initialization_COZUMU.txt"));
}

// An empty line stands before the heading and before each step, and two close the text: with nine
// steps that makes 22 lines. They carry no line ends; the writer joins them.
QStringList networkAdviceFileLines()
{
    QStringList lines{QString(), networkHeading()};
    for (const QString& step : networkSteps())
        lines << QString() << step;
    lines << QString() << QString();
    return lines;
}

} // namespace maintenance
