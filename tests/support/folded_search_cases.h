#pragma once

// Texts that test a folded "contains" search: the Turkish i letters in every case, the other
// Turkish letters, characters SQL's own functions do not fold (é, ß, Greek, a tab, a character
// outside the basic plane), characters that are wildcards elsewhere (% _ * ?), quotes, leading
// blanks and the finders' own field separator. Searches stated in SQL must find the same rows as
// the per-row check on these, in every locale the program runs under.

#include <QString>
#include <QStringList>
#include <clocale>
#include <functional>
#include <string>

namespace kvtest {

// Five field texts per row; an empty text is written as a blank field.
inline const QStringList kFoldedSearchRows[] = {
    {"S1", "İstanbul", "", "Adet", "Şehir"},
    {"s2", "istanbul", "Tür 1", "adet", ""},
    {"S3", "ISPARTA", "", "", "ılık"},
    {"s4", "ısparta", "", "", ""},
    {"S5", "Iğdır", "IĞDIR", "", "iğne"},
    {"S6", "ŞEKER şeker", "", "", "Ğ"},
    {"S7", "Üzüm üzüm", "Öğretmen", "ÖĞ", "ÇİÇEK"},
    {"S8", "çiçek", "", "", "Çiçekçi"},
    {"%50", "%50 indirim", "a_b", "a%b", ""},
    {"S_10", "  boşluklu", " i", "", ""},
    {"*1", "*yıldız?", "?", "", ""},
    {"S12", "Café", "CAFÉ", "café", ""},
    {"S13", "Straße", "STRASSE", "", ""},
    {"S14", "ωmega", "ΩMEGA", "", ""},
    {"S15", "tab\there", "", "", ""},
    {"S16", "âşık", "Âmâ", "îmân", "ÛMÎ"},
    {"S17", "x æ# y", "Æ", "", ""},
    {"S18", "O'Neil", "", "", ""},
    {QString::fromUtf8("S19"), QString::fromUtf8("\xF0\x9F\x98\x80 kalem"), "", "", ""},
    {"", "", "", "", ""},
    {"kİ", "İi", "Iı", "iI", "ıİ"},
};

inline const QStringList kFoldedSearches = {
    "i",           "ı",           "I",        "İ",
    "is",          "IS",          "İS",       "ıs",
    "İST",         "ist",         "şek",      "ŞEK",
    "ğ",           "Ğ",           "üz",       "ÖĞ",
    "çiç",         "ÇİÇ",         "%",        "_",
    "a_b",         "a%",          "%5",       "*",
    "?",           "*yıl",        "  boş",    " i",
    "é",           "É",           "CAFÉ",     "ss",
    "ß",           "ω",           "Ω",        "æ#",
    " æ# ",        "Æ# ",         "ADET Æ",   "'",
    "o'n",         "â",           "Â",        "ÎMÂN",
    "\t",          "ÇI Æ# S",     "Iİ",       "İı",
    "ii",          "ıı",          "kalem",    "\xF0\x9F\x98\x80",
    "' OR 1=1 --", "STANBUL Æ# ", "IK Æ# S3", "",
    " ",
};

// Runs `check` under the C locale and under tr_TR.UTF-8 (when the system has it), each named in
// the failures; the locale of the process is put back afterwards.
inline void underEachLocale(const std::function<void(const char* locale)>& check)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "tr_TR.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        check(locale);
    }
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace kvtest
