// Colour sticks of the intraday chart: one vertical stick per shown minute
// from the zero level, rising ones (0.001 and more) in "KP", the rest in
// "KN", with selection squares on the selected output.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr double kRising = 0.001;
constexpr double kSquareSpacing = 40;

}  // namespace

void CPTDynPanel::DrawColorStick(QPainter& painter, int region, int object, int line, const double* values) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const int count = std::min<int>(visibleCount, itemX.size());
  if (!skin || !values || count < 1 || region < 0 || region >= kMaxRegions || firstItem < 0)
    return;
  const double y0 = GetYPosOfRegion(region, 0.0, object);
  IChartObject* owner =
      object >= 0 && object < ChartRegion::kMaxObjects ? regions[region].objects[object] : nullptr;
  const bool marks = owner && selectedObject == owner && selectedLine == line;
  double lastSquare = 0;  // carries over from the rising pass into the falling one
  for (const bool rising : {true, false}) {
    const QString key = rising ? QStringLiteral("KP") : QStringLiteral("KN");
    for (int i = 0; i < count; ++i) {
      const double v = values[firstItem + i];
      if (std::isnan(v) || (v >= kRising) != rising)
        continue;
      const double x = itemX[i], y = GetYPosOfRegion(region, v, object);
      if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(y0))
        continue;  // off the scale
      skin->drawLine(painter, key, QPointF(x, y0), QPointF(x, y), Qt::SolidLine, 1.0);
      if (marks && x - lastSquare > kSquareSpacing) {
        skin->fillRect(painter, QRectF(x - 2, y - 2, 4, 4), QStringLiteral("LEVEL"));
        lastSquare = x;
        marksDrawn = true;
      }
    }
  }
}

}  // namespace Orvex
