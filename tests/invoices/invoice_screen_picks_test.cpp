// The stock pick of the invoice screens through the program's own finder and variant picker, as
// the menu opens them: the finder knows which invoice it serves (return box, serial entry), the
// variant chosen in the picker reaches the saved line, a return line is marked and priced from
// the other side and leaves nothing for a later pick, serial entry keeps offering the finder until it is cancelled, and a scanned
// barcode's weighed quantity and variant belong to the line it made. The account finder, opened
// from the invoice screen and from the menu, finds by the criterion it opens with.
// The screens are made active as a window manager would, so that their keys reach them.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <tuple>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/c_bul_U.h"
#include "accounts/forms/c_kart_U.h"
#include "core/forms/Menu_U.h"
#include "core/rights/rights.h"
#include "core/settings/program_options.h"
#include "core/settings/state_words_global.h"
#include "core/startup/startup_services.h"
#include "db/query.h"
#include "db/table.h"
#include "documents/document_session.h"
#include "invoice_fixture.h"
#include "invoices/account_into_invoice.h"
#include "invoices/buffer_rules.h"
#include "invoices/forms/F_als_U.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/forms/invoices_screens.h"
#include "invoices/invoice_document.h"
#include "invoices/invoice_flags.h"
#include "stock/forms/StokDetay_U.h"
#include "stock/forms/s_bul_U.h"
#include "stock/forms/stock_screens.h"
#include "stock/stock_state.h"
#include "ui/db_grid.h"
#include "ui/db_radio_group.h"

namespace kvtest {
namespace {

// Runs `act` on the next modal screen of type T once it is the active modal one. The modal screen
// active when this is called (a finder that offers the next finder as it closes) is not the next
// one, however long it stays. Waits up to half a minute of a loaded machine; then the test fails
// and the modal screen left is closed, so that a lost screen ends the test instead of hanging it.
template <class T> void lookForModal(std::function<void(T&)> act, QPointer<QWidget> before, QElapsedTimer waited)
{
    QTimer::singleShot(5, [act = std::move(act), before, waited]() mutable {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible() && w != before) {
            act(*w);
            return;
        }
        if (waited.elapsed() > 30000) {
            ADD_FAILURE() << "no new modal screen of the awaited kind";
            if (QWidget* left = QApplication::activeModalWidget())
                left->close();
            return;
        }
        lookForModal<T>(std::move(act), before, waited);
    });
}

template <class T> void onModal(std::function<void(T&)> act)
{
    QElapsedTimer waited;
    waited.start();
    lookForModal<T>(std::move(act), QApplication::activeModalWidget(), waited);
}

class InvoicePicks : public InvoiceTest {
protected:
    InvoicePicks() : menu(services)
    {
        previousPickers_ = invoices::setInvoicePickers({});
        stock::installStockScreens(menu);
        invoices::installInvoiceScreens(menu);
        firm = addAccount("Ali Bakkal");
        Card shirt{"Gömlek"};
        shirt.kpbAlis = 60;
        shirt.sales[0] = 100;
        shirt.sKdv = 0;
        shirt.aKdv = 0;
        gomlek = addCard(shirt);
        Card pin{"Toplu İğne"};
        pin.kpbAlis = 1;
        pin.sales[0] = 2;
        pin.sKdv = 0;
        pin.aKdv = 0;
        igne = addCard(pin);
        data().stok_2().refresh();
    }
    ~InvoicePicks() override { invoices::setInvoicePickers(previousPickers_); }

    void variantRow(double stockNo, const char* colour, const char* size)
    {
        db::Query q(database(),
                    "INSERT INTO sh_bky (STOKNO, RENK, BEDENNO, KALAN_MIKTAR, BIRIMI) VALUES (?, ?, ?, 5, "
                    "'Adet')");
        q.addBindValue(stockNo);
        q.addBindValue(QString::fromUtf8(colour));
        q.addBindValue(QString::fromUtf8(size));
        q.exec();
        // The colour and the size are known names, as the stock's own variants are.
        for (const auto& [column, name] : {std::pair{"ALPHA2", colour}, std::pair{"ALPHA1", size}}) {
            db::Query known(database(),
                            QStringLiteral("INSERT INTO c_grup (%1) VALUES (?)").arg(QLatin1String(column)));
            known.addBindValue(QString::fromUtf8(name));
            known.exec();
        }
    }

    // The invoice on the screen gets the firm (the account pick is not what these tests drive).
    void giveFirm()
    {
        invoices::editHeaderBuffer(data());
        data().f_tmp().fieldByName("CARINO").setAsFloat(firm);
        data().f_tmp().fieldByName("TICUNV").setAsString("Ali Bakkal");
    }

    // The finder chooses `card` by its name typed into the search edit and Enter, with the return
    // box set as given.
    static void chooseInFinder(Ts_bul_F& finder, const QString& name, bool returnLine)
    {
        showActive(finder);
        finder.returnBox()->setChecked(returnLine);
        finder.searchEdit()->clear(); // a finder offered again keeps the last search
        type(finder.searchEdit(), name);
        press(finder, Qt::Key_Return);
    }

    // The shirt has two variants; a sales invoice is saved through the screen with one shirt line,
    // its variant (Mavi, 40) chosen in the picker that the pick offers.
    void saveShirtInBlue()
    {
        variantRow(gomlek, "Kırmızı", "38");
        variantRow(gomlek, "Mavi", "40");
        core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
        onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
            showActive(screen);
            giveFirm();
            onModal<Ts_bul_F>([&](Ts_bul_F& finder) {
                onModal<TStokDetay_F>([&](TStokDetay_F& picker) {
                    ASSERT_TRUE(data().sh_bky().locate("RENK;BEDENNO", {"Mavi", "40"}));
                    picker.tamam();
                });
                chooseInFinder(finder, "Gömlek", false);
            });
            press(screen, Qt::Key_F5);
            showActive(screen);
            press(screen, Qt::Key_F2);
            screen.close();
        });
        menu.runItem("SatFaturas1");
    }

    double savedLine(const char* field, double stokno)
    {
        return scalar(QStringLiteral("SELECT %1 FROM f_hrkt WHERE STOKNO = ?").arg(QLatin1String(field)), {stokno});
    }
    QString savedText(const char* field, double stokno)
    {
        db::Query q(database(), QStringLiteral("SELECT %1 FROM f_hrkt WHERE STOKNO = ?").arg(QLatin1String(field)));
        q.addBindValue(stokno);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }

    core::StartupServices services;
    Tmenu_F menu;
    double firm = 0, gomlek = 0, igne = 0;

private:
    invoices::InvoicePickers previousPickers_;
};

// "Miktar Alt Gruplarını Otomatik Görüntüle": the picker opens after the finder, and the colour and
// size chosen there are the saved line's.
TEST_F(InvoicePicks, TheVariantChosenAfterTheFinderReachesTheSavedLine)
{
    variantRow(gomlek, "Kırmızı", "38");
    variantRow(gomlek, "Mavi", "40");
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
    bool finderKnewTheInvoice = false;
    bool pickerOpened = false;

    onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
        showActive(screen);
        giveFirm();
        onModal<Ts_bul_F>([&](Ts_bul_F& finder) {
            finderKnewTheInvoice = finder.returnBox()->isVisible() && finder.serialPanel()->isVisible()
                && finder.returnBox()->text() == "Alış İadesi Yap";
            onModal<TStokDetay_F>([&](TStokDetay_F& picker) {
                pickerOpened = true;
                ASSERT_TRUE(data().sh_bky().locate("RENK;BEDENNO", {"Mavi", "40"}));
                picker.tamam();
            });
            chooseInFinder(finder, "Gömlek", false);
        });
        press(screen, Qt::Key_F5);
        showActive(screen); // the screen is active again after the finder or picker closed
        press(screen, Qt::Key_F2);
        EXPECT_FALSE(screen.editor().isEditing());
        screen.close();
    });
    menu.runItem("SatFaturas1");

    EXPECT_TRUE(finderKnewTheInvoice);
    EXPECT_TRUE(pickerOpened);
    EXPECT_EQ(savedText("RENK", gomlek), "Mavi");
    EXPECT_EQ(savedText("BEDENNO", gomlek), "40");
    EXPECT_EQ(savedLine("KPB_FIYATI", gomlek), 100);
    EXPECT_EQ(savedLine("LOGICAL1", gomlek), 0);
}

// F8 ("Stok Miktar Grupları") on a line of a saved invoice opens the picker, and the variant chosen
// there is the stored line's after F2.
TEST_F(InvoicePicks, F8OnASavedLineChangesItsVariant)
{
    saveShirtInBlue();
    ASSERT_EQ(savedText("RENK", gomlek), "Mavi");

    // The screen opens on the saved invoice, not on a new one.
    noAutomaticNewInvoice(data());
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
    onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
        showActive(screen);
        onModal<TStokDetay_F>([&](TStokDetay_F& picker) {
            ASSERT_TRUE(data().sh_bky().locate("RENK;BEDENNO", {"Kırmızı", "38"}));
            picker.tamam();
        });
        press(screen, Qt::Key_F8);
        showActive(screen); // the screen is active again after the finder or picker closed
        press(screen, Qt::Key_F2);
        EXPECT_FALSE(screen.editor().isEditing());
        screen.close();
    });
    menu.runItem("SatFaturas1");
    EXPECT_EQ(savedText("RENK", gomlek), "Kırmızı");
    EXPECT_EQ(savedText("BEDENNO", gomlek), "38");
}

// A variant chosen in the picker reached from elsewhere (the stock card the screen opens) while the
// screen shows a saved invoice goes into its current line: the invoice opens on that line, as for
// a key typed there, and the saved line changes only when the invoice is saved.
TEST_F(InvoicePicks, AVariantChosenForASavedInvoiceOpensItOnTheLine)
{
    saveShirtInBlue();
    ASSERT_EQ(savedText("RENK", gomlek), "Mavi");

    noAutomaticNewInvoice(data());
    bool openedOnTheLine = false;
    onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
        showActive(screen);
        ASSERT_FALSE(screen.editor().isEditing());
        ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {gomlek}));
        onModal<TStokDetay_F>([&](TStokDetay_F& picker) {
            ASSERT_TRUE(data().sh_bky().locate("RENK;BEDENNO", {"Kırmızı", "38"}));
            picker.tamam();
        });
        stock::runVariantPicker(&screen);
        openedOnTheLine = screen.editor().isEditing() && data().fh_tmp().fieldByName("STOKNO").asFloat() == gomlek
            && data().fh_tmp().fieldByName("RENK").asString() == "Kırmızı";
        EXPECT_EQ(savedText("RENK", gomlek), "Mavi");
        showActive(screen);
        press(screen, Qt::Key_F2);
        EXPECT_FALSE(screen.editor().isEditing());
        screen.close();
    });
    menu.runItem("SatFaturas1");
    EXPECT_TRUE(openedOnTheLine);
    EXPECT_EQ(savedText("RENK", gomlek), "Kırmızı");
    EXPECT_EQ(savedText("BEDENNO", gomlek), "38");
}

// A line picked with the finder's return box is marked as a return and priced from the other
// side: a sales return at the purchase price, a purchase return at the sales price. The return
// commands of the menu open the finder with the box ticked.
TEST_F(InvoicePicks, AReturnLineIsMarkedAndPricedFromTheOtherSide)
{
    struct Case {
        const char* what;
        const char* menuItem;
        bool sales;
        bool tick;
        bool boxPreset; // the finder opens with its return box ticked
        bool returnLine;
        double price;
    };
    const Case cases[] = {
        {"sale", "SatFaturas1", true, false, false, false, 100},
        {"sale, return box", "SatFaturas1", true, true, false, true, 60},
        {"purchase, return box", "AlFaturas1", false, true, false, true, 100},
        {"return command of the sales side", "TedarikcidenAlinmisUrununGeriVerilmesi", true, true, true, true, 60},
        {"return command of the purchase side", "SatisiYapilmiurununGeriAlinmasi", false, true, true, true, 100},
        // The return commands leave nothing behind: the menu's sales screen is not a return.
        {"sale after the returns", "SatFaturas1", true, false, false, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"fatura", "f_hrkt"}) {
            db::Query wipe(database(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            wipe.exec();
        }
        data().fatura().refresh();
        bool preset = !c.boxPreset;
        auto drive = [&](invoices::InvoiceScreen& screen) {
            showActive(screen);
            giveFirm();
            onModal<Ts_bul_F>([&](Ts_bul_F& finder) {
                preset = finder.returnBox()->isChecked();
                chooseInFinder(finder, "Gömlek", c.tick);
            });
            press(screen, Qt::Key_F5);
            EXPECT_EQ(screen.earlierLinesShown(), c.returnLine) << "a return line shows its earlier lines";
            // The earlier lines panel of a return line has taken the lines' place: F2 saves.
            showActive(screen); // the screen is active again after the finder or picker closed
            press(screen, Qt::Key_F2);
            EXPECT_FALSE(screen.editor().isEditing());
            // The saved invoice's state word decides the title, as while it was typed.
            const bool returnState =
                data().fatura().fieldByName("HESAP").asString() == core::hesap_kelimeleri().word(7);
            EXPECT_EQ(returnState, c.boxPreset);
            EXPECT_EQ(screen.titleLabel()->text().contains(QStringLiteral("İadesi")), returnState);
            screen.close();
        };
        if (c.sales)
            onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& s) { drive(s); });
        else
            onModal<invoices::TF_als_F>([&](invoices::TF_als_F& s) { drive(s); });
        menu.runItem(QString::fromLatin1(c.menuItem));
        EXPECT_EQ(preset, c.boxPreset);
        EXPECT_EQ(savedLine("LOGICAL1", gomlek), c.returnLine ? 1 : 0);
        EXPECT_EQ(savedLine("KPB_FIYATI", gomlek), c.price);
    }
}

// A return line picked on a saved invoice (the pick opens it in the buffers and ends there) shows no
// earlier lines, and leaves nothing for the next pick: a finder closed without a choice afterwards
// shows none either.
TEST_F(InvoicePicks, AReturnLineOnASavedInvoiceLeavesNoEarlierLinesForTheNextPick)
{
    std::vector<bool> shownAfter;
    onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
        showActive(screen);
        giveFirm();
        onModal<Ts_bul_F>([&](Ts_bul_F& finder) { chooseInFinder(finder, "Gömlek", false); });
        press(screen, Qt::Key_F5);
        showActive(screen);
        press(screen, Qt::Key_F2);
        ASSERT_FALSE(screen.editor().isEditing());

        onModal<Ts_bul_F>([&](Ts_bul_F& finder) { chooseInFinder(finder, "Toplu", true); });
        press(screen, Qt::Key_F5);
        EXPECT_TRUE(screen.editor().isEditing());
        shownAfter.push_back(screen.earlierLinesShown());
        showActive(screen);
        onModal<Ts_bul_F>([&](Ts_bul_F& finder) {
            showActive(finder);
            press(finder, Qt::Key_Escape);
        });
        press(screen, Qt::Key_F5);
        shownAfter.push_back(screen.earlierLinesShown());
        showActive(screen);
        press(screen, Qt::Key_F2);
        EXPECT_FALSE(screen.editor().isEditing());
        screen.close();
    });
    menu.runItem("SatFaturas1");
    EXPECT_EQ(shownAfter, (std::vector<bool>{false, false}));
    EXPECT_EQ(savedLine("LOGICAL1", gomlek), 0);
    EXPECT_EQ(savedLine("LOGICAL1", igne), 1);
    EXPECT_EQ(savedLine("KPB_FIYATI", igne), 1) << "a return on the sales side is priced from the purchases";
}

// Whoever opens an invoice screen says what for, and the invoice the screen opens carries it: the
// menu's sales and purchase commands a normal invoice, its return commands a return, the openers
// that open a side's screen through its menu item (the transfer here) their own purpose.
TEST_F(InvoicePicks, TheInvoiceAScreenOpensIsForWhatItsOpenerAsked)
{
    using documents::Purpose;
    struct Case {
        const char* what;
        std::function<void()> open;
        bool sales;
        Purpose purpose;
    };
    const Case cases[] = {
        {"sales command", [this] { menu.runItem("SatFaturas1"); }, true, Purpose::Normal},
        {"purchase command", [this] { menu.runItem("AlFaturas1"); }, false, Purpose::Normal},
        {"sales-side return command", [this] { menu.runItem("TedarikcidenAlinmisUrununGeriVerilmesi"); }, true,
         Purpose::Return},
        {"purchase-side return command", [this] { menu.runItem("SatisiYapilmiurununGeriAlinmasi"); }, false,
         Purpose::Return},
        {"a transfer file's invoices",
         [this] { invoices::openInvoiceScreenFor(menu, invoices::Side::Sales, Purpose::Automatic); }, true,
         Purpose::Automatic},
        {"sales command again", [this] { menu.runItem("SatFaturas1"); }, true, Purpose::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Purpose> screenPurpose, opened;
        auto drive = [&](invoices::InvoiceScreen& screen) {
            showActive(screen);
            screenPurpose = screen.purpose();
            if (!screen.editor().isEditing())
                ASSERT_TRUE(screen.editor().startNew());
            const documents::DocumentSession* session = documents::session(invoices::invoiceDocument());
            ASSERT_NE(session, nullptr);
            EXPECT_EQ(session->sales(), c.sales);
            opened = session->request().purpose;
            ASSERT_TRUE(screen.editor().cancel());
            screen.close();
        };
        if (c.sales)
            onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& s) { drive(s); });
        else
            onModal<invoices::TF_als_F>([&](invoices::TF_als_F& s) { drive(s); });
        c.open();
        EXPECT_EQ(screenPurpose, c.purpose);
        EXPECT_EQ(opened, c.purpose);
        EXPECT_EQ(documents::session(invoices::invoiceDocument()), nullptr);
    }
}

// With "Seri İşlem Yapıyorum" on, F5 offers the finder again after each choice until it is
// cancelled; every choice is a line of the saved invoice.
TEST_F(InvoicePicks, SerialEntryOffersTheFinderUntilItIsCancelled)
{
    setCompany("LOGICAL5", true);
    int offered = 0;
    onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
        showActive(screen);
        giveFirm();
        onModal<Ts_bul_F>([&](Ts_bul_F& first) {
            ++offered;
            EXPECT_TRUE(first.serialPanel()->isVisible());
            onModal<Ts_bul_F>([&](Ts_bul_F& second) {
                ++offered;
                onModal<Ts_bul_F>([&](Ts_bul_F& third) {
                    ++offered;
                    press(third, Qt::Key_Escape);
                });
                chooseInFinder(second, "Toplu", false);
            });
            chooseInFinder(first, "Gömlek", false);
        });
        press(screen, Qt::Key_F5);
        showActive(screen); // the screen is active again after the finder or picker closed
        press(screen, Qt::Key_F2);
        EXPECT_FALSE(screen.editor().isEditing());
        screen.close();
    });
    menu.runItem("SatFaturas1");
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt"), 2);
    EXPECT_EQ(savedLine("KPB_FIYATI", gomlek), 100);
    EXPECT_EQ(savedLine("KPB_FIYATI", igne), 2);
    EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura"), 102);
}

// "Bul && Ekle" through the program's own scanner: a weighed barcode gives its line its quantity
// and a variant barcode its variant, instead of the picker. Both belong to the line the scan made:
// a variant barcode scanned on a saved invoice (the scan opens it and adds the line) gives its
// variant to no later line, so the next pick through the finder offers the picker for its stock.
TEST_F(InvoicePicks, AScannedBarcodesQuantityAndVariantAreForTheLineItMadeOnly)
{
    variantRow(gomlek, "Kırmızı", "38");
    variantRow(gomlek, "Mavi", "40");
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
    // Weighed barcodes begin with "28": the product in characters 3 to 7, the quantity in grams
    // in characters 8 to 12.
    const std::pair<const char*, QVariant> weighed[] = {{"LOGICAL8", true}, {"LOGICAL9", false}, {"ALPHA6", "28"},
                                                        {"NUMBER7", 3},     {"NUMBER8", 7},      {"NUMBER9", 8},
                                                        {"NUMBER10", 12},   {"NUMBER11", 1000}};
    for (const auto& [field, value] : weighed)
        setCompany(field, value);
    const double red = scalar("SELECT AUTO_SH_AYRINTINO FROM sh_bky WHERE STOKNO = ? AND RENK = ?",
                              {gomlek, QStringLiteral("Kırmızı")});
    // A weighed product's barcode, and a barcode of the red variant.
    const std::tuple<double, const char*, double> barcodes[] = {{igne, "2800001", -1}, {gomlek, "8690002", red}};
    for (const auto& [stokno, number, row] : barcodes) {
        db::Query barcode(database(),
                          "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, ?, ?)");
        barcode.addBindValue(stokno);
        barcode.addBindValue(QString::fromLatin1(number));
        barcode.addBindValue(row);
        barcode.exec();
    }
    data().s_barkod_2().refresh();
    const auto scan = [](invoices::TF_sts_F& screen, const QString& code) {
        type(screen.barcodeEdit(), code);
        QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    };
    const auto lines = [this](const char* colour) {
        return count("SELECT COUNT(*) FROM f_hrkt WHERE STOKNO = ? AND COALESCE(RENK, '') = ?",
                     {gomlek, QString::fromUtf8(colour)});
    };

    int pickers = 0;
    onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
        showActive(screen);
        ASSERT_TRUE(screen.editor().isEditing());
        giveFirm();
        scan(screen, "2800001012503");
        EXPECT_EQ(data().fh_tmp().fieldByName("STOKNO").asFloat(), igne);
        EXPECT_EQ(data().fh_tmp().fieldByName("MIKTAR").asFloat(), 1.25);
        scan(screen, "8690002");
        EXPECT_EQ(data().fh_tmp().fieldByName("STOKNO").asFloat(), gomlek);
        EXPECT_EQ(data().fh_tmp().fieldByName("MIKTAR").asFloat(), 1);
        showActive(screen);
        press(screen, Qt::Key_F2);
        EXPECT_FALSE(screen.editor().isEditing());
        screen.close();
    });
    menu.runItem("SatFaturas1");
    EXPECT_EQ(savedLine("MIKTAR", igne), 1.25);
    EXPECT_EQ(lines("Kırmızı"), 1);
    EXPECT_EQ(savedText("BEDENNO", gomlek), "38");

    noAutomaticNewInvoice(data());
    onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
        showActive(screen);
        ASSERT_FALSE(screen.editor().isEditing());
        scan(screen, "8690002");
        ASSERT_TRUE(screen.editor().isEditing());
        onModal<Ts_bul_F>([&](Ts_bul_F& finder) {
            onModal<TStokDetay_F>([&](TStokDetay_F& picker) {
                ++pickers;
                ASSERT_TRUE(data().sh_bky().locate("RENK;BEDENNO", {"Mavi", "40"}));
                picker.tamam();
            });
            chooseInFinder(finder, "Gömlek", false);
        });
        showActive(screen);
        press(screen, Qt::Key_F5);
        showActive(screen);
        press(screen, Qt::Key_F2);
        EXPECT_FALSE(screen.editor().isEditing());
        screen.close();
    });
    menu.runItem("SatFaturas1");
    EXPECT_EQ(pickers, 1) << "the finder's pick is offered the picker";
    EXPECT_EQ(lines("Kırmızı"), 1) << "the scanned variant is the first scan's line's only";
    EXPECT_EQ(lines("Mavi"), 1);
    EXPECT_EQ(lines(""), 1) << "the scan that opened the invoice";
}

// The grid's "..." on a line gives that line another stock, whether the invoice is being edited or
// shown as saved (it then opens in the buffers first, and the pick waits for it): the line stood
// on changes, the other line stays as it was.
TEST_F(InvoicePicks, TheGridsEllipsisGivesTheLineStoodOnAnotherStock)
{
    Card button{"Düğme"};
    button.sales[0] = 5;
    button.sKdv = 0;
    button.aKdv = 0;
    const double dugme = addCard(button);
    data().stok_2().refresh();
    noAutomaticNewInvoice(data());
    struct Case {
        const char* name;
        bool editing;
        bool firstLine;
    };
    const Case cases[] = {
        {"saved invoice, first line", false, true},
        {"saved invoice, last line", false, false},
        {"invoice being edited, first line", true, true},
        {"invoice being edited, last line", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double fatno =
            saveInvoice({.carino = firm,
                         .lines = {{.stokno = gomlek, .miktar = 1, .price = 100, .kdv = 0, .cinsi = "Gömlek"},
                                   {.stokno = igne, .miktar = 3, .price = 2, .kdv = 0, .cinsi = "Toplu İğne"}}});
        const double replaced = c.firstLine ? gomlek : igne;
        const double kept = c.firstLine ? igne : gomlek;
        const double line = scalar("SELECT AUTO_FHNO FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, replaced});
        bool picked = false;
        onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
            showActive(screen);
            if (c.editing)
                ASSERT_TRUE(screen.editor().editCurrent());
            ASSERT_TRUE(screen.editor().lines().locate("AUTO_FHNO", {line}));
            onModal<Ts_bul_F>([&](Ts_bul_F& finder) {
                picked = true;
                chooseInFinder(finder, "Düğme", false);
            });
            emit screen.grid()->ellipsisClicked(0);
            showActive(screen); // the screen is active again after the finder closed
            EXPECT_TRUE(screen.editor().isEditing());
            press(screen, Qt::Key_F2);
            EXPECT_FALSE(screen.editor().isEditing());
            screen.close();
        });
        menu.runItem("SatFaturas1", {.invoice = fatno});
        EXPECT_TRUE(picked);
        auto linesOf = [&](double stokno) {
            return count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, stokno});
        };
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);
        EXPECT_EQ(linesOf(dugme), 1);
        EXPECT_EQ(linesOf(replaced), 0);
        EXPECT_EQ(linesOf(kept), 1);
        EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, kept}), c.firstLine ? 3 : 1)
            << "the other line as it was";
    }
}

// The "..." on a line of a saved invoice that the user may not open is refused, and it asks for no
// replacement of a line afterwards: the next stock pick, with the right, adds a line.
TEST_F(InvoicePicks, ARefusedLineReplacementLeavesTheNextPickAddingALine)
{
    noAutomaticNewInvoice(data());
    const double fatno = saveInvoice(
        {.carino = firm, .lines = {{.stokno = gomlek, .miktar = 1, .price = 100, .kdv = 0, .cinsi = "Gömlek"}}});
    onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
        showActive(screen);
        {
            ScriptedMessagesScope boxes;
            boxes->expectMessage(ui::Answer::Ok, {.text = "Fatura Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."});
            core::RightsScope rights([](const QString& right) { return right != "F_D"; });
            emit screen.grid()->ellipsisClicked(0);
            EXPECT_FALSE(screen.editor().isEditing());
        }
        onModal<Ts_bul_F>([&](Ts_bul_F& finder) { chooseInFinder(finder, "Toplu", false); });
        press(screen, Qt::Key_F5);
        showActive(screen);
        press(screen, Qt::Key_F2);
        EXPECT_FALSE(screen.editor().isEditing());
        screen.close();
    });
    menu.runItem("SatFaturas1", {.invoice = fatno});
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, gomlek}), 1)
        << "the line stood on keeps its stock";
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, igne}), 1);
}

// The account finder opens with the criterion stored last ("Arama Kriteri") and a typed text finds
// the account whose field of that criterion begins with it, whether the finder is opened by F9 on
// the invoice screen or by "Cari Arama" of the menu. Each text sorts elsewhere by the other fields,
// so a search by another field would stand on another account and choose nothing.
TEST_F(InvoicePicks, TheAccountFinderFindsByTheCriterionItOpensWith)
{
    auto account = [&](const char* code, const char* name, const char* surname, const char* title, const char* group) {
        db::Table& cari = data().cari();
        cari.append();
        cari.fieldByName("CARIKODU").setAsString(QString::fromUtf8(code));
        cari.fieldByName("ADI").setAsString(QString::fromUtf8(name));
        cari.fieldByName("SOYADI").setAsString(QString::fromUtf8(surname));
        cari.fieldByName("TICARIUNVANI").setAsString(QString::fromUtf8(title));
        cari.fieldByName("GRUBU").setAsString(QString::fromUtf8(group));
        cari.post();
        return cari.fieldByName("AUTO_CARINO").asFloat();
    };
    const double zeynep = account("K01", "Zeynep", "Akın", "Mavi Ltd", "TOPTAN");
    const double ali = account("M02", "Ali", "Yıldız", "Kara Ticaret", "PERAKENDE");
    const double kemal = account("Z03", "Kemal", "Mutlu", "Zirve AŞ", "ACENTE");
    struct Case {
        int criterion; // 0 "Cari  Kodu", 1 "Adı", 2 "Soyadı", 3 "Tic.Ünvanı", 4 "Grubu"
        const char* typed;
        double found;
    };
    const Case cases[] = {
        {0, "m02", ali}, {1, "Kemal", kemal}, {2, "akı", zeynep}, {3, "KARA", ali}, {4, "acen", kemal},
    };
    accounts::installAccountScreens(menu);
    auto storeCriterion = [&](int position) {
        db::Table& settings = data().dty_ayar();
        if (settings.isEmpty())
            settings.append();
        else
            settings.edit();
        settings.fieldByName("C_BUL_DEFAULTINDEXI").setAsInteger(position);
        settings.post();
    };
    // Types the text into the finder that opened with the case's criterion and confirms with Enter,
    // in the search box or, after the Down arrow moved into the list, in the list.
    auto search = [](Tc_bul_F& finder, const Case& c, bool& opened, bool fromList) {
        showActive(finder);
        opened = finder.criteria()->item(c.criterion)->isChecked();
        type(finder.searchEdit(), QString::fromUtf8(c.typed));
        if (fromList) {
            // As the keyboard does: the key's release goes to the control that has the focus then.
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Down);
            EXPECT_EQ(QApplication::focusWidget(), finder.grid()) << "Down moves into the list";
        }
        press(finder, Qt::Key_Return);
        if (finder.isVisible()) // a text that found nothing leaves the finder open
            finder.cancel();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        storeCriterion(c.criterion);
        bool openedWithIt = false;
        double onInvoice = 0;
        onModal<invoices::TF_sts_F>([&](invoices::TF_sts_F& screen) {
            showActive(screen);
            onModal<Tc_bul_F>([&](Tc_bul_F& finder) { search(finder, c, openedWithIt, false); });
            press(screen, Qt::Key_F9);
            onInvoice = data().f_tmp().fieldByName("CARINO").asFloat();
            if (screen.editor().isEditing())
                screen.editor().cancel();
            screen.close();
        });
        menu.runItem("SatFaturas1");
        EXPECT_TRUE(openedWithIt) << "the finder of the invoice shows the stored criterion";
        EXPECT_EQ(onInvoice, c.found) << "the invoice's account";

        // "Cari Arama": the account card opens on the account found.
        storeCriterion(c.criterion);
        openedWithIt = false;
        double onCard = 0;
        onModal<Tc_bul_F>([&](Tc_bul_F& finder) {
            onModal<Tc_kart_F>([&](Tc_kart_F& card) {
                onCard = data().cari().fieldByName("AUTO_CARINO").asFloat();
                card.close();
            });
            search(finder, c, openedWithIt, true);
        });
        menu.runItem("CariArama1");
        EXPECT_TRUE(openedWithIt) << "the finder of the menu shows the stored criterion";
        EXPECT_EQ(onCard, c.found) << "the card's account";
    }
}

} // namespace
} // namespace kvtest
