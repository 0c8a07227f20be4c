#pragma once

// The filter of a report screen, built from its criteria. Each non-empty criterion adds one clause:
// a typed term for the table store (field, comparison, value — bound, never pasted into SQL) and
// its text in the filter syntax the users know ("STOKKODU='AB*'"). The text is what the screen
// shows and measures against the 255-character limit; the terms are what runs.
//
//   ui::CriteriaBuilder b;
//   b.prefix("STOKKODU", edit->text());               // STOKKODU='ab*'  (begins with)
//   b.exact("AUTO_STOKNO", noEdit->text());            // AUTO_STOKNO='12'
//   b.dateFrom("TARIH", fromEdit->text());             // ignored while it reads "  .  .    "
//   b.dateRange("TARIH", fromEdit->text(), toEdit->text());   // TARIH>='…' AND TARIH<='…'
//   b.boolean("LOGICAL3", ui::comboWord(combo, "Üretim", "Hammadde"));
//   b.fixed("KALAN_MIKTAR < 0", {{"KALAN_MIKTAR", db::FilterTerm::Op::Less, 0.0}});
//   if (b.tooLong()) ... ; view.setFilter(b.filter());

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "db/filter.h"

class QComboBox;

namespace ui {

// The empty masks of the date and time edits: such a bound adds nothing.
inline const QString kEmptyDateMask = QStringLiteral("  .  .    ");
inline const QString kEmptyTimeMask = QStringLiteral("  :  :  ");
// The longest filter text a report screen accepts.
inline constexpr int kMaxFilterText = 255;

class CriteriaBuilder {
public:
    // FIELD='text': the exact value. Empty text adds nothing.
    void exact(const QString& field, const QString& text);
    // FIELD='text*': begins with the text (case by the view's option). Empty text adds nothing.
    void prefix(const QString& field, const QString& text);
    // FIELD>='text' / FIELD<='text': a bound as typed (quantities, batch numbers). Blank adds nothing.
    void from(const QString& field, const QString& text);
    void to(const QString& field, const QString& text);
    // Date bounds (dd.mm.yyyy), ignored while the edit shows the empty mask (or only its
    // separators, as a masked line edit's text() gives it).
    void dateFrom(const QString& field, const QString& text);
    void dateTo(const QString& field, const QString& text);
    // Time bounds (hh:mm:ss), ignored while the edit shows the empty mask (or is blank).
    void timeFrom(const QString& field, const QString& text);
    void timeTo(const QString& field, const QString& text);
    // Amount bounds: a number. nullopt adds nothing.
    void amountFrom(const QString& field, std::optional<double> value);
    void amountTo(const QString& field, std::optional<double> value);
    // Both bounds of one field, the lower first (each as above: an empty one adds nothing).
    void range(const QString& field, const QString& fromText, const QString& toText);
    void dateRange(const QString& field, const QString& fromText, const QString& toText);
    void timeRange(const QString& field, const QString& fromText, const QString& toText);
    void amountRange(const QString& field, std::optional<double> from, std::optional<double> to);
    // FIELD=True / FIELD=False; nullopt adds nothing.
    void boolean(const QString& field, std::optional<bool> value);
    // A fixed condition (a combo item's or a check box's): its text and its terms.
    void fixed(const QString& text, std::vector<db::FilterTerm> terms);
    // A condition the terms cannot state alone (an OR of terms, built with db::Filter::disjunction).
    void condition(const db::Filter& filter);
    // A condition the report builds itself from checked values (dates of a date edit, not typed
    // text): part of the filter that runs, not of the text measured against the limit.
    void checkedCondition(const db::Filter& filter);

    // The filter text: the clauses joined by " AND " ("" without criteria).
    QString text() const;
    bool tooLong() const { return text().size() > kMaxFilterText; }
    // The filter the table store runs (every row without criteria).
    db::Filter filter() const;
    const std::vector<db::FilterTerm>& terms() const { return terms_; }

private:
    void add(const QString& clause, db::FilterTerm term);
    void bound(const QString& field, db::FilterTerm::Op op, const QString& text, const QString& emptyMask);

    QStringList clauses_;
    std::vector<db::FilterTerm> terms_;
    std::vector<db::Filter> conditions_;
    std::vector<db::Filter> checked_;
};

// The Boolean of a combo's word: the text, upper-cased the Turkish way, compared with the two
// words likewise. A text that is neither is cleared from the combo (when one is given) and gives
// nullopt; an empty text gives nullopt.
std::optional<bool> comboWord(const QString& text, const QString& trueWord, const QString& falseWord);
std::optional<bool> comboWord(QComboBox* combo, const QString& trueWord, const QString& falseWord);
// The same, and a known word is shown again as the word is spelt ("satış" reads "Satış"): a word
// criterion shows the word it stands for, or nothing.
std::optional<bool> shownComboWord(QComboBox* combo, const QString& trueWord, const QString& falseWord);

} // namespace ui
