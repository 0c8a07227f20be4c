/*
 * Edits a layout file as plain text and lets the text reach the disk only when the layout reader
 * accepts it. The document's modified flag tells whether anything is unsaved: preview and the
 * closing callbacks go by it, and a successful save clears it. save writes the parsed layout, not
 * the typed text, then reloads the file so that the editor shows what it holds. The two free
 * functions are the designers' way in, and both post a pending f_dzyn change before they touch the
 * file.
 */
#include "designs/forms/layout_editor_U.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "designs/document_renderer.h"
#include "report/layout_file.h"
#include "designs/layout_generation.h"
#include "report/output.h"
#include "ui/errors.h"

namespace designs {

Tlayout_editor_F::Tlayout_editor_F(core::TData& data, const QString& path, QWidget* parent)
    : ui::Screen(parent), data_(data), path_(path)
{
    setObjectName(QStringLiteral("Tlayout_editor_F"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Fast Report Dosyası: ") + QDir::toNativeSeparators(path));
    heading->setObjectName(QStringLiteral("Label_dosya"));
    heading->setStyleSheet(QStringLiteral("background: #000080; color: white; font-weight: bold; padding: 4px;"));
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(heading);
    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("Memo_dosya"));
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setProperty("kvKeepsEnter", true);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        text_->setPlainText(QString::fromUtf8(file.readAll()));
    text_->document()->setModified(false);
    layout->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("Kaydet (F2)"));
    save_->setObjectName(QStringLiteral("Button_kaydet"));
    preview_ = new QPushButton(QStringLiteral("Önizleme"));
    preview_->setObjectName(QStringLiteral("Button_onizleme"));
    auto* close = new QPushButton(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("Button_kapat"));
    close->setToolTip(QStringLiteral("Kapat..   (Esc)"));
    // Enter would otherwise be able to press one of these buttons, as push buttons in a dialog are
    // auto-default.
    for (QPushButton* b : {save_, preview_, close})
        b->setAutoDefault(false);
    buttons->addWidget(save_);
    buttons->addWidget(preview_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, [this] { ui::runReported([this] { save(); }); });
    connect(preview_, &QPushButton::clicked, this, [this] { ui::runReported([this] { preview(); }); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    bindKey(QKeySequence(Qt::Key_F2), [this] { save(); });
    // The callbacks tell whether there are edits, save them, and drop them. The saving one returns
    // nothing, so a refused save is turned into db::Abort; the dropping one only clears the flag
    // and leaves the text in the widget.
    addEditedSource({[this] { return text_->document()->isModified(); },
                     [this] {
                         if (!save())
                             throw db::Abort();
                     },
                     [this] { text_->document()->setModified(false); },
                     QString(),
                     {}});
    resize(760, 600);
}

bool Tlayout_editor_F::save()
{
    const QByteArray bytes = text_->toPlainText().toUtf8();
    try {
        // Only a text that reads as a layout is written, and it is written as the writer writes it.
        const report::layout::LayoutFile checked = report::layout::readLayout(bytes, path_);
        report::layout::writeLayoutFile(checked, path_);
    } catch (const report::layout::LayoutFileError& e) {
        // The flag stays set and the typed text stays in place, so the user can correct it and
        // save again.
        ui::messages().warning(QStringLiteral("Uyarı"), e.message());
        return false;
    }
    // The writer may lay the text out differently from what was typed. Reloading also empties the
    // undo history.
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly))
        text_->setPlainText(QString::fromUtf8(file.readAll()));
    text_->document()->setModified(false);
    return true;
}

// The report is loaded through data_ and never sees the widget's text, so edits are saved first
// and a refused save cancels the preview.
void Tlayout_editor_F::preview()
{
    if (text_->document()->isModified() && !save())
        return;
    db::Table& invoices = data_.fatura();
    if (invoices.isActive() && !invoices.isEmpty())
        invoices.last();
    // A null result shows nothing. The pointer lives until the preview call returns, which keeps
    // the report alive for it.
    if (std::unique_ptr<DocumentReport> document = loadDocumentReport(data_))
        report::preview(document->report, this);
}

namespace {

void postPendingDesign(core::TData& data)
{
    db::Table& designs = data.f_dzyn();
    if (designs.isEditing())
        designs.post();
}

} // namespace

// If the post throws, the file is left as it was.
void updateCurrentLayoutFile(core::TData& data)
{
    postPendingDesign(data);
    updateDesignLayoutFile(data, true);
}

// The file is looked for only after remind, which may have just created it. remind must hold a
// function, since calling an empty std::function throws.
void editCurrentLayoutFile(core::TData& data, const std::function<void()>& remind, QWidget* parent)
{
    postPendingDesign(data);
    remind();
    const QString path = designLayoutPath(data);
    if (!QFileInfo(path).isFile())
        return;
    Tlayout_editor_F editor(data, path, parent);
    editor.exec();
}

} // namespace designs
