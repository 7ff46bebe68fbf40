// The K-line chart's drawing-tool palette: made once on the host, shown and
// hidden at the chart's right edge, and placed again on every resize.
#include <QWidget>

#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/draw_tools_panel.h"
#include "quote/kline/line_button.h"
#include "quote/kline/pt_chart.h"

namespace Orvex {

namespace {

constexpr int kPaletteWidth = 68;
constexpr int kPaletteTop = 20;  // below the period bar

}  // namespace

void CPTChart::CreateToolbar() {
  if (drawToolsPanel)
    return;
  drawToolsPanel = new CPTDrawToolsPanel(host());
  drawToolsPanel->hide();
  connect(drawToolsPanel, &CPTDrawToolsPanel::OnDrawLineTools, this, &CPTChart::OnDrawLineTools);
}

void CPTChart::OnShowDrawLine() {
  QWidget* h = host();
  if (h)
    h->setFocus(Qt::OtherFocusReason);
  if (!drawToolsPanel) {
    // A layout attribute arrives before create; create lays it out.
    CreateToolbar();
    drawToolsPanel->show();
    return;
  }
  // isHidden, not isVisible: the host itself may not be shown yet.
  if (!drawToolsPanel->isHidden()) {
    drawToolsPanel->hide();
    if (indicatorBar)
      setWidth(indicatorBar->geometry().right() + 1 - x());
  } else {
    const int left = int(x() + width() - kPaletteWidth);
    const int top = int(y() + kPaletteTop);
    drawToolsPanel->setGeometry(
        QRect(QPoint(left, top), QPoint(left + kPaletteWidth, top + int(y() + height() - kPaletteTop) - 1)));
    drawToolsPanel->show();
    setWidth(width() - kPaletteWidth);
  }
  needLayout = true;
  repaint();
  drawToolsPanel->update();
}

void CPTChart::placeDrawTools() {
  if (drawToolsPanel && !drawToolsPanel->isHidden()) {
    drawToolsPanel->setGeometry(int(x() + width() - kPaletteWidth), int(y() + kPaletteTop), kPaletteWidth,
                                int(y() + height() - kPaletteTop));
    setWidth(width() - kPaletteWidth);
  } else if (indicatorBar) {
    setWidth(indicatorBar->geometry().right() + 1 - x());
  }
}

void CPTChart::deleteLineWidgets() {
  delete lineTag;
  lineTag = nullptr;
  delete drawToolsPanel;
  drawToolsPanel = nullptr;
}

}  // namespace Orvex
