/*
 * Turns the integrator's XML answers into plain structs, and these into messages for the user and
 * columns of the fatura table. The readers run parse over a Parsed and copy out what they need;
 * the record and handle functions build on them. A send whose answer is readable goes to
 * recordSendAnswer; otherwise unknownSendReason supplies the text for recordUnknownResult. A later
 * status query passes through readOutboxStatus and, when the invoice is found,
 * recordFoundAtIntegrator. The three recording functions first read MEMO1 and write it back behind
 * the new entry, so its history is kept.
 */
#include "edocs/integrator_answers.h"

#include <QFile>
#include <QRegularExpression>

#include "db/row_walk.h"
#include "db/transaction.h"
#include "edocs/integrator_service.h"
#include "platform/xml_document.h"
#include "ui/messages.h"

namespace edocs {

namespace x = platform::xml;

namespace {

// The nodes are handles into `document`, so they are valid only while this object lives. The
// readers keep it on their own stack and return copied strings and flags, never nodes.
struct Parsed {
    pugi::xml_document document;
    pugi::xml_node body, operation, result;
};

// Walks Body, then its first element (the operation), then that one's first element (the result).
// Text and comments between elements are stepped over. Each missing level leaves its node and the
// ones below it null, which callers test; text that is not XML throws XmlError.
void parse(Parsed& p, const QByteArray& answer)
{
    x::loadBytes(p.document, answer, QStringLiteral("answer"));
    p.body = x::childByLocalName(p.document.document_element(), QStringLiteral("Body"));
    if (!p.body)
        return;
    p.operation = p.body.first_child();
    while (p.operation && p.operation.type() != pugi::node_element)
        p.operation = p.operation.next_sibling();
    if (p.operation) {
        p.result = p.operation.first_child();
        while (p.result && p.result.type() != pugi::node_element)
            p.result = p.result.next_sibling();
    }
}

// Accepts exactly true, false, 1 and 0 after trimming: " 1 " is true, while "True", an empty value
// or a missing attribute throws. A garbled answer thus cannot pass for a plain "no".
bool toBool(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute a = element.attribute(name);
    const QString v = QString::fromUtf8(a.value()).trimmed();
    if (!a
        || !(v == QLatin1String("true") || v == QLatin1String("false") || v == QLatin1String("1")
             || v == QLatin1String("0")))
        throw x::XmlError(QStringLiteral("%1: \"%2\" bir Boolean değer değil").arg(QLatin1String(name), v));
    return v == QLatin1String("true") || v == QLatin1String("1");
}

// An empty `localName` matches the first element of whatever name. A null `node` has no children
// and gives a null node back, so lookups can be chained without a test at each step.
pugi::xml_node firstElement(const pugi::xml_node& node, const QString& localName = {})
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (localName.isEmpty() || x::localName(c) == localName))
            return c;
    return {};
}

QString portalNote(const SendContext& c)
{
    return c.testSend
        ? QStringLiteral("Gönderim Sonucuna TEST PORTALDAN Bakabilirsiniz\r\r( ") + c.testPortal + QStringLiteral(" )")
        : QStringLiteral("Gönderim Sonucunu PORTALDAN Kontrol Etmelisiniz\r\r( ") + c.livePortal + QStringLiteral(" )");
}

// Translates the service's word into the text the program keeps as entry type: "eInvoice" becomes
// "E - Fatura", the same text handleEInvoiceUserAnswer compares with. Other scenarios pass through
// unchanged.
QString mapScenario(const QString& scenario)
{
    return scenario == QLatin1String("eInvoice") ? QStringLiteral("E - Fatura") : scenario;
}

} // namespace

// A file that cannot be opened throws the same type as bad XML, so one catch in
// handleEInvoiceUserAnswer covers both. The other callers here let it pass on to their own caller.
QByteArray readAnswerFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw x::XmlError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return file.readAll();
}

SendAnswer readSendAnswer(const QByteArray& answer)
{
    Parsed p;
    parse(p, answer);
    SendAnswer a;
    // No Body is reported through `hasBody` and not by an exception; recordSendAnswer then answers
    // Nothing. A Body without a result does throw.
    if (!p.body)
        return a;
    a.hasBody = true;
    if (!p.result)
        throw x::XmlError(QStringLiteral("Gönderim cevabında sonuç yok"));
    a.succeeded = toBool(p.result, "IsSucceded");
    // The attribute is tested first so that a missing Message stays nullopt and an empty one
    // becomes an empty string; recordSendAnswer words the two differently.
    if (p.result.attribute("Message"))
        a.message = x::attribute(p.result, QStringLiteral("Message"));
    // The identity element is taken by position, whatever its name. Without one, id, number and
    // scenario stay empty, and the empty number later keeps the send from being recorded as live.
    if (const pugi::xml_node identity = firstElement(p.result)) {
        a.id = x::attribute(identity, QStringLiteral("Id"));
        a.number = x::attribute(identity, QStringLiteral("Number"));
        a.scenario = mapScenario(x::attribute(identity, QStringLiteral("InvoiceScenario")));
    }
    return a;
}

// Puts the newest entry first. With no AM/PM mark in the pattern, hh counts to 23, so two in the
// afternoon is written as 14. `previous` is appended whole, hence callers must have read MEMO1
// before they build the entry.
QString sendLogEntry(const QDateTime& now, bool testSend, const QString& answerText, const QString& previous)
{
    return now.date().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
        + now.time().toString(QStringLiteral("hh:mm:ss"))
        + (testSend ? QStringLiteral("(TEST)") : QStringLiteral("(GERÇEK)")) + QLatin1Char('\r') + answerText
        + QLatin1Char('\r') + previous;
}

// Looks only for the Body and not at what it holds, so a refusal counts as readable too: it
// settles the send as much as a success does.
bool readableSendAnswer(const QByteArray& answer)
{
    if (answer.trimmed().isEmpty())
        return false;
    try {
        Parsed p;
        parse(p, answer);
        return bool(p.body);
    } catch (const x::XmlError&) {
        return false;
    }
}

// Sorts the exchange in a fixed order: an accepted answer first, then the settled failures, then a
// missing answer, and last a foreign page. The later branches rely on the earlier ones: once past
// the `requestSent` test, the request is known to have gone out, so each remaining path returns a
// reason.
QString unknownSendReason(const Exchange& e)
{
    if (e.ok) {
        if (readableSendAnswer(e.answer))
            return QString();
        // The raw text is cut to 200 bytes before decoding and its line breaks are folded into
        // single spaces, which keeps the reason short enough for a message and the log.
        return e.answer.trimmed().isEmpty()
            ? QStringLiteral("Entegratörün yanıtı boş geldi.")
            : QStringLiteral("Entegratörün yanıtı okunamadı (XML değil): ")
                + QString::fromUtf8(e.answer.left(200)).simplified();
    }
    if (!e.requestSent || e.serviceFault)
        return QString();
    // Status 0 means that no HTTP answer came, so the transport's own error is the only reason
    // there is.
    if (e.status == 0)
        return e.error;
    // A page that is not the service's (a gateway's time-out, a web server's error): what it says
    // is shown briefly, its markup is not.
    QString page = QString::fromUtf8(e.answer.left(2000));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // Tags become spaces, not nothing, so that words in neighbouring cells do not run together. A
    // page with the heading "Gateway Time-out" and the error "HTTP 504" ends as "(HTTP 504):
    // Gateway Time-out"; a page with no text ends as "(HTTP 504).".
    page = page.replace(tags, QStringLiteral(" ")).simplified().left(200);
    // Both values go into one arg call, which fills the places in a single pass; with two chained
    // calls, a "%2" inside the first text would be replaced as well.
    return QStringLiteral("Entegratörden servisin kendi yanıtı olmayan bir cevap geldi (%1)%2")
        .arg(e.error, page.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + page);
}

// Settles an invoice that recordUnknownResult had left open. `previous` stays empty when no row
// matches.
void recordFoundAtIntegrator(const db::Database& company, double fatno, const QString& status, const QDateTime& now)
{
    QString previous;
    db::walkRows(company, QStringLiteral("SELECT MEMO1 FROM fatura WHERE AUTO_FATNO = ?"), {fatno},
                 [&](const db::RowReader& row) { previous = row.text(0); });
    db::Transaction transaction(company);
    // FAT_NO takes no parameter: it is copied from E_ID in the same row, and a null or empty E_ID
    // leaves it as it was. The three values must follow the order of the question marks: result,
    // log, key.
    db::runStatement(company,
                     QStringLiteral("UPDATE fatura SET E_SONUCU = ?, FAT_NO = CASE WHEN COALESCE(E_ID, '') <> '' "
                                    "THEN E_ID ELSE FAT_NO END, MEMO1 = ? WHERE AUTO_FATNO = ?"),
                     {QStringLiteral("BAŞARILI"),
                      sendLogEntry(now, false, QStringLiteral("ENTEGRATÖRDE MEVCUT, durumu: ") + status, previous),
                      fatno});
    transaction.commit();
}

// Changes only E_SONUCU and MEMO1. E_ID and FAT_NO are left alone, because recordFoundAtIntegrator
// later takes the invoice number from E_ID. The entry is marked as a live one.
void recordUnknownResult(const db::Database& company, double fatno, const QString& why, const QDateTime& now)
{
    QString previous;
    db::walkRows(company, QStringLiteral("SELECT MEMO1 FROM fatura WHERE AUTO_FATNO = ?"), {fatno},
                 [&](const db::RowReader& row) { previous = row.text(0); });
    db::Transaction transaction(company);
    db::runStatement(company, QStringLiteral("UPDATE fatura SET E_SONUCU = ?, MEMO1 = ? WHERE AUTO_FATNO = ?"),
                     {QString::fromUtf8(kUnknownSendResult),
                      sendLogEntry(now, false, QStringLiteral("SONUÇ BİLİNMİYOR: ") + why, previous), fatno});
    transaction.commit();
}

// The closing sentence promises the user that a resend asks for the status first, so this text has
// to change together with that behaviour.
QString unknownResultText(const QString& why, const QString& uuid, const QString& portal)
{
    return QStringLiteral("Fatura entegratöre ulaşmış olabilir: gönderim yapıldı ama sonucu alınamadı.\r\r")
        + why + QStringLiteral("\r\rFaturanın durumunu entegratörün portalında, ETTN (UUID) ") + uuid
        + QStringLiteral(" ile aratarak kontrol ediniz:\r( ") + portal
        + QStringLiteral(" )\r\rFatura tekrar gönderilmek istendiğinde, program önce bu faturanın entegratördeki "
                         "durumunu soracak; entegratörde varsa fatura ikinci kez gönderilmeyecektir.");
}

// Keeps three outcomes apart. `read` false: nothing is known, be it a refusal, a fault or bad XML.
// `read` true without `atIntegrator`: the service answered and does not list the invoice. Both
// true: it has the invoice. Callers must test `read` first, since `atIntegrator` is false in the
// first two cases alike.
OutboxStatus readOutboxStatus(const QByteArray& answer, const QString& uuid)
{
    OutboxStatus s;
    try {
        Parsed p;
        parse(p, answer);
        if (!p.result || !toBool(p.result, "IsSucceded")) {
            if (p.result)
                s.message = x::attribute(p.result, QStringLiteral("Message"));
            // Returns with `read` still false, so that a refused query is not mistaken for "the
            // invoice is not there".
            return s;
        }
        s.read = true;
        for (pugi::xml_node v = p.result.first_child(); v; v = v.next_sibling()) {
            if (v.type() != pugi::node_element || x::localName(v) != QLatin1String("Value"))
                continue;
            const QString id = x::attribute(v, QStringLiteral("InvoiceId"));
            // UUIDs are compared without regard to case, as the two sides may write the hex digits
            // differently: "AB12" matches "ab12". An entry with an empty InvoiceId counts as the
            // invoice asked for. The first match ends the search.
            if (id.isEmpty() || id.compare(uuid, Qt::CaseInsensitive) == 0) {
                s.atIntegrator = true;
                s.status = x::attribute(v, QStringLiteral("Status"));
                break;
            }
        }
    } catch (const x::XmlError&) {
        s.read = false;
    }
    return s;
}

// Nothing is written until the file has been read and parsed, so an XmlError leaves the invoice
// untouched. The database work is committed before the success message appears.
SendRecord recordSendAnswer(const db::Database& company, const QString& answerPath, const SendContext& c)
{
    const QByteArray bytes = readAnswerFile(answerPath);
    const SendAnswer a = readSendAnswer(bytes);
    if (!a.hasBody)
        return SendRecord::Nothing;
    if (!a.succeeded) {
        // No message at all keeps the bare "Gelen Mesaj: "; an empty one gives nothing.
        const QString text = !a.message                ? QStringLiteral("Gelen Mesaj: ")
                             : a.message->isEmpty() ? QString()
                                                    : QStringLiteral("Gelen Mesaj: ") + *a.message;
        ui::messages().warning(QStringLiteral("Gönderim YAPILAMADI"),
                               QStringLiteral("Entegratöre Gönderim YAPILAMADI..\r\r") + text);
        return SendRecord::Refused;
    }
    // The whole answer goes into the log as received, not just the fields taken from it.
    const QString answerText = QString::fromUtf8(bytes);
    QString previous;
    db::walkRows(company, QStringLiteral("SELECT MEMO1 FROM fatura WHERE AUTO_FATNO = ?"), {c.fatno},
                 [&](const db::RowReader& row) { previous = row.text(0); });
    const QString log = sendLogEntry(c.now, c.testSend, answerText, previous);
    // Only a live send with a number may touch the invoice's own columns. A number from a test
    // send belongs to the test system and reaches only the log and the message.
    const bool live = !c.testSend && !a.number.isEmpty();
    {
        // The inner block ends the transaction object before a message is shown.
        db::Transaction transaction(company);
        if (live) {
            // The service's number goes into both E_ID and FAT_NO. The time is rebuilt from hour,
            // minute and second to drop the milliseconds.
            db::runStatement(company,
                             QStringLiteral("UPDATE fatura SET E_ID = ?, FAT_NO = ?, E_SONUCU = ?, MEMO1 = ?, "
                                            "E_GONDERIM_TARIHI = ?, E_GONDERIM_SAATI = ? WHERE AUTO_FATNO = ?"),
                             {a.number, a.number, QStringLiteral("BAŞARILI"), log, c.now.date(),
                              QTime(c.now.time().hour(), c.now.time().minute(), c.now.time().second()), c.fatno});
            // Id and scenario have their own updates so that an empty one leaves the stored E_UUID
            // or E_TURU as it is.
            if (!a.id.isEmpty())
                db::runStatement(company, QStringLiteral("UPDATE fatura SET E_UUID = ? WHERE AUTO_FATNO = ?"),
                                 {a.id, c.fatno});
            if (!a.scenario.isEmpty())
                db::runStatement(company, QStringLiteral("UPDATE fatura SET E_TURU = ? WHERE AUTO_FATNO = ?"),
                                 {a.scenario, c.fatno});
        } else {
            db::runStatement(company, QStringLiteral("UPDATE fatura SET MEMO1 = ? WHERE AUTO_FATNO = ?"),
                             {log, c.fatno});
        }
        transaction.commit();
    }
    // Applies to live and test sends alike; the log entry is already committed by now.
    if (a.number.isEmpty()) {
        ui::messages().information(QStringLiteral("NUMARA ALINAMADI"),
                                   QStringLiteral("Fatura Numarası ALINAMADI..\r\r\r\r") + portalNote(c));
        return SendRecord::LogOnly;
    }
    const QString how = c.drafts ? QStringLiteral("TASLAK OLARAK OLUŞTURULDU. ") : QStringLiteral(" OLUŞTURULDU. ");
    const QString title =
        c.testSend ? a.scenario + QStringLiteral(" OLUŞTURULDU (TEST)") : a.scenario + QStringLiteral("OLUŞTURULDU");
    ui::messages().information(
        title, a.number + QStringLiteral(" Numaralı ") + a.scenario + how + QStringLiteral("\r\r\r\r") + portalNote(c));
    // The number is not empty here, so a send that is not a test has gone through the live branch
    // above.
    return c.testSend ? SendRecord::LogOnly : SendRecord::Recorded;
}

// Checks from the outside in: Body, operation, fault, result. The fault must come before the
// result, because in a fault parse has taken the fault's first child as `result`, and that has no
// IsSucceded to read.
FlagAnswer readFlagAnswer(const QByteArray& answer)
{
    Parsed p;
    parse(p, answer);
    FlagAnswer a;
    if (!p.body)
        return a;
    a.hasBody = true;
    if (!p.operation)
        throw x::XmlError(QStringLiteral("Cevapta işlem yok"));
    if (x::localName(p.operation).contains(QStringLiteral("Fault"))) {
        a.fault = true;
        // Code and text are taken as the first two child elements by position; in SOAP 1.1 these
        // are faultcode and faultstring.
        pugi::xml_node first = firstElement(p.operation);
        a.faultCode = x::text(first);
        pugi::xml_node second = first ? first.next_sibling() : pugi::xml_node();
        while (second && second.type() != pugi::node_element)
            second = second.next_sibling();
        a.faultText = x::text(second);
        return a;
    }
    if (!p.result)
        throw x::XmlError(QStringLiteral("Cevapta sonuç yok"));
    a.succeeded = toBool(p.result, "IsSucceded");
    // Value is read only after a success, so a refusal that carries no Value does not throw.
    if (a.succeeded)
        a.value = toBool(p.result, "Value");
    return a;
}

// Both optionals stay unset when the query gave no verdict: no Body, a fault, a refusal or an
// unreadable answer. A caller must not take unset for "not registered".
UserAnswerResult handleEInvoiceUserAnswer(const QString& answerPath, UserQueryPurpose purpose, const QString& entryType,
                                          bool testMode)
{
    UserAnswerResult out;
    // Declared outside the try so that the catch can show the text received; it is still empty
    // when the file itself could not be read.
    QByteArray bytes;
    try {
        bytes = readAnswerFile(answerPath);
        const FlagAnswer a = readFlagAnswer(bytes);
        if (!a.hasBody)
            return out;
        if (a.fault) {
            ui::messages().information(
                QStringLiteral("Bilgilendirme"),
                testMode ? QStringLiteral("Bu aşamada e-fatura kullanıcıları sorgulanmaktadır.\r\rAncak siz şu an "
                                          "test kullanıcısı olduğunuzdan, sorgulama yapılamadı..")
                         : a.faultCode + QLatin1Char('\r') + a.faultText);
            return out;
        }
        if (!a.succeeded) {
            ui::messages().warning(QStringLiteral("Sorgulama YAPILAMADI"), QStringLiteral("Sorgulama YAPILAMADI.."));
            return out;
        }
        out.registered = a.value;
        const QString note = testMode
            ? QStringLiteral("\r\r\r\r( test modunda; efatura kullanıcıları sorgusu güncel olmayabilir.. )")
            : QString();
        const bool archive =
            entryType == QStringLiteral("E - Arşiv") || entryType == QStringLiteral("E - Arşiv İnt. Satışı");
        const bool einvoice =
            entryType == QLatin1String("E - Fatura") || entryType == QStringLiteral("E - Fatura İnt. Satışı");
        const QString refusal = QStringLiteral("\r\rAncak siz \"") + entryType
            + QStringLiteral("\" seçtiniz..\r\rLütfen Giriş Türünü değiştiriniz..") + note;
        // A registered customer rules out the two archive types, an unregistered one the two
        // e-invoice types. For a registered one, "E - Arşiv" gives false and a message, "E -
        // Fatura" gives true in silence. An entry type in neither group always fits.
        if (purpose == UserQueryPurpose::SendRequest) {
            if (a.value) {
                out.entryTypeFits = !archive;
                if (archive)
                    ui::messages().information(QStringLiteral("Bu Müşteri E-FATURA KULLANICISI"),
                                               QStringLiteral("Belirtilen Vergi Numarası E-FATURA KULLANICISIDIR..")
                                                   + refusal);
            } else {
                out.entryTypeFits = !einvoice;
                if (einvoice)
                    ui::messages().information(
                        QStringLiteral("E-Fatura Kullanıcısı DEĞİLDİR"),
                        QStringLiteral("Belirtilen Vergi Numarası E-Fatura Kullanıcısı DEĞİLDİR..") + refusal);
            }
        } else if (a.value) {
            ui::messages().information(QStringLiteral("E-FATURA KULLANICISI"),
                                       QStringLiteral("Belirtilen Vergi Numarası E-FATURA KULLANICISIDIR..") + note);
        } else {
            ui::messages().information(QStringLiteral("E-Fatura Kullanıcısı DEĞİLDİR"),
                                       QStringLiteral("Belirtilen Vergi Numarası E-Fatura Kullanıcısı DEĞİLDİR..")
                                           + note);
        }
    } catch (const x::XmlError& e) {
        // Drops whatever was set before the exception, so an unreadable answer gives no verdict.
        out = {};
        ui::messages().warning(QStringLiteral("Sorgulama Hatası"),
                               QStringLiteral("XML:\r") + QString::fromUtf8(bytes)
                                   + QStringLiteral("\r\rException class name = XmlError\r\rException message = ")
                                   + e.message());
    }
    return out;
}

// Tells apart three results: the query failed, it succeeded with Value true, or it succeeded with
// Value false. Without a Body nothing is shown, and an XmlError goes on to the caller.
void handleConnectionTestAnswer(const QString& answerPath)
{
    const FlagAnswer a = readFlagAnswer(readAnswerFile(answerPath));
    if (!a.hasBody)
        return;
    const QString title = QStringLiteral("BAĞLANTI TEST");
    if (a.fault || !a.succeeded)
        ui::messages().warning(title, QStringLiteral("TEST BAĞLANTI SONUCU  :  BAŞARISIZ"));
    else if (a.value)
        ui::messages().information(
            title, QStringLiteral("BAĞLANTI TEST SONUCU  :  BAŞARILI\r\rTEST SUNUCU CEVABI       :  BAŞARILI"));
    else
        ui::messages().warning(
            title, QStringLiteral("BAĞLANTI TEST SONUCU  :  BAŞARILI\r\rTEST SUNUCU CEVABI       :  BAŞARISIZ"));
}

// An answer without Body or result also ends as nullopt, because the lookup on a null node finds
// no Value. Of several receiver or sender entries, only the first of each is used.
std::optional<UserAliases> readUserAliases(const QByteArray& answer)
{
    Parsed p;
    parse(p, answer);
    const pugi::xml_node value = firstElement(p.result, QStringLiteral("Value"));
    if (!value)
        return std::nullopt;
    UserAliases a;
    const pugi::xml_node definition = firstElement(value, QStringLiteral("Definition"));
    a.type = x::attribute(definition, QStringLiteral("Type"));
    a.title = x::attribute(definition, QStringLiteral("Title"));
    a.identifier = x::attribute(definition, QStringLiteral("Identifier"));
    a.receiverAlias = x::attribute(firstElement(value, QStringLiteral("ReceiverboxAliases")), QStringLiteral("Alias"));
    a.senderAlias = x::attribute(firstElement(value, QStringLiteral("SenderboxAliases")), QStringLiteral("Alias"));
    return a;
}

QString aliasesText(const UserAliases& a)
{
    return QStringLiteral("Tipi    : ") + a.type + QStringLiteral("\rBaşlık  : ") + a.title
        + QStringLiteral("\rV.Numara :") + a.identifier + QStringLiteral("\r\rAlım E-Mail   : ") + a.receiverAlias
        + QStringLiteral("\rGönderim E-Mail   : ") + a.senderAlias;
}

QByteArray readPdf(const QByteArray& answer)
{
    Parsed p;
    parse(p, answer);
    const pugi::xml_node value = firstElement(p.result, QStringLiteral("Value"));
    const pugi::xml_node data = firstElement(value, QStringLiteral("Data"));
    // Base64 text is plain ASCII, so Latin-1 loses nothing, and Qt's default decoding skips line
    // breaks within the data.
    return QByteArray::fromBase64(x::text(data).toLatin1());
}

} // namespace edocs
