// The guards of invoices and their lines: each operation's right, the saved invoice opened in the
// buffers instead of being edited in place, and the checks of the header buffer before its save.

#include "documents/document_session.h"
#include "documents/edit_guards.h"
#include "invoices/invoice_document.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "db/query.h"
#include "invoice_fixture.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "invoices/screen_hooks.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

class FocusRecorder : public invoices::InvoiceScreenHooks {
public:
    void focusHeaderField(const QString& field) override { focused << field; }
    void editingChanged(bool editing) override { editingStates << editing; }
    QStringList focused;
    QList<bool> editingStates;
};

class EditGuards : public InvoiceTest {
protected:
    EditGuards() : editor(data()) { }

    bool showsBuffers() { return data().source("fatura_S").dataSet() == &data().f_tmp(); }
    void refused(const char* text)
    {
        boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = QString::fromUtf8(text)});
    }

    FocusRecorder screen;
    invoices::InvoiceEditor editor;
};

TEST_F(EditGuards, EveryOperationTestsItsRight)
{
    invoices::ScreenHooksScope open(invoices::Side::Sales, screen);
    const double vida = addCard("Vida");
    const double fatno = saveInvoice({.lines = {{.stokno = vida, .price = 10, .cinsi = "Vida"}}});
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    struct Case {
        const char* name;
        QStringList denied;
        const char* refusal; // nullptr: the operation opens the invoice in the buffers
        std::function<void()> operation;
    };
    auto& lines = data().f_hrkt();
    const Case cases[] = {
        {"a new invoice",
         {"F_E"},
         "Fatura Ekleme İşlemi İçin Yetkilendirilmemişsiniz.",
         [&] { documents::openAsked(invoices::invoiceDocument(), data(), documents::DocumentMode::New); }},
        {"editing the invoice",
         {"F_D"},
         "Fatura Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.",
         [&] { documents::openAsked(invoices::invoiceDocument(), data(), documents::DocumentMode::Edit); }},
        {"a saved line without the line right",
         {"FH_D"},
         "Fatura Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.",
         [&] { lines.edit(); }},
        {"a saved line with the line right only",
         {"F_D"},
         "Fatura Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.",
         [&] { lines.edit(); }},
        {"a new saved line", {"F_D"}, "Fatura Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", [&] { lines.insert(); }},
        {"a saved line with both rights", {}, nullptr, [&] { lines.edit(); }},
        {"a new line on a saved invoice", {}, nullptr, [&] { lines.append(); }},
        {"deleting a saved line without the right",
         {"FH_S"},
         "Fatura Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.",
         [&] { lines.remove(); }},
        {"deleting a saved line", {}, nullptr, [&] { lines.remove(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::RightsScope rights([&](const QString& right) { return !c.denied.contains(right); });
        if (c.refusal)
            refused(c.refusal);
        EXPECT_THROW(c.operation(), db::Abort) << "the saved tables are never edited in place";
        EXPECT_FALSE(data().fatura().isEditing());
        EXPECT_FALSE(lines.isEditing());
        EXPECT_EQ(showsBuffers(), c.refusal == nullptr);
        if (showsBuffers()) {
            EXPECT_EQ(data().fh_tmp().recordCount(), 1);
            ASSERT_TRUE(editor.cancel());
        }
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    }
    EXPECT_EQ(screen.editingStates, (QList<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 1);

    // Inside the buffers: the line rights and the delete right of the invoice.
    ASSERT_TRUE(editor.editCurrent());
    {
        core::RightsScope rights([](const QString& right) { return right != "FH_E_tampon"; });
        refused("Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.");
        EXPECT_FALSE(editor.addLine());
    }
    {
        core::RightsScope rights([](const QString& right) { return right != "FH_S_tampon"; });
        refused("Fatura Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.");
        EXPECT_FALSE(editor.deleteLine());
    }
    {
        core::RightsScope rights([](const QString& right) { return right != "F_S_tampon"; });
        refused("Fatura Silme İşlemi İçin Yetkilendirilmemişsiniz.");
        EXPECT_FALSE(editor.remove());
    }
    EXPECT_TRUE(showsBuffers());
    EXPECT_EQ(data().fh_tmp().recordCount(), 1);
    ASSERT_TRUE(editor.cancel());
}

TEST_F(EditGuards, ANewInvoiceNeedsAnOpenScreen)
{
    EXPECT_FALSE(editor.startNew());
    EXPECT_FALSE(showsBuffers());
    EXPECT_EQ(documents::openMode(invoices::invoiceDocument()), documents::DocumentMode::None);
}

TEST_F(EditGuards, TheHeaderIsCheckedBeforeItIsSaved)
{
    {
        invoices::ScreenHooksScope open(invoices::Side::Sales, screen);
        ASSERT_TRUE(editor.startNew());
        db::Table& header = data().f_tmp();
        struct Case {
            const char* field;
            QVariant value;
            const char* message;
        };
        const Case cases[] = {
            {"FAT_TAR", QVariant(), "Fatura Tarihini Girmediniz"},
            {"FAT_SAAT", QVariant(), "Fatura Saatini Girmediniz"},
            {"ISL_TUR", "fatura", "Faturanın İşlem Türünü Değiştiriniz."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            const QVariant before = header.fieldByName(c.field).value();
            header.fieldByName(c.field).setValue(c.value);
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = "", .text = QString::fromUtf8(c.message), .icon = ui::Icon::Warning});
            EXPECT_FALSE(editor.save());
            EXPECT_TRUE(showsBuffers());
            EXPECT_EQ(screen.focused.value(screen.focused.size() - 1), c.field);
            header.fieldByName(c.field).setValue(before);
        }
        header.fieldByName("ISL_TUR").clear();
        ASSERT_TRUE(editor.save());
        EXPECT_EQ(data().fatura().fieldByName("ISL_TUR").asString(), "Nakit");
    }

    // A currency the currency table lacks is refused also without a screen.
    {
        kvtest::InvoiceScreenShown sales{invoices::Side::Sales};
        ASSERT_TRUE(editor.startNew());
    }
    data().f_tmp().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
    data().f_tmp().fieldByName("DVZ_SMG").setAsString("XYZ");
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Belirttiğiniz Döviz Simgesi Döviz Kayıtlarınızda Mevcut Değil."});
    EXPECT_FALSE(editor.save());
    data().f_tmp().fieldByName("DVZ_SMG").clear();
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Kullanılan Döviz Birimini Belirtmediniz."});
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 1);
    ASSERT_TRUE(editor.cancel());
}

TEST_F(EditGuards, LeavingInstalmentsAsksBeforeThePlanIsDropped)
{
    kvtest::InvoiceScreenShown sales{invoices::Side::Sales};
    const double fatno = saveInvoice({.hesap = "Taksit", .l3 = false});
    db::Query plan(database(), "INSERT INTO taksit (FATURAYSA_AUTOFATNO) VALUES (?)");
    plan.addBindValue(fatno);
    plan.exec();
    data().taksit().refresh();
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    ASSERT_TRUE(editor.editCurrent());
    data().f_tmp().fieldByName("HESAP").setAsString("Açık");
    const ui::Expect question{.title = "UYARI", .icon = ui::Icon::Warning, .buttons = ui::Buttons::YesNoCancel};
    boxes->expectMessage(ui::Answer::No, question);
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(showsBuffers());
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit"), 1);
    boxes->expectMessage(ui::Answer::Yes, question);
    EXPECT_TRUE(editor.save());
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fatura WHERE HESAP = 'Açık'"), 1);
}

} // namespace
} // namespace kvtest
