#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "accounts/forms/c_bul_U.h"
#include "accounts/forms/c_hrkt_U.h"
#include "accounts/forms/c_kart_U.h"
#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "db/query.h"
#include "db/table.h"
#include "labels/forms/bar_kart_U.h"
#include "labels/forms/rbc_lst_U.h"
#include "program_start.h"
#include "stock/forms/s_bul_U.h"
#include "stock/forms/s_kart_U.h"
#include "ui/db_grid.h"

// What one screen hands the next in the program started through its composition, each screen
// opened by its real menu command: the label row a command wrote or a list stands on is the row the
// label card opens on (and no later opening's), a card added from a finder's new-card button is
// that finder's choice, on which the menu command goes on, and the row a command asks of the
// account movement screen is started there (and in no later opening); a finder's choice is its own
// and no other finder's.

namespace {

class CardHandOffs : public kvtest::StartedProgram {
protected:
    qint64 insert(const QString& statement, const QVariantList& values)
    {
        db::Query q(folder.companyDatabase(), statement);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.exec();
        return q.lastInsertId();
    }

    // A card with its general barcode, as it lies in the file.
    double addStock(const QString& name, const QString& barcode)
    {
        const qint64 key = insert(QStringLiteral("INSERT INTO stok (CINSI, STOKKODU) VALUES (?, ?)"), {name, name});
        insert(QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, ?, -1)"),
               {double(key), barcode});
        for (db::Table* t : {&core::Data().stok(), &core::Data().stok_2()})
            if (t->isActive())
                t->refresh();
        return double(key);
    }

    qint64 addLabelRow(const QString& number)
    {
        return insert(QStringLiteral("INSERT INTO barbilgi (Numarasi, Formati) VALUES (?, 'Code 128')"), {number});
    }

    static qint64 key(db::Table& t, const char* field) { return t.fieldByName(QLatin1String(field)).asInteger(); }
};

// Stok > "Tekli Barkod Yazdır": the finder's stock gets its label row, and the label card stands on
// that row, not on the list's first. The print list's "&Barkod Kartını Aç" opens the card on the
// list's current row; "Barkod Etiketi Dizaynı" afterwards opens it on neither.
TEST_F(CardHandOffs, TheLabelCardOpensOnTheRowItsOpenerNamesAndOnlyThere)
{
    const qint64 first = addLabelRow(QStringLiteral("111"));
    const qint64 second = addLabelRow(QStringLiteral("222"));
    const double bolt = addStock(QStringLiteral("Cıvata"), QStringLiteral("8690001"));

    qint64 written = 0;
    QString shownNumber;
    whenShown<Ts_bul_F>([&](Ts_bul_F& finder) {
        ASSERT_TRUE(core::Data().stok_2().locate(QStringLiteral("AUTO_STOKNO"), {bolt}));
        whenShown<labels::Tbar_kart_F>([&](labels::Tbar_kart_F& card) {
            written = key(core::Data().bar_bilgi(), "AUTO_BARBILGI_NO");
            shownNumber = card.numberEdit()->text();
        });
        finder.tamam();
    });
    program->mainForm().runItem(QStringLiteral("ekliBarkodYazdr1"));
    QTRY_COMPARE(driven, 2);
    EXPECT_EQ(shownNumber, QStringLiteral("8690001"));
    EXPECT_GT(written, second) << "the row written for the stock";

    qint64 fromList = 0;
    whenShown<labels::Trbc_lst_F>([&](labels::Trbc_lst_F& list) {
        list.allButton()->click();
        ASSERT_TRUE(list.view().locate(QStringLiteral("AUTO_BARBILGI_NO"), {second}));
        whenShown<labels::Tbar_kart_F>([&](labels::Tbar_kart_F& card) {
            fromList = key(core::Data().bar_bilgi(), "AUTO_BARBILGI_NO");
            shownNumber = card.numberEdit()->text();
        });
        QTest::keyClick(&list, Qt::Key_F10);
    });
    program->mainForm().runItem(QStringLiteral("CokluBarkodYazdr1"));
    QTRY_COMPARE(driven, 4);
    EXPECT_EQ(fromList, second);
    EXPECT_EQ(shownNumber, QStringLiteral("222"));

    qint64 plain = 0;
    whenShown<labels::Tbar_kart_F>([&](labels::Tbar_kart_F& card) {
        plain = key(core::Data().bar_bilgi(), "AUTO_BARBILGI_NO");
        shownNumber = card.numberEdit()->text();
    });
    program->mainForm().runItem(QStringLiteral("BarkodEtiketiDizayn1"));
    QTRY_COMPARE(driven, 5);
    EXPECT_EQ(plain, first);
    EXPECT_EQ(shownNumber, QStringLiteral("111"));
}

// Stok > "Stok Arama", "Yeni Stok Ekle": the card opens on a new card; the card posted there is the
// finder's choice, and the command opens the stock card on it.
TEST_F(CardHandOffs, ANewStockCardFromTheFinderIsItsChoice)
{
    addStock(QStringLiteral("Vida"), QStringLiteral("8690002"));
    bool startedNew = false;
    qint64 posted = 0, shownOn = 0;
    whenShown<Ts_bul_F>([&](Ts_bul_F& finder) {
        whenShown<Ts_kart_F>([&](Ts_kart_F& card) {
            startedNew = core::Data().stok().state() == db::DataSetState::Insert;
            kvtest::type(card.control(QStringLiteral("CINSI")), QStringLiteral("Somun"));
            kvtest::press(card, Qt::Key_F2);
            posted = key(core::Data().stok(), "AUTO_STOKNO");
            whenShown<Ts_kart_F>([&](Ts_kart_F&) {
                EXPECT_NE(core::Data().stok().state(), db::DataSetState::Insert) << "the command's own card";
                shownOn = key(core::Data().stok(), "AUTO_STOKNO");
            });
        });
        QTest::mouseClick(finder.button(QStringLiteral("btn_yenistokekle")), Qt::LeftButton);
    });
    program->mainForm().runItem(QStringLiteral("StokArama1"));
    QTRY_COMPARE(driven, 3);
    EXPECT_TRUE(startedNew);
    ASSERT_GT(posted, 0);
    EXPECT_EQ(shownOn, posted);
    EXPECT_EQ(core::Data().stok().fieldByName("CINSI").asString(), QStringLiteral("Somun"));
}

// Cari > "Cari Arama", "Yeni Cari Ekle": the account card opens on a new row; the account posted
// there is the finder's choice, and the command opens the account card on it.
TEST_F(CardHandOffs, ANewAccountFromTheFinderIsItsChoice)
{
    insert(QStringLiteral("INSERT INTO cari (TICARIUNVANI) VALUES (?)"), {QStringLiteral("Ali Ticaret")});
    bool startedNew = false;
    qint64 posted = 0, shownOn = 0;
    whenShown<Tc_bul_F>([&](Tc_bul_F& finder) {
        whenShown<Tc_kart_F>([&](Tc_kart_F& card) {
            startedNew = core::Data().cari().state() == db::DataSetState::Insert;
            kvtest::type(card.control(QStringLiteral("TICARIUNVANI")), QStringLiteral("Yeni Müşteri"));
            kvtest::press(card, Qt::Key_F2);
            posted = key(core::Data().cari(), "AUTO_CARINO");
            whenShown<Tc_kart_F>([&](Tc_kart_F&) {
                EXPECT_NE(core::Data().cari().state(), db::DataSetState::Insert) << "the command's own card";
                shownOn = key(core::Data().cari(), "AUTO_CARINO");
            });
        });
        QTest::mouseClick(finder.button(QStringLiteral("btn_yenicariekle")), Qt::LeftButton);
    });
    program->mainForm().runItem(QStringLiteral("CariArama1"));
    QTRY_COMPARE(driven, 3);
    EXPECT_TRUE(startedNew);
    ASSERT_GT(posted, 0);
    EXPECT_EQ(shownOn, posted);
    EXPECT_EQ(core::Data().cari().fieldByName("TICARIUNVANI").asString(), QStringLiteral("Yeni Müşteri"));
}

// Cari > "Tahsilat Yap", "Ödeme Yap", "Cari Hareket Kaydı": the finder's account, then the movement
// screen on it, starting a credit row, a debit row, or none on an account that has movements; a
// collection or payment asked before is not started again by a later plain opening.
TEST_F(CardHandOffs, TheMovementScreenStartsTheRowItsCommandAsksFor)
{
    const qint64 account =
        insert(QStringLiteral("INSERT INTO cari (TICARIUNVANI) VALUES (?)"), {QStringLiteral("Ali Ticaret")});
    insert(QStringLiteral("INSERT INTO c_hrkt (CARINO, ISL_TUR, TUTAR_TUR, KPB_TUTAR) VALUES (?, 'Nakit', 1, 100)"),
           {double(account)});
    for (db::Table* t : {&core::Data().cari(), &core::Data().cari_2(), &core::Data().c_hrkt()})
        if (t->isActive())
            t->refresh();
    struct Case {
        const char* command;
        bool started;
        bool debit; // of the started row
    };
    const Case cases[] = {
        {"YeniCariHareket1", false, false},
        {"ahsilatYap1", true, false},
        {"demeYap1", true, true},
        {"YeniCariHareket1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const int before = driven;
        std::optional<bool> debit; // the started row's direction; none without a row
        qint64 shownOn = 0;
        whenShown<Tc_bul_F>([&](Tc_bul_F& finder) {
            ASSERT_TRUE(core::Data().cari_2().locate(QStringLiteral("AUTO_CARINO"), {double(account)}));
            whenShown<Tc_hrkt_F>([&](Tc_hrkt_F&) {
                db::Table& movements = core::Data().c_hrkt();
                shownOn = key(core::Data().cari(), "AUTO_CARINO");
                if (movements.state() == db::DataSetState::Insert) {
                    debit = movements.fieldByName("TUTAR_TUR").asBoolean();
                    movements.cancel();
                }
            });
            QTest::keyClick(finder.grid(), Qt::Key_Return);
        });
        program->mainForm().runItem(QString::fromLatin1(c.command));
        QTRY_COMPARE(driven, before + 2);
        EXPECT_EQ(shownOn, account);
        EXPECT_EQ(debit.has_value(), c.started);
        if (c.started && debit) {
            EXPECT_EQ(*debit, c.debit);
        }
    }
}

// Cari > "Cari Arama", "Yeni Cari Ekle", then on the new card its insert cancelled and "Cari B&ul"
// (F9) choosing another account there: that choice moves the card and is the inner finder's alone;
// the outer finder, left with "İ&PTAL", has chosen nothing and the command opens no card.
TEST_F(CardHandOffs, AChoiceInAFinderOpenedFromTheNewCardIsNotTheOuterFindersChoice)
{
    insert(QStringLiteral("INSERT INTO cari (TICARIUNVANI) VALUES (?)"), {QStringLiteral("Ali Ticaret")});
    const qint64 other =
        insert(QStringLiteral("INSERT INTO cari (TICARIUNVANI) VALUES (?)"), {QStringLiteral("Veli Ticaret")});
    for (db::Table* t : {&core::Data().cari(), &core::Data().cari_2()})
        if (t->isActive())
            t->refresh();
    qint64 cardOn = 0;
    bool outerLeft = false;
    int cardsAfter = 0;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* card = qobject_cast<Tc_kart_F*>(QApplication::activeModalWidget()); card && outerLeft) {
            ++cardsAfter;
            card->reject();
        }
    });
    whenShown<Tc_bul_F>([&](Tc_bul_F& outer) {
        whenShown<Tc_kart_F>([&](Tc_kart_F& card) {
            kvtest::press(card, Qt::Key_F3);
            whenShown<Tc_bul_F>([&](Tc_bul_F& inner) {
                ASSERT_TRUE(core::Data().cari_2().locate(QStringLiteral("AUTO_CARINO"), {double(other)}));
                QTest::keyClick(inner.grid(), Qt::Key_Return);
                EXPECT_TRUE(inner.chosen());
            });
            kvtest::press(card, Qt::Key_F9);
            cardOn = key(core::Data().cari(), "AUTO_CARINO");
        });
        QTest::mouseClick(outer.button(QStringLiteral("btn_yenicariekle")), Qt::LeftButton);
        EXPECT_TRUE(outer.isVisible());
        outerLeft = true;
        QTest::mouseClick(outer.button(QStringLiteral("SpeedButtonIPTAL")), Qt::LeftButton);
        EXPECT_FALSE(outer.chosen());
    });
    watcher.start();
    program->mainForm().runItem(QStringLiteral("CariArama1"));
    watcher.stop();
    QTRY_COMPARE(driven, 3);
    EXPECT_EQ(cardOn, other);
    EXPECT_TRUE(outerLeft);
    EXPECT_EQ(cardsAfter, 0);
}

} // namespace
