// CSV files as the spreadsheet programs save them, read row by row: the file is read in pieces,
// decoded and split into fields as it goes, so only the record at hand is held.

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "platform/sheet_address.h"
#include "platform/spreadsheet_format_readers.h"
#include "platform/text_encoding.h"

namespace platform::detail {

namespace {

constexpr qint64 kPieceBytes = 1 << 20;

// Splits CSV text given in pieces into fields: quoted fields with "" for a quote and line breaks
// inside, CRLF, LF or CR between records. onField gets each field with its record and field
// number (from 1) and whether it was quoted; onRecordEnd each record's number as it ends.
class CsvFields {
public:
    using FieldCallback = std::function<void(int record, int field, QString& value, bool quoted)>;
    using RecordCallback = std::function<void(int record)>;

    CsvFields(QChar separator, FieldCallback onField, RecordCallback onRecordEnd)
        : sep_(separator), onField_(std::move(onField)), onRecordEnd_(std::move(onRecordEnd))
    {
    }

    void feed(QStringView text)
    {
        for (const QChar c : text)
            put(c);
    }

    // The end of the text: a field begun (or a record with a separator) ends.
    void finish()
    {
        quoteInQuotes_ = false;
        quoted_ = false;
        if (!value_.isEmpty() || wasQuoted_ || column_ > 1) {
            endField();
            onRecordEnd_(record_);
        }
    }

private:
    void put(QChar c)
    {
        if (afterCr_) {
            afterCr_ = false;
            if (c == u'\n')
                return;
        }
        if (quoteInQuotes_) {
            quoteInQuotes_ = false;
            if (c == u'"') {
                value_ += u'"';
                return;
            }
            quoted_ = false; // the quote closed the field's quoted part; c is read as outside
        }
        if (quoted_) {
            if (c == u'"')
                quoteInQuotes_ = true;
            else
                value_ += c;
        } else if (c == u'"' && value_.isEmpty() && !wasQuoted_) {
            quoted_ = true;
            wasQuoted_ = true;
        } else if (c == sep_) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            endField();
            onRecordEnd_(record_);
            ++record_;
            column_ = 1;
            afterCr_ = c == u'\r';
        } else {
            value_ += c;
        }
    }

    void endField()
    {
        onField_(record_, column_, value_, wasQuoted_);
        value_.clear();
        wasQuoted_ = false;
        ++column_;
    }

    QChar sep_;
    FieldCallback onField_;
    RecordCallback onRecordEnd_;
    int record_ = 1;
    int column_ = 1;
    QString value_;
    bool quoted_ = false;        // inside quotes
    bool quoteInQuotes_ = false; // a quote inside quotes: "" or the closing one, told by what follows
    bool wasQuoted_ = false;     // the field began with a quote
    bool afterCr_ = false;       // a CR ended the record: an LF right after it belongs to it
};

// The file in decoded pieces: UTF-8 (a byte-order mark dropped) or Windows-1254.
class CsvText {
public:
    CsvText(const QString& path, bool utf8) : file_(path), utf8_(utf8) { }

    void open()
    {
        if (!file_.open(QIODevice::ReadOnly))
            throw fileError(file_.fileName(), file_.errorString());
    }
    void rewind()
    {
        file_.seek(0);
        pieces_ = Utf8Pieces();
        first_ = true;
        ended_ = false;
    }
    bool ended() const { return ended_; }

    // The next decoded piece (empty at the end, then ended()).
    QString next()
    {
        const QByteArray bytes = file_.read(kPieceBytes);
        if (bytes.isEmpty())
            ended_ = true;
        QString text;
        if (!utf8_) {
            text = decodeWindows1254(bytes);
        } else {
            const QByteArray whole = ended_ ? pieces_.end() : pieces_.add(bytes);
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = decoder.decode(whole);
        }
        if (first_ && !text.isEmpty()) {
            first_ = false;
            if (utf8_ && text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
        }
        return text;
    }

private:
    QFile file_;
    bool utf8_;
    Utf8Pieces pieces_;
    bool first_ = true;
    bool ended_ = false;
};

// Fields per record of the first ten records under a separator.
std::vector<int> fieldCounts(const QString& text, QChar sep, bool whole)
{
    std::vector<int> counts;
    CsvFields fields(
        sep,
        [&](int record, int field, QString&, bool) {
            if (record > 10)
                return;
            if (static_cast<int>(counts.size()) < record)
                counts.resize(static_cast<std::size_t>(record), 0);
            counts[static_cast<std::size_t>(record - 1)] = field;
        },
        [](int) {});
    fields.feed(text);
    if (whole)
        fields.finish();
    return counts;
}

// The separator that splits the first records into the same number (more than one) of fields:
// ";" before ","; failing both, the one that gives the first record more fields (";" on a tie).
// `head` is the file's beginning, `whole` whether it is the whole file.
QChar detectSeparator(const QString& head, bool whole)
{
    const auto consistent = [](const std::vector<int>& counts) {
        return !counts.empty() && counts.front() > 1
            && std::all_of(counts.begin(), counts.end(), [&](int c) { return c == counts.front(); });
    };
    std::vector<int> semicolon = fieldCounts(head, u';', whole);
    std::vector<int> comma = fieldCounts(head, u',', whole);
    if (consistent(semicolon))
        return u';';
    if (consistent(comma))
        return u',';
    const int s = semicolon.empty() ? 0 : semicolon.front();
    const int c = comma.empty() ? 0 : comma.front();
    return c > s ? QChar(u',') : QChar(u';');
}

// Whether the text holds more than ten record ends (outside quotes, for either separator).
bool holdsElevenRecords(const QString& text)
{
    int ends = 0;
    CsvFields fields(u';', [](int, int, QString&, bool) {}, [&](int) { ++ends; });
    fields.feed(text);
    return ends > 10;
}

class CsvRows : public SpreadsheetRowReader {
public:
    CsvRows(const QString& path, const SpreadsheetReadOptions& options)
        : SpreadsheetRowReader(path, QString()), path_(path), limits_(options.limits)
    {
        QFile file(path);
        if (file.size() > limits_.maxFileBytes)
            throw fileTooLarge(path, QStringLiteral("%1 bayt").arg(QLocale(QLocale::Turkish).toString(file.size())));
        if (!file.open(QIODevice::ReadOnly))
            throw fileError(path, file.errorString());
        // The encoding is the whole file's: valid UTF-8 throughout, or else Windows-1254.
        Utf8Scan scan;
        Utf8Pieces pieces;
        for (QByteArray bytes = file.read(kPieceBytes); !bytes.isEmpty(); bytes = file.read(kPieceBytes))
            scan.feed(pieces.add(bytes));
        scan.feed(pieces.end());
        if (scan.mixed())
            throw fileError(path,
                            QStringLiteral("dosyada iki karakter kodlaması karışık (UTF-8 ile Windows-1254); "
                                           "dosyayı tek bir kodlamayla (UTF-8) kaydediniz"));
        text_ = std::make_unique<CsvText>(path, scan.valid());
        text_->open();
        // The separator from the first ten records: the file's beginning, read until it holds them.
        QString head;
        while (!text_->ended() && !holdsElevenRecords(head))
            head += text_->next();
        const bool whole = text_->ended();
        // A blank last line is no record.
        while (whole && (head.endsWith(u'\n') || head.endsWith(u'\r')))
            head.chop(1);
        separator_ = detectSeparator(head, whole);
        rewind();
    }

protected:
    bool read(SpreadsheetRow& row) override
    {
        while (ready_.empty()) {
            if (text_->ended())
                return false;
            fields_->feed(text_->next());
            if (text_->ended())
                fields_->finish();
        }
        row = std::move(ready_.front());
        ready_.pop_front();
        return true;
    }

    void rewind() override
    {
        text_->rewind();
        ready_.clear();
        current_.clear(1);
        cells_ = 0;
        fields_ = std::make_unique<CsvFields>(
            separator_, [this](int record, int field, QString& value, bool quoted) { onField(record, field, value, quoted); },
            [this](int record) { onRecordEnd(record); });
    }

private:
    void onField(int record, int field, QString& value, bool quoted)
    {
        if (record > kMaxSheetRows)
            throw fileTooLarge(path_, QStringLiteral("%1 satırdan fazla").arg(kMaxSheetRows));
        if (field > kMaxSheetColumns)
            throw fileTooLarge(path_, QStringLiteral("%1 sütundan fazla").arg(kMaxSheetColumns));
        if (value.isEmpty() && !quoted)
            return;
        if (++cells_ > limits_.maxCells)
            throw fileTooLarge(path_, QStringLiteral("%1 hücreden fazla").arg(limits_.maxCells));
        if (value.size() > limits_.maxCellText)
            throw fileError(
                path_, QStringLiteral("%1 hücresinin metni çok uzun (bir hücre en çok %2 karakter tutar).")
                           .arg(cellName(record, field), QLocale(QLocale::Turkish).toString(limits_.maxCellText)));
        if (!value.isEmpty()) {
            current_.number = record;
            current_.setCell(field, SpreadsheetCell{CellType::Text, std::exchange(value, QString())});
        }
    }

    void onRecordEnd(int record)
    {
        if (!current_.cells.empty())
            ready_.push_back(std::move(current_));
        current_.clear(record + 1);
    }

    QString path_;
    SpreadsheetReadLimits limits_;
    QChar separator_ = u';';
    std::unique_ptr<CsvText> text_;
    std::unique_ptr<CsvFields> fields_;
    std::deque<SpreadsheetRow> ready_; // whole records read, not yet given
    SpreadsheetRow current_;           // the record being read
    qint64 cells_ = 0;
};

} // namespace

std::unique_ptr<SpreadsheetRowReader> openCsvRows(const QString& path, const SpreadsheetReadOptions& options)
{
    return std::make_unique<CsvRows>(path, options);
}

} // namespace platform::detail
