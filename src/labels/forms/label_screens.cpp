#include "labels/forms/label_screens.h"

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "labels/forms/range_print.h"

namespace labels {

void installLabelScreens(Tmenu_F& menu)
{
    menu.setCommand(QStringLiteral("CokluBarkodYazdr1"), [&menu] { printLabelList(core::Data(), &menu); });
}

} // namespace labels
