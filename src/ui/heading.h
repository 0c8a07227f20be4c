#pragma once

// The one title label of the screens: bold, its font `scale` times the normal size, left or
// centred, named for the stored layouts and the tests ("Label_baslik" on most screens; none when
// `objectName` is empty).

#include <QString>

class QLabel;

namespace ui {

struct HeadingLook {
    double scale = 1.2;
    bool centered = false;
};

QLabel* newHeading(const QString& text, const QString& objectName, HeadingLook look = {});

} // namespace ui
