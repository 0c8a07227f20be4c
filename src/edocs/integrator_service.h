#pragma once

// The e-invoice integrator's SOAP 1.1 service `IBasicIntegration` (document/literal, UTF-8), as
// this program uses it: the queries IsEInvoiceUser, GetUserAliasses, GetOutboxInvoicePdf and
// TestConnection, and the post of a prepared SendInvoice / SaveAsDraft envelope. Every request
// goes out as UTF-8 with the SOAP action "<namespace>IBasicIntegration/<operation>"; every
// request and answer is also written to a file in e_islemler/02_HAZIRLANAN/eFatura, with the
// value of every `Password` attribute replaced by "********" in what is written or shown.
// Credentials are put into the XML through the XML layer (escaped), never by text replacement.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <QStringList>
#include <chrono>

#include "core/data/program_folders.h"

namespace edocs {

// The service's addresses and namespace (a setting of the program; see integratorEndpoints()).
struct IntegratorEndpoints {
    QString testAddress;
    QString liveAddress;
    QString serviceNamespace = QStringLiteral("http://tempuri.org/");
    QString testPortal;
    QString livePortal;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds readTimeout{60000};
    // A PEM file of the certificate authorities trusted instead of the system's, for a service
    // whose certificate a private authority signed; empty: the system's. HTTPS is verified always.
    QString trustedCertificates;
};

// The defaults: the integrator's HTTPS addresses.
IntegratorEndpoints defaultIntegratorEndpoints();
// The endpoints in use (the program sets them from its settings at start; tests point them at a
// local service).
const IntegratorEndpoints& integratorEndpoints();
void setIntegratorEndpoints(const IntegratorEndpoints& endpoints);
// Reads the endpoints from the program's settings (group "EntegratorServisi"), defaults where
// a key is missing.
IntegratorEndpoints endpointsFromSettings();
// True for an address that is not HTTPS: the screen says that the connection is not encrypted.
bool isPlainHttp(const QString& address);

// The integrator's public test account: a company whose user name is empty or exactly this
// (case-sensitive) works against the test service.
inline constexpr const char* kPublicTestUser = "Tarvolen";
// The program's registered software identifier, written into an empty SoftwareDefinitionId of a
// live send.
inline constexpr const char* kSoftwareIdentifier = "7A1C3F90-5E2B-4D68-8B0F-1E6A9C2D4B57";

struct IntegratorAccount {
    QString user;
    QString password; // from the secret store; never written in clear
    bool testMode() const;
};

enum class Operation { IsEInvoiceUser, GetUserAliasses, GetOutboxInvoicePdf, TestConnection, QueryOutboxInvoiceStatus };
QString operationName(Operation operation);
QString soapAction(const QString& serviceNamespace, const QString& operation);

// The request envelope of a query: userInfo with Username and Password, then the operation's
// text parameters in the service's order (IsEInvoiceUser: vknTckn, alias; GetUserAliasses:
// vknTckn; GetOutboxInvoicePdf: invoiceId; TestConnection: none; QueryOutboxInvoiceStatus: the
// invoice UUIDs, each a `string` of `invoiceIds`).
QByteArray queryEnvelope(const QString& serviceNamespace, Operation operation, const IntegratorAccount& account,
                         const QStringList& parameters);

// A prepared envelope with the company's credentials in place of the public test account (only
// attributes Username / Password whose value is exactly "Tarvolen"), and the software identifier
// in an empty SoftwareDefinitionId of the namespace "IntegrationClient". Throws
// platform::xml::XmlError when the envelope is not XML.
QByteArray withLiveCredentials(const QByteArray& envelope, const IntegratorAccount& account);

// The text with the value of every Password attribute replaced by "********". Text that is not
// XML is returned with every Password="…" value masked all the same.
QByteArray redactPasswords(const QByteArray& xml);

// The fault code and text of a SOAP fault answer ("code\ntext"); empty when it holds none.
QString soapFaultText(const QByteArray& answer);

struct Exchange {
    bool ok = false;    // a 2xx answer came
    long status = 0;    // HTTP status, 0 when none came
    QByteArray request; // as logged (passwords masked)
    QByteArray answer;  // as received
    QString answerPath; // the answer's file, empty when none was written
    QString error;      // transport error (Turkish) or HTTP status with the fault's text; empty when ok
    QString detail;     // the transport's own words for its error, for the log; not shown to the user
    // The whole request had gone out: no (whole) answer came (a time limit while waiting, a cancel
    // after sending), or an answer came that was not 2xx. The service may have acted on it.
    bool requestSent = false;
    // A non-2xx answer holding a SOAP fault: the service's own word that it did not take the request.
    bool serviceFault = false;
};

class IntegratorService {
public:
    IntegratorService(core::ProgramFolders folders, IntegratorAccount account,
                      IntegratorEndpoints endpoints = integratorEndpoints());

    bool testMode() const { return account_.testMode(); }
    const IntegratorAccount& account() const { return account_; }
    const IntegratorEndpoints& endpoints() const { return endpoints_; }
    // The address of the mode's service.
    QString address() const { return testMode() ? endpoints_.testAddress : endpoints_.liveAddress; }

    // A query to the mode's service. Writes "<operation>_before.xml" (the request, passwords
    // masked) and, when an answer came (a fault with status 500 included), "<operation>_after.xml"
    // as received, both in the eFatura folder; when none came, "<operation>_hata.txt": the time,
    // the address, the operation, the error told to the user and the transport's own words.
    Exchange query(Operation operation, const QStringList& parameters);

    // Posts a prepared envelope (action "SendInvoice" or "SaveAsDraft"). A test send goes to the
    // test service as prepared (public test account); a live send to the live service with the
    // company's credentials. A 2xx answer is written to "Fatura_Gonderim_Test.xml" or
    // "Fatura_Gonderim.xml"; when no answer came, the failure's log "Fatura_Gonderim_Test_hata.txt"
    // or "Fatura_Gonderim_hata.txt" as a query's.
    // `cancel`, when given, stops the exchange once set (from the thread that waits for it).
    Exchange send(const QByteArray& envelope, const QString& action, bool testSend,
                  const std::atomic<bool>* cancel = nullptr);

    QString answersFolder() const;

private:
    Exchange post(const QString& address, const QString& operation, const QByteArray& body,
                  const std::atomic<bool>* cancel = nullptr);

    core::ProgramFolders folders_;
    IntegratorAccount account_;
    IntegratorEndpoints endpoints_;
};

} // namespace edocs
