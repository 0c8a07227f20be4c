/*
 * Rewords the table store's English errors as Turkish advice by matching their wording. A message
 * is first split into a dataset name and a core. A core marked as SQLite's goes to the SQLite
 * reasons; any other is tried against the table of known wordings, then against the list that
 * shares one general text. At each stage the first match wins. An empty result means that the
 * message is not the store's, and both public functions rest on that sign.
 */
#include "db/user_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {

// Similar advice is written out again in the damaged-file text of sqliteText and in several kKnown
// entries, so a renamed menu has to be changed there too.
const QString kRepair =
    QStringLiteral("Sorun sürerse programın ana menüsünden Hakkında > Yardım > \"Otomatik Hata Düzelt\" yapınız.");

struct Parsed {
    QString dataSet; // the dataset that raised it, empty when none is named
    QString core;    // the message without the dataset's name and the statement
};

// "<dataset>: <message>" as the datasets word it, any number of times ("stok: SQLite: …" keeps
// "stok"); the statement SQLite failed on (" (in: …)") is left off.
Parsed parse(const QString& message)
{
    // The name must be plain ASCII without blanks and be followed by a colon and a blank, so a
    // sentence with a colon further on keeps its beginning.
    static const QRegularExpression prefix(QStringLiteral("^([A-Za-z][A-Za-z0-9_]*): "));
    // The dot also matches line breaks here, so a statement written over several lines is removed
    // whole.
    static const QRegularExpression statement(QStringLiteral(" \\(in: .*\\)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    Parsed p;
    // Blanks at the ends would keep the two anchored patterns from matching.
    p.core = message.trimmed();
    for (;;) {
        const QRegularExpressionMatch m = prefix.match(p.core);
        // "SQLite: " fits the prefix pattern as well, but it has to stay in the core because
        // storeText chooses the SQLite branch by it.
        if (!m.hasMatch() || m.captured(1) == QLatin1String("SQLite"))
            break;
        // The outermost name wins: "kasa: stok: Record not found" gives the dataset "kasa" and the
        // core "Record not found".
        if (p.dataSet.isEmpty())
            p.dataSet = m.captured(1);
        p.core = p.core.mid(m.capturedLength());
    }
    p.core.remove(statement);
    return p;
}

QString inTable(const QString& dataSet)
{
    // An empty result lets the %1 of the calling sentence vanish together with its leading blank,
    // so the sentence still reads well without a name.
    return dataSet.isEmpty() ? QString() : QStringLiteral(" (tablo: %1)").arg(dataSet);
}

// SQLite's own reason, without "SQLite: ".
QString sqliteText(const QString& reason, const QString& dataSet)
{
    // The lower-case copy serves the plain substring tests; the patterns run on the untouched
    // reason, so table and field names are shown in their own letter case.
    const QString r = reason.toLower();
    // "UNIQUE constraint failed: stok.kod" captures "UNIQUE" and "stok.kod"; without the detail
    // the second capture is empty.
    static const QRegularExpression constraint(
        QStringLiteral("^(unique|primary key|not null|check|foreign key) constraint failed(?:: (.*))?$"),
        QRegularExpression::CaseInsensitiveOption);
    // This comes before the substring tests, so a column name that happens to contain a word such
    // as "readonly" cannot lead to the wrong advice.
    if (const QRegularExpressionMatch m = constraint.match(reason); m.hasMatch()) {
        const QString kind = m.captured(1).toLower();
        const QString fields = m.captured(2).trimmed();
        // The fields SQLite names are more exact than the dataset, which is told only when there
        // are none. The two values go into one arg() call, so a percent sign in the first is not
        // taken for a placeholder.
        if (kind == QLatin1String("unique") || kind == QLatin1String("primary key"))
            return QStringLiteral("Aynı bilgilerle kaydedilmiş başka bir kayıt var%1. Kaydın kodunu ya da adını "
                                  "değiştirip yeniden kaydediniz. %2")
                .arg(fields.isEmpty() ? inTable(dataSet) : QStringLiteral(" (alan: %1)").arg(fields), kRepair);
        if (kind == QLatin1String("not null"))
            return QStringLiteral("Boş bırakılamayan bir alan boş kaldı%1. Alanı doldurup yeniden kaydediniz.")
                .arg(fields.isEmpty() ? inTable(dataSet) : QStringLiteral(" (alan: %1)").arg(fields));
        // Check and foreign key failures end here; their captured detail is left out and only the
        // dataset is named.
        return QStringLiteral("Kaydedilen bilgiler veritabanının kurallarına uymuyor%1. Girilen değerleri kontrol "
                              "edip yeniden kaydediniz. %2")
            .arg(inTable(dataSet), kRepair);
    }
    // From here to the pattern for missing tables the reason is searched anywhere in its text, so
    // extra words around SQLite's phrase do no harm. The phrases must be written in lower case, as
    // r is.
    if (r.contains(QLatin1String("database is locked")) || r.contains(QLatin1String("database table is locked"))
        || r.contains(QLatin1String("database is busy")))
        return QStringLiteral("Veritabanı şu anda başka bir işlem ya da program tarafından kullanılıyor (kilitli). "
                              "Birkaç saniye bekleyip işlemi tekrarlayınız; aynı veri klasörünü kullanan başka bir "
                              "program açıksa kapatınız.");
    if (r.contains(QLatin1String("readonly")) || r.contains(QLatin1String("read-only")))
        return QStringLiteral("Veritabanı dosyasına yazılamıyor: dosya ya da bulunduğu klasör salt okunur, veya bu "
                              "kullanıcının yazma izni yok. Veri klasörünün ve dosyanın yazma iznini kontrol ediniz.");
    if (r.contains(QLatin1String("disk is full")))
        return QStringLiteral("Diskte yer kalmadığı için veritabanına yazılamıyor. Diskte yer açıp işlemi "
                              "tekrarlayınız.");
    if (r.contains(QLatin1String("malformed")) || r.contains(QLatin1String("not a database"))
        || r.contains(QLatin1String("file is encrypted")) || r.contains(QLatin1String("corrupt")))
        return QStringLiteral("Veritabanı dosyası hasar görmüş, program onu okuyamıyor. Programın ana menüsünden "
                              "Hakkında > Yardım > \"Otomatik Hata Düzelt\" ile onarmayı ya da sağlam son "
                              "yedeğinizi geri yüklemeyi deneyiniz.");
    // SQLite writes "disk I/O error", which is found only because r was lower-cased.
    if (r.contains(QLatin1String("disk i/o error")))
        return QStringLiteral("Veritabanı dosyası okunurken ya da yazılırken disk hatası oluştu. Diski ve (veri "
                              "klasörü ağdaysa) ağ bağlantısını kontrol edip işlemi tekrarlayınız.");
    if (r.contains(QLatin1String("unable to open")))
        return QStringLiteral("Veritabanı dosyası açılamadı: dosya ya da klasör bulunamıyor, veya erişim izni yok. "
                              "Veri klasörünü ve izinlerini kontrol ediniz.");
    static const QRegularExpression noTable(QStringLiteral("^no such table: (\\S+)"));
    if (const QRegularExpressionMatch m = noTable.match(reason); m.hasMatch())
        return QStringLiteral("Veritabanında \"%1\" tablosu bulunamadı. Tablo silinmiş ya da veri klasörü eksik "
                              "kopyalanmış olabilir. %2")
            .arg(m.captured(1), kRepair);
    // Each wording fills its own capture: "table stok has no column named renk" leaves the first
    // empty and puts "renk" in the second, hence the choice between them below.
    static const QRegularExpression noColumn(
        QStringLiteral("^(?:no such column: (\\S+)|table \\S+ has no column named (\\S+))"));
    if (const QRegularExpressionMatch m = noColumn.match(reason); m.hasMatch())
        return QStringLiteral("Veritabanında \"%1\" alanı bulunamadı: veri klasörü programın bu sürümüne göre "
                              "güncellenmemiş olabilir. Programı kapatıp yeniden açınız; güncelleme açılışta "
                              "yapılır.")
            .arg(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    if (r.contains(QLatin1String("interrupted")))
        return QStringLiteral("Veritabanı işlemi yarıda kesildi; hiçbir değişiklik yazılmadı. İşlemi tekrarlayınız.");
    // This fallback keeps the result from ever being empty, so any core that starts with "SQLite:
    // " counts as a store message, even with an unknown reason.
    return QStringLiteral("Veritabanı işlemi yapılamadı%1. İşlemi tekrarlayınız. %2").arg(inTable(dataSet), kRepair);
}

// The store's messages of its own, matched on the message without the dataset's name. Each entry
// gives the Turkish text; %1 and on are the pattern's captures, then the dataset's name.
struct Known {
    // Matched against the core, so it must not expect a dataset name in front. Its address is also
    // the key of the cache in regex().
    const char* pattern;
    // A blank at the very end is a signal, not a slip: storeText then words capture 2 as a SQLite
    // reason and appends it.
    const char* text;
};

// Folder captures run to the last quote, so a folder name with an apostrophe stays whole. A text
// may use its values in any order, as the folder's %2 before the file's %1.
const Known kKnown[] = {
    {"^No database '[^']*' in folder '(.*)': the folder does not exist$",
     "\"%1\" veri klasörü bulunamadı. Klasörün yerinde olduğunu ve (ağdaysa) bağlantının açık olduğunu kontrol "
     "ediniz."},
    {"^No database '([^']*)' in folder '(.*)'$",
     "\"%2\" klasöründe veritabanı dosyası (%1) bulunamadı. Doğru veri klasörünü seçtiğinizi kontrol ediniz; "
     "gerekirse sağlam son yedeğinizi geri yükleyiniz."},
    {"^Table '([^']*)' does not exist in folder '(.*)'$",
     "\"%2\" veri klasöründe \"%1\" tablosu bulunamadı. Tablo silinmiş ya da veri klasörü eksik kopyalanmış "
     "olabilir. Programın ana menüsünden Hakkında > Yardım > \"Otomatik Hata Düzelt\" yapınız ya da sağlam son "
     "yedeğinizi geri yükleyiniz."},
    {"^Table '([^']*)' already exists in folder '(.*)'$",
     "\"%2\" veri klasöründe \"%1\" tablosu zaten var; yeniden oluşturulmadı."},
    {"^Field '([^']*)' not found\\.?$",
     "\"%2\" tablosunda \"%1\" alanı bulunamadı: veri klasörü programın bu sürümüne göre henüz güncellenmemiş. "
     "Program gereken güncellemeyi yapar; yapamazsa programı kapatıp yeniden açınız."},
    {"^Index does not exist\\. Index: ([^.]*)\\.(?: Table: (.*))?$",
     "\"%1\" sıralaması (indeksi) bulunamadı: veri klasörü eksik ya da eski olabilir. Programın ana menüsünden "
     "Hakkında > Yardım > \"Otomatik Hata Düzelt\" yapınız."},
    {"^Record/Key deleted\\.?$",
     "Üzerinde çalışılan kayıt bu arada silinmiş ya da anahtarı değiştirilmiş. Listeyi yenileyip işlemi "
     "tekrarlayınız."},
    {"^Record not found$", "Aranan kayıt bulunamadı."},
    {"^Cannot perform this operation on an empty dataset$",
     "Listede kayıt yok: bu işlem için önce bir kayıt ekleyiniz ya da seçiniz."},
    {"^Cannot perform this operation on a closed dataset$",
     "Gereken tablo açık değil. Ekranı kapatıp yeniden açınız; sorun sürerse programı yeniden başlatınız."},
    {"^Dataset not in edit or insert mode$",
     "Kayıt düzenlemede değil: değiştirmeden önce kaydı düzenlemeye açınız ya da yeni kayıt ekleyiniz."},
    {"^Field '([^']*)' cannot be modified$", "\"%1\" alanı değiştirilemez."},
    {"^Cannot modify a read-only dataset$", "Bu liste yalnız okunur; kayıtları kendi kart ekranından değiştiriniz."},
    {"^No database folder is set$", "Çalışılacak işyeri (veri klasörü) seçilmemiş. Önce bir işyeri seçiniz."},
    {"^'(.*)' is not a valid search value$", "\"%1\" aranacak değer olarak kullanılamaz."},
    {"^(?:Filter |Arithmetic in filter|Unterminated string constant in filter|The fields? .* (?:cannot be "
     "compared|cannot be used in a filter))",
     "Arama ya da süzme ölçütü kullanılamadı. Yazılan metinde tırnak (\" ya da ') gibi özel karakterler varsa "
     "onları çıkarıp yeniden deneyiniz."},
    {"^(?:The transaction has already ended|An inner transaction level is still open|No transaction to "
     "commit|A write inside the transaction failed; it cannot be committed)$",
     "Kayıt işlemi tamamlanamadı ve geri alındı: hiçbir değişiklik yazılmadı. İşlemi tekrarlayınız."},
    {"^Cannot create backup '([^']*)': (.*)$", "\"%1\" yedeği oluşturulamadı. "},
    {"^Backup to '([^']*)' failed: (.*)$", "\"%1\" yedeği alınamadı. "},
    {"^Cannot open database '([^']*)': (.*)$", "\"%1\" veritabanı açılamadı. "},
};

// The store's other messages: a program fault rather than the user's, told in one text.
const char* const kOtherStorePatterns[] = {
    "^Field '[^']*' cannot be read as ",
    "^Field index out of range$",
    "^Parameter position ",
    "^No value for parameter ",
    "^Only a statement that reads can be opened",
    "^Cannot change .* of an open dataset$",
    "^A field without a name$",
    "^Duplicate field name ",
    "^Field '[^']*' needs a type$",
    "^Lookup field '[^']*' is not complete$",
    "^No table name is set$",
    "^The index has fewer fields than the master fields",
    "^No index is set for a ",
    "^A key search needs ",
    "^A search needs one value for each of its fields$",
    "^A lookup needs a result field$",
    "^Cannot register the ",
    "^walkRows: ",
    "^runStatement: ",
    "^Column '[^']*' already exists in table ",
    "^An index of table '[^']*' needs a name$",
    "^Index field '[^']*' is not a column of table ",
    "^A table needs a name$",
    "^Table definition without a name$",
    "^Table '[^']*' (?:has |: an AutoInc)",
    "^Index '[^']*' of table '[^']*' has no fields$",
    "^Key field '[^']*' is not a column of table ",
    "^An AutoInc column cannot be added to table ",
};

// The cache compares pointers, not characters, so a pattern has to stay at one address for as long
// as the program runs, as the literals in the two arrays do. The returned reference should be used
// at once, since a later insert may move the entries of the hash.
const QRegularExpression& regex(const char* pattern)
{
    // Compiled once per pattern: the table above is fixed.
    static QHash<const char*, QRegularExpression> compiled;
    auto it = compiled.find(pattern);
    // The dot matches line breaks in these patterns too, so a final (.*) takes a reason of several
    // lines.
    if (it == compiled.end())
        it = compiled.insert(
            pattern, QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::DotMatchesEverythingOption));
    return *it;
}

// `text` with %1, %2 … replaced by `values` in one pass (a value's own "%" stays as it is).
QString fill(const QString& text, const QStringList& values)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One digit is read, so only %1 to %9 can be placeholders and "%12" means the first value
        // followed by "2".
        if (text[i] == QLatin1Char('%') && i + 1 < text.size() && text[i + 1].isDigit()) {
            const int n = text[i + 1].digitValue();
            // A number without a value, such as %3 with two values, is copied as it stands.
            if (n >= 1 && n <= values.size()) {
                out += values[n - 1];
                // This passes the digit; the loop's own step then moves on to the next character.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of a parsed store message; empty when it is none of the store's.
QString storeText(const Parsed& p)
{
    // Eight is the length of "SQLite: ", blank included; sqliteText has patterns anchored at the
    // start and needs the bare reason.
    if (p.core.startsWith(QLatin1String("SQLite: ")))
        return sqliteText(p.core.mid(8), p.dataSet);
    for (const Known& k : kKnown) {
        const QRegularExpressionMatch m = regex(k.pattern).match(p.core);
        if (!m.hasMatch())
            continue;
        // "Cannot open database 'a.db': disk I/O error" becomes the sentence about "a.db" followed
        // by the disk advice. An entry with this ending therefore needs two captures, the name and
        // the reason.
        const QString text = QString::fromUtf8(k.text);
        // The backup and opening messages end on SQLite's reason, told in its turn.
        if (text.endsWith(QLatin1Char(' ')))
            return fill(text, {m.captured(1)}) + sqliteText(m.captured(2), p.dataSet);
        QStringList values;
        // The last captured index leaves out an optional group at the end that took no part, so
        // the dataset's number can shift down by one when the Index message names no table.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            values << m.captured(i);
        // "cari: Field 'X' not found" gives the values "X" and "cari", so %2 in that entry is the
        // dataset.
        values << p.dataSet;
        return fill(text, values);
    }
    // Only the fact of a match counts here; nothing is captured, and the dataset is the one detail
    // told.
    for (const char* pattern : kOtherStorePatterns)
        if (regex(pattern).match(p.core).hasMatch())
            return QStringLiteral("Veritabanı işleminde beklenmeyen bir hata oluştu%1. İşlemi tekrarlayınız; sorun "
                                  "sürerse programı kapatıp yeniden açınız. %2")
                .arg(inTable(p.dataSet), kRepair);
    return {};
}

} // namespace

QString userText(const QString& message)
{
    // A message that matches nothing is returned whole, with the prefix and the outer blanks that
    // parse took off its own copy.
    const QString text = storeText(parse(message));
    return text.isEmpty() ? message : text;
}

bool isStoreMessage(const QString& message)
{
    // Runs the same path as userText and drops the wording, so the two cannot disagree about a
    // message.
    return !storeText(parse(message)).isEmpty();
}

} // namespace db
