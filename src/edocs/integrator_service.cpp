/*
 * Builds the SOAP requests to the integrator, posts them and leaves the answers as files for later
 * reading. query writes its own envelope for an Operation, while send takes a finished invoice
 * envelope and, for a live send, puts in the account's credentials. Both go through post, which
 * turns the transport's result into an Exchange with status, error text and whether the request
 * went out. Request copies that are kept or returned have their passwords masked; the bytes posted
 * do not. The endpoints form one process-wide set that can be replaced at run time.
 */
#include "edocs/integrator_service.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <functional>

#include "edocs/invoice_document.h"
#include "platform/http_post.h"
#include "platform/xml_document.h"

namespace edocs {

namespace x = platform::xml;

namespace {

const QString kSoapNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kMasked = QStringLiteral("********");

// The function-local static is built on first use, so it does not depend on the order in which
// other globals are initialised. integratorEndpoints and setIntegratorEndpoints both work on this
// one object.
IntegratorEndpoints& current()
{
    static IntegratorEndpoints endpoints = defaultIntegratorEndpoints();
    return endpoints;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves an earlier answer whole. Failures throw XmlError with the path.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw x::XmlError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

// The log of an exchange that got no answer: when, where, what the user was told and the
// transport's own words, which the user is not shown. A log that cannot be written does not hide
// the failure it was to tell.
void writeFailureLog(const QString& path, const QString& address, const QString& operation, const Exchange& e)
{
    const QString text = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\n') + address
        + QLatin1Char('\n') + operation + QLatin1Char('\n') + e.error + QLatin1Char('\n') + e.detail
        + QLatin1Char('\n');
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0)
        file.commit();
}

// Looks at the children of `node`, not at `node` itself; called with the document, it covers the
// root element as well. The attribute name must be exactly "Password", including case.
void maskPasswords(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
            if (QLatin1String(a.name()) == QLatin1String("Password"))
                a.set_value(kMasked.toUtf8().constData());
        maskPasswords(child);
    }
}

} // namespace

IntegratorEndpoints defaultIntegratorEndpoints()
{
    IntegratorEndpoints e;
    e.testAddress = QStringLiteral("https://efaturatest.integrator.example/Services/BasicIntegration");
    e.liveAddress = QStringLiteral("https://efatura.integrator.example/Services/BasicIntegration");
    e.testPortal = QStringLiteral("https://portaltest.integrator.example");
    e.livePortal = QStringLiteral("https://portal.integrator.example");
    return e;
}

// Returns a reference to the shared object, so a later setIntegratorEndpoints shows through it.
const IntegratorEndpoints& integratorEndpoints()
{
    return current();
}

void setIntegratorEndpoints(const IntegratorEndpoints& endpoints)
{
    current() = endpoints;
}

// Only reads and returns; the result takes effect once it is handed on, for instance to
// setIntegratorEndpoints. A missing key keeps the default, but a key present with an empty value
// gives an empty string.
IntegratorEndpoints endpointsFromSettings()
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty())
        organisation = QStringLiteral("kalveros");
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, organisation, QStringLiteral("ayarlar"));
    settings.beginGroup(QStringLiteral("EntegratorServisi"));
    IntegratorEndpoints e = defaultIntegratorEndpoints();
    e.testAddress = settings.value(QStringLiteral("TestAdresi"), e.testAddress).toString();
    e.liveAddress = settings.value(QStringLiteral("GercekAdres"), e.liveAddress).toString();
    e.serviceNamespace = settings.value(QStringLiteral("ServisAdAlani"), e.serviceNamespace).toString();
    e.testPortal = settings.value(QStringLiteral("TestPortali"), e.testPortal).toString();
    e.livePortal = settings.value(QStringLiteral("GercekPortal"), e.livePortal).toString();
    e.trustedCertificates = settings.value(QStringLiteral("GuvenilenSertifikalar"), e.trustedCertificates).toString();
    return e;
}

// Whatever does not begin with the https scheme counts as plain, an empty address included. Case
// and leading spaces do not matter.
bool isPlainHttp(const QString& address)
{
    return !address.trimmed().startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// An account without a user name counts as a test account too, so an unconfigured company is in
// test mode.
bool IntegratorAccount::testMode() const
{
    return user.isEmpty() || user == QLatin1String(kPublicTestUser);
}

// The name serves as the call's element name, as the last part of the SOAPAction and as the stem
// of the answer files, so changing a spelling changes what is sent.
QString operationName(Operation operation)
{
    switch (operation) {
    case Operation::IsEInvoiceUser: return QStringLiteral("IsEInvoiceUser");
    case Operation::GetUserAliasses: return QStringLiteral("GetUserAliasses");
    case Operation::GetOutboxInvoicePdf: return QStringLiteral("GetOutboxInvoicePdf");
    case Operation::TestConnection: return QStringLiteral("TestConnection");
    case Operation::QueryOutboxInvoiceStatus: return QStringLiteral("QueryOutboxInvoiceStatus");
    }
    return {};
}

// The parts are joined as they are, so `serviceNamespace` must bring its own closing slash.
QString soapAction(const QString& serviceNamespace, const QString& operation)
{
    return serviceNamespace + QStringLiteral("IBasicIntegration/") + operation;
}

QByteArray queryEnvelope(const QString& serviceNamespace, Operation operation, const IntegratorAccount& account,
                         const QStringList& parameters)
{
    // One row per Operation, found by its integer value: a new or moved enumerator needs its row
    // at the same position. A nullptr ends a row early, so a row with one name adds one parameter
    // element and an empty row none.
    static const char* const names[][2] = {
        {"vknTckn", "alias"}, {"vknTckn", nullptr}, {"invoiceId", nullptr}, {nullptr, nullptr}, {nullptr, nullptr}};
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = document.append_child("soapenv:Envelope");
    envelope.append_attribute("xmlns:soapenv") = kSoapNamespace.toUtf8().constData();
    envelope.append_attribute("xmlns:tem") = serviceNamespace.toUtf8().constData();
    x::appendElement(envelope, kSoapNamespace, QStringLiteral("Header"));
    pugi::xml_node body = x::appendElement(envelope, kSoapNamespace, QStringLiteral("Body"));
    pugi::xml_node call = x::appendElement(body, serviceNamespace, operationName(operation));
    pugi::xml_node user = x::appendElement(call, serviceNamespace, QStringLiteral("userInfo"));
    x::setAttribute(user, QStringLiteral("Username"), account.user);
    x::setAttribute(user, QStringLiteral("Password"), account.password);
    const auto& wanted = names[int(operation)];
    // QStringList::value gives an empty string past the end of the list, so a caller that passes
    // too few parameters still gets the element, only empty.
    for (int i = 0; i < 2 && wanted[i]; ++i)
        x::appendElement(call, serviceNamespace, QString::fromLatin1(wanted[i]), parameters.value(i));
    // The ids are a list of open length, which the two-column table cannot hold, so they get a
    // parent element with one child each.
    if (operation == Operation::QueryOutboxInvoiceStatus) {
        pugi::xml_node ids = x::appendElement(call, serviceNamespace, QStringLiteral("invoiceIds"));
        for (const QString& id : parameters)
            x::appendElement(ids, serviceNamespace, QStringLiteral("string"), id);
    }
    return x::toBytes(document);
}

// Works on a finished envelope that carries the test user's values. An attribute is replaced only
// when it still equals that constant, so a Username or Password with another value stays as it is.
// An envelope that is not XML throws XmlError.
QByteArray withLiveCredentials(const QByteArray& envelope, const IntegratorAccount& account)
{
    pugi::xml_document document;
    x::loadBytes(document, envelope, QStringLiteral("efatura_hazir.xml"));
    const QString test = QString::fromLatin1(kPublicTestUser);
    // A std::function, because the lambda has to call itself by name to go down the tree.
    std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (x::attribute(child, QStringLiteral("Username")) == test)
                x::setAttribute(child, QStringLiteral("Username"), account.user);
            if (x::attribute(child, QStringLiteral("Password")) == test)
                x::setAttribute(child, QStringLiteral("Password"), account.password);
            // Filled in only when the element has no content at all and belongs to that namespace;
            // an identifier already there is kept.
            if (x::localName(child) == QLatin1String("SoftwareDefinitionId")
                && x::namespaceOf(child) == QLatin1String("IntegrationClient") && !child.first_child())
                x::setText(child, QString::fromLatin1(kSoftwareIdentifier));
            walk(child);
        }
    };
    walk(document);
    return x::toBytes(document);
}

// The result is meant for keeping and showing, not for sending: it is written anew from the parsed
// tree and may differ from the input in layout.
QByteArray redactPasswords(const QByteArray& xml)
{
    pugi::xml_document document;
    try {
        x::loadBytes(document, xml);
    } catch (const x::XmlError&) {
        // Text that does not parse still gets masked, by pattern. Both quote styles and spaces
        // around the equals sign are covered: Password = 'abc' becomes Password="********".
        QString text = QString::fromUtf8(xml);
        static const QRegularExpression value(QStringLiteral("Password\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
        text.replace(value, QStringLiteral("Password=\"") + kMasked + QLatin1Char('"'));
        return text.toUtf8();
    }
    maskPasswords(document);
    return x::toBytes(document);
}

// Returns the fault's first two child elements, one per line, which in SOAP 1.1 are faultcode and
// faultstring; a detail element after them is left out. An empty result is what post takes as "not
// the service's fault", so bad XML and foreign pages must end here without an exception.
QString soapFaultText(const QByteArray& answer)
{
    pugi::xml_document document;
    try {
        x::loadBytes(document, answer);
    } catch (const x::XmlError&) {
        return {};
    }
    const pugi::xml_node body = x::childByLocalName(document.document_element(), QStringLiteral("Body"));
    if (!body)
        return {};
    const pugi::xml_node fault = body.first_child();
    if (!fault || !x::localName(fault).contains(QStringLiteral("Fault")))
        return {};
    QStringList parts;
    for (pugi::xml_node child = fault.first_child(); child && parts.size() < 2; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            parts << x::text(child);
    return parts.join(QLatin1Char('\n'));
}

// The endpoints are taken by value, so a later setIntegratorEndpoints does not redirect a service
// already built.
IntegratorService::IntegratorService(core::ProgramFolders folders, IntegratorAccount account,
                                     IntegratorEndpoints endpoints)
    : folders_(std::move(folders)), account_(std::move(account)), endpoints_(std::move(endpoints))
{
}

QString IntegratorService::answersFolder() const
{
    return preparedFolder(folders_);
}

// Ends in one of three ways. Without an answer, the transport's error, detail and `requestSent`
// are passed on. With an answer that is not ok, the error is built from status and fault. With an
// ok answer no error is set, and unknownSendReason looks at `ok` before it looks at `requestSent`.
Exchange IntegratorService::post(const QString& address, const QString& operation, const QByteArray& body,
                                 const std::atomic<bool>* cancel)
{
    platform::HttpPostRequest request;
    request.url = address;
    request.body = body;
    request.connectTimeout = endpoints_.connectTimeout;
    request.transferTimeout = endpoints_.readTimeout;
    request.trustedCertificates = endpoints_.trustedCertificates;
    request.cancel = cancel;
    request.headers = {
        {"Content-Type", "text/xml;charset=utf-8"},
        {"Accept-Charset", "UTF-8"},
        {"Accept", "text/xml;charset=UTF-8"},
        // SOAP 1.1 sends the action as a quoted string.
        {"SOAPAction", '"' + soapAction(endpoints_.serviceNamespace, operation).toUtf8() + '"'},
    };
    const platform::HttpPostResult result = platform::httpPost(request);
    Exchange exchange;
    // The Exchange gets a masked copy, while the request above was posted with the original
    // `body`.
    exchange.request = redactPasswords(body);
    exchange.answer = result.body;
    exchange.status = result.status;
    exchange.ok = result.ok();
    if (!result.answered) {
        exchange.error = result.error;
        exchange.detail = result.detail;
        exchange.requestSent = result.requestSent;
    } else if (!result.ok()) {
        // An answer came, so the request had gone out whole; only a SOAP fault is the service's own.
        exchange.requestSent = true;
        exchange.error = QStringLiteral("HTTP %1").arg(result.status);
        const QString fault = soapFaultText(result.body);
        exchange.serviceFault = !fault.isEmpty();
        // Line feeds turn into the carriage returns used in the messages. Status 500 with the code
        // "Client" and the text "Bad user" gives "HTTP 500", "Client" and "Bad user" on three
        // lines.
        if (!fault.isEmpty())
            exchange.error += QStringLiteral("\r") + QString(fault).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    }
    return exchange;
}

// The file names depend only on the operation, so each run overwrites the files of the one before.
// `answerPath` is set only when an answer was saved.
Exchange IntegratorService::query(Operation operation, const QStringList& parameters)
{
    const QString name = operationName(operation);
    const QByteArray body = queryEnvelope(endpoints_.serviceNamespace, operation, account_, parameters);
    QDir().mkpath(answersFolder());
    // Written before posting, so the request is on disk even when the call fails. If it cannot be
    // written, the exception stops the query before anything is sent.
    writeWhole(answersFolder() + QLatin1Char('/') + name + QStringLiteral("_before.xml"), redactPasswords(body));
    Exchange exchange = post(address(), name, body);
    // Any HTTP status counts as an answer worth saving, including an error status: its body may be
    // a SOAP fault, which readFlagAnswer can read from the file.
    if (exchange.status != 0) {
        exchange.answerPath = answersFolder() + QLatin1Char('/') + name + QStringLiteral("_after.xml");
        writeWhole(exchange.answerPath, exchange.answer);
    } else {
        writeFailureLog(answersFolder() + QLatin1Char('/') + name + QStringLiteral("_hata.txt"), address(), name,
                        exchange);
    }
    return exchange;
}

// A test send posts the envelope unchanged to the test address; a live one gets the account's
// credentials and goes to the live address. The separate file names keep a test answer from
// overwriting a live one.
Exchange IntegratorService::send(const QByteArray& envelope, const QString& action, bool testSend,
                                 const std::atomic<bool>* cancel)
{
    const QByteArray body = testSend ? envelope : withLiveCredentials(envelope, account_);
    const QString to = testSend ? endpoints_.testAddress : endpoints_.liveAddress;
    Exchange exchange = post(to, action, body, cancel);
    const QString file = testSend ? QStringLiteral("Fatura_Gonderim_Test") : QStringLiteral("Fatura_Gonderim");
    // Unlike query, only an ok answer is saved, as recordSendAnswer expects a send result in that
    // file. An answer with an error status writes neither file; its body stays in
    // `exchange.answer`, where unknownSendReason looks at it.
    if (exchange.ok) {
        QDir().mkpath(answersFolder());
        exchange.answerPath = answersFolder() + QLatin1Char('/') + file + QStringLiteral(".xml");
        writeWhole(exchange.answerPath, exchange.answer);
    } else if (exchange.status == 0) {
        QDir().mkpath(answersFolder());
        writeFailureLog(answersFolder() + QLatin1Char('/') + file + QStringLiteral("_hata.txt"), to, action, exchange);
    }
    return exchange;
}

} // namespace edocs
