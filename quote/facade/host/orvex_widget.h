#pragma once
// Orvex::COrvexWidget: the one widget class that hosts a quote panel. It
// creates the panel for a kind and variant (the panel factory), hands it
// its link groups and attributes, keeps the attributes last given so views
// can save and restore them, and forwards paint, resize, mouse, wheel, key,
// drag-and-drop, context-menu and touch events to it.
//
// createPanel replaces the hosted panel: the old one is deleted later from
// the event loop, so a panel may replace itself from one of its own
// handlers and keep using its members until the handler returns. The
// panel's stock (6001) reaches it only after its `create` succeeded.
// Failure (library not initialised, unknown kind, `create` false) leaves
// no panel and no stored attributes; nothing is shown.
//
// Group names are kept as dynamic properties (PROPERTY_*_GROUP) and handed
// to each new panel. Owns the panel and the caption bar; the host view is
// not owned. GUI thread only.

#include <quote/facade/host/panel_types.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QJsonValue>
#include <QPointer>
#include <QWidget>

namespace Orvex {

class CBasePanel;
class COrvexGlobal;

class ORVEX_EXPORT COrvexWidget : public QWidget {
  Q_OBJECT
 public:
  // Draws through the process's context (COrvexGlobal::Instance).
  COrvexWidget(QWidget* parent, QWidget* host);
  // The same with `context`, which must outlive the widget.
  COrvexWidget(COrvexGlobal& context, QWidget* parent, QWidget* host);
  ~COrvexWidget() override;

  // `attributes` may be null: then nothing is delivered or stored.
  bool createPanel(PanelType type, PanelStyle style, const PanelAttibutes* attributes);
  // Store and deliver, then repaint; false without a panel.
  bool setPanelAttribute(PanelAttibute id, QJsonValue value);
  bool setPanelAttributes(const PanelAttibutes& attributes);
  // The value as given (never the converted form); null when not stored.
  QJsonValue panelAttribute(PanelAttibute id) const;
  PanelAttibutes panelAttributes() const { return attributes_; }
  PanelType panelType() const;
  PanelStyle panelStyle() const;
  CBasePanel* panel() const { return panel_; }
  QWidget* host() const { return host_; }
  QWidget* captionBar() const { return captionBar_; }
  // Replaces the caption bar by the panel's new one (null without a panel
  // or when the panel offers none).
  QWidget* createCaptionBar();
  bool preEvent(QEvent* event);

  // Kept as properties and handed to the panel; always true.
  bool setScreenGroup(QByteArray group);
  bool setMessageGroup(QByteArray group);
  bool setInnerGroup(QByteArray group);
  bool setOuterGroup(QByteArray group);

  COrvexGlobal& context() const { return context_; }

 signals:
  // Raised by the charts on their host for a configured custom button.
  void customKLineClicked(int id);
  void customMinuteDataClicked(int id);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void dropPanel();
  void dropCaptionBar();
  void deliver(PanelAttibute id, const QJsonValue& value);
  void handGroups(CBasePanel* panel) const;

  COrvexGlobal& context_;
  CBasePanel* panel_ = nullptr;
  QWidget* host_;
  QPointer<QWidget> captionBar_;
  PanelAttibutes attributes_;
};

}  // namespace Orvex
