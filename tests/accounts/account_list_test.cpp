// The account list Trc_lst_F: its criteria on Data.cari with the performance and black-list boxes,
// the letter-case tool over exactly the listed accounts (with the names the movements carry), the
// menu entry and the print.

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "accounts/account_name_case.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/rc_lst_U.h"
#include "accounts/forms/yc_lst_U.h"
#include "accounts/report_flags.h"
#include "accounts/store.h"
#include "account_reports_fixture.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup_services.h"
#include "db/table.h"
#include "report/output.h"

namespace kvtest {
namespace {

using accounts::LetterCase;

TEST(AccountLetterCase, TurkishDottedAndDotlessI)
{
    struct Case {
        LetterCase mode;
        QString text, expected;
    };
    // FirstLetters also lowers the rest of each word, so "ÇAĞRI IŞIK" becomes "Çağrı Işık". A
    // space starts a new word but a hyphen does not, hence "Ayşe-nur". A null text gives an empty
    // one in all three modes.
    const Case cases[] = {
        {LetterCase::Upper, QStringLiteral("ılık iş yeri"), QStringLiteral("ILIK İŞ YERİ")},
        {LetterCase::Lower, QStringLiteral("ILIK İŞ YERİ"), QStringLiteral("ılık iş yeri")},
        {LetterCase::FirstLetters, QStringLiteral("ılık iş yeri"), QStringLiteral("Ilık İş Yeri")},
        {LetterCase::FirstLetters, QStringLiteral("ÇAĞRI IŞIK"), QStringLiteral("Çağrı Işık")},
        {LetterCase::FirstLetters, QStringLiteral("ayşe-nur öz"), QStringLiteral("Ayşe-nur Öz")},
        {LetterCase::Upper, QString(), QString()},
        {LetterCase::Lower, QString(), QString()},
        {LetterCase::FirstLetters, QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accounts::accountLetterCase(c.mode, c.text), c.expected) << c.text.toStdString();
}

// Gives each test the same three accounts, one per rating: "Kaliteli" with a movement, "Sorunlu"
// on the black list, and "Normal". The expected row counts and names below rest on this set, so
// another account here changes them.
class AccountList : public ::testing::Test, public AccountReportsFixture {
protected:
    AccountList()
    {
        ali = add(QStringLiteral("ılık ticaret"), QStringLiteral("ali"), QStringLiteral("ışık"),
                  QStringLiteral("Kaliteli"), false);
        // Added before the other two accounts, while the first is still the latest one, so that
        // the movement belongs to it. The letter-case test reads it back with CARINO = ali.
        addDated({{2026, 3, 1}, {9, 0}, 10, true});
        add(QStringLiteral("SORUNLU LTD"), QStringLiteral("Veli"), {}, QStringLiteral("Sorunlu"), true);
        add(QStringLiteral("normal aş"), QStringLiteral("Ayşe"), {}, QStringLiteral("Normal"), false);
    }

    // Relies on addAccount leaving cari on the new record, since edit changes the current one. The
    // rating goes to ALPHA7 and the black-list mark to LOGICAL1, the fields behind the list's two
    // criteria. Returns the account number, and cari stays on the new record for further edits.
    double add(const QString& title, const QString& name, const QString& surname, const QString& rating, bool black)
    {
        const double no = addAccount(title);
        cari().edit();
        cari().fieldByName(QStringLiteral("ADI")).setAsString(name);
        cari().fieldByName(QStringLiteral("SOYADI")).setAsString(surname);
        cari().fieldByName(QStringLiteral("ALPHA7")).setAsString(rating);
        cari().fieldByName(QStringLiteral("LOGICAL1")).setAsBoolean(black);
        cari().post();
        return no;
    }

    // Uses show, not a modal run, so the test goes on at once and drives the screen itself. The
    // caller owns the screen.
    std::unique_ptr<Trc_lst_F> open(Trc_lst_F::Hooks hooks = {})
    {
        auto screen = std::make_unique<Trc_lst_F>(data(), std::move(hooks));
        screen->show();
        return screen;
    }

    // The first account's number: AUTO_CARINO in cari and CARINO in its movements.
    double ali = 0;
};

// The two date ranges stand alone in their group: both captions in the screen's own size, on one
// line each.
TEST_F(AccountList, TheDateRangeCaptionsShareOneSize)
{
    auto screen = open();
    QLabel* last = nullptr;
    QLabel* recorded = nullptr;
    // The labels are found by their caption, so a changed wording leaves a pointer null and the
    // assertion below stops the test before it is used.
    for (QLabel* l : screen->findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("Son İşlem Tarihi Aralığı"))
            last = l;
        if (l->text() == QStringLiteral("Kayıt Tarihi Aralığı"))
            recorded = l;
    }
    ASSERT_TRUE(last && recorded);
    EXPECT_EQ(last->font().pointSizeF(), recorded->font().pointSizeF());
    EXPECT_FALSE(last->wordWrap());
}

TEST_F(AccountList, PerformanceAndBlackListCriteria)
{
    struct Case {
        const char* what;
        QString performance;
        bool hideBlack;
        int rows;
    };
    // Of the three accounts one is "Kaliteli", two are "Kaliteli" or "Normal", and one is
    // black-listed, which leaves two when the black list is hidden. An unknown word sets no
    // condition, so all three stay.
    const Case cases[] = {
        {"all", {}, false, 3},
        {"a rating word in any case", QStringLiteral("kaliteli"), false, 1},
        {"quality or normal", QStringLiteral("Kaliteli veya Normal"), false, 2},
        {"black-listed", QStringLiteral("Kara Listede"), false, 1},
        {"black list hidden", {}, true, 2},
        {"an unknown word adds nothing", QStringLiteral("Harika"), false, 3},
    };
    auto s = open();
    // The screen works on the shared cari table itself, so opening it changes that table's index.
    EXPECT_EQ(data().cari().indexName(), QStringLiteral("i_adi"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One screen serves all the cases, so each starts from the full list and sets both
        // criteria, empty ones too, lest the previous case carry over.
        s->showAll();
        s->combo(QStringLiteral("ComboBox_performans"))->setEditText(c.performance);
        s->blackListCheck()->setChecked(c.hideBlack);
        s->filterClicked();
        EXPECT_EQ(s->statusText(0), QStringLiteral(" Listelenen Kayıt Sayısı = %1").arg(c.rows));
    }
    // The last case's unknown word is ignored by the filter but stays in the box as typed.
    EXPECT_EQ(s->combo(QStringLiteral("ComboBox_performans"))->currentText(), QStringLiteral("Harika"));
    // Ticking "Karalisteyi Gösterme" empties a "Kara Listede" box: the two terms never meet.
    s->combo(QStringLiteral("ComboBox_performans"))->setEditText(QStringLiteral("Kara Listede"));
    // The last case left the box unticked, so this is a real change of state; setChecked emits no
    // toggled signal when the state stays the same.
    s->blackListCheck()->setChecked(true);
    EXPECT_TRUE(s->combo(QStringLiteral("ComboBox_performans"))->currentText().isEmpty());
    s->close();
    // Since cari is shared, closing the screen must not leave its criteria behind: either the
    // filter is off or its text is empty.
    EXPECT_FALSE(data().cari().isFiltered() && !data().cari().filter().isEmpty());
}

TEST_F(AccountList, LetterCaseRewritesOnlyTheListedAccountsAndTheirMovements)
{
    auto s = open();
    // Lists the first and third accounts and leaves out "SORUNLU LTD", which serves as the control
    // below.
    s->combo(QStringLiteral("ComboBox_performans"))->setEditText(QStringLiteral("Kaliteli veya Normal"));
    s->filterClicked();
    s->changeLetters(LetterCase::FirstLetters);
    // Joins the three names so that one comparison covers them all. In SQL a NULL operand makes
    // the whole joined text NULL, so the surname, which may be missing, is replaced by an empty
    // text.
    auto names = [](double carino) {
        return accounts::scalar(
                   QStringLiteral("SELECT TICARIUNVANI || '|' || ADI || '|' || COALESCE(SOYADI, '') FROM cari "
                                  "WHERE AUTO_CARINO = ?"),
                   {carino})
            .toString();
    };
    EXPECT_EQ(names(ali), QStringLiteral("Ilık Ticaret|Ali|Işık"));
    EXPECT_EQ(accounts::scalar(QStringLiteral("SELECT TICARIUNVANI FROM cari WHERE ALPHA7 = 'Sorunlu'")).toString(),
              QStringLiteral("SORUNLU LTD")); // not listed: unchanged
    EXPECT_EQ(accounts::scalar(QStringLiteral("SELECT TICARIUNVANI FROM cari WHERE ALPHA7 = 'Normal'")).toString(),
              QStringLiteral("Normal Aş"));
    // Movements keep their own copy of the names, with name and surname joined by a space, so the
    // tool has to rewrite c_hrkt as well as cari.
    EXPECT_EQ(accounts::scalar(
                  QStringLiteral("SELECT CARIADISOYADI || '|' || CARITICUNVANI FROM c_hrkt WHERE CARINO = ?"), {ali})
                  .toString(),
              QStringLiteral("Ali Işık|Ilık Ticaret"));
    // The second run starts from the result of the first, "Ilık Ticaret", and the same two
    // accounts are still listed.
    s->changeLetters(LetterCase::Upper);
    EXPECT_EQ(names(ali), QStringLiteral("ILIK TİCARET|ALİ|IŞIK"));
}

TEST_F(AccountList, TheMenuEntryOpensTheListAndItPrints)
{
    core::StartupServices services;
    Tmenu_F menu(services);
    // The screens are registered with the menu first, so that the entry run below has something to
    // open.
    accounts::installAccountScreens(menu);
    QString title;
    // The entry opens the list modally, so runItem does not return until it closes. The zero timer
    // therefore has to be set beforehand: it fires inside the dialog's event loop, reads the title
    // and closes the list.
    QTimer::singleShot(0, [&title] {
        if (auto* list = qobject_cast<Trc_lst_F*>(QApplication::activeModalWidget())) {
            title = list->title();
            list->close();
        }
    });
    menu.runItem(QStringLiteral("CariListesi2"));
    EXPECT_EQ(title, QStringLiteral("CARİ LİSTESİ"));
    EXPECT_FALSE(ui::isShown(accounts::rc_lst_F_ekrani));
    Tyc_lst_F layout(data());
    EXPECT_EQ(layout.report().documentName, QStringLiteral("CARİ LİSTESİ"));
}

// The printed list read back with the words' boxes: headings and values each keep to their column
// (no two words overlap), and a value wider than its column is printed whole over more lines.
TEST_F(AccountList, ThePrintedListKeepsEveryTextInItsColumnAndWhole)
{
    add(QStringLiteral("Anadolu Uluslararası Taşımacılık ve Ticaret Anonim Şirketi"), QStringLiteral("Şükrüye"),
        QStringLiteral("Çağlayangil-Öztürkoğlu"), QStringLiteral("Normal"), false);
    // add left cari on the account it made, so this edit goes on with that record and gives it
    // long values for narrow columns.
    cari().edit();
    cari().fieldByName(QStringLiteral("GRUBU")).setAsString(QStringLiteral("Müşteri-Tedarikçi"));
    cari().fieldByName(QStringLiteral("CARIKODU")).setAsString(QStringLiteral("ANKARA-000123"));
    cari().fieldByName(QStringLiteral("MESLEGI")).setAsString(QStringLiteral("Gümrük Müşavirliği"));
    cari().post();
    auto s = open();
    const QString pdf = layouts.filePath(QStringLiteral("cariler.pdf"));
    {
        // The block ends the layout's life before the PDF is read back.
        Tyc_lst_F layout(data());
        report::exportPdf(layout.report(), pdf);
    }
    QString error;
    const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(pdf, &error);
    ASSERT_FALSE(words.empty()) << error.toStdString();
    EXPECT_EQ(testsupport::overlappingWords(words), QStringList());
    // A text is whole when it is one word, or its first part followed by the lines under it that
    // start at the same left edge.
    const auto printedWhole = [&words](const QString& text) {
        for (const testsupport::PdfWord& first : words) {
            if (!text.startsWith(first.text))
                continue;
            QString rest = text.mid(first.text.size());
            std::vector<const testsupport::PdfWord*> below;
            // Only words lower on the same page count, with left edges less than 1.5 apart to
            // allow for small differences in placing.
            for (const testsupport::PdfWord& w : words)
                if (w.page == first.page && std::abs(w.left - first.left) < 1.5 && w.top > first.top)
                    below.push_back(&w);
            // The pieces are taken off the rest in order, so the words must run from top to bottom
            // first.
            std::sort(below.begin(), below.end(), [](auto* a, auto* b) { return a->top < b->top; });
            // A word that does not continue the rest is passed over, so other rows' values in the
            // column do no harm. The text is whole once nothing is left.
            for (const testsupport::PdfWord* w : below)
                if (!rest.isEmpty() && rest.startsWith(w->text))
                    rest = rest.mid(w->text.size());
            if (rest.isEmpty())
                return true;
        }
        return false;
    };
    // The PDF is read word by word, so "Gümrük Müşavirliği" is looked for as two texts, while the
    // hyphenated values are each sought as one.
    for (const char* whole : {"CariKodu", "TicariÜnvanı", "Grubu", "Soyadı", "Mesleği", "Müşteri-Tedarikçi",
                              "ANKARA-000123", "Çağlayangil-Öztürkoğlu", "Gümrük", "Müşavirliği"})
        EXPECT_TRUE(printedWhole(QString::fromUtf8(whole))) << whole;
    s->close();
}

} // namespace
} // namespace kvtest
