// .xls workbooks in BIFF8 (Excel 97 to 2003, and what office suites save as .xls today): the
// Workbook stream of the OLE file read through libgsf, its cell records read here, formula cells
// with the results the saving program stored. Older BIFF versions go to the libfreexl reader.

#include <QFile>
#include <QHash>
#include <QLocale>
#include <optional>

#include "platform/biff_records.h"
#include "platform/excel_dates.h"
#include "platform/ole_storage.h"
#include "platform/sheet_address.h"
#include "platform/spreadsheet_format_readers.h"

namespace platform::detail {

namespace {

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobals = 0x0005;

struct SheetEntry {
    QString name;
    std::size_t offset = 0;  // of the sheet's BOF record in the stream
};

class Biff8Workbook {
public:
    Biff8Workbook(const QString& path, std::span<const std::uint8_t> stream, const SpreadsheetReadOptions& options)
        : path_(path), stream_(stream), options_(options)
    {
    }

    // false when the stream is not BIFF8.
    bool readGlobals();
    SpreadsheetTable readSheet();

private:
    excel::FormatKind kindOf(std::uint16_t xf) const
    {
        const std::uint16_t format = xf < xfFormats_.size() ? xfFormats_[xf] : 0;
        const auto custom = formats_.constFind(format);
        return custom != formats_.constEnd() ? *custom : excel::builtInFormatKind(format);
    }
    SpreadsheetCell number(double value, std::uint16_t xf, int row, int column) const
    {
        return numberCell(value, kindOf(xf), date1904_, path_, row, column);
    }
    SpreadsheetCell text(const QString& value) const
    {
        return value.isEmpty() ? SpreadsheetCell{} : SpreadsheetCell{CellType::Text, value};
    }
    void put(SpreadsheetTable& table, std::uint16_t row, std::uint16_t column, SpreadsheetCell cell);

    QString path_;
    std::span<const std::uint8_t> stream_;
    const SpreadsheetReadOptions& options_;
    bool date1904_ = false;
    std::vector<std::uint16_t> xfFormats_;      // number format of each XF record, by index
    QHash<std::uint16_t, excel::FormatKind> formats_;  // the workbook's own format codes
    std::vector<QString> strings_;              // the shared string table
    std::vector<SheetEntry> sheets_;
    qint64 cells_ = 0;
};

bool Biff8Workbook::readGlobals()
{
    biff::RecordReader records(stream_);
    biff::Record r;
    if (!records.next(r) || r.type != biff::record::Bof)
        throw biff::FormatError("no BOF record");
    {
        biff::Cursor bof(r);
        const std::uint16_t version = bof.u16();
        const std::uint16_t kind = bof.u16();
        if (version != kBiff8)
            return false;
        if (kind != kGlobals)
            throw biff::FormatError("no workbook globals");
    }
    while (records.next(r)) {
        biff::Cursor c(r);
        switch (r.type) {
        case biff::record::Eof: return true;
        case biff::record::FilePass:
            throw fileError(path_, QStringLiteral("şifreli Excel dosyaları okunamaz; dosyayı şifresiz kaydediniz."));
        case biff::record::DateMode: date1904_ = c.u16() == 1; break;
        case biff::record::Format: {
            const std::uint16_t id = c.u16();
            formats_.insert(id, excel::formatCodeKind(c.string16()));
            break;
        }
        case biff::record::Xf:
            c.u16();  // font
            xfFormats_.push_back(c.u16());
            break;
        case biff::record::BoundSheet: {
            const std::uint32_t offset = c.u32();
            c.u8();  // visibility
            const std::uint8_t type = c.u8();
            const QString name = c.string8();
            if (type == 0)  // a worksheet (not a chart or macro sheet)
                sheets_.push_back({name, offset});
            break;
        }
        case biff::record::Sst: {
            c.u32();  // references
            const std::uint32_t unique = c.u32();
            strings_.reserve(std::min<std::uint32_t>(unique, 1'000'000));
            for (std::uint32_t i = 0; i < unique && !c.atEnd(); ++i)
                strings_.push_back(c.string16());
            break;
        }
        default: break;
        }
    }
    return true;
}

void Biff8Workbook::put(SpreadsheetTable& table, std::uint16_t row, std::uint16_t column, SpreadsheetCell cell)
{
    if (++cells_ > options_.limits.maxCells)
        throw fileTooLarge(path_, QStringLiteral("%1 hücreden fazla").arg(options_.limits.maxCells));
    table.setCell(int(row) + 1, int(column) + 1, std::move(cell));
}

SpreadsheetTable Biff8Workbook::readSheet()
{
    if (sheets_.empty())
        throw damagedFile(path_, QStringLiteral("çalışma sayfası yok"));
    if (options_.sheetIndex < 0 || options_.sheetIndex >= int(sheets_.size()))
        throw fileError(path_, QStringLiteral("%1. sayfa yok; dosyada %2 sayfa var.")
                                   .arg(options_.sheetIndex + 1)
                                   .arg(sheets_.size()));
    const SheetEntry& sheet = sheets_[std::size_t(options_.sheetIndex)];
    SpreadsheetTable table(path_, sheet.name);

    biff::RecordReader records(stream_);
    records.seek(sheet.offset);
    biff::Record r;
    if (!records.next(r) || r.type != biff::record::Bof)
        throw biff::FormatError("sheet without BOF");

    int depth = 0;  // charts and other substreams inside the sheet are skipped
    // Number results of shared formulas, and the shared formulas that make text.
    struct SharedCell {
        std::uint16_t row, column;
        std::uint32_t anchorRow;
        std::uint16_t anchorColumn;
    };
    struct TextRange {
        std::uint16_t firstRow, lastRow, firstColumn, lastColumn;
    };
    std::vector<SharedCell> sharedCells;
    std::vector<TextRange> textRanges;
    const auto textNotStored = [&](std::uint16_t row, std::uint16_t column) {
        return fileError(path_, QStringLiteral("%1 hücresindeki formülün metin sonucu dosyada saklanmamış; dosyayı "
                                               "Excel (.xlsx) biçiminde kaydedip onu seçiniz.")
                                    .arg(cellName(row + 1, column + 1)));
    };
    // A formula whose result is text: its STRING record follows.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> pendingText;
    // A cell record, or the sheet's end, while a formula still waits for its text.
    const auto noTextPending = [&] {
        if (pendingText)
            throw damagedFile(path_, QStringLiteral("%1 hücresindeki formülün metin sonucu yok")
                                         .arg(cellName(pendingText->first + 1, pendingText->second + 1)));
    };
    while (records.next(r)) {
        if (r.type == biff::record::Bof) {
            ++depth;
            continue;
        }
        if (r.type == biff::record::Eof) {
            if (depth-- == 0)
                break;
            continue;
        }
        if (depth > 0)
            continue;
        biff::Cursor c(r);
        switch (r.type) {
        case biff::record::Number: {
            const std::uint16_t row = c.u16(), col = c.u16(), xf = c.u16();
            noTextPending();
            put(table, row, col, number(c.f64(), xf, row + 1, col + 1));
            break;
        }
        case biff::record::Rk: {
            const std::uint16_t row = c.u16(), col = c.u16(), xf = c.u16();
            noTextPending();
            put(table, row, col, number(biff::rkValue(c.u32()), xf, row + 1, col + 1));
            break;
        }
        case biff::record::MulRk: {
            const std::uint16_t row = c.u16();
            std::uint16_t col = c.u16();
            noTextPending();
            // (XF, RK) pairs, then the last column.
            const std::size_t size = r.parts.front().size();
            if (size < 6)
                throw biff::FormatError("short MULRK");
            for (std::size_t n = (size - 6) / 6; n > 0; --n, ++col) {
                const std::uint16_t xf = c.u16();
                put(table, row, col, number(biff::rkValue(c.u32()), xf, row + 1, col + 1));
            }
            break;
        }
        case biff::record::LabelSst: {
            const std::uint16_t row = c.u16(), col = c.u16();
            c.u16();
            noTextPending();
            const std::uint32_t index = c.u32();
            if (index >= strings_.size())
                throw damagedFile(path_, QStringLiteral("geçersiz metin numarası (%1)").arg(cellName(row + 1, col + 1)));
            put(table, row, col, text(strings_[index]));
            break;
        }
        case biff::record::Label:
        case biff::record::RString: {
            const std::uint16_t row = c.u16(), col = c.u16();
            c.u16();
            noTextPending();
            put(table, row, col, text(c.string16()));
            break;
        }
        case biff::record::BoolErr: {
            const std::uint16_t row = c.u16(), col = c.u16();
            c.u16();
            noTextPending();
            const std::uint8_t value = c.u8();
            const bool error = c.u8() != 0;
            put(table, row, col,
                error ? SpreadsheetCell{CellType::Error, biff::errorText(value)} : SpreadsheetCell{CellType::Boolean, value != 0});
            break;
        }
        case biff::record::Formula: {
            const std::uint16_t row = c.u16(), col = c.u16(), xf = c.u16();
            noTextPending();
            std::uint8_t result[8];
            for (std::uint8_t& b : result)
                b = c.u8();
            if (result[6] != 0xFF || result[7] != 0xFF) {
                // A number. Some programs store 0 for a formula that makes text (and recalculate
                // when they open the file): such a cell is refused, never read as 0.
                c.skip(6);  // options, cache
                const std::size_t size = c.u16();
                std::vector<std::uint8_t> tokens(size);
                for (std::uint8_t& b : tokens)
                    b = c.u8();
                if (size >= 5 && tokens[0] == 0x01)  // a shared formula, decided by its SHRFMLA
                    sharedCells.push_back({row, col, std::uint32_t(tokens[1] | (tokens[2] << 8)),
                                           std::uint16_t(tokens[3] | (tokens[4] << 8))});
                else if (biff::formulaResult(tokens) == biff::FormulaResult::Text)
                    throw textNotStored(row, col);
                biff::Record value;
                value.parts.push_back(std::span<const std::uint8_t>(result, 8));
                biff::Cursor v(value);
                put(table, row, col, number(v.f64(), xf, row + 1, col + 1));
                break;
            }
            switch (result[0]) {
            case 0: pendingText = std::make_pair(row, col); break;
            case 1: put(table, row, col, {CellType::Boolean, result[2] != 0}); break;
            case 2: put(table, row, col, {CellType::Error, biff::errorText(result[2])}); break;
            case 3: break;  // an empty text: the cell is empty, as the program shows it
            default:
                throw damagedFile(path_, QStringLiteral("%1 hücresindeki formülün sonucu okunamadı")
                                             .arg(cellName(row + 1, col + 1)));
            }
            break;
        }
        case biff::record::SharedFormula: {
            const std::uint16_t firstRow = c.u16(), lastRow = c.u16();
            const std::uint8_t firstCol = c.u8(), lastCol = c.u8();
            c.skip(2);
            const std::size_t size = c.u16();
            std::vector<std::uint8_t> tokens(size);
            for (std::uint8_t& b : tokens)
                b = c.u8();
            if (biff::formulaResult(tokens) == biff::FormulaResult::Text)
                textRanges.push_back({firstRow, lastRow, firstCol, lastCol});
            break;
        }
        case biff::record::String:
            if (pendingText) {
                const auto [row, col] = *pendingText;
                pendingText.reset();
                put(table, row, col, text(c.string16()));
            }
            break;
        default: break;
        }
    }
    if (pendingText)
        noTextPending();
    for (const SharedCell& cell : sharedCells)
        for (const TextRange& range : textRanges)
            if (cell.row >= range.firstRow && cell.row <= range.lastRow && cell.column >= range.firstColumn
                && cell.column <= range.lastColumn)
                throw textNotStored(cell.row, cell.column);
    return table;
}

} // namespace

SpreadsheetTable readXls(const QString& path, const SpreadsheetReadOptions& options)
{
    const qint64 size = QFile(path).size();
    const QLocale turkish(QLocale::Turkish);
    if (size > options.limits.maxFileBytes)
        throw fileTooLarge(path, QStringLiteral("%1 bayt").arg(turkish.toString(size)));

    const OleStream ole = readOleStream(QFile::encodeName(path).toStdString(), {"Workbook", "Book"},
                                        options.limits.maxFileBytes);
    switch (ole.status) {
    case OleStream::Status::Ok: break;
    case OleStream::Status::NoSuchStream: throw damagedFile(path, QStringLiteral("çalışma kitabı bulunamadı"));
    case OleStream::Status::TooLarge:
        throw fileTooLarge(path, QStringLiteral("çalışma kitabı %1 bayt")
                                     .arg(turkish.toString(QString::fromStdString(ole.name).toLongLong())));
    case OleStream::Status::NotCompoundFile:
    case OleStream::Status::Failed: throw damagedFile(path, QString::fromStdString(ole.detail));
    }
    if (ole.name == "Book")  // Excel 5 and 95 name their stream so
        return readOldXls(path, options);
    try {
        Biff8Workbook book(path, ole.data, options);
        if (!book.readGlobals())
            return readOldXls(path, options);
        return book.readSheet();
    } catch (const biff::FormatError& e) {
        throw damagedFile(path, QString::fromLatin1(e.what()));
    }
}

} // namespace platform::detail
