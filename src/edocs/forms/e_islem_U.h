#pragma once

// Te_islem_F: the one screen through which the program talks to the e-invoice integrator. Its
// opener creates it for one request (send an invoice, ask whether a tax number is an e-invoice
// user, ask for a number's aliases, from the invoice or from the account card) and start() does
// that work; a send then shows the screen so
// that the user can send the prepared document to the test or the live service. The rules live in
// edocs (integrator_service.h, integrator_answers.h, invoice_document.h); the screen calls them.

#include <QByteArray>
#include <functional>

#include "core/data/program_folders.h"
#include "db/database.h"
#include "db/table.h"
#include "edocs/integrator_service.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace edocs {

class Te_islem_F : public ui::Screen {
    Q_OBJECT

public:
    enum class Request { Send, UserQueryFromInvoice, UserQueryFromAccount, AliasesFromAccount, Build };

    struct Context {
        db::Database company, root;
        core::ProgramFolders folders;
        IntegratorAccount account;
        bool drafts = false;                  // the company's E_EK_BOOL_4
        double fatno = 0;                     // the invoice
        std::function<void()> invoiceChanged; // the invoice's fields were written
        // The account card's view of `cari` when the request came from the card: its VERGINO is
        // asked, and the answers are written into its current row (put into edit when it is not
        // already being edited or inserted, never posted here: the card saves it).
        db::Table* accountCard = nullptr;
    };

    Te_islem_F(Context context, QWidget* parent = nullptr);
    ~Te_islem_F() override;

    // The creation work of the request: the user query, and for a send the build when the
    // customer's status fits the entry type or in test mode.
    void start(Request request);

    bool testMode() const { return service_.testMode(); }
    // The customer's e-invoice status fits the invoice's entry type (set by the send request).
    bool entryTypeFits() const { return entryTypeFits_; }

    // The commands.
    void queryUserStatus(); // "e-Fatura Durumu"
    void queryAliases();    // "Kullanıcı Bilgileri"
    void testConnection();  // "Bağlantı Test"
    void downloadPdf();     // "PDF İndir"
    void build();           // "Fatura Gönderime Hazır"
    void sendLive();        // "ENTEGRATÖRE GÖNDER"
    void sendTest();        // "Test Portalına Gönder"
    void showTree();        // "Ağaç Görünüm Göster"

    // For the tests and the screenshots.
    QPushButton* button(const QString& objectName) const;
    QPlainTextEdit* memo(const QString& objectName) const;
    QLineEdit* modeBox() const { return mode_; }
    QTabWidget* tabs() const { return tabs_; }
    const IntegratorService& service() const { return service_; }
    QString pdfPath() const;

private:
    void buildLayout();
    void refreshInvoiceFields();
    void logQuery(const Exchange& exchange);
    // The tax number asked: the account's VERGINO from the card, else the invoice's VNUMARA.
    QString queriedNumber() const;
    // Puts the account's row into edit (unless it is edited or inserted already) and sets a field.
    void setAccountField(const QString& field, const QVariant& value);
    bool send(bool test);
    Exchange exchangeWithProgress(bool test);
    bool unknownResultAllowsSend();

    Context context_;
    IntegratorService service_;
    bool entryTypeFits_ = false;
    bool sending_ = false;
    QByteArray envelope_;
    QString entryType_;
    QLabel* title_ = nullptr;
    QLineEdit* mode_ = nullptr;
    QLineEdit* taxNumber_ = nullptr;
    QLineEdit* uuid_ = nullptr;
    QLineEdit* result_ = nullptr;
    QLabel* draftLabel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QComboBox* action_ = nullptr;
    QPushButton* liveButton_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QPushButton* smallTestButton_ = nullptr;
};

// The openers, installed for the sales invoice screen by the program.
// The e-document command on the invoice `fatno` (after its checks, sendRefusal()): asks the
// integrator about the customer, builds the document and shows the screen when the status fits or
// in test mode. `invoiceChanged` refreshes the invoice shown.
void runEDocumentSend(double fatno, QWidget* parent, const std::function<void()>& invoiceChanged);
// "E-Fatura Kullanıcı Mı ? Sorgula..": asks about the invoice's tax number and reports the answer.
void runEInvoiceUserQuery(double fatno, QWidget* parent);
// The account card's "sor" (details false: is the account's VERGINO an e-invoice user; the answer
// sets E_FATURA_KULLANICISI) and "e-bilgi" (details true: the registered title, number and
// aliases, with the offer to copy them into the card), on the current row of `account`.
void runAccountEInvoiceQuery(db::Table& account, bool details, QWidget* parent);

} // namespace edocs
