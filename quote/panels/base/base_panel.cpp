/*
 * Holds what panels have in common: a rectangle the size of the host, a place on the message bus
 * and the delayed click of a tap. Construction joins the bus, after which the message group has to
 * be set before the inner and outer groups, because subscribing and sending both use the stored
 * message group. Outgoing objects pass through one helper that turns them into compact JSON. The
 * input and attribute handlers are empty defaults that a subclass overrides where it needs them.
 */
#include "quote/panels/base/base_panel.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

#include "quote/comm/panel_load.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"

namespace Orvex {

CBasePanel::CBasePanel(COrvexWidget* host)
    : QObject(host),
      QRectF(0, 0, host->width(), host->height()),
      stock_(host->context().invalidStock()),
      host_(host),
      context_(host->context()) {
  // The result is not needed: without the bus every later call only logs.
  endpoint_.connect(host->context().RouterName());
  // Single shot, because one tap yields at most one click; armClick starts the timer again for the
  // next.
  touchTimer_.setSingleShot(true);
  // Never early: a second tap after the click must not pair with the first.
  touchTimer_.setTimerType(Qt::PreciseTimer);
  // The click is moved out of the member before it runs, so pendingClick_ is already empty if a
  // handler of the click arms another one, and the new one is not wiped afterwards.
  connect(&touchTimer_, &QTimer::timeout, this, [this] {
    if (auto click = std::exchange(pendingClick_, nullptr))
      click();
  });
}

CBasePanel::~CBasePanel() {
  // Leaving the bus drops every subscription at once.
  endpoint_.disconnect();
}

QWidget* CBasePanel::host() const { return host_; }

COrvexGlobal& CBasePanel::context() const { return context_; }

void CBasePanel::setPanelStyle(PanelType type, PanelStyle style) {
  type_ = type;
  style_ = style;
}

bool CBasePanel::setScreenGroup(QByteArray group) {
  screenGroup_ = group;
  return true;
}

// Only stores the name. An existing inner or outer subscription is not moved to the new message
// group, so this belongs before setInnerGroup and setOuterGroup.
bool CBasePanel::setMessageGroup(QByteArray group) {
  messageGroup_ = group;
  return true;
}

bool CBasePanel::setInnerGroup(QByteArray group) { return moveSubscription(innerGroup_, group); }

bool CBasePanel::setOuterGroup(QByteArray group) { return moveSubscription(outerGroup_, group); }

// Shared by the inner and outer setters; `stored` is the member that belongs to the topic. It is
// non-empty only while a subscription made here is held, which is what lets sendOn use it as the
// test for having a group.
bool CBasePanel::moveSubscription(QByteArray& stored, const QByteArray& group) {
  // The old topic is given up before the new one is tried, so a refused subscription leaves the
  // panel with no topic rather than the previous one.
  if (!stored.isEmpty()) {
    endpoint_.unsubscribe(messageGroup_, stored);
    stored.clear();
  }
  if (group.isEmpty() || !endpoint_.subscribe(messageGroup_, group))
    return false;
  stored = group;
  return true;
}

// The object travels under the message group with the inner or outer name as its topic. An empty
// topic sends nothing, which covers both a group never set and one whose subscription was refused.
void CBasePanel::sendOn(const QByteArray& topic, const QJsonObject& object) {
  if (!topic.isEmpty())
    endpoint_.sendMessage(messageGroup_, topic, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void CBasePanel::sendInnerMsg(const QJsonObject& object) { sendOn(innerGroup_, object); }

void CBasePanel::sendOuterMsg(const QJsonObject& object) { sendOn(outerGroup_, object); }

// The sender is the host's object name, not the panel's: listedInnerMessage compares that field
// with the names a receiving host lists, so renaming a host changes who reacts to its messages.
void CBasePanel::notifyStockChanged(bool alsoOuter) {
  const QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("StockChanged")},
                            {QStringLiteral("stock"), BuildStock(stock_)},
                            {QStringLiteral("sender"), host_->objectName()}};
  sendInnerMsg(message);
  if (alsoOuter)
    sendOuterMsg(message);
  qDebug("quote panel notify stock changed: sender=%p,%s,json=%s", static_cast<void*>(this),
         objectName().toUtf8().constData(),
         QJsonDocument(message).toJson(QJsonDocument::Compact).constData());
}

// Here the screen group takes the place of the message group, so this reaches a different audience
// from the inner and outer messages.
void CBasePanel::notifyPanelChanged() {
  endpoint_.sendMessage(screenGroup_, QByteArrayLiteral("PanelChanged"), QByteArrayLiteral("{}"));
}

QWidget* CBasePanel::createCaptionBar() { return nullptr; }

// The value's type picks the overload. A subclass that overrides only some of them hides the
// others by name for calls made on the subclass type, while calls through CBasePanel still find
// them all.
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

// QRectF::setSize keeps the top left corner, so only the right and bottom edges move.
void CBasePanel::resizeEvent(QResizeEvent* event) { setSize(event->size()); }

// False means nothing changed and no repaint is wanted; an override returns true once it has
// altered what is drawn.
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

// Draws nothing without a skin, since text size, colours and font all come from it. The patch is
// the text plus 8 pixels at each side and 4 above and below: a text of 100 x 20 gives 116 x 28,
// which centred on (200, 100) starts at (142, 86).
void CBasePanel::drawLoadFailed(QPainter& painter, const QRectF& area) const {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const QString text = CPanelLoad::failedText();
  const QString font = QStringLiteral("StockText");
  // On a plain patch, so no grid line crosses the text.
  const QSizeF size = skin->textSize(painter.device(), font, text) + QSizeF(16, 8);
  QRectF patch(QPointF(), size);
  patch.moveCenter(area.center());
  skin->fillRect(painter, patch, QStringLiteral("BACK"));
  skin->drawText(painter, patch, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("TXT"), font, text);
}

}  // namespace Orvex
