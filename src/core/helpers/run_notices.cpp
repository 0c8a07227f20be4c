/*
 * Gathers warnings and declined questions for the length of a run. Each object puts itself into a
 * static pointer when built and restores the previous one when destroyed, so nested objects must
 * end in the reverse order of their creation. Code inside the run finds the innermost object
 * through current(), which gives null outside a run.
 */
#include "core/helpers/run_notices.h"

#include <QRegularExpression>

#include "ui/messages.h"

namespace core {

namespace {

RunWarnings*& collecting()
{
    static RunWarnings* current = nullptr;
    return current;
}

RunAnswers*& answering()
{
    static RunAnswers* current = nullptr;
    return current;
}

QString answerKey(const QString& question, const QString& subject)
{
    // The line break keeps "ab" with "c" apart from "a" with "bc".
    return question + QLatin1Char('\n') + subject;
}

} // namespace

RunWarnings::RunWarnings() : previous_(collecting())
{
    collecting() = this;
}

RunWarnings::~RunWarnings()
{
    collecting() = previous_;
}

RunWarnings* RunWarnings::current()
{
    return collecting();
}

void RunWarnings::add(const QString& subject, const QString& text)
{
    // Blanks around a break go with it, so "a \r\n b" becomes "a b" and a warning stays one list
    // entry.
    static const QRegularExpression breaks(QStringLiteral("\\s*[\r\n]+\\s*"));
    QString line = QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
    if (!subject.isEmpty())
        line = subject + QLatin1Char(' ') + line;
    warnings_ << line;
}

QString runWarningsText(const QStringList& warnings)
{
    // A box of more lines would not fit the screen (a line may take two).
    constexpr int kShown = 15;
    QString text = QStringLiteral("İşlem sırasında %1 uyarı oluştu:\r").arg(warnings.size());
    for (int i = 0; i < warnings.size() && i < kShown; ++i)
        text += QLatin1Char('\r') + warnings.at(i);
    // With 20 warnings the heading says 20, 15 are listed and the last line says 5 more.
    if (warnings.size() > kShown)
        text += QStringLiteral("\r... ve %1 uyarı daha.").arg(warnings.size() - kShown);
    return text;
}

void RunWarnings::show() const
{
    // The list is not emptied, so a second call shows the same box again.
    if (!warnings_.isEmpty())
        ui::messages().warning(QStringLiteral("Uyarı"), runWarningsText(warnings_));
}

RunAnswers::RunAnswers() : previous_(answering())
{
    answering() = this;
}

RunAnswers::~RunAnswers()
{
    answering() = previous_;
}

RunAnswers* RunAnswers::current()
{
    return answering();
}

bool RunAnswers::declined(const QString& question, const QString& subject) const
{
    return declined_.contains(answerKey(question, subject));
}

void RunAnswers::decline(const QString& question, const QString& subject)
{
    declined_.insert(answerKey(question, subject));
}

} // namespace core
