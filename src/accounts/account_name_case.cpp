#include "accounts/account_name_case.h"

#include <QStringList>

#include "accounts/account_flags.h"
#include "accounts/store.h"
#include "db/query.h"
#include "db/transaction.h"

namespace accounts {

namespace {

// Each account takes seven placeholders in the UPDATE (key and name for three columns, then the
// key for WHERE), so a full batch binds 2800 values.
constexpr int kBatch = 400;

const QChar kDottedCapital(0x0130); // İ
const QChar kDotlessSmall(0x0131);  // ı

QString lowered(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('I'), kDotlessSmall);
    t.replace(kDottedCapital, QLatin1Char('i'));
    return t.toLower();
}

// Returns a string because one character can grow in upper case, as ß becomes SS.
QString raised(QChar c)
{
    if (c == QLatin1Char('i'))
        return QString(kDottedCapital);
    if (c == kDotlessSmall)
        return QStringLiteral("I");
    return QString(c).toUpper();
}

struct Names {
    QVariant key;
    QString title, name, surname;
};

} // namespace

QString accountLetterCase(LetterCase mode, const QString& text)
{
    switch (mode) {
    case LetterCase::Upper: {
        QString t = text;
        t.replace(QLatin1Char('i'), kDottedCapital);
        t.replace(kDotlessSmall, QLatin1Char('I'));
        return t.toUpper();
    }
    case LetterCase::Lower: return lowered(text);
    case LetterCase::FirstLetters: {
        const QString low = lowered(text);
        QString out;
        out.reserve(low.size());
        // Word starts are judged on the lowered text, and only a blank opens a new word: "IŞIL
        // ince" becomes "ışıl ince" and then "Işıl İnce".
        for (qsizetype i = 0; i < low.size(); ++i)
            out += (i == 0 || low.at(i - 1) == QLatin1Char(' ')) ? raised(low.at(i)) : QString(low.at(i));
        return out;
    }
    }
    return text;
}

NameCaseResult rewriteAccountNames(const std::vector<QVariant>& keys, LetterCase mode)
{
    // Stands outside the try, so a refused right reaches the caller as an exception instead of
    // landing in result.error.
    requireRight(QStringLiteral("C_D"));
    NameCaseResult result;
    const db::Database database = companyDatabase();
    try {
        db::Transaction transaction(database);
        for (std::size_t from = 0; from < keys.size(); from += kBatch) {
            const std::size_t to = std::min(keys.size(), from + kBatch);
            QStringList marks;
            QVariantList keyValues;
            for (std::size_t i = from; i < to; ++i) {
                marks << QStringLiteral("?");
                keyValues << keys[i];
            }
            const QString in = marks.join(QLatin1Char(','));
            // The batch's names as they stand.
            std::vector<Names> rows;
            db::Query read(database,
                           QStringLiteral("SELECT AUTO_CARINO, TICARIUNVANI, ADI, SOYADI FROM cari "
                                          "WHERE AUTO_CARINO IN (%1)")
                               .arg(in));
            for (const QVariant& k : keyValues)
                read.addBindValue(k);
            read.open();
            for (read.first(); !read.eof(); read.next())
                rows.push_back({read.field(0).value(), read.field(1).asString(), read.field(2).asString(),
                                read.field(3).asString()});
            read.close();
            // With no key of the batch on file, going on would build an empty IN list and a CASE
            // without a WHEN.
            if (rows.empty())
                continue;
            // One UPDATE for the batch: each column by a CASE over the keys.
            QStringList cases[3];
            QVariantList binds[3];
            QStringList rowMarks;
            QVariantList rowKeys;
            for (const Names& r : rows) {
                const QString values[3] = {accountLetterCase(mode, r.title), accountLetterCase(mode, r.name),
                                           accountLetterCase(mode, r.surname)};
                const QString old[3] = {r.title, r.name, r.surname};
                for (int c = 0; c < 3; ++c) {
                    cases[c] << QStringLiteral("WHEN ? THEN ?");
                    // A name that was empty and stays empty is bound as NULL, not as an empty
                    // string.
                    binds[c] << r.key << (old[c].isEmpty() && values[c].isEmpty() ? QVariant() : QVariant(values[c]));
                }
                rowMarks << QStringLiteral("?");
                rowKeys << r.key;
            }
            const char* columns[3] = {"TICARIUNVANI", "ADI", "SOYADI"};
            QStringList sets;
            QVariantList all;
            for (int c = 0; c < 3; ++c) {
                sets << QStringLiteral("%1 = CASE AUTO_CARINO %2 ELSE %1 END")
                            .arg(QLatin1String(columns[c]), cases[c].join(QLatin1Char(' ')));
                // Placeholders are positional, so the binds follow column by column in the order
                // of the SET list, with the WHERE keys last.
                all += binds[c];
            }
            all += rowKeys;
            db::Query update(database,
                             QStringLiteral("UPDATE cari SET %1 WHERE AUTO_CARINO IN (%2)")
                                 .arg(sets.join(QStringLiteral(", ")), rowMarks.join(QLatin1Char(','))));
            for (const QVariant& v : all)
                update.addBindValue(v);
            update.exec();
            // The names the movements carry.
            db::Query copies(
                database,
                QStringLiteral(
                    "UPDATE c_hrkt SET "
                    "CARIADISOYADI = (SELECT substr(COALESCE(c.ADI, '') || ' ' || COALESCE(c.SOYADI, ''), 1, 40) "
                    "FROM cari c WHERE c.AUTO_CARINO = c_hrkt.CARINO), "
                    "CARITICUNVANI = (SELECT c.TICARIUNVANI FROM cari c WHERE c.AUTO_CARINO = c_hrkt.CARINO) "
                    "WHERE CARINO IN (%1)")
                    .arg(rowMarks.join(QLatin1Char(','))));
            // This statement has to run after the cari UPDATE, because its subqueries read the new
            // names from there. COALESCE keeps a missing surname from turning the whole joined
            // name into NULL.
            for (const QVariant& k : rowKeys)
                copies.addBindValue(k);
            copies.exec();
            result.changed += int(rows.size());
        }
        transaction.commit();
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        result.changed = 0;
    }
    return result;
}

} // namespace accounts
