#include <QApplication>

#include "core/forms/Menu_U.h"
#include "maintenance/advice/guarded_application.h"

int main(int argc, char* argv[])
{
    maintenance::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalveros"));
    QApplication::setOrganizationName(QStringLiteral("kalveros"));

    Tmenu_F menu;
    menu.show();
    return QApplication::exec();
}
