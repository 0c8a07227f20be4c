#pragma once

// The general information of a card as the record-changed check compares it: a fixed list of text
// fields, the first of which makes the question's first line and the others, where they changed,
// its second line (" - " and the old value, respectively " - " and the new value).

#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/record_guard/record_change_question.h"

namespace db {
class Table;
}

namespace core {

// Appends one changed value to the second lines of the question.
void appendChange(RecordChangeTexts& texts, const QString& before, const QString& after);

class GeneralInformationMemory {
public:
    GeneralInformationMemory(std::initializer_list<const char*> fields);

    // Keeps the card's texts as they are when its edit begins.
    void remember(const db::Table& card);

    // The question's texts for `key` when any field differs from the remembered texts; nothing
    // when all are the same.
    std::optional<RecordChangeTexts> changes(const QString& key, const db::Table& card) const;

private:
    QStringList textsOf(const db::Table& card) const;

    std::vector<const char*> fields_;
    QStringList remembered_;
};

} // namespace core
