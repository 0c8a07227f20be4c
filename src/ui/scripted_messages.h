#pragma once

// Messages for tests: every message, input box and save-file dialog is recorded and answered from a queue of
// expected steps, in order. A message nobody expected, one that does not match its step, or an
// answer the box does not offer is a failure: the failure handler is called (by default it
// throws UnexpectedMessage; the test support installs one that reports a test failure) and the box
// then gives its escape answer (Cancel, No or Ok; an input box gives nullopt).

#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "ui/messages.h"

namespace ui {

class UnexpectedMessage : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What a step requires of the message it answers; an unset field matches anything. For an input
// box, text is the prompt; for a save-file dialog, the suggested path.
struct Expect {
    std::optional<QString> title = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<Icon> icon = std::nullopt;
    std::optional<Buttons> buttons = std::nullopt;
};

class ScriptedMessages : public Messages {
public:
    struct Shown {
        Message message;
        Answer answer;
    };
    struct Asked {
        InputRequest request;
        std::optional<QString> answer;
    };

    ScriptedMessages();

    // Queues the answer for the next message box.
    ScriptedMessages& expectMessage(Answer answer, Expect expect = {});
    // Queues the answer for the next input box (nullopt: the user cancels).
    ScriptedMessages& expectInput(std::optional<QString> answer, Expect expect = {});
    // Queues the path chosen in the next save-file dialog (nullopt: the user cancels).
    ScriptedMessages& expectSaveFile(std::optional<QString> answer, Expect expect = {});

    Answer show(const Message& message) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> saveFile(const SaveFileRequest& request) override;

    const std::vector<Shown>& shown() const { return shown_; }
    const std::vector<Asked>& asked() const { return asked_; }
    const std::vector<SaveFileRequest>& saveDialogs() const { return saveDialogs_; }
    // Steps queued and not yet used.
    std::size_t pending() const { return steps_.size() - next_; }
    // Forgets the records and the queue.
    void reset();

    void setFailureHandler(std::function<void(const QString& why)> handler);

    static QString describe(const Message& message);

private:
    struct MessageStep {
        Answer answer;
        Expect expect;
    };
    struct InputStep {
        std::optional<QString> answer;
        Expect expect;
    };
    struct SaveStep {
        std::optional<QString> answer;
        Expect expect;
    };
    using Step = std::variant<MessageStep, InputStep, SaveStep>;

    void fail(const QString& why);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<Shown> shown_;
    std::vector<Asked> asked_;
    std::vector<SaveFileRequest> saveDialogs_;
    std::function<void(const QString&)> onFailure_;
};

} // namespace ui
