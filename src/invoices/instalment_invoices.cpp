#include "invoices/instalment_invoices.h"

#include <algorithm>

#include "core/data/data_modules.h"
#include "core/settings/state_words_global.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/state_words.h"

namespace invoices {

std::vector<double> instalmentInvoices(core::TData& data, bool withPlan)
{
    std::vector<double> numbers;
    // SQLite's upper() changes the letters a to z only: the state words are compared that way.
    db::Query q(
        data.fatura().database(),
        QStringLiteral("SELECT f.AUTO_FATNO FROM fatura f WHERE upper(f.HESAP) = upper(?) AND %1 EXISTS (SELECT 1 "
                       "FROM taksit t WHERE t.FATURAYSA_AUTOFATNO = f.AUTO_FATNO) ORDER BY f.AUTO_FATNO")
            .arg(withPlan ? QString() : QStringLiteral("NOT")));
    q.addBindValue(core::hesap_kelimeleri().word(Taksit));
    q.open();
    for (; !q.eof(); q.next())
        numbers.push_back(q.field(0).asFloat());
    return numbers;
}

db::Filter invoiceNumberFilter(const std::vector<double>& numbers)
{
    using Term = db::FilterTerm;
    if (numbers.empty())
        return db::Filter::allOf({Term{QStringLiteral("AUTO_FATNO"), Term::Op::Equal, -1.0}});
    // Alternatives in groups of a few hundred, so that the condition stays shallow for SQLite's
    // expression depth whatever the count.
    constexpr size_t kGroup = 250;
    std::vector<db::Filter> groups;
    for (size_t from = 0; from < numbers.size(); from += kGroup) {
        std::vector<db::Filter> one;
        for (size_t i = from; i < std::min(numbers.size(), from + kGroup); ++i)
            one.push_back(db::Filter::allOf({Term{QStringLiteral("AUTO_FATNO"), Term::Op::Equal, numbers[i]}}));
        groups.push_back(db::Filter::disjunction(one));
    }
    return groups.size() == 1 ? groups.front() : db::Filter::disjunction(groups);
}

} // namespace invoices
