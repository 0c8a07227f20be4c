#include "core/record_guard/record_change_question.h"

#include "core/record_guard/kayit_degisti_U.h"

namespace core {

namespace {

RecordChangeQuestion*& installed()
{
    static RecordChangeQuestion* current = nullptr;
    return current;
}

} // namespace

RecordChangeQuestion::~RecordChangeQuestion() = default;

RecordChangeQuestion& recordChangeQuestion()
{
    if (RecordChangeQuestion* q = installed())
        return *q;
    static DialogRecordChangeQuestion dialog;
    return dialog;
}

RecordChangeQuestionInstaller::RecordChangeQuestionInstaller(RecordChangeQuestion& question)
    : previous_(installed())
{
    installed() = &question;
}

RecordChangeQuestionInstaller::~RecordChangeQuestionInstaller()
{
    installed() = previous_;
}

} // namespace core
