// The date-format check of the main form's activation: today's date text must read dd.mm.yyyy.

#include <gtest/gtest.h>

#include <QDate>

#include "core/startup/date_format_check.h"
#include "db/field_format.h"
#include "platform/file_opener.h"
#include "../support/scripted_messages_scope.h"

namespace {

// Takes the place of the system's opener, so no browser starts; it keeps each address for the test
// and reports success.
struct Recorder : platform::FileOpener {
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

TEST(DateFormatCheck, OnlyTenCharactersWithDotsAtTheThirdAndSixthPass)
{
    // Length and dots are not enough: 2a.12.2026 has ten characters with both dots in place and
    // fails on the letter, while 25.12.2026 with a trailing space fails at eleven.
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"25.12.2026", true},  {"01.01.1999", true},  {"25/12/2026", false}, {"2026-12-25", false},
        {"25.12.26", false},   {"5.12.2026", false},  {"25.12.2026 ", false}, {"2a.12.2026", false},
        {"25..12.2026", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::isProgramDateText(QString::fromUtf8(c.text)), c.passes);
    }
    // The program's own date text passes on any day it can write.
    for (const QDate day : {QDate::currentDate(), QDate(1999, 1, 1), QDate(2030, 2, 28)})
        EXPECT_TRUE(core::isProgramDateText(db::format::dateText(day))) << day.toString().toStdString();
}

TEST(DateFormatCheck, AWrongTextIsToldWithItsText)
{
    kvtest::ScriptedMessagesScope boxes;
    Recorder pages;
    // Declared after the recorder, so it ends first and the installed opener does not outlive the
    // object it refers to.
    const platform::ScopedFileOpener opener(pages);
    EXPECT_TRUE(core::checkDateFormat(QStringLiteral("25.12.2026"))) << "nothing is said";
    EXPECT_TRUE(pages.opened.isEmpty());
    // The box is scripted before the call that shows it; the right date above was checked with
    // none scripted.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("BİLGİSAYARINIZIN TARİH BİÇİMİ YANLIŞ AYARLANMIŞ !"),
                                          .text = core::wrongDateFormatText(QStringLiteral("12/25/2026")),
                                          .icon = ui::Icon::Warning});
    EXPECT_FALSE(core::checkDateFormat(QStringLiteral("12/25/2026")));
    // ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(pages.opened.size(), 1);
    EXPECT_EQ(pages.opened.front().toString(), core::dateFormatHelpAddress());
    const QString text = core::wrongDateFormatText(QStringLiteral("12/25/2026"));
    // The start, a middle part and the end are compared separately, so the wording between them is
    // free. The offending date stands inside the first sentence, here 12/25/2026.
    EXPECT_TRUE(text.startsWith(QStringLiteral("BİLGİSAYARINIZIN TARİH BİÇİMİ YANLIŞ AYARLANMIŞ ! 12/25/2026 Bugünün "
                                               "Tarih Biçimi Olarak Geliyor..\r\r(Yanlış Tarih Biçimi,")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r- Kısa tarih biçimini gg.aa.yyyy olarak seçiniz\r- Tarih ayırıcı "
                                             "olarak (.) nokta işaretini seçiniz\r\r\r")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r  S.S.S (Sık Sorulan Sorular) Bölümünden Destek Alabilirsiniz.")));
    EXPECT_TRUE(core::dateFormatHelpAddress().endsWith(QStringLiteral("/?sayfa=sss#tarih_formati")));
    EXPECT_TRUE(core::dateFormatHelpAddress().startsWith(QStringLiteral("http://")));
}

} // namespace
