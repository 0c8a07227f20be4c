// The invoice side forms: the invoice groups (count, close question, delete) and the last sales
// documents with the next numbers, which change only with the settings right.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "core/data/active_company.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "db/data_source.h"
#include "db/dataset.h"
#include "db/row_walk.h"
#include "invoice_fixture.h"
#include "invoices/forms/f_grup_U.h"
#include "invoices/forms/f_sonislemler_U.h"
#include "invoices/invoice_flags.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

using platform::appState;

TEST_F(InvoiceTest, InvoiceGroupsAreCountedAtOnceAndAnUnsavedOneIsAskedAbout)
{
    invoices::Tf_grup_F form(data());
    showActive(form);
    EXPECT_TRUE(ui::isShown(invoices::f_grup_F_ekrani));
    EXPECT_EQ(form.countLabel()->text(), "Listelenen Kayıt Sayısı =0");

    press(form, Qt::Key_F4);
    type(form.nameEdit(), "Toptan");
    press(form, Qt::Key_F2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_grup WHERE ADI = 'Toptan'"), 1);
    EXPECT_EQ(form.countLabel()->text(), "Listelenen Kayıt Sayısı =1");

    // A group without a name (empty or blanks) is refused and stays being added.
    for (const char* name : {"", "   "}) {
        SCOPED_TRACE(name);
        press(form, Qt::Key_F4);
        type(form.nameEdit(), name);
        boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Grup Adı Boş Bırakılamaz!"});
        press(form, Qt::Key_F2);
        EXPECT_TRUE(data().f_grup().isEditing());
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_grup"), 1);
        press(form, Qt::Key_F3);
        EXPECT_FALSE(data().f_grup().isEditing());
    }

    // Deleting asks the table's question; No keeps the group.
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = "Kaydı Silmek İstediğinizden Emin Misiniz?"});
    press(form, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_grup"), 1);

    // A group being added: Cancel keeps the form open with it, No drops it.
    press(form, Qt::Key_F4);
    type(form.nameEdit(), "Perakende");
    boxes->expectMessage(ui::Answer::Cancel, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(data().f_grup().isEditing());
    boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_grup"), 1);
    EXPECT_FALSE(data().f_grup().isActive()) << "the form closes the table it opened";
    EXPECT_FALSE(ui::isShown(invoices::f_grup_F_ekrani));
}

// The sales documents, the highest number first compared as text; purchases and the planning
// entries are left out, a document without an entry type is not.
TEST_F(InvoiceTest, TheLastSalesDocumentsListTheHighestNumberFirst)
{
    for (const auto& [sale, number, entry] :
         {std::tuple{true, "9", "Fatura"}, std::tuple{true, "10", "Fatura"}, std::tuple{false, "99", "Fatura"},
          std::tuple{true, "95", "Menü Planlama"}, std::tuple{true, "11", "İrsaliye"}, std::tuple{true, "12", ""}}) {
        Invoice invoice;
        invoice.sale = sale;
        invoice.fatNo = QString::fromLatin1(number);
        invoice.giris = QString::fromUtf8(entry);
        saveInvoice(invoice);
    }
    // A sales document without an entry type is a sales document all the same.
    db::runStatement(database(), QStringLiteral("UPDATE fatura SET GIRIS_TURU = NULL WHERE FAT_NO = '12'"), {});
    ASSERT_EQ(count("SELECT COUNT(*) FROM fatura WHERE GIRIS_TURU IS NULL"), 1);
    invoices::Tf_sonislemler_F form(data());
    showActive(form);
    db::DataSet* list = form.grid()->dataSource()->dataSet();
    ASSERT_NE(list, nullptr);
    QStringList numbers;
    for (list->first(); !list->eof(); list->next())
        numbers << list->fieldByName("FAT_NO").asString();
    EXPECT_EQ(numbers, QStringList({"9", "12", "11", "10"}));
    form.close();
    EXPECT_FALSE(list->isActive()) << "the scratch query is closed with the form";
}

// The counters are the company's settings: the boxes take typing and "&Kaydet" writes only for a
// user with the settings right; a change made otherwise is refused at the write.
TEST_F(InvoiceTest, TheNextNumbersChangeOnlyWithTheSettingsRight)
{
    setCompany("F_VERILECEKNO", 100);
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right);
        core::RightsScope rights([right](const QString& name) { return right || name != "AYAR_G"; });
        invoices::Tf_sonislemler_F form(data());
        showActive(form);
        for (const char* field : {"F_VERILECEKNO", "NUMBER15", "E_FATURA_SIRANO", "E_ARSIV_SIRANO"}) {
            auto* box = qobject_cast<QLineEdit*>(form.numberBox(QLatin1String(field)));
            ASSERT_NE(box, nullptr) << field;
            EXPECT_EQ(box->isReadOnly(), !right) << field;
        }
        data().i_ayar().edit();
        data().i_ayar().fieldByName("F_VERILECEKNO").setAsFloat(250);
        if (!right)
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = core::rightRefusalText("AYAR_G")});
        form.plainSave()->click();
        EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), right ? 250 : 100);
        EXPECT_FALSE(data().i_ayar().isEditing());
        EXPECT_EQ(form.isVisible(), !right) << "a saved number closes the form";
        form.close();
        setCompany("F_VERILECEKNO", 100);
    }
}

// With the active company in the company list the e-document series are offered; a number typed
// there is written with the next document number it gives.
TEST_F(InvoiceTest, TheActiveCompanysEDocumentNumbersAreTypedAndSaved)
{
    invoices::Tf_sonislemler_F form(data());
    showActive(form);
    ASSERT_TRUE(form.eDocumentPanel()->isVisible());
    EXPECT_FALSE(form.plainPanel()->isVisible());
    type(form.numberBox("E_FATURA_SIRANO"), "42");
    form.eDocumentSave()->click();
    EXPECT_FALSE(form.isVisible());
    db::Table& company = data().isyeri();
    company.refresh();
    ASSERT_TRUE(core::locateActiveCompany(data()));
    EXPECT_EQ(company.fieldByName("E_FATURA_SIRANO").asFloat(), 42);
    EXPECT_TRUE(company.fieldByName("E_FATURA_VERILECEKNO").asString().endsWith("42"))
        << company.fieldByName("E_FATURA_VERILECEKNO").asString().toStdString();
}

// A number typed and left without "&Kaydet" is not written when the form closes.
TEST_F(InvoiceTest, ANumberLeftWithoutSavingIsDropped)
{
    invoices::Tf_sonislemler_F form(data());
    showActive(form);
    ASSERT_TRUE(form.eDocumentPanel()->isVisible());
    type(form.numberBox("E_ARSIV_SIRANO"), "77");
    press(form, Qt::Key_Tab);
    EXPECT_TRUE(data().isyeri().isEditing());
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(data().isyeri().isEditing());
    data().isyeri().refresh();
    ASSERT_TRUE(core::locateActiveCompany(data()));
    EXPECT_NE(data().isyeri().fieldByName("E_ARSIV_SIRANO").asFloat(), 77);
}

} // namespace
} // namespace kvtest
