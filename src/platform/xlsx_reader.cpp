// .xlsx workbooks: a zip (libzip) of XML parts. The small parts (relationships, workbook, styles) are
// unpacked into memory and parsed whole (pugixml); the sheet and the shared strings are read as a
// stream (XmlScanner over the zip entry as it is unpacked), so memory follows the cells kept, not
// the XML. Every part is refused beyond the size limit, counted while unpacking whatever its header
// claims.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <memory>
#include <vector>
#include <zip.h>

#include "platform/excel_dates.h"
#include "platform/sheet_address.h"
#include "platform/spreadsheet_format_readers.h"
#include "platform/xml_scanner.h"

namespace platform::detail {

namespace {

// The name without its namespace prefix: "x:row" gives "row", and a name with no colon is returned
// whole. The result points into the argument, so it lives no longer than that.
const char* localName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// True for elements only, so the text nodes and comments met while walking siblings never match,
// and the prefix a program chose for the namespace makes no difference.
bool is(const pugi::xml_node& node, const char* local)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), local) == 0;
}

// The first matching child, or a null node. pugixml lets a null node be searched and walked like
// an empty one, so callers chain these lookups without checking each step.
pugi::xml_node child(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (is(c, local))
            return c;
    return {};
}

// Needed for attributes that carry a prefix: a sheet's "r:id" is found as "id", while "sheetId"
// beside it is not, as the whole local name must match.
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), local) == 0)
            return a;
    return {};
}

// Characters the format cannot hold are written as _xHHHH_ (and "_" itself as _x005F_ before such a
// pattern).
// The most bytes the text of one cell may take in the XML before it is decoded: every character may
// be written as a character reference ("&#x1F600;").
std::size_t pieceBytes(const SpreadsheetReadLimits& limits)
{
    // With a limit of 32,767 characters this gives 32,767 * 32 + 4096 = 1,052,640 bytes. It only
    // bounds memory while scanning; the exact limit is checked on the decoded text. The max()
    // keeps a zero or negative limit from turning into a huge unsigned size.
    return std::size_t(std::max<qint64>(limits.maxCellText, 1)) * 32 + 4096;
}

// "<dosya>" dosyası okunamadı: B2 hücresinin metni çok uzun (bir hücre en çok 32.767 karakter tutar).
SpreadsheetError cellTextTooLong(const QString& path, const QString& where, qint64 limit)
{
    // `where` is a cell name such as B2; when it is empty, as for a shared string that belongs to
    // no single cell, the message speaks of "a cell" instead.
    return fileError(path,
                     QStringLiteral("%1 metni çok uzun (bir hücre en çok %2 karakter tutar).")
                         .arg(where.isEmpty() ? QStringLiteral("bir hücrenin") : where + QStringLiteral(" hücresinin"),
                              QLocale(QLocale::Turkish).toString(limit)));
}

QString decodeEscapes(QString text)
{
    // Few texts hold an escape, so the others are returned without being copied character by
    // character.
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The pattern is seven characters long, from i to i + 6, hence the bound. A shorter tail
        // such as "_x12" is copied as it stands.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Together with the loop's own step this passes the whole pattern, so decoded
                // output is not scanned again: "_x005F_x000D_" gives "_" and then the plain
                // "x000D_", that is the literal text "_x000D_".
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// One zip entry unpacked as it is read; beyond the part limit it fails and says so (tooLarge()).
class ZipEntry {
public:
    // Takes over the open handle and closes it in the destructor; copying is deleted because two
    // owners would close it twice.
    ZipEntry(zip_file_t* file, qint64 limit) : file_(file), limit_(limit) { }
    ~ZipEntry() { zip_fclose(file_); }
    ZipEntry(const ZipEntry&) = delete;
    ZipEntry& operator=(const ZipEntry&) = delete;

    bool tooLarge() const { return tooLarge_; }
    bool failed() const { return failed_; }

    // Follows the contract of the scanner's source: the number of bytes read, 0 at the end, -1 on
    // failure. A failure is lasting: once a flag is set, later calls return -1 without touching
    // the archive.
    long long read(char* data, long long size)
    {
        if (tooLarge_ || failed_)
            return -1;
        const zip_int64_t got = zip_fread(file_, data, static_cast<zip_uint64_t>(size));
        if (got < 0) {
            failed_ = true;
            return -1;
        }
        // Counted after unpacking, so a part of exactly the limit still passes. The chunk that
        // crosses it is not handed on, though its bytes are already in the caller's buffer.
        read_ += got;
        if (read_ > limit_) {
            tooLarge_ = true;
            return -1;
        }
        return got;
    }

    // The returned function keeps a pointer to this entry, so the entry must stay at its address
    // and outlive the scanner that reads through it.
    XmlScanner::Source source()
    {
        return [this](char* data, long long size) { return read(data, size); };
    }

private:
    zip_file_t* file_;
    qint64 limit_;
    qint64 read_ = 0;
    bool tooLarge_ = false;
    bool failed_ = false;
};

// The open zip file, held for as long as parts are read from it. Small parts come whole through
// read() and load(), long ones through open(); all look names up without regard to case and turn
// failures into errors that name the workbook or the part.
class Archive {
public:
    Archive(const QString& path, const SpreadsheetReadLimits& limits) : path_(path), limits_(limits)
    {
        int error = 0;
        const QByteArray file = QFile::encodeName(path);
        // ZIP_CHECKCONS makes libzip compare the archive's directory with its local headers on
        // opening, so an inconsistent file is refused here rather than halfway through a sheet.
        zip_ = zip_open(file.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!zip_) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, error);
            const QString why = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            throw damagedFile(path, why);
        }
    }
    ~Archive()
    {
        // zip_discard closes the archive without writing anything back, which is all a reader
        // needs.
        if (zip_)
            zip_discard(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool has(const QString& name) const { return zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0; }

    // The part unpacked, or an empty buffer when the archive has no such part.
    std::vector<char> read(const QString& name) const
    {
        const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return {};
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0)
            throw damagedFile(path_, name);
        // Must come before the reserve() below, which takes the stated size: a part declared
        // larger than the limit is refused before any memory is set aside for it.
        if ((st.valid & ZIP_STAT_SIZE) && static_cast<qint64>(st.size) > limits_.maxPartBytes)
            throw tooLarge(name);
        zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!f)
            throw damagedFile(path_, name);
        std::vector<char> data;
        data.reserve((st.valid & ZIP_STAT_SIZE) ? static_cast<std::size_t>(st.size) : 0);
        char chunk[65536];
        for (;;) {
            const zip_int64_t got = zip_fread(f, chunk, sizeof chunk);
            if (got < 0) {
                zip_fclose(f);
                throw damagedFile(path_, name);
            }
            if (got == 0)
                break;
            // Tested before the chunk is added, so the buffer never grows past the limit even when
            // the stated size was smaller or absent.
            if (static_cast<qint64>(data.size()) + got > limits_.maxPartBytes) {
                zip_fclose(f);
                throw tooLarge(name);
            }
            data.insert(data.end(), chunk, chunk + got);
        }
        zip_fclose(f);
        return data;
    }

    const QString& path() const { return path_; }

    // The part to stream from; nullptr when the archive has no such part.
    std::unique_ptr<ZipEntry> open(const QString& name) const
    {
        // No size check here: the ZipEntry gets the limit and counts for itself as the scanner
        // pulls data.
        const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return nullptr;
        zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!f)
            throw damagedFile(path_, name);
        return std::make_unique<ZipEntry>(f, limits_.maxPartBytes);
    }

    // The end of streaming a part: a failure of the unpacking or of the XML names the part.
    // `where` names the cell being read, when there is one.
    [[noreturn]] void streamFailed(const QString& name, const ZipEntry& entry, const XmlScanner& xml,
                                   const QString& where = {}) const
    {
        // The order matters. When the entry stops at its limit or fails to unpack, the scanner
        // sees only a broken source, so the causes known more precisely are asked first and the
        // XML error is the last resort.
        if (entry.tooLarge())
            throw tooLarge(name);
        if (xml.tooLong())
            throw cellTextTooLong(path_, where, limits_.maxCellText);
        if (entry.failed())
            throw damagedFile(path_, name);
        throw damagedFile(path_, name + QStringLiteral(": ") + xml.error());
    }

    // Parses a part in place; an absent part gives an empty document, a malformed one an error.
    void load(const QString& name, std::vector<char>& buffer, pugi::xml_document& doc) const
    {
        // An absent part and one of zero bytes look the same here: both leave `doc` empty, and the
        // caller then finds no nodes in it.
        buffer = read(name);
        if (buffer.empty())
            return;
        // Parsing in place makes the document's names and values point into `buffer`. The caller
        // owns both and must keep the buffer unchanged for as long as it uses the document;
        // callers declare it first so that it is destroyed last.
        const auto result =
            doc.load_buffer_inplace(buffer.data(), buffer.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!result)
            throw damagedFile(path_, name + QStringLiteral(": ") + QString::fromUtf8(result.description()));
    }

private:
    SpreadsheetError tooLarge(const QString& name) const
    {
        return fileTooLarge(path_,
                            QStringLiteral("%1 açıldığında %2 baytı aşıyor")
                                .arg(name, QLocale(QLocale::Turkish).toString(limits_.maxPartBytes)));
    }

    QString path_;
    SpreadsheetReadLimits limits_;
    zip_t* zip_ = nullptr;
};

// A relationship target resolved against the folder of the part that names it.
QString resolveTarget(const QString& sourceFolder, const QString& target)
{
    // A leading slash means the root of the archive, and zip names have none, so it is dropped:
    // "/xl/styles.xml" gives "xl/styles.xml". Otherwise "worksheets/sheet1.xml" named from folder
    // "xl" gives "xl/worksheets/sheet1.xml", with any ".." resolved by cleanPath.
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(sourceFolder.isEmpty() ? target : sourceFolder + u'/' + target);
}

QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// The relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" has folder "xl"
// and file "workbook.xml", which gives "xl/_rels/workbook.xml.rels".
QString relsOf(const QString& part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

// One link from a part to another, with its target already made into a name the Archive can look
// up.
struct Relationship {
    QString type;   // the last segment of the type URI: "officeDocument", "worksheet", "sharedStrings"
    QString target; // resolved part name
};

// The relationships of `part` by their Id; an empty `part` stands for the package itself. A
// missing .rels part gives an empty map, which callers must expect. If an Id occurs twice, the
// later one replaces the earlier.
QHash<QString, Relationship> readRelationships(const Archive& zip, const QString& part)
{
    QHash<QString, Relationship> rels;
    std::vector<char> buffer;
    pugi::xml_document doc;
    const QString relsPart = part.isEmpty() ? QStringLiteral("_rels/.rels") : relsOf(part);
    zip.load(relsPart, buffer, doc);
    const pugi::xml_node root = child(doc, "Relationships");
    for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) {
        if (!is(r, "Relationship"))
            continue;
        // An external target is an address outside the archive, so resolving it to a part name
        // would make no sense.
        if (QString::fromUtf8(r.attribute("TargetMode").value())
                .compare(QStringLiteral("External"), Qt::CaseInsensitive)
            == 0)
            continue;
        const QString type = QString::fromUtf8(r.attribute("Type").value());
        // Only the last segment of the type is kept, since the URI before it differs between the
        // transitional and strict forms of the format.
        rels.insert(QString::fromUtf8(r.attribute("Id").value()),
                    Relationship{type.mid(type.lastIndexOf(u'/') + 1),
                                 resolveTarget(folderOf(part), QString::fromUtf8(r.attribute("Target").value()))});
    }
    return rels;
}

// An empty result means there is none, and callers treat that as an absent part. A hash has no
// fixed order, so with several of one type which of them is returned is not defined.
QString relationshipOfType(const QHash<QString, Relationship>& rels, const QString& type)
{
    for (const Relationship& r : rels)
        if (r.type == type)
            return r.target;
    return {};
}

// For pugixml values. A missing attribute reads as "" there and so counts as false.
bool xmlTrue(const char* v)
{
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

// The kind of each cell style, which decides whether a cell's number is shown as a plain number or
// as a date.
struct Styles {
    std::vector<excel::FormatKind> cellKinds; // by cell style index

    excel::FormatKind kindOf(unsigned index) const
    {
        // A style index beyond the table, or a workbook with no styles part, falls back to a plain
        // number instead of failing the sheet.
        return index < cellKinds.size() ? cellKinds[index] : excel::FormatKind::Number;
    }
};

Styles readStyles(const Archive& zip, const QString& part)
{
    Styles styles;
    if (part.isEmpty())
        return styles;
    std::vector<char> buffer;
    pugi::xml_document doc;
    zip.load(part, buffer, doc);
    const pugi::xml_node sheet = child(doc, "styleSheet");
    // The workbook's own format codes by id. They are gathered before cellXfs is walked because
    // each xf refers to them, and they win over a built-in format of the same id.
    QHash<int, excel::FormatKind> custom;
    for (pugi::xml_node f = child(sheet, "numFmts").first_child(); f; f = f.next_sibling())
        if (is(f, "numFmt"))
            custom.insert(f.attribute("numFmtId").as_int(),
                          excel::formatCodeKind(QString::fromUtf8(f.attribute("formatCode").value())));
    for (pugi::xml_node xf = child(sheet, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (!is(xf, "xf"))
            continue;
        const int id = xf.attribute("numFmtId").as_int();
        // Each xf adds exactly one entry, in file order, because a cell's "s" attribute is a
        // position in this list. An xf without numFmtId reads as id 0.
        styles.cellKinds.push_back(custom.contains(id) ? custom.value(id) : excel::builtInFormatKind(id));
    }
    return styles;
}

// A string item (<si> or <is>) read from its start tag to its end: the text of its <t>, or of each
// run's <t>; phonetic hints (<rPh>) left out. false when the part fails.
bool stringItem(XmlScanner& xml, std::string& text)
{
    text.clear();
    // Counts the open elements, starting with the item itself, whose start tag the caller has
    // consumed. skipElement() and elementText() take their element through its end tag, so only
    // wrappers such as <r> raise the depth.
    int depth = 1;
    while (depth > 0) {
        switch (xml.next()) {
        case XmlScanner::Token::StartElement:
            if (xml.name() == "rPh")
                xml.skipElement();
            else if (xml.name() == "t") {
                text += xml.elementText();
                // The limit is applied to the sum: a string of many runs could pass it although
                // each run's text fits. Refusing through the scanner lets streamFailed() report a
                // text that is too long, not damaged XML.
                if (text.size() > xml.maxPieceBytes()) {
                    xml.refuseTooLong();
                    return false;
                }
            } else
                ++depth;
            break;
        case XmlScanner::Token::EndElement: --depth; break;
        case XmlScanner::Token::Text: break;
        default: return false;
        }
    }
    return true;
}

QString stringFrom(const std::string& utf8)
{
    return decodeEscapes(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// The shared string table in file order, decoded. A workbook without one gives an empty table, and
// a cell that still refers to a shared string is then refused as damaged.
std::vector<QString> readSharedStrings(const Archive& zip, const QString& part, const SpreadsheetReadLimits& limits)
{
    std::vector<QString> strings;
    if (part.isEmpty())
        return strings;
    const auto entry = zip.open(part);
    if (!entry)
        return strings;
    XmlScanner xml(entry->source());
    xml.setMaxPieceBytes(pieceBytes(limits));
    std::string text;
    for (;;) {
        const auto token = xml.next();
        if (token == XmlScanner::Token::End)
            break;
        if (token == XmlScanner::Token::Error)
            zip.streamFailed(part, *entry, xml);
        if (token == XmlScanner::Token::StartElement && xml.name() == "si") {
            if (!stringItem(xml, text))
                zip.streamFailed(part, *entry, xml);
            // Empty items are kept too: cells refer to strings by position, so leaving one out
            // would shift every later index.
            strings.push_back(stringFrom(text));
            // The scanner's limit is a loose one in bytes; this is the exact one, counted in
            // UTF-16 units after decoding.
            if (strings.back().size() > limits.maxCellText)
                throw cellTextTooLong(zip.path(), QString(), limits.maxCellText);
        }
    }
    return strings;
}

std::optional<double> parseNumber(std::string_view text)
{
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    // It is used because it ignores the locale: the decimal sign in the file is a point whatever
    // the user's settings.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr == text.data())
        return std::nullopt;
    return value;
}

// "B12" as row 12, column 2.
std::optional<CellAddress> cellAddress(std::string_view ref)
{
    int column = 0;
    std::size_t i = 0;
    // Letters are digits of base 26 running from 1 to 26: "AB12" gives A = 1, then 1 * 26 + 2 =
    // 28, row 12. At most three are taken, which keeps the column from overflowing; a fourth
    // letter is left for the row number and makes that fail.
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3; ++i)
        column = column * 26 + (ref[i] - 'A' + 1);
    int row = 0;
    const auto [ptr, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), row);
    // The row must use up the rest of the text, so "B12x" and "B" are refused, as are "B0" and
    // "B-3" by the row's lower bound.
    if (i == 0 || ec != std::errc() || ptr != ref.data() + ref.size() || row < 1 || column < 1)
        return std::nullopt;
    return CellAddress{row, column};
}

// The same test for text that comes from the scanner.
bool xmlTrue(std::string_view v)
{
    return v == "1" || v == "true";
}

// What the "t" attribute says a cell's <v> holds; for Inline the text is in <is> instead.
enum class ValueType { Number, Shared, Inline, Text, Boolean, Error, IsoDate };

ValueType valueType(std::string_view t)
{
    if (t.empty() || t == "n")
        return ValueType::Number;
    if (t == "s")
        return ValueType::Shared;
    if (t == "inlineStr")
        return ValueType::Inline;
    if (t == "str")
        return ValueType::Text;
    if (t == "b")
        return ValueType::Boolean;
    if (t == "e")
        return ValueType::Error;
    if (t == "d")
        return ValueType::IsoDate;
    // An unknown type is read as a number, so a value that is not one ends in an error rather than
    // being shown as text.
    return ValueType::Number;
}


// The sheet read as its XML is unpacked, one row at a time: the workbook's parts (relationships,
// styles, shared strings) first, then the rows as next() asks for them.
class XlsxRows : public SpreadsheetRowReader {
public:
    XlsxRows(const QString& path, const SpreadsheetReadOptions& options)
        : SpreadsheetRowReader(path, QString()), path_(path), limits_(options.limits), zip_(path, options.limits)
    {
        const Archive& zip = zip_;
        QString workbookPart = relationshipOfType(readRelationships(zip, QString()), QStringLiteral("officeDocument"));
        // Without a usable package relationship the customary place of the workbook is tried
        // before giving up.
        if (workbookPart.isEmpty())
            workbookPart = QStringLiteral("xl/workbook.xml");
        if (!zip.has(workbookPart))
            throw damagedFile(path, QStringLiteral("çalışma kitabı bulunamadı"));

        std::vector<char> bookBuffer;
        pugi::xml_document book;
        zip.load(workbookPart, bookBuffer, book);
        const pugi::xml_node workbook = child(book, "workbook");
        date1904_ = xmlTrue(attribute(child(workbook, "workbookPr"), "date1904").value());
        std::vector<std::pair<QString, QString>> sheets; // name, relationship id
        for (pugi::xml_node s = child(workbook, "sheets").first_child(); s; s = s.next_sibling())
            if (is(s, "sheet"))
                sheets.emplace_back(QString::fromUtf8(s.attribute("name").value()),
                                    QString::fromUtf8(attribute(s, "id").value()));
        if (sheets.empty())
            throw damagedFile(path, QStringLiteral("çalışma sayfası yok"));
        // The index counts from 0, the message from 1: index 4 in a file of 3 sheets reports that
        // sheet 5 is missing.
        if (options.sheetIndex < 0 || options.sheetIndex >= static_cast<int>(sheets.size()))
            throw fileError(
                path,
                QStringLiteral("%1. sayfa yok; dosyada %2 sayfa var.").arg(options.sheetIndex + 1).arg(sheets.size()));
        const auto& [sheetName, sheetId] = sheets[static_cast<std::size_t>(options.sheetIndex)];
        // The base class was constructed with an empty name, as the name is known only once the
        // workbook part is parsed.
        setSheetName(sheetName);

        const auto bookRels = readRelationships(zip, workbookPart);
        // The workbook names its sheets by relationship id, not by file. An unknown id gives a
        // default Relationship with an empty target, which the next test catches.
        sheetPart_ = bookRels.value(sheetId).target;
        if (sheetPart_.isEmpty() || !zip.has(sheetPart_))
            throw damagedFile(path, QStringLiteral("\"%1\" sayfası bulunamadı").arg(sheetName));
        styles_ = readStyles(zip, relationshipOfType(bookRels, QStringLiteral("styles")));
        shared_ =
            readSharedStrings(zip, relationshipOfType(bookRels, QStringLiteral("sharedStrings")), options.limits);
        // Last, because it opens sheetPart_ and leaves the reader ready for the first read().
        rewind();
    }

protected:
    void rewind() override
    {
        // The scanner goes first, since its source points into the old entry that the next line
        // destroys. The styles and shared strings are kept, so going through the rows again
        // unpacks only the sheet.
        xml_.reset();
        entry_ = zip_.open(sheetPart_);
        // open() finds the part here, because the constructor refused a sheet whose part is not in
        // the archive.
        xml_ = std::make_unique<XmlScanner>(entry_->source());
        xml_->setMaxPieceBytes(pieceBytes(limits_));
        current_.clear(0);
        rowNumber_ = 0;
        columnNumber_ = 0;
        cells_ = 0;
        ended_ = false;
    }

    bool read(SpreadsheetRow& row) override
    {
        // The row being read is given when the next one starts, or at the sheet's end.
        const auto give = [&](int nextRow) {
            // Rows without cells are not given out; the row number passed to clear() lets the
            // caller see the gap.
            const bool any = !current_.cells.empty();
            if (any)
                row = std::move(current_);
            current_.clear(nextRow);
            return any;
        };
        const QString& path = path_;
        const Archive& zip = zip_;
        XmlScanner& xml = *xml_;
        // The nesting around rows is not tracked: elements other than "row" and "c" are simply
        // passed, and the XML is read no further than the start of the next row.
        while (!ended_) {
            const auto token = xml.next();
            if (token == XmlScanner::Token::End) {
                // Remembered because the last row is returned here as true; the following call
                // must then answer false without asking the scanner again.
                ended_ = true;
                return give(0);
            }
            if (token == XmlScanner::Token::Error)
                zip.streamFailed(sheetPart_, *entry_, xml);
            if (token != XmlScanner::Token::StartElement)
                continue;
            if (xml.name() == "row") {
                const auto number = xml.attribute("r");
                // The number is optional: a row without one follows the row before it. One that
                // does not parse becomes 0, which the next test refuses.
                int r = rowNumber_ + 1;
                if (number) {
                    const auto [ptr, ec] = std::from_chars(number->data(), number->data() + number->size(), r);
                    if (ec != std::errc() || ptr != number->data() + number->size())
                        r = 0;
                }
                // Rows must strictly ascend. They are handed out as they come, so a repeated or
                // earlier row could no longer be merged into one already given.
                if (r <= rowNumber_ || r > kMaxSheetRows)
                    throw damagedFile(path,
                                      QStringLiteral("geçersiz satır numarası %1")
                                          .arg(QString::fromStdString(number.value_or(std::string()))));
                // Set before the finished row is given, because the new row's start tag is already
                // consumed: the next call goes straight on with its cells and relies on these two
                // members.
                rowNumber_ = r;
                columnNumber_ = 0;
                if (give(r))
                    return true;
                continue;
            }
            if (xml.name() != "c")
                continue;
            const int r = rowNumber_;
            if (r == 0)
                throw damagedFile(path, QStringLiteral("satırı olmayan hücre"));
            // A cell without a name stands right of the one before it: after C5 comes column 4.
            int col = columnNumber_ + 1;
            if (const auto ref = xml.attribute("r"); ref && !ref->empty()) {
                const auto address = cellAddress(*ref);
                // The row in the cell's name must agree with the row that holds it; otherwise the
                // value would silently land in another place.
                if (!address || address->row != r)
                    throw damagedFile(path, QStringLiteral("geçersiz hücre adı %1").arg(QString::fromStdString(*ref)));
                col = address->column;
            }
            if (col > kMaxSheetColumns)
                throw damagedFile(path, QStringLiteral("geçersiz sütun numarası %1").arg(col));
            columnNumber_ = col;
            // Counts every <c> element over the whole sheet, also those that turn out empty, so it
            // bounds the work and not just the values kept.
            if (++cells_ > limits_.maxCells)
                throw fileTooLarge(path, QStringLiteral("%1 hücreden fazla").arg(limits_.maxCells));
            const ValueType type = valueType(xml.attribute("t").value_or(std::string()));
            unsigned styleIndex = 0;
            if (const auto s = xml.attribute("s"))
                std::from_chars(s->data(), s->data() + s->size(), styleIndex);

            // The cell's children: its value, an inline string; the formula and the rest are passed over.
            value_.clear();
            inlineText_.clear();
            for (bool open = true; open;) {
                // Each child is consumed through its own end tag, so the first EndElement seen
                // here is the cell's. The value can be interpreted only after this loop, as it may
                // come after the formula.
                switch (xml.next()) {
                case XmlScanner::Token::EndElement: open = false; break; // </c>
                case XmlScanner::Token::StartElement:
                    if (xml.name() == "v")
                        value_ = xml.elementText();
                    else if (xml.name() == "is") {
                        if (!stringItem(xml, inlineText_))
                            zip.streamFailed(sheetPart_, *entry_, xml, cellName(r, col));
                    } else {
                        xml.skipElement();
                    }
                    break;
                case XmlScanner::Token::Text: break;
                // Both an error and the end of the part inside a cell come here; streamFailed()
                // throws, so the loop cannot run on.
                default: zip.streamFailed(sheetPart_, *entry_, xml, cellName(r, col));
                }
            }

            SpreadsheetCell cell;
            switch (type) {
            case ValueType::Shared:
                if (!value_.empty()) {
                    std::size_t index = 0;
                    const auto [ptr, ec] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
                    if (ec != std::errc() || ptr != value_.data() + value_.size() || index >= shared_.size())
                        throw damagedFile(path, QStringLiteral("geçersiz metin numarası (%1)").arg(cellName(r, col)));
                    // An empty shared string leaves the cell empty instead of making a text cell
                    // with nothing in it.
                    if (const QString& s = shared_[index]; !s.isEmpty())
                        cell = {CellType::Text, s};
                }
                break;
            case ValueType::Inline:
                if (!inlineText_.empty())
                    cell = {CellType::Text, stringFrom(inlineText_)};
                break;
            case ValueType::Text:
                if (!value_.empty())
                    cell = {CellType::Text, stringFrom(value_)};
                break;
            case ValueType::Boolean:
                if (!value_.empty())
                    cell = {CellType::Boolean, xmlTrue(value_)};
                break;
            case ValueType::Error: cell = {CellType::Error, QString::fromStdString(value_)}; break;
            case ValueType::IsoDate: {
                const QString iso = QString::fromStdString(value_);
                // A time of midnight counts as a pure date: "2024-03-05T00:00:00" becomes a Date,
                // "2024-03-05T14:30:00" a DateTime. Text that is neither leaves the cell empty.
                if (const QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs); dt.isValid())
                    cell = dt.time() == QTime(0, 0) ? SpreadsheetCell{CellType::Date, dt.date()}
                                                    : SpreadsheetCell{CellType::DateTime, dt};
                else if (const QDate d = QDate::fromString(iso, Qt::ISODate); d.isValid())
                    cell = {CellType::Date, d};
                break;
            }
            case ValueType::Number:
                if (!value_.empty()) {
                    const auto number = parseNumber(value_);
                    if (!number)
                        throw damagedFile(path, QStringLiteral("geçersiz sayı (%1)").arg(cellName(r, col)));
                    // The file stores dates as numbers too; the style's format kind and the
                    // workbook's date system decide what this one means.
                    cell = numberCell(*number, styles_.kindOf(styleIndex), date1904_, path, r, col);
                }
                break;
            }
            // Inline and formula texts meet the exact limit here, after decoding, as the shared
            // strings did when their table was read.
            if (cell.type == CellType::Text && cell.value.toString().size() > limits_.maxCellText)
                throw cellTextTooLong(path, cellName(r, col), limits_.maxCellText);
            current_.setCell(col, std::move(cell));
        }
        return false;
    }

private:
    QString path_;
    SpreadsheetReadLimits limits_;
    // Declared before entry_ and xml_, so that it is destroyed after them: the scanner reads
    // through the entry, and the entry belongs to this archive.
    Archive zip_;
    bool date1904_ = false;
    Styles styles_;
    std::vector<QString> shared_;
    QString sheetPart_;
    std::unique_ptr<ZipEntry> entry_;
    std::unique_ptr<XmlScanner> xml_;
    // The row being filled. It outlives a call to read(), as its end is noticed only when the next
    // row starts.
    SpreadsheetRow current_;
    int rowNumber_ = 0;
    int columnNumber_ = 0;
    qint64 cells_ = 0;
    bool ended_ = false;
    std::string value_;      // the cell's <v>
    std::string inlineText_; // its inline string
};

} // namespace

std::unique_ptr<SpreadsheetRowReader> openXlsxRows(const QString& path, const SpreadsheetReadOptions& options)
{
    // A damaged archive, a missing sheet or bad shared strings are thrown from here; faults in the
    // sheet's own XML show only as its rows are read.
    return std::make_unique<XlsxRows>(path, options);
}

} // namespace platform::detail
