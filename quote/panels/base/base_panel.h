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
// except `create`, `paintEvent`, the touch translation and the first five
// touch calls, which reach the host as synthetic mouse and wheel events.
// It also keeps the current stock (the context's invalid stock at first)
// and a data-changed flag for subclasses.
//
// Touch translation: a tap clicks one double-click interval later unless a
// second tap close by (x and y distances summing below 20 pixels) makes it
// a double click; two fingers down right-click; one finger moving moves
// the mouse; two fingers moving the same way scroll, otherwise pinch.
//
// Ownership: the host is the panel's QObject parent and deletes it. GUI
// thread only.

#include <quote/comm/stock_code.h>
#include <quote/facade/host/panel_types.h>
#include <quote/orvex_global.h>
#include <quote/services/context/analysis_records.h>

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QVector>

#include <functional>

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
  // False: the host leaves the event to ordinary widget handling (a single
  // finger on a child widget of the host); every other touch is taken.
  virtual bool touchEvent(QTouchEvent* event);
  // What the translation produces. The first five send the host a mouse
  // press, release, left double click, move without buttons, and a wheel
  // event (angle delta `delta`, pixel delta 8 x `delta`); the last two do
  // nothing. Positions are the host's, screen positions global.
  virtual void touchPressed(QPointF pos, QPointF screenPos, Qt::MouseButton button);
  virtual void touchReleased(QPointF pos, QPointF screenPos, Qt::MouseButton button);
  virtual void touchDoubleClick(QPointF pos, QPointF screenPos);
  virtual void touchMove(QPointF pos, QPointF screenPos);
  virtual void touchWheel(QPointF pos, QPointF screenPos, QPoint delta);
  virtual void touchRotate(QPointF pos, QPointF screenPos, double angle);
  // `scale`: the new finger distance over the last one (always finite).
  virtual void touchZoom(QPointF pos, QPointF screenPos, double scale, double angle);

  void setPanelStyle(PanelType type, PanelStyle style);
  PanelType panelType() const { return type_; }
  PanelStyle panelStyle() const { return style_; }
  QWidget* host() const;
  COrvexWidget* orvexHost() const { return host_; }
  // The context of the host.
  COrvexGlobal& context() const;
  // The failed state of a load (CPanelLoad::failedText), centred in `area`.
  void drawLoadFailed(QPainter& painter, const QRectF& area) const;

  QByteArray screenGroup() const { return screenGroup_; }
  QByteArray messageGroup() const { return messageGroup_; }
  QByteArray innerGroup() const { return innerGroup_; }
  QByteArray outerGroup() const { return outerGroup_; }
  LocalCommunication::EndPoint& endpoint() { return endpoint_; }

  const tagCodeWithMultiNames& currentStock() const { return stock_; }
  bool dataChanged() const { return dataChanged_; }

  // Sends the object as compact JSON in the message group on the inner
  // (outer) topic; nothing without that group.
  void sendInnerMsg(const QJsonObject& object);
  void sendOuterMsg(const QJsonObject& object);
  // {"cmd": "StockChanged", "stock", "sender": the host's object name} on
  // the inner topic, and on the outer one too when `alsoOuter`.
  void notifyStockChanged(bool alsoOuter);
  // "{}" on "PanelChanged" of the screen group (even an empty one).
  void notifyPanelChanged();

 protected:
  tagCodeWithMultiNames stock_;
  bool dataChanged_ = false;

 private:
  bool moveSubscription(QByteArray& stored, const QByteArray& group);
  void sendOn(const QByteArray& topic, const QJsonObject& object);
  bool touchBegin(QTouchEvent* event);
  void touchUpdate(QTouchEvent* event);
  void touchTwoFingers(const QTouchEvent& event);
  // Replaces the pending click by one of `button` on `point`, due after
  // the double-click interval.
  void armClick(const QTouchEvent& event, Qt::MouseButton button);
  void click(QPointF pos, QPointF screenPos, Qt::MouseButton button);

  COrvexWidget* host_;
  // Taken from the host when made: panels are deleted as the host's
  // children, after the host's own destructor has run.
  COrvexGlobal& context_;
  LocalCommunication::EndPoint endpoint_;
  QByteArray screenGroup_;
  QByteArray messageGroup_;
  QByteArray innerGroup_;
  QByteArray outerGroup_;
  PanelType type_ = 0;
  PanelStyle style_ = 0;
  QPointF lastTapPos_;
  qint64 lastTapTime_ = 0;  // steady clock, nanoseconds; 0: no tap to pair with
  QTimer touchTimer_;
  std::function<void()> pendingClick_;
};

}  // namespace Orvex
