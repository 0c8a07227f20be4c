#pragma once

// While a run posts many records one after another (the bulk tools of the stock list, the
// spreadsheet imports), what each post would tell or ask the user is gathered for the whole run
// instead of a box per record:
// - RunWarnings collects the warnings the posts raise (a card's quantity, limits or expiry, a
//   barcode another card uses, an account's balance limit, ...) and shows them in one box when the
//   run is over;
// - RunAnswers remembers the questions the user declined (add a name missing from its list?), so
//   that each is asked once per run, not once per record.
// Each is in force for as long as it lives (the innermost one when nested); the rules ask for the
// current one and, with none, show or ask as usual. Neither shows anything by itself but in show().

#include <QSet>
#include <QString>
#include <QStringList>

namespace core {

class RunWarnings {
public:
    RunWarnings();
    ~RunWarnings();
    RunWarnings(const RunWarnings&) = delete;
    RunWarnings& operator=(const RunWarnings&) = delete;

    // The one collecting now, or none.
    static RunWarnings* current();

    // One warning: its subject (the card's name, ...) and its text; line breaks become blanks.
    void add(const QString& subject, const QString& text);
    // "<subject> <text>" per warning, in the order raised.
    const QStringList& warnings() const { return warnings_; }
    // One box titled "Uyarı" listing the first 15 warnings and the number of the rest; nothing
    // when there are none.
    void show() const;

private:
    QStringList warnings_;
    RunWarnings* previous_;
};

// The text of that box.
QString runWarningsText(const QStringList& warnings);

class RunAnswers {
public:
    RunAnswers();
    ~RunAnswers();
    RunAnswers(const RunAnswers&) = delete;
    RunAnswers& operator=(const RunAnswers&) = delete;

    // The one in force now, or none.
    static RunAnswers* current();
    // Whether the question (a kind, such as the list a name is missing from) about the subject
    // was declined earlier in the run.
    bool declined(const QString& question, const QString& subject) const;
    void decline(const QString& question, const QString& subject);

private:
    QSet<QString> declined_;
    RunAnswers* previous_;
};

} // namespace core
