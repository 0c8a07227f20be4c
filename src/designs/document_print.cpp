/*
 * Takes the current invoice to the preview, the printer or a PDF file through a stored design.
 * printDocument makes sure designs exist, selects the kind and places the f_dzyn cursor on the
 * active design, because buildDocumentReport reads the row the cursor stands on. A question the
 * user turns down ends the command with false before anything is output. The last PDF folder is
 * kept in the user's settings and offered again, and names taken from invoice fields are cleaned
 * before they become file names.
 */
#include "designs/document_print.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "db/table.h"
#include "designs/default_designs.h"
#include "designs/design_kinds.h"
#include "designs/document_renderer.h"
#include "designs/field_names.h"
#include "designs/layout_generation.h"
#include "report/output.h"
#include "ui/messages.h"

namespace designs {

namespace {

// Any kind other than waybill, quote and information sheet gets the invoice wording.
QString noDesignQuestion(int kind)
{
    const QString tail = QStringLiteral(" Dizaynınızı Yapmadınız.\r\rDizaynı Şimdi Yapmak İster Misiniz?");
    switch (kind) {
    case kWaybill: return QStringLiteral("İrsaliye") + tail;
    case kQuote: return QStringLiteral("Teklif Formu") + tail;
    case kInfoSheet: return QStringLiteral("Bilgi Fişi") + tail;
    default: return QStringLiteral("Fatura") + tail;
    }
}

// The sales flag changes only the invoice wording; the three other kinds read the same on both
// screens.
QString noActiveWarning(int kind, bool sales)
{
    switch (kind) {
    case kWaybill: return QStringLiteral("Aktif İrsaliye Dizaynınız Yok.LÜtfen Kullanmak İstediğiniz Dizaynı Seçiniz.");
    case kQuote:
        return QStringLiteral("Aktif \"Teklif Formu\" Dizaynınız Yok. Lütfen Kullanmak İstediğiniz Dizaynı Seçiniz.");
    case kInfoSheet:
        return QStringLiteral("Aktif \"Bilgi Fişi\" Dizaynınız Yok. Lütfen Kullanmak İstediğiniz Dizaynı Seçiniz.");
    default:
        return sales ? QStringLiteral("Aktif Dizaynınız Yok.LÜtfen Aktif Dizaynınızı Seçiniz.")
                     : QStringLiteral("Aktif Dizaynınız Yok. Lütfen Aktif Dizaynınızı Seçiniz.");
    }
}

bool printsWithoutPreview(core::TData& data, int kind, bool sales)
{
    if (!sales)
        return false;
    // Without a settings row the answer is false, so the user gets the preview rather than an
    // unasked print.
    db::Table& settings = data.i_ayar();
    if (!settings.isActive() || settings.isEmpty())
        return false;
    const core::InvoiceSettings invoiceSettings = core::invoiceSettings(settings);
    // The information sheet has a setting of its own with the opposite sense: it says "show the
    // preview", so it is negated here.
    if (kind == kInfoSheet)
        return !invoiceSettings.infoSlipPreview;
    return invoiceSettings.printWithoutPreview;
}

QSettings printSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QCoreApplication::organizationName().isEmpty() ? QStringLiteral("kalveros")
                                                                    : QCoreApplication::organizationName(),
                     QStringLiteral("yazdirma"));
}

} // namespace

QString rememberedPdfFolder()
{
    return printSettings().value(QStringLiteral("PDF/klasor")).toString();
}

void rememberPdfFolder(const QString& folder)
{
    // The value is written out at the latest when this local object is destroyed, so the next
    // rememberedPdfFolder call, which opens its own QSettings, finds it.
    QSettings settings = printSettings();
    settings.setValue(QStringLiteral("PDF/klasor"), folder);
}

QString safeFileName(const QString& name, const QString& fallback)
{
    // Characters are replaced one for one, so "A/B: C" becomes "A_B_ C" and the name stays
    // recognisable.
    QString out;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // One pass can leave a new pair behind: "a...b" becomes "a..b" and only the second pass gives
    // "a.b".
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("."));
    out = out.trimmed();
    // Takes one character per turn from either end, so ".ad. ." shrinks to "ad"; a name of dots
    // alone ends up empty and gets the fallback below.
    while (out.startsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' ')))
        out = out.startsWith(QLatin1Char('.')) ? out.mid(1) : out.chopped(1);
    // The cut at 100 characters can fall just after a space, hence the second trim.
    out = out.left(100).trimmed();
    if (out.isEmpty())
        out = fallback;
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Runs last, on the name as it will be used: "con.txt" becomes "_con.txt", while "CONSOLE"
    // does not match and stays.
    if (reserved.match(out).hasMatch())
        out.prepend(QLatin1Char('_'));
    return out;
}

QString pdfFileName(const db::Table& invoice)
{
    QString name = invoice.fieldByName("TICUNV").asString().trimmed();
    // With both name fields empty too, the "_" alone remains and the file is called
    // "fatura__.pdf".
    if (name.size() < 2)
        name = invoice.fieldByName("ADI").asString().trimmed() + QLatin1Char('_')
            + invoice.fieldByName("SOYADI").asString().trimmed();
    return safeFileName(QStringLiteral("fatura_") + name) + QStringLiteral(".pdf");
}

bool printDocument(core::TData& data, int kind, DocumentOutput output, bool sales, QWidget* parent,
                   const PrintServices& services)
{
    // Has to come before the emptiness check, or a company without designs would be asked to draw
    // one instead of getting the defaults.
    ensureDefaultDocumentDesigns(data);
    db::Table& designs = data.f_dzyn();
    // Lives until the function returns, so the chooser, both locate calls and the building of the
    // report run under the same selection.
    KindSelection selection(designs, kind);
    if (designs.isEmpty()) {
        if (ui::messages().show({QString(), noDesignQuestion(kind), ui::Icon::Question, ui::Buttons::YesNo})
                == ui::Answer::Yes
            && services.openDesigner)
            services.openDesigner(kind);
        // Also reached after the designer was opened: the print does not resume by itself, the
        // user gives the command again.
        return false;
    }
    qint64 active = activeDesign(data, kind);
    if (active <= 0) {
        ui::messages().warning(QStringLiteral("Uyarı"), noActiveWarning(kind, sales));
        if (services.chooseActiveDesign)
            services.chooseActiveDesign(kind);
        // The chooser returns nothing, so its outcome is read back from the setting; still 0 or
        // less means that nothing was chosen.
        active = activeDesign(data, kind);
        if (active <= 0)
            return false;
    }
    // More than a check: locate leaves the cursor on the design that the report is then made from.
    if (!designs.locate(QStringLiteral("AUTO_F_DZYNNO"), {active})) {
        // The active number names no design of the kind (deleted): the user picks another.
        if (services.chooseActiveDesign)
            services.chooseActiveDesign(kind);
        // Offered once, not in a loop: a second number that cannot be located ends the command.
        active = activeDesign(data, kind);
        if (active <= 0 || !designs.locate(QStringLiteral("AUTO_F_DZYNNO"), {active}))
            return false;
    }

    // A design printed through its layout file reads the file; the others are built from the
    // design at run time.
    std::unique_ptr<DocumentReport> document =
        designs.fieldByName(fields::kUsesLayoutFile).asBoolean() ? loadDocumentReport(data) : buildDocumentReport(data);
    // Checked before the folder is asked for, so the user is not troubled for a report that cannot
    // be made.
    if (!document)
        return false;

    QString path;
    if (output == DocumentOutput::Pdf) {
        // Without a pdfFolder service the folder stays empty and the command ends on the next
        // check.
        const QString folder = services.pdfFolder ? services.pdfFolder(rememberedPdfFolder()) : QString();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return false;
        // Remembered before the overwrite question, so the choice is kept even when the user
        // declines to overwrite.
        rememberPdfFolder(folder);
        path = QDir(folder).filePath(pdfFileName(data.fatura()));
        if (QFileInfo::exists(path)
            && !ui::messages().confirm(QStringLiteral("Onayla"),
                                       QStringLiteral("\"%1\" dosyası zaten var.\r\rÜzerine Yazılsın Mı?")
                                           .arg(QDir::toNativeSeparators(path))))
            return false;
    }

    // The order matters: Printer is tested before the preview settings and so skips them, and only
    // Print consults them.
    if (output == DocumentOutput::Pdf)
        report::exportPdf(document->report, path);
    else if (output == DocumentOutput::Printer || printsWithoutPreview(data, kind, sales))
        report::printOn(document->report);
    else
        report::preview(document->report, parent);
    // True means that the report was handed to one of the three outputs, the preview included.
    return true;
}

} // namespace designs
