#pragma once

// The integrator's answers, read from the files the e-document screen saved (integrator_service.h),
// turned into messages (ui::messages()) and into fields of the invoice: the send result, the
// e-invoice user answer, the connection test, the aliases and the PDF. The answer file is read as
// UTF-8 once; what the service sent (a refusal's Message, a fault's text) reaches the user as sent.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace edocs {

struct Exchange;

// The send answer's result element and the identity of the created invoice.
struct SendAnswer {
    bool hasBody = false;
    bool succeeded = false;
    std::optional<QString> message; // none when the result has no Message attribute
    QString id;       // the invoice UUID at the integrator
    QString number;   // the invoice number given by the integrator
    QString scenario; // "E - Fatura" for "eInvoice", else as sent
};
// Throws platform::xml::XmlError when the text is not XML or the result lacks IsSucceded.
SendAnswer readSendAnswer(const QByteArray& answer);

struct SendContext {
    double fatno = 0; // AUTO_FATNO of the invoice sent
    bool testSend = false;
    bool drafts = false; // the company's E_EK_BOOL_4
    QString testPortal, livePortal;
    QDateTime now = QDateTime::currentDateTime();
};

// What the send answer did.
enum class SendRecord { Nothing, Refused, LogOnly, Recorded };

// `Gonderim_Sonucu_Isle`: reads the saved send answer and records it on the invoice (one
// transaction): a refusal records nothing; a test send or an answer without number only puts a log
// entry in front of MEMO1; a live send with a number writes E_ID, FAT_NO, E_UUID (when given),
// E_TURU (when given), E_SONUCU "BAŞARILI", the send date and time and the log entry. Shows the
// result's message.
SendRecord recordSendAnswer(const db::Database& company, const QString& answerPath, const SendContext& context);

// The send result of an invoice whose send got no readable answer although the request went out.
inline constexpr const char* kUnknownSendResult = "BİLİNMİYOR";

// True when a send's answer is XML with the service's Body: anything else (empty, an HTML page, a
// cut-off text) leaves the send's result unknown.
bool readableSendAnswer(const QByteArray& answer);

// Why a send's result is unknown, or empty when the exchange settles it. Settled are a readable
// answer of the service (recorded by recordSendAnswer), a SOAP fault (the service refused it) and a
// failure before the whole request went out (nothing reached the service). Anything else after the
// request went out — no answer, an empty or unreadable 2xx answer, a non-2xx answer without a SOAP
// fault (a gateway's 504 page, a web server's HTML error) — may hide an invoice the integrator kept.
QString unknownSendReason(const Exchange& exchange);

// Records a live send whose result is unknown: E_SONUCU "BİLİNMİYOR" and a log entry with `why` in
// front of MEMO1, in one transaction. A later live send asks the service first (readOutboxStatus).
void recordUnknownResult(const db::Database& company, double fatno, const QString& why, const QDateTime& now);

// What the user reads when a send's result is unknown: the invoice may have reached the integrator,
// how to check, and that a resend first asks the service.
QString unknownResultText(const QString& why, const QString& uuid, const QString& portal);

// The answer of QueryOutboxInvoiceStatus for the invoice `uuid`: `read` when the service answered
// with its result; `atIntegrator` when it knows the invoice (any status), with that status.
struct OutboxStatus {
    bool read = false;
    bool atIntegrator = false;
    QString status;
    QString message; // the service's Message of a refusal
};
OutboxStatus readOutboxStatus(const QByteArray& answer, const QString& uuid);

// Records that the integrator has the invoice whose send result was unknown: E_SONUCU "BAŞARILI",
// FAT_NO the e-document number the invoice went out under (E_ID), and a log entry with the
// integrator's status in front of MEMO1, in one transaction.
void recordFoundAtIntegrator(const db::Database& company, double fatno, const QString& status, const QDateTime& now);

// The log entry put in front of MEMO1: "dd.MM.yyyy hh:mm:ss(TEST)\r<answer>\r<previous>".
QString sendLogEntry(const QDateTime& now, bool testSend, const QString& answerText, const QString& previous);

// A flag answer (IsEInvoiceUser, TestConnection).
struct FlagAnswer {
    bool hasBody = false;
    bool fault = false;
    QString faultCode, faultText;
    bool succeeded = false;
    bool value = false;
};
// Throws platform::xml::XmlError when the text is not XML, an attribute is missing or not a
// Boolean.
FlagAnswer readFlagAnswer(const QByteArray& answer);

enum class UserQueryPurpose { SendRequest, Query, QueryFromAccount };

struct UserAnswerResult {
    std::optional<bool> entryTypeFits; // set for a send request that was answered
    std::optional<bool> registered;    // set when the answer said
};

// `EFatura_Kullanici_Sonucu_Isle`: the IsEInvoiceUser answer saved at `answerPath`; `entryType`
// is the invoice's GIRIS_TURU (send requests). Shows the answer's message to the user; an
// unreadable answer is shown with its text ("Sorgulama Hatası").
UserAnswerResult handleEInvoiceUserAnswer(const QString& answerPath, UserQueryPurpose purpose, const QString& entryType,
                                          bool testMode);

// `Baglanti_Test_Sonucu_Isle`: shows the connection test's result.
void handleConnectionTestAnswer(const QString& answerPath);

struct UserAliases {
    QString type, title, identifier, receiverAlias, senderAlias;
};
// The GetUserAliasses answer's Value; nullopt when it has none (the number is not registered).
std::optional<UserAliases> readUserAliases(const QByteArray& answer);
// The text shown titled "Cari E-Bilgi Web Sorgulama".
QString aliasesText(const UserAliases& aliases);

// The PDF bytes of a GetOutboxInvoicePdf answer; empty when it carries none.
QByteArray readPdf(const QByteArray& answer);

// Reads a file whole; throws platform::xml::XmlError naming it when it cannot be read.
QByteArray readAnswerFile(const QString& path);

} // namespace edocs
