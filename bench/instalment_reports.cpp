// The three instalment reports on a company of 100,000 plans and 2,000,000 instalment rows (and
// 200,000 payment rows, which the movement report never lists), each screen shown offscreen as
// the menu shows it, each click against the same work in plain SQL in the same run. Argument 0
// runs "FİLTRELE" with criteria, 1 runs "TÜMÜ":
//
//   List*        Trt_lst_F over the plans: the sale plans of one quarter
//   Movement*    Trt_hrk_F over the instalment rows: the unpaid preset (partly paid and unpaid rows
//                due by a day)
//   Guarantor*   Trt_kfl_F over the plans: a guarantor's name from its start
//
//   *FirstRows   the click until the grid has painted its first rows / the first 40 rows in the
//                list's order by hand
//   *Counted     the click until the count is written too (the moment the subtotals start) / the
//                count and the first rows by hand
//   *Subtotals   the whole click, the subtotals per currency and side written into the report's
//                table / the count, the first rows and the GROUP BY by hand

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sqlite3.h>

#include "bench_fixture.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "catalogue_company.h"
#include "db/query.h"
#include "db/table.h"
#include "first_rows.h"
#include "instalments/forms/rt_hrk_U.h"
#include "instalments/forms/rt_kfl_U.h"
#include "instalments/forms/rt_lst_U.h"
#include "ui/db_grid.h"
#include "sqlite_statement.h"

namespace {

constexpr int kPlans = 100000;
constexpr int kRowsPerPlan = 20; // 2,000,000 instalment rows
constexpr int kPaymentsPerPlan = 2;

LazyFixture<CatalogueCompany> fixture([] {
    auto fx = std::make_unique<CatalogueCompany>();
    sqlite3* h = fx->database.handle();
    bench::exec(h, "BEGIN");
    bench::exec(h, "INSERT INTO i_ayar (KPBSIMGE) VALUES ('TL')");
    bench::exec(h, "INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar'), ('EUR', 'Avro')");
    bench::exec(h, "INSERT INTO t_grup (GRUPADI) VALUES ('Beyaz Eşya'), ('Mobilya'), ('Elektronik')");
    // Plans: one sale in three is a purchase; four in five in TL, the rest in USD and EUR; one
    // operation date a day over three years; guarantors named from a hundred names.
    bench::exec(
        h,
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO taksit (AUTO_TAKSIT_NO, CARINO, CARIADI_SOYADI, KEFILNO, KEFILADI_SOYADI, TAKSITKODU, GRUBU, "
            "ISL_TRH, ISL_SAAT, ISL_TUR, TAKSIT_TURU, TAKSITLER_PARA_BIRIMI, PARA_BIRIMI, TOPLAM_TAKSITLENEN_TUTAR, "
            "TOPLAM_ODENEN_TUTAR, TOPLAM_BAKIYE, TOPLAM_TAKSIT_ADEDI, TESLIMAT_DURUMU) "
            "SELECT i, 1 + i % 5000, 'Müşteri ' || (i % 5000), 1 + (i * 7) % 5000, 'Kefil ' || (i % 100) || ' Şahin', "
            "'T' || i, CASE i % 3 WHEN 0 THEN 'Beyaz Eşya' WHEN 1 THEN 'Mobilya' ELSE 'Elektronik' END, "
            "date('2023-01-01', '+' || (i % 1095) || ' days'), '10:00:00', 'Taksit', i % 3 <> 0, "
            "CASE WHEN i % 10 = 0 THEN 'USD' WHEN i % 10 = 5 THEN 'EUR' ELSE 'TL' END, "
            "CASE WHEN i % 10 = 0 THEN 'USD' WHEN i % 10 = 5 THEN 'EUR' ELSE 'TL' END, "
            "2000 + i % 977, (2000 + i % 977) * (i % 4) / 4.0, (2000 + i % 977) * (4 - i % 4) / 4.0, %2, "
            "'Teslim Edildi' FROM n")
            .arg(kPlans)
            .arg(kRowsPerPlan)
            .toUtf8()
            .constData());
    // Rows: twenty instalments a plan, a month apart; the first ones paid, one partly, the rest open;
    // then two payment rows a plan.
    bench::exec(
        h,
        QStringLiteral(
            "WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < %1) "
            "INSERT INTO t_hrkt (TAKSITNO, CARINO, CARIADI_SOYADI, KEFILADI_SOYADI, TAKSIT_TURU, PARA_BIRIMI, "
            "TAKSIT_TARIHI, TAKSITLENEN_TUTAR, ODENEN_TUTAR, KALAN_TUTAR, ODEME_DURUMU, ISL_TUR, ISL_TRH, ISL_SAAT, "
            "LOGICAL1, TAKSITGRUBU) "
            "SELECT p.AUTO_TAKSIT_NO, p.CARINO, p.CARIADI_SOYADI, p.KEFILADI_SOYADI, p.TAKSIT_TURU, "
            "p.TAKSITLER_PARA_BIRIMI, date(p.ISL_TRH, '+' || (k.j + 1) || ' months'), 100, "
            "CASE WHEN k.j < p.AUTO_TAKSIT_NO % 20 THEN 100 WHEN k.j = p.AUTO_TAKSIT_NO % 20 THEN 40 ELSE 0 END, "
            "CASE WHEN k.j < p.AUTO_TAKSIT_NO % 20 THEN 0 WHEN k.j = p.AUTO_TAKSIT_NO % 20 THEN 60 ELSE 100 END, "
            "CASE WHEN k.j < p.AUTO_TAKSIT_NO % 20 THEN 'Ödendi' WHEN k.j = p.AUTO_TAKSIT_NO % 20 THEN 'Eksik Ödeme' "
            "ELSE 'Ödenmedi' END, 'Taksit', p.ISL_TRH, p.ISL_SAAT, 0, p.GRUBU FROM taksit p, k")
            .arg(kRowsPerPlan - 1)
            .toUtf8()
            .constData());
    bench::exec(
        h,
        QStringLiteral(
            "WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < %1) "
            "INSERT INTO t_hrkt (TAKSITNO, CARINO, TAKSIT_TURU, PARA_BIRIMI, TAKSIT_TARIHI, TAKSITLENEN_TUTAR, "
            "ISL_TUR, "
            "LOGICAL1) SELECT p.AUTO_TAKSIT_NO, p.CARINO, p.TAKSIT_TURU, p.TAKSITLER_PARA_BIRIMI, p.ISL_TRH, 50, "
            "'Nakit', 1 FROM taksit p, k")
            .arg(kPaymentsPerPlan - 1)
            .toUtf8()
            .constData());
    bench::exec(h, "COMMIT");
    bench::exec(h, "ANALYZE");
    fx->openViews([](core::TData& data) {
        return std::vector<db::Table*>{&data.i_ayar(),   &data.g_ayar(),  &data.dvz_brm(), &data.dvz_brm_2(),
                                       &data.cari(),     &data.cari_2(),  &data.c_grup(),  &data.taksit(),
                                       &data.taksit_2(), &data.t_hrkt3(), &data.tl_tmp(),  &data.rt_hrkt(),
                                       &data.t_grup()};
    });
    return fx;
});

const char* const kSaleQuarter = "TAKSIT_TURU = 1 AND ISL_TRH >= '2024-04-01' AND ISL_TRH <= '2024-06-30'";
const char* const kUnpaidByDay = "COALESCE(LOGICAL1, 0) = 0 AND (ODEME_DURUMU = 'Eksik Ödeme' OR ODEME_DURUMU = "
                                 "'Ödenmedi') AND TAKSIT_TARIHI <= '2024-06-30'";

// The moment the grid has painted its rows (its viewport's paint event handled).
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !armed)
            return false;
        static_cast<QObject*>(watched)->event(event);
        painted = std::chrono::steady_clock::now();
        armed = false;
        return true;
    }
    bool armed = false;
    std::chrono::steady_clock::time_point painted;
};

// A report shown as the menu shows it; `click` runs its filter with the criteria of the case (0) or
// "TÜMÜ" (1) and gives the times until the first rows and until the end.
template <class Report> struct Shown {
    explicit Shown(std::function<void(Report&)> criteria) : criteria_(std::move(criteria))
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        core::TData& data = fixture().modules->data();
        screen = std::make_unique<Report>(data, typename Report::Hooks{});
        screen->setListAtShow(false);
        screen->resize(1024, 700);
        screen->show();
        QApplication::processEvents();
        screen->grid()->viewport()->installEventFilter(&watch);
    }
    template <class Subtotals> void markSubtotals(Subtotals run)
    {
        screen->setAfterFilter([this, run] {
            subtotalsStart = std::chrono::steady_clock::now();
            run(*screen);
        });
    }
    // One click: the times until the grid painted its first rows, until the count and the first
    // rows were done (the after-filter work starts), and until the end.
    struct Times {
        double painted, counted, whole;
    };
    Times click(bool all)
    {
        screen->showAll();
        if (!all)
            criteria_(*screen);
        const auto begin = std::chrono::steady_clock::now();
        subtotalsStart = {};
        watch.armed = true;
        watch.painted = {};
        if (all)
            screen->showAll();
        else
            screen->filterClicked();
        const auto end = std::chrono::steady_clock::now();
        QApplication::processEvents();
        auto since = [begin, end](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration<double>((t == std::chrono::steady_clock::time_point{} ? end : t) - begin)
                .count();
        };
        return {since(watch.painted), since(subtotalsStart), since(end)};
    }

    std::function<void(Report&)> criteria_;
    QTemporaryDir layouts;
    PaintWatch watch;
    std::unique_ptr<Report> screen;
    std::chrono::steady_clock::time_point subtotalsStart;
};

enum class Until { Painted, Counted, End };

template <class Report, class Subtotals>
void clicks(benchmark::State& state, Until until, std::function<void(Report&)> criteria, Subtotals run)
{
    Shown<Report> s(std::move(criteria));
    s.markSubtotals(run);
    const bool all = state.range(0) == 1;
    for (auto _ : state) {
        const auto t = s.click(all);
        state.SetIterationTime(until == Until::Painted ? t.painted : until == Until::Counted ? t.counted : t.whole);
    }
    state.counters["rows"] = s.screen->view().recordCount();
    s.screen->close();
}

// The same by hand: the first 40 rows in the list's order; with `count` their count before them;
// with `sums` the GROUP BY after them (`%1` in it stands for the condition).
void byHand(benchmark::State& state, const char* table, const char* where, const char* order, bool count,
            const QString& sums = QString())
{
    const db::Database& d = fixture().database;
    const QString condition = QString::fromUtf8(where);
    for (auto _ : state) {
        if (count) {
            db::Query q(d, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), condition));
            q.open();
            benchmark::DoNotOptimize(q.field(0).asFloat());
        }
        db::Query page(d,
                       QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3 LIMIT 40")
                           .arg(QLatin1String(table), condition, QLatin1String(order)));
        page.open();
        benchmark::DoNotOptimize(page.recordCount());
        if (!sums.isEmpty()) {
            db::Query q(d, QString(sums).arg(condition));
            q.open();
            benchmark::DoNotOptimize(q.recordCount());
        }
    }
}

QString groupSums(const char* table, const char* symbol, const char* total, const char* paid)
{
    return QStringLiteral(
               "SELECT %2, TOTAL(CASE WHEN TAKSIT_TURU THEN %3 END), TOTAL(CASE WHEN TAKSIT_TURU THEN %4 END), "
               "TOTAL(CASE WHEN NOT TAKSIT_TURU THEN %3 END), TOTAL(CASE WHEN NOT TAKSIT_TURU THEN %4 END) "
               "FROM %1 WHERE %5 GROUP BY 1")
        .arg(QLatin1String(table), QLatin1String(symbol), QLatin1String(total), QLatin1String(paid),
             QStringLiteral("%1"));
}

// --- the instalment list ---------------------------------------------------------------------

const char* const kPlanOrder = "ISL_TRH, ISL_SAAT, AUTO_TAKSIT_NO";
const char* planWhere(benchmark::State& state)
{
    return state.range(0) == 1 ? "1" : kSaleQuarter;
}

void listCriteria(instalments::Trt_lst_F& s)
{
    s.combo(QStringLiteral("ComboBox_taksit_turu"))->setEditText(QStringLiteral("Satış"));
    s.edit(QStringLiteral("Edit_isl_trh"))->setText(QStringLiteral("01.04.2024"));
    s.rangeEnd("Edit_isl_trh")->setText(QStringLiteral("30.06.2024"));
}

void listClicks(benchmark::State& state, Until until)
{
    clicks<instalments::Trt_lst_F>(state, until, listCriteria,
                                   [](instalments::Trt_lst_F& s) { s.alttoplamihesapla(); });
}

void BM_ListFirstRows_Layer(benchmark::State& state)
{
    listClicks(state, Until::Painted);
}
void BM_ListFirstRows_Sql(benchmark::State& state)
{
    byHand(state, "taksit", planWhere(state), kPlanOrder, false);
}
void BM_ListCounted_Layer(benchmark::State& state)
{
    listClicks(state, Until::Counted);
}
void BM_ListCounted_Sql(benchmark::State& state)
{
    byHand(state, "taksit", planWhere(state), kPlanOrder, true);
}
void BM_ListSubtotals_Layer(benchmark::State& state)
{
    listClicks(state, Until::End);
}
void BM_ListSubtotals_Sql(benchmark::State& state)
{
    byHand(state, "taksit", planWhere(state), kPlanOrder, true,
           groupSums("taksit", "TAKSITLER_PARA_BIRIMI", "TOPLAM_TAKSITLENEN_TUTAR", "TOPLAM_ODENEN_TUTAR"));
}

// --- the instalment movement report ------------------------------------------------------------

const char* const kRowOrder = "TAKSIT_TARIHI, AUTO_THRKT_NO";
// "TÜMÜ" by hand lists the instalment rows only, as the view does.
const char* rowWhere(benchmark::State& state)
{
    return state.range(0) == 1 ? "COALESCE(LOGICAL1, 0) = 0" : kUnpaidByDay;
}

void movementCriteria(instalments::Trt_hrk_F& s)
{
    s.combo(QStringLiteral("ComboBox_odeme_durumu"))->setCurrentIndex(3);
    s.rangeEnd("Edit_taksit_tarihi")->setText(QStringLiteral("30.06.2024"));
}

void movementClicks(benchmark::State& state, Until until)
{
    clicks<instalments::Trt_hrk_F>(state, until, movementCriteria,
                                   [](instalments::Trt_hrk_F& s) { s.alttoplamihesapla(); });
}

void BM_MovementFirstRows_Layer(benchmark::State& state)
{
    movementClicks(state, Until::Painted);
}
void BM_MovementFirstRows_Sql(benchmark::State& state)
{
    byHand(state, "t_hrkt", rowWhere(state), kRowOrder, false);
}
void BM_MovementCounted_Layer(benchmark::State& state)
{
    movementClicks(state, Until::Counted);
}
void BM_MovementCounted_Sql(benchmark::State& state)
{
    byHand(state, "t_hrkt", rowWhere(state), kRowOrder, true);
}
void BM_MovementSubtotals_Layer(benchmark::State& state)
{
    movementClicks(state, Until::End);
}
void BM_MovementSubtotals_Sql(benchmark::State& state)
{
    byHand(state, "t_hrkt", rowWhere(state), kRowOrder, true,
           groupSums("t_hrkt", "PARA_BIRIMI", "TAKSITLENEN_TUTAR", "ODENEN_TUTAR"));
}

// --- the guarantor report -----------------------------------------------------------------------

// The name's beginning as a range over the guarantor name index (TR_NOCASE), then the exact test.
const char* guarantorWhere(benchmark::State& state)
{
    return state.range(0) == 1 ? "1"
                               : "KEFILADI_SOYADI COLLATE TR_NOCASE >= 'kefil 42 ş' AND KEFILADI_SOYADI COLLATE "
                                 "TR_NOCASE < 'kefil 42 ş\xF4\x8F\xBF\xBF' AND substr(KEFILADI_SOYADI, 1, 10) "
                                 "COLLATE TR_NOCASE = 'kefil 42 ş'";
}

void guarantorClicks(benchmark::State& state, Until until)
{
    clicks<instalments::Trt_kfl_F>(
        state, until,
        [](instalments::Trt_kfl_F& s) {
            s.edit(QStringLiteral("Edit_kefiladi_soyadi"))->setText(QStringLiteral("kefil 42 ş"));
        },
        [](instalments::Trt_kfl_F&) {});
}

void BM_GuarantorFirstRows_Layer(benchmark::State& state)
{
    guarantorClicks(state, Until::Painted);
}
void BM_GuarantorFirstRows_Sql(benchmark::State& state)
{
    byHand(state, "taksit", guarantorWhere(state), kPlanOrder, false);
}
void BM_GuarantorCounted_Layer(benchmark::State& state)
{
    guarantorClicks(state, Until::End);
}
void BM_GuarantorCounted_Sql(benchmark::State& state)
{
    byHand(state, "taksit", guarantorWhere(state), kPlanOrder, true);
}

#define INSTALMENT_PAIR(stem)                                                                                          \
    BENCHMARK(stem##_Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();                           \
    BENCHMARK(stem##_Sql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

// Argument 0: the criteria; 1: TÜMÜ (every row).
INSTALMENT_PAIR(BM_ListFirstRows);
INSTALMENT_PAIR(BM_ListCounted);
INSTALMENT_PAIR(BM_ListSubtotals);
INSTALMENT_PAIR(BM_MovementFirstRows);
INSTALMENT_PAIR(BM_MovementCounted);
INSTALMENT_PAIR(BM_MovementSubtotals);
INSTALMENT_PAIR(BM_GuarantorFirstRows);
INSTALMENT_PAIR(BM_GuarantorCounted);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { fixture.reset(); });
}
