#include "core/forms/yetki_U.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/settings/program_options.h"
#include "ui/db_check_box.h"
#include "ui/db_navigation.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"

namespace fields = core::general_setting_fields;

// Both boxes and the navigator work on the one `g_ayar` source, so a single save posts both
// switches together and a cancel drops both. The switches take effect through what follows a post
// of that table, not through code in this screen.
Tyetki_F::Tyetki_F(core::TData& data, QWidget* parent) : ui::Screen(parent)
{
    setObjectName(QStringLiteral("yetki_F"));
    setWindowTitle(QStringLiteral("Yetkilendirme"));
    db::DataSource* settings = &data.source(QStringLiteral("g_ayar_S"));
    rights_ = new ui::DbCheckBox(QStringLiteral("Yetkilendirme Sistemini Aktifleştir"));
    rights_->bind(settings, QString::fromLatin1(fields::kRightsOn));
    rights_->setToolTip(QStringLiteral("Yönetici haricindeki program kullanıcılarının belli\nkayıtlarda işlem "
                                       "yapmasını sınırlandırır.."));
    activity_ = new ui::DbCheckBox(QStringLiteral("Yönetici Oturumunda Kullanıcı Yetkisel İşlemleri Görüntüle"));
    activity_->bind(settings, QString::fromLatin1(fields::kShowRecordUsers));
    activity_->setToolTip(QStringLiteral("Yönetici Oturum Açtığında, \nDiğer Kullanıcıların Kayıtlar Üzerinde\n"
                                         "Hangi İşlemleri Yaptığını Gösteren Bilgileri Görüntüler."));
    navigator_ = ui::newSaveCancelNavigator();
    ui::bindNavigator(*navigator_, settings);
    // The layout belongs to the screen, and adding the boxes makes them its children; they are
    // created without a parent and are deleted with the screen.
    auto* main = new QVBoxLayout(this);
    main->addWidget(rights_);
    main->addWidget(activity_);
    // The bar call returns the closing button, which gets its tip here.
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral("Kapat"))
        ->setToolTip(QStringLiteral("Formu Kapat..(Esc)"));
}
