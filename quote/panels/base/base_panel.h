#pragma once
// Orvex::CBasePanel: the base of every quote panel. A panel is not a
// widget: it is a QObject that is also a rectangle in its host's
// coordinates, and it lives in exactly one host widget (COrvexWidget), which
// creates it for a panel kind, hands it groups and attributes, paints it
// with the host's painter and forwards the host's input events to it. A
// handler's result true asks the host to repaint.
//
// The base keeps the host, its rectangle, its own bus endpoint (joined to
// the context's bus at construction) and the four group names that place it
// among the other panels: screen and message groups are names only; the
// inner and outer groups are topics inside the message group that the
// endpoint subscribes to. Every virtual below has a do-nothing default
// except `create` and `paintEvent`.
//
// Ownership: the host is the panel's QObject parent and deletes it. GUI
// thread only.

#include <quote/comm/stock_code.h>
#include <quote/facade/host/panel_types.h>
#include <quote/orvex_global.h>
#include <quote/services/context/analysis_records.h>

#include <QByteArray>
#include <QObject>
#include <QRectF>
#include <QVector>

#include "bus/endpoint.h"

class QColor;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QEvent;
class QFont;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QResizeEvent;
class QTouchEvent;
class QWheelEvent;
class QWidget;
struct SelfIndex;

namespace Orvex {

class COrvexGlobal;
class COrvexWidget;

class ORVEX_EXPORT CBasePanel : public QObject, public QRectF {
  Q_OBJECT
 public:
  // The host becomes the parent; the rectangle starts at the host's size.
  explicit CBasePanel(COrvexWidget* host);
  ~CBasePanel() override;

  virtual bool setScreenGroup(QByteArray group);
  virtual bool setMessageGroup(QByteArray group);
  // Moves the endpoint's subscription (message group, name); false, with no
  // inner group left, for an empty name or a refused subscription.
  virtual bool setInnerGroup(QByteArray group);
  virtual bool setOuterGroup(QByteArray group);
  // Builds the panel after the host has handed over groups, kind, variant
  // and attributes (all but the stock); false makes the host discard it.
  virtual bool create() = 0;
  // A caption bar for the panel's frame, owned by the host; null for none.
  virtual QWidget* createCaptionBar();

  // Attribute values by kind (the host converts them from JSON).
  virtual void setPanelAttributeValue(PanelAttibute id, const QColor& value);
  virtual void setPanelAttributeValue(PanelAttibute id, const QFont& value);
  virtual void setPanelAttributeValue(PanelAttibute id, bool value);
  virtual void setPanelAttributeValue(PanelAttibute id, int value);
  virtual void setPanelAttributeValue(PanelAttibute id, QString value);
  virtual void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value);
  virtual void setPanelAttributeValue(PanelAttibute id,
                                      const QVector<tagCodeWithMultiNames>& value);
  virtual void setPanelAttributeValue(PanelAttibute id,
                                      const QVector<StrategyPool_listnKey>& value);
  virtual void setPanelAttributeValue(PanelAttibute id, const QVector<CXQNtagExnKey>& value);
  virtual void setPanelAttributeValue(PanelAttibute id, const QVector<JHJJtagExnKey>& value);
  virtual void setPanelAttributeValue(PanelAttibute id, const QVector<ZTZYtagExnKey>& value);
  virtual void setPanelAttributeValue(PanelAttibute id, SelfIndex* value);
  virtual void setPanelAttributeValue(PanelAttibute id, SKMatchData* value);
  virtual void setPanelAttributeValue(PanelAttibute id, SKForeData* value);
  virtual void setPanelAttributeValue(PanelAttibute id, const TJInfo* value);

  virtual void paintEvent(QPainter& painter) = 0;
  // A look at an event before the owning view handles it; true takes it.
  virtual bool preEvent(QEvent* event);
  // Takes the new size; the position stays.
  virtual void resizeEvent(QResizeEvent* event);
  virtual bool mousePressEvent(QMouseEvent* event);
  virtual bool mouseMoveEvent(QMouseEvent* event);
  virtual bool mouseReleaseEvent(QMouseEvent* event);
  virtual bool mouseDoubleClickEvent(QMouseEvent* event);
  virtual bool wheelEvent(QWheelEvent* event);
  virtual bool keyPressEvent(QKeyEvent* event);
  virtual void dragEnterEvent(QDragEnterEvent* event);
  virtual void dragMoveEvent(QDragMoveEvent* event);
  virtual void dropEvent(QDropEvent* event);
  virtual void contextMenuEvent(QContextMenuEvent* event);
  // False: the host leaves the event to ordinary widget handling.
  virtual bool touchEvent(QTouchEvent* event);

  void setPanelStyle(PanelType type, PanelStyle style);
  PanelType panelType() const { return type_; }
  PanelStyle panelStyle() const { return style_; }
  QWidget* host() const;
  COrvexWidget* orvexHost() const { return host_; }
  // The context of the host.
  COrvexGlobal& context() const;

  QByteArray screenGroup() const { return screenGroup_; }
  QByteArray messageGroup() const { return messageGroup_; }
  QByteArray innerGroup() const { return innerGroup_; }
  QByteArray outerGroup() const { return outerGroup_; }
  LocalCommunication::EndPoint& endpoint() { return endpoint_; }

 private:
  bool moveSubscription(QByteArray& stored, const QByteArray& group);

  COrvexWidget* host_;
  LocalCommunication::EndPoint endpoint_;
  QByteArray screenGroup_;
  QByteArray messageGroup_;
  QByteArray innerGroup_;
  QByteArray outerGroup_;
  PanelType type_ = 0;
  PanelStyle style_ = 0;
};

}  // namespace Orvex
