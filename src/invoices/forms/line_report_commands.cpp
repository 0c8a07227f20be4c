#include "invoices/forms/line_report_commands.h"

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/startup/globals.h"
#include "db/table.h"
#include "invoices/invoice_flags.h"
#include "ui/messages.h"

namespace invoices {

namespace {

const QString kNoRight = QStringLiteral("YETKİNİZ YOK!");

bool stockRight()
{
    if (core::hasRight(QStringLiteral("S_G")))
        return true;
    ui::messages().warning(kNoRight, QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
    return false;
}

bool locateStock(core::TData& data, db::Table& line)
{
    return data.stok().locate(QStringLiteral("AUTO_STOKNO"), {line.fieldByName(QStringLiteral("STOKNO")).value()});
}

} // namespace

bool handOverLineInvoice(db::Table& line)
{
    if (line.isEmpty())
        return false;
    const bool sale = line.fieldByName(QStringLiteral("FAT_TURU")).asBoolean();
    if (!core::hasRight(QStringLiteral("F_G")) &&
        !core::hasRight(sale ? QStringLiteral("satis_faturasi") : QStringLiteral("alis_faturasi"))) {
        ui::messages().warning(kNoRight, QStringLiteral("Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return false;
    }
    platform::AppState& state = platform::appState();
    state.setValue(core::acilacak_form_no, sale ? 1 : 2);
    const db::Field& key = line.fieldByName(QStringLiteral("FATNO"));
    state.setValue(gosterilecek_fatno, key.isNull() ? 0.0 : key.asFloat());
    return true;
}

void openLineAccount(core::TData& data, db::Table& line, const std::function<void()>& accountCard)
{
    if (line.isEmpty())
        return;
    if (!core::hasRight(QStringLiteral("C_G"))) {
        ui::messages().warning(kNoRight, QStringLiteral("Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    if (data.cari().locate(QStringLiteral("AUTO_CARINO"), {line.fieldByName(QStringLiteral("CARINO")).value()}) &&
        accountCard)
        accountCard();
}

void openLineStock(core::TData& data, db::Table& line, const std::function<void()>& stockCard)
{
    if (line.isEmpty() || !stockRight())
        return;
    if (locateStock(data, line) && stockCard)
        stockCard();
}

void openLineMovement(core::TData& data, db::Table& line, const std::function<void()>& movementForm)
{
    if (line.isEmpty() || !stockRight())
        return;
    const QVariant key = line.fieldByName(QStringLiteral("AUTO_FHNO")).value();
    if (locateStock(data, line) &&
        data.s_hrkt().locate(QStringLiteral("FAT_HAREKETIYSE_AUTO_FHNO;ISLENDIGI_YER"), {key, QStringLiteral("F")}) &&
        movementForm)
        movementForm();
}

} // namespace invoices
