#pragma once
// Sizes of single-line texts measured in a font at a resolution, kept per
// thread: a chart measures the same labels on every paint.

#include <QFont>
#include <QSizeF>
#include <QString>

namespace OrvexSkin {

// The size remembered for text in font at dpi; false when none is.
bool cachedTextSize(const QFont& font, int dpi, const QString& text, QSizeF& size);
void rememberTextSize(const QFont& font, int dpi, const QString& text, const QSizeF& size);
// Forgets every size of this thread (a skin change may bring new fonts).
void forgetTextSizes();

}  // namespace OrvexSkin
