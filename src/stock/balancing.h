#pragma once

// The balancing ("Mahsup") movement offered when a variant balance falls below zero. The offer is
// only remembered while a post is running; the movement is made complete and posted through the
// movement rules when the outermost stock operation has ended, so the shared movement view never
// holds a half-made row and the balance row's own post is never cancelled by it.
//
// A writer that posts several movements as one operation (a document save) holds an
// OuterStockOperation around it (declared before its transaction, so that it ends after the
// commit); the movement and balance-row handlers hold one themselves.

#include <vector>

#include "stock/variant.h"

namespace core {
class TData;
}

namespace stock {

struct PendingBalancing {
    double stockNo = 0.0;
    Variant variant;
    double quantity = 0.0; // the in-quantity that brings the balance back to zero
};

class OuterStockOperation {
public:
    explicit OuterStockOperation(core::TData& data);
    ~OuterStockOperation();
    OuterStockOperation(const OuterStockOperation&) = delete;
    OuterStockOperation& operator=(const OuterStockOperation&) = delete;

private:
    core::TData& data_;
};

// Remembers an accepted offer (one per variant; a later offer for the same variant replaces it).
void offerBalancing(const PendingBalancing& pending);
bool balancingPendingFor(double stockNo, const Variant& variant);
// Offers not yet posted (for tests and diagnostics).
const std::vector<PendingBalancing>& pendingBalancings();

// Posts the remembered balancing movements now (called when the outermost operation ends).
void postPendingBalancings(core::TData& data);

} // namespace stock
