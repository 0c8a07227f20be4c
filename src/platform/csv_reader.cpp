// CSV files as the spreadsheet programs save them, read row by row: the file is read in pieces,
// decoded and split into fields as it goes, so only the record at hand is held.

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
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

    using LongFieldCallback = std::function<void(int record, int field)>;

    CsvFields(QChar separator, FieldCallback onField, RecordCallback onRecordEnd)
        : sep_(separator), onField_(std::move(onField)), onRecordEnd_(std::move(onRecordEnd))
    {
    }

    // A field's text is kept up to one character beyond `maxChars`: when it grows past that,
    // onLong is told once (it may throw) and the rest of the field's text is not kept, so a field
    // of many megabytes never stands whole in memory.
    void limitFieldText(qsizetype maxChars, LongFieldCallback onLong)
    {
        maxChars_ = maxChars;
        onLong_ = std::move(onLong);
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
                keep(c);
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
            keep(c);
        }
    }

    void keep(QChar c)
    {
        if (value_.size() <= maxChars_) {
            value_ += c;
            return;
        }
        if (!toldLong_) {
            toldLong_ = true;
            if (onLong_)
                onLong_(record_, column_);
        }
    }

    void endField()
    {
        onField_(record_, column_, value_, wasQuoted_);
        value_.clear();
        wasQuoted_ = false;
        toldLong_ = false;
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
    qsizetype maxChars_ = std::numeric_limits<qsizetype>::max() - 1;
    LongFieldCallback onLong_;
    bool toldLong_ = false; // the field at hand passed maxChars_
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

// The refusals of a cell's place and text, the same while the file's beginning is looked at and
// while its rows are read.
std::optional<SpreadsheetError> placeRefusal(const QString& path, int record, int field)
{
    if (record > kMaxSheetRows)
        return fileTooLarge(path, QStringLiteral("%1 satırdan fazla").arg(kMaxSheetRows));
    if (field > kMaxSheetColumns)
        return fileTooLarge(path, QStringLiteral("%1 sütundan fazla").arg(kMaxSheetColumns));
    return std::nullopt;
}

SpreadsheetError longTextRefusal(const QString& path, int record, int field, const SpreadsheetReadLimits& limits)
{
    return fileError(path, QStringLiteral("%1 hücresinin metni çok uzun (bir hücre en çok %2 karakter tutar).")
                               .arg(cellName(record, field), QLocale(QLocale::Turkish).toString(limits.maxCellText)));
}

// The file's first record as one separator splits it, looked at while the file's beginning is
// read for the separator: its fields and the first limit of the sheet it passes (its columns, a
// field's text), and the record ends of the text read so far.
class FirstRecordScan {
public:
    FirstRecordScan(QChar separator, const QString& path, const SpreadsheetReadLimits& limits)
        : path_(path),
          fields_(
              separator,
              [this](int record, int field, QString&, bool) {
                  if (record == 1) {
                      fieldsInFirst_ = field;
                      if (!refusal_)
                          refusal_ = placeRefusal(path_, record, field);
                  }
              },
              [this](int) { ++recordEnds_; })
    {
        fields_.limitFieldText(limits.maxCellText, [this, limits](int record, int field) {
            if (record == 1 && !refusal_)
                refusal_ = placeRefusal(path_, record, field).value_or(longTextRefusal(path_, record, field, limits));
        });
    }

    void feed(QStringView text) { fields_.feed(text); }
    int recordEnds() const { return recordEnds_; }
    int fieldsInFirstRecord() const { return fieldsInFirst_; }
    // The first record's refusal under this separator; nullopt while it is within the limits.
    const std::optional<SpreadsheetError>& refusal() const { return refusal_; }

private:
    QString path_;
    CsvFields fields_;
    int recordEnds_ = 0;
    int fieldsInFirst_ = 0;
    std::optional<SpreadsheetError> refusal_;
};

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
        // A first record that passes the sheet's limits under either separator refuses the file at
        // once (a file of one line of many megabytes is not read whole first).
        QString head;
        FirstRecordScan semicolon(u';', path, limits_);
        FirstRecordScan comma(u',', path, limits_);
        while (!text_->ended() && semicolon.recordEnds() <= 10) {
            const QString piece = text_->next();
            semicolon.feed(piece);
            comma.feed(piece);
            if (semicolon.refusal() && comma.refusal())
                throw comma.fieldsInFirstRecord() > semicolon.fieldsInFirstRecord() ? *comma.refusal()
                                                                                     : *semicolon.refusal();
            head += piece;
        }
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
        fields_->limitFieldText(limits_.maxCellText, [this](int record, int field) {
            if (std::optional<SpreadsheetError> place = placeRefusal(path_, record, field))
                throw *place;
            throw longTextRefusal(path_, record, field, limits_);
        });
    }

private:
    void onField(int record, int field, QString& value, bool quoted)
    {
        if (std::optional<SpreadsheetError> place = placeRefusal(path_, record, field))
            throw *place;
        if (value.isEmpty() && !quoted)
            return;
        if (++cells_ > limits_.maxCells)
            throw fileTooLarge(path_, QStringLiteral("%1 hücreden fazla").arg(limits_.maxCells));
        if (value.size() > limits_.maxCellText)
            throw longTextRefusal(path_, record, field, limits_);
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
