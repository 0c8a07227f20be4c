// .xls workbooks in BIFF8 (Excel 97 to 2003, and what office suites save as .xls today): the
// Workbook stream of the OLE file read through libgsf, its cell records read here, formula cells
// with the results the saving program stored. Older BIFF versions go to the libfreexl reader.

#include <QFile>
#include <QHash>
#include <QLocale>
#include <map>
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
    std::size_t offset = 0;     // of the sheet's BOF record in the stream
    std::uint16_t position = 0; // among all the workbook's sheets (charts and macro sheets too)
};

// An EXTERNSHEET entry: the sheets of a SUPBOOK a 3-D reference names.
struct ExternSheet {
    std::uint16_t supBook = 0;
    std::uint16_t firstSheet = 0;
    std::uint16_t lastSheet = 0;
};

// A formula cell that is only a reference to one cell.
struct ReferenceCell {
    std::uint16_t row = 0;
    std::uint16_t column = 0;
    biff::CellReference target;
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
    // followOtherSheets: references onto other sheets are looked up there (not again from those).
    SpreadsheetTable readSheetAt(std::size_t index, bool followOtherSheets);
    void resolveReferences(SpreadsheetTable& table, const std::vector<ReferenceCell>& references, std::size_t index,
                           bool followOtherSheets);
    // The worksheet (its index in sheets_) an EXTERNSHEET entry names when it is one sheet of this
    // workbook.
    std::optional<std::size_t> sheetOf(std::uint16_t externSheet) const;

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
    std::vector<std::uint16_t> xfFormats_;            // number format of each XF record, by index
    QHash<std::uint16_t, excel::FormatKind> formats_; // the workbook's own format codes
    std::vector<QString> strings_;                    // the shared string table
    std::vector<SheetEntry> sheets_;
    std::vector<bool> selfSupBooks_; // per SUPBOOK: the one that stands for this workbook
    std::vector<ExternSheet> externSheets_;
    std::uint16_t sheetCount_ = 0; // BOUNDSHEET records of every kind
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
            c.u16(); // font
            xfFormats_.push_back(c.u16());
            break;
        case biff::record::BoundSheet: {
            const std::uint32_t offset = c.u32();
            c.u8(); // visibility
            const std::uint8_t type = c.u8();
            const QString name = c.string8();
            if (type == 0) // a worksheet (not a chart or macro sheet)
                sheets_.push_back({name, offset, sheetCount_});
            ++sheetCount_;
            break;
        }
        case biff::record::SupBook: {
            c.u16(); // sheets
            selfSupBooks_.push_back(c.u16() == 0x0401);
            break;
        }
        case biff::record::ExternSheet: {
            const std::uint16_t count = c.u16();
            for (std::uint16_t i = 0; i < count; ++i) {
                ExternSheet entry;
                entry.supBook = c.u16();
                entry.firstSheet = c.u16();
                entry.lastSheet = c.u16();
                externSheets_.push_back(entry);
            }
            break;
        }
        case biff::record::Sst: {
            c.u32(); // references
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

std::optional<std::size_t> Biff8Workbook::sheetOf(std::uint16_t externSheet) const
{
    if (externSheet >= externSheets_.size())
        return std::nullopt;
    const ExternSheet& entry = externSheets_[externSheet];
    if (entry.supBook >= selfSupBooks_.size() || !selfSupBooks_[entry.supBook] || entry.firstSheet != entry.lastSheet)
        return std::nullopt;
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].position == entry.firstSheet)
            return i;
    return std::nullopt;
}

SpreadsheetTable Biff8Workbook::readSheet()
{
    if (sheets_.empty())
        throw damagedFile(path_, QStringLiteral("çalışma sayfası yok"));
    if (options_.sheetIndex < 0 || options_.sheetIndex >= int(sheets_.size()))
        throw fileError(
            path_,
            QStringLiteral("%1. sayfa yok; dosyada %2 sayfa var.").arg(options_.sheetIndex + 1).arg(sheets_.size()));
    return readSheetAt(std::size_t(options_.sheetIndex), true);
}

// A formula that is only a reference to a cell shows that cell's value. Some programs store a number
// as its result however the cell holds text, a Boolean or an error (LibreOffice stores 0 for a text
// and 1 or 0 for a Boolean when it saves without calculating the formula again, and calculates it
// when it opens the file): the referenced cell's value is taken then. A reference onto a reference
// is followed; numbers and empty cells keep the stored result.
void Biff8Workbook::resolveReferences(SpreadsheetTable& table, const std::vector<ReferenceCell>& references,
                                      std::size_t index, bool followOtherSheets)
{
    const auto key = [](int row, int column) { return (qint64(row) << 16) | qint64(column); };
    QHash<qint64, std::size_t> byCell; // references of this sheet by their own cell
    for (std::size_t i = 0; i < references.size(); ++i)
        byCell.insert(key(references[i].row, references[i].column), i);

    std::map<std::size_t, std::optional<SpreadsheetTable>> otherSheets;
    // The sheet a reference points into; nullptr when it is not one this reader follows.
    const auto sheetFor = [&](const biff::CellReference& target) -> const SpreadsheetTable* {
        if (!target.externSheet)
            return &table;
        const auto other = sheetOf(*target.externSheet);
        if (!other)
            return nullptr;
        if (*other == index)
            return &table;
        if (!followOtherSheets)
            return nullptr;
        auto it = otherSheets.find(*other);
        if (it == otherSheets.end()) {
            std::optional<SpreadsheetTable> read;
            try {
                read = readSheetAt(*other, false);
            } catch (const SpreadsheetError&) {
                // A sheet that cannot be read itself leaves the stored results as they are.
            }
            it = otherSheets.emplace(*other, std::move(read)).first;
        }
        return it->second ? &*it->second : nullptr;
    };
    const auto apply = [&](const ReferenceCell& ref) {
        const SpreadsheetTable* source = sheetFor(ref.target);
        if (!source || table.cell(ref.row + 1, ref.column + 1).type != CellType::Number)
            return;
        const SpreadsheetCell& value = source->cell(ref.target.row + 1, ref.target.column + 1);
        if (value.type == CellType::Text || value.type == CellType::Boolean || value.type == CellType::Error)
            table.setCell(ref.row + 1, ref.column + 1, SpreadsheetCell(value));
    };
    // Depth first, so that a chain is settled from its far end whatever the order of its cells.
    enum State : std::uint8_t { Waiting, Open, Done };
    std::vector<State> state(references.size(), Waiting);
    std::vector<std::size_t> stack;
    for (std::size_t first = 0; first < references.size(); ++first) {
        if (state[first] != Waiting)
            continue;
        stack.push_back(first);
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            if (state[i] == Waiting) {
                state[i] = Open;
                const biff::CellReference& target = references[i].target;
                if (sheetFor(target) == &table) {
                    const auto next = byCell.constFind(key(target.row, target.column));
                    if (next != byCell.constEnd() && state[*next] == Waiting)
                        stack.push_back(*next);
                }
                continue;
            }
            stack.pop_back();
            if (state[i] == Open) {
                apply(references[i]);
                state[i] = Done;
            }
        }
    }
}

SpreadsheetTable Biff8Workbook::readSheetAt(std::size_t index, bool followOtherSheets)
{
    const SheetEntry& sheet = sheets_[index];
    SpreadsheetTable table(path_, sheet.name);

    biff::RecordReader records(stream_);
    records.seek(sheet.offset);
    biff::Record r;
    if (!records.next(r) || r.type != biff::record::Bof)
        throw biff::FormatError("sheet without BOF");

    int depth = 0; // charts and other substreams inside the sheet are skipped
    // Number results of shared formulas, and the shared formulas that make text.
    struct SharedCell {
        std::uint16_t row, column;
        std::uint32_t anchorRow;
        std::uint16_t anchorColumn;
    };
    struct TextRange {
        std::uint16_t firstRow, lastRow, firstColumn, lastColumn;
    };
    // A shared formula that is only a (relative) reference to one cell.
    struct ReferenceRange {
        TextRange range;
        std::vector<std::uint8_t> tokens;
    };
    std::vector<SharedCell> sharedCells;
    std::vector<TextRange> textRanges;
    std::vector<ReferenceRange> referenceRanges;
    std::vector<ReferenceCell> references;
    const auto textNotStored = [&](std::uint16_t row, std::uint16_t column) {
        return fileError(path_,
                         QStringLiteral("%1 hücresindeki formülün metin sonucu dosyada saklanmamış; dosyayı "
                                        "Excel (.xlsx) biçiminde kaydedip onu seçiniz.")
                             .arg(cellName(row + 1, column + 1)));
    };
    // A formula whose result is text: its STRING record follows.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> pendingText;
    // A cell record, or the sheet's end, while a formula still waits for its text.
    const auto noTextPending = [&] {
        if (pendingText)
            throw damagedFile(path_,
                              QStringLiteral("%1 hücresindeki formülün metin sonucu yok")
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
                throw damagedFile(path_,
                                  QStringLiteral("geçersiz metin numarası (%1)").arg(cellName(row + 1, col + 1)));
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
                error ? SpreadsheetCell{CellType::Error, biff::errorText(value)}
                      : SpreadsheetCell{CellType::Boolean, value != 0});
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
                c.skip(6); // options, cache
                const std::size_t size = c.u16();
                std::vector<std::uint8_t> tokens(size);
                for (std::uint8_t& b : tokens)
                    b = c.u8();
                if (size >= 5 && tokens[0] == 0x01) // a shared formula, decided by its SHRFMLA
                    sharedCells.push_back({row, col, std::uint32_t(tokens[1] | (tokens[2] << 8)),
                                           std::uint16_t(tokens[3] | (tokens[4] << 8))});
                else if (biff::formulaResult(tokens) == biff::FormulaResult::Text)
                    throw textNotStored(row, col);
                else if (const auto target = biff::singleReference(tokens, row, col))
                    references.push_back({row, col, *target});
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
            case 3: break; // an empty text: the cell is empty, as the program shows it
            default:
                throw damagedFile(
                    path_, QStringLiteral("%1 hücresindeki formülün sonucu okunamadı").arg(cellName(row + 1, col + 1)));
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
            else if (tokens.size() == 5 && biff::singleReference(tokens, firstRow, firstCol)) // not onto other sheets
                referenceRanges.push_back({{firstRow, lastRow, firstCol, lastCol}, std::move(tokens)});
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
    const auto inside = [](const SharedCell& cell, const TextRange& range) {
        return cell.row >= range.firstRow && cell.row <= range.lastRow && cell.column >= range.firstColumn
            && cell.column <= range.lastColumn;
    };
    for (const SharedCell& cell : sharedCells) {
        for (const TextRange& range : textRanges)
            if (inside(cell, range))
                throw textNotStored(cell.row, cell.column);
        for (const ReferenceRange& shared : referenceRanges)
            if (inside(cell, shared.range))
                if (const auto target = biff::singleReference(shared.tokens, cell.row, cell.column))
                    references.push_back({cell.row, cell.column, *target});
    }
    resolveReferences(table, references, index, followOtherSheets);
    return table;
}

} // namespace

std::unique_ptr<SpreadsheetRowReader> openXlsRows(const QString& path, const SpreadsheetReadOptions& options)
{
    const qint64 size = QFile(path).size();
    const QLocale turkish(QLocale::Turkish);
    if (size > options.limits.maxFileBytes)
        throw fileTooLarge(path, QStringLiteral("%1 bayt").arg(turkish.toString(size)));

    const OleStream ole =
        readOleStream(QFile::encodeName(path).toStdString(), {"Workbook", "Book"}, options.limits.maxFileBytes);
    switch (ole.status) {
    case OleStream::Status::Ok: break;
    case OleStream::Status::NoSuchStream: throw damagedFile(path, QStringLiteral("çalışma kitabı bulunamadı"));
    case OleStream::Status::TooLarge:
        throw fileTooLarge(path,
                           QStringLiteral("çalışma kitabı %1 bayt")
                               .arg(turkish.toString(QString::fromStdString(ole.name).toLongLong())));
    case OleStream::Status::NotCompoundFile:
    case OleStream::Status::Failed: throw damagedFile(path, QString::fromStdString(ole.detail));
    }
    if (ole.name == "Book") // Excel 5 and 95 name their stream so
        return openOldXlsRows(path, options);
    try {
        Biff8Workbook book(path, ole.data, options);
        if (!book.readGlobals())
            return openOldXlsRows(path, options);
        // Read whole: a formula may show another cell's value, also one further down or on another sheet.
        return std::make_unique<SpreadsheetTableRows>(book.readSheet());
    } catch (const biff::FormatError& e) {
        throw damagedFile(path, QString::fromLatin1(e.what()));
    }
}

} // namespace platform::detail
