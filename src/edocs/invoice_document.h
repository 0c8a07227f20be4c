#pragma once

// The UBL-TR e-invoice and e-archive document of a saved sales invoice, inside the integrator's
// send (or save-as-draft) envelope. The builder loads the template envelope, overwrites the sample
// invoice's values, removes the blocks that do not apply, appends one line per invoice line and
// hands back the prepared envelope; the e-document screen shows its notices and sends it.
//
//   edocs::PreparedEnvelope p = edocs::prepareEnvelope(core::programFolders(), companyDb, rootDb, fatno);
//   // p.path holds the file, p.text the envelope, p.soapAction "SendInvoice" or "SaveAsDraft",
//   // p.notices the "Bilgilendirme" texts to show.
//
// Everything is read at the moment of the build from the stored records: the invoice (`fatura`) and
// its lines (`f_hrkt`, in key order), the active company (`isyeri` of `aktif`), the invoice's account
// (`cari`) when it still exists, and the company's own-currency symbol (`i_ayar`). Nothing is written
// into a table.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/data/program_folders.h"

namespace db {
class Database;
}

namespace edocs {

// A build that cannot go on: the text (Turkish) says why, naming the field or template place.
class BuildError : public std::runtime_error {
public:
    explicit BuildError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// One stored row: field name → value as the column holds it (text, number, Boolean, date, time);
// a blank field is absent or an invalid QVariant.
class Record {
public:
    Record() = default;
    explicit Record(QVariantMap values) : values_(std::move(values)) { }
    QString text(const char* field) const;
    double number(const char* field) const;
    bool flag(const char* field) const;
    QDate date(const char* field) const;
    QTime time(const char* field) const;
    void set(const char* field, const QVariant& value) { values_.insert(QString::fromLatin1(field), value); }

private:
    QVariantMap values_;
};

struct EInvoiceRecords {
    Record invoice;                // fatura
    std::vector<Record> lines;     // f_hrkt of the invoice, in key order
    Record company;                // isyeri of the active company
    std::optional<Record> account; // cari of the invoice's account, when found
    QString ownSymbol;             // i_ayar.KPBSIMGE
    // The invoice a return gives back: the one whose E_ID is the return's EVRAK_NO.
    std::optional<Record> returnedInvoice;
};

// Reads the records of invoice `fatno`. Throws BuildError when the invoice or the active company
// is missing.
EInvoiceRecords readEInvoiceRecords(const db::Database& company, const db::Database& root, double fatno);
// Reads what the amounts of invoice `fatno` come from: the invoice, its lines and the own-currency
// symbol (no company, account or returned invoice). Throws BuildError when the invoice is missing.
EInvoiceRecords readEInvoiceAmountRecords(const db::Database& company, double fatno);

// The integrator's public test account that a prepared envelope carries until a live send puts
// the company's own credentials in its place.
inline constexpr const char* kTestAccountUser = "Tarvolen";
inline constexpr const char* kTestAccountPassword = "Tarvolen";

struct BuiltEnvelope {
    QByteArray xml;      // UTF-8 with its declaration
    QString soapAction;  // "SendInvoice" or "SaveAsDraft"
    QStringList notices; // texts to show titled "Bilgilendirme" (warning icon)
};

// The message of two zero-rate lines with different exemption codes (one per conflicting line).
QString conflictingExemptionNotice();

// The notice of a document whose payable amount parts from the invoice's total by rounding.
QString payableDifferenceNotice(const QString& documentPayable, const QString& invoiceTotal, const QString& currency);

// "efatura_taslak.xml" when the company saves drafts (`E_EK_BOOL_4`), "efatura_sablonu.xml" else.
QString templateFileName(const Record& company);

// Builds the envelope from the records into the template text. `createdUtc` is the moment written
// as the wrapper's creation time. Throws BuildError (a refused invoice, a template that lacks a
// place the build writes, a template that is not XML).
BuiltEnvelope buildEnvelope(const EInvoiceRecords& records, const QByteArray& templateText, const QString& templateName,
                            const QDateTime& createdUtc);

// The folders of the e-documents under the program folder.
QString templateFolder(const core::ProgramFolders& folders);   // e_islemler/01_SABLONLAR
QString preparedFolder(const core::ProgramFolders& folders);   // e_islemler/02_HAZIRLANAN/eFatura
QString preparedFilePath(const core::ProgramFolders& folders); // … /efatura_hazir.xml

struct PreparedEnvelope {
    QString path;
    QString soapAction;
    QString text;
    QStringList notices;
};

// Reads, builds from the company's template and writes the prepared file (replacing it only when
// the build succeeded; the folder is made when missing). Throws BuildError.
PreparedEnvelope prepareEnvelope(const core::ProgramFolders& folders, const db::Database& company,
                                 const db::Database& root, double fatno);

} // namespace edocs
