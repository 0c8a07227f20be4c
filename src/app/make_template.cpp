// Makes the template folder freedb from the schema catalogue: kalveros_make_template <folder>.
// The build runs it so that the program folder holds freedb/tablolar.sqlite beside the program,
// with the layout templates the program copies into the company folders.

#include <QCoreApplication>
#include <QTextStream>

#include "accounts/statement_layout.h"
#include "core/data/template_folder.h"
#include "designs/layout_generation.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: kalveros_make_template <folder>\n";
        return 2;
    }
    try {
        core::buildTemplateDatabase(args.at(1));
        designs::writeKindTemplates(args.at(1));       // the layout templates of the design kinds
        accounts::writeStatementTemplates(args.at(1)); // and of the account statement
    } catch (const std::exception& e) {
        err << "kalveros_make_template: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
