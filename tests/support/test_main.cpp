// The main of every test program: a QApplication on the offscreen platform, then GoogleTest.
//
// No test may open a real modal box: it would wait for a click forever. Underneath every test
// sits a script with no answers, so a message box or a record-changed question that a test did
// not script fails that test (and gets its escape answer) instead of hanging the run. A test's
// own ScriptedMessagesScope or ScriptedRecordChangeScope sits on top of these.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "app/program/program.h"
#include "core/record_guard/scripted_record_change_question.h"
#include "ui/scripted_messages.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program keeps its settings (the settings file, the secret store) in a folder of its
    // own: test programs run side by side, and one must not rewrite another's settings between its
    // save and its read. A child process a test starts inherits its parent's folder.
    std::optional<QTemporaryDir> ownSettings;
    if (qEnvironmentVariableIsEmpty("KALVEROS_TEST_SETTINGS_HOME")) {
        ownSettings.emplace();
        if (ownSettings->isValid()) {
            qputenv("KALVEROS_TEST_SETTINGS_HOME", ownSettings->path().toUtf8());
            qputenv("XDG_CONFIG_HOME", ownSettings->path().toUtf8());
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalveros-tests"));
    QApplication::setOrganizationName(QStringLiteral("kalveros-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    app::installSubsystems(); // the program's table rules and start-up repair, as the program has them

    ui::ScriptedMessages noBoxes;
    noBoxes.setFailureHandler(
        [](const QString& why) { ADD_FAILURE() << "a message box the test did not script: " << why.toStdString(); });
    ui::MessagesInstaller installBoxes(noBoxes);
    core::ScriptedRecordChangeQuestion noQuestions;
    noQuestions.setFailureHandler([](const QString& why) {
        ADD_FAILURE() << "a record-changed question the test did not script: " << why.toStdString();
    });
    core::RecordChangeQuestionInstaller installQuestions(noQuestions);

    return RUN_ALL_TESTS();
}
