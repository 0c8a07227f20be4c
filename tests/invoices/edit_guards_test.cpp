// The guards of invoices and their lines: each operation's right, the saved invoice opened in the
// buffers instead of being edited in place, and the checks of the header buffer before its save.

#include "documents/document_session.h"
#include "documents/edit_guards.h"
#include "invoices/invoice_document.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/rule_context.h"
#include "db/errors.h"
#include "db/query.h"
#include "invoice_fixture.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "invoices/screen_hooks.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

// Stands in for a screen: it keeps what the hooks are told in call order, so a test can check
// afterwards which field was focused and when editing started and stopped. It receives calls while
// a ScreenHooksScope holds it.
class FocusRecorder : public invoices::InvoiceScreenHooks {
public:
    void focusHeaderField(const QString& field) override { focused << field; }
    void editingChanged(bool editing) override { editingStates << editing; }
    QStringList focused;
    QList<bool> editingStates;
};

// Shared ground of the guard tests: one recorder and one editor over the fixture's data. The
// editor is built from data(), which belongs to the base class and so exists before the members
// are initialised.
class EditGuards : public InvoiceTest {
protected:
    EditGuards() : editor(data()) { }

    // The invoice counts as open when the fatura_S source points at the header buffer itself. The
    // pointers are compared, so any other data set behind the source, the saved table included,
    // gives false.
    bool showsBuffers() { return data().source("fatura_S").dataSet() == &data().f_tmp(); }
    // Queues the refusal box that the next operation has to raise, so it must be called before
    // that operation. The text goes through fromUtf8 because the literals hold Turkish letters.
    void refused(const char* text)
    {
        boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = QString::fromUtf8(text)});
    }

    FocusRecorder screen;
    invoices::InvoiceEditor editor;
};

// Each case denies some rights, asks for one operation and then checks whether the invoice moved
// into the buffers. The second half repeats the refusals on an invoice that is already open there.
TEST_F(EditGuards, EveryOperationTestsItsRight)
{
    // The scope lives to the end of the test, so the recorder hears the openings and closings of
    // all the cases; the list checked after the loop depends on that.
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
    // Builds the operation without running it. The inner lambda copies change, since the parameter
    // is gone by the time the case runs; the rest is captured by reference and outlives the loop.
    const auto lineChange = [&](documents::LineChange change) {
        return [&, change] { documents::lineChangeAsked(invoices::invoiceDocument(), data(), change); };
    };
    using documents::LineChange;
    // A right not listed as denied is granted. Five cases expect a refusal and six expect the
    // invoice to open, which the count of editing states below relies on.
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
         lineChange(LineChange::Edit)},
        // The line's right alone opens the invoice: the program holds its permit of the header's
        // write for the hand-off.
        {"a saved line with the line right only", {"F_D", "F_E"}, nullptr, lineChange(LineChange::Edit)},
        {"a new saved line with the line right only", {"F_D", "F_E"}, nullptr, lineChange(LineChange::Insert)},
        {"a new saved line without the line right",
         {"FH_E"},
         "Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.",
         lineChange(LineChange::Insert)},
        {"deleting a saved line with the line right only", {"F_D", "F_S"}, nullptr, lineChange(LineChange::Delete)},
        {"a saved line with both rights", {}, nullptr, lineChange(LineChange::Edit)},
        {"a new line on a saved invoice", {}, nullptr, lineChange(LineChange::Insert)},
        {"deleting a saved line without the right",
         {"FH_S"},
         "Fatura Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.",
         lineChange(LineChange::Delete)},
        {"deleting a saved line", {}, nullptr, lineChange(LineChange::Delete)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rights answer from this case's denied list until the iteration ends, so they also
        // apply to the cancel below.
        core::RightsScope rights([&](const QString& right) { return !c.denied.contains(right); });
        if (c.refusal) {
            refused(c.refusal);
            // A refused request does not return: after its message it leaves by db::Abort, so a
            // caller cannot carry on with the change.
            EXPECT_THROW(c.operation(), db::Abort);
        } else {
            EXPECT_NO_THROW(c.operation());
        }
        EXPECT_FALSE(data().fatura().isEditing()) << "the saved tables are never edited in place";
        EXPECT_FALSE(lines.isEditing());
        EXPECT_EQ(showsBuffers(), c.refusal == nullptr);
        if (showsBuffers()) {
            // Still one line, whether an edit, an insert or a delete was asked for: opening copies
            // the saved line and leaves the change itself to be made in the buffers.
            EXPECT_EQ(data().fh_tmp().recordCount(), 1);
            ASSERT_TRUE(editor.cancel());
        }
        // The operations work on the current invoice, so the saved table is put back on it before
        // the next case.
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    }
    // Six cases open the invoice and are cancelled, each adding true and then false, which makes
    // twelve entries. A refused case must add nothing, or the list would be longer.
    EXPECT_EQ(screen.editingStates,
              (QList<bool>{true, false, true, false, true, false, true, false, true, false, true, false}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 1);

    // Inside the buffers: the line rights and the delete right of the invoice.
    ASSERT_TRUE(editor.editCurrent());
    {
        // Inside the buffers the rights tested carry the ending _tampon. Denying just this name
        // shows that the buffer right is the one asked for, and here the refusal comes back as
        // false instead of an exception.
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
        // The same pattern for deleting the whole invoice: the refusal must leave it open with its
        // line, as the checks after this block confirm.
        core::RightsScope rights([](const QString& right) { return right != "F_S_tampon"; });
        refused("Fatura Silme İşlemi İçin Yetkilendirilmemişsiniz.");
        EXPECT_FALSE(editor.remove());
    }
    EXPECT_TRUE(showsBuffers());
    EXPECT_EQ(data().fh_tmp().recordCount(), 1);
    ASSERT_TRUE(editor.cancel());
}

// A change of a saved line asked for opens the invoice on that line, whichever line it is; a write
// of a saved line that comes neither through that call nor from the engine is refused and opens
// nothing, but for a transfer, which writes the lines as they are.
TEST_F(EditGuards, ASavedLineChangesThroughTheSessionOnlyOnItsLine)
{
    invoices::ScreenHooksScope open(invoices::Side::Sales, screen);
    const double vida = addCard("Vida");
    // All three lines use the same stock, so the stock number cannot tell them apart; the
    // differing CINSI values let the loop find each one.
    const double fatno = saveInvoice({.lines = {{.stokno = vida, .price = 10, .cinsi = "Vida"},
                                                {.stokno = vida, .price = 20, .cinsi = "Somun"},
                                                {.stokno = vida, .price = 30, .cinsi = "Pul"}}});
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    db::Table& lines = data().f_hrkt();
    using documents::LineChange;
    // Three lines by three kinds of change make nine openings, covering the first, middle and last
    // line, so an open that always landed on the first line would fail.
    for (const char* name : {"Vida", "Somun", "Pul"})
        for (LineChange change : {LineChange::Edit, LineChange::Insert, LineChange::Delete}) {
            SCOPED_TRACE(QStringLiteral("%1, change %2").arg(QLatin1String(name)).arg(int(change)).toStdString());
            ASSERT_TRUE(lines.locate("CINSI", {QString::fromLatin1(name)}));
            // The key is read while the saved table stands on the line, to be compared with the
            // buffer's current line once the invoice is open.
            const double fhno = lines.fieldByName("AUTO_FHNO").asFloat();
            EXPECT_EQ(documents::lineChangeAsked(invoices::invoiceDocument(), data(), change),
                      documents::OpenAnswer::Opened);
            ASSERT_TRUE(showsBuffers());
            EXPECT_EQ(data().fh_tmp().recordCount(), 3) << "nothing of the change is made by the open";
            EXPECT_EQ(data().fh_tmp().fieldByName("AUTO_FHNO").asFloat(), fhno) << "on the same line";
            // Cancelling drops the buffers, so the next round starts again from the three saved
            // lines.
            ASSERT_TRUE(editor.cancel());
            ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
        }

    struct Write {
        const char* name;
        std::function<void()> write;
    };
    // These call the table directly and bypass lineChangeAsked, which is what makes them writes in
    // place.
    const Write writes[] = {
        {"an edit", [&] { lines.edit(); }},
        {"an insert", [&] { lines.insert(); }},
        {"an append", [&] { lines.append(); }},
        {"a delete", [&] { lines.remove(); }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        try {
            w.write();
            // Reached only if the write returned normally. The expected way out is a db::Error
            // whose message starts with the table's name.
            ADD_FAILURE() << "the write went on in place";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().startsWith("f_hrkt: ")) << e.message().toStdString();
        }
        EXPECT_FALSE(lines.isEditing());
        EXPECT_FALSE(showsBuffers()) << "a write in place opens nothing";
        EXPECT_FALSE(data().fatura().isEditing());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 3);

    // A transfer writes the saved lines as they are.
    const platform::ScopedValue transfer(core::ruleContext().branchTransfer, true);
    // With the transfer flag set, the same call that was refused above puts the saved line into
    // edit, and the buffers stay out of use. The flag falls back at the end of the test.
    lines.edit();
    EXPECT_TRUE(lines.isEditing());
    lines.cancel();
    EXPECT_FALSE(showsBuffers());
}

// Users as their rights rows hold them (each right and its buffer twin loaded from one field): a
// user with the line edit right and without the invoice edit right changes a saved line's price
// and saves it; without the line edit right nothing opens.
TEST_F(EditGuards, ASavedLineIsChangedWithTheLineRightAlone)
{
    invoices::ScreenHooksScope open(invoices::Side::Sales, screen);
    const double vida = addCard("Vida");
    const double fatno = saveInvoice({.lines = {{.stokno = vida, .price = 10, .cinsi = "Vida"}}});
    // The order matters, because the users work on the same line one after another: the price goes
    // from 10 to 12, then to 14, and the last user, being refused, must find and leave 14.
    const struct {
        const char* user;
        QStringList lacks; // fields of the user's rights row that are off
        double price;      // the line's price after the change and the save
    } users[] = {
        {"line edit right, no invoice rights", {"F_D", "F_E"}, 12},
        {"both rights", {}, 14},
        {"no line edit right", {"FH_D"}, 14},
    };
    for (const auto& u : users) {
        SCOPED_TRACE(u.user);
        // A right is looked up in the rights table and denied by its field, so lacking F_D takes
        // away every right loaded from that field. A right the table does not know is granted.
        core::RightsScope rights([&](const QString& right) {
            const core::RightDef* def = core::findRight(right);
            return !def || !u.lacks.contains(QLatin1String(def->field));
        });
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
        if (u.lacks.contains("FH_D")) {
            refused("Fatura Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.");
            EXPECT_THROW(documents::lineChangeAsked(invoices::invoiceDocument(), data(), documents::LineChange::Edit),
                         db::Abort);
            EXPECT_FALSE(showsBuffers());
        } else {
            ASSERT_EQ(documents::lineChangeAsked(invoices::invoiceDocument(), data(), documents::LineChange::Edit),
                      documents::OpenAnswer::Opened);
            // The new price is posted to the buffer line first; the save then carries it to
            // f_hrkt, where the query at the end of the round reads it.
            db::Table& line = data().fh_tmp();
            line.edit();
            line.fieldByName("KPB_FIYATI").setAsFloat(u.price);
            line.post();
            EXPECT_TRUE(editor.save());
            EXPECT_FALSE(showsBuffers());
        }
        EXPECT_EQ(count("SELECT KPB_FIYATI FROM f_hrkt WHERE FATNO = ?", {fatno}), u.price);
    }
}

// No screen scope is opened here, so startNew must return false, leave the saved table shown and
// set no open mode.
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
        // An empty QVariant blanks the date or the time, while the third case puts in a kind of
        // transaction that is not accepted.
        const Case cases[] = {
            {"FAT_TAR", QVariant(), "Fatura Tarihini Girmediniz"},
            {"FAT_SAAT", QVariant(), "Fatura Saatini Girmediniz"},
            {"ISL_TUR", "fatura", "Faturanın İşlem Türünü Değiştiriniz."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            // The good value is kept and put back at the end of the round, so each save meets one
            // fault and the message belongs to that field.
            const QVariant before = header.fieldByName(c.field).value();
            header.fieldByName(c.field).setValue(c.value);
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = "", .text = QString::fromUtf8(c.message), .icon = ui::Icon::Warning});
            EXPECT_FALSE(editor.save());
            EXPECT_TRUE(showsBuffers());
            // The latest focus request must name the faulty field. With nothing recorded,
            // value(-1) yields an empty string, so the check fails instead of reading outside the
            // list.
            EXPECT_EQ(screen.focused.value(screen.focused.size() - 1), c.field);
            header.fieldByName(c.field).setValue(before);
        }
        // An empty kind of transaction is not refused like the wrong one above: the save goes
        // through and the stored invoice reads "Nakit".
        header.fieldByName("ISL_TUR").clear();
        ASSERT_TRUE(editor.save());
        EXPECT_EQ(data().fatura().fieldByName("ISL_TUR").asString(), "Nakit");
    }

    // A currency the currency table lacks is refused also without a screen.
    {
        // The screen is needed for startNew alone. It is gone when this block ends, while the new
        // invoice stays open in the buffers for the two saves below.
        kvtest::InvoiceScreenShown sales{invoices::Side::Sales};
        ASSERT_TRUE(editor.startNew());
    }
    data().f_tmp().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
    data().f_tmp().fieldByName("DVZ_SMG").setAsString("XYZ");
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Belirttiğiniz Döviz Simgesi Döviz Kayıtlarınızda Mevcut Değil."});
    EXPECT_FALSE(editor.save());
    // With foreign currency still switched on, a missing symbol is refused as well, with a message
    // of its own.
    data().f_tmp().fieldByName("DVZ_SMG").clear();
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Kullanılan Döviz Birimini Belirtmediniz."});
    EXPECT_FALSE(editor.save());
    // The one invoice is the one saved in the first half; neither refused save may have written a
    // second.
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
    // The plan row was inserted by a separate query, so the table is read again to take it in
    // before the invoice is opened.
    data().taksit().refresh();
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    ASSERT_TRUE(editor.editCurrent());
    data().f_tmp().fieldByName("HESAP").setAsString("Açık");
    const ui::Expect question{.title = "UYARI", .icon = ui::Icon::Warning, .buttons = ui::Buttons::YesNoCancel};
    // Answering No stops the save as a whole: the invoice stays open with its changed HESAP and
    // the plan row remains.
    boxes->expectMessage(ui::Answer::No, question);
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(showsBuffers());
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit"), 1);
    // The same save is tried again from the buffers left open. Yes lets it through, which removes
    // the plan and stores the new HESAP.
    boxes->expectMessage(ui::Answer::Yes, question);
    EXPECT_TRUE(editor.save());
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fatura WHERE HESAP = 'Açık'"), 1);
}

} // namespace
} // namespace kvtest
