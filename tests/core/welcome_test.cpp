/*
 * Runs the welcome question with scripted answers and an opener that records instead of opening,
 * so that neither a dialog waits for a user nor a browser starts. Yes must lead to exactly one
 * opened address, No to a second message and no opening at all.
 */
#include <gtest/gtest.h>

#include "../support/recording_opener.h"
#include "../support/scripted_messages_scope.h"
#include "core/startup/welcome.h"
#include "platform/file_opener.h"

using kvtest::RecordingOpener;

// Yes opens the training video page in the browser; No says where the video is found later.
TEST(WelcomeQuestion, YesOpensTheVideoPageNoSaysWhereItIs)
{
    {
        kvtest::ScriptedMessagesScope boxes;
        RecordingOpener opener;
        // Holds for the block it stands in. Each answer has a block of its own, so the second
        // starts with an opener that has recorded nothing.
        platform::ScopedFileOpener use(opener);
        boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("HOŞGELDİNİZ.!"), .icon = ui::Icon::Question});
        core::askWelcomeQuestion();
        EXPECT_EQ(opener.openedTexts(), QStringList{core::trainingVideoAddress()});
        EXPECT_TRUE(core::trainingVideoAddress().startsWith(QStringLiteral("https://")));
    }
    {
        kvtest::ScriptedMessagesScope boxes;
        RecordingOpener opener;
        platform::ScopedFileOpener use(opener);
        boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("HOŞGELDİNİZ.!")});
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = QStringLiteral("Bilgi"),
                              .text = QStringLiteral("İhtiyaç Duymanız Halinde, Ana Menüdeki Video İkonuna Tıklayıp "
                                                     "\r\rProfesyonel Kullanım Eğitimini İzleyebilirsiniz.")});
        core::askWelcomeQuestion();
        EXPECT_TRUE(opener.opened.empty());
    }
}
