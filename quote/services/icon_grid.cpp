#include "quote/services/icon_grid.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>

#include <algorithm>

namespace Orvex {

void FitIconGrid(QListWidget* list, int gap) {
  if (!list)
    return;
  // The style sheet's font, not the default one.
  list->ensurePolished();
  const QFontMetrics metrics(list->font());
  // No icon size of its own: the style's one for icon views.
  const int styleIcon = list->style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, list);
  const QSize icon = list->iconSize().isValid() ? list->iconSize() : QSize(styleIcon, styleIcon);
  int widest = icon.width();
  for (int i = 0; i < list->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
  list->setWordWrap(false);
  list->setTextElideMode(Qt::ElideNone);
  list->setGridSize(QSize(widest + gap, icon.height() + metrics.height() + 8));
}

}  // namespace Orvex
