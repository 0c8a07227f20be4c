#pragma once

// Report geometry is in millimetres. Layouts drawn on screen give positions in design pixels
// (1/96 inch); px() turns them into millimetres, toPx() back.

namespace report {

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kDesignDpi = 96.0;

constexpr double px(double designPixels)
{
    return designPixels * kMmPerInch / kDesignDpi;
}

constexpr double toPx(double mm)
{
    return mm * kDesignDpi / kMmPerInch;
}

constexpr double pointsToMm(double points)
{
    return points * kMmPerInch / 72.0;
}

} // namespace report
