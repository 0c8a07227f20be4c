/*
 * Supplies the titles, links and positions of four information panels and builds them as frames
 * floating over the main picture area. The constructor builds them hidden, one for each InfoPanel
 * value, and stores them under that value. toggle() then shows at most one of them at a time, and
 * place() moves it after a resize. A click on a link either runs a menu item through a hook or
 * opens a web address.
 */
#include "core/forms/info_panels.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/forms/web_links.h"

namespace core {

namespace {

QString site(const QString& path)
{
    return kMakerSite + path;
}

QString videoSite(const QString& path)
{
    return kMakerVideoSite + path;
}

// Fills the key into %1 and the number into %2: infoPage("YEDEKLEME_ISLEMLERI", 1277) asks for
// dk=YEDEKLEME_ISLEMLERI and dno=1277.
QString infoPage(const char* key, int number)
{
    return site(
        QStringLiteral("/destek/bilgi_almak_istiyorum.aspx?dk=%1&dno=%2&yhus=").arg(QLatin1String(key)).arg(number));
}

} // namespace

int infoPanelLeft(int mainFormWidth)
{
    // A width of 800 gives 401 and 799 gives 20. A missing width hook counts as 0 and so gives 20
    // too.
    return mainFormWidth >= 800 ? 401 : 20;
}

QString infoPanelName(InfoPanel panel)
{
    switch (panel) {
    case InfoPanel::Education: return QStringLiteral("Ari_paneli_egitim");
    case InfoPanel::Support: return QStringLiteral("Ari_paneli_destek");
    case InfoPanel::Events: return QStringLiteral("Ari_Paneli_etkinlik");
    case InfoPanel::Campaigns: return QStringLiteral("Ari_Paneli_kampanya");
    }
    // Reached only with a value outside the enumerators; the caller then gets an empty name.
    return {};
}

QString infoPanelTitle(InfoPanel panel)
{
    switch (panel) {
    case InfoPanel::Education: return QStringLiteral("Program Eğitimi ve Tanıtım Videoları");
    case InfoPanel::Support: return QStringLiteral("Program Teknik Destek İşlemleri");
    case InfoPanel::Events: return QStringLiteral("Sosyal Medya ve Interaktif Platformlar");
    case InfoPanel::Campaigns: return QStringLiteral("Kampanya ve Bilgilendirmeler");
    }
    return {};
}

// Each entry holds a button name, a caption, an address and a menu item. Of the last two exactly
// one is filled, and build() decides by that what a click does.
std::vector<InfoPanelLink> infoPanelLinks(InfoPanel panel)
{
    switch (panel) {
    case InfoPanel::Education:
        return {
            {"Button_reklam_videolari", "Tanıtım Videoları", videoSite("/vorkantis_reklam_tanitim_videolari.html"), {}},
            {"Button_destek_videolari",
             "Eğitim ve Destek Videoları",
             videoSite("/vorkantis_egitim_videolari.html"),
             {}},
            {"Button_pratik_kullanim", "Pratik Kullanım Klavuzu", {}, "PratikKullanimKlavuzu1"},
        };
    case InfoPanel::Support:
        return {
            {"Button_online_destek", "Online Destek Paneli", site("/destek/online_destek_paneli.aspx"), {}},
            {"Button_format_oncesi",
             "Bilgisayarı Formatlamadan Önce Yapılması Gerekenler",
             infoPage("FORMATLAMA", 1264),
             {}},
            {"Button_format_sonrasi",
             "Bilgisayarı Formatladıktan Sonra Yapılması Gerekenler",
             infoPage("FORMATLAMA", 1262),
             {}},
            {"Button_yedekleme", "Programı Nasıl Yedeklerim ?", infoPage("YEDEKLEME_ISLEMLERI", 1277), {}},
            {"Button_geri_yukleme", "Yedekten Nasıl Geri Yüklerim ?", infoPage("YEDEKLEME_ISLEMLERI", 1278), {}},
            {"Button_hata_mesajlari", "Hata Mesajı Alıyorum", site("/destek/hata_mesaji_aliyorum.aspx"), {}},
        };
    case InfoPanel::Events:
        return {
            {"Button_yeni_surum", "Yeni Sürüm Özellikleri", site("/?sayfa=yeni_surum_ozellikleri"), {}},
            {"Button_sonraki_surum", "Sonraki Sürümde Neler Olsun ?", site("/?sayfa=byazin_sonraki_surum"), {}},
            {"Button_facebook", "Facebook", "www.facebook.com/vorkantis", {}},
            {"Button_twitter", "Twitter", "www.twitter.com/vorkantis", {}},
            {"Button_instagram", "Instagram", "www.instagram.com/vorkantis", {}},
            {"Button_youtube", "YouTube", "www.youtube.com/vorkantis", {}},
        };
    case InfoPanel::Campaigns:
        return {
            {"Button_kampanyalar", "Kampanyalar ve Fırsatlar", site("/?sayfa=etkinlikler"), {}},
            {"Button_brosur", "Ürün Broşürleri", site("/?sayfa=brosurler"), {}},
        };
    }
    return {};
}

InfoPanels::InfoPanels(QWidget* area, Hooks hooks) : QObject(area), hooks_(std::move(hooks))
{
    // The enum value is the index into panels_, here and in panel(). A new panel needs an entry in
    // this list and a larger array.
    for (InfoPanel p : {InfoPanel::Education, InfoPanel::Support, InfoPanel::Events, InfoPanel::Campaigns})
        panels_[static_cast<int>(p)] = build(area, p);
}

QFrame* InfoPanels::build(QWidget* area, InfoPanel which)
{
    auto* frame = new QFrame(area);
    frame->setObjectName(infoPanelName(which));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(infoPanelTitle(which), frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* close = new QToolButton(frame);
    close->setObjectName(QStringLiteral("Button_kapat"));
    close->setText(QStringLiteral("X"));
    connect(close, &QToolButton::clicked, frame, &QWidget::hide);
    head->addWidget(title, 1);
    head->addWidget(close);
    layout->addLayout(head);
    for (const InfoPanelLink& link : infoPanelLinks(which)) {
        auto* button = new QPushButton(link.caption, frame);
        button->setObjectName(link.name);
        // Copied for the click handler: `link` refers to a temporary list that is gone after the
        // loop.
        const QString address = link.address;
        const QString item = link.runs;
        connect(button, &QPushButton::clicked, this, [this, address, item] {
            // A menu item goes before an address. Without a runItem hook the click does nothing,
            // since such a link has no address to open.
            if (!item.isEmpty()) {
                if (hooks_.runItem)
                    hooks_.runItem(item);
                return;
            }
            openWebAddress(address);
        });
        layout->addWidget(button);
    }
    // No layout of `area` manages the frame, so it has to take its size from its own contents.
    frame->adjustSize();
    frame->hide();
    return frame;
}

void InfoPanels::toggle(InfoPanel which)
{
    QFrame* shown = panel(which);
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // a parent is hidden, and the panel would then be opened again instead of closed.
    if (!shown->isHidden()) {
        shown->hide();
        return;
    }
    hideAll();
    // Maximising comes before the width is read, because it can change the width that decides the
    // left edge.
    if (hooks_.maximise)
        hooks_.maximise();
    shown->move(infoPanelLeft(hooks_.mainFormWidth ? hooks_.mainFormWidth() : 0), kInfoPanelTop);
    shown->show();
    // Brings the panel above the other children of the area, which could otherwise cover it.
    shown->raise();
}

void InfoPanels::hideAll()
{
    for (QFrame* p : panels_)
        p->hide();
}

void InfoPanels::place()
{
    const int left = infoPanelLeft(hooks_.mainFormWidth ? hooks_.mainFormWidth() : 0);
    // Hidden panels are left out: toggle() works out their position when they are opened.
    for (QFrame* p : panels_)
        if (!p->isHidden())
            p->move(left, kInfoPanelTop);
}

} // namespace core
