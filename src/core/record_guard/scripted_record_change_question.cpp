/*
 * Replays queued answers to the record-changed question: expect fills the queue, and ask moves
 * next_ through it without removing entries, so pending is the queue's size less next_.
 */
#include "core/record_guard/scripted_record_change_question.h"

#include <stdexcept>

namespace core {

ScriptedRecordChangeQuestion::ScriptedRecordChangeQuestion()
    : onFailure_([](const QString& why) { throw std::logic_error(why.toStdString()); })
{
}

ScriptedRecordChangeQuestion& ScriptedRecordChangeQuestion::expect(RecordChangeAnswer answer)
{
    answers_.push_back(answer);
    return *this;
}

void ScriptedRecordChangeQuestion::setFailureHandler(std::function<void(const QString& why)> handler)
{
    onFailure_ = std::move(handler);
}

// Gives false and leaves `answer` untouched once the queue is used up.
bool ScriptedRecordChangeQuestion::take(RecordChangeAnswer& answer)
{
    if (next_ >= answers_.size())
        return false;
    answer = answers_[next_++];
    return true;
}

RecordChangeAnswer ScriptedRecordChangeQuestion::ask(const RecordChangeTexts& texts, const std::function<bool()>& copy)
{
    asked_.push_back(texts);
    RecordChangeAnswer answer{};
    for (;;) {
        if (!take(answer)) {
            // The default handler throws, so the return below is reached only with a replaced
            // handler that comes back.
            onFailure_(QStringLiteral("Unexpected record-changed question for %1: \"%2\" -> \"%3\"")
                           .arg(texts.table, texts.ilkHali1, texts.sonHali1));
            return RecordChangeAnswer::Closed;
        }
        if (answer != RecordChangeAnswer::AddNew)
            return answer;
        if (copy())
            return answer;
        // The loop then takes the next queued answer for the same question, which stays recorded
        // once in asked_.
        ++failedCopies_; // the dialog stays open
    }
}

} // namespace core
