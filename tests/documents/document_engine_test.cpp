// The document engine on a kind of its own, with nothing of invoices or productions: a small
// document (a header with a description, a currency, a note and a total; lines of a stock, a
// quantity, a price and a discount) kept in four tables of a temporary database and driven
// through its sessions, the engine's buffers, its save run, the guards of its tables, the document
// editor, the delete rule and the line arithmetic.

#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "../support/scripted_messages_scope.h"
#include "../support/temp_database.h"
#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "db/field.h"
#include "db/query.h"
#include "db/table.h"
#include "documents/buffer_engine.h"
#include "documents/delete_rule.h"
#include "documents/document_editor.h"
#include "documents/document_kind.h"
#include "documents/document_session.h"
#include "documents/edit_guards.h"
#include "documents/line_arithmetic.h"

namespace {

using db::FieldType;
using documents::DocumentMode;
using documents::DocumentRequest;
using documents::Purpose;
using documents::SaveAction;
using documents::Side;
using testsupport::alpha;
using testsupport::column;

// The kind's program-wide flags, as a kind declares them in its globals header.
KV_FLAG(deneme_belge_mesgul);
KV_FLAG(deneme_satir_tmp_geziliyor);
KV_FLAG(deneme_belge_yaziliyor);
KV_FLAG(deneme_devir_acik); // a carry-over: the saved header is written as it is

const QString kDeleteRight = QStringLiteral("BELGE_S");
const QString kDeleteQuestion = QStringLiteral("Belgeyi Silmek İstediğinizden Emin Misiniz?");
const QString kSaveFailed = QStringLiteral("Belge Kaydedilemedi!");
const QString kMissing = QStringLiteral("Kaydedilecek Belge Bulunamadı!");
const QString kSureDeleteLine = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?");
const QString kBufferDeleteQuestion = QStringLiteral("Açık Belgeyi Silmek İstediğinizden Emin Misiniz?");

// What the kind's screen asks a new document for (nullopt: no screen of the kind is open), the
// stocks of the lines the kind's hooks saw in the last save run, and what its postings were given
// ("header", "header complete" or the line's stock, with the document's purpose).
std::optional<DocumentRequest> screenRequest;
std::vector<double> linesSeen;
std::vector<QString> postings;

// The kind's postings: what each write of its saved tables was given; a line of stock 13 cannot be
// posted.
void postSmallHeader(const documents::PostingContext& document)
{
    postings.push_back(QStringLiteral("%1%2 %3")
                           .arg(document.complete ? QStringLiteral("header complete") : QStringLiteral("header"))
                           .arg(document.request.document == DocumentMode::Edit ? QStringLiteral(" (saved)") : QString())
                           .arg(int(document.request.purpose)));
}

void postSmallLine(const documents::PostingContext& document, const db::Table& line)
{
    const double stock = line.fieldByName("STOKNO").asFloat();
    if (stock == 13)
        throw std::runtime_error("Stok 13 işlenemez");
    postings.push_back(QStringLiteral("%1 %2").arg(stock).arg(int(document.request.purpose)));
}

std::unique_ptr<documents::DocumentKind> makeSmallKind(const DocumentRequest& request);

// The kind's part of its guards: its rights, a carry-over standing aside, the screen's request.
const documents::KindGuards& smallGuards()
{
    static const documents::KindGuards guards{
        "BELGE_E",
        "BELGE_D",
        "TMP_E",
        "TMP_D",
        "TMP_S",
        "SATIR_TMP_E",
        "SATIR_TMP_D",
        "SATIR_TMP_S",
        kBufferDeleteQuestion,
        [](DocumentMode) { return platform::appState().flag(deneme_devir_acik); },
        [](DocumentMode asked, const db::Table&) -> std::optional<DocumentRequest> {
            if (asked == DocumentMode::Edit)
                return DocumentRequest{asked, Side::Sales, screenRequest ? screenRequest->purpose : Purpose::Normal};
            if (!screenRequest)
                return std::nullopt;
            DocumentRequest request = *screenRequest;
            request.document = asked;
            return request;
        },
        [](const db::Table&) { return Side::Sales; },
        nullptr,
        nullptr,
        "SATIR_E",
        "SATIR_D",
        "SATIR_S",
        // A change of a saved line opens the document with the line's right alone.
        true,
    };
    return guards;
}

std::vector<db::TableDef> documentTables()
{
    const auto number = [](const char* name) { return column(QString::fromLatin1(name), FieldType::Number); };
    const auto autoKey = [](const char* name) { return column(QString::fromLatin1(name), FieldType::AutoInc); };
    const std::vector<db::ColumnDef> header = {alpha("ACIKLAMA", 40), alpha("DOVIZ", 3),   alpha("NOTLAR", 60),
                                               number("TOPLAM"),      alpha("ALPHA1", 20), alpha("ALPHA2", 20)};
    const std::vector<db::ColumnDef> line = {number("BELGENO"), number("STOKNO"),  number("MIKTAR"),
                                             number("FIYAT"),   number("ISKONTO"), number("TUTAR")};
    db::TableDef saved{QStringLiteral("belge.DB"), {autoKey("AUTO_BELGENO")}, {}, {}};
    saved.columns.insert(saved.columns.end(), header.begin(), header.end());
    db::TableDef savedLines{QStringLiteral("belge_satir.DB"), {autoKey("AUTO_SATIRNO")}, {}, {}};
    savedLines.columns.insert(savedLines.columns.end(), line.begin(), line.end());
    savedLines.indexes = {testsupport::index(QStringLiteral("i_belge"), {"BELGENO", "AUTO_SATIRNO"})};
    db::TableDef buffer{QStringLiteral("belge_tmp.DB"), {autoKey("AUTO_TMPNO"), number("AUTO_BELGENO")}, {}, {}};
    buffer.columns.insert(buffer.columns.end(), header.begin(), header.end());
    db::TableDef bufferLines{
        QStringLiteral("satir_tmp.DB"), {autoKey("AUTO_SATIRTMPNO"), number("AUTO_SATIRNO")}, {}, {}};
    bufferLines.columns.insert(bufferLines.columns.end(), line.begin(), line.end());
    return {saved, savedLines, buffer, bufferLines};
}

// The kind's description. The engine reaches tables through the data module, so the kind borrows
// six views of a data module that nothing else uses here (no rules are installed on them) and
// points them at its own tables.
const documents::DocumentDescription& smallDocument()
{
    static const documents::DocumentDescription d{
        {&core::TData::rf_tmp, &core::TData::rfh_tmp, &core::TData::ru_tmp, &core::TData::ruh_tmp,
         &core::TData::cb_tmp2, &core::TData::devir_ch_tmp, QStringLiteral("satir_tmp"), QStringLiteral("rf_tmp_S"),
         QStringLiteral("rfh_tmp_S")},
        {QStringLiteral("AUTO_BELGENO"),
         QStringLiteral("AUTO_TMPNO"),
         QStringLiteral("AUTO_SATIRNO"),
         QStringLiteral("AUTO_SATIRTMPNO"),
         QStringLiteral("BELGENO"),
         QStringLiteral("STOKNO"),
         QStringLiteral("ALPHA1"),
         QStringLiteral("ALPHA2"),
         {QStringLiteral("TOPLAM")},
         {QStringLiteral("DOVIZ")}},
        {deneme_belge_mesgul,
         deneme_satir_tmp_geziliyor,
         {deneme_belge_yaziliyor}},
        {QStringLiteral("Belge Yükleniyor.."), QStringLiteral("Belge Kaydediliyor..")},
        makeSmallKind,
        &smallGuards(),
        {postSmallHeader, postSmallLine}};
    return d;
}

std::optional<double> input(const db::Table& t, const char* field)
{
    const db::Field& f = t.fieldByName(QString::fromLatin1(field));
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

// The kind: a new header takes a description by its side and purpose and the own currency, the
// saved header's total is the sum of its saved lines, and the failure texts.
class SmallKind : public documents::DocumentKind {
public:
    explicit SmallKind(const DocumentRequest& request) : DocumentKind(smallDocument()), request_(request) { }

    bool fillNewHeader(core::TData& data) override
    {
        QString text = request_.side == Side::Sales ? QStringLiteral("YENİ BELGE") : QStringLiteral("YENİ ALIŞ");
        if (request_.purpose == Purpose::Return)
            text += QStringLiteral(" (İADE)");
        buffer(data).fieldByName("ACIKLAMA").setAsString(text);
        buffer(data).fieldByName("DOVIZ").setAsString(QStringLiteral("TL"));
        return true;
    }
    void lineSaved(const db::Table& line) override { linesSeen.push_back(line.fieldByName("STOKNO").asFloat()); }
    void linesSaved(core::TData& data) override
    {
        db::Table& header = saved(data);
        db::Table& lines = savedLines(data);
        double total = 0;
        for (lines.first(); !lines.eof(); lines.next())
            total += lines.fieldByName("TUTAR").asFloat();
        if (!header.isEditing())
            header.edit();
        header.fieldByName("TOPLAM").setAsFloat(total);
    }
    QString saveFailedText(const QString& reason) const override { return documents::withReason(kSaveFailed, reason); }
    QString missingText() const override { return kMissing; }

private:
    DocumentRequest request_;
};

std::unique_ptr<documents::DocumentKind> makeSmallKind(const DocumentRequest& request)
{
    return std::make_unique<SmallKind>(request);
}

void pointView(db::Table& view, const db::Database& database, const QString& table, const QString& index = {})
{
    view.setFieldDefs({});
    view.setMasterSource(nullptr);
    view.setDatabase(database);
    view.setTableName(table);
    view.setIndexName(index);
}

class DocumentEngine : public ::testing::Test {
protected:
    DocumentEngine()
    {
        platform::appState().clear();
        screenRequest = DocumentRequest{};
        linesSeen.clear();
        postings.clear();
        pointView(data.rf_tmp(), store.database(), QStringLiteral("belge"));
        pointView(data.rfh_tmp(), store.database(), QStringLiteral("belge_satir"), QStringLiteral("i_belge"));
        pointView(data.ru_tmp(), store.database(), QStringLiteral("belge_tmp"));
        pointView(data.ruh_tmp(), store.database(), QStringLiteral("satir_tmp"));
        pointView(data.cb_tmp2(), store.database(), QStringLiteral("satir_tmp"));
        pointView(data.devir_ch_tmp(), store.database(), QStringLiteral("belge_satir"));
        // The saved lines are the lines of the header the screens show (the saved header, or the
        // buffer holding it while it is edited).
        savedLines().setMasterSource(&data.source(QStringLiteral("rf_tmp_S")));
        savedLines().setMasterFields(QStringLiteral("AUTO_BELGENO"));
        // The kind's line rule: a buffer line's amount from its inputs, as a kind's buffer rules
        // compute it when a line is written.
        lines().beforePost = [](db::Table& t) {
            const documents::LineValues v =
                documents::computeLine({input(t, "MIKTAR"), input(t, "FIYAT"), std::nullopt, input(t, "ISKONTO"), {}},
                                       {}, documents::LineInput::Quantity);
            t.fieldByName("TUTAR").setAsFloat(v.ownNet);
        };
        // The kind's delete rule on its saved headers, then the header's lines.
        saved().beforeDelete = [this](db::Table& header) {
            documents::confirmDelete(header, {kDeleteRight, kDeleteQuestion});
            db::Query lines(store.database(), QStringLiteral("DELETE FROM belge_satir WHERE BELGENO = ?"));
            lines.addBindValue(header.fieldByName("AUTO_BELGENO").value());
            lines.exec();
        };
        documents::installEditGuards(smallDocument(), data);
        for (db::Table* view : {&saved(), &savedLines(), &header(), &lines(), &data.cb_tmp2(), &data.devir_ch_tmp()})
            view->open();
    }
    ~DocumentEngine() override { platform::appState().clear(); }

    db::Table& saved() { return data.rf_tmp(); }
    db::Table& savedLines() { return data.rfh_tmp(); }
    db::Table& header() { return data.ru_tmp(); }
    db::Table& lines() { return data.ruh_tmp(); }

    // A new document, or the saved one current in its table, opened by a call.
    void open(DocumentMode mode, Purpose purpose = Purpose::Normal)
    {
        documents::open(smallDocument(), data, {mode, Side::Sales, purpose});
    }
    documents::DocumentSession* session() { return documents::session(smallDocument()); }
    void addLine(double stock, double quantity, double price, std::optional<double> discount = {})
    {
        lines().append();
        lines().fieldByName("STOKNO").setAsFloat(stock);
        lines().fieldByName("MIKTAR").setAsFloat(quantity);
        lines().fieldByName("FIYAT").setAsFloat(price);
        if (discount)
            lines().fieldByName("ISKONTO").setAsFloat(*discount);
        lines().post();
    }
    bool goToLine(double stock) { return lines().locate(QStringLiteral("STOKNO"), {stock}); }
    // The user deletes the current line of the open document and says Yes to the guard's question.
    void deleteLine()
    {
        boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla"), .text = kSureDeleteLine});
        lines().remove();
    }
    void save(SaveAction action = SaveAction::Save)
    {
        ASSERT_NE(session(), nullptr);
        switch (action) {
        case SaveAction::Save: session()->save(); break;
        case SaveAction::Cancel: session()->cancel(); break;
        case SaveAction::Delete: session()->remove(); break;
        }
    }
    bool editing() { return documents::buffersOpen(smallDocument(), data); }

    // A saved document of three lines: 2 × 10, 1 × 200 less 10 %, 4 × 2.5.
    double savedDocument()
    {
        open(DocumentMode::New);
        header().fieldByName("NOTLAR").setAsString(QStringLiteral("ilk not"));
        addLine(1, 2, 10);
        addLine(2, 1, 200, 10);
        addLine(3, 4, 2.5);
        save();
        return sql(QStringLiteral("SELECT MAX(AUTO_BELGENO) FROM belge"));
    }

    double sql(const QString& statement, const QVariantList& values = {})
    {
        db::Query q(store.database(), statement);
        for (const QVariant& value : values)
            q.addBindValue(value);
        q.open();
        return q.field(0).asFloat();
    }

    kvtest::ScriptedMessagesScope boxes;
    testsupport::TempDatabase store{documentTables()};
    core::TData data;
};

TEST_F(DocumentEngine, ANewDocumentIsSavedWholeWithItsLinesAndTheBuffersClose)
{
    platform::appState().setValue(core::kullanici_adi, QStringLiteral("ayse"));
    open(DocumentMode::New);
    ASSERT_TRUE(editing());
    EXPECT_EQ(header().fieldByName("ACIKLAMA").asString(), QStringLiteral("YENİ BELGE"));
    addLine(7, 3, 12.5);
    addLine(8, 2, 50, 20);
    EXPECT_DOUBLE_EQ(lines().fieldByName("TUTAR").asFloat(), 80); // the line rule: 100 less 20 %
    save();

    EXPECT_FALSE(editing());
    EXPECT_EQ(session(), nullptr);
    EXPECT_EQ(documents::openMode(smallDocument()), DocumentMode::None);
    EXPECT_EQ(header().recordCount(), 0);
    EXPECT_EQ(lines().recordCount(), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge")), 1);
    const double key = sql(QStringLiteral("SELECT AUTO_BELGENO FROM belge"));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir WHERE BELGENO = ?"), {key}), 2);
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT TOPLAM FROM belge")), 37.5 + 80);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge WHERE ALPHA1 = 'ayse'")), 1);
    EXPECT_EQ(linesSeen, (std::vector<double>{7, 8}));
}

TEST_F(DocumentEngine, ASavedDocumentOpensWithItsLinesAndSavesBackOnlyWhatChanged)
{
    const double key = savedDocument();
    open(DocumentMode::Edit);
    ASSERT_TRUE(editing());
    EXPECT_EQ(header().fieldByName("AUTO_BELGENO").asFloat(), key);
    EXPECT_EQ(header().fieldByName("NOTLAR").asString(), QStringLiteral("ilk not"));
    ASSERT_EQ(lines().recordCount(), 3);
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT SUM(TUTAR) FROM satir_tmp")), 20 + 180 + 10);

    // Line 1 changes, line 3 goes, stock 4 comes; line 2 stays as it was.
    ASSERT_TRUE(goToLine(1));
    lines().edit();
    lines().fieldByName("MIKTAR").setAsFloat(5);
    lines().post();
    ASSERT_TRUE(goToLine(3));
    deleteLine();
    addLine(4, 1, 1);
    int posts = 0;
    savedLines().afterPost = [&](db::Table&) { ++posts; };
    platform::appState().setValue(core::kullanici_adi, QStringLiteral("mehmet"));
    save();

    EXPECT_EQ(posts, 2); // the changed line and the new one
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir WHERE BELGENO = ?"), {key}), 3);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir WHERE STOKNO = 3")), 0);
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT TUTAR FROM belge_satir WHERE STOKNO = 1")), 50);
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT TOPLAM FROM belge")), 50 + 180 + 1);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge WHERE ALPHA2 = 'mehmet'")), 1);
}

// A header value the lines read (the currency) makes every line written again; any other header
// change leaves the unchanged lines alone.
TEST_F(DocumentEngine, AHeaderValueTheLinesReadRewritesEveryLine)
{
    const struct {
        const char* field;
        const char* value;
        int linesWritten;
    } cases[] = {
        {"NOTLAR", "", 0},
        {"NOTLAR", "başka not", 0},
        {"ACIKLAMA", "DÜZELTİLDİ", 0},
        {"DOVIZ", "USD", 3},
    };
    savedDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field + std::string(" ") + c.value);
        open(DocumentMode::Edit);
        header().fieldByName(QString::fromLatin1(c.field)).setAsString(QString::fromUtf8(c.value));
        int posts = 0;
        savedLines().afterPost = [&](db::Table&) { ++posts; };
        save();
        savedLines().afterPost = nullptr;
        EXPECT_EQ(posts, c.linesWritten);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge WHERE %1 IS ?").arg(QString::fromLatin1(c.field)),
                      {*c.value ? QVariant(QString::fromUtf8(c.value)) : QVariant()}),
                  1);
    }
}

TEST_F(DocumentEngine, CancelDropsTheBuffersAndLeavesTheSavedDocument)
{
    const double key = savedDocument();
    open(DocumentMode::Edit);
    header().fieldByName("NOTLAR").setAsString(QStringLiteral("vazgeçilen"));
    ASSERT_TRUE(goToLine(2));
    deleteLine();
    save(SaveAction::Cancel);

    EXPECT_FALSE(editing());
    EXPECT_EQ(lines().recordCount(), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir WHERE BELGENO = ?"), {key}), 3);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge WHERE NOTLAR = 'ilk not'")), 1);
}

// A save that fails leaves every table as it was and the user's document open in its mode, with
// the kind's warning: a rule's own refusal has already said why, any other error is the reason.
TEST_F(DocumentEngine, AFailedSaveChangesNothingAndKeepsTheDocumentOpen)
{
    const struct {
        const char* what;
        bool refusal;
        QString warning;
    } cases[] = {
        {"a rule refuses", true, kSaveFailed},
        {"an error", false, documents::withReason(kSaveFailed, QStringLiteral("Stok 9 yazılamaz"))},
    };
    const double key = savedDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The user picks the document (as from the list) and edits it.
        ASSERT_TRUE(saved().locate(QStringLiteral("AUTO_BELGENO"), {key}));
        open(DocumentMode::Edit);
        header().fieldByName("NOTLAR").setAsString(QStringLiteral("kaydedilmeyecek"));
        ASSERT_TRUE(goToLine(1));
        deleteLine();
        addLine(9, 1, 1);
        savedLines().beforePost = [&](db::Table& line) {
            if (line.fieldByName("STOKNO").asFloat() != 9)
                return;
            if (c.refusal)
                db::abort();
            throw std::runtime_error("Stok 9 yazılamaz");
        };
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .text = c.warning});
        EXPECT_THROW(save(), db::Abort);
        savedLines().beforePost = nullptr;

        EXPECT_FALSE(saved().eof()) << "the saved document's view stays on the document";
        EXPECT_EQ(saved().fieldByName("AUTO_BELGENO").asFloat(), key);
        EXPECT_TRUE(editing());
        ASSERT_NE(session(), nullptr);
        EXPECT_EQ(session()->mode(), DocumentMode::Edit);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM satir_tmp")), 3);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM satir_tmp WHERE STOKNO = 1")), 0);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir WHERE BELGENO = ?"), {key}), 3);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir WHERE STOKNO = 1")), 1);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge WHERE NOTLAR = 'ilk not'")), 1);
        save(SaveAction::Cancel);
    }
}

// Each write of the saved tables is followed by the kind's posting, given the document's request;
// the tables' own after-post events are not where it lives, so whatever another installer puts
// there replaces nothing. A posting that fails fails the save as a refused write does.
TEST_F(DocumentEngine, EachWriteOfTheSavedTablesIsPostedByTheKind)
{
    int eventsHeard = 0;
    saved().afterPost = [&](db::Table&) { ++eventsHeard; };
    savedLines().afterPost = [&](db::Table&) { ++eventsHeard; };
    open(DocumentMode::New, Purpose::Return);
    addLine(7, 1, 10);
    addLine(8, 2, 10);
    save();
    const int returns = int(Purpose::Return);
    EXPECT_EQ(postings, (std::vector<QString>{QStringLiteral("header %1").arg(returns),
                                              QStringLiteral("7 %1").arg(returns), QStringLiteral("8 %1").arg(returns),
                                              QStringLiteral("header complete %1").arg(returns)}));
    EXPECT_EQ(eventsHeard, 4) << "the other installer's events ran beside the postings";

    // A saved document written back posts its changed line and its header as the saved one.
    postings.clear();
    open(DocumentMode::Edit);
    ASSERT_TRUE(goToLine(8));
    lines().edit();
    lines().fieldByName("MIKTAR").setAsFloat(3);
    lines().post();
    save();
    const int normal = int(Purpose::Normal);
    EXPECT_EQ(postings, (std::vector<QString>{QStringLiteral("8 %1").arg(normal),
                                              QStringLiteral("header complete (saved) %1").arg(normal)}));

    // A line its posting refuses: nothing of the save is kept.
    postings.clear();
    open(DocumentMode::Edit);
    addLine(13, 1, 1);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"),
                          .text = documents::withReason(kSaveFailed, QStringLiteral("Stok 13 işlenemez"))});
    EXPECT_THROW(save(), db::Abort);
    EXPECT_TRUE(editing());
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir")), 2);
    EXPECT_EQ(sql(QStringLiteral("SELECT MIKTAR FROM belge_satir WHERE STOKNO = 8")), 3);
    save(SaveAction::Cancel);
}

TEST_F(DocumentEngine, ADocumentDeletedMeanwhileIsNotWrittenBack)
{
    const double key = savedDocument();
    open(DocumentMode::Edit);
    addLine(5, 1, 1);
    ASSERT_TRUE(saved().locate(QStringLiteral("AUTO_BELGENO"), {key}));
    saved().remove(db::DeleteQuestion::None);
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .text = kMissing});
    EXPECT_THROW(save(), db::Abort);
    EXPECT_TRUE(editing());
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge")), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir")), 0);
}

// Deleting a saved document: the user needs the delete right and says Yes to the question; the
// engine's own delete (of the document open in the buffers) needs neither.
TEST_F(DocumentEngine, TheDeleteRuleAsksTheUserButNotTheEngine)
{
    const struct {
        const char* what;
        bool hasRight;
        bool byEngine;
        std::optional<ui::Answer> question; // the answer to "Onayla", when it is asked
        bool refused;                       // "YETKİNİZ YOK!" is shown
        bool deleted;
    } cases[] = {
        {"user says yes", true, false, ui::Answer::Yes, false, true},
        {"user says no", true, false, ui::Answer::No, false, false},
        {"user cancels", true, false, ui::Answer::Cancel, false, false},
        {"user without the right", false, false, std::nullopt, true, false},
        {"engine, user without the right", false, true, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double key = savedDocument();
        core::RightsScope rights([&](const QString& right) { return c.hasRight || right != kDeleteRight; });
        if (c.question)
            boxes->expectMessage(*c.question, {.title = QStringLiteral("Onayla"), .text = kDeleteQuestion});
        if (c.refused)
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("YETKİNİZ YOK!")});
        ASSERT_TRUE(saved().locate(QStringLiteral("AUTO_BELGENO"), {key}));
        if (c.byEngine) {
            open(DocumentMode::Edit);
            save(SaveAction::Delete);
            EXPECT_FALSE(editing());
        } else if (c.deleted) {
            saved().remove();
        } else {
            EXPECT_THROW(saved().remove(), db::Abort);
        }
        const int left = c.deleted ? 0 : 1;
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge WHERE AUTO_BELGENO = ?"), {key}), left);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir WHERE BELGENO = ?"), {key}), 3 * left);
    }
}

// The request a document is opened for reaches the kind's hooks and stays with the session until
// the document is saved, cancelled or removed.
TEST_F(DocumentEngine, TheSessionCarriesItsRequestToTheKindUntilItEnds)
{
    const struct {
        Side side;
        Purpose purpose;
        const char* description;
    } cases[] = {
        {Side::Sales, Purpose::Normal, "YENİ BELGE"},
        {Side::Purchase, Purpose::Normal, "YENİ ALIŞ"},
        {Side::Sales, Purpose::Return, "YENİ BELGE (İADE)"},
        {Side::Purchase, Purpose::Return, "YENİ ALIŞ (İADE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        documents::DocumentSession& opened = documents::open(smallDocument(), data, {DocumentMode::New, c.side, c.purpose});
        ASSERT_EQ(session(), &opened);
        EXPECT_EQ(opened.mode(), DocumentMode::New);
        EXPECT_EQ(opened.sales(), c.side == Side::Sales);
        EXPECT_TRUE(opened.isFor(c.purpose));
        EXPECT_TRUE(documents::openFor(smallDocument(), c.purpose));
        EXPECT_EQ(header().fieldByName("ACIKLAMA").asString(), QString::fromUtf8(c.description));
        save(SaveAction::Cancel);
        EXPECT_EQ(session(), nullptr);
        EXPECT_FALSE(documents::openFor(smallDocument(), c.purpose));
    }
    // Opening again replaces the open session (one pair of buffers per kind).
    open(DocumentMode::New, Purpose::Return);
    open(DocumentMode::New);
    ASSERT_NE(session(), nullptr);
    EXPECT_TRUE(session()->isFor(Purpose::Normal));
    EXPECT_EQ(header().fieldByName("ACIKLAMA").asString(), QStringLiteral("YENİ BELGE"));
    save(SaveAction::Cancel);
}

// The editor opens, saves and deletes by calls on the session, with the screen's request, the
// rights and the question the guards ask.
TEST_F(DocumentEngine, TheEditorDrivesTheSession)
{
    screenRequest = DocumentRequest{DocumentMode::New, Side::Purchase, Purpose::Return};
    documents::DocumentEditor editor(data, smallDocument());
    ASSERT_TRUE(editor.open(DocumentMode::New));
    EXPECT_EQ(editor.mode(), DocumentMode::New);
    ASSERT_NE(session(), nullptr);
    EXPECT_FALSE(session()->sales());
    EXPECT_TRUE(session()->isFor(Purpose::Return));
    EXPECT_EQ(header().fieldByName("ACIKLAMA").asString(), QStringLiteral("YENİ ALIŞ (İADE)"));
    EXPECT_FALSE(editor.open(DocumentMode::New)) << "a document is already open";
    addLine(1, 2, 10);
    ASSERT_TRUE(editor.finish(SaveAction::Save));
    EXPECT_EQ(session(), nullptr);
    EXPECT_EQ(editor.mode(), DocumentMode::None);
    const double key = sql(QStringLiteral("SELECT AUTO_BELGENO FROM belge"));
    EXPECT_DOUBLE_EQ(sql(QStringLiteral("SELECT TOPLAM FROM belge")), 20);

    ASSERT_TRUE(saved().locate(QStringLiteral("AUTO_BELGENO"), {key}));
    ASSERT_TRUE(editor.open(DocumentMode::Edit));
    EXPECT_EQ(editor.mode(), DocumentMode::Edit);
    EXPECT_TRUE(session()->isFor(Purpose::Return));
    EXPECT_EQ(lines().recordCount(), 1);
    // The user says No, then Yes, to the delete of the open document (the engine's own delete of
    // the saved one asks nothing more).
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Onayla"), .text = kBufferDeleteQuestion});
    EXPECT_FALSE(editor.finish(SaveAction::Delete));
    EXPECT_TRUE(editing());
    EXPECT_EQ(session()->mode(), DocumentMode::Edit);
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla"), .text = kBufferDeleteQuestion});
    EXPECT_TRUE(editor.finish(SaveAction::Delete));
    EXPECT_FALSE(editing());
    EXPECT_EQ(session(), nullptr);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge")), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM belge_satir")), 0);
}

// A new document or the saved one asked for (the editor's commands, a saved line's change) opens
// in the buffers after the right; a carry-over writes the saved header as it is.
TEST_F(DocumentEngine, TheSavedHeaderGivesWayToTheBuffers)
{
    const struct {
        const char* what;
        DocumentMode asked;
        bool hasRight;
        bool carryOver;
        bool screenOpen;
        bool opened;  // the buffers hold the document afterwards
        bool asItIs;  // the saved header's own insert or edit went ahead
    } cases[] = {
        {"edit", DocumentMode::Edit, true, false, true, true, false},
        {"edit without the right", DocumentMode::Edit, false, false, true, false, false},
        {"edit in a carry-over", DocumentMode::Edit, false, true, true, false, true},
        {"insert", DocumentMode::New, true, false, true, true, false},
        {"insert without a screen", DocumentMode::New, true, false, false, false, false},
        {"insert without the right", DocumentMode::New, false, false, true, false, false},
    };
    const double key = savedDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString right = c.asked == DocumentMode::New ? QStringLiteral("BELGE_E") : QStringLiteral("BELGE_D");
        core::RightsScope rights([&](const QString& asked) { return c.hasRight || asked != right; });
        platform::FlagGuard carryOver(deneme_devir_acik, c.carryOver);
        screenRequest = c.screenOpen ? std::optional<DocumentRequest>(DocumentRequest{}) : std::nullopt;
        if (!c.hasRight && !c.carryOver)
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("YETKİNİZ YOK!")});
        ASSERT_TRUE(saved().locate(QStringLiteral("AUTO_BELGENO"), {key}));
        // The caller writes the saved header itself where it is written as it is.
        const auto ask = [&] {
            const documents::OpenAnswer answer = documents::openAsked(smallDocument(), data, c.asked);
            if (answer == documents::OpenAnswer::AsIs)
                c.asked == DocumentMode::New ? saved().insert() : saved().edit();
            return answer;
        };
        if (!c.hasRight && !c.carryOver)
            EXPECT_THROW(ask(), db::Abort);
        else
            EXPECT_EQ(ask(), c.opened ? documents::OpenAnswer::Opened
                             : c.asItIs ? documents::OpenAnswer::AsIs
                                        : documents::OpenAnswer::NotOpened);
        EXPECT_EQ(editing(), c.opened);
        EXPECT_EQ(saved().isEditing(), c.asItIs);
        EXPECT_EQ(documents::openMode(smallDocument()), c.opened ? c.asked : DocumentMode::None);
        if (c.opened && c.asked == DocumentMode::Edit) {
            EXPECT_EQ(header().fieldByName("AUTO_BELGENO").asFloat(), key);
        }
        if (saved().isEditing())
            saved().cancel();
        if (session())
            save(SaveAction::Cancel);
    }
}

// A change of a saved line asked for opens the document on that line, with the line's right alone;
// nothing of the change is made in the saved line. Where the document is written as it is the
// saved header is put into edit and the caller changes the line in place. A write of a saved line
// that comes neither so nor from the engine is refused by the kind's line rule.
TEST_F(DocumentEngine, ASavedLineChangesThroughTheSessionOnItsLineOnly)
{
    const double key = savedDocument();
    savedLines().beforeEdit = [this](db::Table& line) {
        if (!line.permits(db::Write::Edit))
            documents::requireWriteInPlace(smallDocument(), data);
    };
    using documents::LineChange;
    using documents::OpenAnswer;
    const struct {
        const char* what;
        LineChange change;
        const char* denied; // the right refused, or nullptr
        bool carryOver;
        OpenAnswer answer;
    } cases[] = {
        {"an edit", LineChange::Edit, "BELGE_D", false, OpenAnswer::Opened},
        {"an insert", LineChange::Insert, "BELGE_D", false, OpenAnswer::Opened},
        {"a delete", LineChange::Delete, "BELGE_D", false, OpenAnswer::Opened},
        {"an edit without the line right", LineChange::Edit, "SATIR_D", false, OpenAnswer::NotOpened},
        {"a delete without the line right", LineChange::Delete, "SATIR_S", false, OpenAnswer::NotOpened},
        {"an edit in a carry-over", LineChange::Edit, nullptr, true, OpenAnswer::AsIs},
    };
    for (const auto& c : cases)
        for (double stock : {2.0, 3.0}) {
            SCOPED_TRACE(QStringLiteral("%1, line %2").arg(QLatin1String(c.what)).arg(stock).toStdString());
            core::RightsScope rights([&](const QString& right) { return !c.denied || right != c.denied; });
            platform::FlagGuard carryOver(deneme_devir_acik, c.carryOver);
            ASSERT_TRUE(saved().locate(QStringLiteral("AUTO_BELGENO"), {key}));
            ASSERT_TRUE(savedLines().locate(QStringLiteral("STOKNO"), {stock}));
            const double line = savedLines().fieldByName("AUTO_SATIRNO").asFloat();
            if (c.answer == OpenAnswer::NotOpened) {
                boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("YETKİNİZ YOK!")});
                EXPECT_THROW(documents::lineChangeAsked(smallDocument(), data, c.change), db::Abort);
            } else {
                EXPECT_EQ(documents::lineChangeAsked(smallDocument(), data, c.change), c.answer);
            }
            EXPECT_EQ(editing(), c.answer == OpenAnswer::Opened);
            EXPECT_EQ(saved().isEditing(), c.answer == OpenAnswer::AsIs);
            if (editing()) {
                EXPECT_EQ(lines().recordCount(), 3) << "nothing of the change is made by the open";
                EXPECT_EQ(lines().fieldByName("AUTO_SATIRNO").asFloat(), line) << "on the same line";
                save(SaveAction::Cancel);
            }
            if (c.answer == OpenAnswer::AsIs) {
                savedLines().edit();
                EXPECT_TRUE(savedLines().isEditing()) << "written as it is";
                savedLines().cancel();
                saved().cancel();
            }
        }

    ASSERT_TRUE(saved().locate(QStringLiteral("AUTO_BELGENO"), {key}));
    EXPECT_THROW(savedLines().edit(), db::Error) << "a write in place outside the session";
    EXPECT_FALSE(savedLines().isEditing());
    EXPECT_FALSE(editing());
}

} // namespace
