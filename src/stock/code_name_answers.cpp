/*
 * Chains the running collectors: construction makes an object current and destruction restores the
 * one before it, so they must end in reverse order.
 */
#include "stock/code_name_answers.h"

namespace stock {

namespace {

CodeNameAnswers*& running()
{
    static CodeNameAnswers* current = nullptr;
    return current;
}

// The line break separates the parts, so "ab" with "c" and "a" with "bc" differ.
QString keyOf(const QString& table, const QString& name) { return table + QLatin1Char('\n') + name; }

} // namespace

CodeNameAnswers::CodeNameAnswers() : previous_(running())
{
    running() = this;
}

CodeNameAnswers::~CodeNameAnswers()
{
    running() = previous_;
}

CodeNameAnswers* CodeNameAnswers::current()
{
    return running();
}

bool CodeNameAnswers::declined(const QString& table, const QString& name) const
{
    return declined_.contains(keyOf(table, name));
}

void CodeNameAnswers::decline(const QString& table, const QString& name)
{
    declined_.insert(keyOf(table, name));
}

} // namespace stock
