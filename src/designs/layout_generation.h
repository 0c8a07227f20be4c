#pragma once

// A design's layout file: made from its kind's template (in the template folder) into the company
// folder under the design's file name, and loaded and filled for a print.
//
// The templates hold marker objects: "fat_ust_nesnesi" in the band at the top of the page,
// "fat_satir_nesnesi" in the band printed once per line of "f_hrkt" and "fat_alt_nesnesi" in the
// band at the bottom (the receipt, voucher, address-label and shelf-label templates only the
// first). The design's objects go into the bands of the markers.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

#include "report/layout_file.h"

namespace core {
class TData;
}

namespace designs {

struct DocumentReport;

inline const QString kTopMarker = QStringLiteral("fat_ust_nesnesi");
inline const QString kLineMarker = QStringLiteral("fat_satir_nesnesi");
inline const QString kBottomMarker = QStringLiteral("fat_alt_nesnesi");

// The template of a kind as the program installs it.
report::layout::LayoutFile kindTemplate(int kind);
// Writes every kind's template ("fr3_" + kind word + ".fr3") into the template folder.
void writeKindTemplates(const QString& templateFolder);

// The paper names a layout file takes from a design; any other name gives A4.
bool isLayoutPaperName(const QString& name);

// Adds the current design of f_dzyn to a layout just read from its kind's template: paper,
// orientation, top and left margins (right and bottom 0), the markers' band heights and one object
// per design object in the band of its marker. Positions stay design pixels (1/96 inch). Throws
// report::layout::LayoutFileError when a marker the design needs is missing.
void addDesignToLayout(core::TData& data, report::layout::LayoutFile& file);

// The company folder of the active company; empty when none is active.
QString activeCompanyFolder(core::TData& data);
// Where the current design's layout file lies: the company folder and its file name (ALPHA10 when
// it is a plain file name, else the name made from its kind and number).
QString designLayoutPath(core::TData& data);

// Whether the current design's layout file needs an update: missing, stale (the generation stamp
// DATE2/TIME2 older than the change stamp DATE1/TIME1: an earlier date, or the same date and an
// earlier time) or current. The designer's reminder asks on a stale file and updates a missing one.
enum class LayoutFileState { Missing, Stale, Current };
LayoutFileState designLayoutFileState(core::TData& data);
// The stamp rule alone (null stamps are older than any other).
bool isStale(const QDate& changed, const QTime& changedAt, const QDate& generated, const QTime& generatedAt);

// The update of the current design's layout file, as the designer runs it:
// 1. the kind's template missing: "kaynak dosya (<path>) bulunamadı." ("Hata Bilgi"), stop;
// 2. when the file exists and `askBeforeReplacing`, the question whether to replace it (anything but
//    Yes stops);
// 3. the existing file is backed up as "<file>__YYYYMMDD" into the first of layoutBackupFolders()
//    that takes it (each made when missing); when none does, "hedef dosya yedeklenirken hata
//    oluştu." asks whether to go on without the backup (No stops, the file stays);
// 4. the template is copied over the file; a failed copy says "kaynaktan hedefe dosya kopyalarken
//    hata oluştu." and stops: the file is never generated twice over, the stamp stays;
// 5. the design is added (a missing copy: "<path> yazdırılacak fast report dosyası bulunamadı."),
//    the file saved, and then the generation stamp DATE2/TIME2 posted without a change stamp.
// True when the file was made.
bool updateDesignLayoutFile(core::TData& data, bool askBeforeReplacing = true);

// The designers' reminder for the current design (with a number): nothing without the layout-file
// engine or with a current file; a missing file is made at once; a stale one after "Bu Dizayna
// Göre; Fast Report Dosyası Şimdi Güncellensin Mi?" ("Onayla", only Yes updates). True when the
// file was made.
bool remindDesignLayoutFile(core::TData& data);
// Where the day's backups of layout files go, in order: the program folder's Help folder, then the
// user's own data folder (the program folder may not be writable).
QStringList layoutBackupFolders();

// The report of the current design read from its layout file and filled with the current invoice
// of `fatura` and its lines (computed fields by tag). nullptr after the message when the design has
// no file name ("Hiç Aktif Dizayn Yok. …"), the file is missing ("<path> dizayn dosyası
// bulunamadı. …") or cannot be read.
std::unique_ptr<DocumentReport> loadDocumentReport(core::TData& data);
// The same from a layout already read.
std::unique_ptr<DocumentReport> documentReportFrom(core::TData& data, const report::layout::LayoutFile& file);

} // namespace designs
