#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/forms/F_als_U.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/forms/rf_hrk_U.h"
#include "invoices/forms/rf_lst_U.h"
#include "program_start.h"
#include "ui/db_grid.h"

// The invoice side's hand-offs in the program started through its composition: a list or report row
// opens its invoice on the invoice screen of its side through the menu's router, and the invoice
// screen hands the invoice it shows back to the invoice list, each screen opened by its real menu
// command with the record the screen before it handed over.

namespace {

class InvoiceHandOffs : public kvtest::StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (HasFatalFailure())
            return;
        // The reports open empty, but not with an invoice handed over.
        db::Table& settings = core::Data().i_ayar();
        settings.edit();
        settings.fieldByName("LOGICAL12").setAsBoolean(true);
        settings.post();
    }

    // A saved invoice of one line, as it lies in the file.
    double addInvoice(bool sale, const QString& name)
    {
        db::Query header(folder.companyDatabase(),
                         QStringLiteral("INSERT INTO fatura (FAT_TURU, HESAP, ADI, TICUNV, KPB_GENTOP, FAT_TAR, "
                                        "FAT_SAAT, GIRIS_TURU) VALUES (?, 'Açık', ?, ?, 100, '2026-03-02', "
                                        "'10:00:00', 'Fatura')"));
        header.addBindValue(sale ? 1 : 0);
        header.addBindValue(name);
        header.addBindValue(name);
        header.exec();
        const double fatno = double(header.lastInsertId());
        db::Query line(folder.companyDatabase(),
                       QStringLiteral("INSERT INTO f_hrkt (FATNO, FAT_TURU, FAT_TAR, CINSI, MIKTAR, BIRIM, KPB_FIYATI, "
                                      "KPB_TUTARI) VALUES (?, ?, '2026-03-02', 'Vida', 1, 'Adet', 100, 100)"));
        line.addBindValue(fatno);
        line.addBindValue(sale ? 1 : 0);
        line.exec();
        for (db::Table* t : {&core::Data().fatura(), &core::Data().f_hrkt()})
            if (t->isActive())
                t->refresh();
        return fatno;
    }

    int invoiceCount()
    {
        db::Query q(folder.companyDatabase(), QStringLiteral("SELECT COUNT(*) FROM fatura"));
        q.open();
        return q.field(0).asInteger();
    }

    // A double click on the grid's current row, as the user opens its record.
    static void doubleClickCurrentRow(ui::DbGrid* grid)
    {
        const QPoint at = grid->visualRect(grid->currentIndex()).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    static double current(db::Table& t, const char* field) { return t.fieldByName(QLatin1String(field)).asFloat(); }
};

// A row of the invoice list opens its invoice on the sales screen; the screen's "Fat. &Listesi"
// brings the list back filled (the "open empty" setting waived) and standing on that invoice.
TEST_F(InvoiceHandOffs, AListRowOpensItsInvoiceWhichHandsItselfBackToTheList)
{
    addInvoice(true, QStringLiteral("Ali"));
    const double wanted = addInvoice(true, QStringLiteral("Şükrü"));
    addInvoice(false, QStringLiteral("Çelik"));
    const QString listed = QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(invoiceCount());
    whenShown<Trf_lst_F>([&](Trf_lst_F& list) {
        EXPECT_FALSE(list.invoiceButton()->isEnabled()) << "opened empty";
        list.allButton()->click();
        ASSERT_TRUE(list.view().locate(QStringLiteral("AUTO_FATNO"), {wanted}));
        whenShown<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
            EXPECT_DOUBLE_EQ(current(core::Data().fatura(), "AUTO_FATNO"), wanted);
            EXPECT_FALSE(screen.editor().isEditing());
            whenShown<Trf_lst_F>([&](Trf_lst_F& again) {
                EXPECT_EQ(again.statusText(0), listed);
                EXPECT_DOUBLE_EQ(current(again.view(), "AUTO_FATNO"), wanted);
                EXPECT_TRUE(again.invoiceButton()->isEnabled());
            });
            screen.button(QStringLiteral("SpeedButton_fat_list"))->click();
        });
        doubleClickCurrentRow(list.grid());
    });
    program->mainForm().runItem(QStringLiteral("FaturaListesi1"));
    QTRY_COMPARE(driven, 3);
}

// A line of the invoice-line report opens its invoice on the screen of the line's side.
TEST_F(InvoiceHandOffs, AReportLineOpensItsInvoiceOnTheScreenOfItsSide)
{
    addInvoice(true, QStringLiteral("Ali"));
    addInvoice(false, QStringLiteral("Çelik"));
    const double purchase = addInvoice(false, QStringLiteral("Işık"));
    whenShown<Trf_hrk_F>([&](Trf_hrk_F& report) {
        report.allButton()->click();
        ASSERT_TRUE(report.view().locate(QStringLiteral("FATNO"), {purchase}));
        whenShown<invoices::TF_als_F>(
            [&](invoices::TF_als_F&) { EXPECT_DOUBLE_EQ(current(core::Data().fatura(), "AUTO_FATNO"), purchase); });
        doubleClickCurrentRow(report.grid());
    });
    program->mainForm().runItem(QStringLiteral("FaturaHareketRaporu1"));
    QTRY_COMPARE(driven, 2);
}

} // namespace
