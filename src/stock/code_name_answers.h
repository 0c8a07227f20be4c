#pragma once

// While a bulk walk writes the same code name on many cards, the question whether a name missing
// from its code table is to be added (code_table_rules.cpp) is asked once per table and name; a
// "no" holds for the rest of the walk (a "yes" adds the name, so it is not asked again anyway).

#include <QSet>
#include <QString>

namespace stock {

class CodeNameAnswers {
public:
    CodeNameAnswers();
    ~CodeNameAnswers();
    CodeNameAnswers(const CodeNameAnswers&) = delete;
    CodeNameAnswers& operator=(const CodeNameAnswers&) = delete;

    // The one collecting now, or none.
    static CodeNameAnswers* current();
    bool declined(const QString& table, const QString& name) const;
    void decline(const QString& table, const QString& name);

private:
    QSet<QString> declined_;
    CodeNameAnswers* previous_;
};

} // namespace stock
