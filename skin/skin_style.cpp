// The engine as application style: style sheets on windows, palette,
// tab sizes, scroll bars without arrow buttons, and skin-drawn scroll bars,
// tabs, tab-bar bases and tool tips.
#include "skin/skin_implement.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

namespace OrvexSkin {

namespace {

bool flag(const QWidget* widget, const char* name) {
  return widget && widget->property(name).toBool();
}

bool isVertical(QTabBar::Shape shape) {
  return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
         shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

// The selection line along the edge of a tab that faces the content.
QRect selectionLine(const QRect& r, QTabBar::Shape shape) {
  switch (shape) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth: return QRect(r.left(), r.top(), r.width(), 2);
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest: return QRect(r.right() - 2, r.top(), 3, r.height());
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast: return QRect(r.left(), r.top(), 2, r.height());
    default: return QRect(r.left(), r.bottom() - 2, r.width(), 3);
  }
}

}  // namespace

bool _needStyleSheet(const QWidget* widget) {
  if (!widget || !widget->isWindow())
    return false;
  const QVariant value = widget->property(disable_style_sheet.constData());
  return value.isValid() ? !value.toBool() : true;
}

void CSkinImplement::polish(QWidget* widget) {
  if (_needStyleSheet(widget))
    setStyleSheet(widget);
  QProxyStyle::polish(widget);
  // A calendar sizes itself for rows of its font's height, but the style
  // sheet's header sections are taller and its view has a border: rows
  // that may not shrink below the sections' minimum push the last week
  // out of sight. The rows share the view's height instead.
  if (auto* calendar = qobject_cast<QCalendarWidget*>(widget))
    if (auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
      days->verticalHeader()->setMinimumSectionSize(1);
}

void CSkinImplement::unpolish(QWidget* widget) {
  unsetStyleSheet(widget);
  QProxyStyle::unpolish(widget);
}

void CSkinImplement::polish(QPalette& palette) {
  const QBrush highlight(QColor(51, 153, 255));
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    palette.setBrush(static_cast<QPalette::ColorGroup>(g), QPalette::Highlight, highlight);
  QProxyStyle::polish(palette);
}

int CSkinImplement::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
  if (metric == PM_DockWidgetSeparatorExtent)
    return 0;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize CSkinImplement::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const {
  if (type != CT_TabBarTab)
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
  if (!tab || tab->version < 3)
    return size;
  // Without a tab bar the tab keeps the contents' other dimension.
  if (isVertical(tab->shape))
    return QSize(widget ? widget->width() : size.width(), size.height() + 20);
  return QSize(size.width() + 20, widget ? widget->height() : size.height());
}

bool CSkinImplement::drawFrameTabBarBase(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const {
  const auto* base = qstyleoption_cast<const QStyleOptionTabBarBase*>(option);
  if (!base || base->version < 2)
    return false;
  if (!widget)
    return true;
  auto* self = const_cast<CSkinImplement*>(this);
  const QRectF area(0, 0, widget->width(), widget->height());
  if (flag(widget, "hasBackground"))
    self->fillRect(*painter, area, QStringLiteral("QTabBarBack"));
  if (flag(widget, "hasBorder"))
    self->drawRect(*painter, area, QStringLiteral("QTabBarBorder"), Qt::SolidLine, 1);
  return true;
}

bool CSkinImplement::drawTabBarTab(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
  if (!tab || tab->version < 3)
    return false;
  auto* self = const_cast<CSkinImplement*>(this);
  const QRect r = tab->rect;
  painter->save();
  self->fillRect(*painter, r, QStringLiteral("QTabBarTabBack"));
  if (tab->state & State_Selected) {
    if (flag(widget, "drawSelectBack"))
      self->fillRect(*painter, r, QStringLiteral("QTabBarSelectBack"));
    if (flag(widget, "drawSelectLine"))
      self->fillRect(*painter, selectionLine(r, tab->shape), QStringLiteral("QTabBarSelectLine"));
  }
  QRect textRect = r;
  if (isVertical(tab->shape)) {
    // Turn the painter so the label runs along the tab; the label box is
    // the tab rectangle moved to the turned origin with swapped sides.
    const bool east = tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast;
    QTransform turn;
    if (east)
      turn.translate(r.right() + 1, r.top()).rotate(90);
    else
      turn.translate(r.left(), r.bottom() + 1).rotate(-90);
    painter->setTransform(turn, true);
    textRect = QRect(0, 0, r.height(), r.width());
  }
  if (flag(widget, "hasBorder"))
    self->drawRect(*painter, textRect, QStringLiteral("QTabBarBorder"), Qt::SolidLine, 1);
  drawTabText(tab, painter, textRect);
  painter->restore();
  return true;
}

void CSkinImplement::drawTabText(const QStyleOptionTab* tab, QPainter* painter,
                                 const QRect& rect) const {
  auto* self = const_cast<CSkinImplement*>(this);
  const QRect textRect =
      rect.adjusted(tab->leftButtonSize.width(), 0, -tab->rightButtonSize.width(), 0);
  const bool selected = tab->state & State_Selected;
  self->drawText(*painter, textRect, Qt::AlignCenter,
                 selected ? QStringLiteral("QTabBarSelectText") : QStringLiteral("QTabBarText"),
                 QStringLiteral("TabBar"), tab->text);
}

bool CSkinImplement::drawPanelTipLabel(const QStyleOption* option, QPainter* painter,
                                       const QWidget*) const {
  auto* self = const_cast<CSkinImplement*>(this);
  const QRect r = option->rect;
  self->fillRect(*painter, r, QStringLiteral("ToolTipClient"));
  self->drawRect(*painter, QRectF(r.x(), r.y(), r.width() - 1, r.height() - 1),
                 QStringLiteral("ToolTipBorder"), Qt::SolidLine, 1);
  return true;
}

}  // namespace OrvexSkin
