/*
 * Checks how the state words get from fatstate.ini in a data folder into a StateWords value, and
 * how a word is turned back into its key. Each test that touches the file works in its own
 * temporary folder, so no words carry over. writeRaw lays down exact bytes, which lets a test pick
 * the encoding or leave a key out before the reader is run.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/settings/state_words.h"
#include "platform/text_encoding.h"

namespace {

void writeRaw(const QString& path, const QByteArray& bytes)
{
    // The file closes when f goes out of scope, so the bytes are on disk before the caller reads
    // them.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(StateWords, WrittenOnceWithDefaultsAndReadBack)
{
    QTemporaryDir root;
    ASSERT_TRUE(core::writeDefaultStateWordsFile(root.path()));
    const core::StateWords words = core::readStateWords(root.path());
    EXPECT_EQ(words.comboWords(), (QStringList{"Açık", "Kapalı", "Teklif", "Sipariş", "Taksit", "İptal", "İade"}));
    EXPECT_EQ(words.word(66), QStringLiteral("Tamamlandı"));

    // A file with other words is never overwritten.
    const QString path = QDir(root.path()).filePath("fatstate.ini");
    // Key 2 is absent, so a rewrite would show twice: as another word 3 and as a filled word 2.
    writeRaw(path, "[HESAP_PRM]\r\n1=Açık\r\n3=Proforma\r\n");
    ASSERT_TRUE(core::writeDefaultStateWordsFile(root.path()));
    const core::StateWords edited = core::readStateWords(root.path());
    EXPECT_EQ(edited.word(3), QStringLiteral("Proforma"));
    EXPECT_EQ(edited.word(2), QString()); // a missing key reads empty
}

TEST(StateWords, ReadsUtf8AndWindows1254Alike)
{
    const QString expected = QStringLiteral("İptal Şartlı Ğ ı");
    for (const bool legacy : {false, true}) {
        QTemporaryDir root;
        const QByteArray value = legacy ? platform::encodeWindows1254(expected) : expected.toUtf8();
        writeRaw(QDir(root.path()).filePath("fatstate.ini"), "[HESAP_PRM]\r\n6=" + value + "\r\n");
        EXPECT_EQ(core::readStateWords(root.path()).word(6), expected) << (legacy ? "1254" : "utf-8");
    }
}

TEST(StateWords, KeyOfAWordFoldsOnlyAsciiLetters)
{
    const core::StateWords words = core::defaultStateWords();
    // "AçıK" differs from "Açık" only in the ASCII K, so it folds to key 1; the İ of "TEKLİF" is
    // not ASCII and stays, which gives "0".
    const struct {
        const char* word;
        const char* key;
    } cases[] = {
        {"teklif", "3"},      {"TEKLİF", "0"},      {"AÇIK", "0"},       {"AçıK", "1"},
        {"Tamamlandı", "66"}, {"tamamlandı", "66"}, {"bilinmeyen", "0"}, {"", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::hesap_prm_kodu_dondur(words, QString::fromUtf8(c.word)), QLatin1String(c.key)) << c.word;
}

} // namespace
