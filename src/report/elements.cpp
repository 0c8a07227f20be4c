/*
 * Loads an image element's picture, leaving it empty on failure.
 */
#include "report/elements.h"

namespace report {

bool Image::loadFile(const QString& path)
{
    if (image.load(path))
        return true;
    image = QImage();
    return false;
}

} // namespace report
