/*
 * Turns the current design into a layout file and a layout file into a printable report. Each kind
 * has a template whose bands carry invisible marker objects; an update puts a fresh copy of the
 * template in the company's folder, finds the bands by their markers, and writes the design's page
 * settings and objects into them. The record then gets a generation stamp in DATE2 and TIME2,
 * which is compared with DATE1 and TIME1 to tell whether the file is stale. For printing, the file
 * is read back and its datasets are bound to the data module's tables. The functions work on the
 * current record of f_dzyn, so the caller must stand on the right design first.
 */
#include "designs/layout_generation.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTime>
#include <cmath>

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "db/table.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"
#include "designs/document_renderer.h"
#include "designs/field_names.h"
#include "designs/layout_update.h"
#include "platform/colors.h"
#include "report/dataset_row_source.h"
#include "ui/messages.h"

namespace designs {

namespace {

// Blank text counts as empty, but a number does so only when it is null. A margin of 0 is
// therefore a real value and gets written, while a null margin leaves the template's own.
bool isEmpty(const db::DataSet& t, const char* name)
{
    const db::Field& f = t.fieldByName(name);
    return f.isNull() || (f.isTextual() && f.asString().trimmed().isEmpty());
}

// A marker prints nothing; its name alone identifies the band it sits in. A template that loses
// one can no longer be filled, because addDesignToLayout looks its bands up by these names.
report::layout::Object marker(const QString& name)
{
    report::layout::Object o;
    o.name = name;
    o.rect = QRectF(0, 0, 1, 1);
    o.visible = false;
    return o;
}

// The dataset a kind's top band prints, for the kinds printed from one record.
QString singleRecordDataset(int kind)
{
    switch (kind) {
    case kReceipt:
    case kVoucher: return QStringLiteral("c_hrkt");
    case kAddressLabel: return QStringLiteral("cari");
    case kShelfLabel: return QStringLiteral("stok");
    default: return {};
    }
}

// These four kinds have a top, a line and a bottom band; the others have the top band only.
// kindTemplate and addDesignToLayout both rely on this answer, and if they disagreed the missing
// marker would stop the update.
bool isDocumentKind(int kind)
{
    return kind == kInvoice || kind == kWaybill || kind == kQuote || kind == kInfoSheet;
}

// The name is joined to the company's folder, so one that could lead out of that folder is turned
// down. Two dots are refused anywhere, so "a..b" fails just as "x/y" and "C:z" do;
// designLayoutPath then uses the derived name.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char(':'));
}

} // namespace

// The program folder's Help folder (made when missing), then the user's own data folder: the
// program folder may be one the user cannot write to.
QStringList layoutBackupFolders()
{
    QStringList folders;
    const QString program = core::programFolders().program_klasoru;
    if (!program.isEmpty()) {
        QString help = QDir(program).filePath(QStringLiteral("Help"));
        // On a file system that tells case apart, an existing "help" folder is used when there is
        // no "Help". If neither exists, the path with "Help" is returned.
        if (!QFileInfo(help).isDir() && QFileInfo(QDir(program).filePath(QStringLiteral("help"))).isDir())
            help = QDir(program).filePath(QStringLiteral("help"));
        folders << help;
    }
    if (const QString user = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation); !user.isEmpty())
        folders << QDir(user).filePath(QStringLiteral("help"));
    return folders;
}

// Builds the bare template of a kind, with no content but the markers. The band heights here are
// starting values only, since addDesignToLayout replaces them with the design's own.
report::layout::LayoutFile kindTemplate(int kind)
{
    report::layout::LayoutFile file;
    file.title = kindWord(kind);
    file.page.marginsMm = {0, 0, 0, 0};
    report::layout::Band top;
    top.kind = report::layout::BandKind::Title;
    top.name = QStringLiteral("fat_ust");
    top.height = 190;
    top.objects.push_back(marker(kTopMarker));
    if (!isDocumentKind(kind)) {
        // One band over one record: the record's dataset is read once.
        file.bands.push_back(top);
        return file;
    }
    file.bands.push_back(top);
    report::layout::Band lines;
    lines.kind = report::layout::BandKind::Detail;
    lines.name = QStringLiteral("fat_satir");
    // Must be the same name under which documentReportFrom binds its row source, or the detail
    // band would have no rows to run over.
    lines.dataset = QStringLiteral("f_hrkt");
    lines.height = 35;
    lines.objects.push_back(marker(kLineMarker));
    file.bands.push_back(lines);
    report::layout::Band bottom;
    bottom.kind = report::layout::BandKind::Summary;
    bottom.name = QStringLiteral("fat_alt");
    bottom.height = 200;
    bottom.alignToBottom = true;
    bottom.objects.push_back(marker(kBottomMarker));
    file.bands.push_back(bottom);
    return file;
}

// The file names come from fr3_sablon_dosya_adi, which updateDesignLayoutFile also uses to find
// the template of a kind. mkpath succeeds when the folder is already there, so this can be run
// again.
void writeKindTemplates(const QString& templateFolder)
{
    QDir().mkpath(templateFolder);
    for (int kind : {kInvoice, kReceipt, kVoucher, kWaybill, kAddressLabel, kQuote, kShelfLabel, kInfoSheet})
        report::layout::writeLayoutFile(kindTemplate(kind), QDir(templateFolder).filePath(fr3_sablon_dosya_adi(kind)));
}

// Blanks around the name and its case are ignored, so " a4 " is known while "B5" is not.
// addDesignToLayout prints a design with an unknown paper name on A4.
bool isLayoutPaperName(const QString& name)
{
    for (const char* known : {"Letter", "Tabloid", "Legal", "Statement", "Executive", "A3", "A4", "A5", "Custom"})
        if (name.trimmed().compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Only adds to the file and removes nothing, so running it twice on the same layout would leave
// each object there twice. This is why an update starts from a fresh copy of the template. The
// walk also leaves fd_nesne at its end.
void addDesignToLayout(core::TData& data, report::layout::LayoutFile& file)
{
    db::Table& design = data.f_dzyn();
    db::Table& objects = data.fd_nesne();
    const int kind = kindOf(design);

    // Paper, orientation and margins.
    report::layout::Page& page = file.page;
    // Without a paper name the template's paper stays. The custom size is cleared first, so a size
    // left in the template cannot go along with a named paper.
    if (!isEmpty(design, fields::kPaperSize)) {
        const QString paper = design.fieldByName(fields::kPaperSize).asString().trimmed();
        page.paper = isLayoutPaperName(paper) ? paper : QStringLiteral("A4");
        page.customSizeMm = {};
        if (page.paper.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) {
            page.paper = QStringLiteral("Custom");
            // A missing measure is filled in from A4, each on its own: a custom paper with no
            // width and a height of 150 becomes 210 x 150 mm.
            page.customSizeMm =
                QSizeF(isEmpty(design, "KAGIT_ENI") ? 210 : design.fieldByName("KAGIT_ENI").asFloat(),
                       isEmpty(design, "KAGIT_BOYU") ? 297 : design.fieldByName("KAGIT_BOYU").asFloat());
        }
    }
    // Only YATAY, in any case, gives landscape; any other text gives portrait, and a blank value
    // keeps the template's orientation.
    if (!isEmpty(design, fields::kOrientation))
        page.orientation =
            design.fieldByName(fields::kOrientation).asString().trimmed().toUpper() == QLatin1String("YATAY")
            ? report::Orientation::Landscape
            : report::Orientation::Portrait;
    if (!isEmpty(design, fields::kTopMargin))
        page.marginsMm.top = design.fieldByName(fields::kTopMargin).asFloat();
    if (!isEmpty(design, fields::kLeftMargin))
        page.marginsMm.left = design.fieldByName(fields::kLeftMargin).asFloat();
    // Only the top and left margins are taken from the design; the other two are set to zero even
    // if the template has them.
    page.marginsMm.right = 0;
    page.marginsMm.bottom = 0;

    // The markers' bands and their heights, whole design pixels.
    struct Target {
        QString band; // PARENTI
        const QString* marker;
        const char* height;
        report::layout::Band* found = nullptr;
    };
    std::vector<Target> targets = {{QStringLiteral("FAT_UST"), &kTopMarker, "USTPANEL_YUKSEKLIK"}};
    // The line and bottom bands are looked for only in the kinds whose template has them.
    if (isDocumentKind(kind)) {
        targets.push_back({QStringLiteral("SATIR"), &kLineMarker, "SATIR_YUKSEKLIK"});
        targets.push_back({QStringLiteral("FAT_ALT"), &kBottomMarker, "ALTPANEL_YUKSEKLIK"});
    }
    // The band pointers stay good for the whole walk because the loop below only adds objects
    // inside bands and never adds a band to the file. Heights are rounded to whole pixels, so
    // 189.6 becomes 190.
    for (Target& t : targets) {
        t.found = file.bandOf(*t.marker);
        // Thrown before any object is added. The caller shows the message and does not write the
        // half-changed layout.
        if (!t.found)
            throw report::layout::LayoutFileError(QStringLiteral("Yerleşim şablonunda \"") + *t.marker
                                                  + QStringLiteral("\" nesnesi yok; dosya oluşturulmadı."));
        t.found->height = std::round(design.fieldByName(t.height).asFloat());
    }

    const QString recordDataset = singleRecordDataset(kind);
    for (objects.first(); !objects.eof(); objects.next()) {
        const QString bandName = objects.fieldByName("PARENTI").asString().trimmed().toUpper();
        report::layout::Band* band = nullptr;
        for (const Target& t : targets)
            if (t.band == bandName)
                band = t.found;
        // An object whose band this kind does not have is left out, such as one marked SATIR in a
        // receipt.
        if (!band)
            continue;
        const QString kindText = objects.fieldByName("TURU").asString().trimmed().toUpper();
        const QString field = objects.fieldByName("ALAN_ADI").asString().trimmed();
        const QString content = objects.fieldByName("ALAN_TITLE_MEMO").asString();
        // The same number is read in two ways. For a picture, 1 stretches it and anything else
        // keeps its natural size; for text, 1 wraps and grows, 2 widens the box, and anything else
        // clips.
        const qint64 overflow = objects.fieldByName("SIGMAYINCA").asInteger();

        report::layout::Object o;
        o.rect =
            QRectF(std::round(objects.fieldByName("SOL").asFloat()), std::round(objects.fieldByName("UST").asFloat()),
                   std::round(objects.fieldByName("GENISLIK").asFloat()),
                   std::round(objects.fieldByName("YUKSEKLIK").asFloat()));
        o.frame.left = objects.fieldByName(fields::kFrameLeft).asBoolean();
        o.frame.top = objects.fieldByName(fields::kFrameTop).asBoolean();
        o.frame.bottom = objects.fieldByName(fields::kFrameBottom).asBoolean();
        o.frame.right = objects.fieldByName(fields::kFrameRight).asBoolean();
        // The width is set even when no side is framed, which does no harm since only the sides
        // switched on are drawn.
        o.frame.widthPx = objects.fieldByName(fields::kThickFrame).asBoolean() ? 2 : 1;
        // A computed field is recognised by its name and only in document kinds. It wins over the
        // object's type, so a RESIM object that carries such a name becomes a text object.
        const bool computed = isDocumentKind(kind) && isComputedField(field);
        if (kindText == QLatin1String("RESIM") && !computed) {
            o.kind = report::layout::Object::Kind::Picture;
            // Each object is added to its band before the next name is asked for, so uniqueName
            // can take the earlier ones into account.
            o.name = file.uniqueName(QStringLiteral("Picture"));
            o.file = content;
            o.imageMode = overflow == 1 ? report::ImageMode::Stretch : report::ImageMode::Natural;
            band->objects.push_back(std::move(o));
            continue;
        }
        o.name = file.uniqueName(QStringLiteral("Memo"));
        o.font.family =
            isEmpty(objects, "F_NAME") ? QStringLiteral("Arial") : objects.fieldByName("F_NAME").asString().trimmed();
        // The size is rounded to whole points, halves upwards: 8.5 becomes 9. A missing size gives
        // 8.
        o.font.pointSize =
            isEmpty(objects, "F_SIZE") ? 8 : double(std::llround(objects.fieldByName("F_SIZE").asFloat()));
        o.font.bold = objects.fieldByName("F_BOLD").asBoolean();
        o.font.italic = objects.fieldByName("F_ITALIC").asBoolean();
        o.font.underline = objects.fieldByName("F_UNDERLINE").asBoolean();
        o.font.strikeOut = objects.fieldByName("F_STRIKEOUT").asBoolean();
        const QColor colour = platform::colors::fromTColorText(objects.fieldByName("F_COLOR").asString());
        // A colour that cannot be read, or one that is fully transparent, leaves the font's
        // default colour; otherwise the text could turn out invisible.
        if (colour.isValid() && colour.alpha() > 0)
            o.font.color = colour;
        const qint64 alignment = objects.fieldByName("HIZALAMA").asInteger();
        // Any number other than 1 or 2 falls back to the left.
        o.alignment = alignment == 1 ? report::Alignment::Center
            : alignment == 2         ? report::Alignment::Right
                                     : report::Alignment::Left;
        o.overflow = overflow == 1 ? report::Overflow::WrapAndGrow
            : overflow == 2        ? report::Overflow::AutoWidth
                                   : report::Overflow::Clip;
        if (computed) {
            // A computed field has no dataset. Its name goes along as the tag text, and the lines
            // are worked out when the report is built, through the taggedLines binding in
            // documentReportFrom.
            o.tag = 9;
            o.tagText = field.toUpper();
        } else if (kindText == QLatin1String("VERI")) {
            const QString table = objects.fieldByName("TABLO_ADI").asString().trimmed();
            // In a document kind, FATURA in any case means the invoice and any other table name
            // means its lines. A one-record kind accepts only its own dataset: an object in a
            // receipt that names the table stok gets neither a dataset nor a field.
            if (isDocumentKind(kind))
                o.dataset = table.compare(QLatin1String("FATURA"), Qt::CaseInsensitive) == 0 ? QStringLiteral("fatura")
                                                                                             : QStringLiteral("f_hrkt");
            else if (table.compare(recordDataset, Qt::CaseInsensitive) == 0)
                o.dataset = recordDataset;
            o.field = o.dataset.isEmpty() ? QString() : field;
        } else {
            o.text = content;
        }
        band->objects.push_back(std::move(o));
    }
}

// The result is empty when no company is active, and callers must test it, because QDir takes an
// empty path as the working directory.
QString activeCompanyFolder(core::TData& data)
{
    const QString code = core::activeCompanyCode(data);
    return code.isEmpty() ? QString() : core::programFolders().companyFolder(code);
}

QString designLayoutPath(core::TData& data)
{
    db::Table& design = data.f_dzyn();
    QString name = design.fieldByName(fields::kLayoutFile).asString().trimmed();
    // The stored name is used when it is a plain file name; a blank one or one with a path in it
    // gives way to the name derived from the kind and number.
    if (!isPlainFileName(name))
        name = dizayn_dosya_adi(kindOf(design), numberOf(design));
    const QString folder = activeCompanyFolder(data);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

// Equal stamps count as up to date. Generated on 3 May at 10:00 and changed that day at 10:05 is
// stale; changed on 2 May at any hour is not, because times matter only within the same day.
bool isStale(const QDate& changed, const QTime& changedAt, const QDate& generated, const QTime& generatedAt)
{
    // A file without a generation date is stale even when no change was ever recorded, so this
    // test has to come before the one on the change date.
    if (!generated.isValid())
        return true;
    if (!changed.isValid())
        return false;
    if (generated != changed)
        return generated < changed;
    // On the same day a missing generation time counts as older than a known change time; if both
    // are missing, the file is taken as current.
    if (!generatedAt.isValid())
        return changedAt.isValid();
    return changedAt.isValid() && generatedAt < changedAt;
}

// Missing also covers an empty table and the lack of an active company, not just an absent file.
// The age is judged by the stamps in the record, not by the file's own time on disk.
LayoutFileState designLayoutFileState(core::TData& data)
{
    db::Table& design = data.f_dzyn();
    if (design.isEmpty())
        return LayoutFileState::Missing;
    const QString path = designLayoutPath(data);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return LayoutFileState::Missing;
    return isStale(design.fieldByName("DATE1").asDate(), design.fieldByName("TIME1").asTime(),
                   design.fieldByName("DATE2").asDate(), design.fieldByName("TIME2").asTime())
        ? LayoutFileState::Stale
        : LayoutFileState::Current;
}

// Gives true only when the file was really made again; a refusal, a failed step or the lack of a
// design gives false.
bool updateDesignLayoutFile(core::TData& data, bool askBeforeReplacing)
{
    db::Table& design = data.f_dzyn();
    if (design.isEmpty())
        return false;
    const int kind = kindOf(design);
    const QString fileName = dizayn_dosya_adi(kind, numberOf(design));
    LayoutUpdatePaths paths;
    paths.templateFile = QDir(core::programFolders().freedb_klasoru).filePath(fr3_sablon_dosya_adi(kind));
    const QString folder = activeCompanyFolder(data);
    // With no company folder there is nowhere to write. The call stops here only if the template
    // exists; with the template missing as well, it goes on to updateLayoutFile, where the
    // template is checked first.
    if (folder.isEmpty() && QFileInfo(paths.templateFile).isFile())
        return false;
    paths.target = QDir(folder).filePath(fileName);
    paths.backupFolders = layoutBackupFolders();
    // Run by updateLayoutFile once the copy of the template is in place, so the target is expected
    // to exist by then. It captures local variables by reference, which holds because it is used
    // only within the call below.
    const auto generate = [&] {
        if (!QFileInfo(paths.target).isFile()) {
            ui::messages().plain(QDir::toNativeSeparators(paths.target)
                                 + QStringLiteral(" yazdırılacak fast report dosyası bulunamadı."));
            return false;
        }
        try {
            // The design is added in memory and the file is written last, so an error while
            // reading or adding leaves the copy on disk as it was.
            report::layout::LayoutFile file = report::layout::readLayoutFile(paths.target);
            addDesignToLayout(data, file);
            report::layout::writeLayoutFile(file, paths.target);
        } catch (const report::layout::LayoutFileError& e) {
            ui::messages().error(QStringLiteral("HATA"), e.message());
            return false;
        }
        // The generation stamp, which is no change of the design.
        platform::FlagGuard generating(sessiz_nesne_kaydi);
        // The guard above must last until after the post. If saving the stamp were treated as a
        // change of the design, the file would look stale as soon as it was made.
        design.edit();
        design.fieldByName("DATE2").setAsDate(QDate::currentDate());
        design.fieldByName("TIME2").setAsTime(QTime::currentTime());
        // A name already in the record is kept; only a blank one is filled in.
        if (isEmpty(design, fields::kLayoutFile))
            design.fieldByName(fields::kLayoutFile).setAsString(fileName);
        design.post();
        return true;
    };
    // The template checked, the question, the day's backup (never skipped without the user's
    // word), a fresh copy of the template, and only then the design written into it.
    return updateLayoutFile(paths, !askBeforeReplacing, QDate::currentDate(), generate) == UpdateOutcome::Updated;
}

bool remindDesignLayoutFile(core::TData& data)
{
    db::Table& design = data.f_dzyn();
    // No reminder without a numbered design, nor while a new design is being set up, when its
    // objects may not all be there yet.
    if (design.isEmpty() || numberOf(design) == 0 || platform::appState().flag(yeni_dizayn_kuruluyor))
        return false;
    const Reminder reminder =
        reminderFor(design.fieldByName(fields::kUsesLayoutFile).asBoolean(), QFileInfo(designLayoutPath(data)).isFile(),
                    {design.fieldByName("DATE1").asDate(), design.fieldByName("TIME1").asTime()},
                    {design.fieldByName("DATE2").asDate(), design.fieldByName("TIME2").asTime()});
    if (reminder == Reminder::Nothing)
        return false;
    // Only a stale file brings the question. No and Cancel both leave the file as it is, and any
    // other reminder goes straight to the update.
    if (reminder == Reminder::AskToUpdate
        && ui::messages().question(QStringLiteral("Onayla"), kReminderQuestion, ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
        return false;
    // Asked once: the update asks no second question.
    return updateDesignLayoutFile(data, false);
}

// A null result means the user has already been told why, so callers need only skip the printing.
std::unique_ptr<DocumentReport> loadDocumentReport(core::TData& data)
{
    db::Table& design = data.f_dzyn();
    // A blank name is taken to mean that no layout file was ever set up, so it stops here even
    // though designLayoutPath could derive a name.
    if (isEmpty(design, fields::kLayoutFile)) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Hiç Aktif Dizayn Yok. Ayarlar > Fatura Dizaynı "
                                                  "menüsünden dizayn yapmalısınız."));
        return nullptr;
    }
    const QString path = designLayoutPath(data);
    // The path is empty when no company is active, which is treated like a file that is not there.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QDir::toNativeSeparators(path)
                + QStringLiteral(" dizayn dosyası bulunamadı. Ayarlar > Fatura Dizaynı menüsünden "
                                 "dizayn yapmalısınız. "));
        return nullptr;
    }
    report::layout::LayoutFile file;
    try {
        file = report::layout::readLayoutFile(path);
    } catch (const report::layout::LayoutFileError& e) {
        ui::messages().warning(QStringLiteral("Uyarı"), e.message());
        return nullptr;
    }

    return documentReportFrom(data, file);
}

std::unique_ptr<DocumentReport> documentReportFrom(core::TData& data, const report::layout::LayoutFile& file)
{
    db::Table& design = data.f_dzyn();
    auto doc = std::make_unique<DocumentReport>();
    db::Table& invoice = data.fatura();
    // The bindings hold only a plain pointer to this row source, so the document owns it and must
    // be kept for as long as its report is used.
    doc->lines = std::make_unique<report::DataSetRowSource>(data.f_hrkt());
    report::layout::Bindings bindings;
    bindings.rows[QStringLiteral("f_hrkt")] = doc->lines.get();
    // An empty answer means that this binding does not know the value, either because the dataset
    // is not the invoice or because the invoice has no such field. The lambda refers to the
    // invoice table itself and reads its current record each time it is called.
    bindings.fieldText = [&invoice](const QString& dataset, const QString& field) -> std::optional<QString> {
        if (dataset.compare(QLatin1String("fatura"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const db::Field* f = invoice.findField(field);
        return f ? std::optional<QString>(f->displayText()) : std::nullopt;
    };
    bindings.taggedLines = [&data](const QString& name) { return computedFieldLines(data, name); };
    report::layout::buildReport(file, doc->report, bindings);
    // A template's title is just the word for its kind, so a name still equal to it tells nothing
    // about the design and is replaced by the design's own name. Any other title in the file is
    // kept.
    if (doc->report.documentName.isEmpty() || doc->report.documentName == kindWord(kindOf(design)))
        doc->report.documentName = design.fieldByName("DIZAYN_ADI").asString();
    return doc;
}

} // namespace designs
