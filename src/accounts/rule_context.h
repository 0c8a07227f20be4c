#pragma once

// What the work in hand tells the account rules. A rule never asks which screen is open: the
// screen whose work changes what a rule does fills its field while it shows (ui::Screen::whileShown),
// a run fills it for its length (platform::ScopedValue), and a test fills it directly.

#include <functional>

namespace accounts {

struct AccountRuleContext {
    // The account card form edits the account: the duplicate hints, the record-changed question,
    // the question before a new group is added.
    bool cardForm = false;
    // The account card was opened by the finder's "Yeni Cari Ekle": the card form's post gives the
    // key of the account posted here, and the card hands it back to the finder as its result.
    std::function<void(double accountNo)> newAccountForFinder;
    // The account movement form edits the movement: rows written by documents stay read-only, a
    // typed rate is remembered, the record-changed question, the promissory-note hint, a new bank name offered.
    bool movementForm = false;
    // The balance card edits the balance rows: its checks, the offered currencies, the question
    // about a foreign row without a criterion.
    bool balanceCard = false;
    // The balances list shows: the converted balances are calculated.
    bool balancesList = false;
    // The name-list screen edits the lists (the account rights are asked).
    bool nameListForm = false;
    // The account finder shows: its search narrows cari_2 while it is filtered (c_bul_filtreli).
    bool finder = false;
    // The phone book shows: it narrows cari_2 to its typed phone text.
    bool phoneBook = false;
    // The spreadsheet import of account cards runs (the menu command, around the import screen and
    // the account list on its batch): a group missing from the group list is offered once per run.
    bool accountImport = false;
    // The spreadsheet import of account movements runs: unknown groups are added without asking.
    bool movementImport = false;
    // The year-end carry-over runs: no limit warnings, the balance refresh asks and tells nothing.
    bool carryOver = false;
    // Opens the company settings in first-setup mode (the menu's "İşyeri Ayarları", installed with
    // the account screens): an account posted while the own-currency symbol is empty opens them
    // after its warning. Empty: the warning alone.
    std::function<void()> companySettings;
};

// The one context of the process (user-interface thread only).
AccountRuleContext& ruleContext();

} // namespace accounts
