// The Alt letters of sibling commands: own marks kept unless an earlier sibling holds the letter,
// word beginnings before inner letters, Turkish letters compared as Qt reads a mnemonic, literal
// "&&" kept, letters of the window avoided for tabs, and menus given letters down their sub-menus.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "ui/alt_letters.h"

namespace {

TEST(AltLetters, SiblingsGetLettersOfTheirOwn)
{
    struct Case {
        const char* what;
        QStringList captions;
        QStringList expected;
        QSet<int> taken = {};
    };
    const Case cases[] = {
        {"own marks stay", {"&Cari", "Stok", "&Ayarlar"}, {"&Cari", "&Stok", "&Ayarlar"}},
        {"İ never carries a mark: it needs Shift on a Turkish keyboard",
         {"&İşyeri", "İade İşlemleri", "İnce"},
         {"İ&şyeri", "İ&ade İşlemleri", "İ&nce"}},
        {"an earlier sibling keeps a shared mark",
         {"&Oturumu Kapat", "Kullanıcı K&aydı", "Kullanıcı K&ontrol"},
         {"&Oturumu Kapat", "Kullanıcı K&aydı", "&Kullanıcı Kontrol"}},
        {"a word beginning before an inner letter",
         {"Kasa", "Kullanıcı", "Kar - Zarar Raporu"},
         {"&Kasa", "K&ullanıcı", "Kar - &Zarar Raporu"}},
        {"an own mark is not taken by an earlier caption without one", {"Stok", "&Satış"}, {"S&tok", "&Satış"}},
        {"i and ı are one key", {"ılık", "iplik", "İnce"}, {"&ılık", "i&plik", "İ&nce"}},
        {"a literal ampersand stays", {"Adres && Etiket", "Ayarlar"}, {"&Adres && Etiket", "A&yarlar"}},
        {"no letter left", {"A", "a"}, {"&A", "a"}},
        {"an earlier sibling moves over to leave a letter",
         {"&Kullanıcı", "&Ayarlar", "Stok", "Kasa"},
         {"&Kullanıcı", "&Ayarlar", "S&tok", "Ka&sa"}},
        {"keys around are avoided while others remain", {"MİKTAR BİLGİLERİ"}, {"MİKTAR &BİLGİLERİ"}, {int('M')}},
        {"keys around are used when nothing else remains", {"M"}, {"&M"}, {int('M')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList given = ui::withAltLetters(c.captions, c.taken);
        EXPECT_EQ(given, c.expected) << given.join(QLatin1Char('|')).toStdString();
        QSet<int> keys;
        for (const QString& caption : given) {
            EXPECT_EQ(ui::plainCaption(caption), ui::plainCaption(c.captions.at(given.indexOf(caption))));
            const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
            if (mnemonic.isEmpty())
                continue;
            EXPECT_EQ(int(mnemonic[0].key()), ui::altKey(caption)) << "the key Qt reads";
            EXPECT_FALSE(keys.contains(ui::altKey(caption))) << caption.toStdString();
            keys.insert(ui::altKey(caption));
        }
    }
}

TEST(AltLetters, MenusDownTheirSubMenusAndTabsAwayFromTheButtons)
{
    QMenuBar bar;
    QMenu* stock = bar.addMenu(QStringLiteral("Stok"));
    bar.addMenu(QStringLiteral("Sistem"));
    stock->addAction(QStringLiteral("Stok Kartı"));
    stock->addSeparator();
    QAction* hidden = stock->addAction(QStringLiteral("Stok Listesi"));
    hidden->setVisible(false);
    QMenu* reports = stock->addMenu(QStringLiteral("Raporlar"));
    reports->addAction(QStringLiteral("Envanter"));
    reports->addAction(QStringLiteral("Envanter Değeri"));
    ui::assignAltLetters(bar);
    EXPECT_EQ(stock->title(), QStringLiteral("&Stok"));
    EXPECT_EQ(bar.actions().at(1)->text(), QStringLiteral("S&istem"));
    EXPECT_EQ(stock->actions().at(0)->text(), QStringLiteral("&Stok Kartı"));
    EXPECT_TRUE(stock->actions().at(1)->text().isEmpty()) << "the separator";
    EXPECT_EQ(hidden->text(), QStringLiteral("Stok &Listesi")) << "a hidden entry keeps a letter of its own";
    EXPECT_EQ(reports->title(), QStringLiteral("&Raporlar"));
    EXPECT_EQ(reports->actions().at(1)->text(), QStringLiteral("Envanter &Değeri"));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("&GENEL"));
    tabs->addTab(new QWidget, QStringLiteral("MİKTAR"));
    layout->addWidget(tabs);
    layout->addWidget(new QPushButton(QStringLiteral("&Mal Kabul")));
    ui::assignAltLetters(*tabs);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("&GENEL"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Mİ&KTAR")) << "the button holds M, İ needs Shift";
}

// In every field that takes text, a line edit and an editable drop-down (the login prompt's user
// name) alike, Alt with a letter no command has types nothing.
TEST(AltLetters, AnAltLetterWithoutATargetTypesNothing)
{
    ui::installUnusedAltLetterGuard();
    ui::installUnusedAltLetterGuard(); // once is enough

    for (const bool dropDown : {false, true}) {
        SCOPED_TRACE(dropDown ? "editable drop-down" : "line edit");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QWidget* field = nullptr;
        std::function<QString()> text;
        if (dropDown) {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            combo->addItems({QStringLiteral("veli"), QStringLiteral("can")});
            combo->setCurrentIndex(-1);
            field = combo;
            text = [combo] { return combo->currentText(); };
        } else {
            auto* edit = new QLineEdit;
            field = edit;
            text = [edit] { return edit->text(); };
        }
        layout->addWidget(field);
        window.show();
        field->setFocus();

        struct Key {
            const char* what;
            char key;
            Qt::KeyboardModifiers modifiers;
            const char* text; // the field's text afterwards
        };
        const Key keys[] = {
            {"a plain letter is typed", 'a', Qt::NoModifier, "a"},
            {"Alt with a letter no command has does nothing", 'k', Qt::AltModifier, "a"},
            {"Alt+Shift too", 'x', Qt::AltModifier | Qt::ShiftModifier, "a"},
            {"AltGr sent as Ctrl+Alt still types", 'q', Qt::ControlModifier | Qt::AltModifier, "aq"},
        };
        for (const Key& k : keys) {
            SCOPED_TRACE(k.what);
            QTest::keyClick(field, k.key, k.modifiers);
            EXPECT_EQ(text(), QString::fromUtf8(k.text));
        }
    }
}

// On a whole window the window's Alt shortcuts and then the earlier controls keep their letters;
// a later control that shares one takes a free letter of its caption (none when none is free);
// controls on different pages of one tab widget may share a letter.
TEST(AltLetters, OneLetterOneControlOnAWindow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* find = new QAction(&window);
    find->setShortcut(QKeySequence(Qt::ALT | Qt::Key_T));
    window.addAction(find);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* firstLabel = new QLabel(QStringLiteral("&Adı"), first);
    firstLabel->setBuddy(new QLineEdit(first));
    auto* secondLabel = new QLabel(QStringLiteral("&Adresi"), second);
    secondLabel->setBuddy(new QLineEdit(second));
    tabs->addTab(first, QStringLiteral("&GENEL"));
    tabs->addTab(second, QStringLiteral("&FİYAT"));
    layout->addWidget(tabs);
    const struct {
        const char* given;
        const char* settled;
    } buttons[] = {
        {"&Eski Hareketleri", "&Eski Hareketleri"},
        {"Ürün Raf &Etiketi", "&Ürün Raf Etiketi"},
        {"&Barkod Yazdır", "&Barkod Yazdır"},
        {"Stok &Bul", "&Stok Bul"},
        {"&Tamam", "Ta&mam"}, // the window's Alt+T and the label's A: its M
        {"&F", "F"},          // the only letter is the tab's
    };
    std::vector<QPushButton*> made;
    for (const auto& b : buttons) {
        made.push_back(new QPushButton(QString::fromUtf8(b.given)));
        layout->addWidget(made.back());
    }
    EXPECT_FALSE(ui::altLetterClashes(window).isEmpty());
    ui::settleAltLetters(window);
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->text(), QString::fromUtf8(buttons[i].settled)) << buttons[i].given;
    EXPECT_EQ(firstLabel->text(), QStringLiteral("&Adı"));
    EXPECT_EQ(secondLabel->text(), QStringLiteral("&Adresi")) << "another page of the tabs";
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("&FİYAT"));
    EXPECT_TRUE(ui::altLetterClashes(window).isEmpty()) << ui::altLetterClashes(window).join('\n').toStdString();
}

// A menu of the bar marked on "İ" answers Alt with the "i" key of a Turkish keyboard (which Qt
// reads as I), so no other menu of the bar takes I, and the key types nothing into the field that
// has the focus.
TEST(AltLetters, TheIKeyWithAltOpensTheMenuMarkedOnTheDottedCapitalI)
{
    ui::installUnusedAltLetterGuard();
    QMainWindow window;
    QMenu* company = window.menuBar()->addMenu(QStringLiteral("&İşyeri"));
    company->addAction(QStringLiteral("İşyeri Kaydı"));
    QMenu* instalments = window.menuBar()->addMenu(QStringLiteral("Taksit"));
    instalments->addAction(QStringLiteral("Taksit Listesi"));
    window.menuBar()->addMenu(QStringLiteral("Stok"))->addAction(QStringLiteral("Stok Kartı"));
    auto* edit = new QLineEdit;
    window.setCentralWidget(edit);
    ui::assignAltLetters(*window.menuBar());
    EXPECT_EQ(company->title(), QStringLiteral("&İşyeri"));
    EXPECT_NE(ui::altKey(instalments->title()), int(Qt::Key_I)) << instalments->title().toStdString();
    EXPECT_EQ(company->actions().at(0)->text(), QStringLiteral("İşyeri &Kaydı")) << "within a menu İ stays unmarked";
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.menuBar()->activeAction() == company->menuAction(); }));
    EXPECT_TRUE(edit->text().isEmpty());
    company->hide();
    EXPECT_TRUE(ui::altLetterClashes(window).isEmpty()) << ui::altLetterClashes(window).join('\n').toStdString();
}

// A letter shown is a letter that works, on the Turkish Q keyboard (with the Turkish letter's own
// key) and on the US keyboard (with its Latin base): a button is clicked, a label's field takes the
// focus, a tab opens; a Turkish letter and its base never mark two controls of one window.
TEST(AltLetters, EveryShownLetterAnswersOnTheTurkishAndTheUsKeyboard)
{
    ui::installUnusedAltLetterGuard();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* now = new QPushButton(QStringLiteral("&Şimdi Yedekle"));
    auto* remove = new QPushButton(QStringLiteral("&Sil")); // S and Ş are one letter: one of them moves
    auto* pay = new QPushButton(QStringLiteral("&Ödeme Yap"));
    auto* dotted = new QPushButton(QStringLiteral("İ&ptal"));
    auto* date = new QLineEdit;
    auto* dateLabel = new QLabel(QStringLiteral("Çı&kış Tarihi"));
    dateLabel->setBuddy(date);
    auto* colour = new QLineEdit;
    auto* colourLabel = new QLabel(QStringLiteral("&Çeşit"));
    colourLabel->setBuddy(colour);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("&ANA"));
    tabs->addTab(new QWidget, QStringLiteral("&ÜRÜN"));
    tabs->addTab(new QWidget, QStringLiteral("DA&Ğ"));
    for (QWidget* w : std::initializer_list<QWidget*>{now, remove, pay, dotted, dateLabel, date, colourLabel, colour,
                                                       tabs})
        layout->addWidget(w);
    ui::settleAltLetters(window);
    EXPECT_TRUE(ui::altLetterClashes(window).isEmpty()) << ui::altLetterClashes(window).join('\n').toStdString();
    EXPECT_EQ(now->text(), QStringLiteral("&Şimdi Yedekle"));
    EXPECT_EQ(remove->text(), QStringLiteral("S&il"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    int clicked = 0;
    QPushButton* last = nullptr;
    for (QPushButton* b : {now, remove, pay, dotted})
        QObject::connect(b, &QPushButton::clicked, [&, b] {
            ++clicked;
            last = b;
        });
    struct Case {
        const char* caption;
        QChar letter;
        std::function<bool()> answered;
    };
    const Case cases[] = {
        {"&Şimdi Yedekle", u'Ş', [&] { return last == now; }},
        {"S&il", u'i', [&] { return last == remove; }},
        {"&Ödeme Yap", u'Ö', [&] { return last == pay; }},
        {"İ&ptal", u'p', [&] { return last == dotted; }},
        {"Çı&kış Tarihi", u'k', [&] { return QApplication::focusWidget() == date; }},
        {"&Çeşit", u'Ç', [&] { return QApplication::focusWidget() == colour; }},
        {"&ÜRÜN", u'Ü', [&] { return tabs->currentIndex() == 1; }},
        {"DA&Ğ", u'Ğ', [&] { return tabs->currentIndex() == 2; }},
    };
    for (kvtest::Keyboard keyboard : {kvtest::Keyboard::TurkishQ, kvtest::Keyboard::Us}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kvtest::keyboardName(keyboard)) + ": " + c.caption);
            tabs->setCurrentIndex(0);
            now->setFocus();
            last = nullptr;
            const int before = clicked;
            kvtest::pressAltLetter(window, c.letter, keyboard);
            EXPECT_TRUE(QTest::qWaitFor(c.answered, 1000));
            EXPECT_LE(clicked - before, 1) << "one control answers";
        }
    }
    // Alt with a letter that nothing shows still types nothing into a field.
    date->setFocus();
    kvtest::pressAltLetter(window, u'x', kvtest::Keyboard::Us);
    EXPECT_TRUE(date->text().isEmpty());
}

// In an open menu the letter of an entry chooses it on either keyboard: a Turkish letter by its own
// key ("ç") and by its Latin base ("c"), a Latin letter by its key.
TEST(AltLetters, AMenuAnswersEachEntrysLetterOnTheTurkishAndTheUsKeyboard)
{
    ui::installUnusedAltLetterGuard();
    QMenu menu;
    QAction* company = menu.addAction(QStringLiteral("&Çalışılan İşyeri"));
    QAction* password = menu.addAction(QStringLiteral("&Şifreleme Ayarları"));
    QAction* close = menu.addAction(QStringLiteral("&Kapat"));
    struct Case {
        const char* what;
        QChar typed; // as the keyboard types it
        QAction* chosen;
    };
    const Case cases[] = {
        {"Turkish Q: ç", u'ç', company}, {"US: c", u'c', company},    {"Turkish Q: ş", u'ş', password},
        {"US: s", u's', password},       {"either: k", u'k', close},
    };
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.hide();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAction* triggered = nullptr;
        const QMetaObject::Connection watch =
            QObject::connect(&menu, &QMenu::triggered, [&](QAction* a) { triggered = a; });
        menu.popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        QKeyEvent press(QEvent::KeyPress, int(c.typed.toUpper().unicode()), Qt::NoModifier, QString(c.typed));
        QApplication::sendEvent(&menu, &press);
        EXPECT_TRUE(QTest::qWaitFor([&] { return triggered != nullptr; }, 1000));
        EXPECT_EQ(triggered, c.chosen);
        QObject::disconnect(watch);
        menu.hide();
    }
}

} // namespace
