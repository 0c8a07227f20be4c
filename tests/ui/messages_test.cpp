/*
 * Checks message and input boxes on two levels. The real Qt ones are inspected as built boxes that
 * are not run, then as modal boxes that a callback queued beforehand answers by key or click. The
 * scripted ones take the place of the real ones behind ui::messages(): a test queues the boxes it
 * expects with their answers, makes the calls and then reads what was recorded. The object behind
 * ui::messages() and the program caption are shared state, so a test that changes either gives the
 * previous one back.
 */
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/qt_print.h"

#include "../support/scripted_messages_scope.h"
#include "ui/destructive_question.h"
#include "ui/qt_messages.h"
#include "ui/scripted_messages.h"
#include "ui/screen.h"

using ui::Answer;
using ui::Buttons;
using ui::Icon;

namespace {

QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text();
    // The order in which a box lists its buttons depends on the platform's layout, so the texts
    // are sorted before they are compared. The sort goes by character code: "İptal" comes after
    // "Evet" and "Hayır", since İ lies beyond the ASCII letters.
    texts.sort();
    return texts;
}

// Runs `act` on the next modal widget once it is up.
void whenModal(std::function<void(QWidget*)> act)
{
    // The timer fires in the event loop that the modal box runs, so this must be called before the
    // call that blocks, once for each box. `act` has to close the box, or the blocking call does
    // not return. A failed ASSERT leaves this callback, not the test.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

TEST(QtMessages, BoxesCarryTitleIconTurkishButtonsAndLineBreaks)
{
    struct Case {
        ui::Message message;
        QMessageBox::Icon icon;
        QStringList buttons; // sorted
    };
    const Case cases[] = {
        {{"Bilgi", "Kayıt Tamamlandı.", Icon::Information, Buttons::Ok}, QMessageBox::Information, {"Tamam"}},
        {{"Uyarı", "a\rb", Icon::Warning, Buttons::Ok}, QMessageBox::Warning, {"Tamam"}},
        {{"Hata", "x", Icon::Error, Buttons::Ok}, QMessageBox::Critical, {"Tamam"}},
        {{"Soru", "y", Icon::Question, Buttons::YesNo}, QMessageBox::Question, {"Evet", "Hayır"}},
        {{"Onayla", "z", Icon::Question, Buttons::YesNoCancel}, QMessageBox::Question, {"Evet", "Hayır", "İptal"}},
        {{"", "düz", Icon::None, Buttons::Ok}, QMessageBox::NoIcon, {"Tamam"}},
    };
    for (const Case& c : cases) {
        auto box = ui::QtMessages::buildBox(c.message);
        // The last case has an empty title, so this also relies on no program caption being set at
        // this point.
        EXPECT_EQ(box->windowTitle(), c.message.title);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(buttonTexts(*box), c.buttons) << c.message.title.toStdString();
    }
    // A lone \r and the pair \r\n each become one \n. Replacing the two characters of the pair
    // separately would leave an empty line before "Üçüncü".
    auto box = ui::QtMessages::buildBox({"Uyarı", "Birinci satır\rİkinci satır\r\nÜçüncü", Icon::Warning, Buttons::Ok});
    EXPECT_EQ(box->text(), QStringLiteral("Birinci satır\nİkinci satır\nÜçüncü"));
}

TEST(QtMessages, ABoxOrAnInputWithoutATitleShowsTheProgramsCaption)
{
    // The caption outlives the test, so the old one is kept here and set again on the last line.
    // The checks are EXPECT, not ASSERT, so that a failure still gets that far.
    const QString previous = ui::programCaption();
    ui::setProgramCaption(QStringLiteral("KALVEROS PROGRAMI"));
    EXPECT_EQ(ui::QtMessages::buildBox({"", "düz", Icon::None, Buttons::Ok})->windowTitle(),
              QStringLiteral("KALVEROS PROGRAMI"));
    EXPECT_EQ(ui::QtMessages::buildBox({"Bilgi", "x", Icon::Information, Buttons::Ok})->windowTitle(),
              QStringLiteral("Bilgi"));
    ui::InputRequest request;
    request.prompt = QStringLiteral("Şifre");
    EXPECT_EQ(ui::QtMessages::buildInput(request)->windowTitle(), QStringLiteral("KALVEROS PROGRAMI"));
    ui::setProgramCaption(previous);
}

TEST(QtMessages, TheButtonPressedIsTheAnswerAndEscapeGivesTheEscapeAnswer)
{
    ui::QtMessages real;
    // The button is found by its text, so the test does not depend on where the platform's layout
    // puts it.
    whenModal([](QWidget* w) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Hayır"))
                b->click();
    });
    EXPECT_EQ(real.question("Soru", "Değişiklikleri Kaydetmek İster Misiniz?", Buttons::YesNoCancel), Answer::No);

    whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(real.question("Soru", "?", Buttons::YesNoCancel), Answer::Cancel);

    // With no Cancel button on offer, Escape counts as No; the same key gave Cancel in the box
    // with three buttons.
    whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(real.question("Soru", "?", Buttons::YesNo), Answer::No);

    whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(real.question("Soru", "?", Buttons::YesNo), Answer::Yes) << "Evet is the default button";
}

TEST(QtMessages, InputBoxGivesTheTextOrNothingAndHidesAPassword)
{
    // The fourth member of the request marks a password, which has to turn into the hidden echo
    // mode. The dialog is built but not run, so no callback is needed.
    auto dialog = ui::QtMessages::buildInput({"Şifre", "Parola :", "", true});
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->okButtonText(), QStringLiteral("Tamam"));
    EXPECT_EQ(dialog->cancelButtonText(), QStringLiteral("İptal"));

    ui::QtMessages real;
    whenModal([](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // The box opens with "1" in it. Selecting everything makes the typed text replace it;
        // typed after it, the result would be "112,5".
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12,5"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(real.input({"Üretilmesi Planlanan Adet", "Lütfen Üretilmesi Planlanan Miktarı Giriniz..", "1"}),
              std::optional<QString>(QStringLiteral("12,5")));

    // Leaving with Escape gives no value at all, which a caller can tell from an empty text that
    // was accepted.
    whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(real.input({"", "Klasör Adını Giriniz ", ""}), std::nullopt);
}

TEST(ScriptedMessages, RecordsEveryMessageAndAnswersInOrder)
{
    kvtest::ScriptedMessagesScope boxes;
    // Messages and inputs wait in one queue and are used up in the order they were added. An
    // expectation compares just the members it names: the first accepts any message that offers
    // Ok, the last looks at the icon alone.
    boxes->expectMessage(Answer::Ok)
        .expectMessage(Answer::Cancel, {.title = "Soru", .text = "Kaydedilsin Mi?", .buttons = Buttons::YesNoCancel})
        .expectInput(QStringLiteral("gizli"), {.text = "Parola :"})
        .expectMessage(Answer::Yes, {.icon = Icon::Question});

    ui::messages().warning("Uyarı", "Stok Kodu Boş Olamaz.\rLütfen Kontrol Ediniz.");
    EXPECT_EQ(ui::messages().question("Soru", "Kaydedilsin Mi?", Buttons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(ui::messages().input({"", "Parola :", "", true}), std::optional<QString>("gizli"));
    EXPECT_TRUE(ui::messages().confirm("Onayla", "Silinsin Mi?"));

    // Four calls were made, but the input is recorded under asked(), so shown() holds three and
    // its index 2 is the confirm call, which came fourth.
    ASSERT_EQ(boxes->shown().size(), 3u);
    const auto& first = boxes->shown()[0];
    EXPECT_EQ(first.message.title, QStringLiteral("Uyarı"));
    EXPECT_EQ(first.message.text, QStringLiteral("Stok Kodu Boş Olamaz.\rLütfen Kontrol Ediniz."));
    EXPECT_EQ(first.message.icon, Icon::Warning);
    EXPECT_EQ(first.message.buttons, Buttons::Ok);
    EXPECT_EQ(boxes->shown()[2].message.buttons, Buttons::YesNo);
    EXPECT_EQ(boxes->shown()[2].answer, Answer::Yes);
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_TRUE(boxes->asked()[0].request.password);
    // Nothing is left over: each queued expectation met its call.
    EXPECT_EQ(boxes->pending(), 0u);
}

TEST(ScriptedMessages, PlainBoxIsUntitledWithOkOnly)
{
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(Answer::Ok, {.title = "", .icon = Icon::None, .buttons = Buttons::Ok});
    ui::messages().plain("Yedekten Alma İşlemi Tamamlandı.");
    EXPECT_EQ(boxes->shown().at(0).message.text, QStringLiteral("Yedekten Alma İşlemi Tamamlandı."));
}

TEST(ScriptedMessages, WrongOrUnexpectedMessagesFailAndGiveTheEscapeAnswer)
{
    ui::ScriptedMessages scripted;
    ui::MessagesInstaller install(scripted);
    QStringList failures;
    // With a handler set, a failure is reported to it instead of thrown, so the call returns and
    // its fallback answer can be checked.
    scripted.setFailureHandler([&](const QString& why) { failures << why; });

    EXPECT_EQ(ui::messages().question("Soru", "?", Buttons::YesNoCancel), Answer::Cancel); // nothing queued
    scripted.expectMessage(Answer::Yes, {.title = "Onayla"});
    EXPECT_EQ(ui::messages().question("Soru", "?", Buttons::YesNo), Answer::No); // title differs
    // The mismatched "Onayla" expectation was used up by the call before. Had it stayed in the
    // queue, the third failure would again be about the title and not about the missing button.
    scripted.expectMessage(Answer::Cancel);
    EXPECT_EQ(ui::messages().question("Soru", "?", Buttons::YesNo), Answer::No); // Cancel not offered
    scripted.expectInput(QStringLiteral("x"));
    ui::messages().information("Bilgi", "!"); // an input box was expected
    scripted.expectMessage(Answer::Ok);
    // The fallback of an input is no value. This also shows that the input "x" queued earlier is
    // gone, although a message call met it; otherwise "x" would come back here.
    EXPECT_EQ(ui::messages().input({"", "?", ""}), std::nullopt); // a message was expected

    ASSERT_EQ(failures.size(), 5);
    EXPECT_TRUE(failures[0].contains("unexpected message")) << failures[0].toStdString();
    EXPECT_TRUE(failures[1].contains("title expected \"Onayla\"")) << failures[1].toStdString();
    EXPECT_TRUE(failures[2].contains("does not offer")) << failures[2].toStdString();
    // Five calls failed, but the last was an input, so four messages are recorded.
    EXPECT_EQ(scripted.shown().size(), 4u) << "failed messages are recorded too";
}

TEST(ScriptedMessages, ThrowsByDefaultAndTheInstallerGivesBackThePreviousOne)
{
    ui::Messages* before = &ui::messages();
    {
        ui::ScriptedMessages scripted;
        ui::MessagesInstaller install(scripted);
        EXPECT_EQ(&ui::messages(), &scripted);
        // No failure handler is set here, so an unexpected message throws.
        EXPECT_THROW(ui::messages().error("Hata", "beklenmedik"), ui::UnexpectedMessage);
        {
            // Installers nest: each one puts back what it found when its scope ends, so the inner
            // block returns to `scripted` and the outer one to `before`.
            ui::ScriptedMessages inner;
            ui::MessagesInstaller again(inner);
            EXPECT_EQ(&ui::messages(), &inner);
        }
        EXPECT_EQ(&ui::messages(), &scripted);
    }
    EXPECT_EQ(&ui::messages(), before);
}

} // namespace

TEST(QtMessages, DestructiveQuestionsDefaultToHayir)
{
    ui::QtMessages real;
    // The real boxes are installed because the calls below go through ui::messages(), and the keys
    // need an actual modal box to land on.
    ui::MessagesInstaller installed(real);
    for (const Buttons buttons : {Buttons::YesNo, Buttons::YesNoCancel}) {
        // Enter alone: an ordinary question says Yes, a destructive one No.
        whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        EXPECT_EQ(ui::messages().question("Onayla", "?", buttons), Answer::Yes);
        // A callback serves one box, so a second is queued for the destructive question. The same
        // Enter key now has to give No, with two buttons and with three.
        whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        EXPECT_EQ(ui::askDestructive({"Onayla", "Silinsin mi?", Icon::Question, buttons}), Answer::No);
        // The flag must be down again once the question is answered, or later code would believe
        // it is still open.
        EXPECT_FALSE(ui::destructiveQuestionShowing());
    }
}
