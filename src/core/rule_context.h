#pragma once

// What the work in hand tells the rules of the company, the settings and the users. A rule never
// asks which screen is open: the screen whose work changes what a rule does fills its field while
// it shows (ui::Screen::whileShown), a run fills it for its length (platform::ScopedValue), and a
// test fills it directly.

#include <QDate>

namespace core {

struct CoreRuleContext {
    // The company card edits the company: the rules reach the card through its view (company_rules.h).
    bool companyCard = false;
    // The company settings screen edits `i_ayar`: a post checks the currency settings.
    bool companySettings = false;
    // The invoice defaults screen edits `dty_ayar`: a post runs its currency checks.
    bool invoiceDefaults = false;
    // The password settings screen edits `g_ayar`: a post checks the password, its repetition, the
    // question and the answer.
    bool passwordSettings = false;
    // The printer settings screen edits `g_ayar`: both list margins are required.
    bool printerSettings = false;
    // The user screen edits `kullanici`: a refused post focuses the refused field.
    bool userForm = false;
    // The branch transfer runs (its screen shows): records arriving from another branch keep their
    // codes and raise no counters, the movement views it sends are narrowed to its date range
    // (transferFrom to transferTo, both days included), the stock list's refusal of a new card
    // does not apply.
    bool branchTransfer = false;
    // The days of the transfer file being written (set by its writer for its length).
    QDate transferFrom;
    QDate transferTo;
};

// The one context of the process (user-interface thread only).
CoreRuleContext& ruleContext();

} // namespace core
