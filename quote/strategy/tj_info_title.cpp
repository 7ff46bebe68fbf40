#include "quote/strategy/tj_info_title.h"

#include <QPainter>
#include <QWidget>

#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(TJInfoTitle::kKind, &MakePanel<TJInfoTitle>);

constexpr double kStripHeight = 30;
constexpr int kTextFlags = 257;  // left aligned, one line

}  // namespace

TJInfoTitle::TJInfoTitle(COrvexWidget* host) : CBasePanel(host) {}

TJInfoTitle::~TJInfoTitle() = default;

bool TJInfoTitle::create() { return true; }

void TJInfoTitle::setPanelAttributeValue(PanelAttibute id, const TJInfo* value) {
  if (id != kAttribute || !value)
    return;
  name_ = value->name;
  start_ = value->start;
  end_ = value->end;
  stocks_ = value->stocks;
  if (QWidget* h = host())
    h->update();
}

QString TJInfoTitle::titleText() const {
  const QString format = QStringLiteral("yyyy.MM.dd");
  return tr("  %1 (%2-%3)阶段统计结果").arg(name_, start_.toString(format), end_.toString(format));
}

void TJInfoTitle::paintEvent(QPainter& painter) {
  if (name_.isEmpty())
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double w = width();
  skin->fillRect(painter, QRectF(0, 0, w, kStripHeight), QStringLiteral("GRIDTITLEBACK"));
  skin->drawText(painter, QRectF(0, 1, 500, 28), kTextFlags, QStringLiteral("GRIDTITLETEXT"),
                 QStringLiteral("GridTitle"), titleText());
  skin->drawLine(painter, QStringLiteral("BORDER"), QPointF(0, 29), QPointF(w, 29), Qt::SolidLine, 1);
}

}  // namespace Orvex
