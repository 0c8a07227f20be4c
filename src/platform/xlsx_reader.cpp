// .xlsx workbooks: a zip (libzip) of XML parts (pugixml). Parts are unpacked into memory one at a
// time, each refused beyond the size limit whatever its header claims.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <vector>
#include <zip.h>

#include "platform/excel_dates.h"
#include "platform/sheet_address.h"
#include "platform/spreadsheet_format_readers.h"

namespace platform::detail {

namespace {

const char* localName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool is(const pugi::xml_node& node, const char* local)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), local) == 0;
}

pugi::xml_node child(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (is(c, local))
            return c;
    return {};
}

pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), local) == 0)
            return a;
    return {};
}

// Characters the format cannot hold are written as _xHHHH_ (and "_" itself as _x005F_ before such a
// pattern).
QString decodeEscapes(const char* utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of a shared or inline string: its <t>, or the <t> of each run; phonetic hints left out.
QString stringItem(const pugi::xml_node& item)
{
    QString text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (is(c, "t"))
            text += decodeEscapes(c.child_value());
        else if (is(c, "r"))
            text += decodeEscapes(child(c, "t").child_value());
    }
    return text;
}

class Archive {
public:
    Archive(const QString& path, const SpreadsheetReadLimits& limits)
        : path_(path), limits_(limits)
    {
        int error = 0;
        const QByteArray file = QFile::encodeName(path);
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
        if (zip_)
            zip_discard(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool has(const QString& name) const
    {
        return zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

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
            if (static_cast<qint64>(data.size()) + got > limits_.maxPartBytes) {
                zip_fclose(f);
                throw tooLarge(name);
            }
            data.insert(data.end(), chunk, chunk + got);
        }
        zip_fclose(f);
        return data;
    }

    // Parses a part in place; an absent part gives an empty document, a malformed one an error.
    void load(const QString& name, std::vector<char>& buffer, pugi::xml_document& doc) const
    {
        buffer = read(name);
        if (buffer.empty())
            return;
        const auto result = doc.load_buffer_inplace(buffer.data(), buffer.size(),
                                                    pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!result)
            throw damagedFile(path_, name + QStringLiteral(": ") + QString::fromUtf8(result.description()));
    }

private:
    SpreadsheetError tooLarge(const QString& name) const
    {
        return fileTooLarge(path_, QStringLiteral("%1 açıldığında %2 baytı aşıyor")
                                       .arg(name, QLocale(QLocale::Turkish).toString(limits_.maxPartBytes)));
    }

    QString path_;
    SpreadsheetReadLimits limits_;
    zip_t* zip_ = nullptr;
};

// A relationship target resolved against the folder of the part that names it.
QString resolveTarget(const QString& sourceFolder, const QString& target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(sourceFolder.isEmpty() ? target : sourceFolder + u'/' + target);
}

QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

QString relsOf(const QString& part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file
        + QStringLiteral(".rels");
}

struct Relationship {
    QString type;    // the last segment of the type URI: "officeDocument", "worksheet", "sharedStrings"
    QString target;  // resolved part name
};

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
        if (QString::fromUtf8(r.attribute("TargetMode").value()).compare(QStringLiteral("External"),
                                                                         Qt::CaseInsensitive) == 0)
            continue;
        const QString type = QString::fromUtf8(r.attribute("Type").value());
        rels.insert(QString::fromUtf8(r.attribute("Id").value()),
                    Relationship{type.mid(type.lastIndexOf(u'/') + 1),
                                 resolveTarget(folderOf(part), QString::fromUtf8(r.attribute("Target").value()))});
    }
    return rels;
}

QString relationshipOfType(const QHash<QString, Relationship>& rels, const QString& type)
{
    for (const Relationship& r : rels)
        if (r.type == type)
            return r.target;
    return {};
}

bool xmlTrue(const char* v)
{
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

struct Styles {
    std::vector<excel::FormatKind> cellKinds;  // by cell style index

    excel::FormatKind kindOf(unsigned index) const
    {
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
    QHash<int, excel::FormatKind> custom;
    for (pugi::xml_node f = child(sheet, "numFmts").first_child(); f; f = f.next_sibling())
        if (is(f, "numFmt"))
            custom.insert(f.attribute("numFmtId").as_int(),
                          excel::formatCodeKind(QString::fromUtf8(f.attribute("formatCode").value())));
    for (pugi::xml_node xf = child(sheet, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (!is(xf, "xf"))
            continue;
        const int id = xf.attribute("numFmtId").as_int();
        styles.cellKinds.push_back(custom.contains(id) ? custom.value(id) : excel::builtInFormatKind(id));
    }
    return styles;
}

std::vector<QString> readSharedStrings(const Archive& zip, const QString& part)
{
    std::vector<QString> strings;
    if (part.isEmpty())
        return strings;
    std::vector<char> buffer;
    pugi::xml_document doc;
    zip.load(part, buffer, doc);
    for (pugi::xml_node si = child(doc, "sst").first_child(); si; si = si.next_sibling())
        if (is(si, "si"))
            strings.push_back(stringItem(si));
    return strings;
}

std::optional<double> parseNumber(const char* text)
{
    const char* end = text + std::strlen(text);
    while (text < end && *text == ' ')
        ++text;
    if (text < end && *text == '+')
        ++text;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr == text)
        return std::nullopt;
    return value;
}

} // namespace

SpreadsheetTable readXlsx(const QString& path, const SpreadsheetReadOptions& options)
{
    const Archive zip(path, options.limits);

    QString workbookPart = relationshipOfType(readRelationships(zip, QString()), QStringLiteral("officeDocument"));
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (!zip.has(workbookPart))
        throw damagedFile(path, QStringLiteral("çalışma kitabı bulunamadı"));

    std::vector<char> bookBuffer;
    pugi::xml_document book;
    zip.load(workbookPart, bookBuffer, book);
    const pugi::xml_node workbook = child(book, "workbook");
    const bool date1904 = xmlTrue(attribute(child(workbook, "workbookPr"), "date1904").value());
    std::vector<std::pair<QString, QString>> sheets;  // name, relationship id
    for (pugi::xml_node s = child(workbook, "sheets").first_child(); s; s = s.next_sibling())
        if (is(s, "sheet"))
            sheets.emplace_back(QString::fromUtf8(s.attribute("name").value()),
                                QString::fromUtf8(attribute(s, "id").value()));
    if (sheets.empty())
        throw damagedFile(path, QStringLiteral("çalışma sayfası yok"));
    if (options.sheetIndex < 0 || options.sheetIndex >= static_cast<int>(sheets.size()))
        throw fileError(path, QStringLiteral("%1. sayfa yok; dosyada %2 sayfa var.")
                                  .arg(options.sheetIndex + 1)
                                  .arg(sheets.size()));
    const auto& [sheetName, sheetId] = sheets[static_cast<std::size_t>(options.sheetIndex)];

    const auto bookRels = readRelationships(zip, workbookPart);
    const QString sheetPart = bookRels.value(sheetId).target;
    if (sheetPart.isEmpty() || !zip.has(sheetPart))
        throw damagedFile(path, QStringLiteral("\"%1\" sayfası bulunamadı").arg(sheetName));
    const Styles styles = readStyles(zip, relationshipOfType(bookRels, QStringLiteral("styles")));
    const std::vector<QString> shared =
        readSharedStrings(zip, relationshipOfType(bookRels, QStringLiteral("sharedStrings")));

    std::vector<char> sheetBuffer;
    pugi::xml_document sheetDoc;
    zip.load(sheetPart, sheetBuffer, sheetDoc);
    const pugi::xml_node data = child(child(sheetDoc, "worksheet"), "sheetData");

    SpreadsheetTable table(path, sheetName);
    qint64 cells = 0;
    int rowNumber = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (!is(row, "row"))
            continue;
        const int r = row.attribute("r").as_int(rowNumber + 1);
        if (r <= rowNumber || r > kMaxSheetRows)
            throw damagedFile(path, QStringLiteral("geçersiz satır numarası %1").arg(r));
        rowNumber = r;
        int columnNumber = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (!is(c, "c"))
                continue;
            int col = columnNumber + 1;
            if (const char* ref = c.attribute("r").value(); *ref) {
                const auto address = parseCellAddress(QString::fromLatin1(ref));
                if (!address || address->row != r)
                    throw damagedFile(path, QStringLiteral("geçersiz hücre adı %1").arg(QString::fromLatin1(ref)));
                col = address->column;
            }
            if (col > kMaxSheetColumns)
                throw damagedFile(path, QStringLiteral("geçersiz sütun numarası %1").arg(col));
            columnNumber = col;
            if (++cells > options.limits.maxCells)
                throw fileTooLarge(path, QStringLiteral("%1 hücreden fazla").arg(options.limits.maxCells));

            const char* type = c.attribute("t").value();
            const char* v = child(c, "v").child_value();
            SpreadsheetCell cell;
            if (std::strcmp(type, "s") == 0) {
                if (*v) {
                    const auto index = parseNumber(v);
                    if (!index || *index < 0 || *index >= static_cast<double>(shared.size()))
                        throw damagedFile(path, QStringLiteral("geçersiz metin numarası (%1)")
                                                    .arg(cellName(r, col)));
                    const QString& s = shared[static_cast<std::size_t>(*index)];
                    if (!s.isEmpty())
                        cell = {CellType::Text, s};
                }
            } else if (std::strcmp(type, "inlineStr") == 0) {
                const QString s = stringItem(child(c, "is"));
                if (!s.isEmpty())
                    cell = {CellType::Text, s};
            } else if (std::strcmp(type, "str") == 0) {
                const QString s = decodeEscapes(v);
                if (!s.isEmpty())
                    cell = {CellType::Text, s};
            } else if (std::strcmp(type, "b") == 0) {
                if (*v)
                    cell = {CellType::Boolean, xmlTrue(v)};
            } else if (std::strcmp(type, "e") == 0) {
                cell = {CellType::Error, QString::fromUtf8(v)};
            } else if (std::strcmp(type, "d") == 0) {
                const QString iso = QString::fromUtf8(v);
                const QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
                if (dt.isValid())
                    cell = dt.time() == QTime(0, 0) ? SpreadsheetCell{CellType::Date, dt.date()}
                                                    : SpreadsheetCell{CellType::DateTime, dt};
                else if (const QDate d = QDate::fromString(iso, Qt::ISODate); d.isValid())
                    cell = {CellType::Date, d};
            } else if (*v) {
                const auto number = parseNumber(v);
                if (!number)
                    throw damagedFile(path, QStringLiteral("geçersiz sayı (%1)").arg(cellName(r, col)));
                cell = {CellType::Number, *number};
                const auto kind = styles.kindOf(c.attribute("s").as_uint(0));
                if (kind != excel::FormatKind::Number) {
                    if (const auto dt = excel::dateTimeFromSerial(*number, date1904)) {
                        if (kind == excel::FormatKind::Date)
                            cell = {CellType::Date, dt->date()};
                        else if (kind == excel::FormatKind::Time)
                            cell = {CellType::Time, dt->time()};
                        else
                            cell = {CellType::DateTime, *dt};
                    }
                }
            }
            table.setCell(r, col, std::move(cell));
        }
    }
    return table;
}

} // namespace platform::detail
