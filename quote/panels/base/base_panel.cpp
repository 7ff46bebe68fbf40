#include "quote/panels/base/base_panel.h"

#include <QResizeEvent>

#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

CBasePanel::CBasePanel(COrvexWidget* host)
    : QObject(host), QRectF(0, 0, host->width(), host->height()), host_(host) {
  // The result is not needed: without the bus every later call only logs.
  endpoint_.connect(host->context().RouterName());
}

CBasePanel::~CBasePanel() {
  // Leaving the bus drops every subscription at once.
  endpoint_.disconnect();
}

QWidget* CBasePanel::host() const { return host_; }

COrvexGlobal& CBasePanel::context() const { return host_->context(); }

void CBasePanel::setPanelStyle(PanelType type, PanelStyle style) {
  type_ = type;
  style_ = style;
}

bool CBasePanel::setScreenGroup(QByteArray group) {
  screenGroup_ = group;
  return true;
}

bool CBasePanel::setMessageGroup(QByteArray group) {
  messageGroup_ = group;
  return true;
}

bool CBasePanel::setInnerGroup(QByteArray group) { return moveSubscription(innerGroup_, group); }

bool CBasePanel::setOuterGroup(QByteArray group) { return moveSubscription(outerGroup_, group); }

bool CBasePanel::moveSubscription(QByteArray& stored, const QByteArray& group) {
  if (!stored.isEmpty()) {
    endpoint_.unsubscribe(messageGroup_, stored);
    stored.clear();
  }
  if (group.isEmpty() || !endpoint_.subscribe(messageGroup_, group))
    return false;
  stored = group;
  return true;
}

QWidget* CBasePanel::createCaptionBar() { return nullptr; }

void CBasePanel::setPanelAttributeValue(PanelAttibute, const QColor&) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, const QFont&) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, bool) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, int) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, QString) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, const tagCodeWithMultiNames&) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, const QVector<tagCodeWithMultiNames>&) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, const QVector<StrategyPool_listnKey>&) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, const QVector<CXQNtagExnKey>&) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, const QVector<JHJJtagExnKey>&) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, const QVector<ZTZYtagExnKey>&) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, SelfIndex*) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, SKMatchData*) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, SKForeData*) {}
void CBasePanel::setPanelAttributeValue(PanelAttibute, const TJInfo*) {}

bool CBasePanel::preEvent(QEvent*) { return false; }

void CBasePanel::resizeEvent(QResizeEvent* event) { setSize(event->size()); }

bool CBasePanel::mousePressEvent(QMouseEvent*) { return false; }
bool CBasePanel::mouseMoveEvent(QMouseEvent*) { return false; }
bool CBasePanel::mouseReleaseEvent(QMouseEvent*) { return false; }
bool CBasePanel::mouseDoubleClickEvent(QMouseEvent*) { return false; }
bool CBasePanel::wheelEvent(QWheelEvent*) { return false; }
bool CBasePanel::keyPressEvent(QKeyEvent*) { return false; }
void CBasePanel::dragEnterEvent(QDragEnterEvent*) {}
void CBasePanel::dragMoveEvent(QDragMoveEvent*) {}
void CBasePanel::dropEvent(QDropEvent*) {}
void CBasePanel::contextMenuEvent(QContextMenuEvent*) {}
bool CBasePanel::touchEvent(QTouchEvent*) { return false; }

}  // namespace Orvex
