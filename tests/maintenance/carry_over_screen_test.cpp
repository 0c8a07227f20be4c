// "İşyeri Hesap Devri": the boxes checked before anything is written, the questions, the run and the
// end of the program.

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/recording_opener.h"
#include "../support/scripted_messages_scope.h"
#include "accounts/rule_context.h"
#include "db/query.h"
#include "maintenance/forms/devir_U.h"
#include "stock/rule_context.h"
#include "ui/progress.h"

namespace {

// Reads the active company's code from the stored row of aktif in the root database, so the tests
// judge a run by what was written and not by what the screen shows.
QString activeCode(const db::Database& root)
{
    db::Query q(root, QStringLiteral("SELECT KODU FROM aktif"));
    q.open();
    return q.field(0).asString();
}

// The progress window of a run, noting at each label whether the stock and the account rules were
// told that the carry-over runs.
class ContextProgress : public ui::ProgressRecorder {
public:
    // Samples the rules' state at the moment a label is set, then hands the text on to the
    // recorder so that its own recording goes on as usual. Since the run itself sets the labels,
    // this looks into the middle of devriYap, which a check before or after the call can't do.
    void setLabel(const QString& text) override
    {
        // Joined with "and": an entry is true only when both rule sets were told, so a run that
        // tells only one of them gives false.
        told.push_back(stock::ruleContext().carryOver && accounts::ruleContext().carryOver);
        ProgressRecorder::setLabel(text);
    }
    // One entry for each label, in the order the labels came.
    std::vector<bool> told;
};

// The new company "F2027" typed in, and the run's three messages expected: the short description,
// the duration question (answered Yes) and the last message, titled `lastTitle`.
void expectRun(maintenance::Tdevir_F& screen, ui::ScriptedMessages& boxes, const QString& lastTitle)
{
    // Only prepares: the caller still has to call devriYap. The messages must be queued before
    // that call, because the run asks for its answers while devriYap is executing.
    screen.newFolderBox()->setText(QStringLiteral("F2027"));
    screen.newNameBox()->setText(QStringLiteral("Deneme 2027"));
    boxes.expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Kısa Bir Bilgi")})
        .expectMessage(ui::Answer::Yes, {.title = QStringLiteral("BİLGİLENDİRME")})
        .expectMessage(ui::Answer::Ok, {.title = lastTitle});
}

// Joined with "or", unlike the sample in ContextProgress: after a run, one flag left set in either
// rule set is already enough to fail the check.
bool anyCarryOverContext()
{
    return stock::ruleContext().carryOver || accounts::ruleContext().carryOver;
}

} // namespace

// One screen goes through all the refusals in turn, so the checks at the end cover them together:
// no F2027 folder, FIRMA1 still active and the end callback not called once.
TEST(CarryOverScreen, BadBoxesAreRefusedWithTheirMessageAndNothingWritten)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    int ended = 0;
    // The callback given to the screen is what it calls to end the program. Here it only counts,
    // so the test process lives on and can check how often the end was asked for.
    maintenance::Tdevir_F screen(program.data(), [&ended] { ++ended; });
    EXPECT_EQ(screen.oldFolderBox()->text(), QStringLiteral("FIRMA1"));
    EXPECT_EQ(screen.oldNameBox()->text(), QStringLiteral("Deneme İşyeri"));
    EXPECT_EQ(screen.newFolderBox()->maxLength(), 8);
    EXPECT_EQ(screen.newNameBox()->maxLength(), 50);

    // Only a folder on disk, with no row in isyeri added for it, so the refusal further down rests
    // on the folder alone.
    QDir(program.dataRoot()).mkdir(QStringLiteral("VAR"));
    // Folder, name and expected text. Each case has one wrong box and a usable other one, so the
    // refusal can be put down to that box. A null text means that only the title of the message is
    // checked, as for the folder names with path parts in them.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"", "Yeni", "İşyeri Verilerinin Tutulacağı Yeni Klasör Adını Girmediniz!"},
        {"F2027", "", "Yeni İşyeri Adını Girmediniz!"},
        {"../X", "Yeni", nullptr},
        {"a/b", "Yeni", nullptr},
    };
    for (const auto& [folder, name, message] : cases) {
        // Names the failing case by its folder text.
        SCOPED_TRACE(folder);
        screen.newFolderBox()->setText(QString::fromUtf8(folder));
        screen.newNameBox()->setText(QString::fromUtf8(name));
        ui::Expect expect{.title = QStringLiteral("Uyarı")};
        if (message)
            expect.text = QString::fromUtf8(message);
        // Just one message is expected: a wrong box is refused before the short description and
        // the duration question.
        boxes->expectMessage(ui::Answer::Ok, expect);
        EXPECT_FALSE(screen.devriYap());
    }
    // An existing folder: told after the questions, before anything is made.
    screen.newFolderBox()->setText(QStringLiteral("VAR"));
    screen.newNameBox()->setText(QStringLiteral("Yeni"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Kısa Bir Bilgi")})
        .expectMessage(ui::Answer::Yes, {.title = QStringLiteral("BİLGİLENDİRME")})
        .expectMessage(ui::Answer::Ok,
                       {QStringLiteral("Uyarı"),
                        QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz.")});
    EXPECT_FALSE(screen.devriYap());
    // No to the duration question: nothing.
    screen.newFolderBox()->setText(QStringLiteral("F2027"));
    // The answer No ends the sequence, so no third message is queued.
    boxes->expectMessage(ui::Answer::Ok).expectMessage(ui::Answer::No, {.title = QStringLiteral("BİLGİLENDİRME")});
    EXPECT_FALSE(screen.devriYap());
    // F2027 was typed in twice above, once with an empty name and once with No as the answer;
    // neither may have left a folder.
    EXPECT_FALSE(QFileInfo::exists(program.dataRoot() + QStringLiteral("/F2027")));
    EXPECT_EQ(activeCode(program.rootDatabase()), QStringLiteral("FIRMA1"));
    EXPECT_EQ(ended, 0);
}

TEST(CarryOverScreen, TheRunMakesTheNewCompanyActiveAndEndsTheProgram)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    int ended = 0;
    maintenance::Tdevir_F screen(program.data(), [&ended] { ++ended; });
    expectRun(screen, *boxes, QStringLiteral("Uyarı"));
    EXPECT_TRUE(screen.devriYap());
    // The title "Uyarı" is shared with the refusals, so the title alone would not prove success;
    // the opening words of the text do.
    EXPECT_TRUE(boxes->shown().back().message.text.startsWith(
        QStringLiteral("Hesap Devir İşleminiz Başarıyla Gerçekleştirilmiştir.")));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(activeCode(program.rootDatabase()), QStringLiteral("F2027"));
    EXPECT_TRUE(QFileInfo::exists(program.dataRoot() + QStringLiteral("/F2027/tablolar.sqlite")));
}

// The criteria panel and its currency panel: shown with their switches, emptied when switched off;
// a currency change is checked box by box before anything else; the run carries with the choices.
TEST(CarryOverScreen, TheCriteriaAndTheCurrencyChangeReachTheRun)
{
    kvtest::ProgramFolderFixture program;
    const db::Database old = program.companyDatabase();
    // The account has a cash movement of 300 and a cheque of 100 on opposite sides (TUTAR_TUR 1
    // and 0), so that what is kept and what is summed up can be told apart in the result. The USD
    // row is there for the refusal of a new symbol already used as a foreign currency.
    for (const char* sql :
         {"UPDATE i_ayar SET KPBSIMGE = 'TL', ALPHA5 = 'Kr'", "INSERT INTO cari (AUTO_CARINO, ADI) VALUES (1, 'Ayşe')",
          "INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar')",
          "INSERT INTO c_hrkt (CARINO, H_PARABIRIMI, H_TUTAR, TUTAR_TUR, ISL_TUR, KPB_TUTAR) "
          "VALUES (1, 'TL', 300, 1, 'Nakit', 300), (1, 'TL', 100, 0, 'Çek', 100)"}) {
        db::Query q(old, QString::fromUtf8(sql));
        q.exec();
    }
    kvtest::ScriptedMessagesScope boxes;
    int ended = 0;
    maintenance::Tdevir_F screen(program.data(), [&ended] { ++ended; });
    screen.show();
    {
        // The maker's page on the carry-over goes to the desktop's open service, nothing else.
        kvtest::RecordingOpener opener;
        // The block limits the replacement to this one click.
        platform::ScopedFileOpener use(opener);
        screen.findChild<QPushButton*>(QStringLiteral("oxButton2"))->click();
        // Must stop the test on failure, as the next line reads the first element.
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_EQ(opener.opened[0].host(), QStringLiteral("www.vorkantis.com.tr"));
    }
    // isHidden tells a panel's own state, whereas isVisible would also depend on whether its
    // parents are shown.
    EXPECT_TRUE(screen.criteriaPanel()->isHidden());
    screen.criteriaBox()->setChecked(true);
    EXPECT_FALSE(screen.criteriaPanel()->isHidden());
    EXPECT_TRUE(screen.currencyPanel()->isHidden());
    screen.currencyChangeBox()->setChecked(true);
    EXPECT_FALSE(screen.currencyPanel()->isHidden());
    EXPECT_EQ(screen.oldSymbolBox()->text(), QStringLiteral("TL"));
    EXPECT_EQ(screen.oldSmallSymbolBox()->text(), QStringLiteral("Kr"));
    EXPECT_EQ(screen.ratioBox()->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.newSymbolBox()->maxLength(), 4);

    screen.newFolderBox()->setText(QStringLiteral("F2027"));
    screen.newNameBox()->setText(QStringLiteral("Deneme 2027"));
    // The cases follow the order of the checks. The first has all three boxes wrong and still
    // expects only the message on the symbol; each later one sets one more box right. An empty
    // ratio is refused like a zero, and the last case fails only because USD is in dvz_brm.
    const std::vector<std::tuple<const char*, const char*, const char*, QString>> refusals = {
        {"", "", "0",
         QStringLiteral("Değiştirmek İstediğiniz Yeni KPB (Kendi Para Biriminizin) Simgesini Girmediniz..")},
        {"YTL", "", "0",
         QStringLiteral("Değiştirmek İstediğiniz Yeni KPB (Kendi Para Biriminizin) Küçük Simgesini Girmediniz..")},
        {"YTL", "Ykr", "0", QStringLiteral("Eski ve Yeni Parabirimlerinin Birbirlerine Oranını Belirtmediniz..")},
        {"YTL", "Ykr", "", QStringLiteral("Eski ve Yeni Parabirimlerinin Birbirlerine Oranını Belirtmediniz..")},
        {"USD", "Cent", "0,5",
         QStringLiteral("Yeni KPB Simgesi \"USD\" Bir Döviz Birimi Olarak Kullanılıyor.\rLütfen "
                        "Farklı Bir Simge Giriniz..")},
    };
    for (const auto& [symbol, small, ratio, message] : refusals) {
        SCOPED_TRACE(message.toStdString());
        screen.newSymbolBox()->setText(QString::fromUtf8(symbol));
        screen.newSmallSymbolBox()->setText(QString::fromUtf8(small));
        screen.ratioBox()->setText(QString::fromUtf8(ratio));
        boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), message});
        EXPECT_FALSE(screen.devriYap());
        EXPECT_EQ(boxes->shown().size(), 1u) << "nothing asked before the boxes are right";
        // Forgets the messages shown so far, so that the count of one holds for each case by
        // itself.
        boxes->reset();
    }
    screen.newSymbolBox()->setText(QStringLiteral("YTL"));
    screen.ratioBox()->setText(QStringLiteral("0,5"));
    // The ratio is typed with a decimal comma and is the worth of one old unit in the new
    // currency, shown with six decimals.
    EXPECT_EQ(screen.ratioLine()->text(), QStringLiteral("1 TL = 0,500000 YTL"));

    // Switching the criteria off clears every choice under them; on again, they start empty.
    screen.keepChequesBox()->setChecked(true);
    // Only the outer switch is touched: the currency switch nested under it must go off too and
    // take its boxes along.
    screen.criteriaBox()->setChecked(false);
    EXPECT_FALSE(screen.keepChequesBox()->isChecked());
    EXPECT_FALSE(screen.currencyChangeBox()->isChecked());
    EXPECT_EQ(screen.ratioBox()->text(), QStringLiteral("1"));
    EXPECT_TRUE(screen.newSymbolBox()->text().isEmpty());

    // Everything under the criteria has to be entered again after the clearing, while the folder
    // and the name typed in earlier still stand and are used by the run.
    screen.criteriaBox()->setChecked(true);
    screen.keepChequesBox()->setChecked(true);
    screen.currencyChangeBox()->setChecked(true);
    screen.newSymbolBox()->setText(QStringLiteral("YTL"));
    screen.newSmallSymbolBox()->setText(QStringLiteral("Ykr"));
    screen.ratioBox()->setText(QStringLiteral("0,5"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Kısa Bir Bilgi")})
        .expectMessage(ui::Answer::Yes, {.title = QStringLiteral("BİLGİLENDİRME")})
        .expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
    EXPECT_TRUE(screen.devriYap());
    EXPECT_EQ(ended, 1);
    const db::Database d = db::Database::open(program.dataRoot() + QStringLiteral("/F2027"));
    // Puts the outcome in one string. With the ratio 0,5 the cheque of 100 stays a movement of
    // 50.0, which is also the 50.0 in HAREKET_ALACAK, and the cash of 300 becomes the opening
    // debit of 150.0. group_concat lists every row of c_hrkt, so a cash movement carried along by
    // mistake would show up in the text.
    db::Query q(
        d,
        QStringLiteral("SELECT (SELECT KPBSIMGE FROM i_ayar) || ' ' || group_concat(ISL_TUR || ' ' || H_TUTAR || ' ' "
                       "|| H_PARABIRIMI) || ' ' || (SELECT DEVIR_BORC || '/' || HAREKET_ALACAK FROM bakiye "
                       "WHERE CARINO = 1 AND PARASIMGE = 'YTL') FROM c_hrkt"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("YTL Çek 50.0 YTL 150.0/50.0"))
        << "the cheque kept and converted, the cash carried into the opening balance";
}

// The run tells the stock and the account rules that the carry-over runs, for its length only: an
// account over its debit limit, whose balance the run refreshes before it carries it over, gives
// no limit warning (only the run's own three messages come), and the rules hear of no carry-over
// once the run is over, whether it succeeded or failed.
TEST(CarryOverScreen, TheRunKeepsTheRulesQuietForItsLengthOnly)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failed run" : "run");
        kvtest::ProgramFolderFixture program;
        const db::Database old = program.companyDatabase();
        // The stored balance is all zeros although a debit of 500 exists, so the run's refresh
        // lifts it from 0 to 500, past the limit of 100. That is the moment at which a warning
        // would come if the rules were not told.
        for (const char* sql :
             {"UPDATE i_ayar SET KPBSIMGE = 'TL', ALPHA5 = 'Kr'",
              "INSERT INTO cari (AUTO_CARINO, ADI) VALUES (1, 'Ayşe')",
              "INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, HAREKET_BORC, HAREKET_ALACAK, "
              "LIMIT_KULLAN, BORC_LIMIT_UYARISI_VAR, BORC_BAKIYESI_LIMITI, ALACAK_BAKIYESI_LIMITI) "
              "VALUES (1, 'TL', 0, 0, 0, 0, 1, 1, 100, 0)",
              "INSERT INTO c_hrkt (CARINO, H_PARABIRIMI, H_TUTAR, TUTAR_TUR, ISL_TUR, KPB_TUTAR) "
              "VALUES (1, 'TL', 500, 1, 'Nakit', 500)"}) {
            db::Query q(old, QString::fromUtf8(sql));
            q.exec();
        }
        if (fails) {
            // A company row of the new code without its folder: the run is refused once it starts.
            db::Query q(program.rootDatabase(),
                        QStringLiteral("INSERT INTO isyeri (KODU, ADI) VALUES ('F2027', 'Eski')"));
            q.exec();
        }
        kvtest::ScriptedMessagesScope boxes;
        ContextProgress progress;
        // Declared after the progress object and so destroyed before it: the recorder outlives its
        // installation.
        const ui::ProgressInstaller installed(progress);
        int ended = 0;
        maintenance::Tdevir_F screen(program.data(), [&ended] { ++ended; });
        expectRun(screen, *boxes, fails ? QStringLiteral("Hata") : QStringLiteral("Uyarı"));
        // The starting point has to be clear, or the check after the run would prove nothing. In
        // the second round it also shows that the first left nothing behind.
        ASSERT_FALSE(anyCarryOverContext());

        EXPECT_EQ(screen.devriYap(), !fails);
        EXPECT_FALSE(anyCarryOverContext()) << "the rules hear of no carry-over after the run";
        // The limit warning would be a fourth message.
        EXPECT_EQ(boxes->shown().size(), 3u) << "no limit warning";
        if (fails) {
            EXPECT_TRUE(boxes->shown().back().message.text.startsWith(QStringLiteral("Hesap devri yapılamadı.")));
            EXPECT_EQ(ended, 0);
            // A refused run leaves no new company to open, so the checks below are for the
            // successful round only.
            continue;
        }
        // Without a single label the count of false entries below would be zero as well and pass
        // without having checked anything.
        ASSERT_FALSE(progress.told.empty());
        EXPECT_EQ(std::count(progress.told.begin(), progress.told.end(), false), 0)
            << "every stage of the run runs with the rules told";
        // The old row held zeros, so 500.0 as opening debit and as total can only come from the
        // refreshed balance; carrying the stored one over would give 0.
        db::Query q(db::Database::open(program.dataRoot() + QStringLiteral("/F2027")),
                    QStringLiteral("SELECT DEVIR_BORC || '/' || TOPLAM_BAKIYE || '/' || TOPLAM_BAKIYETUR FROM bakiye "
                                   "WHERE CARINO = 1 AND PARASIMGE = 'TL'"));
        q.open();
        EXPECT_EQ(q.field(0).asString(), QStringLiteral("500.0/500.0/BORÇ")) << "the refreshed balance is carried";
    }
}
