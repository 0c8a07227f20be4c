#pragma once

// Measuring report text in millimetres, independent of any screen or printer: fonts are unhinted and
// measured at a fixed high resolution, so the lines broken here are the lines printed everywhere.

#include <QStringList>

#include "report/fonts.h"

namespace report::metrics {

double lineHeightMm(const FontSpec& font);
double widthMm(const FontSpec& font, const QString& line);
// The text broken into lines no wider than widthMm: at line breaks, then between words (inside a word
// only when the word alone is too wide).
QStringList wrap(const FontSpec& font, const QString& text, double widthMm);

} // namespace report::metrics
