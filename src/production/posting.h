#pragma once

// The postings of saved productions: what a write of an `uretim` row posts (the product, waste
// and labour movements, the product card's purchase price) and of a `u_hrkt` row (its part's
// movement): calls the save engine makes after each write (the production's KindPostings). The
// rules of the two tables complete a header before it is stored and remove everything a
// production wrote when it or a part row is deleted. The movements are written through the stock
// and account movement views with their own rules, which recompute the balances.

namespace core {
class TData;
}
namespace db {
class Table;
}
namespace documents {
struct PostingContext;
}

namespace production {

void installPostingRules(core::TData& data);

// The postings of a written saved header (standing on it in `production.header`) and of a written
// part row of it.
void postProduction(const documents::PostingContext& production);
void postProductionRow(const documents::PostingContext& production, const db::Table& row);

// The movements of a saved production on the card of its (old) product, on the account of its
// (old) subcontractor, and of one saved part row on the card of its (old) stock: removed. The save
// engine calls them when a product, subcontractor or part stock changed.
void removeProductMovements(core::TData& data, double urno, double stokno);
void removeLabourMovements(core::TData& data, double urno, double carino);
void removePartMovement(core::TData& data, double uhno, double stokno);

} // namespace production
