/*
 * Scales report lengths to the density of a screen.
 */
#include "core/helpers/dpi_scale.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/helpers/rounding.h"

namespace core {

namespace {
constexpr double kReportDotsPerInch = 96.0;
constexpr double kReportPixelsPerMillimetre = 3.77953;
} // namespace

double dpi_olcegine_cevir(double length, double pixelsPerInch)
{
    // At 192 dots per inch the factor is 7.559 / 3.77953, about 2, so 100 becomes 200.
    return roundHalfEven(length * (pixelsPerInch / 2.54 / 10.0) / kReportPixelsPerMillimetre, 2);
}

double dpi_olcegine_cevir(double length)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return dpi_olcegine_cevir(length, screen ? screen->logicalDotsPerInch() : kReportDotsPerInch);
}

} // namespace core
