// The table store's messages as a message box shows them: each error the store really raises is
// told in Turkish with what to check, and no English of the store or of SQLite is left in it; a
// text that is not the store's goes through untouched.
#include <gtest/gtest.h>

#include <functional>

#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db/user_text.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

// Words of the store's and SQLite's English that must never reach the user.
bool hasEngineEnglish(const QString& text)
{
    // The match is case-sensitive: a file name such as tablolar.sqlite may be shown, while
    // "SQLite" may not. The opening quote in "Field '" and "Table '" ties those two to the store's
    // own way of naming things.
    for (const char* word : {"SQLite", "constraint", "failed", "does not exist", "not found", "Field '", "Table '",
                             "no such", "database", "Record/Key", "dataset", "(in:"})
        if (text.contains(QLatin1String(word)))
            return true;
    return false;
}

// Runs the act and hands back the raw text of the db::Error it throws, before any translation. An
// empty result means that nothing was thrown; an exception of another type is not caught here and
// fails the test.
QString raised(const std::function<void()>& act)
{
    try {
        act();
    } catch (const db::Error& e) {
        return e.message();
    }
    return {};
}

// Takes each message from a real failure instead of a literal, so a change in the store's wording
// that the translation no longer recognises shows up here.
TEST(StoreUserText, EveryErrorTheStoreRaisesIsToldInTurkish)
{
    testsupport::TempDatabase temp({cardTable(), movementTable()});
    db::Table stok(temp.database(), "stok.DB", "stok");
    stok.open();
    addRow(stok, {{"KODU", "A"}});
    // The key of the row just added. The first case inserts a second row with it, which is what
    // makes the store report a duplicate.
    const double key = stok.fieldByName("AUTO_STOKNO").asFloat();

    // The acts capture by reference and run later, in this order, on the same open stok. Each has
    // to leave it open and outside an edit, or the cases that read its fields or write to KODU
    // would meet a different error than the one they name.
    const struct {
        const char* what;
        std::function<void()> act;
        const char* says; // a part of the Turkish text
    } cases[] = {
        {"a second row with the same key",
         [&] {
             db::Query q(temp.database(), "INSERT INTO stok (AUTO_STOKNO, KODU) VALUES (?, 'B')");
             q.addBindValue(key);
             q.exec();
         },
         "Aynı bilgilerle kaydedilmiş başka bir kayıt var"},
        {"a table the folder lacks",
         [&] {
             db::Table missing(temp.database(), "yok.DB", "yok");
             missing.open();
         },
         "\"yok\" tablosu bulunamadı"},
        {"a field the table lacks", [&] { stok.fieldByName("E_ULKE"); }, "\"stok\" tablosunda \"E_ULKE\" alanı"},
        {"a column the statement names that the table lacks",
         [&] {
             db::Query q(temp.database(), "SELECT E_ULKE FROM stok");
             q.open();
         },
         "\"E_ULKE\" alanı bulunamadı"},
        {"a write outside an edit", [&] { stok.fieldByName("KODU").setAsString("C"); }, "Kayıt düzenlemede değil"},
        {"a closed table",
         [&] {
             db::Table closed(temp.database(), "stok.DB", "kapali");
             closed.first();
         },
         "Gereken tablo açık değil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = raised(c.act);
        // Stops the whole test, not just this case: without a message there is nothing to
        // translate, and the checks below would only hide that the act went through.
        ASSERT_FALSE(message.isEmpty()) << "the store raised nothing";
        const QString shown = db::userText(message);
        // Looks for a part of the text only, so the advice around it can be reworded without
        // touching the table. Both texts are printed on failure to show which message was not
        // recognised.
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.says)))
            << shown.toStdString() << "\nfrom: " << message.toStdString();
        EXPECT_FALSE(hasEngineEnglish(shown)) << shown.toStdString();
        // Asked of the raw message, not of the translated one: it is the store's own wording that
        // has to be recognised.
        EXPECT_TRUE(db::isStoreMessage(message));
    }
}

// Messages the store words from SQLite's reasons that a test cannot easily provoke, and texts that
// are not the store's.
TEST(StoreUserText, EngineReasonsAndOtherTexts)
{
    // Names inside a message must survive the translation. "stok: Field 'KODU' cannot be read as a
    // date" has no Turkish text of its own here, so it falls to the general one, which still ends
    // in "(tablo: stok)". The s_hrkt row also carries its statement after "(in:", and that part
    // must be gone from what is shown.
    const struct {
        const char* message;
        const char* says; // empty: the text is shown as it is
    } cases[] = {
        {"SQLite: database is locked", "kilitli"},
        {"s_hrkt: SQLite: database is locked (in: UPDATE s_hrkt SET MIKTAR = ?)", "kilitli"},
        {"SQLite: NOT NULL constraint failed: cari.ADI", "Boş bırakılamayan bir alan boş kaldı (alan: cari.ADI)"},
        {"SQLite: attempt to write a readonly database", "yazma iznini kontrol ediniz"},
        {"SQLite: database or disk is full", "Diskte yer kalmadığı"},
        {"SQLite: database disk image is malformed", "Otomatik Hata Düzelt"},
        {"SQLite: something new and unexpected", "Veritabanı işlemi yapılamadı"},
        {"Cannot open database '/veri/DATA/tablolar.sqlite': unable to open database file",
         "\"/veri/DATA/tablolar.sqlite\" veritabanı açılamadı. Veritabanı dosyası açılamadı"},
        {"No database 'tablolar.sqlite' in folder '/veri/X': the folder does not exist",
         "\"/veri/X\" veri klasörü bulunamadı"},
        {"cari_2: Record/Key deleted.", "bu arada silinmiş"},
        {"cari_2: Filter expression incorrectly formed: ADI can only be compared with a text.",
         "Arama ya da süzme ölçütü kullanılamadı"},
        {"stok: Index does not exist. Index: i_cinsi.", "\"i_cinsi\" sıralaması"},
        {"stok: Field 'KODU' cannot be read as a date", "beklenmeyen bir hata oluştu (tablo: stok)"},
        {"Bu Depo Adı, Mevcut Değil!", ""},
        {"\"Miktar\" alanına yazılan \"abc\" bir sayı değil.", ""},
        {"Could not resolve host: example", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The literals hold Turkish letters as UTF-8, so they are decoded as such before they are
        // compared.
        const QString message = QString::fromUtf8(c.message);
        const QString shown = db::userText(message);
        // These rows need the whole text to be equal, and the store must not claim it. They skip
        // the check for English below, because a foreign message such as "Could not resolve host:
        // example" keeps its own language.
        if (*c.says == '\0') {
            EXPECT_EQ(shown, message);
            EXPECT_FALSE(db::isStoreMessage(message));
            continue;
        }
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.says))) << shown.toStdString();
        EXPECT_FALSE(hasEngineEnglish(shown)) << shown.toStdString();
    }
}

} // namespace
