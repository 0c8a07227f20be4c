#include "core/forms/Menu_U.h"

Tmenu_F::Tmenu_F(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("menu_F"));
    setWindowTitle(programTitle());
    resize(1024, 700);
}

QString Tmenu_F::programTitle()
{
    return QStringLiteral("KALVEROS PROGRAMI");
}
