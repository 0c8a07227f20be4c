#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>
#include <optional>

#include "../support/program_folder_fixture.h"
#include "program_start.h"
#include "accounts/forms/c_bul_U.h"
#include "accounts/forms/d_bul_U.h"
#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/forms/menu_structure.h"
#include "core/startup/globals.h"
#include "core/startup/startup.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "invoices/screen_hooks.h"
#include "platform/app_state.h"
#include "platform/file_opener.h"
#include "stock/forms/s_bul_U.h"
#include "stock/forms/s_topf_U.h"
#include "ui/db_grid.h"
#include "ui/alt_letters.h"
#include "ui/messages.h"
#include "ui/shown_screens.h"

// Every enabled entry of the main menu run once in the program started through its composition,
// offscreen: each screen it opens is recorded and closed as soon as it shows, every message box is
// recorded and answered No (or Ok), every address the desktop would open is recorded. An entry
// fails when it crashes, raises (the error box of the application-wide handler), does nothing at
// all, opens a screen without a title or with a grid whose column titles are cut, leaves a
// program-wide flag on or closes the program. The walk runs on an empty company and on a small
// filled one, where the finders' first row is taken so that the screens behind them are walked too.

namespace {

struct Seen {
    QStringList screens;   // class: title
    QStringList untitled;  // screens without a title
    QStringList cutTitles; // grid titles that do not fit their column: "class/grid: title"
    QStringList rawTexts;  // captions with "_", grid cells reading "True" or "False": "class: text"
    QStringList messages;  // title: text
    QList<ui::Icon> icons; // the icon of each message box, in the same order
    QStringList errors;    // error boxes
    QStringList addresses;
    QStringList mainFormParts; // parts of the main form shown or hidden (its panels)
    QStringList refusedToClose;
    bool any() const
    {
        return !screens.isEmpty() || !messages.isEmpty() || !addresses.isEmpty() || !mainFormParts.isEmpty();
    }
    std::string summary() const;
};

// Answers every box as a user who leaves without changing anything: No where the box offers it
// (do not save, do not go on), otherwise Ok; an input box is cancelled.
class LeavingMessages : public ui::Messages {
public:
    ui::Answer show(const ui::Message& message) override
    {
        shown.push_back(message);
        return message.buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::No;
    }
    std::optional<QString> input(const ui::InputRequest& request) override
    {
        asked.push_back(request);
        return std::nullopt;
    }
    // A save-file dialog is cancelled.
    std::optional<QString> saveFile(const ui::SaveFileRequest&) override { return std::nullopt; }
    std::vector<ui::Message> shown;
    std::vector<ui::InputRequest> asked;
};

class RecordingOpener : public platform::FileOpener {
public:
    explicit RecordingOpener(Seen*& seen) : seen_(seen) { }
    bool open(const QUrl& url) override
    {
        if (seen_)
            seen_->addresses << url.toString();
        return true;
    }

private:
    Seen*& seen_;
};

// The column titles of a screen's grids (on every tab page) that do not fit their column at the
// width the screen gives: a word wider than the column, or more lines than the title row holds.
QStringList cutGridTitles(QWidget* screen)
{
    QStringList cut;
    for (const ui::DbGrid* grid : screen->findChildren<ui::DbGrid*>()) {
        const QHeaderView* header = grid->horizontalHeader();
        if (header->isHidden())
            continue;
        // The titles over the current cell are drawn bold.
        QFont font = header->font();
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int height = std::max(header->height(), header->minimumHeight()) - margins;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
                continue;
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString().trimmed();
            const int room = header->sectionSize(c) - margins;
            const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(1, room), 1000), Qt::TextWordWrap, title);
            if (needed.width() > room || needed.height() > height)
                cut << QString::fromLatin1(screen->metaObject()->className()) + QLatin1Char('/') + grid->objectName()
                        + QStringLiteral(": ") + title;
        }
    }
    return cut;
}

// What a screen shows that is the engine's rather than the user's: a caption with an underscore (a
// field or object name, but for the program's own few) on a visible label, button, group box, tab or grid title, and a grid cell
// reading "True" or "False".
QStringList rawTexts(QWidget* screen)
{
    const QString type = QString::fromLatin1(screen->metaObject()->className());
    QStringList raw;
    // A file's name (a design's "fr3_fatura_1.fr3") is the user's data, shown as it is.
    static const QRegularExpression fileName(QStringLiteral("[^\\s()]+\\.[A-Za-z0-9]{2,4}\\b"));
    // Captions the program gives with an underscore of their own (the web-shop category column).
    static const QStringList given{QStringLiteral("Opencard_ID")};
    auto check = [&](const QString& caption) {
        const QString plain = ui::plainCaption(caption).trimmed();
        if (!given.contains(plain) && QString(plain).remove(fileName).contains(QLatin1Char('_')))
            raw << type + QStringLiteral(": ") + plain;
    };
    for (const QLabel* label : screen->findChildren<QLabel*>())
        if (!label->isHidden() && label->textFormat() != Qt::RichText && !label->text().contains(QLatin1Char('<')))
            check(label->text());
    for (const QAbstractButton* button : screen->findChildren<QAbstractButton*>())
        if (!button->isHidden())
            check(button->text());
    for (const QGroupBox* box : screen->findChildren<QGroupBox*>())
        if (!box->isHidden())
            check(box->title());
    for (const QTabWidget* tabs : screen->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            check(tabs->tabText(i));
    for (const ui::DbGrid* grid : screen->findChildren<ui::DbGrid*>()) {
        const QHeaderView* header = grid->horizontalHeader();
        if (header->isHidden())
            continue;
        const QAbstractItemModel* model = grid->model();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
                continue;
            check(model->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < std::min(model->rowCount(), 20); ++r) {
                const QString cell = model->index(r, c).data().toString();
                if (cell == QLatin1String("True") || cell == QLatin1String("False"))
                    raw << type + QStringLiteral(": ") + model->headerData(c, Qt::Horizontal).toString()
                            + QStringLiteral(" = ") + cell;
            }
        }
    }
    raw.removeDuplicates();
    return raw;
}

// Closes whatever modal screen is on top, the innermost first, and notes it once. With `choose`,
// an account, stock or currency finder is first confirmed on its current (first) row, so the
// screen behind it opens too.
class ScreenCloser : public QObject {
public:
    explicit ScreenCloser(Seen*& seen, bool choose = false, std::function<void(QWidget*)> inspect = {})
        : seen_(seen), choose_(choose), inspect_(std::move(inspect))
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &ScreenCloser::closeTop);
        timer_.start();
    }

private:
    void closeTop()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !seen_)
            return;
        if (modal != last_) {
            last_ = modal;
            attempts_ = 0;
            const QString type = QString::fromLatin1(modal->metaObject()->className());
            seen_->screens << type + QStringLiteral(": ") + modal->windowTitle();
            if (modal->windowTitle().trimmed().isEmpty())
                seen_->untitled << type;
            seen_->cutTitles << cutGridTitles(modal);
            seen_->rawTexts << rawTexts(modal);
            if (inspect_)
                inspect_(modal);
            if (choose_ && chooseIn(modal))
                return;
        }
        if (++attempts_ > 50) {
            // A screen that keeps refusing to close: noted, then ended without its close protocol.
            seen_->refusedToClose << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->hide();
            return;
        }
        if (qEnvironmentVariableIsSet("KV_WALK_DEBUG"))
            std::cerr << "closing " << modal->metaObject()->className() << " " << attempts_ << "\n";
        modal->close();
    }

    // Enter on a finder's grid confirms its current row; false for any other screen.
    static bool chooseIn(QWidget* modal)
    {
        ui::DbGrid* grid = nullptr;
        if (auto* accounts = qobject_cast<Tc_bul_F*>(modal))
            grid = accounts->grid();
        else if (auto* stocks = qobject_cast<Ts_bul_F*>(modal))
            grid = stocks->grid();
        else if (auto* currencies = qobject_cast<Td_bul_F*>(modal))
            grid = currencies->grid();
        if (!grid)
            return false;
        QTest::keyClick(grid, Qt::Key_Return);
        return true;
    }

    Seen*& seen_;
    bool choose_;
    std::function<void(QWidget*)> inspect_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int attempts_ = 0;
};

// The named parts of the main form's picture area that are shown (its panels).
QSet<QString> shownParts(const QMainWindow& form)
{
    QSet<QString> shown;
    for (const QWidget* part : form.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible() && !part->objectName().isEmpty())
            shown.insert(part->objectName());
    return shown;
}

// The flags that are on, but for the stock finder's note that it has been shown once, and the
// screens registered as shown.
std::vector<std::string> flagsOn()
{
    std::vector<std::string> on = platform::appState().flagsOn();
    for (const char* kept : {"stok_bul_gosterildi"})
        std::erase(on, std::string(kept));
    for (const std::string& screen : ui::shownScreens())
        on.push_back("screen " + screen);
    return on;
}

QString joined(const QStringList& list)
{
    return list.join(QStringLiteral(" | "));
}

std::string Seen::summary() const
{
    return "screens [" + joined(screens).toStdString() + "] messages [" + joined(messages).toStdString()
        + "] addresses [" + joined(addresses).toStdString() + "]";
}

// Runs every enabled entry of the main menu once and gives what each did, in menu order. An entry
// fails here when it does nothing, raises, shows an error box, opens a screen without a title, one
// with cut grid titles or one that will not close, leaves a flag on, or closes the program or the
// company's tables.
std::vector<std::pair<QString, Seen>> walkEveryEntry(Tmenu_F& menu, LeavingMessages& boxes, Seen*& current)
{
    std::vector<std::pair<QString, Seen>> walked;
    for (const core::MenuItemDef& def : core::mainMenuItems()) {
        const QString item = QString::fromLatin1(def.name);
        QAction* action = menu.action(item);
        EXPECT_NE(action, nullptr) << def.name;
        if (!action || def.hidden || !action->isEnabled())
            continue;
        SCOPED_TRACE(def.path);
        const std::vector<std::string> flagsBefore = flagsOn();
        const QSet<QString> partsBefore = shownParts(menu);
        Seen seen;
        const std::size_t shownBefore = boxes.shown.size();
        const std::size_t askedBefore = boxes.asked.size();
        current = &seen;
        try {
            action->trigger();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "raised: " << e.what();
        }
        QApplication::processEvents();
        current = nullptr;
        const QSet<QString> partsAfter = shownParts(menu);
        seen.mainFormParts =
            QStringList((partsAfter - partsBefore).values()) + QStringList((partsBefore - partsAfter).values());
        for (std::size_t i = shownBefore; i < boxes.shown.size(); ++i) {
            const ui::Message& m = boxes.shown[i];
            seen.messages << m.title + QStringLiteral(": ") + m.text.left(70);
            seen.icons << m.icon;
            if (m.icon == ui::Icon::Error)
                seen.errors << m.title + QStringLiteral(": ") + m.text;
        }
        for (std::size_t i = askedBefore; i < boxes.asked.size(); ++i)
            seen.messages << QStringLiteral("input: ") + boxes.asked[i].title;
        const std::string summary = seen.summary();
        if (qEnvironmentVariableIsSet("KV_WALK_DEBUG"))
            std::cerr << def.name << " => " << summary << " main form [" << joined(seen.mainFormParts).toStdString()
                      << "]\n";

        EXPECT_TRUE(seen.any()) << "enabled but does nothing";
        EXPECT_TRUE(seen.errors.isEmpty()) << joined(seen.errors).toStdString() << "\n" << summary;
        EXPECT_TRUE(seen.untitled.isEmpty()) << "without a title: " << joined(seen.untitled).toStdString();
        EXPECT_TRUE(seen.cutTitles.isEmpty()) << "cut grid titles: " << joined(seen.cutTitles).toStdString();
        EXPECT_TRUE(seen.rawTexts.isEmpty()) << "engine texts shown: " << joined(seen.rawTexts).toStdString();
        EXPECT_TRUE(seen.refusedToClose.isEmpty()) << joined(seen.refusedToClose).toStdString();
        EXPECT_EQ(flagsOn(), flagsBefore) << "a flag left on; " << summary;
        walked.emplace_back(item, seen);
        if (!menu.isVisible()) {
            ADD_FAILURE() << "the program closed";
            break;
        }
        if (!core::Data().cari().isActive()) {
            ADD_FAILURE() << "the company's tables were closed";
            break;
        }
    }
    return walked;
}

// Answers every box with Yes (or Ok) while the test writes its records.
class AgreeingMessages : public ui::Messages {
public:
    ui::Answer show(const ui::Message& message) override
    {
        return message.buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::Yes;
    }
    std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::SaveFileRequest&) override { return std::nullopt; }
};

// A small company of its own, written through the program's tables and rules: a unit, a currency
// with today's rate, two accounts, two stock cards (the second with three variants) with their
// barcodes, and a sales invoice of the first account.
void fillCompany()
{
    AgreeingMessages agree;
    ui::MessagesInstaller installAgree(agree);
    core::TData& data = core::Data();
    db::Database company = data.stok().database();
    db::Query(company, QStringLiteral("INSERT INTO s_birim (ADI, ALPHA3) VALUES ('Adet', 'C62')")).exec();

    db::Table& currencies = data.dvz_brm();
    currencies.append();
    currencies.fieldByName(QStringLiteral("SIMGESI")).setAsString(QStringLiteral("USD"));
    currencies.fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("Amerikan Doları"));
    currencies.post();
    db::Table& rates = data.dvz_dty();
    rates.append();
    rates.fieldByName(QStringLiteral("TARIH")).setAsDate(QDate::currentDate());
    rates.fieldByName(QStringLiteral("SAAT")).setAsTime(QTime(9, 0));
    rates.fieldByName(QStringLiteral("ALISKURU")).setAsFloat(32.1);
    rates.fieldByName(QStringLiteral("SATISKURU")).setAsFloat(32.4);
    rates.post();

    db::Table& accounts = data.cari();
    for (const char* title : {"Ali Bakkal Ltd.", "Veli Toptan A.Ş."}) {
        accounts.append();
        accounts.fieldByName(QStringLiteral("TICARIUNVANI")).setAsString(QString::fromUtf8(title));
        accounts.fieldByName(QStringLiteral("CARIKODU")).setAsString(QString::fromUtf8(title).left(4));
        accounts.post();
    }

    db::Table& cards = data.stok();
    const auto card = [&](const QString& name, double price) {
        cards.append();
        cards.fieldByName(QStringLiteral("CINSI")).setAsString(name);
        cards.fieldByName(QStringLiteral("STOKKODU")).setAsString(name.left(6));
        cards.fieldByName(QStringLiteral("BIRIMI")).setAsString(QStringLiteral("Adet"));
        cards.fieldByName(QStringLiteral("KPB_SATIS_1")).setAsFloat(price);
        cards.post();
        return cards.fieldByName(QStringLiteral("AUTO_STOKNO")).asFloat();
    };
    const double pencil = card(QStringLiteral("Kurşun Kalem"), 5);
    const double shirt = card(QStringLiteral("Gömlek"), 250);
    db::Table& movements = data.s_hrkt();
    for (const char* colour : {"Beyaz", "Mavi", "Kırmızı"}) {
        cards.locate(QStringLiteral("AUTO_STOKNO"), {shirt});
        movements.insert();
        movements.fieldByName(QStringLiteral("MIKTAR")).setAsFloat(4);
        movements.fieldByName(QStringLiteral("RENK")).setAsString(QString::fromUtf8(colour));
        movements.fieldByName(QStringLiteral("BEDENNO")).setAsString(QStringLiteral("M"));
        movements.post();
    }
    db::Query barcodes(company,
                       QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) "
                                      "VALUES (?, '8690000000011', -1), (?, '8690000000028', -1)"));
    barcodes.addBindValue(pencil);
    barcodes.addBindValue(shirt);
    barcodes.exec();

    invoices::InvoiceScreenHooks salesHooks;
    const invoices::ScreenHooksScope salesScreen(invoices::Side::Sales, salesHooks);
    invoices::InvoiceEditor editor(data);
    if (!editor.startNew()) {
        ADD_FAILURE() << "no new invoice";
        return;
    }
    accounts.first();
    db::Table& header = editor.header();
    header.fieldByName(QStringLiteral("CARINO")).setValue(accounts.fieldByName(QStringLiteral("AUTO_CARINO")).value());
    header.fieldByName(QStringLiteral("CARIKODU"))
        .setAsString(accounts.fieldByName(QStringLiteral("CARIKODU")).asString());
    header.fieldByName(QStringLiteral("TICUNV"))
        .setAsString(accounts.fieldByName(QStringLiteral("TICARIUNVANI")).asString());
    if (!editor.addLine()) {
        ADD_FAILURE() << "no invoice line";
        return;
    }
    db::Table& line = editor.lines();
    line.fieldByName(QStringLiteral("STOKNO")).setAsFloat(pencil);
    line.fieldByName(QStringLiteral("CINSI")).setAsString(QStringLiteral("Kurşun Kalem"));
    line.fieldByName(QStringLiteral("MIKTAR")).setAsFloat(10);
    line.fieldByName(QStringLiteral("KPB_FIYATI")).setAsFloat(5);
    line.post();
    EXPECT_TRUE(editor.save()) << "the invoice was not saved";
}

} // namespace

// The program started on a company whose settings were saved, shown, with its message boxes
// and outside addresses recorded into the entry being walked (`current`).
class MenuWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::settingsSaved(folder);
        program.emplace(folder.programFolder());
        ASSERT_EQ(menu().runStartup(), core::ShowEnd::Completed);
        menu().show();
    }

    Tmenu_F& menu() { return program->mainForm(); }

    kvtest::ProgramFolderFixture folder;
    Seen* current = nullptr;
    LeavingMessages boxes;
    ui::MessagesInstaller installBoxes{boxes};
    RecordingOpener opener{current};
    platform::ScopedFileOpener installOpener{opener};
    std::optional<app::Program> program;
};

TEST_F(MenuWalk, EveryEnabledEntryOpensATitledScreenOrAnswersAndLeavesNothingBehind)
{
    Tmenu_F& menu = this->menu();
    ScreenCloser closer(current);

    // The entries that start with a choice of account, stock or currency meet the empty company:
    // their message (titled "Bilgi", with the warning icon), then the card to make the first one.
    const QHash<QString, std::pair<QString, QString>> emptyFirst = {
        {"CariBakiyesi1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"AyrntlHesapExtresi1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"ahsilatYap1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"demeYap1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"YeniCariHareket1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"EskiCariHareketleri1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"YeniKasaHareketi1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"StokHrktKayd1", {"Bilgi: Hiç Stok Kaydınız Yok!", "Ts_kart_F"}},
        {"EskiStokHareketleri1", {"Bilgi: Hiç Stok Kaydınız Yok!", "Ts_kart_F"}},
        {"YeniKurGirii1", {"Bilgi: Hiç Döviz Kaydınız Yok!", "Td_brm_F"}},
    };
    const auto walked = walkEveryEntry(menu, boxes, current);
    for (const auto& [item, seen] : walked) {
        const auto first = emptyFirst.constFind(item);
        if (first == emptyFirst.constEnd())
            continue;
        SCOPED_TRACE(item.toStdString());
        EXPECT_TRUE(!seen.messages.isEmpty() && seen.messages.first().startsWith(first->first)) << seen.summary();
        EXPECT_TRUE(!seen.icons.isEmpty() && seen.icons.first() == ui::Icon::Warning) << "the icon; " << seen.summary();
        EXPECT_TRUE(!seen.screens.isEmpty() && seen.screens.first().startsWith(first->second)) << seen.summary();
    }
    EXPECT_GT(walked.size(), 60u);
}

TEST_F(MenuWalk, OnAFilledCompanyTheFindersChoiceOpensTheScreenBehindThem)
{
    Tmenu_F& menu = this->menu();
    fillCompany();
    ASSERT_EQ(core::Data().fatura().recordCount(), 1);
    ScreenCloser closer(current, true);

    // The entries that start with a finder: its first row taken, the screens that follow in order.
    const QHash<QString, QStringList> chosen = {
        {"CariArama1", {"Tc_bul_F", "Tc_kart_F"}},
        {"CariBakiyesi1", {"Tc_bul_F", "Tc_bky_F"}},
        {"AyrntlHesapExtresi1", {"Tc_bul_F", "Trc_hra_F"}},
        {"ahsilatYap1", {"Tc_bul_F", "Tc_hrkt_F"}},
        {"demeYap1", {"Tc_bul_F", "Tc_hrkt_F"}},
        {"YeniCariHareket1", {"Tc_bul_F", "Tc_hrkt_F"}},
        {"EskiCariHareketleri1", {"Tc_bul_F", "Trc_hrk_F"}},
        {"YeniKasaHareketi1", {"Tc_bul_F", "Tc_hrkt_F"}},
        {"StokArama1", {"Ts_bul_F", "Ts_kart_F"}},
        {"StokHrktKayd1", {"Ts_bul_F", "Ts_hrkt_F"}},
        {"EskiStokHareketleri1", {"Ts_bul_F", "Trs_hrk_F"}},
        {"DvizArama1", {"Td_bul_F", "Td_brm_F"}},
        {"YeniKurGirii1", {"Td_kur_F"}}, // the only currency: its rate form at once
    };
    const auto walked = walkEveryEntry(menu, boxes, current);
    QSet<QString> met;
    for (const auto& [item, seen] : walked) {
        SCOPED_TRACE(item.toStdString());
        for (const QString& message : seen.messages)
            EXPECT_FALSE(message.contains(QStringLiteral("Kaydınız Yok!"))) << seen.summary();
        const auto expected = chosen.constFind(item);
        if (expected == chosen.constEnd())
            continue;
        met.insert(item);
        QStringList opened;
        for (const QString& screen : seen.screens)
            opened << screen.section(QLatin1Char(':'), 0, 0);
        EXPECT_EQ(opened.mid(0, expected->size()), *expected) << seen.summary();
    }
    EXPECT_EQ(met.size(), chosen.size()) << "an entry with a finder was not enabled";
    EXPECT_GT(walked.size(), 60u);
}

namespace {

// The Alt letters that siblings share ("where: first / second") and the siblings without one, by
// the key Qt reads from each caption, a Turkish letter as its Latin base.
struct LetterCheck {
    QStringList clashes;
    QStringList unmarked;
    void siblings(const QString& where, const QStringList& captions)
    {
        QHash<int, QString> keys;
        for (const QString& caption : captions) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
            if (mnemonic.isEmpty()) {
                unmarked << where + caption;
                continue;
            }
            // A Turkish letter and its Latin base are one key on a US keyboard ("Ş" is S).
            int key = int(mnemonic[0].key());
            const QString base = QString(QChar(char16_t(key))).normalized(QString::NormalizationForm_D);
            if (key > 0x7F && key <= 0xFFFF && !base.isEmpty() && base.at(0).unicode() < 0x80)
                key = int(base.at(0).toUpper().unicode());
            if (keys.contains(key))
                clashes << where + keys.value(key) + QStringLiteral(" / ") + caption;
            else
                keys.insert(key, caption);
        }
    }
    void menu(const QString& where, const QList<QAction*>& actions)
    {
        QStringList captions;
        for (QAction* a : actions) {
            if (a->isSeparator() || a->text().isEmpty())
                continue;
            captions << a->text();
            if (a->menu())
                menu(where + ui::plainCaption(a->text()) + QLatin1Char('|'), a->menu()->actions());
        }
        siblings(where, captions);
    }
    void tabs(QWidget* screen)
    {
        for (QTabWidget* tabs : screen->findChildren<QTabWidget*>()) {
            QStringList captions;
            for (int i = 0; i < tabs->count(); ++i)
                captions << tabs->tabText(i);
            siblings(QString::fromLatin1(screen->metaObject()->className()) + QLatin1Char('/') + tabs->objectName()
                         + QStringLiteral(": "),
                     captions);
        }
    }
};

} // namespace

// Every top menu, every entry within one menu and the tabs of each tab widget (the stock and invoice
// screens', and every other screen with tabs) answer to an Alt letter that no sibling shares.
TEST_F(MenuWalk, MenusAndTabsHaveAltLettersOfTheirOwn)
{
    LetterCheck check;
    check.menu(QString(), menu().menuBar()->actions());

    fillCompany();
    QStringList inspected;
    ScreenCloser closer(current, true, [&](QWidget* screen) {
        inspected << QString::fromLatin1(screen->metaObject()->className());
        check.tabs(screen);
    });
    for (const char* item :
         {"StokKartKaydi1", "StokHrktKayd1", "StokBirimleri1", "StokGrupKayd1", "Stok2", "Stok3", "optanclar1",
          "SatFaturas1", "AlFaturas1", "FaturaGrupKayd1", "CariKartKaydi1", "CariGrupKayd1", "CariBakiyesi1",
          "YeniCariHareket1", "YeniKurGirii1", "IsyeriKaydi1", "IsyeriAyarlari1", "KullaniciKaydi1"}) {
        SCOPED_TRACE(item);
        Seen seen;
        current = &seen;
        menu().runItem(QString::fromLatin1(item));
        QApplication::processEvents();
        current = nullptr;
    }
    {
        Ts_topf_F bulk(
            core::Data(), [] { return std::vector<QVariant>{}; }, &menu());
        check.tabs(&bulk);
        inspected << QStringLiteral("Ts_topf_F");
    }
    for (const char* screen : {"Ts_kart_F", "Ts_hrkt_F", "stock::CodeTableForm", "invoices::TF_sts_F",
                               "invoices::TF_als_F", "invoices::Tf_grup_F", "Ts_topf_F", "Tc_kart_F", "Tc_grup_F",
                               "Tc_bky_F", "Tc_hrkt_F", "Td_kur_F", "Tisyeri_F", "Ti_ayar_F", "TKllnc_F"})
        EXPECT_TRUE(inspected.contains(QLatin1String(screen)))
            << screen << " was not reached: " << inspected.join(' ').toStdString();
    EXPECT_TRUE(check.clashes.isEmpty()) << check.clashes.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(check.unmarked.isEmpty()) << check.unmarked.join(QStringLiteral("\n")).toStdString();
}

// On the main form and on every screen the menu opens (on a filled company, the finders' choice
// taken), no two controls that show together answer the same Alt letter: buttons, labels, group
// boxes, tabs, menus and the screen's own Alt keys. The card and settings screens carry their
// heading.
TEST_F(MenuWalk, EveryScreenAnswersEachAltLetterWithOneControl)
{
    QStringList clashes;
    for (const QString& clash : ui::altLetterClashes(menu()))
        clashes << QStringLiteral("Tmenu_F: ") + clash;
    // "İşyeri" keeps its mark on "İ": the "i" key of a Turkish keyboard with Alt opens it, and no
    // other menu takes that key.
    QAction* company = menu().menuBar()->actions().value(0);
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->text(), QStringLiteral("&İşyeri"));
    for (QAction* other : menu().menuBar()->actions())
        if (other != company)
            EXPECT_NE(ui::altKey(other->text()), int(Qt::Key_I)) << other->text().toStdString();
    fillCompany();
    QSet<QString> inspected;
    QHash<QString, QString> headings;
    ScreenCloser closer(current, true, [&](QWidget* screen) {
        const QString type = QString::fromLatin1(screen->metaObject()->className());
        inspected.insert(type);
        if (const auto* heading = screen->findChild<QLabel*>(QStringLiteral("Label_baslik")))
            headings.insert(type, heading->text().trimmed());
        for (const QString& clash : ui::altLetterClashes(*screen))
            clashes << type + QStringLiteral(": ") + clash;
        // A tab over the main form leaves the main menus' letters to them where it can.
        if (auto* pages = screen->findChild<QTabWidget*>(QStringLiteral("PageControl_e_bilgiler")))
            for (int i = 0; i < pages->count(); ++i)
                if (ui::altKey(pages->tabText(i)) == int(Qt::Key_F))
                    clashes << type + QStringLiteral(": the Fatura menu / ") + pages->tabText(i);
    });
    walkEveryEntry(menu(), boxes, current);
    clashes.removeDuplicates();
    // The screens of a day's work carry their heading.
    for (const auto& [type, heading] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Ti_ayar_F", "İŞYERİ AYARLARI"},
             {"Tc_kart_F", "CARİ KART KAYDI"},
             {"labels::Tbar_kart_F", "BARKOD ETİKETİ DİZAYNI"},
             {"Ts_kart_F", "STOK KART KAYDI"}})
        EXPECT_EQ(headings.value(QLatin1String(type)), QString::fromUtf8(heading)) << type;
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QStringLiteral("\n")).toStdString();
    for (const char* screen : {"Ts_kart_F", "Tisyeri_F", "Tc_kart_F", "instalments::InstalmentScreen"})
        EXPECT_TRUE(inspected.contains(QLatin1String(screen)))
            << screen << " was not reached: " << QStringList(inspected.begin(), inspected.end()).join(' ').toStdString();
    EXPECT_GT(inspected.size(), 40);
}

// The letters of the help menu answer the keys of a Turkish keyboard as they are shown: with the
// menu open, the key of an entry's marked letter (its text as the keyboard types it, lower case)
// opens that entry's sub-menu; "Program Eğitimi" answers its E. A letter outside ASCII and
// Latin-1 answers too when it is the marked one (Ğ here).
TEST_F(MenuWalk, TheHelpMenusLettersAnswerTheirKeysOnATurkishKeyboard)
{
    QAction* help = nullptr;
    for (QAction* a : menu().menuBar()->actions())
        if (ui::plainCaption(a->text()) == QStringLiteral("Hakkında"))
            help = a;
    ASSERT_TRUE(help && help->menu());
    QMenu* helpMenu = help->menu();
    const auto press = [](QWidget* target, QChar letter) {
        QKeyEvent event(QEvent::KeyPress, int(letter.toUpper().unicode()), Qt::NoModifier, QString(letter));
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
    };
    struct Case {
        const char* entry; // a sub-menu of "Hakkında"
        const char* caption;
        QChar key;         // as the Turkish keyboard types it
    };
    const Case cases[] = {
        {"Yardım", "&Yardım", u'y'},
        {"Program Eğitimi", "Program &Eğitimi", u'e'},
        {"ONLINE ISLEMLER", "&ONLINE ISLEMLER", u'o'},
    };
    // Shown once first: the offscreen test platform lays a menu out on its first showing, after the
    // pop-up call has returned.
    helpMenu->popup(QPoint(0, 0));
    QTest::qWait(100);
    helpMenu->hide();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QAction* entry = nullptr;
        for (QAction* a : helpMenu->actions())
            if (ui::plainCaption(a->text()) == QString::fromUtf8(c.entry))
                entry = a;
        ASSERT_TRUE(entry && entry->menu());
        EXPECT_EQ(entry->text(), QString::fromUtf8(c.caption)) << "the letter shown";
        helpMenu->popup(QPoint(0, 0));
        QTest::qWait(100);
        QSignalSpy opening(entry->menu(), &QMenu::aboutToShow);
        press(helpMenu, c.key);
        EXPECT_EQ(helpMenu->activeAction(), entry);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opening.count() == 1; }, 2000)) << "its sub-menu opens";
        helpMenu->hide();
        entry->menu()->hide();
        QApplication::processEvents();
    }
    // The program's letter rule never marks ğ here, but a menu whose entry is marked on it answers
    // the ğ key: Qt reads the mark as the capital Ğ, which the key's text gives when upper-cased.
    QMenu turkish;
    QMenu* sub = turkish.addMenu(QStringLiteral("Eğitim"));
    sub->addAction(QStringLiteral("Videolar"));
    turkish.addMenu(QStringLiteral("E&ğitim Belgeleri"))->addAction(QStringLiteral("Klavuz"));
    EXPECT_EQ(ui::altKey(turkish.actions().at(1)->text()), 0x011E);
    turkish.popup(QPoint(0, 0));
    QTest::qWait(100);
    QSignalSpy opening(turkish.actions().at(1)->menu(), &QMenu::aboutToShow);
    press(&turkish, u'ğ');
    EXPECT_EQ(turkish.activeAction(), turkish.actions().at(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return opening.count() == 1; }, 2000));
    turkish.actions().at(1)->menu()->hide();
    turkish.hide();
}

namespace {

// Records every shortcut event of the application and keeps it from its receiver, so that a
// letter's key shows where it goes without running the command behind it.
class ShortcutCatcher : public QObject {
public:
    ShortcutCatcher() { qApp->installEventFilter(this); }
    ~ShortcutCatcher() override { qApp->removeEventFilter(this); }
    struct Caught {
        QObject* receiver;
        bool ambiguous;
    };
    std::vector<Caught> caught;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        caught.push_back({watched, static_cast<QShortcutEvent*>(event)->isAmbiguous()});
        return true;
    }
};

QString describe(const QObject* o)
{
    if (!o)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(o))
        text += QStringLiteral(" \"") + ui::plainCaption(button->text()) + QLatin1Char('"');
    return text;
}

} // namespace

// A letter shown is a letter that works, on the Turkish Q keyboard (a Turkish letter with its own
// key: Alt+Ş for "&Şimdi Yedekle") and on the US keyboard (with its Latin base: Alt+S): on the main
// form and on every screen the menu opens (a filled company, the finders' choice taken), Alt with
// the key of every letter a visible control shows reaches that control, and it alone. The commands
// do not run: the shortcut event is recorded and kept from its control.
TEST_F(MenuWalk, EveryLetterShownAnswersItsKeyOnTheTurkishAndTheUsKeyboard)
{
    ShortcutCatcher catcher;
    QStringList dead;
    int tried = 0;
    const auto check = [&](QWidget& screen) {
        const QString type = QString::fromLatin1(screen.metaObject()->className());
        QApplication::setActiveWindow(&screen);
        for (const ui::ShownAltLetter& shown : ui::shownAltLetters(screen))
            for (kvtest::Keyboard keyboard : {kvtest::Keyboard::TurkishQ, kvtest::Keyboard::Us}) {
                catcher.caught.clear();
                kvtest::pressAltLetter(screen, shown.letter, keyboard);
                ++tried;
                const bool one = catcher.caught.size() == 1 && !catcher.caught[0].ambiguous;
                if (!one || catcher.caught[0].receiver != shown.receiver)
                    dead << type + QStringLiteral(": ") + shown.caption + QStringLiteral(" (")
                            + QString::fromLatin1(kvtest::keyboardName(keyboard)) + QStringLiteral(", Alt+")
                            + shown.letter + QStringLiteral(") reached ")
                            + (catcher.caught.empty() ? QStringLiteral("nothing")
                                                      : describe(catcher.caught[0].receiver)
                                       + (catcher.caught.size() > 1 || catcher.caught[0].ambiguous
                                              ? QStringLiteral(" and others")
                                              : QString()));
            }
    };
    check(menu());
    fillCompany();
    QSet<QString> inspected;
    ScreenCloser closer(current, true, [&](QWidget* screen) {
        inspected.insert(QString::fromLatin1(screen->metaObject()->className()));
        check(*screen);
    });
    walkEveryEntry(menu(), boxes, current);
    dead.removeDuplicates();
    EXPECT_TRUE(dead.isEmpty()) << dead.join(QStringLiteral("\n")).toStdString();
    for (const char* screen : {"Ty_ayar_F", "Ts_kart_F", "Tc_kart_F", "Ti_ayar_F"})
        EXPECT_TRUE(inspected.contains(QLatin1String(screen)))
            << screen << " was not reached: " << QStringList(inspected.begin(), inspected.end()).join(' ').toStdString();
    EXPECT_GT(inspected.size(), 40);
    EXPECT_GT(tried, 200);
}
