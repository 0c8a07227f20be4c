#include <QApplication>

#include "core/forms/Menu_U.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalveros"));
    QApplication::setOrganizationName(QStringLiteral("kalveros"));

    Tmenu_F menu;
    menu.show();
    return QApplication::exec();
}
