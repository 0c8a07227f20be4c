/*
 * Turns a Sheet into an .xlsx file through libxlsxwriter and hands the result to a FileOpener.
 * Writer does the library work in one of two ways: write() sends a filled sheet in one pass, while
 * repeated writeRowsThrough() calls followed by finish() stream it in constant memory. SheetStream
 * wraps the second way and drops rows from the sheet once they are written. The open and save
 * functions create a temporary file, let a callback fill it by path, delete it if the callback
 * throws, and then open it. Failures surface as SpreadsheetError with a Turkish message for the
 * user.
 */
#include "platform/xlsx_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <vector>
#include <xlsxwriter.h>

#include "platform/file_opener.h"
#include "platform/numeric_locale.h"
#include "platform/sheet.h"
#include "platform/spreadsheet_error.h"

namespace platform {

namespace {

lxw_color_t toLxwColor(const QColor& color)
{
    // The mask strips the alpha byte: opaque red 0xFFFF0000 becomes 0xFF0000, the RGB form the
    // library expects.
    const QRgb rgb = color.toRgb().rgb() & 0xFFFFFF;
    // libxlsxwriter reads 0 as "no colour"; black has a number of its own.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

// The workbook owns the returned format and frees it with itself, so callers keep the pointer
// without releasing it. Properties the style does not set stay at the library's defaults.
lxw_format* makeFormat(lxw_workbook* book, const CellStyle& style)
{
    lxw_format* f = workbook_add_format(book);
    if (style.bold)
        format_set_bold(f);
    if (style.italic)
        format_set_italic(f);
    if (style.underline)
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (style.fontSize > 0)
        format_set_font_size(f, style.fontSize);
    // Alpha has to be tested here because toLxwColor drops it: a fully transparent colour (0, 0,
    // 0, 0) would otherwise come out as solid black.
    if (style.fontColor.isValid() && style.fontColor.alpha() > 0)
        format_set_font_color(f, toLxwColor(style.fontColor));
    if (style.fill.isValid() && style.fill.alpha() > 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, toLxwColor(style.fill));
    }
    if (style.border)
        format_set_border(f, LXW_BORDER_THIN);
    switch (style.horizontal) {
    // General and Bottom are Excel's own defaults, so they need no call.
    case HorizontalAlignment::General: break;
    case HorizontalAlignment::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
    case HorizontalAlignment::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
    case HorizontalAlignment::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
    }
    switch (style.vertical) {
    case VerticalAlignment::Bottom: break;
    case VerticalAlignment::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
    case VerticalAlignment::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
    }
    if (!style.numberFormat.isEmpty())
        format_set_num_format(f, style.numberFormat.toUtf8().constData());
    return f;
}

QString cannotWrite(const QString& path, const char* reason)
{
    // Both values go into one arg() call, which replaces the markers in a single pass; a path that
    // itself contains "%2" is therefore left intact.
    return QStringLiteral("Excel dosyası yazılamadı: %1 (%2)")
        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(reason));
}

class Writer {
public:
    // In constant memory each row goes to the file when a later row is written (libxlsxwriter's
    // constant_memory: texts inline, a row once left cannot change).
    Writer(const Sheet& sheet, const QString& path, bool constantMemory = false)
        : sheet_(sheet), path_(path), constantMemory_(constantMemory)
    {
        const QByteArray file = QFile::encodeName(path);
        // Held in a member so that the pointer placed in the options stays valid beyond this
        // constructor.
        tmpdir_ = QFile::encodeName(QDir::tempPath());
        lxw_workbook_options options{};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        options.tmpdir = tmpdir_.data();
        book_ = workbook_new_opt(file.constData(), &options);
        if (!book_)
            throw SpreadsheetError(cannotWrite(path, "workbook"));
        // Excel allows 31 characters in a sheet name. The cut is made before the conversion to
        // UTF-8 because the limit counts characters, not bytes.
        sheetName_ = sheet.name().isEmpty() ? QByteArray("Sayfa1") : sheet.name().left(31).toUtf8();
        ws_ = workbook_add_worksheet(book_, sheetName_.constData());
        if (!ws_) {
            // A constructor that throws never runs its destructor, so the workbook must be freed
            // by hand here.
            lxw_workbook_free(book_);
            throw SpreadsheetError(cannotWrite(path, "worksheet name"));
        }
        // One empty slot for each style known so far; format() fills a slot when a cell first uses
        // the style.
        formats_.assign(sheet.styleCount(), nullptr);
    }

    // Frees the workbook when an exception or an abandoned stream kept close() from running; after
    // close() the pointer is null.
    ~Writer()
    {
        if (book_)
            lxw_workbook_free(book_);
    }

    // Merges must come before rows. worksheet_merge_range writes the top-left cell itself, here
    // with empty text, and writeCell then puts the real value over it; in the reverse order the
    // merge could wipe that value.
    void write()
    {
        writeColumnWidths();
        for (const Range& m : sheet_.merges())
            writeMerge(m);
        const int rows = sheet_.rowCount();
        for (int r = 1; r <= rows; ++r)
            writeRow(r);
        close();
    }

    // Constant memory: rows from the last one written up to `row`, each with the merged ranges that
    // start in it. At most one range of several rows may start in a row (the library moves on to
    // the range's last row when it writes it).
    void writeRowsThrough(int row)
    {
        // Starts after the last row written, so repeated or smaller arguments are harmless: with
        // written_ at 10, a call for 12 writes 11 and 12, and a later call for 5 writes nothing.
        for (int r = written_ + 1; r <= row; ++r) {
            // The row's height and plain cells go out before its merges, since a range of several
            // rows moves the library past this row.
            writeRow(r);
            std::vector<Range> starting;
            for (const Range& m : sheet_.merges())
                if (m.firstRow == r)
                    starting.push_back(m);
            // Puts one-row ranges first and a taller one last. In row 5, A5:C5 (last row 5) is
            // written before E5:E7 (last row 7), while the library is still on row 5.
            std::sort(starting.begin(), starting.end(),
                      [](const Range& a, const Range& b) { return a.lastRow < b.lastRow; });
            // After sorting, each range but the last must end in this row. A5:A6 with C5:C7 fails,
            // as the first already ends in row 6. Writing the bound as i + 1 keeps the unsigned
            // size from wrapping when no range starts here.
            for (std::size_t i = 0; i + 1 < starting.size(); ++i)
                if (starting[i].lastRow > r)
                    throw SpreadsheetError(cannotWrite(path_, "merged ranges of several rows start in one row"));
            for (const Range& m : starting)
                writeMerge(m);
        }
        written_ = std::max(written_, row);
    }

    void finish()
    {
        writeRowsThrough(sheet_.rowCount());
        // Widths may still change while rows go out: the columns are written with the sheet's end.
        writeColumnWidths();
        close();
    }

private:
    void writeColumnWidths()
    {
        // The sheet counts rows and columns from 1 and the library from 0, so column 3 is passed
        // as 2. Columns without a width of their own keep the default.
        for (int c = 1; c <= sheet_.columnCount(); ++c)
            if (const auto width = sheet_.columnWidth(c))
                check(worksheet_set_column(ws_, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), *width,
                                           nullptr));
    }

    void writeMerge(const Range& m)
    {
        const auto row = static_cast<lxw_row_t>(m.firstRow - 1);
        const auto col = static_cast<lxw_col_t>(m.firstColumn - 1);
        lxw_format* f = format(sheet_.styleId(m.firstRow, m.firstColumn));
        // In constant memory the top-left value goes with the range: the library writes the range
        // row by row and cannot come back to its first row.
        QByteArray text;
        // Outside constant memory the value is not sent with the range; writeCell supplies it when
        // the row is written.
        const SheetValue value = constantMemory_ ? sheet_.value(m.firstRow, m.firstColumn) : SheetValue{};
        const auto* number = std::get_if<double>(&value);
        if (const auto* t = std::get_if<QString>(&value))
            text = t->toUtf8();
        else if (number && std::isfinite(*number) && m.lastRow > m.firstRow)
            text = QByteArray::number(*number, 'g', 15);
        check(worksheet_merge_range(ws_, row, col, static_cast<lxw_row_t>(m.lastRow - 1),
                                    static_cast<lxw_col_t>(m.lastColumn - 1), text.constData(), f));
        // A one-row range leaves the library on the same row, so the number can still replace the
        // empty text as a true numeric cell.
        if (number && std::isfinite(*number) && m.lastRow == m.firstRow)
            check(worksheet_write_number(ws_, row, col, *number, f));
    }

    void writeRow(int r)
    {
        // The height is set before the cells because in constant memory a row cannot be revisited
        // once a later one is begun.
        if (const auto height = sheet_.rowHeight(r))
            check(worksheet_set_row(ws_, static_cast<lxw_row_t>(r - 1), *height, nullptr));
        const std::span<const Sheet::Cell> cells = sheet_.rowCells(r);
        const auto& merges = sheet_.merges();
        // One scan of the merges for the row spares writeCell a lookup for every cell of rows that
        // no range touches.
        const bool merged = std::any_of(merges.begin(), merges.end(),
                                        [r](const Range& m) { return m.firstRow <= r && r <= m.lastRow; });
        for (std::size_t c = 0; c < cells.size(); ++c)
            writeCell(r, int(c) + 1, cells[c], merged);
    }

    // workbook_close assembles and zips the file, so a path that cannot be written shows up here
    // rather than when the workbook is created.
    void close()
    {
        const lxw_error closed = workbook_close(book_);
        book_ = nullptr; // closed frees it, whatever the outcome
        if (closed != LXW_NO_ERROR)
            throw SpreadsheetError(cannotWrite(path_, lxw_strerror(closed)));
    }

    // Returns the one shared format of a style, creating it on first use, so a thousand cells of
    // style 4 share a single format. Id 0 gives null, which the library takes as its default
    // format.
    lxw_format* format(std::uint32_t id)
    {
        if (id == 0)
            return nullptr;
        if (id >= formats_.size()) // a stream's sheet gains styles as it is filled
            formats_.resize(sheet_.styleCount(), nullptr);
        if (!formats_[id])
            formats_[id] = makeFormat(book_, sheet_.styleById(id));
        return formats_[id];
    }

    // The text's UTF-8 with its end mark, written into one buffer for every cell (valid until the
    // next text); a surrogate without its pair as QString::toUtf8 writes it.
    const char* utf8Of(const QString& text)
    {
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        // requiredSpace is an upper bound for the encoded length; the extra byte holds the end
        // mark. A vector keeps its capacity when it shrinks, so later texts rarely need a new
        // allocation.
        utf8Buffer_.resize(std::size_t(utf8.requiredSpace(text.size())) + 1);
        char* end = utf8.appendToBuffer(utf8Buffer_.data(), text);
        if (utf8.hasError()) {
            const QByteArray bytes = text.toUtf8();
            // The + 1 also copies the zero byte that QByteArray keeps after its data.
            utf8Buffer_.assign(bytes.constData(), bytes.constData() + bytes.size() + 1);
            return utf8Buffer_.data();
        }
        *end = '\0';
        return utf8Buffer_.data();
    }

    // Makes the first library error end the export, for example a text longer than the 32,767
    // characters Excel allows in a cell.
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            throw SpreadsheetError(cannotWrite(path_, lxw_strerror(error)));
    }

    // A cell of a row that no merged range crosses (`rowMerged` false) needs no look for one.
    void writeCell(int r, int c, const Sheet::Cell& cell, bool rowMerged)
    {
        const auto merged = rowMerged ? sheet_.mergeAt(r, c) : std::nullopt;
        // For a range B2:D3, C2 is skipped in both modes. B2 goes on to be written in normal mode
        // but is skipped in constant memory, where writeMerge has charge of its value.
        if (merged && (constantMemory_ || merged->firstRow != r || merged->firstColumn != c))
            return; // written by the merge with the top-left cell's style
        const auto row = static_cast<lxw_row_t>(r - 1);
        const auto col = static_cast<lxw_col_t>(c - 1);
        lxw_format* f = format(cell.style);
        const SheetValue& value = cell.value;
        if (const auto* text = std::get_if<QString>(&value)) {
            check(worksheet_write_string(ws_, row, col, utf8Of(*text), f));
        } else if (const auto* number = std::get_if<double>(&value); number && std::isfinite(*number)) {
            // Infinity and NaN have no cell form in xlsx; they fall through to the blank branch
            // below.
            check(worksheet_write_number(ws_, row, col, *number, f));
        } else if (f && !merged) {
            // A cell without a value is written just for its style, so that borders and fills
            // show. The top-left cell of a merge already got its format from the range.
            check(worksheet_write_blank(ws_, row, col, f));
        }
    }

    // Held by reference: the sheet must outlive the writer, and rows added between streaming calls
    // are seen through it.
    const Sheet& sheet_;
    QString path_;
    bool constantMemory_ = false;
    int written_ = 0; // constant memory: the last row handed to the library
    QByteArray tmpdir_;
    QByteArray sheetName_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    // Indexed by style id. The pointers belong to the workbook and are dangling once close() has
    // run.
    std::vector<lxw_format*> formats_;
    std::vector<char> utf8Buffer_;
};

QString fileStem(const QString& title)
{
    QString stem;
    bool gap = false;
    for (const QChar c : title) {
        if (c.isLetterOrNumber()) {
            // The separator is added only when another letter or digit follows, so none stands at
            // either end: " A/B (c)" gives "A_B_c".
            if (gap && !stem.isEmpty())
                stem += u'_';
            stem += c;
            gap = false;
        } else {
            gap = true;
        }
        if (stem.size() >= 60)
            break;
    }
    // A title without a letter or digit, such as "***", still needs a usable name.
    return stem.isEmpty() ? QStringLiteral("liste") : stem;
}

} // namespace

// Keeps Writer and the library's types out of the header. The sheet is held non-const here because
// the stream drops rows from it, while the writer only reads it.
struct SheetStream::Impl {
    Impl(Sheet& sheet, const QString& path) : sheet(sheet), writer(sheet, path, true) { }
    Sheet& sheet;
    Writer writer;
};

SheetStream::SheetStream(Sheet& sheet, const QString& path) : impl_(std::make_unique<Impl>(sheet, path))
{
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SheetStream::~SheetStream() = default;

void SheetStream::writeRowsThrough(int row)
{
    if (finished_)
        return;
    // Where the locale uses a decimal comma, printf would give "1,5" for 1.5 and spoil the number
    // in the sheet's XML. The scope is opened for each call, so the caller's own code between
    // calls is unaffected.
    const CNumericScope cNumbers;
    impl_->writer.writeRowsThrough(row);
    // Dropped only after the writer returns; if it throws, the rows are still in the sheet.
    impl_->sheet.dropRowsThrough(row);
}

void SheetStream::finish()
{
    if (finished_)
        return;
    // Set before the work, so that after a failed finish neither method touches a workbook that
    // may already be freed.
    finished_ = true;
    const CNumericScope cNumbers;
    impl_->writer.finish();
}

void writeXlsx(const Sheet& sheet, const QString& path)
{
    const CNumericScope cNumbers; // the library prints numbers, widths and heights with printf
    Writer writer(sheet, path);
    writer.write();
}

void checkRowsFit(int firstRow, qint64 rowCount)
{
    // Computed in 64 bits so a large count cannot overflow. From row 5, 1,048,572 rows end exactly
    // at 1,048,576 and fit; one more is refused. A negative count is treated as zero.
    const qint64 last = static_cast<qint64>(firstRow) + std::max<qint64>(rowCount, 0) - 1;
    if (firstRow >= 1 && last <= kMaxSheetRows)
        return;
    // Groups the digits the Turkish way, as in 1.048.576.
    const QLocale tr(QLocale::Turkish);
    throw SpreadsheetError(QStringLiteral("Liste Excel'e gönderilemedi: %1 satırlık liste bir Excel sayfasına sığmıyor "
                                          "(bir sayfa en çok %2 satır alır). Lütfen listeyi filtreleyerek kısaltınız.")
                               .arg(tr.toString(rowCount), tr.toString(kMaxSheetRows)));
}

QString openInSpreadsheet(const Sheet& sheet, const QString& title)
{
    return openInSpreadsheet(sheet, title, fileOpener());
}

QString openInSpreadsheet(const Sheet& sheet, const QString& title, FileOpener& opener)
{
    return openInSpreadsheet(
        title, [&](const QString& path) { writeXlsx(sheet, path); }, opener);
}

QString openInSpreadsheet(const QString& title, const std::function<void(const QString&)>& write)
{
    return openInSpreadsheet(title, write, fileOpener());
}

QString openInSpreadsheet(const QString& title, const std::function<void(const QString&)>& write, FileOpener& opener)
{
    // Qt replaces the X's with unique characters, so exports of the same title do not collide, and
    // the .xlsx ending is kept for the program that opens it.
    QTemporaryFile file(QDir::temp().filePath(fileStem(title) + QStringLiteral("-XXXXXX.xlsx")));
    // The file must survive this function, since the spreadsheet program reads it afterwards.
    file.setAutoRemove(false);
    if (!file.open())
        throw SpreadsheetError(QStringLiteral("Excel dosyası geçici klasörde oluşturulamadı: %1")
                                   .arg(QDir::toNativeSeparators(QDir::tempPath())));
    // The unique name exists only once the file has been opened. The handle is then closed so that
    // the callback can open the path itself.
    const QString path = file.fileName();
    file.close();
    try {
        write(path);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    if (!opener.open(QUrl::fromLocalFile(path)))
        throw SpreadsheetError(QStringLiteral("Excel dosyası oluşturuldu ancak açacak bir program bulunamadı: %1")
                                   .arg(QDir::toNativeSeparators(path)));
    // When the opener refuses, the file stays in place and the message names it, so the user can
    // open it by hand.
    return path;
}

QString spreadsheetFileName(const QString& title)
{
    return fileStem(title) + QStringLiteral(".xlsx");
}

void saveAndOpenSpreadsheet(const QString& path, const std::function<void(const QString&)>& write)
{
    saveAndOpenSpreadsheet(path, write, fileOpener());
}

void saveAndOpenSpreadsheet(const QString& path, const std::function<void(const QString&)>& write, FileOpener& opener)
{
    const QFileInfo target(path);
    // Created in the target's own folder so the final rename stays on one file system. For
    // "a.b.xlsx" the template is ".a.b-XXXXXX.xlsx"; the leading dot hides it on Unix while it is
    // being written.
    QTemporaryFile file(
        target.dir().filePath(QStringLiteral(".") + target.completeBaseName() + QStringLiteral("-XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open())
        throw SpreadsheetError(QStringLiteral("Excel dosyası kaydedilemedi, klasöre yazılamıyor: %1")
                                   .arg(QDir::toNativeSeparators(target.absolutePath())));
    const QString written = file.fileName();
    file.close();
    try {
        write(written);
    } catch (...) {
        QFile::remove(written);
        throw;
    }
    // The new file takes the place of one that stood there (the user agreed in the dialog).
    if ((target.exists() && !QFile::remove(path)) || !QFile::rename(written, path)) {
        // QFile::rename does not overwrite, which is why the old file is removed first. If either
        // step fails, the temporary file is deleted so that no hidden leftover stays in the user's
        // folder.
        QFile::remove(written);
        throw SpreadsheetError(
            QStringLiteral("Excel dosyası kaydedilemedi: %1 (dosya başka bir programda açık olabilir)")
                .arg(QDir::toNativeSeparators(path)));
    }
    // A saved file is the user's document: readable as any file they save, not only the temporary one's 0600.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                              | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // By now the save is complete; a refusal here still throws, but the file remains at the chosen
    // path.
    if (!opener.open(QUrl::fromLocalFile(path)))
        throw SpreadsheetError(QStringLiteral("Excel dosyası kaydedildi ancak açacak bir program bulunamadı: %1")
                                   .arg(QDir::toNativeSeparators(path)));
}

} // namespace platform
