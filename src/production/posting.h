#pragma once

// The postings of saved productions: the rules of `uretim` and `u_hrkt` that complete a header
// before it is stored, write the product, waste and labour movements after the header's post and
// each part's movement after its row's post, write the product card's purchase price, and remove
// everything a production wrote when it or a part row is deleted. The movements are written
// through the stock and account movement views with their own rules, which recompute the balances.

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace production {

void installPostingRules(core::TData& data);

// The movements of a saved production on the card of its (old) product, on the account of its
// (old) subcontractor, and of one saved part row on the card of its (old) stock: removed. The save
// engine calls them when a product, subcontractor or part stock changed.
void removeProductMovements(core::TData& data, double urno, double stokno);
void removeLabourMovements(core::TData& data, double urno, double carino);
void removePartMovement(core::TData& data, double uhno, double stokno);

} // namespace production
