#include "skin/base_style.h"

#include <QEvent>
#include <QStyleFactory>

namespace OrvexSkin {

CBaseStyle::CBaseStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void CBaseStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  if (element == PE_FrameTabBarBase && drawFrameTabBarBase(option, painter, widget))
    return;
  if (element == PE_PanelTipLabel && drawPanelTipLabel(option, painter, widget))
    return;
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CBaseStyle::drawControl(ControlElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
  if (element == CE_TabBarTab && drawTabBarTab(option, painter, widget))
    return;
  QProxyStyle::drawControl(element, option, painter, widget);
}

void CBaseStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
  if (control == CC_ScrollBar && drawScrollBar(option, painter, widget))
    return;
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

bool CBaseStyle::event(QEvent* event) {
  if (event->type() == QEvent::DeferredDelete)
    return QObject::event(event);
  return QProxyStyle::event(event);
}

bool CBaseStyle::drawFrameTabBarBase(const QStyleOption*, QPainter*, const QWidget*) const {
  return false;
}

bool CBaseStyle::drawScrollBar(const QStyleOptionComplex*, QPainter*, const QWidget*) const {
  return false;
}

bool CBaseStyle::drawTabBarTab(const QStyleOption*, QPainter*, const QWidget*) const {
  return false;
}

bool CBaseStyle::drawPanelTipLabel(const QStyleOption*, QPainter*, const QWidget*) const {
  return false;
}

}  // namespace OrvexSkin
