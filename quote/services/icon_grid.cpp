/*
 * Sizes icon lists in two steps that share the list's own grid size: the first measures the labels
 * and sets the cell, the second reads that cell back to turn a width into columns, rows and a
 * fixed height. A filter object, child of the list, repeats the second step on width changes.
 */
#include "quote/services/icon_grid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollBar>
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
  // Starting from the icon keeps the cell wide enough for short labels or an empty list.
  int widest = icon.width();
  for (int i = 0; i < list->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
  list->setWordWrap(false);
  list->setTextElideMode(Qt::ElideNone);
  // Icon 32 x 32, widest label 60, gap 16, font height 15: cells of 76 x 55.
  list->setGridSize(QSize(widest + gap, icon.height() + metrics.height() + 8));
}

namespace {

// Columns round down, rows up: 10 items at width 400 with cells of 76 give 5 columns and 2 rows.
int rowsAt(const QListWidget& list, int width) {
  const int columns = std::max(1, width / std::max(1, list.gridSize().width()));
  return (list.count() + columns - 1) / columns;
}

void fitRows(QListWidget* list, int mostRows) {
  const QSize grid = list->gridSize();
  if (grid.isEmpty())
    return;
  const int frame = 2 * list->frameWidth();
  const int width = list->width() - frame - 2 * list->spacing();
  int rows = rowsAt(*list, width);
  // Rows past the most shown bring the scroll bar, which narrows the rows.
  if (rows > mostRows)
    rows = rowsAt(*list, width - list->verticalScrollBar()->sizeHint().width());
  // An empty list still gets one row; the inner max keeps the bounds in the order std::clamp
  // requires.
  const int shown = std::clamp(rows, 1, std::max(1, mostRows));
  list->setFixedHeight(shown * grid.height() + frame + 2 * list->spacing());
}

const QString kFitterName = QStringLiteral("iconRowFitter");

// Fits the list again when its width changes; found again by its name.
class RowFitter : public QObject {
 public:
  RowFitter(QListWidget* list, int mostRows) : QObject(list), list_(list), mostRows_(mostRows) {
    setObjectName(kFitterName);
    list->installEventFilter(this);
  }
  void setMostRows(int mostRows) { mostRows_ = mostRows; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == list_ && event->type() == QEvent::Resize) {
      const auto* resize = static_cast<QResizeEvent*>(event);
      // fitRows itself resizes the list in height; reacting to width alone stops that from coming
      // back here.
      if (resize->size().width() != resize->oldSize().width())
        fitRows(list_, mostRows_);
    }
    return false;
  }

 private:
  QListWidget* list_;
  int mostRows_;
};

}  // namespace

void FitIconRows(QListWidget* list, int mostRows) {
  if (!list)
    return;
  if (QObject* fitter = list->findChild<QObject*>(kFitterName, Qt::FindDirectChildrenOnly))
    static_cast<RowFitter*>(fitter)->setMostRows(mostRows);
  else
    new RowFitter(list, mostRows);
  // The filter sees only later resizes, and refilling causes none.
  fitRows(list, mostRows);
}

}  // namespace Orvex
