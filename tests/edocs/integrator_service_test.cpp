// The integrator's service, its answers and the e-document screen against a local stand-in of the
// service (fixtures/fake_integrator.py) that speaks the service's own description and rejects a
// request that does not fit it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <optional>

#include "../support/recording_opener.h"
#include "../support/scripted_messages_scope.h"
#include "edoc_fixture.h"
#include "core/company/integrator_password.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "edocs/forms/e_islem_U.h"
#include "edocs/integrator_answers.h"
#include "edocs/integrator_service.h"
#include "platform/file_secret_store.h"
#include "platform/http_post.h"
#include "platform/xml_document.h"
#include "ui/progress.h"

namespace {

using edocs::Te_islem_F;
using ui::Answer;
using ui::Icon;

// Any non-empty user other than the public test account puts the screen and the service into live
// mode; tests that want test mode pass an empty user instead.
const QString kUser = QStringLiteral("firma_kullanici");
// A password that breaks XML when put in unescaped.
const QString kPassword = QStringLiteral("p&\"<'>ş1");

// Starts the Python service for the test and points both integrator addresses at it. Test and
// service talk through two files in `work`: scenario.json, written here, names the outcome of an
// operation, and requests.jsonl, written by the service, is read back to see what was sent.
// GoogleTest builds a new fixture object for each test, so the process, its folder and its request
// log are not shared between tests.
class IntegratorTest : public kvtest::EdocTest {
protected:
    IntegratorTest()
    {
        server.setProgram(QStringLiteral("python3"));
        server.setArguments({kvtest::edocFixtures() + QStringLiteral("/fake_integrator.py"),
                             kvtest::peersFolder() + QStringLiteral("/integrator"), work.path()});
        server.start();
        // The service prints its port as the first line once it is up. The wait has to come before
        // readLine(): without it the read could return nothing and the address would have no port.
        EXPECT_TRUE(server.waitForReadyRead(10000)) << server.readAllStandardError().toStdString();
        const QByteArray port = server.readLine().trimmed();
        address = QStringLiteral("http://127.0.0.1:%1/Services/BasicIntegration").arg(QString::fromLatin1(port));
        edocs::IntegratorEndpoints e = edocs::defaultIntegratorEndpoints();
        // Both addresses lead to the same process, so whether a send was live or test shows in the
        // operation and the credentials of the logged request, not in where it arrived.
        e.testAddress = address;
        e.liveAddress = address;
        // Short limits keep the "sleep" outcomes quick: the service holds its answer back and the
        // client gives up after 3 seconds.
        e.readTimeout = std::chrono::milliseconds(3000);
        e.connectTimeout = std::chrono::milliseconds(2000);
        edocs::setIntegratorEndpoints(e);
        // An empty scenario names no outcome, so a test that sets none gets the service's own
        // default; SendRequestsCarryActionAndCredentials relies on that being a successful send.
        scenario({});
    }
    // The endpoints are process-wide, so they must go back to the defaults or a later test would
    // post to a port that is closed by then. The process is ended and waited for here, before the
    // members are destroyed.
    ~IntegratorTest() override
    {
        edocs::setIntegratorEndpoints(edocs::defaultIntegratorEndpoints());
        server.kill();
        server.waitForFinished(3000);
    }

    // Opening with WriteOnly truncates, so each call replaces the whole scenario: an operation
    // missing from the new map loses the outcome it had. The file is closed when `f` goes out of
    // scope, so the outcomes are on disk before the next request. A failed ASSERT_TRUE leaves this
    // helper only, not the calling test.
    void scenario(const QVariantMap& outcomes)
    {
        QFile f(work.filePath(QStringLiteral("scenario.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject::fromVariantMap(outcomes)).toJson());
    }

    // Reads the log as one JSON object per line, oldest first. A missing file gives an empty
    // vector, which is how "nothing was sent" looks. The log grows through the whole test, so a
    // loop over cases must either compare with an earlier count or remove the file.
    std::vector<QJsonObject> requests() const
    {
        std::vector<QJsonObject> out;
        QFile f(work.filePath(QStringLiteral("requests.jsonl")));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (!line.isEmpty())
                out.push_back(QJsonDocument::fromJson(line).object());
        }
        return out;
    }

    // Adds an invoice with a single line (2 x 50, VAT 20) and returns its AUTO_FATNO. Number and
    // UUID are fixed so that tests can tell the prepared values from those of an answer; the
    // Turkish letters of the line's name are looked for later in the posted body.
    double invoice(const QString& entryType = QStringLiteral("E - Fatura"),
                   const QString& uuid = QStringLiteral("5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b"))
    {
        kvtest::EdocInvoice inv;
        inv.entryType = entryType;
        inv.eId = QStringLiteral("KLV2026000000099");
        inv.uuid = uuid;
        inv.lines = {{.name = QStringLiteral("Çağlayan Şişe Ğ"), .quantity = 2, .price = 50, .vat = 20}};
        return addInvoice(inv);
    }

    // An empty user also gets an empty password, which makes the account a test-mode one. `drafts`
    // is passed on separately and does not follow from the user, so callers set the two together.
    Te_islem_F::Context context(double fatno, const QString& user, bool drafts = false)
    {
        Te_islem_F::Context c;
        c.company = company();
        c.root = root();
        c.folders = program.folders();
        c.account = {user, user.isEmpty() ? QString() : kPassword};
        c.drafts = drafts;
        c.fatno = fatno;
        return c;
    }

    // The folder where a send leaves its answer and its failure log, and a query its request and
    // answer.
    QString answersFolder() const
    {
        return program.programFolder() + QStringLiteral("/e_islemler/02_HAZIRLANAN/eFatura");
    }

    // Declared before `server` so that it is destroyed after it: the folder is removed when the
    // process no longer uses it.
    QTemporaryDir work;
    QProcess server;
    QString address;
};

// Every outcome of a live send: what the invoice holds afterwards and which message appeared.
TEST_F(IntegratorTest, LiveSendOutcomes)
{
    // `recorded` and `logged` are separate because they do not go together: a success has both, an
    // accepted send without a number and an unknown result are logged but not recorded, and a
    // refusal or a SOAP fault leaves neither.
    struct Case {
        const char* outcome;
        QString title;
        Icon icon;
        QString textPart;
        bool recorded; // E_SONUCU, E_ID, FAT_NO, E_UUID, E_TURU written
        bool logged;   // an entry in MEMO1
        bool whole = false; // the message is textPart and nothing else
    };
    const Case cases[] = {
        {"success", QStringLiteral("E - FaturaOLUŞTURULDU"), Icon::Information,
         QStringLiteral("KLV2026000000123 Numaralı E - Fatura OLUŞTURULDU. \r\r\r\rGönderim Sonucunu PORTALDAN"), true,
         true},
        {"refused", QStringLiteral("Gönderim YAPILAMADI"), Icon::Warning,
         QStringLiteral("Entegratöre Gönderim YAPILAMADI..\r\rGelen Mesaj: Şema hatası: Alıcı vergi numarası geçersiz "
                        "(İĞÜŞÖÇ ığüşöç)"),
         false, false},
        // A refusal without a message says so; an empty message gives nothing after the line breaks.
        {"refusedbare", QStringLiteral("Gönderim YAPILAMADI"), Icon::Warning,
         QStringLiteral("Entegratöre Gönderim YAPILAMADI..\r\rGelen Mesaj: "), false, false, true},
        {"refusedblank", QStringLiteral("Gönderim YAPILAMADI"), Icon::Warning,
         QStringLiteral("Entegratöre Gönderim YAPILAMADI..\r\r"), false, false, true},
        {"nonumber", QStringLiteral("NUMARA ALINAMADI"), Icon::Information,
         QStringLiteral("Fatura Numarası ALINAMADI..\r\r\r\rGönderim Sonucunu PORTALDAN"), false, true},
        {"fault", QStringLiteral("Gönderim YAPILAMADI"), Icon::Warning,
         QStringLiteral("HTTP 500\rs:Client\rKullanıcı adı veya şifre hatalı (ğüşiöç)"), false, false},
        // The request went out but no readable answer came: the result is unknown, never "failed".
        {"sleep", QStringLiteral("Gönderim SONUCU BİLİNMİYOR"), Icon::Warning,
         QStringLiteral("Fatura entegratöre ulaşmış olabilir"), false, true},
        {"empty", QStringLiteral("Gönderim SONUCU BİLİNMİYOR"), Icon::Warning,
         QStringLiteral("Entegratörün yanıtı boş geldi."), false, true},
        {"html", QStringLiteral("Gönderim SONUCU BİLİNMİYOR"), Icon::Warning,
         QStringLiteral("Entegratörün yanıtı okunamadı (XML değil)"), false, true},
        // A non-2xx answer that is not the service's SOAP fault proves nothing either.
        {"gateway", QStringLiteral("Gönderim SONUCU BİLİNMİYOR"), Icon::Warning,
         QStringLiteral("(HTTP 504): 504 Gateway Time-out"), false, true},
        {"error500", QStringLiteral("Gönderim SONUCU BİLİNMİYOR"), Icon::Warning,
         QStringLiteral("(HTTP 500): 500 - Internal server error."), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // The check for Fatura_Gonderim.xml at the end of the loop needs an empty start: the file
        // left by "success" would otherwise make the later "fault" case look as if it had kept an
        // answer.
        QDir(answersFolder()).removeRecursively();
        // A new invoice for each outcome: one that already holds a result would bring further
        // questions or a status query on the next send, and the two boxes scripted below would not
        // fit.
        const double fatno = invoice();
        scenario({{QStringLiteral("SendInvoice"), QString::fromLatin1(c.outcome)}});
        kvtest::ScriptedMessagesScope boxes;
        Te_islem_F screen(context(fatno, kUser));
        screen.start(Te_islem_F::Request::Build);
        // The boxes come in this order: the confirmation before anything is posted, then the
        // result. The count of 2 below also shows that no further message came.
        boxes->expectMessage(Answer::Yes, {.title = QStringLiteral("Gönderimi Onayla"), .icon = Icon::Question});
        boxes->expectMessage(Answer::Ok, {.title = c.title, .icon = c.icon});
        screen.sendLive();
        ASSERT_EQ(boxes->shown().size(), 2u);
        EXPECT_TRUE(boxes->shown()[1].message.text.contains(c.textPart))
            << boxes->shown()[1].message.text.toStdString();
        // The text of "refusedblank" is the beginning of the text of "refused", so contains()
        // alone could not tell an empty reason from a given one. The whole text is compared for
        // the cases that are about what is missing.
        if (c.whole)
            EXPECT_EQ(boxes->shown()[1].message.text, c.textPart);
        // The transport's own English words are the log's, never the user's.
        EXPECT_FALSE(boxes->shown()[1].message.text.contains(QStringLiteral("Ayrıntı")))
            << boxes->shown()[1].message.text.toStdString();
        // Whatever the outcome, the button has to be usable again after the send, or a refused
        // invoice could not be corrected and sent from the same screen.
        EXPECT_TRUE(screen.button(QStringLiteral("Button_ENTAGRATORE_GONDER"))->isEnabled());

        const bool unknown = c.title == QStringLiteral("Gönderim SONUCU BİLİNMİYOR");
        // E_SONUCU has three states here: BAŞARILI after a recorded send, BİLİNMİYOR when the
        // result is unknown, and empty when the send surely failed. The resend test further down
        // depends on BİLİNMİYOR being stored, since that is what makes the next send ask the
        // service first.
        EXPECT_EQ(invoiceValue(fatno, QStringLiteral("E_SONUCU")).toString(),
                  c.recorded ? QStringLiteral("BAŞARILI") : unknown ? QStringLiteral("BİLİNMİYOR") : QString());
        if (unknown) {
            // An unknown result has to name the UUID, the key under which the service can be asked
            // about this invoice.
            EXPECT_TRUE(boxes->shown()[1].message.text.contains(QStringLiteral("5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b")));
        }
        // A recorded send takes over the number and UUID of the answer: KLV2026000000099 becomes
        // KLV2026000000123. In the other cases the prepared values must stay; for an unknown
        // result the status query still needs the UUID that went out.
        EXPECT_EQ(invoiceValue(fatno, QStringLiteral("E_ID")).toString(),
                  c.recorded ? QStringLiteral("KLV2026000000123") : QStringLiteral("KLV2026000000099"));
        EXPECT_EQ(invoiceValue(fatno, QStringLiteral("E_UUID")).toString(),
                  c.recorded ? QStringLiteral("0f7c2a3e-1111-4a5b-9c8d-abcdefabcdef")
                             : QStringLiteral("5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b"));
        EXPECT_EQ(invoiceValue(fatno, QStringLiteral("E_TURU")).toString(),
                  c.recorded ? QStringLiteral("E - Fatura") : QString());
        EXPECT_EQ(invoiceValue(fatno, QStringLiteral("E_GONDERIM_TARIHI")).toDate().isValid(), c.recorded);
        const QString memo = invoiceValue(fatno, QStringLiteral("MEMO1")).toString();
        EXPECT_EQ(memo.contains(QStringLiteral("(GERÇEK)\r")), c.logged) << memo.toStdString();
        // Only an answer that came is kept; a failure leaves no send answer behind.
        const QLatin1String outcome(c.outcome);
        // The four outcomes without a file are the time-out and the three that came with an HTTP
        // error status (500, 504 and 500). "empty" and "html" do leave a file although they cannot
        // be read, and so do the refusals.
        EXPECT_EQ(QFile::exists(answersFolder() + QStringLiteral("/Fatura_Gonderim.xml")),
                  outcome != QLatin1String("fault") && outcome != QLatin1String("sleep")
                      && outcome != QLatin1String("gateway") && outcome != QLatin1String("error500"));
    }
}

// The send runs behind a progress window whose "İptal" stops it: the screen is not left waiting for
// the service's time limit, and says the send was cancelled.
TEST_F(IntegratorTest, ASendRunsBehindAProgressWindowThatCancelsIt)
{
    const double fatno = invoice();
    scenario({{QStringLiteral("SendInvoice"), QStringLiteral("sleep")}});
    // The recorder takes the place of the progress window while `installed` lives, so it is
    // declared first and outlives it. The cancel is set up before the send because sendLive() does
    // not return until the send has ended.
    ui::ProgressRecorder progress;
    progress.cancelAt(0);
    ui::ProgressInstaller installed(progress);
    kvtest::ScriptedMessagesScope boxes;
    Te_islem_F screen(context(fatno, kUser));
    screen.start(Te_islem_F::Request::Build);
    boxes->expectMessage(Answer::Yes, {.title = QStringLiteral("Gönderimi Onayla"), .icon = Icon::Question});
    // The result box is scripted by its icon alone; what matters here is its text, checked below,
    // which must name the cancel and not a time-out.
    boxes->expectMessage(Answer::Ok, {.icon = Icon::Warning});
    screen.sendLive();
    ASSERT_EQ(boxes->shown().size(), 2u);
    const QString text = boxes->shown()[1].message.text;
    EXPECT_TRUE(text.contains(QStringLiteral("İşlem iptal edildi."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ayrıntı"))) << text.toStdString();
    // The library's words ("Callback aborted") are kept in the send's failure log.
    QFile log(answersFolder() + QStringLiteral("/Fatura_Gonderim_hata.txt"));
    // The failure log is a file of its own, next to where a kept answer would be. It must hold
    // both wordings: the Turkish one the user saw and the library's, which is left out of the
    // message.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("İşlem iptal edildi."))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("SendInvoice"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("abort"), Qt::CaseInsensitive)) << logged.toStdString();
    EXPECT_EQ(progress.label(), QStringLiteral("Fatura entegratöre gönderiliyor..."));
    // One window for the whole send, and it must be gone afterwards even though the send ended by
    // a cancel.
    EXPECT_EQ(progress.count(ui::ProgressRecorder::Kind::Show), 1);
    EXPECT_FALSE(progress.isShown());
}

// A send whose answer was not the service's (no answer, a gateway's 504 page, an HTML error 500):
// before the resend the service is asked for the invoice's status by its UUID. An invoice it kept is
// recorded as sent with the service's status and never sent again; one it never saw goes again
// once the user says so; a status that cannot be had sends nothing.
TEST_F(IntegratorTest, ResendAfterAnUnknownResultAsksTheServiceFirst)
{
    // `resend` has three values: Yes and No answer the question about sending again, and nullopt
    // says the question must not come because the service's status already decided the matter or
    // could not be had. `sends` counts the SendInvoice requests of both presses together.
    struct Case {
        const char* first; // the first send's outcome
        const char* query; // the status query's outcome
        std::optional<Answer> resend; // the answer to "send it now?" (asked only for one never seen)
        QString title;                // the last box of the second press
        Icon icon;
        int sends;
        QString result; // E_SONUCU afterwards
    };
    const QString found = QStringLiteral("Fatura Entegratörde MEVCUT");
    const QString created = QStringLiteral("E - FaturaOLUŞTURULDU");
    const QString confirm = QStringLiteral("Gönderimi Onayla");
    const QString unknown = QStringLiteral("BİLİNMİYOR");
    const QString sent = QStringLiteral("BAŞARILI");
    // "lost" and "kept" do not contradict each other: with "lost" the service answers unreadably
    // and does not keep the invoice, so a working status query ("kept") finds nothing and the user
    // is asked. With "sleep", "gateway" and "error500" it kept the invoice, and the same query
    // finds it.
    const Case cases[] = {
        {"sleep", "kept", std::nullopt, found, Icon::Information, 1, sent},
        {"gateway", "kept", std::nullopt, found, Icon::Information, 1, sent},
        {"error500", "kept", std::nullopt, found, Icon::Information, 1, sent},
        {"lost", "kept", Answer::Yes, created, Icon::Information, 2, sent},
        {"lost", "kept", Answer::No, confirm, Icon::Question, 1, unknown},
        {"gateway", "refused", std::nullopt, QStringLiteral("Gönderim Durumu SORGULANAMADI"), Icon::Warning, 1,
         unknown},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.query);
        // The counter is padded to two digits, so the first case ends in ...3f4a01 and the last
        // group keeps its 12 characters. Each case needs its own UUID: the service remembers
        // invoices by it for the whole test, and sends() picks out the requests of this case by
        // it.
        const QString uuid = QStringLiteral("5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a%1").arg(++n, 2, 10, QLatin1Char('0'));
        const double fatno = invoice(QStringLiteral("E - Fatura"), uuid);
        // Counts the SendInvoice requests that carry this UUID. The log still holds the sends of
        // earlier cases, so counting by operation alone would add them in.
        const auto sends = [&] {
            int count = 0;
            for (const QJsonObject& q : requests())
                count += q.value(QStringLiteral("operation")).toString() == QStringLiteral("SendInvoice")
                    && q.value(QStringLiteral("body")).toString().contains(uuid);
            return count;
        };

        // First press: each of these outcomes must end as unknown. The block ends the screen with
        // its scripted boxes, so the second press starts from a new screen and can know of the
        // first send only through what was stored with the invoice.
        scenario({{QStringLiteral("SendInvoice"), QString::fromLatin1(c.first)}});
        {
            kvtest::ScriptedMessagesScope boxes;
            Te_islem_F screen(context(fatno, kUser));
            screen.start(Te_islem_F::Request::Build);
            boxes->expectMessage(Answer::Yes, {.title = confirm, .icon = Icon::Question});
            boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("Gönderim SONUCU BİLİNMİYOR"), .icon = Icon::Warning});
            screen.sendLive();
            EXPECT_EQ(boxes->shown().size(), 2u);
        }
        EXPECT_EQ(invoiceValue(fatno, QStringLiteral("E_SONUCU")).toString(), unknown);
        EXPECT_EQ(sends(), 1);

        // SendInvoice is set to succeed even for the cases that must not send again: a resend that
        // slipped through would be accepted and show up as a second send in the count below.
        scenario({{QStringLiteral("QueryOutboxInvoiceStatus"), QString::fromLatin1(c.query)},
                  {QStringLiteral("SendInvoice"), QStringLiteral("success")}});
        {
            kvtest::ScriptedMessagesScope boxes;
            Te_islem_F screen(context(fatno, kUser));
            screen.start(Te_islem_F::Request::Build);
            boxes->expectMessage(Answer::Yes, {.title = confirm, .icon = Icon::Question});
            // The question about sending again bears the same title as the ordinary confirmation,
            // so the two differ by their order. Comparing the optional with a plain value is
            // meant: nullopt is not equal to No, so the closing box is expected there too, and is
            // left out only when the user declines.
            if (c.resend)
                boxes->expectMessage(*c.resend, {.title = confirm, .icon = Icon::Question});
            if (c.resend != Answer::No)
                boxes->expectMessage(Answer::Ok, {.title = c.title, .icon = c.icon});
            screen.sendLive();
            // Yes gives three boxes (confirmation, question, result). No gives two (confirmation,
            // question), and so does a case without the question (confirmation, result).
            EXPECT_EQ(boxes->shown().size(), c.resend == Answer::Yes ? 3u : 2u);
            if (c.resend)
                EXPECT_TRUE(boxes->shown()[1].message.text.contains(uuid));
        }
        EXPECT_EQ(sends(), c.sends);
        EXPECT_EQ(invoiceValue(fatno, QStringLiteral("E_SONUCU")).toString(), c.result);
        const std::vector<QJsonObject> r = requests();
        ASSERT_FALSE(r.empty());
        // The status query is the last request, unless the invoice was sent again: then the send
        // follows it and the query is the last but one. For "lost" answered with Yes, `sends` is 2
        // and the index is size - 2.
        const QJsonObject& query = r[r.size() - std::size_t(c.sends == 2 ? 2 : 1)];
        EXPECT_EQ(query.value(QStringLiteral("operation")).toString(), QStringLiteral("QueryOutboxInvoiceStatus"));
        EXPECT_TRUE(query.value(QStringLiteral("body")).toString().contains(uuid));
        // Here the invoice counts as sent without a send answer, so FAT_NO comes from the number
        // it was prepared with, and the memo records the status the service reported.
        if (c.title == found) {
            // The service's word is the invoice's: sent under its own e-document number.
            EXPECT_EQ(invoiceValue(fatno, QStringLiteral("FAT_NO")).toString(), QStringLiteral("KLV2026000000099"));
            EXPECT_TRUE(invoiceValue(fatno, QStringLiteral("MEMO1"))
                            .toString()
                            .contains(QStringLiteral("ENTEGRATÖRDE MEVCUT, durumu: Approved")));
        }
    }
}

// The request of a live and of a test send: the SOAP action, the credentials (only a live send
// carries the company's, escaped), UTF-8 with the Turkish letters; no password in a file.
TEST_F(IntegratorTest, SendRequestsCarryActionAndCredentials)
{
    // The same invoice goes out twice, first live and then as a draft, so the log has the live
    // request at r[0] and the test request at r[1], and the later checks can see that the draft
    // did not touch the live result.
    const double fatno = invoice();
    {
        kvtest::ScriptedMessagesScope boxes;
        Te_islem_F screen(context(fatno, kUser));
        screen.start(Te_islem_F::Request::Build);
        EXPECT_FALSE(screen.testMode());
        boxes->expectMessage(Answer::Yes, {.title = QStringLiteral("Gönderimi Onayla")});
        boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("E - FaturaOLUŞTURULDU")});
        screen.sendLive();
        // The memo of the envelope never shows the password.
        EXPECT_FALSE(screen.memo(QStringLiteral("Memo_gonderilecek"))->toPlainText().contains(kPassword));
    }
    setCompany({{QStringLiteral("E_EK_BOOL_4"), true}}); // drafts
    {
        kvtest::ScriptedMessagesScope boxes;
        // No user and drafts switched on: the screen is in test mode, where the live button is
        // disabled and sendTest() posts SaveAsDraft instead of SendInvoice.
        Te_islem_F screen(context(fatno, QString(), true));
        screen.start(Te_islem_F::Request::Build);
        EXPECT_TRUE(screen.testMode());
        EXPECT_FALSE(screen.button(QStringLiteral("Button_ENTAGRATORE_GONDER"))->isEnabled());
        boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("E - Fatura OLUŞTURULDU (TEST)")});
        screen.sendTest();
        EXPECT_TRUE(boxes->shown().back().message.text.contains(QStringLiteral("TASLAK OLARAK OLUŞTURULDU. ")));
    }
    const std::vector<QJsonObject> r = requests();
    ASSERT_EQ(r.size(), 2u);
    for (const QJsonObject& q : r)
        EXPECT_FALSE(q.value(QStringLiteral("rejected")).toBool())
            << q.value(QStringLiteral("why")).toString().toStdString();
    // The inner quotes belong to the header's value. The service refuses an action without them,
    // as LocalServiceRejectsRequestsThatDoNotFit shows.
    EXPECT_EQ(r[0].value(QStringLiteral("soapAction")).toString(),
              QStringLiteral("\"http://tempuri.org/IBasicIntegration/SendInvoice\""));
    EXPECT_EQ(r[0].value(QStringLiteral("username")).toString(), kUser);
    // The log holds the password as the service read it from the XML. That it equals the original,
    // with its ampersand, quotes and angle brackets, shows that it was escaped exactly once on the
    // way out.
    EXPECT_EQ(r[0].value(QStringLiteral("password")).toString(), kPassword);
    EXPECT_TRUE(r[0].value(QStringLiteral("body")).toString().contains(QStringLiteral("Çağlayan Şişe Ğ")));
    EXPECT_TRUE(
        r[0].value(QStringLiteral("contentType")).toString().startsWith(QStringLiteral("text/xml;charset=utf-8")));
    EXPECT_EQ(r[1].value(QStringLiteral("soapAction")).toString(),
              QStringLiteral("\"http://tempuri.org/IBasicIntegration/SaveAsDraft\""));
    // The screen was given no user, yet the request carries the public test account, so in test
    // mode the credentials come from the prepared envelope and not from the company.
    EXPECT_EQ(r[1].value(QStringLiteral("username")).toString(), QStringLiteral("Tarvolen"));
    EXPECT_EQ(r[1].value(QStringLiteral("password")).toString(), QStringLiteral("Tarvolen"));
    // The test send is logged only; the live send's result stays.
    EXPECT_EQ(invoiceValue(fatno, QStringLiteral("E_SONUCU")).toString(), QStringLiteral("BAŞARILI"));
    const QString memo = invoiceValue(fatno, QStringLiteral("MEMO1")).toString();
    EXPECT_LT(memo.indexOf(QStringLiteral("(TEST)")), memo.indexOf(QStringLiteral("(GERÇEK)"))); // newest first

    for (const QFileInfo& file : QDir(answersFolder()).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Both spellings are looked for: inside XML the password would begin with the escaped
        // ampersand, in a plain-text log it would stand as typed.
        EXPECT_FALSE(text.contains(QStringLiteral("p&amp;"))) << file.fileName().toStdString();
        EXPECT_FALSE(text.contains(kPassword)) << file.fileName().toStdString();
    }
}

// A second live send of an invoice already sent asks first; No posts nothing.
TEST_F(IntegratorTest, SecondSendAsksFirst)
{
    const double fatno = invoice();
    kvtest::ScriptedMessagesScope boxes;
    Te_islem_F screen(context(fatno, kUser));
    screen.start(Te_islem_F::Request::Build);
    boxes->expectMessage(Answer::Yes, {.title = QStringLiteral("Gönderimi Onayla")});
    boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("E - FaturaOLUŞTURULDU")});
    screen.sendLive();
    // This question comes only because the invoice is already recorded as sent. It shares its
    // title with the ordinary confirmation, so the buttons tell them apart: Yes and No here, Yes,
    // No and Cancel there.
    boxes->expectMessage(Answer::No, {.title = QStringLiteral("Gönderimi Onayla"), .buttons = ui::Buttons::YesNo});
    screen.sendLive();
    // Yes to the first question does not send yet, the ordinary confirmation still follows. With
    // Cancel there, one request remains in the log after three presses.
    boxes->expectMessage(Answer::Yes, {.title = QStringLiteral("Gönderimi Onayla"), .buttons = ui::Buttons::YesNo});
    boxes->expectMessage(Answer::Cancel,
                         {.title = QStringLiteral("Gönderimi Onayla"), .buttons = ui::Buttons::YesNoCancel});
    screen.sendLive(); // Cancel to the send's own question posts nothing either
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_TRUE(screen.button(QStringLiteral("Button_ENTAGRATORE_GONDER"))->isEnabled());
}

// The IsEInvoiceUser answer against the invoice's entry type, for a send request.
TEST_F(IntegratorTest, EInvoiceUserAnswerAgainstEntryType)
{
    // `fits` is nullopt when the answer gives no verdict (a refusal or a fault). That must stay
    // different from false, which says the customer's status is known and the entry type is wrong
    // for it.
    struct Case {
        const char* outcome;
        QString entryType;
        bool testMode;
        std::optional<bool> fits;
        QString title; // empty: no message
    };
    // A registered user fits "E - Fatura" and plain "Fatura" but not "E - Arşiv"; for one who is
    // not registered it is the other way round. A fitting pair shows no message.
    const Case cases[] = {
        {"true", QStringLiteral("E - Fatura"), false, true, {}},
        {"true", QStringLiteral("Fatura"), false, true, {}},
        {"true", QStringLiteral("E - Arşiv"), false, false, QStringLiteral("Bu Müşteri E-FATURA KULLANICISI")},
        {"false", QStringLiteral("E - Fatura İnt. Satışı"), false, false,
         QStringLiteral("E-Fatura Kullanıcısı DEĞİLDİR")},
        {"false", QStringLiteral("E - Arşiv"), false, true, {}},
        {"notok", QStringLiteral("E - Fatura"), false, std::nullopt, QStringLiteral("Sorgulama YAPILAMADI")},
        {"fault", QStringLiteral("E - Fatura"), false, std::nullopt, QStringLiteral("Bilgilendirme")},
        {"fault", QStringLiteral("E - Fatura"), true, std::nullopt, QStringLiteral("Bilgilendirme")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " " + c.entryType.toStdString());
        scenario({{QStringLiteral("IsEInvoiceUser"), QString::fromLatin1(c.outcome)}});
        // The mode follows from the account alone: an empty user makes it a test query even though
        // a password is handed over.
        edocs::IntegratorService service(program.folders(), {c.testMode ? QString() : kUser, kPassword});
        const edocs::Exchange e =
            service.query(edocs::Operation::IsEInvoiceUser, {QStringLiteral("1234567801"), QString()});
        // Unlike a send, a query keeps the answer even when it is a SOAP fault, because the
        // handler below reads its verdict or its error text from that file.
        ASSERT_FALSE(e.answerPath.isEmpty()) << e.error.toStdString();
        kvtest::ScriptedMessagesScope boxes;
        if (!c.title.isEmpty())
            boxes->expectMessage(Answer::Ok, {.title = c.title});
        const edocs::UserAnswerResult r = edocs::handleEInvoiceUserAnswer(
            e.answerPath, edocs::UserQueryPurpose::SendRequest, c.entryType, c.testMode);
        EXPECT_EQ(r.entryTypeFits, c.fits);
        // The service's own words about a wrong user or password are shown in live mode only; in
        // test mode the message leaves them out.
        if (QLatin1String(c.outcome) == QLatin1String("fault")) {
            EXPECT_EQ(
                boxes->shown().back().message.text.contains(QStringLiteral("Kullanıcı adı veya şifre hatalı (ğüşiöç)")),
                !c.testMode);
        }
    }
    // Each query's request and answer are kept, the password masked in the request.
    QFile before(answersFolder() + QStringLiteral("/IsEInvoiceUser_before.xml"));
    // The file names carry the operation and no counter, so each query overwrites the files of the
    // one before; what is read here belongs to the last case.
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray request = before.readAll();
    EXPECT_TRUE(request.contains("Password=\"********\""));
    EXPECT_TRUE(QFile::exists(answersFolder() + QStringLiteral("/IsEInvoiceUser_after.xml")));
    for (const QJsonObject& q : requests()) {
        EXPECT_FALSE(q.value(QStringLiteral("rejected")).toBool());
        EXPECT_EQ(q.value(QStringLiteral("soapAction")).toString(),
                  QStringLiteral("\"http://tempuri.org/IBasicIntegration/IsEInvoiceUser\""));
    }
}

// The queries of the screen: user status, aliases, connection test, each outcome's message.
TEST_F(IntegratorTest, ScreenQueries)
{
    const double fatno = invoice();
    struct Case {
        const char* operation;
        const char* outcome;
        QString title;
        Icon icon;
        QString textPart;
    };
    // For TestConnection "false" and "notok" fail at different points: with "false" the service
    // answered and its answer was no, with "notok" the query itself did not succeed, and the text
    // names the connection instead of the server's answer. "sleep" runs into the fixture's
    // 3-second read limit.
    const Case cases[] = {
        {"IsEInvoiceUser", "true", QStringLiteral("E-FATURA KULLANICISI"), Icon::Information,
         QStringLiteral("Belirtilen Vergi Numarası E-FATURA KULLANICISIDIR..")},
        {"IsEInvoiceUser", "false", QStringLiteral("E-Fatura Kullanıcısı DEĞİLDİR"), Icon::Information,
         QStringLiteral("DEĞİLDİR..")},
        {"GetUserAliasses", "found", QStringLiteral("Cari E-Bilgi Web Sorgulama"), Icon::Information,
         QStringLiteral("Tipi    : Özel\rBaşlık  : Örnek Ticaret A.Ş.\rV.Numara :1234567801\r\rAlım E-Mail   : "
                        "urn:mail:defaultpk@ornek.com.tr\rGönderim E-Mail   : urn:mail:defaultgb@ornek.com.tr")},
        {"GetUserAliasses", "none", QStringLiteral("İşlem Yapılamadı"), Icon::Warning,
         QStringLiteral("Firma Bulunamadı / Sorgulanamadı...!")},
        {"TestConnection", "true", QStringLiteral("BAĞLANTI TEST"), Icon::Information,
         QStringLiteral("TEST SUNUCU CEVABI       :  BAŞARILI")},
        {"TestConnection", "false", QStringLiteral("BAĞLANTI TEST"), Icon::Warning,
         QStringLiteral("TEST SUNUCU CEVABI       :  BAŞARISIZ")},
        {"TestConnection", "notok", QStringLiteral("BAĞLANTI TEST"), Icon::Warning,
         QStringLiteral("TEST BAĞLANTI SONUCU  :  BAŞARISIZ")},
        {"TestConnection", "sleep", QStringLiteral("BAĞLANTI TEST"), Icon::Warning, QStringLiteral("Zaman aşımı")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.outcome);
        scenario({{QString::fromLatin1(c.operation), QString::fromLatin1(c.outcome)}});
        kvtest::ScriptedMessagesScope boxes;
        // The screen is not started with a Build request here: the three queries work without a
        // prepared envelope.
        Te_islem_F screen(context(fatno, kUser));
        boxes->expectMessage(Answer::Ok, {.title = c.title, .icon = c.icon});
        const QLatin1String op(c.operation);
        if (op == QLatin1String("IsEInvoiceUser"))
            screen.queryUserStatus();
        else if (op == QLatin1String("GetUserAliasses"))
            screen.queryAliases();
        else
            screen.testConnection();
        ASSERT_EQ(boxes->shown().size(), 1u);
        EXPECT_TRUE(boxes->shown()[0].message.text.contains(c.textPart))
            << boxes->shown()[0].message.text.toStdString();
        // The memo shows the request of the query, so it has to hold the masked form.
        EXPECT_FALSE(screen.memo(QStringLiteral("Memo_sorgu_oncesi"))->toPlainText().contains(kPassword));
    }
    // The log covers all the cases above, so this one pass checks that none of their requests was
    // refused as not fitting the description.
    for (const QJsonObject& q : requests())
        EXPECT_FALSE(q.value(QStringLiteral("rejected")).toBool())
            << q.value(QStringLiteral("why")).toString().toStdString();
}

// The PDF is written under the invoice's UUID: in test mode into TEST with the prefix "TEST-".
TEST_F(IntegratorTest, PdfDownload)
{
    const double fatno = invoice();
    const QString uuid = QStringLiteral("5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b");
    const QString folder = program.programFolder() + QStringLiteral("/e_islemler/04_GIDENLER");
    // An empty `path` marks the case in which no PDF is to be had: the screen must warn and open
    // nothing.
    struct Case {
        QString user;
        QString path;
        const char* outcome;
    };
    // The first case has no user and so runs in test mode, which explains its TEST folder and
    // prefix; the other two are live.
    const Case cases[] = {
        {QString(), folder + QStringLiteral("/TEST/TEST-") + uuid + QStringLiteral(".PDF"), "pdf"},
        {kUser, folder + QLatin1Char('/') + uuid + QStringLiteral(".PDF"), "pdf"},
        {kUser, {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        scenario({{QStringLiteral("GetOutboxInvoicePdf"), QString::fromLatin1(c.outcome)}});
        // The opener records the URLs instead of starting a PDF viewer. It is declared before the
        // scope object that puts it in place, so it is still there when the scope ends.
        kvtest::RecordingOpener opener;
        platform::ScopedFileOpener use(opener);
        kvtest::ScriptedMessagesScope boxes;
        Te_islem_F screen(context(fatno, c.user));
        if (c.path.isEmpty()) {
            boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("PDF İNDİRİLEMEDİ"), .icon = Icon::Warning});
            screen.downloadPdf();
            EXPECT_TRUE(opener.opened.empty());
            continue;
        }
        boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("PDF İNDİRME"), .icon = Icon::Information});
        screen.downloadPdf();
        QFile pdf(c.path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // The signature at the very start shows that the document itself was written, not the XML
        // answer that carried it.
        EXPECT_TRUE(pdf.readAll().startsWith("%PDF-1.4"));
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_EQ(opener.opened[0].toLocalFile(), c.path);
    }
}

// A UUID that is not one (an integrator's answer or another branch's file put it there) never
// names a file: nothing is asked of the integrator and nothing is written, inside or outside the
// folder of the PDFs.
TEST_F(IntegratorTest, PdfDownloadRefusesAUuidThatIsNotOne)
{
    const double fatno = invoice();
    const QString programFolder = program.programFolder();
    // Lists the files below the program folder, subfolders included. QDirIterator gives no fixed
    // order, so the list is sorted to make the two snapshots comparable.
    const auto files = [&] {
        QStringList found;
        QDirIterator it(programFolder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    };
    // The values cover a path that climbs out of the folder, a real UUID with a path behind it, a
    // UUID one character short (11 in the last group), a backslash and an empty text. The one with
    // the real UUID in front catches a check that looks only at the beginning.
    for (const char* uuid : {"../../../DATA/FIRMA1/kopya", "../../yeni", "5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b/../../x",
                             "5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5", "a\\b", ""}) {
        SCOPED_TRACE(uuid);
        // Written straight into the row, because the value must reach the screen as stored data;
        // the same invoice serves all the cases.
        db::runStatement(company(), QStringLiteral("UPDATE fatura SET E_UUID = ? WHERE AUTO_FATNO = ?"),
                         {QString::fromUtf8(uuid), fatno});
        // The service would deliver a PDF if asked. So a missing file can only come from the
        // refusal before the request, which the unchanged request count confirms.
        scenario({{QStringLiteral("GetOutboxInvoicePdf"), QStringLiteral("pdf")}});
        const std::size_t asked = requests().size();
        const QStringList before = files();
        kvtest::RecordingOpener opener;
        platform::ScopedFileOpener use(opener);
        kvtest::ScriptedMessagesScope boxes;
        Te_islem_F screen(context(fatno, kUser));
        boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("PDF İNDİRİLEMEDİ"), .icon = Icon::Warning});
        screen.downloadPdf();
        EXPECT_EQ(requests().size(), asked);
        EXPECT_EQ(files(), before);
        EXPECT_TRUE(opener.opened.empty());
    }
}

// The local service holds requests to the description: a wrong action or an operation under
// another action is refused, so the tests above prove that ours fit.
TEST_F(IntegratorTest, LocalServiceRejectsRequestsThatDoNotFit)
{
    // Built by the program's own code, so the first and the second-last case double as a check
    // that the real envelopes are accepted, while the others change a single thing in them.
    const QByteArray good = edocs::queryEnvelope(QStringLiteral("http://tempuri.org/"),
                                                 edocs::Operation::TestConnection, {kUser, kPassword}, {});
    const QByteArray prepared =
        edocs::prepareEnvelope(program.folders(), company(), root(), invoice()).text.toUtf8();
    // Renames the invoice's start and end tags and leaves the content as it is. The space in the
    // first pattern keeps it from matching longer element names that begin the same way.
    QByteArray ublElement = prepared;
    ublElement.replace("<tem:Invoice ", "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" ")
        .replace("</tem:Invoice>", "</Invoice>");
    // Were the pattern not found, replace() would change nothing, and the last case would post the
    // valid envelope while claiming to test a wrong one.
    ASSERT_NE(ublElement, prepared);
    struct Case {
        QByteArray action;
        QByteArray body;
        long status;
    };
    // In turn: a fitting request, the action without its quotes, a body under another operation's
    // action, a renamed child element, and the two forms of the invoice.
    const Case cases[] = {
        {"\"http://tempuri.org/IBasicIntegration/TestConnection\"", good, 200},
        {"http://tempuri.org/IBasicIntegration/TestConnection", good, 400}, // SOAP 1.1 quotes the action
        {"\"http://tempuri.org/IBasicIntegration/IsEInvoiceUser\"", good, 400},
        {"\"http://tempuri.org/IBasicIntegration/TestConnection\"",
         QByteArray(good).replace("tem:userInfo", "tem:userInformation"), 400},
        // A prepared invoice validates against the service's schemas; the same invoice as UBL's own
        // element (not the one the service declares) would be read as empty, and is refused.
        {"\"http://tempuri.org/IBasicIntegration/SendInvoice\"", prepared, 200},
        {"\"http://tempuri.org/IBasicIntegration/SendInvoice\"", ublElement, 400},
    };
    for (const Case& c : cases) {
        // Posted with the plain HTTP function and not through IntegratorService, which builds
        // action and body itself and so could not be made to send a pair that does not fit.
        platform::HttpPostRequest r;
        r.url = address;
        r.body = c.body;
        r.headers = {{"Content-Type", "text/xml;charset=utf-8"}, {"SOAPAction", c.action}};
        EXPECT_EQ(platform::httpPost(r).status, c.status) << c.action.toStdString();
    }
}

// The screen at 1024 x 768: every button shows its whole caption; the conditions tab is open.
// With KALVEROS_SCREENSHOTS set to a folder the screen is also saved there as a picture.
TEST_F(IntegratorTest, ScreenFitsAt1024x768)
{
    const double fatno = invoice();
    for (const bool drafts : {false, true}) {
        // The company's flag and the context's `drafts` are set alike, so both captions and both
        // sets of enabled buttons are laid out once.
        setCompany({{QStringLiteral("E_EK_BOOL_4"), drafts}});
        kvtest::ScriptedMessagesScope boxes;
        Te_islem_F screen(context(fatno, drafts ? QString() : kUser, drafts));
        screen.start(Te_islem_F::Request::Build);
        // resize() does not count the window frame, so 700 of the 768 pixels leave 68 for the
        // title bar and the borders.
        screen.resize(1024, 700);
        screen.show();
        // The layout is applied while events are processed; without this the widths read below
        // could be those from before the resize.
        QCoreApplication::processEvents();
        EXPECT_EQ(screen.tabs()->currentIndex(), 0);
        EXPECT_EQ(screen.modeBox()->text(), drafts ? QStringLiteral("TEST") : QStringLiteral("GERÇEK"));
        for (QPushButton* b : screen.findChildren<QPushButton*>()) {
            // Buttons on a tab that is not open are not visible and have not been laid out at
            // their final size, so they are passed over. The size hint has room for the whole
            // caption; a narrower button would cut it off.
            if (b->isVisible()) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
            }
        }
        if (const QByteArray folder = qgetenv("KALVEROS_SCREENSHOTS"); !folder.isEmpty())
            screen.grab().save(QString::fromLocal8Bit(folder)
                               + (drafts ? QStringLiteral("/e_islem_test.png") : QStringLiteral("/e_islem_live.png")));
        screen.hide();
    }
}

// Through the program's opener: the company's integrator user from its row, the password from the
// secret store (never from the table), sent to the live service.
TEST_F(IntegratorTest, TheOpenerTakesThePasswordFromTheSecretStore)
{
    const double fatno = invoice();
    platform::FileSecretStore store(work.filePath(QStringLiteral("secrets.json")));
    ASSERT_TRUE(store.write(QString::fromLatin1(core::kIntegratorSecretService), QStringLiteral("FIRMA1"), kPassword));
    // The hook is process-wide and hands out a pointer to a local object. `restore` is declared
    // after `store`, so it clears the hook before the store is gone, also when an ASSERT ends the
    // test early.
    core::setIntegratorSecretStore([&store] { return &store; });
    struct Restore {
        ~Restore() { core::setIntegratorSecretStore({}); }
    } restore;
    setCompany({{QStringLiteral("E_ENTEGRATOR_KULLANICI_AD"), kUser}});
    // The user was just written to the database; the program's own table must be read again, or
    // the opener would still see the row without it.
    program.data().isyeri().refresh();
    scenario({{QStringLiteral("IsEInvoiceUser"), QStringLiteral("true")}});
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("E-FATURA KULLANICISI")});
    edocs::runEInvoiceUserQuery(fatno, nullptr);
    const std::vector<QJsonObject> r = requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].value(QStringLiteral("username")).toString(), kUser);
    EXPECT_EQ(r[0].value(QStringLiteral("password")).toString(), kPassword);
    EXPECT_FALSE(r[0].value(QStringLiteral("rejected")).toBool());
}

// Needs no service: these functions turn bytes into bytes, so the test stands outside the fixture.
TEST(IntegratorXml, CredentialsAndRedaction)
{
    // Mode: empty or exactly the public test account.
    EXPECT_TRUE((edocs::IntegratorAccount{QString(), {}}).testMode());
    EXPECT_TRUE((edocs::IntegratorAccount{QStringLiteral("Tarvolen"), {}}).testMode());
    // The comparison is case-sensitive: "tarvolen" is an ordinary user and therefore live.
    EXPECT_FALSE((edocs::IntegratorAccount{QStringLiteral("tarvolen"), {}}).testMode());

    // The envelope has a look-alike beside each real target: an element with the same two
    // attributes but another name, and a SoftwareDefinitionId in another namespace. Only the real
    // ones may be filled in.
    const QByteArray envelope =
        "<e xmlns:t=\"http://tempuri.org/\"><t:userInfo Username=\"Tarvolen\" Password=\"Tarvolen\"/>"
        "<t:other Username=\"baska\" Password=\"baska\"/><SoftwareDefinitionId xmlns=\"IntegrationClient\"/>"
        "<SoftwareDefinitionId xmlns=\"Baska\"/></e>";
    const QByteArray live = edocs::withLiveCredentials(envelope, {kUser, kPassword});
    pugi::xml_document doc;
    platform::xml::loadBytes(doc, live);
    const pugi::xml_node root = doc.document_element();
    EXPECT_EQ(platform::xml::attribute(root.child("t:userInfo"), QStringLiteral("Password")), kPassword);
    EXPECT_EQ(platform::xml::attribute(root.child("t:userInfo"), QStringLiteral("Username")), kUser);
    EXPECT_EQ(platform::xml::attribute(root.child("t:other"), QStringLiteral("Password")), QStringLiteral("baska"));
    // The two SoftwareDefinitionId elements have the same name, so they are reached by position,
    // counted from 0: userInfo 0, other 1, the real one 2, the look-alike 3.
    EXPECT_EQ(platform::xml::text(platform::xml::childAt(root, 2)), QString::fromLatin1(edocs::kSoftwareIdentifier));
    EXPECT_EQ(platform::xml::text(platform::xml::childAt(root, 3)), QString());

    const QByteArray masked = edocs::redactPasswords(live);
    // These are the last two characters of the password, behind its quotes and angle brackets, so
    // their absence shows that the mask covers the whole value and did not stop at one of those.
    EXPECT_FALSE(QString::fromUtf8(masked).contains(QStringLiteral("ş1")));
    // Masking is wider than filling in: the password of the other element is covered as well,
    // which makes two.
    EXPECT_EQ(masked.count("Password=\"********\""), 2);
    // Text that is not XML is masked too and otherwise left as it is, so a broken answer can be
    // written to a file without its password.
    EXPECT_EQ(edocs::redactPasswords("not xml Password=\"gizli\" <"), QByteArray("not xml Password=\"********\" <"));
}

} // namespace

// ---- The account card's "sor" and "e-bilgi" ---------------------------------------------------------

namespace {

// Adds the account card's side to the service fixture: a row on which the program's cari table
// stands, and a look at what the database holds for it.
class AccountCardQueryTest : public IntegratorTest {
protected:
    // An account shown on the card (Data.cari standing on it).
    db::Table& accountOnCard(const QVariantMap& fields)
    {
        const double carino = addAccount(fields);
        db::Table& cari = program.data().cari();
        // The account was added behind the table's back, so the table has to be read again before
        // locate() can find it. The returned reference is the program's own table, and the queries
        // work on the row it stands on.
        cari.refresh();
        EXPECT_TRUE(cari.locate(QStringLiteral("AUTO_CARINO"), {carino}));
        return cari;
    }
    QVariant stored(const db::Table& cari, const QString& column)
    {
        // Goes to the database past the table, so a change that is still in edit does not show.
        // This is how the tests tell "set on the card" from "saved".
        db::Query q(company(), QStringLiteral("SELECT \"%1\" FROM cari WHERE AUTO_CARINO = ?").arg(column));
        q.addBindValue(const_cast<db::Table&>(cari).fieldByName(QStringLiteral("AUTO_CARINO")).value());
        q.open();
        return q.field(0).value();
    }
    ~AccountCardQueryTest() override
    {
        // A failed ASSERT can leave the row in edit. This runs before the base destructors, while
        // the program's tables still exist.
        db::Table& cari = program.data().cari();
        if (cari.isEditing())
            cari.cancel();
    }
};

} // namespace

// "sor": the answer sets the e-invoice-user flag of the row on the card, put into edit and left for
// the card to save; a fault, a refusal and an empty tax number leave the row as it was.
TEST_F(AccountCardQueryTest, TheUserQuerySetsTheFlagOfTheShownAccountWithoutSavingIt)
{
    struct Case {
        const char* outcome;
        QString taxNumber;
        bool storedBefore;
        QString title;
        std::optional<bool> flag; // the row in edit with this value; nullopt: untouched, not in edit
        int requests;
    };
    // In the two cases with a verdict the stored flag is the opposite of the answer, so a query
    // that did nothing would be noticed. The last case has no tax number and must stop before a
    // request is made.
    const Case cases[] = {
        {"true", QStringLiteral("1234567801"), false, QStringLiteral("E-FATURA KULLANICISI"), true, 1},
        {"false", QStringLiteral("1234567801"), true, QStringLiteral("E-Fatura Kullanıcısı DEĞİLDİR"), false, 1},
        {"fault", QStringLiteral("1234567801"), true, QStringLiteral("Bilgilendirme"), std::nullopt, 1},
        {"notok", QStringLiteral("1234567801"), false, QStringLiteral("Sorgulama YAPILAMADI"), std::nullopt, 1},
        {"true", QString(), false, QString(), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " " + c.taxNumber.toStdString());
        // The log is removed for each case, so requests() holds this case's alone and r[0] is the
        // right one.
        QFile::remove(work.filePath(QStringLiteral("requests.jsonl")));
        scenario({{QStringLiteral("IsEInvoiceUser"), QString::fromLatin1(c.outcome)}});
        db::Table& cari = accountOnCard({{QStringLiteral("TICARIUNVANI"), QStringLiteral("Çiğdem Gıda")},
                                         {QStringLiteral("VERGINO"), c.taxNumber},
                                         {QStringLiteral("E_FATURA_KULLANICISI"), c.storedBefore}});
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(Answer::Ok, {.title = c.title});
        // The second argument chooses the query: false asks for the user status, true for the
        // aliases.
        edocs::runAccountEInvoiceQuery(cari, false, nullptr);
        ASSERT_EQ(boxes->shown().size(), 1u);
        if (c.taxNumber.isEmpty()) {
            EXPECT_EQ(boxes->shown()[0].message.text,
                      QStringLiteral("Vergi Numarası / Kimlik Numarası alanına değer GİRMEDİNİZ.."));
        }
        const std::vector<QJsonObject> r = requests();
        ASSERT_EQ(int(r.size()), c.requests);
        if (!r.empty()) {
            EXPECT_FALSE(r[0].value(QStringLiteral("rejected")).toBool());
            EXPECT_TRUE(r[0].value(QStringLiteral("body")).toString().contains(c.taxNumber));
        }
        // A row is in edit exactly when the answer gave a verdict. Otherwise value_or() falls back
        // to the stored flag, so the next check also covers the untouched rows.
        EXPECT_EQ(cari.state() == db::DataSetState::Edit, c.flag.has_value());
        EXPECT_EQ(cari.fieldByName(QStringLiteral("E_FATURA_KULLANICISI")).asBoolean(),
                  c.flag.value_or(c.storedBefore));
        EXPECT_EQ(stored(cari, QStringLiteral("E_FATURA_KULLANICISI")).toBool(), c.storedBefore) << "the card saves it";
        // The same table serves the next case, which refreshes it and moves to another row; that
        // must not start from a pending edit.
        if (cari.isEditing())
            cari.cancel();
    }
}

// A row the user is already typing into stays in its state with what was typed; the answer joins it.
TEST_F(AccountCardQueryTest, ARowBeingEditedKeepsWhatWasTyped)
{
    scenario({{QStringLiteral("IsEInvoiceUser"), QStringLiteral("true")}});
    db::Table& cari = accountOnCard({{QStringLiteral("VERGINO"), QStringLiteral("1234567801")}});
    // The edit is opened before the query, as when the user is typing. The query must set the flag
    // within this edit: posting would save the title too early, and cancelling or refreshing would
    // lose it.
    cari.edit();
    cari.fieldByName(QStringLiteral("TICARIUNVANI")).setAsString(QStringLiteral("Yazılan Ünvan"));
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(Answer::Ok, {.title = QStringLiteral("E-FATURA KULLANICISI")});
    edocs::runAccountEInvoiceQuery(cari, false, nullptr);
    EXPECT_EQ(cari.state(), db::DataSetState::Edit);
    EXPECT_EQ(cari.fieldByName(QStringLiteral("TICARIUNVANI")).asString(), QStringLiteral("Yazılan Ünvan"));
    EXPECT_TRUE(cari.fieldByName(QStringLiteral("E_FATURA_KULLANICISI")).asBoolean());
    EXPECT_FALSE(stored(cari, QStringLiteral("E_FATURA_KULLANICISI")).toBool());
}

// "e-bilgi": the registered title, number and receiving alias are offered for the card; only Yes
// copies them (an empty alias never clears the card's), an account that already holds them is not
// asked, and a number too short to ask is refused before anything is sent.
TEST_F(AccountCardQueryTest, TheAliasesAreOfferedForTheCard)
{
    const QString title = QStringLiteral("Örnek Ticaret A.Ş.");
    const QString alias = QStringLiteral("urn:mail:defaultpk@ornek.com.tr");
    // `question` is set when the offer is expected and holds the user's answer; otherwise
    // `messageTitle` names the plain message that comes instead.
    struct Case {
        const char* name;
        const char* outcome;
        QString taxNumber, tradeTitle, email;
        std::optional<Answer> question; // the offer was made and answered so
        QString messageTitle;           // without an offer: the message shown
        bool copied;
    };
    // In "same" the card already holds both the title and the alias, so there is nothing to offer
    // and the data is only shown. "short" has an outcome that would find the company, so its
    // warning can only come from the check of the number.
    const Case cases[] = {
        {"yes", "found", QStringLiteral("1234567801"), QStringLiteral("Eski Ünvan"), QString(), Answer::Yes, {}, true},
        {"no", "found", QStringLiteral("1234567801"), QStringLiteral("Eski Ünvan"), QString(), Answer::No, {}, false},
        {"cancel", "found", QStringLiteral("1234567801"), QString(), QStringLiteral("x@y"), Answer::Cancel, {}, false},
        {"same", "found", QStringLiteral("1234567801"), title, alias, std::nullopt,
         QStringLiteral("Cari E-Bilgi Web Sorgulama"), false},
        {"none", "none", QStringLiteral("1234567801"), QString(), QString(), std::nullopt,
         QStringLiteral("İşlem Yapılamadı"), false},
        {"short", "found", QStringLiteral("1234"), QString(), QString(), std::nullopt, QStringLiteral("Uyarı"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(work.filePath(QStringLiteral("requests.jsonl")));
        scenario({{QStringLiteral("GetUserAliasses"), QString::fromLatin1(c.outcome)}});
        db::Table& cari = accountOnCard({{QStringLiteral("TICARIUNVANI"), c.tradeTitle},
                                         {QStringLiteral("VERGINO"), c.taxNumber},
                                         {QStringLiteral("E_EMAIL"), c.email}});
        kvtest::ScriptedMessagesScope boxes;
        if (c.question)
            boxes->expectMessage(*c.question, {.title = QStringLiteral("Cari E-Bilgi Web Sorgulama")});
        else
            boxes->expectMessage(Answer::Ok, {.title = c.messageTitle});
        edocs::runAccountEInvoiceQuery(cari, true, nullptr);
        ASSERT_EQ(boxes->shown().size(), 1u);
        const QString text = boxes->shown()[0].message.text;
        if (c.question) {
            EXPECT_TRUE(text.endsWith(QStringLiteral("\r\rBu Bilgiler Cari Kartında Otomatik Güncellensin Mi?")));
            EXPECT_EQ(boxes->shown()[0].message.buttons, ui::Buttons::YesNoCancel);
        }
        // Without an offer the text stops after the sending alias: the data is the same, the
        // closing question is missing.
        if (QLatin1String(c.name) == QLatin1String("same")) {
            EXPECT_TRUE(text.endsWith(QStringLiteral("defaultgb@ornek.com.tr\r"))) << text.toStdString();
        }
        EXPECT_EQ(requests().size(), QLatin1String(c.name) == QLatin1String("short") ? 0u : 1u);
        // Only Yes puts the row into edit. No, Cancel and the cases without an offer leave it as
        // it was, and even after Yes the database keeps the old title until the card saves.
        EXPECT_EQ(cari.state() == db::DataSetState::Edit, c.copied);
        EXPECT_EQ(cari.fieldByName(QStringLiteral("TICARIUNVANI")).asString(), c.copied ? title : c.tradeTitle);
        EXPECT_EQ(cari.fieldByName(QStringLiteral("E_EMAIL")).asString(), c.copied ? alias : c.email);
        EXPECT_EQ(stored(cari, QStringLiteral("TICARIUNVANI")).toString(), c.tradeTitle) << "the card saves it";
        if (cari.isEditing())
            cari.cancel();
    }
}

// ---- HTTPS ---------------------------------------------------------------------------------------

namespace {

// The local service behind TLS with one of the fixture certificates.
struct TlsService {
    QTemporaryDir work;
    QProcess server;
    QString address;
    // Works like the fixture above, but two more arguments, certificate and key, make the service
    // speak HTTPS. The folder is again declared before the process and so outlives it.
    explicit TlsService(const QString& certificate)
    {
        const QString tls = kvtest::edocFixtures() + QStringLiteral("/tls/");
        server.setProgram(QStringLiteral("python3"));
        server.setArguments({kvtest::edocFixtures() + QStringLiteral("/fake_integrator.py"),
                             kvtest::peersFolder() + QStringLiteral("/integrator"), work.path(),
                             tls + certificate + QStringLiteral(".pem"), tls + certificate + QStringLiteral(".key")});
        QFile scenario(work.filePath(QStringLiteral("scenario.json")));
        if (scenario.open(QIODevice::WriteOnly))
            scenario.write("{\"TestConnection\": \"true\"}");
        // Closed before the service starts, so that it finds the complete file.
        scenario.close();
        server.start();
        EXPECT_TRUE(server.waitForReadyRead(10000)) << server.readAllStandardError().toStdString();
        address = QStringLiteral("https://127.0.0.1:%1/Services/BasicIntegration")
                      .arg(QString::fromLatin1(server.readLine().trimmed()));
    }
    ~TlsService()
    {
        server.kill();
        server.waitForFinished(3000);
    }
};

} // namespace

// HTTPS is verified: a certificate no trusted authority signed, or one made out for another name,
// is refused at once (well before the time limits), the request never reaching the service; the
// same service is answered when its authority is trusted and the name fits.
TEST(IntegratorHttps, TheServiceCertificateIsVerified)
{
    kvtest::ProgramFolderFixture program;
    const QString ca = kvtest::edocFixtures() + QStringLiteral("/tls/ca.pem");
    struct Case {
        const char* certificate;
        bool trustTestAuthority;
        bool answered;
    };
    // Trusting the test authority does not help the self-signed certificate, which that authority
    // did not sign. "local" appears twice with the trust as the only difference, so the accepted
    // case shows that the refusal came from the verification and not from a broken service.
    const Case cases[] = {
        {"selfsigned", false, false}, {"selfsigned", true, false},
        {"local", false, false}, // signed by an authority the system does not know
        {"other", true, false},  // the right authority, another name
        {"local", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.certificate) + (c.trustTestAuthority ? " trusted" : ""));
        TlsService service(QString::fromLatin1(c.certificate));
        // The endpoints are handed to this one service object and not set process-wide, so there
        // is nothing to restore afterwards. The empty account means test mode; both addresses are
        // set all the same.
        edocs::IntegratorEndpoints e = edocs::defaultIntegratorEndpoints();
        e.testAddress = e.liveAddress = service.address;
        e.connectTimeout = std::chrono::milliseconds(8000);
        e.readTimeout = std::chrono::milliseconds(8000);
        if (c.trustTestAuthority)
            e.trustedCertificates = ca;
        edocs::IntegratorService integrator(program.folders(), {}, e);
        QElapsedTimer clock;
        clock.start();
        const edocs::Exchange x = integrator.query(edocs::Operation::TestConnection, {});
        // Each limit is 8 seconds, so a query that ended sooner did not end by running into one of
        // them.
        EXPECT_LT(clock.elapsed(), 8000) << "ended by the verification, not by a time limit";
        EXPECT_EQ(x.ok, c.answered) << x.error.toStdString();
        QFile log(service.work.filePath(QStringLiteral("requests.jsonl")));
        // The service creates the log with the first request it receives. No file means the
        // connection ended before any of the request, credentials included, was delivered.
        EXPECT_EQ(log.exists(), c.answered) << "a refused connection sends nothing";
        if (!c.answered) {
            EXPECT_FALSE(x.error.isEmpty());
            EXPECT_FALSE(x.error.startsWith(QStringLiteral("Zaman aşımı")));
            // The user reads the cause in Turkish; the transport's own words are kept for the log.
            EXPECT_TRUE(x.error.contains(QStringLiteral("sertifika"), Qt::CaseInsensitive)) << x.error.toStdString();
            // The library's words depend on the cause: a certificate problem is named as such,
            // while a wrong name may be reported by the address that did not match. Either will
            // do.
            EXPECT_TRUE(x.detail.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)
                        || x.detail.contains(QStringLiteral("127.0.0.1")))
                << x.detail.toStdString();
            EXPECT_TRUE(x.answerPath.isEmpty());
        } else {
            EXPECT_TRUE(x.answer.contains("TestConnectionResult"));
        }
    }
}
