/*
 * Supplies the texts and lookups behind the help on database errors: it finds the outside tools,
 * builds the Turkish messages and instructions, and turns an engine error into an explanation.
 * Nothing here shows a window; strings and lists go back to the caller. readBackupFolder is the
 * one function that opens a database, and its result fits the first argument of
 * backupLocationLines, where no value and an empty value lead to different openings.
 */
#include "maintenance/help/database_help.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "db/database.h"
#include "db/table.h"
#include "core/helpers/maker_contact.h"

namespace maintenance {

// Returns the first candidate that is a regular file, so the copy in Help wins when both exist.
// For /opt/p and TRASKEL.exe it tries /opt/p/Help/TRASKEL.exe, then /opt/p/TRASKEL.exe. isFile()
// also turns down a directory of that name.
QString findOutsideTool(const QString& programFolder, const QString& fileName)
{
    const QDir program(programFolder);
    for (const QString& candidate :
         {program.filePath(QLatin1String(kHelpFolder) + QLatin1Char('/') + fileName), program.filePath(fileName)})
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

QString missingToolText(const QString& programFolder, const QString& fileName, const QString& programTitle)
{
    // filePath() only joins names and does not look at the disk, so this works for a file that is
    // absent. The path named is the first place findOutsideTool tries.
    const QString helpPath = QDir::toNativeSeparators(
        QDir(programFolder).filePath(QLatin1String(kHelpFolder) + QLatin1Char('/') + fileName));
    // Line breaks are written as \r; three in a row leave two blank lines before the advice.
    return helpPath + QStringLiteral(" Dosyası Bulunamadı..") + QStringLiteral("\r\r\r")
        + QStringLiteral("Dilerseniz, VORKANTIS ") + programTitle + QStringLiteral(" programını;")
        + QStringLiteral("\r\r") + QStringLiteral("Denetim Masası > Program Ekle-Kaldır bölümünden Kaldırıp - ")
        + QStringLiteral("\r") + core::makerWebAddress() + QStringLiteral(" > Programlar bölümünden indirip kurabilirsiniz.");
}

QString toolNotStartedText(const QString& toolPath)
{
    return QDir::toNativeSeparators(toolPath) + QStringLiteral(" Dosyası Çalıştırılamadı..");
}

QStringList shortInformationLines()
{
    // Empty strings are the blank lines between paragraphs. The web and mail addresses come from
    // core, so a change there reaches this text too.
    return {
        QStringLiteral("LÜTFEN DİKKAT !"),
        QString(),
        QStringLiteral("Programın yedekleri YIL-AY-GÜN biçiminde adlandırılan klasörlere alınır (örneğin 20240305)."),
        QStringLiteral("Yedekten geri alma yapıldığında, yedeğin alındığı tarihten sonra girilen bilgilerin yeniden "
                       "girilmesi gerekir."),
        QString(),
        QStringLiteral("A- Veritabanı Hatalarında Çözüm Yolu Nedir?"),
        QString(),
        QStringLiteral("1- Adı \"tmp\" ile biten ara (tampon) dosyalarda oluşan hatalar, Program Menülerinden -> "
                       "Hakkında -> Yardım -> Otomatik Hata Düzelt yolu ile giderilir."),
        QStringLiteral("2- Programın Help klasöründeki \"TRASKEL.EXE\" veritabanı onarım programını çalıştırınız."),
        QStringLiteral("3- Hata devam ederse, sorunun olmadığı en son tarihli yedeğinizi geri yükleyiniz. Ayrıntılı "
                       "yardım için ")
            + core::makerWebAddress() + QStringLiteral(" adresindeki çevrimiçi destek panelini kullanabilirsiniz."),
        QStringLiteral("4- Sorun yine de giderilemezse ") + core::makerSupportEmail()
            + QStringLiteral(" adresi ile bizimle irtibata geçiniz."),
        QString(),
        QStringLiteral("B- Veritabanında Hata Neden Kaynaklanır?"),
        QString(),
        QStringLiteral("Elektrik kesintileri veya programın normal olmayan yöntemlerle (anlık) kapatılması "
                       "veritabanında hataya yol açabilir. Bilgisayarınızda kesintisiz güç kaynağı ve bir virüs "
                       "koruma programı kullanmanız önerilir."),
    };
}

// Needs only a folder, not the data modules, so it can be asked when those could not be opened.
// The failure message of the automatic repair uses it as well.
std::optional<QString> readBackupFolder(const QString& dataRoot)
{
    // Opening the database, opening the table and reading the field are all inside the try, so a
    // failure in any of them gives nullopt. An empty string means something else: the table was
    // read and no folder is set.
    try {
        db::Table settings(db::Database::open(dataRoot), QStringLiteral("g_ayar"), QStringLiteral("g_ayar"));
        settings.open();
        // The value is taken into a QString before close(), while the table still stands on its
        // row.
        const QString folder = settings.fieldByName("YEDEKLENECEKDIZIN").asString();
        settings.close();
        return folder;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QStringList backupLocationLines(const std::optional<QString>& backupFolder, const QString& programFolder,
                                const QDate& today)
{
    QStringList lines{QStringLiteral("  PROGRAMA AİT YEDEKLER NEREDE BULUNUYOR?"), QString()};
    // The missing value is tested first, so backupFolder is dereferenced only when it holds one.
    // The hints further down follow whichever of the three openings was chosen.
    if (!backupFolder) {
        lines << QStringLiteral("  Ayar Tablosu Zarar Görmüş Açılamıyor, Dolayısıyla Verilerin Yedeklendiği Yere "
                                "Otomatik Bakılamıyor!");
        lines << QStringLiteral("Verilerin yedeklendiği yeri aşağıdaki ipuçlarını kullanarak bulmayı deneyiniz.");
    } else if (backupFolder->isEmpty()) {
        lines << QStringLiteral("  Yedeklerin bulunduğu yeri aşağıdaki ipuçlarını kullanarak bulmayı deneyiniz.");
    } else {
        lines << QStringLiteral("  Verilerin Yedeklendiği Yer:") << QStringLiteral("  ")
              << QStringLiteral("  ") + QDir::toNativeSeparators(*backupFolder) << QStringLiteral("  ")
              << QStringLiteral("  ")
              << QStringLiteral("  Eğer yukarıda belirtilen klasörün içinde yedek dosyası bulamazsanız aşağıdaki "
                                "ipuçlarından faydalanabilirsiniz.");
    }
    // MM and dd pad with a zero, which the folder names need: 5 March 2024 gives 2024, 03 and 05,
    // so the examples read 202403 and 20240305. With a single M the month search would be 20243
    // and match no March folder. An invalid date would leave all three parts empty.
    const QString year = today.toString(QStringLiteral("yyyy"));
    const QString month = today.toString(QStringLiteral("MM"));
    const QString day = today.toString(QStringLiteral("dd"));
    const QString indent = QStringLiteral("                      ");
    lines << QString()
          << QStringLiteral("İPUCU-1:     Bilgisayarım -> D:\\VORKANTIS_YEDEK klasörünün içinde bulunabilir.")
          << QString()
          << QStringLiteral("İPUCU-2:     Bilgisayarım -> ")
            + QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("BACKUPS")))
            + QStringLiteral("  klasörü içinde bulunabilir.")
          << QString() << QStringLiteral("İPUCU-3:     Yedeklerinizin yerini hala tespit edememişseniz;")
          << indent
            + QStringLiteral("Başlat Menüsü -> Ara-> tıklatarak, bulmak istediğiniz tarihli klasör adını "
                             "yazıp aratınız.")
          << indent + QStringLiteral("Örnek:  ") + year + month + QStringLiteral("        =>     (") + year
            + QStringLiteral(" yılı   ") + month + QStringLiteral(". ayına   ait yedeği arar)")
          << indent + QStringLiteral("Örnek:  ") + year + month + day + QStringLiteral("     =>     (") + year
            + QStringLiteral(" yılı   ") + month + QStringLiteral(". ayı   ") + day
            + QStringLiteral(". gününe   ait yedeği arar)");
    return lines;
}

QStringList pasteInstructionLines(const QString& programFolder)
{
    // The order of the steps matters to the user's data. The program is closed before anything is
    // copied, and the old Data folder is renamed before the pasted one takes its name, because one
    // folder cannot hold two entries called Data.
    const QStringList steps{
        QStringLiteral("YEDEK, NEREYE YAPIŞTIRILIR?"),
        QStringLiteral("  Aşağıdaki işlemleri yapmadan önce;  VORKANTIS programınızı kapatınız."),
        QStringLiteral(
            "  Bulduğunuz YIL-AY-GÜN isimlendirmeli yedek klasörün üzerinde sağ tıklatıp \"Kopyala\" seçilir."),
        QStringLiteral("  Vorkantis Programınızın çalıştığı yer olan"),
        QStringLiteral("  ( Örneğin;    Bilgisayarım -> ") + QDir::toNativeSeparators(programFolder)
            + QStringLiteral(" )"),
        QStringLiteral("  klasör açılır ve klasörün içinde boş bir yerde sağ tıklatıp \"Yapıştır\" seçilir."),
        QStringLiteral("  Klasörü yapıştırdığınız yerde, adı \"Data\" olan klasörün adını değiştirilir."),
        QStringLiteral("  ( Örneğin: \"Data2\",\"Data5\",\"EskiData\" vb. gibi herhangi bir isim belirtilir. ) "),
        QStringLiteral("  biraz önce yapıştırılan YIL-AY-GÜN isimli klasörün adını Data yapılır."),
        QStringLiteral("  (Program, adı Data olan klasörün içindeki bilgileri görüntüler. )"),
        QStringLiteral("  Yedekten Geri Alma İşlemi Tamamlanmıştır."),
        QStringLiteral("  VORKANTIS Programınızı çalıştırabilirsiniz."),
    };
    QStringList lines;
    for (const QString& step : steps) {
        // A blank line goes before each step but the first, so the 12 steps become 23 entries with
        // none blank at either end.
        if (!lines.isEmpty())
            lines << QString();
        lines << step;
    }
    return lines;
}

QString pasteInstructionsFilePath(const QString& programFolder)
{
    // Builds the path only; neither the Help folder nor the file is created here.
    return QDir(programFolder)
        .filePath(QLatin1String(kHelpFolder) + QLatin1Char('/') + QLatin1String(kPasteInstructionsFile));
}

// Looks for the missing-table pattern first, then walks the cases in order and returns the
// explanation of the first phrase found anywhere in the text. "database disk image is malformed",
// for example, contains "malformed" and gets the text about a damaged file.
QString openingErrorExplanation(const QString& errorText)
{
    // Phrases have to be written in lower case, since they are looked up in lower-cased text; one
    // with a capital would never match. The explanation is UTF-8, which is why it is converted
    // with fromUtf8 on return.
    struct Case {
        QStringList phrases;
        const char* explanation;
    };
    // Earlier cases win. A message holding both "malformed" and "cannot open" is explained as
    // damage, not as an access problem, so a new general phrase belongs after the specific ones.
    static const Case cases[] = {
        {{QStringLiteral("şablon veritabanı klasörü bulunamadı")},
         "Programın şablon veritabanı klasörü (freedb) bulunamadı. Bu klasör programla birlikte kurulur ve "
         "program her açılışta tablolarını ondan hazırlar; o olmadan hiçbir tablo açılamaz. Programı yeniden "
         "kurunuz ya da freedb klasörünü programın klasörüne geri koyunuz. Verileriniz DATA klasöründe durur, "
         "kurulum onlara dokunmaz."},
        {{QStringLiteral("malformed"), QStringLiteral("file is not a database"), QStringLiteral("file is encrypted"),
          QStringLiteral("corrupt")},
         "Çalışılan işyerinin veritabanı dosyası hasar görmüş, program bu dosyayı okuyamıyor. Bu genellikle "
         "programın anlık kapatılmasından, elektrik kesintisinden veya disk hatasından kaynaklanır. Aşağıdaki "
         "adımlarla veritabanını onarmayı ya da sağlam son yedeğinizden geri yüklemeyi deneyiniz."},
        {{QStringLiteral("readonly"), QStringLiteral("read-only"), QStringLiteral("read only")},
         "Veritabanı dosyasına yazılamıyor: dosya ya da bulunduğu klasör salt okunur, veya bu kullanıcının yazma "
         "izni yok. Klasörün ve dosyanın yazma iznini açıp programı yeniden başlatınız."},
        {{QStringLiteral("database or disk is full")},
         "Diskte yer kalmadığı için veritabanına yazılamıyor. Diskte yer açıp programı yeniden başlatınız."},
        {{QStringLiteral("database is locked"), QStringLiteral("database table is locked")},
         "Veritabanı başka bir program tarafından kullanılıyor. Diğer programı kapatıp programı yeniden "
         "başlatınız."},
        {{QStringLiteral("unable to open database"), QStringLiteral("disk i/o error"), QStringLiteral("cannot open"),
          QStringLiteral("permission denied")},
         "Veritabanı dosyası açılamadı: dosya ya da klasör bulunamıyor, erişim izni yok veya disk hatası var. "
         "Klasörü ve izinlerini kontrol ediniz; sorun sürerse aşağıdaki adımlarla yedekten geri yükleyiniz."},
    };
    // A table the data folder lacks, named as the table store names it.
    static const QRegularExpression missingTable(QStringLiteral("Table '([^']*)' does not exist in folder"));
    // Runs on the untouched text, because the pattern expects a capital T and the table name
    // should appear as it was reported. "Table 'cari' does not exist in folder" puts cari into the
    // message.
    if (const QRegularExpressionMatch m = missingTable.match(errorText); m.hasMatch())
        return QStringLiteral("Çalışılan işyerinin veri klasöründe \"%1\" tablosu bulunamadı. Tablo dosyası "
                              "silinmiş ya da veri klasörü eksik kopyalanmış olabilir. Aşağıdaki adımlarla "
                              "veritabanını onarmayı ya da sağlam son yedeğinizden geri yüklemeyi deneyiniz.")
            .arg(m.captured(1));
    // QString::toLower does not follow the system locale, so "Disk I/O error" becomes "disk i/o
    // error" on a Turkish desktop too, with a dotted i.
    const QString text = errorText.toLower();
    for (const Case& c : cases)
        for (const QString& phrase : c.phrases)
            if (text.contains(phrase))
                return QString::fromUtf8(c.explanation);
    // An unknown error gives an empty string, which callers must be ready for.
    return {};
}

} // namespace maintenance
