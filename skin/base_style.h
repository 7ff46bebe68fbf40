#pragma once
// The base of the application style: Fusion behind a QProxyStyle, with
// drawing hooks for the elements the application style paints itself.
// A hook returns true when it drew the element and false to leave it to
// Fusion.

#include <QProxyStyle>

#include "skin/skin_global.h"

namespace OrvexSkin {

class SKIN_EXPORT CBaseStyle : public QProxyStyle {
  Q_OBJECT
 public:
  CBaseStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                     QPainter* painter, const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option,
                   QPainter* painter, const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;

 protected:
  // QProxyStyle hands every event to its base style, so a deferred delete
  // would delete Fusion instead of this style; it is handled here.
  bool event(QEvent* event) override;

  virtual bool drawFrameTabBarBase(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const;
  virtual bool drawScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                             const QWidget* widget) const;
  virtual bool drawTabBarTab(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const;
  virtual bool drawPanelTipLabel(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const;
};

}  // namespace OrvexSkin
