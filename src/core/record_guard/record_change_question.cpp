/*
 * Finds the object that answers the record-changed question: one static pointer holds a scoped
 * override, another the default, and a lookup tries the override first.
 */
#include "core/record_guard/record_change_question.h"

#include <stdexcept>

namespace core {

namespace {

RecordChangeQuestion*& installed()
{
    static RecordChangeQuestion* current = nullptr;
    return current;
}

RecordChangeQuestion*& fallback()
{
    static RecordChangeQuestion* question = nullptr;
    return question;
}

} // namespace

RecordChangeQuestion::~RecordChangeQuestion() = default;

RecordChangeQuestion& recordChangeQuestion()
{
    if (RecordChangeQuestion* q = installed())
        return *q;
    if (RecordChangeQuestion* q = fallback())
        return *q;
    throw std::logic_error("No record change question is installed");
}

void setDefaultRecordChangeQuestion(RecordChangeQuestion* question)
{
    fallback() = question;
}

RecordChangeQuestionInstaller::RecordChangeQuestionInstaller(RecordChangeQuestion& question) : previous_(installed())
{
    installed() = &question;
}

RecordChangeQuestionInstaller::~RecordChangeQuestionInstaller()
{
    // Puts back the pointer seen at construction, so nested installers must be destroyed in the
    // reverse order of their creation.
    installed() = previous_;
}

} // namespace core
