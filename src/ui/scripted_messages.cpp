/*
 * Answers message boxes, input boxes and save-file dialogs from one queue that holds steps of
 * three kinds. Each call records its request, takes the step at next_, checks the step's kind and
 * then its expectations, and returns the scripted answer. Problems go through fail(), whose
 * handler may throw or return; after a return the box gives its escape answer or nullopt. Steps
 * stay in the queue once used, and only next_ moves past them.
 */
#include "ui/scripted_messages.h"

#include <QStringList>

namespace ui {

namespace {

QString iconName(Icon icon)
{
    switch (icon) {
    case Icon::None: return QStringLiteral("none");
    case Icon::Information: return QStringLiteral("information");
    case Icon::Warning: return QStringLiteral("warning");
    case Icon::Error: return QStringLiteral("error");
    case Icon::Question: return QStringLiteral("question");
    }
    // Reached only by a value that has no case above.
    return QString();
}

QString buttonsName(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QStringLiteral("Ok");
    case Buttons::YesNo: return QStringLiteral("YesNo");
    case Buttons::YesNoCancel: return QStringLiteral("YesNoCancel");
    }
    return QString();
}

bool offers(Buttons buttons, Answer answer)
{
    switch (buttons) {
    case Buttons::Ok: return answer == Answer::Ok;
    case Buttons::YesNo: return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel: return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    }
    return false;
}

// Empty when the message matches, else what differs.
QString mismatch(const Expect& e, const QString& title, const QString& text, std::optional<Icon> icon,
                 std::optional<Buttons> buttons)
{
    // Differences are collected rather than stopping at the first, so a wrong title and icon read:
    // title expected "A"; icon expected error.
    QStringList diffs;
    if (e.title && *e.title != title)
        diffs << QStringLiteral("title expected \"%1\"").arg(*e.title);
    if (e.text && *e.text != text)
        diffs << QStringLiteral("text expected \"%1\"").arg(*e.text);
    // Compared only when both sides have a value: input() and saveFile() pass nullopt for icon and
    // buttons, so those fields of their Expect go unchecked.
    if (e.icon && icon && *e.icon != *icon)
        diffs << QStringLiteral("icon expected %1").arg(iconName(*e.icon));
    if (e.buttons && buttons && *e.buttons != *buttons)
        diffs << QStringLiteral("buttons expected %1").arg(buttonsName(*e.buttons));
    return diffs.join(QStringLiteral("; "));
}

} // namespace

ScriptedMessages::ScriptedMessages()
{
    onFailure_ = [](const QString& why) { throw UnexpectedMessage(why.toStdString()); };
}

ScriptedMessages& ScriptedMessages::expectMessage(Answer answer, Expect expect)
{
    steps_.push_back(MessageStep{answer, std::move(expect)});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectInput(std::optional<QString> answer, Expect expect)
{
    steps_.push_back(InputStep{std::move(answer), std::move(expect)});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectSaveFile(std::optional<QString> answer, Expect expect)
{
    steps_.push_back(SaveStep{std::move(answer), std::move(expect)});
    return *this;
}

QString ScriptedMessages::describe(const Message& m)
{
    // The arg() call with several strings replaces all the places in one pass, so a "%1" inside a
    // message's own text stays as it is.
    return QStringLiteral("[%1] \"%2\": \"%3\" (%4)").arg(iconName(m.icon), m.title, m.text, buttonsName(m.buttons));
}

Answer ScriptedMessages::show(const Message& message)
{
    const Answer fallback = escapeAnswer(message.buttons);
    // Recorded with the escape answer before any check, so the record is there even when the
    // failure handler throws.
    shown_.push_back({message, fallback});
    // Valid only until shown_ grows or is cleared; nothing does either on the way to the
    // assignment below.
    Answer& given = shown_.back().answer;

    // next_ stays put on an exhausted queue, which keeps pending() at 0 instead of wrapping below
    // it.
    if (next_ >= steps_.size()) {
        fail(QStringLiteral("unexpected message %1").arg(describe(message)));
        return fallback;
    }
    const auto* step = std::get_if<MessageStep>(&steps_[next_]);
    if (!step) {
        // A step of the wrong kind is used up too: with an input step and then a message step
        // queued, a first message fails and a second gets its own step.
        ++next_;
        fail(QStringLiteral("an input box was expected, got message %1").arg(describe(message)));
        return fallback;
    }
    // Moved on before the checks, since fail() may throw: a mismatched step counts as used.
    ++next_;
    const QString diff = mismatch(step->expect, message.title, message.text, message.icon, message.buttons);
    if (!diff.isEmpty()) {
        fail(QStringLiteral("message %1 does not match: %2").arg(describe(message), diff));
        return fallback;
    }
    // For example, a scripted Yes against a box with only Ok.
    if (!offers(message.buttons, step->answer)) {
        fail(QStringLiteral("message %1 does not offer the scripted answer").arg(describe(message)));
        return fallback;
    }
    given = step->answer;
    return given;
}

std::optional<QString> ScriptedMessages::input(const InputRequest& request)
{
    // The answer stays nullopt unless the step matches, so in asked() a failed box looks like a
    // cancelled one.
    asked_.push_back({request, std::nullopt});
    const QString what = QStringLiteral("input box \"%1\": \"%2\"").arg(request.title, request.prompt);
    if (next_ >= steps_.size()) {
        fail(QStringLiteral("unexpected %1").arg(what));
        return std::nullopt;
    }
    const auto* step = std::get_if<InputStep>(&steps_[next_]);
    if (!step) {
        ++next_;
        fail(QStringLiteral("a message was expected, got %1").arg(what));
        return std::nullopt;
    }
    ++next_;
    const QString diff = mismatch(step->expect, request.title, request.prompt, std::nullopt, std::nullopt);
    if (!diff.isEmpty()) {
        fail(QStringLiteral("%1 does not match: %2").arg(what, diff));
        return std::nullopt;
    }
    asked_.back().answer = step->answer;
    return step->answer;
}

std::optional<QString> ScriptedMessages::saveFile(const SaveFileRequest& request)
{
    saveDialogs_.push_back(request);
    const QString what = QStringLiteral("save-file dialog \"%1\": \"%2\"").arg(request.title, request.suggestedPath);
    if (next_ >= steps_.size()) {
        fail(QStringLiteral("unexpected %1").arg(what));
        return std::nullopt;
    }
    const auto* step = std::get_if<SaveStep>(&steps_[next_]);
    // Moving on before the kind is checked covers both outcomes; step still points into the
    // unchanged queue.
    ++next_;
    if (!step) {
        fail(QStringLiteral("another box was expected, got %1").arg(what));
        return std::nullopt;
    }
    const QString diff = mismatch(step->expect, request.title, request.suggestedPath, std::nullopt, std::nullopt);
    if (!diff.isEmpty()) {
        fail(QStringLiteral("%1 does not match: %2").arg(what, diff));
        return std::nullopt;
    }
    return step->answer;
}

void ScriptedMessages::reset()
{
    // The queue and next_ go back together, because pending() subtracts one from the other. The
    // failure handler is kept.
    steps_.clear();
    next_ = 0;
    shown_.clear();
    asked_.clear();
    saveDialogs_.clear();
}

void ScriptedMessages::setFailureHandler(std::function<void(const QString&)> handler)
{
    onFailure_ = std::move(handler);
}

void ScriptedMessages::fail(const QString& why)
{
    // With an empty handler failures pass silently and the callers return their fallback.
    if (onFailure_)
        onFailure_(why);
}

} // namespace ui
