// Makes the program's Help folder from the user guide written as HTML:
//   kalveros_make_help <guide.html> <folder>
// writes the guide as it is, the PDF the menu's "Kullanım Klavuzu (.pdf)" opens and the copy that
// "Kullanım Klavuzu (.doc)" opens (the word processors open an HTML document under a .doc name).
// The build runs it so that the program folder holds Help beside the program.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include "maintenance/forms/help_screens.h"

namespace {

bool copyReplacing(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: kalveros_make_help <guide.html> <folder>\n";
        return 2;
    }
    const QString guide = args.at(1);
    const QDir folder(args.at(2));
    QFile source(guide);
    if (!QDir().mkpath(folder.path()) || !source.open(QIODevice::ReadOnly)) {
        err << "kalveros_make_help: cannot read " << guide << " or make " << folder.path() << '\n';
        return 1;
    }
    const QString html = QString::fromUtf8(source.readAll());

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document.setHtml(html);
    const QString pdf = folder.filePath(QString::fromLatin1(maintenance::kManualPdfFile));
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                         QPageLayout::Millimeter));
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("KALVEROS PROGRAMI"));
        document.print(&writer);
    }
    const QString name = QFileInfo(guide).fileName();
    if (!QFileInfo(pdf).exists() || !copyReplacing(guide, folder.filePath(name))
        || !copyReplacing(guide, folder.filePath(QString::fromLatin1(maintenance::kManualDocFile)))) {
        err << "kalveros_make_help: cannot write into " << folder.path() << '\n';
        return 1;
    }
    return 0;
}
