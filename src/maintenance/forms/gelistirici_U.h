#pragma once

// Tgelistirici_F, "Yazılım Geliştirici": the support screen of the maker's staff. A free SQL window
// over the company folder (the data module's scratch query genel_sorgu_Q) with its result grid and
// spreadsheet export, the raw listings of the main tables ("Veritabanı Data Kurtarma") and the
// upgrade steps that are run by hand. The menu command asks the administrator's password first:
// without it the screen is not made.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class Tmenu_F;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}
namespace db {
class Query;
}
namespace platform {
class Sheet;
}

namespace core {
enum class UpgradeStep;
}

namespace maintenance {

using core::UpgradeStep;

// The entries of "Veritabanı Data Kurtarma".
enum class RawListing { Stock, StockMovements, Accounts, AccountMovements, Balances, Invoices, InvoiceLines };

struct RawListingDef {
    RawListing listing;
    const char* caption;       // "Stok Listesi"
    QStringList closedViews;   // closed before the query reads the table
    QStringList reopenedViews; // opened again afterwards (the others are opened on demand)
    QString statement;
};
const std::vector<RawListingDef>& rawListings();

class Tgelistirici_F : public QDialog {
    Q_OBJECT

public:
    explicit Tgelistirici_F(core::TData& data, QWidget* parent = nullptr);

    QPlainTextEdit* statementBox() const { return statement_; }
    ui::DbGrid* grid() const { return grid_; }
    QLabel* countLabel() const { return count_; }
    QMenu* popupMenu() const { return popup_; }

    void temizle();
    // "Sor": the text as a query with rows; the count under the box.
    void sor();
    // "Çalıştır": the text as a statement without rows.
    void calistir();
    // "Excele Gönder": the grid's rows to a spreadsheet.
    void excelGonder();
    void rawListing(RawListing listing);
    void runStep(UpgradeStep step);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openStatement(const QString& sql);
    void reopen(const QStringList& views);

    core::TData& data_;
    QPlainTextEdit* statement_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    QLabel* count_ = nullptr;
    QMenu* popup_ = nullptr;
};

// The export of "Excele Gönder": A1 the title (bold, 12 pt, red), row 3 the field titles (bold,
// navy), one row per result row from row 4 (numbers as values, a Boolean and any other value as
// its display text); a closed query gives the title alone.
platform::Sheet developerSheet(db::Query& query);

// The menu command: the administrator check, then the screen modally. False when it was refused.
bool openDeveloperTools(core::TData& data, QWidget* parent, const std::function<bool()>& administratorCheck);

// "Yazılım Geliştirici" (YazlmGelitirici1) behind core::administratorCheck.
void installDeveloperTools(Tmenu_F& menu);

} // namespace maintenance
