#include "ui/label_marks.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <algorithm>

namespace ui {

namespace {

// The capitals of Turkish text with a mark above them, and the other capitals with marks that
// Turkish names bring along.
const QString kMarkedCapitals = QStringLiteral("ÜÖĞİÂÎÛÇŞ");

void giveRoom(QLabel& label)
{
    const int wanted = roomForMarks(label.font());
    QMargins margins = label.contentsMargins();
    // A room given before for another font is taken back or widened; a label's own larger top
    // margin stays.
    const int given = label.property("kvMarkRoom").toInt();
    const int own = margins.top() - given;
    if (own >= wanted && given == 0)
        return;
    const int top = std::max(own, wanted);
    label.setProperty("kvMarkRoom", top - own);
    if (margins.top() != top) {
        margins.setTop(top);
        label.setContentsMargins(margins);
    }
}

class MarkRoom : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::FontChange)
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->pixmap().isNull())
                giveRoom(*label);
        return false;
    }
};

} // namespace

int roomForMarks(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int reach = -metrics.tightBoundingRect(kMarkedCapitals).top();
    // One pixel more than the marks reach above the ascent, so that they stand clear of the edge.
    return reach >= metrics.ascent() ? reach - metrics.ascent() + 1 : 0;
}

void installRoomForMarks()
{
    static QPointer<MarkRoom> installed;
    if (installed || !qApp)
        return;
    installed = new MarkRoom(qApp);
    qApp->installEventFilter(installed);
}

} // namespace ui
