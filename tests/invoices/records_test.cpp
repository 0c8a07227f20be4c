// State words, entry types, document numbers and the texts a saved header carries, as pure rules.

#include <gtest/gtest.h>

#include "core/settings/state_words.h"
#include "invoices/numbering.h"
#include "invoices/posting.h"
#include "invoices/record_rules.h"
#include "invoices/state_words.h"

namespace {

using namespace invoices;

// chooseStateWord looks the typed text up in the list and returns the list's own spelling with its
// two posting switches and key. Text that it does not accept, the empty text included, gives the
// row of key 1, so the caller gets a usable state, not an error.
TEST(StateWords, ATypedWordBecomesTheFilesWordWithItsReturnSwitches)
{
    const core::StateWords words = core::defaultStateWords();
    struct Case {
        const char* typed;
        const char* word;
        bool account, stock;
        const char* key;
    };
    const Case cases[] = {
        {"Kapalı", "Kapalı", true, true, "2"},
        {"kapalı", "Kapalı", true, true, "2"}, // letters a-z folded, the file's word stored
        {"TAKSIT", "Taksit", false, true, "5"},
        {"taksit", "Taksit", false, true, "5"},
        {"İptal", "İptal", false, false, "6"},
        {"iptal", "Açık", true, true, "1"}, // "İ" and "i" are not folded
        {"iade", "Açık", true, true, "1"},
        {"İade", "İade", true, true, "7"},
        {"sipariş", "Sipariş", false, false, "4"},
        {"teklif", "Teklif", false, false, "3"},
        {"Tamamlandı", "Açık", true, true, "1"}, // not offered: the word of key 1
        {"", "Açık", true, true, "1"},
        {"Bilinmeyen", "Açık", true, true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The words hold Turkish letters and must be read as UTF-8; the keys are plain digits, so
        // Latin-1 is enough for them.
        const StateChoice choice = chooseStateWord(QString::fromUtf8(c.typed), words);
        EXPECT_EQ(choice.word, QString::fromUtf8(c.word));
        EXPECT_EQ(choice.postsToAccount, c.account);
        EXPECT_EQ(choice.postsToStock, c.stock);
        EXPECT_EQ(choice.key, QString::fromLatin1(c.key));
    }
    // The list does hold "Tamamlandı", under key 66, though chooseStateWord above does not accept
    // it. The exact lookup answers "0" when no word matches, here because of the small k.
    EXPECT_EQ(stateKeyExact("Tamamlandı", words), "66");
    EXPECT_EQ(stateKeyExact("kapalı", words), "0") << "the key compares exactly";
}

// Only "İade" is tried with all four switch pairs: its first flag follows l3, its third follows
// l4, and its fourth is set when l3 is off. "Başka", which is no state word, posts as "Açık" does.
TEST(StateWords, ThePostingMatrix)
{
    const core::StateWords words = core::defaultStateWords();
    struct Case {
        const char* word;
        bool l3, l4;
        Postings expect;
    };
    const Case cases[] = {
        {"Açık", true, true, {true, false, true, false}},       {"Kapalı", true, true, {true, true, true, false}},
        {"Teklif", false, false, {false, false, false, true}},  {"Sipariş", false, false, {false, false, false, true}},
        {"Taksit", false, true, {false, false, true, false}},   {"İptal", false, false, {false, false, false, false}},
        {"İade", true, true, {true, false, true, false}},       {"İade", true, false, {true, false, false, false}},
        {"İade", false, true, {false, false, true, true}},      {"İade", false, false, {false, false, false, true}},
        {"Tamamlandı", true, true, {true, false, true, false}}, {"Başka", true, true, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        // The switches join the trace because "İade" fills four rows and the word alone would not
        // tell which one failed.
        SCOPED_TRACE(std::string(c.word) + (c.l3 ? " L3" : "") + (c.l4 ? " L4" : ""));
        const Postings p = postingsFor(QString::fromUtf8(c.word), c.l3, c.l4, words);
        EXPECT_EQ(p.movement, c.expect.movement);
        EXPECT_EQ(p.counter, c.expect.counter);
        EXPECT_EQ(p.stock, c.expect.stock);
        EXPECT_EQ(p.recount, c.expect.recount);
    }
}

// The series name depends on the full type: an internet sale shares the series of the plain
// e-invoice, but the e-archive has a separate one for it. A type that is not electronic gets an
// empty name.
TEST(EntryTypes, ElectronicTypesAndTheirSeries)
{
    EXPECT_TRUE(e_islem_mi("E - Fatura"));
    EXPECT_TRUE(e_islem_mi("e - fatura"));
    EXPECT_FALSE(e_islem_mi("Fatura"));
    EXPECT_FALSE(e_islem_mi("İrsaliye"));
    EXPECT_EQ(eDocumentSeries("E - Fatura"), "E_FATURA");
    EXPECT_EQ(eDocumentSeries("E - Fatura İnt. Satışı"), "E_FATURA");
    EXPECT_EQ(eDocumentSeries("E - Arşiv"), "E_ARSIV");
    EXPECT_EQ(eDocumentSeries("E - Arşiv İnt. Satışı"), "E_ARSIV_INT");
    EXPECT_EQ(eDocumentSeries("E - İrsaliye"), "E_IRSALIYE");
    EXPECT_EQ(eDocumentSeries("E - Müstahsil"), "E_MUSTAHSIL");
    EXPECT_EQ(eDocumentSeries("Fatura"), "");
}

// A current number equal to its counter counts as offered and may be dropped; a different one
// counts as typed. With counters 10 and 7, a switch to "İrsaliye" clears invoice number 10 but
// keeps 55, and offers waybill 7 in both cases.
TEST(Numbering, TheEntryTypeMovesTheOfferedNumbers)
{
    const NumberCounters counters{"10", "7", false, {}};
    const NumberCounters series{"10", "7", true, "ABC2026000000042"};
    struct Case {
        const char* what;
        const char* type;
        DocumentNumbers current;
        NumberCounters counters;
        bool sent;
        DocumentNumbers expect;
    };
    // "Fatura" is stricter than the other types: it replaces a typed 55 with 10 and clears the
    // waybill number, even a typed 99. Only an empty invoice counter leaves the 55 standing.
    const Case cases[] = {
        {"invoice to waybill", "İrsaliye", {"10", "", ""}, counters, false, {"", "7", ""}},
        {"waybill back to invoice", "Fatura", {"", "99", ""}, counters, false, {"10", "", ""}},
        {"a typed number survives the waybill", "İrsaliye", {"55", "", ""}, counters, false, {"55", "7", ""}},
        {"but not the invoice", "Fatura", {"55", "7", ""}, counters, false, {"10", "", ""}},
        {"another type drops the offered numbers", "Diğer", {"10", "7", "X"}, counters, false, {"", "", ""}},
        {"another type keeps typed numbers", "Diğer", {"55", "8", ""}, counters, false, {"55", "8", ""}},
        {"e-invoice takes the series", "E - Fatura", {"10", "7", ""}, series, false, {"", "", "ABC2026000000042"}},
        {"a sent e-document is offered nothing", "E - Arşiv", {"10", "7", "OLD"}, series, true, {"", "", ""}},
        {"manual series offers nothing", "E - Fatura", {"10", "", ""}, counters, false, {"", "", ""}},
        {"empty counters offer nothing", "Fatura", {"55", "", ""}, {"", "", false, {}}, false, {"55", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three numbers are compared together, so a row also fails when a number that should
        // have been cleared is left behind.
        EXPECT_EQ(assignNumbers(QString::fromUtf8(c.type), c.current, c.counters, c.sent), c.expect);
    }
}

// A used number at or above the counter moves it to that number plus one; nullopt means the
// counter stays as it is.
TEST(Numbering, CountersAdvancePastUsedWholeNumbersOnly)
{
    // The step starts from the used number: 100 against a counter of 99 gives 101, not 100.
    EXPECT_EQ(advancedInvoiceCounter("100", 99.0), 101.0);
    EXPECT_EQ(advancedInvoiceCounter("10", 10.0), 11.0);
    // A number below the counter must not pull it back, or numbers already passed would be offered
    // again.
    EXPECT_EQ(advancedInvoiceCounter("5", 10.0), std::nullopt);
    EXPECT_EQ(advancedInvoiceCounter("A-100", 10.0), std::nullopt) << "not a whole number: no advance, no error";
    // A counter of zero does not advance, although 100 is above it, and neither does an absent
    // one.
    EXPECT_EQ(advancedInvoiceCounter("100", 0.0), std::nullopt);
    EXPECT_EQ(advancedInvoiceCounter("100", std::nullopt), std::nullopt);
    EXPECT_EQ(advancedWaybillCounter("7", 7.0), 8.0);
    EXPECT_EQ(advancedWaybillCounter("6", 7.0), std::nullopt);
    EXPECT_EQ(advancedWaybillCounter("7,5", 7.0), std::nullopt);
    // The series advances only when both switches are on and the document carries exactly the
    // number the series offers; the three refusals below each break one of these conditions.
    EXPECT_TRUE(eSeriesAdvances("ABC2026000000042", true, true, "ABC2026000000042"));
    EXPECT_FALSE(eSeriesAdvances("ABC2026000000041", true, true, "ABC2026000000042"));
    EXPECT_FALSE(eSeriesAdvances("ABC2026000000042", false, true, "ABC2026000000042"));
    EXPECT_FALSE(eSeriesAdvances("ABC2026000000042", true, false, "ABC2026000000042"));
}

TEST(HeaderTexts, AmountInWordsAndTheFormatOfItsCopy)
{
    // The lira and kuruş parts are two phrases with a blank between them; a part that is zero is
    // not said, so an amount under one lira names no lira.
    const struct {
        const char* amount;
        const char* says;
    } cases[] = {
        {"1234,50", "#BİNİKİYÜZOTUZDÖRT TL ELLİ Kr#"},
        {"118,00", "#YÜZONSEKİZ TL#"},
        {"0,00", "# TL#"},
        {"-25,00", "#EKSİYİRMİBEŞ TL#"},
        {"0,01", "#BİR Kr#"},
        {"0,99", "#DOKSANDOKUZ Kr#"},
        {"-0,40", "#EKSİKIRK Kr#"},
        {"1,05", "#BİR TL BEŞ Kr#"},
    };
    // The minus word opens the first phrase that is said, so -0,40 starts with it at the kuruş.
    // Zero keeps the unit and its blank with no number word, and 1,05 reads its kuruş as five.
    for (const auto& c : cases)
        EXPECT_EQ(grandTotalInWords(QString::fromUtf8(c.amount), "TL", "Kr"), QString::fromUtf8(c.says)) << c.amount;
    // The format has a positive and a negative half with equal decimals. With the switch on, 0 to
    // 4 decimals are taken as given and 7 falls back to two; with it off, even a request for 0
    // gives two.
    EXPECT_EQ(amountCopyFormat(0, true), "0;-0");
    EXPECT_EQ(amountCopyFormat(1, true), "0.0;-0.0");
    EXPECT_EQ(amountCopyFormat(2, true), "0.00;-0.00");
    EXPECT_EQ(amountCopyFormat(3, true), "0.000;-0.000");
    EXPECT_EQ(amountCopyFormat(4, true), "0.0000;-0.0000");
    EXPECT_EQ(amountCopyFormat(7, true), "0.00;-0.00");
    EXPECT_EQ(amountCopyFormat(0, false), "0.00;-0.00");
}

} // namespace
