#pragma once

// What the work in hand tells the stock rules. A rule never asks which screen is open: the screen
// whose work changes what a rule does fills its field while it shows (ui::Screen::whileShown), a
// run fills it for its length (platform::ScopedValue), and a test fills it directly.

#include <QtGlobal>
#include <functional>

namespace stock {

struct StockRuleContext {
    // The stock card form edits the card: the post notices, the record-changed question, the
    // barcode grid posted with the card, the question before a barcode of an unsaved card, the
    // form's own view hooks (card_view.h), and no balance write beside the views.
    bool cardForm = false;
    // The stock movement form edits the movement: rows written by documents stay read-only, a
    // typed rate is remembered, the record-changed question.
    bool movementForm = false;
    // The barcode form edits barcodes: a duplicate barcode is refused, a delete is confirmed.
    bool barcodeForm = false;
    // The scrap form shows: the card's variant view, filtered anew, lists the scrap depots only.
    bool scrapForm = false;
    // The stock list shows (a card is added only from the card form or the branch transfer).
    bool stockList = false;
    // The stock card was opened by the finder's new-stock button: the card form's post gives the
    // key of the card posted here, and the card hands it back to the finder as its result.
    std::function<void(qint64 stockNo)> newCardForFinder;
    // The year-end carry-over runs: no balance warnings or offers, no variant recompute.
    bool carryOver = false;
};

// The one context of the process (user-interface thread only).
StockRuleContext& ruleContext();

} // namespace stock
