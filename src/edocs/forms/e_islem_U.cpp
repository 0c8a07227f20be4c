/*
 * Runs the exchanges with the e-document integrator for one invoice or one account card:
 * registration and alias queries, PDF download, and test or live sending. The run functions at the
 * end gather a context, make the screen and call start(), which may finish its work in message
 * boxes without the screen being shown. build() fills envelope_ and send() transmits it, so a send
 * needs a successful build first. Outcomes are recorded on the invoice and read back by
 * refreshInvoiceFields(); the memos show the traffic. One sending_ flag keeps live and test sends
 * from overlapping.
 */
#include "edocs/forms/e_islem_U.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/company/integrator_password.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "db/row_walk.h"
#include "edocs/integrator_answers.h"
#include "edocs/invoice_document.h"
#include "edocs/send_checks.h"
#include "platform/outside_names.h"
#include "platform/xml_document.h"
#include "ui/command_button.h"
#include "ui/errors.h"
#include "ui/messages.h"
#include "ui/open_file.h"
#include "ui/progress.h"

namespace edocs {

namespace x = platform::xml;

namespace {

// The wording about an unencrypted connection is chosen as soon as either address is plain HTTP,
// whichever mode is active: with an HTTPS live address and an HTTP test address the user still
// reads the unencrypted text.
QString conditionsText(const IntegratorEndpoints& e)
{
    const bool plain = isPlainHttp(e.liveAddress) || isPlainHttp(e.testAddress);
    return QStringLiteral("E-GÖNDERİM KISITLARI VE KULLANIM ŞARTLARI\n\n"
                          "- \"ENTEGRATÖRE GÖNDER\" düğmesine basan kullanıcı bu şartları kabul etmiş sayılır.\n"
                          "- Her gönderimin sonucu entegratörün portalından kontrol edilmeli, faturalar uzmanlarca "
                          "gözden geçirilmelidir. Gönderimlerin tüm sorumluluğu kullanıcıya aittir; program yapımcısı "
                          "sorumluluk kabul etmez.\n"
                          "- Yalnız TRY faturalar gönderilebilir.\n"
                          "- Vergi istisnaları, iptaller, ihracat ve tevkifatlı faturalar gönderilemez.\n"
                          "- Bir faturada en çok altı KDV oranı bulunabilir.\n")
        + (plain ? QStringLiteral("- Gönderim entegratörün temel entegrasyon servisiyle ŞİFRESİZ (SSL'siz) "
                                  "bağlantı üzerinden yapılır; servis başka bir adres sunmamaktadır.\n")
                 : QStringLiteral("- Gönderim entegratörün temel entegrasyon servisiyle, sertifikası doğrulanan "
                                  "şifreli (HTTPS) bağlantı üzerinden yapılır.\n"))
        + QStringLiteral("- Entegratör kullanıcı bilgilerinin güvenliğini sağlamak kullanıcının görevidir.\n"
                         "- Programdan gönderim yapılamadığında gönderim portal üzerinden yapılmalıdır.\n"
                         "- Test portalına gönderilen veriler başkalarınca görülebilir.");
}

// The name given here is the key by which memo() finds the widget later. Lines are not wrapped,
// which suits XML; buildLayout() turns wrapping back on for the conditions text.
QPlainTextEdit* newMemo(const char* name)
{
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

// Click focus keeps the box out of the Tab order while its text can still be selected and copied
// with the mouse.
QLineEdit* newBox(const char* name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// Walks the XML depth first, adding one item per element and calling itself for the element's
// children. An element Amount with the attribute currencyID of TRY and the text 10 gets the label
// Amount currencyID="TRY" : 10. A null `parent` means the items go to the top level of `tree`.
void addTreeNode(QTreeWidgetItem* parent, QTreeWidget* tree, const pugi::xml_node& node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // Text, comments and declarations get no item of their own; an element's text is put into
        // its label below.
        if (c.type() != pugi::node_element)
            continue;
        QString label = x::name(c);
        // Namespace declarations are left out of the label, both the bare xmlns and the prefixed
        // ones, since the test looks at the start of the name.
        for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute())
            if (!QLatin1String(a.name()).startsWith(QLatin1String("xmlns")))
                label += QStringLiteral(" %1=\"%2\"").arg(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
        // The text is appended only when it is the element's single child. An element that holds
        // other elements, or text mixed with them, shows its name and attributes alone.
        const pugi::xml_node first = c.first_child();
        if (first && first.type() == pugi::node_pcdata && !first.next_sibling())
            label += QStringLiteral(" : ") + x::text(c);
        // The constructor hands the item to its parent item or to the tree, which then owns it;
        // clearing the tree deletes them all.
        auto* item = parent ? new QTreeWidgetItem(parent, {label}) : new QTreeWidgetItem(tree, {label});
        addTreeNode(item, tree, c);
    }
}

} // namespace

// Members are initialised in the order of their declaration, so context_ has to stay declared
// before service_, which is made from it. `context` has been moved from by then, hence the reads
// from context_. The layout comes before the refresh because the refresh writes into the boxes.
Te_islem_F::Te_islem_F(Context context, QWidget* parent)
    : ui::Screen(parent), context_(std::move(context)), service_(context_.folders, context_.account)
{
    setObjectName(QStringLiteral("e_islem_F"));
    buildLayout();
    refreshInvoiceFields();
}

Te_islem_F::~Te_islem_F() = default;

// Creates the widgets and connects them to the methods below. The mode, address and draft setting
// are read once here, so a later change of any of them would not show on an open screen.
void Te_islem_F::buildLayout()
{
    auto* root = new QVBoxLayout(this);
    title_ = new QLabel(QStringLiteral("E - İŞLEM ADI"));
    title_->setObjectName(QStringLiteral("RxLabel_baslik"));
    QFont big = title_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title_->setFont(big);
    root->addWidget(title_);

    auto* top = new QHBoxLayout;
    auto* modeBox = new QGroupBox(QStringLiteral("İşlem Modu "));
    auto* modeLayout = new QGridLayout(modeBox);
    mode_ = newBox("Edit_Mod");
    mode_->setText(testMode() ? QStringLiteral("TEST") : QStringLiteral("GERÇEK"));
    mode_->setMaximumWidth(90);
    auto* connection = ui::newCommandButton("Button_TestConnection", QStringLiteral("Bağlantı Test"));
    connect(connection, &QPushButton::clicked, this, [this] { ui::runReported([this] { testConnection(); }); });
    modeLayout->addWidget(mode_, 0, 0);
    modeLayout->addWidget(connection, 0, 1);
    const QString address = service_.address();
    // The unencrypted case is written as rich text to get its red colour, so the address is
    // escaped before it goes between the tags.
    auto* where =
        new QLabel(isPlainHttp(address) ? QStringLiteral("<span style='color:#b00000'>Şifresiz bağlantı (HTTP): ")
                           + address.toHtmlEscaped() + QStringLiteral("</span>")
                                        : QStringLiteral("Şifreli bağlantı (HTTPS): ") + address.toHtmlEscaped());
    where->setObjectName(QStringLiteral("Label_adres"));
    where->setWordWrap(true);
    modeLayout->addWidget(where, 1, 0, 1, 2);
    top->addWidget(modeBox);

    auto* fields = new QGridLayout;
    taxNumber_ = newBox("DBEdit_VNUMARA");
    uuid_ = newBox("DBEdit_E_UUID");
    result_ = newBox("DBEdit_E_SONUCU");
    auto* status = ui::newCommandButton("Button_IsEInvoiceUser", QStringLiteral("e-Fatura Durumu"));
    connect(status, &QPushButton::clicked, this, [this] { ui::runReported([this] { queryUserStatus(); }); });
    auto* aliases = ui::newCommandButton("button_GETUserAliasses", QStringLiteral("Kullanıcı Bilgileri"));
    connect(aliases, &QPushButton::clicked, this, [this] { ui::runReported([this] { queryAliases(); }); });
    auto* pdf = ui::newCommandButton("Button_PDF_indir", QStringLiteral("PDF İndir"));
    connect(pdf, &QPushButton::clicked, this, [this] { ui::runReported([this] { downloadPdf(); }); });
    smallTestButton_ =
        ui::newCommandButton("Button_TEST_PORTALINA_GONDER_kucuk", QStringLiteral("Test Portalına Gönder"));
    connect(smallTestButton_, &QPushButton::clicked, this, [this] { ui::runReported([this] { sendTest(); }); });
    fields->addWidget(new QLabel(QStringLiteral("Vergi No  ")), 0, 0, Qt::AlignRight);
    fields->addWidget(taxNumber_, 0, 1, 1, 3);
    fields->addWidget(status, 0, 4);
    fields->addWidget(aliases, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("UUID ( EETN )  ")), 1, 0, Qt::AlignRight);
    fields->addWidget(uuid_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Sonucu  ")), 1, 2, Qt::AlignRight);
    fields->addWidget(result_, 1, 3);
    fields->addWidget(pdf, 1, 4);
    fields->addWidget(smallTestButton_, 1, 5);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 1);
    top->addLayout(fields, 1);
    root->addLayout(top);

    auto* commands = new QHBoxLayout;
    // send() looks this button up by its object name and quotes its caption in a message, so that
    // the text always matches the draft or invoice wording chosen here. Renaming the object would
    // leave send() with a null pointer.
    auto* prepare = ui::newCommandButton("BitBtn_FATURA_OLUSTUR",
                                         context_.drafts ? QStringLiteral("Taslak Gönderime Hazır")
                                                         : QStringLiteral("Fatura Gönderime Hazır"));
    connect(prepare, &QPushButton::clicked, this, [this] { ui::runReported([this] { build(); }); });
    testButton_ = ui::newCommandButton("Button_TEST_PORTALINA_GONDER", QStringLiteral("Test Portalına Gönder"));
    connect(testButton_, &QPushButton::clicked, this, [this] { ui::runReported([this] { sendTest(); }); });
    liveButton_ = ui::newCommandButton("Button_ENTAGRATORE_GONDER",
                                       context_.drafts ? QStringLiteral("TASLAĞI\n ENTEGRATÖRE GÖNDER")
                                                       : QStringLiteral("ENTEGRATÖRE GÖNDER"));
    connect(liveButton_, &QPushButton::clicked, this, [this] { ui::runReported([this] { sendLive(); }); });
    for (QPushButton* b : {prepare, testButton_, liveButton_})
        b->setMinimumHeight(40);
    draftLabel_ = new QLabel(QStringLiteral("Portala Taslak Olarak Gönderilecek  "));
    draftLabel_->setObjectName(QStringLiteral("Label_taslak"));
    draftLabel_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    draftLabel_->setVisible(context_.drafts);
    commands->addWidget(prepare);
    commands->addWidget(testButton_);
    commands->addWidget(liveButton_);
    commands->addWidget(draftLabel_);
    commands->addStretch();
    root->addLayout(commands);
    // Test mode: the large test button, no live send; live mode: the small test button.
    testButton_->setVisible(testMode());
    smallTestButton_->setVisible(!testMode());
    // The disabled state is more than appearance: sendLive() tests it and returns, so in test mode
    // no live send can start from there.
    liveButton_->setEnabled(!testMode());

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    auto* conditions = newMemo("Memo_sartlar");
    conditions->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    conditions->setPlainText(conditionsText(service_.endpoints()));
    tabs_->addTab(conditions, QStringLiteral("E - Gönderim Şartları"));

    auto* xmlPage = new QWidget;
    auto* xmlLayout = new QVBoxLayout(xmlPage);
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    auto* showTreeButton = ui::newCommandButton("Button_Agac_Gorunum_Goster", QStringLiteral("Ağaç Görünüm Göster"));
    connect(showTreeButton, &QPushButton::clicked, this, [this] { ui::runReported([this] { showTree(); }); });
    xmlLayout->addWidget(showTreeButton, 0, Qt::AlignLeft);
    xmlLayout->addWidget(tree_);
    tabs_->addTab(xmlPage, QStringLiteral("Fatura Xml"));

    auto* sendPage = new QWidget;
    auto* sendLayout = new QGridLayout(sendPage);
    // Disabled for the user but not decorative: build() selects the action the envelope needs and
    // exchangeWithProgress() sends whatever text is current. The box is not editable, so
    // setCurrentText() can select only an entry of this list; a further action has to be added
    // here, or the previous one would stay selected.
    action_ = new QComboBox;
    action_->setObjectName(QStringLiteral("ComboBox_SoapAction"));
    action_->addItems({QStringLiteral("SendInvoice"), QStringLiteral("SaveAsDraft")});
    action_->setEnabled(false);
    sendLayout->addWidget(action_, 0, 0, 1, 2, Qt::AlignLeft);
    // The two trace memos of this page belong to build() and send(); the pair on the query page is
    // filled by logQuery(). They are reached by object name, so the names must match in both
    // places.
    sendLayout->addWidget(newMemo("Memo_gonderilecek"), 1, 0);
    sendLayout->addWidget(newMemo("Memo_gonderim_cevabi"), 1, 1);
    tabs_->addTab(sendPage, QStringLiteral("Fatura Gönderim İzleme"));

    auto* queryPage = new QWidget;
    auto* queryLayout = new QGridLayout(queryPage);
    queryLayout->addWidget(new QLabel(QStringLiteral("Sorgu Gönderim Öncesi XML")), 0, 0);
    queryLayout->addWidget(new QLabel(QStringLiteral("Sorgu Gönderim Sonrası XML")), 0, 1);
    queryLayout->addWidget(newMemo("Memo_sorgu_oncesi"), 1, 0);
    queryLayout->addWidget(newMemo("Memo_sorgu_sonrasi"), 1, 1);
    tabs_->addTab(queryPage, QStringLiteral("Sorgu İzleme"));
    tabs_->setCurrentIndex(0);
    root->addWidget(tabs_, 1);
    resize(900, 640);
}

// Searches all descendants and gives null when no button has the name; callers use the result
// unchecked, so they must pass a name set in buildLayout().
QPushButton* Te_islem_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QPlainTextEdit* Te_islem_F::memo(const QString& objectName) const
{
    return findChild<QPlainTextEdit*>(objectName);
}

// Reads the invoice from the database again rather than trusting what the boxes show, so it has to
// be called after each write to the invoice's e-document fields. It also renews entryType_, which
// queryUserStatus() passes on when it judges an answer.
void Te_islem_F::refreshInvoiceFields()
{
    const InvoiceEDocFields f = readInvoiceEDocFields(context_.company, context_.fatno);
    entryType_ = f.entryType;
    title_->setText(f.entryType.isEmpty() ? QStringLiteral("E - İŞLEM ADI") : f.entryType);
    // For an account card the number comes from the card, as its context carries 0 for the invoice
    // number.
    taxNumber_->setText(context_.accountCard ? queriedNumber() : f.taxNumber);
    uuid_->setText(f.uuid);
    result_->setText(f.result);
}

// Replaces the previous query's text, so the two memos show the latest exchange. Callers log
// before they test for failure, which leaves the traffic visible for failed queries too.
void Te_islem_F::logQuery(const Exchange& exchange)
{
    memo(QStringLiteral("Memo_sorgu_oncesi"))->setPlainText(QString::fromUtf8(exchange.request));
    memo(QStringLiteral("Memo_sorgu_sonrasi"))->setPlainText(QString::fromUtf8(exchange.answer));
}

// Read from the card or the invoice at the time of each query, not from the box on the screen,
// which may hold an older value.
QString Te_islem_F::queriedNumber() const
{
    if (context_.accountCard)
        return context_.accountCard->fieldByName("VERGINO").asString();
    return readInvoiceEDocFields(context_.company, context_.fatno).taxNumber;
}

// Needs an account card in the context. The card is put into edit mode only when it is not in it
// yet, so edits the user has already begun are kept. Nothing is posted here: the new value stays a
// pending edit, to be saved or dropped with the rest of the card.
void Te_islem_F::setAccountField(const QString& field, const QVariant& value)
{
    db::Table& account = *context_.accountCard;
    if (!account.isEditing())
        account.edit();
    account.fieldByName(field).setValue(value);
}

// Entry point for the run functions, called before the screen is shown. The query requests do
// their work and report in message boxes. Send first asks whether the recipient is registered,
// compares that with the invoice's entry type, and leaves the verdict in entryTypeFits_ for
// runEDocumentSend().
void Te_islem_F::start(Request request)
{
    switch (request) {
    case Request::UserQueryFromInvoice:
    case Request::UserQueryFromAccount: queryUserStatus(); return;
    case Request::AliasesFromAccount: queryAliases(); return;
    case Request::Send: {
        // Cleared first, so that a missing tax number, a failed connection or an unreadable answer
        // counts as not fitting.
        entryTypeFits_ = false;
        try {
            const InvoiceEDocFields f = readInvoiceEDocFields(context_.company, context_.fatno);
            if (f.taxNumber.isEmpty()) {
                ui::messages().warning(QString(),
                                       QStringLiteral("Vergi Numarası / Kimlik Numarası alanına değer GİRMEDİNİZ.."));
            } else {
                const Exchange e = service_.query(Operation::IsEInvoiceUser, {f.taxNumber, QString()});
                logQuery(e);
                if (!e.answerPath.isEmpty()) {
                    const UserAnswerResult r =
                        handleEInvoiceUserAnswer(e.answerPath, UserQueryPurpose::SendRequest, f.entryType, testMode());
                    // The verdict is optional; an answer that gives none is taken as not fitting.
                    entryTypeFits_ = r.entryTypeFits.value_or(false);
                } else {
                    ui::messages().warning(QStringLiteral("Bağlantı Hatası"),
                                           QStringLiteral("Entegratöre bağlanılamadı..\r\r") + e.error);
                }
            }
        } catch (const x::XmlError& e) {
            ui::messages().warning(QStringLiteral("Sorgulama Hatası"), e.message());
        }
        // Test mode prepares the envelope whatever the query said, even when it failed.
        // runEDocumentSend() uses the same condition to show the screen, so the two must change
        // together.
        if (entryTypeFits_ || testMode())
            build();
        return;
    }
    case Request::Build: build(); return;
    }
}

// Asks the integrator whether the tax number is a registered e-invoice user. The answer is judged
// against entryType_ as last refreshed, and the purpose passed on tells whether an invoice or an
// account card asked.
void Te_islem_F::queryUserStatus()
{
    const QString number = queriedNumber();
    if (number.isEmpty()) {
        ui::messages().warning(QString(),
                               QStringLiteral("Vergi Numarası / Kimlik Numarası alanına değer GİRMEDİNİZ.."));
        return;
    }
    const Exchange e = service_.query(Operation::IsEInvoiceUser, {number, QString()});
    logQuery(e);
    // An empty path means that no answer was stored, which is reported as a connection failure;
    // the handler below needs the file.
    if (e.answerPath.isEmpty()) {
        ui::messages().warning(QStringLiteral("Bağlantı Hatası"),
                               QStringLiteral("Entegratöre bağlanılamadı..\r\r") + e.error);
        return;
    }
    const UserAnswerResult r = handleEInvoiceUserAnswer(
        e.answerPath, context_.accountCard ? UserQueryPurpose::QueryFromAccount : UserQueryPurpose::Query, entryType_,
        testMode());
    // Written only when the answer settled the question. An undecided answer leaves the card's
    // flag as it was.
    if (context_.accountCard && r.registered)
        setAccountField(QStringLiteral("E_FATURA_KULLANICISI"), *r.registered);
}

// Fetches the title, identifier and receiver alias registered for the number. For an invoice they
// are only displayed; for an account card the user may have them copied into the card.
void Te_islem_F::queryAliases()
{
    const QString number = queriedNumber();
    // Refuses an empty number and anything up to 4 characters before asking the service; 5
    // characters are enough to pass.
    if (number.size() <= 4) {
        ui::messages().information(QStringLiteral("Uyarı"),
                                   QStringLiteral("Lütfen vergi numarasını girerek tekrar deneyiniz."));
        return;
    }
    const Exchange e = service_.query(Operation::GetUserAliasses, {number});
    logQuery(e);
    if (e.answerPath.isEmpty()) {
        ui::messages().warning(QStringLiteral("Bağlantı Hatası"),
                               QStringLiteral("Entegratöre bağlanılamadı..\r\r") + e.error);
        return;
    }
    // Stays empty when the exchange was not ok, when the answer is not readable XML and when it
    // holds no aliases; the three cases share one message below.
    std::optional<UserAliases> aliases;
    try {
        if (e.ok)
            aliases = readUserAliases(e.answer);
    } catch (const x::XmlError&) {
    }
    if (!aliases) {
        ui::messages().warning(QStringLiteral("İşlem Yapılamadı"),
                               QStringLiteral("Firma Bulunamadı / Sorgulanamadı...!"));
        return;
    }
    const QString title = QStringLiteral("Cari E-Bilgi Web Sorgulama");
    const QString text = aliasesText(*aliases);
    if (!context_.accountCard) {
        ui::messages().information(title, text);
        return;
    }
    db::Table& account = *context_.accountCard;
    // When the title, number and e-mail alias are all as registered there is nothing to update, so
    // the details are shown without the question.
    if (account.fieldByName("TICARIUNVANI").asString() == aliases->title
        && account.fieldByName("VERGINO").asString() == aliases->identifier
        && account.fieldByName("E_EMAIL").asString() == aliases->receiverAlias) {
        ui::messages().information(title, text + QLatin1Char('\r'));
        return;
    }
    ui::Message m;
    m.title = title;
    m.text = text + QStringLiteral("\r\rBu Bilgiler Cari Kartında Otomatik Güncellensin Mi?");
    m.icon = ui::Icon::Question;
    m.buttons = ui::Buttons::YesNoCancel;
    // No and Cancel alike leave the card untouched, and it is not put into edit mode.
    if (ui::messages().show(m) != ui::Answer::Yes)
        return;
    setAccountField(QStringLiteral("TICARIUNVANI"), aliases->title);
    setAccountField(QStringLiteral("VERGINO"), aliases->identifier);
    // A company without a receiver alias must not wipe out the address already on the card.
    if (!aliases->receiverAlias.isEmpty())
        setAccountField(QStringLiteral("E_EMAIL"), aliases->receiverAlias);
}

// Two stages: without a stored answer the failure is reported here, otherwise
// handleConnectionTestAnswer() interprets what the service said.
void Te_islem_F::testConnection()
{
    const Exchange e = service_.query(Operation::TestConnection, {});
    logQuery(e);
    if (e.answerPath.isEmpty()) {
        ui::messages().warning(QStringLiteral("BAĞLANTI TEST"),
                               QStringLiteral("TEST BAĞLANTI SONUCU  :  BAŞARISIZ\r\r") + e.error);
        return;
    }
    handleConnectionTestAnswer(e.answerPath);
}

// Gives the full path for the invoice's PDF, or an empty string when the stored value is not a
// UUID or fileInFolder() yields no path. downloadPdf() relies on the empty result to stop before
// asking the service.
QString Te_islem_F::pdfPath() const
{
    // The UUID came from the integrator's answer or another branch's file: only a UUID names a file.
    const QString uuid = readInvoiceEDocFields(context_.company, context_.fatno).uuid;
    if (!platform::isUuid(uuid))
        return {};
    const QString folder = context_.folders.program_klasoru + QStringLiteral("/e_islemler/04_GIDENLER");
    // Test files are kept apart twice, by folder and by prefix: the live PDF is
    // 04_GIDENLER/uuid.PDF, the test one 04_GIDENLER/TEST/TEST-uuid.PDF, so one never replaces the
    // other.
    const std::optional<QString> path = testMode()
        ? platform::fileInFolder(folder + QStringLiteral("/TEST"),
                                 QStringLiteral("TEST-") + uuid + QStringLiteral(".PDF"))
        : platform::fileInFolder(folder, uuid + QStringLiteral(".PDF"));
    return path.value_or(QString());
}

void Te_islem_F::downloadPdf()
{
    const QString uuid = readInvoiceEDocFields(context_.company, context_.fatno).uuid;
    const QString failure = QStringLiteral("PDF indirilemedi.\rEğer faturanın oluştuğundan eminseniz, \rEntegratör "
                                           "portalından indirmeyi denemelisiniz..");
    const QString path = pdfPath();
    if (path.isEmpty()) { // no UUID of its own: nothing to ask for, no file to name
        ui::messages().warning(QStringLiteral("PDF İNDİRİLEMEDİ"), failure);
        return;
    }
    const Exchange e = service_.query(Operation::GetOutboxInvoicePdf, {uuid});
    logQuery(e);
    // Left empty by a failed exchange or an unreadable answer, which the test below then treats
    // like any other failure.
    QByteArray data;
    try {
        if (e.ok)
            data = readPdf(e.answer);
    } catch (const x::XmlError&) {
    }
    QFile file(path);
    // The order matters: with no data neither the folder nor the file is created, and the folder
    // has to exist before the file can be opened. Comparing the number of bytes written catches a
    // write that stopped short, for instance on a full disk.
    if (data.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(data) != data.size()) {
        ui::messages().warning(QStringLiteral("PDF İNDİRİLEMEDİ"), failure);
        return;
    }
    // Closed before the desktop opens it, so that buffered bytes are on disk when the viewer reads
    // the file.
    file.close();
    ui::messages().information(QStringLiteral("PDF İNDİRME"),
                               uuid + QStringLiteral("\r\raşağıdaki lokasyona indirildi:\r\r")
                                   + QDir::toNativeSeparators(path));
    ui::openWithDesktop(path);
}

// Prepares the envelope from the invoice as it stands in the database and makes it the one that
// send() transmits. Changes made to the invoice afterwards are not in it until this runs again.
void Te_islem_F::build()
{
    try {
        const PreparedEnvelope p = prepareEnvelope(context_.folders, context_.company, context_.root, context_.fatno);
        envelope_ = p.text.toUtf8();
        // The memo gets a copy with the passwords masked; envelope_ keeps the real bytes, so the
        // text on the screen must not be used as the source for sending.
        memo(QStringLiteral("Memo_gonderilecek"))->setPlainText(QString::fromUtf8(redactPasswords(envelope_)));
        action_->setCurrentText(p.soapAction);
        for (const QString& notice : p.notices)
            ui::messages().warning(QStringLiteral("Bilgilendirme"), notice);
    } catch (const BuildError& e) {
        // A failed build drops the earlier envelope as well. Otherwise send() would find it and
        // transmit content that no longer belongs to the invoice.
        envelope_.clear();
        memo(QStringLiteral("Memo_gonderilecek"))->clear();
        ui::messages().warning(QStringLiteral("Uyarı"), e.message());
    }
}

// Returns once the worker has finished, with its result. The envelope and action are those of the
// last build(); `test` chooses the destination.
Exchange Te_islem_F::exchangeWithProgress(bool test)
{
    // The exchange runs on a thread of its own while this one keeps the progress window painted
    // and watches its "İptal"; the screen takes no other input meanwhile.
    std::atomic<bool> cancel{false};
    // Set by the worker after it has stored its result, which tells the loop below to stop
    // waiting.
    std::atomic<bool> done{false};
    Exchange e;
    // Read before the thread starts because widgets may be used only from the GUI thread.
    const QString action = action_->currentText();
    // The lambda refers to the local variables of this function, so the function must not return
    // before the thread is joined.
    std::thread worker([&] {
        e = service_.send(envelope_, action, test, &cancel);
        done.store(true);
    });
    {
        ui::ProgressRun run(test ? QStringLiteral("Fatura test portalına gönderiliyor...")
                                 : QStringLiteral("Fatura entegratöre gönderiliyor..."),
                            0, ui::Cancel::Offered);
        // Looks about every 20 ms. A cancel request only raises the flag handed to the service;
        // the loop goes on until send() has returned, so the outcome of a cancelled exchange is
        // still known to the caller.
        while (!done.load()) {
            if (run.cancelRequested())
                cancel.store(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Only after the join is the result read here, so the two threads never touch it at the same
    // time.
    worker.join();
    return e;
}

// True lets the live send go on. That happens when the recorded result is anything but the unknown
// mark, or when the integrator reports that it lacks the invoice and the user answers Yes.
bool Te_islem_F::unknownResultAllowsSend()
{
    // A live send whose result stayed unknown may have reached the integrator: before anything is
    // sent again the service is asked whether it has the invoice, so that it is never delivered twice.
    const InvoiceEDocFields f = readInvoiceEDocFields(context_.company, context_.fatno);
    if (f.result != QString::fromUtf8(kUnknownSendResult))
        return true;
    const Exchange q = service_.query(Operation::QueryOutboxInvoiceStatus, {f.uuid});
    logQuery(q);
    // A failed query leaves a default-made status, and the message at the end then shows the
    // connection's error in place of the service's.
    const OutboxStatus status = q.ok ? readOutboxStatus(q.answer, f.uuid) : OutboxStatus{};
    const QString portal = service_.endpoints().livePortal;
    // Both parts are needed: "not there" counts only if the status was really read. An unread
    // status says nothing about the invoice and must not open the way to a second delivery.
    if (status.read && !status.atIntegrator)
        // The integrator has never seen it: the earlier send did not reach it, the user decides.
        return ui::messages().question(
                   QStringLiteral("Gönderimi Onayla"),
                   QStringLiteral("Bu faturanın önceki gönderiminin sonucu bilinmiyordu; entegratör bu faturayı "
                                  "(ETTN ")
                       + f.uuid
                       + QStringLiteral(") hiç ALMAMIŞ.\r\rFatura şimdi entegratöre gönderilsin mi?"),
                   ui::Buttons::YesNo)
            == ui::Answer::Yes;
    if (status.atIntegrator) {
        // The earlier send reached it: the invoice takes the integrator's word and is not sent again.
        recordFoundAtIntegrator(context_.company, context_.fatno, status.status, QDateTime::currentDateTime());
        // Follows the recording, so the screen and the caller's view show the state just written.
        refreshInvoiceFields();
        if (context_.invoiceChanged)
            context_.invoiceChanged();
        ui::messages().information(
            QStringLiteral("Fatura Entegratörde MEVCUT"),
            QStringLiteral("Bu fatura (ETTN ") + f.uuid + QStringLiteral(") entegratöre daha önce ulaşmış; durumu: ")
                + status.status
                + QStringLiteral(".\r\rFaturaya gönderildiği işlendi; fatura TEKRAR GÖNDERİLMEDİ. Sonucunu portaldan "
                                 "izleyebilirsiniz:\r( ")
                + portal + QStringLiteral(" )"));
    } else
        ui::messages().warning(
            QStringLiteral("Gönderim Durumu SORGULANAMADI"),
            QStringLiteral("Bu faturanın önceki gönderiminin sonucu bilinmiyor ve entegratörden faturanın durumu "
                           "alınamadı.\r\r")
                + (q.ok ? status.message : q.error)
                + QStringLiteral("\r\rFatura iki kez gönderilmesin diye TEKRAR GÖNDERİLMEDİ. Faturanın durumunu "
                                 "portalda ETTN (UUID) ")
                + f.uuid + QStringLiteral(" ile kontrol ediniz:\r( ") + portal + QStringLiteral(" )"));
    // Reached by the invoice that was found and by the one whose status could not be obtained;
    // neither is sent.
    return false;
}

// Carries out one send of the prepared envelope, test or live, after the callers have asked their
// questions. True means that an answer arrived and was handed to recordSendAnswer(), not that the
// service accepted the invoice; false means it stopped earlier.
bool Te_islem_F::send(bool test)
{
    if (envelope_.isEmpty()) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Gönderime hazır fatura yok..\r\rÖnce \"")
                                   + button(QStringLiteral("BitBtn_FATURA_OLUSTUR"))->text()
                                   + QStringLiteral("\" düğmesine basınız."));
        return false;
    }
    // Test sends skip this check, since the unknown mark is written for live sends alone.
    if (!test && !unknownResultAllowsSend())
        return false;
    memo(QStringLiteral("Memo_gonderim_cevabi"))->clear();
    const Exchange e = exchangeWithProgress(test);
    // Read after the exchange, for the message that tells the user which invoice to look for on
    // the portal.
    const QString uuid = readInvoiceEDocFields(context_.company, context_.fatno).uuid;
    const QString portal = test ? service_.endpoints().testPortal : service_.endpoints().livePortal;
    // The request went out but no answer of the service's came: the invoice may be at the integrator.
    const QString unknown = unknownSendReason(e);
    // Tested before e.ok, because an exchange without a usable answer is not the same as one that
    // failed for certain: reporting it as not sent would invite a second delivery.
    if (!unknown.isEmpty()) {
        memo(QStringLiteral("Memo_gonderim_cevabi"))->setPlainText(QString::fromUtf8(e.answer));
        // The recorded mark makes the next live send go through the status query of
        // unknownResultAllowsSend(). A test send leaves the invoice as it was.
        if (!test) {
            recordUnknownResult(context_.company, context_.fatno, unknown, QDateTime::currentDateTime());
            refreshInvoiceFields();
            if (context_.invoiceChanged)
                context_.invoiceChanged();
        }
        ui::messages().warning(QStringLiteral("Gönderim SONUCU BİLİNMİYOR"), unknownResultText(unknown, uuid, portal));
        return false;
    }
    // What remains here did not reach the service or was plainly refused, so nothing is recorded
    // and the user may try again.
    if (!e.ok) {
        ui::messages().warning(QStringLiteral("Gönderim YAPILAMADI"),
                               QStringLiteral("Entegratöre Gönderim YAPILAMADI..\r\r") + e.error);
        return false;
    }
    memo(QStringLiteral("Memo_gonderim_cevabi"))->setPlainText(QString::fromUtf8(e.answer));
    SendContext c;
    c.fatno = context_.fatno;
    c.testSend = test;
    c.drafts = context_.drafts;
    c.testPortal = service_.endpoints().testPortal;
    c.livePortal = service_.endpoints().livePortal;
    const SendRecord record = recordSendAnswer(context_.company, e.answerPath, c);
    if (record == SendRecord::Recorded || record == SendRecord::LogOnly) {
        refreshInvoiceFields();
        if (context_.invoiceChanged)
            context_.invoiceChanged();
    }
    // The envelope is prepared again from the invoice as it stands after the answer, so a further
    // send does not use the old one.
    build();
    return true;
}

// Asks before sending: once more if the invoice is already marked successful, then the general
// confirmation in its draft or real wording. An invoice sent successfully before therefore needs
// two Yes answers.
void Te_islem_F::sendLive()
{
    if (!liveButton_->isEnabled() || sending_)
        return;
    liveButton_->setEnabled(false);
    // The destructor enables the button and clears the flag on every way out, including the early
    // returns after a refused question and an exception from send().
    struct Enable {
        QPushButton* b;
        bool* flag;
        ~Enable()
        {
            b->setEnabled(true);
            *flag = false;
        }
    } enable{liveButton_, &sending_};
    sending_ = true;
    // The question is put only when the recorded result is exactly this word; the left side is
    // tested first, so other results raise no message.
    if (readInvoiceEDocFields(context_.company, context_.fatno).result == QStringLiteral("BAŞARILI")
        && ui::messages().question(QStringLiteral("Gönderimi Onayla"),
                                   QStringLiteral("Bu fatura daha önce entegratöre BAŞARIYLA gönderilmiş..\r\r"
                                                  "Aynı fatura TEKRAR gönderilsin mi?"),
                                   ui::Buttons::YesNo)
            != ui::Answer::Yes)
        return;
    const QString question = context_.drafts
        ? QStringLiteral("Entegratöre TASLAK olarak Gönderim Yapılacaktır.\r\rGönderim işlemi aşağıdaki E-Gönderim "
                         "Kısıtları na göre yapılacaktır.\rTaslağın gönderimi sonrasında; E-fatura Portala girerek, "
                         "Taslağı düzenleyip Gerçek Gönderim yapabilirsiniz.\r\rDevam Edilsin Mi?")
        : QStringLiteral("Entegratöre Gerçek Gönderim Yapılacaktır.\r\rGönderim işlemi aşağıdaki E-Gönderim "
                         "Kısıtları na göre yapılacaktır.\r\rDevam Edilsin Mi?");
    ui::Message m;
    m.title = QStringLiteral("Gönderimi Onayla");
    m.text = question;
    m.icon = ui::Icon::Question;
    m.buttons = ui::Buttons::YesNoCancel;
    // Closing the box, No and Cancel all end here without sending.
    if (ui::messages().show(m) != ui::Answer::Yes)
        return;
    send(false);
}

// Serves both test buttons and asks no confirmation. The guard looks at the large button even when
// the small one was pressed: in live mode the large one is hidden but still enabled, so the small
// one works there.
void Te_islem_F::sendTest()
{
    if (!testButton_->isEnabled() || sending_)
        return;
    testButton_->setEnabled(false);
    // Restores the large test button and the flag shared with sendLive() when the function ends,
    // whatever the outcome.
    struct Enable {
        QPushButton* b;
        bool* flag;
        ~Enable()
        {
            b->setEnabled(true);
            *flag = false;
        }
    } enable{testButton_, &sending_};
    sending_ = true;
    send(true);
}

// Shows the prepared file on disk, not envelope_, so it displays what was last written there. The
// tree is emptied first, or a second press would list the document twice.
void Te_islem_F::showTree()
{
    tree_->clear();
    pugi::xml_document document;
    x::loadFile(document, preparedFilePath(context_.folders));
    // The document node itself gets no item; its root element becomes the top-level one.
    addTreeNode(nullptr, tree_, document);
    // Depth counts from 0 at the top level, so five levels are visible at first and deeper ones
    // stay folded.
    tree_->expandToDepth(3);
}

namespace {

// Collects what the screen needs from the shared data modules: the invoice's database, the company
// list's database, the folders and the integrator account.
Te_islem_F::Context contextOf(double fatno, const std::function<void()>& invoiceChanged)
{
    core::TData& data = core::Data();
    Te_islem_F::Context c;
    c.company = data.fatura().database();
    c.root = data.isyeri().database();
    c.folders = core::programFolders();
    c.fatno = fatno;
    c.invoiceChanged = invoiceChanged;
    // Without an active company the user name, password and draft setting keep their defaults; the
    // screen can still be made.
    if (core::locateActiveCompany(data)) {
        db::Table& company = data.isyeri();
        c.account.user = company.fieldByName("E_ENTEGRATOR_KULLANICI_AD").asString();
        c.drafts = company.fieldByName("E_EK_BOOL_4").asBoolean();
        // The password is looked up only for a company that has a user name, and one that cannot
        // be obtained becomes an empty string.
        if (!c.account.user.isEmpty())
            c.account.password = core::integratorPassword(company).value_or(QString());
    }
    return c;
}

} // namespace

// Queries the recipient first and opens the screen only if the entry type fits or test mode is on.
// Otherwise the user has seen the reason in a message and the function returns. `invoiceChanged`
// is called after a result has been recorded, so that the caller can refresh its own view.
void runEDocumentSend(double fatno, QWidget* parent, const std::function<void()>& invoiceChanged)
{
    Te_islem_F screen(contextOf(fatno, invoiceChanged), parent);
    screen.start(Te_islem_F::Request::Send);
    if (screen.entryTypeFits() || screen.testMode())
        screen.exec();
}

// The screen object exists only to run the query and is never shown, so no change callback is
// needed.
void runEInvoiceUserQuery(double fatno, QWidget* parent)
{
    Te_islem_F screen(contextOf(fatno, {}), parent);
    screen.start(Te_islem_F::Request::UserQueryFromInvoice);
}

// There is no invoice behind this query, hence the number 0. `details` asks for the registered
// title and alias, otherwise for the registration status. `account` is used by pointer until the
// function returns, and may come back in edit mode with unsaved values.
void runAccountEInvoiceQuery(db::Table& account, bool details, QWidget* parent)
{
    Te_islem_F::Context context = contextOf(0, {});
    context.accountCard = &account;
    Te_islem_F screen(std::move(context), parent);
    screen.start(details ? Te_islem_F::Request::AliasesFromAccount : Te_islem_F::Request::UserQueryFromAccount);
}

} // namespace edocs
